#include "platform/FileOps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <random>
#include <string>
#include <utility>

#include "platform/Cp1251.h"

namespace fs = std::filesystem;

namespace kx {

namespace {

void SetError(std::error_code* error, const std::error_code& ec) {
  if (error) *error = ec;
}

std::string StemOf(const std::string& name) {
  std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// Names that no data file has: hidden, and with a stem of their own.
fs::path TempNameBeside(const fs::path& target) {
  static std::atomic<unsigned long long> counter{0};
  thread_local std::mt19937_64 rng{std::random_device{}()};
  char hex[17];
  unsigned long long v = rng() ^ (++counter * 0x9E3779B97F4A7C15ull);
  for (int i = 15; i >= 0; --i, v >>= 4) hex[i] = "0123456789abcdef"[v & 15];
  hex[16] = 0;
  fs::path folder = target.parent_path();
  std::string name = ".~" + target.filename().string() + "." + hex + ".tmp";
  return folder.empty() ? fs::path(name) : folder / name;
}

}  // namespace

// The first byte keeps the two kinds of folded names apart.
std::string FoldCase(std::string_view utf8Name) {
  std::string s = Utf8ToCp1251(utf8Name);
  const bool whole = Cp1251ToUtf8(s) == utf8Name;
  if (!whole) s.assign(utf8Name);
  for (char& c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (whole || u < 0x80) c = static_cast<char>(Cp1251ToLower(u));
  }
  return (whole ? "c" : "u") + s;
}

bool FileExists(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool RemoveFile(const fs::path& path, std::error_code* error) {
  std::error_code ec;
  if (fs::is_directory(fs::symlink_status(path, ec))) {
    SetError(error, std::make_error_code(std::errc::is_a_directory));
    return false;
  }
  fs::remove(path, ec);
  if (ec && ec != std::errc::no_such_file_or_directory) {
    SetError(error, ec);
    return false;
  }
  SetError(error, {});
  return true;
}

bool CopyFile(const fs::path& from, const fs::path& to, std::error_code* error) {
  AtomicFile out;
  if (!out.Create(to, error)) return false;
  std::error_code ec;
  fs::copy_file(from, out.TempPath(), fs::copy_options::overwrite_existing, ec);
  if (ec) {
    if (ec != std::errc::no_such_file_or_directory) NoteWriteError(ec);
    SetError(error, ec);
    return false;
  }
  return out.Commit(error);
}

FileIdentity IdentityOf(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  FileIdentity id;
  id.exists = true;
  id.device = static_cast<std::uint64_t>(st.st_dev);
  id.inode = static_cast<std::uint64_t>(st.st_ino);
  id.size = static_cast<std::uint64_t>(st.st_size);
  id.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return id;
}

std::vector<fs::path> RegularFilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
  if (ec) return files;
  for (const fs::directory_entry& entry : it) {
    std::error_code ec2;
    if (entry.is_regular_file(ec2)) files.push_back(entry.path());
  }
  return files;
}

std::vector<fs::path> ListByStem(const fs::path& folder, std::string_view stem) {
  std::vector<fs::path> found;
  for (fs::path& file : RegularFilesIn(folder)) {
    if (StemOf(file.filename().string()) == stem) found.push_back(std::move(file));
  }
  std::sort(found.begin(), found.end());
  return found;
}

fs::path FindCompanion(const fs::path& dataFile, std::string_view extension) {
  fs::path folder = dataFile.parent_path();
  std::string stem = StemOf(dataFile.filename().string());
  std::string name = stem + "." + std::string(extension);
  auto inFolder = [&](const std::string& n) { return folder.empty() ? fs::path(n) : folder / n; };

  fs::path exact = inFolder(name);
  if (FileExists(exact)) return exact;
  std::string upper(extension);
  for (char& c : upper) c = static_cast<char>(Cp1251ToUpper(static_cast<unsigned char>(c)));
  fs::path upperExt = inFolder(stem + "." + upper);
  if (FileExists(upperExt)) return upperExt;

  std::string wanted = FoldCase(name);
  std::vector<fs::path> matches;
  std::error_code ec;
  fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
  if (ec) return {};
  for (const fs::directory_entry& entry : it) {
    std::error_code ec2;
    if (!entry.is_regular_file(ec2)) continue;
    if (FoldCase(entry.path().filename().string()) == wanted)
      matches.push_back(inFolder(entry.path().filename().string()));
  }
  if (matches.empty()) return {};
  std::sort(matches.begin(), matches.end());
  return matches.front();
}

// ---- AtomicFile ----

AtomicFile::~AtomicFile() { Discard(); }

bool AtomicFile::Create(const fs::path& target, std::error_code* error) {
  Discard();
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path temp = TempNameBeside(target);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      target_ = target;
      temp_ = temp;
      SetError(error, {});
      return true;
    }
    if (errno != EEXIST) {
      const std::error_code ec(errno, std::generic_category());
      NoteWriteError(ec);
      SetError(error, ec);
      return false;
    }
  }
  SetError(error, std::make_error_code(std::errc::file_exists));
  return false;
}

bool AtomicFile::Commit(std::error_code* error) {
  if (temp_.empty()) {
    SetError(error, std::make_error_code(std::errc::bad_file_descriptor));
    return false;
  }
  if (!ReplaceFile(temp_, target_, error)) {
    Discard();
    return false;
  }
  temp_.clear();
  return true;
}

void AtomicFile::Discard() {
  if (temp_.empty()) return;
  std::error_code ec;
  fs::remove(temp_, ec);
  temp_.clear();
}

// ---- replacing files together ----

namespace {
thread_local ReplacementSet* openSet = nullptr;
}  // namespace

ReplacementSet::ReplacementSet() : outer_(openSet) { openSet = this; }

ReplacementSet::~ReplacementSet() {
  Discard();
  openSet = outer_;
}

ReplacementSet* ReplacementSet::Current() { return openSet; }

void ReplacementSet::Drop(const fs::path& target) {
  std::erase_if(kept_, [&](const Change& c) {
    if (c.target != target) return false;
    if (!c.temp.empty()) {
      std::error_code ec;
      fs::remove(c.temp, ec);
    }
    return true;
  });
}

void ReplacementSet::KeepRename(const fs::path& temp, const fs::path& target) {
  Drop(target);
  kept_.push_back({temp, target});
}

void ReplacementSet::KeepRemoval(const fs::path& target) {
  Drop(target);
  kept_.push_back({fs::path(), target});
}

std::vector<fs::path> ReplacementSet::Targets() const {
  std::vector<fs::path> targets;
  targets.reserve(kept_.size());
  for (const Change& c : kept_) targets.push_back(c.target);
  return targets;
}

bool ReplacementSet::Commit(const fs::path& last, std::error_code* error) {
  std::vector<Change> changes;
  changes.swap(kept_);
  std::stable_partition(changes.begin(), changes.end(), [&](const Change& c) { return c.target != last; });
  std::error_code failure;
  for (Change& c : changes) {
    std::error_code ec;
    if (failure) {
      if (!c.temp.empty()) fs::remove(c.temp, ec);
      continue;
    }
    if (c.temp.empty()) {
      RemoveFile(c.target, &ec);
    } else {
      fs::rename(c.temp, c.target, ec);
      if (ec) {
        failure = ec;
        NoteWriteError(ec);
        std::error_code ignored;
        fs::remove(c.temp, ignored);
      }
    }
  }
  SetError(error, failure);
  return !failure;
}

void ReplacementSet::Discard() {
  for (const Change& c : kept_) {
    std::error_code ec;
    if (!c.temp.empty()) fs::remove(c.temp, ec);
  }
  kept_.clear();
}

void NoteWriteError(const std::error_code& error) {
  if (ReplacementSet* set = ReplacementSet::Current()) set->NoteWriteError(error);
}

bool ReplaceFile(const fs::path& temp, const fs::path& target, std::error_code* error) {
  if (ReplacementSet* set = ReplacementSet::Current()) {
    set->KeepRename(temp, target);
    SetError(error, {});
    return true;
  }
  std::error_code ec;
  fs::rename(temp, target, ec);
  SetError(error, ec);
  return !ec;
}

bool RemoveReplacedFile(const fs::path& path, std::error_code* error) {
  if (ReplacementSet* set = ReplacementSet::Current()) {
    set->KeepRemoval(path);
    SetError(error, {});
    return true;
  }
  return RemoveFile(path, error);
}

bool IsTemporaryNameOf(std::string_view name, const fs::path& target) {
  const std::string own = ".~" + target.filename().string() + ".";
  if (!name.starts_with(own)) return false;
  name.remove_prefix(own.size());
  // The 16 hex digits of TempNameBeside.
  if (name.size() < 16) return false;
  for (char c : name.substr(0, 16))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  name.remove_prefix(16);
  if (name == ".tmp") return true;
  for (std::string_view member : {".tmp.shp", ".tmp.shx", ".tmp.dbf", ".tmp.cpg"})
    if (name == member) return true;
  return false;
}

int RemoveStaleTemporaries(const fs::path& target) {
  int removed = 0;
  for (const fs::path& file : RegularFilesIn(target.parent_path())) {
    if (!IsTemporaryNameOf(file.filename().string(), target)) continue;
    if (RemoveFile(file)) ++removed;
  }
  return removed;
}

}  // namespace kx
