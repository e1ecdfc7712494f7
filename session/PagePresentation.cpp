#include "session/PagePresentation.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Angles.h"
#include "engine/MapSheet.h"
#include "engine/Transform.h"
#include "engine/Types.h"
#include "engine/Vocabulary.h"
#include "engine/Zones1970.h"
#include "platform/NumberText.h"
#include "platform/Texts.h"
#include "session/ViewCore.h"

namespace {

// The code page's no-break space (0xA0) is a blank too.
constexpr const char* kBlanks = " \t\r\n\v\f\xA0";
constexpr int kSheetScale = 24;  // 1:5000

CPlainString T(kx::TextId id, int english) { return CPlainString(kx::Text(id, english)); }

CPlainString SystemName(int system, int english) {
  return system >= 1000 ? CPlainString("") : CoordSystemLongName(system, english);
}

CPlainString Fixed(double value, int decimals) { return CPlainString(kx::FixedText(value, decimals)); }

// X or Y of a point as the output shows it: degrees with the decimals that
// keep the precision the decimals give metres.
CPlainString CoordinateText(double value, int coordType, int angleFormat, int decimals) {
  if (coordType == CT_BL) return FormatAngle(value, angleFormat, AngleDecimals(decimals, angleFormat));
  return Fixed(value, decimals);
}

// The whole text as one decimal number, a comma counting as a point.
bool WholeDecimal(std::string_view t, double* value) {
  std::string pointText(t);
  for (char& c : pointText)
    if (c == ',') c = '.';
  return !pointText.empty() && kx::ParseDouble(pointText, value) == pointText.size();
}

}  // namespace

std::vector<SettingsGridRow> SettingsGridRows(const COrbiqViewCore& v, int useDefinedFormat, int english) {
  const WorkingSide& src = v.Settings().source;
  const WorkingSide& dst = v.Settings().target;
  std::vector<SettingsGridRow> rows;
  rows.push_back(
      {T(kx::TextId::PageRowCoordSystem, english), SystemName(src.system, english), SystemName(dst.system, english)});
  rows.push_back({T(kx::TextId::PageRowEllipsoid, english), TranslateEllipsoidName(src.ellipsoid, english),
                  TranslateEllipsoidName(dst.ellipsoid, english)});
  rows.push_back({T(kx::TextId::PageRowZoneWidth, english), ZoneWidthName(src.zoneWidth, english),
                  ZoneWidthName(dst.zoneWidth, english)});
  rows.push_back(
      {T(kx::TextId::PageRowZone, english), FormatAutoInt(src.zone, english), FormatAutoInt(dst.zone, english)});
  rows.push_back(
      {T(kx::TextId::PageRowCoordType, english), CoordTypeName(src.type, english), CoordTypeName(dst.type, english)});
  rows.push_back({T(kx::TextId::PageRowHeightSystem, english), HeightSystemName(src.heightSystem, english),
                  HeightSystemName(dst.heightSystem, english)});
  rows.push_back({T(kx::TextId::PageRowAngleFormat, english), AngleFormatName(src.angleFormat, english),
                  AngleFormatName(dst.angleFormat, english)});
  const CPlainString format =
      FileFormatName(v.Choice().inputFormat) +
      T(useDefinedFormat ? kx::TextId::PageFormatUserDefined : kx::TextId::PageFormatDefault, english);
  rows.push_back({T(kx::TextId::PageRowFileFormat, english), format, format});
  // The file dialog's swap stays on from one choice to the next and swaps
  // the single point too: while it is on, the summary says so.
  if (src.swap) {
    const CPlainString swapped = T(kx::TextId::PageAxisOrderSwapped, english);
    rows.push_back({T(kx::TextId::PageRowAxisOrder, english), swapped, swapped});
  }
  return rows;
}

namespace {

bool TypeFieldLabels(int coordType, const char* labels[3], int english) {
  switch (coordType) {
    case CT_XY:
      labels[0] = "x", labels[1] = "y", labels[2] = "h";
      return true;
    case CT_BL:
      labels[0] = "B", labels[1] = "L", labels[2] = "H";
      return true;
    case CT_XYZ:
      labels[0] = "X", labels[1] = "Y", labels[2] = "Z";
      return true;
    case CT_UTM:
      labels[0] = kx::Text(kx::TextId::PageFieldNorthing, english);
      labels[1] = kx::Text(kx::TextId::PageFieldEasting, english);
      labels[2] = "H";
      return true;
    case CT_CAD:
      // The fields' own names: never those of the type chosen before.
      labels[0] = "X", labels[1] = "Y", labels[2] = "H";
      return true;
    default:
      return false;
  }
}

}  // namespace

bool PointFieldLabels(int coordType, const char* labels[3], int english, bool swapped) {
  if (!TypeFieldLabels(coordType, labels, english)) return false;
  if (swapped) std::swap(labels[0], labels[1]);
  return true;
}

CPlainString PageTipText(int controlId, int english) {
  switch (controlId) {
    case 1410:
      return T(kx::TextId::PageTipTransformPoint, english);
    case 1415:
      return T(kx::TextId::PageTipTransformFiles, english);
    case 1463:
      return T(kx::TextId::PageTipClipboard, english);
    case 1464:
      return T(kx::TextId::PageTipPaste, english);
    case 1466:
      return T(kx::TextId::PageTipCopy, english);
    default:
      return CPlainString("");
  }
}

bool ReadCoordinateText(const CPlainString& text, int coordType, int angleFormat, double* value) {
  CPlainString t = text;
  t.Trim(kBlanks);
  *value = 0;
  if (t.IsEmpty()) return false;
  if (coordType == CT_BL && angleFormat == AF_DMS_SYMBOLS) {
    *value = ParseAngleText(t);
  } else {
    *value = ParseDecimal(t, true);
    if (coordType == CT_BL) *value = AngleToRadians(*value, angleFormat);
  }
  return true;
}

FieldReading ReadCoordinateField(const CPlainString& text, int coordType, int angleFormat, double* value) {
  CPlainString t = text;
  t.Trim(kBlanks);
  *value = 0;
  if (t.IsEmpty()) return FR_EMPTY;
  double number = 0;
  if (coordType == CT_BL && angleFormat == AF_DMS_SYMBOLS) {
    // Degrees, minutes and seconds in the format's marks, all three.
    if (!ReadDmsText(t.View(), &number)) return FR_NOT_A_NUMBER;
  } else if (!WholeDecimal(t.View(), &number)) {
    return FR_NOT_A_NUMBER;
  }
  if (coordType != CT_BL) {
    *value = number;
    return FR_NUMBER;
  }
  if (!IsWholeAngleValue(number, angleFormat)) return FR_NOT_WHOLE_ANGLE;
  *value = AngleToRadians(number, angleFormat);
  return FR_NUMBER;
}

CPlainString PointFieldName(int coordType, int field, int english, bool swapped) {
  const char* labels[3] = {"X", "Y", "H"};
  PointFieldLabels(coordType, labels, english, swapped);
  return CPlainString(labels[std::clamp(field, 0, 2)]);
}

CPlainString FieldNotANumberMessage(int coordType, int angleFormat, int field, const CPlainString& text, int english,
                                    FieldReading reading, bool swapped) {
  CPlainString shown = text;
  shown.Trim(kBlanks);
  shown = CPlainString(kx::QuotedInput(shown.View(), english));
  const bool angle = field < 2 && coordType == CT_BL && angleFormat == AF_DMS_SYMBOLS;
  kx::TextId id = angle ? kx::TextId::PageFieldNotAnAngle : kx::TextId::PageFieldNotANumber;
  if (reading == FR_NOT_WHOLE_ANGLE) id = kx::TextId::PageFieldMinutesSeconds60;
  CPlainString message;
  message.Format(kx::Text(id, english), PointFieldName(coordType, field, english, swapped).c_str(), shown.c_str());
  return message;
}

namespace {

kx::TextId PointReasonText(int code) {
  switch (code) {
    case PR_OUTSIDE:
      return kx::TextId::PointReasonOutside;
    case PR_NO_PARAMETER_BLOCK:
      return kx::TextId::PointReasonNoParameterBlock;
    case PR_NO_ROUTE:
      return kx::TextId::PointReasonNoRoute;
    case PR_1970_NO_ZONE:
      return kx::TextId::PointReason1970NoZone;
    case PR_1970_OUTSIDE_BOX:
      return kx::TextId::PointReason1970OutsideBox;
    case PR_NO_UNDULATION:
      return kx::TextId::PointReasonNoUndulation;
    case PR_NO_HEIGHT:
      return kx::TextId::PointReasonNoHeightGeocentric;
    default:
      return kx::TextId::PointReasonStepFailed;
  }
}

}  // namespace

CPlainString SinglePointStatus(int code, bool heightGiven, int english, int zone1970) {
  CPlainString status;
  if (code == PR_1970_OUTSIDE_BOX && zone1970 != NO_VALUE) {
    CPlainString reason;
    reason.Format(kx::Text(kx::TextId::PointReason1970OutsideZone, english), zone1970);
    status.Format(kx::Text(kx::TextId::PageTransformationFailedBecause, english), reason.c_str());
    return status;
  }
  if (code == PR_DONE && heightGiven) return T(kx::TextId::PageTransformationComplete, english);
  if (code == PR_DONE || code == PR_NO_UNDULATION) {
    status.Format(
        kx::Text(kx::TextId::PageHeightNotConverted, english),
        kx::Text(code == PR_DONE ? kx::TextId::PointReasonNoHeight : kx::TextId::PointReasonNoUndulation, english));
    return status;
  }
  status.Format(kx::Text(kx::TextId::PageTransformationFailedBecause, english),
                kx::Text(PointReasonText(code), english));
  return status;
}

int OutputHeightDecimals(int decimals, int targetType) {
  if (targetType == CT_XYZ) return decimals;
  return std::clamp(decimals, 3, 5);
}

std::vector<CPlainString> SplitPastedPoint(const CPlainString& text, int sourceType, int sourceAngleFormat) {
  const char* delimiters = sourceType == CT_BL && sourceAngleFormat == AF_DMS_SYMBOLS ? "\t\r\n;" : "\t\r\n; ";
  std::vector<CPlainString> fields;
  TokenSplitter tokens(text.View(), delimiters);
  std::string_view token;
  while (tokens.Next(&token)) {
    CPlainString field(token);
    field.Trim(kBlanks);
    if (!field.IsEmpty()) fields.push_back(field);
  }
  return fields;
}

CPlainString JoinOutputPoint(const CPlainString& x, const CPlainString& y, const CPlainString& h) {
  CPlainString parts[3] = {x, y, h};
  CPlainString joined;
  for (int i = 0; i < 3; ++i) {
    parts[i].Trim(kBlanks);
    if (i) joined.AppendChar('\t');
    joined.Append(parts[i]);
  }
  return joined;
}

namespace {

// Reads X, Y and H of a point whole: false with `missing` or `refused` and
// the message set when the point cannot be transformed.
template <typename Result>
bool ReadPointFields(const CPlainString* texts, int coordType, int angleFormat, double* values, Result* r, int english,
                     bool swapped) {
  for (int field = 0; field < 3; ++field) {
    const FieldReading reading = field < 2 ? ReadCoordinateField(texts[field], coordType, angleFormat, &values[field])
                                           : ReadCoordinateField(texts[field], -1, 0, &values[field]);
    if (reading == FR_EMPTY && field < 2) {
      r->missing = field;
      return false;
    }
    // An empty H is no height; a geocentric side's third value is Z, 0 when empty.
    if (reading == FR_EMPTY && coordType != CT_XYZ) values[field] = kNoHeight;
    if (reading == FR_NOT_A_NUMBER || reading == FR_NOT_WHOLE_ANGLE) {
      r->refused = field;
      r->refusal = reading;
      r->message = FieldNotANumberMessage(coordType, angleFormat, field, texts[field], english, reading, swapped);
      return false;
    }
  }
  return true;
}

}  // namespace

namespace {

// A 1970 point as given that lies outside its zone's extents.
bool Source1970Refused(const WorkingSettings& w, double x, double y) {
  if (w.source.system != CS_1970) return false;
  if (w.source.swap) std::swap(x, y);
  return !In1970ZoneExtents(w.source.zone, x + w.source.offsetX, y + w.source.offsetY);
}

// The 1970 zone a point failed: the source's when the point as given lies
// outside its zone's extents, else the target's (NO_VALUE when neither side is 1970).
int Failed1970Zone(const WorkingSettings& w, double x, double y, int foundZone) {
  if (Source1970Refused(w, x, y)) return w.source.zone;
  if (w.target.system != CS_1970) return NO_VALUE;
  return w.target.zone == NO_VALUE ? foundZone : w.target.zone;
}

}  // namespace

SinglePointResult TransformSinglePoint(COrbiqViewCore& v, const CPlainString& xText, const CPlainString& yText,
                                       const CPlainString& hText, int english) {
  const WorkingSettings& w = v.Settings();
  SinglePointResult r;
  const CPlainString texts[3] = {xText, yText, hText};
  double values[3] = {0, 0, 0};
  if (!ReadPointFields(texts, w.source.type, w.source.angleFormat, values, &r, english, w.source.swap != 0)) return r;
  double x = values[0], y = values[1], h = values[2];
  // Zero is the engine's "no height"; the third value of a geocentric side
  // is Z and always counts, and towards one a height of 0 is a height.
  const bool heightGiven = h != kNoHeight && (h != 0.0 || w.source.type == CT_XYZ || w.target.type == CT_XYZ);
  r.inputSheet =
      GetMapSheet(w.source.system, w.source.type, w.source.zoneWidth, w.source.zone, kSheetScale, x, y, h, 3);
  MovedPoint moved;
  r.code = v.TransformPointWithSettings(&x, &y, &h, CPlainString(""), &moved);
  r.heightGiven = heightGiven;
  r.zone1970 = r.code == PR_1970_OUTSIDE_BOX ? Failed1970Zone(w, values[0], values[1], v.FoundZone()) : NO_VALUE;
  r.status = SinglePointStatus(r.code, heightGiven, english, r.zone1970);
  if (r.code != PR_DONE && r.code != PR_NO_UNDULATION) {
    for (CPlainString& out : r.output) out = T(kx::TextId::Error, english);
    const bool inputRefused = r.code == PR_OUTSIDE || r.code == PR_NOT_AN_ANGLE ||
                              (r.code == PR_1970_OUTSIDE_BOX && Source1970Refused(w, values[0], values[1]));
    if (inputRefused || r.inputSheet.IsEmpty()) r.inputSheet = "-";
    r.outputSheet = "-";
    return r;
  }
  r.heightConverted = r.code == PR_DONE && heightGiven;
  r.output[0] = CoordinateText(x, w.target.type, w.target.angleFormat, w.decimals);
  r.output[1] = CoordinateText(y, w.target.type, w.target.angleFormat, w.decimals);
  if (r.heightConverted) r.output[2] = Fixed(h, OutputHeightDecimals(w.decimals, w.target.type));
  // The sheet of the point as the engine left it, in the zone it went to
  // (the chosen one unless it was automatic).
  r.outputSheet = GetMapSheet(w.target.system, w.target.type, w.target.zoneWidth, v.FoundZone(), kSheetScale, moved.x,
                              moved.y, h, 3);
  return r;
}

KbdPointResult TransformKbdPoint(COrbiqViewCore& v, const CPlainString& xText, const CPlainString& yText,
                                 const CPlainString& hText, int english) {
  const WorkingSettings& w = v.Settings();
  KbdPointResult r;
  // A geographic source is read as degree texts whatever its angle format.
  const int format = w.source.type == CT_BL ? AF_DMS_SYMBOLS : w.source.angleFormat;
  const CPlainString texts[3] = {xText, yText, hText};
  double values[3] = {0, 0, 0};
  // The keyboard entry's labels do not follow the swap.
  if (!ReadPointFields(texts, w.source.type, format, values, &r, english, false)) return r;
  double x = values[0], y = values[1], h = values[2];
  MovedPoint moved;
  r.code = v.TransformPointWithSettings(&x, &y, &h, CPlainString(""), &moved);
  if (r.code != 0) {
    for (CPlainString& out : r.output) out = T(kx::TextId::Error, english);
    r.sheet = "-";
    return r;
  }
  r.sheet = GetMapSheet(w.target.system, w.target.type, w.target.zoneWidth, v.FoundZone(), kSheetScale, moved.x,
                        moved.y, h, 2);
  r.output[0] = CoordinateText(x, w.target.type, w.target.angleFormat, w.decimals);
  r.output[1] = CoordinateText(y, w.target.type, w.target.angleFormat, w.decimals);
  if (h != kNoHeight) r.output[2] = Fixed(h, w.target.type == CT_XYZ ? w.decimals : 3);
  return r;
}
