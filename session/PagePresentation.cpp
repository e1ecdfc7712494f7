#include "session/PagePresentation.h"

#include <algorithm>

#include "engine/Angles.h"
#include "engine/MapSheet.h"
#include "engine/Types.h"
#include "engine/Vocabulary.h"
#include "platform/NumberText.h"
#include "platform/Texts.h"
#include "session/ViewCore.h"

namespace {

constexpr const char* kBlanks = " \t\r\n";
constexpr int kSheetScale = 24;  // 1:5000

CPlainString T(kx::TextId id, int english) { return CPlainString(kx::Text(id, english)); }

CPlainString SystemName(int system, int english) {
  return system >= 1000 ? CPlainString("") : CoordSystemLongName(system, english);
}

CPlainString Fixed(double value, int decimals) { return CPlainString(kx::FixedText(value, decimals)); }

// X or Y of a point as the output shows it.
CPlainString CoordinateText(double value, int coordType, int angleFormat, int decimals) {
  if (coordType == CT_BL) return FormatAngle(value, angleFormat, decimals);
  return Fixed(value, decimals);
}

}  // namespace

std::vector<SettingsGridRow> SettingsGridRows(const COrbiqViewCore& v, int useDefinedFormat, int english) {
  std::vector<SettingsGridRow> rows;
  rows.push_back({T(kx::TextId::PageRowCoordSystem, english), SystemName(v.SourceSystem, english),
                  SystemName(v.TargetSystem, english)});
  rows.push_back({T(kx::TextId::PageRowEllipsoid, english), TranslateEllipsoidName(v.SourceEllipsoid, english),
                  TranslateEllipsoidName(v.TargetEllipsoid, english)});
  rows.push_back({T(kx::TextId::PageRowZoneWidth, english), ZoneWidthName(v.SourceZoneWidth, english),
                  ZoneWidthName(v.TargetZoneWidth, english)});
  rows.push_back({T(kx::TextId::PageRowZone, english), FormatAutoInt(v.SourceZone, english),
                  FormatAutoInt(v.TargetZone, english)});
  rows.push_back({T(kx::TextId::PageRowCoordType, english), CoordTypeName(v.SourceType, english),
                  CoordTypeName(v.TargetType, english)});
  rows.push_back({T(kx::TextId::PageRowHeightSystem, english), HeightSystemName(v.SourceHeightSystem, english),
                  HeightSystemName(v.TargetHeightSystem, english)});
  rows.push_back({T(kx::TextId::PageRowAngleFormat, english), AngleFormatName(v.SourceAngleFormat, english),
                  AngleFormatName(v.TargetAngleFormat, english)});
  const CPlainString format =
      FileFormatName(v.InputFormat) +
      T(useDefinedFormat ? kx::TextId::PageFormatUserDefined : kx::TextId::PageFormatDefault, english);
  rows.push_back({T(kx::TextId::PageRowFileFormat, english), format, format});
  return rows;
}

bool PointFieldLabels(int coordType, const char* labels[3], int english) {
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
    default:
      return false;
  }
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

SinglePointResult TransformSinglePoint(COrbiqViewCore& v, const CPlainString& xText, const CPlainString& yText,
                                       const CPlainString& hText, int english) {
  SinglePointResult r;
  double x = 0, y = 0, h = 0;
  if (!ReadCoordinateText(xText, v.SourceType, v.SourceAngleFormat, &x)) {
    r.missing = 0;
    return r;
  }
  if (!ReadCoordinateText(yText, v.SourceType, v.SourceAngleFormat, &y)) {
    r.missing = 1;
    return r;
  }
  ReadCoordinateText(hText, -1, 0, &h);
  r.inputSheet = GetMapSheet(v.SourceSystem, v.SourceType, v.SourceZoneWidth, v.SourceZone, kSheetScale, x, y, h, 3);
  r.code = v.TransformPointWithSettings(&x, &y, &h, CPlainString(""));
  if (r.code != 0) {
    for (CPlainString& out : r.output) out = T(kx::TextId::Error, english);
    return r;
  }
  r.output[0] = CoordinateText(x, v.TargetType, v.TargetAngleFormat, v.Decimals);
  r.output[1] = CoordinateText(y, v.TargetType, v.TargetAngleFormat, v.Decimals);
  r.output[2] = Fixed(h, OutputHeightDecimals(v.Decimals, v.TargetType));
  double sx = x, sy = y;
  if (v.TargetType == CT_BL) {
    sx = AngleToRadians(x, v.TargetAngleFormat);
    sy = AngleToRadians(y, v.TargetAngleFormat);
  }
  // The zone the point went to (the chosen one unless it was automatic).
  r.outputSheet = GetMapSheet(v.TargetSystem, v.TargetType, v.TargetZoneWidth, v.FoundZone, kSheetScale, sx, sy, h, 3);
  return r;
}

KbdPointResult TransformKbdPoint(COrbiqViewCore& v, const CPlainString& xText, const CPlainString& yText,
                                 const CPlainString& hText, int english) {
  KbdPointResult r;
  // A geographic source is read as degree texts whatever its angle format.
  const int format = v.SourceType == CT_BL ? AF_DMS_SYMBOLS : v.SourceAngleFormat;
  double x = 0, y = 0, h = 0;
  if (!ReadCoordinateText(xText, v.SourceType, format, &x)) {
    r.missing = 0;
    return r;
  }
  if (!ReadCoordinateText(yText, v.SourceType, format, &y)) {
    r.missing = 1;
    return r;
  }
  ReadCoordinateText(hText, -1, 0, &h);
  r.code = v.TransformPointWithSettings(&x, &y, &h, CPlainString(""));
  if (r.code != 0) {
    for (CPlainString& out : r.output) out = T(kx::TextId::Error, english);
    r.sheet = "-";
    return r;
  }
  double sx = x, sy = y;
  if (v.TargetType == CT_BL) {
    sx = AngleToRadians(x, v.TargetAngleFormat);
    sy = AngleToRadians(y, v.TargetAngleFormat);
  }
  r.sheet = GetMapSheet(v.TargetSystem, v.TargetType, v.TargetZoneWidth, v.FoundZone, kSheetScale, sx, sy, h, 2);
  r.output[0] = CoordinateText(x, v.TargetType, v.TargetAngleFormat, v.Decimals);
  r.output[1] = CoordinateText(y, v.TargetType, v.TargetAngleFormat, v.Decimals);
  r.output[2] = Fixed(h, v.TargetType == CT_XYZ ? v.Decimals : 3);
  return r;
}
