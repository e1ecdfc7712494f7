#include "formats/DxfTransformer.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/Angles.h"
#include "engine/Types.h"
#include "platform/FileOps.h"
#include "platform/FilePath.h"
#include "platform/NumberText.h"

namespace {

// The point was left alone: X or Y missing, not a number, zero or negative.
constexpr int kNotPositive = -1;

constexpr double kPi = 3.14159265358979323846;

// Which of the codes 10-17 / 20-27 (xy) and 30-37 (z) are coordinates: bit n
// stands for code 10+n, 20+n, 30+n.
struct PointCodes {
  const char* name;
  unsigned char xy;
  unsigned char z;
  bool angle50;  // group 50 is a rotation in degrees
};

constexpr unsigned char B(int code) { return static_cast<unsigned char>(1u << (code % 10)); }

constexpr PointCodes kEntities[] = {
    {"ARC", 0, 0, false},  // rebuilt by TransformArc
    {"LWPOLYLINE", 0, 0, false},  // rebuilt by TransformLwPolyline
    {"3DFACE", 0x0F, 0x0F, false},
    {"SOLID", 0x0F, 0x0F, false},
    {"SPLINE", 0x0F, 0x0F, false},
    {"TRACE", 0x0F, 0x0F, false},
    {"WIPEOUT", 0x07, 0x07, false},
    {"ARCALIGNEDTEXT", 0x03, 0x03, false},
    {"ATTDEF", 0x03, 0x03, false},
    {"ATTRIB", 0x03, 0x03, false},
    {"ELLIPSE", 0x03, 0x03, false},
    {"HATCH", 0x03, 0x03, false},
    {"LINE", 0x03, 0x03, false},
    {"OLE2FRAME", 0x03, 0x03, false},
    {"RAY", 0x03, 0x03, false},
    {"TABLE", 0x03, 0x03, false},
    {"TOLERANCE", 0x03, 0x03, false},
    {"XLINE", 0x03, 0x03, false},
    {"TEXT", 0x03, 0x03, true},
    {"INSERT", 0x01, 0x01, true},
    {"CIRCLE", 0x01, 0x01, false},
    {"IMAGE", 0x01, 0x01, false},
    {"LEADER", 0x01, 0x01, false},
    {"MTEXT", 0x01, 0x01, false},
    {"POINT", 0x01, 0x01, false},
    {"POLYLINE", 0x01, 0x01, false},
    {"SHAPE", 0x01, 0x01, false},
    {"VERTEX", 0x01, 0x01, false},
    {"MPOLYGON", 0x01, 0x01, false},
    {"DIMENSION", 0x7F, 0x7F, false},
    {"MLINE", 0x0E, 0x0E, false},
    {"VIEWPORT", B(10) | B(12) | B(16) | B(17), B(30) | B(36) | B(37), false},
};
constexpr int kArcKind = 0;
constexpr int kLwPolylineKind = 1;

enum TableKind : int { TK_UCS = 0, TK_VIEW, TK_VPORT };
constexpr PointCodes kTables[] = {
    {"UCS", 0x07, 0x07, false},
    {"VIEW", 0x07, 0x07, false},
    {"VPORT", B(12) | B(16) | B(17), B(36) | B(37), false},
};

constexpr PointCodes kObjects[] = {
    {"DIMASSOC", 0x01, 0x01, false},
    {"SPATIAL_FILTER", 0x01, 0x01, false},
};

constexpr const char* kListedHeaderVars[] = {"$INSBASE", "$EXTMIN",   "$EXTMAX",  "$LIMMIN",  "$LIMMAX",
                                             "$UCSORG",  "$VIEWDIR", "$GRIDUNIT", "$SNAPBASE"};

template <std::size_t N>
int FindName(const PointCodes (&table)[N], std::string_view name) {
  for (std::size_t i = 0; i < N; ++i) {
    if (DxfNameIs(name, table[i].name)) return static_cast<int>(i);
  }
  return -1;
}

int ClassByCodes(const PointCodes& p, int code) {
  if (code >= 10 && code <= 17 && (p.xy & (1u << (code - 10)))) return DGC_X;
  if (code >= 20 && code <= 27 && (p.xy & (1u << (code - 20)))) return DGC_Y;
  if (code >= 30 && code <= 37 && (p.z & (1u << (code - 30)))) return DGC_Z;
  if (code == 50 && p.angle50) return DGC_ANGLE;
  return DGC_OTHER;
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

// Texts of the log, English and Bulgarian.
struct Text {
  const char* english;
  const char* bulgarian;
};
const Text kStatusText = {"Transform file %s", u8"Трансформира файл %s"_cp};
const Text kStartLine = {"Transform file %s in file %s\n", u8"Трансформира файл %s във файл %s\n"_cp};
const Text kErrorInRow = {"Error in row ", u8"Грешка в ред "_cp};
const Text kRow = {"Row ", u8"Ред "_cp};
const Text kNotCorrect = {":Transformed coordinates are not correct", u8":Трансформираните координати не са коректни"_cp};
const Text kArcNotCorrect = {":Transformed coordinates for Arc are not correct",
                             u8":Трансформираните координати за обект Arc не са коректни"_cp};
const Text kNotPositiveLine = {":Coordinates are not positive, left unchanged",
                               u8":Координатите не са положителни и са оставени без промяна"_cp};
const Text kTruncated = {":The file is truncated", u8":Файлът е непълен"_cp};
const Text kBinary = {"File %s is a binary DXF and cannot be transformed",
                      u8"Файлът %s е двоичен DXF и не може да бъде трансформиран"_cp};
const Text kEmpty = {"", ""};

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

void DxfTransformer::LogRow(const char* english, const char* bulgarian, const char* suffixEnglish,
                            const char* suffixBulgarian, int row) {
  char buf[256];
  const char* prefix = this->english ? english : bulgarian;
  const char* suffix = this->english ? suffixEnglish : suffixBulgarian;
  std::size_t n = std::min(std::strlen(prefix), sizeof buf - 40);
  std::memcpy(buf, prefix, n);
  n = static_cast<std::size_t>(std::to_chars(buf + n, buf + n + 16, row).ptr - buf);
  const std::size_t s = std::min(std::strlen(suffix), sizeof buf - n);
  std::memcpy(buf + n, suffix, s);
  AppendLog(logFile, std::string_view(buf, n + s));
}

// ---- writing ----

void DxfTransformer::WriteGroup(int code, std::string_view value) {
  char buf[16];
  const auto res = std::to_chars(buf, buf + sizeof buf, code);
  const std::size_t len = static_cast<std::size_t>(res.ptr - buf);
  if (code < 10) out_.WriteRaw("  ");
  else if (code < 100) out_.WriteRaw(" ");
  out_.WriteRaw(std::string_view(buf, len));
  out_.WriteRaw("\r\n");
  out_.WriteRaw(value);
  out_.WriteRaw("\r\n");
}

void DxfTransformer::WriteKept(const KeptGroup& k, std::string_view value) {
  if (k.code == kDxfBadCode) {
    out_.WriteRaw(k.codeLine);
    out_.WriteRaw("\r\n");
    out_.WriteRaw(value);
    out_.WriteRaw("\r\n");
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
    objectKind_ = -1;
    tableKind_ = -1;
    tableNameNext_ = false;
    headerVar_ = HV_OTHER;
    headerVarListed_ = false;
  }
  if (g.ValueIs("ENDSEC")) {
    sectionStart_ = false;
    if (g.code == 0 && section_ == DS_HEADER) headerEnds_ = true;
  }
}

int DxfTransformer::ClassifyGroup(const DxfGroup& g) {
  switch (section_) {
    case DS_HEADER: return ClassifyHeaderGroup(g);
    case DS_CLASSES: return ClassifyClassesGroup(g);
    case DS_TABLES: return ClassifyTablesGroup(g);
    case DS_BLOCKS: return ClassifyBlocksGroup(g);
    case DS_ENTITIES: return ClassifyEntitiesGroup(g);
    case DS_OBJECTS: return ClassifyObjectsGroup(g);
    default: return ClassifyOtherGroup(g);
  }
}

int DxfTransformer::ClassifyHeaderGroup(const DxfGroup& g) {
  if (g.code == 9) {
    const std::string_view name = g.Value();
    headerVar_ = DxfNameIs(name, "$EXTMIN") ? HV_EXTMIN : DxfNameIs(name, "$EXTMAX") ? HV_EXTMAX : HV_OTHER;
    headerVarListed_ = false;
    for (const char* v : kListedHeaderVars) {
      if (DxfNameIs(name, v)) headerVarListed_ = true;
    }
    return DGC_OTHER;
  }
  if (headerVarListed_ && (g.code == 10 || g.code == 20 || g.code == 30)) return g.code / 10;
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
  return ClassByCodes(kTables[tableKind_], g.code);
}

int DxfTransformer::ClassifyBlocksGroup(const DxfGroup& g) {
  if (g.code == 0) objectKind_ = -1;
  return DGC_OTHER;
}

int DxfTransformer::ClassifyEntitiesGroup(const DxfGroup& g) {
  if (g.code == 0) {
    objectKind_ = FindName(kEntities, g.Value());
    return DGC_OTHER;
  }
  if (objectKind_ < 0) return DGC_OTHER;
  return ClassByCodes(kEntities[objectKind_], g.code);
}

int DxfTransformer::ClassifyObjectsGroup(const DxfGroup& g) {
  if (g.code == 0) {
    objectKind_ = FindName(kObjects, g.Value());
    return DGC_OTHER;
  }
  if (objectKind_ < 0) return DGC_OTHER;
  return ClassByCodes(kObjects[objectKind_], g.code);
}

int DxfTransformer::ClassifyOtherGroup(const DxfGroup&) { return DGC_OTHER; }

// ---- points ----

int DxfTransformer::CallPoint(double* x, double* y, double* h) {
  if (!pointCallback_) return 0;
  const int r = pointCallback_(x, y, h, callbackData_);
  if (r != 0) return r;
  if (!std::isfinite(*x) || !std::isfinite(*y) || !std::isfinite(*h)) return 1;
  return 0;
}

void DxfTransformer::AddCoordinate(const DxfGroup& g, int cls) {
  const int slot = cls - DGC_X;
  const int index = g.code % 10;
  if (pending_.active && (pending_.xyz[slot].present || pending_.index != index)) EndPendingPoint(END_NEW_POINT);
  if (!pending_.active) {
    pending_.active = true;
    pending_.index = index;
    pending_.var = section_ == DS_HEADER ? headerVar_ : HV_OTHER;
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
  if (!okX || !okY || x <= 0 || y <= 0) return kNotPositive;
  if (gz.present) ParseNumber(gz.value, &z);
  double nx = x, ny = y, nz = z;
  const int r = CallPoint(&nx, &ny, &nz);
  if (r != 0) return r;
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

void DxfTransformer::EndPendingPoint(EndKind kind) {
  const int row = reader_.LineCount();
  if (pending_.var != HV_OTHER && pending_.xyz[0].present && pending_.xyz[1].present) {
    double x = 0, y = 0, h = 0;
    ParseNumber(pending_.xyz[0].value, &x);
    ParseNumber(pending_.xyz[1].value, &y);
    if (x != 0 && y != 0) {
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
  const int r = TransformPendingPoint();
  if (logging && r != 0) {
    if (r == kNotPositive) LogRow(kRow.english, kRow.bulgarian, kNotPositiveLine.english, kNotPositiveLine.bulgarian, row);
    else if (kind == END_NEW_POINT) LogRow(kErrorInRow.english, kErrorInRow.bulgarian, kEmpty.english, kEmpty.bulgarian, row);
    else LogRow(kRow.english, kRow.bulgarian, kNotCorrect.english, kNotCorrect.bulgarian, row);
  }
  for (const CoordGroup& c : pending_.xyz) {
    if (c.present) WriteGroup(c.code, c.text);
  }
  pending_.active = false;
}

void DxfTransformer::ComputeRotation() {
  if (rotation != 0 || rotationFixed_ || !extMinTransformed || !extMaxTransformed) return;
  double before = 0, after = 0, d1 = 0, d2 = 0;
  // Directions from $EXTMIN to $EXTMAX, north first: clockwise from north.
  PlaneDirectionDistance(extents[1], extents[0], extents[3], extents[2], &before, &d1);
  PlaneDirectionDistance(extents[5], extents[4], extents[7], extents[6], &after, &d2);
  if (!(d1 > 0) || !(d2 > 0)) return;
  double r = Degrees(before) - Degrees(after);
  if (r > 180.0) r -= 360.0;
  else if (r <= -180.0) r += 360.0;
  if (!std::isfinite(r)) return;
  rotation = r;
  rotationFixed_ = true;
}

// ---- the main loop ----

void DxfTransformer::HandleGroup(const DxfGroup& g) {
  TrackSection(g);
  const int cls = ClassifyGroup(g);
  previousCode_ = g.code;
  if (cls >= DGC_X && cls <= DGC_Z) {
    AddCoordinate(g, cls);
    return;
  }
  if (pending_.active) EndPendingPoint(END_OTHER_GROUP);
  if (headerEnds_) {
    headerEnds_ = false;
    ComputeRotation();
  }
  std::string_view value = g.valueLine;
  double angle = 0;
  if (cls == DGC_ANGLE && ParseNumber(g.Value(), &angle)) {
    char buf[512];
    const std::size_t n = kx::FormatFixed(buf, sizeof buf, angle + rotation, 14);
    if (n) {
      angleText_.assign(buf, n);
      value = angleText_;
    }
  }
  if (g.code == kDxfBadCode) {
    out_.WriteRaw(g.codeLine);
    out_.WriteRaw("\r\n");
    out_.WriteRaw(value);
    out_.WriteRaw("\r\n");
  } else {
    WriteGroup(g.code, value);
  }
  if (section_ == DS_ENTITIES && g.code == 0) {
    if (objectKind_ == kArcKind) TransformArc();
    else if (objectKind_ == kLwPolylineKind) TransformLwPolyline();
  }
}

int DxfTransformer::TransformDxfFile(CPlainString input, CPlainString output, int) {
  section_ = DS_NONE;
  sectionStart_ = headerEnds_ = tableNameNext_ = headerVarListed_ = false;
  objectKind_ = tableKind_ = -1;
  headerVar_ = HV_OTHER;
  previousCode_ = kDxfBadCode;
  rotationFixed_ = false;
  pending_.active = false;
  truncated_ = false;
  lastProgress_ = -1;

  if (!reader_.Open(kx::PathFromText(input.View()))) return 0;
  if (reader_.IsBinary()) {
    reader_.Close();
    if (logging) {
      CPlainString line;
      line.Format(english ? kBinary.english : kBinary.bulgarian, input.c_str());
      AppendLog(logFile, line.View());
      DeleteEmptyLog(logFile);
    }
    return 0;
  }
  if (!out_.Open(kx::PathFromText(output.View()))) {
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
    text.Format(english ? kStatusText.english : kStatusText.bulgarian, input.c_str());
    status_.CallSetText(text);
  }
  if (logging) {
    CPlainString line;
    line.Format(english ? kStartLine.english : kStartLine.bulgarian, input.c_str(), output.c_str());
    AppendLog(logFile, line.View());
  }

  while (const DxfGroup* g = ReadGroup()) HandleGroup(*g);

  if (pending_.active) {
    EndPendingPoint(END_OF_INPUT);
    truncated_ = true;
  }
  if (reader_.HasDanglingLine()) {
    out_.WriteRaw(reader_.DanglingLine());
    out_.WriteRaw("\r\n");
    if (!TrimDxfText(reader_.DanglingLine()).empty()) truncated_ = true;
  }
  if (truncated_ && logging) LogRow(kRow.english, kRow.bulgarian, kTruncated.english, kTruncated.bulgarian, reader_.LineCount());
  reader_.Close();
  const bool written = out_.Commit();
  if (logging) DeleteEmptyLog(logFile);
  else log_.Close();
  return written ? 1 : 0;
}

// ---- arcs and light-weight polylines ----

bool DxfTransformer::ReadEntityGroups(int* markerAt) {
  keptCount_ = 0;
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
  const bool degenerate = !(radius > 0) || !std::isfinite(radius) || !std::isfinite(start) ||
                          !std::isfinite(end) || start == end;
  double cx = x, cy = y, ch = h;
  if (degenerate) {
    const int r = CallPoint(&cx, &cy, &ch);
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
    results[i] = CallPoint(&px[i], &py[i], &ph);
  }
  const int rc = CallPoint(&cx, &cy, &ch);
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

void DxfTransformer::TransformArc() {
  const int row = reader_.LineCount();
  int marker = -1;
  if (!ReadEntityGroups(&marker)) truncated_ = true;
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
    if (!okX || !okY || cx <= 0 || cy <= 0) {
      if (logging) LogRow(kRow.english, kRow.bulgarian, kNotPositiveLine.english, kNotPositiveLine.bulgarian, row);
    } else {
      const int r = TransformArcGeometry(cx, cy, cz, radius, start, end, &geo);
      if (r == PR_DONE) transformed = true;
      else if (r != PR_OUTSIDE && logging) LogRow(kRow.english, kRow.bulgarian, kArcNotCorrect.english, kArcNotCorrect.bulgarian, row);
    }
  }

  char buf[512];
  for (std::size_t i = 0; i < keptCount_; ++i) {
    const KeptGroup& k = kept_[i];
    std::size_t n = 0;
    const long li = static_cast<long>(i);
    if (transformed) {
      if (li == idx[I10]) n = CoordinateText(buf, sizeof buf, geo.x);
      else if (li == idx[I20]) n = CoordinateText(buf, sizeof buf, geo.y);
      else if (li == idx[I30] && std::fabs(geo.h - cz) >= 0.001) n = kx::FormatFixed(buf, sizeof buf, geo.h, decimals);
      else if (!geo.centreOnly && li == idx[I40]) n = kx::FormatFixed(buf, sizeof buf, geo.radius, decimals);
      else if (!geo.centreOnly && li == idx[I50]) n = kx::FormatFixed(buf, sizeof buf, geo.start, 16);
      else if (!geo.centreOnly && li == idx[I51]) n = kx::FormatFixed(buf, sizeof buf, geo.end, 16);
    }
    if (n) WriteKept(k, std::string_view(buf, n));
    else WriteKept(k);
  }
  // The group that ended the arc goes through the main loop; after an
  // application's 1001 group the arc's own groups are over.
  objectKind_ = -1;
}

void DxfTransformer::TransformLwPolyline() {
  const int row = reader_.LineCount();
  int marker = -1;
  if (!ReadEntityGroups(&marker)) truncated_ = true;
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
  if (elevationAt >= 0) {
    long vertexAt = -1;
    for (std::size_t i = static_cast<std::size_t>(elevationAt) + 1; i < keptCount_ && vertexAt < 0; ++i) {
      if (isVertex(i)) vertexAt = static_cast<long>(i);
    }
    for (std::size_t i = from; i < keptCount_ && vertexAt < 0; ++i) {
      if (isVertex(i)) vertexAt = static_cast<long>(i);
    }
    double elevation = 0, x = 0, y = 0;
    if (vertexAt >= 0 && ParseNumber(kept_[elevationAt].value, &elevation) &&
        ParseNumber(kept_[vertexAt].value, &x) && ParseNumber(kept_[vertexAt + 1].value, &y) && x > 0 && y > 0) {
      double h = elevation;
      const int r = CallPoint(&x, &y, &h);
      if (r == PR_DONE && std::fabs(h - elevation) >= 0.001) {
        elevationLen = kx::FormatFixed(elevationBuf, sizeof elevationBuf, h, decimals);
      } else if (r != PR_DONE && r != PR_OUTSIDE && logging) {
        LogRow(kRow.english, kRow.bulgarian, kArcNotCorrect.english, kArcNotCorrect.bulgarian, row);
      }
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
    double x = 0, y = 0, h = 0;
    std::size_t lx = 0, ly = 0;
    const bool ok = ParseNumber(k.value, &x) && ParseNumber(ky.value, &y);
    if (!ok || x <= 0 || y <= 0) {
      if (logging) LogRow(kRow.english, kRow.bulgarian, kNotPositiveLine.english, kNotPositiveLine.bulgarian, row);
    } else {
      const int r = CallPoint(&x, &y, &h);
      if (r == PR_DONE) {
        lx = CoordinateText(bx, sizeof bx, x);
        ly = CoordinateText(by, sizeof by, y);
      } else if (r != PR_OUTSIDE && logging) {
        LogRow(kRow.english, kRow.bulgarian, kArcNotCorrect.english, kArcNotCorrect.bulgarian, row);
      }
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
