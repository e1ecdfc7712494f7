// A file's own description of its system (a projection file, a MIF CoordSys
// clause) against the run's source: taken when the user says so, passed
// over with a note, or refusing the run when its projection is not the
// source's and the program cannot take it.
#include <string>

#include "engine/MapProjection.h"
#include "engine/Types.h"
#include "engine/Vocabulary.h"
#include "platform/Cp1251.h"
#include "platform/Texts.h"
#include "session/FileDriver.h"

namespace {

// A WGS 84 description taken as ETRS89 is said so in the row's log.
void NoteWgs84(const RunContext& run, const FileDescription& described) {
  const kx::TextId id = described.kind == FileDescription::MIF_COORDSYS ? kx::TextId::MifWgs84 : kx::TextId::PrjWgs84;
  WriteUtf8ToLog(run.logs.row, TextNamingFiles(id, run.english, described.where.c_str()));
}

// An unknown description whose projection differs from the source's: the
// row's log names both, and the run goes no further.
void RefuseDifferentProjection(RunContext& run, const FileDescription& described) {
  const kx::TextId id = described.kind == FileDescription::MIF_COORDSYS ? kx::TextId::MifProjectionDiffers
                                                                        : kx::TextId::PrjProjectionDiffers;
  const std::string source = kx::Cp1251ToUtf8(SideText(run.source, run.english, false).View());
  WriteUtf8ToLog(run.logs.row,
                 TextNamingFiles(id, run.english, described.where.c_str(), described.name.c_str(), source.c_str()));
  run.result.Fail(RunReason::Reported);
}

}  // namespace

CPlainString SideText(const SideSettings& side, int english, bool heights) {
  CPlainString text = CoordSystemLongName(side.system, english);
  text.Append(", ");
  text.Append(CoordTypeName(side.type, english));
  if (side.type == CT_XY && side.zoneWidth != ZW_UNKNOWN) {
    text.Append(", ");
    text.Append(ZoneWidthName(side.zoneWidth, english));
  }
  if (side.type == CT_XY || side.type == CT_UTM) {
    // The 1970, ETRS89 and BGS2005 systems number their zones; the others
    // name a central meridian.
    const bool numbered = side.system == CS_1970 || side.system == CS_ETRS89 || side.system == CS_BGS2005;
    CPlainString zone;
    if (side.zone == NO_VALUE)
      zone = kx::Text(kx::TextId::SideAutoZone, english);
    else if (side.system != CS_SOFIA)
      zone.Format(kx::Text(numbered ? kx::TextId::SideZone : kx::TextId::SideMeridian, english), side.zone);
    if (!zone.IsEmpty()) text.Append(", " + zone);
  }
  if (heights && side.heightSystem != HS_UNKNOWN && side.heightSystem != NO_VALUE) {
    CPlainString height;
    height.Format(kx::Text(kx::TextId::SideHeights, english), HeightSystemName(side.heightSystem, english).c_str());
    text.Append(", " + height);
  }
  return text;
}

std::string FileSystemQuestion(const RunContext& run, const FileDescription& described) {
  // Heights are named where the file names them: only then do they count.
  const bool heights = described.system.heightSystem != HS_UNKNOWN && described.system.heightSystem != NO_VALUE;
  CPlainString file = SideText(described.system, run.english, heights);
  if (described.wgs84) file.Append(kx::Text(kx::TextId::SideWgs84, run.english));
  const std::string system = kx::Cp1251ToUtf8(file.View());
  const std::string source = kx::Cp1251ToUtf8(SideText(run.source, run.english, heights).View());
  const kx::TextId id =
      described.kind == FileDescription::MIF_COORDSYS ? kx::TextId::UseMifProjection : kx::TextId::UseFileProjection;
  return TextNamingFiles(id, run.english, run.input.c_str(), system.c_str(), source.c_str());
}

int UseFileDescription(RunContext& run, const FileDescription& described) {
  if (described.known) {
    if (described.wgs84) NoteWgs84(run, described);
    return UseFileSystem(run, described) ? kDescriptionTaken : kDescriptionPassed;
  }
  // Not a system the program can take: never passed over in silence. One
  // whose projection (method, parameters, unit) is not the source's would
  // put every point in the wrong place.
  const MapProjection source =
      ProjectionOfSystem(run.source.system, run.source.type, run.source.zoneWidth, run.source.zone);
  if (CompareProjections(described.projection, source) == PM_DIFFERENT) {
    RefuseDifferentProjection(run, described);
    return kDescriptionRefused;
  }
  NoteUnknownFileSystem(
      run,
      described.kind == FileDescription::MIF_COORDSYS ? kx::TextId::MifSystemUnknown : kx::TextId::PrjSystemUnknown,
      described.where);
  return kDescriptionPassed;
}
