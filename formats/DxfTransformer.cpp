#include "formats/DxfTransformer.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/Types.h"
#include "formats/DxfRules.h"
#include "formats/PointCallback.h"
#include "platform/FileOps.h"
#include "platform/FilePath.h"
#include "platform/NumberText.h"

using dxfrules::IntValue;
using dxfrules::kArcKind;
using dxfrules::kElevationPoint;
using dxfrules::kHatchKind;
using dxfrules::kLwPolylineKind;
using dxfrules::kNotANumber;
using dxfrules::kNotPositive;
using dxfrules::kPi;
using dxfrules::kPolylineKind;
using dxfrules::kVectorDecimals;
using dxfrules::ParseNumber;

namespace {

// Header extents that writers leave unset (+-1e20).
bool IsUnsetExtent(double v) { return !(std::fabs(v) < 1e19); }

}  // namespace

DxfTransformer::~DxfTransformer() { log_.Close(); }

void DxfTransformer::SetStatusCallbacks(StatusBeginFunc begin, StatusStepFunc step, StatusGetTextFunc getText,
                                        StatusSetTextFunc setText, StatusEndFunc end) {
  ::SetStatusCallbacks(status_, begin, step, getText, setText, end);
}

// ---- log ----

void DxfTransformer::AppendLog(const std::filesystem::path& path, std::string_view text) {
  if (path.empty()) return;
  if (!log_.IsOpen() || logPath_ != path) {
    log_.Close();
    logPath_ = path;
    if (!log_.Open(path, true)) return;
  }
  log_.Write(text);
  log_.Write("\r\n");
}

void DxfTransformer::DeleteEmptyLog(const std::filesystem::path& path) {
  log_.Close();
  logPath_.clear();
  if (path.empty()) return;
  std::error_code ec;
  if (kx::FileExists(path) && std::filesystem::file_size(path, ec) == 0 && !ec) kx::RemoveFile(path);
}

void DxfTransformer::LogRow(kx::TextId prefixId, const char* suffix, int row) {
  char buf[256];
  const char* prefix = kx::Text(prefixId, settings.english);
  std::size_t n = std::min(std::strlen(prefix), sizeof buf - 40);
  std::memcpy(buf, prefix, n);
  n = static_cast<std::size_t>(std::to_chars(buf + n, buf + n + 16, row).ptr - buf);
  const std::size_t s = std::min(std::strlen(suffix), sizeof buf - n);
  std::memcpy(buf + n, suffix, s);
  AppendLog(settings.logFile, std::string_view(buf, n + s));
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
  // A coordinate of an entity's own system is no angle: it may be negative
  // (a mirrored or tilted plane), and a reader takes it through the plane
  // back to the world's degrees as a plain number.
  if (settings.targetCoordType == CT_BL && !ocs_.active) {
    const std::size_t n = FormatAngleTo(buf, size, value, settings.angleFormat, settings.decimals);
    if (n) return n;
  }
  return kx::FormatFixed(buf, size, value, settings.decimals);
}

// ---- reading and sections ----

// ---- reading ----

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

// ---- points ----

int DxfTransformer::CallPoint(double* x, double* y, double* h) {
  lastHeightMissing_ = false;
  if (!pointCallback_) return 0;
  const double heightIn = *h;
  const int r = pointCallback_(x, y, h, callbackData_);
  if (r != 0) return r;
  // A point without a height (kNoHeight, or no number) leaves without one.
  if (!std::isfinite(*x) || !std::isfinite(*y) || (std::isfinite(heightIn) && !std::isfinite(*h))) return 1;
  lastHeightMissing_ = *h == kNoHeight && heightIn != kNoHeight;
  // A height that was not converted is kept as it was read.
  if (lastHeightMissing_) *h = heightIn;
  return 0;
}

int DxfTransformer::EntityPoint(double* x, double* y, double* h) {
  // Lengths of the entity scale at its last position (its extended data's
  // lengths too, not at a position of that data).
  auto noteWorld = [this](double wx, double wy, double ix, double iy) {
    if (pending_.active && pending_.world) return;
    haveLastWorld_ = true;
    lastWorld_[0] = wx;
    lastWorld_[1] = wy;
    lastImage_[0] = ix;
    lastImage_[1] = iy;
  };
  if (!ocs_.active) {
    const double wx = *x, wy = *y;
    const int r = CallPoint(x, y, h);
    if (r == 0) noteWorld(wx, wy, *x, *y);
    return r;
  }
  double w[3];
  const int r = OcsToWorld(*x, *y, *h, w);
  if (r != 0) return r;
  const double wx = w[0], wy = w[1], worldZ = w[2];
  const int rc = CallPoint(&w[0], &w[1], &w[2]);
  if (rc != 0) return rc;
  noteWorld(wx, wy, w[0], w[1]);
  if (lastHeightMissing_) w[2] = worldZ;
  return OcsFromWorld(w, x, y, h);
}

// Only at the drawing's own positions (its entities), never at its header's
// extents (often stale) or a view, viewport or UCS origin.
void DxfTransformer::ProbeAt(double x, double y, double nx, double ny, int row) {
  if (probeDone_) return;
  double vx[2] = {0, 0}, vy[2] = {0, 0};
  if (StepImages(x, y, nx, ny, vx, vy)) TurnFromImages(vx, vy, Step(), row);
}

double DxfTransformer::LocalScale() {
  if (!haveLastWorld_) return result_.scale;
  if (haveLocalScale_ && localScaleAt_[0] == lastWorld_[0] && localScaleAt_[1] == lastWorld_[1]) return localScale_;
  // The steps' images are no points of the drawing: the height of its
  // last point is what is counted.
  const bool heightMissing = lastHeightMissing_;
  double vx[2] = {0, 0}, vy[2] = {0, 0};
  double s = result_.scale;
  if (StepImages(lastWorld_[0], lastWorld_[1], lastImage_[0], lastImage_[1], vx, vy)) {
    // A conformal map scales every direction alike: the root of the area's scale.
    const double k = std::sqrt(std::fabs(vx[1] * vy[0] - vx[0] * vy[1])) / Step();
    if (std::isfinite(k) && k > 0) s = std::fabs(k - 1.0) < 1e-12 ? 1.0 : k;
  }
  lastHeightMissing_ = heightMissing;
  haveLocalScale_ = true;
  localScaleAt_[0] = lastWorld_[0];
  localScaleAt_[1] = lastWorld_[1];
  localScale_ = s;
  return s;
}

std::string_view DxfTransformer::ScaledLength(std::string_view value, std::string_view asRead) {
  double length = 0;
  if (!ParseNumber(value, &length)) return asRead;
  const double k = LocalScale();
  if (k == 1.0) return asRead;
  char buf[512];
  const std::size_t n = kx::FormatFixed(buf, sizeof buf, length * k, kVectorDecimals);
  if (!n) return asRead;
  angleText_.assign(buf, n);
  return angleText_;
}

bool DxfTransformer::StepImages(double x, double y, double nx, double ny, double vx[2], double vy[2]) {
  const double step = Step();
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
    if (span == 0) return false;
    vx[axis] = (ix[0] - ix[1]) * step / span;
    vy[axis] = (iy[0] - iy[1]) * step / span;
  }
  return true;
}

void DxfTransformer::ProbeAtLastWorld(int row) {
  if (probeDone_ || !haveLastWorld_) return;
  ProbeAt(lastWorld_[0], lastWorld_[1], lastImage_[0], lastImage_[1], row);
  // An entity in its own system turns its angles by its plane's map.
  if (probeDone_ && ocs_.active && !ocs_.blocked) SetOcsPlaneMap();
}

void DxfTransformer::ProbeAhead() {
  // A reader of its own, from the start of the input.
  ProbeScan scan;
  if (!scan.reader.Open(inputPath_)) return;
  // The first position of a model-space entity that transforms, in the
  // world whatever the entity's own system.
  while (!probeDone_ && NextProbePairs(&scan)) {
    for (int i = 0; i < scan.pairs && !probeDone_; ++i) {
      double nx = scan.px[i], ny = scan.py[i], nh = 0;
      if (CallPoint(&nx, &ny, &nh) == 0) ProbeAt(scan.px[i], scan.py[i], nx, ny, scan.prow[i]);
    }
  }
}

// Complexity: one call per planned point, no allocation; the measured hot
// path of arcs and light-weight polylines.
void DxfTransformer::TransformPlannedPoints(int row, bool count) {
  std::size_t parts = 0;  // the first part of the next point
  for (std::size_t i = 0; i < plannedCount_; ++i) {
    PlannedPoint& p = planned_[i];
    switch (p.step) {
      case PS_LEFT:
        if (count) CountPoint(p.result, row, PF_ARC, kNoHeight, kNoHeight);
        parts = i + 1;
        break;
      case PS_PART:
        p.result = EntityPoint(&p.x, &p.y, &p.h);
        break;
      case PS_CHECK:
        p.result = EntityPoint(&p.x, &p.y, &p.h);
        parts = i + 1;
        break;
      case PS_POINT: {
        p.result = EntityPoint(&p.x, &p.y, &p.h);
        const bool heightMissing = lastHeightMissing_;
        // Its own failure first, then its parts' from the last.
        for (std::size_t j = i; j > parts && p.result == 0; --j) p.result = planned_[j - 1].result;
        parts = i + 1;
        if (!count) break;
        if (p.result == PR_DONE) ProbeAtLastWorld(row);
        const double heightIn = !p.heightGroup ? kNoHeight : p.heightNotNumber ? std::nan("") : p.ih;
        CountPoint(p.result, row, PF_ARC, heightIn, heightMissing ? kNoHeight : p.h);
        break;
      }
      case PS_ELEVATION:
        p.result = CallPoint(&p.x, &p.y, &p.h);
        if (p.result == PR_DONE && count) {
          result_.summary.CountHeight(p.ih, lastHeightMissing_ ? kNoHeight : p.h);
          result_.heightsNotConverted = result_.summary.heightsNotConverted;
        }
        parts = i + 1;
        break;
    }
  }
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
    pending_.world = xdata_;
    pending_.var = section_ == DS_HEADER && role_ == DVR_POSITION ? headerVar_ : HV_OTHER;
    for (CoordGroup& c : pending_.xyz) c.present = false;
  }
  CoordGroup& c = pending_.xyz[slot];
  c.present = true;
  c.code = g.code;
  c.value.assign(g.Value());
  c.text.assign(g.valueLine);
  c.asRead.assign(g.valueLine);
}

int DxfTransformer::TransformPendingPoint() {
  CoordGroup& gx = pending_.xyz[0];
  CoordGroup& gy = pending_.xyz[1];
  CoordGroup& gz = pending_.xyz[2];
  double x = 0, y = 0, z = 0;
  const bool okX = gx.present && ParseNumber(gx.value, &x);
  const bool okY = gy.present && ParseNumber(gy.value, &y);
  pendingHeightIn_ = pendingHeightOut_ = kNoHeight;
  if (!okX || !okY) return kNotANumber;
  z = PendingHeight(gz);
  if (ocs_.active && pending_.base == 10 &&
      (objectKind_ == kPolylineKind || (objectKind_ == kHatchKind && !hatchPaths_))) {
    // The elevation point of a 2D polyline or a hatch: X and Y are not a
    // position; its Z moves with the plane.
    if (!ocs_.blocked && gz.present && std::fabs(ocs_.shift) >= 0.001) {
      char bz[512];
      const std::size_t lz = kx::FormatFixed(bz, sizeof bz, z + ocs_.shift, settings.decimals);
      if (lz) gz.text.assign(bz, lz);
    }
    return kElevationPoint;
  }
  if (!ocs_.active && (x <= 0 || y <= 0)) return kNotPositive;
  double nx = x, ny = y, nz = z;
  const int r = EntityPoint(&nx, &ny, &nz);
  if (r != 0) return r;
  const bool heightMissing = lastHeightMissing_;
  if (section_ == DS_ENTITIES && !pending_.world) ProbeAtLastWorld(Row());
  lastHeightMissing_ = heightMissing;
  if (gz.present) {
    if (pendingHeightIn_ == kNoHeight) pendingHeightIn_ = z;
    pendingHeightOut_ = heightMissing ? kNoHeight : nz;
  }
  char bx[512], by[512], bz[512];
  const std::size_t lx = CoordinateText(bx, sizeof bx, nx);
  const std::size_t ly = CoordinateText(by, sizeof by, ny);
  std::size_t lz = 0;
  // A height of 0 is no height (one that is no number was passed as none):
  // it stays as read, unless towards geocentric coordinates, where it is a
  // height like any other. In its own coordinate system the entity's plane moves.
  const bool heightChanged =
      gz.present && (z != 0 || ocs_.active || settings.targetCoordType == CT_XYZ) && std::fabs(nz - z) >= 0.001;
  if (heightChanged) lz = kx::FormatFixed(bz, sizeof bz, nz, settings.decimals);
  if (lx == 0 || ly == 0 || (heightChanged && lz == 0)) return 1;
  gx.text.assign(bx, lx);
  gy.text.assign(by, ly);
  if (heightChanged) gz.text.assign(bz, lz);
  return 0;
}

double DxfTransformer::PendingHeight(const CoordGroup& gz) {
  if (!gz.present) return ocs_.active ? ocs_.elevation : kNoHeight;
  double z = 0;
  if (ParseNumber(gz.value, &z)) return z;
  // Not a number: its text is kept; in the entity's own system it goes as 0.
  pendingHeightIn_ = std::nan("");
  return ocs_.active ? 0 : pendingHeightIn_;
}

void DxfTransformer::TurnPendingVector() {
  CoordGroup& gx = pending_.xyz[0];
  CoordGroup& gy = pending_.xyz[1];
  double x = 0, y = 0;
  if (!gx.present || !gy.present || !ParseNumber(gx.value, &x) || !ParseNumber(gy.value, &y)) return;
  if (x == 0 && y == 0) return;
  // A length scales at the entity's position.
  const double s = pending_.role == DVR_LENGTH ? LocalScale() : 1.0;
  if (result_.rotation == 0 && s == 1.0) return;
  double nx = 0, ny = 0;
  if (ocs_.active) {
    // In the entity's plane, whose map scales by the run's scale; a
    // direction keeps its length.
    if (ocs_.blocked) return;
    nx = ocs_.m[0] * x + ocs_.m[1] * y;
    ny = ocs_.m[2] * x + ocs_.m[3] * y;
    const double k = pending_.role != DVR_LENGTH ? std::hypot(x, y) / std::hypot(nx, ny) : s / result_.scale;
    nx *= k;
    ny *= k;
  } else {
    const double a = result_.rotation * kPi / 180.0;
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

void DxfTransformer::CountPoint(int result, int row, PointFailure failure, double heightIn, double heightOut) {
  RunSummary& s = result_.summary;
  if (result == 0) {
    ++result_.pointsMoved;
    ++s.pointsTransformed;
    s.CountHeight(heightIn, heightOut);
    result_.heightsNotConverted = s.heightsNotConverted;
    return;
  }
  // The entity keeps its angles and vectors.
  entityLeft_ = true;
  ++result_.pointsFailed;
  const bool left = result == kNotPositive || result == kNotANumber;
  if (left) ++result_.pointsLeft;
  // An entity in its own coordinate system whose plane cannot be moved.
  const bool blocked = ocs_.active && ocs_.blocked && ocs_.blockCode == PR_STEP_FAILED && result == PR_STEP_FAILED;
  s.CountFailure(result == kNotANumber    ? PointWhy::NotANumber
                 : result == kNotPositive ? PointWhy::Outside
                 : blocked                ? PointWhy::CannotBeMoved
                                          : WhyOfResult(result));
  if (!settings.logging) return;
  if (left)
    LogRow(kx::TextId::FmtRow,
           kx::Text(result == kNotANumber ? kx::TextId::DxfNotANumber : kx::TextId::DxfNotPositive, settings.english),
           row);
  else if (failure == PF_ERROR_IN_ROW)
    LogRow(kx::TextId::FmtErrorInRow, "", row);
  else
    LogRow(kx::TextId::FmtRow,
           kx::Text(failure == PF_ARC ? kx::TextId::DxfArcNotCorrect : kx::TextId::DxfNotCorrect, settings.english),
           row);
}

void DxfTransformer::SettingLeft(int result, int row) {
  if (result_.settingsLeft < DxfResult::kSettingsListed)
    result_.settingsListed[result_.settingsLeft] = {result_.summary.place, WhyOfResult(result)};
  ++result_.settingsLeft;
  if (settings.logging) LogRow(kx::TextId::FmtRow, kx::Text(kx::TextId::DxfSettingLeft, settings.english), row);
}

void DxfTransformer::EndAcisEntity() {
  acis_ = false;
  if (paper_ || !InModel()) return;
  ++result_.entitiesNotMoved;
  ++result_.pointsFailed;
  ++result_.pointsLeft;
  const PointPlace& place = result_.summary.place;
  result_.summary.CountFailure(PointWhy::AcisBody);
  if (!settings.logging) return;
  char text[512];
  std::snprintf(text, sizeof text, kx::Text(kx::TextId::DxfAcisNotMoved, settings.english), place.entity,
                place.handle[0] ? place.handle : "-");
  LogRow(kx::TextId::FmtRow, text, acisRow_);
}

bool DxfTransformer::RecordPendingExtent() {
  if (pending_.var == HV_OTHER || !pending_.xyz[0].present || !pending_.xyz[1].present) return false;
  double x = 0, y = 0, h = 0;
  ParseNumber(pending_.xyz[0].value, &x);
  ParseNumber(pending_.xyz[1].value, &y);
  const bool unset = IsUnsetExtent(x) || IsUnsetExtent(y);
  if (x == 0 || y == 0 || unset) return unset;
  const int at = pending_.var == HV_EXTMIN ? 0 : 2;
  result_.extents[at] = x;
  result_.extents[at + 1] = y;
  if (CallPoint(&x, &y, &h) == 0) {
    result_.extents[4 + at] = x;
    result_.extents[4 + at + 1] = y;
    (pending_.var == HV_EXTMIN ? result_.extMinTransformed : result_.extMaxTransformed) = 1;
  }
  return false;
}

bool DxfTransformer::LeftUncounted(int result, int row) {
  if (InModel()) {
    if (UnusedPending()) return true;
    if (!InSettings()) return false;
  }
  if (settings.logging)
    LogRow(kx::TextId::FmtRow,
           kx::Text(result == kNotANumber ? kx::TextId::DxfNotANumber : kx::TextId::DxfNotPositive, settings.english),
           row);
  return true;
}

void DxfTransformer::EndPendingPosition(EndKind kind, int row) {
  // Unset extents are copied as they stand, without a word.
  bool unset = RecordPendingExtent();
  int r = unset ? 0 : TransformPendingPoint();
  if (r == kElevationPoint) {
    unset = true;
    r = 0;
  }
  if (r == kNotPositive || r == kNotANumber) {
    if (LeftUncounted(r, row)) unset = true;
  } else if (r != 0 && InSettings()) {
    SettingLeft(r, row);
    unset = true;
  }
  if (!unset)
    CountPoint(r, row, kind == END_NEW_POINT ? PF_ERROR_IN_ROW : PF_POINT, pendingHeightIn_, pendingHeightOut_);
}

void DxfTransformer::EndPendingPoint(EndKind kind) {
  const int row = Row();
  // Extended data holds world values whatever the entity's own system.
  const bool ownSystem = ocs_.active;
  if (pending_.world) ocs_.active = false;
  if (pending_.role != DVR_POSITION)
    TurnPendingVector();
  else
    EndPendingPosition(kind, row);
  ocs_.active = ownSystem;
  for (const CoordGroup& c : pending_.xyz) {
    if (!c.present) continue;
    if (pending_.role == DVR_POSITION)
      WriteGroup(c.code, c.text);
    else
      WriteTurned(c.code, c.text, c.asRead);
  }
  // A default angle added to the entity goes after its first position.
  if (buffering_ && insertAt_ == std::string::npos && pending_.role == DVR_POSITION && pending_.base == 10)
    insertAt_ = entityBuf_.size();
  pending_.active = false;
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
    const double turn = clockwise ? -result_.rotation : result_.rotation;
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
    WriteTurned(h.code, value, h.valueLine);
  }
}

void DxfTransformer::WriteTurned(int code, std::string_view value, std::string_view asRead) {
  WriteGroup(code, value);
  if (!buffering_ || value.data() == asRead.data() || value == asRead) return;
  if (turnedCount_ == turned_.size()) turned_.emplace_back();
  TurnedSpan& t = turned_[turnedCount_++];
  t.at = entityBuf_.size() - 2 - value.size();  // before the line end
  t.length = value.size();
  t.asRead.assign(asRead);
}

void DxfTransformer::FlushEntity() {
  if (!buffering_) return;
  buffering_ = false;
  const std::size_t turnedCount = turnedCount_;
  turnedCount_ = 0;
  if (entityLeft_) {
    // A position left unchanged keeps its angles and vectors as read.
    const std::string_view buf = entityBuf_;
    std::size_t from = 0;
    for (std::size_t i = 0; i < turnedCount; ++i) {
      const TurnedSpan& t = turned_[i];
      out_.WriteRaw(buf.substr(from, t.at - from));
      out_.WriteRaw(t.asRead);
      from = t.at + t.length;
    }
    out_.WriteRaw(buf.substr(from));
    return;
  }
  const bool add = angleAddable_ && !paper_ && !angleSeen_ && insertAt_ != std::string::npos && result_.rotation != 0 &&
                   !(ocs_.active && ocs_.blocked);
  if (!add) {
    out_.WriteRaw(entityBuf_);
    return;
  }
  out_.WriteRaw(std::string_view(entityBuf_).substr(0, insertAt_));
  char buf[512];
  const std::size_t n = kx::FormatFixed(buf, sizeof buf, ocs_.active ? TurnAngle(0, false) : result_.rotation, 14);
  WriteGroup(50, std::string_view(buf, n));
  ++result_.anglesAdded;
  out_.WriteRaw(std::string_view(entityBuf_).substr(insertAt_));
}

// ---- the main loop ----

void DxfTransformer::HandleGroup(const DxfGroup& g) {
  if (g.code == 0) {
    // The entity before ends here.
    if (pending_.active) EndPendingPoint(END_OTHER_GROUP);
    if (heldCount_) FlushHeldAngles(false);
    if (acis_) EndAcisEntity();
    FlushEntity();
    haveLastWorld_ = false;
    // A 2D polyline's vertices are replayed in its own system.
    if (!replaying_) ocs_.active = false;
    // Failed points are named by the object they belong to.
    result_.summary.place.AtEntity(g.Value(), "");
    handleSeen_ = false;
  } else if (g.code == 5 && !handleSeen_ && section_ != DS_HEADER) {
    PlaceHandle(g.Value());
  }
  TrackSection(g);
  const int cls = ClassifyGroup(g);
  previousCode_ = g.code;
  if (heldCount_ && cls != DGC_HATCH_ARC_ANGLE) FlushHeldAngles(g.code == 73 && IntValue(g) == 0);
  if (cls >= DGC_X && cls <= DGC_Z) {
    AddCoordinate(g, cls);
    return;
  }
  if (pending_.active) EndPendingPoint(END_OTHER_GROUP);
  if (cls == DGC_HATCH_ARC_ANGLE && heldCount_ < 2) {
    HeldAngle& h = held_[heldCount_++];
    h.code = g.code;
    h.number = ParseNumber(g.Value(), &h.value);
    h.valueLine.assign(g.valueLine);
    return;
  }
  if (section_ == DS_HEADER && g.code == 9) result_.summary.place.AtEntity(g.Value(), "");
  const std::string_view value = NewValue(g, cls);
  if (g.code == kDxfBadCode) {
    Emit(g.codeLine);
    Emit("\r\n");
    Emit(value);
    Emit("\r\n");
  } else {
    WriteTurned(g.code, value, g.valueLine);
  }
  if (g.code == 0) ReadOnAfterItsName();
}

std::string_view DxfTransformer::NewValue(const DxfGroup& g, int cls) {
  const std::string_view asRead = g.valueLine;
  switch (cls) {
    case DGC_ANGLE:
      return ocs_.active ? OcsTurnedAngle(g.Value(), false, asRead) : TurnedAngle(g.Value(), result_.rotation, asRead);
    case DGC_ANGLE_RADIANS:
      return TurnedAngle(g.Value(), result_.rotation * kPi / 180.0, asRead);
    case DGC_HATCH_ARC_ANGLE:
      return TurnedAngle(g.Value(), result_.rotation, asRead);
    case DGC_LENGTH:
      return ScaledLength(g.Value(), asRead);
    default:
      return asRead;
  }
}

void DxfTransformer::ReadOnAfterItsName() {
  const bool model = InModel();
  if (model && (objectKind_ == kArcKind || objectKind_ == kLwPolylineKind)) {
    TransformKeptEntity();
  } else if (replaying_) {
    // Its groups are being handled already.
  } else if (model && ocsKind_) {
    ReplayInItsOcs();
  } else if ((model && objectKind_ == dxfrules::kViewportKind) ||
             (section_ == DS_TABLES && (tableKind_ == dxfrules::kVportTable || tableKind_ == dxfrules::kViewTable))) {
    ReplayViewEntry();
  }
}

void DxfTransformer::PlaceHandle(std::string_view handle) {
  handleSeen_ = true;
  PointPlace& place = result_.summary.place;
  char entity[sizeof place.entity];
  std::memcpy(entity, place.entity, sizeof entity);
  place.AtEntity(entity, handle);
}

void DxfTransformer::TransformKeptEntity() {
  const bool arc = objectKind_ == kArcKind;
  const int row = reader_.LineCount();
  OcsFacts facts;
  std::size_t from = 0;
  if (ReadKeptEntity(&facts, &from)) {
    BeginOcs(facts, arc ? "ARC" : "LWPOLYLINE", row);
    plannedCount_ = 0;
    if (arc)
      PlanArc(from);
    else
      PlanLwPolyline(from);
    TransformPlannedPoints(row, true);
    if (arc)
      FinishArc(facts.handle);
    else
      FinishLwPolyline();
  }
  // The group that ended it goes through the main loop; after an
  // application's 1001 group its own groups are over.
  objectKind_ = -1;
}

int DxfTransformer::TransformArcGeometry(double x, double y, double h, double radius, double start, double end,
                                         DxfArcGeometry* out) {
  plannedCount_ = 0;
  PlanArcPoints(x, y, h, radius, start, end);
  TransformPlannedPoints(0, false);
  return FinishArcGeometry(x, y, h, radius, start, end, out);
}

void DxfTransformer::ReplayInItsOcs() {
  const int row = reader_.LineCount();
  OcsFacts facts;
  ReadAheadForExtrusion(&facts);
  BeginOcs(facts, dxfrules::EntityName(objectKind_), row);
  replaying_ = true;
  for (std::size_t i = 0; i < aheadCount_; ++i) {
    replayRow_ = aheadRows_[i];
    HandleGroup(ahead_[i]);
  }
  replaying_ = false;
}

void DxfTransformer::ReplayViewEntry() {
  aheadCount_ = 0;
  while (const DxfGroup* g = ReadGroup()) {
    if (g->code == 0) {
      reader_.PushBack();
      break;
    }
    KeepAhead(*g);
  }
  // Its view direction (default: looking down), target and twist: a VIEW
  // entry's codes, or those of a VPORT entry and a VIEWPORT entity.
  const bool view = section_ == DS_TABLES && tableKind_ == dxfrules::kViewTable;
  const int centre = view ? 10 : 12, direction = view ? 11 : 16, target = view ? 12 : 17, twistCode = view ? 50 : 51;
  double d[3] = {0, 0, 1}, t[2] = {0, 0}, twist = 0;
  int flags = 0;
  for (std::size_t i = 0; i < aheadCount_; ++i) {
    const DxfGroup& g = ahead_[i];
    const int code = g.code;
    if (code == direction || code == direction + 10 || code == direction + 20)
      ParseNumber(g.Value(), &d[(code - direction) / 10]);
    else if (code == target || code == target + 10)
      ParseNumber(g.Value(), &t[(code - target) / 10]);
    else if (code == twistCode)
      ParseNumber(g.Value(), &twist);
    else if (code == 70)
      flags = IntValue(g);
  }
  // The centre is in display coordinates: the world's in a plan view without
  // twist whose target is the origin; otherwise it is relative to the target
  // and stays with it.
  const bool plan = dxfrules::WorldExtrusion(d);
  viewCentre_ = plan && std::fabs(std::remainder(twist, 360.0)) < 1e-12 && t[0] == 0 && t[1] == 0 ? centre : 0;
  viewPaper_ = view && (flags & 1) != 0;
  replaying_ = true;
  for (std::size_t i = 0; i < aheadCount_; ++i) {
    replayRow_ = aheadRows_[i];
    HandleGroup(ahead_[i]);
  }
  replaying_ = false;
  viewCentre_ = 0;
  viewPaper_ = false;
}

void DxfTransformer::BeginOcs(const OcsFacts& facts, std::string_view kind, int row) {
  if (!SetUpOcs(facts, kind, row)) return;
  // The whole entity moves along its extrusion by the amount that puts its
  // first point's transformed height on its plane.
  double w[3];
  int r = OcsToWorld(facts.ref[0], facts.ref[1], facts.ref[2], w);
  if (r == 0) {
    const double worldZ = w[2];
    r = CallPoint(&w[0], &w[1], &w[2]);
    if (r == 0 && lastHeightMissing_) w[2] = worldZ;
  }
  if (r == 0) r = SetOcsShift(w, facts.ref[2]);
  if (r != 0) OcsNotMoved(r, facts, kind, row);
}

int DxfTransformer::TransformDxfFile(CPlainString input, CPlainString output, int) {
  return TransformDxfFile(kx::PathFromText(input.View()), kx::PathFromText(output.View()));
}

int DxfTransformer::TransformDxfFile(const std::filesystem::path& inputPath, const std::filesystem::path& outputPath) {
  // The names as the status line and the log show them.
  const std::string input = kx::TextFromPath(inputPath);
  const std::string output = kx::TextFromPath(outputPath);
  section_ = DS_NONE;
  sectionStart_ = tableNameNext_ = headerVarListed_ = false;
  objectKind_ = tableKind_ = -1;
  headerVar_ = HV_OTHER;
  previousCode_ = kDxfBadCode;
  rotationFixed_ = false;
  result_ = DxfResult{};
  result_.rotation = settings.rotation;
  result_.summary.heightsAsked = settings.heightsAsked;
  rotationPreset_ = result_.rotation != 0;
  probeDone_ = false;
  ocs_ = Ocs{};
  ocsKind_ = hatchPaths_ = replaying_ = inSection_ = false;
  role_ = headerVarRole_ = DVR_POSITION;
  paper_ = embedded_ = angleSeen_ = hatchPolyline_ = buffering_ = false;
  angleAddable_ = entityLeft_ = blockBegins_ = dimBlock_ = handleSeen_ = false;
  dimBlocksRead_ = false;
  dimBlocks_.clear();
  entityMoves_ = xdata_ = polyface_ = acis_ = viewPaper_ = false;
  viewCentre_ = 0;
  haveLastWorld_ = haveLocalScale_ = false;
  turnedCount_ = 0;
  hatchEdge_ = mleaderLevel_ = heldCount_ = 0;
  geoVersion_ = 2;
  insertAt_ = std::string::npos;
  pending_.active = false;
  lastProgress_ = -1;

  inputPath_ = inputPath;
  if (!reader_.Open(inputPath_)) return 0;
  if (reader_.IsBinary()) {
    reader_.Close();
    if (settings.logging) {
      CPlainString line;
      line.Format(kx::Text(kx::TextId::DxfBinary, settings.english), input.c_str());
      AppendLog(settings.logFile, line.View());
      DeleteEmptyLog(settings.logFile);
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
    text.Format(kx::Text(kx::TextId::FmtTransformFile, settings.english), input.c_str());
    status_.CallSetText(text);
  }
  if (settings.logging) {
    CPlainString line;
    line.Format(kx::Text(kx::TextId::FmtTransformFileInFile, settings.english), input.c_str(), output.c_str());
    AppendLog(settings.logFile, line.View());
  }

  // The turn, and with an automatic zone the zone of the whole run, at the
  // drawing's first position, before any header or table value.
  ProbeAhead();
  while (const DxfGroup* g = ReadGroup()) HandleGroup(*g);

  if (pending_.active) {
    EndPendingPoint(END_OF_INPUT);
    result_.truncated = true;
  }
  if (heldCount_) {
    FlushHeldAngles(false);
    result_.truncated = true;
  }
  // A section that was opened and not closed: the drawing is cut short.
  if (inSection_ || sectionStart_) result_.truncated = true;
  if (acis_) EndAcisEntity();
  FlushEntity();
  if (reader_.HasDanglingLine()) {
    out_.WriteRaw(reader_.DanglingLine());
    out_.WriteRaw("\r\n");
    if (!TrimDxfText(reader_.DanglingLine()).empty()) result_.truncated = true;
  }
  if (result_.truncated && settings.logging)
    LogRow(kx::TextId::FmtRow, kx::Text(kx::TextId::DxfTruncated, settings.english), reader_.LineCount());
  reader_.Close();
  const bool written = out_.Commit();
  if (settings.logging)
    DeleteEmptyLog(settings.logFile);
  else
    log_.Close();
  return written ? 1 : 0;
}
