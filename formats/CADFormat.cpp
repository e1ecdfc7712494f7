#include "formats/CADFormat.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <tuple>

#include "engine/Types.h"
#include "formats/NumberView.h"
#include "platform/Cp1251.h"
#include "platform/FilePath.h"
#include "platform/LocalTime.h"
#include "platform/NumberText.h"
#include "platform/StdioFileEx.h"
#include "platform/TextWriter.h"
#include "platform/Texts.h"

namespace fs = std::filesystem;

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view TrimLine(std::string_view s) {
  auto strip = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && strip(s.front())) s.remove_prefix(1);
  while (!s.empty() && strip(s.back())) s.remove_suffix(1);
  return s;
}

// The line without the line end characters a reader may have left.
std::string_view TrimLineEnd(std::string_view s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool StartsNoCase(std::string_view s, std::string_view word) {
  return s.size() >= word.size() && kx::EqualsNoCaseAscii(s.substr(0, word.size()), word);
}

int ClampToInt(long long v) { return v > INT_MAX ? INT_MAX : static_cast<int>(v); }

constexpr double kFailed = -1;               // a coordinate of a point that failed
constexpr double kMissingOffset = -9999999;  // a point record's offset that is not there

// The text is wholly one integer (a point number).
bool WholeInteger(std::string_view text, long long* value) {
  const char* end = text.data() + text.size();
  const auto res = std::from_chars(text.data(), end, *value);
  return !text.empty() && res.ec == std::errc() && res.ptr == end;
}

// The same height as the callback takes it: no height, a NaN, or a number.
bool SameHeight(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// The value cut towards zero to the places after the point (0: a whole number).
double CutToPlaces(double value, int places) {
  if (places == 0) return std::trunc(value);
  const double scale = std::pow(10.0, places);
  return std::trunc(value * scale) / scale;
}

}  // namespace

void CCADFormat::SetPointCallback(TransformPointFunc func, void* data) {
  pointFunc_ = func;
  pointData_ = data;
}

void CCADFormat::SetStatusCallbacks(StatusBeginFunc begin, StatusStepFunc step, StatusGetTextFunc getText,
                                    StatusSetTextFunc setText, StatusEndFunc end) {
  ::SetStatusCallbacks(status_, begin, step, getText, setText, end);
}

void CCADFormat::SetRunDate(int year, int month, int day) {
  fixedYear_ = year;
  fixedMonth_ = month;
  fixedDay_ = day;
}

void CCADFormat::TargetLog() { log_.SetTarget(settings.logging && !settings.logFile.empty(), settings.logFile); }

bool CCADFormat::WriteLog(const CPlainString& text, bool append) {
  if (!inRun_) TargetLog();
  if (!log_.Requested()) return true;
  const bool ok = log_.Line(text.View(), !append);
  if (!inRun_) log_.Close();
  return ok;
}

bool CCADFormat::TransformFile(CPlainString input, CPlainString output, int /*sizeHint*/) {
  return TransformFile(kx::PathFromText(input.View()), kx::PathFromText(output.View()));
}

bool CCADFormat::TransformFile(const fs::path& inPath, const fs::path& outPath) {
  // The names as the status line and the log show them.
  const std::string input = kx::TextFromPath(inPath);
  const std::string output = kx::TextFromPath(outPath);
  std::error_code ec;
  summary_.Reset();
  summary_.heightsAsked = settings.heightsAsked;
  if (fs::exists(outPath, ec) && fs::equivalent(inPath, outPath, ec)) {
    summary_.Fail(RunReason::CannotCreateOutput);
    return false;
  }
  const std::uintmax_t size = fs::file_size(inPath, ec);

  CStdioFileEx in;
  if (!in.Open(inPath, CStdioFileEx::modeRead | CStdioFileEx::typeText)) {
    summary_.Fail(RunReason::CannotOpenInput);
    return false;
  }
  if (in.LooksBinary()) {
    summary_.Fail(RunReason::BinaryInput);
    return false;
  }
  if (!NotePoints(in)) {
    summary_.Fail(RunReason::CannotOpenInput);
    return false;
  }
  kx::AtomicFileWriter out;
  if (!out.Open(outPath)) {
    in.Close();
    summary_.Fail(RunReason::CannotCreateOutput);
    return false;
  }

  TargetLog();
  writer_ = &out;
  inRun_ = true;
  ResetRunState();

  status_.CallBegin(0, ec ? 0 : ClampToInt(static_cast<long long>(std::min<std::uintmax_t>(size, INT_MAX))));
  status_.CallStep(0);
  CPlainString text;
  text.Format(kx::Text(kx::TextId::FmtTransformFile, settings.english), input.c_str());
  status_.CallSetText(text);
  text.Format(kx::Text(kx::TextId::FmtTransformFileInFile, settings.english), input.c_str(), output.c_str());
  WriteLog(text, true);
  if (fixedYear_ > 0) {
    year_ = fixedYear_;
    month_ = fixedMonth_;
    day_ = fixedDay_;
  } else {
    const kx::LocalDateTime now = kx::LocalNow();
    year_ = now.year;
    month_ = now.month;
    day_ = now.day;
  }

  if (in.HasUtf8Mark()) out.WriteRaw("\xEF\xBB\xBF");
  std::string line;
  long long progress = 0;
  while (!failed_ && in.ReadString(line)) {
    ++lineCounter_;
    progress += static_cast<long long>(line.size()) + 1;
    if (progress % 100 == 0) status_.CallStep(ClampToInt(progress));
    ProcessLine(line);
    Flush();
  }
  in.Close();
  writer_ = nullptr;
  inRun_ = false;
  log_.Close();
  summary_.linesRead = lineCounter_;
  if (failed_) {
    out.Discard();
    return false;
  }
  // The input ends inside the header or a layer: it was cut short.
  if (header_ || records_) summary_.cutShort = true;
  std::error_code writeError;
  if (!out.Commit(&writeError)) {
    summary_.SetWriteError(writeError);
    return false;
  }
  return true;
}

void CCADFormat::ResetRunState() {
  failed_ = false;
  header_ = records_ = afterLayer_ = false;
  lastKind_ = RK_NONE;
  haveReference_ = warnedNoReference_ = false;
  reference_[0] = reference_[1] = 0;
  cutReference_[0] = cutReference_[1] = 0;
  lineCounter_ = 0;
  out_.clear();
}

bool CCADFormat::NotePoints(CStdioFileEx& in) {
  points_.clear();
  ResetRunState();
  noting_ = true;
  std::string line;
  while (in.ReadString(line)) {
    ++lineCounter_;
    ProcessLine(line);
    out_.clear();
  }
  noting_ = false;
  // By number and place, a place's first record first; one per place.
  auto place = [](const NotedPoint& p) { return std::tie(p.number, p.first, p.second); };
  std::sort(points_.begin(), points_.end(), [&](const NotedPoint& a, const NotedPoint& b) {
    return std::tuple_cat(place(a), std::tie(a.order)) < std::tuple_cat(place(b), std::tie(b.order));
  });
  points_.erase(std::unique(points_.begin(), points_.end(),
                            [&](const NotedPoint& a, const NotedPoint& b) { return place(a) == place(b); }),
                points_.end());
  for (auto group = points_.begin(); group != points_.end();) {
    auto end = group, first = group;
    for (; end != points_.end() && end->number == group->number; ++end)
      if (end->order < first->order) first = end;
    for (auto p = group; p != end; ++p) p->numberHeight = first->height;
    group = end;
  }
  return in.Seek(0, SEEK_SET) == 0;
}

void CCADFormat::NotePoint() {
  long long number = 0;
  double first = 0, second = 0, h = kNoHeight;
  if (!WholeInteger(Token(2), &number) || !ReadOffsets(3, kMissingOffset, &first, &second) ||
      RecordHeight(&h) == kx::WholeNumber::NotANumber)
    return;
  points_.push_back({number, first, second, h, h, points_.size()});
}

double CCADFormat::PlaneHeight(long long number, double first, double second, double own, bool anyPlace) const {
  const auto it = std::lower_bound(
      points_.begin(), points_.end(), std::tie(number, first, second),
      [](const NotedPoint& p, const auto& key) { return std::tie(p.number, p.first, p.second) < key; });
  const bool sameNumber = it != points_.end() && it->number == number;
  if (sameNumber && it->first == first && it->second == second) return it->height;
  if (!anyPlace) return own;
  if (sameNumber) return it->numberHeight;
  if (it != points_.begin() && std::prev(it)->number == number) return std::prev(it)->numberHeight;
  return own;
}

void CCADFormat::Flush() {
  if (!out_.empty() && writer_) writer_->Write(out_);
  out_.clear();
}

void CCADFormat::ProcessLine(std::string_view raw) {
  const std::string_view line = TrimLine(raw);
  if (lastKind_ == RK_T && records_ && !kx::EqualsNoCaseAscii(line, "END_LAYER") &&
      !kx::EqualsNoCaseAscii(line, "END_TABLE")) {
    // The line after a text record is that record's text, whatever it
    // holds (a record's letter, a number, nothing): copied byte for byte,
    // never a point. Only the end of the layer or table ends it unwritten.
    lastKind_ = RK_NONE;
    Put(TrimLineEnd(raw));
    Put("\n");
    return;
  }
  if (line.empty()) {
    Put("\n");
    return;
  }
  if (kx::EqualsNoCaseAscii(line, "HEADER")) {
    // A header after a layer is a header all the same: its reference point
    // is transformed, not copied.
    header_ = true;
    afterLayer_ = false;
    Put("HEADER\n");
    return;
  }
  if (kx::EqualsNoCaseAscii(line, "END_HEADER")) {
    header_ = false;
    Put("END_HEADER\n");
    return;
  }
  if (StartsNoCase(line, "LAYER")) {
    records_ = true;
    afterLayer_ = false;
    lastKind_ = RK_NONE;
    Put(line);
    Put("\n");
    return;
  }
  if (kx::EqualsNoCaseAscii(line, "END_LAYER")) {
    records_ = false;
    afterLayer_ = true;
    lastKind_ = RK_NONE;
    Put("END_LAYER\n");
    return;
  }
  if (kx::EqualsNoCaseAscii(line, "END_TABLE")) {
    records_ = false;
    lastKind_ = RK_NONE;
  }

  if (afterLayer_) {
    Put(line);
    Put("\n");
  } else if (header_) {
    HeaderLine(line);
    if (records_) RecordLine(line);
  } else if (records_) {
    RecordLine(line);
  } else {
    // Lines outside the header and the layers (tables, blocks of their own)
    // are kept as they are.
    Put(line);
    Put("\n");
  }
}

void CCADFormat::HeaderLine(std::string_view line) {
  if (noting_) return;
  if (StartsNoCase(line, "VERSION") || StartsNoCase(line, "EKATTE") || StartsNoCase(line, "EKNM") ||
      StartsNoCase(line, "NAME")) {
    Put(line);
    Put("\n");
  } else if (StartsNoCase(line, "DATE")) {
    Put(kx::StrFormat("DATE       %02d.%02d.%04d\n", day_, month_, year_));
  } else if (StartsNoCase(line, "REFERENCE")) {
    TransformReference(line);
  } else if (StartsNoCase(line, "WINDOW")) {
    TransformWindow(line);
  } else if (StartsNoCase(line, "COORDTYPE")) {
    Put("COORDTYPE  WGS84\n");
  } else {
    Put(line);
    Put("\n");
  }
}

bool CCADFormat::TransformReference(std::string_view line) {
  // The first number stands between the first and the last blank, the
  // second after the last blank.
  std::string_view first, second;
  const std::size_t a = line.find_first_of(" \t");
  if (a != std::string_view::npos) {
    const std::size_t b = line.find_last_of(" \t");
    first = line.substr(a + 1, b > a ? b - a - 1 : 0);
    second = line.substr(b + 1);
  }
  double r1 = 0, r2 = 0;
  const bool numbers = kx::WholeFinite(TrimBlanks(first), &r1) && kx::WholeFinite(TrimBlanks(second), &r2);
  double x = r1, y = r2, h = kNoHeight;
  const int rc = !numbers ? 1 : pointFunc_ ? pointFunc_(&x, &y, &h, pointData_) : 0;
  if (rc != 0 || !std::isfinite(x) || !std::isfinite(y)) {
    LogRowError();
    failed_ = true;
    summary_.Fail(RunReason::ReferenceFailed);
    // Why the point failed, where the log names points.
    if (numbers && rc != 0) {
      summary_.place.AtLine(lineCounter_);
      summary_.List(WhyOfResult(rc));
    }
    return false;
  }
  reference_[0] = r1;
  reference_[1] = r2;
  const int places = std::max(settings.wholePlaces, 0);
  cutReference_[0] = CutToPlaces(x, places);
  cutReference_[1] = CutToPlaces(y, places);
  haveReference_ = true;
  Put("REFERENCE     ");
  PutFixed(cutReference_[0], std::max(places, 3));
  Put(" ");
  PutFixed(cutReference_[1], std::max(places, 3));
  Put("\n");
  return true;
}

void CCADFormat::TransformWindow(std::string_view line) {
  NeedReference();
  Split(line);
  // A corner whose numbers are not wholly numbers fails as the callback's
  // failure would, with -1 for its values.
  bool whole1 = true, whole2 = true;
  const double w1 = TokenDouble(1, 0, &whole1), w2 = TokenDouble(2, 0, &whole1);
  const double w3 = TokenDouble(3, 0, &whole2), w4 = TokenDouble(4, 0, &whole2);
  double x1 = reference_[0] + w1, y1 = reference_[1] + w2, h1 = kNoHeight;
  double x2 = whole2 ? reference_[0] + w3 : kFailed, y2 = whole2 ? reference_[1] + w4 : kFailed, h2 = kNoHeight;
  const int rc1 = !whole1 ? 1 : pointFunc_ ? pointFunc_(&x1, &y1, &h1, pointData_) : 0;
  const int rc2 = !whole2 ? 1 : pointFunc_ ? pointFunc_(&x2, &y2, &h2, pointData_) : 0;
  double v[4];
  v[0] = rc1 == 0 ? x1 - cutReference_[0] : -1;
  v[1] = rc1 == 0 ? y1 - cutReference_[1] : -1;
  if (rc2 == 0) {
    v[2] = x2 - cutReference_[0];
    v[3] = y2 - cutReference_[1];
  } else {
    // A failed second corner also fails the first and keeps its own values
    // as the callback left them.
    v[0] = v[1] = -1;
    v[2] = x2;
    v[3] = y2;
  }
  if (rc1 != 0 || rc2 != 0) LogRowError();
  Put("WINDOW     ");
  for (int i = 0; i < 4; ++i) {
    if (i) Put(" ");
    PutFixed(v[i], std::max(settings.wholePlaces, 0));
  }
  Put("\n");
}

// The two offsets of a record, each after a blank.
void CCADFormat::PutOffsets(double rx, double ry) {
  Put(" ");
  PutFixed(rx, settings.decimals);
  Put(" ");
  PutFixed(ry, settings.decimals);
}

kx::WholeNumber CCADFormat::RecordHeight(double* h) const {
  *h = kNoHeight;
  if (tokenCount_ <= 5) return kx::WholeNumber::Finite;
  const kx::WholeNumber height = kx::ReadWholeNumber(Token(5), h);
  // One that is not finite: the position moves, the height is not converted.
  if (height == kx::WholeNumber::NotFinite && std::isfinite(*h)) *h = std::nan("");
  return height;
}

// A point record: its offsets and height transformed, the rest as read.
void CCADFormat::PointRecord(std::string_view line) {
  // A record without a height keeps the mark -9999: it goes through as a
  // point without a height, not as a height of -9999 m to convert.
  const bool hasHeight = tokenCount_ > 5;
  double h = kNoHeight;
  const kx::WholeNumber height = RecordHeight(&h);
  double first = 0, second = 0, rx = 0, ry = 0;
  if (height == kx::WholeNumber::NotANumber || !ReadOffsets(3, kMissingOffset, &first, &second)) {
    FailNumber(&rx, &ry);
  } else {
    // A point repeated at its place goes there as its first record does.
    long long number = 0;
    const double plane = WholeInteger(Token(2), &number) ? PlaneHeight(number, first, second, h, false) : h;
    TransformRelative(first, second, &h, plane, &rx, &ry);
  }
  if (!hasHeight) h = kNoHeight;
  Put("P   ");
  PutInt(TokenInt(1, 0));
  Put("  ");
  PutInt(TokenInt(2, -1));
  PutOffsets(rx, ry);
  Put(" ");
  // A height that is not a number, or not finite, is written as read.
  if (height != kx::WholeNumber::Finite)
    Put(Token(5));
  else
    PutFixed(h, settings.heightDecimals < 0 ? settings.decimals : settings.heightDecimals);
  // What follows the height (the point's accuracies and marks) as read.
  if (hasHeight) PutTokensAfter(line, Token(5));
  Put("\n");
}

void CCADFormat::ContourRecord() {
  double h = kNoHeight, rx = 0, ry = 0;
  TransformOffsets(3, -1, &h, &rx, &ry);
  Put("C   ");
  PutInt(TokenInt(1, -1));
  Put("  ");
  Put(Token(2));
  PutOffsets(rx, ry);
  if (!Token(5).empty()) {
    Put(" ");
    Put(Token(5));
    Put(" ");
    Put(Token(6));
  }
  Put("\n");
}

void CCADFormat::TextRecord() {
  double h = kNoHeight, rx = 0, ry = 0;
  TransformOffsets(3, -1, &h, &rx, &ry);
  const bool longForm = tokenCount_ >= 7;
  Put("T  ");
  PutInt(TokenInt(1, 0));
  Put("   ");
  PutInt(TokenInt(2, -1));
  PutOffsets(rx, ry);
  Put(" ");
  if (longForm) {
    bool whole = true;
    const double angle = TokenDouble(5, 0, &whole);
    if (whole)
      PutFixed(angle, 1);
    else
      Put(Token(5));  // not a number: kept as read
    for (int i = 6; i <= 9; ++i) {
      Put(" ");
      Put(Token(i));
    }
  } else {
    Put(Token(5));
  }
  Put("\n");
}

void CCADFormat::SymbolRecord() {
  double h = kNoHeight, rx = 0, ry = 0;
  TransformOffsets(3, -1, &h, &rx, &ry);
  Put("S ");
  PutInt(TokenInt(1, 0));
  Put("    ");
  PutInt(TokenInt(2, -1));
  PutOffsets(rx, ry);
  const int texts = Token(7).empty() ? 2 : 4;
  for (int i = 0; i < texts; ++i) {
    Put(" ");
    Put(Token(5 + i));
  }
  Put("\n");
}

void CCADFormat::RecordLine(std::string_view line) {
  // The record kinds' letters in the order of their numbers.
  constexpr std::string_view kLetters = "PLCTS";
  const std::size_t letter = kLetters.find(Upper(line.front()));
  const int kind = letter == std::string_view::npos ? RK_NONE : RK_P + static_cast<int>(letter);
  if (kind == RK_NONE) {
    if (noting_) return;
    if (lastKind_ == RK_L) {
      TransformLinePoints(line);
    } else {
      // Lines after other records are kept as they are.
      Put(line);
      Put("\n");
    }
    return;
  }
  lastKind_ = kind;
  if (kind == RK_L) {
    Put(line);
    Put("\n");
    return;
  }
  Split(line);
  if (noting_) {
    if (kind == RK_P) NotePoint();
  } else if (kind == RK_P) {
    PointRecord(line);
  } else if (kind == RK_C) {
    ContourRecord();
  } else if (kind == RK_T) {
    TextRecord();
  } else {
    SymbolRecord();
  }
}

void CCADFormat::TransformLinePoints(std::string_view line) {
  NeedReference();
  int written = 0;
  std::size_t pos = 0;
  while (pos <= line.size()) {
    std::size_t end = line.find(';', pos);
    if (end == std::string_view::npos) end = line.size();
    const std::string_view item = TrimBlanks(line.substr(pos, end - pos));
    pos = end + 1;
    if (item.empty()) continue;

    // A broken item (an offset missing, or a position of 0) is kept as it
    // is and counts as failed; the items after it are transformed.
    Split(item);
    double first = 0, second = 0;
    const bool numbers = tokenCount_ > 2 && kx::WholeFinite(Token(1), &first) && kx::WholeFinite(Token(2), &second);
    if (!numbers || reference_[0] + first == 0 || reference_[1] + second == 0) {
      summary_.place.AtLine(lineCounter_);
      summary_.CountFailure(!numbers ? PointWhy::NotANumber : PointWhy::Outside);
      LogRowError();
      Put(item);
    } else {
      // A point with a record goes where its record goes, with its height.
      double h = kNoHeight, rx = 0, ry = 0;
      long long number = 0;
      const double plane =
          WholeInteger(Token(0), &number) ? PlaneHeight(number, first, second, kNoHeight, true) : kNoHeight;
      TransformRelative(first, second, &h, plane, &rx, &ry);
      Put(Token(0));
      PutOffsets(rx, ry);
      for (int i = 3; i < tokenCount_ && i < 6; ++i) {
        Put(" ");
        PutInt(TokenInt(i, 0));
      }
    }
    Put(";");
    ++written;
    if (written % 4 == 0) Put("\n");
  }
  if (written == 0 || written % 4 != 0) Put("\n");
}

bool CCADFormat::ReadOffsets(int i, double fallback, double* first, double* second) const {
  bool whole = true;
  *first = TokenDouble(i, fallback, &whole);
  *second = TokenDouble(i + 1, fallback, &whole);
  return whole;
}

bool CCADFormat::TransformOffsets(int i, double fallback, double* h, double* outFirst, double* outSecond) {
  double first = 0, second = 0;
  if (!ReadOffsets(i, fallback, &first, &second)) {
    FailNumber(outFirst, outSecond);
    return false;
  }
  return TransformRelative(first, second, h, *h, outFirst, outSecond);
}

void CCADFormat::FailNumber(double* outFirst, double* outSecond) {
  *outFirst = *outSecond = kFailed;
  summary_.place.AtLine(lineCounter_);
  summary_.CountFailure(PointWhy::NotANumber);
  LogRowError();
}

int CCADFormat::MovePoint(double x0, double y0, double* h, double planeHeight, double* x, double* y) {
  *x = x0;
  *y = y0;
  if (!pointFunc_) return 0;
  if (SameHeight(planeHeight, *h)) return pointFunc_(x, y, h, pointData_);
  if (*h == kNoHeight) {
    // No height of its own (a list item): the position goes with its
    // record's height, or without one where that height cannot go.
    double with = planeHeight;
    if (pointFunc_(x, y, &with, pointData_) == 0) return 0;
    *x = x0;
    *y = y0;
    return pointFunc_(x, y, h, pointData_);
  }
  // A record repeating a point at its place with another height: its own
  // height converted, its position as the point's first record has it.
  const int rc = pointFunc_(x, y, h, pointData_);
  double px = x0, py = y0, with = planeHeight;
  if (rc == 0 && pointFunc_(&px, &py, &with, pointData_) == 0) {
    *x = px;
    *y = py;
  }
  return rc;
}

bool CCADFormat::TransformRelative(double first, double second, double* h, double planeHeight, double* outFirst,
                                   double* outSecond) {
  NeedReference();
  const double heightIn = *h;
  summary_.place.AtLine(lineCounter_);
  double x = 0, y = 0;
  const int rc = MovePoint(reference_[0] + first, reference_[1] + second, h, planeHeight, &x, &y);
  if (rc != 0 || !std::isfinite(x) || !std::isfinite(y)) {
    // The failure mark itself, not made relative: a reader can tell it.
    *outFirst = *outSecond = kFailed;
    summary_.CountFailure(rc != 0 ? WhyOfResult(rc) : PointWhy::StepFailed);
    LogRowError();
    return false;
  }
  *outFirst = x - cutReference_[0];
  *outSecond = y - cutReference_[1];
  ++summary_.pointsTransformed;
  // Only a point record carries a height; the others go without one.
  summary_.CountHeight(heightIn, *h);
  return true;
}

void CCADFormat::NeedReference() {
  if (haveReference_ || warnedNoReference_) return;
  warnedNoReference_ = true;
  CPlainString text;
  text.Format(kx::Text(kx::TextId::CadNoReference, settings.english), lineCounter_);
  WriteLog(text, true);
}

void CCADFormat::LogRowError() {
  if (!log_.Requested()) return;
  kx::LineBuffer line;
  line << kx::Text(kx::TextId::FmtErrorInRow, settings.english) << lineCounter_ << "\n";
  log_.Line(line.View());
}

int CCADFormat::Split(std::string_view text) {
  tokenCount_ = 0;
  std::size_t i = 0;
  while (i < text.size() && tokenCount_ < kMaxTokens) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i >= text.size()) break;
    const std::size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) ++i;
    tokens_[tokenCount_++] = text.substr(start, i - start);
  }
  return tokenCount_;
}

double CCADFormat::TokenDouble(int i, double fallback, bool* whole) const {
  if (i >= tokenCount_) return fallback;
  double v = 0;
  const bool read = kx::WholeFinite(tokens_[i], &v);
  if (whole && !read) *whole = false;
  return v;
}

long CCADFormat::TokenInt(int i, long fallback) const { return i < tokenCount_ ? kx::TextToInt(tokens_[i]) : fallback; }

void CCADFormat::PutTokensAfter(std::string_view line, std::string_view token) {
  std::size_t i = static_cast<std::size_t>(token.data() + token.size() - line.data());
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    if (i > start) {
      Put(" ");
      Put(line.substr(start, i - start));
    }
  }
}

void CCADFormat::PutInt(long value) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  out_.append(buf, static_cast<std::size_t>(res.ptr - buf));
}

void CCADFormat::PutFixed(double value, int places) {
  char buf[400];
  const std::size_t n = kx::FormatFixed(buf, sizeof buf, value, places);
  if (n > 0) {
    out_.append(buf, n);
  } else {
    out_.append(kx::FixedText(value, places));
  }
}
