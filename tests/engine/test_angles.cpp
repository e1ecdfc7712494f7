// Angle formats: reading packed values, writing them back, printing and the
// free degree-minute-second text; plane direction and distance.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "common/TestUtil.h"
#include "engine/Angles.h"
#include "engine/Types.h"
#include "platform/NumberText.h"

namespace {

constexpr double kPi = std::numbers::pi;
// 1e-6 arc-seconds in radians: far below any printed decimal.
constexpr double kTol = 1e-6 / 3600.0 * kPi / 180.0;

double Dms(double d, double m, double s) { return (d + m / 60.0 + s / 3600.0) * kPi / 180.0; }

// Format 2 input had no rounding guard, so 42.30 was not read as 42 degrees 30 minutes.
TEST(AngleToRadians, EveryFormat) {
  struct Case {
    double value;
    int format;
    double radians;
  };
  const Case cases[] = {
      {423730.0, AF_DDDMMSS, Dms(42, 37, 30)},
      {423730.0, AF_UNDEFINED, Dms(42, 37, 30)},
      {423730.0, AF_DMS_SYMBOLS, Dms(42, 37, 30)},
      {-0.001, AF_DMS_SYMBOLS, -Dms(0, 0, 0.001)},
      {1235959.99, AF_DDDMMSS, Dms(123, 59, 59.99)},
      {423000.0, AF_DDDMMSS, Dms(42, 30, 0)},
      {42.3015, AF_DDD_MMSS, Dms(42, 30, 15)},
      {42.301555, AF_DDD_MMSS, Dms(42, 30, 15.55)},
      // Minutes that binary floating point holds just below a whole number
      // (42.30 is 42.29999...): 42 degrees 30 minutes, not 42°29'99.99".
      {42.30, AF_DDD_MMSS, Dms(42, 30, 0)},
      {25.10, AF_DDD_MMSS, Dms(25, 10, 0)},
      {-42.30, AF_DDD_MMSS, -Dms(42, 30, 0)},
      {42.5, AF_DDD, Dms(42, 30, 0)},
      {4205.5, AF_DDDMM, Dms(42, 5, 30)},
      {4230.0, AF_DDDMM, Dms(42, 30, 0)},
      {153015.5, AF_SECONDS, Dms(42, 30, 15.5)},
      {12.5, AF_METRES, 12.5},
      // A value in metres passes unconverted, with its sign.
      {-12.5, AF_METRES, -12.5},
      {0.0, AF_DDDMMSS, 0.0},
      {0.0, AF_METRES, 0.0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(AngleToRadians(c.value, c.format), c.radians, kTol) << c.value << " format " << c.format;
  }
}

TEST(RadiansToAngle, EveryFormatAndCarry) {
  struct Case {
    double radians;
    int format;
    double value;
    double tol;
  };
  const Case cases[] = {
      {Dms(42, 30, 15.5), AF_DDDMMSS, 423015.5, 1e-6},
      {Dms(42, 30, 15.5), AF_DMS_SYMBOLS, 423015.5, 1e-6},
      {Dms(42, 30, 15.5), AF_DDD_MMSS, 42.301550, 1e-10},
      {Dms(42, 30, 15.5), AF_DDD, 42.5043055555556, 1e-10},
      {Dms(42, 30, 15.5), AF_DDDMM, 4230.2583333333, 1e-8},
      {Dms(42, 30, 15.5), AF_SECONDS, 153015.5, 1e-6},
      {-Dms(42, 30, 15.5), AF_DDDMMSS, -423015.5, 1e-6},
      // Seconds a hair below 60 carry into the minutes and the degrees.
      {Dms(42, 59, 59.9999999), AF_DDDMMSS, 430000.0, 0.0},
      {Dms(359, 59, 59.9999999), AF_DDDMMSS, 0.0, 0.0},
      {Dms(42, 30, 0), AF_METRES, -999.0, 0.0},
      {Dms(42, 30, 0), AF_RADIANS, -999.0, 0.0},
      {Dms(42, 30, 0), -1, -999.0, 0.0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(RadiansToAngle(c.radians, c.format), c.value, c.tol) << c.value << " format " << c.format;
  }
  // Written and read back in every numeric format.
  for (int format = AF_UNDEFINED; format <= AF_SECONDS; ++format) {
    for (double deg = -179.7; deg < 360.0; deg += 13.37) {
      const double r = deg * kPi / 180.0;
      EXPECT_NEAR(AngleToRadians(RadiansToAngle(r, format), format), r, kTol) << deg << " format " << format;
    }
  }
}

// Angles printed unpadded, cut, too wide at 0 decimals ("4205005") or without their sign.
TEST(FormatAngle, EveryFormat) {
  const std::string deg = "\xB0";  // the degree sign in code page 1251
  struct Case {
    double value;
    int format;
    int decimals;
    std::string text;
  };
  const Case cases[] = {
      {420530.5, AF_DMS_SYMBOLS, 2, "42" + deg + " 05' 30.50\""},
      {423015.5, AF_DMS_SYMBOLS, 2, "42" + deg + " 30' 15.50\""},
      {420505.0, AF_DMS_SYMBOLS, 0, "42" + deg + " 05' 05\""},
      {420530.5, AF_DDDMMSS, 2, "420530.50"},
      {420530.5, AF_UNDEFINED, 2, "420530.50"},
      {-420530.5, AF_DDDMMSS, 2, "420530.50"},  // the sign is dropped
      {420505.25, AF_DDDMMSS, 3, "420505.250"},
      // No decimals: the seconds keep two digits (not "4205005").
      {420505.0, AF_DDDMMSS, 0, "420505"},
      // 59.9996 seconds at 3 decimals carry into the next minute and degree.
      {425959.9996, AF_DDDMMSS, 3, "430000.000"},
      {3595959.9999, AF_DDDMMSS, 2, "000.00"},
      {42.301550, AF_DDD_MMSS, 2, "42.301550"},
      {42.30, AF_DDD_MMSS, 2, "42.300000"},
      {42.3016, AF_DDD_MMSS, 0, "42.3016"},
      {42.295999999, AF_DDD_MMSS, 2, "42.300000"},
      {42.123456, AF_DDD, 4, "42.1235"},
      // Minutes are zero-padded: 42 degrees 05.5 minutes, not "425.50".
      {4205.5, AF_DDDMM, 2, "4205.50"},
      {4205.0, AF_DDDMM, 0, "4205"},
      {4259.9999, AF_DDDMM, 2, "4300.00"},
      // Seconds keep the decimals asked for.
      {153015.567, AF_SECONDS, 2, "153015.57"},
      {153015.4, AF_SECONDS, 0, "153015"},
      {kPi / 4.0, AF_RADIANS, 3, "45.000"},
      {-kPi / 4.0, AF_RADIANS, 1, "45.0"},
      {420530.5, AF_METRES, 2, ""},
      {420530.5, 9, 2, ""},
      {420530.5, -1, 2, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(std::string(FormatAngle(c.value, c.format, c.decimals).c_str()), c.text)
        << c.value << " format " << c.format << " decimals " << c.decimals;
  }
}

// What is printed reads back as the angle, to the printed decimals; packed
// DDD.MMSS values are rounded, not cut (15.5 seconds once printed as 15.49).
TEST(FormatAngle, PrintedTextReadsBack) {
  for (int format : {AF_DDDMMSS, AF_DDD_MMSS, AF_DDD, AF_DDDMM, AF_SECONDS}) {
    for (int decimals : {0, 2, 4}) {
      for (int hundredths = 0; hundredths < 360000; hundredths += 1777) {
        const double r = Dms(42, 0, hundredths / 100.0);
        const std::string text = FormatAngle(RadiansToAngle(r, format), format, decimals).c_str();
        // Largest error of the print: half a unit of the last decimal, in arc-seconds.
        const double unit = std::pow(10.0, -decimals);
        const double allowed = format == AF_DDD ? unit * 1800.0 : format == AF_DDDMM ? unit * 30.0 : unit / 2.0;
        const double back = AngleToRadians(kx::TextToDouble(text), format);
        EXPECT_LE(std::fabs(back - r) * 180.0 / kPi * 3600.0, allowed * (1 + 1e-9) + 1e-7)
            << text << " format " << format << " decimals " << decimals;
      }
    }
  }
}

// Degrees were printed with the metre decimals: 3 gave 0.001 degree, about 111 m.
TEST(AngleDecimals, PerFormatAndMetreDecimals) {
  struct Case {
    int format;
    int decimals[4];  // for 0, 1, 3 and 5 metre decimals
    int valueDecimals[4];
  } cases[] = {
      {AF_DDD, {6, 7, 9, 11}, {6, 7, 9, 11}},
      {AF_RADIANS, {6, 7, 9, 11}, {6, 7, 9, 11}},
      {AF_DDDMM, {4, 5, 7, 9}, {4, 5, 7, 9}},
      {AF_DDDMMSS, {2, 3, 5, 7}, {2, 3, 5, 7}},
      {AF_UNDEFINED, {2, 3, 5, 7}, {2, 3, 5, 7}},
      {AF_DMS_SYMBOLS, {2, 3, 5, 7}, {2, 3, 5, 7}},
      {AF_SECONDS, {2, 3, 5, 7}, {2, 3, 5, 7}},
      {AF_DDD_MMSS, {2, 3, 5, 7}, {6, 7, 9, 11}},  // the number holds its seconds four places on
      {AF_METRES, {0, 1, 3, 5}, {0, 1, 3, 5}},
  };
  const int metres[4] = {0, 1, 3, 5};
  for (const Case& c : cases) {
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(AngleDecimals(metres[i], c.format), c.decimals[i]) << "format " << c.format << " metres " << metres[i];
      EXPECT_EQ(AngleValueDecimals(metres[i], c.format), c.valueDecimals[i])
          << "format " << c.format << " metres " << metres[i];
    }
  }
  EXPECT_EQ(AngleDecimals(-2, AF_DDD), 6);
}

// What is printed with the rule's decimals lies within half the chosen
// metre precision of the angle on the ground, and two points 71 m apart
// (0.00064 degree of latitude) never print alike. A radian of latitude or
// longitude is at most 6,399,594 m on the GRS80 ellipsoid (its polar radius
// of curvature), taken as 6.4e6 m.
TEST(AngleDecimals, HoldTheMetrePrecisionOnTheGround) {
  constexpr double kMetresPerRadian = 6.4e6;
  for (int format : {AF_DDDMMSS, AF_DDD_MMSS, AF_DDD, AF_DDDMM, AF_DMS_SYMBOLS, AF_SECONDS}) {
    for (int metres : {0, 1, 2, 3, 4, 5}) {
      const int decimals = AngleDecimals(metres, format);
      const double precision = std::pow(10.0, -metres);
      for (int step = 0; step < 2000; ++step) {
        const double r = Dms(41, 0, 0) + step * 1.2345e-5;  // 41 to 42.4 degrees
        const std::string text = FormatAngle(RadiansToAngle(r, format), format, decimals).c_str();
        const double back = format == AF_DMS_SYMBOLS ? ParseAngleText(CPlainString(text))
                                                     : AngleToRadians(kx::TextToDouble(text), format);
        ASSERT_LE(std::fabs(back - r) * kMetresPerRadian, precision / 2 * (1 + 1e-6))
            << text << " format " << format << " metres " << metres;
      }
      const double a = Dms(42, 41, 51.7488);
      const double b = a + 71.0 / kMetresPerRadian;
      EXPECT_NE(std::string(FormatAngle(RadiansToAngle(a, format), format, decimals).c_str()),
                std::string(FormatAngle(RadiansToAngle(b, format), format, decimals).c_str()))
          << "format " << format << " metres " << metres;
    }
  }
}

TEST(FormatAngle, LocaleFreeAndBoundedBuffers) {
  kxtest::CommaDecimalLocale comma;
  EXPECT_EQ(std::string(FormatAngle(420530.5, AF_DDDMMSS, 2).c_str()), "420530.50");
  EXPECT_EQ(std::string(FormatAngle(42.5, AF_DDD, 1).c_str()), "42.5");
  char small[4];
  EXPECT_EQ(FormatAngleTo(small, sizeof small, 420530.5, AF_DDDMMSS, 2), 0u);
  char buf[32];
  const std::size_t n = FormatAngleTo(buf, sizeof buf, 420530.5, AF_DDDMMSS, 2);
  EXPECT_EQ(std::string(buf, n), "420530.50");
  // Odd values and decimals print something bounded, never crash.
  EXPECT_LT(FormatAngle(1e300, AF_DDDMMSS, 2).GetLength(), 512);
  EXPECT_EQ(std::string(FormatAngle(420530.7, AF_DDDMMSS, -3).c_str()), "420531");
  EXPECT_LE(FormatAngle(420530.5, AF_DDDMMSS, 400).GetLength(), 24);
  EXPECT_GT(FormatAngle(std::nan(""), AF_DMS_SYMBOLS, 2).GetLength(), 0);
}

TEST(ParseAngleText, GroupsOfDegreesMinutesSeconds) {
  struct Case {
    const char* text;
    double radians;
  };
  const Case cases[] = {
      {"42 30 15,5", Dms(42, 30, 15.5)},
      {"42 30 15.5", Dms(42, 30, 15.5)},
      {"42\xB0 30' 15.5\"", Dms(42, 30, 15.5)},
      {"  N42-30-15", Dms(42, 30, 15)},
      {"42 5 7", Dms(42, 5, 7)},
      {"42 30 .5", Dms(42, 30, 0.5)},
      {"42 30 5.25", Dms(42, 30, 5.25)},
      {"42 30 15 20", Dms(42, 30, 15)},  // a fourth group is ignored
      {"-42 30 15", Dms(42, 30, 15)},    // '-' separates; never negative
      // Fewer groups are read from the right.
      {"42 30", Dms(0, 42, 30)},
      {"5", Dms(0, 0, 5)},
      {"15,5", Dms(0, 0, 15.5)},
      // Seconds that cannot be seconds make the whole text 0.
      {"42 30 123.4", 0.0},
      {"42 30 123", 0.0},
      {"4230", 0.0},
      {"", 0.0},
      {"abc", 0.0},
      {"0 0 0", 0.0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(ParseAngleText(CPlainString(c.text)), c.radians, kTol) << c.text;
    EXPECT_NEAR(ParseAngleText(CPlainString(c.text), 1), c.radians, kTol) << c.text;
  }
  EXPECT_EQ(ParseAngleText(CPlainString()), 0.0);
  kxtest::CommaDecimalLocale comma;
  EXPECT_NEAR(ParseAngleText(CPlainString("42 30 15.5")), Dms(42, 30, 15.5), kTol);
}

// Minutes and seconds of 60 or more were read on: 42°41'75" as 42°42'15",
// 42°61'51" 37 km north. Each format's own reading decides, with the carry
// of printing (no printed angle holds 59.9999995 seconds).
TEST(IsWholeAngleValue, MinutesAndSecondsBelowSixty) {
  struct Case {
    double value;
    int format;
    bool whole;
  };
  const Case cases[] = {
      {424151, AF_DDDMMSS, true},
      {424175, AF_DDDMMSS, false},
      {426151, AF_DDDMMSS, false},
      {426000, AF_DDDMMSS, false},
      {425959.999, AF_DDDMMSS, true},
      {425959.9999996, AF_DDDMMSS, false},
      {425960, AF_UNDEFINED, false},
      {424175, AF_DMS_SYMBOLS, false},
      {-424175, AF_DMS_SYMBOLS, false},
      {-424115, AF_DMS_SYMBOLS, true},
      {1235959.99, AF_DDDMMSS, true},
      {42.4115, AF_DDD_MMSS, true},
      {42.4175, AF_DDD_MMSS, false},
      {42.6151, AF_DDD_MMSS, false},
      {42.5960, AF_DDD_MMSS, false},  // 59'60": held as 59'59.99999..." in binary
      {42.30, AF_DDD_MMSS, true},     // 42.2999... is 30 minutes, not 29'99.99"
      {4241.5, AF_DDDMM, true},
      {4275.5, AF_DDDMM, false},
      {4260, AF_DDDMM, false},
      {4259.99, AF_DDDMM, true},
      // Formats without minutes: any value.
      {42.75, AF_DDD, true},
      {153675, AF_SECONDS, true},
      {4700000, AF_METRES, true},
      // A value that is no number is no angle.
      {std::nan(""), AF_DDDMMSS, false},
      {INFINITY, AF_DDD_MMSS, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsWholeAngleValue(c.value, c.format), c.whole) << c.value << " " << c.format;
}

// The marked format's text is read whole: 42°41' was 0°42'41", and a text
// of marks in the wrong places was read as if they were right.
TEST(ReadDmsText, ThreeGroupsInTheirMarks) {
  struct Case {
    const char* text;
    bool read;
    double packed;
  };
  const Case cases[] = {
      {"42\xB0 41' 15.5\"", true, 424115.5},
      {"42\xB0"
       "41'15,5\"",
       true, 424115.5},
      {"42\xB0 41' 15\"", true, 424115},
      {"42\xB0 41' 15", true, 424115},   // the seconds' mark may be left out
      {"42 41 15.25", true, 424115.25},  // blanks between the groups
      {"42 5 7", true, 420507},
      {"  42\xB0 05' 07.00\"  ", true, 420507},
      {"123\xB0 59' 59.99\"", true, 1235959.99},
      {"42\xB0 41' 75\"", true, 424175},  // read; the minutes and seconds are judged apart
      // Refused: fewer or more groups, marks out of place, other characters.
      {"42\xB0 41'", false, 0},
      {"42 41", false, 0},
      {"42.5", false, 0},
      {"42'41\xB0 15\"", false, 0},
      {"42\xB0 41\" 15'", false, 0},
      {"42\xB0 41' 15\" 3", false, 0},
      {"42\xB0\xB0 41' 15", false, 0},
      {"42\xB0 41' 15\"\"", false, 0},
      {"42\xB0"
       "41'15.5.5",
       false, 0},
      {"42.5\xB0 41' 15", false, 0},
      {"42\xB0 41,5' 15", false, 0},
      {"42\xB0 141' 15", false, 0},
      {"42\xB0 41' 123.4", false, 0},
      {"4242\xB0 41' 15", false, 0},
      {"-42\xB0 41' 15", false, 0},
      {"42\xB0 41' 15N", false, 0},
      {"42\xB0 41' .5", false, 0},
      {"", false, 0},
      {"   ", false, 0},
  };
  for (const Case& c : cases) {
    double packed = -7;
    EXPECT_EQ(ReadDmsText(c.text, &packed), c.read) << c.text;
    if (c.read) {
      EXPECT_DOUBLE_EQ(packed, c.packed) << c.text;
      // The same number the free reader makes of the same groups.
      EXPECT_EQ(AngleToRadians(packed, AF_DMS_SYMBOLS), ParseAngleText(CPlainString(c.text))) << c.text;
    } else {
      EXPECT_EQ(packed, -7) << c.text;
    }
  }
  kxtest::CommaDecimalLocale comma;
  double packed = 0;
  ASSERT_TRUE(ReadDmsText("42 30 15.5", &packed));
  EXPECT_EQ(packed, 423015.5);
}

TEST(PlaneDirectionDistance, QuadrantsAndAxes) {
  struct Case {
    double x2, y2, azimuth, distance;
  };
  const Case cases[] = {
      {1, 1, kPi / 4, std::sqrt(2.0)},
      {0, -2, 3 * kPi / 2, 2},
      {0, 3, kPi / 2, 3},
      {-1, 0, kPi, 1},
      {2, 0, 0, 2},
      {1, -1, 7 * kPi / 4, std::sqrt(2.0)},
      {-3, -4, kPi + std::atan(4.0 / 3.0), 5},
      {-4, 3, kPi - std::atan(3.0 / 4.0), 5},
      {0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    double az = -1, dist = -1;
    PlaneDirectionDistance(0, 0, c.x2, c.y2, &az, &dist);
    EXPECT_NEAR(az, c.azimuth, 1e-15) << c.x2 << " " << c.y2;
    EXPECT_NEAR(dist, c.distance, 1e-12) << c.x2 << " " << c.y2;
  }
  double az, dist;
  PlaneDirectionDistance(4700000.0, 8500000.0, 4700100.0, 8500100.0, &az, &dist);
  EXPECT_NEAR(az, kPi / 4, 1e-12);
  EXPECT_NEAR(dist, 100 * std::sqrt(2.0), 1e-9);
}

}  // namespace
