#include "common/WidgetShots.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>

#include <algorithm>

namespace kxtest {
namespace {

QString Describe(const QWidget* w, const QString& text, int need, int have) {
  const QString who = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
  return QStringLiteral("%1: \"%2\" (needs %3 px, has %4 px)").arg(who, text).arg(need).arg(have);
}

// The widest line of a text without mnemonic ampersands.
int TextWidth(const QFontMetrics& fm, QString text) {
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  int widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, fm.horizontalAdvance(line));
  return widest;
}

}  // namespace

QString SaveScreenshot(QWidget* widget, const QString& name) {
  const QString dir = QStringLiteral(KX_BIN_DIR "/../screenshots");
  QDir().mkpath(dir);
  const QString path = QDir(dir).absoluteFilePath(name + QStringLiteral(".png"));
  widget->grab().save(path);
  return path;
}

QStringList CutLabels(QWidget* root) {
  QStringList cut;
  const auto widgets = root->findChildren<QWidget*>();
  for (QWidget* w : widgets) {
    if (!w->isVisibleTo(root)) continue;
    const QFontMetrics fm(w->font());
    if (auto* label = qobject_cast<QLabel*>(w)) {
      if (label->text().isEmpty() || label->textFormat() == Qt::RichText || !label->pixmap().isNull()) continue;
      const QRect r = label->contentsRect();
      if (label->wordWrap()) {
        QRect need =
            fm.boundingRect(r.adjusted(0, 0, 0, 10000), Qt::TextWordWrap | int(label->alignment()), label->text());
        if (need.height() > r.height() + 1) cut << Describe(w, label->text(), need.height(), r.height());
        continue;
      }
      const int need = TextWidth(fm, label->text());
      if (need > r.width()) cut << Describe(w, label->text(), need, r.width());
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      if (button->text().isEmpty()) continue;
      int need = TextWidth(fm, button->text());
      int have = button->width();
      if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(button);
        const bool check = qobject_cast<QCheckBox*>(w) != nullptr;
        const int indicator = button->style()->pixelMetric(
            check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, &option, button);
        const int spacing = button->style()->pixelMetric(
            check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing, &option, button);
        need += indicator + spacing;
      } else {
        // Push buttons keep a few pixels of frame on each side.
        need += 6;
      }
      if (need > have) cut << Describe(w, button->text(), need, have);
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
      if (group->title().isEmpty()) continue;
      const int need = TextWidth(fm, group->title()) + 12;
      if (need > group->width()) cut << Describe(w, group->title(), need, group->width());
    }
  }
  return cut;
}

}  // namespace kxtest
