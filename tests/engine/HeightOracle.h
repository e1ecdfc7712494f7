// The rows of tests/data/heights/heights_oracle.csv (made by
// tools/make-height-oracle.py; its head names the cct commands), latitude and
// longitude in radians.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "common/TestUtil.h"
#include "platform/NumberText.h"

namespace kxtest {

struct HeightOracleRow {
  double lat, lon, baltic, a, b, n, geodetic, evrf2007;
  double xGeodetic, yGeodetic, zGeodetic, xBaltic, yBaltic, zBaltic;
};

inline std::vector<HeightOracleRow> ReadHeightOracle() {
  constexpr double kPi = 3.141592653589793;
  std::vector<HeightOracleRow> rows;
  std::ifstream in(DataPath("heights/heights_oracle.csv"));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line[0] == 'l') continue;  // comments and the column names
    double v[14];
    std::size_t at = 0;
    for (double& x : v) {
      const std::size_t comma = line.find(',', at);
      x = kx::TextToDouble(line.substr(at, comma - at));
      at = comma + 1;
    }
    rows.push_back({v[0] * kPi / 180, v[1] * kPi / 180, v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11],
                    v[12], v[13]});
  }
  return rows;
}

}  // namespace kxtest
