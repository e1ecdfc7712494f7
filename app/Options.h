// The options dialog: both sides' coordinate system, coordinate type, zone
// width, zone or base meridian, height system and angle format, the offsets,
// the output decimals and the geoid model. The rules live in COptionsLogic;
// this window mirrors its state into widgets and forwards the user's actions.
#pragma once

#include <functional>

#include <QDialog>
#include <QString>

#include "session/OptionsState.h"
#include "session/TransformSettings.h"

class CAppDialogs;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

class COptions : public QDialog {
  Q_OBJECT

 public:
  struct SideWidgets {
    QGroupBox* group = nullptr;
    QLabel* systemLabel = nullptr;
    QComboBox* system = nullptr;
    QLabel* ellipsoidLabel = nullptr;
    QLineEdit* ellipsoid = nullptr;
    QGroupBox* typeGroup = nullptr;
    QRadioButton* type[4] = {};  // xy (or UTM), BL, XYZ, Cadastral
    QGroupBox* widthGroup = nullptr;
    QRadioButton* width[2] = {};  // 3 and 6 degrees
    QLabel* zoneLabel = nullptr;
    QComboBox* zone = nullptr;
    QLabel* heightLabel = nullptr;
    QComboBox* height = nullptr;
    QLabel* angleLabel = nullptr;
    QComboBox* angle = nullptr;
    QLabel* hemisphereLabel = nullptr;
    QComboBox* hemisphere = nullptr;
    QLabel* offsetLabel[2] = {};
    QLineEdit* offset[2] = {};
  };

  explicit COptions(QWidget* parent = nullptr);
  ~COptions() override;

  // The block's values go into the dialog; OnInitDialog then shows them.
  void Load(const TransformSettings& settings);
  // Fills the lists, sets the texts of the language and, under the compact
  // mask, hides the offsets, hemispheres and geoid model and shrinks.
  void OnInitDialog();
  // The accepted choices go back into the block.
  void Store(TransformSettings& settings) const;

  // The "..." button's geoid chooser and the messages of the checks on OK
  // (not owned); the dialog's own file dialog and message boxes without.
  void SetDialogs(CAppDialogs* dialogs) { dialogs_ = dialogs; }

  const OptionsDialogState& State() const { return state_; }
  const SideWidgets& Side(int side) const { return side_[side]; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }
  QPushButton* GeoidButton() const { return geoidButton_; }
  QGroupBox* GeoidGroup() const { return geoidGroup_; }
  QLineEdit* GeoidPathEdit() const { return geoidPath_; }
  QSpinBox* DecimalsEdit() const { return decimals_; }
  QLabel* DecimalsLabel() const { return decimalsLabel_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildSide(int side, int left);
  void ApplyCompactLayout();
  void OnOK();
  void OnGeoidButton();
  void Mirror();

  OptionsDialogState state_;
  SideWidgets side_[2];
  QLabel* decimalsLabel_ = nullptr;
  QSpinBox* decimals_ = nullptr;
  QGroupBox* geoidGroup_ = nullptr;
  QLineEdit* geoidPath_ = nullptr;
  QPushButton* geoidButton_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  CAppDialogs* dialogs_ = nullptr;
  bool compacted_ = false;
};

// Runs the dialog on the block: true and the block updated on OK, false and
// the block untouched on Cancel. The service (when given) shows the prepared
// dialog (RunOptions) and answers its choosers; by default it is the modal loop.
bool RunOptionsDialog(TransformSettings& settings, CAppDialogs* dialogs = nullptr);
