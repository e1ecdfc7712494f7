#include "formats/MifLibrary.h"

#include <dlfcn.h>

#include <cmath>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/Types.h"
#include "platform/Cp1251.h"
#include "platform/FileOps.h"
#include "platform/FilePath.h"
#include "platform/NumberText.h"
#include "platform/StdioFileEx.h"

namespace fs = std::filesystem;

namespace {

// The library module as the process sees it, and how many wrappers hold it.
void* g_module = nullptr;
int g_useCount = 0;

std::string_view FirstWord(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  std::size_t j = i;
  while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '(') ++j;
  return line.substr(i, j - i);
}

// The path with the file name's extension (from its last '.') replaced.
fs::path WithExtension(const fs::path& path, const char* extension) {
  std::string name = path.filename().string();
  std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  name += extension;
  return path.parent_path().empty() ? fs::path(name) : path.parent_path() / name;
}

}  // namespace

// ---- MifLibrary ----

void MifLibrary::Init(const fs::path& libraryPath) {
  Free();
  LibraryPath = libraryPath;
  InputPath.clear();
  OutputPath.clear();
  MIFOpen = nullptr;
  MIFClose = nullptr;
  MIFCreate = nullptr;
  MIFExtractLine = nullptr;
  MIFExportLine = nullptr;
  InputOpen = OutputOpen = 0;
  InputHandle = OutputHandle = -1;
  readError_ = false;
  transform_ = MifTransform();
  module_ = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module_) return;
  g_module = module_;
  ++g_useCount;
  MIFOpen = reinterpret_cast<MIFOpenFunc>(dlsym(module_, "MIFOpen"));
  MIFClose = reinterpret_cast<MIFCloseFunc>(dlsym(module_, "MIFClose"));
  MIFCreate = reinterpret_cast<MIFCreateFunc>(dlsym(module_, "MIFCreate"));
  MIFExtractLine = reinterpret_cast<MIFExtractLineFunc>(dlsym(module_, "MIFExtractLine"));
  MIFExportLine = reinterpret_cast<MIFExportLineFunc>(dlsym(module_, "MIFExportLine"));
}

void MifLibrary::Free() {
  if (MIFClose) {
    if (InputOpen) MIFClose(InputHandle);
    if (OutputOpen) MIFClose(OutputHandle);
  }
  InputOpen = OutputOpen = 0;
  outputFile_.Discard();
  MIFOpen = nullptr;
  MIFClose = nullptr;
  MIFCreate = nullptr;
  MIFExtractLine = nullptr;
  MIFExportLine = nullptr;
  if (module_) {
    // Every load is matched by one unload, so the module goes with the last.
    dlclose(module_);
    module_ = nullptr;
    if (--g_useCount == 0) g_module = nullptr;
  }
  LibraryPath.clear();
  InputPath.clear();
  OutputPath.clear();
}

bool MifLibrary::OpenInput(const fs::path& path) {
  if (InputOpen || !MIFOpen) return false;
  int handle = MIFOpen(path.c_str());
  if (handle == -1) return false;
  InputPath = path;
  InputHandle = handle;
  InputOpen = 1;
  readError_ = false;
  return true;
}

bool MifLibrary::CreateOutput(const fs::path& path) {
  if (OutputOpen || !MIFCreate) return false;
  // The library writes a temporary file beside the output; the output is
  // replaced only by a finished file (Close).
  if (!outputFile_.Create(path)) return false;
  int handle = MIFCreate(outputFile_.TempPath().c_str());
  if (handle == -1) {
    outputFile_.Discard();
    return false;
  }
  OutputPath = path;
  OutputHandle = handle;
  OutputOpen = 1;
  return true;
}

bool MifLibrary::ReadObject(double* x1, double* y1, double* x2, double* y2, CPlainString* name, int* type) {
  if (!InputOpen || !MIFExtractLine) return false;
  int t = 0;
  double e1 = 0, n1 = 0, e2 = 0, n2 = 0;
  nameBuffer_[0] = '\0';
  int r = MIFExtractLine(InputHandle, &t, nameBuffer_, &e1, &n1, &e2, &n2);
  if (r != 0) {
    readError_ = r != 1;
    return false;
  }
  nameBuffer_[kMifNameBufferSize - 1] = '\0';
  if (name) *name = CPlainString(nameBuffer_);
  if (type) *type = t;
  objectPairs_ = 0;
  objectAngles_ = 0;
  if (t > kMifLastPointType) {
    objectPairs_ = e1 >= 0 && e1 < 9.0e15 ? static_cast<long long>(e1) : 0;
    objectAngles_ = n1 >= 0 && n1 < 1.0e6 ? static_cast<int>(n1) : 0;
  }
  if (t >= 1 && t <= kMifLastPointType) {
    const MifTransform& u = transform_;
    if (x1) *x1 = n1 * u.yMultiplier + u.yDisplacement;
    if (y1) *y1 = e1 * u.xMultiplier + u.xDisplacement;
    if (t >= 2) {
      if (x2) *x2 = n2 * u.yMultiplier + u.yDisplacement;
      if (y2) *y2 = e2 * u.xMultiplier + u.xDisplacement;
    }
  }
  return true;
}

bool MifLibrary::WriteObject(int type, const CPlainString& name, double x1, double y1, double x2, double y2) {
  return WriteObject(type, name.c_str(), x1, y1, x2, y2);
}

// The library takes the name as constant text: no copy is needed.
bool MifLibrary::WriteObject(int type, const char* name, double x1, double y1, double x2, double y2) {
  if (!OutputOpen || !MIFExportLine) return true;
  if (type < 0 || type > kMifLastPointType) return false;
  // Back into the file's units.
  const MifTransform& u = transform_;
  return MIFExportLine(OutputHandle, type, name ? name : "", (y1 - u.xDisplacement) / u.xMultiplier,
                       (x1 - u.yDisplacement) / u.yMultiplier, (y2 - u.xDisplacement) / u.xMultiplier,
                       (x2 - u.yDisplacement) / u.yMultiplier) != -1;
}

bool MifLibrary::BeginObject(int type, const char* name, double rotation) {
  if (!OutputOpen || !MIFExportLine) return true;
  if (type <= kMifLastPointType) return false;
  // Units that mirror one axis turn angles the other way.
  if ((transform_.xMultiplier < 0) != (transform_.yMultiplier < 0)) rotation = -rotation;
  return MIFExportLine(OutputHandle, type, name ? name : "", rotation, 0, 0, 0) != -1;
}

bool MifLibrary::CopyMid(const fs::path& input, const fs::path& output) {
  fs::path source = kx::FindCompanion(input, "mid");
  if (source.empty()) return false;
  fs::path target = WithExtension(output, ".mid");
  std::error_code ec;
  if (fs::equivalent(source, target, ec) && !ec) return false;
  return kx::CopyFile(source, target);
}

bool MifLibrary::Close(int targetSystem, int targetType, int zoneWidth, int zone, double minX, double minY, double maxX,
                       double maxY, int decimals) {
  if (InputOpen) {
    if (MIFClose) MIFClose(InputHandle);
    InputOpen = 0;
  }
  if (!OutputOpen) return true;
  OutputOpen = 0;
  bool ok = !MIFClose || MIFClose(OutputHandle) == 0;
  if (ok && targetSystem != -1) {
    CPlainString line = MifCoordSysClause(targetSystem, targetType, zoneWidth, zone) + " " +
                        MifBoundsText(minX, minY, maxX, maxY, decimals);
    ok = RewriteMifHeader(outputFile_.TempPath(), line, OutputPath);
  } else if (ok) {
    ok = outputFile_.Commit();
  }
  outputFile_.Discard();
  return ok;
}

// ---- header ----

CPlainString MifCoordSysClause(int targetSystem, int targetType, int zoneWidth, int zone) {
  CPlainString s;
  if (zone == NO_VALUE && (targetType == CT_XY || targetType == CT_UTM)) targetSystem = -1;  // no zone was used
  switch (targetSystem) {
    case CS_1950:
    case CS_1942:
    case CS_1942_83:
      if (targetType == CT_XY) {
        int e = zoneWidth == ZW_3DEGREE ? zone / 3 : (zone + 3) / 6;
        s.Format("CoordSys Earth Projection 8, 1001, \"m\", %d, 0, 1, %d, 0", zone, e * 1000000 + 500000);
        return s;
      }
      if (targetType == CT_BL) return CPlainString("CoordSys Earth Projection 1, 1001");
      break;
    case CS_ETRS89:
    case CS_BGS2005:
      // Datum 115 is ETRS89 (GRS 80), which BGS2005 realises.
      if (targetType == CT_UTM) {
        s.Format("CoordSys Earth Projection 8, 115, \"m\", %d, 0, 0.9996, 500000, 0", zone * 6 - 183);
        return s;
      }
      if (targetType == CT_BL) return CPlainString("CoordSys Earth Projection 1, 115");
      if (targetType == CT_CAD && targetSystem == CS_BGS2005)
        return CPlainString(
            "CoordSys Earth Projection 3, 115, \"m\", 25.5, 42.66787568333333, 42, "
            "43.333333333333336, 500000, 4725824.3591");
      break;
    default:
      break;
  }
  return CPlainString("CoordSys NonEarth Units \"m\"");
}

CPlainString ReadMifHeaderLine(const fs::path& mif, std::string_view keyword) {
  CStdioFileEx in;
  if (!in.Open(mif, CStdioFileEx::modeRead | CStdioFileEx::typeText)) return CPlainString("");
  std::string line;
  long long columns = 0;  // column lines still to pass: fields, whatever their names
  // A header is short; a file without a "Data" line is not read to its end.
  for (int n = 0; n < 10000 && in.ReadString(line); ++n) {
    const std::string_view word = FirstWord(line);
    if (columns > 0) {
      --columns;
      continue;
    }
    if (kx::EqualsNoCaseAscii(word, keyword)) return CPlainString(line);
    if (kx::EqualsNoCaseAscii(word, "data")) break;
    if (kx::EqualsNoCaseAscii(word, "columns")) {
      const std::size_t after = static_cast<std::size_t>(word.data() - line.data()) + word.size();
      if (kx::ParseInteger(std::string_view(line).substr(after), &columns) == 0 || columns < 0) columns = 0;
    }
  }
  return CPlainString("");
}

CPlainString ReadMifCoordSys(const fs::path& mif) { return ReadMifHeaderLine(mif, "coordsys"); }

bool ParseMifTransform(std::string_view line, MifTransform* transform) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n'; };
  std::size_t i = 0;
  while (i < line.size() && blank(line[i])) ++i;
  std::size_t j = i;
  while (j < line.size() && !blank(line[j])) ++j;
  if (!kx::EqualsNoCaseAscii(line.substr(i, j - i), "transform")) return false;
  double v[4] = {};
  int count = 0;
  for (i = j; i < line.size();) {
    if (blank(line[i])) {
      ++i;
      continue;
    }
    j = i;
    while (j < line.size() && !blank(line[j])) ++j;
    const std::string_view token = line.substr(i, j - i);
    if (count == 4 || kx::ParseDouble(token, &v[count]) != token.size() || !std::isfinite(v[count])) return false;
    ++count;
    i = j;
  }
  if (count != 4) return false;
  transform->xMultiplier = v[0] == 0 ? 1.0 : v[0];
  transform->yMultiplier = v[1] == 0 ? 1.0 : v[1];
  transform->xDisplacement = v[2];
  transform->yDisplacement = v[3];
  return true;
}

namespace {

// The comma-separated items of a clause after "Earth Projection", up to
// "Bounds"; blanks and quotes trimmed.
std::vector<std::string> ClauseItems(std::string_view rest) {
  std::vector<std::string> items;
  std::string item;
  auto flush = [&] {
    std::size_t a = 0, b = item.size();
    while (a < b && (item[a] == ' ' || item[a] == '\t' || item[a] == '"')) ++a;
    while (b > a && (item[b - 1] == ' ' || item[b - 1] == '\t' || item[b - 1] == '"')) --b;
    items.push_back(item.substr(a, b - a));
    item.clear();
  };
  for (char c : rest) {
    if (c == ',') {
      flush();
    } else {
      item.push_back(c);
    }
  }
  flush();
  return items;
}

bool ItemNumber(const std::vector<std::string>& items, std::size_t i, double* value) {
  return i < items.size() && !items[i].empty() && kx::ParseDouble(items[i], value) == items[i].size() &&
         std::isfinite(*value);
}

constexpr unsigned Bit(int system) { return 1u << system; }

// The systems one datum serves.
constexpr unsigned kPulkovoSystems = Bit(CS_1950) | Bit(CS_1942) | Bit(CS_1942_83);
constexpr unsigned kEtrsSystems = Bit(CS_ETRS89) | Bit(CS_BGS2005);

MifSystem Known(int system, int type, int width, int zone, unsigned alike) {
  MifSystem known;
  known.kind = MIF_SYSTEM_KNOWN;
  known.system = system;
  known.type = type;
  known.zoneWidth = width;
  known.zone = zone;
  known.alike = alike;
  return known;
}

// The items after "CoordSys Earth Projection", letter case aside, up to
// "Bounds". Any clause of the Earth makes *result unknown; false when the
// clause names no projection.
bool EarthProjectionItems(std::string_view clause, MifSystem* result, std::vector<std::string>* items) {
  std::string lower;
  for (char c : clause) lower.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
  std::size_t end = lower.find("bounds");
  if (end == std::string::npos) end = lower.size();
  std::size_t i = lower.find("coordsys");
  if (i == std::string::npos || i >= end) return false;
  i += 8;
  auto word = [&](std::string_view w) {
    while (i < end && (lower[i] == ' ' || lower[i] == '\t')) ++i;
    if (lower.compare(i, w.size(), w) != 0) return false;
    i += w.size();
    return true;
  };
  if (word("nonearth")) return false;
  result->kind = MIF_SYSTEM_UNKNOWN;
  if (!word("earth") || !word("projection")) return false;
  *items = ClauseItems(std::string_view(lower).substr(i, end - i));
  return true;
}

// The projection a clause states, whatever its datum: longitude-latitude
// (1), transverse Mercator (8) and the Lambert conic (3) with their
// parameters, any other type with numbers as another method. Datums 999 and
// 9999 carry 4 and 9 numbers of their own before the unit.
MapProjection ClauseProjection(const std::vector<std::string>& items, double type, double datum) {
  MapProjection p;
  std::size_t at = 2;
  if (datum == 999) at += 4;
  if (datum == 9999) at += 9;
  for (std::size_t k = 2; k < at; ++k) {
    double ignored = 0;
    if (!ItemNumber(items, k, &ignored)) return p;
  }
  if (type == 1) {
    if (items.size() == at) p.kind = MapProjection::GEOGRAPHIC;
    return p;
  }
  // The unit, then the numbers.
  double v[8] = {};
  const std::size_t count = items.size() > at + 1 ? items.size() - at - 1 : 0;
  if (count == 0 || count > 8) return p;
  for (std::size_t k = 0; k < count; ++k)
    if (!ItemNumber(items, at + 1 + k, &v[k])) return p;
  p.metre = items[at] == "m";
  if (type == 8 && count == 5) {
    p.kind = MapProjection::TRANSVERSE_MERCATOR;
    p.centralMeridian = v[0];
    p.originLatitude = v[1];
    p.scale = v[2];
    p.falseEasting = v[3];
    p.falseNorthing = v[4];
  } else if (type == 3 && count == 6) {
    p.kind = MapProjection::LAMBERT_CONIC;
    p.centralMeridian = v[0];
    p.originLatitude = v[1];
    p.parallel1 = v[2];
    p.parallel2 = v[3];
    p.falseEasting = v[4];
    p.falseNorthing = v[5];
  } else if (type != 8 && type != 3) {
    p.kind = MapProjection::OTHER;
  }
  return p;
}

// MapInfo's datum numbers of the program's systems: 1001 Pulkovo 1942, 115
// ETRS89 and 104 WGS 84 (which earlier versions of the program wrote for
// ETRS89), taken as ETRS89.
constexpr int kMifPulkovo = 1001;
constexpr int kMifEtrs89 = 115;
constexpr int kMifWgs84 = 104;

// The program's system a clause names by its datum and its projection:
// geographic, UTM zones on ETRS89, the cadastral conic on ETRS89 (not on
// WGS 84, which the program never wrote for it), Gauss-Krüger zones on
// Pulkovo 1942 (1942, as the register names Pulkovo 1942(58) zones).
MifSystem KnownSystem(const MapProjection& stated, double datum, MifSystem result) {
  const bool pulkovo = datum == kMifPulkovo;
  const bool etrs = datum == kMifEtrs89 || datum == kMifWgs84;
  if (!pulkovo && !etrs) return result;

  if (stated.kind == MapProjection::GEOGRAPHIC) {
    return pulkovo ? Known(CS_1950, CT_BL, NO_VALUE, NO_VALUE, kPulkovoSystems)
                   : Known(CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, kEtrsSystems);
  }
  const bool conic = stated.kind == MapProjection::LAMBERT_CONIC;
  if (!stated.metre || (conic && datum != kMifEtrs89)) return result;
  const int system = pulkovo ? CS_1942 : conic ? CS_BGS2005 : CS_ETRS89;
  int type = 0, width = 0, zone = 0;
  if (!ProjectedSide(stated, system, &type, &width, &zone)) return result;
  return Known(system, type, width, zone, pulkovo ? kPulkovoSystems : conic ? Bit(CS_BGS2005) : kEtrsSystems);
}

}  // namespace

MifSystem IdentifyMifCoordSys(std::string_view clause) {
  MifSystem result;
  std::vector<std::string> items;
  if (!EarthProjectionItems(clause, &result, &items)) return result;

  double projection = 0, datum = 0;
  if (!ItemNumber(items, 0, &projection) || !ItemNumber(items, 1, &datum)) return result;
  const MapProjection stated = ClauseProjection(items, projection, datum);
  result = KnownSystem(stated, datum, result);
  result.projection = stated;
  result.wgs84 = result.kind == MIF_SYSTEM_KNOWN && datum == kMifWgs84;
  return result;
}

namespace {

// A bound at the decimals, rounded outward: read back, a lower bound is
// never above the value and an upper one never below it.
std::string OutwardFixed(double value, int decimals, bool upper) {
  if (!std::isfinite(value)) return kx::FixedText(value, decimals);
  const double scale = std::pow(10.0, decimals);
  const double unit = 1.0 / scale;
  double v = upper ? std::ceil(value * scale) / scale : std::floor(value * scale) / scale;
  std::string text = kx::FixedText(v, decimals);
  // The scaled value may itself be rounded: a unit further out where needed.
  for (int i = 0; i < 4; ++i) {
    const double back = kx::TextToDouble(text);
    if (upper ? back >= value : back <= value) break;
    v += upper ? unit : -unit;
    text = kx::FixedText(v, decimals);
  }
  return text;
}

}  // namespace

CPlainString MifBoundsText(double minX, double minY, double maxX, double maxY, int decimals) {
  if (decimals < 0) decimals = 0;
  const std::string text = "Bounds (" + OutwardFixed(minY, decimals, false) + ", " +
                           OutwardFixed(minX, decimals, false) + ") (" + OutwardFixed(maxY, decimals, true) + ", " +
                           OutwardFixed(maxX, decimals, true) + ")";
  return CPlainString(text);
}

bool RewriteMifHeader(const fs::path& path, const CPlainString& coordSysLine, const fs::path& into) {
  CStdioFileEx in;
  if (!in.Open(path, CStdioFileEx::modeRead | CStdioFileEx::typeText)) return false;
  kx::AtomicFileWriter out;
  if (!out.Open(into.empty() ? path : into)) return false;
  if (in.HasUtf8Mark()) out.WriteRaw("\xEF\xBB\xBF");
  const std::string_view clause = coordSysLine.View();
  bool inHeader = true;
  bool placed = false;
  bool afterClause = false;
  std::string line;
  while (in.ReadString(line)) {
    if (inHeader) {
      std::string_view word = FirstWord(line);
      if (afterClause && kx::EqualsNoCaseAscii(word, "bounds")) {
        afterClause = false;
        continue;  // the old clause's bounds, on a line of their own
      }
      afterClause = false;
      if (!placed && kx::EqualsNoCaseAscii(word, "coordsys")) {
        out.Write(clause);
        out.Write("\n");
        placed = afterClause = true;
        continue;
      }
      if (!placed && (kx::EqualsNoCaseAscii(word, "transform") || kx::EqualsNoCaseAscii(word, "columns") ||
                      kx::EqualsNoCaseAscii(word, "data"))) {
        out.Write(clause);
        out.Write("\n");
        placed = true;
      }
      if (kx::EqualsNoCaseAscii(word, "data")) inHeader = false;
    }
    out.Write(line);
    out.Write("\n");
  }
  in.Close();
  return out.Commit();
}

// ---- error log ----

fs::path MifErrorLog::NameFor(const fs::path& programLog, const fs::path& output) {
  // The rule reads the program log's name as the system's; the output's
  // name is never turned into program text, so it stays whole.
  const std::string log = programLog.string();
  const std::size_t star = log.find('*');
  fs::path name = programLog;
  if (star != std::string::npos) {
    // The output's name up to its first '.', in the output's folder.
    const std::string file = output.filename().string();
    name = output.parent_path() / fs::path(file.substr(0, file.find('.')) + log.substr(star + 1));
  }
  if (name == output) name += "_1";
  return name;
}

bool MifErrorLog::Open(const fs::path& programLog, const fs::path& output) {
  Close();
  path_ = NameFor(programLog, output);
  if (path_.empty()) return false;
  const bool append = programLog.string().find('*') == std::string::npos;
  if (!file_.Open(path_, append)) {
    path_.clear();
    return false;
  }
  return true;
}

bool MifErrorLog::IsOpen() const { return file_.IsOpen(); }

void MifErrorLog::Write(const CPlainString& text) {
  if (file_.IsOpen()) file_.Write(text.View());
}

void MifErrorLog::Close() {
  if (!file_.IsOpen()) return;
  file_.Close();
  std::error_code ec;
  if (fs::file_size(path_, ec) == 0 && !ec) fs::remove(path_, ec);
  path_.clear();
}
