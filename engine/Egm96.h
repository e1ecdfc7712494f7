// The global EGM96 geoid, read whole from "egm96.grd" and interpolated
// bilinearly between its 15-minute nodes.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/PlainString.h"

constexpr int kEgm96Rows = 721;      // latitude 90 (row 0) down to -90
constexpr int kEgm96Columns = 1441;  // longitude 0 to 360; the last repeats the first
constexpr int kEgm96ValueCount = kEgm96Rows * kEgm96Columns;

// Allocated zero-filled by its owner; about 4 MB.
struct Egm96Grid {
  std::FILE* file;
  float values[kEgm96ValueCount];  // metres; row r, column c at r * 1441 + c
  std::int32_t loaded;
};

// Reads "egm96.grd" from the folder (the text up to its last separator).
// 0 loaded (or loaded before), 1 the file cannot be opened, 2 a header that
// differs from -90, 90, 0, 360, 0.25, 0.25 or fewer values than the grid holds.
int LoadEgm96Grid(Egm96Grid* grid, CPlainString folder);

// The undulation at a latitude and longitude in radians. 0 with the value
// written; 4 the grid is not loaded; 8 latitude outside -pi/2..pi/2; 0x10
// longitude outside -pi..2pi; 0x18 both. Not-a-number counts as outside.
int Egm96Undulation(const Egm96Grid* grid, double latitude, double longitude, double* undulation);
