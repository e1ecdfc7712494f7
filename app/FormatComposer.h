// The field-format composer: a preview of the first rows of a point text file
// or of a shapefile's table split into fields, the delimiters and the text
// qualifier of a text file, and per column its kind and name (the field
// dialog, opened by a click on the column's title). The layout is saved as
// the file's definition file, deleted, accepted for the run or reset.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include <QDialog>

#include "formats/FieldFormat.h"
#include "session/FormatComposerModel.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class CEditListCtrl;
class CAppDialogs;

// The kind and name of one column.
class CFieldParam : public QDialog {
  Q_OBJECT

 public:
  explicit CFieldParam(QWidget* parent = nullptr);

  // Given before Setup().
  FieldType kind = FT_UNKNOWN;
  CPlainString name;
  int width = 0;
  int coordType = 0;
  int engbul = 1;
  bool editMode = false;
  int fileKind = 1;
  // Read after OK: the kind or the name changed.
  bool changed = false;

  // Texts, the kind list and the enables from the values above.
  void Setup();
  // The name from the edit while its check is set; closes with OK.
  void OnOK();

  QLineEdit* NameEdit() const { return nameEdit_; }
  QComboBox* KindList() const { return kindList_; }
  QCheckBox* NameCheck() const { return nameCheck_; }

 private:
  void OnKindOrCheck();

  QLabel* nameLabel_;
  QLineEdit* nameEdit_;
  QLabel* kindLabel_;
  QComboBox* kindList_;
  QCheckBox* nameCheck_;
  QPushButton* ok_;
  QPushButton* cancel_;
  FieldType startKind_ = FT_UNKNOWN;
  CPlainString startName_;
};

class CFormatComposer : public QDialog {
  Q_OBJECT

 public:
  explicit CFormatComposer(QWidget* parent = nullptr);
  ~CFormatComposer() override;

  // The working copy of the format, the files offered and the caller's
  // defined flag; sets the texts and loads the first file.
  void Start(const FieldFormat& format, const std::vector<std::filesystem::path>& files, int defined);

  CFormatComposerModel& Model() { return model_; }

  // The field dialog runs and the messages (a failed save or delete) go
  // here (not owned); the composer's own message boxes and exec() without.
  void SetDialogs(CAppDialogs* dialogs) { dialogs_ = dialogs; }

  void OnSave();
  void OnDelete();
  void OnAccept();
  void OnReset();
  // A click on a column title: the field dialog for that column.
  void OnColumnClick(int column);

  CEditListCtrl* Preview() const { return preview_; }
  QComboBox* FileList() const { return fileList_; }
  QCheckBox* DelimiterCheck(int index) const { return delimiterChecks_[index]; }  // tab ... other
  QLineEdit* OtherEdit() const { return otherEdit_; }
  QComboBox* QualifierList() const { return qualifierList_; }
  QCheckBox* FirstRowCheck() const { return firstRowCheck_; }
  QCheckBox* EditModeCheck() const { return editModeCheck_; }
  QPushButton* SaveButton() const { return save_; }
  QPushButton* DeleteButton() const { return delete_; }
  QPushButton* AcceptButton() const { return accept_; }
  QPushButton* ResetButton() const { return reset_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void SetTexts();
  void SetCaption();
  void OptionsFromControls();
  void OptionsToControls();
  void OnOptionChanged();
  void OnEditMode();
  void OnFileChanged(int index);
  void LoadSelected();
  void FillList();
  void FillCells();
  void ApplyEnables();
  void LeaveEditMode();
  void ShowFailure(int textId, const std::filesystem::path& path);

  CFormatComposerModel model_;
  CAppDialogs& Dialogs();

  CAppDialogs* dialogs_ = nullptr;
  std::unique_ptr<CAppDialogs> ownDialogs_;
  bool filling_ = false;  // controls being set from the format

  QLabel* fileLabel_;
  QComboBox* fileList_;
  CEditListCtrl* preview_;
  QGroupBox* delimiterGroup_;
  QCheckBox* delimiterChecks_[5];
  QLineEdit* otherEdit_;
  QLabel* qualifierLabel_;
  QComboBox* qualifierList_;
  QCheckBox* firstRowCheck_;
  QCheckBox* editModeCheck_;
  QPushButton* save_;
  QPushButton* delete_;
  QPushButton* accept_;
  QPushButton* reset_;
};

// Runs the composer on a copy of the format; on OK the format and the defined
// flag take the composer's. Always 0.
int RunFormatComposer(FieldFormat& format, const std::vector<std::filesystem::path>& files, int& defined,
                      QWidget* parent = nullptr);
