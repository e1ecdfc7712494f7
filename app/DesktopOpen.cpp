#include "app/DesktopOpen.h"

#include <QProcess>
#include <QStandardPaths>

#include "platform/FilePath.h"
#include "platform/Texts.h"

QString DesktopOpenerProgram() { return QStandardPaths::findExecutable(QStringLiteral("xdg-open")); }

bool StartDesktopOpener(const QString& path) {
  const QString program = DesktopOpenerProgram();
  return !program.isEmpty() && QProcess::startDetached(program, {path});
}

CPlainString DesktopCannotOpenText(const std::filesystem::path& path, int english) {
  CPlainString text;
  text.Format(kx::Text(kx::TextId::DesktopCannotOpen, english), kx::TextFromPath(path).c_str());
  return text;
}
