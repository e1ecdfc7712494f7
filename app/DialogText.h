// A text of the bilingual table as a QString.
#pragma once

#include <initializer_list>

#include <QString>

#include "controls/QtText.h"
#include "platform/Texts.h"
#include "session/PagePresentation.h"

inline QString DlgText(kx::TextId id, int language) { return kx::QStringFromCp1251(kx::Text(id, language)); }

// The text with each "%s" replaced in turn by the next of `args`, which stay
// whole (file names and typed texts with letters the code page lacks).
inline QString FormatDlgText(kx::TextId id, int language, std::initializer_list<QString> args) {
  QString text = DlgText(id, language);
  qsizetype from = 0;
  for (const QString& arg : args) {
    const qsizetype at = text.indexOf(QLatin1String("%s"), from);
    if (at < 0) break;
    text.replace(at, 2, arg);
    from = at + arg.size();
  }
  return text;
}

// A typed text as a message quotes it (kx::QuotedInputUtf8), letters the
// code page lacks included.
inline QString QuotedInput(const QString& text, int language) {
  return QString::fromStdString(kx::QuotedInputUtf8(text.toStdString(), language));
}

// The refusal of a typed field (FieldNotANumberMessage) quoting what was
// typed, letters the code page lacks included.
inline QString FieldRefusalText(int coordType, int angleFormat, int field, FieldReading reading, const QString& typed,
                                int language, bool swapped = false) {
  const char* mark = "\x01";  // stands for the typed text until the message is a QString
  QString message = kx::QStringFromCp1251(
      FieldNotANumberMessage(coordType, angleFormat, field, CPlainString(mark), language, reading, swapped));
  return message.replace(QLatin1String(mark), QuotedInput(typed.trimmed(), language));
}
