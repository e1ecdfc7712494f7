// The program's file drivers: one object per input format, with the facts of
// its format (the files it writes beside its output among them). A code
// without a driver fails its row.
#include "engine/Types.h"
#include "session/FileDriver.h"

const std::vector<std::shared_ptr<const FileDriver>>& DefaultFileDrivers() {
  // CAD and ZEM files share their reader.
  static const std::vector<std::shared_ptr<const FileDriver>> drivers = {
      std::make_shared<TextDriver>(FF_ASCII), std::make_shared<AssetDriver>(FF_ASSET),
      std::make_shared<MifDriver>(FF_MIF),    std::make_shared<GpsReportDriver>(FF_ASHTECK),
      std::make_shared<DxfDriver>(FF_DXF),    std::make_shared<CadDriver>(FF_CAD),
      std::make_shared<CadDriver>(FF_ZEM),    std::make_shared<ShapeDriver>(FF_SHP),
  };
  return drivers;
}
