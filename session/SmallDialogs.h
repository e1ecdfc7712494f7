// The small dialogs' logic without widgets: the map sheet of a typed point,
// the axis labels of the keyboard point entry, and the log and suffix rules
// of the file-name options.
#pragma once

#include "platform/PlainString.h"

// The point the map-sheet dialog works on: the caller's system and the
// angle format of geographic input.
struct NomenclatureInput {
  int system = 0;
  int coordType = 0;
  int zoneWidth = 0;
  int zone = 0;
  int angleFormat = 0;
};

// The sheet of the typed point: the scale and lettering from their list
// texts, x and y read as decimals (a comma counts as a point) and, for a
// geographic point, turned from the angle format into radians. "-" outside
// the country, when the point cannot be transformed, or for a geographic
// value whose minutes or seconds are 60 or more.
CPlainString NomenclatureOfTypedPoint(const NomenclatureInput& point, const CPlainString& scaleText,
                                      const CPlainString& letteringText, const CPlainString& xText,
                                      const CPlainString& yText);

// The three row labels of one side of the keyboard point entry: "B", "L",
// "H" for geographic, "X", "Y", "Z" for geocentric, "X", "Y", "H" otherwise.
void KbdAxisLabels(int coordType, const char* labels[3]);

// The log part of the file-name options. `createLog` and `specifyName` are
// the states of the two checks, `logName` the name the caller gave and
// `editedName` the one the name edit shows.
struct FilenameLogState {
  int createLog = 0;
  int specifyName = 0;
  CPlainString logName;
  CPlainString editedName;
};

// What the log controls show after an update.
struct FilenameLogControls {
  bool specifyEnabled = false;
  bool specifyChecked = false;
  bool nameEnabled = false;  // the name edit and its "..." button
};

// The update after a check changed (and at opening): `specifyChecked` is the
// state of the specify check. With the log on and the name specified, an
// empty edited name is refilled from the given one; with the log on and the
// name not specified, the edited name is the given one; with the log off it
// is empty and the specify check cleared.
FilenameLogControls UpdateFilenameLogControls(FilenameLogState& state, bool specifyChecked);

// The edited name from the edit's text: trailing white space removed.
CPlainString TypedLogName(const CPlainString& text);

// OK's check: a user-defined suffix must not be empty once its leading white
// space is removed.
bool SuffixAccepted(bool userDefined, const CPlainString& suffixText);
