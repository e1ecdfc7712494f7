// The MIF library's body reader and writer, and its entry points loaded at
// run time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "common/TestUtil.h"
#include "formats/MifLibrary.h"
#include "formats/mifextract/MifBody.h"

using mifx::MifObject;
using mifx::MifReader;

namespace {

// A reader over text held in memory.
struct TextReader {
  std::string text;
  MifReader reader;
  bool opened = false;
  explicit TextReader(std::string t) : text(std::move(t)) {
    std::FILE* f = fmemopen(text.data(), text.size(), "rb");
    opened = reader.Open(f);
  }
};

const char* const kHeader =
    "Version 300\nCharset \"Neutral\"\nDelimiter \",\"\nCoordSys NonEarth Units \"m\"\nColumns 1\n  id Integer\nData\n";

std::string LibraryPath() { return std::string(KX_BIN_DIR) + "/" + kMifLibraryFileName; }

}  // namespace

TEST(MifBody, ReadsEveryKindOfObjectOfTheHandWrittenFile) {
  std::FILE* f = std::fopen(kxtest::DataPath("mif/hand.mif").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  MifReader r;
  ASSERT_TRUE(r.Open(f));
  ASSERT_EQ(r.Header().size(), 9u);
  EXPECT_EQ(r.Header().back(), "Data");
  EXPECT_EQ(r.Header()[3], "CoordSys NonEarth Units \"m\"");

  struct Expected {
    int type;
    double x1, y1, x2, y2;
    const char* name;
  };
  const Expected expected[] = {
      {mifx::MOT_POINT, 4512345.5, 8512345.25, 0, 0, "\n    Symbol (35,0,12)"},
      {mifx::MOT_LINE, 4500000, 8500000, 4501000.125, 8501000.5, "\n    Pen (1,2,0)"},
      {mifx::MOT_RECT, 4502000, 8502000, 4503000, 8503000, "\n    Pen (1,2,0)\n    Brush (2,16777215,16777215)"},
      {mifx::MOT_PLINE, 0, 0, 0, 0, "\n    Pen (1,2,0)\n    Smooth"},
      {mifx::MOT_REGION, 0, 0, 0, 0, "\n    Pen (1,2,0)\n    Brush (2,16777215,16777215)\n    Center 4500500 8500500"},
      {mifx::MOT_TEXT, 0, 0, 0, 0, "\n    Font (\"Arial\",0,0,0)\n    Angle 15"},
      {mifx::MOT_NONE, 0, 0, 0, 0, ""},
      {mifx::MOT_POINT, 4520000, 8520000, 0, 0, "\n    Symbol (35,0,12)"},
  };
  MifObject o;
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    ASSERT_EQ(r.Next(o), 0);
    EXPECT_EQ(o.type, e.type);
    EXPECT_EQ(o.x1, e.x1);
    EXPECT_EQ(o.y1, e.y1);
    EXPECT_EQ(o.x2, e.x2);
    EXPECT_EQ(o.y2, e.y2);
    EXPECT_EQ(o.name, e.name);
  }
  EXPECT_EQ(r.Next(o), 1);
  EXPECT_EQ(r.Next(o), 1);
}

TEST(MifBody, EveryKindOfObjectKeepsItsPairsAnglesAndText) {
  // GDAL's file of every object type: how many coordinate pairs and angles
  // each object has, counted by hand.
  std::FILE* f = std::fopen(kxtest::DataPath("mif/all_geoms.mif").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  MifReader r;
  ASSERT_TRUE(r.Open(f));
  struct Expected {
    int type;
    std::size_t pairs, angles;
    bool rounding;
    const char* firstLine;
  } expected[] = {
      {mifx::MOT_POINT, 1, 0, false, "Point 0 1"},
      {mifx::MOT_POINT, 1, 0, false, "Point 2 3"},
      {mifx::MOT_POINT, 1, 0, false, "Point 4 5"},  // a font symbol's rotation is no angle of ours
      {mifx::MOT_LINE, 2, 0, false, "Line 0 1 2 3"},
      {mifx::MOT_PLINE, 2, 0, false, "Pline"},
      {mifx::MOT_PLINE, 2, 0, false, "Pline 2"},
      {mifx::MOT_PLINE, 4, 0, false, "PLINE MULTIPLE 2"},
      {mifx::MOT_RECT, 2, 0, false, "Rect -1 -1 1 1"},
      {mifx::MOT_ROUNDRECT, 2, 0, true, "RoundRect -1 -1 1 1 1"},
      {mifx::MOT_ELLIPSE, 2, 0, false, "Ellipse -1 -1 1 1"},
      {mifx::MOT_ARC, 2, 2, false, "Arc -1 -1 1 1"},
      {mifx::MOT_ARC, 2, 2, false, "Arc -1 -1 1 1 0 360"},
      {mifx::MOT_TEXT, 3, 1, false, "Text \"text\""},  // two corners and the label line's end
      {mifx::MOT_MULTIPOINT, 2, 0, false, "MultiPoint 2"},
      {mifx::MOT_REGION, 4, 0, false, "Region 1"},
      {mifx::MOT_COLLECTION, 8, 0, false, "COLLECTION 3"},  // region, line and multipoint parts
  };
  MifObject o;
  std::string body;
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.firstLine);
    ASSERT_EQ(r.Next(o), 0);
    EXPECT_EQ(o.type, e.type);
    EXPECT_EQ(o.Pairs(), e.pairs);
    EXPECT_EQ(o.coordSpans.size(), 2 * e.pairs);
    EXPECT_EQ(o.angles.size(), e.angles);
    EXPECT_EQ(o.hasRounding, e.rounding);
    EXPECT_EQ(o.text.substr(0, o.text.find('\n')), e.firstLine);
    // every number's place holds its text
    for (std::size_t i = 0; i < o.coords.size(); ++i) {
      const std::string token = o.text.substr(o.coordSpans[i].begin, o.coordSpans[i].end - o.coordSpans[i].begin);
      EXPECT_EQ(std::stod(token), o.coords[i]) << token;
    }
    body += o.text + "\n";
  }
  EXPECT_EQ(r.Next(o), 1);
  // The texts together are the body as read, blank lines included.
  const std::string file = kxtest::ReadBytes(kxtest::DataPath("mif/all_geoms.mif"));
  EXPECT_EQ("Data\n\n" + body, file.substr(file.find("Data\n")));
  // The clauses with numbers of ours, read from the text object.
  std::FILE* g = std::fopen(kxtest::DataPath("mif/all_geoms.mif").c_str(), "rb");
  MifReader again;
  ASSERT_TRUE(again.Open(g));
  for (int i = 0; i < 13; ++i) ASSERT_EQ(again.Next(o), 0);
  EXPECT_EQ(o.coords, (std::vector<double>{0, 1, 2, 3, 10, 20}));
  EXPECT_EQ(o.angles, std::vector<double>{30});
}

TEST(MifBody, CoordinatesAndClausesMayRunOverLines) {
  TextReader t(std::string(kHeader) +
               "Rect 1 2\n 3 4 Pen (1,2,0)\n"
               "Region 1\n 2\n 5 6 7 8\n Pen (1,2,0) Center 6 7\n"
               "Text\n \"a \\\" Center 9 9 (\"\n 1 2 3 4 Font (\"Center 8 8\",0,0,0) Angle +15.5\n  Justify Center\n"
               "Point 10 20\n");
  ASSERT_TRUE(t.opened);
  MifObject o;
  ASSERT_EQ(t.reader.Next(o), 0);
  EXPECT_EQ(o.type, mifx::MOT_RECT);
  EXPECT_EQ(o.y2, 4);
  EXPECT_EQ(o.name, " Pen (1,2,0)");
  ASSERT_EQ(t.reader.Next(o), 0);
  EXPECT_EQ(o.coords, (std::vector<double>{5, 6, 7, 8, 6, 7}));
  // words inside texts and clause arguments are not clauses
  ASSERT_EQ(t.reader.Next(o), 0);
  EXPECT_EQ(o.type, mifx::MOT_TEXT);
  EXPECT_EQ(o.coords, (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(o.angles, std::vector<double>{15.5});
  ASSERT_EQ(o.angleSpans.size(), 1u);
  EXPECT_EQ(o.text.substr(o.angleSpans[0].begin, o.angleSpans[0].end - o.angleSpans[0].begin), "+15.5");
  ASSERT_EQ(t.reader.Next(o), 0);
  EXPECT_EQ(o.type, mifx::MOT_POINT);
  EXPECT_EQ(o.x1, 10);
  EXPECT_EQ(o.y1, 20);
  EXPECT_EQ(t.reader.Next(o), 1);
}

TEST(MifBody, BodiesThatCannotBeReadStopTheReader) {
  const char* const bodies[] = {
      "Point 1\n",                                    // the file ends inside the object
      "Point 1 x\n",                                  // not a number
      "Point 1 nan\n",                                // not a finite number
      "Circle 1 2 3\n",                               // not an object
      "Pline -2\n",                                   // a negative count
      "Pline 9999999999999999\n1 2\n",                // a count no file can hold
      "Region 1\n 3\n1 2\n3 4\n",                     // too few points
      "Collection 1\nPoint 1 2\n",                    // a part a collection cannot hold
      "Region 1\n 1\n1 2\n Center 1 x\n",             // a centre that is not a number
      "Text \"a\"\n1 2 3 4\n Label Line Simple 1\n",  // a label line without its end
      "Text \"a\"\n1 2 3 4\n Angle\n",                // an angle without its value
      "Arc 1 2 3 4\n 0\n",                            // an arc without its end angle
      "Roundrect 1 2 3 4\n",                          // a rounded rectangle without its rounding
      "1 2\n",                                        // coordinates without an object
  };
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    TextReader t(std::string(kHeader) + "Point 5 6\n" + body + "Point 7 8\n");
    ASSERT_TRUE(t.opened);
    MifObject o;
    ASSERT_EQ(t.reader.Next(o), 0);
    EXPECT_EQ(t.reader.Next(o), -1);
    EXPECT_EQ(t.reader.Next(o), -1);  // and it stays stopped
  }
}

TEST(MifBody, OverLongLineIsRefused) {
  std::string text =
      std::string(kHeader) + "Point 1 2\n    Pen (" + std::string(mifx::kMaxLineLength + 10, '1') + ")\n";
  TextReader t(text);
  ASSERT_TRUE(t.opened);
  MifObject o;
  EXPECT_EQ(t.reader.Next(o), -1);
}

TEST(MifBody, HeadersThatAreNotMif) {
  for (const char* text : {"", "Columns 1\nData\nPoint 1 2\n", "Version 300\nCoordSys NonEarth\nPoint 1 2\n"}) {
    SCOPED_TRACE(text);
    TextReader t(text);
    EXPECT_FALSE(t.opened);
    MifObject o;
    EXPECT_EQ(t.reader.Next(o), -1);
  }
  // Blank lines, CR LF and a UTF-8 mark before the header are fine.
  TextReader t("\xEF\xBB\xBFVersion 300\r\n\r\nDATA\r\nPoint 1 2\r\n");
  ASSERT_TRUE(t.opened);
  MifObject o;
  ASSERT_EQ(t.reader.Next(o), 0);
  EXPECT_EQ(o.y1, 2);
}

TEST(MifBody, NameIsCutBetweenWholeClauses) {
  std::string body = "Point 1 2\n";
  for (int i = 0; i < 40; ++i) body += "    Pen (" + std::to_string(i) + ",2,0)\n";
  body += "Point 3 4\n";
  TextReader t(std::string(kHeader) + body);
  MifObject o;
  ASSERT_EQ(t.reader.Next(o), 0);
  EXPECT_LE(o.name.size(), mifx::kMaxNameLength);
  EXPECT_GT(o.name.size(), mifx::kMaxNameLength - 20);
  EXPECT_EQ(o.name.substr(o.name.size() - 5), ",2,0)");
  ASSERT_EQ(t.reader.Next(o), 0);  // the clauses left out are still skipped
  EXPECT_EQ(o.x1, 3);
}

TEST(MifBody, FormatsObjectsWithTheirClauses) {
  struct Case {
    int type;
    const char* name;
    double x1, y1, x2, y2;
    const char* text;
  } cases[] = {
      {1, "\n    Symbol (35,0,12)", 8512345.25, 4512345.5, 0, 0,
       "Point 8512345.25 4512345.5\r\n    Symbol (35,0,12)\r\n"},
      {1, "Symbol (35,0,12)", -1, -1, 0, 0, "Point -1 -1 Symbol (35,0,12)\r\n"},
      {2, "", 0.1, 1e-7, 123456789.123456789, 2, "Line 0.1 0.0000001 123456789.12345679 2\r\n"},
      {3, "\r\n  Pen (1,2,0)", 1, 2, 3, 4, "Rect 1 2 3 4\r\n  Pen (1,2,0)\r\n"},
      {0, "ignored", 1, 2, 3, 4, "None\r\n"},
  };
  for (const Case& c : cases) {
    std::string out;
    ASSERT_TRUE(mifx::FormatObject(c.type, c.name, c.x1, c.y1, c.x2, c.y2, out));
    EXPECT_EQ(out, c.text);
  }
  std::string out;
  EXPECT_FALSE(mifx::FormatObject(4, "", 1, 2, 3, 4, out));
  EXPECT_FALSE(mifx::FormatObject(1, "", std::numeric_limits<double>::quiet_NaN(), 2, 0, 0, out));
  EXPECT_FALSE(mifx::FormatObject(2, "", 1, 2, std::numeric_limits<double>::infinity(), 0, out));
  EXPECT_TRUE(out.empty());
}

TEST(MifBody, WrittenNumbersReadBackExactly) {
  const double values[] = {4712345.123456789, 0.1, 1.0 / 3.0, 1e-300, 8.5e6, -123.000001};
  std::string text = kHeader;
  for (double v : values) ASSERT_TRUE(mifx::FormatObject(1, "", v, -v, 0, 0, text));
  TextReader t(text);
  MifObject o;
  for (double v : values) {
    ASSERT_EQ(t.reader.Next(o), 0);
    EXPECT_EQ(o.x1, v);
    EXPECT_EQ(o.y1, -v);
  }
}

TEST(MifBody, TemplatesTakeNewNumbersAndKeepEverythingElse) {
  struct Case {
    const char* object;
    double shift;     // added to every coordinate
    double scale;     // the corners multiplied first
    double rotation;  // degrees
    const char* text;
  } cases[] = {
      // unchanged values keep their text, the rest is as read; CR LF
      {"Point 1.0 +2\n  Symbol (35,0,12)\n\n", 0, 1, 0, "Point 1.0 +2\r\n  Symbol (35,0,12)\r\n\r\n"},
      {"Line 1 2 3 4 Pen (1,2,0)", 0.5, 1, 0, "Line 1.5 2.5 3.5 4.5 Pen (1,2,0)\r\n"},
      // angles turn; a whole ellipse keeps its angles
      {"Arc 0 0 2 2\n  350 10", 1, 1, 15, "Arc 1 1 3 3\r\n  5 25\r\n"},
      {"Arc 0 0 2 2 0 360", 1, 1, 15, "Arc 1 1 3 3 0 360\r\n"},
      {"Arc 0 0 2 2 90 180", 0, 1, -100.25, "Arc 0 0 2 2 349.75 79.75\r\n"},
      {"Text \"Angle 5\" 0 0 1 1\n  Angle 30.0\n  Label Line Arrow 4 5", 0, 1, -2,
       "Text \"Angle 5\" 0 0 1 1\r\n  Angle 28\r\n  Label Line Arrow 4 5\r\n"},
      {"Text \"t\" 0 0 1 1 Angle 359", 0, 1, 1.5, "Text \"t\" 0 0 1 1 Angle 0.5\r\n"},
      // the rounding grows with the corners' box
      {"Roundrect 1 1 3 3 0.5", 0, 2, 0, "Roundrect 2 2 6 6 1\r\n"},
      {"Roundrect 1 1 1 1 0.5", 0, 2, 0, "Roundrect 2 2 2 2 0.5\r\n"},  // no box: kept
      // every section, centre and part
      {"Region 2\n 1\n 0 0\n 2\n 1 1 2 2\n Center 1 1", 10, 1, 0,
       "Region 2\r\n 1\r\n 10 10\r\n 2\r\n 11 11 12 12\r\n Center 11 11\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    TextReader t(std::string(kHeader) + c.object);
    MifObject o;
    ASSERT_EQ(t.reader.Next(o), 0);
    std::vector<double> pairs = o.coords;
    for (double& v : pairs) v = v * c.scale + c.shift;
    std::string out = "x";
    ASSERT_TRUE(mifx::FormatTemplate(o, pairs.data(), c.rotation, out));
    EXPECT_EQ(out, std::string("x") + c.text);
  }
  TextReader t(std::string(kHeader) + "Line 1 2 3 4\n");
  MifObject o;
  ASSERT_EQ(t.reader.Next(o), 0);
  const double bad[] = {1, 2, std::numeric_limits<double>::infinity(), 4};
  std::string out = "kept";
  EXPECT_FALSE(mifx::FormatTemplate(o, bad, 0, out));
  EXPECT_FALSE(mifx::FormatTemplate(o, o.coords.data(), std::numeric_limits<double>::quiet_NaN(), out));
  EXPECT_EQ(out, "kept");
}

// ---- the entry points ----

// MIFCreate could create over the file being read.
TEST(MifEntryPoints, CreateCopiesTheHeaderOfTheFileOpenedLast) {
  kxtest::TempDir dir;
  MifLibrary lib;
  lib.Init(LibraryPath());
  ASSERT_TRUE(lib.IsLoaded());
  ASSERT_NE(lib.MIFExportLine, nullptr);

  const std::string in = kxtest::DataPath("mif/ogr-utm.mif").string();
  int h = lib.MIFOpen(in.c_str());
  ASSERT_GE(h, 0);
  const std::string outPath = (dir / "out.mif").string();
  EXPECT_EQ(lib.MIFCreate(in.c_str()), -1);  // never over a file being read
  int w = lib.MIFCreate(outPath.c_str());
  ASSERT_GE(w, 0);
  EXPECT_EQ(lib.MIFExportLine(w, 1, "\n    Symbol (35,0,12)", 1.5, 2.5, 0, 0), 0);
  EXPECT_EQ(lib.MIFExportLine(w, 4, "", 1, 2, 3, 4), -1);
  EXPECT_EQ(lib.MIFExportLine(h, 1, "", 1, 2, 0, 0), -1);  // a handle for reading
  int type = 0;
  char name[kMifNameBufferSize];
  double v[4];
  EXPECT_EQ(lib.MIFExtractLine(w, &type, name, v, v + 1, v + 2, v + 3), -1);
  EXPECT_EQ(lib.MIFExtractLine(h, &type, nullptr, v, v + 1, v + 2, v + 3), -1);
  EXPECT_EQ(lib.MIFClose(w), 0);
  EXPECT_EQ(lib.MIFClose(w), -1);
  EXPECT_EQ(lib.MIFClose(h), 0);
  EXPECT_EQ(lib.MIFClose(12345), -1);
  EXPECT_EQ(lib.MIFOpen((dir / "missing.mif").string().c_str()), -1);
  lib.Free();

  EXPECT_EQ(kxtest::ReadBytes(dir / "out.mif"),
            "Version 300\r\nCharset \"Neutral\"\r\nDelimiter \",\"\r\n"
            "CoordSys Earth Projection 8, 104, \"m\", 27, 0, 0.9996, 500000, 0\r\n"
            "Columns 2\r\n  id Char(254)\r\n  name Char(254)\r\nData\r\n\r\n"
            "Point 1.5 2.5\r\n    Symbol (35,0,12)\r\n");
}
