#include "formats/RunLog.h"

#include "platform/Cp1251.h"
#include "platform/FilePath.h"
#include "platform/NumberText.h"
#include "platform/Texts.h"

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

void PointStartLine(std::string& line, bool english, std::string_view name, double x, double y, double h) {
  char buf[400];
  line.assign(kx::Text(kx::TextId::FmtStartPoint, english));
  line.append(name);
  line.push_back(',');
  line.append(buf, FormatFixed(buf, sizeof buf, x, 20));
  line.push_back(',');
  line.append(buf, FormatFixed(buf, sizeof buf, y, 20));
  line.push_back(',');
  line.append(buf, FormatFixed(buf, sizeof buf, h, 3));
  line.append(")\n");
}

}  // namespace kx
