// The country outline of tests/data/country/bulgaria.txt (public data, source
// named in the file) and the grids over it that the engine tests walk.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/TestUtil.h"

namespace kxtest {

// Grid steps in degrees: the sanitizer build walks a coarser grid.
#ifdef KX_COARSE_GRIDS
constexpr int kGridCoarsening = 5;
#else
constexpr int kGridCoarsening = 1;
#endif

class CountryOutline {
 public:
  CountryOutline() {
    std::ifstream in(DataPath("country/bulgaria.txt"));
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream s(line);
      double lon = 0, lat = 0;
      if (s >> lon >> lat) ring_.push_back({lon, lat});
    }
  }
  bool Loaded() const { return ring_.size() > 100; }

  // Signed distance in km from the border: negative inside the country.
  double SignedDistanceKm(double latDeg, double lonDeg) const {
    const double kx = 111.32 * std::cos(latDeg * 3.14159265358979323846 / 180.0), ky = 111.13;
    bool inside = false;
    double best = 1e300;
    for (std::size_t i = 0, j = ring_.size() - 1; i < ring_.size(); j = i++) {
      const V& a = ring_[j];
      const V& b = ring_[i];
      if ((a.lat > latDeg) != (b.lat > latDeg) && lonDeg < a.lon + (latDeg - a.lat) / (b.lat - a.lat) * (b.lon - a.lon))
        inside = !inside;
      const double ax = (a.lon - lonDeg) * kx, ay = (a.lat - latDeg) * ky;
      const double bx = (b.lon - lonDeg) * kx, by = (b.lat - latDeg) * ky;
      const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
      const double t = len2 > 0 ? std::clamp(-(ax * dx + ay * dy) / len2, 0.0, 1.0) : 0.0;
      best = std::min(best, std::hypot(ax + t * dx, ay + t * dy));
    }
    return inside ? -best : best;
  }

 private:
  struct V {
    double lon, lat;
  };
  std::vector<V> ring_;
};

}  // namespace kxtest
