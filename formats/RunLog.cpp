#include "formats/RunLog.h"

#include "platform/FilePath.h"

namespace kx {

void RunLog::Open(bool logging, const CPlainString& path) {
  failed_ = false;
  if (!logging) return;
  if (path.IsEmpty() || !file_.Open(PathFromText(path.View()), true)) failed_ = true;
}

void RunLog::Close() {
  file_.Close();
  failed_ = false;
}

int RunLog::Write(bool logging, const CPlainString& path, std::string_view text) {
  if (!logging) return 0;
  if (file_.IsOpen()) {
    file_.Write(text);
    file_.Flush();
    return 0;
  }
  if (failed_) return 5;
  TextModeWriter once;
  if (path.IsEmpty() || !once.Open(PathFromText(path.View()), true)) return 5;
  once.Write(text);
  once.Close();
  return 0;
}

}  // namespace kx
