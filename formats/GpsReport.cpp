#include "formats/GpsReport.h"

#include <cmath>

#include "engine/Angles.h"
#include "engine/Types.h"
#include "formats/AshteckParser.h"
#include "formats/MifLibrary.h"
#include "platform/FilePath.h"
#include "platform/TextWriter.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

void AppendValue(CPlainString& line, double v) {
  line.AppendChar('\t');
  if (!AshteckHasValue(v)) {
    line.AppendChar('-');
    return;
  }
  CPlainString s;
  s.Format("%0.3f", v);
  line.Append(s);
}

}  // namespace

double GpsAngleRadians(int degrees, int minutes, double seconds) {
  return (degrees + minutes / 60.0 + seconds / 3600.0) * kPi / 180.0;
}

CPlainString GpsReportLine(const CAshteckPoint& p, double x, double y, double h, int result,
                           const GpsReportRun& run) {
  CPlainString line = p.Name;
  CPlainString s;
  if (result != 0) {
    line.Append("\t-\t-\t-");
  } else {
    if (run.targetType == CT_BL) {
      line.AppendChar('\t');
      line.Append(FormatAngle(x, run.angleFormat, run.decimals));
      line.AppendChar('\t');
      line.Append(FormatAngle(y, run.angleFormat, run.decimals));
    } else {
      s.Format("\t%.*f\t%.*f", run.decimals, x, run.decimals, y);
      line.Append(s);
    }
    if (h == -9999) {
      line.Append("\t-");
    } else {
      s.Format("\t%.3f", h);
      line.Append(s);
    }
  }
  AppendValue(line, p.LatValue);
  AppendValue(line, p.LonValue);
  AppendValue(line, p.HeightValue);
  line.AppendChar('\t');
  line.Append(p.Remark);
  return line;
}

int RunGpsReportFile(const GpsReportRun& run, const CPlainString& input, const CPlainString& output) {
  kx::AtomicFileWriter out;
  if (!out.Open(kx::PathFromText(output.View()))) return 0;
  MifErrorLog log;
  if (run.logging) log.Open(run.logFile, output);

  CAshteckParser parser;
  if (!parser.ReadFile(input)) {
    if (run.message) {
      CPlainString text = (run.english ? CPlainString("Cannot read ") : CPlainString(u8"Не може да се прочете "_cp)) +
                          input;
      if (!parser.ErrorText.IsEmpty()) text = text + ": " + parser.ErrorText;
      run.message(text, run.english ? CPlainString("Kartovex") : CPlainString(u8"Картовекс"_cp));
    }
    return 0;  // the output is discarded with the writer
  }

  long long count = 0;
  for (const CAshteckPoint& p : parser.Points) {
    ++count;
    double x = GpsAngleRadians(p.LatDegrees, p.LatMinutes, p.LatSeconds);
    double y = GpsAngleRadians(p.LonDegrees, p.LonMinutes, p.LonSeconds);
    double h = p.Height;
    int result = run.point ? run.point(&x, &y, &h, run.pointData) : 1;
    if (result != 0 && log.IsOpen()) {
      CPlainString s;
      log.Write("***----------------***\n");
      s.Format("Error in row %lld\n", count);
      log.Write(s);
      log.Write("----------------------\n");
    }
    CPlainString line = GpsReportLine(p, x, y, h, result, run);
    line.AppendChar('\n');
    out.Write(line.View());
  }
  if (!out.Commit()) return 0;
  return 1;
}
