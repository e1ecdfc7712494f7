// Small file operations on top of std::filesystem: existence, removal,
// copying, replacing a file through a temporary file beside it, listing the
// files of one stem and finding a data file's companion whatever its case.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace kx {

// True when the path names a regular file (a folder of that name is not one).
bool FileExists(const std::filesystem::path& path);

// Removes a file. A file that is not there is no error. False (and *error
// set when given) when the file stays.
bool RemoveFile(const std::filesystem::path& path, std::error_code* error = nullptr);

// Copies a file, replacing the target as a whole: the bytes go to a temporary
// file beside the target first, so a failed copy leaves the target untouched.
bool CopyFile(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code* error = nullptr);

// The regular files of a folder ("" is the current one), in the order the
// system lists them; none when the folder cannot be read.
std::vector<std::filesystem::path> RegularFilesIn(const std::filesystem::path& folder);
// A file name (UTF-8) for a comparison in any letter case: in the code page
// where it holds the name, otherwise its own bytes with only the ASCII letters
// folded, so that names differing in letters the code page lacks never match.
std::string FoldCase(std::string_view utf8Name);

// The files in the folder whose name up to its last '.' equals the stem
// (exactly; a name without '.' is its own stem), sorted by name.
std::vector<std::filesystem::path> ListByStem(const std::filesystem::path& folder, std::string_view stem);

// The companion of a data file with the given extension (without the dot):
// "<stem>.<extension>" beside it, the extension in upper case, then any file
// in the folder whose name matches without regard to case. The stem is the
// data file's name up to the last '.' of the name. Empty when none is there.
std::filesystem::path FindCompanion(const std::filesystem::path& dataFile, std::string_view extension);

// A temporary file beside a target, renamed over the target by Commit().
// Without Commit() the destructor removes it, so nothing half-written is left
// under the target's name. Writers that open files by name (the text file,
// shapelib) write to TempPath().
class AtomicFile {
 public:
  AtomicFile() = default;
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates a new, empty temporary file in the target's folder. A previous
  // temporary file of this object is discarded first.
  bool Create(const std::filesystem::path& target, std::error_code* error = nullptr);
  bool IsActive() const { return !temp_.empty(); }
  const std::filesystem::path& TempPath() const { return temp_; }
  const std::filesystem::path& TargetPath() const { return target_; }

  // Renames the temporary file over the target. On failure the temporary
  // file is removed, the target is untouched and the result is false.
  bool Commit(std::error_code* error = nullptr);
  // Removes the temporary file.
  void Discard();

 private:
  std::filesystem::path target_;
  std::filesystem::path temp_;
};

}  // namespace kx
