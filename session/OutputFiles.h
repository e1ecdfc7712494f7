// Names around one file run: whether two names are one file, the per-file
// log beside the output, and the members of a file set (a shapefile's .shp,
// .shx, .dbf, ...) under one stem.
#pragma once

#include <filesystem>
#include <vector>

// True when the two names are one file: the same file on disk, or the same
// absolute path without regard to letter case.
bool IsSameFileName(const std::filesystem::path& a, const std::filesystem::path& b);
// True when the two paths without the extensions of their file names are the
// same without regard to letter case: the two files belong to one set.
bool IsSameFileStem(const std::filesystem::path& a, const std::filesystem::path& b);

// The log of a run: the output with the extension "log"; when that is the
// output or the input, ".log" is appended until it is neither.
std::filesystem::path RunLogPath(const std::filesystem::path& input, const std::filesystem::path& output);

// The existing files in the path's folder named "<stem>.<extension>" for one
// of the extensions (null-ended list, without dots), the extension in any
// letter case; the stem is the path's file name up to its last '.', exactly.
std::vector<std::filesystem::path> FindSetMembers(const std::filesystem::path& path, const char* const* extensions);
