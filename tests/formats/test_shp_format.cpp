#include <gtest/gtest.h>
#include <shapefil.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/FakeShift.h"
#include "common/TestUtil.h"
#include "formats/SHPFormat.h"
#include "platform/Cp1251.h"
#include "platform/FilePath.h"
#include "platform/TextWriter.h"

namespace fs = std::filesystem;
using kxtest::FakeShift;
using kxtest::FakeShiftCallback;

namespace {

struct Vertex {
  double x, y, z, m;
};

struct Shape {
  int type = 0;
  std::vector<int> partStart, partType;
  std::vector<Vertex> v;
};

struct ShapeSet {
  bool ok = false;
  int type = 0;
  std::vector<Shape> shapes;
};

// Reads a set with shapelib itself, as an independent check of what was written.
ShapeSet ReadShapes(const fs::path& shp) {
  ShapeSet set;
  SHPHandle h = SHPOpen(shp.c_str(), "rb");
  if (!h) return set;
  int n = 0;
  SHPGetInfo(h, &n, &set.type, nullptr, nullptr);
  for (int i = 0; i < n; ++i) {
    SHPObject* o = SHPReadObject(h, i);
    Shape s;
    if (!o) break;
    s.type = o->nSHPType;
    for (int p = 0; p < o->nParts; ++p) {
      s.partStart.push_back(o->panPartStart[p]);
      s.partType.push_back(o->panPartType[p]);
    }
    for (int j = 0; j < o->nVertices; ++j)
      s.v.push_back({o->padfX[j], o->padfY[j], o->padfZ ? o->padfZ[j] : 0, o->padfM ? o->padfM[j] : 0});
    SHPDestroyObject(o);
    set.shapes.push_back(s);
  }
  SHPClose(h);
  set.ok = static_cast<int>(set.shapes.size()) == n;
  return set;
}

bool HasZ(int type) {
  return type == SHPT_POINTZ || type == SHPT_ARCZ || type == SHPT_POLYGONZ || type == SHPT_MULTIPOINTZ;
}

// Copies the fixture set <stem>.* into the folder.
void CopySet(const std::string& stem, const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(kxtest::DataPath("shp"))) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(stem + ".", 0) == 0) fs::copy_file(entry.path(), folder / name);
  }
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& entry : fs::directory_iterator(folder)) out.push_back(entry.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

CPlainString Text(const fs::path& p) { return CPlainString(kx::TextFromPath(p)); }

struct ShpRun {
  FakeShift fake;
  CSHPFormat shp;
  ShpRun() { shp.SetPointCallback(FakeShiftCallback, &fake); }
  bool Go(const fs::path& in, const fs::path& out, const char* height = "") {
    return shp.TransformFile(Text(in), Text(out), CPlainString(height));
  }
};

// The raw text of a field, padding included.
std::string RawField(DBFHandle t, int record, int field) {
  const char* tuple = DBFReadTuple(t, record);
  if (!tuple) return "?";
  int offset = 1, width = 0;
  for (int j = 0; j <= field; ++j) {
    offset += width;
    DBFGetFieldInfo(t, j, nullptr, &width, nullptr);
  }
  return std::string(tuple + offset, static_cast<std::size_t>(width));
}

// The bytes of a table without the date of its last update (bytes 1 to 3).
std::string TableWithoutDate(const fs::path& p) {
  std::string b = kxtest::ReadBytes(p);
  if (b.size() > 4) b.replace(1, 3, "...");
  return b;
}

}  // namespace

// Every shape type of the fixtures comes out with the same parts, part types
// and M values, and every vertex shifted by the callback; null shapes stay null.
// A null shape did not stay null.
TEST(ShapeTransformer, ShapesArePassedThroughTheCallback) {
  for (const char* stem : {"points", "line", "polygon", "pointz", "UPPER"}) {
    SCOPED_TRACE(stem);
    kxtest::TempDir dir;
    CopySet(stem, dir.path());
    const std::string ext = std::string(stem) == "UPPER" ? ".SHP" : ".shp";
    ShpRun run;
    ASSERT_TRUE(run.Go(dir / (std::string(stem) + ext), dir / "out.shp"));
    EXPECT_EQ(run.shp.Result().failedVertices, 0);
    const ShapeSet in = ReadShapes(dir / (std::string(stem) + ext));
    const ShapeSet out = ReadShapes(dir / "out.shp");
    ASSERT_TRUE(in.ok);
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.type, in.type);
    ASSERT_EQ(out.shapes.size(), in.shapes.size());
    for (std::size_t i = 0; i < in.shapes.size(); ++i) {
      const Shape& a = in.shapes[i];
      const Shape& b = out.shapes[i];
      EXPECT_EQ(b.type, a.type);
      EXPECT_EQ(b.partStart, a.partStart);
      EXPECT_EQ(b.partType, a.partType);
      ASSERT_EQ(b.v.size(), a.v.size());
      for (std::size_t j = 0; j < a.v.size(); ++j) {
        EXPECT_DOUBLE_EQ(b.v[j].x, a.v[j].x + run.fake.dx);
        EXPECT_DOUBLE_EQ(b.v[j].y, a.v[j].y + run.fake.dy);
        if (HasZ(in.type)) {
          EXPECT_DOUBLE_EQ(b.v[j].z, a.v[j].z + run.fake.dh);
        }
        EXPECT_DOUBLE_EQ(b.v[j].m, a.v[j].m);
      }
    }
  }
}

// The table is copied record by record as it stands: native field types (C,
// N, F, L, D) with their widths and decimals, NULL values, the language
// driver and the .cpg. Only the date of the last update is new.
// The attribute table lost field types, NULLs, the language byte or the .cpg.
TEST(ShapeTransformer, TableIsCopiedLosslessly) {
  kxtest::TempDir dir;
  CopySet("points", dir.path());
  ShpRun run;
  ASSERT_TRUE(run.Go(dir / "points.shp", dir / "out.shp"));
  EXPECT_EQ(TableWithoutDate(dir / "out.dbf"), TableWithoutDate(dir / "points.dbf"));
  EXPECT_EQ(kxtest::ReadBytes(dir / "out.cpg"), "1251");
  EXPECT_EQ(run.shp.Result().LogLines(run.shp.settings.english), "Failed vertices: 0");
}

// A height field, named or given by its index, is transformed with the
// first vertex of each shape; the value is written as its field type holds
// it, NULL stays NULL, a text that is no number stays as it is and is
// counted, and a rejected point gives -9999 where it fits.
// A height that did not fit its field was written anyway, unlogged, and NULL heights were overwritten.
TEST(ShapeTransformer, HeightField) {
  struct Case {
    const char* field;
    double failFrom;                  // rejects x (the shapes' X) from here on
    std::vector<std::string> values;  // the field in the three records, raw
    int failedHeights;
    const char* logLine;  // of the first rejected height
  };
  const Case cases[] = {
      {"H", INFINITY, {"   111.500", "   211.125", "**********"}, 0, ""},
      {"h", 510, {"   111.500", " -9999.000", "**********"}, 1, "Error in shape 1, height 201.125\r\n"},
      {"1", INFINITY, {"   112", "   212", "******"}, 0, ""},
      {"hs", INFINITY, {"113.250     ", "213.500     ", "n/a         "}, 1, "Error in shape 2, height n/a\r\n"},
      {"2", 505, {"113.250     ", "-9999.000   ", "n/a         "}, 2, "Error in shape 1, height 203.5\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    kxtest::TempDir dir;
    CopySet("pointz", dir.path());
    ShpRun run;
    run.fake.failFrom = c.failFrom;
    run.shp.settings.logging = true;
    run.shp.settings.logFile = dir / "program.log";
    ASSERT_TRUE(run.Go(dir / "pointz.shp", dir / "out.shp", c.field));
    EXPECT_EQ(run.shp.Result().failedHeights, c.failedHeights);
    const std::string log = kxtest::ReadBytes(dir / "program.log");
    if (c.failedHeights > 0) {
      EXPECT_NE(log.find(c.logLine), std::string::npos) << log;
    } else {
      EXPECT_EQ(log.find("height"), std::string::npos) << log;
    }

    CSHPFormat reader;
    DBFHandle in = reader.OpenDbf(dir / "pointz.dbf", "rb");
    DBFHandle out = reader.OpenDbf(dir / "out.shp", "rb");
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    int field = -1;
    for (int j = 0; j < reader.GetFieldCount(in); ++j) {
      CPlainString name;
      reader.GetFieldInfo(in, j, &name, nullptr, nullptr);
      if (name.CompareNoCase(c.field) == 0 || std::to_string(j) == c.field) field = j;
    }
    ASSERT_GE(field, 0);
    for (int r = 0; r < 3; ++r) {
      for (int j = 0; j < reader.GetFieldCount(in); ++j) {
        const std::string before = RawField(in, r, j);
        const std::string after = RawField(out, r, j);
        if (j == field) {
          EXPECT_EQ(after, c.values[static_cast<std::size_t>(r)]) << "record " << r;
        } else {
          EXPECT_EQ(after, before) << "record " << r << " field " << j;
        }
      }
    }
    reader.CloseDbf(in);
    reader.CloseDbf(out);
  }
}

// A height text that only started with a number (103.25x, 103.2.5) was
// converted from that number: it stays as it stands, counted and logged as
// a height not converted, and the shape still moves.
TEST(ShapeTransformer, HeightThatIsNotWhollyANumberIsKept) {
  for (const char* bad : {"103.25      ", "103.25x     ", "103.2.5     ", "103,25,0    ", "1e999       "}) {
    SCOPED_TRACE(bad);
    const bool number = std::string(bad) == "103.25      ";  // the table as it is
    kxtest::TempDir dir;
    CopySet("pointz", dir.path());
    std::string table = kxtest::ReadBytes(dir / "pointz.dbf");
    const std::size_t at = table.find("103.25      ");
    ASSERT_NE(at, std::string::npos);
    table.replace(at, 12, bad);
    kxtest::WriteBytes(dir / "pointz.dbf", table);
    ShpRun run;
    run.shp.settings.heightsAsked = true;
    run.shp.settings.logging = true;
    run.shp.settings.logFile = dir / "program.log";
    ASSERT_TRUE(run.Go(dir / "pointz.shp", dir / "out.shp", "hs"));
    EXPECT_EQ(run.shp.Result().failedHeights, number ? 1 : 2);  // this one and n/a
    EXPECT_EQ(run.shp.Summary().heightsNotConverted, number ? 2 : 3);
    EXPECT_EQ(run.shp.Summary().pointsFailed, 0);
    const std::string log = kxtest::ReadBytes(dir / "program.log");
    EXPECT_EQ(log.find("Error in shape 0, height " + std::string(bad).substr(0, std::string(bad).find(' '))) !=
                  std::string::npos,
              !number)
        << log;
    CSHPFormat reader;
    DBFHandle out = reader.OpenDbf(dir / "out.shp", "rb");
    ASSERT_NE(out, nullptr);
    int field = -1;
    for (int j = 0; j < reader.GetFieldCount(out); ++j) {
      CPlainString name;
      reader.GetFieldInfo(out, j, &name, nullptr, nullptr);
      if (name.CompareNoCase("hs") == 0) field = j;
    }
    ASSERT_GE(field, 0);
    EXPECT_EQ(RawField(out, 0, field), number ? "113.250     " : bad);
    EXPECT_EQ(RawField(out, 1, field), "213.500     ");
    reader.CloseDbf(out);
  }
}

// The decimal point of written heights and of the numbers read for the
// composer never follows the process locale.
// Heights were written with the process locale's decimal separator.
TEST(ShapeTransformer, NumbersIgnoreTheLocale) {
  kxtest::CommaDecimalLocale comma;
  if (!comma.Active()) GTEST_SKIP() << "no comma-decimal locale installed";
  kxtest::TempDir dir;
  CopySet("pointz", dir.path());
  ShpRun run;
  ASSERT_TRUE(run.Go(dir / "pointz.shp", dir / "out.shp", "H"));
  CSHPFormat reader;
  DBFHandle out = reader.OpenDbf(dir / "out.dbf", "rb");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(RawField(out, 0, 0), "   111.500");
  EXPECT_DOUBLE_EQ(reader.ReadDoubleAttribute(out, 1, 0), 211.125);
  reader.CloseDbf(out);
}

// A rejected vertex repeats the transformed vertex before it (-1 for a
// first vertex), is logged with its shape and vertex, and counted; more than
// ten stop the run, which then leaves no output.
// Failed vertices were not logged or counted, and the 10-vertex limit missed the last shape.
TEST(ShapeTransformer, RejectedVertices) {
  struct Case {
    double failFrom, failTo;
    bool ok;
    int failed;
  };
  const Case cases[] = {
      {900, 900, true, 1},     // the third vertex of the first polygon
      {925, 1000, true, 10},   // every vertex of the second polygon
      {900, 1000, false, 11},  // both: the run stops before the third polygon
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failed);
    kxtest::TempDir dir;
    CopySet("fails", dir.path());
    ShpRun run;
    run.fake.failFrom = c.failFrom;
    run.fake.failTo = c.failTo;
    const fs::path log = dir / "program.log";
    run.shp.settings.logging = true;
    run.shp.settings.logFile = log;
    EXPECT_EQ(run.Go(dir / "fails.shp", dir / "out.shp"), c.ok);
    EXPECT_EQ(run.shp.Result().failedVertices, c.failed);
    const std::string logText = kxtest::ReadBytes(log);
    if (c.failFrom == 900) {
      EXPECT_NE(logText.find("Error in shape 0, vertex 2\r\n"), std::string::npos);
    }
    if (c.failTo == 1000) {
      EXPECT_NE(logText.find("Error in shape 1, vertex 0\r\n"), std::string::npos);
      EXPECT_NE(logText.find("Error in shape 1, vertex 9\r\n"), std::string::npos);
    }
    if (!c.ok) {
      EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"fails.dbf", "fails.shp", "fails.shx", "program.log"}));
      EXPECT_EQ(run.shp.Result().errorText, "More than 10 vertices failed");
      EXPECT_EQ(run.shp.Result().LogLines(run.shp.settings.english),
                "More than 10 vertices failed\nFailed vertices: 11");
      continue;
    }
    const ShapeSet out = ReadShapes(dir / "out.shp");
    ASSERT_TRUE(out.ok);
    ASSERT_EQ(out.shapes.size(), 3u);
    const std::vector<Vertex>& first = out.shapes[0].v;
    if (c.failFrom == 900) {
      EXPECT_DOUBLE_EQ(first[2].x, first[1].x);
      EXPECT_DOUBLE_EQ(first[2].y, first[1].y);
      EXPECT_DOUBLE_EQ(first[1].x, 0 + run.fake.dx);
    } else {
      for (const Vertex& v : out.shapes[1].v) {
        EXPECT_EQ(v.x, -1);
        EXPECT_EQ(v.y, -1);
      }
    }
  }
}

// Runs that cannot be done fail with a reason and leave nothing behind.
// An unreadable record or table did not fail the run.
TEST(ShapeTransformer, FailuresLeaveNoOutput) {
  struct Case {
    const char* name;
    const char* stem;
    const char* input;
    std::string reason;  // the start of the error text
  };
  const Case cases[] = {
      {"missing input", "line", "none.shp", "The shapefile "},
      {"records differ from shapes", "mismatch", "mismatch.shp", "The table of "},
      {"truncated .shp", "truncated", "truncated.shp", "Shape 1 cannot be read"},
      {"table that cannot be read", "line", "line.shp", "The table "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kxtest::TempDir dir;
    CopySet(c.stem, dir.path());
    if (std::string(c.name) == "table that cannot be read") kxtest::WriteBytes(dir / "line.dbf", "not a table");
    const std::vector<std::string> before = Names(dir.path());
    ShpRun run;
    EXPECT_FALSE(run.Go(dir / c.input, dir / "out.shp"));
    EXPECT_EQ(std::string(run.shp.Result().errorText.View()).rfind(c.reason, 0), 0u)
        << run.shp.Result().errorText.c_str();
    EXPECT_EQ(Names(dir.path()), before);
  }
}

// A shape of another type than its file's fails the run: shapes of a
// multipoint file whose header says points.
// A shape of another type than its file's did not fail the run.
TEST(ShapeTransformer, ShapeOfAnotherTypeFailsTheRun) {
  kxtest::TempDir dir;
  const fs::path in = dir / "mixed.shp";
  {
    SHPHandle h = SHPCreate(in.c_str(), SHPT_MULTIPOINT);
    double x[2] = {1, 2}, y[2] = {3, 4};
    SHPObject* o = SHPCreateSimpleObject(SHPT_MULTIPOINT, 2, x, y, nullptr);
    SHPWriteObject(h, -1, o);
    SHPDestroyObject(o);
    SHPClose(h);
  }
  for (const char* name : {"mixed.shp", "mixed.shx"}) {
    std::string bytes = kxtest::ReadBytes(dir / name);
    ASSERT_GT(bytes.size(), 36u);
    bytes[32] = SHPT_POINT;  // the file's shape type, in both headers
    kxtest::WriteBytes(dir / name, bytes);
  }
  ShpRun run;
  EXPECT_FALSE(run.Go(in, dir / "out.shp"));
  EXPECT_EQ(run.shp.Result().errorText, "Shape 0 is of type MultiPoint in a file of type Point");
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"mixed.shp", "mixed.shx"}));
}

// The input set is opened read only and stays as it was, also when the
// output is the input.
// The shapefile input was opened for writing.
TEST(ShapeTransformer, InputIsNeverWritten) {
  static std::map<std::string, std::string>* modes = nullptr;
  std::map<std::string, std::string> seen;
  modes = &seen;
  SAHooks spy;
  SASetupDefaultHooks(&spy);
  static SAFile (*realOpen)(const char*, const char*) = spy.FOpen;
  spy.FOpen = [](const char* name, const char* access) {
    (*modes)[fs::path(name).filename().string()] += std::string(access) + " ";
    return realOpen(name, access);
  };

  kxtest::TempDir dir;
  CopySet("points", dir.path());
  fs::permissions(dir / "points.dbf", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  std::map<std::string, std::string> bytes;
  for (const std::string& name : Names(dir.path())) bytes[name] = kxtest::ReadBytes(dir / name);

  ShpRun run;
  run.shp.SetFileHooks(&spy);
  ASSERT_TRUE(run.Go(dir / "points.shp", dir / "out.shp"));
  EXPECT_EQ(seen["points.shp"], "rb ");
  EXPECT_EQ(seen["points.shx"], "rb ");
  EXPECT_EQ(seen["points.dbf"], "rb ");
  EXPECT_FALSE(run.Go(dir / "points.shp", dir / "points.shp"));
  EXPECT_EQ(run.shp.Result().errorText, "The output is the input");
  for (const auto& [name, content] : bytes) EXPECT_EQ(kxtest::ReadBytes(dir / name), content) << name;
  modes = nullptr;
}

// A set without a table gives a set without a table; members left from an
// older output of that name do not stay beside the new set. The summary says
// the table is missing and what was written (it said nothing before).
TEST(ShapeTransformer, SetWithoutTable) {
  kxtest::TempDir dir;
  CopySet("nodbf", dir.path());
  kxtest::WriteBytes(dir / "out.dbf", "old");
  kxtest::WriteBytes(dir / "out.cpg", "old");
  ShpRun run;
  ASSERT_TRUE(run.Go(dir / "nodbf.shp", dir / "out.shp"));
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"nodbf.shp", "nodbf.shx", "out.shp", "out.shx"}));
  EXPECT_EQ(ReadShapes(dir / "out.shp").shapes.size(), 2u);
  const std::string table(Text(dir / "nodbf.dbf").View());
  EXPECT_EQ(std::string(run.shp.Result().LogLines(run.shp.settings.english).View()),
            "The table " + table +
                " is missing: the output holds the shapes alone (out.shp, out.shx), without attributes\n"
                "Failed vertices: 0");
  // A set with its table says nothing of the kind.
  CopySet("points", dir.path());
  ASSERT_TRUE(run.Go(dir / "points.shp", dir / "out2.shp"));
  EXPECT_EQ(std::string(run.shp.Result().LogLines(run.shp.settings.english).View()), "Failed vertices: 0");
}

// Progress and status text, and the trace line in the program log, which
// names the real output (not the temporary one).
TEST(ShapeTransformer, StatusAndTrace) {
  static std::vector<std::string>* events = nullptr;
  std::vector<std::string> got;
  events = &got;
  kxtest::TempDir dir;
  // 25 points, so that the progress moves twice, with their table.
  {
    SHPHandle h = SHPCreate((dir / "many.shp").c_str(), SHPT_POINT);
    DBFHandle t = DBFCreate((dir / "many.dbf").c_str());
    DBFAddField(t, "ID", FTInteger, 5, 0);
    for (int i = 0; i < 25; ++i) {
      double x = i, y = 2 * i;
      SHPObject* o = SHPCreateSimpleObject(SHPT_POINT, 1, &x, &y, nullptr);
      SHPWriteObject(h, -1, o);
      SHPDestroyObject(o);
      DBFWriteIntegerAttribute(t, i, 0, i);
    }
    DBFClose(t);
    SHPClose(h);
  }
  ShpRun run;
  run.shp.settings.english = 0;
  run.shp.SetStatusCallbacks(
      [](int lo, int hi) { events->push_back("begin " + std::to_string(lo) + " " + std::to_string(hi)); },
      [](int pos) { events->push_back("step " + std::to_string(pos)); }, nullptr,
      [](CPlainString text) { events->push_back("text " + std::string(text.View())); }, nullptr);
  run.shp.settings.logging = true;
  run.shp.settings.logFile = dir / "program.log";
  const fs::path in = dir / "many.shp";
  ASSERT_TRUE(run.Go(in, dir / "out.shp"));
  const std::string inText(Text(in).View());
  EXPECT_EQ(got,
            (std::vector<std::string>{"begin 0 25", "step 0", "text " + std::string(u8"Трансформира файл "_cp) + inText,
                                      "step 10", "step 20"}));
  EXPECT_EQ(kxtest::ReadBytes(dir / "program.log"),
            kx::Cp1251ToUtf8(kx::ToTextMode(std::string(u8"Трансформира файл "_cp) + inText + u8" във файл "_cp +
                                            std::string(Text(dir / "out.shp").View()) + "\n\n")));
  EXPECT_EQ(run.shp.Result().LogLines(run.shp.settings.english), u8"Неуспешни върхове: 0"_cp);
  events = nullptr;
}

// The composer's table operations.
TEST(ShapeTransformer, TableOperations) {
  CSHPFormat shp;
  DBFHandle t = shp.OpenDbf(kxtest::DataPath("shp/points.shp"), "rb");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(shp.GetFieldCount(t), 6);
  EXPECT_EQ(shp.GetRecordCount(t), 4);
  const struct {
    const char* name;
    DBFFieldType type;
    int width, decimals;
  } fields[] = {{"NAME", FTString, 12, 0}, {"NUM", FTInteger, 6, 0},  {"VAL", FTDouble, 10, 3},
                {"FLT", FTDouble, 12, 4},  {"FLAG", FTLogical, 1, 0}, {"DAY", FTDate, 8, 0}};
  for (int j = 0; j < 6; ++j) {
    CPlainString name;
    int width = 0, decimals = 0;
    EXPECT_EQ(shp.GetFieldInfo(t, j, &name, &width, &decimals), fields[j].type) << j;
    EXPECT_EQ(name, fields[j].name);
    EXPECT_EQ(width, fields[j].width);
    EXPECT_EQ(decimals, fields[j].decimals);
  }
  EXPECT_EQ(shp.GetFieldInfo(t, 6, nullptr, nullptr, nullptr), FTInvalid);
  EXPECT_EQ(std::string(shp.ReadStringAttribute(t, 0, 0).View()), u8"Точка 1"_cp);
  EXPECT_EQ(shp.ReadIntegerAttribute(t, 3, 1), -4);
  EXPECT_DOUBLE_EQ(shp.ReadDoubleAttribute(t, 1, 2), 0.125);
  EXPECT_EQ(std::string(shp.ReadStringAttribute(t, 1, 5).View()), "19991231");
  shp.CloseDbf(t);
  EXPECT_EQ(shp.OpenDbf("/no/such/table.dbf", "rb"), nullptr);

  const struct {
    const char* path;
    const char* dbf;  // null: not a .shp path
  } paths[] = {{"a.shp", "a.dbf"}, {"d/A.SHP", "d/A.dbf"}, {"x.y.Shp", "x.y.dbf"},
               {"a.txt", nullptr}, {"shp", nullptr},       {".shp", ".dbf"}};
  for (const auto& p : paths) {
    CPlainString out;
    EXPECT_EQ(CSHPFormat::DbfPathOf(p.path, &out), p.dbf != nullptr) << p.path;
    if (p.dbf) {
      EXPECT_EQ(out, p.dbf) << p.path;
    }
  }
}

// What shapelib can write, checked before every write: a shape it cannot
// write must never reach it (its assertion ends the process).
TEST(ShapeTransformer, ShapesShapelibCannotWrite) {
  double x[3] = {1, 2, 3}, y[3] = {4, 5, 6}, z[3] = {7, 8, 9}, m[3] = {0, 0, 0};
  int starts[2] = {0, 2}, backwards[2] = {2, 1}, late[2] = {1, 2}, beyond[2] = {0, 4};
  int types[2] = {SHPP_RING, SHPP_RING};
  struct Case {
    const char* name;
    int fileType, shapeType, parts;
    int* partStart;
    int* partType;
    int vertices;
    double *px, *pz, *pm;
    bool writable;
  };
  const Case cases[] = {
      {"null shape in any file", SHPT_POINT, SHPT_NULL, 0, nullptr, nullptr, 0, nullptr, nullptr, nullptr, true},
      {"point", SHPT_POINT, SHPT_POINT, 0, nullptr, nullptr, 1, x, nullptr, nullptr, true},
      {"point of no vertex", SHPT_POINT, SHPT_POINT, 0, nullptr, nullptr, 0, nullptr, nullptr, nullptr, false},
      {"point of two vertices", SHPT_POINT, SHPT_POINT, 0, nullptr, nullptr, 2, x, nullptr, nullptr, false},
      {"point Z without Z", SHPT_POINTZ, SHPT_POINTZ, 0, nullptr, nullptr, 1, x, nullptr, m, false},
      {"point M", SHPT_POINTM, SHPT_POINTM, 0, nullptr, nullptr, 1, x, nullptr, m, true},
      {"point M without M", SHPT_POINTM, SHPT_POINTM, 0, nullptr, nullptr, 1, x, nullptr, nullptr, false},
      {"empty multipoint", SHPT_MULTIPOINT, SHPT_MULTIPOINT, 0, nullptr, nullptr, 0, nullptr, nullptr, nullptr, true},
      {"multipoint without arrays", SHPT_MULTIPOINT, SHPT_MULTIPOINT, 0, nullptr, nullptr, 2, nullptr, nullptr, nullptr,
       false},
      {"line of two parts", SHPT_ARC, SHPT_ARC, 2, starts, nullptr, 3, x, nullptr, nullptr, true},
      {"polygon Z", SHPT_POLYGONZ, SHPT_POLYGONZ, 2, starts, nullptr, 3, x, z, m, true},
      {"parts without starts", SHPT_ARC, SHPT_ARC, 2, nullptr, nullptr, 3, x, nullptr, nullptr, false},
      {"starts going back", SHPT_ARC, SHPT_ARC, 2, backwards, nullptr, 3, x, nullptr, nullptr, false},
      {"first part not at 0", SHPT_ARC, SHPT_ARC, 2, late, nullptr, 3, x, nullptr, nullptr, false},
      {"start past the vertices", SHPT_ARC, SHPT_ARC, 2, beyond, nullptr, 3, x, nullptr, nullptr, false},
      {"multipatch", SHPT_MULTIPATCH, SHPT_MULTIPATCH, 2, starts, types, 3, x, z, m, true},
      {"multipatch without part types", SHPT_MULTIPATCH, SHPT_MULTIPATCH, 2, starts, nullptr, 3, x, z, m, false},
      {"another type than the file's", SHPT_POINT, SHPT_MULTIPOINT, 0, nullptr, nullptr, 1, x, nullptr, nullptr, false},
      {"unknown type", 10, 10, 0, nullptr, nullptr, 0, nullptr, nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    SHPObject o{};
    o.nSHPType = c.shapeType;
    o.nParts = c.parts;
    o.panPartStart = c.partStart;
    o.panPartType = c.partType;
    o.nVertices = c.vertices;
    o.padfX = c.px;
    o.padfY = c.px ? y : nullptr;
    o.padfZ = c.pz;
    o.padfM = c.pm;
    o.bMeasureIsUsed = c.pm != nullptr;
    EXPECT_EQ(CSHPFormat::CanWrite(o, c.fileType), c.writable) << c.name;
  }
  EXPECT_FALSE(CSHPFormat::KnownType(10));
  EXPECT_TRUE(CSHPFormat::KnownType(SHPT_MULTIPATCH));
}

// Fault guarded: a set whose index gives a shape type shapelib does not know
// (10) reached shapelib's writer, whose assertion ended the process.
TEST(ShapeTransformer, UnknownShapeTypeFailsTheRun) {
  kxtest::TempDir dir;
  const fs::path in = dir / "odd.shp";
  {
    SHPHandle h = SHPCreate(in.c_str(), SHPT_POINT);
    double x = 1, y = 2;
    SHPObject* o = SHPCreateSimpleObject(SHPT_POINT, 1, &x, &y, nullptr);
    SHPWriteObject(h, -1, o);
    SHPDestroyObject(o);
    SHPClose(h);
  }
  for (const char* name : {"odd.shp", "odd.shx"}) {
    std::string bytes = kxtest::ReadBytes(dir / name);
    ASSERT_GE(bytes.size(), 108u);
    bytes[32] = 10;                                           // the file's shape type
    if (std::string(name) == "odd.shp") bytes[100 + 8] = 10;  // the shape's own
    kxtest::WriteBytes(dir / name, bytes);
  }
  ShpRun run;
  EXPECT_FALSE(run.Go(in, dir / "out.shp"));
  EXPECT_EQ(run.shp.Result().errorText,
            CPlainString("The shapes of " + std::string(Text(in).View()) + " are of the unknown type 10"));
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"odd.shp", "odd.shx"}));
}

namespace {

// A big-endian 32-bit integer of a shapefile header.
unsigned BigEndianAt(const std::string& b, std::size_t at) {
  unsigned v = 0;
  for (std::size_t k = 0; k < 4; ++k) v = (v << 8) | static_cast<unsigned char>(b[at + k]);
  return v;
}

}  // namespace

// A MultiPatch record (two parts, nine vertices with Z and M, made by
// tools/make-multipatch.py) keeps its M range and values byte for byte: the
// record stays 380 bytes in the .shp and the .shx, and the header's M range
// stands.
// MultiPatch records shrank from 380 to 292 bytes: shapelib dropped the measures.
TEST(ShapeTransformer, MultiPatchKeepsItsMeasures) {
  kxtest::TempDir dir;
  CopySet("multipatch-m", dir.path());
  ShpRun run;
  ASSERT_TRUE(run.Go(dir / "multipatch-m.shp", dir / "out.shp"));
  const std::string in = kxtest::ReadBytes(dir / "multipatch-m.shp");
  const std::string out = kxtest::ReadBytes(dir / "out.shp");
  const std::string shx = kxtest::ReadBytes(dir / "out.shx");
  ASSERT_EQ(out.size(), in.size());
  EXPECT_EQ(BigEndianAt(out, 24) * 2, out.size());  // the file length
  EXPECT_EQ(BigEndianAt(out, 100 + 4) * 2, 380u);   // the record's content
  ASSERT_GE(shx.size(), 108u);
  EXPECT_EQ(BigEndianAt(shx, 100 + 4) * 2, 380u);
  // The M range and values after the Z values: content offset 292 on.
  EXPECT_EQ(out.substr(108 + 292, 88), in.substr(108 + 292, 88));
  EXPECT_EQ(out.substr(84, 16), in.substr(84, 16));  // the header's M range
  const ShapeSet a = ReadShapes(dir / "multipatch-m.shp");
  const ShapeSet b = ReadShapes(dir / "out.shp");
  ASSERT_TRUE(b.ok);
  ASSERT_EQ(b.shapes.size(), 1u);
  EXPECT_EQ(b.shapes[0].partType, a.shapes[0].partType);
  ASSERT_EQ(b.shapes[0].v.size(), 9u);
  for (std::size_t j = 0; j < 9; ++j) {
    EXPECT_DOUBLE_EQ(b.shapes[0].v[j].x, a.shapes[0].v[j].x + run.fake.dx);
    EXPECT_DOUBLE_EQ(b.shapes[0].v[j].z, a.shapes[0].v[j].z + run.fake.dh);
  }
}

// What a run counts and lists by record: a failed vertex, a Z of 0 (no
// height) and a Z that is no number among the heights not converted when
// heights are asked for (the Z that is no number stays as it was, its
// position moves), and a height field of 0 or of text.
// Shapefile runs listed no failed vertex and counted heights of 0 and NaN as converted.
TEST(ShapeTransformer, VerticesAndHeightsAreCountedByRecord) {
  kxtest::TempDir dir;
  const double xs[5] = {100, 200, 300, 950, 500};
  const double zs[5] = {12.5, 0, NAN, 4, 7};
  const char* heights[5] = {"10", "0", "x", "3", "5"};
  {
    SHPHandle h = SHPCreate((dir / "z.shp").c_str(), SHPT_POINTZ);
    DBFHandle t = DBFCreate((dir / "z.dbf").c_str());
    ASSERT_TRUE(h && t);
    DBFAddField(t, "H", FTString, 8, 0);
    for (int i = 0; i < 5; ++i) {
      double y = 50;
      SHPObject* o = SHPCreateSimpleObject(SHPT_POINTZ, 1, &xs[i], &y, &zs[i]);
      SHPWriteObject(h, -1, o);
      SHPDestroyObject(o);
      DBFWriteStringAttribute(t, i, 0, heights[i]);
    }
    SHPClose(h);
    DBFClose(t);
  }
  struct Case {
    bool asked;
    const char* field;
    long long notConverted, zero;
    std::vector<std::pair<long long, PointWhy>> listed;
  };
  const Case cases[] = {
      {true, "", 2, 1, {{3, PointWhy::HeightNotConverted}, {4, PointWhy::Outside}}},
      {false, "", 0, 0, {{4, PointWhy::Outside}}},
      // Z and field: the field's 0 and text count too; the failed point's field is not converted.
      {true, "H", 5, 2, {{3, PointWhy::HeightNotConverted}, {3, PointWhy::HeightNotConverted}, {4, PointWhy::Outside}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.asked ? "asked " : "not asked ") + c.field);
    ShpRun run;
    run.fake.failFrom = 900;
    run.fake.failTo = 1000;
    run.shp.settings.heightsAsked = c.asked;
    ASSERT_TRUE(run.Go(dir / "z.shp", dir / "out.shp", c.field));
    const RunSummary& s = run.shp.Summary();
    EXPECT_EQ(s.pointsTransformed, 4);
    EXPECT_EQ(s.pointsFailed, 1);
    EXPECT_EQ(s.heightsNotConverted, c.notConverted);
    EXPECT_EQ(s.heightsZero, c.zero);
    ASSERT_EQ(s.listedCount, static_cast<int>(c.listed.size()));
    for (int i = 0; i < s.listedCount; ++i) {
      EXPECT_EQ(s.listed[i].place.kind, PointPlace::Kind::Record);
      EXPECT_EQ(s.listed[i].place.number, c.listed[static_cast<std::size_t>(i)].first);
      EXPECT_EQ(s.listed[i].why, c.listed[static_cast<std::size_t>(i)].second);
    }
    const ShapeSet out = ReadShapes(dir / "out.shp");
    ASSERT_EQ(out.shapes.size(), 5u);
    EXPECT_DOUBLE_EQ(out.shapes[2].v[0].x, 300 + run.fake.dx);  // moved
    EXPECT_TRUE(std::isnan(out.shapes[2].v[0].z));              // kept
  }
}
