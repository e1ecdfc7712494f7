// The entry points: a table of open files behind small integer handles.
#include "MifExtract.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "MifBody.h"

namespace {

struct OpenFile {
  bool writing = false;
  std::filesystem::path path;
  mifx::MifReader reader;
  std::FILE* out = nullptr;
  bool writeFailed = false;
  std::string buffer;

  ~OpenFile() {
    if (out) std::fclose(out);
  }
};

constexpr std::size_t kMaxHandles = 256;

std::mutex g_mutex;
std::vector<std::unique_ptr<OpenFile>> g_files;  // index = handle
std::vector<std::string> g_lastHeader;           // of the file opened last

OpenFile* Lookup(int handle) {
  if (handle < 0 || static_cast<std::size_t>(handle) >= g_files.size()) return nullptr;
  return g_files[static_cast<std::size_t>(handle)].get();
}

int Store(std::unique_ptr<OpenFile> file) {
  for (std::size_t i = 0; i < g_files.size(); ++i) {
    if (!g_files[i]) {
      g_files[i] = std::move(file);
      return static_cast<int>(i);
    }
  }
  if (g_files.size() >= kMaxHandles) return -1;
  g_files.push_back(std::move(file));
  return static_cast<int>(g_files.size() - 1);
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

}  // namespace

extern "C" {

int MIFOpen(const char* path) {
  if (!path) return -1;
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return -1;
  auto file = std::make_unique<OpenFile>();
  file->path = path;
  if (!file->reader.Open(f)) return -1;
  std::lock_guard<std::mutex> lock(g_mutex);
  g_lastHeader = file->reader.Header();
  return Store(std::move(file));
}

int MIFCreate(const char* path) {
  if (!path || !*path) return -1;
  std::lock_guard<std::mutex> lock(g_mutex);
  for (const auto& f : g_files)
    if (f && SameFile(f->path, path)) return -1;  // never over a file in use
  auto file = std::make_unique<OpenFile>();
  file->writing = true;
  file->path = path;
  file->out = std::fopen(path, "wb");
  if (!file->out) return -1;
  std::string text;
  if (g_lastHeader.empty()) {
    text = "Version 300\r\nCharset \"WindowsCyrillic\"\r\nDelimiter \",\"\r\nCoordSys NonEarth Units \"m\" "
           "Bounds (0, 0) (1, 1)\r\nColumns 0\r\nData\r\n";
  } else {
    for (const std::string& line : g_lastHeader) {
      text += line;
      text += "\r\n";
    }
  }
  text += "\r\n";
  if (std::fwrite(text.data(), 1, text.size(), file->out) != text.size()) file->writeFailed = true;
  return Store(std::move(file));
}

int MIFExtractLine(int handle, int* type, char* name, double* x1, double* y1, double* x2, double* y2) {
  if (!type || !name || !x1 || !y1 || !x2 || !y2) return -1;
  OpenFile* file;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    file = Lookup(handle);
  }
  if (!file || file->writing) return -1;
  mifx::MifObject o;
  int r = file->reader.Next(o);
  if (r != 0) return r;
  *type = o.type;
  std::size_t n = o.name.size() < mifx::kMaxNameLength ? o.name.size() : mifx::kMaxNameLength;
  std::memcpy(name, o.name.data(), n);
  name[n] = '\0';
  *x1 = o.x1;
  *y1 = o.y1;
  *x2 = o.x2;
  *y2 = o.y2;
  return 0;
}

int MIFExportLine(int handle, int type, const char* name, double x1, double y1, double x2, double y2) {
  OpenFile* file;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    file = Lookup(handle);
  }
  if (!file || !file->writing || !file->out) return -1;
  file->buffer.clear();
  if (!mifx::FormatObject(type, name ? std::string_view(name) : std::string_view(), x1, y1, x2, y2, file->buffer))
    return -1;
  if (std::fwrite(file->buffer.data(), 1, file->buffer.size(), file->out) != file->buffer.size()) {
    file->writeFailed = true;
    return -1;
  }
  return 0;
}

int MIFClose(int handle) {
  std::unique_ptr<OpenFile> file;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!Lookup(handle)) return -1;
    file = std::move(g_files[static_cast<std::size_t>(handle)]);
  }
  int result = 0;
  if (file->out) {
    if (std::fflush(file->out) != 0 || std::ferror(file->out)) file->writeFailed = true;
    if (std::fclose(file->out) != 0) file->writeFailed = true;
    file->out = nullptr;
    if (file->writeFailed) result = -1;
  }
  return result;
}

}  // extern "C"
