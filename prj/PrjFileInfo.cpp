#include "prj/PrjFileInfo.h"

#include <filesystem>
#include <system_error>

#include "platform/FileOps.h"
#include "platform/TextWriter.h"
#include "prj/PrjIdentify.h"
#include "prj/WktNames.h"
#include "prj/WktWriter.h"

namespace fs = std::filesystem;

namespace {

// Kind of the horizontal part: the top record's, or a compound's horizontal.
int HorizontalKind(const CrsDescription& description) {
  if (const WktCompdCs* compound = description.CompdCs()) return compound->horizontal ? compound->horizontalKind : -1;
  return description.kind;
}

// A vertical system of its own, or one in a compound.
bool HasVerticalPart(const CrsDescription& description) {
  if (const WktCompdCs* compound = description.CompdCs()) return compound->vertCs != nullptr;
  return description.kind == WKT_VERT_CS;
}

// Coordinate types the description builder places correctly, by system.
// Anything else (the 1970 system, whose Lambert projection has no
// parameters; a plane or UTM zone still automatic; types the options never
// offer for a system) would put the data in the wrong place.
bool PlacesDataRight(int system, int coordType, int zone) {
  switch (coordType) {
    case CT_BL:
      return system >= CS_1930 && system <= CS_BGS2005 && system != CS_1970;
    case CT_XYZ:
      return system == CS_ETRS89 || system == CS_BGS2005;
    case CT_XY:
      if (system == CS_SOFIA) return true;  // one fixed zone
      return (system == CS_1930 || system == CS_1950 || system == CS_1942 || system == CS_1942_83 ||
              system == CS_BESSEL) &&
             zone != NO_VALUE;
    case CT_UTM:
      return (system == CS_ETRS89 || system == CS_BGS2005) && zone >= 1 && zone <= 60;
    case CT_CAD:
      return system == CS_BGS2005;
    default:
      return false;
  }
}

// The ids of the system the information describes.
void SetIds(PrjFileInfo* info, int system, int coordType, int zoneWidth, int heightSystem, int zone, int angleFormat) {
  info->system = system;
  info->coordType = coordType;
  info->zoneWidth = zoneWidth;
  info->heightSystem = heightSystem;
  info->zone = zone;
  info->angleFormat = angleFormat;
}

// The ids the name gives. The record's kind decides geographic or
// geocentric, whatever the name's row says ("ETRS89" and "BGS2005" name
// geocentric rows); *fits is false when the name's row does not suit it.
PrjIds IdsOfName(const CPlainString& name, int kind, bool* fits) {
  PrjIds ids;
  LookupCsName(name, &ids.system, &ids.coordType, &ids.zone, &ids.zoneWidth);
  *fits = true;
  if (ids.system != NO_VALUE && (kind == WKT_GEOGCS || kind == WKT_GEOCCS)) {
    ids = {ids.system, kind == WKT_GEOGCS ? CT_BL : CT_XYZ, NO_VALUE, NO_VALUE};
  } else if (kind == WKT_PROJCS) {
    *fits = ids.coordType == CT_XY || ids.coordType == CT_UTM || ids.coordType == CT_CAD;
  } else {
    *fits = false;
  }
  return ids;
}

struct ChosenIds {
  PrjIds ids;
  bool have = false;     // something named a system
  bool refused = false;  // name, code and contents disagree
  bool wgs84 = false;    // the code or the contents are of WGS 84, taken as ETRS89
};

// The name first, then the authority code, then datum and projection;
// a file whose name, code and contents disagree names nothing.
ChosenIds ChooseIds(const PrjIds& byName, bool fits, const CNodeElementPrj* horizontal, int kind) {
  ChosenIds c;
  c.have = byName.system != NO_VALUE && fits;
  if (c.have) c.ids = byName;
  PrjIds byCode;
  bool wgs84Code = false;
  if (IdsOfEpsgCode(EpsgCodeOfNode(horizontal), &byCode, &wgs84Code)) {
    const int codeKind = byCode.coordType == CT_BL ? WKT_GEOGCS : byCode.coordType == CT_XYZ ? WKT_GEOCCS : WKT_PROJCS;
    if (codeKind != kind || (c.have && !(byCode == c.ids))) {
      c.refused = true;
    } else {
      c.ids = byCode;
      c.have = true;
      c.wgs84 = wgs84Code;
    }
  }
  const PrjParameterMatch match = MatchParameters(horizontal, kind);
  if (c.have) {
    if (!ParametersAgree(match, c.ids)) c.refused = true;
  } else if (match.read && match.ids.Known()) {
    c.ids = match.ids;
    c.have = true;
  }
  c.wgs84 = c.wgs84 || (match.read && match.wgs84);
  return c;
}

// Without a vertical part the file says nothing of heights (the program's
// own files have none); with one, the system fixes the height system where
// it fixes one, else the vertical name tells.
int HeightSystemOf(const CParsePrj& parser, int system) {
  const bool vertical = HasVerticalPart(parser.GetDescription());
  const CNodeElementPrj* other = vertical ? nullptr : VerticalNode(parser.GetFirstRoot());
  if (!vertical && !other) return NO_VALUE;
  int height = NO_VALUE;
  LookupHeightName(other ? other->GetName() : parser.GetVerticalName(), &height);
  switch (system) {
    case CS_1950:
    case CS_1970:
    case CS_1942:
    case CS_1942_83:
      return HS_BALTIC;
    case CS_ETRS89:
      return HS_WGS;
    case CS_BGS2005:
      return HS_EVRF2007;
    case CS_1930:
    case CS_BESSEL:
      return NO_VALUE;
    default:
      return height;
  }
}

}  // namespace

void PrjFileInfoInit(PrjFileInfo* info) {
  if (!info) return;
  SetIds(info, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE);
  info->other = 0;
  info->found = false;
  info->read = false;
  info->recognised = false;
  info->wgs84 = false;
  info->projection = MapProjection();
  info->projectionPath.clear();
  info->parser.Clear();
  info->parser.Description().Clear();
  info->parser.SetDescriptionKind(WKT_CS_NONE);
  info->wktFlavour = -1;
}

void PrjFileInfoFree(PrjFileInfo* info) {
  if (!info) return;
  info->parser.Clear();
  info->parser.Description().Clear();
  info->parser.SetDescriptionKind(WKT_CS_NONE);
}

void PrjFileInfoReset(PrjFileInfo* info) {
  if (!info) return;
  info->parser.Clear();
  info->found = false;
  info->read = false;
  info->recognised = false;
  info->projectionPath.clear();
}

fs::path CompanionPrjPath(const fs::path& dataFile) {
  fs::path prj = dataFile;
  return prj.replace_extension("prj");
}

bool LoadCompanionPrj(PrjFileInfo* info, const fs::path& dataPath, bool dumpTree, const fs::path& workFolder) {
  if (!info) return false;
  info->projectionPath = CompanionPrjPath(dataPath);
  const fs::path companion = dataPath.empty() ? fs::path() : kx::FindCompanion(dataPath, "prj");
  if (companion.empty()) {
    info->found = false;
    info->read = false;
    info->recognised = false;
    info->wgs84 = false;
    info->projection = MapProjection();
    return false;
  }
  info->projectionPath = companion;

  CParsePrj& parser = info->parser;
  parser.Clear();
  const bool parsed = parser.ParseFile(info->projectionPath) == 1;
  if (dumpTree && !workFolder.empty()) {
    // Only into the work folder, never beside the user's data.
    fs::path name = info->projectionPath.filename();
    parser.DumpTree(workFolder / name.replace_extension("ttt"));
  }
  parser.BuildDescription();
  MapPrjToSystem(info);
  if (!parsed) info->recognised = false;
  info->read = true;
  info->found = true;
  return true;
}

CPlainString GetPrjCsName(const PrjFileInfo* info) {
  if (!info) return CPlainString("");
  CPlainString name = info->parser.GetCsName();
  // WKT2 builds no description: the name as the tree has it.
  const CNodeElementPrj* root = info->parser.GetFirstRoot();
  if (name.IsEmpty() && root) return root->GetName();
  return name;
}

int PrjFileInfoSetSystem(PrjFileInfo* info, int system, int coordType, int zoneWidth, int heightSystem, int zone,
                         int angleFormat) {
  if (!info) return 0;
  SetIds(info, system, coordType, zoneWidth, heightSystem, zone, angleFormat);
  info->found = true;
  info->parser.BuildFromSystem(info->wktFlavour, system, coordType, zoneWidth, zone, angleFormat);
  return 0;
}

bool RemoveCompanionPrj(const fs::path& fileName) {
  if (fileName.empty()) return true;
  // Only the file this program writes for the data file: a projection file
  // whose name differs, if only in letter case, belongs to other data.
  const fs::path prj = CompanionPrjPath(fileName);
  std::error_code ec;
  kx::RemoveFile(prj, &ec);
  return !fs::exists(prj, ec);
}

int WriteCompanionPrj(PrjFileInfo* info, const fs::path& fileName) {
  if (!info || fileName.empty()) return PRJ_CANNOT_CREATE;
  const CPlainString text = WriteWkt(info->parser.GetDescription());
  info->projectionPath = CompanionPrjPath(fileName);

  // No flavour chosen: no projection files at all, and none is touched.
  if (info->wktFlavour < 0 || info->wktFlavour > 3) return PRJ_EMPTY;
  if (text.IsEmpty()) {
    RemoveCompanionPrj(fileName);
    return PRJ_EMPTY;
  }
  if (!PlacesDataRight(info->system, info->coordType, info->zone)) {
    RemoveCompanionPrj(fileName);
    return PRJ_WOULD_MISPLACE;
  }

  // One line without a line end; an existing file is replaced only by a
  // complete new one.
  kx::AtomicFileWriter out;
  if (!out.Open(info->projectionPath) || !out.WriteRaw(text.View()) || !out.Commit()) {
    out.Discard();
    RemoveCompanionPrj(fileName);
    return PRJ_CANNOT_CREATE;
  }
  return PRJ_WRITTEN;
}

int MapPrjToSystem(PrjFileInfo* info) {
  if (!info) return 0;
  const CParsePrj& parser = info->parser;
  const CNodeElementPrj* horizontal = HorizontalNode(parser.GetFirstRoot());
  const int kind = horizontal ? HorizontalNodeKind(horizontal) : HorizontalKind(parser.GetDescription());
  CPlainString name = parser.GetCsName();
  if (name.IsEmpty() && horizontal) name = horizontal->GetName();  // WKT2 builds no description

  bool fits = true;
  const PrjIds byName = IdsOfName(name, kind, &fits);
  const ChosenIds chosen = ChooseIds(byName, fits, horizontal, kind);
  // The projection it states must be the one of what it names, also where
  // no ellipsoid was there to judge the parameters by.
  const MapProjection stated = ProjectionOfNode(horizontal, kind);
  const bool named =
      chosen.have && !chosen.refused &&
      CompareProjections(stated, ProjectionOfSystem(chosen.ids.system, chosen.ids.coordType, chosen.ids.zoneWidth,
                                                    chosen.ids.zone)) != PM_DIFFERENT;
  const PrjIds ids = named ? chosen.ids : byName;
  const int system = ids.system;
  info->system = ids.system;
  info->coordType = ids.coordType;
  info->zone = ids.zone;
  info->zoneWidth = ids.zoneWidth;
  info->other = system == CS_OTHER ? 1 : 0;
  info->wgs84 = named && chosen.wgs84 && system == CS_ETRS89;
  info->projection = stated;
  info->heightSystem = HeightSystemOf(parser, system);
  // OTHER and BGSLAMBERT are never offered as a source.
  const bool offered = system >= 0 && system < kCoordSystemCount && system != CS_OTHER && system != CS_BGSLAMBERT;
  info->recognised = named && offered && ids.coordType >= CT_XY && ids.coordType <= CT_CAD;
  return 0;
}

bool PrjUnitReadsAngleFormat(int angleFormat) { return angleFormat == AF_DDD; }
