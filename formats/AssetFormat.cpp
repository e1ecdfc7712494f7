#include "formats/AssetFormat.h"

#include <algorithm>
#include <filesystem>

#include "engine/Transform.h"
#include "formats/NumberView.h"
#include "platform/Cp1251.h"
#include "platform/FilePath.h"
#include "platform/NumberText.h"
#include "platform/StdioFileEx.h"
#include "platform/Texts.h"

namespace {

constexpr std::string_view kBlanks = " \t";

void AppendFixed(std::string& s, double value, int decimals) {
  char buf[400];
  s.append(buf, kx::FormatFixed(buf, sizeof buf, value, std::clamp(decimals, 0, 60)));
}

}  // namespace

AssetLine ReadAssetLine(std::string_view line, double* first, double* second) {
  const std::string_view text = TrimView(line, kRowWhiteSpace);
  const std::size_t gap = text.find_first_of(kBlanks);
  if (gap == std::string_view::npos) return AssetLine::Text;
  const std::string_view a = text.substr(0, gap);
  const std::string_view b = TrimView(text.substr(gap), kBlanks);
  if (b.find_first_of(kBlanks) != std::string_view::npos) return AssetLine::Text;
  if (!kx::StartsWithDigit(a) || !kx::StartsWithDigit(b)) return AssetLine::Text;
  double va = 0, vb = 0;
  const bool wholeA = kx::WholeFinite(a, &va), wholeB = kx::WholeFinite(b, &vb);
  if (!wholeA || !wholeB) {
    // Two values, one not wholly a number: a malformed point, unless both are
    // dates, times or versions ("12.05.2024 08:15").
    PointValues values;
    values.Add(wholeA ? NumberReading::Whole : NumberReading::Broken, a, 1);
    values.Add(wholeB ? NumberReading::Whole : NumberReading::Broken, b, 2);
    return values.Malformed() ? AssetLine::BadNumber : AssetLine::Text;
  }
  *first = va;
  *second = vb;
  return AssetLine::Point;
}

bool ReadAssetPoint(std::string_view line, double* first, double* second, std::string* /*scratch*/) {
  return ReadAssetLine(line, first, second) == AssetLine::Point;
}

std::string AssetExtentLine(const CPlainString& outputPath, double minFirst, double maxFirst, double minSecond,
                            double maxSecond, int decimals) {
  const std::string_view path = outputPath.View();
  std::string_view fileName = path;
  const std::size_t slash = fileName.find_last_of("\\/");
  if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
  const std::size_t dot = fileName.rfind('.');
  const std::string_view name = dot == std::string_view::npos ? std::string_view() : fileName.substr(0, dot);

  std::string s(path);
  for (double v : {minFirst, maxFirst, minSecond, maxSecond}) {
    s.push_back(' ');
    AppendFixed(s, v, decimals);
  }
  s.push_back(' ');
  s.append(name);
  s.append("\r\n");
  return s;
}

int AppendAssetExtent(const CPlainString& outputPath, double minFirst, double maxFirst, double minSecond,
                      double maxSecond) {
  if (outputPath.IsEmpty()) return 5;
  kx::TextModeWriter out;
  if (!out.Open(kx::PathFromText(outputPath.View()), true)) return 5;
  const bool written = out.WriteRaw(AssetExtentLine(outputPath, minFirst, maxFirst, minSecond, maxSecond));
  return out.Close() && written ? 0 : 5;
}

CASSETFormat::~CASSETFormat() = default;

void CASSETFormat::SetStatusCallbacks(StatusBeginFunc begin, StatusStepFunc step, StatusGetTextFunc getText,
                                      StatusSetTextFunc setText, StatusEndFunc end) {
  ::SetStatusCallbacks(status_, begin, step, getText, setText, end);
}

void CASSETFormat::LogRowError() {
  if (!logging || logFailed_) return;
  if (!log_.IsOpen()) {
    if (logFile.empty() || !log_.Open(logFile, true)) {
      logFailed_ = true;
      return;
    }
  }
  char buf[32];
  outLine_.assign(kx::Text(kx::TextId::FmtErrorInRow, english));
  outLine_.append(buf, kx::FormatFixed(buf, sizeof buf, static_cast<double>(lineCount), 0));
  outLine_.push_back('\n');
  log_.Write(outLine_);
}

bool CASSETFormat::TransformFile(const CPlainString& inputPath, const CPlainString& outputPath, int flag) {
  return TransformFile(kx::PathFromText(inputPath.View()), kx::PathFromText(outputPath.View()), flag);
}

bool CASSETFormat::TransformFile(const std::filesystem::path& inputPath, const std::filesystem::path& outputPath,
                                 int flag) {
  CStdioFileEx in;
  if (!in.Open(inputPath, CStdioFileEx::modeRead | CStdioFileEx::typeText)) return false;
  kx::AtomicFileWriter out;
  if (!out.Open(outputPath)) return false;
  // The output keeps the input's UTF-8 mark; a UTF-16 input is read as code
  // page 1251 text and written so.
  if (in.HasUtf8Mark()) out.WriteRaw("\xEF\xBB\xBF");

  runFlag = flag;
  lineCount = pointCount = failedCount = 0;
  hasExtent = false;
  minFirst = maxFirst = minSecond = maxSecond = 0;
  logFailed_ = false;

  while (in.ReadString(line_)) {
    ++lineCount;
    double first = 0, second = 0;
    const AssetLine kind = ReadAssetLine(line_, &first, &second);
    if (kind == AssetLine::Text) {
      out.WriteRaw(line_);
      out.WriteRaw("\r\n");
      continue;
    }
    ++pointCount;
    if (kind == AssetLine::BadNumber) {
      // Never a point from the number at a piece's start: kept as read, failed.
      if (summary) {
        summary->place.AtLine(lineCount);
        summary->CountFailure(PointWhy::NotANumber);
      }
      ++failedCount;
      LogRowError();
      out.WriteRaw(line_);
      out.WriteRaw("\r\n");
      continue;
    }
    // Easting first in the file; the callback takes the northing as x.
    double x = second, y = first, h = kNoHeight;  // ASSET files carry no heights
    const int result = pointCallback_ ? pointCallback_(&x, &y, &h, pointData_) : 0;
    if (summary) {
      // ASSET files carry no heights: the points alone are counted.
      summary->place.AtLine(lineCount);
      if (result == 0)
        ++summary->pointsTransformed;
      else
        summary->CountFailure(WhyOfResult(result));
    }
    if (result != 0) {
      ++failedCount;
      LogRowError();
      out.WriteRaw(line_);
      out.WriteRaw("\r\n");
      continue;
    }
    first = y;
    second = x;
    outLine_.clear();
    AppendFixed(outLine_, first, decimals);
    outLine_.push_back(' ');
    AppendFixed(outLine_, second, decimals);
    outLine_.append("\r\n");
    out.WriteRaw(outLine_);
    if (!hasExtent) {
      minFirst = maxFirst = first;
      minSecond = maxSecond = second;
      hasExtent = true;
    } else {
      minFirst = std::min(minFirst, first);
      maxFirst = std::max(maxFirst, first);
      minSecond = std::min(minSecond, second);
      maxSecond = std::max(maxSecond, second);
    }
  }
  in.Close();
  log_.Close();
  if (hasExtent)
    out.WriteRaw(AssetExtentLine(CPlainString(kx::TextFromPath(outputPath)), minFirst, maxFirst, minSecond, maxSecond,
                                 decimals));
  return out.Commit();
}
