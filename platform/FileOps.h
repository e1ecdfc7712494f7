// Small file operations on top of std::filesystem: existence, removal,
// copying, replacing a file through a temporary file beside it (alone, or
// with the other files of one run at once), listing the files of one stem
// and finding a data file's companion whatever its case.
#pragma once

#include <cstdint>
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

// Which file a name stands for, and as written: equal identities are the same
// file, untouched. A missing file has the identity of no file.
struct FileIdentity {
  bool exists = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modifiedNs = 0;
  bool operator==(const FileIdentity&) const = default;
};
FileIdentity IdentityOf(const std::filesystem::path& path);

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
  // file is removed, the target is untouched and the result is false. While
  // a ReplacementSet is open the rename waits for the set's Commit.
  bool Commit(std::error_code* error = nullptr);
  // Removes the temporary file.
  void Discard();

 private:
  std::filesystem::path target_;
  std::filesystem::path temp_;
};

// Renames a finished temporary file over its target now, or, while a
// ReplacementSet is open, when the set is committed.
bool ReplaceFile(const std::filesystem::path& temp, const std::filesystem::path& target,
                 std::error_code* error = nullptr);
// Removes a file that a new set of files replaces without a file of its own:
// now (as RemoveFile), or, while a ReplacementSet is open, when the set is
// committed.
bool RemoveReplacedFile(const std::filesystem::path& path, std::error_code* error = nullptr);

// The files one run writes, replaced together once the run is known to be
// complete, so that a run that fails leaves every earlier file as it was.
// While a set is open on the thread, AtomicFile::Commit and ReplaceFile
// keep each finished temporary file beside its target and RemoveReplacedFile
// keeps its removal; Commit makes all of them, Discard (or the destructor)
// none and removes the temporary files. Until then a target reads as before.
// The first write error of the platform's writers while the set is open is
// kept (WriteError), so that a run can say a disk was full.
//
//     kx::ReplacementSet set;
//     RunThatWritesItsFiles();              // commits through AtomicFile
//     if (judged_complete) set.Commit(mainOutput); else set.Discard();
class ReplacementSet {
 public:
  ReplacementSet();
  ~ReplacementSet();
  ReplacementSet(const ReplacementSet&) = delete;
  ReplacementSet& operator=(const ReplacementSet&) = delete;

  // Makes every kept change, the changes of `last` last (a set's main file:
  // while it is replaced its companions are new already). Stops at the first
  // rename that fails: that change and the ones after it are discarded, and
  // the result is false. The set stays open and empty.
  bool Commit(const std::filesystem::path& last, std::error_code* error = nullptr);
  // Drops every kept change and removes the temporary files.
  void Discard();
  // The targets of the kept changes, in the order they were made.
  std::vector<std::filesystem::path> Targets() const;
  const std::error_code& WriteError() const { return writeError_; }

  // The set open on this thread; null when none is.
  static ReplacementSet* Current();
  // Keeps `temp` to be renamed over `target`; a change kept before for the
  // same target is dropped.
  void KeepRename(const std::filesystem::path& temp, const std::filesystem::path& target);
  void KeepRemoval(const std::filesystem::path& target);
  void NoteWriteError(const std::error_code& error) {
    if (!writeError_ && error) writeError_ = error;
  }

 private:
  struct Change {
    std::filesystem::path temp;  // empty: the target is removed
    std::filesystem::path target;
  };
  void Drop(const std::filesystem::path& target);
  std::vector<Change> kept_;
  std::error_code writeError_;
  ReplacementSet* outer_ = nullptr;
};

// Notes a failed write in the open ReplacementSet, if any.
void NoteWriteError(const std::error_code& error);

// True when `name` (a file name) is a temporary file this program writes
// for the target's file name: ".~<name>.<16 hex digits>.tmp", or a member
// of a shapefile set written under that stem (".tmp.shp", ".shx", ".dbf",
// ".cpg").
bool IsTemporaryNameOf(std::string_view name, const std::filesystem::path& target);
// Removes the temporary files of the target left beside it by a run that
// was killed; the number removed. Nothing else is touched.
int RemoveStaleTemporaries(const std::filesystem::path& target);

}  // namespace kx
