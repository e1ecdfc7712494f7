#include "formats/ColumnReader.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/Cp1251.h"
#include "platform/FastNumbers.h"
#include "platform/NumberText.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsNumberChar(char c) { return IsDigit(c) || c == '.' || c == ',' || c == '+' || c == '-' || c == 'e' || c == 'E'; }

// Separators of a coordinate text: blank, tab, double quote, degree sign,
// apostrophe, grave accent, the four curly quotes and the hemisphere letters.
constexpr SeparatorSet kCoordinateTextSeparators{std::string_view(" \t\"\xB0'`\x91\x92\x93\x94NESW", 14)};

// The quote marks (also minute and second marks): double quote, apostrophe,
// grave accent and the four curly quotes; the marks of an angle: the degree
// sign and those; the degree sign alone. As separator sets they are known in
// code page 1251 and in UTF-8.
constexpr SeparatorSet kQuoteMarks{std::string_view("\"'`\x91\x92\x93\x94", 7)};
constexpr SeparatorSet kAngleMarks{std::string_view("\xB0\"'`\x91\x92\x93\x94", 8)};
constexpr SeparatorSet kDegreeSign{std::string_view("\xB0", 1)};

// The length of the mark of `marks` at text[at] in either encoding (0 when
// none is there): a line is judged before its encoding is known ("\xC2\xB0"
// is no pair of code page 1251 letters a text writes).
std::size_t MarkAtInEither(const SeparatorSet& marks, std::string_view text, std::size_t at) {
  if (at >= text.size()) return 0;
  const std::size_t utf8 = marks.At(text, at, true);
  return utf8 ? utf8 : marks.At(text, at, false);
}

// Eight bytes of text as one word, the first byte lowest.
std::uint64_t Load8(const char* at) {
  std::uint64_t w;
  std::memcpy(&w, at, 8);
  return w;
}

// The count of leading decimal digits among the eight bytes of w. Each byte
// below the first non-digit is a digit, so neither the addition nor the
// subtraction carries into the first non-digit, whose top bit one of them
// sets: below '0' through the subtraction, above '9' through the addition
// (or, from 0xBA on, through the subtraction).
int LeadingDigits(std::uint64_t w) {
  const std::uint64_t high = ((w + 0x4646464646464646ULL) | (w - 0x3030303030303030ULL)) & 0x8080808080808080ULL;
  return high ? std::countr_zero(high) >> 3 : 8;
}

// The count of leading bytes of ",-./0123456789" among the eight bytes of w,
// by the same reasoning.
int LeadingNumberBytes(std::uint64_t w) {
  const std::uint64_t high = ((w + 0x4646464646464646ULL) | (w - 0x2C2C2C2C2C2C2C2CULL)) & 0x8080808080808080ULL;
  return high ? std::countr_zero(high) >> 3 : 8;
}

void AppendWithPoints(std::string& out, std::string_view text) {
  for (char c : text) out.push_back(c == ',' ? '.' : c);
}

}  // namespace

std::string_view TrimView(std::string_view text, std::string_view set) {
  const std::size_t first = text.find_first_not_of(set);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(set);
  return text.substr(first, last - first + 1);
}

std::size_t SeparatorSet::SequenceAt(std::string_view text, std::size_t at) const {
  for (int i = 0; i < sequenceCount_; ++i) {
    const Sequence& q = sequences_[i];
    if (text.size() - at >= q.length && text.compare(at, q.length, std::string_view(q.bytes, q.length)) == 0)
      return q.length;
  }
  return 0;
}

std::size_t SeparatorSet::Find(std::string_view text, std::size_t from, bool utf8, std::size_t* length) const {
  if (!utf8) {
    for (std::size_t i = from; i < text.size(); ++i)
      if (single_[static_cast<unsigned char>(text[i])]) {
        *length = 1;
        return i;
      }
    *length = 0;
    return std::string_view::npos;
  }
  for (std::size_t i = from; i < text.size(); ++i) {
    const std::size_t n = At(text, i, utf8);
    if (n) {
      *length = n;
      return i;
    }
  }
  *length = 0;
  return std::string_view::npos;
}

std::string_view SeparatorSet::TrimLeft(std::string_view text, bool utf8) const {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t n = At(text, i, utf8);
    if (!n) break;
    i += n;
  }
  return text.substr(i);
}

std::string_view SeparatorSet::TrimRight(std::string_view text, bool utf8) const {
  while (!text.empty()) {
    const unsigned char b = static_cast<unsigned char>(text.back());
    std::size_t n = 0;
    if (!utf8 || b < 0x80) {
      n = single_[b] ? 1 : 0;
    } else {
      for (int i = 0; i < sequenceCount_ && !n; ++i) {
        const Sequence& q = sequences_[i];
        if (text.size() >= q.length &&
            text.compare(text.size() - q.length, q.length, std::string_view(q.bytes, q.length)) == 0)
          n = q.length;
      }
    }
    if (!n) break;
    text.remove_suffix(n);
  }
  return text;
}

bool IsMultibyteUtf8(std::string_view text) {
  bool high = false;
  std::size_t i = 0;
  // ASCII runs eight bytes at a time.
  while (text.size() - i >= 8) {
    if (Load8(text.data() + i) & 0x8080808080808080ULL) break;
    i += 8;
  }
  // Fewer than eight bytes left: they are the last eight of the text's bytes.
  if (text.size() - i < 8 && text.size() >= 8 && !(Load8(text.data() + text.size() - 8) & 0x8080808080808080ULL))
    return false;
  while (i < text.size()) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    high = true;
    char32_t cp = 0;
    const std::size_t n = kx::DecodeUtf8(text.substr(i), &cp);
    if (!n) return false;
    i += n;
  }
  return high;
}

bool ColumnTokenizer::Peek(std::string_view* token) const {
  if (rest_.empty()) return false;
  std::size_t length = 0;
  const std::size_t sep = separators_.Find(rest_, 0, utf8_, &length);
  *token = sep == std::string_view::npos ? rest_ : rest_.substr(0, sep);
  return true;
}

bool ColumnTokenizer::Next(std::string_view* token) {
  if (rest_.empty()) return false;
  if (!utf8_) {  // one byte, one character: the separator table alone
    const bool* separator = separators_.Singles();
    auto isSeparator = [separator](char c) { return separator[static_cast<unsigned char>(c)]; };
    const char* begin = rest_.data();
    const char* end = begin + rest_.size();
    const char* p = begin;
    if (!separators_.NumberBytesSeparate() && end - row_ >= 8) {
      // Runs of digits, points, commas and signs, eight bytes at a time; the
      // last bytes of the row are read as its last eight, shifted.
      while (p < end) {
        const std::uint64_t w = end - p >= 8 ? Load8(p) : Load8(end - 8) >> (8 * (8 - (end - p)));
        const int count = LeadingNumberBytes(w);
        p += count;
        if (count < 8) break;
      }
      if (p > end) p = end;
    }
    while (p < end && !isSeparator(*p)) ++p;
    if (p == end) {
      *token = rest_;
      rest_ = {};
      last_ = token->data() + token->size();
      return true;
    }
    *token = std::string_view(begin, static_cast<std::size_t>(p - begin));
    ++p;
    while (p < end && isSeparator(*p)) ++p;
    while (end > p && isSeparator(end[-1])) --end;
    rest_ = std::string_view(p, static_cast<std::size_t>(end - p));
    last_ = token->data() + token->size();
    return true;
  }
  std::size_t length = 0;
  const std::size_t sep = separators_.Find(rest_, 0, utf8_, &length);
  if (sep == std::string_view::npos) {
    *token = rest_;
    rest_ = {};
  } else {
    *token = rest_.substr(0, sep);
    rest_ = separators_.Trim(rest_.substr(sep + length), utf8_);
  }
  last_ = token->data() + token->size();
  return true;
}

bool ColumnTokenizer::NextWord(std::string_view* token) {
  if (rest_.empty()) return false;
  std::size_t from = 0;
  for (;;) {
    std::size_t length = 0;
    const std::size_t sep = separators_.Find(rest_, from, utf8_, &length);
    if (sep == std::string_view::npos) {
      *token = rest_;
      rest_ = {};
      last_ = token->data() + token->size();
      return true;
    }
    if (sep > 0 && kQuoteMarks.At(rest_, sep, utf8_)) {
      from = sep + length;
      continue;
    }
    *token = rest_.substr(0, sep);
    rest_ = separators_.Trim(rest_.substr(sep + length), utf8_);
    last_ = token->data() + token->size();
    return true;
  }
}

std::string_view ColumnTokenizer::RestAfter(const char* from) const {
  if (!from) from = row_;
  const std::string_view text(from, static_cast<std::size_t>(end_ - from));
  std::size_t at = 0;
  // Marks joined to the token taken (a closing quote, a degree sign) belong
  // to it; a quote after a blank opens the rest.
  if (from != row_) {
    while (at < text.size() && text[at] != ' ' && text[at] != '\t') {
      const std::size_t length = separators_.At(text, at, utf8_);
      if (!length) break;
      at += length;
    }
  }
  std::size_t last = text.size();
  while (at < last && (text[at] == ' ' || text[at] == '\t')) ++at;
  while (last > at && (text[last - 1] == ' ' || (text[last - 1] >= '\t' && text[last - 1] <= '\r'))) --last;
  return text.substr(at, last - at);
}

bool StartsWithNumberText(std::string_view text) {
  if (text.empty()) return false;
  if (IsDigit(text[0])) return true;
  return (text[0] == '+' || text[0] == '-') && text.size() > 1 && IsDigit(text[1]);
}

namespace {

// The value of the first `count` (1 to 8) digit bytes of w.
std::uint64_t DigitsValue(std::uint64_t w, int count) {
  w = (w & 0x0F0F0F0F0F0F0F0FULL) << (8 * (8 - count));            // leading zeros below
  w = (w * 2561) >> 8;                                             // 10 * 2^8 + 1: pairs
  w = ((w & 0x00FF00FF00FF00FFULL) * 6553601) >> 16;               // 100 * 2^16 + 1: fours
  return ((w & 0x0000FFFF0000FFFFULL) * 42949672960001ULL) >> 32;  // 10^4 * 2^32 + 1
}

// A run of digits from p (before end) added to *mantissa; the count read,
// or more than 15 when the run is longer. Words are read within the memory
// from `readable` to the end only: near the end, the last eight bytes before
// it, shifted.
[[gnu::always_inline]] inline int ReadDigitRun(const char*& p, const char* readable, const char* end,
                                               std::uint64_t* mantissa) {
  int total = 0;
  for (;;) {
    std::uint64_t w;
    if (end - p >= 8) {
      w = Load8(p);
    } else if (end - readable >= 8) {
      if (p == end) break;
      w = Load8(end - 8) >> (8 * (8 - (end - p)));  // zero bytes past the end
    } else {
      while (p < end && IsDigit(*p)) {  // a text of under eight bytes
        *mantissa = *mantissa * 10 + static_cast<unsigned>(*p - '0');
        ++p;
        ++total;
      }
      return total;
    }
    const int count = LeadingDigits(w);
    if (count == 0) break;
    total += count;
    if (total > 15) return total;
    *mantissa = *mantissa * kx::detail::kPow10[count] + DigitsValue(w, count);
    p += count;
    if (count < 8) break;
  }
  return total;
}

// Plain decimals of at most 15 digits, without an exponent: the digits as a
// whole number and one division by an exact power of ten, which rounds
// correctly, so the value equals the general reading's.
[[gnu::always_inline]] inline bool ParseShortDecimal(std::string_view text, const char* readable, double* value,
                                                     const char** stop) {
  static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const char* end = text.data() + text.size();
  const char* p = text.data();
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  std::uint64_t mantissa = 0;
  int digits = ReadDigitRun(p, readable, end, &mantissa);
  int decimals = 0;
  if (digits <= 15 && p < end && (*p == '.' || *p == ',')) {
    ++p;
    decimals = ReadDigitRun(p, readable, end, &mantissa);
    digits += decimals;
  }
  if (digits > 15) return false;
  if (p < end && (*p == 'e' || *p == 'E')) return false;
  double v = static_cast<double>(mantissa);
  if (decimals > 0) v /= kPow10[decimals];
  *value = negative ? -v : v;
  *stop = p;
  return true;
}

// The number at the start of a text whose memory may be read from
// `readable` on: None when it does not start with one. With `wholeAsked`,
// Broken when the number is not the whole text; without it the number at
// the start is read (one beyond the double range as 0).
NumberReading ReadNumberIn(std::string_view text, const char* readable, double* value, std::string* scratch,
                           bool wholeAsked) {
  if (!StartsWithNumberText(text)) return NumberReading::None;
  const char* stop = nullptr;
  double v = 0;
  if (ParseShortDecimal(text, readable, &v, &stop)) {
    if (wholeAsked && stop != text.data() + text.size()) return NumberReading::Broken;
    *value = v;
    return NumberReading::Whole;
  }
  std::size_t n = 0;
  while (n < text.size() && IsNumberChar(text[n])) ++n;
  if (wholeAsked && n != text.size()) return NumberReading::Broken;
  char local[128];
  std::string_view number;
  if (n <= sizeof local) {
    for (std::size_t i = 0; i < n; ++i) local[i] = text[i] == ',' ? '.' : text[i];
    number = std::string_view(local, n);
  } else {
    scratch->clear();
    AppendWithPoints(*scratch, text.substr(0, n));
    number = *scratch;
  }
  const std::size_t used = kx::ParseDouble(number, &v);
  if (wholeAsked && used != n) return NumberReading::Broken;  // "1.2.3", "12-", "1e999"
  *value = v;
  return NumberReading::Whole;
}

// ParseNumberText of a text whose memory may be read from `readable` on.
bool ParseNumberIn(std::string_view text, const char* readable, double* value, std::string* scratch) {
  if (!value) return false;
  return ReadNumberIn(text, readable, value, scratch, false) == NumberReading::Whole;
}

bool AsciiEqualNoCase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] + ('a' - 'A')) : text[i];
    if (c != lower[i]) return false;
  }
  return true;
}

bool IsWordByte(char c) {
  const unsigned char b = static_cast<unsigned char>(c);
  return IsDigit(c) || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || c == '_' || b >= 0x80;
}

// The marks between the digit groups of a date, a time or a version.
bool IsDateMark(char c) { return c == '.' || c == ':' || c == '/' || c == '-'; }

}  // namespace

bool ParseNumberText(std::string_view text, double* value, std::string* scratch) {
  return ParseNumberIn(text, text.data(), value, scratch);
}

NumberReading ReadWholeNumber(std::string_view text, double* value, std::string* scratch) {
  double v = 0;
  const NumberReading reading = ReadNumberIn(text, text.data(), &v, scratch, true);
  if (reading == NumberReading::Whole && value) *value = v;
  return reading;
}

bool IsNonFiniteText(std::string_view text) {
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  if (AsciiEqualNoCase(text, "nan") || AsciiEqualNoCase(text, "inf") || AsciiEqualNoCase(text, "infinity")) return true;
  // "nan(...)" as printf may write it.
  if (text.size() > 4 && AsciiEqualNoCase(text.substr(0, 4), "nan(") && text.back() == ')') return true;
  // The older Windows runtime's forms: 1.#INF00, -1.#IND00, 1.#QNAN0.
  if (text.size() < 6 || text.substr(0, 3) != "1.#") return false;
  text.remove_prefix(3);
  std::size_t word = 0;
  for (std::string_view w : {"inf", "ind", "qnan", "snan"})
    if (text.size() >= w.size() && AsciiEqualNoCase(text.substr(0, w.size()), w)) word = w.size();
  if (word == 0) return false;
  for (char c : text.substr(word))
    if (!IsDigit(c)) return false;
  return true;
}

namespace {

// A run of digits joined by single date marks from a digit, as dates, times
// and versions are written, and the group starts in it from which the rest
// of the run is one: those in [from, to). Such a rest holds no group of more
// than four digits (it starts after the last one) and a mark other than the
// point or two marks (it starts before the last such mark or before the
// second last mark). Complexity: one pass over the run.
struct DateRun {
  std::size_t end = 0;
  std::size_t from = 0;
  std::size_t to = 0;
};

DateRun ReadDateRun(std::string_view text, std::size_t start) {
  const std::size_t n = text.size();
  DateRun run{start, start, start};
  std::size_t i = start;
  std::size_t lastMark = std::string_view::npos;
  for (;;) {
    const std::size_t group = i;
    while (i < n && IsDigit(text[i])) ++i;
    if (i - group > 4) run.from = i + 1;
    if (i + 1 >= n || !IsDateMark(text[i]) || !IsDigit(text[i + 1])) break;
    if (lastMark != std::string_view::npos) run.to = lastMark;
    if (text[i] != '.') run.to = i;
    lastMark = i++;
  }
  run.end = i;
  return run;
}

}  // namespace

bool IsDateTimeOrVersion(std::string_view text) {
  if (text.empty() || !IsDigit(text[0])) return false;
  const DateRun run = ReadDateRun(text, 0);
  return run.end == text.size() && run.from == 0 && run.to > 0;
}

namespace {

// The digits of a group, false when there are none or more than `most`.
bool GroupValue(std::string_view group, std::size_t most, int* value) {
  if (group.empty() || group.size() > most) return false;
  *value = 0;
  for (char c : group) {
    if (!IsDigit(c)) return false;
    *value = *value * 10 + (c - '0');
  }
  return true;
}

// The text cut at each `mark` into at most three groups; false for more.
int SplitGroups(std::string_view text, char mark, std::string_view (&groups)[3]) {
  int count = 0;
  for (std::size_t at = 0;;) {
    if (count == 3) return 4;
    const std::size_t end = text.find(mark, at);
    groups[count++] = text.substr(at, end == std::string_view::npos ? end : end - at);
    if (end == std::string_view::npos) return count;
    at = end + 1;
  }
}

bool IsClockTime(std::string_view text) {
  std::string_view g[3];
  const int n = SplitGroups(text, ':', g);
  if (n < 2 || n > 3) return false;
  int h = 0, m = 0, s = 0;
  if (!GroupValue(g[0], 2, &h) || h > 23 || g[1].size() != 2 || !GroupValue(g[1], 2, &m) || m > 59) return false;
  if (n == 2) return true;
  const std::size_t point = g[2].find('.');
  if (point != std::string_view::npos && !GroupValue(g[2].substr(point + 1), 9, &m)) return false;
  return g[2].substr(0, point).size() == 2 && GroupValue(g[2].substr(0, point), 2, &s) && s <= 59;
}

bool IsCalendarDate(std::string_view text) {
  const std::size_t at = text.find_first_of("./-");
  if (at == std::string_view::npos) return false;
  std::string_view g[3];
  if (SplitGroups(text, text[at], g) != 3) return false;
  int a = 0, b = 0, c = 0;
  if (!GroupValue(g[1], 2, &b) || b < 1 || b > 12) return false;
  if (g[0].size() == 4)  // year-month-day
    return GroupValue(g[0], 4, &a) && GroupValue(g[2], 2, &c) && c >= 1 && c <= 31;
  return GroupValue(g[0], 2, &a) && a >= 1 && a <= 31 && (g[2].size() == 2 || g[2].size() == 4) &&
         GroupValue(g[2], 4, &c);
}

}  // namespace

bool IsDateOrTime(std::string_view text) { return IsClockTime(text) || IsCalendarDate(text); }

void PointValues::Add(NumberReading reading, std::string_view text, int field) {
  if (reading == NumberReading::None) return;
  ++values;
  if (reading == NumberReading::Whole) return;
  ++broken;
  if (IsDateOrTime(text)) ++dateLike;
  if (!brokenField) brokenField = field;
}

void PointValues::AddMarked(int field) {
  ++values;
  ++broken;
  ++marked;
  if (!brokenField) {
    brokenField = field;
    brokenMarked = true;
  }
}

namespace {

// The length of the degree sign at text[at] in either encoding; 0 when it is
// not there.
std::size_t AnyDegreeSignAt(std::string_view text, std::size_t at) { return MarkAtInEither(kDegreeSign, text, at); }

bool IsHemisphereByte(char c) {
  return c == 'N' || c == 'S' || c == 'E' || c == 'W' || c == 'n' || c == 's' || c == 'e' || c == 'w';
}

// The length of a curly quote at line[at] (0 when none is there): its UTF-8
// form, or a code page 1251 one after a byte that is no part of a UTF-8
// letter, whose bytes 0x91 to 0x94 may be ("\xD0\x93" is a Cyrillic letter).
// Such a quote parts a number from what stands beside it, as a straight one
// does.
std::size_t CurlyQuoteAt(std::string_view line, std::size_t at) {
  const std::size_t length = MarkAtInEither(kQuoteMarks, line, at);
  if (length != 1 || static_cast<unsigned char>(line[at]) < 0x80) return length == 3 ? 3 : 0;
  return at == 0 || static_cast<unsigned char>(line[at - 1]) < 0x80 ? 1 : 0;
}

// A letter or a digit stands at line[at], which no curly quote begins.
bool WordByteAt(std::string_view line, std::size_t at) { return IsWordByte(line[at]) && !CurlyQuoteAt(line, at); }

// A letter or a digit ends the line before `at` (a curly quote does not).
bool WordByteBefore(std::string_view line, std::size_t at) {
  if (at == 0 || !IsWordByte(line[at - 1])) return false;
  if (CurlyQuoteAt(line, at - 1) == 1) return false;
  return !(at >= 3 && CurlyQuoteAt(line, at - 3) == 3);
}

// The length of the character at text[at] when it belongs to an angle
// written with marks after its first digits (digits, points, commas, the
// degree sign, minute and second marks, quotes in either encoding); 0 when
// it does not.
std::size_t AngleCharAt(std::string_view text, std::size_t at) {
  const char c = text[at];
  if (IsDigit(c) || c == '.' || c == ',') return 1;
  return MarkAtInEither(kAngleMarks, text, at);
}

// The end of the angle whose degree sign stands at `at`: its minutes,
// seconds and marks.
std::size_t MarkedAngleEnd(std::string_view line, std::size_t at) {
  std::size_t i = at + AnyDegreeSignAt(line, at);
  while (i < line.size()) {
    const std::size_t length = AngleCharAt(line, i);
    if (!length) break;
    i += length;
  }
  return i;
}

// The date, time or version of `run` stands alone from line[start]: not
// joined to a letter or a digit at either end.
bool DateStandsAlone(std::string_view line, const DateRun& run, std::size_t start) {
  if (start < run.from || start >= run.to || WordByteBefore(line, start)) return false;
  return run.end == line.size() || !WordByteAt(line, run.end);
}

// The number from line[start] (a digit) with its fraction or angle marks:
// its end, and whether it could be a coordinate (CountCoordinateNumbers).
std::size_t ReadLineNumber(std::string_view line, std::size_t start, bool* coordinate) {
  const std::size_t n = line.size();
  const bool joinedBefore = WordByteBefore(line, start);
  std::size_t i = start;
  while (i < n && IsDigit(line[i])) ++i;
  const std::size_t digits = i - start;
  bool fraction = false;
  // A decimal point; a decimal comma after a short whole part of its own
  // (a comma after a long one, or after a name's digits, separates:
  // 4720000,450000 and P3,4720000).
  const bool decimalComma = i < n && line[i] == ',' && digits < 5 && !joinedBefore;
  if (i + 1 < n && (line[i] == '.' || decimalComma) && IsDigit(line[i + 1])) {
    fraction = true;
    ++i;
    while (i < n && IsDigit(line[i])) ++i;
  }
  if (const std::size_t degree = AnyDegreeSignAt(line, i)) {
    // An angle with its marks: a coordinate when it has more than whole
    // degrees; a hemisphere letter may stand joined before it.
    const bool minutes = i + degree < n && IsDigit(line[i + degree]);
    const bool letter = start > 0 && IsHemisphereByte(line[start - 1]) && !(start > 1 && IsWordByte(line[start - 2]));
    *coordinate = (fraction || minutes) && (!joinedBefore || letter);
    return MarkedAngleEnd(line, i);
  }
  const bool joinedAfter = i < n && WordByteAt(line, i);
  *coordinate = !joinedBefore && !joinedAfter && (fraction || digits >= 5);
  return i;
}

}  // namespace

int CountCoordinateNumbers(std::string_view line, int atMost) {
  int count = 0, most = 0;
  std::size_t i = 0;
  const std::size_t n = line.size();
  DateRun run;  // the run of digits and date marks read last
  while (i < n && count < atMost) {
    if (!IsDigit(line[i])) {
      // A word of two letters or more between numbers parts them: "Temp
      // 18.5 C Press 960.2 hPa" and "hi 1.552 hr 1.800" hold no pair.
      const std::size_t from = i;
      while (i < n && WordByteAt(line, i) && !IsDigit(line[i])) ++i;
      if (i - from >= 2) {
        most = std::max(most, count);
        count = 0;
      }
      if (i == from) i += std::max<std::size_t>(CurlyQuoteAt(line, i), 1);
      continue;
    }
    // A date, a time or a version standing alone is no number. Each run of
    // digits and date marks is read once: a number may start inside it.
    if (i >= run.end) run = ReadDateRun(line, i);
    if (DateStandsAlone(line, run, i)) {
      i = run.end;
      continue;
    }
    bool coordinate = false;
    i = ReadLineNumber(line, i, &coordinate);
    count += coordinate ? 1 : 0;
  }
  return std::max(most, count);
}

bool HoldsDegreeMark(std::string_view line) {
  for (std::size_t i = 0; i + 1 < line.size(); ++i)
    if (IsDigit(line[i]) && AnyDegreeSignAt(line, i + 1)) return true;
  return false;
}

namespace {

// A hemisphere letter: its axis (1 north-south, 2 east-west, 0 none) and the
// sign it gives.
struct Hemisphere {
  int axis = 0;
  int sign = 1;
};

Hemisphere HemisphereOf(char c) {
  switch (c) {
    case 'N':
    case 'n':
      return {1, 1};
    case 'S':
    case 's':
      return {1, -1};
    case 'E':
    case 'e':
      return {2, 1};
    case 'W':
    case 'w':
      return {2, -1};
    default:
      return {};
  }
}

Hemisphere LoneHemisphere(std::string_view token) { return token.size() == 1 ? HemisphereOf(token[0]) : Hemisphere{}; }

// The two degree-minute-second coordinates of a row, with their hemisphere
// letters. A part that starts like a number and is not wholly one is a
// broken value of the row; the parts after it are still taken.
class DmsReader {
 public:
  DmsReader(ColumnTokenizer& tokens, ColumnRow* out, ColumnScratch* scratch, PointValues* values, int* field)
      : tokens_(tokens), out_(out), scratch_(scratch), values_(values), field_(field) {}

  // False when the tokens ran out or a part was not a number: the reading of
  // coordinates ends there.
  bool ReadPair() {
    Hemisphere first, second;
    if (!ReadCoordinate(0, true, &first)) return false;
    // The second letter stands where the first did; anywhere when the first
    // coordinate has none.
    if (!ReadCoordinate(1, before_ || !first.axis, &second)) return false;
    // Two letters of one axis ("N ... N"): the row is malformed at the second.
    if (first.axis && first.axis == second.axis) values_->Add(NumberReading::Broken, std::string_view(), letterField_);
    if (values_->broken) out_->xRead = out_->yRead = true;  // both places taken, neither value good
    return true;
  }

 private:
  enum class Part : unsigned char { Value, End };

  bool Next(std::string_view* token) {
    if (!tokens_.Next(token)) return false;
    ++*field_;
    return true;
  }

  // One coordinate: a letter before it, its three parts, a letter after it.
  bool ReadCoordinate(int which, bool letterBefore, Hemisphere* letter) {
    std::string_view token;
    if (!Next(&token)) return false;
    // A letter before the degrees, alone or joined to them; the first
    // coordinate's letter there puts the second's there too.
    bool before = false;
    if (letterBefore) {
      const Hemisphere h = token.empty() ? Hemisphere{} : HemisphereOf(token[0]);
      if (h.axis && (token.size() == 1 || IsDigit(token[1]))) {
        before = true;
        if (which == 0) before_ = true;
        *letter = h;
        letterField_ = *field_;
        if (token.size() == 1) {
          if (!Next(&token)) return false;
        } else {
          token.remove_prefix(1);
        }
      }
    }
    std::string& packed = scratch_->packed;
    packed.clear();
    for (int kind = 0; kind < 3; ++kind) {  // degrees, minutes, seconds
      if (kind > 0 && !Next(&token)) return false;
      Hemisphere joined;
      if (ReadPart(token, kind, kind == 2 && !before, &joined) == Part::End) return false;
      if (joined.axis) {
        *letter = joined;
        letterField_ = *field_;
      }
    }
    // A letter after the seconds, standing alone, when none stood before.
    std::string_view next;
    if (!before && !letter->axis && tokens_.Peek(&next) && LoneHemisphere(next).axis) {
      Next(&next);
      *letter = LoneHemisphere(next);
      letterField_ = *field_;
    }
    if (values_->broken) return true;
    double v = 0;
    if (!ParseNumberText(packed, &v, &scratch_->number)) return true;
    if (letter->sign < 0) v = -v;
    (which == 0 ? out_->x : out_->y) = v;
    (which == 0 ? out_->xRead : out_->yRead) = true;
    return true;
  }

  // One part: its leading run of digits and points (commas read as points)
  // packed after the parts before it. A part is one number, wholly: "15.5x",
  // "1.2.3" and "-42" are none. Seconds marks may follow it (the clipboard's
  // double quote separates nothing), and the seconds a hemisphere letter.
  Part ReadPart(std::string_view token, int kind, bool letterAllowed, Hemisphere* joined) {
    if (!StartsWithNumberText(token)) return Part::End;
    std::string& packed = scratch_->packed;
    const std::size_t from = packed.size();
    int points = 0;
    std::size_t length = 0;
    for (char c : token) {
      const char d = c == ',' ? '.' : c;
      if (!IsDigit(d) && d != '.') break;
      points += d == '.';
      packed.push_back(d);
      ++length;
    }
    std::string_view after = token.substr(length);
    while (!after.empty() && after[0] == '"') after.remove_prefix(1);
    if (letterAllowed && LoneHemisphere(after).axis) {
      *joined = LoneHemisphere(after);
      after = {};
    }
    const bool whole = after.empty() && points <= 1 && length > static_cast<std::size_t>(points);
    values_->Add(whole ? NumberReading::Whole : NumberReading::Broken, token, *field_);
    if (values_->broken) return Part::Value;
    bool pad = false;
    if (kind == 1) pad = length == 1;
    if (kind == 2) pad = length == 1 || (length > 1 && packed[from + 1] == '.');
    if (pad) packed.insert(from, 1, '0');
    return Part::Value;
  }

  ColumnTokenizer& tokens_;
  ColumnRow* out_;
  ColumnScratch* scratch_;
  PointValues* values_;
  int* field_;
  bool before_ = false;  // the letters stand before the coordinates
  int letterField_ = 0;  // the field of the last letter taken
};

// The row's values judged together: a malformed point keeps its broken
// field; values that make no point leave none read.
bool Judge(const PointValues& values, ColumnRow* out) {
  if (values.Malformed()) {
    out->brokenField = values.brokenField;
    out->brokenMarked = values.brokenMarked;
  } else if (values.broken) {
    out->x = out->y = out->h = 0;
    out->xRead = out->yRead = out->hRead = out->hNotFinite = false;
    out->hText = {};
    out->hField = 0;
  }
  out->anglesMarked = values.marked > 0;
  return out->xRead && out->yRead && !out->brokenField;
}

// A quote mark ends the row's text before `at`.
bool QuoteBefore(std::string_view row, std::size_t at, bool utf8) {
  if (at >= 1 && kQuoteMarks.At(row, at - 1, utf8) == 1) return true;
  return utf8 && at >= 3 && kQuoteMarks.At(row, at - 3, true) == 3;
}

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// The token taken from `before` (the remainder it starts) runs on in angle
// marks: the separator after it is the degree sign, or a minute or second
// mark (a quote) that does not close a quote opened before the token
// ("4720000.5" and '4720000.5' are quoted numbers; 25'30" is marked). With
// `degreeUnit` the degree sign alone after the number is its unit.
bool RunsOnInMarks(std::string_view row, std::string_view before, std::string_view token,
                   const ColumnRowOptions& options) {
  const std::size_t at = token.size();
  if (at >= before.size() || IsBlankOrTab(before[at])) return false;
  if (const std::size_t degree = kDegreeSign.At(before, at, options.utf8))
    return !options.degreeUnit || (at + degree < before.size() && !IsBlankOrTab(before[at + degree]));
  return !QuoteBefore(row, static_cast<std::size_t>(token.data() - row.data()), options.utf8);
}

// The rest of a value written with angle marks: the parts joined to it up to
// a blank or a tab, then a hemisphere letter standing after it.
void TakeMarkedRest(ColumnTokenizer& tokens, std::string_view before, std::size_t from) {
  const std::size_t blank = before.find_first_of(" \t", from);
  const char* end = before.data() + (blank == std::string_view::npos ? before.size() : blank);
  std::string_view next;
  while (tokens.Peek(&next) && next.data() < end) tokens.Next(&next);
  if (tokens.Peek(&next) && LoneHemisphere(next).axis) tokens.Next(&next);
}

}  // namespace

bool ReadColumnRow(std::string_view row, const ColumnRowOptions& options, ColumnRow* out, ColumnScratch* scratch) {
  *out = ColumnRow();
  if (row.empty()) return false;
  ColumnTokenizer tokens(row, *options.separators, options.utf8);
  std::string_view token;
  int field = options.fieldBase;
  if (options.hasName) {
    if (!tokens.NextWord(&token)) return false;
    ++field;
    out->name = token;
    out->nameRead = true;
  }
  PointValues values;
  if (options.dmsReading && !DmsReader(tokens, out, scratch, &values, &field).ReadPair()) {
    out->rest = tokens.RestAfter(tokens.LastEnd());
    return Judge(values, out);
  }
  // Plain tokens; with the degree reading both coordinates are read already.
  while (true) {
    const std::string_view before = tokens.Remainder();
    const char* taken = tokens.LastEnd();
    if (!tokens.Next(&token)) break;
    ++field;
    const bool height = out->xRead && out->yRead;
    if (height && IsNonFiniteText(token)) {
      values.Add(NumberReading::Whole, token, field);
      out->hRead = true;
      out->hNotFinite = true;
      out->hText = token;
      out->hField = field;
      break;
    }
    double v = 0;
    NumberReading reading = ReadNumberIn(token, row.data(), &v, &scratch->number, true);
    if (reading == NumberReading::None) {
      // The token is not lost: it starts the rest of the row.
      out->rest = tokens.RestAfter(taken);
      return Judge(values, out);
    }
    if (RunsOnInMarks(row, before, token, options)) {
      // 42°25'32.8"N is no number: read as such, its parts were a latitude
      // of 42, a longitude of 25 and a height of 32.8.
      TakeMarkedRest(tokens, before, token.size());
      values.AddMarked(field);
      reading = NumberReading::Broken;
    } else {
      values.Add(reading, token, field);
    }
    if (reading == NumberReading::Broken) v = 0;
    if (height) {
      out->hText = token;
      out->hField = field;
    }
    if (!out->xRead) {
      out->x = v;
      out->xRead = true;
    } else if (!out->yRead) {
      out->y = v;
      out->yRead = true;
    } else {
      out->h = v;
      out->hRead = true;
      break;
    }
  }
  out->rest = tokens.RestAfter(tokens.LastEnd());
  return Judge(values, out);
}

namespace {

// Appends one piece of a coordinate text in its normal form.
void AppendPiece(std::string& out, std::string_view piece, bool padShort, std::string* number) {
  const std::size_t point = piece.find_first_of(".,");
  char buf[400];
  std::string_view normal;
  bool asIs = false;
  if (point == std::string_view::npos) {
    const std::size_t n = kx::FormatFixed(buf, sizeof buf, static_cast<double>(kx::TextToInt(piece)), 0);
    normal = std::string_view(buf, n);
  } else if (point >= 3) {
    double v = 0;
    ParseNumberText(piece, &v, number);
    const std::size_t n = kx::FormatFixed(buf, sizeof buf, v, 6);
    normal = std::string_view(buf, n);
  } else {
    normal = piece;
    asIs = true;
  }
  if (padShort) {
    const std::size_t p = asIs ? point : normal.find('.');
    if (normal.size() == 1 || p == 1) out.push_back('0');
  }
  if (asIs)
    AppendWithPoints(out, normal);
  else
    out.append(normal);
}

}  // namespace

NumberReading ReadCoordinateText(std::string_view text, double* value, ColumnScratch* scratch, bool utf8,
                                 bool hemisphere) {
  // A number written whole ("4.72E6" too) is no text of pieces.
  const NumberReading whole = ReadWholeNumber(text, value, &scratch->number);
  std::size_t length = 0;
  if (whole == NumberReading::Whole || kCoordinateTextSeparators.Find(text, 0, utf8, &length) == std::string_view::npos)
    return whole;
  std::string& out = scratch->packed;
  out.clear();
  std::string_view rest = text;
  int pieceNumber = 0;
  bool first = true;
  bool negative = false;  // an S or a W among the separators
  while (true) {
    const std::size_t sep = kCoordinateTextSeparators.Find(rest, 0, utf8, &length);
    const std::string_view piece = sep == std::string_view::npos ? rest : rest.substr(0, sep);
    ++pieceNumber;
    if (!piece.empty()) {
      // Every piece is one number, wholly; only the first may be signed, and
      // a first piece that is no number makes the text none.
      const NumberReading reading = ReadWholeNumber(piece, nullptr, &scratch->number);
      if (first && reading == NumberReading::None) return NumberReading::None;
      if (reading != NumberReading::Whole || (!first && !IsDigit(piece[0]))) return NumberReading::Broken;
      first = false;
      AppendPiece(out, piece, pieceNumber > 1, &scratch->number);
    }
    if (sep == std::string_view::npos) break;
    const std::string_view next = kCoordinateTextSeparators.TrimLeft(rest.substr(sep + length), utf8);
    if (rest.substr(sep, rest.size() - next.size() - sep).find_first_of("SW") != std::string_view::npos)
      negative = true;
    rest = next;
  }
  if (out.empty()) return NumberReading::None;
  // S and W make a coordinate negative; a value signed already, or a height,
  // takes none.
  if (negative && (!hemisphere || out[0] == '-' || out[0] == '+')) return NumberReading::Broken;
  double v = 0;
  if (kx::ParseDouble(out, &v) != out.size()) return NumberReading::Broken;
  *value = negative ? -v : v;
  return NumberReading::Whole;
}

bool ParseCoordinateText(std::string_view text, double* value, ColumnScratch* scratch, bool utf8, bool hemisphere) {
  return ReadCoordinateText(text, value, scratch, utf8, hemisphere) == NumberReading::Whole;
}

double ParseCoordinateText(const CPlainString& text) {
  ColumnScratch scratch;
  double value = -1;
  return ParseCoordinateText(text.View(), &value, &scratch) ? value : -1;
}
