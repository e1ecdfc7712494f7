#include "formats/TraceLog.h"

#include "platform/FilePath.h"
#include "platform/TextWriter.h"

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
  if (!file_) {
    file_ = std::fopen(PathFromText(path_).c_str(), truncate ? "wb" : "ab");
    if (!file_) return false;
  }
  const std::string bytes = ToTextMode(text) + "\r\n";
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size();
  return std::fflush(file_) == 0 && ok;
}

void TraceLog::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

}  // namespace kx
