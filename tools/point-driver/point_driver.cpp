// point-driver: transforms the points of standard input, one per line, and
// prints one result line per input line.
//
// usage: point-driver [--params DIR] [--sheet] < points.txt
//
// Input tokens, separated by blanks or tabs:
//   source: system type width zone heights  target: the same five   X Y H
// system: a keyword of the parameter file (1930, 1970, 1942/83, BGS2005, ...);
// type CT_XY CT_BL CT_XYZ CT_UTM CT_CAD; width ZW_3DEGREE ZW_6DEGREE
// ZW_UNKNOWN; zone an integer or NO_VALUE (the target's NO_VALUE derives it,
// for 1970 from the zone areas); heights HS_BALTIC HS_WGS HS_EVRF2000
// HS_EVRF2007 or NONE. Geographic X, Y are latitude and longitude in decimal
// degrees, everything else metres.
// Heights move from the source to the target height system through the local
// geoid grid or EGM96 (the automatic model); NONE on either side leaves them.
// Output, tab-separated: the result code, X, Y, H and the zone the point
// ended in; metres with 4 decimals, degrees with 10; with --sheet also the
// name of the 1:5000 map sheet of the target point ("-" where there is none).
// The result code is that of the point transformation, or when the point moved
// but its height could not be converted, that of the height (10: no
// undulation). Lines starting with '#' and blank lines are echoed. A line
// that cannot be read gives "error: ...".
// DIR holds sysparamfile.cfg, egm96.grd and a local grid geoidbul.grd
// (default: the folder of this program).
//
// usage: point-driver [--params DIR] --text-file IN OUT  source(5) target(5)
//
// Runs the free-column point text file IN through the point text transformer
// and the program's point callback into OUT, with the ten source and target
// tokens above: geographic values in decimal degrees (angle format 3) with 9
// decimals, metres with 3. Prints the points transformed, the points failed,
// those whose height could not be converted and the elapsed time; the exit
// code is 1 when a file cannot be read or written.
//
// usage: point-driver [--params DIR] --shapefile IN.shp OUT.shp  source(5) target(5)
//
// The same for a shapefile set through the shapefile transformer (plane
// input; geographic values in decimal degrees); prints the elapsed time.
//
// usage: point-driver [--params DIR] --dxf IN.dxf OUT.dxf  source(5) target(5)
// usage: point-driver [--params DIR] --mif IN.mif OUT.mif  source(5) target(5)
//
// The same for an ASCII DXF drawing through the DXF transformer, and for a
// MIF/MID pair through the MIF transformer (the MIF library is loaded from
// the folder of this program); both print the points moved and failed and
// the elapsed time.
//
// usage: point-driver [--params DIR] --view-row IN OUT source(5) target(5)
//                     [--program-log FILE] [--status] [--format NAME]
//
// Runs the point text file IN the way the window does: a file row through
// the view core (per-file log OUT with the extension "log", companion files,
// projection file), with the program log FILE on (off without the option);
// --status hands the run a status display that only counts its calls. The
// window's own angle formats are decimal degrees (format 3) on a geographic
// side. Prints the points, the status calls, the row's outcome (done,
// partial, failed) and the elapsed time. --format runs IN as a file of
// another format (ASCII, DXF, MIF, ASHTECK, CAD, ZEM, ASSET, SHP), with the
// output's projection file written as the window writes it.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Transform.h"
#include "engine/TransformPoint.h"
#include "engine/Types.h"
#include "engine/Vocabulary.h"
#include "formats/DxfTransformer.h"
#include "formats/MifLibrary.h"
#include "formats/MifTransformer.h"
#include "formats/PointCallback.h"
#include "formats/SHPFormat.h"
#include "formats/TextFileTransformer.h"
#include "platform/FilePath.h"
#include "platform/NumberText.h"
#include "session/AppState.h"
#include "session/FormatInfo.h"
#include "session/StatusDisplay.h"
#include "session/ViewCore.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

struct Named {
  const char* name;
  int value;
};
constexpr Named kTypes[] = {
    {"CT_XY", CT_XY}, {"CT_BL", CT_BL}, {"CT_XYZ", CT_XYZ}, {"CT_UTM", CT_UTM}, {"CT_CAD", CT_CAD}};
constexpr Named kWidths[] = {{"ZW_3DEGREE", ZW_3DEGREE}, {"ZW_6DEGREE", ZW_6DEGREE}, {"ZW_UNKNOWN", ZW_UNKNOWN}};
constexpr Named kHeights[] = {{"HS_BALTIC", HS_BALTIC},
                              {"HS_WGS", HS_WGS},
                              {"HS_EVRF2000", HS_EVRF2000},
                              {"HS_EVRF2007", HS_EVRF2007},
                              {"NONE", HS_NO_CONVERSION}};

template <std::size_t N>
bool Lookup(const Named (&table)[N], std::string_view token, int* value) {
  for (const Named& n : table)
    if (token == n.name) {
      *value = n.value;
      return true;
    }
  return false;
}

bool ParseZone(std::string_view token, int* zone) {
  if (token == "NO_VALUE") {
    *zone = NO_VALUE;
    return true;
  }
  long long v = 0;
  bool overflow = false;
  if (kx::ParseInteger(token, &v, &overflow) != token.size() || overflow || v < -100000 || v > 100000) return false;
  *zone = static_cast<int>(v);
  return true;
}

bool ParseNumber(std::string_view token, double* value) {
  return !token.empty() && kx::ParseDouble(token, value) == token.size();
}

using Side = Location;

// Reads the five tokens of one side; an error text when they do not fit.
const char* ParseSide(const std::vector<std::string_view>& t, std::size_t at, Side* side) {
  side->system = CoordSystemFromKeyword(CPlainString(t[at]));
  if (side->system < 0) return "unknown system";
  if (!Lookup(kTypes, t[at + 1], &side->type)) return "unknown coordinate type";
  if (!Lookup(kWidths, t[at + 2], &side->zoneWidth)) return "unknown zone width";
  if (!ParseZone(t[at + 3], &side->zone)) return "bad zone";
  if (!Lookup(kHeights, t[at + 4], &side->heightSystem)) return "unknown height system";
  return nullptr;
}

std::vector<std::string_view> Tokens(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

std::string TransformLine(::Transform& engine, bool sheet, std::string_view line) {
  const std::vector<std::string_view> t = Tokens(line);
  if (t.size() != 13) return "error: expected 13 tokens";
  Side from{}, to{};
  if (const char* e = ParseSide(t, 0, &from)) return std::string("error: source ") + e;
  if (const char* e = ParseSide(t, 5, &to)) return std::string("error: target ") + e;
  double x = 0, y = 0, h = 0;
  if (!ParseNumber(t[10], &x) || !ParseNumber(t[11], &y) || !ParseNumber(t[12], &h)) return "error: bad number";
  if (from.type == CT_BL) {
    x *= kDegree;
    y *= kDegree;
  }
  const bool heights = from.heightSystem != to.heightSystem && from.heightSystem != HS_NO_CONVERSION &&
                       to.heightSystem != HS_NO_CONVERSION;
  int heightResult = HR_DONE;
  if (heights && to.type == CT_XYZ) {
    // A geocentric target carries no height: convert it in the source system first.
    double cx = x, cy = y, ch = h;
    heightResult = engine.TransformHeight(from, to.heightSystem, &cx, &cy, &ch, HM_AUTOMATIC);
    if (heightResult == HR_DONE) h = ch;
  }
  Location at = to;
  const int moved = TransformPoint(from, &at, &x, &y, &h, true);
  const int zone = at.zone;
  at.heightSystem = from.heightSystem;
  if (moved == PR_DONE && heights && to.type != CT_XYZ)
    heightResult = engine.TransformHeight(at, to.heightSystem, &x, &y, &h, HM_AUTOMATIC);
  CPlainString sheetName;
  if (sheet) sheetName = engine.GetMapSheet(to.system, to.type, to.zoneWidth, zone, MS_5000, x, y, h, SL_BY_ROWS);
  const int r = moved != PR_DONE ? moved : heightResult;
  // Every geographic result is printed in degrees.
  const bool degrees = moved == PR_DONE && to.type == CT_BL;
  if (degrees) {
    x /= kDegree;
    y /= kDegree;
  }
  const int d = degrees ? 10 : 4;
  std::string out =
      kx::StrFormat("%d\t%s\t%s\t%s\t%s", r, kx::FixedText(x, d).c_str(), kx::FixedText(y, d).c_str(),
                    kx::FixedText(h, 4).c_str(), zone == NO_VALUE ? "NO_VALUE" : std::to_string(zone).c_str());
  if (sheet) out += "\t" + kx::Cp1251ToUtf8(sheetName.View());
  return out;
}

// The two sides of a file run: false (with a message) when they cannot be read.
bool ParseSides(const std::vector<std::string_view>& t, Side* from, Side* to) {
  if (t.size() != 10) {
    std::fprintf(stderr, "error: expected the ten source and target tokens\n");
    return false;
  }
  if (const char* e = ParseSide(t, 0, from)) {
    std::fprintf(stderr, "error: source %s\n", e);
    return false;
  }
  if (const char* e = ParseSide(t, 5, to)) {
    std::fprintf(stderr, "error: target %s\n", e);
    return false;
  }
  return true;
}

TransformPointParams FileRunParams(::Transform& engine, const Side& from, const Side& to) {
  TransformPointParams params;
  params.engine = &engine;
  params.source.system = from.system, params.source.type = from.type, params.source.zoneWidth = from.zoneWidth;
  params.source.zone = from.zone, params.source.heightSystem = from.heightSystem;
  params.target.system = to.system, params.target.type = to.type, params.target.zoneWidth = to.zoneWidth;
  params.target.zone = params.foundZone = to.zone, params.target.heightSystem = to.heightSystem;
  params.inputAngleFormat = params.outputAngleFormat = AF_DDD;
  return params;
}

// The record of a drawing's run (shapefile, DXF, MIF): degrees or metres on
// each side; `eastingFirst` for files that hold easting before northing.
TransformPointParams DrawingRunParams(::Transform& engine, const Side& from, const Side& to, bool eastingFirst) {
  TransformPointParams params = FileRunParams(engine, from, to);
  if (eastingFirst) params.swapInput = params.swapOutput = 1;
  params.inputAngleFormat = from.type == CT_BL ? AF_DDD : AF_METRES;
  params.outputAngleFormat = to.type == CT_BL ? AF_DDD : AF_METRES;
  return params;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The --shapefile mode.
int RunShapefile(::Transform& engine, const char* input, const char* output, const std::vector<std::string_view>& t) {
  Side from{}, to{};
  if (!ParseSides(t, &from, &to)) return 2;
  // Drawings hold easting before northing.
  TransformPointParams params = DrawingRunParams(engine, from, to, true);
  CSHPFormat shp;
  shp.settings.decimals = to.type == CT_BL ? 10 : 3;
  shp.settings.sourceType = from.type;
  shp.settings.targetType = to.type;
  shp.settings.inputAngleFormat = AF_DDD;
  shp.SetPointCallback(TransformPointCallback, &params);
  const auto start = std::chrono::steady_clock::now();
  const bool ok = shp.TransformFile(CPlainString(kx::Utf8ToCp1251(input)), CPlainString(kx::Utf8ToCp1251(output)),
                                    CPlainString(""));
  const double seconds = SecondsSince(start);
  if (!ok) {
    std::fprintf(stderr, "error: %s\n", kx::Cp1251ToUtf8(shp.Result().LogLines(shp.settings.english).View()).c_str());
    return 1;
  }
  std::printf("vertices failed: %d\nshapes not written: %d\nelapsed: %s s\n", shp.Result().failedVertices,
              shp.Result().failedShapes, kx::FixedText(seconds, 3).c_str());
  return 0;
}

// The --dxf mode.
int RunDxf(::Transform& engine, const char* input, const char* output, const std::vector<std::string_view>& t) {
  Side from{}, to{};
  if (!ParseSides(t, &from, &to)) return 2;
  // Drawings hold easting before northing.
  TransformPointParams params = DrawingRunParams(engine, from, to, true);
  DxfTransformer dxf;
  dxf.settings.decimals = to.type == CT_BL ? 10 : 3;
  dxf.settings.angleFormat = params.outputAngleFormat;
  dxf.settings.sourceCoordType = from.type;
  dxf.settings.targetCoordType = to.type;
  dxf.SetPointCallback(TransformPointCallback, &params);
  const auto start = std::chrono::steady_clock::now();
  const int ok = dxf.TransformDxfFile(std::filesystem::path(input), std::filesystem::path(output));
  const double seconds = SecondsSince(start);
  if (!ok) {
    std::fprintf(stderr, "error: %s cannot be read (or is binary) or %s cannot be written\n", input, output);
    return 1;
  }
  std::printf("points moved: %lld\npoints failed: %lld\nelapsed: %s s\n", dxf.Result().pointsMoved,
              dxf.Result().pointsFailed, kx::FixedText(seconds, 3).c_str());
  return 0;
}

// The --mif mode: the library gives x northing, y easting, as the point callback takes them.
int RunMif(::Transform& engine, const std::filesystem::path& folder, const char* input, const char* output,
           const std::vector<std::string_view>& t) {
  Side from{}, to{};
  if (!ParseSides(t, &from, &to)) return 2;
  TransformPointParams params = DrawingRunParams(engine, from, to, false);
  MifFileRun mif;
  mif.libraryPath = folder / kMifLibraryFileName;
  mif.point = TransformPointCallback;
  mif.pointData = &params;
  mif.targetSystem = to.system;
  mif.targetType = to.type;
  mif.targetZoneWidth = to.zoneWidth;
  mif.targetZone = &params.foundZone;
  mif.decimals = to.type == CT_BL ? 10 : 3;
  mif.message = [](const std::string& text, const CPlainString&) { std::fprintf(stderr, "%s\n", text.c_str()); };
  const auto start = std::chrono::steady_clock::now();
  // Written beside the output under another name and renamed when whole, the
  // .mid with its .mif: a failed run leaves nothing behind.
  const std::filesystem::path out(output);
  const std::filesystem::path part = out.parent_path() / (".part-" + out.filename().string());
  const auto mid = [](std::filesystem::path p) { return p.replace_extension(".mid"); };
  int ok = RunMifFile(mif, input, part);
  std::error_code error;
  if (ok) {
    std::filesystem::rename(part, out, error);
    if (!error && std::filesystem::exists(mid(part))) std::filesystem::rename(mid(part), mid(out), error);
    ok = !error;
  }
  std::filesystem::remove(part, error);
  std::filesystem::remove(mid(part), error);
  const double seconds = SecondsSince(start);
  if (!ok) {
    std::fprintf(stderr, "error: %s cannot be read or %s cannot be written, or points failed\n", input, output);
    return 1;
  }
  std::printf("elapsed: %s s\n", kx::FixedText(seconds, 3).c_str());
  return 0;
}

// The --text-file mode; the tokens after IN and OUT are the two sides.
int RunTextFile(::Transform& engine, const char* input, const char* output, const std::vector<std::string_view>& t) {
  Side from{}, to{};
  if (!ParseSides(t, &from, &to)) return 2;
  TransformPointParams params = FileRunParams(engine, from, to);

  TextFileTransformer transformer;
  transformer.settings.sourceCoordType = from.type;
  transformer.settings.targetCoordType = to.type;
  transformer.settings.inputAngleFormat = transformer.settings.outputAngleFormat = AF_DDD;
  transformer.settings.targetZone = to.zone;
  transformer.settings.decimals = to.type == CT_BL ? 9 : 3;
  SetPointCallback(transformer, TransformPointCallback, &params);
  SetSourceAreaCallback(transformer, PointInSourceArea, &params);

  const auto start = std::chrono::steady_clock::now();
  const bool ok =
      TransformColumnFile(transformer, CPlainString(kx::Utf8ToCp1251(input)), CPlainString(kx::Utf8ToCp1251(output)));
  const double seconds = SecondsSince(start);
  if (!ok) {
    std::fprintf(stderr, "error: %s cannot be read or %s cannot be written\n", input, output);
    return 1;
  }
  std::printf("points transformed: %lld\npoints failed: %lld\nheights not converted: %lld\nelapsed: %s s\n",
              transformer.result.pointsTransformed, transformer.result.pointsFailed,
              transformer.result.heightsNotConverted, kx::FixedText(seconds, 3).c_str());
  return 0;
}

// A status bar that counts what a run asks of it.
class CountingStatus : public CStatusDisplay {
 public:
  void ShowProgress() override { shown = true; }
  void HideProgress() override { shown = false; }
  void SetProgressRange(int, int) override { ++calls; }
  void SetProgressPos(int) override { ++steps; }
  void SetStatusText(const CPlainString& text) override {
    ++calls;
    text_ = text;
  }
  CPlainString GetStatusText() const override { return text_; }
  bool shown = false;
  long long steps = 0;
  long long calls = 0;

 private:
  CPlainString text_;
};

// The --view-row mode: the engine is the application's.
int RunViewRow(std::unique_ptr<::Transform> engine, const char* input, const char* output,
               const std::vector<std::string_view>& t, const char* programLog, bool status, const char* format,
               const std::filesystem::path& programFolder) {
  Side from{}, to{};
  if (!ParseSides(t, &from, &to)) return 2;
  int code = FF_ASCII;
  if (format) {
    code = -1;
    for (int c = 1; c < kFormatCodeCount; ++c)
      if (FileFormatName(c).View() == std::string_view(format)) code = c;
    if (code < 0) {
      std::fprintf(stderr, "error: unknown format %s\n", format);
      return 2;
    }
  }
  COrbiqAppState app;
  app.Engine = std::move(engine);
  app.ProgramDir = programFolder;
  app.WKTFormat = format ? 1 : -1;
  COrbiqViewCore view(&app);
  {
    WorkingSettings ws = view.Settings();
    ws.source.system = from.system, ws.source.type = from.type, ws.source.zoneWidth = from.zoneWidth;
    ws.source.zone = from.zone, ws.source.heightSystem = from.heightSystem;
    ws.target.system = to.system, ws.target.type = to.type, ws.target.zoneWidth = to.zoneWidth;
    ws.target.zone = to.zone, ws.target.heightSystem = to.heightSystem;
    ws.source.angleFormat = ws.target.angleFormat = AF_DDD;
    ws.decimals = to.type == CT_BL ? 9 : 3;
    view.SetSettings(ws);
  }
  ProgramLogSetting log{.on = programLog != nullptr, .file = {}};
  if (programLog) {
    const CPlainString name(kx::Utf8ToCp1251(programLog));
    log.file = kx::PathFromText(name.View());
    app.Engine->SetLogFile(name);
  }
  view.SetProgramLog(log);
  CountingStatus counter;
  if (status) SetStatusDisplay(&counter);
  FileRowRecord row;
  row.InputFormat = code;
  row.OutputFormat = FormatOfCode(code).outputCode >= 0 ? FormatOfCode(code).outputCode : code;
  row.InputPath = input;
  row.OutputPath = output;
  const auto start = std::chrono::steady_clock::now();
  const int ok = view.TransformFileRow(&row);
  const double seconds = SecondsSince(start);
  SetStatusDisplay(nullptr);
  if (!ok) {
    std::printf("outcome: failed\n");
    std::fprintf(stderr, "error: the run failed (see its log beside %s)\n", output);
    return 1;
  }
  std::printf("points transformed: %lld\npoints failed: %lld\nprogress steps: %lld\noutcome: %s\nelapsed: %s s\n",
              view.RunResult().pointsTransformed, view.RunResult().pointsFailed, counter.steps,
              ok == kRowPartial ? "partial" : "done", kx::FixedText(seconds, 3).c_str());
  return 0;
}

std::filesystem::path ProgramFolder(const char* argv0) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return self.parent_path();
  return std::filesystem::absolute(argv0, ec).parent_path();
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path params = ProgramFolder(argv[0]);
  bool sheet = false;
  const char* textIn = nullptr;
  const char* textOut = nullptr;
  std::string_view mode;
  std::vector<std::string_view> sides;
  const char* programLog = nullptr;
  const char* format = nullptr;
  bool status = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--params") == 0 && i + 1 < argc) {
      params = argv[++i];
    } else if (std::strcmp(argv[i], "--program-log") == 0 && i + 1 < argc) {
      programLog = argv[++i];
    } else if (std::strcmp(argv[i], "--format") == 0 && i + 1 < argc) {
      format = argv[++i];
    } else if (std::strcmp(argv[i], "--status") == 0) {
      status = true;
    } else if (std::strcmp(argv[i], "--sheet") == 0) {
      sheet = true;
    } else if ((std::strcmp(argv[i], "--text-file") == 0 || std::strcmp(argv[i], "--shapefile") == 0 ||
                std::strcmp(argv[i], "--dxf") == 0 || std::strcmp(argv[i], "--mif") == 0 ||
                std::strcmp(argv[i], "--view-row") == 0) &&
               i + 2 < argc) {
      mode = argv[i];
      textIn = argv[++i];
      textOut = argv[++i];
      while (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) sides.push_back(argv[++i]);
    } else {
      std::fprintf(stderr,
                   "usage: %s [--params DIR] [--sheet] < points.txt\n"
                   "       %s [--params DIR] --text-file IN OUT SYSTEM TYPE WIDTH ZONE HEIGHTS"
                   " SYSTEM TYPE WIDTH ZONE HEIGHTS\n"
                   "       %s [--params DIR] --shapefile IN.shp OUT.shp SYSTEM TYPE WIDTH ZONE HEIGHTS"
                   " SYSTEM TYPE WIDTH ZONE HEIGHTS\n"
                   "       %s [--params DIR] --dxf|--mif IN OUT SYSTEM TYPE WIDTH ZONE HEIGHTS"
                   " SYSTEM TYPE WIDTH ZONE HEIGHTS\n"
                   "       %s [--params DIR] --view-row IN OUT SYSTEM TYPE WIDTH ZONE HEIGHTS"
                   " SYSTEM TYPE WIDTH ZONE HEIGHTS [--program-log FILE] [--status] [--format NAME]\n",
                   argv[0], argv[0], argv[0], argv[0], argv[0]);
      return 2;
    }
  }
  auto owned = std::make_unique<::Transform>();
  ::Transform& engine = *owned;
  std::string folder = params.string();
  if (folder.empty() || folder.back() != '/') folder += '/';
  engine.SetParamFolder(CPlainString(kx::Utf8ToCp1251(folder)));
  engine.Initialize();
  if (textIn && mode == "--view-row")
    return RunViewRow(std::move(owned), textIn, textOut, sides, programLog, status, format, ProgramFolder(argv[0]));
  if (textIn && mode == "--shapefile") return RunShapefile(engine, textIn, textOut, sides);
  if (textIn && mode == "--dxf") return RunDxf(engine, textIn, textOut, sides);
  if (textIn && mode == "--mif") return RunMif(engine, ProgramFolder(argv[0]), textIn, textOut, sides);
  if (textIn) return RunTextFile(engine, textIn, textOut, sides);

  std::string line;
  while (std::getline(std::cin, line)) {
    std::string_view v = line;
    if (!v.empty() && v.back() == '\r') v.remove_suffix(1);
    const std::size_t first = v.find_first_not_of(" \t");
    if (first == std::string_view::npos || v[first] == '#') {
      std::cout << v << '\n';
      continue;
    }
    std::cout << TransformLine(engine, sheet, v) << '\n';
  }
  return 0;
}
