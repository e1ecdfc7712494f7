// One chosen input file of the transformation page: what the file driver
// needs to turn it into its output.
#pragma once

#include <filesystem>

struct FileRowRecord {
  int InputFormat = -1;   // FileFormatCode of the input; selects the driver
  int OutputFormat = -1;  // FileFormatCode of the output
  // The files, converted from the program's text where a name enters (the
  // page, the previous-settings file); shown again as text by the logs.
  std::filesystem::path InputPath;
  std::filesystem::path OutputPath;
  int WriteMapSheet = 0;  // "Save nomenclature", taken when the files are transformed
  int InputSwap = 0;      // the input's easting and northing come in swapped order
  int OutputSwap = 0;     // the output is written with easting and northing swapped
};
