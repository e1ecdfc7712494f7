// The program's file drivers: one object per input format, with the facts of
// its format (the files it writes beside its output among them). A code
// without a driver fails its row.
#include "engine/Types.h"
#include "session/FileDriver.h"

namespace {

// A format of the table and its run.
class FormatDriver : public FileDriver {
 public:
  FormatDriver(int code, int (*run)(RunContext&)) : code_(code), run_(run) {}
  int InputCode() const override { return code_; }
  const FormatInfo& Format() const override { return FormatOfCode(code_); }
  const char* const* Companions() const override { return Format().companions; }
  // No member of an earlier output set stays beside the new one.
  bool ClearsCompanionsBefore() const override { return Format().companions != nullptr; }
  bool WritesPrj() const override { return Format().writesPrj; }
  int Run(RunContext& run) const override { return run_(run); }

 private:
  int code_;
  int (*run_)(RunContext&);
};

}  // namespace

const std::vector<std::shared_ptr<const FileDriver>>& DefaultFileDrivers() {
  // CAD and ZEM files share their reader.
  static const std::vector<std::shared_ptr<const FileDriver>> drivers = {
      std::make_shared<FormatDriver>(FF_ASCII, RunTextDriver),
      std::make_shared<FormatDriver>(FF_ASSET, RunAssetDriver),
      std::make_shared<FormatDriver>(FF_MIF, RunMifDriver),
      std::make_shared<FormatDriver>(FF_ASHTECK, RunGpsReportDriver),
      std::make_shared<FormatDriver>(FF_DXF, RunDxfDriver),
      std::make_shared<FormatDriver>(FF_CAD, RunCadDriver),
      std::make_shared<FormatDriver>(FF_ZEM, RunCadDriver),
      std::make_shared<FormatDriver>(FF_SHP, RunShapeDriver),
  };
  return drivers;
}
