#include "app/Logo.h"

#include <algorithm>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include "app/DialogText.h"

QPixmap DrawProgramLogo(int language, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);

  // Background: a rounded tile in deep blue.
  const QRectF tile(1, 1, size - 2, size - 2);
  p.setPen(QPen(QColor(20, 50, 90), 1.5));
  p.setBrush(QColor(28, 78, 140));
  p.drawRoundedRect(tile, size * 0.08, size * 0.08);

  // Graticule: curved meridians and parallels over the upper part.
  const QRectF globe(size * 0.12, size * 0.08, size * 0.76, size * 0.56);
  p.setPen(QPen(QColor(150, 200, 240), size / 90.0 + 0.5));
  p.setBrush(Qt::NoBrush);
  for (int i = 1; i <= 3; ++i) {
    const double y = globe.top() + globe.height() * i / 4.0;
    QPainterPath parallel;
    parallel.moveTo(globe.left(), y + globe.height() * 0.06);
    parallel.quadTo(globe.center().x(), y - globe.height() * 0.08, globe.right(), y + globe.height() * 0.06);
    p.drawPath(parallel);
  }
  for (int i = 0; i <= 4; ++i) {
    const double x = globe.left() + globe.width() * i / 4.0;
    const double bend = (x - globe.center().x()) * 0.25;
    QPainterPath meridian;
    meridian.moveTo(x - bend, globe.top());
    meridian.quadTo(x + bend, globe.center().y(), x - bend, globe.bottom());
    p.drawPath(meridian);
  }

  // The surveyed point: a red triangle (a trig station) with a dot.
  const QPointF c(size * 0.58, size * 0.38);
  const double r = size * 0.07;
  QPolygonF triangle;
  triangle << QPointF(c.x(), c.y() - r) << QPointF(c.x() - r * 0.9, c.y() + r * 0.6)
           << QPointF(c.x() + r * 0.9, c.y() + r * 0.6);
  p.setPen(QPen(Qt::white, size / 120.0 + 0.5));
  p.setBrush(QColor(215, 40, 40));
  p.drawPolygon(triangle);
  p.setBrush(Qt::white);
  p.drawEllipse(c, r * 0.18, r * 0.18);

  // Name and subtitle, each scaled down until it fits the tile.
  auto drawFitted = [&](const QString& text, double top, double height, bool bold, const QColor& color) {
    QFont font;
    font.setBold(bold);
    font.setPixelSize(std::max(4, static_cast<int>(height)));
    while (font.pixelSize() > 4 && QFontMetrics(font).horizontalAdvance(text) > size * 0.9)
      font.setPixelSize(font.pixelSize() - 1);
    p.setFont(font);
    p.setPen(color);
    p.drawText(QRectF(0, top, size, height * 1.4), Qt::AlignHCenter | Qt::AlignVCenter, text);
  };
  drawFitted(DlgText(kx::TextId::AppCaption, language), size * 0.66, size * 0.14, true, Qt::white);
  drawFitted(DlgText(kx::TextId::DlgLogoSubtitle, language), size * 0.84, size * 0.07, false, QColor(200, 225, 250));
  return pixmap;
}
