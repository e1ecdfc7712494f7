// The developer self-test: known coordinate pairs from a case file run
// through a point transformation, expected and computed values written side
// by side to a result file.
//
// A case file holds blocks between "[START]" and "[END]" lines; "//" and
// "/*" lines are comments. A case line is
//     label system type zone-width zone height-system X Y H
// e.g. "S1 ETRS89 CT_BL ZW_UNKNOWN NO_VALUE HS_WGS 424130.5 231800.25 600".
// A label starting with S makes a source line, one starting with T a target
// line; every target line is compared against the source line before it.
// Geographic values are packed degrees, minutes and seconds (DDDMMSS.s).
#pragma once

#include <filesystem>

#include "platform/PlainString.h"

// The fields of a case line. One record serves a whole run: a line that
// stops early leaves the later fields as the line before it set them.
struct TestLineRecord {
  CPlainString label;
  int kind = 0;  // 1 source; 5 ("TS...") and 6 ("T...") target
  int system = 0;
  int coordType = 0;
  int zoneWidth = 0;
  int zone = 0;
  int heightSystem = 0;
  double x = 0;
  double y = 0;
  double h = 0;
};

constexpr int kTestLineSource = 1;
constexpr int kTestLineTargetS = 5;
constexpr int kTestLineTarget = 6;

// Reads the tokens of a case line into the record, one after another: 0 when
// the line is accepted, -1 when a token is not valid (the fields before it
// are stored). Tokens after the ninth are ignored.
int ParseTestLine(const CPlainString& line, TestLineRecord* record);

// Transforms a point given as the source line's values from the source
// line's ids to the target line's ids, in place.
using SelfTestPointFunc = void (*)(const TestLineRecord& source, const TestLineRecord& target, double* x, double* y,
                                   double* h, void* data);

// The result line of one case: the labels, system keywords and English type
// names of both lines, the target line's values and the computed ones.
CPlainString SelfTestResultLine(const TestLineRecord& source, const TestLineRecord& target, double x, double y,
                                double h);

// Runs every case of the case file and writes the result file: its title
// line, then one line per target line that follows a source line. False when
// the result file cannot be written or the case file cannot be read (the
// result file then holds only its title).
bool RunSelfTestFile(const std::filesystem::path& casePath, const std::filesystem::path& resultPath,
                     SelfTestPointFunc transform, void* data);
