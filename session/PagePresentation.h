// The transformation page's presentation and its single point without
// widgets: the rows of the settings summary, the names of the point fields,
// the tips, reading a typed coordinate, the single point and the keyboard
// point with their output texts and map sheets, and the pasted point.
#pragma once

#include <vector>

#include "engine/Types.h"
#include "platform/PlainString.h"

class COrbiqViewCore;

// One row of the settings summary: label, source side, target side.
struct SettingsGridRow {
  CPlainString label;
  CPlainString source;
  CPlainString target;
};

// The eight rows of the summary from the view's working settings; the
// eighth names the input format with " user defined" or " default" on both
// sides. A ninth says that X and Y are swapped while the swap is on.
std::vector<SettingsGridRow> SettingsGridRows(const COrbiqViewCore& view, int useDefinedFormat, int english);

// The names of the three point fields of a side by its coordinate type, in
// the language (code page 1251); false (names unchanged) for unknown types.
// While X and Y are `swapped` (the file dialog's swap, which the single
// point follows) the first field is the second coordinate and the second
// the first.
bool PointFieldLabels(int coordType, const char* labels[3], int english = 1, bool swapped = false);

// The tip of a page control by its id; "" for controls without one.
CPlainString PageTipText(int controlId, int english);

// Reads a typed coordinate: trimmed; false when empty. A geographic value in
// angle format 5 is read as a degree text, any other geographic value as a
// decimal in its angle format; both come back in radians. Other types (and
// heights: coordType -1) are decimals, a comma counting as a point.
bool ReadCoordinateText(const CPlainString& text, int coordType, int angleFormat, double* value);

// Reads a typed field whole: trimmed, it is one number (a decimal comma
// allowed) or, for a geographic field in angle format 5, one degree text of
// up to three groups of digits between the marks of that format (degree
// sign, apostrophe, quote, blanks; a decimal separator in the last group
// only). Values as ReadCoordinateText gives them; FR_NOT_A_NUMBER leaves 0.
// A degree text needs all three groups, its marks, where written, each in
// its place (ReadDmsText). A geographic value whose minutes or seconds are
// 60 or more is FR_NOT_WHOLE_ANGLE (value 0).
enum FieldReading : int { FR_EMPTY = 0, FR_NUMBER = 1, FR_NOT_A_NUMBER = 2, FR_NOT_WHOLE_ANGLE = 3 };
FieldReading ReadCoordinateField(const CPlainString& text, int coordType, int angleFormat, double* value);

// The name of input field 0 X, 1 Y or 2 H of a source coordinate type, as
// its label reads ("X", "Y", "H" where the label stays unchanged).
CPlainString PointFieldName(int coordType, int field, int english = 1, bool swapped = false);

// The message that refuses a field that is not wholly one number, or (with
// FR_NOT_WHOLE_ANGLE) one whose minutes or seconds are 60 or more.
CPlainString FieldNotANumberMessage(int coordType, int angleFormat, int field, const CPlainString& text, int english,
                                    FieldReading reading = FR_NOT_A_NUMBER, bool swapped = false);

// What the status bar says after a single point: complete, complete with the
// height not converted (and why), or failed with the point routine's reason.
// A 1970 zone given with PR_1970_OUTSIDE_BOX is named as the zone whose
// area the point lies outside.
CPlainString SinglePointStatus(int code, bool heightGiven, int english, int zone1970 = NO_VALUE);

// Decimals of the output height: the view's, held between 3 and 5 unless the
// target is geocentric.
int OutputHeightDecimals(int decimals, int targetType);

// Splits a pasted point into its fields: at tab, CR, LF and ';', and at
// blanks too unless the source is geographic in angle format 5 (whose degree
// texts hold blanks). Empty fields are dropped.
std::vector<CPlainString> SplitPastedPoint(const CPlainString& text, int sourceType, int sourceAngleFormat);

// The output fields joined by tabs, each trimmed (what "copy" puts on the
// clipboard).
CPlainString JoinOutputPoint(const CPlainString& x, const CPlainString& y, const CPlainString& h);

// The single point of the page.
struct SinglePointResult {
  int missing = -1;                  // 0 X or 1 Y is empty: nothing was transformed
  int refused = -1;                  // 0 X, 1 Y or 2 H is not one number: nothing was transformed
  FieldReading refusal = FR_NUMBER;  // why `refused` was refused
  CPlainString message;              // the refusal, naming the field
  int code = 0;                      // the point routine's result; non-zero failed
  bool heightGiven = false;
  int zone1970 = NO_VALUE;  // the 1970 zone a point failed, for its status
  bool heightConverted = false;
  CPlainString output[3];  // X, Y, H: the values, or "Error" on failure; H empty when not converted
  // The map sheets; "-" for a point that failed, and for the input too when
  // the input itself was refused (outside its system's area or its zone).
  CPlainString inputSheet;
  CPlainString outputSheet;
  CPlainString status;  // complete, height not converted, or the failure's reason
};

// Reads X, Y and H whole, computes the input's map sheet (1:5000), transforms
// the point with the view's working settings and gives the output texts and
// the output's map sheet. An empty or zero height (outside geocentric sides)
// is no height: the output H stays empty. A height without an undulation
// leaves X and Y transformed and H empty.
SinglePointResult TransformSinglePoint(COrbiqViewCore& view, const CPlainString& x, const CPlainString& y,
                                       const CPlainString& h, int english);

// The point of the keyboard entry: X and Y read as degree texts for a
// geographic source, else decimals. A failed point reads "Error" in the
// outputs and "-" as its sheet. `missing` as above.
struct KbdPointResult {
  int missing = -1;
  int refused = -1;
  FieldReading refusal = FR_NUMBER;
  CPlainString message;
  int code = 0;
  CPlainString output[3];
  CPlainString sheet;
};
KbdPointResult TransformKbdPoint(COrbiqViewCore& view, const CPlainString& x, const CPlainString& y,
                                 const CPlainString& h, int english);
