// The rules of the DXF transformer: which groups of which section, table,
// entity, object and header variable hold points, vectors and angles.
#include <array>
#include <cstddef>
#include <utility>

#include "formats/DxfRules.h"
#include "formats/DxfTransformer.h"

using dxfrules::IntValue;
using dxfrules::kHatchKind;
using dxfrules::ParseNumber;

namespace {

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
  SP_ACIS,      // its geometry is an ACIS body, which cannot be moved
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
  unsigned char unused = 0;  // positions that writers fill with zeros when the entity does not use them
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
    {"ATTDEF", 0x03, 0x03, 0, 0, AR_TURN_ADD, SP_ATTRIB, B(11)},  // 11: the alignment point
    {"ATTRIB", 0x03, 0x03, 0, 0, AR_TURN_ADD, SP_ATTRIB, B(11)},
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
    {"TEXT", 0x03, 0x03, 0, 0, AR_TURN_ADD, SP_NONE, B(11)},
    {"INSERT", 0x01, 0x01, 0, 0, AR_TURN_ADD},
    {"SHAPE", 0x01, 0x01, 0, 0, AR_TURN_ADD},
    {"MTEXT", B(10), B(30), B(11), 0, AR_TURN_ADD, SP_MTEXT},
    {"CIRCLE", 0x01, 0x01},
    {"LEADER", 0x01, 0x01, 0, 0, AR_NONE, SP_LEADER},
    {"POINT", 0x01, 0x01},
    {"POLYLINE", 0x01, 0x01, 0, 0, AR_NONE, SP_NONE, B(10)},  // 10: a dummy point holding the elevation
    {"VERTEX", 0x01, 0x01, 0, 0, AR_TURN},                    // 50: curve-fit tangent
    {"MPOLYGON", 0x01, 0x01},
    {"MESH", 0x01, 0x01},
    {"PDFUNDERLAY", 0x01, 0x01, 0, 0, AR_TURN},
    {"DWFUNDERLAY", 0x01, 0x01, 0, 0, AR_TURN},
    {"DGNUNDERLAY", 0x01, 0x01, 0, 0, AR_TURN},
    // Dimensions: 12 is the offset of a clone's drawing; the definition
    // points from 13 on are used by some kinds of dimension only.
    {"DIMENSION", 0x7B, 0x7B, 0, B(12), AR_TURN, SP_NONE, 0x78},
    {"ARC_DIMENSION", 0xFB, 0xFB, 0, B(12), AR_NONE, SP_NONE, 0xF8},
    {"LARGE_RADIAL_DIMENSION", 0x3B, 0x3B, 0, B(12), AR_NONE, SP_NONE, 0x38},
    {"MLINE", B(10) | B(11), B(30) | B(31), B(12) | B(13)},  // start, vertices; segment and miter directions
    {"MULTILEADER", 0, 0, 0, 0, AR_NONE, SP_MLEADER},
    {"MLEADER", 0, 0, 0, 0, AR_NONE, SP_MLEADER},
    {"VIEWPORT", B(12) | B(17), B(37), B(16), 0, AR_NONE, SP_VIEWPORT, B(12) | B(17)},  // 10 is on paper
    // Their points (an extrusion's sweep vector, a plane's origin) are not
    // the body's, which lies in the ACIS data as it was drawn.
    {"3DSOLID", 0, 0, 0, 0, AR_NONE, SP_ACIS},
    {"REGION", 0, 0, 0, 0, AR_NONE, SP_ACIS},
    {"BODY", 0, 0, 0, 0, AR_NONE, SP_ACIS},
    {"SURFACE", 0, 0, 0, 0, AR_NONE, SP_ACIS},
    {"PLANESURFACE", 0, 0, 0, 0, AR_NONE, SP_ACIS},
    {"EXTRUDEDSURFACE", 0, 0, 0, 0, AR_NONE, SP_ACIS},
    {"LOFTEDSURFACE", 0, 0, 0, 0, AR_NONE, SP_ACIS},
    {"REVOLVEDSURFACE", 0, 0, 0, 0, AR_NONE, SP_ACIS},
    {"SWEPTSURFACE", 0, 0, 0, 0, AR_NONE, SP_ACIS},
    {"NURBSURFACE", 0, 0, 0, 0, AR_NONE, SP_ACIS},
};

constexpr int KindOf(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kEntities); ++i) {
    if (name == kEntities[i].name) return static_cast<int>(i);
  }
  return -1;
}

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
// A view's centre (VIEW 10, VPORT 12) is in display coordinates: a world
// position only in a plan view without twist whose target is the origin
// (ReplayViewEntry finds out); its target is a world position.
constexpr PointCodes kTables[] = {
    {"UCS", B(10), B(30), B(11) | B(12)},    // origin; axes
    {"VIEW", B(10) | B(12), B(32), B(11)},   // centre, target; direction
    {"VPORT", B(12) | B(17), B(37), B(16)},  // centre, target; direction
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

}  // namespace

namespace dxfrules {

const int kArcKind = KindOf("ARC");  // rebuilt by TransformArc
const int kLwPolylineKind = KindOf("LWPOLYLINE");
const int kPolylineKind = KindOf("POLYLINE");
const int kHatchKind = KindOf("HATCH");
const int kCircleKind = KindOf("CIRCLE");
const int kVertexKind = KindOf("VERTEX");
const int kViewportKind = KindOf("VIEWPORT");
const int kVportTable = TK_VPORT;
const int kViewTable = TK_VIEW;

const char* EntityName(int kind) {
  return kind >= 0 && static_cast<std::size_t>(kind) < std::size(kEntities) ? kEntities[kind].name : "";
}

int EntityKind(std::string_view name) { return FindName(kEntities, name); }

bool OwnSystemKind(int kind) {
  return kind >= 0 && (kind == kArcKind || kind == kLwPolylineKind || kEntityOcs[static_cast<std::size_t>(kind)]);
}

}  // namespace dxfrules

void DxfTransformer::TrackSection(const DxfGroup& g) {
  if (g.code == 0 && g.ValueIs("SECTION")) {
    sectionStart_ = true;
  } else if (sectionStart_ && g.code == 2) {
    section_ = SectionOf(g.Value());
    sectionStart_ = false;
    inSection_ = true;
    objectKind_ = -1;
    tableKind_ = -1;
    tableNameNext_ = false;
    headerVar_ = HV_OTHER;
    headerVarListed_ = false;
    blockBegins_ = dimBlock_ = false;
    xdata_ = false;
  }
  if (g.ValueIs("ENDSEC")) {
    sectionStart_ = false;
    if (g.code == 0) inSection_ = false;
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
  if (tableKind_ == TK_VIEW || tableKind_ == TK_VPORT) {
    if (viewPaper_) return DGC_OTHER;
    const int centre = tableKind_ == TK_VIEW ? 10 : 12;
    if (g.code == centre || g.code == centre + 10) {
      role_ = DVR_POSITION;
      return viewCentre_ == centre ? SlotClass(g.code) : DGC_OTHER;
    }
  }
  return ClassByCodes(kTables[tableKind_], g.code, &role_);
}

// Block definitions are copied, except the blocks that draw the drawing's
// model-space dimensions: their entities lie in world coordinates and move
// as the drawing's own.
int DxfTransformer::ClassifyBlocksGroup(const DxfGroup& g) {
  if (g.code == 0) {
    objectKind_ = -1;
    if (g.ValueIs("BLOCK") || g.ValueIs("ENDBLK")) {
      blockBegins_ = g.ValueIs("BLOCK");
      dimBlock_ = false;
      return DGC_OTHER;
    }
    blockBegins_ = false;
  } else if (blockBegins_) {
    if (g.code == 2) dimBlock_ = DrawsModelDimension(g.Value());
    return DGC_OTHER;
  }
  return dimBlock_ ? ClassifyEntitiesGroup(g) : DGC_OTHER;
}

bool DxfTransformer::InSettings() const {
  return section_ == DS_HEADER || section_ == DS_TABLES || (InModel() && objectKind_ == dxfrules::kViewportKind);
}

bool DxfTransformer::UnusedPending() const {
  const CoordGroup& gx = pending_.xyz[0];
  const CoordGroup& gy = pending_.xyz[1];
  double x = 0, y = 0;
  if (!gx.present || !gy.present || !ParseNumber(gx.value, &x) || !ParseNumber(gy.value, &y) || x != 0 || y != 0)
    return false;
  // Extended data's world position at the origin: an application's unset point.
  if (pending_.world) return true;
  if (objectKind_ < 0 || pending_.base < 10 || (pending_.base > 17 && pending_.base != 110)) return false;
  // A hatch's first point, before its boundary paths, holds its elevation.
  if (objectKind_ == kHatchKind) return pending_.base == 10 && !hatchPaths_;
  // A multileader's plane origin, and its block position without a block.
  if (kEntities[objectKind_].special == SP_MLEADER) return pending_.base == 110 || pending_.base == 15;
  // A polyface mesh's face record (flag 128 without 64) holds vertex
  // indices, its point is a dummy.
  if (objectKind_ == dxfrules::kVertexKind && polyface_) return pending_.base == 10;
  return (kEntities[objectKind_].unused & B(pending_.base)) != 0;
}

void DxfTransformer::BeginEntity(std::string_view name) {
  objectKind_ = dxfrules::EntityKind(name);
  ocsKind_ = objectKind_ >= 0 && kEntityOcs[static_cast<std::size_t>(objectKind_)];
  const Special special = objectKind_ >= 0 ? kEntities[objectKind_].special : SP_NONE;
  acis_ = special == SP_ACIS;
  if (acis_) acisRow_ = Row();
  entityMoves_ = objectKind_ >= 0 && special != SP_ACIS && special != SP_VIEWPORT;
  xdata_ = false;
  if (objectKind_ != dxfrules::kVertexKind) polyface_ = false;
  paper_ = embedded_ = angleSeen_ = hatchPolyline_ = hatchPaths_ = false;
  hatchEdge_ = mleaderLevel_ = 0;
  insertAt_ = std::string::npos;
  entityLeft_ = false;
  angleAddable_ = objectKind_ >= 0 && kEntities[objectKind_].angle == AR_TURN_ADD;
  if (objectKind_ >= 0) {
    buffering_ = true;
    entityBuf_.clear();
    turnedCount_ = 0;
  }
}

int DxfTransformer::ClassifyEntitiesGroup(const DxfGroup& g) {
  role_ = DVR_POSITION;
  if (g.code == 0) {
    BeginEntity(g.Value());
    return DGC_OTHER;
  }
  // Arcs and light-weight polylines, read whole, leave their extended data
  // to the main loop without their kind.
  if (g.code >= 1000) return ClassifyXDataGroup(g);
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
  if (rule.special == SP_VIEWPORT && (g.code == 12 || g.code == 22)) {
    role_ = DVR_POSITION;
    return viewCentre_ == 12 ? SlotClass(g.code) : DGC_OTHER;
  }
  if (objectKind_ == dxfrules::kCircleKind && g.code == 40) return DGC_LENGTH;  // the radius
  if (objectKind_ == dxfrules::kPolylineKind && g.code == 70) polyface_ = (IntValue(g) & 64) != 0;
  const int cls = ClassByCodes(rule, g.code, &role_);
  if (cls == DGC_ANGLE) angleSeen_ = true;
  return cls;
}

int DxfTransformer::ClassifyXDataGroup(const DxfGroup& g) {
  if (g.code == 1001) {
    xdata_ = true;
    return DGC_OTHER;
  }
  if (!xdata_ || !entityMoves_ || paper_) return DGC_OTHER;
  switch (g.code) {
    case 1011:
    case 1021:
    case 1031:
      return VectorClass(g.code, DVR_POSITION, &role_);
    case 1012:
    case 1022:
      return VectorClass(g.code, DVR_LENGTH, &role_);
    case 1013:
    case 1023:
      return VectorClass(g.code, DVR_DIRECTION, &role_);
    case 1041:
      return DGC_LENGTH;
    default:
      return DGC_OTHER;
  }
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
    case 40:  // the radius of a circular edge (elsewhere a ratio or a knot)
      return hatchEdge_ == 2 ? DGC_LENGTH : DGC_OTHER;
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
