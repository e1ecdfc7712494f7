// The platform on Linux: folders from Qt's standard locations, the program
// of a kind of file from the desktop's MIME associations (xdg-mime), and no
// Windows version query.
#pragma once

#include <QString>

#include "platform/Platform.h"

class CLinuxPlatform : public kx::Platform {
 public:
  // Documents: the user's documents folder; user data: the generic data
  // folder; other kinds: none.
  std::filesystem::path KnownFolder(int kind) override;
  std::filesystem::path TempFolder() override;
  std::filesystem::path ProgramFolder() override;
  std::filesystem::path AssociatedProgram(std::string_view extension) override;
  // The version queries fail; the processor architecture is known.
  kx::OsQuery QuerySystem() override;
};

// The program that a desktop entry's Exec line starts: its first word
// without quotes, found on the PATH when it has no folder. Empty when the
// entry has no Exec line in its [Desktop Entry] group.
QString ProgramOfDesktopEntry(const QString& entryText);

// The Windows processor-architecture code of Qt's architecture name
// ("x86_64" 9, "i386" 0, "arm64" 12, "arm" 5, "ia64" 6; -1 others).
int ProcessorArchitectureCode(const QString& qtArchitecture);
