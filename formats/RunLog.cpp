#include "formats/RunLog.h"

#include "platform/Cp1251.h"
#include "platform/Texts.h"

namespace kx {

void RunLog::Open(bool logging, const std::filesystem::path& path, bool english) {
  file_.Close();
  failed_ = false;
  // Converted once a run; the lines are put together from them.
  start_ = Cp1251ToUtf8(Text(TextId::FmtStartPoint, english ? 1 : 0));
  end_ = Cp1251ToUtf8(Text(TextId::FmtEndPoint, english ? 1 : 0));
  error_ = Cp1251ToUtf8(Text(TextId::FmtErrorInRow, english ? 1 : 0));
  if (!logging) return;
  if (path.empty() || !file_.Open(path, true)) failed_ = true;
}

void RunLog::Close() {
  file_.Close();
  failed_ = false;
}

int RunLog::Write(bool logging, const std::filesystem::path& path, std::string_view text) {
  if (!logging) return 0;
  if (file_.IsOpen()) {
    file_.Write(text);
    return 0;
  }
  if (failed_ || path.empty()) return 5;
  return AppendToLog(path, text);
}

void RunLog::PointStart(std::string_view name, bool utf8, double x, double y, double h) {
  if (!file_.IsOpen()) return;
  file_.WriteVerbatim(start_);
  file_.Write(name, utf8);
  file_.Put(',');
  file_.WriteFixed(x, 20);
  file_.Put(',');
  file_.WriteFixed(y, 20);
  file_.Put(',');
  file_.WriteFixed(h, 3);
  file_.Put(')');
  file_.PutLineEnd();
}

void RunLog::PointEnd(std::string_view name, bool nameUtf8, std::string_view xText, std::string_view yText,
                      bool textUtf8, double h, int decimals) {
  if (!file_.IsOpen()) return;
  file_.WriteVerbatim(end_);
  file_.Write(name, nameUtf8);
  file_.Put('\t');
  file_.Write(xText, textUtf8);
  file_.Put('\t');
  file_.Write(yText, textUtf8);
  file_.Put('\t');
  file_.WriteFixed(h, decimals);
  file_.PutLineEnd();
}

void RunLog::RowError(long long row) {
  if (!file_.IsOpen()) return;
  file_.WriteVerbatim(error_);
  file_.WriteInteger(row);
  file_.PutLineEnd();
}

}  // namespace kx
