// The ellipsoids of the national systems: semi-major axis a in metres and
// flattening f as the engine stores them.
#pragma once

constexpr double kHayfordA = 6378388.0;  // International 1924 (1930 system), 1/f 297
constexpr double kHayfordF = 0.003367003367003367;
constexpr double kKrassowskyA = 6378245.0;  // 1950, 1970, 1942, 1942/83, Sofia; 1/f 298.3
constexpr double kKrassowskyF = 0.003352329869259135;
constexpr double kBesselA = 6377397.155;  // 1/f 299.1528128
constexpr double kBesselF = 0.0033427731819676934;
constexpr double kGrs80A = 6378137.0;  // ETRS89, BGS2005; 1/f 298.257222101
constexpr double kGrs80F = 0.003352810681182319;

// WGS84's flattening (1/298.257223563): with the GRS80 axis, the ellipsoid a
// projection object holds before its parameters are set.
constexpr double kWgs84F = 1.0 / 298.257223563;
