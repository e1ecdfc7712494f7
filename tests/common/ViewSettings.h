// Working settings and file rows as the tests of the view core and the
// window set them up.
#pragma once

#include <filesystem>

#include "engine/Types.h"
#include "session/FileRowRecord.h"
#include "session/WorkingSettings.h"

namespace kxtest {

// A side's place: system, type, zone width, zone and height system; the
// side's other fields stay.
inline void SetPlace(WorkingSide& side, const Location& place) { static_cast<Location&>(side) = place; }

// A side's place and the angle format of its points.
inline void SetSide(WorkingSide& side, const Location& place, int angleFormat) {
  SetPlace(side, place);
  side.angleFormat = angleFormat;
}

// A row of one format on both sides.
inline FileRowRecord FileRow(int format, const std::filesystem::path& input, const std::filesystem::path& output) {
  FileRowRecord row;
  row.InputFormat = row.OutputFormat = format;
  row.InputPath = input;
  row.OutputPath = output;
  return row;
}

}  // namespace kxtest
