#include "controls/QtText.h"

#include <string>

#include <QFile>

#include "platform/Cp1251.h"

namespace kx {

QString QStringFromCp1251(std::string_view text) {
  const std::string utf8 = Cp1251ToUtf8(text);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

CPlainString Cp1251FromQString(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return CPlainString(std::string_view(Utf8ToCp1251(std::string_view(utf8.constData(), utf8.size()))));
}

QString WithPlainBlanks(QString text) {
  for (QChar& c : text)
    if (c.isSpace() && c != QLatin1Char('\t') && c != QLatin1Char('\r') && c != QLatin1Char('\n')) c = QLatin1Char(' ');
  return text;
}

CPlainString Cp1251FromField(const QString& text) { return Cp1251FromQString(WithPlainBlanks(text).trimmed()); }

QString QStringFromPath(const std::filesystem::path& path) {
#ifdef _WIN32
  return QString::fromStdWString(path.native());
#else
  return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

std::filesystem::path PathFromQString(const QString& text) {
#ifdef _WIN32
  return std::filesystem::path(text.toStdWString());
#else
  const QByteArray name = QFile::encodeName(text);
  return std::filesystem::path(std::string(name.constData(), static_cast<std::size_t>(name.size())));
#endif
}

}  // namespace kx
