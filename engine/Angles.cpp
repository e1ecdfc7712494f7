#include "engine/Angles.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/Types.h"
#include "platform/NumberText.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegreesPerRadian = 180.0 / kPi;

// Guards that keep a packed value written as 42°30' from reading as 42°29'99.99".
constexpr double kDegreeGuard = 5e-11;
constexpr double kMinuteGuard = 5e-9;
// A seconds value this close below 60 carries into the next minute.
constexpr double kSecondsCarry = 5e-7;

constexpr int kMaxDecimals = 15;
constexpr char kDegreeSign = static_cast<char>(176);  // code page 1251

// Degrees, minutes and seconds of a printed angle, with the carry of the
// seconds that would print as 60.
struct Dms {
  double degrees, minutes, seconds;
};

void CarrySeconds(Dms* d, double half) {
  if (d->seconds + half >= 60.0) {
    d->minutes += 1.0;
    d->seconds = 0.0;
    if (d->minutes == 60.0) {
      d->minutes = 0.0;
      d->degrees += 1.0;
    }
  }
  if (d->degrees == 360.0) d->degrees = 0.0;
}

// Appends into a caller's buffer; remembers when the text did not fit.
class TextSink {
 public:
  TextSink(char* buf, std::size_t size) : buf_(buf), size_(size) {}

  void Char(char c) {
    if (len_ < size_) {
      buf_[len_++] = c;
    } else {
      ok_ = false;
    }
  }
  // "%0*.*f": the value with the decimals, zero-filled on the left to width.
  void Fixed(double value, int decimals, int width = 0) {
    char tmp[400];
    std::size_t n = kx::FormatFixed(tmp, sizeof tmp, value, decimals);
    if (n == 0) {
      ok_ = false;
      return;
    }
    for (int pad = width - static_cast<int>(n); pad > 0; --pad) Char('0');
    for (std::size_t i = 0; i < n; ++i) Char(tmp[i]);
  }
  std::size_t Length() const { return ok_ ? len_ : 0; }

 private:
  char* buf_;
  std::size_t size_;
  std::size_t len_ = 0;
  bool ok_ = true;
};

// Width of a zero-filled seconds or minutes field: two digits, and the point
// with the decimals when there are any.
int FieldWidth(int decimals) { return decimals > 0 ? decimals + 3 : 2; }

}  // namespace

double AngleToRadians(double value, int format) {
  if (value == 0.0) return 0.0;
  const double v = std::fabs(value);
  double degrees;
  switch (format) {
    case AF_UNDEFINED:
    case AF_DDDMMSS:
    case AF_DMS_SYMBOLS: {
      const double d = std::trunc(v / 10000.0 + kDegreeGuard);
      const double m = std::trunc((v - 10000.0 * d) / 100.0 + kMinuteGuard);
      const double s = v - 10000.0 * d - 100.0 * m;
      degrees = d + (m + s / 60.0) / 60.0;
      break;
    }
    case AF_DDD_MMSS: {
      const double d = std::trunc(v);
      const double m = std::trunc((v - d) * 100.0 + kMinuteGuard);
      const double s = (v - d - m / 100.0) * 10000.0;
      degrees = d + (m + s / 60.0) / 60.0;
      break;
    }
    case AF_DDD:
      degrees = v;
      break;
    case AF_DDDMM: {
      const double d = std::trunc(v / 100.0 + kDegreeGuard);
      degrees = d + (v - 100.0 * d) / 60.0;
      break;
    }
    case AF_SECONDS:
      degrees = v / 3600.0;
      break;
    default:
      // Metres and unknown formats are no angle: the value passes unchanged.
      return value;
  }
  const double radians = degrees / kDegreesPerRadian;
  return value < 0.0 ? -radians : radians;
}

bool IsWholeAngleValue(double value, int format) {
  const double v = std::fabs(value);
  double minutes, seconds;
  switch (format) {
    case AF_UNDEFINED:
    case AF_DDDMMSS:
    case AF_DMS_SYMBOLS: {
      const double d = std::trunc(v / 10000.0 + kDegreeGuard);
      minutes = std::trunc((v - 10000.0 * d) / 100.0 + kMinuteGuard);
      seconds = v - 10000.0 * d - 100.0 * minutes;
      break;
    }
    case AF_DDD_MMSS: {
      const double d = std::trunc(v);
      minutes = std::trunc((v - d) * 100.0 + kMinuteGuard);
      seconds = (v - d - minutes / 100.0) * 10000.0;
      break;
    }
    case AF_DDDMM: {
      const double d = std::trunc(v / 100.0 + kDegreeGuard);
      return v - 100.0 * d + kSecondsCarry / 100.0 < 60.0;
    }
    default:
      return true;
  }
  return minutes < 60.0 && seconds + kSecondsCarry < 60.0;
}

double RadiansToAngle(double radians, int format) {
  const double d = radians * kDegreesPerRadian;
  switch (format) {
    case AF_UNDEFINED:
    case AF_DDDMMSS:
    case AF_DDD_MMSS:
    case AF_DMS_SYMBOLS: {
      double deg = std::trunc(d);
      const double m = (d - deg) * 60.0;
      double min = std::trunc(m);
      double sec = (m - min) * 60.0;
      if (sec + kSecondsCarry >= 60.0) {
        min += 1.0;
        sec = 0.0;
        if (min == 60.0) {
          min = 0.0;
          deg += 1.0;
        }
      }
      if (deg == 360.0) deg = 0.0;
      if (format == AF_DDD_MMSS) return deg + min / 100.0 + sec / 10000.0;
      return deg * 10000.0 + min * 100.0 + sec;
    }
    case AF_DDD:
      return d;
    case AF_DDDMM: {
      const double deg = std::trunc(d);
      return (deg == 360.0 ? 0.0 : deg) * 100.0 + (d - deg) * 60.0;
    }
    case AF_SECONDS:
      return d * 3600.0;
    default:
      return -999.0;
  }
}

std::size_t FormatAngleTo(char* buf, std::size_t size, double value, int format, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > kMaxDecimals) decimals = kMaxDecimals;
  const double half = 0.5 / std::pow(10.0, decimals);
  double v = std::fabs(value);
  TextSink out(buf, size);

  switch (format) {
    case AF_RADIANS:
      out.Fixed(v * kDegreesPerRadian, decimals);
      break;
    case AF_DDD:
    case AF_SECONDS:
      out.Fixed(v, decimals);
      break;
    case AF_DDD_MMSS: {
      Dms a;
      a.degrees = std::trunc(v);
      a.minutes = std::trunc((v - a.degrees) * 100.0);
      a.seconds = (v - a.degrees - a.minutes / 100.0) * 10000.0;
      CarrySeconds(&a, half);
      out.Fixed(a.degrees + a.minutes / 100.0, 2);
      // The seconds as an integer of at least decimals + 2 digits.
      const double scaled = std::floor(a.seconds * std::pow(10.0, decimals) + 0.5);
      out.Fixed(scaled, 0, decimals + 2);
      break;
    }
    case AF_DDDMM: {
      double d = std::trunc(v / 100.0);
      double minutes = v - 100.0 * d;
      if (minutes + half >= 60.0) {
        d += 1.0;
        minutes = 0.0;
      }
      if (d == 360.0) d = 0.0;
      out.Fixed(d, 0);
      out.Fixed(minutes, decimals, FieldWidth(decimals));
      break;
    }
    case AF_UNDEFINED:
    case AF_DDDMMSS:
    case AF_DMS_SYMBOLS: {
      Dms a;
      a.degrees = std::trunc(v / 10000.0);
      a.minutes = std::trunc((v - 10000.0 * a.degrees) / 100.0);
      a.seconds = v - 10000.0 * a.degrees - 100.0 * a.minutes;
      CarrySeconds(&a, half);
      if (format == AF_DMS_SYMBOLS) {
        out.Fixed(a.degrees, 0);
        out.Char(kDegreeSign);
        out.Char(' ');
        out.Fixed(a.minutes, 0, 2);
        out.Char('\'');
        out.Char(' ');
        out.Fixed(a.seconds, decimals, FieldWidth(decimals));
        out.Char('"');
      } else {
        out.Fixed(100.0 * a.degrees + a.minutes, 0);
        out.Fixed(a.seconds, decimals, FieldWidth(decimals));
      }
      break;
    }
    default:
      break;
  }
  return out.Length();
}

namespace {

// A degree on the ground, in metres (1 m is about 1/111320 degree of latitude).
constexpr double kMetresPerDegree = 111320.0;

// The places after the metres that a unit of `metres` needs: the smallest j
// with metres <= 10^j.
constexpr int ExtraPlaces(double metres) {
  int j = 0;
  for (double limit = 1.0; metres > limit; limit *= 10.0) ++j;
  return j;
}

static_assert(ExtraPlaces(kMetresPerDegree) == 6 && ExtraPlaces(kMetresPerDegree / 60.0) == 4 &&
              ExtraPlaces(kMetresPerDegree / 3600.0) == 2);

}  // namespace

int AngleDecimals(int metreDecimals, int format) {
  const int n = metreDecimals < 0 ? 0 : metreDecimals;
  switch (format) {
    case AF_DDD:
    case AF_RADIANS:
      return n + ExtraPlaces(kMetresPerDegree);
    case AF_DDDMM:
      return n + ExtraPlaces(kMetresPerDegree / 60.0);
    case AF_UNDEFINED:
    case AF_DDDMMSS:
    case AF_DDD_MMSS:
    case AF_DMS_SYMBOLS:
    case AF_SECONDS:
      return n + ExtraPlaces(kMetresPerDegree / 3600.0);
    default:
      return n;
  }
}

int AngleValueDecimals(int metreDecimals, int format) {
  const int decimals = AngleDecimals(metreDecimals, format);
  return format == AF_DDD_MMSS ? decimals + 4 : decimals;
}

CPlainString FormatAngle(double value, int format, int decimals) {
  char buf[512];
  const std::size_t n = FormatAngleTo(buf, sizeof buf, value, format, decimals);
  return CPlainString(std::string_view(buf, n));
}

namespace {

bool InGroup(char c) { return (c >= '0' && c <= '9') || c == ',' || c == '.'; }

// Shapes the group that is read as seconds; false when it cannot be seconds
// (a point at position 3 or later, or more than two digits without a point).
bool ShapeSeconds(std::string* s) {
  for (char& c : *s)
    if (c == ',') c = '.';
  const std::size_t point = s->find('.');
  if (point == 0) {
    s->insert(0, "00");
  } else if (point == 1 || (point == std::string::npos && s->size() == 1)) {
    s->insert(0, "0");
  } else if ((point != std::string::npos && point >= 3) || (point == std::string::npos && s->size() > 2)) {
    return false;
  }
  return true;
}

}  // namespace

double ParseAngleText(const CPlainString& text, int /*flag*/) {
  std::string slots[3];
  int filled = 0;
  std::string group;
  bool started = false;
  bool valid = true;

  // A finished group goes to the first empty slot; the third is the seconds.
  auto place = [&](std::string g, bool asSeconds) {
    if (g.empty() || filled >= 3) return;
    if (asSeconds || filled == 2) {
      if (!ShapeSeconds(&g)) valid = false;
    } else if (filled == 1 && g.size() == 1) {
      g.insert(0, "0");
    }
    slots[filled++] = std::move(g);
  };

  for (char c : text.View()) {
    if (InGroup(c)) {
      started = true;
      group.push_back(c);
    } else if (started) {
      place(std::move(group), false);
      group.clear();
    }
  }
  // The group still open at the end is read as seconds while the seconds
  // slot is free.
  place(std::move(group), true);
  if (!valid) return 0.0;

  std::string joined = slots[0] + slots[1] + slots[2];
  for (char& c : joined)
    if (c == ',') c = '.';
  const double packed = kx::TextToDouble(joined);
  if (packed == 0.0) return 0.0;
  return AngleToRadians(packed, AF_DDDMMSS);
}

bool ReadDmsText(std::string_view text, double* packed) {
  constexpr char kMarks[3] = {kDegreeSign, '\'', '"'};
  constexpr std::size_t kMaxDigits[3] = {3, 2, 2};
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  // The packed number as text, read as the free reader reads it.
  std::string joined;
  std::size_t i = 0;
  const std::size_t n = text.size();
  for (int slot = 0; slot < 3; ++slot) {
    while (i < n && blank(text[i])) ++i;
    // The group: digits, and for the seconds a point or comma with decimals.
    const std::size_t start = i;
    while (i < n && digit(text[i])) ++i;
    const std::size_t whole = i - start;
    if (whole == 0 || whole > kMaxDigits[slot]) return false;
    if (slot > 0 && whole == 1) joined.push_back('0');
    joined.append(text.substr(start, whole));
    if (slot == 2 && i < n && (text[i] == '.' || text[i] == ',')) {
      joined.push_back('.');
      for (++i; i < n && digit(text[i]); ++i) joined.push_back(text[i]);
    }
    // Its end: blanks, its own mark, or the end of the text after the seconds.
    const std::size_t end = i;
    while (i < n && blank(text[i])) ++i;
    if (i < n && text[i] == kMarks[slot]) {
      ++i;
    } else if (i == end && !(slot == 2 && i == n)) {
      return false;  // no separator after the group
    }
  }
  while (i < n && blank(text[i])) ++i;
  if (i != n) return false;
  *packed = kx::TextToDouble(joined);
  return true;
}

void PlaneDirectionDistance(double x1, double y1, double x2, double y2, double* azimuth, double* distance) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  double az;
  if (dx != 0.0) {
    az = std::atan(dy / dx);
    if (dx < 0.0) {
      az += kPi;
    } else if (dy < 0.0) {
      az += 2.0 * kPi;
    }
  } else if (dy == 0.0) {
    *azimuth = 0.0;
    *distance = 0.0;
    return;
  } else {
    az = dy > 0.0 ? kPi / 2.0 : 3.0 * kPi / 2.0;
  }
  *azimuth = az;
  *distance = std::fabs(dx) >= std::fabs(dy) ? dx / std::cos(az) : dy / std::sin(az);
}
