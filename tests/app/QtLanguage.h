// Qt's own texts, dates, sizes and file types in a language, as the program
// sets them when it starts or switches (qtbase_bg.qm and the default
// locale), undone when the object goes: screenshots and fitting checks of
// Bulgarian dialogs then see the Bulgarian texts a user sees.
#pragma once

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kxtest {

class QtLanguage {
 public:
  explicit QtLanguage(int english) {
    QLocale::setDefault(english == 1 ? QLocale(QLocale::English, QLocale::UnitedStates)
                                     : QLocale(QLocale::Bulgarian, QLocale::Bulgaria));
    if (english != 1 &&
        translator_.load(QStringLiteral("qtbase_bg"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      installed_ = QCoreApplication::installTranslator(&translator_);
  }
  ~QtLanguage() {
    if (installed_) QCoreApplication::removeTranslator(&translator_);
    QLocale::setDefault(before_);
  }
  QtLanguage(const QtLanguage&) = delete;
  QtLanguage& operator=(const QtLanguage&) = delete;

  // False in Bulgarian when Qt's translation is not installed.
  bool Translated() const { return installed_; }

 private:
  QLocale before_;
  QTranslator translator_;
  bool installed_ = false;
};

}  // namespace kxtest
