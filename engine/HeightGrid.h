// Local geoid grids: binary files of undulations in four layouts (formats 0
// to 3), kept open while in use and read a window of cells at a time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "platform/PlainString.h"

// The undulation at positions given in the grid's own coordinate system. The
// grid reports its system, coordinate type, zone width and zone so that the
// caller can bring a point there first.
class CHeightGrid {
 public:
  CHeightGrid();
  ~CHeightGrid();
  CHeightGrid(const CHeightGrid&) = delete;
  CHeightGrid& operator=(const CHeightGrid&) = delete;

  // Opens a grid file; returns whether a grid is open afterwards. An empty
  // path, or the path of the open grid (in any letter case), changes nothing.
  // Any other path closes the open grid first.
  bool Open(CPlainString path);
  // The same for a file named as the system names it (a name the code page
  // cannot hold stays whole).
  bool OpenFile(const std::filesystem::path& file);
  void Close();
  bool IsOpen() const { return open_; }

  // Log lines are appended to the file while logging is on; an empty path
  // turns logging off.
  void SetLogFile(const CPlainString& logFile, bool logging);

  // The undulation at easting/longitude x and northing/latitude y (metres, or
  // degrees for a geographic grid), or the no-data value.
  double Interpolate(double x, double y);

  // The undulation of an N x N window (N clamped to 2..20) around (x, y); the
  // value and the slopes per cell eastwards and northwards. All three stay at
  // the default when the grid cannot give a value there.
  void InterpolateWindow(int windowSize, double defaultValue, double y, double x, double* value, double* eastSlope,
                         double* northSlope);

  int GetSystem() const { return open_ ? system_ : -999; }
  int GetCoordType() const { return open_ ? coordType_ : -999; }
  int GetZoneWidth() const { return open_ ? zoneWidth_ : -999; }
  int GetZone() const { return open_ ? zone_ : -999; }
  int GetGeoidHeightCode() const { return open_ ? geoidHeightCode_ : 0; }
  double GetNoDataValue() const { return noData_; }
  int GetFormat() const { return format_; }
  const CPlainString& GetPath() const { return path_; }

  // Format code of a file by its first bytes: 0 to 3, or -1.
  int DetectFormat(const CPlainString& path);
  int DetectFileFormat(const std::filesystem::path& file);

 private:
  bool ReadHeader(const unsigned char* header, int format);
  bool HeaderIsSound(std::uint64_t fileSize) const;
  bool SeekCell(int column, int row);
  int CellBytes() const;
  void WriteLog(const CPlainString& text);

  std::FILE* file_ = nullptr;
  bool open_ = false;
  double west_ = 0;
  double south_ = 0;
  std::int32_t rows_ = 0;
  std::int32_t columns_ = 0;
  double columnSpacing_ = 0;
  double rowSpacing_ = 0;
  std::int32_t system_ = 0;
  std::int32_t coordType_ = 0;
  std::int32_t zoneWidth_ = 0;
  std::int32_t zone_ = 0;
  double noData_ = 0;
  std::int32_t cellType_ = 0;
  std::int32_t geoidHeightCode_ = 0;
  CPlainString path_;
  std::filesystem::path openFile_;  // the open grid's file
  std::int32_t windowSize_ = 2;
  std::int32_t format_ = -1;
  CPlainString logFile_;
  double edgeTolerance_ = 0.501;
  bool logging_ = false;
};

// Second derivatives of the natural cubic spline at unit spacing through
// y[0..n-1]; w is a work array of n values.
void SplineSecondDerivatives(const double* y, int n, double* m, double* w);

// Value and slope at position x of the spline through y[0..n-1] with second
// derivatives m; linear beyond the ends.
void SplineEvaluate(double x, const double* y, int n, const double* m, double* value, double* slope);
