// The DXF transformer over any bytes, with the fake point callback turning,
// scaling and shifting the drawing: no crash, no hang; every input line comes
// out as one output line, with two more for each angle group added (a binary
// DXF is refused and writes nothing), and no line the transformer wrote holds
// a NaN or an infinity; the row log's counts agree with the run's. Its seeds stay under 4 KiB: libFuzzer takes its
// input length limit from the longest seed, and a run slows with the length
// of its inputs.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_set>

#include "common/FakePointCallback.h"
#include "formats/DxfTransformer.h"
#include "fuzz/FuzzScratch.h"
#include "platform/StdioFileEx.h"

namespace {

// The checks stream the files (no copy of a line) and leave their own loops
// out of coverage: they ran longer than the transformer itself.
__attribute__((no_sanitize("coverage"))) bool HasNonFinite(std::string_view line) {
  for (std::size_t i = 0; i + 2 < line.size(); ++i) {
    const char a = static_cast<char>(line[i] | 0x20), b = static_cast<char>(line[i + 1] | 0x20),
               c = static_cast<char>(line[i + 2] | 0x20);
    if ((a == 'n' && b == 'a' && c == 'n') || (a == 'i' && b == 'n' && c == 'f')) return true;
  }
  return false;
}

std::unordered_set<std::string> AllLines(const std::filesystem::path& p) {
  std::unordered_set<std::string> lines;
  CStdioFileEx f;
  std::string_view line;
  if (f.Open(p, CStdioFileEx::modeRead))
    while (f.ReadLine(&line)) lines.emplace(line);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const kxfuzz::ScratchFolder dir("dxf");
  static const std::filesystem::path in = dir / "in.dxf";
  static const std::filesystem::path out = dir / "out.dxf";
  static const std::filesystem::path log = dir / "program.log";
  kxfuzz::WriteWholeFile(in, data, size);
  std::filesystem::remove(out);
  std::filesystem::remove(log);

  kxtest::FakePointParams fake;
  fake.rotationDegrees = 0.75;
  fake.scale = 1.0005;
  fake.dh = 0.5;
  fake.low = 1.0;
  DxfTransformer t;
  t.SetPointCallback(kxtest::FakePointCallback, &fake);
  t.settings.logging = 1;
  t.settings.logFile = log;
  const int result = t.TransformDxfFile(CPlainString(in.c_str()), CPlainString(out.c_str()), 0);

  CStdioFileEx read;
  std::string_view line;
  std::size_t inputLines = 0;
  bool binary = false;
  if (read.Open(in, CStdioFileEx::modeRead)) {
    while (read.ReadLine(&line)) {
      if (inputLines++ == 0) binary = line.rfind("AutoCAD Binary DXF", 0) == 0;
    }
  }
  if (binary) {
    if (result != 0 || std::filesystem::exists(out)) std::abort();
    return 0;
  }
  if (result != 1) std::abort();
  // Groups of a point may come out in another order (X, Y, Z): a line with
  // "nan" or "inf" must be one of the input's.
  CStdioFileEx written;
  if (!written.Open(out, CStdioFileEx::modeRead)) std::abort();
  std::size_t outputLines = 0;
  std::unordered_set<std::string> inputs;
  bool inputsRead = false;
  while (written.ReadLine(&line)) {
    ++outputLines;
    if (!HasNonFinite(line)) continue;
    if (!inputsRead) {
      inputs = AllLines(in);
      inputsRead = true;
    }
    if (!inputs.count(std::string(line))) std::abort();
  }
  if (outputLines != inputLines + 2 * static_cast<std::size_t>(t.Result().anglesAdded)) std::abort();
  // The row log's counts are the run's.
  const DxfResult& r = t.Result();
  if (r.summary.pointsTransformed != r.pointsMoved || r.summary.pointsFailed != r.pointsFailed ||
      r.pointsLeft > r.pointsFailed || r.summary.heightsNotConverted != r.heightsNotConverted)
    std::abort();
  return 0;
}
