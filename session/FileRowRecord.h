// One chosen input file of the transformation page: what the file driver
// needs to turn it into its output.
#pragma once

#include "platform/PlainString.h"

struct FileRowRecord {
  int InputFormat = -1;   // FileFormatCode of the input; selects the driver
  int OutputFormat = -1;  // FileFormatCode of the output
  CPlainString InputPath;
  CPlainString OutputPath;
  int WriteMapSheet = 0;  // "Save nomenclature", taken when the files are transformed
  int InputSwap = 0;      // the input's easting and northing come in swapped order
  int OutputSwap = 0;     // the output is written with easting and northing swapped
};
