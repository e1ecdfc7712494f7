#include "formats/GpsReport.h"

#include <cmath>
#include <string>

#include "engine/Angles.h"
#include "engine/Types.h"
#include "formats/AshteckParser.h"
#include "formats/MifLibrary.h"
#include "formats/PointCallback.h"
#include "formats/TextFileTransformer.h"
#include "platform/Cp1251.h"
#include "platform/FilePath.h"
#include "platform/Texts.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Why a row that cannot be read whole fails: minutes or seconds of 60 or
// more when nothing else of it is wrong.
PointWhy UnreadWhy(const CAshteckPoint& p) {
  const bool sixty = (!p.LatRead && p.LatSixty) || (!p.LonRead && p.LonSixty);
  const bool lat = p.LatRead || p.LatSixty, lon = p.LonRead || p.LonSixty;
  return sixty && lat && lon && p.HeightRead ? PointWhy::MinutesSeconds60 : PointWhy::NotANumber;
}

CPlainString ValueText(double v) {
  if (!AshteckHasValue(v)) return CPlainString("-");
  CPlainString s;
  s.Format("%0.3f", v);
  return s;
}

}  // namespace

double GpsAngleRadians(int degrees, int minutes, double seconds) {
  return (degrees + minutes / 60.0 + seconds / 3600.0) * kPi / 180.0;
}

void GpsReportColumns(const CAshteckPoint& p, double x, double y, double h, int result, const GpsReportRun& run,
                      CPlainString columns[kGpsReportColumns]) {
  // "Control Points" and "Logged Points" rows often leave the name column
  // empty and name the point by its label.
  if (!p.Name.IsEmpty())
    columns[0] = p.Name;
  else if (!p.Label.IsEmpty())
    columns[0] = p.Label;
  else
    columns[0].Format("%d", p.Number);
  // Without an undulation the height could not be converted; the position stands.
  if (result != PR_DONE && result != PR_NO_UNDULATION) {
    columns[1] = columns[2] = columns[3] = CPlainString("-");
  } else {
    if (run.targetType == CT_BL) {
      // Degrees keep the precision the decimals give metres.
      const int decimals = AngleDecimals(run.decimals, run.angleFormat);
      columns[1] = FormatAngle(x, run.angleFormat, decimals);
      columns[2] = FormatAngle(y, run.angleFormat, decimals);
    } else {
      columns[1].Format("%.*f", run.decimals, x);
      columns[2].Format("%.*f", run.decimals, y);
    }
    if (result == PR_NO_UNDULATION || h == kNoHeight) {
      columns[3] = CPlainString("-");
    } else {
      columns[3].Format("%.3f", h);
    }
  }
  columns[4] = ValueText(p.LatValue);
  columns[5] = ValueText(p.LonValue);
  columns[6] = ValueText(p.HeightValue);
  columns[7] = p.Remark;
}

int RunGpsReportFile(const GpsReportRun& run, const std::filesystem::path& input, const std::filesystem::path& output) {
  TextFileTransformer writer;
  TextFileTransformerInit(writer);
  if (!OpenReportFile(writer, output)) {
    TextFileTransformerFree(writer);
    return 0;
  }
  MifErrorLog log;
  if (run.logging) log.Open(run.logFile, output);

  CAshteckParser parser;
  if (!parser.ReadFile(input)) {
    if (run.message) {
      std::string text = kx::Cp1251ToUtf8(kx::Text(kx::TextId::FmtCannotRead, run.english)) + input.string();
      if (!parser.ErrorText.IsEmpty()) text += ": " + kx::Cp1251ToUtf8(parser.ErrorText.View());
      run.message(text, CPlainString(kx::Text(kx::TextId::AppCaption, run.english)));
    }
    TextFileTransformerFree(writer);  // the report is discarded: the output stays as it was
    return 0;
  }

  if (parser.CutOff && run.summary) run.summary->cutShort = true;
  long long count = 0;
  CPlainString c[kGpsReportColumns];
  for (const CAshteckPoint& p : parser.Points) {
    ++count;
    // S and W are negative: such a point fails outside the source's area.
    double x = GpsAngleRadians(p.LatDegrees, p.LatMinutes, p.LatSeconds) * (p.LatSouth ? -1 : 1);
    double y = GpsAngleRadians(p.LonDegrees, p.LonMinutes, p.LonSeconds) * (p.LonWest ? -1 : 1);
    double h = p.Height;
    if (run.summary) run.summary->place.AtLine(p.Line);
    int result = 1;
    if (!p.LatRead || !p.LonRead || !p.HeightRead) {
      // A row that cannot be read whole fails: never a point from part of it.
      x = y = h = -1;
      if (run.summary) run.summary->CountFailure(UnreadWhy(p));
    } else if (!p.HasHeight || !p.HeightFinite) {
      // The position moves without a height ("-"); when heights are asked
      // for, the height is not converted.
      h = kNoHeight;
      result = run.point ? run.point(&x, &y, &h, run.pointData) : 1;
      if (result == PR_DONE && run.summary && run.summary->heightsAsked) run.summary->CountAbsentAsNotConverted();
      h = kNoHeight;
    } else {
      result = run.point ? run.point(&x, &y, &h, run.pointData) : 1;
    }
    if (result != 0 && log.IsOpen()) {
      CPlainString s;
      log.Write("***----------------***\n");
      s.Format("Error in row %lld\n", count);
      log.Write(s);
      log.Write("----------------------\n");
    }
    GpsReportColumns(p, x, y, h, result, run, c);
    WriteReportLine(writer, {c[0].View(), c[1].View(), c[2].View(), c[3].View(), c[4].View(), c[5].View(), c[6].View(),
                             c[7].View()});
  }
  bool written = CloseReportFile(writer);
  TextFileTransformerFree(writer);
  return written ? 1 : 0;
}
