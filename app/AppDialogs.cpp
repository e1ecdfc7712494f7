#include "app/AppDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include "app/AboutDlg.h"
#include "app/DesktopOpen.h"
#include "app/FileChoosers.h"
#include "app/FilenameOptions.h"
#include "app/FormatComposer.h"
#include "app/KbdInput.h"
#include "app/Nomenklature.h"
#include "app/Options.h"
#include "app/TransformationPage.h"
#include "controls/AttentionDlg.h"
#include "controls/DialogResult.h"
#include "controls/QtText.h"
#include "platform/Cp1251.h"
#include "platform/Texts.h"

namespace {

// A question or message during a file run, which shows a busy pointer: the
// ordinary pointer while it is up.
class OrdinaryPointer {
 public:
  OrdinaryPointer() : busy_(QApplication::overrideCursor() != nullptr) {
    if (busy_) QApplication::setOverrideCursor(Qt::ArrowCursor);
  }
  ~OrdinaryPointer() {
    if (busy_) QApplication::restoreOverrideCursor();
  }
  OrdinaryPointer(const OrdinaryPointer&) = delete;
  OrdinaryPointer& operator=(const OrdinaryPointer&) = delete;

 private:
  bool busy_;
};

// What a message box shows of its text before its details.
constexpr int kShownLines = 12;
constexpr qsizetype kShownCharacters = 480;

// The beginning of a long text, its words no wider than `widest` (a word is
// never wrapped: one wider than the screen widened the box past it).
QString ShownPart(const QString& text, const QFontMetrics& metrics, int widest) {
  QStringList lines = text.split(QLatin1Char('\n'));
  bool cut = lines.size() > kShownLines;
  if (cut) lines.resize(kShownLines);
  for (QString& line : lines) {
    QStringList words = line.split(QLatin1Char(' '));
    for (QString& word : words) word = metrics.elidedText(word, Qt::ElideRight, widest);
    line = words.join(QLatin1Char(' '));
  }
  QString shown = lines.join(QLatin1Char('\n'));
  if (shown.size() > kShownCharacters) {
    qsizetype end = kShownCharacters;
    if (shown.at(end - 1).isHighSurrogate()) --end;
    shown.truncate(end);
    cut = true;
  }
  return cut ? shown + QChar(0x2026) : shown;
}

}  // namespace

std::unique_ptr<QMessageBox> NewMessageBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
                                           QMessageBox::StandardButtons buttons, QWidget* parent) {
  auto box = std::make_unique<QMessageBox>(icon, caption, text, buttons, parent);
  const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
  const int widest = screen ? screen->availableGeometry().width() / 2 : 400;
  const QString shown = ShownPart(text, QFontMetrics(box->font()), widest);
  if (shown != text) {
    box->setText(shown);
    box->setDetailedText(text);
  }
  return box;
}

std::unique_ptr<QMessageBox> NewQuestionBox(QWidget* owner, const QString& caption, const QString& question) {
  auto box = NewMessageBox(QMessageBox::Question, caption, question, QMessageBox::Yes | QMessageBox::No, owner);
  box->setEscapeButton(QMessageBox::No);
  return box;
}

bool CAppDialogs::AskYesNo(const CPlainString& question, const CPlainString& caption) {
  return AskYesNoUtf8(kx::Cp1251ToUtf8(question.View()), caption);
}

bool CAppDialogs::AskYesNoUtf8(const std::string& question, const CPlainString& caption) {
  const OrdinaryPointer pointer;
  const auto box = NewQuestionBox(owner_ ? owner_ : QApplication::activeModalWidget(), kx::QStringFromCp1251(caption),
                                  QString::fromStdString(question));
  return box->exec() == QMessageBox::Yes;
}

void CAppDialogs::ShowMessage(const CPlainString& text, const CPlainString& caption) {
  ShowMessageText(kx::QStringFromCp1251(text), kx::QStringFromCp1251(caption));
}

void CAppDialogs::ShowMessageUtf8(const std::string& text, const CPlainString& caption) {
  ShowMessageText(QString::fromStdString(text), kx::QStringFromCp1251(caption));
}

int CAppDialogs::RunFileDialog(CMyFileDialog& dlg) { return dlg.DoModal(); }
int CAppDialogs::RunNewFileDialog(CNewFileDialog& dlg) { return dlg.DoModal(); }
int CAppDialogs::RunAbout(CAboutZarinDlg& dlg) { return dlg.DoModal(); }
int CAppDialogs::RunNomenklature(CNomenklature& dlg) { return dlg.DoModal(); }
int CAppDialogs::RunFilenameOptions(CFilenameOptions& dlg) { return dlg.DoModal(); }
int CAppDialogs::RunFieldParam(CFieldParam& dlg) { return dlg.exec() == QDialog::Accepted ? IDOK : IDCANCEL; }
int CAppDialogs::RunOptions(COptions& dlg) { return dlg.exec(); }
bool CAppDialogs::BrowseForFolder(CGetFolderDlg& dlg, CPlainString& folder, QWidget* owner) {
  return dlg.BrowseForFolder(folder, owner);
}
void CAppDialogs::ShowKbdInput(CKbdInput& dlg) { dlg.Create(); }

bool CAppDialogs::ChooseSettings(TransformSettings& settings) { return RunOptionsDialog(settings, this); }

bool CAppDialogs::ChooseInputFiles(QWidget* owner, InputFilesRequest& r) {
  CMyFileDialog dialog(
      true, CPlainString(""), CPlainString(""),
      OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST, r.filter,
      owner, r.english);
  dialog.m_swap = r.swap;
  dialog.m_showSwap = r.showSwap;
  dialog.m_dxfAllowed = 1;
  dialog.m_dxfActive = static_cast<unsigned char>(r.dxfTextFlag);
  dialog.m_dxfValue = r.dxfTextValue;
  dialog.SetFilterIndex(r.filterIndex);
  const bool ok = RunFileDialog(dialog) == IDOK;
  r.dxfTextFlag = dialog.m_dxfActive;
  if (!ok) return false;
  r.swap = dialog.m_swap;
  r.dxfTextValue = dialog.m_dxfValue;
  r.filterIndex = dialog.FilterIndex();
  for (const std::filesystem::path& path : dialog.m_paths) r.paths << kx::QStringFromPath(path);
  return !r.paths.isEmpty();
}

bool CAppDialogs::ChooseOutputFolder(QWidget* owner, QString& folder, int english) {
  CNewFileDialog dialog(true, CPlainString(""), CPlainString(""), 0, CPlainString(""), owner, english);
  dialog.m_dialogs = this;
  dialog.SetStartFile(folder);
  if (RunNewFileDialog(dialog) != IDOK || dialog.m_chosenFolder.empty()) return false;
  folder = kx::QStringFromPath(dialog.m_chosenFolder);
  return true;
}

bool CAppDialogs::ChooseOutputFile(QWidget* owner, OutputFileRequest& r) {
  CMyFileDialog dialog(false, CPlainString(""), CPlainString(""), OFN_HIDEREADONLY, r.filter, owner, r.english);
  dialog.SetStartFile(r.path);
  dialog.m_swap = r.swap;
  dialog.m_showSwap = r.showSwap;
  dialog.SetFilterIndex(r.filterIndex);
  if (RunFileDialog(dialog) != IDOK || dialog.m_paths.empty()) return false;
  r.swap = dialog.m_swap;
  r.path = kx::QStringFromPath(dialog.m_paths.front());
  return true;
}

// The program's file chooser on "*.grd" files.
QString CAppDialogs::ChooseGeoidFile(QWidget* owner, const QString& current, int english) {
  const CPlainString filter = CPlainString(kx::Text(kx::TextId::OptGeoidFilter, english)) + "|*.grd|*.*|*.*||";
  CMyFileDialog dlg(true, CPlainString("grd"), CPlainString(""), 0, filter, owner, english);
  dlg.SetStartFile(current);
  if (RunFileDialog(dlg) != IDOK || dlg.m_paths.empty()) return {};
  return kx::QStringFromPath(dlg.m_paths.front());
}

CPlainString CAppDialogs::ChooseFolder(QWidget* owner, const CPlainString& start, int language) {
  CGetFolderDlg dlg;
  dlg.m_language = language;
  CPlainString folder = start;
  BrowseForFolder(dlg, folder, owner);
  return folder;
}

bool CAppDialogs::ChooseColor(QWidget* owner, COLORREF initial, COLORREF* chosen) {
  const QColor c = QColorDialog::getColor(QColorFromColorRef(initial), owner);
  if (!c.isValid()) return false;
  *chosen = ColorRefFromQColor(c);
  return true;
}

bool CAppDialogs::AskAttentionText(QWidget* owner, const QString& question, int english) {
  const OrdinaryPointer pointer;
  CAttentionDlg dialog(owner);
  dialog.m_language = english;
  dialog.m_question = kx::Cp1251FromQString(question);
  dialog.m_questionText = question;
  return dialog.DoModal() == IDOK;
}

void CAppDialogs::ShowMessageText(const QString& text, const QString& caption) {
  const OrdinaryPointer pointer;
  NewMessageBox(QMessageBox::Information, caption, text, QMessageBox::Ok,
                owner_ ? owner_ : QApplication::activeModalWidget())
      ->exec();
}

bool CAppDialogs::AskAttention(QWidget* owner, const CPlainString& question, int english) {
  const OrdinaryPointer pointer;
  CAttentionDlg dialog(owner);
  dialog.m_language = english;
  dialog.m_question = question;
  return dialog.DoModal() == IDOK;
}

void CAppDialogs::RunComposer(QWidget* owner, FieldFormat& format, int* useDefined, const std::filesystem::path& file) {
  RunFormatComposer(format, {file}, *useDefined, owner);
}

void CAppDialogs::OpenFile(QObject* context, const QString& path, const std::function<void()>& failed) {
  const QString opener = DesktopOpenerProgram();
  if (opener.isEmpty() || !StartDetachedWatched(opener, path, context, failed))
    if (failed) failed();
}
