#include "app/FileChoosers.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <utility>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QToolButton>
#include <QTreeView>

#include "app/DialogText.h"
#include "controls/DialogResult.h"
#include "controls/QtText.h"
#include "platform/FilePath.h"
#include "session/FileChoosers.h"

namespace {

// Starts a file dialog in the folder of `fileName` with its name selected.
void SelectStartFile(QFileDialog* dialog, QString name) {
  if (name.isEmpty()) return;
  name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QFileInfo info(name);
  if (name.contains(QLatin1Char('/'))) dialog->setDirectory(info.absolutePath());
  dialog->selectFile(info.fileName());
}

// The dialog's own labels in the language.
void SetDialogLabels(QFileDialog* dialog, int language) {
  const bool folders = dialog->fileMode() == QFileDialog::Directory;
  dialog->setLabelText(QFileDialog::LookIn, DlgText(kx::TextId::DlgFileLookIn, language));
  dialog->setLabelText(QFileDialog::FileName,
                       DlgText(folders ? kx::TextId::DlgFolderName : kx::TextId::DlgFileName, language));
  dialog->setLabelText(QFileDialog::FileType, DlgText(kx::TextId::DlgFileType, language));
  const kx::TextId accept = folders                                           ? kx::TextId::DlgFolderChoose
                            : dialog->acceptMode() == QFileDialog::AcceptSave ? kx::TextId::DlgFileSave
                                                                              : kx::TextId::DlgFileOpen;
  dialog->setLabelText(QFileDialog::Accept, DlgText(accept, language));
  dialog->setLabelText(QFileDialog::Reject, DlgText(kx::TextId::Cancel, language));
  // Folder choosers have no file types to offer.
  if (folders) {
    if (auto* types = dialog->findChild<QWidget*>(QStringLiteral("fileTypeCombo"))) types->hide();
    if (auto* label = dialog->findChild<QWidget*>(QStringLiteral("fileTypeLabel"))) label->hide();
  }
}

// Keeps a button enabled, while `keep` says so, whatever its dialog decides:
// the choosers' own OK resolves typed names, also those that do not exist
// (a folder to make, a file to name as missing).
class KeepEnabled : public QObject {
 public:
  KeepEnabled(QObject* parent, std::function<bool()> keep) : QObject(parent), keep_(std::move(keep)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::EnabledChange)
      if (auto* button = qobject_cast<QPushButton*>(watched); button && !button->isEnabled() && keep_())
        button->setEnabled(true);
    return false;
  }

 private:
  std::function<bool()> keep_;
};

// The dialog's accept button stays enabled while `keep` says so.
void KeepAcceptEnabled(QFileDialog* dialog, const std::function<bool()>& keep) {
  auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
  QPushButton* accept = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
  if (!accept) return;
  accept->installEventFilter(new KeepEnabled(accept, keep));
  if (keep()) accept->setEnabled(true);
}

// Qt's file list writes sizes and dates in the process's system locale and
// names folders through a text its Bulgarian translation lacks: the list
// speaks the dialog's language instead.
class LanguageFileModel : public QIdentityProxyModel {
 public:
  LanguageFileModel(int language, QObject* parent)
      : QIdentityProxyModel(parent),
        language_(language),
        locale_(language == 1 ? QLocale(QLocale::English, QLocale::UnitedStates)
                              : QLocale(QLocale::Bulgarian, QLocale::Bulgaria)) {}

  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || index.column() < 1 || index.column() > 3)
      return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    const bool folder = files->isDir(source);
    switch (index.column()) {
      case 1:
        return folder ? QString() : locale_.formattedDataSize(files->size(source));
      case 2:
        return folder ? DlgText(kx::TextId::DlgFolderKind, language_) : QIdentityProxyModel::data(index, role);
      default:
        return locale_.toString(files->lastModified(source), QLocale::ShortFormat);
    }
  }

 private:
  int language_;
  QLocale locale_;
};

void SpeakLanguage(QFileDialog* dialog, int language) {
  dialog->setProxyModel(new LanguageFileModel(language, dialog));
  // Qt sizes the size, type and date columns for short English texts: in
  // Bulgarian they were cut ("Док…кст", "13.12.2…3:23 ч."). They fit what
  // they show, in either language.
  auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!list) return;
  QHeaderView* header = list->header();
  header->setStretchLastSection(false);
  header->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int column = 1; column <= 3; ++column) header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  // Wide enough for the name beside them, as far as the screen allows.
  const int width = dialog->fontMetrics().averageCharWidth() * 130;
  const QScreen* screen = dialog->screen();
  dialog->resize(std::max(dialog->width(), screen ? std::min(width, screen->availableGeometry().width()) : width),
                 dialog->height());
  // The places beside the list show their names whole ("Компютър").
  auto* places = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
  auto* splitter = dialog->findChild<QSplitter*>(QStringLiteral("splitter"));
  if (!places || !splitter || splitter->count() != 2) return;
  int widest = 0;
  for (int row = 0; row < places->model()->rowCount(); ++row)
    widest =
        std::max(widest, places->fontMetrics().horizontalAdvance(places->model()->index(row, 0).data().toString()));
  const int placesWidth = widest + places->iconSize().width() + places->fontMetrics().averageCharWidth() * 8;
  const QList<int> sizes = splitter->sizes();
  if (sizes.size() == 2 && sizes[0] < placesWidth)
    splitter->setSizes({placesWidth, std::max(sizes[1] - (placesWidth - sizes[0]), 0)});
}

// A line under the dialog's controls that says why its OK chose nothing.
QLabel* AddMessageLabel(QFileDialog* dialog) {
  auto* label = new QLabel(dialog);
  label->setObjectName(QStringLiteral("chooserMessage"));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout()))
    grid->addWidget(label, grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
  return label;
}

QLineEdit* NameEdit(const QFileDialog* dialog) { return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

QString DefaultSuffix(const CPlainString& extension) {
  QString suffix = kx::QStringFromCp1251(extension);
  while (suffix.startsWith(QLatin1Char('.'))) suffix.remove(0, 1);
  return suffix;
}

}  // namespace

// ---- CMyFileDialog ----

CMyFileDialog::CMyFileDialog(bool open, const CPlainString& defaultExtension, const CPlainString& fileName,
                             unsigned flags, const CPlainString& filter, QWidget* parent, int language)
    : QFileDialog(parent), m_filter(filter), m_language(language) {
  setOption(QFileDialog::DontUseNativeDialog, true);
  SpeakLanguage(this, language);
  setWindowTitle(DlgText(open ? kx::TextId::DlgOpenFilesCaption : kx::TextId::DlgSaveFilesCaption, language));
  if (open) {
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode((flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  } else {
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    // Without the option the caller asks its own question.
    setOption(QFileDialog::DontConfirmOverwrite, (flags & OFN_OVERWRITEPROMPT) == 0);
  }
  setDefaultSuffix(DefaultSuffix(defaultExtension));
  SetDialogLabels(this, language);

  for (const CPlainString& name : NameFiltersOfFilter(filter.View())) nameFilters_ << kx::QStringFromCp1251(name);
  if (!nameFilters_.isEmpty()) setNameFilters(nameFilters_);
  SelectStartFile(this, kx::QStringFromCp1251(fileName));

  swap_ = new QCheckBox(DlgText(kx::TextId::DlgSwapCheck, language), this);
  swap_->setObjectName(QStringLiteral("swapCheck"));
  dxfLabel_ = new QLabel(DlgText(kx::TextId::DlgDxfTextLabel, language), this);
  dxfLabel_->setObjectName(QStringLiteral("dxfTextLabel"));
  dxfEdit_ = new QLineEdit(this);
  dxfEdit_->setObjectName(QStringLiteral("dxfTextEdit"));
  if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
    const int row = grid->rowCount();
    const int columns = std::max(2, grid->columnCount());
    grid->addWidget(swap_, row, 0, 1, columns);
    grid->addWidget(dxfLabel_, row + 1, 0);
    grid->addWidget(dxfEdit_, row + 1, 1, 1, columns - 1);
  }
  message_ = AddMessageLabel(this);
  // A typed name that is no file is said on Open, not greyed out unsaid.
  if (fileMode() == QFileDialog::ExistingFiles)
    if (QLineEdit* edit = NameEdit(this)) {
      KeepAcceptEnabled(this, [edit] { return !edit->text().trimmed().isEmpty(); });
      connect(edit, &QLineEdit::textChanged, this, [this] { message_->clear(); });
    }
  swap_->hide();
  dxfLabel_->hide();
  dxfEdit_->hide();

  connect(swap_, &QCheckBox::clicked, this, [this](bool checked) { m_swap = checked ? 1 : 0; });
  connect(this, &QFileDialog::filterSelected, this, [this](const QString& nameFilter) {
    filterIndex_ = static_cast<int>(nameFilters_.indexOf(nameFilter)) + 1;
    OnFilterChange(filterIndex_);
  });
}

int CMyFileDialog::FilterIndex() const { return filterIndex_; }

void CMyFileDialog::SetFilterIndex(int index) {
  if (index < 1 || index > nameFilters_.size()) return;
  filterIndex_ = index;
  selectNameFilter(nameFilters_.at(index - 1));
}

void CMyFileDialog::OnInitDialog() {
  if (m_showSwap) {
    swap_->setChecked(m_swap != 0);
    swap_->show();
  } else {
    swap_->hide();
  }
  if (m_dxfAllowed && m_dxfActive) {
    dxfEdit_->setText(kx::QStringFromCp1251(FormatDxfTextValue(m_dxfValue)));
    dxfLabel_->setText(DlgText(kx::TextId::DlgDxfTextLabel, m_language));
    dxfLabel_->show();
    dxfEdit_->show();
  } else {
    dxfLabel_->hide();
    dxfEdit_->hide();
  }
}

void CMyFileDialog::OnFilterChange(int index) {
  // The point-text filter comes first.
  if (index == 1) {
    m_showSwap = 1;
    swap_->setChecked(m_swap != 0);
    swap_->show();
  } else {
    swap_->hide();
  }
  if (!m_dxfAllowed) return;
  if (FilterCodeOfIndex(m_filter.View(), index) == 2) {
    m_dxfActive = 1;
    dxfEdit_->setText(kx::QStringFromCp1251(FormatDxfTextValue(m_dxfValue)));
    dxfLabel_->show();
    dxfEdit_->show();
  } else {
    m_dxfActive = 0;
    dxfLabel_->hide();
    dxfEdit_->hide();
  }
}

void CMyFileDialog::done(int result) {
  m_swap = swap_->isChecked() ? 1 : 0;
  m_paths.clear();
  if (result == QDialog::Accepted) {
    // The name was accepted: the DXF TEXT value, or 0 without its controls.
    if (m_dxfAllowed && m_dxfActive)
      m_dxfValue = ReadDxfTextValue(kx::Cp1251FromQString(dxfEdit_->text()), m_dxfValue);
    else
      m_dxfValue = 0;
    const int index = static_cast<int>(nameFilters_.indexOf(selectedNameFilter())) + 1;
    if (index > 0) filterIndex_ = index;
    if (!typedPaths_.empty())
      m_paths = typedPaths_;
    else
      for (const QString& path : selectedFiles()) m_paths.push_back(kx::PathFromQString(path));
  }
  typedPaths_.clear();
  QFileDialog::done(result);
}

void CMyFileDialog::accept() {
  QLineEdit* edit = NameEdit(this);
  const QString text = edit ? edit->text() : QString();
  if (acceptMode() != QFileDialog::AcceptOpen || fileMode() != QFileDialog::ExistingFiles || text.trimmed().isEmpty()) {
    QFileDialog::accept();
    return;
  }
  const TypedFiles typed = ResolveTypedFiles(text.toStdString(), kx::PathFromQString(directory().absolutePath()),
                                             defaultSuffix().toStdString());
  if (!typed.folder.empty()) {
    setDirectory(kx::QStringFromPath(typed.folder));
    edit->clear();
    message_->clear();
    return;
  }
  if (!typed.missing.empty()) {
    message_->setText(QString::fromStdString(MissingFilesText(typed.missing, m_language)));
    return;
  }
  message_->clear();
  typedPaths_ = typed.files;
  done(QDialog::Accepted);
}

void CMyFileDialog::SetStartFile(const QString& path) { SelectStartFile(this, path); }

int CMyFileDialog::DoModal() {
  OnInitDialog();
  m_paths.clear();
  if (exec() != QDialog::Accepted) return IDCANCEL;
  return m_paths.empty() ? IDCANCEL : IDOK;
}

// ---- CNewFileDialog ----

CNewFileDialog::CNewFileDialog(bool open, const CPlainString& defaultExtension, const CPlainString& fileName,
                               unsigned flags, const CPlainString& filter, QWidget* parent, int language)
    : QFileDialog(parent), m_open(open), language_(language) {
  (void)flags;
  (void)filter;
  setOption(QFileDialog::DontUseNativeDialog, true);
  SpeakLanguage(this, language);
  setWindowTitle(DlgText(kx::TextId::DlgSelectDirectory, language));
  setFileMode(QFileDialog::Directory);
  setOption(QFileDialog::ShowDirsOnly, true);
  setDefaultSuffix(DefaultSuffix(defaultExtension));
  SetDialogLabels(this, language);
  SelectStartFile(this, kx::QStringFromCp1251(fileName));
  if (QLineEdit* edit = NameEdit(this))
    connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) { typed_ = text; });
  KeepAcceptEnabled(this, [] { return true; });
  message_ = AddMessageLabel(this);
}

void CNewFileDialog::SetStartFile(const QString& path) { SelectStartFile(this, path); }

QString CNewFileDialog::TypedPath() const {
  QString typed;
  if (const QLineEdit* edit = NameEdit(this)) typed = edit->text().trimmed();
  // Qt turns a typed "folder/file" into the quoted names it selected in its
  // list: the user's own text counts.
  if (typed.startsWith(QLatin1Char('"')) && !typed_.isEmpty()) typed = typed_.trimmed();
  if (typed.isEmpty()) return directory().absolutePath();
  // A quoted name (the list's selection) counts without its quotes.
  if (typed.size() >= 2 && typed.startsWith(QLatin1Char('"')))
    typed = typed.mid(1, typed.indexOf(QLatin1Char('"'), 1) - 1);
  if (QDir::isAbsolutePath(typed)) return QDir::cleanPath(typed);
  return QDir::cleanPath(directory().absoluteFilePath(typed));
}

void CNewFileDialog::accept() {
  // Not QFileDialog's own check: its "Directory not found" is English and
  // refuses the typed names this chooser resolves.
  const QString path = TypedPath();
  if (OnOK(kx::PathFromQString(path))) {
    message_->clear();
    done(QDialog::Accepted);
    return;
  }
  message_->setText(m_refusal.empty()
                        ? DlgText(kx::TextId::DlgFolderNotFound, language_)
                              .replace(QStringLiteral("%s"), QuotedInput(QDir::toNativeSeparators(path), language_))
                        : QString::fromStdString(m_refusal));
}

bool CNewFileDialog::OnOK(const std::filesystem::path& currentPath) {
  m_okPressed = true;
  m_currentPath = currentPath;
  const FolderChoice choice = ChooseFolderOfPath(currentPath, m_dialogs, language_);
  m_refusal = choice.refusal;
  if (choice.folder.empty()) {
    m_chosenFolder.clear();
    return false;
  }
  m_chosenFolder = choice.folder;
  return true;
}

int CNewFileDialog::DoModal() {
  // Its own OK has resolved the folder.
  if (exec() != QDialog::Accepted) return IDCANCEL;
  return m_chosenFolder.empty() ? IDCANCEL : IDOK;
}

// ---- CGetFolderDlg ----

CPlainString& CGetFolderDlg::StartFolder() {
  static CPlainString folder;
  return folder;
}

std::unique_ptr<QFileDialog> CGetFolderDlg::CreateBrowser(QWidget* owner) const {
  auto dialog = std::make_unique<QFileDialog>(owner);
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  SpeakLanguage(dialog.get(), m_language);
  dialog->setOption(QFileDialog::ShowDirsOnly, true);
  // A read-only model offers neither a new folder nor a delete.
  dialog->setOption(QFileDialog::ReadOnly, true);
  dialog->setFileMode(QFileDialog::Directory);
  dialog->setWindowTitle(DlgText(kx::TextId::DlgSelectFolderTitle, m_language));
  SetDialogLabels(dialog.get(), m_language);
  if (auto* button = dialog->findChild<QToolButton*>(QStringLiteral("newFolderButton"))) button->hide();
  if (!StartFolder().IsEmpty()) dialog->setDirectory(kx::QStringFromCp1251(StartFolder()));

  auto* status = new QLabel(dialog.get());
  status->setObjectName(QStringLiteral("folderStatus"));
  status->setTextFormat(Qt::PlainText);
  status->setText(QDir::toNativeSeparators(dialog->directory().absolutePath()));
  if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout()))
    grid->addWidget(status, grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
  QFileDialog* d = dialog.get();
  QObject::connect(d, &QFileDialog::currentChanged, status,
                   [status](const QString& path) { status->setText(QDir::toNativeSeparators(path)); });
  QObject::connect(d, &QFileDialog::directoryEntered, status,
                   [status](const QString& path) { status->setText(QDir::toNativeSeparators(path)); });
  return dialog;
}

bool CGetFolderDlg::ApplyChoice(CPlainString& folder, const CPlainString& chosen) {
  if (chosen.IsEmpty()) return false;
  folder = chosen;
  return true;
}

bool CGetFolderDlg::BrowseForFolder(CPlainString& folder, QWidget* owner) {
  StartFolder() = folder;
  std::unique_ptr<QFileDialog> dialog = CreateBrowser(owner);
  if (dialog->exec() != QDialog::Accepted) return false;
  const QStringList chosen = dialog->selectedFiles();
  return ApplyChoice(folder, chosen.isEmpty() ? CPlainString() : kx::Cp1251FromQString(chosen.first()));
}
