#include "formats/DxfTransformer.h"

#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <type_traits>
#include <utility>

#include "engine/Angles.h"
#include "engine/Types.h"
#include "formats/PointCallback.h"
#include "platform/FileOps.h"
#include "platform/FilePath.h"
#include "platform/NumberText.h"

namespace {

// The point was left alone: X or Y missing, not a number, zero or negative.
constexpr int kNotPositive = -1;
// The elevation point of an entity in its own coordinate system: not a
// position, neither counted nor logged.
constexpr int kElevationPoint = -2;

constexpr double kPi = 3.14159265358979323846;

// Decimals of a turned vector's components.
constexpr int kVectorDecimals = 12;

// What the groups 10-17 (X), 20-27 (Y) and 30-37 (Z) of an entity, table
// entry or object are: bit n stands for code 10+n, 20+n, 30+n.
enum Special : unsigned char {
  SP_NONE = 0,
  SP_HATCH,     // boundary edges decide what 11-13 and 50/51 are
  SP_MLEADER,   // nested context, leader and leader-line data
  SP_MTEXT,     // 11 is its direction; its embedded object has 10 and 11 the other way round
  SP_ATTRIB,    // its embedded object: 10 position, 11 direction
  SP_LEADER,    // 211 direction, 212 and 213 offsets
  SP_VIEWPORT,  // a paper-space entity whose view data are model-space values
  SP_GEODATA,   // 12 and 13 by the object's version
};
enum AngleRule : unsigned char {
  AR_NONE = 0,
  AR_TURN,      // group 50 turns
  AR_TURN_ADD,  // group 50 turns, and is added when the entity had the default
};
struct PointCodes {
  const char* name;
  unsigned char pos;      // positions, X and Y
  unsigned char posZ;     // positions, Z
  unsigned char dir = 0;  // direction vectors (X and Y; Z is copied)
  unsigned char len = 0;  // vectors that are lengths
  AngleRule angle = AR_NONE;
  Special special = SP_NONE;
};

constexpr unsigned char B(int code) { return static_cast<unsigned char>(1u << (code % 10)); }

constexpr PointCodes kEntities[] = {
    {"ARC", 0, 0},         // rebuilt by TransformArc
    {"LWPOLYLINE", 0, 0},  // rebuilt by TransformLwPolyline
    {"3DFACE", 0x0F, 0x0F},
    {"SOLID", 0x0F, 0x0F},
    {"TRACE", 0x0F, 0x0F},
    {"SPLINE", B(10) | B(11), B(30) | B(31), B(12) | B(13)},  // control and fit points; tangents
    {"HELIX", B(10) | B(11), B(30) | B(31), B(12) | B(13)},
    {"WIPEOUT", B(10), B(30), 0, B(11) | B(12)},  // pixel vectors
    {"IMAGE", B(10), B(30), 0, B(11) | B(12)},
    {"ARCALIGNEDTEXT", 0x03, 0x03},
    {"ATTDEF", 0x03, 0x03, 0, 0, AR_TURN_ADD, SP_ATTRIB},
    {"ATTRIB", 0x03, 0x03, 0, 0, AR_TURN_ADD, SP_ATTRIB},
    {"ELLIPSE", B(10), B(30), 0, B(11)},  // the major axis
    {"HATCH", B(10) | B(11), B(30) | B(31), 0, 0, AR_NONE, SP_HATCH},
    {"LINE", 0x03, 0x03},
    {"OLE2FRAME", 0x03, 0x03},
    {"LIGHT", 0x03, 0x03},
    {"RAY", B(10), B(30), B(11)},
    {"XLINE", B(10), B(30), B(11)},
    {"TABLE", B(10), B(30), B(11)},
    {"ACAD_TABLE", B(10), B(30), B(11)},
    {"TOLERANCE", B(10), B(30), B(11)},
    {"TEXT", 0x03, 0x03, 0, 0, AR_TURN_ADD},
    {"INSERT", 0x01, 0x01, 0, 0, AR_TURN_ADD},
    {"SHAPE", 0x01, 0x01, 0, 0, AR_TURN_ADD},
    {"MTEXT", B(10), B(30), B(11), 0, AR_TURN_ADD, SP_MTEXT},
    {"CIRCLE", 0x01, 0x01},
    {"LEADER", 0x01, 0x01, 0, 0, AR_NONE, SP_LEADER},
    {"POINT", 0x01, 0x01},
    {"POLYLINE", 0x01, 0x01},
    {"VERTEX", 0x01, 0x01, 0, 0, AR_TURN},  // 50: curve-fit tangent
    {"MPOLYGON", 0x01, 0x01},
    {"MESH", 0x01, 0x01},
    {"PDFUNDERLAY", 0x01, 0x01, 0, 0, AR_TURN},
    {"DWFUNDERLAY", 0x01, 0x01, 0, 0, AR_TURN},
    {"DGNUNDERLAY", 0x01, 0x01, 0, 0, AR_TURN},
    {"DIMENSION", 0x7F, 0x7F, 0, 0, AR_TURN},
    {"ARC_DIMENSION", 0xFF, 0xFF},
    {"LARGE_RADIAL_DIMENSION", 0x3F, 0x3F},
    {"MLINE", B(10) | B(11), B(30) | B(31), B(12) | B(13)},  // start, vertices; segment and miter directions
    {"MULTILEADER", 0, 0, 0, 0, AR_NONE, SP_MLEADER},
    {"MLEADER", 0, 0, 0, 0, AR_NONE, SP_MLEADER},
    {"VIEWPORT", B(12) | B(17), B(37), B(16), 0, AR_NONE, SP_VIEWPORT},  // 10 is on paper
};
constexpr int kArcKind = 0;
constexpr int kLwPolylineKind = 1;

constexpr int KindOf(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kEntities); ++i) {
    if (name == kEntities[i].name) return static_cast<int>(i);
  }
  return -1;
}
constexpr int kPolylineKind = KindOf("POLYLINE");
constexpr int kHatchKind = KindOf("HATCH");

// Entities whose points may lie in their own coordinate system (an
// extrusion other than 0, 0, 1), read ahead to learn it. Arcs and
// light-weight polylines are read whole anyway; a 2D polyline's vertices
// are read with it; ellipses and MTEXT hold world coordinates.
constexpr std::string_view kOcsKinds[] = {"CIRCLE", "TEXT",  "INSERT",   "SHAPE",  "SOLID",
                                          "TRACE",  "HATCH", "POLYLINE", "ATTRIB", "ATTDEF"};
constexpr bool IsOcsName(std::string_view name) {
  for (std::string_view k : kOcsKinds) {
    if (k == name) return true;
  }
  return false;
}
template <std::size_t... I>
constexpr std::array<bool, sizeof...(I)> OcsTable(std::index_sequence<I...>) {
  return {IsOcsName(kEntities[I].name)...};
}
constexpr auto kEntityOcs = OcsTable(std::make_index_sequence<std::size(kEntities)>());

enum TableKind : int { TK_UCS = 0, TK_VIEW, TK_VPORT };
constexpr PointCodes kTables[] = {
    {"UCS", B(10), B(30), B(11) | B(12)},           // origin; axes
    {"VIEW", B(10) | B(12), B(30) | B(32), B(11)},  // centre, target; direction
    {"VPORT", B(12) | B(17), B(37), B(16)},         // centre, target; direction
};

constexpr PointCodes kObjects[] = {
    {"DIMASSOC", 0x01, 0x01},
    {"SPATIAL_FILTER", 0x01, 0x01},
    {"GEODATA", 0x01, 0x01, 0, 0, AR_NONE, SP_GEODATA},
};
constexpr int kGeoDataKind = 2;

// Header variables: model-space positions and directions. The limits, the
// grid and snap spacings and every paper-space variable are copied.
constexpr const char* kHeaderPositions[] = {"$INSBASE", "$EXTMIN", "$EXTMAX", "$UCSORG", "$SNAPBASE"};
constexpr const char* kHeaderDirections[] = {"$VIEWDIR"};

template <std::size_t N>
int FindName(const PointCodes (&table)[N], std::string_view name) {
  for (std::size_t i = 0; i < N; ++i) {
    if (DxfNameIs(name, table[i].name)) return static_cast<int>(i);
  }
  return -1;
}

// The class of a code by its tens: 1x X, 2x Y, 3x Z (in any hundred).
int SlotClass(int code) {
  switch ((code % 100) / 10) {
    case 1:
      return DGC_X;
    case 2:
      return DGC_Y;
    case 3:
      return DGC_Z;
    default:
      return DGC_OTHER;
  }
}

int ClassByCodes(const PointCodes& p, int code, int* role) {
  *role = DVR_POSITION;
  if (code >= 10 && code <= 37) {
    const int cls = SlotClass(code);
    const unsigned bit = 1u << (code % 10);
    if (code % 10 > 7) return DGC_OTHER;
    if (cls == DGC_Z) return (p.posZ & bit) ? DGC_Z : DGC_OTHER;
    if (p.pos & bit) return cls;
    if (p.dir & bit) {
      *role = DVR_DIRECTION;
      return cls;
    }
    if (p.len & bit) {
      *role = DVR_LENGTH;
      return cls;
    }
    return DGC_OTHER;
  }
  if (code == 50 && p.angle != AR_NONE) return DGC_ANGLE;
  return DGC_OTHER;
}

// The X or Y class of a vector group, Z groups of vectors being copied.
int VectorClass(int code, int role, int* roleOut) {
  const int cls = SlotClass(code);
  if (cls == DGC_Z && role != DVR_POSITION) return DGC_OTHER;
  *roleOut = role;
  return cls;
}

int IntValue(const DxfGroup& g) {
  long long v = 0;
  bool overflow = false;
  const std::string_view t = g.Value();
  if (kx::ParseInteger(t, &v, &overflow) == 0 || overflow) return 0;
  return static_cast<int>(v);
}

DxfSection SectionOf(std::string_view name) {
  if (DxfNameIs(name, "HEADER")) return DS_HEADER;
  if (DxfNameIs(name, "CLASSES")) return DS_CLASSES;
  if (DxfNameIs(name, "TABLES")) return DS_TABLES;
  if (DxfNameIs(name, "BLOCKS")) return DS_BLOCKS;
  if (DxfNameIs(name, "ENTITIES")) return DS_ENTITIES;
  if (DxfNameIs(name, "OBJECTS")) return DS_OBJECTS;
  if (DxfNameIs(name, "THUMBNAILIMAGE")) return DS_THUMBNAILIMAGE;
  return DS_NONE;
}

// The number at the start of the text, a decimal comma read as a point.
// False (value 0) when the text does not start with one.
bool ParseNumber(std::string_view text, double* value) {
  char buf[256];
  if (text.size() < sizeof buf) {
    for (std::size_t i = 0; i < text.size(); ++i) buf[i] = text[i] == ',' ? '.' : text[i];
    return kx::ParseDouble(std::string_view(buf, text.size()), value) > 0;
  }
  return kx::ParseDouble(text, value) > 0;
}

double Degrees(double radians) { return RadiansToAngle(radians, AF_DDD); }

// Header extents that writers leave unset (+-1e20).
bool IsUnsetExtent(double v) { return !(std::fabs(v) < 1e19); }

}  // namespace

DxfTransformer::~DxfTransformer() { log_.Close(); }

void DxfTransformer::SetStatusCallbacks(StatusBeginFunc begin, StatusStepFunc step, StatusGetTextFunc getText,
                                        StatusSetTextFunc setText, StatusEndFunc end) {
  ::SetStatusCallbacks(status_, begin, step, getText, setText, end);
}

// ---- log ----

void DxfTransformer::AppendLog(const CPlainString& path, std::string_view text) {
  if (path.IsEmpty()) return;
  if (!log_.IsOpen() || logPath_ != path.View()) {
    log_.Close();
    logPath_.assign(path.View());
    if (!log_.Open(kx::PathFromText(path.View()), true)) return;
  }
  log_.Write(text);
  log_.Write("\r\n");
}

void DxfTransformer::DeleteEmptyLog(const CPlainString& path) {
  log_.Close();
  logPath_.clear();
  if (path.IsEmpty()) return;
  const std::filesystem::path p = kx::PathFromText(path.View());
  std::error_code ec;
  if (kx::FileExists(p) && std::filesystem::file_size(p, ec) == 0 && !ec) kx::RemoveFile(p);
}

void DxfTransformer::LogRow(kx::TextId prefixId, const char* suffix, int row) {
  char buf[256];
  const char* prefix = kx::Text(prefixId, english);
  std::size_t n = std::min(std::strlen(prefix), sizeof buf - 40);
  std::memcpy(buf, prefix, n);
  n = static_cast<std::size_t>(std::to_chars(buf + n, buf + n + 16, row).ptr - buf);
  const std::size_t s = std::min(std::strlen(suffix), sizeof buf - n);
  std::memcpy(buf + n, suffix, s);
  AppendLog(logFile, std::string_view(buf, n + s));
}

// ---- writing ----

void DxfTransformer::Emit(std::string_view bytes) {
  if (buffering_)
    entityBuf_.append(bytes);
  else
    out_.WriteRaw(bytes);
}

void DxfTransformer::WriteGroup(int code, std::string_view value) {
  char buf[16];
  const auto res = std::to_chars(buf, buf + sizeof buf, code);
  const std::size_t len = static_cast<std::size_t>(res.ptr - buf);
  if (code < 10)
    Emit("  ");
  else if (code < 100)
    Emit(" ");
  Emit(std::string_view(buf, len));
  Emit("\r\n");
  Emit(value);
  Emit("\r\n");
}

void DxfTransformer::WriteKept(const KeptGroup& k, std::string_view value) {
  if (k.code == kDxfBadCode) {
    Emit(k.codeLine);
    Emit("\r\n");
    Emit(value);
    Emit("\r\n");
    return;
  }
  WriteGroup(k.code, value);
}

std::size_t DxfTransformer::CoordinateText(char* buf, std::size_t size, double value) const {
  if (targetCoordType == CT_BL) {
    const std::size_t n = FormatAngleTo(buf, size, value, angleFormat, decimals);
    if (n) return n;
  }
  return kx::FormatFixed(buf, size, value, decimals);
}

// ---- reading and sections ----

const DxfGroup* DxfTransformer::ReadGroup() {
  const DxfGroup* g = reader_.Next();
  if (g && status_.Step) {
    const long long p = reader_.Progress();
    if (p != lastProgress_ && p % 10 == 0) {
      lastProgress_ = p;
      status_.CallStep(static_cast<int>(std::min<long long>(p / progressScale_, progressHigh_)));
    }
  }
  return g;
}

void DxfTransformer::TrackSection(const DxfGroup& g) {
  if (g.code == 0 && g.ValueIs("SECTION")) {
    sectionStart_ = true;
  } else if (sectionStart_ && g.code == 2) {
    section_ = SectionOf(g.Value());
    sectionStart_ = false;
    sectionNamed_ = true;
    inSection_ = true;
    objectKind_ = -1;
    tableKind_ = -1;
    tableNameNext_ = false;
    headerVar_ = HV_OTHER;
    headerVarListed_ = false;
  }
  if (g.ValueIs("ENDSEC")) {
    sectionStart_ = false;
    if (g.code == 0) inSection_ = false;
    if (g.code == 0 && section_ == DS_HEADER) headerEnds_ = true;
  }
}

int DxfTransformer::ClassifyGroup(const DxfGroup& g) {
  switch (section_) {
    case DS_HEADER:
      return ClassifyHeaderGroup(g);
    case DS_CLASSES:
      return ClassifyClassesGroup(g);
    case DS_TABLES:
      return ClassifyTablesGroup(g);
    case DS_BLOCKS:
      return ClassifyBlocksGroup(g);
    case DS_ENTITIES:
      return ClassifyEntitiesGroup(g);
    case DS_OBJECTS:
      return ClassifyObjectsGroup(g);
    default:
      return ClassifyOtherGroup(g);
  }
}

int DxfTransformer::ClassifyHeaderGroup(const DxfGroup& g) {
  if (g.code == 9) {
    const std::string_view name = g.Value();
    headerVar_ = DxfNameIs(name, "$EXTMIN") ? HV_EXTMIN : DxfNameIs(name, "$EXTMAX") ? HV_EXTMAX : HV_OTHER;
    headerVarListed_ = false;
    headerVarRole_ = DVR_POSITION;
    for (const char* v : kHeaderPositions) {
      if (DxfNameIs(name, v)) headerVarListed_ = true;
    }
    for (const char* v : kHeaderDirections) {
      if (DxfNameIs(name, v)) {
        headerVarListed_ = true;
        headerVarRole_ = DVR_DIRECTION;
      }
    }
    return DGC_OTHER;
  }
  role_ = headerVarRole_;
  if (headerVarListed_ && (g.code == 10 || g.code == 20 || (g.code == 30 && headerVarRole_ == DVR_POSITION)))
    return g.code / 10;
  return DGC_OTHER;
}

int DxfTransformer::ClassifyClassesGroup(const DxfGroup&) { return DGC_OTHER; }

int DxfTransformer::ClassifyTablesGroup(const DxfGroup& g) {
  if (g.code == 0) {
    // The name of a table follows its TABLE group; entries (VPORT, UCS, ...)
    // name themselves with a code 2 too, which must not rename the table.
    tableNameNext_ = g.ValueIs("TABLE");
    if (tableNameNext_ || g.ValueIs("ENDTAB")) tableKind_ = -1;
    return DGC_OTHER;
  }
  if (tableNameNext_) {
    tableNameNext_ = false;
    if (g.code == 2) {
      tableKind_ = FindName(kTables, g.Value());
      return DGC_OTHER;
    }
  }
  if (tableKind_ < 0) return DGC_OTHER;
  if (tableKind_ == TK_UCS && g.code >= 30 && g.code <= 32 && previousCode_ == 71) return DGC_OTHER;
  return ClassByCodes(kTables[tableKind_], g.code, &role_);
}

int DxfTransformer::ClassifyBlocksGroup(const DxfGroup& g) {
  if (g.code == 0) objectKind_ = -1;
  return DGC_OTHER;
}

int DxfTransformer::ClassifyEntitiesGroup(const DxfGroup& g) {
  role_ = DVR_POSITION;
  if (g.code == 0) {
    objectKind_ = FindName(kEntities, g.Value());
    ocsKind_ = objectKind_ >= 0 && kEntityOcs[static_cast<std::size_t>(objectKind_)];
    paper_ = embedded_ = angleSeen_ = hatchPolyline_ = hatchPaths_ = false;
    hatchEdge_ = mleaderLevel_ = 0;
    insertAt_ = std::string::npos;
    if (objectKind_ >= 0 && kEntities[objectKind_].angle == AR_TURN_ADD) {
      buffering_ = true;
      entityBuf_.clear();
    }
    return DGC_OTHER;
  }
  if (objectKind_ < 0) return DGC_OTHER;
  const PointCodes& rule = kEntities[objectKind_];
  if (g.code == 67) {
    paper_ = IntValue(g) != 0;
    return DGC_OTHER;
  }
  // Paper space is copied; a viewport's view of model space is not paper.
  if (paper_ && rule.special != SP_VIEWPORT) return DGC_OTHER;
  switch (rule.special) {
    case SP_HATCH:
      return ClassifyHatchGroup(g);
    case SP_MLEADER:
      return ClassifyMLeaderGroup(g);
    case SP_MTEXT:
    case SP_ATTRIB:
      if (g.code == 101) {
        embedded_ = true;
        return DGC_OTHER;
      }
      if (embedded_ && g.code % 10 <= 1 && g.code >= 10 && g.code <= 31) {
        // The embedded MTEXT of an MTEXT: 10 direction, 11 position; of an
        // attribute: 10 position, 11 direction.
        const bool position = (g.code % 10 == 1) == (rule.special == SP_MTEXT);
        return VectorClass(g.code, position ? DVR_POSITION : DVR_DIRECTION, &role_);
      }
      if (rule.special == SP_MTEXT && g.code == 11) angleSeen_ = true;
      break;
    case SP_LEADER:
      if (g.code >= 211 && g.code <= 233 && g.code % 10 >= 1 && g.code % 10 <= 3)
        return VectorClass(g.code, g.code % 10 == 1 ? DVR_DIRECTION : DVR_LENGTH, &role_);
      break;
    default:
      break;
  }
  const int cls = ClassByCodes(rule, g.code, &role_);
  if (cls == DGC_ANGLE) angleSeen_ = true;
  return cls;
}

int DxfTransformer::ClassifyHatchGroup(const DxfGroup& g) {
  switch (g.code) {
    case 91:  // the number of boundary paths: the elevation point is over
      hatchPaths_ = true;
      return DGC_OTHER;
    case 92:  // a boundary path starts; bit 2: a polyline path
      hatchPolyline_ = (IntValue(g) & 2) != 0;
      hatchEdge_ = 0;
      return DGC_OTHER;
    case 72:  // edge type, or the bulge flag of a polyline path
      if (!hatchPolyline_) hatchEdge_ = IntValue(g);
      return DGC_OTHER;
    case 75:  // the style follows the paths
      hatchPolyline_ = false;
      hatchEdge_ = 0;
      return DGC_OTHER;
    case 11:
    case 21:
      // The major axis of an elliptic edge; elsewhere an end or fit point.
      return VectorClass(g.code, hatchEdge_ == 3 ? DVR_LENGTH : DVR_POSITION, &role_);
    case 12:
    case 22:
    case 13:
    case 23:  // tangents of a spline edge
      return hatchEdge_ == 4 ? VectorClass(g.code, DVR_DIRECTION, &role_) : DGC_OTHER;
    case 50:
    case 51:  // angles of a circular edge (elliptic edges hold parameters)
      return hatchEdge_ == 2 ? DGC_HATCH_ARC_ANGLE : DGC_OTHER;
    default:
      return ClassByCodes(kEntities[objectKind_], g.code, &role_);
  }
}

// Complexity: a table of the MLEADER group codes by nesting level, in the order
// of the format's description; read for every group, so kept on one hot path.
int DxfTransformer::ClassifyMLeaderGroup(const DxfGroup& g) {
  switch (g.code) {
    case 300:
      mleaderLevel_ = 1;
      return DGC_OTHER;  // CONTEXT_DATA{
    case 301:
      mleaderLevel_ = 0;
      return DGC_OTHER;
    case 302:
      mleaderLevel_ = 2;
      return DGC_OTHER;  // LEADER{
    case 303:
      mleaderLevel_ = 1;
      return DGC_OTHER;
    case 304:
      if (g.ValueIs("LEADER_LINE{")) mleaderLevel_ = 3;
      return DGC_OTHER;
    case 305:
      mleaderLevel_ = 2;
      return DGC_OTHER;
    default:
      break;
  }
  const int tens = (g.code % 100) / 10;
  const int n = g.code % 10;
  if (tens < 1 || tens > 3) {
    if (mleaderLevel_ == 1 && (g.code == 42 || g.code == 46)) return DGC_ANGLE_RADIANS;  // text, block rotation
    return DGC_OTHER;
  }
  int role = -1;
  if (g.code >= 110 && g.code <= 132) {
    if (mleaderLevel_ == 1) role = n == 0 ? DVR_POSITION : n <= 2 ? DVR_DIRECTION : -1;  // plane origin, axes
  } else if (g.code < 40) {
    switch (mleaderLevel_) {
      case 1:  // base point, text position and direction, block position
        role = n == 0 || n == 2 || n == 5 ? DVR_POSITION : n == 3 ? DVR_DIRECTION : -1;
        break;
      case 2:  // last leader point, dogleg direction, break points
        role = n == 0 || n == 2 || n == 3 ? DVR_POSITION : n == 1 ? DVR_DIRECTION : -1;
        break;
      case 3:  // vertices and break points
        role = n <= 2 ? DVR_POSITION : -1;
        break;
      default:
        break;
    }
  }
  if (role < 0) return DGC_OTHER;
  return VectorClass(g.code, role, &role_);
}

int DxfTransformer::ClassifyObjectsGroup(const DxfGroup& g) {
  role_ = DVR_POSITION;
  if (g.code == 0) {
    objectKind_ = FindName(kObjects, g.Value());
    geoVersion_ = 2;
    return DGC_OTHER;
  }
  if (objectKind_ < 0) return DGC_OTHER;
  if (objectKind_ == kGeoDataKind) {
    // Version 2: 12 the north direction, 13 the mesh's drawing points;
    // version 1: 12 the mesh's drawing points. 11 and the target points
    // are geographic and stay.
    if (g.code == 90) geoVersion_ = IntValue(g);
    if (g.code == 12 || g.code == 22)
      return VectorClass(g.code, geoVersion_ >= 2 ? DVR_DIRECTION : DVR_POSITION, &role_);
    if ((g.code == 13 || g.code == 23) && geoVersion_ >= 2) return VectorClass(g.code, DVR_POSITION, &role_);
  }
  return ClassByCodes(kObjects[objectKind_], g.code, &role_);
}

int DxfTransformer::ClassifyOtherGroup(const DxfGroup&) { return DGC_OTHER; }

// ---- points ----

int DxfTransformer::CallPoint(double* x, double* y, double* h) {
  lastHeightMissing_ = false;
  if (!pointCallback_) return 0;
  const double heightIn = *h;
  const int r = pointCallback_(x, y, h, callbackData_);
  if (r != 0) return r;
  if (!std::isfinite(*x) || !std::isfinite(*y) || !std::isfinite(*h)) return 1;
  lastHeightMissing_ = *h == kNoHeight && heightIn != kNoHeight;
  return 0;
}

// The rule of an entity in its own coordinate system (OCS): its point goes
// to the world, the world X and Y are transformed with the world height, and
// the result goes back to the same OCS. The whole entity moves along its
// extrusion by one amount, the one that puts its first point's transformed
// height on its plane; every other point keeps its transformed world X and Y
// exactly and takes its height from the plane. A plane that stands on its
// edge (extrusion without Z) cannot be moved.
int DxfTransformer::EntityPoint(double* x, double* y, double* h) {
  if (!ocs_.active) return CallPoint(x, y, h);
  if (ocs_.blocked) return ocs_.blockCode;
  const double z = *h;
  double w[3];
  for (int i = 0; i < 3; ++i) w[i] = *x * ocs_.ax[i] + *y * ocs_.ay[i] + z * ocs_.n[i];
  if (!(w[0] > 0) || !(w[1] > 0)) return kNotPositive;
  const double worldZ = w[2];
  int r = CallPoint(&w[0], &w[1], &w[2]);
  if (r != 0) return r;
  if (lastHeightMissing_) w[2] = worldZ;
  const double zo = z + ocs_.shift;
  const double rx = w[0] - zo * ocs_.n[0];
  const double ry = w[1] - zo * ocs_.n[1];
  const double det = ocs_.ax[0] * ocs_.ay[1] - ocs_.ay[0] * ocs_.ax[1];
  const double nx = (ocs_.ay[1] * rx - ocs_.ay[0] * ry) / det;
  const double ny = (ocs_.ax[0] * ry - ocs_.ax[1] * rx) / det;
  if (!std::isfinite(nx) || !std::isfinite(ny) || !std::isfinite(zo)) return 1;
  *x = nx;
  *y = ny;
  *h = zo;
  return 0;
}

bool DxfTransformer::SetUpOcs(const OcsFacts& f, std::string_view kind, int row) {
  ocs_ = Ocs{};
  const double len = std::sqrt(f.ext[0] * f.ext[0] + f.ext[1] * f.ext[1] + f.ext[2] * f.ext[2]);
  if (!(len > 0) || !std::isfinite(len) || f.world) return false;
  double* n = ocs_.n;
  for (int i = 0; i < 3; ++i) n[i] = f.ext[i] / len;
  if (std::fabs(n[0]) < 1e-12 && std::fabs(n[1]) < 1e-12 && n[2] > 0) return false;
  ocs_.active = true;
  // The arbitrary axis algorithm of the format.
  constexpr double kLimit = 1.0 / 64.0;
  double* ax = ocs_.ax;
  double* ay = ocs_.ay;
  if (std::fabs(n[0]) < kLimit && std::fabs(n[1]) < kLimit) {  // world Y x N
    ax[0] = n[2];
    ax[1] = 0;
    ax[2] = -n[0];
  } else {  // world Z x N
    ax[0] = -n[1];
    ax[1] = n[0];
    ax[2] = 0;
  }
  const double la = std::sqrt(ax[0] * ax[0] + ax[1] * ax[1] + ax[2] * ax[2]);
  for (int i = 0; i < 3; ++i) ax[i] /= la;
  ay[0] = n[1] * ax[2] - n[2] * ax[1];
  ay[1] = n[2] * ax[0] - n[0] * ax[2];
  ay[2] = n[0] * ax[1] - n[1] * ax[0];
  const double lb = std::sqrt(ay[0] * ay[0] + ay[1] * ay[1] + ay[2] * ay[2]);
  for (int i = 0; i < 3; ++i) ay[i] /= lb;
  ocs_.elevation = f.haveElevation ? f.elevation : 0;

  auto notMoved = [&](int code) {
    ocs_.blocked = true;
    ocs_.blockCode = code;
    if (code == kNotPositive) return true;
    ++entitiesNotMoved;
    if (logging) {
      char text[512];
      const std::string k(kind), handle(f.handle.empty() ? "-" : f.handle);
      std::snprintf(text, sizeof text, kx::Text(kx::TextId::DxfOcsNotMoved, english), k.c_str(), handle.c_str());
      LogRow(kx::TextId::FmtRow, text, row);
    }
    return true;
  };
  // Its X and Y in the world are its OCS X and Y through this matrix; with
  // no Z in the extrusion the plane shows no area to transform.
  const double det = ax[0] * ay[1] - ay[0] * ax[1];
  if (!(std::fabs(det) > 1e-9)) return notMoved(PR_STEP_FAILED);
  // The plane's linear map: to the world, the run's turn and scale, back.
  const double a = rotation * kPi / 180.0;
  const double r00 = scale * std::cos(a), r01 = -scale * std::sin(a);
  const double r10 = scale * std::sin(a), r11 = scale * std::cos(a);
  const double b[4] = {ax[0], ay[0], ax[1], ay[1]};
  const double rb[4] = {r00 * b[0] + r01 * b[2], r00 * b[1] + r01 * b[3], r10 * b[0] + r11 * b[2],
                        r10 * b[1] + r11 * b[3]};
  ocs_.m[0] = (b[3] * rb[0] - b[1] * rb[2]) / det;
  ocs_.m[1] = (b[3] * rb[1] - b[1] * rb[3]) / det;
  ocs_.m[2] = (b[0] * rb[2] - b[2] * rb[0]) / det;
  ocs_.m[3] = (b[0] * rb[3] - b[2] * rb[1]) / det;
  if (!f.haveRef) return true;
  double w[3];
  for (int i = 0; i < 3; ++i) w[i] = f.ref[0] * ax[i] + f.ref[1] * ay[i] + f.ref[2] * n[i];
  if (!(w[0] > 0) || !(w[1] > 0)) return notMoved(kNotPositive);
  const double worldZ = w[2];
  const int r = CallPoint(&w[0], &w[1], &w[2]);
  if (r != 0) return notMoved(r);
  if (lastHeightMissing_) w[2] = worldZ;
  ocs_.shift = w[0] * n[0] + w[1] * n[1] + w[2] * n[2] - f.ref[2];
  if (!std::isfinite(ocs_.shift)) return notMoved(PR_STEP_FAILED);
  return true;
}

double DxfTransformer::TurnAngle(double degrees, bool clockwise) const {
  if (!ocs_.active) return degrees + (clockwise ? -rotation : rotation);
  // A clockwise hatch edge holds the angle less than 360, its negative.
  const double a = (clockwise ? -degrees : degrees) * kPi / 180.0;
  const double vx = ocs_.m[0] * std::cos(a) + ocs_.m[1] * std::sin(a);
  const double vy = ocs_.m[2] * std::cos(a) + ocs_.m[3] * std::sin(a);
  double turn = std::atan2(vy, vx) * 180.0 / kPi - (clockwise ? -degrees : degrees);
  turn = std::remainder(turn, 360.0);
  if (std::fabs(turn) < 1e-12) turn = 0;
  return clockwise ? degrees - turn : degrees + turn;
}

void DxfTransformer::AddCoordinate(const DxfGroup& g, int cls) {
  const int slot = cls - DGC_X;
  const int base = g.code - 10 * slot;
  if (pending_.active && (pending_.xyz[slot].present || pending_.base != base || pending_.role != role_))
    EndPendingPoint(END_NEW_POINT);
  if (!pending_.active) {
    pending_.active = true;
    pending_.base = base;
    pending_.role = role_;
    pending_.var = section_ == DS_HEADER && role_ == DVR_POSITION ? headerVar_ : HV_OTHER;
    for (CoordGroup& c : pending_.xyz) c.present = false;
  }
  CoordGroup& c = pending_.xyz[slot];
  c.present = true;
  c.code = g.code;
  c.value.assign(g.Value());
  c.text.assign(g.valueLine);
}

int DxfTransformer::TransformPendingPoint() {
  CoordGroup& gx = pending_.xyz[0];
  CoordGroup& gy = pending_.xyz[1];
  CoordGroup& gz = pending_.xyz[2];
  double x = 0, y = 0, z = 0;
  const bool okX = gx.present && ParseNumber(gx.value, &x);
  const bool okY = gy.present && ParseNumber(gy.value, &y);
  if (!okX || !okY) return kNotPositive;
  if (gz.present)
    ParseNumber(gz.value, &z);
  else if (ocs_.active)
    z = ocs_.elevation;
  if (ocs_.active && pending_.base == 10 &&
      (objectKind_ == kPolylineKind || (objectKind_ == kHatchKind && !hatchPaths_))) {
    // The elevation point of a 2D polyline or a hatch: X and Y are not a
    // position; its Z moves with the plane.
    if (!ocs_.blocked && gz.present && std::fabs(ocs_.shift) >= 0.001) {
      char bz[512];
      const std::size_t lz = kx::FormatFixed(bz, sizeof bz, z + ocs_.shift, decimals);
      if (lz) gz.text.assign(bz, lz);
    }
    return kElevationPoint;
  }
  if (!ocs_.active && (x <= 0 || y <= 0)) return kNotPositive;
  double nx = x, ny = y, nz = z;
  const int r = EntityPoint(&nx, &ny, &nz);
  if (r != 0) return r;
  const bool heightMissing = lastHeightMissing_;
  if (!ocs_.active && section_ == DS_ENTITIES) ProbeAt(x, y, nx, ny, Row());
  lastHeightMissing_ = heightMissing;
  char bx[512], by[512], bz[512];
  const std::size_t lx = CoordinateText(bx, sizeof bx, nx);
  const std::size_t ly = CoordinateText(by, sizeof by, ny);
  std::size_t lz = 0;
  const bool heightChanged = gz.present && std::fabs(nz - z) >= 0.001;
  if (heightChanged) lz = kx::FormatFixed(bz, sizeof bz, nz, decimals);
  if (lx == 0 || ly == 0 || (heightChanged && lz == 0)) return 1;
  gx.text.assign(bx, lx);
  gy.text.assign(by, ly);
  if (heightChanged) gz.text.assign(bz, lz);
  return 0;
}

void DxfTransformer::TurnPendingVector() {
  CoordGroup& gx = pending_.xyz[0];
  CoordGroup& gy = pending_.xyz[1];
  double x = 0, y = 0;
  if (!gx.present || !gy.present || !ParseNumber(gx.value, &x) || !ParseNumber(gy.value, &y)) return;
  const double s = pending_.role == DVR_LENGTH ? scale : 1.0;
  if ((x == 0 && y == 0) || (rotation == 0 && s == 1.0)) return;
  double nx = 0, ny = 0;
  if (ocs_.active) {
    // In the entity's plane; a direction keeps its length.
    if (ocs_.blocked) return;
    nx = ocs_.m[0] * x + ocs_.m[1] * y;
    ny = ocs_.m[2] * x + ocs_.m[3] * y;
    if (pending_.role != DVR_LENGTH) {
      const double k = std::hypot(x, y) / std::hypot(nx, ny);
      nx *= k;
      ny *= k;
    }
  } else {
    const double a = rotation * kPi / 180.0;
    nx = s * (x * std::cos(a) - y * std::sin(a));
    ny = s * (x * std::sin(a) + y * std::cos(a));
  }
  char bx[512], by[512];
  const std::size_t lx = kx::FormatFixed(bx, sizeof bx, nx, kVectorDecimals);
  const std::size_t ly = kx::FormatFixed(by, sizeof by, ny, kVectorDecimals);
  if (lx == 0 || ly == 0 || !std::isfinite(nx) || !std::isfinite(ny)) return;
  gx.text.assign(bx, lx);
  gy.text.assign(by, ly);
}

void DxfTransformer::CountPoint(int result, int row, bool log) {
  if (result == 0)
    ++pointsMoved;
  else if (result == kNotPositive)
    ++pointsLeft;
  else
    ++pointsFailed;
  if (!log || !logging || result == 0) return;
  if (result == kNotPositive)
    LogRow(kx::TextId::FmtRow, kx::Text(kx::TextId::DxfNotPositive, english), row);
  else
    LogRow(kx::TextId::FmtRow, kx::Text(kx::TextId::DxfArcNotCorrect, english), row);
}

// Complexity: one step of the streaming point state machine; the pending point,
// the header extents and the counts are shared, and it is the measured hot path.
void DxfTransformer::EndPendingPoint(EndKind kind) {
  const int row = Row();
  if (pending_.role != DVR_POSITION) {
    TurnPendingVector();
  } else {
    bool unset = false;
    if (pending_.var != HV_OTHER && pending_.xyz[0].present && pending_.xyz[1].present) {
      double x = 0, y = 0, h = 0;
      ParseNumber(pending_.xyz[0].value, &x);
      ParseNumber(pending_.xyz[1].value, &y);
      unset = IsUnsetExtent(x) || IsUnsetExtent(y);
      if (x != 0 && y != 0 && !unset) {
        const int at = pending_.var == HV_EXTMIN ? 0 : 2;
        extents[at] = x;
        extents[at + 1] = y;
        if (CallPoint(&x, &y, &h) == 0) {
          extents[4 + at] = x;
          extents[4 + at + 1] = y;
          (pending_.var == HV_EXTMIN ? extMinTransformed : extMaxTransformed) = 1;
        }
      }
    }
    // Unset extents are copied as they stand, without a word.
    int r = unset ? 0 : TransformPendingPoint();
    if (r == kElevationPoint) {
      unset = true;
      r = 0;
    }
    if (!unset) {
      if (r == 0 && pending_.xyz[2].present && lastHeightMissing_) ++heightsNotConverted;
      if (r == 0)
        ++pointsMoved;
      else if (r == kNotPositive)
        ++pointsLeft;
      else
        ++pointsFailed;
    }
    if (logging && r != 0) {
      if (r == kNotPositive)
        LogRow(kx::TextId::FmtRow, kx::Text(kx::TextId::DxfNotPositive, english), row);
      else if (kind == END_NEW_POINT)
        LogRow(kx::TextId::FmtErrorInRow, "", row);
      else
        LogRow(kx::TextId::FmtRow, kx::Text(kx::TextId::DxfNotCorrect, english), row);
    }
  }
  for (const CoordGroup& c : pending_.xyz) {
    if (c.present) WriteGroup(c.code, c.text);
  }
  // A default angle added to the entity goes after its first position.
  if (buffering_ && insertAt_ == std::string::npos && pending_.role == DVR_POSITION && pending_.base == 10)
    insertAt_ = entityBuf_.size();
  pending_.active = false;
}

void DxfTransformer::ComputeRotation() {
  if (probeDone_ || !extMinTransformed || !extMaxTransformed) return;
  if (InDegrees()) {
    // In degrees the diagonal's direction is skewed by the shorter degree
    // of longitude: the turn is taken at the centre of the extents.
    double x = (extents[0] + extents[2]) / 2.0, y = (extents[1] + extents[3]) / 2.0, h = 0;
    const double cx = x, cy = y;
    if (CallPoint(&x, &y, &h) == 0) ProbeAt(cx, cy, x, y, Row(), true);
    return;
  }
  double before = 0, after = 0, d1 = 0, d2 = 0;
  // Directions from $EXTMIN to $EXTMAX, north first: clockwise from north.
  PlaneDirectionDistance(extents[1], extents[0], extents[3], extents[2], &before, &d1);
  PlaneDirectionDistance(extents[5], extents[4], extents[7], extents[6], &after, &d2);
  if (!(d1 > 0) || !(d2 > 0)) return;
  double r = Degrees(before) - Degrees(after);
  if (r > 180.0)
    r -= 360.0;
  else if (r <= -180.0)
    r += 360.0;
  const double s = d2 / d1;
  if (!std::isfinite(r) || !std::isfinite(s) || !(s > 0)) return;
  probeDone_ = true;
  scale = std::fabs(s - 1.0) < 1e-12 ? 1.0 : s;
  if (!rotationPreset_) {
    rotation = r;
    rotationFixed_ = true;
  }
}

// Only at the drawing's own positions (its extents, its entities), never at
// a view, viewport or UCS origin.
void DxfTransformer::ProbeAt(double x, double y, double nx, double ny, int row, bool atExtents) {
  if (probeDone_) return;
  // Images of short steps north and east of the point: the difference of
  // the images of both sides, or of one side and the point near an edge of
  // the area.
  const double step = sourceCoordType == CT_BL ? 1e-4 : 10.0;
  double vx[2] = {0, 0}, vy[2] = {0, 0};
  for (int axis = 0; axis < 2; ++axis) {
    double ix[2] = {nx, nx}, iy[2] = {ny, ny};
    double span = 0;
    for (int side = 0; side < 2; ++side) {
      const double sign = side == 0 ? 1.0 : -1.0;
      double px = axis == 1 ? x + sign * step : x;
      double py = axis == 0 ? y + sign * step : y;
      double ph = 0;
      if (CallPoint(&px, &py, &ph) != 0) continue;
      ix[side] = px;
      iy[side] = py;
      span += step;
    }
    if (span == 0) return;
    vx[axis] = (ix[0] - ix[1]) * step / span;
    vy[axis] = (iy[0] - iy[1]) * step / span;
  }
  const double north = std::hypot(vx[0], vy[0]);
  const double area = std::fabs(vx[1] * vy[0] - vx[0] * vy[1]);
  if (!(north > 0) || !(area > 0)) return;
  // The image of north, clockwise from north; the drawing turns against it.
  double r = -std::atan2(vx[0], vy[0]) * 180.0 / kPi;
  if (std::fabs(r) < 1e-12) r = 0;
  if (r <= -180.0) r += 360.0;
  const double s = std::sqrt(area) / step;
  if (!std::isfinite(r) || !std::isfinite(s)) return;
  probeDone_ = true;
  scale = std::fabs(s - 1.0) < 1e-12 ? 1.0 : s;
  if (rotationPreset_) return;
  rotation = r;
  rotationFixed_ = true;
  if (r == 0) return;
  char turn[64];
  const std::size_t n = kx::FormatFixed(turn, sizeof turn, r, 9);
  char text[512];
  const char* format = kx::Text(atExtents     ? kx::TextId::DxfDegreesTurnExtents
                                : InDegrees() ? kx::TextId::DxfDegreesTurn
                                              : kx::TextId::DxfNoExtents,
                                english);
  const std::string t(turn, n);
  std::snprintf(text, sizeof text, format, t.c_str());
  turnNote.assign(text + 1);  // without the row's colon
  if (logging) LogRow(kx::TextId::FmtRow, text, row);
}

void DxfTransformer::ProbeAhead() {
  DxfGroupReader scan;
  if (!scan.Open(inputPath_)) return;
  // Up to the group just read, then on to the ENTITIES section: the first X
  // and Y pair of a model-space entity in world coordinates that transforms.
  const int at = reader_.LineCount();
  while (scan.LineCount() < at) {
    if (!scan.Next()) return;
  }
  bool entities = section_ == DS_ENTITIES, sectionNext = false;
  // The pairs of one entity wait for its end: an entity with an extrusion
  // of its own holds OCS values.
  constexpr int kMaxPairs = 8;
  double px[kMaxPairs], py[kMaxPairs];
  int prow[kMaxPairs];
  int pairs = 0;
  double ext[3] = {0, 0, 1};
  bool paper = false, haveX = false;
  int xCode = 0;
  double x = 0;
  auto tryPairs = [&]() {
    const bool world = std::fabs(ext[0]) < 1e-12 && std::fabs(ext[1]) < 1e-12 && ext[2] > 0;
    for (int i = 0; i < pairs && world && !probeDone_; ++i) {
      double nx = px[i], ny = py[i], nh = 0;
      if (CallPoint(&nx, &ny, &nh) == 0) ProbeAt(px[i], py[i], nx, ny, prow[i]);
    }
    pairs = 0;
    ext[0] = ext[1] = 0;
    ext[2] = 1;
  };
  while (const DxfGroup* g = scan.Next()) {
    if (!entities) {
      if (sectionNext && g->code == 2) entities = g->ValueIs("ENTITIES");
      sectionNext = g->code == 0 && g->ValueIs("SECTION");
      continue;
    }
    if (g->code == 0) {
      tryPairs();
      if (probeDone_ || g->ValueIs("ENDSEC")) break;
      paper = haveX = false;
    } else if (g->code == 67) {
      paper = IntValue(*g) != 0;
    } else if (g->code >= 210 && g->code <= 230 && g->code % 10 == 0) {
      ParseNumber(g->Value(), &ext[(g->code - 210) / 10]);
    } else if (g->code >= 10 && g->code <= 18 && !paper) {
      haveX = ParseNumber(g->Value(), &x);
      xCode = g->code;
      continue;
    } else if (haveX && g->code == xCode + 10) {
      double y = 0;
      if (ParseNumber(g->Value(), &y) && x > 0 && y > 0 && pairs < kMaxPairs) {
        px[pairs] = x;
        py[pairs] = y;
        prow[pairs] = scan.LineCount();
        ++pairs;
      }
    }
    haveX = false;
  }
  if (!probeDone_) tryPairs();
}

std::string_view DxfTransformer::TurnedAngle(std::string_view value, double turn, std::string_view asRead) {
  double angle = 0;
  if (!ParseNumber(value, &angle)) return asRead;
  char buf[512];
  const std::size_t n = kx::FormatFixed(buf, sizeof buf, angle + turn, 14);
  if (!n) return asRead;
  angleText_.assign(buf, n);
  return angleText_;
}

void DxfTransformer::FlushHeldAngles(bool clockwise) {
  const int count = heldCount_;
  heldCount_ = 0;
  for (int i = 0; i < count; ++i) {
    const HeldAngle& h = held_[i];
    // A clockwise edge holds its angles as 360 less the angle.
    const double turn = clockwise ? -rotation : rotation;
    std::string_view value = h.valueLine;
    if (h.number && !(ocs_.active && ocs_.blocked)) {
      char buf[512];
      const double turned = ocs_.active ? TurnAngle(h.value, clockwise) : h.value + turn;
      const std::size_t n = kx::FormatFixed(buf, sizeof buf, turned, 14);
      if (n) {
        angleText_.assign(buf, n);
        value = angleText_;
      }
    }
    WriteGroup(h.code, value);
  }
}

void DxfTransformer::FlushEntity() {
  if (!buffering_) return;
  buffering_ = false;
  const bool add =
      !paper_ && !angleSeen_ && insertAt_ != std::string::npos && rotation != 0 && !(ocs_.active && ocs_.blocked);
  if (!add) {
    out_.WriteRaw(entityBuf_);
    return;
  }
  out_.WriteRaw(std::string_view(entityBuf_).substr(0, insertAt_));
  char buf[512];
  const std::size_t n = kx::FormatFixed(buf, sizeof buf, ocs_.active ? TurnAngle(0, false) : rotation, 14);
  WriteGroup(50, std::string_view(buf, n));
  ++anglesAdded;
  out_.WriteRaw(std::string_view(entityBuf_).substr(insertAt_));
}

// ---- the main loop ----

void DxfTransformer::HandleGroup(const DxfGroup& g) {
  if (g.code == 0) {
    // The entity before ends here.
    if (pending_.active) EndPendingPoint(END_OTHER_GROUP);
    if (heldCount_) FlushHeldAngles(false);
    FlushEntity();
    // A 2D polyline's vertices are replayed in its own system.
    if (!replaying_) ocs_.active = false;
  }
  TrackSection(g);
  if (sectionNamed_) {
    sectionNamed_ = false;
    if (section_ != DS_HEADER && !probeDone_ && !probeTried_) {
      probeTried_ = true;
      ProbeAhead();
    }
  }
  const int cls = ClassifyGroup(g);
  previousCode_ = g.code;
  if (heldCount_ && cls != DGC_HATCH_ARC_ANGLE) FlushHeldAngles(g.code == 73 && IntValue(g) == 0);
  if (cls >= DGC_X && cls <= DGC_Z) {
    AddCoordinate(g, cls);
    return;
  }
  if (pending_.active) EndPendingPoint(END_OTHER_GROUP);
  if (headerEnds_) {
    headerEnds_ = false;
    ComputeRotation();
  }
  if (cls == DGC_HATCH_ARC_ANGLE && heldCount_ < 2) {
    HeldAngle& h = held_[heldCount_++];
    h.code = g.code;
    h.number = ParseNumber(g.Value(), &h.value);
    h.valueLine.assign(g.valueLine);
    return;
  }
  std::string_view value = g.valueLine;
  if (cls == DGC_ANGLE && ocs_.active)
    value = OcsTurnedAngle(g.Value(), false, value);
  else if (cls == DGC_ANGLE)
    value = TurnedAngle(g.Value(), rotation, value);
  else if (cls == DGC_ANGLE_RADIANS)
    value = TurnedAngle(g.Value(), rotation * kPi / 180.0, value);
  else if (cls == DGC_HATCH_ARC_ANGLE)
    value = TurnedAngle(g.Value(), rotation, value);
  if (g.code == kDxfBadCode) {
    Emit(g.codeLine);
    Emit("\r\n");
    Emit(value);
    Emit("\r\n");
  } else {
    WriteGroup(g.code, value);
  }
  if (section_ == DS_ENTITIES && g.code == 0) {
    if (objectKind_ == kArcKind)
      TransformArc();
    else if (objectKind_ == kLwPolylineKind)
      TransformLwPolyline();
    else if (ocsKind_ && !replaying_)
      ReadAheadForExtrusion();
  }
}

template <class G>
void DxfTransformer::CollectOcsFacts(const std::vector<G>& groups, std::size_t count, OcsFacts* f) {
  *f = OcsFacts{};
  const bool polyline = objectKind_ == kPolylineKind;
  const bool hatch = objectKind_ == kHatchKind;
  bool points = !polyline && !hatch;  // a polyline's vertices, a hatch's paths
  bool haveX = false, have38 = false, have30 = false, vertices = false;
  double x = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const int code = groups[i].code;
    std::string_view value;
    if constexpr (std::is_same_v<G, DxfGroup>)
      value = groups[i].Value();
    else
      value = groups[i].value;
    double v = 0;
    switch (code) {
      case 0:
        vertices = true;
        points = polyline;
        break;
      case 5:
        if (f->handle.empty()) f->handle.assign(value);
        break;
      case 67:
        if (ParseNumber(value, &v) && v != 0) f->world = true;  // paper space is copied
        break;
      case 70:
        // 3D polyline, polygon mesh, polyface mesh: world coordinates.
        if (polyline && !vertices && ParseNumber(value, &v) && (static_cast<long long>(v) & (8 | 16 | 64)))
          f->world = true;
        break;
      case 91:
        if (hatch) points = true;
        break;
      case 210:
      case 220:
      case 230:
        if (ParseNumber(value, &v)) f->ext[(code - 210) / 10] = v;
        break;
      case 38:
        if (!have38 && ParseNumber(value, &v)) {
          f->elevation = v;
          f->haveElevation = have38 = true;
        }
        break;
      case 30:
        if (!have38 && !have30 && ParseNumber(value, &v)) {
          f->elevation = v;
          f->haveElevation = have30 = true;
        }
        break;
      case 10:
        haveX = points && !f->haveRef && ParseNumber(value, &x);
        continue;
      case 20:
        if (haveX && ParseNumber(value, &v)) {
          f->ref[0] = x;
          f->ref[1] = v;
          f->haveRef = true;
        }
        break;
      default:
        break;
    }
    haveX = false;
  }
  f->ref[2] = f->elevation;
}

void DxfTransformer::ReadAheadForExtrusion() {
  const int row = reader_.LineCount();
  const bool polyline = objectKind_ == kPolylineKind;
  double ext[3] = {0, 0, 1};
  bool worldPolyline = false;
  aheadCount_ = 0;
  while (const DxfGroup* g = ReadGroup()) {
    if (g->code == 0) {
      // A 2D polyline in its own system is read with its vertices.
      const bool own = !(std::fabs(ext[0]) < 1e-12 && std::fabs(ext[1]) < 1e-12 && ext[2] > 0);
      if (!(polyline && own && !worldPolyline && g->ValueIs("VERTEX"))) {
        reader_.PushBack();
        break;
      }
    } else if (polyline && g->code >= 210 && g->code <= 230 && g->code % 10 == 0) {
      ParseNumber(g->Value(), &ext[(g->code - 210) / 10]);
    } else if (polyline && g->code == 70 && (IntValue(*g) & (8 | 16 | 64))) {
      worldPolyline = true;
    }
    if (aheadCount_ == ahead_.size()) {
      ahead_.emplace_back();
      aheadRows_.push_back(0);
    }
    ahead_[aheadCount_] = *g;
    aheadRows_[aheadCount_] = reader_.LineCount();
    ++aheadCount_;
  }
  OcsFacts facts;
  CollectOcsFacts(ahead_, aheadCount_, &facts);
  SetUpOcs(facts, kEntities[objectKind_].name, row);
  replaying_ = true;
  for (std::size_t i = 0; i < aheadCount_; ++i) {
    replayRow_ = aheadRows_[i];
    HandleGroup(ahead_[i]);
  }
  replaying_ = false;
}

std::string_view DxfTransformer::OcsTurnedAngle(std::string_view value, bool clockwise, std::string_view asRead) {
  double angle = 0;
  if (ocs_.blocked || !ParseNumber(value, &angle)) return asRead;
  char buf[512];
  const std::size_t n = kx::FormatFixed(buf, sizeof buf, TurnAngle(angle, clockwise), 14);
  if (!n) return asRead;
  angleText_.assign(buf, n);
  return angleText_;
}

int DxfTransformer::TransformDxfFile(CPlainString input, CPlainString output, int) {
  return TransformDxfFile(kx::PathFromText(input.View()), kx::PathFromText(output.View()));
}

int DxfTransformer::TransformDxfFile(const std::filesystem::path& inputPath, const std::filesystem::path& outputPath) {
  // The names as the status line and the log show them.
  const std::string input = kx::TextFromPath(inputPath);
  const std::string output = kx::TextFromPath(outputPath);
  section_ = DS_NONE;
  sectionStart_ = sectionNamed_ = headerEnds_ = tableNameNext_ = headerVarListed_ = false;
  objectKind_ = tableKind_ = -1;
  headerVar_ = HV_OTHER;
  previousCode_ = kDxfBadCode;
  rotationFixed_ = false;
  rotationPreset_ = rotation != 0;
  probeDone_ = probeTried_ = false;
  scale = 1.0;
  pointsMoved = pointsFailed = pointsLeft = anglesAdded = heightsNotConverted = entitiesNotMoved = 0;
  ocs_ = Ocs{};
  ocsKind_ = hatchPaths_ = replaying_ = inSection_ = false;
  turnNote.clear();
  role_ = headerVarRole_ = DVR_POSITION;
  paper_ = embedded_ = angleSeen_ = hatchPolyline_ = buffering_ = false;
  hatchEdge_ = mleaderLevel_ = heldCount_ = 0;
  geoVersion_ = 2;
  insertAt_ = std::string::npos;
  pending_.active = false;
  truncated_ = false;
  lastProgress_ = -1;

  inputPath_ = inputPath;
  if (!reader_.Open(inputPath_)) return 0;
  if (reader_.IsBinary()) {
    reader_.Close();
    if (logging) {
      CPlainString line;
      line.Format(kx::Text(kx::TextId::DxfBinary, english), input.c_str());
      AppendLog(logFile, line.View());
      DeleteEmptyLog(logFile);
    }
    return 0;
  }
  if (!out_.Open(outputPath)) {
    reader_.Close();
    return 0;
  }
  if (reader_.HasUtf8Mark()) out_.WriteRaw("\xEF\xBB\xBF");

  const long long length = reader_.Length();
  progressScale_ = length > INT_MAX ? length / INT_MAX + 1 : 1;
  progressHigh_ = static_cast<int>(length / progressScale_);
  status_.CallBegin(0, progressHigh_);
  status_.CallStep(0);
  if (status_.SetText) {
    CPlainString text;
    text.Format(kx::Text(kx::TextId::FmtTransformFile, english), input.c_str());
    status_.CallSetText(text);
  }
  if (logging) {
    CPlainString line;
    line.Format(kx::Text(kx::TextId::FmtTransformFileInFile, english), input.c_str(), output.c_str());
    AppendLog(logFile, line.View());
  }

  while (const DxfGroup* g = ReadGroup()) HandleGroup(*g);

  if (pending_.active) {
    EndPendingPoint(END_OF_INPUT);
    truncated_ = true;
  }
  if (heldCount_) {
    FlushHeldAngles(false);
    truncated_ = true;
  }
  // A section that was opened and not closed: the drawing is cut short.
  if (inSection_ || sectionStart_) truncated_ = true;
  FlushEntity();
  if (reader_.HasDanglingLine()) {
    out_.WriteRaw(reader_.DanglingLine());
    out_.WriteRaw("\r\n");
    if (!TrimDxfText(reader_.DanglingLine()).empty()) truncated_ = true;
  }
  if (truncated_ && logging)
    LogRow(kx::TextId::FmtRow, kx::Text(kx::TextId::DxfTruncated, english), reader_.LineCount());
  reader_.Close();
  const bool written = out_.Commit();
  if (logging)
    DeleteEmptyLog(logFile);
  else
    log_.Close();
  return written ? 1 : 0;
}

// ---- arcs and light-weight polylines ----

bool DxfTransformer::ReadEntityGroups(int* markerAt) {
  keptCount_ = 0;
  paper_ = false;
  *markerAt = -1;
  while (const DxfGroup* g = ReadGroup()) {
    if (g->code == 0 || g->code == 1001) {
      reader_.PushBack();
      return true;
    }
    if (keptCount_ == kept_.size()) kept_.emplace_back();
    KeptGroup& k = kept_[keptCount_];
    k.code = g->code;
    k.codeLine.assign(g->codeLine);
    k.valueLine.assign(g->valueLine);
    k.value.assign(g->Value());
    if (*markerAt < 0 && g->code == 100 && g->ValueIs("ACDBENTITY")) *markerAt = static_cast<int>(keptCount_);
    if (g->code == 67 && IntValue(*g) != 0) paper_ = true;
    ++keptCount_;
  }
  return false;
}

int DxfTransformer::TransformArcGeometry(double x, double y, double h, double radius, double start, double end,
                                         DxfArcGeometry* out) {
  out->x = x;
  out->y = y;
  out->h = h;
  out->radius = radius;
  out->start = start;
  out->end = end;
  out->centreOnly = true;
  const bool degenerate =
      !(radius > 0) || !std::isfinite(radius) || !std::isfinite(start) || !std::isfinite(end) || start == end;
  double cx = x, cy = y, ch = h;
  if (degenerate) {
    const int r = EntityPoint(&cx, &cy, &ch);
    if (r != 0) return r;
    out->x = cx;
    out->y = cy;
    out->h = ch;
    return 0;
  }
  const double angles[3] = {start, (start + end) / 2.0, end};
  double px[3], py[3];
  int results[3];
  for (int i = 0; i < 3; ++i) {
    const double a = angles[i] * kPi / 180.0;
    px[i] = x + radius * std::cos(a);
    py[i] = y + radius * std::sin(a);
    double ph = h;
    results[i] = EntityPoint(&px[i], &py[i], &ph);
  }
  const int rc = EntityPoint(&cx, &cy, &ch);
  if (rc != 0) return rc;
  for (int i = 2; i >= 0; --i) {
    if (results[i] != 0) return results[i];
  }
  out->x = cx;
  out->y = cy;
  out->h = ch;
  // The circle through the three points, with the start point as origin so
  // that large national coordinates do not cancel.
  const double ax = px[1] - px[0], ay = py[1] - py[0];
  const double bx = px[2] - px[0], by = py[2] - py[0];
  const double la = ax * ax + ay * ay;
  const double lb = bx * bx + by * by;
  const double d = 2.0 * (ax * by - ay * bx);
  if (!(la > 0) || !(lb > 0) || !(std::fabs(d) > 1e-12 * std::sqrt(la * lb))) return 0;
  const double ncx = px[0] + (by * la - ay * lb) / d;
  const double ncy = py[0] + (ax * lb - bx * la) / d;
  double a1 = 0, a3 = 0, d1 = 0, d3 = 0;
  // East first: directions counter-clockwise from the X axis, as DXF angles.
  PlaneDirectionDistance(ncx, ncy, px[0], py[0], &a1, &d1);
  PlaneDirectionDistance(ncx, ncy, px[2], py[2], &a3, &d3);
  const double nr = (d1 + d3) / 2.0;
  // Rounding noise of the circle's construction (far below any drawing's
  // precision) is cut, so that a shifted arc keeps angles such as 0 and 90.
  auto tidy = [](double degrees) {
    double r = std::round(degrees * 1e10) / 1e10;
    return r >= 360.0 ? r - 360.0 : r;
  };
  const double ns = tidy(Degrees(a1)), ne = tidy(Degrees(a3));
  if (!std::isfinite(ncx) || !std::isfinite(ncy) || !std::isfinite(nr) || !(nr > 0) || !std::isfinite(ns) ||
      !std::isfinite(ne)) {
    return 0;
  }
  out->x = ncx;
  out->y = ncy;
  out->radius = nr;
  out->start = ns;
  out->end = ne;
  out->centreOnly = false;
  return 0;
}

// Complexity: one pass over the arc's kept groups; the group indices, geometry and
// written values are shared by every step, and it is the measured hot path.
void DxfTransformer::TransformArc() {
  const int row = reader_.LineCount();
  int marker = -1;
  if (!ReadEntityGroups(&marker)) truncated_ = true;
  if (paper_) {  // paper space is copied
    for (std::size_t i = 0; i < keptCount_; ++i) WriteKept(kept_[i]);
    objectKind_ = -1;
    return;
  }
  OcsFacts facts;
  CollectOcsFacts(kept_, keptCount_, &facts);
  SetUpOcs(facts, "ARC", row);
  const std::size_t from = marker < 0 ? 0 : static_cast<std::size_t>(marker) + 1;
  // Without subclass markers (older files) the groups are the arc's own.
  bool arcData = marker < 0;
  enum { I10, I20, I30, I40, I50, I51, ICOUNT };
  static constexpr int kCodes[ICOUNT] = {10, 20, 30, 40, 50, 51};
  long idx[ICOUNT] = {-1, -1, -1, -1, -1, -1};
  for (std::size_t i = from; i < keptCount_; ++i) {
    const KeptGroup& k = kept_[i];
    if (k.code == 100 && DxfNameIs(k.value, "ACDBARC")) arcData = true;
    for (int c = 0; c < ICOUNT; ++c) {
      if (k.code == kCodes[c] && idx[c] < 0) idx[c] = static_cast<long>(i);
    }
  }

  bool transformed = false;
  DxfArcGeometry geo;
  double cz = 0;
  if (arcData && idx[I10] >= 0 && idx[I20] >= 0) {
    double cx = 0, cy = 0, radius = 0, start = 0, end = 0;
    const bool okX = ParseNumber(kept_[idx[I10]].value, &cx);
    const bool okY = ParseNumber(kept_[idx[I20]].value, &cy);
    if (idx[I30] >= 0) ParseNumber(kept_[idx[I30]].value, &cz);
    if (idx[I40] >= 0) ParseNumber(kept_[idx[I40]].value, &radius);
    const bool okS = idx[I50] >= 0 && ParseNumber(kept_[idx[I50]].value, &start);
    const bool okE = idx[I51] >= 0 && ParseNumber(kept_[idx[I51]].value, &end);
    if (!okS || !okE) start = end = 0;
    if (idx[I30] < 0 && ocs_.active) cz = ocs_.elevation;
    if (!okX || !okY || (!ocs_.active && (cx <= 0 || cy <= 0))) {
      CountPoint(kNotPositive, row, true);
    } else {
      const int r = TransformArcGeometry(cx, cy, cz, radius, start, end, &geo);
      const bool heightMissing = lastHeightMissing_;
      if (r == PR_DONE) {
        transformed = true;
        if (!ocs_.active) ProbeAt(cx, cy, geo.x, geo.y, row);
      }
      if (r == PR_DONE && idx[I30] >= 0 && heightMissing) ++heightsNotConverted;
      CountPoint(r, row, true);
    }
  }

  char buf[512];
  for (std::size_t i = 0; i < keptCount_; ++i) {
    const KeptGroup& k = kept_[i];
    std::size_t n = 0;
    const long li = static_cast<long>(i);
    if (transformed) {
      if (li == idx[I10])
        n = CoordinateText(buf, sizeof buf, geo.x);
      else if (li == idx[I20])
        n = CoordinateText(buf, sizeof buf, geo.y);
      else if (li == idx[I30] && std::fabs(geo.h - cz) >= 0.001)
        n = kx::FormatFixed(buf, sizeof buf, geo.h, decimals);
      else if (!geo.centreOnly && li == idx[I40])
        n = kx::FormatFixed(buf, sizeof buf, geo.radius, decimals);
      else if (!geo.centreOnly && li == idx[I50])
        n = kx::FormatFixed(buf, sizeof buf, geo.start, 16);
      else if (!geo.centreOnly && li == idx[I51])
        n = kx::FormatFixed(buf, sizeof buf, geo.end, 16);
    }
    if (n)
      WriteKept(k, std::string_view(buf, n));
    else
      WriteKept(k);
  }
  // The group that ended the arc goes through the main loop; after an
  // application's 1001 group the arc's own groups are over.
  objectKind_ = -1;
}

// Complexity: the elevation and the vertices are written in one pass over the
// kept groups and share their positions; its per-vertex loop is the measured hot path.
void DxfTransformer::TransformLwPolyline() {
  const int row = reader_.LineCount();
  int marker = -1;
  if (!ReadEntityGroups(&marker)) truncated_ = true;
  if (paper_) {  // paper space is copied
    for (std::size_t i = 0; i < keptCount_; ++i) WriteKept(kept_[i]);
    objectKind_ = -1;
    return;
  }
  OcsFacts facts;
  CollectOcsFacts(kept_, keptCount_, &facts);
  SetUpOcs(facts, "LWPOLYLINE", row);
  const std::size_t from = marker < 0 ? 0 : static_cast<std::size_t>(marker) + 1;
  auto isVertex = [this](std::size_t i) {
    return kept_[i].code == 10 && i + 1 < keptCount_ && kept_[i + 1].code == 20;
  };

  // The elevation (first group 38) is converted at the first vertex after
  // it, or at the first vertex when none follows.
  long elevationAt = -1;
  for (std::size_t i = from; i < keptCount_ && elevationAt < 0; ++i) {
    if (kept_[i].code == 38) elevationAt = static_cast<long>(i);
  }
  char elevationBuf[512];
  std::size_t elevationLen = 0;
  if (elevationAt >= 0 && ocs_.active) {
    // In its own system the plane moves as a whole.
    if (!ocs_.blocked && std::fabs(ocs_.shift) >= 0.001)
      elevationLen = kx::FormatFixed(elevationBuf, sizeof elevationBuf, ocs_.elevation + ocs_.shift, decimals);
  } else if (elevationAt >= 0) {
    long vertexAt = -1;
    for (std::size_t i = static_cast<std::size_t>(elevationAt) + 1; i < keptCount_ && vertexAt < 0; ++i) {
      if (isVertex(i)) vertexAt = static_cast<long>(i);
    }
    for (std::size_t i = from; i < keptCount_ && vertexAt < 0; ++i) {
      if (isVertex(i)) vertexAt = static_cast<long>(i);
    }
    double elevation = 0, x = 0, y = 0;
    if (vertexAt >= 0 && ParseNumber(kept_[elevationAt].value, &elevation) && ParseNumber(kept_[vertexAt].value, &x) &&
        ParseNumber(kept_[vertexAt + 1].value, &y) && x > 0 && y > 0) {
      double h = elevation;
      const int r = CallPoint(&x, &y, &h);
      if (r == PR_DONE && lastHeightMissing_) ++heightsNotConverted;
      if (r == PR_DONE && std::fabs(h - elevation) >= 0.001) {
        elevationLen = kx::FormatFixed(elevationBuf, sizeof elevationBuf, h, decimals);
      }
      // A failure shows at its vertex below.
    }
  }

  char bx[512], by[512];
  for (std::size_t i = 0; i < keptCount_; ++i) {
    const KeptGroup& k = kept_[i];
    if (i < from) {
      WriteKept(k);
      continue;
    }
    if (static_cast<long>(i) == elevationAt && elevationLen) {
      WriteKept(k, std::string_view(elevationBuf, elevationLen));
      continue;
    }
    if (!isVertex(i)) {
      WriteKept(k);
      continue;
    }
    const KeptGroup& ky = kept_[i + 1];
    double x = 0, y = 0, h = ocs_.active ? ocs_.elevation : 0;
    std::size_t lx = 0, ly = 0;
    const bool ok = ParseNumber(k.value, &x) && ParseNumber(ky.value, &y);
    if (!ok || (!ocs_.active && (x <= 0 || y <= 0))) {
      CountPoint(kNotPositive, row, true);
    } else {
      const double ix = x, iy = y;
      const int r = EntityPoint(&x, &y, &h);
      if (r == PR_DONE) {
        lx = CoordinateText(bx, sizeof bx, x);
        ly = CoordinateText(by, sizeof by, y);
        if (!ocs_.active) ProbeAt(ix, iy, x, y, row);
      }
      CountPoint(r, row, true);
    }
    if (lx && ly) {
      WriteKept(k, std::string_view(bx, lx));
      WriteKept(ky, std::string_view(by, ly));
    } else {
      WriteKept(k);
      WriteKept(ky);
    }
    ++i;
  }
  objectKind_ = -1;
}
