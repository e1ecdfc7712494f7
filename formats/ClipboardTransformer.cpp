#include "formats/ClipboardTransformer.h"

#include <cmath>

#include "engine/Angles.h"
#include "engine/Types.h"
#include "formats/TextFileTransformer.h"
#include "platform/Cp1251.h"
#include "platform/NumberText.h"
#include "platform/Texts.h"
#include "platform/UserLocale.h"

namespace {

constexpr std::string_view kHyphenLine = "-----------------------------------------------\n";
constexpr const char* kRowEnds = "\r\n";  // runs of them hold no rows
constexpr double kMissingHeight = -9999.0;
constexpr int kResultNotCounted = 9;  // a callback result that is no failed row
constexpr int kResultMarked = 17;     // a callback result that adds the "---" column
constexpr int kMaxFailedRows = 10;    // more stop the run
constexpr int kMaxDecimals = 60;      // keeps every fixed text within its buffer

const char* Text(const ClipboardTransformer& t, kx::TextId id) { return kx::Text(id, t.english ? 1 : 0); }

int Decimals(const ClipboardTransformer& t) {
  return t.decimals < 0 ? 0 : (t.decimals > kMaxDecimals ? kMaxDecimals : t.decimals);
}

// A number the transformer wrote, with the user's decimal separator.
void AppendLocal(std::string& s, std::string_view number, const char* separator) {
  for (char c : number) {
    if (c == '.')
      s.append(separator);
    else
      s.push_back(c);
  }
}

// A written coordinate into buf: through the angle format for a geographic
// target, with the decimals that keep the metre precision, fixed decimals
// otherwise; "-" for a rejected point.
std::string_view CoordinateText(char* buf, std::size_t size, const ClipboardTransformer& t, double value, bool failed) {
  if (failed) return "-";
  if (t.targetCoordType == CT_BL) {
    const int decimals = AngleDecimals(Decimals(t), t.outputAngleFormat);
    return std::string_view(buf, FormatAngleTo(buf, size, value, t.outputAngleFormat, decimals));
  }
  return std::string_view(buf, kx::FormatFixed(buf, size, value, Decimals(t)));
}

// ---- the program log ----

int LogText(ClipboardTransformer& t, std::string_view text) { return t.runLog.Write(t.logFlag != 0, t.logPath, text); }

// ---- rows ----

bool ReadQuotedNameRow(ClipboardTransformer& t, std::string_view row, ColumnRowOptions options, bool dms,
                       ColumnRow* out);

// Reads a row trimmed of white space. With names, a name that starts with a
// double quote runs over the tokens up to the first one that ends with a
// double quote, and is the row's text up to its second double quote; the
// tokens inside it count towards the seven after which degree tokens are no
// longer read.
bool ReadRow(ClipboardTransformer& t, std::string_view row, ColumnRow* out) {
  ColumnRowOptions options;
  options.separators = &kClipboardSeparators;
  const bool dms = t.sourceCoordType == CT_BL && t.inputAngleFormat == AF_DMS_SYMBOLS;
  options.degreeUnit = t.sourceCoordType == CT_BL && !dms;
  bool both = false;
  if (!t.rowsHaveNames || row.empty() || row[0] != '"') {
    options.hasName = t.rowsHaveNames != 0;
    options.dmsReading = dms;
    both = ReadColumnRow(row, options, out, &t.scratch);
  } else {
    both = ReadQuotedNameRow(t, row, options, dms, out);
  }
  // A geocentric Z is a coordinate: one that is no finite number is no value.
  if (both && out->hNotFinite && t.sourceCoordType == CT_XYZ) {
    out->brokenField = out->hField;
    both = false;
  }
  return both;
}

bool ReadQuotedNameRow(ClipboardTransformer& t, std::string_view row, ColumnRowOptions options, bool dms,
                       ColumnRow* out) {
  ColumnTokenizer tokens(row, kClipboardSeparators);
  std::string_view token;
  int count = 0;
  while (tokens.Next(&token)) {
    ++count;
    if (token.size() > (count == 1 ? 1u : 0u) && token.back() == '"') break;
  }
  const std::size_t second = row.find('"', 1);
  const std::string_view name = second == std::string_view::npos ? row.substr(0, row.size() - tokens.Remainder().size())
                                                                 : row.substr(0, second + 1);
  options.hasName = false;
  options.dmsReading = dms && count < 7;
  options.fieldBase = count;
  const bool both = ReadColumnRow(tokens.Remainder(), options, out, &t.scratch);
  out->name = name;
  out->nameRead = true;
  return both;
}

// The height the log shows of a point read with heightIn: 0 for none, as
// the engine takes it.
double LoggedHeight(double heightIn, double h) {
  return heightIn == kMissingHeight || !std::isfinite(heightIn) ? 0.0 : h;
}

// The rows are program text.
void LogStart(ClipboardTransformer& t, std::string_view name, double x, double y, double h) {
  if (t.logFlag) t.runLog.PointStart(name, false, x, y, LoggedHeight(h, h));
}

void LogRowError(ClipboardTransformer& t) {
  if (t.logFlag) t.runLog.RowError(t.rowNumber);
}

void LogEnd(ClipboardTransformer& t, std::string_view name, std::string_view xText, std::string_view yText, double h) {
  if (t.logFlag) t.runLog.PointEnd(name, false, xText, yText, false, h, Decimals(t));
}

// A row whose values are no numbers as a whole, or that holds a NUL: "-" in
// the places of its values (an empty line when it has no two), counted and
// named.
void FailRow(ClipboardTransformer& t, const ColumnRow& row, PointWhy why, int field) {
  t.summary.place.AtLine(t.rowNumber, field);
  t.summary.CountFailure(why);
  LogRowError(t);
  std::string& s = t.result;
  if (row.xRead && row.yRead) {
    if (t.rowsHaveNames) {
      s.append(row.name);
      s.push_back('\t');
    }
    s.append(row.hRead ? "-\t-\t-" : "-\t-");
    if (!row.rest.empty()) {
      s.push_back('\t');
      s.append(row.rest);
    }
  }
  s.append("\r\n");
}

// One non-empty row of the run into the result text.
void TransformRow(ClipboardTransformer& t, std::string_view text) {
  std::string& s = t.result;
  ColumnRow row;
  const bool point = ReadRow(t, text, &row);
  if (text.find('\0') != std::string_view::npos) {
    FailRow(t, row, PointWhy::NulByte, 0);
    return;
  }
  if (row.brokenField) {
    FailRow(t, row, row.brokenMarked ? PointWhy::MarkedAngle : PointWhy::NotANumber, row.brokenField);
    return;
  }
  if (!point) {
    if (CountCoordinateNumbers(text, 2) >= 2) t.summary.CountCopiedLine(t.rowNumber);
    s.append("\r\n");  // not a point: an empty line keeps the rows aligned
    return;
  }
  // A point without a height, or with one that is no finite number, goes
  // as it is (no height) and comes back as it was written; it is not converted.
  const double heightIn = !row.hRead ? kMissingHeight : row.hNotFinite ? std::nan("") : row.h;
  double x = row.x, y = row.y, h = heightIn;
  int result = 0;
  if (t.pointCallback) {
    LogStart(t, row.name, x, y, h);
    result = t.pointCallback(&x, &y, &h, t.pointData);
    if (result != 0) {
      if (result != kResultNotCounted) ++t.failedRows;
      LogRowError(t);
    }
  }
  t.summary.place.AtLine(t.rowNumber);
  t.summary.CountPoint(result, heightIn, h, false);
  const bool failed = result != 0;
  const char* separator = kx::UserDecimalSeparator();
  char xBuf[400], yBuf[400];
  const std::string_view xText = CoordinateText(xBuf, sizeof xBuf, t, x, failed);
  const std::string_view yText = CoordinateText(yBuf, sizeof yBuf, t, y, failed);
  if (t.rowsHaveNames) {
    s.append(row.name);
    s.push_back('\t');
  }
  AppendLocal(s, xText, separator);
  s.push_back('\t');
  AppendLocal(s, yText, separator);
  if (row.hRead) {
    s.push_back('\t');
    if (failed || h == kMissingHeight) {
      s.push_back('-');
    } else if (row.hNotFinite && t.targetCoordType != CT_XYZ) {
      s.append(row.hText);
    } else {
      char hBuf[400];
      const int hDecimals = t.targetCoordType == CT_XYZ ? Decimals(t) : 3;
      AppendLocal(s, std::string_view(hBuf, kx::FormatFixed(hBuf, sizeof hBuf, h, hDecimals)), separator);
    }
  }
  if (!row.rest.empty()) {
    s.push_back('\t');
    s.append(row.rest);
  }
  if (result == kResultMarked) s.append("\t---");
  s.append("\r\n");
  LogEnd(t, row.name, xText, yText, LoggedHeight(heightIn, h));
}

}  // namespace

ClipboardTransformer::~ClipboardTransformer() { ClipboardTransformerFree(*this); }

void ClipboardTransformerInit(ClipboardTransformer& t) {
  ClipboardTransformerFree(t);
  t.status = StatusCallbacks();
  t.rowsHaveNames = 0;
  t.sourceCoordType = t.targetCoordType = 0;
  t.inputAngleFormat = t.outputAngleFormat = 0;
  t.decimals = 3;
  t.logFlag = 0;
  t.english = 1;
  t.pointCallback = nullptr;
  t.pointData = nullptr;
  t.rowNumber = t.failedRows = 0;
  t.summary.Reset();
}

void ClipboardTransformerFree(ClipboardTransformer& t) {
  t.runLog.Close();
  t.logPath.clear();
  t.result = std::string();
  t.line = std::string();
  t.logLine = std::string();
}

void SetStatusCallbacks(ClipboardTransformer& t, StatusBeginFunc begin, StatusStepFunc step, StatusGetTextFunc getText,
                        StatusSetTextFunc setText, StatusEndFunc end) {
  SetStatusCallbacks(t.status, begin, step, getText, setText, end);
}

void SetClipboardPointCallback(ClipboardTransformer& t, TransformPointFunc callback, void* data) {
  t.pointCallback = callback;
  t.pointData = data;
}

int ParseClipboardRow(ClipboardTransformer& t, const CPlainString& rowText, ClipboardRow* out) {
  if (!out) return 0;
  out->Reset();
  out->nameTaken = t.rowsHaveNames ? 0 : 1;
  const std::string_view text = TrimView(rowText.View(), kRowWhiteSpace);
  if (text.empty()) return 0;
  ColumnRow row;
  const bool both = ReadRow(t, text, &row);
  out->x = row.x;
  out->y = row.y;
  out->h = row.h;
  out->xRead = row.xRead;
  out->yRead = row.yRead;
  out->hRead = row.hRead;
  if (row.nameRead) {
    out->nameTaken = 1;
    out->name = CPlainString(row.name);
  }
  out->rest = CPlainString(row.rest);
  return both ? 1 : 0;
}

int TransformClipboardRow(ClipboardTransformer& t, const CPlainString& rowText) {
  ClipboardRow row;
  const int parsed = ParseClipboardRow(t, rowText, &row);
  if (row.xRead && row.yRead && t.pointCallback) {
    double x = row.x, y = row.y, h = row.hRead ? row.h : kMissingHeight;
    if (t.pointCallback(&x, &y, &h, t.pointData) != 0) return 0;
  }
  return parsed;
}

int TransformClipboardRows(ClipboardTransformer& t, CPlainString& text) {
  const std::string_view input = text.View();
  const int high = ProgressHigh(static_cast<long long>(input.size()));
  t.status.CallBegin(0, high);
  t.status.CallStep(0);
  if (t.status.SetText) t.status.SetText(CPlainString(Text(t, kx::TextId::FmtTransformClipboard)));

  t.rowNumber = 0;
  t.failedRows = 0;
  const bool heightsAsked = t.summary.heightsAsked;
  t.summary.Reset();
  t.summary.heightsAsked = heightsAsked;
  t.result.clear();
  t.runLog.Open(t.logFlag != 0, t.logPath, t.english != 0);
  long long counter = 0;
  TokenSplitter rows(input, kRowEnds);
  std::string_view row;
  while (rows.Next(&row)) {
    ++t.rowNumber;
    if (t.failedRows > kMaxFailedRows) {
      t.runLog.Close();
      t.status.CallEnd();
      return 0;
    }
    counter += static_cast<long long>(row.size()) + 1;
    if (counter % 10 == 0) t.status.CallStep(ScaleProgress(counter, static_cast<long long>(input.size())));
    const std::string_view trimmed = TrimView(row, kRowWhiteSpace);
    if (trimmed.empty()) {
      t.result.append("\r\n");
      continue;
    }
    TransformRow(t, trimmed);
  }
  if (t.logFlag) {
    CPlainString counts = RunSummaryText(t.summary, false, t.english ? 1 : 0);
    counts.Append("\n");
    LogText(t, counts.View());
  }
  LogText(t, Text(t, kx::TextId::FmtEndOfTransformation));
  LogText(t, kHyphenLine);
  t.runLog.Close();
  t.status.CallEnd();
  text = CPlainString(std::string_view(t.result));
  return 1;
}

int AppendClipboardLog(ClipboardTransformer& t, const CPlainString& text) { return LogText(t, text.View()); }
