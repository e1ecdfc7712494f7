// The entry points: a table of open files behind small integer handles.
#include "MifExtract.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "MifBody.h"

namespace {

using ObjectPtr = std::shared_ptr<mifx::MifObject>;

// What a file being read hands to the file created after it: the objects
// read and not yet written, oldest first, and spent objects to reuse.
struct ObjectQueue {
  std::vector<ObjectPtr> pending;  // from front on; the room is reused once all are written
  std::size_t front = 0;
  std::vector<ObjectPtr> spare;
  bool writer = false;  // a file being written takes the objects

  bool Empty() const { return front == pending.size(); }
  const ObjectPtr& Front() const { return pending[front]; }
  void PopFront() {
    pending[front++].reset();
    if (front == pending.size()) {
      pending.clear();
      front = 0;
    }
  }
  void Clear() {
    pending.clear();
    front = 0;
  }
};

struct OpenFile {
  bool writing = false;
  std::filesystem::path path;
  mifx::MifReader reader;
  std::FILE* out = nullptr;
  bool writeFailed = false;
  std::string buffer;
  std::shared_ptr<ObjectQueue> queue;

  // Reading: the object being handed out and how many of its records are.
  ObjectPtr current;
  std::size_t records = 0, handedOut = 0;

  // Writing: the front object's new pairs and the rotation of its angles.
  std::vector<double> pairs;
  bool started = false;
  double rotation = 0;

  ~OpenFile() {
    if (out) std::fclose(out);
  }
};

constexpr std::size_t kMaxHandles = 256;

std::mutex g_mutex;
std::vector<std::unique_ptr<OpenFile>> g_files;  // index = handle
std::vector<std::string> g_lastHeader;           // of the file opened last
std::shared_ptr<ObjectQueue> g_lastQueue;        // of the file opened last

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
  file->queue = std::make_shared<ObjectQueue>();
  std::lock_guard<std::mutex> lock(g_mutex);
  g_lastHeader = file->reader.Header();
  g_lastQueue = file->queue;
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
  // The objects of the file opened last come back through this one.
  if (g_lastQueue && !g_lastQueue->writer) {
    file->queue = g_lastQueue;
    file->queue->writer = true;
  }
  std::string text;
  if (g_lastHeader.empty()) {
    text =
        "Version 300\r\nCharset \"WindowsCyrillic\"\r\nDelimiter \",\"\r\nCoordSys NonEarth Units \"m\" "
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
  if (file->handedOut >= file->records) {
    // The next object: a spent one is reused when nobody holds it.
    ObjectQueue& q = *file->queue;
    ObjectPtr o;
    if (!q.spare.empty()) {
      o = std::move(q.spare.back());
      q.spare.pop_back();
    } else {
      o = std::make_shared<mifx::MifObject>();
    }
    int r = file->reader.Next(*o);
    if (r != 0) {
      file->current.reset();
      file->records = file->handedOut = 0;
      return r;
    }
    if (q.writer) q.pending.push_back(o);
    file->current = std::move(o);
    file->records = file->current->type > mifx::MOT_RECT ? 1 + file->current->Pairs() : 1;
    file->handedOut = 0;
  }
  const mifx::MifObject& o = *file->current;
  const std::size_t at = file->handedOut++;
  if (at == 0) {
    *type = o.type;
    std::size_t n = o.name.size() < mifx::kMaxNameLength ? o.name.size() : mifx::kMaxNameLength;
    std::memcpy(name, o.name.data(), n);
    name[n] = '\0';
    if (o.type > mifx::MOT_RECT) {
      // The start of an object whose pairs follow one by one.
      *x1 = static_cast<double>(o.Pairs());
      *y1 = static_cast<double>(o.angles.size());
      *x2 = *y2 = 0;
    } else {
      *x1 = o.x1;
      *y1 = o.y1;
      *x2 = o.x2;
      *y2 = o.y2;
    }
  } else {
    *type = mifx::MOT_POINT;
    name[0] = '\0';
    *x1 = o.coords[2 * (at - 1)];
    *y1 = o.coords[2 * (at - 1) + 1];
    *x2 = *y2 = 0;
  }
  if (file->handedOut >= file->records) file->current.reset();
  return 0;
}

namespace {

// Writes the front object of the queue once all its pairs are in.
int WriteWhenComplete(OpenFile& file) {
  ObjectQueue& q = *file.queue;
  const ObjectPtr o = q.Front();
  if (file.pairs.size() < o->coords.size()) return 0;
  file.buffer.clear();
  const bool formatted = mifx::FormatTemplate(*o, file.pairs.data(), file.rotation, file.buffer);
  q.PopFront();
  file.pairs.clear();
  file.started = false;
  file.rotation = 0;
  if (q.spare.size() < 4 && o.use_count() == 1) q.spare.push_back(o);
  if (!formatted) return -1;
  if (std::fwrite(file.buffer.data(), 1, file.buffer.size(), file.out) != file.buffer.size()) {
    file.writeFailed = true;
    return -1;
  }
  return 0;
}

}  // namespace

int MIFExportLine(int handle, int type, const char* name, double x1, double y1, double x2, double y2) {
  OpenFile* file;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    file = Lookup(handle);
  }
  if (!file || !file->writing || !file->out) return -1;
  if (file->queue && !file->queue->Empty()) {
    // The object read: its pairs come back in the order they were handed out.
    const mifx::MifObject& o = *file->queue->Front();
    if (o.type > mifx::MOT_RECT) {
      if (type == o.type && !file->started) {
        if (!std::isfinite(x1)) return -1;
        file->started = true;
        file->rotation = x1;
      } else if (type == mifx::MOT_POINT && file->started) {
        file->pairs.push_back(x1);
        file->pairs.push_back(y1);
      } else {
        return -1;
      }
    } else {
      if (type != o.type) return -1;
      if (type >= mifx::MOT_POINT) {
        file->pairs.push_back(x1);
        file->pairs.push_back(y1);
      }
      if (type >= mifx::MOT_LINE) {
        file->pairs.push_back(x2);
        file->pairs.push_back(y2);
      }
    }
    return WriteWhenComplete(*file);
  }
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
    if (file->queue) {
      if (file->writing) {
        // Objects read and not written stay out of the file.
        file->queue->writer = false;
        file->queue->Clear();
      } else if (g_lastQueue == file->queue) {
        g_lastQueue.reset();
      }
    }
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
