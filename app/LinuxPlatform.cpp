#include "app/LinuxPlatform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>

namespace {

std::filesystem::path ToPath(const QString& path) { return std::filesystem::path(path.toStdString()); }

// Splits an Exec value into its first word, honouring double quotes and
// backslash escapes inside them.
QString FirstWord(const QString& exec) {
  QString word;
  bool quoted = false;
  int i = 0;
  while (i < exec.size() && exec[i].isSpace()) ++i;
  for (; i < exec.size(); ++i) {
    const QChar c = exec[i];
    if (quoted) {
      if (c == QLatin1Char('"'))
        quoted = false;
      else if (c == QLatin1Char('\\') && i + 1 < exec.size())
        word += exec[++i];
      else
        word += c;
    } else if (c == QLatin1Char('"')) {
      quoted = true;
    } else if (c.isSpace()) {
      break;
    } else {
      word += c;
    }
  }
  return word;
}

}  // namespace

QString ProgramOfDesktopEntry(const QString& entryText) {
  bool inEntry = false;
  const QStringList lines = entryText.split(QLatin1Char('\n'));
  for (QString line : lines) {
    line = line.trimmed();
    if (line.startsWith(QLatin1Char('['))) {
      inEntry = line == QLatin1String("[Desktop Entry]");
      continue;
    }
    if (!inEntry || !line.startsWith(QLatin1String("Exec"))) continue;
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0 || line.left(eq).trimmed() != QLatin1String("Exec")) continue;
    const QString program = FirstWord(line.mid(eq + 1));
    if (program.isEmpty() || program.startsWith(QLatin1Char('%'))) return QString();
    if (program.contains(QLatin1Char('/'))) return program;
    const QString found = QStandardPaths::findExecutable(program);
    return found.isEmpty() ? program : found;
  }
  return QString();
}

int ProcessorArchitectureCode(const QString& arch) {
  if (arch == QLatin1String("x86_64")) return 9;
  if (arch == QLatin1String("i386")) return 0;
  if (arch == QLatin1String("arm64")) return 12;
  if (arch == QLatin1String("arm")) return 5;
  if (arch == QLatin1String("ia64")) return 6;
  return -1;
}

std::filesystem::path CLinuxPlatform::KnownFolder(int kind) {
  QString folder;
  if (kind == kx::KF_DOCUMENTS)
    folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  else if (kind == kx::KF_USER_DATA)
    folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return folder.isEmpty() ? std::filesystem::path() : ToPath(folder);
}

std::filesystem::path CLinuxPlatform::TempFolder() { return ToPath(QDir::tempPath()); }

std::filesystem::path CLinuxPlatform::ProgramFolder() {
  if (QCoreApplication::instance()) return ToPath(QCoreApplication::applicationDirPath());
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : self.parent_path();
}

std::filesystem::path CLinuxPlatform::AssociatedProgram(std::string_view extension) {
  const QString ext = QString::fromUtf8(extension.data(), static_cast<qsizetype>(extension.size()));
  const QMimeType mime = QMimeDatabase().mimeTypeForFile(QStringLiteral("file") + ext, QMimeDatabase::MatchExtension);
  if (!mime.isValid() || mime.isDefault()) return {};

  const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (xdgMime.isEmpty()) return {};
  QProcess query;
  query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mime.name()});
  if (!query.waitForFinished(5000)) {
    query.kill();
    query.waitForFinished(1000);
    return {};
  }
  if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) return {};
  const QString desktopId = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
  if (desktopId.isEmpty()) return {};

  const QString entryPath = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopId);
  QFile entry(entryPath);
  if (entryPath.isEmpty() || !entry.open(QIODevice::ReadOnly)) return {};
  const QString program = ProgramOfDesktopEntry(QString::fromUtf8(entry.read(1 << 20)));
  return program.isEmpty() ? std::filesystem::path() : ToPath(program);
}

kx::OsQuery CLinuxPlatform::QuerySystem() {
  kx::OsQuery query;
  query.processorArchitecture = ProcessorArchitectureCode(QSysInfo::currentCpuArchitecture());
  return query;
}
