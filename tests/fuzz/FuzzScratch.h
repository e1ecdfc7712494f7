// The harnesses' files: a folder of this process, in memory when the system
// has a tmpfs at /dev/shm (a file on disk costs a truncation and a write-back
// on every input), the temporary folder otherwise. Its name holds a random
// part, so harnesses running at the same time never share a file; it is
// removed when the process ends.
#pragma once

#include <sys/vfs.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace kxfuzz {

class ScratchFolder {
 public:
  explicit ScratchFolder(const char* tag) {
    std::string name = Base() + "/kx-fuzz-" + tag + "-XXXXXX";
    if (!mkdtemp(name.data())) std::abort();
    path_ = name;
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const char* name) const { return path_ / name; }

 private:
  static std::string Base() {
    constexpr long kTmpfsMagic = 0x01021994;
    struct statfs fs {};
    if (statfs("/dev/shm", &fs) == 0 && static_cast<long>(fs.f_type) == kTmpfsMagic && access("/dev/shm", W_OK) == 0)
      return "/dev/shm";
    std::error_code ec;
    const std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    return ec ? std::string("/tmp") : tmp.string();
  }
  std::filesystem::path path_;
};

// Writes the bytes as the whole file; aborts when it cannot (a harness that
// silently skipped every input would test nothing).
inline void WriteWholeFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) std::abort();
  const bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
  if (std::fclose(f) != 0 || !written) std::abort();
}

}  // namespace kxfuzz
