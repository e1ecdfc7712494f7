// The CAD/ZEM transformer on any bytes, with a callback that shifts most
// points and rejects some: no crash, no hang, and an output exactly when the
// run reports success.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/FakeShift.h"
#include "formats/CADFormat.h"

namespace {

// A folder of this process, removed when it exits.
struct ScratchFolder {
  std::string path;
  ScratchFolder() {
    char name[] = "/tmp/kx-fuzz-cad-XXXXXX";
    if (!mkdtemp(name)) std::abort();
    path = name;
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ScratchFolder scratch;
  const std::string in = scratch.path + "/in.cad";
  const std::string out = scratch.path + "/out.cad";
  const std::string log = scratch.path + "/program.log";
  std::FILE* f = std::fopen(in.c_str(), "wb");
  if (!f) return 0;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  std::remove(out.c_str());
  std::remove(log.c_str());

  kxtest::FakeShift fake;
  fake.failFrom = 4709000;
  fake.failTo = 4709999;
  CCADFormat cad;
  cad.SetPointCallback(kxtest::FakeShiftCallback, &fake);
  cad.SetLogFile(true, CPlainString(log.c_str()));
  cad.decimals = size ? data[0] % 12 : 3;
  cad.english = size > 1 ? data[1] & 1 : 1;
  const bool ok = cad.TransformFile(CPlainString(in.c_str()), CPlainString(out.c_str()), 0);
  std::error_code ec;
  if (ok != std::filesystem::exists(out, ec)) std::abort();
  return 0;
}
