// The shapefile transformer and the table operations on any bytes, through
// shapelib's file hooks on files held in memory. The input is: the length of
// the .shp and of the .shx (32-bit, little endian), one byte choosing the
// height field (255: none), then the .shp, the .shx and the .dbf. A run that
// reports success must have written a set whose shapes and records shapelib
// reads back in the input's number.
#include <shapefil.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "common/FakeShift.h"
#include "formats/SHPFormat.h"

namespace {

std::map<std::string, std::string> g_files;

struct MemFile {
  std::string* data;
  std::size_t pos;
};

SAFile MemOpen(const char* name, const char* access) {
  const bool write = access[0] == 'w';
  const bool update = std::strchr(access, '+') != nullptr;
  auto it = g_files.find(name);
  if (write) {
    g_files[name].clear();
    it = g_files.find(name);
  } else if (it == g_files.end()) {
    return nullptr;
  }
  (void)update;
  return reinterpret_cast<SAFile>(new MemFile{&it->second, 0});
}

SAOffset MemRead(void* p, SAOffset size, SAOffset count, SAFile file) {
  auto* f = reinterpret_cast<MemFile*>(file);
  if (size == 0) return 0;
  const std::size_t avail = f->pos < f->data->size() ? f->data->size() - f->pos : 0;
  const std::size_t n = std::min<std::size_t>(count, avail / size);
  if (n) std::memcpy(p, f->data->data() + f->pos, n * size);
  f->pos += n * size;
  return n;
}

SAOffset MemWrite(void* p, SAOffset size, SAOffset count, SAFile file) {
  auto* f = reinterpret_cast<MemFile*>(file);
  const std::size_t bytes = size * count;
  if (bytes > (64u << 20) || f->pos > (64u << 20)) return 0;  // a full disk
  if (f->data->size() < f->pos + bytes) f->data->resize(f->pos + bytes);
  if (bytes) std::memcpy(f->data->data() + f->pos, p, bytes);
  f->pos += bytes;
  return count;
}

SAOffset MemSeek(SAFile file, SAOffset offset, int whence) {
  auto* f = reinterpret_cast<MemFile*>(file);
  long long base = whence == SEEK_CUR   ? static_cast<long long>(f->pos)
                   : whence == SEEK_END ? static_cast<long long>(f->data->size())
                                        : 0;
  long long target = base + static_cast<long long>(static_cast<long>(offset));
  if (target < 0) return static_cast<SAOffset>(-1);
  f->pos = static_cast<std::size_t>(target);
  return 0;
}

SAOffset MemTell(SAFile file) { return reinterpret_cast<MemFile*>(file)->pos; }
int MemFlush(SAFile) { return 0; }
int MemClose(SAFile file) {
  delete reinterpret_cast<MemFile*>(file);
  return 0;
}
int MemRemove(const char* name) { return g_files.erase(name) ? 0 : -1; }
void Quiet(const char*) {}

std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 9) return 0;
  std::size_t shpLen = std::min<std::size_t>(Le32(data), size - 9);
  std::size_t shxLen = std::min<std::size_t>(Le32(data + 4), size - 9 - shpLen);
  const int height = data[8];
  const char* rest = reinterpret_cast<const char*>(data + 9);
  g_files.clear();
  g_files["in.shp"].assign(rest, shpLen);
  g_files["in.shx"].assign(rest + shpLen, shxLen);
  if (size - 9 - shpLen - shxLen > 0) g_files["in.dbf"].assign(rest + shpLen + shxLen, size - 9 - shpLen - shxLen);

  SAHooks hooks;
  SASetupDefaultHooks(&hooks);
  hooks.FOpen = MemOpen;
  hooks.FRead = MemRead;
  hooks.FWrite = MemWrite;
  hooks.FSeek = MemSeek;
  hooks.FTell = MemTell;
  hooks.FFlush = MemFlush;
  hooks.FClose = MemClose;
  hooks.Remove = MemRemove;
  hooks.Error = Quiet;

  kxtest::FakeShift fake;
  fake.failFrom = 900;
  fake.failTo = 1000;
  CSHPFormat shp;
  shp.SetFileHooks(&hooks);
  shp.SetPointCallback(kxtest::FakeShiftCallback, &fake);

  // The composer's view of the table.
  if (DBFHandle t = shp.OpenDbf("in.dbf", "rb")) {
    const int fields = std::min(shp.GetFieldCount(t), 64);
    const int records = std::min(shp.GetRecordCount(t), 16);
    for (int j = 0; j < fields; ++j) {
      CPlainString name;
      int width = 0, decimals = 0;
      shp.GetFieldInfo(t, j, &name, &width, &decimals);
      for (int r = 0; r < records; ++r) {
        shp.ReadIntegerAttribute(t, r, j);
        shp.ReadDoubleAttribute(t, r, j);
        shp.ReadStringAttribute(t, r, j);
      }
    }
    shp.CloseDbf(t);
  }

  const CPlainString heightField(height == 255 ? "" : std::to_string(height % 8).c_str());
  if (!shp.TransformSet("in.shp", "out.shp", heightField)) return 0;

  // The input's counts, and the output read back.
  int inShapes = -1, outShapes = -2, type = 0;
  if (SHPHandle h = SHPOpenLL("in.shp", "rb", &hooks)) {
    SHPGetInfo(h, &inShapes, &type, nullptr, nullptr);
    SHPClose(h);
  }
  if (SHPHandle h = SHPOpenLL("out.shp", "rb", &hooks)) {
    SHPGetInfo(h, &outShapes, &type, nullptr, nullptr);
    for (int i = 0; i < outShapes; ++i) {
      SHPObject* o = SHPReadObject(h, i);
      if (!o) std::abort();
      SHPDestroyObject(o);
    }
    SHPClose(h);
  }
  if (inShapes != outShapes) std::abort();
  if (DBFHandle t = DBFOpenLL("in.dbf", "rb", &hooks)) {
    const int records = DBFGetRecordCount(t);
    const int fields = DBFGetFieldCount(t);
    DBFClose(t);
    if (fields > 0) {
      DBFHandle o = DBFOpenLL("out.dbf", "rb", &hooks);
      if (!o || DBFGetRecordCount(o) != records || DBFGetFieldCount(o) != fields) std::abort();
      DBFClose(o);
    }
  }
  return 0;
}
