#include "formats/TextFileTransformer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/Angles.h"
#include "engine/Types.h"
#include "platform/Cp1251.h"
#include "platform/FastNumbers.h"
#include "platform/FilePath.h"
#include "platform/NumberText.h"
#include "platform/Texts.h"

namespace {

constexpr std::string_view kHyphenLine = "-----------------------------------------------\n";
constexpr double kMissingHeight = -9999.0;
constexpr int kResultMarked = 17;  // a callback result that adds the "---" column
constexpr int kMaxDecimals = 60;   // keeps every fixed text within its buffer

// ---- allocation-free text building ----

// A row built in place in a string kept by the run: the string only grows
// (and only when a row is longer than every row before), and the row is the
// first length() bytes of it.
class RowBuilder {
 public:
  // A row that starts as the first `length` bytes of the string.
  explicit RowBuilder(std::string& storage, std::size_t length = 0) : s_(storage), length_(length) {}
  std::size_t length() const { return length_; }
  std::string_view View() const { return std::string_view(s_.data(), length_); }
  std::string_view View(std::size_t from, std::size_t to) const {
    return std::string_view(s_.data() + from, to - from);
  }

  void Append(std::string_view text) {
    char* at = Room(text.size());
    if (!text.empty()) std::memcpy(at, text.data(), text.size());
    length_ += text.size();
  }
  void Append(char c) {
    *Room(1) = c;
    ++length_;
  }
  // "%.*f" of the value.
  void AppendFixed(double value, int decimals) {
    constexpr std::size_t kRoom = 400;
    if (decimals > kMaxDecimals) decimals = kMaxDecimals;
    char* at = Room(kRoom);
    std::size_t n = kx::FormatFixedShort(at, kRoom, value, decimals);
    if (n == 0) n = kx::FormatFixed(at, kRoom, value, decimals);
    length_ += n;
  }
  // A geographic value in an angle format; its signs (the degree sign) in
  // UTF-8 when the file is UTF-8.
  void AppendAngle(double value, int format, int decimals, bool utf8) {
    constexpr std::size_t kRoom = 400;
    char* at = Room(3 * kRoom);  // room for every byte widened to three
    const std::size_t n = FormatAngleTo(at, kRoom, value, format, decimals > kMaxDecimals ? kMaxDecimals : decimals);
    if (!utf8) {
      length_ += n;
      return;
    }
    // Each byte above ASCII becomes two or three: widen from the back.
    std::size_t wide = n;
    for (std::size_t i = 0; i < n; ++i)
      if (static_cast<unsigned char>(at[i]) >= 0x80) wide += Utf8Length(at[i]) - 1;
    for (std::size_t i = n, o = wide; i-- > 0;) {
      const unsigned char c = static_cast<unsigned char>(at[i]);
      if (c < 0x80) {
        at[--o] = static_cast<char>(c);
        continue;
      }
      char bytes[3];
      const std::size_t k = EncodeUtf8(c, bytes);
      o -= k;
      std::memcpy(at + o, bytes, k);
    }
    length_ += wide;
  }
  // Code page 1251 text, in UTF-8 when the file is UTF-8.
  void AppendText(std::string_view text, bool utf8) {
    if (!utf8) {
      Append(text);
      return;
    }
    for (char c : text) {
      if (static_cast<unsigned char>(c) < 0x80) {
        Append(c);
        continue;
      }
      char bytes[3];
      Append(std::string_view(bytes, EncodeUtf8(static_cast<unsigned char>(c), bytes)));
    }
  }

  // The UTF-8 form of a code page 1251 byte above ASCII.
  static std::size_t EncodeUtf8(unsigned char c, char* out) {
    char32_t u = kx::Cp1251ToUnicode(c);
    if (u == 0) u = 0xFFFD;  // the one unassigned byte
    if (u < 0x800) {
      out[0] = static_cast<char>(0xC0 | (u >> 6));
      out[1] = static_cast<char>(0x80 | (u & 0x3F));
      return 2;
    }
    out[0] = static_cast<char>(0xE0 | (u >> 12));
    out[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (u & 0x3F));
    return 3;
  }
  static std::size_t Utf8Length(char c) {
    char bytes[3];
    return EncodeUtf8(static_cast<unsigned char>(c), bytes);
  }

 private:
  // At least `bytes` free bytes after the row; their address.
  char* Room(std::size_t bytes) {
    if (s_.size() - length_ < bytes) [[unlikely]]
      Grow(bytes);
    return s_.data() + length_;
  }
  [[gnu::noinline]] void Grow(std::size_t bytes) { s_.resize(std::max(2 * s_.size(), length_ + bytes + 256)); }
  std::string& s_;
  std::size_t length_ = 0;
};

// A written coordinate: "-" for a rejected point, through the angle format
// for a geographic target, fixed decimals otherwise.
void AppendCoordinate(RowBuilder& s, const TextFileTransformer& t, double value, bool failed) {
  if (failed)
    s.Append('-');
  else if (t.settings.targetCoordType == CT_BL)
    s.AppendAngle(value, t.settings.outputAngleFormat, t.angleDecimals, t.utf8Input);
  else
    s.AppendFixed(value, t.settings.decimals);
}

// The height the program log shows of a point read with heightIn: 0 for
// none, as the engine takes it.
double LoggedHeight(double heightIn, double h) {
  return heightIn == kMissingHeight || !std::isfinite(heightIn) ? 0.0 : h;
}

// A written height: "-" for a missing one, the decimals for a geocentric
// target, millimetres otherwise.
void AppendHeight(RowBuilder& s, const TextFileTransformer& t, double h, bool failed) {
  if (failed || h == kMissingHeight)
    s.Append('-');
  else
    s.AppendFixed(h, t.settings.targetCoordType == CT_XYZ ? t.settings.decimals : 3);
}

void AppendInt(std::string& s, long long value) {
  char buf[32];
  s.append(buf, kx::FormatFixed(buf, sizeof buf, static_cast<double>(value), 0));
}

const char* Text(const TextFileTransformer& t, kx::TextId id) { return kx::Text(id, t.settings.english ? 1 : 0); }

// ---- the program log ----

int LogText(TextFileTransformer& t, std::string_view text) {
  return t.runLog.Write(t.settings.logging, t.settings.logFile, text);
}

void LogRowError(TextFileTransformer& t) {
  if (t.settings.logging) t.runLog.RowError(t.result.rowCount);
}

// ---- progress ----

class Progress {
 public:
  Progress(TextFileTransformer& t, long long length) : t_(t), length_(length) {
    t_.status.CallBegin(0, ProgressHigh(length));
    t_.status.CallStep(0);
    next_ = Now() + t_.progressInterval;
  }
  // After a line: a step when the interval has passed since the last one.
  void Tick(const CStdioFileEx& in) {
    if (!t_.status.Step) return;
    if (t_.progressInterval.count() > 0 && (++lines_ & 15u) != 0) return;
    const auto now = Now();
    if (now < next_) return;
    next_ = now + t_.progressInterval;
    last_ = ScaleProgress(in.GetPosition(), length_);
    t_.status.CallStep(last_);
  }
  // The whole file was read: the bar shows its end before it goes.
  void Finish(const CStdioFileEx& in) {
    const int end = ScaleProgress(in.GetPosition(), length_);
    if (end != last_) t_.status.CallStep(end);
  }

 private:
  std::chrono::steady_clock::time_point Now() const { return t_.clock ? t_.clock() : std::chrono::steady_clock::now(); }
  TextFileTransformer& t_;
  long long length_;
  unsigned lines_ = 0;
  int last_ = 0;
  std::chrono::steady_clock::time_point next_;
};

// ---- how the lines of a free-column file are laid out ----

// The lines read, at most, to tell the layout, and the points among them
// that settle it.
constexpr long long kLayoutLines = 10000;
constexpr int kLayoutPoints = 100;

bool InSourceArea(const TextFileTransformer& t, const ColumnRow& row) {
  const double h = row.hRead && !row.hNotFinite ? row.h : 0.0;
  return t.sourceArea(row.x, row.y, h, t.sourceAreaData);
}

// Whether the lines of the file begin with a point name, read from its first
// lines. They do, unless the source system's area says otherwise: lines of numbers whose first number is a coordinate
// ("4720000.1 450000.4 512.3", a point and its height) have more points in
// the area read without a name than with one ("1001 4719950.0 450010.0" is
// a name and a point).
bool LinesHaveNames(TextFileTransformer& t, CStdioFileEx& in) {
  ColumnRowOptions named;
  named.dmsReading = t.settings.sourceCoordType == CT_BL && t.settings.inputAngleFormat == AF_DMS_SYMBOLS;
  named.degreeUnit = t.settings.sourceCoordType == CT_BL && !named.dmsReading;
  ColumnRowOptions unnamed = named;
  unnamed.hasName = false;
  long long lines = 0;
  int points = 0, inNamed = 0, inUnnamed = 0;
  std::string_view line;
  ColumnRow row;
  while (points < kLayoutPoints && lines < kLayoutLines && in.ReadLine(&line)) {
    ++lines;
    const std::string_view trimmed = TrimView(line, kRowWhiteSpace);
    named.utf8 = unnamed.utf8 = in.IsUtf8Text() || IsMultibyteUtf8(trimmed);
    bool point = false;
    if (ReadColumnRow(trimmed, named, &row, &t.scratch)) {
      point = true;
      inNamed += InSourceArea(t, row);
    }
    if (StartsWithNumberText(trimmed) && ReadColumnRow(trimmed, unnamed, &row, &t.scratch)) {
      point = true;
      inUnnamed += InSourceArea(t, row);
    }
    points += point;
  }
  return inUnnamed <= inNamed;
}

// ---- the run frame ----

using LineReader = void (*)(TextFileTransformer& t, CStdioFileEx& out);

bool RunFile(TextFileTransformer& t, const std::filesystem::path& input, const std::filesystem::path& output,
             LineReader readLine, bool columns) {
  // A run starts from nothing counted; whether heights are asked is the driver's.
  const bool heightsAsked = t.result.heightsAsked;
  t.result = TextFileResult();
  t.result.heightsAsked = heightsAsked;
  CStdioFileEx in;
  // UTF-16 lines come as UTF-8, nothing lost; a NUL stays in its line, which
  // then fails.
  if (!in.Open(input, CStdioFileEx::modeRead | CStdioFileEx::typeText | CStdioFileEx::modeReadUtf8 |
                          CStdioFileEx::modeKeepNul)) {
    t.result.failure = RunReason::CannotOpenInput;
    return false;
  }
  // Many NUL bytes in a file that is no UTF-16: not a text file at all.
  if (in.LooksBinary()) {
    t.result.failure = RunReason::BinaryInput;
    return false;
  }
  // Free columns: the first lines tell whether they begin with a name, and
  // the file is read from its start again.
  t.linesNamed = true;
  if (columns && t.sourceArea) {
    t.linesNamed = LinesHaveNames(t, in);
    if (in.Seek(0, SEEK_SET) != 0) {
      t.result.failure = RunReason::CannotOpenInput;
      return false;
    }
  }
  t.result.linesNamed = t.linesNamed;
  kx::AtomicFile target;
  if (!target.Create(output)) {
    t.result.failure = RunReason::CannotCreateOutput;
    return false;
  }
  unsigned flags = CStdioFileEx::modeCreate | CStdioFileEx::typeText | CStdioFileEx::modeWrite;
  // The output keeps the input's encoding: a UTF-8 mark, or UTF-16 (with
  // its mark) written from the UTF-8 lines.
  if (in.HasUtf8Mark()) flags |= CStdioFileEx::modeWriteUtf8Mark;
  if (in.IsUnicode()) flags |= CStdioFileEx::modeWriteUnicode | CStdioFileEx::modeWriteFromUtf8;
  t.result.outputEncoding = in.IsUnicode()    ? CStdioFileEx::TE_UTF16
                            : in.IsUtf8Text() ? CStdioFileEx::TE_UTF8
                                              : CStdioFileEx::TE_NONE;
  CStdioFileEx out;
  if (!out.Open(target.TempPath(), flags)) {
    t.result.failure = RunReason::CannotCreateOutput;
    return false;
  }
  if (in.HasUtf8Mark() || in.IsUnicode()) out.WriteString("");

  // Text added to a UTF-8 file (the degree sign of an angle, a map sheet's
  // letters) is written in UTF-8 too.
  t.utf8Input = in.IsUtf8Text();
  t.angleDecimals = AngleDecimals(t.settings.decimals, t.settings.outputAngleFormat);
  t.logLine.reserve(256);
  t.outLine.reserve(256);
  std::error_code ec;
  const auto size = std::filesystem::file_size(input, ec);
  Progress progress(t, ec ? 0 : static_cast<long long>(size));
  // The names as the status line and the log show them.
  const std::string inputPath = kx::TextFromPath(input);
  const std::string outputPath = kx::TextFromPath(output);
  if (t.status.SetText) {
    CPlainString text;
    text.Format(Text(t, kx::TextId::FmtTransformFile), inputPath.c_str());
    t.status.SetText(text);
  }
  t.runLog.Open(t.settings.logging, t.settings.logFile, t.settings.english);
  if (t.settings.logging) {
    LogText(t, kHyphenLine);
    CPlainString text;
    text.Format(Text(t, kx::TextId::FmtTransformTextFileInFile), inputPath.c_str(), in.GetEncodingName(),
                outputPath.c_str());
    LogText(t, text.View());
  }

  while (in.ReadLine(&t.line)) {
    ++t.result.rowCount;
    readLine(t, out);
    progress.Tick(in);
  }
  progress.Finish(in);

  in.Close();
  bool written = out.Close();
  std::error_code writeError = out.WriteError();
  if (written && !target.Commit(&writeError)) written = false;
  if (!written) {
    RunSummary why;
    why.SetWriteError(writeError);
    t.result.failure = why.reason;
  }
  if (t.settings.logging) {
    CPlainString text;
    if (!written) {
      text.Format(Text(t, kx::TextId::TextErrorWriting), outputPath.c_str());
      LogText(t, text.View());
    }
    if (t.result.heightsNotConverted > 0) {
      text.Format(Text(t, kx::TextId::TextHeightsMissing), t.result.heightsNotConverted);
      LogText(t, text.View());
    }
    LogText(t, Text(t, kx::TextId::FmtEndOfTransformation));
    LogText(t, kHyphenLine);
  }
  t.runLog.Close();
  t.status.CallEnd();
  return written;
}

// The point through the callback (result 0 without one), a rejection logged;
// the run's counts take the outcome. heightIn is the height as read: -9999
// for none, NaN for one that is no finite number; h starts as the same.
int TransformAndCount(TextFileTransformer& t, double* x, double* y, double* h, double heightIn) {
  int result = 0;
  if (t.pointCallback) {
    result = t.pointCallback(x, y, h, t.pointData);
    if (result != 0) LogRowError(t);
  }
  t.result.place.AtLine(t.result.rowCount);
  t.result.CountPoint(result, heightIn, *h, false);
  return result;
}

// The map-sheet column of a point, appended after a tab.
void AppendMapSheet(TextFileTransformer& t, RowBuilder& s, double* x, double* y, double* h) {
  if (!t.settings.mapSheetColumn) return;
  s.Append('\t');
  if (!t.mapSheetCallback) return;
  if (t.mapSheetParams) t.mapSheetParams->fallbackZone = t.settings.targetZone;
  const CPlainString sheet = t.mapSheetCallback(x, y, h, t.mapSheetParams);
  s.AppendText(sheet.View(), t.utf8Input);
}

// The line as read and a line end.
void CopyLine(TextFileTransformer& t, CStdioFileEx& out, std::string_view end) {
  RowBuilder s(t.outLine);
  s.Append(t.line);
  s.Append(end);
  out.WriteString(s.View());
}

// A line that holds a NUL byte, or a value that is not wholly a number, is
// a failed point: counted and named (line, field); the line was read whole.
void CountLineFailure(TextFileTransformer& t, PointWhy why, int field) {
  t.result.place.AtLine(t.result.rowCount, field);
  t.result.CountFailure(why);
  LogRowError(t);
}

// A line copied unchanged is counted when it holds two or more numbers that
// could be coordinates: its points were not read, so the run is short of
// them. A title's years and counts are none.
void CountCopiedLine(TextFileTransformer& t) {
  if (CountCoordinateNumbers(t.line, 2) >= 2) t.result.CountCopiedLine(t.result.rowCount);
}

bool HoldsNul(std::string_view line) { return std::memchr(line.data(), '\0', line.size()) != nullptr; }

// The map-sheet column of a row that has no point: empty, so that the
// columns after it stay in place.
void AppendNoMapSheet(TextFileTransformer& t, RowBuilder& s) {
  if (t.settings.mapSheetColumn) s.Append('\t');
}

// The point's name and a tab, when the lines have names.
void AppendName(RowBuilder& s, const TextFileTransformer& t, const ColumnRow& row) {
  if (!t.linesNamed) return;
  s.Append(row.name);
  s.Append('\t');
}

// White space at both ends of a row.
bool IsRowWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view TrimRowWhiteSpace(std::string_view text) {
  const char* first = text.data();
  const char* last = first + text.size();
  while (first < last && IsRowWhiteSpace(*first)) ++first;
  while (last > first && IsRowWhiteSpace(last[-1])) --last;
  return std::string_view(first, static_cast<std::size_t>(last - first));
}

// ---- free columns ----

// Angles with marks where the chosen format reads plain numbers: when no
// line gives a point, the run's reason names the format that reads them.
void NoteAnglesMarked(TextFileTransformer& t, const ColumnRow& row, bool point, std::string_view line) {
  if (!t.result.anglesMarked && (row.anglesMarked || (!point && HoldsDegreeMark(line)))) t.result.anglesMarked = true;
}

PointWhy BrokenWhy(const ColumnRow& row) { return row.brokenMarked ? PointWhy::MarkedAngle : PointWhy::NotANumber; }

void ReadColumnLine(TextFileTransformer& t, CStdioFileEx& out) {
  const std::string_view trimmed = TrimRowWhiteSpace(t.line);
  if (trimmed.empty()) {
    CopyLine(t, out, "\n");
    return;
  }
  ColumnRowOptions options;
  options.hasName = t.linesNamed;
  options.dmsReading = t.settings.sourceCoordType == CT_BL && t.settings.inputAngleFormat == AF_DMS_SYMBOLS;
  options.degreeUnit = t.settings.sourceCoordType == CT_BL && !options.dmsReading;
  // UTF-8 text keeps its letters whole: only the UTF-8 forms of the degree
  // sign and the curly quotes separate.
  options.utf8 = t.utf8Input || IsMultibyteUtf8(trimmed);
  ColumnRow row;
  const bool point = ReadColumnRow(trimmed, options, &row, &t.scratch);
  // A geocentric Z is a coordinate: one that is no finite number is no value.
  if (point && row.hNotFinite && t.settings.sourceCoordType == CT_XYZ) row.brokenField = row.hField;
  const bool nul = HoldsNul(t.line);
  const bool named = row.nameRead || !t.linesNamed;
  if (!options.dmsReading) NoteAnglesMarked(t, row, point, trimmed);
  if (nul || row.brokenField) {
    CountLineFailure(t, nul ? PointWhy::NulByte : BrokenWhy(row), nul ? 0 : row.brokenField);
    if (!named || !row.xRead || !row.yRead) {
      CopyLine(t, out, "\r\n");
      return;
    }
    // The failure mark in the places of the values; the rest stays.
    RowBuilder s(t.outLine);
    AppendName(s, t, row);
    s.Append(row.hRead ? "-\t-\t-" : "-\t-");
    AppendNoMapSheet(t, s);
    if (!row.rest.empty()) {
      s.Append('\t');
      s.Append(row.rest);
    }
    s.Append("\r\n");
    out.WriteString(s.View());
    return;
  }
  if (!point || !named) {
    CountCopiedLine(t);
    CopyLine(t, out, "\r\n");
    return;
  }

  // A point without a height, or with one that is no finite number, goes
  // as it is (no height) and comes back as it was written; it is not converted.
  const double heightIn = !row.hRead ? kMissingHeight : row.hNotFinite ? std::nan("") : row.h;
  double x = row.x, y = row.y, h = heightIn;
  if (t.pointCallback && t.settings.logging) t.runLog.PointStart(row.name, options.utf8, x, y, LoggedHeight(h, h));
  const int result = TransformAndCount(t, &x, &y, &h, heightIn);
  const bool failed = result != 0;

  RowBuilder s(t.outLine);
  AppendName(s, t, row);
  const std::size_t xAt = s.length();
  AppendCoordinate(s, t, x, failed);
  const std::size_t xEnd = s.length();
  s.Append('\t');
  AppendCoordinate(s, t, y, failed);
  const std::size_t yEnd = s.length();
  if (row.hRead) {
    s.Append('\t');
    if (row.hNotFinite && !failed && t.settings.targetCoordType != CT_XYZ)
      s.Append(row.hText);
    else
      AppendHeight(s, t, h, failed);
  }
  AppendMapSheet(t, s, &x, &y, &h);
  if (!row.rest.empty()) {
    s.Append('\t');
    s.Append(row.rest);
  }
  if (result == kResultMarked) s.Append("\t---");
  s.Append("\r\n");
  out.WriteString(s.View());

  // The coordinate texts are in the file's encoding (an angle's degree sign).
  if (t.settings.logging)
    t.runLog.PointEnd(row.name, options.utf8, s.View(xAt, xEnd), s.View(xEnd + 1, yEnd), t.utf8Input,
                      LoggedHeight(heightIn, h),
                      t.settings.decimals > kMaxDecimals ? kMaxDecimals : t.settings.decimals);
}

// ---- field format ----

// The trimmed text of a height field: "-" or nothing is no height.
bool IsNoHeightText(std::string_view text) {
  const std::string_view h = TrimRowWhiteSpace(text);
  return h.empty() || h == "-";
}

// The line with the failure mark in the places of its coordinates (and
// height), the other fields kept; a line without a pair is copied.
void WriteFailedFormattedLine(TextFileTransformer& t, CStdioFileEx& out, bool pair) {
  if (!pair) {
    CopyLine(t, out, "\r\n");
    return;
  }
  PutCoordinatePair(t.values, "-", "-", IsNoHeightText(t.hText) ? std::string_view() : std::string_view("-"), 0);
  JoinFieldValues(t.values, t.outLine);
  RowBuilder s(t.outLine, t.outLine.size());
  AppendNoMapSheet(t, s);
  s.Append("\r\n");
  out.WriteString(s.View());
}

void ReadFormattedLine(TextFileTransformer& t, CStdioFileEx& out) {
  const bool nul = HoldsNul(t.line);
  if (t.settings.fieldFormat.fields.GetCount() == 0) {
    if (nul)
      CountLineFailure(t, PointWhy::NulByte, 0);
    else
      CountCopiedLine(t);
    CopyLine(t, out, "\r\n");
    return;
  }
  t.values.RemoveAll();
  SplitFieldLine(t.settings.fieldFormat, t.line, t.values);
  t.xText.clear();
  t.yText.clear();
  t.hText.clear();
  const int found = GetCoordinatePair(t.values, t.xText, t.yText, t.hText, 0);
  if (found < 0) {
    // No coordinate or height field on the line (blank, comment, short line).
    if (nul)
      CountLineFailure(t, PointWhy::NulByte, 0);
    else
      CountCopiedLine(t);
    CopyLine(t, out, "\r\n");
    return;
  }
  const bool pair = found > 0;
  if (nul) {
    CountLineFailure(t, PointWhy::NulByte, 0);
    WriteFailedFormattedLine(t, out, pair);
    return;
  }
  double x = 0, y = 0, h = 0;
  bool hasHeight = false, heightNotFinite = false;
  const bool utf8 = t.utf8Input || IsMultibyteUtf8(t.line);
  // A geographic coordinate takes the sign of its hemisphere letter.
  const bool geographic = t.settings.sourceCoordType == CT_BL;
  const NumberReading xReading = ReadCoordinateText(t.xText, &x, &t.scratch, utf8, geographic);
  const NumberReading yReading = ReadCoordinateText(t.yText, &y, &t.scratch, utf8, geographic);
  NumberReading hReading = NumberReading::Whole;
  if (!IsNoHeightText(t.hText)) {
    hasHeight = true;
    // A height that is no finite number goes as no height and stays as it
    // was written; a geocentric Z is a coordinate and must be a number.
    heightNotFinite = IsNonFiniteText(TrimRowWhiteSpace(t.hText));
    if (heightNotFinite && t.settings.sourceCoordType == CT_XYZ)
      hReading = NumberReading::Broken;
    else if (!heightNotFinite)
      hReading = ReadCoordinateText(t.hText, &h, &t.scratch, utf8);
  }
  // A value that starts like a number and is not wholly one fails the line
  // of a point at its field; values that make no point leave the line as it
  // is (a header line "Time 08:15" read as X and Y).
  PointValues values;
  values.Add(xReading, TrimRowWhiteSpace(t.xText), 1);
  values.Add(yReading, TrimRowWhiteSpace(t.yText), 2);
  if (hasHeight) values.Add(hReading, TrimRowWhiteSpace(t.hText), 3);
  if (pair && values.Malformed()) {
    const CoordinateFieldIndexes at = FindCoordinateFields(t.values, 0);
    const long long index = values.brokenField == 1 ? at.x : values.brokenField == 2 ? at.y : at.h;
    CountLineFailure(t, PointWhy::NotANumber, static_cast<int>(index + 1));
    WriteFailedFormattedLine(t, out, pair);
    return;
  }
  if (xReading != NumberReading::Whole || yReading != NumberReading::Whole || hReading != NumberReading::Whole) {
    CountCopiedLine(t);
    CopyLine(t, out, "\r\n");
    if (t.settings.logging) {
      std::string& l = t.logLine;
      l.assign(Text(t, kx::TextId::TextWarningInRow));
      AppendInt(l, t.result.rowCount);
      l.append(Text(t, kx::TextId::TextNothingToTransform));
      LogText(t, l);
    }
    return;
  }

  // A geocentric target writes its Z into the height field ("-" when the
  // point fails, as one without a height does).
  const bool writeHeight = hasHeight || t.settings.targetCoordType == CT_XYZ;
  const double heightIn = !hasHeight ? kMissingHeight : heightNotFinite ? std::nan("") : h;
  h = heightIn;
  const int result = TransformAndCount(t, &x, &y, &h, heightIn);
  const bool failed = result != 0;

  // The new texts are built in the row buffer and put into the values.
  RowBuilder texts(t.outLine);
  AppendCoordinate(texts, t, x, failed);
  const std::size_t xEnd = texts.length();
  AppendCoordinate(texts, t, y, failed);
  const std::size_t yEnd = texts.length();
  if (heightNotFinite && !failed && t.settings.targetCoordType != CT_XYZ)
    texts.Append(t.hText);
  else if (writeHeight)
    AppendHeight(texts, t, h, failed);
  t.xText.assign(texts.View(0, xEnd));
  t.yText.assign(texts.View(xEnd, yEnd));
  t.hText.assign(texts.View(yEnd, texts.length()));
  PutCoordinatePair(t.values, t.xText, t.yText, t.hText, 0);
  JoinFieldValues(t.values, t.outLine);
  RowBuilder s(t.outLine, t.outLine.size());
  AppendMapSheet(t, s, &x, &y, &h);
  if (result == kResultMarked) s.Append("\t---");
  s.Append("\r\n");
  out.WriteString(s.View());
}

}  // namespace

// ---- public operations ----

std::size_t FormatFixedFast(char* buf, std::size_t size, double value, int decimals) {
  if (decimals < 0 || decimals > 9 || !(std::fabs(value) * kx::detail::kPow10[decimals] < 4503599627370496.0))
    return 0;  // beyond 2^52, or not finite
  char quick[kx::kFixedShortBuffer];
  const std::size_t n = kx::FormatFixedShort(quick, sizeof quick, value, decimals);
  if (n == 0 || n > size) return 0;
  std::memcpy(buf, quick, n);
  return n;
}

TextFileTransformer::~TextFileTransformer() { TextFileTransformerFree(*this); }

void TextFileTransformerInit(TextFileTransformer& t) {
  TextFileTransformerFree(t);
  t.status = StatusCallbacks();
  t.settings.sourceCoordType = t.settings.targetCoordType = 0;
  t.settings.inputAngleFormat = t.settings.outputAngleFormat = 0;
  t.settings.targetZone = 0;
  t.settings.decimals = 3;
  t.settings.logging = false;
  t.settings.english = true;
  t.settings.mapSheetColumn = false;
  FieldFormatInit(t.settings.fieldFormat);
  t.pointCallback = nullptr;
  t.pointData = nullptr;
  t.mapSheetCallback = nullptr;
  t.mapSheetParams = nullptr;
  t.sourceArea = nullptr;
  t.sourceAreaData = nullptr;
  t.progressInterval = std::chrono::milliseconds(200);
  t.clock = nullptr;
  t.result = TextFileResult();
}

void TextFileTransformerFree(TextFileTransformer& t) {
  FieldFormatFree(t.settings.fieldFormat);
  if (t.reportOpen) {
    t.reportFile.Close();
    t.reportTarget.Discard();
    t.reportOpen = false;
  }
  t.settings.logFile.clear();
  t.runLog.Close();
  FreeFieldValues(t.values);
}

void SetStatusCallbacks(TextFileTransformer& t, StatusBeginFunc begin, StatusStepFunc step, StatusGetTextFunc getText,
                        StatusSetTextFunc setText, StatusEndFunc end) {
  SetStatusCallbacks(t.status, begin, step, getText, setText, end);
}

void SetPointCallback(TextFileTransformer& t, TransformPointFunc callback, void* data) {
  t.pointCallback = callback;
  t.pointData = data;
}

void SetMapSheetCallback(TextFileTransformer& t, MapSheetTextFunc callback, MapSheetParams* params) {
  t.mapSheetCallback = callback;
  t.mapSheetParams = params;
}

void SetSourceAreaCallback(TextFileTransformer& t, SourceAreaFunc callback, void* data) {
  t.sourceArea = callback;
  t.sourceAreaData = data;
}

bool TransformColumnFile(TextFileTransformer& t, const std::filesystem::path& input,
                         const std::filesystem::path& output) {
  return RunFile(t, input, output, ReadColumnLine, true);
}

bool TransformFormattedFile(TextFileTransformer& t, const std::filesystem::path& input,
                            const std::filesystem::path& output) {
  return RunFile(t, input, output, ReadFormattedLine, false);
}

bool TransformColumnFile(TextFileTransformer& t, const CPlainString& inputPath, const CPlainString& outputPath) {
  return RunFile(t, kx::PathFromText(inputPath.View()), kx::PathFromText(outputPath.View()), ReadColumnLine, true);
}

bool TransformFormattedFile(TextFileTransformer& t, const CPlainString& inputPath, const CPlainString& outputPath) {
  return RunFile(t, kx::PathFromText(inputPath.View()), kx::PathFromText(outputPath.View()), ReadFormattedLine, false);
}

int AppendFileLog(TextFileTransformer& t, const CPlainString& text) { return LogText(t, text.View()); }

bool ParseNumberToken(TextFileTransformer& t, const CPlainString& text, double* value) {
  return ParseNumberText(text.View(), value, &t.scratch.number);
}

bool OpenReportFile(TextFileTransformer& t, const std::filesystem::path& path) {
  if (t.reportOpen) return false;
  if (!t.reportTarget.Create(path)) return false;
  if (!t.reportFile.Open(t.reportTarget.TempPath(),
                         CStdioFileEx::modeCreate | CStdioFileEx::typeText | CStdioFileEx::modeWrite)) {
    t.reportTarget.Discard();
    return false;
  }
  t.reportOpen = true;
  return true;
}

void WriteReportLine(TextFileTransformer& t, const TokenArray& columns) {
  if (!t.reportOpen) return;
  std::string& s = t.outLine;
  s.clear();
  for (std::uint64_t i = 0; i < columns.GetCount(); ++i) {
    if (i) s.push_back('\t');
    s.append(columns.GetAt(i)->View());
  }
  s.append("\r\n");
  t.reportFile.WriteString(s);
}

void WriteReportLine(TextFileTransformer& t, std::initializer_list<std::string_view> columns) {
  if (!t.reportOpen) return;
  std::string& s = t.outLine;
  s.clear();
  for (const std::string_view* c = columns.begin(); c != columns.end(); ++c) {
    if (c != columns.begin()) s.push_back('\t');
    s.append(*c);
  }
  s.append("\r\n");
  t.reportFile.WriteString(s);
}

bool CloseReportFile(TextFileTransformer& t) {
  if (!t.reportOpen) return true;
  t.reportOpen = false;
  const bool written = t.reportFile.Close();
  if (!written) {
    t.reportTarget.Discard();
    return false;
  }
  return t.reportTarget.Commit();
}

int ProgressHigh(long long length) {
  if (length <= 0) return 0;
  return length > INT_MAX ? INT_MAX : static_cast<int>(length);
}

int ScaleProgress(long long position, long long length) {
  if (length <= 0 || position <= 0) return 0;
  if (position >= length) return ProgressHigh(length);
  if (length <= INT_MAX) return static_cast<int>(position);
  return static_cast<int>(static_cast<double>(position) / static_cast<double>(length) * INT_MAX);
}
