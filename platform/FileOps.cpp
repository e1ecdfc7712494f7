#include "platform/FileOps.h"

#include <fcntl.h>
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
    SetError(error, ec);
    return false;
  }
  return out.Commit(error);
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
      SetError(error, std::error_code(errno, std::generic_category()));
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
  std::error_code ec;
  fs::rename(temp_, target_, ec);
  if (ec) {
    SetError(error, ec);
    Discard();
    return false;
  }
  temp_.clear();
  SetError(error, {});
  return true;
}

void AtomicFile::Discard() {
  if (temp_.empty()) return;
  std::error_code ec;
  fs::remove(temp_, ec);
  temp_.clear();
}

}  // namespace kx
