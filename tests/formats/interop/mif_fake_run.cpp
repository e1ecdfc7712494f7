// Runs a MIF file through the MIF library with the fake point callback, for
// GDAL's reader to compare input and output:
//     mif_fake_run LIBRARY INPUT OUTPUT SYSTEM TYPE ZONEWIDTH ZONE
// The fake shifts x (northing, the file's second value) by 100.5 and y
// (easting) by 200.25 and accepts any coordinate. Exit 0 when every point
// was transformed, 1 when not (the output is kept), 2 on bad arguments.
#include <cstdio>

#include "common/FakePointCallback.h"
#include "formats/MifTransformer.h"
#include "platform/NumberText.h"

int main(int argc, char** argv) {
  if (argc != 8) {
    std::fputs("usage: mif_fake_run LIBRARY INPUT OUTPUT SYSTEM TYPE ZONEWIDTH ZONE\n", stderr);
    return 2;
  }
  kxtest::FakePointParams fake;
  fake.low = -1e9;
  fake.high = 1e9;
  int zone = kx::TextToInt(argv[7]);
  MifFileRun run;
  run.libraryPath = argv[1];
  run.point = kxtest::FakePointCallback;
  run.pointData = &fake;
  run.targetSystem = kx::TextToInt(argv[4]);
  run.targetType = kx::TextToInt(argv[5]);
  run.targetZoneWidth = kx::TextToInt(argv[6]);
  run.targetZone = &zone;
  run.decimals = 6;
  run.message = [](const std::string& text, const CPlainString&) { std::fprintf(stderr, "%s\n", text.c_str()); };
  return RunMifFile(run, argv[2], argv[3]) == 1 ? 0 : 1;
}
