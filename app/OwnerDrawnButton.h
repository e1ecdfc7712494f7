// A push button that draws itself as the page's two "Transform" buttons look:
// the button face, a sunken edge while pressed and a raised one otherwise,
// the text centred on one line, and a focus frame 3 pixels inside.
#pragma once

#include <QPushButton>

class COwnerDrawnButton : public QPushButton {
  Q_OBJECT

 public:
  explicit COwnerDrawnButton(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};
