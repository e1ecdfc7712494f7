// The program's file drivers: one object per input format, with the files it
// writes beside its output. A code without a driver fails its row.
#include "engine/Types.h"
#include "session/FileDriver.h"

// A shapefile output is a set of files under one stem.
const char* const kShapefileSet[] = {"shp", "shx", "dbf", "prj", "cpg", "qix", "sbn", "sbx", "shp.xml", nullptr};
// A MIF output carries its MID table.
const char* const kMifSet[] = {"mid", nullptr};

namespace {

class PointTextDriver : public FileDriver {
 public:
  int InputCode() const override { return FF_ASCII; }
  bool WritesPrj() const override { return true; }
  int Run(RunContext& run) const override { return RunTextDriver(run); }
};

class AssetDriver : public FileDriver {
 public:
  int InputCode() const override { return FF_ASSET; }
  int Run(RunContext& run) const override { return RunAssetDriver(run); }
};

class MifDriver : public FileDriver {
 public:
  int InputCode() const override { return FF_MIF; }
  const char* const* Companions() const override { return kMifSet; }
  bool ClearsCompanionsBefore() const override { return true; }
  int Run(RunContext& run) const override { return RunMifDriver(run); }
};

class GpsReportDriver : public FileDriver {
 public:
  int InputCode() const override { return FF_ASHTECK; }
  int Run(RunContext& run) const override { return RunGpsReportDriver(run); }
};

class DxfDriver : public FileDriver {
 public:
  int InputCode() const override { return FF_DXF; }
  bool WritesPrj() const override { return true; }
  int Run(RunContext& run) const override { return RunDxfDriver(run); }
};

// CAD and ZEM files share their reader.
class CadDriver : public FileDriver {
 public:
  explicit CadDriver(int code) : code_(code) {}
  int InputCode() const override { return code_; }
  bool WritesPrj() const override { return true; }
  int Run(RunContext& run) const override { return RunCadDriver(run); }

 private:
  int code_;
};

class ShapefileDriver : public FileDriver {
 public:
  int InputCode() const override { return FF_SHP; }
  const char* const* Companions() const override { return kShapefileSet; }
  bool ClearsCompanionsBefore() const override { return true; }
  int Run(RunContext& run) const override { return RunShapeDriver(run); }
};

}  // namespace

const std::vector<std::shared_ptr<const FileDriver>>& DefaultFileDrivers() {
  static const std::vector<std::shared_ptr<const FileDriver>> drivers = {
      std::make_shared<PointTextDriver>(), std::make_shared<AssetDriver>(),     std::make_shared<MifDriver>(),
      std::make_shared<GpsReportDriver>(), std::make_shared<DxfDriver>(),       std::make_shared<CadDriver>(FF_CAD),
      std::make_shared<CadDriver>(FF_ZEM), std::make_shared<ShapefileDriver>(),
  };
  return drivers;
}
