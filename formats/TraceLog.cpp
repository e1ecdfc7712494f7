#include "formats/TraceLog.h"

#include "platform/FilePath.h"

namespace kx {

void TraceLog::SetTarget(bool enable, std::string_view path) {
  Close();
  enabled_ = enable;
  path_.assign(path);
}

bool TraceLog::Line(std::string_view text, bool truncate) {
  if (!enabled_) return true;
  if (path_.empty()) return false;
  if (truncate) Close();
  if (!file_.IsOpen() && !file_.Open(PathFromText(path_), !truncate)) return false;
  file_.Write(text);
  file_.Write("\n");
  return !file_.Failed();
}

void TraceLog::Close() { file_.Close(); }

}  // namespace kx
