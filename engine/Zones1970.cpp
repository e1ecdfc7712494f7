#include "engine/Zones1970.h"

#include <cmath>
#include <iterator>

#include "engine/Angles.h"
#include "engine/CoordinateTypes.h"
#include "engine/Ellipsoids.h"
#include "engine/TransformPoint.h"
#include "engine/TransverseMercator.h"
#include "engine/Types.h"
#include "engine/Zone1970Areas.h"

namespace {

struct ZoneParameters {
  int zone;
  double originLatitudeDms;   // packed DDMMSS
  double originLongitudeDms;  // packed DDMMSS
  double rotationDegrees;
  double falseNorthing;
  double falseEasting;
  double a;
  double f;
};

constexpr ZoneParameters kZones[] = {
    {3, 432725.0, 231415.0, -0.027651055, 4724463.651, 8500000.0, kKrassowskyA, kKrassowskyF},
    {5, 422845.0, 262535.0, -0.0246105, 4638981.029, 9500000.0, kKrassowskyA, kKrassowskyF},
    {7, 433348.0, 261113.0, 0.030881916, 4723911.711, 9500000.0, kKrassowskyA, kKrassowskyF},
    {9, 421735.0, 232033.0, 0.052087361, 4558613.089, 8500000.0, kKrassowskyA, kKrassowskyF},
    {15, 440000.0, 240000.0, 0.0, 4873822.3699, 8500000.0, 6378137.0, 0.0033528106647474805},
};

const ZoneParameters* FindZone(int zone) {
  for (const ZoneParameters& z : kZones)
    if (z.zone == zone) return &z;
  return nullptr;
}

// Values of the zone's origin shared by both directions.
struct ZoneSeries {
  double B0, L0;
  double N, c, t, T2, T4, eta2, eta4, eta6;
  double an, ae, ak, am, ag, ai, ah, aj;
};

ZoneSeries MakeSeries(const ZoneParameters& p) {
  ZoneSeries s{};
  s.B0 = AngleToRadians(p.originLatitudeDms, AF_DMS_SYMBOLS);
  s.L0 = AngleToRadians(p.originLongitudeDms, AF_DMS_SYMBOLS);
  const double g = AngleToRadians(p.rotationDegrees, AF_DDD);
  const double e2 = 2.0 * p.f - p.f * p.f;
  const double sinB = std::sin(s.B0);
  s.N = p.a / std::sqrt(1.0 - e2 * sinB * sinB);
  s.c = std::cos(s.B0);
  s.t = std::tan(s.B0);
  s.T2 = s.t * s.t;
  s.T4 = s.T2 * s.T2;
  s.eta2 = e2 / (1.0 - e2) * s.c * s.c;
  s.eta4 = s.eta2 * s.eta2;
  s.eta6 = s.eta4 * s.eta2;
  const double c = s.c, t = s.t, T2 = s.T2, eta2 = s.eta2;
  s.an = -c * (1.0 + eta2) * g;
  s.ae = 3.0 * c * t * eta2 * g;
  s.ak = (T2 + 1.0) * c * c * c * g / 6.0;
  s.am = (1.0 - eta2) * g / c;
  s.ag = (1.0 - eta2 / 2.0) * t * g / c;
  s.ai = -(c / 2.0) * t * g;
  s.ah = (3.0 * T2 + 1.0) * g / (3.0 * c);
  s.aj = -(c / 2.0) * (T2 + 1.0) * g;
  return s;
}

void Forward(const ZoneParameters& p, const ZoneSeries& s, double* x, double* y) {
  const double dB = *x - s.B0, dL = *y - s.L0;
  const double Bp = *x + s.an * dL + s.ae * dB * dL + s.ak * dL * dL * dL;
  const double Lp = *y + s.am * dB + s.ag * dB * dB + s.ai * dL * dL + s.ah * dB * dB * dB + s.aj * dB * dL * dL;
  const double P = Bp - s.B0, Q = Lp - s.L0;
  const double P2 = P * P, P3 = P2 * P, P4 = P3 * P, P5 = P4 * P;
  const double Q2 = Q * Q, Q3 = Q2 * Q, Q4 = Q3 * Q, Q5 = Q4 * Q;
  const double N = s.N, c = s.c, t = s.t, T2 = s.T2, T4 = s.T4;
  const double eta2 = s.eta2, eta4 = s.eta4, eta6 = s.eta6;
  const double c2 = c * c, c3 = c2 * c, c4 = c3 * c, c5 = c4 * c;
  *x = p.falseNorthing + (1.0 - eta2 + eta4 - eta6) * N * P + 1.5 * N * t * (eta2 - 2.0 * eta4) * P2 +
       (N / 6.0) * (1.0 + eta2 - 3.0 * T2 * eta2 - 3.0 * eta4 + 21.0 * T2 * eta4) * P3 +
       (N * t * (1.0 - eta2) / 24.0) * P4 + ((3.0 * T2 + 5.0) * N / 120.0) * P5 + (N * c2 * t / 2.0) * Q2 +
       (N * c2 / 2.0) * (T2 * eta2 - T2 - T2 * eta4) * P * Q2 - 0.75 * N * c2 * t * T2 * eta2 * P2 * Q2 -
       (N * c2 * T2 / 12.0) * P3 * Q2 - (N * c4 * t * T2 / 24.0) * Q4 + (N * c4 * T4 / 24.0) * P * Q4;
  *y = p.falseEasting + N * c * Q + N * c * t * (eta2 - 1.0 - eta4) * P * Q +
       1.5 * N * c * (2.0 * T2 * eta4 - T2 * eta2) * P2 * Q +
       (N * c * t / 6.0) * (-1.0 - eta2 + 3.0 * T2 * eta2) * P3 * Q - (N * c * T2 / 24.0) * P4 * Q -
       (N * c3 * T2 / 6.0) * Q3 + (N * c3 * t / 6.0) * (T2 - T2 * eta2) * P * Q3 + (N * c5 * T4 / 120.0) * Q5;
}

void Inverse(const ZoneParameters& p, const ZoneSeries& s, double* x, double* y) {
  const double X = *x - p.falseNorthing, Y = *y - p.falseEasting;
  const double N = s.N, c = s.c, t = s.t, T2 = s.T2, T4 = s.T4;
  const double eta2 = s.eta2, eta4 = s.eta4;
  const double N2 = N * N, N3 = N2 * N, N4 = N3 * N, N5 = N4 * N;
  const double X2 = X * X, X3 = X2 * X, X4 = X3 * X, X5 = X4 * X;
  const double Y2 = Y * Y, Y3 = Y2 * Y, Y4 = Y3 * Y, Y5 = Y4 * Y;
  const double q = Y / (N * c) + (t / (N2 * c)) * X * Y + (T2 / (N3 * c)) * X2 * Y - (T2 / (3.0 * N3 * c)) * Y3 +
                   (T2 * t / (N4 * c)) * (X3 * Y - X * Y3) + (T4 / (N5 * c)) * (X4 * Y - 2.0 * X2 * Y3 + Y5 / 5.0);
  const double p1 = (1.0 + eta2) * X / N - 1.5 * t * (eta4 + eta2) * X2 / N2 - 0.5 * t * (1.0 + eta2) * Y2 / N2 +
                    (3.0 * T2 * eta2 - 1.0 - 5.0 * eta2 - 7.0 * eta4 + 18.0 * T2 * eta4) * X3 / (6.0 * N3) +
                    (2.0 * T2 * eta2 - T2 + 3.0 * T2 * eta4) * X * Y2 / (2.0 * N3) +
                    (26.0 * eta2 - 1.0) * t * X4 / (24.0 * N4) +
                    (1.0 - 2.0 * T2 + 5.0 * eta2 + T2 * eta2) * t * X2 * Y2 / (4.0 * N4) +
                    (T2 - 2.0 * T2 * eta2) * t * Y4 / (8.0 * N4) + (5.0 - 3.0 * T2) * X5 / (120.0 * N5) +
                    (2.0 * T2 - 3.0 * T4) * X3 * Y2 / (6.0 * N5) + (3.0 * T4 - T2) * X * Y4 / (8.0 * N5);
  const double Bp = s.B0 + p1, Lp = s.L0 + q;
  const double dB1 = Bp - s.an * q - s.ae * p1 * q - s.ak * q * q * q - s.B0;
  const double dL1 = Lp - s.am * p1 - s.ag * p1 * p1 - s.ai * q * q - s.ah * p1 * p1 * p1 - s.aj * p1 * q * q - s.L0;
  *x = Bp - s.an * dL1 - s.ae * dB1 * dL1 - s.ak * dL1 * dL1 * dL1;
  *y = Lp - s.am * dB1 - s.ag * dB1 * dB1 - s.ai * dL1 * dL1 - s.ah * dB1 * dB1 * dB1 - s.aj * dB1 * dL1 * dL1;
}

constexpr double kDegree = 3.14159265358979323846 / 180.0;
// Geographic box (radians) and plane box (metres) of the 1970 system.
constexpr double kBoxLatMin = 41.0 * kDegree, kBoxLatMax = 44.5 * kDegree;
constexpr double kBoxLonMin = 20.0 * kDegree, kBoxLonMax = 29.0 * kDegree;
constexpr double kBoxNorthMin = 4420000.0, kBoxNorthMax = 4812000.0;
constexpr double kBoxEastMin = 8400000.0, kBoxEastMax = 9710000.0;
constexpr double kGeographicBelow = 7.0;

// Crossing-number test of the Part's rule: edges whose end northings bracket
// n (above the lower end, not above the upper one) and whose easting at n
// lies below e.
bool AreaHolds(const Zone1970Area& area, double e, double n) {
  bool inside = false;
  for (std::size_t i = 0; i < area.count; ++i) {
    const Zone1970Vertex& p = area.vertices[i];
    const Zone1970Vertex& q = area.vertices[i + 1 == area.count ? 0 : i + 1];
    const bool lowP = p.northing < q.northing;
    const double lo = lowP ? p.northing : q.northing, hi = lowP ? q.northing : p.northing;
    if (!(n > lo && n <= hi)) continue;
    const double ex = p.easting + (n - p.northing) * (q.easting - p.easting) / (q.northing - p.northing);
    if (ex < e) inside = !inside;
  }
  return inside;
}

// The zone rules of the detection, on the 1970 coordinates of the zone.
bool InZone(int zone, double X, double Y) {
  switch (zone) {
    case 3:
      return (X > 4677500.0 && Y < 8662500.0) || (X > 4637500.0 && X < 4685000.0 && Y > 8565000.0 && Y < 8697500.0) ||
             (X > 4637500.0 && X < 4680000.0 && Y > 8662500.0 && Y < 8702500.0);
    case 5:
      return (X < 4690000.0 && Y > 9427500.0) || (X < 4672500.0 && Y > 9387500.0);
    case 7:
      return (X > 4647500.0 && Y > 9440000.0) || (X > 4660000.0 && X < 4750000.0 && Y > 9417500.0);
    case 9:
      return (X < 4652500.0 && Y > 8300000.0 && Y < 8562500.0) ||
             (X < 4612500.0 && (Y < 8652500.0 || (Y < 8660000.0 && X > 4600000.0)));
    default:
      return false;
  }
}

constexpr int kNoZone = -1;

// One trial: the 1950 point in the tested zone, then the zone's rule.
int TestZone(int zone, double x, double y) {
  Location target{.system = CS_1970, .type = CT_XY, .zoneWidth = ZW_3DEGREE, .zone = zone};
  double h = 0.0;
  const int r = TransformPointAnyZone({.system = CS_1950, .type = CT_XY, .zoneWidth = ZW_3DEGREE}, &target, &x, &y, &h);
  if (r != 0) return r;
  return InZone(zone, x, y) ? zone : kNoZone;
}

}  // namespace

int Check1970Box(double* x, double* y) {
  bool inside;
  if (*x < kGeographicBelow)
    inside = *x > kBoxLatMin && *x<kBoxLatMax&& * y> kBoxLonMin && *y < kBoxLonMax;
  else
    inside = *x > kBoxNorthMin && *x<kBoxNorthMax&& * y> kBoxEastMin && *y < kBoxEastMax;
  if (inside) return 0;
  *x = -1.0;
  *y = -1.0;
  return kZone1970OutsideBox;
}

int Convert1970Zone(int mode, int zone, double* x, double* y) {
  const ZoneParameters* p = FindZone(zone);
  if (p == nullptr) {
    *x = -1.0;
    *y = -1.0;
    return kZone1970Unknown;
  }
  // The series of each zone, made once.
  static const ZoneSeries kSeries[] = {MakeSeries(kZones[0]), MakeSeries(kZones[1]), MakeSeries(kZones[2]),
                                       MakeSeries(kZones[3]), MakeSeries(kZones[4])};
  static_assert(std::size(kSeries) == std::size(kZones));
  const ZoneSeries& s = kSeries[p - kZones];
  if (mode == kZone1970Forward) {
    if (Check1970Box(x, y) != 0) return kZone1970OutsideCountry;
    Forward(*p, s, x, y);
    return 0;
  }
  Inverse(*p, s, x, y);
  return Check1970Box(x, y);
}

std::size_t Find1970Zones(double easting, double northing, int zoneSet, int zones[kZone1970Count]) {
  std::size_t count = 0;
  for (int zone : kZone1970Numbers) {
    const Zone1970Area* area = FindZone1970Area(zone);
    if (area == nullptr || !AreaHolds(*area, easting, northing)) continue;
    zones[count++] = zone;
    if (zoneSet == 1) break;
  }
  return count;
}

namespace {

const Zone1970Extent* FindZone1970Extent(int zone) {
  for (const Zone1970Extent& z : kZone1970Extents)
    if (z.zone == zone) return &z;
  return nullptr;
}

bool ExtentHolds(const Zone1970Extent& z, double easting, double northing, double margin) {
  return easting >= z.eastMin - margin && easting <= z.eastMax + margin && northing >= z.northMin - margin &&
         northing <= z.northMax + margin;
}

}  // namespace

bool Zone1970ExtentsHold(int zone, double easting, double northing, double margin) {
  const Zone1970Extent* extent = FindZone1970Extent(zone);
  return extent != nullptr && ExtentHolds(*extent, easting, northing, margin);
}

bool In1970ZoneExtents(int zone, double x, double y) {
  const Zone1970Extent* extent = FindZone1970Extent(zone);
  if (extent == nullptr) return true;
  if (Convert1970Zone(kZone1970Inverse, zone, &x, &y) != 0) return true;
  // UTM zone 35 on GRS80 from the geographic coordinates of the zone's
  // ellipsoid: the datum shift left out is about 120 m in the country.
  static const TransverseMercatorProjection* const kUtm =
      TransverseMercatorProjection::Shared(kGrs80A, kGrs80F, 0.9996);
  double e = 0, n = 0;
  if (kUtm == nullptr || (kUtm->ForwardIn(27.0 * kDegree, 500000.0, 0.0, x, y, &e, &n) &
                          ~TransverseMercatorProjection::kLongitudeWarning) != 0)
    return false;
  return ExtentHolds(*extent, e, n, kZone1970ExtentMargin);
}

int Detect1970Zone(double x, double y) {
  // The order of the trials follows the 1950 point's quarter of the country.
  const bool west = std::trunc(y / 1000000.0) == 8.0;
  const double xLimit = west ? 4750000.0 : 4750804.0;
  const double yLimit = west ? 8600000.0 : 9354888.0;
  static constexpr int kSouthWest[] = {5, 9, 3, 7};
  static constexpr int kSouthEast[] = {9, 3, 5, 7};
  static constexpr int kNorthEast[] = {7, 3, 5, 9};
  static constexpr int kNorthWest[] = {3, 9, 7, 5};
  const int* order;
  if (!(x > xLimit))
    order = y < yLimit ? kSouthWest : kSouthEast;
  else
    order = y < yLimit ? kNorthWest : kNorthEast;
  int result = kNoZone;
  for (int i = 0; i < 4; ++i) {
    result = TestZone(order[i], x, y);
    if (result != kNoZone) return result;
  }
  return result;
}
