#include "engine/HeightGrid.h"

#include <sys/types.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/FilePath.h"
#include "platform/LogWriter.h"

namespace {

constexpr int kHeaderSize[] = {44, 48, 122, 134, 142};
constexpr int kMaxWindow = 20;
constexpr std::int32_t kMaxFormat1CellSize = 100000;

std::int32_t I32(const unsigned char* p) {
  std::uint32_t v =
      std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
  std::int32_t r;
  std::memcpy(&r, &v, 4);
  return r;
}

float F32(const unsigned char* p) {
  std::uint32_t v =
      std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
  float r;
  std::memcpy(&r, &v, 4);
  return r;
}

double F64(const unsigned char* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
  double r;
  std::memcpy(&r, &v, 8);
  return r;
}

int HeaderSize(int format) { return format >= 0 && format <= 4 ? kHeaderSize[format] : 0; }

// System of a format-1 grid, told by its edges.
int Format1System(double west, double south) {
  if (west > 1000000.0 && south > 1000000.0) return 4;
  if (west < 1000000.0) return 6;
  return -999;
}

}  // namespace

CHeightGrid::CHeightGrid() = default;

CHeightGrid::~CHeightGrid() { Close(); }

void CHeightGrid::SetLogFile(const CPlainString& logFile, bool logging) {
  logFile_ = logFile;
  logging_ = logging && !logFile.IsEmpty();
}

void CHeightGrid::WriteLog(const CPlainString& text) {
  if (!logging_ || logFile_.IsEmpty()) return;
  kx::AppendToLog(kx::PathFromText(logFile_.View()), text.View());
}

void CHeightGrid::Close() {
  if (!open_) return;
  open_ = false;
  if (file_) std::fclose(file_);
  file_ = nullptr;
  CPlainString line;
  line.Format("Close file %s\n", path_.c_str());
  WriteLog(line);
  path_ = "";
  openFile_.clear();
}

int CHeightGrid::DetectFormat(const CPlainString& path) {
  if (path.IsEmpty()) return -1;
  return DetectFileFormat(kx::PathFromText(path.View()));
}

int CHeightGrid::DetectFileFormat(const std::filesystem::path& file) {
  if (file.empty()) return -1;
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return -1;
  unsigned char buf[48] = {};
  const std::size_t n = std::fread(buf, 1, sizeof buf, f);
  std::fclose(f);
  if (n < 2) return -1;
  const int word = buf[0] | buf[1] << 8;
  if (word == 1029) return 2;
  if (word == 1030) return 3;
  // Neither a format-0 nor a format-1 grid has fewer bytes than these.
  if (n < sizeof buf) return -1;
  if (buf[12] == 26) return I32(buf + 44) <= kMaxFormat1CellSize ? 1 : -1;
  if (std::memcmp(buf, "VBQ", 3) == 0 || std::memcmp(buf, "Mil", 3) == 0) return 0;
  return -1;
}

bool CHeightGrid::ReadHeader(const unsigned char* h, int format) {
  switch (format) {
    case 0: {
      west_ = F64(h + 16);
      south_ = F64(h + 24);
      rows_ = I32(h + 32);
      columns_ = I32(h + 36);
      columnSpacing_ = rowSpacing_ = I32(h + 40);
      system_ = 6;
      break;
    }
    case 1: {
      west_ = F64(h + 20);
      south_ = F64(h + 28);
      rows_ = I32(h + 36);
      columns_ = I32(h + 40);
      const std::int32_t cellSize = I32(h + 44);
      if (cellSize > kMaxFormat1CellSize) return false;
      columnSpacing_ = rowSpacing_ = cellSize;
      system_ = Format1System(west_, south_);
      break;
    }
    case 2:
    case 3: {
      west_ = F64(h + 56);
      south_ = F64(h + 64);
      rows_ = I32(h + 72);
      columns_ = I32(h + 76);
      columnSpacing_ = F64(h + 80);
      rowSpacing_ = F64(h + 88);
      if (format == 2) {
        // Only ETRS89 UTM 35 (0) and ETRS89 geographic (1) positions exist.
        const std::int32_t type = I32(h + 96);
        if (type == 0) {
          system_ = 6, coordType_ = 3, zoneWidth_ = 1, zone_ = 35;
        } else if (type == 1) {
          system_ = 6, coordType_ = 1, zoneWidth_ = -999, zone_ = -999;
        } else {
          coordType_ = type;
          return false;
        }
        cellType_ = I32(h + 104);
        noData_ = F64(h + 108);
        geoidHeightCode_ = I32(h + 116);
      } else {
        system_ = I32(h + 96);
        coordType_ = I32(h + 100);
        zoneWidth_ = I32(h + 104);
        zone_ = I32(h + 108);
        cellType_ = I32(h + 116);
        noData_ = F64(h + 120);
        geoidHeightCode_ = I32(h + 128);
      }
      return true;
    }
    default:
      return false;
  }
  // Formats 0 and 1: ETRS89 or 1942/83 UTM 35, float cells.
  coordType_ = 3;
  zoneWidth_ = 1;
  zone_ = 35;
  cellType_ = 1;
  noData_ = -9999;
  geoidHeightCode_ = 1;
  return true;
}

int CHeightGrid::CellBytes() const {
  if (format_ == 0 || format_ == 1) return 4;
  if (cellType_ == 0 || cellType_ == 1) return 4;
  if (cellType_ == 2) return 8;
  return 0;
}

// The header comes from an untrusted file: its numbers must describe a grid
// whose cells all lie inside the file.
bool CHeightGrid::HeaderIsSound(std::uint64_t fileSize) const {
  if (rows_ < 1 || columns_ < 1) return false;
  if (!std::isfinite(columnSpacing_) || !std::isfinite(rowSpacing_)) return false;
  if (columnSpacing_ <= 0 || rowSpacing_ <= 0) return false;
  if (!std::isfinite(west_) || !std::isfinite(south_) || !std::isfinite(noData_)) return false;
  if (!std::isfinite(south_ + rows_ * rowSpacing_) || !std::isfinite(west_ + columns_ * columnSpacing_)) return false;
  if (cellType_ < 0 || cellType_ > 2) return false;
  const std::uint64_t header = static_cast<std::uint64_t>(HeaderSize(format_));
  if (fileSize < header) return false;
  const std::uint64_t cells = static_cast<std::uint64_t>(rows_) * static_cast<std::uint64_t>(columns_);
  return cells <= (fileSize - header) / static_cast<std::uint64_t>(CellBytes());
}

bool CHeightGrid::Open(CPlainString path) {
  if (path.IsEmpty()) return open_;
  return OpenFile(kx::PathFromText(path.View()));
}

bool CHeightGrid::OpenFile(const std::filesystem::path& file) {
  if (file.empty()) return open_;
  // The name as the log shows it.
  const CPlainString path(kx::TextFromPath(file));
  // The open grid in any letter case, where the code page holds both names.
  const bool whole = kx::PathFromText(path.View()) == file && kx::PathFromText(path_.View()) == openFile_;
  if (open_ && (file == openFile_ || (whole && path_.CompareNoCase(path.c_str()) == 0))) return open_;
  Close();
  format_ = DetectFileFormat(file);
  std::FILE* f = std::fopen(file.c_str(), "rb");
  CPlainString line;
  if (!f) {
    line.Format("Error in open file %s with format %d\n", path.c_str(), format_);
    WriteLog(line);
    return false;
  }
  line.Format("Open file %s with format %d\n", path.c_str(), format_);
  WriteLog(line);
  file_ = f;
  path_ = path;
  openFile_ = file;
  open_ = true;

  const int headerSize = format_ >= 0 && format_ <= 3 ? HeaderSize(format_) : 0;
  unsigned char header[142] = {};
  bool sound = headerSize > 0 && std::fread(header, 1, headerSize, file_) == static_cast<std::size_t>(headerSize) &&
               ReadHeader(header, format_);
  if (sound) {
    sound = fseeko(file_, 0, SEEK_END) == 0;
    const off_t size = sound ? ftello(file_) : -1;
    sound = size >= 0 && HeaderIsSound(static_cast<std::uint64_t>(size));
  }
  if (!sound) Close();
  return open_;
}

bool CHeightGrid::SeekCell(int column, int row) {
  if (!open_ || !file_) return false;
  const std::int64_t offset = HeaderSize(format_) + (static_cast<std::int64_t>(row) * columns_ + column) * CellBytes();
  return fseeko(file_, static_cast<off_t>(offset), SEEK_SET) == 0;
}

double CHeightGrid::Interpolate(double x, double y) {
  if (!open_) return noData_;
  double value, east, north;
  InterpolateWindow(windowSize_, noData_, y, x, &value, &east, &north);
  return value;
}

void CHeightGrid::InterpolateWindow(int n, double defaultValue, double y, double x, double* value, double* eastSlope,
                                    double* northSlope) {
  edgeTolerance_ = 0.501;
  *value = *eastSlope = *northSlope = defaultValue;
  n = std::clamp(n, 2, kMaxWindow);
  if (!open_ || rows_ < n || columns_ < n) return;

  const double u = (x - west_) / columnSpacing_;
  const double v = (south_ + rows_ * rowSpacing_ - y) / rowSpacing_;
  if (!std::isfinite(u) || !std::isfinite(v)) return;
  if (v < -edgeTolerance_ || v > rows_ - 1 + edgeTolerance_ || u < -edgeTolerance_ || u > columns_ - 1 + edgeTolerance_)
    return;

  // First row and column of the window.
  const int half = n / 2;
  const double vw = n % 2 == 0 ? v : v - 0.5;
  const double uw = n % 2 == 0 ? u : u - 0.5;
  int r0 = std::max(0, static_cast<int>(std::trunc(vw)) - half + 1);
  if (r0 + n > rows_) r0 = rows_ - n;
  if (v - r0 < 0.5) r0 = std::max(0, r0 - 1);
  int c0 = std::max(0, static_cast<int>(std::trunc(uw)) - half + 1);
  if (c0 + n > columns_) c0 = columns_ - n;
  if (u - c0 < 0.5) c0 = std::max(0, c0 - 1);

  // z[i][j]: row r0 + i (from the north), column c0 + j (from the west).
  double z[kMaxWindow][kMaxWindow];
  unsigned char buf[kMaxWindow * 8];
  const int cellBytes = CellBytes();
  const int cellType = format_ == 0 || format_ == 1 ? 1 : cellType_;
  for (int i = 0; i < n; ++i) {
    if (!SeekCell(c0, r0 + i)) return;
    const std::size_t want = static_cast<std::size_t>(n) * cellBytes;
    if (std::fread(buf, 1, want, file_) != want) return;
    for (int j = 0; j < n; ++j) {
      const unsigned char* p = buf + j * cellBytes;
      double c = cellType == 0 ? I32(p) : cellType == 1 ? F32(p) : F64(p);
      // A missing or unusable cell leaves the point without a value.
      if (c == noData_ || !std::isfinite(c)) return;
      z[i][j] = c;
    }
  }

  const double s = u - c0 - 0.5;
  const double t = n - (v - r0) - 0.5;
  if (n == 2) {
    const double z00 = z[1][0], z10 = z[1][1], z01 = z[0][0], z11 = z[0][1];
    const double cross = z11 - z10 - z01 + z00;
    *value = z00 + (z10 - z00) * s + (z01 - z00) * t + cross * s * t;
    *eastSlope = (z10 - z00) + cross * t;
    *northSlope = (z01 - z00) + cross * s;
    return;
  }

  double line[kMaxWindow], m[kMaxWindow], w[kMaxWindow], across[kMaxWindow], slope;
  // Rows from south to north at s, then across them at t.
  for (int k = 0; k < n; ++k) {
    const double* row = z[n - 1 - k];
    SplineSecondDerivatives(row, n, m, w);
    SplineEvaluate(s, row, n, m, &across[k], &slope);
  }
  double a, north;
  SplineSecondDerivatives(across, n, m, w);
  SplineEvaluate(t, across, n, m, &a, &north);
  // Columns from west to east at t, then across them at s.
  for (int j = 0; j < n; ++j) {
    for (int k = 0; k < n; ++k) line[k] = z[n - 1 - k][j];
    SplineSecondDerivatives(line, n, m, w);
    SplineEvaluate(t, line, n, m, &across[j], &slope);
  }
  double b, east;
  SplineSecondDerivatives(across, n, m, w);
  SplineEvaluate(s, across, n, m, &b, &east);
  *value = (a + b) / 2;
  *eastSlope = east;
  *northSlope = north;
}

void SplineSecondDerivatives(const double* y, int n, double* m, double* w) {
  for (int i = 0; i < n; ++i) m[i] = 0;
  if (n <= 2) return;
  m[0] = w[0] = 0;
  for (int i = 1; i <= n - 2; ++i) {
    const double p = 0.5 * w[i - 1] + 2;
    w[i] = -0.5 / p;
    m[i] = (3 * (y[i + 1] - 2 * y[i] + y[i - 1]) - 0.5 * m[i - 1]) / p;
  }
  m[n - 1] = 0;
  for (int k = n - 2; k >= 0; --k) m[k] = m[k + 1] * w[k] + m[k];
}

void SplineEvaluate(double x, const double* y, int n, const double* m, double* value, double* slope) {
  if (x <= 0) {
    *slope = y[1] - y[0] - m[1] / 6;
    *value = y[0] + *slope * x;
  } else if (x >= n - 1) {
    *slope = y[n - 1] - y[n - 2] + m[n - 2] / 6;
    *value = y[n - 1] + *slope * (x - (n - 1));
  } else {
    const int k = static_cast<int>(std::trunc(x));
    const double d = x - k;
    const double a = y[k + 1] - y[k] - m[k] / 3 - m[k + 1] / 6;
    const double b = (m[k + 1] - m[k]) / 6;
    const double c = m[k] / 2;
    *value = ((b * d + c) * d + a) * d + y[k];
    *slope = (3 * b * d + 2 * c) * d + a;
  }
}
