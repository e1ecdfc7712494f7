// The CAD/ZEM transformer on any bytes, with a callback that shifts most
// points and rejects some: no crash, no hang, and an output exactly when the
// run reports success.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/FakeShift.h"
#include "formats/CADFormat.h"
#include "fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const kxfuzz::ScratchFolder scratch("cad");
  static const std::string in = (scratch / "in.cad").string();
  static const std::string out = (scratch / "out.cad").string();
  static const std::string log = (scratch / "program.log").string();
  kxfuzz::WriteWholeFile(in, data, size);
  std::remove(out.c_str());
  std::remove(log.c_str());

  kxtest::FakeShift fake;
  fake.failFrom = 4709000;
  fake.failTo = 4709999;
  CCADFormat cad;
  cad.SetPointCallback(kxtest::FakeShiftCallback, &fake);
  cad.settings.logging = true;
  cad.settings.logFile = log;
  cad.settings.decimals = size ? data[0] % 12 : 3;
  cad.settings.english = size > 1 ? data[1] & 1 : 1;
  const bool ok = cad.TransformFile(CPlainString(in.c_str()), CPlainString(out.c_str()), 0);
  std::error_code ec;
  if (ok != std::filesystem::exists(out, ec)) std::abort();
  return 0;
}
