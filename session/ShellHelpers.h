// Small helpers of the application shell: folders made level by level, the
// parts of a path, the extension of an output name, file existence, the
// program that opens a kind of file and environment folders.
//
// Paths are program text (code page 1251), where both '/' and '\' separate
// levels; FolderOfPath takes a path.
#pragma once

#include <filesystem>

#include "platform/PlainString.h"

namespace kx {
class Platform;
}

// Results of CreateFolderLevels.
enum FolderLevelsResult : int {
  FL_EXISTS = 0,         // the folder is there at the end
  FL_NETWORK_PATH = 1,   // a level's network path was not found
  FL_BARE_DRIVE = 2,     // the path is only the root ("/")
  FL_CANNOT_CREATE = 5,  // a level could not be made (or is not a folder)
};

// Makes every missing level of the folder. The root is never made; an empty
// path gives 0. A level that is already a folder counts as made; a level
// that fails does not stop the later ones. The code of the last failure, or 0.
int CreateFolderLevels(const CPlainString& path);

// True when something (a file or a folder) is at the path.
bool FileExists(const CPlainString& path);

// The path with the extension (".dxf"): kept when its last extension is that
// one in any letter case; otherwise the last extension of the file name is
// replaced, or the extension appended when the name has none.
CPlainString EnsureExtension(const CPlainString& path, const CPlainString& extension);

// The part before the last '/'; empty for a path without one or with only
// the root's ("/pts").
std::filesystem::path FolderOfPath(const std::filesystem::path& path);
// The part after the last separator; the whole path without one.
CPlainString FileNameOfPath(const CPlainString& path);

// The program that opens files of the extension ('.' put in front when
// missing); "" when none is known.
CPlainString AssociatedProgram(kx::Platform& platform, const CPlainString& extension);

// The variable's value with one trailing separator removed; "" when it is
// missing or empty.
CPlainString EnvFolder(kx::Platform& platform, const char* name);

// The kind of the running system (SystemInfo) and the program that opens
// logs: the system's notepad on a Windows system that the kind table knows
// (or does not know), otherwise the program that opens ".txt" files.
void ChooseTextViewer(kx::Platform& platform, int* osKind, CPlainString* program);
