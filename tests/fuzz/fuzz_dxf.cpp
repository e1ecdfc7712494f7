// The DXF transformer over any bytes, with the fake point callback turning,
// scaling and shifting the drawing: no crash, no hang; every input line comes
// out as one output line, with two more for each angle group added (a binary
// DXF is refused and writes nothing), and no line the transformer wrote holds
// a NaN or an infinity.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include "common/FakePointCallback.h"
#include "formats/DxfTransformer.h"
#include "fuzz/FuzzScratch.h"
#include "platform/StdioFileEx.h"

namespace {

std::vector<std::string> Lines(const std::filesystem::path& p) {
  std::vector<std::string> lines;
  CStdioFileEx f;
  if (!f.Open(p, CStdioFileEx::modeRead)) return lines;
  std::string line;
  while (f.ReadString(line)) lines.push_back(line);
  return lines;
}

bool HasNonFinite(const std::string& line) {
  std::string lower;
  for (char c : line) lower.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  return lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos;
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

  const std::vector<std::string> a = Lines(in);
  if (!a.empty() && a[0].rfind("AutoCAD Binary DXF", 0) == 0) {
    if (result != 0 || std::filesystem::exists(out)) std::abort();
    return 0;
  }
  if (result != 1) std::abort();
  const std::vector<std::string> b = Lines(out);
  if (b.size() != a.size() + 2 * static_cast<std::size_t>(t.Result().anglesAdded)) std::abort();
  // Groups of a point may come out in another order (X, Y, Z): a line with
  // "nan" or "inf" must be one of the input's.
  const std::unordered_set<std::string> read(a.begin(), a.end());
  for (const std::string& line : b) {
    if (HasNonFinite(line) && !read.count(line)) std::abort();
  }
  return 0;
}
