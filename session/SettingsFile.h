// "sysvarfile.cfg": the application's persisted settings, one key=value per
// line in code page 1251, read once at start-up and written once at exit.
// Keys are case-sensitive; lines starting with "//" or "/*" are comments.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/PlainString.h"

class COrbiqAppState;

// "<folder>/sysvarfile.cfg"; empty without a folder.
std::filesystem::path SettingsFilePath(const std::filesystem::path& folder);

// Applies the lines of a settings text to the members (engbul,
// folder_suffix, Database, TempDir, LogFileFileName, WKTFormat,
// Previous_trans; suffix and str_suffix are recognised and ignored). Lines
// end in LF or CR LF and may be of any length.
void ApplySettingsText(COrbiqAppState& app, std::string_view text);

// The text of the file, one "key=value\n" line per key.
std::string SettingsText(const COrbiqAppState& app);

// Reads the file of app.SettingsDir into the members. False when there is no
// folder or the file cannot be opened; nothing changes then.
bool ReadSettingsFile(COrbiqAppState& app);

// Writes the file of app.SettingsDir with CR LF line ends, through a
// temporary file beside it, so the file is old or new but never half
// written. 1 written; 0 no folder, or it could not be written.
int WriteSettingsFile(const COrbiqAppState& app);

// The WKT flavour code of a value ("esri" 1; "", "Unknown" and anything
// unknown -1) and the value of a code ("Unknown" for any unknown code).
int WktFormatFromText(std::string_view value);
const char* WktFormatText(int code);
