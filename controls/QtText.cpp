#include "controls/QtText.h"

#include <string>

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

}  // namespace kx
