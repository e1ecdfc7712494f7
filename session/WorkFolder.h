// Where the program keeps its work: the program log, the settings file and
// the self-test's result live in the work folder, "Ostrel/Kartovex" under
// the user's documents folder. Without a documents folder the base is a
// private folder of the user's own under the temporary folder.
#pragma once

#include <filesystem>

#include "platform/PlainString.h"

namespace kx {
class Platform;
}

// Results of GetKnownFolder.
enum KnownFolderResult : int {
  KF_DONE = 0,
  KF_UNKNOWN_KIND = 9,
};

// The folder of a kind (kx::KF_DOCUMENTS, kx::KF_USER_DATA,
// kx::KF_PROGRAM_DATA) with a trailing '/'. The documents folder falls back
// to PrivateTempFolder when the system has none; the other kinds give "".
// An unknown kind empties the text and gives 9; every other case 0.
int GetKnownFolder(kx::Platform& platform, int kind, CPlainString* folder);

// The temporary folder as a full path without a trailing '/'.
CPlainString GetTempFolder(kx::Platform& platform);

// The path made absolute; unchanged when that fails.
CPlainString FullPathOf(kx::Platform& platform, const CPlainString& path);

// 1 a folder, 0 something else or nothing, -1 the query failed otherwise.
int IsDirectory(kx::Platform& platform, const CPlainString& path);

// "<temporary folder>/kartovex-<user>", made with mode 0700 when missing and
// used only when it is a folder (not a link) that the user owns; its mode is
// then made 0700. "" when it cannot be had: a folder of that name that
// another account made is never used.
CPlainString PrivateTempFolder(kx::Platform& platform);

// "<base>Ostrel/Kartovex" of a base folder that ends in '/'.
CPlainString WorkFolderCandidate(const CPlainString& base);

// Finds or makes the work folder level by level; empty when it cannot be had.
std::filesystem::path FindWorkFolder(kx::Platform& platform);
