#include "session/SmallDialogs.h"

#include "engine/Angles.h"
#include "engine/MapSheet.h"
#include "engine/Types.h"
#include "engine/Vocabulary.h"

namespace {
constexpr const char* kWhiteSpace = " \t\r\n\v\f";
}

CPlainString NomenclatureOfTypedPoint(const NomenclatureInput& point, const CPlainString& scaleText,
                                      const CPlainString& letteringText, const CPlainString& xText,
                                      const CPlainString& yText) {
  const int scale = MapScaleFromName(scaleText);
  const int lettering = SheetLetteringFromName(letteringText);
  double x = ParseDecimal(xText, true);
  double y = ParseDecimal(yText, true);
  if (point.coordType == CT_BL) {
    // Minutes or seconds of 60 or more are no angle: no sheet.
    if (!IsWholeAngleValue(x, point.angleFormat) || !IsWholeAngleValue(y, point.angleFormat)) return CPlainString("-");
    x = AngleToRadians(x, point.angleFormat);
    y = AngleToRadians(y, point.angleFormat);
  }
  return GetMapSheet(point.system, point.coordType, point.zoneWidth, point.zone, scale, x, y, 0.0, lettering);
}

void KbdAxisLabels(int coordType, const char* labels[3]) {
  labels[0] = "X";
  labels[1] = "Y";
  labels[2] = "H";
  if (coordType == CT_BL) {
    labels[0] = "B";
    labels[1] = "L";
  } else if (coordType == CT_XYZ) {
    labels[2] = "Z";
  }
}

FilenameLogControls UpdateFilenameLogControls(FilenameLogState& state, bool specifyChecked) {
  FilenameLogControls controls;
  state.specifyName = specifyChecked ? 1 : 0;
  if (state.createLog) {
    controls.specifyEnabled = true;
    controls.specifyChecked = specifyChecked;
    if (specifyChecked) {
      controls.nameEnabled = true;
      if (state.editedName.IsEmpty()) state.editedName = state.logName;
    } else {
      state.editedName = state.logName;
    }
  } else {
    state.specifyName = 0;
    state.editedName = CPlainString();
  }
  return controls;
}

CPlainString TypedLogName(const CPlainString& text) {
  CPlainString name(text);
  name.TrimRight(kWhiteSpace);
  return name;
}

bool SuffixAccepted(bool userDefined, const CPlainString& suffixText) {
  if (!userDefined) return true;
  CPlainString suffix(suffixText);
  suffix.TrimLeft(kWhiteSpace);
  return !suffix.IsEmpty();
}
