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

const char* const kHeader = "Version 300\nCharset \"Neutral\"\nDelimiter \",\"\nCoordSys NonEarth Units \"m\"\nColumns 1\n  id Integer\nData\n";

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

TEST(MifBody, ObjectsOfNewerVersionsAreSkippedWhole) {
  TextReader t(std::string(kHeader) +
               "Rect 1 2\n 3 4 Pen (1,2,0)\n"
               "Arc 1 2 3 4\n 0 90\n Pen (1,2,0)\n"
               "Ellipse 1 2 3 4\n"
               "Roundrect 1 2 3 4\n 0.5\n"
               "Multipoint 3\n1 2 3 4\n5 6\n Symbol (35,0,12)\n"
               "Collection 2\nMultipoint 1\n 7 8\nPline 2\n1 1 2 2\n  Pen (1,2,0)\n"
               "Point 10 20\n");
  ASSERT_TRUE(t.opened);
  MifObject o;
  // Coordinates may run over lines; a clause may follow them on their line.
  ASSERT_EQ(t.reader.Next(o), 0);
  EXPECT_EQ(o.type, mifx::MOT_RECT);
  EXPECT_EQ(o.y2, 4);
  EXPECT_EQ(o.name, " Pen (1,2,0)");
  for (int type : {mifx::MOT_ARC, mifx::MOT_ELLIPSE, mifx::MOT_ROUNDRECT, mifx::MOT_MULTIPOINT, mifx::MOT_COLLECTION}) {
    ASSERT_EQ(t.reader.Next(o), 0);
    EXPECT_EQ(o.type, type);
  }
  ASSERT_EQ(t.reader.Next(o), 0);
  EXPECT_EQ(o.type, mifx::MOT_POINT);
  EXPECT_EQ(o.x1, 10);
  EXPECT_EQ(o.y1, 20);
  EXPECT_EQ(t.reader.Next(o), 1);
}

TEST(MifBody, BodiesThatCannotBeReadStopTheReader) {
  const char* const bodies[] = {
      "Point 1\n",                  // the file ends inside the object
      "Point 1 x\n",                // not a number
      "Point 1 nan\n",              // not a finite number
      "Circle 1 2 3\n",             // not an object
      "Pline -2\n",                 // a negative count
      "Pline 9999999999999999\n1 2\n",  // a count no file can hold
      "Region 1\n 3\n1 2\n3 4\n",   // too few points
      "Collection 1\nPoint 1 2\n",  // a part a collection cannot hold
      "1 2\n",                      // coordinates without an object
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
  std::string text = std::string(kHeader) + "Point 1 2\n    Pen (" + std::string(mifx::kMaxLineLength + 10, '1') + ")\n";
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
      {1, "\n    Symbol (35,0,12)", 8512345.25, 4512345.5, 0, 0, "Point 8512345.25 4512345.5\r\n    Symbol (35,0,12)\r\n"},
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

// ---- the entry points ----

TEST(MifEntryPoints, CreateCopiesTheHeaderOfTheFileOpenedLast) {
  kxtest::TempDir dir;
  MifLibrary lib;
  lib.Init(CPlainString(LibraryPath().c_str()));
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
