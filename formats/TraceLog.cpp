#include "formats/TraceLog.h"

namespace kx {

void TraceLog::SetTarget(bool enable, const std::filesystem::path& path) {
  Close();
  enabled_ = enable;
  path_ = path;
}

bool TraceLog::Line(std::string_view text, bool truncate) {
  if (!enabled_) return true;
  if (path_.empty()) return false;
  if (truncate) Close();
  if (!file_.IsOpen() && !file_.Open(path_, !truncate)) return false;
  file_.Write(text);
  file_.Write("\n");
  return !file_.Failed();
}

void TraceLog::Close() { file_.Close(); }

}  // namespace kx
