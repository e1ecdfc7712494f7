#include "session/SettingsFile.h"

#include <fstream>
#include <limits>

#include "platform/Cp1251.h"
#include "platform/FilePath.h"
#include "platform/TextWriter.h"
#include "session/AppState.h"

namespace {

constexpr char kFileName[] = "sysvarfile.cfg";

constexpr const char* kWktNames[] = {"OGC_rev1", "ESRI", "OGC_rev2", "OGC_19162"};

std::string_view Trim(std::string_view s, std::string_view set) {
  const std::size_t first = s.find_first_not_of(set);
  if (first == std::string_view::npos) return {};
  const std::size_t last = s.find_last_not_of(set);
  return s.substr(first, last - first + 1);
}

// The value's leading decimal integer (after an optional sign), 0 without
// one; values beyond the int range are held at its ends.
int LeadingInteger(std::string_view value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
  long long n = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
    n = n * 10 + (value[i] - '0');
    if (n > std::numeric_limits<int>::max()) n = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
  }
  if (negative) n = -n;
  if (n > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (n < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(n);
}

void ApplyLine(COrbiqAppState& app, std::string_view line) {
  line = Trim(line, " \t\n\r");
  if (line.empty()) return;
  if (line.size() >= 2 && line[0] == '/' && (line[1] == '*' || line[1] == '/')) return;
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return;
  const std::string_view key = Trim(line.substr(0, eq), " \t");
  const std::string_view value = Trim(line.substr(eq + 1), " \t");

  if (key == "engbul") {
    app.engbul = LeadingInteger(value) != 0 ? 1 : 0;
  } else if (key == "folder_suffix") {
    const int mode = LeadingInteger(value);
    app.folder_suffix = (mode >= 0 && mode <= 2) ? mode : 0;
  } else if (key == "suffix" || key == "str_suffix") {
    // Every run starts with the default suffix.
  } else if (key == "Database") {
    app.Database = CPlainString(value);
  } else if (key == "TempDir") {
    app.TempDir = kx::PathFromSettingsText(value);
  } else if (key == "LogFileFileName") {
    app.LogFileFileName = CPlainString(value);
  } else if (key == "WKTFormat") {
    app.WKTFormat = WktFormatFromText(value);
  } else if (key == "Previous_trans") {
    app.Previous_trans = LeadingInteger(value) != 0 ? 1 : 0;
  }
}

void AppendLine(std::string& out, const char* key, std::string_view value) {
  out += key;
  out += '=';
  out += value;
  out += '\n';
}

}  // namespace

int WktFormatFromText(std::string_view value) {
  for (int i = 0; i < 4; ++i)
    if (kx::EqualsNoCaseAscii(value, kWktNames[i])) return i;
  return -1;
}

const char* WktFormatText(int code) { return (code >= 0 && code < 4) ? kWktNames[code] : "Unknown"; }

std::filesystem::path SettingsFilePath(const std::filesystem::path& folder) {
  if (folder.empty()) return {};
  return folder / kFileName;
}

void ApplySettingsText(COrbiqAppState& app, std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    ApplyLine(app, text.substr(at, end - at));
    at = end + 1;
  }
}

std::string SettingsText(const COrbiqAppState& app) {
  std::string out;
  AppendLine(out, "engbul", app.engbul != 0 ? "1" : "0");
  AppendLine(out, "folder_suffix", std::to_string(app.folder_suffix));
  AppendLine(out, "suffix", std::to_string(app.suffix));
  AppendLine(out, "str_suffix", app.str_suffix.View());
  AppendLine(out, "Database", app.Database.View());
  AppendLine(out, "TempDir", kx::SettingsTextFromPath(app.TempDir));
  AppendLine(out, "LogFileFileName", app.LogFileFileName.View());
  AppendLine(out, "WKTFormat", WktFormatText(app.WKTFormat));
  AppendLine(out, "Previous_trans", app.Previous_trans != 0 ? "1" : "0");
  return out;
}

bool ReadSettingsFile(COrbiqAppState& app) {
  const std::filesystem::path path = SettingsFilePath(app.SettingsDir);
  if (path.empty()) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // Line by line, each line whole whatever its length.
  std::string line;
  while (std::getline(in, line)) ApplyLine(app, line);
  return true;
}

int WriteSettingsFile(const COrbiqAppState& app) {
  const std::filesystem::path path = SettingsFilePath(app.SettingsDir);
  if (path.empty()) return 0;
  kx::AtomicFileWriter out;
  if (!out.Open(path)) return 0;
  if (!out.Write(SettingsText(app))) return 0;
  return out.Commit() ? 1 : 0;
}
