// A text of the bilingual table as a QString.
#pragma once

#include <initializer_list>

#include <QString>

#include "controls/QtText.h"
#include "platform/Texts.h"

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
