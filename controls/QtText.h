// Code page 1251 texts at the widget boundary.
#pragma once

#include <filesystem>
#include <string_view>

#include <QString>

#include "platform/PlainString.h"

namespace kx {

QString QStringFromCp1251(std::string_view text);
inline QString QStringFromCp1251(const char* text) { return QStringFromCp1251(std::string_view(text ? text : "")); }
inline QString QStringFromCp1251(const CPlainString& text) { return QStringFromCp1251(text.View()); }

// Characters outside the code page become '?'.
CPlainString Cp1251FromQString(const QString& text);

// Typed or pasted text with every other white space (no-break, figure,
// thin and ideographic spaces, as web pages and spreadsheets copy them) as
// a blank; tab, CR and LF stay.
QString WithPlainBlanks(QString text);
// A typed field for the program: plain blanks, white space at both ends
// trimmed, in the code page.
CPlainString Cp1251FromField(const QString& text);

// File names between the widgets and the file system, never through the
// code page: every letter of a name stays.
QString QStringFromPath(const std::filesystem::path& path);
std::filesystem::path PathFromQString(const QString& text);

}  // namespace kx
