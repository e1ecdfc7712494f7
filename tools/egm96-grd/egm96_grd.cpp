// Builds "egm96.grd" from PROJ's EGM96 grid "egm96_15.gtx".
//
//   egm96-grd INPUT.gtx OUTPUT.grd
//
// The GTX grid (big-endian: four doubles south, west, latitude and longitude
// spacing, two int32 rows and columns, then float rows from the south) holds
// 721 x 1440 nodes from -90 and -180 degrees. The output holds six big-endian
// floats -90, 90, 0, 360, 0.25, 0.25 and then 721 rows from latitude 90 down
// to -90, each of 1441 big-endian floats from longitude 0 to 360 (the last
// column repeats the first).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 721;
constexpr int kGtxColumns = 1440;
constexpr int kColumns = 1441;

std::uint64_t Big(const unsigned char* p, int n) {
  std::uint64_t v = 0;
  for (int i = 0; i < n; ++i) v = v << 8 | p[i];
  return v;
}

double BigDouble(const unsigned char* p) {
  const std::uint64_t v = Big(p, 8);
  double d;
  std::memcpy(&d, &v, 8);
  return d;
}

void PutBigFloat(std::vector<unsigned char>& out, float f) {
  std::uint32_t v;
  std::memcpy(&v, &f, 4);
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<unsigned char>(v >> s));
}

int Fail(const std::string& text) {
  std::fprintf(stderr, "egm96-grd: %s\n", text.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: egm96-grd INPUT.gtx OUTPUT.grd");
  std::FILE* in = std::fopen(argv[1], "rb");
  if (!in) return Fail(std::string("cannot open ") + argv[1]);
  std::vector<unsigned char> gtx(40 + std::size_t(kRows) * kGtxColumns * 4);
  const std::size_t got = std::fread(gtx.data(), 1, gtx.size(), in);
  std::fclose(in);
  if (got != gtx.size()) return Fail(std::string("short file ") + argv[1]);

  const double south = BigDouble(&gtx[0]), west = BigDouble(&gtx[8]);
  const double dlat = BigDouble(&gtx[16]), dlon = BigDouble(&gtx[24]);
  const auto rows = static_cast<std::int32_t>(Big(&gtx[32], 4));
  const auto columns = static_cast<std::int32_t>(Big(&gtx[36], 4));
  if (south != -90 || west != -180 || dlat != 0.25 || dlon != 0.25 || rows != kRows || columns != kGtxColumns)
    return Fail("not the 15-minute EGM96 grid");

  std::vector<unsigned char> out;
  out.reserve(24 + std::size_t(kRows) * kColumns * 4);
  for (float h : {-90.0f, 90.0f, 0.0f, 360.0f, 0.25f, 0.25f}) PutBigFloat(out, h);
  for (int r = 0; r < kRows; ++r) {
    const int gtxRow = kRows - 1 - r;  // GTX rows run from the south
    for (int c = 0; c < kColumns; ++c) {
      const int gtxColumn = (c + kGtxColumns / 2) % kGtxColumns;  // longitude c/4 from -180
      const unsigned char* p = &gtx[40 + (std::size_t(gtxRow) * kGtxColumns + gtxColumn) * 4];
      out.insert(out.end(), p, p + 4);
    }
  }

  // Written beside the target and renamed, so an interrupted run leaves no
  // half file behind.
  const std::string tmp = std::string(argv[2]) + ".tmp";
  std::FILE* o = std::fopen(tmp.c_str(), "wb");
  if (!o) return Fail("cannot write " + tmp);
  const bool written = std::fwrite(out.data(), 1, out.size(), o) == out.size();
  if (std::fclose(o) != 0 || !written) {
    std::remove(tmp.c_str());
    return Fail("cannot write " + tmp);
  }
  std::error_code ec;
  std::filesystem::rename(tmp, argv[2], ec);
  if (ec) return Fail("cannot rename " + tmp + ": " + ec.message());
  return 0;
}
