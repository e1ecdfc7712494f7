// Dialog units follow the font, and the label check finds cut texts.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "app/DialogUnits.h"
#include "common/WidgetShots.h"

namespace {

TEST(DialogUnits, ScaleWithTheFontAndRoundToTheNearestPixel) {
  QFont small = QWidget().font();
  small.setPixelSize(10);
  QFont large = small;
  large.setPixelSize(20);
  const CDialogUnits a(small), b(large);
  EXPECT_GT(b.BaseX(), a.BaseX());
  EXPECT_GT(b.BaseY(), a.BaseY());
  EXPECT_EQ(a.BaseY(), QFontMetrics(small).height());
  // Four units across are one average character; eight down one line.
  EXPECT_EQ(a.X(4), a.BaseX());
  EXPECT_EQ(a.Y(8), a.BaseY());
  EXPECT_EQ(a.X(0), 0);
  EXPECT_EQ(a.X(-4), -a.BaseX());
  // A rectangle's right edge is where the next one starts.
  const QRect r = a.Rect(7, 7, 50, 14);
  EXPECT_EQ(r.left(), a.X(7));
  EXPECT_EQ(r.left() + r.width(), a.X(57));
  EXPECT_EQ(r.top() + r.height(), a.Y(21));
}

TEST(WidgetShots, CutLabelsAreNamedAndFittingOnesAreNot) {
  QWidget root;
  root.resize(400, 200);
  auto* fits = new QLabel(QStringLiteral("Short"), &root);
  fits->setGeometry(0, 0, 200, 20);
  auto* cut = new QLabel(QStringLiteral("A label far too long for its narrow place"), &root);
  cut->setObjectName(QStringLiteral("narrow"));
  cut->setGeometry(0, 30, 40, 20);
  auto* check = new QCheckBox(QStringLiteral("Swap the axes of the file"), &root);
  check->setGeometry(0, 60, QFontMetrics(check->font()).horizontalAdvance(check->text()), 20);
  auto* button = new QPushButton(QStringLiteral("&OK"), &root);
  button->setGeometry(0, 90, 80, 24);
  root.show();
  const QStringList found = kxtest::CutLabels(&root);
  ASSERT_EQ(found.size(), 2) << found.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(found[0].startsWith(QStringLiteral("narrow:")) || found[1].startsWith(QStringLiteral("narrow:")));
  EXPECT_FALSE(kxtest::SaveScreenshot(&root, QStringLiteral("widget-shots-self-test")).isEmpty());
}

}  // namespace
