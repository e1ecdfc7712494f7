// The map sheet of one typed point at a chosen scale and lettering, in the
// sheet system of the caller's coordinate system.
#pragma once

#include <QDialog>

#include "engine/PlainString.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CNomenklature : public QDialog {
  Q_OBJECT

 public:
  explicit CNomenklature(QWidget* parent = nullptr);

  // Texts, lists and the preset point (DoModal calls it).
  void OnInitDialog();
  // Shows the sheet of the typed point in the result edit.
  void OnTileNumber();
  // Runs the dialog: IDOK or IDCANCEL; nothing is read back.
  int DoModal();

  QLineEdit* XEdit() const { return x_; }
  QLineEdit* YEdit() const { return y_; }
  QComboBox* ScaleList() const { return scale_; }
  QComboBox* FormatList() const { return format_; }
  QPushButton* TileButton() const { return tile_; }
  QLineEdit* ResultEdit() const { return result_; }

  // Set by the caller before showing it.
  int m_language = 1;  // 1 English
  int m_system = 0;
  int m_coordType = 0;
  int m_zoneWidth = 0;
  int m_zone = 0;
  int m_scale = 0;  // not read: the scale list has its own start
  int m_angleFormat = 0;

 private:
  QGroupBox* group_;
  QLabel* xLabel_;
  QLabel* yLabel_;
  QLabel* scaleLabel_;
  QLabel* formatLabel_;
  QLineEdit* x_;
  QLineEdit* y_;
  QComboBox* scale_;
  QComboBox* format_;
  QPushButton* tile_;
  QLineEdit* result_;
  QPushButton* ok_;
};
