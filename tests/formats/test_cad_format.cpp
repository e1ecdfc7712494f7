#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/FakeShift.h"
#include "common/TestUtil.h"
#include "formats/CADFormat.h"
#include "platform/FilePath.h"
#include "platform/TextWriter.h"

namespace fs = std::filesystem;
using kxtest::FakeShift;
using kxtest::FakeShiftCallback;

namespace {

CPlainString Text(const fs::path& p) { return CPlainString(kx::TextFromPath(p)); }

struct CadRun {
  FakeShift fake;
  CCADFormat cad;
  CadRun() {
    cad.SetPointCallback(FakeShiftCallback, &fake);
    cad.SetRunDate(2024, 3, 15);
  }
  bool Go(const fs::path& in, const fs::path& out) { return cad.TransformFile(Text(in), Text(out), 0); }
};

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& entry : fs::directory_iterator(folder)) out.push_back(entry.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

// Hand-written expected outputs: the header's reference point and window,
// every record kind, point lists of 4, 6 and 8 items, text lines after T
// records, records before the reference, a table inside a layer, lines
// outside the blocks, and rejected points. The callback shifts by
// (1000.75, 2000.25, 10), so relative coordinates grow by (0.75, 0.25)
// against the reference cut to whole numbers.
// Failed CAD items went unlogged, records before REFERENCE broke, and lines outside blocks were lost.
TEST(CadTransformer, GoldenOutputs) {
  struct Case {
    const char* input;
    const char* expected;
    double failFrom, failTo;
    std::string log;  // after the run's first line
  };
  const Case cases[] = {
      {"basic.cad", "basic.expected", INFINITY, INFINITY, ""},
      {"before-reference.zem", "before-reference.expected", INFINITY, INFINITY,
       "No REFERENCE before row 2: the reference 0 0 is used\nError in row 11\n\nError in row 12\n\n"},
      {"fails.cad", "fails.expected", 4709000, 4709999,
       "Error in row 5\n\nError in row 7\n\nError in row 9\n\nError in row 9\n\nError in row 10\n\n"
       "Error in row 12\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    kxtest::TempDir dir;
    CadRun run;
    run.fake.failFrom = c.failFrom;
    run.fake.failTo = c.failTo;
    run.cad.settings.logging = true;
    run.cad.settings.logFile = dir / "program.log";
    const fs::path in = kxtest::DataPath(std::string("cad/") + c.input);
    const fs::path out = dir / "out.cad";
    ASSERT_TRUE(run.Go(in, out));
    EXPECT_EQ(kxtest::ReadBytes(out),
              kx::ToTextMode(kxtest::ReadBytes(kxtest::DataPath(std::string("cad/") + c.expected))));
    const std::string first =
        "Transform file " + std::string(Text(in).View()) + " in file " + std::string(Text(out).View()) + "\n\n";
    EXPECT_EQ(kxtest::ReadBytes(dir / "program.log"), kx::ToTextMode(first + c.log));
  }
}

// The same run under a comma-decimal locale, in Bulgarian, without a log.
TEST(CadTransformer, LocaleAndLanguageDoNotChangeTheOutput) {
  kxtest::CommaDecimalLocale comma;
  kxtest::TempDir dir;
  CadRun run;
  run.cad.settings.english = 0;
  ASSERT_TRUE(run.Go(kxtest::DataPath("cad/basic.cad"), dir / "out.cad"));
  EXPECT_EQ(kxtest::ReadBytes(dir / "out.cad"),
            kx::ToTextMode(kxtest::ReadBytes(kxtest::DataPath("cad/basic.expected"))));
}

// Decimals, decimal commas in the input, and a point list line far longer
// than any fixed buffer: every item is transformed, four to a line.
// CAD lines longer than a fixed buffer were cut.
TEST(CadTransformer, DecimalsAndLongLines) {
  kxtest::TempDir dir;
  std::string list, expected;
  int items = 0;
  for (int i = 1; list.size() < 700; ++i, ++items) {
    list += std::to_string(i) + " " + std::to_string(1000 + i) + ",5 " + std::to_string(2000 + i) + ";";
    expected += std::to_string(i) + " " + std::to_string(1000 + i) + ".8 " + std::to_string(2000 + i) + ".2;";
    if (i % 4 == 0) expected += "\n";
  }
  if (items % 4 != 0) expected += "\n";
  kxtest::WriteBytes(dir / "in.zem",
                     "HEADER\nREFERENCE 0 0\nEND_HEADER\nLAYER L\nP 1 0 1,5 2 3,5\nL 1\n" + list + "\nEND_LAYER\n");
  CadRun run;
  run.fake.dx = 1000.3;
  run.fake.dy = 2000.2;
  run.cad.settings.decimals = 1;
  ASSERT_TRUE(run.Go(dir / "in.zem", dir / "out.zem"));
  EXPECT_EQ(
      kxtest::ReadBytes(dir / "out.zem"),
      kx::ToTextMode("HEADER\nREFERENCE     1000.000 2000.000\nEND_HEADER\nLAYER L\nP   1  0 1.8 2.2 13.5\nL 1\n" +
                     expected + "END_LAYER\n"));
}

// Runs that cannot be done return false and leave no output: a reference
// point the callback rejects, an input that is not there, an output that is
// the input. The run's first lines still reach the log.
TEST(CadTransformer, FailuresLeaveNoOutput) {
  kxtest::TempDir dir;
  kxtest::WriteBytes(dir / "in.cad", "HEADER\nREFERENCE 4709500 0\nEND_HEADER\nLAYER A\nP 1 0 1 1\nEND_LAYER\n");
  const std::string input = kxtest::ReadBytes(dir / "in.cad");
  CadRun run;
  run.fake.failFrom = 4709000;
  run.fake.failTo = 4709999;
  run.cad.settings.logging = true;
  run.cad.settings.logFile = dir / "program.log";
  EXPECT_FALSE(run.Go(dir / "in.cad", dir / "out.cad"));
  EXPECT_NE(kxtest::ReadBytes(dir / "program.log").find("Error in row 2\r\n"), std::string::npos);
  EXPECT_FALSE(run.Go(dir / "none.cad", dir / "out.cad"));
  EXPECT_FALSE(run.Go(dir / "in.cad", dir / "in.cad"));
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"in.cad", "program.log"}));
  EXPECT_EQ(kxtest::ReadBytes(dir / "in.cad"), input);
}

// The status callbacks, a UTF-8 byte-order mark kept, and the log switch.
TEST(CadTransformer, StatusMarkAndLogSwitch) {
  static std::vector<std::string>* events = nullptr;
  std::vector<std::string> got;
  events = &got;
  kxtest::TempDir dir;
  kxtest::WriteBytes(dir / "in.cad", "\xEF\xBB\xBFHEADER\nEND_HEADER\n");
  CadRun run;
  run.cad.settings.english = 0;
  run.cad.SetStatusCallbacks(
      [](int lo, int hi) { events->push_back("begin " + std::to_string(lo) + " " + std::to_string(hi)); },
      [](int pos) { events->push_back("step " + std::to_string(pos)); }, nullptr,
      [](CPlainString text) { events->push_back("text " + std::string(text.View())); }, nullptr);
  ASSERT_TRUE(run.Go(dir / "in.cad", dir / "out.cad"));
  EXPECT_EQ(kxtest::ReadBytes(dir / "out.cad"), "\xEF\xBB\xBFHEADER\r\nEND_HEADER\r\n");
  EXPECT_EQ(got, (std::vector<std::string>{
                     "begin 0 21", "step 0",
                     "text " + std::string(u8"Трансформира файл "_cp) + std::string(Text(dir / "in.cad").View())}));
  events = nullptr;

  // Logging: on with a path; an empty path switches it off again.
  const fs::path log = dir / "program.log";
  run.cad.settings.logging = true;
  run.cad.settings.logFile = log;
  EXPECT_TRUE(run.cad.WriteLog("one", true));
  EXPECT_TRUE(run.cad.WriteLog("two", true));
  EXPECT_EQ(kxtest::ReadBytes(log), "one\r\ntwo\r\n");
  EXPECT_TRUE(run.cad.WriteLog("three", false));
  EXPECT_EQ(kxtest::ReadBytes(log), "three\r\n");
  run.cad.settings.logging = true;
  run.cad.settings.logFile = "";
  EXPECT_TRUE(run.cad.WriteLog("four", true));
  EXPECT_EQ(kxtest::ReadBytes(log), "three\r\n");
  run.cad.settings.logging = true;
  run.cad.settings.logFile = dir / "no" / "such" / "folder.log";
  EXPECT_FALSE(run.cad.WriteLog("five", true));
}

// A broken item of a point list (its position 0, or an offset missing) is
// copied alone: the items after it are transformed like those before, and
// the run's summary counts it as failed.
// A broken item of a CAD/ZEM point list ended the list instead of being copied alone.
TEST(CadTransformer, BrokenListItemIsCopiedAlone) {
  kxtest::TempDir dir;
  kxtest::WriteBytes(dir / "in.cad",
                     "HEADER\nREFERENCE 4700000 8500000\nEND_HEADER\nLAYER A\nL 2\n"
                     "1 100 200;2 -4700000 5;3 120 220;4 7;5 1 2;\nEND_LAYER\n");
  CadRun run;
  ASSERT_TRUE(run.Go(dir / "in.cad", dir / "out.cad"));
  EXPECT_EQ(kxtest::ReadBytes(dir / "out.cad"),
            kx::ToTextMode("HEADER\nREFERENCE     4701000.000 8502000.000\nEND_HEADER\nLAYER A\nL 2\n"
                           "1 100.750 200.250;2 -4700000 5;3 120.750 220.250;4 7;\n5 1.750 2.250;\nEND_LAYER\n"));
  EXPECT_EQ(run.cad.Result().pointsTransformed, 3);
  EXPECT_EQ(run.cad.Result().pointsFailed, 2);
  EXPECT_FALSE(run.cad.Result().cutShort);
}

// What the summary says of runs that fail or are cut short: a reference
// point the callback rejects, an input that ends inside a layer, a binary
// input, heights the callback could not convert.
// A failed or cut-short CAD run left no reason in the file's own log.
TEST(CadTransformer, SummaryReasons) {
  kxtest::TempDir dir;
  CadRun run;
  kxtest::WriteBytes(dir / "ref.cad", "HEADER\nREFERENCE 4709500 0\nEND_HEADER\n");
  run.fake.failFrom = 4709000;
  run.fake.failTo = 4709999;
  EXPECT_FALSE(run.Go(dir / "ref.cad", dir / "out.cad"));
  EXPECT_EQ(run.cad.Result().reason, RunReason::ReferenceFailed);

  run.fake.failFrom = run.fake.failTo = INFINITY;
  run.fake.dh = -9999 - 7;  // the height 7 comes back as "not converted"
  kxtest::WriteBytes(dir / "cut.cad", "HEADER\nREFERENCE 0 0\nEND_HEADER\nLAYER A\nP 1 0 1 1 7\nP 2 0 1 1\n");
  EXPECT_TRUE(run.Go(dir / "cut.cad", dir / "out.cad"));
  EXPECT_TRUE(run.cad.Result().cutShort);
  EXPECT_EQ(run.cad.Result().pointsTransformed, 2);
  EXPECT_EQ(run.cad.Result().heightsNotConverted, 1);

  kxtest::WriteBytes(dir / "bin.cad", std::string("HEADER\0\0\0\0\x01\x02", 12));
  EXPECT_FALSE(run.Go(dir / "bin.cad", dir / "out2.cad"));
  EXPECT_EQ(run.cad.Result().reason, RunReason::BinaryInput);
  EXPECT_FALSE(fs::exists(dir / "out2.cad"));
}

// What a run counts and lists, by line and why: a point record failing
// outside the area, a broken list item, heights of 0 (no height) among the
// heights not converted when heights are asked for, and records without a
// height (C, T, S, list items, a point record without one) not counted as
// heights at all; a point record without a height keeps -9999.
// CAD runs listed no failed point, counted a height of 0 as converted and
// wrote a failed point as the failure value made relative to the reference.
TEST(CadTransformer, PointsAreCountedAndListedByLine) {
  struct Case {
    const char* name;
    bool heightsAsked;
    long long transformed, failed, notConverted, zero;
    std::vector<std::pair<long long, PointWhy>> listed;
  };
  const Case cases[] = {
      {"heights asked",
       true,
       5,
       3,
       2,
       2,
       {{6, PointWhy::Outside}, {10, PointWhy::Outside}, {10, PointWhy::NotANumber}}},
      {"no heights asked",
       false,
       5,
       3,
       0,
       0,
       {{6, PointWhy::Outside}, {10, PointWhy::Outside}, {10, PointWhy::NotANumber}}},
  };
  kxtest::TempDir dir;
  kxtest::WriteBytes(dir / "in.cad",
                     "HEADER\nREFERENCE 4700000 8500000\nEND_HEADER\nLAYER A\n"
                     "P 1 0 1 1 0\n"                // line 5: height 0
                     "P 2 0 -5000000 1 12.5\n"      // line 6: fails (x outside)
                     "P 3 0 2 2 0.000\n"            // line 7: height 0 again
                     "C 4 K 3 3\n"                  // line 8: no height
                     "L 1\n"                        // line 9
                     "1 4 4;2 -5000000 0;3 x 1;\n"  // line 10: one moves, one fails, one is no number
                     "P 5 0 3 3\n"                  // line 11: no height at all
                     "END_LAYER\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CadRun run;
    run.fake.failFrom = -INFINITY;
    run.fake.failTo = 0;
    run.cad.settings.heightsAsked = c.heightsAsked;
    ASSERT_TRUE(run.Go(dir / "in.cad", dir / "out.cad"));
    const RunSummary& s = run.cad.Result();
    EXPECT_EQ(s.pointsTransformed, c.transformed);
    EXPECT_EQ(s.pointsFailed, c.failed);
    EXPECT_EQ(s.heightsNotConverted, c.notConverted);
    EXPECT_EQ(s.heightsZero, c.zero);
    ASSERT_EQ(s.listedCount, static_cast<int>(c.listed.size()));
    for (int i = 0; i < s.listedCount; ++i) {
      EXPECT_EQ(s.listed[i].place.kind, PointPlace::Kind::Line);
      EXPECT_EQ(s.listed[i].place.number, c.listed[static_cast<std::size_t>(i)].first);
      EXPECT_EQ(s.listed[i].why, c.listed[static_cast<std::size_t>(i)].second);
    }
    EXPECT_TRUE(s.Partial());
    // The failed point carries the failure mark, not the mark made relative.
    const std::string out = kxtest::ReadBytes(dir / "out.cad");
    EXPECT_NE(out.find(kx::ToTextMode("P   2  0 -1.000 -1.000 -1.000\n")), std::string::npos) << out;
    EXPECT_NE(out.find(kx::ToTextMode("1 4.750 4.250;2 -1.000 -1.000;3 x 1;\n")), std::string::npos) << out;
    // A record without a height keeps the mark of none; it is not converted as -9999 m.
    EXPECT_NE(out.find(kx::ToTextMode("P   5  0 3.750 3.250 -9999.000\n")), std::string::npos) << out;
  }
}

// A coordinate or height that only started with a number was transformed from
// that number, and a height "nan" read as 0 (no height): a coordinate or
// height that is not wholly one number fails its point (the failure mark,
// counted, listed at its line); a height that is not finite leaves the
// position to move and is counted as not converted, written as read.
TEST(CadTransformer, NumbersAreReadWholeOrRefused) {
  struct Case {
    const char* text;
    bool notFinite;
  };
  const Case cases[] = {{"450000.5x", false}, {"4720000.12.5", false}, {"4720000,123,5", false}, {"1e", false},
                        {"1e999", false},     {"0x10", false},         {"--1", false},           {"nan", true},
                        {"-INF", true},       {"Infinity", true}};
  kxtest::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string t = c.text;
    kxtest::WriteBytes(dir / "in.cad",
                       "HEADER\nREFERENCE 4700000 8500000\nEND_HEADER\nLAYER A\n"
                       "P 1 0 " +
                           t +
                           " 1 5\n"  // line 5
                           "C 2 K 1 " +
                           t +
                           "\n"     // line 6
                           "L 1\n"  // line 7
                           "1 " +
                           t +
                           " 1;2 1 1;\n"  // line 8
                           "P 3 0 1 1 " +
                           t +
                           "\n"                       // line 9: the height
                           "P 4 0 +1.5e0 -2,5 1E1\n"  // line 10: good numbers
                           "END_LAYER\n");
    CadRun run;
    run.cad.settings.heightsAsked = true;
    ASSERT_TRUE(run.Go(dir / "in.cad", dir / "out.cad"));
    const RunSummary& s = run.cad.Result();
    EXPECT_EQ(s.pointsFailed, c.notFinite ? 3 : 4);
    EXPECT_EQ(s.pointsTransformed, c.notFinite ? 3 : 2);
    EXPECT_EQ(s.heightsNotConverted, c.notFinite ? 1 : 0);
    std::vector<std::pair<long long, PointWhy>> listed = {
        {5, PointWhy::NotANumber}, {6, PointWhy::NotANumber}, {8, PointWhy::NotANumber}};
    listed.emplace_back(9, c.notFinite ? PointWhy::HeightNotConverted : PointWhy::NotANumber);
    ASSERT_EQ(s.listedCount, 4);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(s.listed[i].place.number, listed[static_cast<std::size_t>(i)].first);
      EXPECT_EQ(s.listed[i].why, listed[static_cast<std::size_t>(i)].second);
    }
    const std::string out = kxtest::ReadBytes(dir / "out.cad");
    const std::string expected =
        "P   1  0 -1.000 -1.000 5.000\nC   2  K -1.000 -1.000\nL 1\n1 " + t + " 1;2 1.750 1.250;\n" +
        (c.notFinite ? "P   3  0 1.750 1.250 " : "P   3  0 -1.000 -1.000 ") + t + "\nP   4  0 2.250 -2.250 20.000\n";
    EXPECT_NE(out.find(kx::ToTextMode(expected)), std::string::npos) << out;
  }

  // A reference or window number that is not wholly a number fails them.
  kxtest::WriteBytes(dir / "ref.cad", "HEADER\nREFERENCE 4700000.5x 8500000\nEND_HEADER\n");
  CadRun run;
  EXPECT_FALSE(run.Go(dir / "ref.cad", dir / "out.cad"));
  EXPECT_EQ(run.cad.Result().reason, RunReason::ReferenceFailed);
  EXPECT_EQ(run.fake.calls, 0);
  kxtest::WriteBytes(dir / "win.cad", "HEADER\nREFERENCE 4700000 8500000\nWINDOW 1 2 3x 4\nEND_HEADER\n");
  ASSERT_TRUE(run.Go(dir / "win.cad", dir / "out.cad"));
  EXPECT_NE(kxtest::ReadBytes(dir / "out.cad").find(kx::ToTextMode("WINDOW     -1 -1 -1 -1\n")), std::string::npos);
}

// The line after a text record is that record's text, whatever it holds:
// copied byte for byte (blanks, code page 1251 letters and all), never read
// as a record and never counted as a point, in CAD and ZEM files alike. Only
// the layer's end ends a text record that has no text line.
// Texts beginning with P, S or T became point, symbol or text records
// (counted as transformed or failed), and an empty text line handed the text
// record's place to the line after it (a contour record there was copied as
// text, untransformed).
TEST(CadTransformer, TextLinesAfterTextRecordsStayText) {
  const char* const texts[] = {
      "Contour of parcel 12",                         // C: once guarded alone
      "Line of the fence",                            // L
      "Parcel 1203 owner Ivanov",                     // P
      "Street Vasil Levski",                          // S
      "Text of record one",                           // T
      "1203 owner Ivanov",                            // a digit
      "\xC6 \xEA\xE2. \xCC\xEB\xE0\xE4\xEE\xF1\xF2",  // "Ж кв. Младост" in code page 1251
      "",                                             // an empty text
      "P 1 2 3 4",                                    // a text that looks like a point record
      "  \"owner: Ivanov\"\t ",                       // blanks and quotes around it
      "END_HEADER",                                   // a header keyword is a text here
  };
  kxtest::TempDir dir;
  for (const char* ext : {"cad", "zem"}) {
    for (const char* text : texts) {
      SCOPED_TRACE(std::string(ext) + ": [" + text + "]");
      const std::string t = text;
      const fs::path in = dir / (std::string("in.") + ext);
      const fs::path out = dir / (std::string("out.") + ext);
      kxtest::WriteBytes(in,
                         "HEADER\nREFERENCE 4700000 8500000\nEND_HEADER\nLAYER CADASTER\n"
                         "P 1 0 1 1 5\n"
                         "T 2 7 10 20 2.5\n" +
                             t +
                             "\n"
                             "T 3 7 30 40 2.5 01.01.2020 - 100 CC\n" +
                             t +
                             "\n"
                             "C 4 K 2 2\n"
                             "P 5 0 3 3 6\n"
                             "T 6 7 50 60 2.5\n"
                             "END_LAYER\n");
      CadRun run;
      ASSERT_TRUE(run.Go(in, out));
      EXPECT_EQ(kxtest::ReadBytes(out),
                kx::ToTextMode("HEADER\nREFERENCE     4701000.000 8502000.000\nEND_HEADER\nLAYER CADASTER\n"
                               "P   1  0 1.750 1.250 15.000\n"
                               "T  2   7 10.750 20.250 2.5\n" +
                               t +
                               "\n"
                               "T  3   7 30.750 40.250 2.5 01.01.2020 - 100 CC\n" +
                               t +
                               "\n"
                               "C   4  K 2.750 2.250\n"
                               "P   5  0 3.750 3.250 16.000\n"
                               "T  6   7 50.750 60.250 2.5\n"
                               "END_LAYER\n"));
      // The two point records, the contour and the three text records'
      // places: the text lines are no points.
      EXPECT_EQ(run.cad.Result().pointsTransformed, 6);
      EXPECT_EQ(run.cad.Result().pointsFailed, 0);
      EXPECT_EQ(run.fake.calls, 7);  // the reference too
    }
  }
}

// Everything after a point record's height (its accuracies, marks, dates,
// any further tokens) is written back as read, one blank apart, whatever the
// height: a number, one that is not finite (written as read), or none at all
// (the point fails, the rest is kept).
// Only the first and the fourth value after the height were written, as
// integers: a point's position and height accuracies were lost.
TEST(CadTransformer, PointRecordKeepsWhatFollowsItsHeight) {
  struct Case {
    const char* height;  // as read
    const char* after;   // the tokens after it, as the input separates them
    const char* kept;    // as written back
  };
  const Case cases[] = {
      {"5", "", ""},
      {"5", "1", " 1"},
      {"5", "1 0.010", " 1 0.010"},
      {"5", "1\t0.010   0.015", " 1 0.010 0.015"},
      {"5", "1 0,010 0.0150 0", " 1 0,010 0.0150 0"},
      {"5", "2 1e-3 +0.015 -0 14.05.2024", " 2 1e-3 +0.015 -0 14.05.2024"},
      {"5", "01 .5 7. 0x1F ABC -", " 01 .5 7. 0x1F ABC -"},
      {"5", "1 0.010 0.015 0 A B C D \"x y\"", " 1 0.010 0.015 0 A B C D \"x y\""},
      {"nan", "1 0.010 0.015 0", " 1 0.010 0.015 0"},
      {"5x", "1 0.010 0.015 0", " 1 0.010 0.015 0"},
  };
  kxtest::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.height) + " [" + c.after + "]");
    kxtest::WriteBytes(dir / "in.cad", "HEADER\nREFERENCE 0 0\nEND_HEADER\nLAYER A\nP 1 2001 1 2 " +
                                           std::string(c.height) + " " + c.after + " \t\nEND_LAYER\n");
    CadRun run;
    ASSERT_TRUE(run.Go(dir / "in.cad", dir / "out.cad"));
    const std::string place = std::string(c.height) == "5x"    ? "-1.000 -1.000 5x"
                              : std::string(c.height) == "nan" ? "1.750 2.250 nan"
                                                               : "1.750 2.250 15.000";
    EXPECT_EQ(kxtest::ReadBytes(dir / "out.cad"),
              kx::ToTextMode("HEADER\nREFERENCE     1000.000 2000.000\nEND_HEADER\nLAYER A\nP   1  2001 " + place +
                             c.kept + "\nEND_LAYER\n"));
  }
}

namespace {

// A stand-in for the engine whose plane result moves with the height (1 mm
// a metre, as the datum steps move it by far less): x and y grow by 1000 and
// 2000 plus h / 1000, h by 10; a point without a height (-9999) moves by the
// shift alone, and one with a height above 5000 fails.
int HeightShift(double* x, double* y, double* h, void* calls) {
  ++*static_cast<int*>(calls);
  const bool height = *h != -9999 && std::isfinite(*h);
  if (height && *h > 5000) return kxtest::FailedPoint(x, y, h, 14);
  *x += 1000 + (height ? *h / 1000 : 0);
  *y += 2000 + (height ? *h / 1000 : 0);
  if (height) *h += 10;
  return 0;
}

}  // namespace

// A point list names points by their numbers: each item goes with the height
// of its number's point record, before or after the list, so that it comes
// out where the record does. A number with two records at one place takes
// the first one's height for the place of both (each converts its own
// height); one with records at two places takes the height of the record at
// the item's place, or of its first record for an item elsewhere. A record
// without a height, a number without a record, a name that is no number and
// the contour, text and symbol records go without a height; an item whose
// record's height fails moves without it. No list item counts as a height.
// A list item went through without its point's height, so the datum steps
// put it up to a millimetre away from its own point record.
TEST(CadTransformer, ListItemsGoWithTheirRecordsHeight) {
  kxtest::TempDir dir;
  kxtest::WriteBytes(dir / "in.cad",
                     "HEADER\nREFERENCE 0 0\nEND_HEADER\nLAYER A\n"
                     "L 1\n"
                     "2 20 20;1 10 10;\n"
                     "P 1 1 10 10 100\n"
                     "P 1 2 20 20 200\n"
                     "P 1 3 30 30 300\n"
                     "P 1 3 30 30 400\n"
                     "P 1 4 40 40 500\n"
                     "P 1 4 41 41 600\n"
                     "P 1 5 50 50\n"
                     "P 1 7 70 70 6000\n"
                     "C 1 K 10 10\n"
                     "T 1 2 20 20 txt\n"
                     "1\n"
                     "S 1 3 30 30 a b\n"
                     "L 2\n"
                     "1 10 10;2 20 20;3 30 30;4 40 40;4 41 41;4 42 42;5 50 50;6 60 60;7 70 70;A1 10 10;\n"
                     "END_LAYER\n");
  int calls = 0;
  CCADFormat cad;
  cad.SetPointCallback(HeightShift, &calls);
  cad.settings.heightsAsked = true;
  ASSERT_TRUE(cad.TransformFile(Text(dir / "in.cad"), Text(dir / "out.cad"), 0));
  EXPECT_EQ(kxtest::ReadBytes(dir / "out.cad"),
            kx::ToTextMode("HEADER\nREFERENCE     1000.000 2000.000\nEND_HEADER\nLAYER A\n"
                           "L 1\n"
                           "2 20.200 20.200;1 10.100 10.100;\n"
                           "P   1  1 10.100 10.100 110.000\n"
                           "P   1  2 20.200 20.200 210.000\n"
                           "P   1  3 30.300 30.300 310.000\n"
                           "P   1  3 30.300 30.300 410.000\n"
                           "P   1  4 40.500 40.500 510.000\n"
                           "P   1  4 41.600 41.600 610.000\n"
                           "P   1  5 50.000 50.000 -9999.000\n"
                           "P   1  7 -1.000 -1.000 -1.000\n"
                           "C   1  K 10.000 10.000\n"
                           "T  1   2 20.000 20.000 txt\n"
                           "1\n"
                           "S 1    3 30.000 30.000 a b\n"
                           "L 2\n"
                           "1 10.100 10.100;2 20.200 20.200;3 30.300 30.300;4 40.500 40.500;\n"
                           "4 41.600 41.600;4 42.500 42.500;5 50.000 50.000;6 60.000 60.000;\n"
                           "7 70.000 70.000;A1 10.000 10.000;\n"
                           "END_LAYER\n"));
  const RunSummary& s = cad.Result();
  EXPECT_EQ(s.pointsTransformed, 22);
  EXPECT_EQ(s.pointsFailed, 1);
  EXPECT_EQ(s.heightsNotConverted, 0);
  EXPECT_EQ(s.heightsAbsent, 16);  // the point without a height, C, T, S and 12 list items
  // The reference, 8 records (the repeated place twice), C, T, S, 12 items
  // (the failing record's item twice).
  EXPECT_EQ(calls, 1 + 9 + 3 + 13);
}
