// The keyboard point entry: a modeless window in which one point is typed
// and its transformation shown. It hands the point to the view and tells it
// when it closes; the view transforms and calls ShowResult.
#pragma once

#include <QDialog>

#include "platform/PlainString.h"

class CKbdInput;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The view's side of the keyboard entry (the messages WM_KBD_TRANSFORM and
// WM_KBD_CLOSED).
class CKbdInputView {
 public:
  virtual ~CKbdInputView() = default;
  // Transform the dialog's input texts, then call its ShowResult.
  virtual void OnKbdTransform(CKbdInput& dlg) = 0;
  // Keep the dialog's seven texts, then destroy its window.
  virtual void OnKbdClosed(CKbdInput& dlg) = 0;
};

class CKbdInput : public QDialog {
  Q_OBJECT

 public:
  // Without a parent: the window stands on its own. `view` may be null.
  explicit CKbdInput(CKbdInputView* view = nullptr);

  // Creates the window: texts, labels and the members' texts, then shows it.
  void Create();
  // Hides the window; Exists() is false until the next Create.
  void DestroyWindow();
  bool Exists() const { return exists_; }

  // Puts the output texts and the map sheet into their edits and takes the
  // focus.
  void ShowResult();

  void OnInitDialog();
  void OnTransform();
  void OnOK();
  void OnCancel();

  QLineEdit* InputEdit(int i) const { return in_[i]; }
  // Input field i's text as typed, trimmed.
  QString TypedInput(int i) const;
  QLineEdit* OutputEdit(int i) const { return out_[i]; }
  QLabel* InputLabel(int i) const { return inLabel_[i]; }
  QLabel* OutputLabel(int i) const { return outLabel_[i]; }
  QLineEdit* SheetEdit() const { return sheet_; }
  QPushButton* TransformButton() const { return transform_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }

  int m_language = 1;                         // 1 English
  int m_inputType = 0;                        // CoordType of the input
  int m_outputType = 0;                       // CoordType of the output
  CPlainString m_inputX, m_inputY, m_inputH;  // in the code page; the edits keep them whole
  CPlainString m_outputH, m_outputX, m_outputY;
  CPlainString m_mapSheet;
  CKbdInputView* m_view;

 protected:
  void reject() override;

 private:
  void StoreInput();

  bool exists_ = false;
  // The input texts as typed, with letters the code page lacks: shown again
  // while the members still hold them.
  QString typed_[3];
  QGroupBox* inGroup_;
  QGroupBox* outGroup_;
  QLabel* inLabel_[3];
  QLabel* outLabel_[3];
  QLineEdit* in_[3];
  QLineEdit* out_[3];
  QLabel* sheetLabel_;
  QLineEdit* sheet_;
  QPushButton* transform_;
  QPushButton* ok_;
  QPushButton* cancel_;
};
