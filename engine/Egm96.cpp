#include "engine/Egm96.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/FilePath.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr float kHeader[6] = {-90.0f, 90.0f, 0.0f, 360.0f, 0.25f, 0.25f};

float BigEndianFloat(const unsigned char* p) {
  const std::uint32_t v = std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
  float f;
  std::memcpy(&f, &v, 4);
  return f;
}

}  // namespace

int LoadEgm96Grid(Egm96Grid* grid, CPlainString folder) {
  if (grid->loaded == 1) return 0;
  const int slash = std::max(folder.ReverseFind('\\'), folder.ReverseFind('/'));
  CPlainString path = slash >= 0 ? folder.Left(slash) + "/egm96.grd" : CPlainString("egm96.grd");
  grid->file = std::fopen(kx::PathFromText(path.View()).c_str(), "rb");
  if (!grid->file) {
    grid->loaded = 0;
    return 1;
  }
  unsigned char header[24];
  bool ok = std::fread(header, 1, sizeof header, grid->file) == sizeof header;
  for (int i = 0; ok && i < 6; ++i) ok = BigEndianFloat(header + 4 * i) == kHeader[i];
  if (ok) {
    // Read into the value block itself, then turn each value around in place.
    unsigned char* bytes = reinterpret_cast<unsigned char*>(grid->values);
    const std::size_t want = sizeof grid->values;
    ok = std::fread(bytes, 1, want, grid->file) == want;
    for (int i = 0; ok && i < kEgm96ValueCount; ++i) grid->values[i] = BigEndianFloat(bytes + 4 * i);
  }
  std::fclose(grid->file);
  grid->file = nullptr;
  grid->loaded = ok ? 1 : 0;
  return ok ? 0 : 2;
}

int Egm96Undulation(const Egm96Grid* grid, double latitude, double longitude, double* undulation) {
  if (!grid || grid->loaded != 1) return 4;
  int code = 0;
  if (!(latitude >= -kPi / 2 && latitude <= kPi / 2)) code = 8;
  if (!(longitude >= -kPi && longitude <= 2 * kPi)) code |= 0x10;
  if (code) return code;

  double lon = longitude * 180 / kPi;
  if (lon < 0) lon += 360;
  const double x = lon * 4;
  // Rounding at the limits must not step outside the nodes.
  const int c = std::clamp(static_cast<int>(std::floor(x)), 0, kEgm96Columns - 2);
  const double y = (90 - latitude * 180 / kPi) * 4;
  const int r = std::clamp(static_cast<int>(std::floor(y)), 0, kEgm96Rows - 2);

  const float* v = grid->values;
  const double v00 = v[r * kEgm96Columns + c], v01 = v[r * kEgm96Columns + c + 1];
  const double v10 = v[(r + 1) * kEgm96Columns + c], v11 = v[(r + 1) * kEgm96Columns + c + 1];
  const double e = v00 + (v01 - v00) * (x - c);
  const double f = v10 + (v11 - v10) * (x - c);
  *undulation = e + (f - e) * (y - r);
  return 0;
}
