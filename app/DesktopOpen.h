// Opening files with the desktop's program for them (xdg-open), and the
// message that names a file no program opened.
#pragma once

#include <filesystem>

#include <QString>

#include "platform/PlainString.h"

// The desktop opener on the search path; empty when there is none.
QString DesktopOpenerProgram();

// Starts the desktop opener on the file without waiting for it: true when
// it started.
bool StartDesktopOpener(const QString& path);

// "No program of the desktop opened the file ... Open it yourself: <path>".
CPlainString DesktopCannotOpenText(const std::filesystem::path& path, int english);
