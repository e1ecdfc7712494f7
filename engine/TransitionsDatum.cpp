// Datum transitions through geocentric coordinates (seven parameters with a
// centroid) and the offsets between Baltic and EVRS normal heights.
#include <cmath>

#include "engine/Angles.h"
#include "engine/CoordinateTypes.h"
#include "engine/Geocentric.h"
#include "engine/TransitionTables.h"
#include "engine/Transitions.h"
#include "engine/Types.h"

namespace {

struct Ellipsoid {
  double a, f;
};
constexpr Ellipsoid kGrs80{kGrs80A, kGrs80F};
constexpr Ellipsoid kKrassowsky{kKrassowskyA, kKrassowskyF};
constexpr Ellipsoid kBessel{kBesselA, kBesselF};

struct DatumPair {
  int pair;
  Ellipsoid from;  // input ellipsoid of direction 1
  Ellipsoid to;    // output ellipsoid of direction 1
};
constexpr DatumPair kDatumPairs[] = {
    {kPair1942_83, kGrs80, kKrassowsky}, {kPairBessel, kGrs80, kBessel}, {kPairBessel1942_83, kBessel, kKrassowsky},
    {kPair1950, kGrs80, kKrassowsky},    {kPairBulref, kGrs80, kGrs80},
};

const DatumPair* FindPair(int pair) {
  for (const DatumPair& p : kDatumPairs)
    if (p.pair == pair) return &p;
  return nullptr;
}

// Tilted plane of the offset EVRS minus Baltic: c0 in metres, tilts to the
// north and east in arc-seconds, about a fixed origin on GRS80.
struct TiltedPlane {
  double c0, tiltNorth, tiltEast;  // tilts in radians
};

// The origin and its radii of curvature, computed once.
struct PlaneOrigin {
  double lat0, lon0, m, n;
  PlaneOrigin()
      : lat0(AngleToRadians(423730.0, AF_DDDMMSS)),
        lon0(AngleToRadians(252236.0, AF_DDDMMSS)),
        m(MeridianRadius(lat0, kGrs80.a, kGrs80.f)),
        n(PrimeVerticalRadius(lat0, kGrs80.a, kGrs80.f)) {}
};

TiltedPlane MakePlane(double c0, double tiltNorth, double tiltEast) {
  return {c0, AngleToRadians(tiltNorth, AF_SECONDS), AngleToRadians(tiltEast, AF_SECONDS)};
}

int HeightOffset(const TiltedPlane& plane, double latitude, double longitude, double* offset) {
  static const PlaneOrigin o;
  *offset = plane.c0 + (latitude - o.lat0) * o.m * plane.tiltNorth +
            (longitude - o.lon0) * o.n * std::cos(latitude) * plane.tiltEast;
  return 0;
}

}  // namespace

int FindSevenParameterRecord(int pair, int set, int direction, SevenParameters* record) {
  if (direction != kTransitionForward && direction != kTransitionReverse) return kTransitionNoSuchSet;
  for (int i = 0; i < kSevenParameterRecordCount; ++i) {
    const SevenParameterRow& row = kSevenParameterRecords[i];
    if (row.pair != pair || row.set != set) continue;
    const double sign = direction == kTransitionReverse ? -1.0 : 1.0;
    *record = {row.x0,        row.y0,        row.z0,        sign * row.tx, sign * row.ty,
               sign * row.tz, sign * row.rx, sign * row.ry, sign * row.rz, sign * row.s};
    return 0;
  }
  return kTransitionNoSuchSet;
}

int SevenParameterRecord(int set, int direction, SevenParameters* record) {
  return FindSevenParameterRecord(kPair1942_83, set, direction, record);
}

namespace {

// A record as the formula uses it: rotations in radians and the two
// ellipsoids set up. File runs apply one record to every point, so the last
// one is kept per thread.
struct PreparedRecord {
  int pair = 0, set = 0, direction = 0;
  bool valid = false;
  SevenParameters p{};
  double rx = 0, ry = 0, rz = 0;
  GeocentricConversion from, to;
};

// 0, or the formula's failure code.
int PrepareRecord(int pair, int set, int direction, const PreparedRecord** record) {
  thread_local PreparedRecord last;
  *record = &last;
  if (last.valid && last.pair == pair && last.set == set && last.direction == direction) return 0;
  const DatumPair* datums = FindPair(pair);
  SevenParameters p;
  if (!datums || FindSevenParameterRecord(pair, set, direction, &p) != 0) return kTransitionNoSuchSet;
  const Ellipsoid& from = direction == kTransitionForward ? datums->from : datums->to;
  const Ellipsoid& to = direction == kTransitionForward ? datums->to : datums->from;
  last.valid = false;
  if (last.from.SetParameters(from.a, from.f) != 0 || last.to.SetParameters(to.a, to.f) != 0)
    return kTransitionGeocentricFailed;
  last.pair = pair, last.set = set, last.direction = direction;
  last.p = p;
  last.rx = AngleToRadians(p.rx, AF_SECONDS);
  last.ry = AngleToRadians(p.ry, AF_SECONDS);
  last.rz = AngleToRadians(p.rz, AF_SECONDS);
  last.valid = true;
  return 0;
}

}  // namespace

namespace {

int ApplyRecord(int direction, int pair, int set, double* latitude, double* longitude, double height,
                double* heightOut) {
  const PreparedRecord* record = nullptr;
  if (const int r = PrepareRecord(pair, set, direction, &record); r != 0) return r;
  const SevenParameters& p = record->p;

  double x = 0.0, y = 0.0, z = 0.0;
  if (record->from.ToGeocentric(*latitude, *longitude, height, &x, &y, &z) != 0) return kTransitionGeocentricFailed;

  const double m = 1.0 + p.s;
  const double rx = record->rx, ry = record->ry, rz = record->rz;
  const double dx = x - p.x0, dy = y - p.y0, dz = z - p.z0;
  const double x2 = p.x0 + p.tx + m * (dx + rz * dy - ry * dz);
  const double y2 = p.y0 + p.ty + m * (-rz * dx + dy + rx * dz);
  const double z2 = p.z0 + p.tz + m * (ry * dx - rx * dy + dz);

  double lat = 0.0, lon = 0.0;
  record->to.ToGeodetic(x2, y2, z2, &lat, &lon, heightOut);
  *latitude = lat;
  *longitude = lon;
  return 0;
}

}  // namespace

int ApplySevenParameterSet(int direction, int pair, int set, double* latitude, double* longitude, double height) {
  return ApplyRecord(direction, pair, set, latitude, longitude, height, nullptr);
}

int ApplySevenParameterSetWithHeight(int direction, int pair, int set, double* latitude, double* longitude,
                                     double* height) {
  double out = *height;
  const int r = ApplyRecord(direction, pair, set, latitude, longitude, *height, &out);
  if (r == 0) *height = out;
  return r;
}

int HeightOffsetEvrs2000(double latitude, double longitude, double* offset) {
  static const TiltedPlane plane = MakePlane(0.182, 0.001, -0.004);
  return HeightOffset(plane, latitude, longitude, offset);
}

int HeightOffsetEvrs2007(double latitude, double longitude, double* offset) {
  static const TiltedPlane plane = MakePlane(0.228, -0.009, -0.003);
  return HeightOffset(plane, latitude, longitude, offset);
}
