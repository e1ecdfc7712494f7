#include "app/OwnerDrawnButton.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

COwnerDrawnButton::COwnerDrawnButton(QWidget* parent) : QPushButton(parent) {}

void COwnerDrawnButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& pal = palette();
  const QRect r = rect();
  painter.fillRect(r, pal.color(QPalette::Button));

  // Two-pixel edge: light and mid outside and inside, swapped while pressed.
  const bool sunken = isDown();
  const QColor outerTopLeft = sunken ? pal.color(QPalette::Mid) : pal.color(QPalette::Light);
  const QColor outerBottomRight = sunken ? pal.color(QPalette::Light) : pal.color(QPalette::Shadow);
  const QColor innerTopLeft = sunken ? pal.color(QPalette::Shadow) : pal.color(QPalette::Midlight);
  const QColor innerBottomRight = sunken ? pal.color(QPalette::Midlight) : pal.color(QPalette::Mid);
  auto edge = [&](const QRect& e, const QColor& topLeft, const QColor& bottomRight) {
    painter.setPen(topLeft);
    painter.drawLine(e.topLeft(), e.topRight());
    painter.drawLine(e.topLeft(), e.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(e.bottomLeft(), e.bottomRight());
    painter.drawLine(e.topRight(), e.bottomRight());
  };
  edge(r, outerTopLeft, outerBottomRight);
  edge(r.adjusted(1, 1, -1, -1), innerTopLeft, innerBottomRight);

  painter.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  painter.setFont(font());
  const QString shown = text().left(259);
  painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, shown);

  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = r.adjusted(3, 3, -3, -3);
    focus.backgroundColor = pal.color(QPalette::Button);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}
