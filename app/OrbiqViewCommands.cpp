// The view's commands and private messages that nothing in the window sends:
// the batch transform, the keyboard point entry, the file-name options, the
// map-sheet dialog, the language toggle and the stored point's messages.
#include <filesystem>
#include <system_error>

#include <QCheckBox>

#include "app/AppDialogs.h"
#include "app/DialogText.h"
#include "app/FilenameOptions.h"
#include "app/MainFrame.h"
#include "app/Nomenklature.h"
#include "app/OrbiqView.h"
#include "app/TransformationPage.h"
#include "controls/DialogResult.h"
#include "controls/QtText.h"
#include "engine/Angles.h"
#include "engine/Transform.h"
#include "engine/TransformPoint.h"
#include "engine/Types.h"
#include "engine/Zones1970.h"
#include "platform/FilePath.h"
#include "platform/Texts.h"
#include "session/PagePresentation.h"
#include "session/ViewCommands.h"

namespace {

CPlainString T(kx::TextId id, int english) { return CPlainString(kx::Text(id, english)); }

}  // namespace

bool COrbiqView::OnCommand(int id, long long argument) {
  // A command that reaches the window while a run paints it (a posted menu
  // command) is dispatched again once the run has ended.
  if (running_) {
    WhenIdle([this, id, argument] {
      if (frame_ && argument == 0)
        frame_->OnCommand(id);
      else
        OnCommand(id, argument);
    });
    return true;
  }
  COrbiqAppState* app = app_;
  switch (id) {
    case ID_VIEW_TRANSFORM:
      OnTransformCommand();
      return true;
    case ID_VIEW_OPTIONS:
      if (page_)
        page_->OnSettings();
      else
        OnOptions();
      return true;
    case ID_VIEW_DEVELOPER_TEST:
      OnDeveloperTest();
      return true;
    case ID_FILENAME_OPTIONS:
      OnFilenameOptions();
      return true;
    case ID_LANGUAGE_TOGGLE:
      OnLanguageToggle();
      return true;
    case ID_NOMENCLATURE:
      OnNomenclature();
      return true;
    case IDC_WRITE_TILE:
      // The form has no such check box: the flag stays as it is.
      return true;
    case IDC_DEFINE_FORMAT:
      // The field-format action; the form has none of the controls it shows.
      if (page_) page_->OnFileFormat();
      return true;
    case WM_VIEW_CLOSE:
      if (app) {
        app->folder_suffix = core_.NameOptions().folderMode;
        app->suffix = core_.NameOptions().suffixMode;
        app->str_suffix = core_.NameOptions().suffix;
      }
      if (page_) page_->RemoveRowsFromView();
      return true;
    case WM_KBD_TRANSFORM:
      OnKbdTransform(kbd_);
      return true;
    case WM_KBD_CLOSED:
      OnKbdClosed(kbd_);
      return true;
    case WM_SET_INPUT_MODE: {
      core_.SetInputMode(static_cast<int>(argument));
      CPlainString text;
      text.Format("Keyboard/File %d", core_.InputMode());
      if (dialogs_) dialogs_->ShowMessage(text, CPlainString(kx::Text(kx::TextId::AppCaption, English())));
      return true;
    }
    case WM_TRANSFORM_APP_POINT:
      if (app) {
        auto& p = app->StoredPoint;
        const WorkingSide& source = core_.Settings().source;
        if (source.type == CT_BL) {
          p.x = AngleToRadians(p.x, source.angleFormat);
          p.y = AngleToRadians(p.y, source.angleFormat);
        }
        core_.TransformPointWithSettings(&p.x, &p.y, &p.h, CPlainString(""));
      }
      return true;
    case WM_ENGINE_APP_POINT: {
      lastResult_ = 1;
      if (!app) return true;
      auto& p = app->StoredPoint;
      const WorkingSide& source = core_.Settings().source;
      const WorkingSide& target = core_.Settings().target;
      int zone = target.zone;
      if (TransformPoint(source.system, source.type, source.zoneWidth, target.system, target.type, target.zoneWidth,
                         source.zone, &zone, p.engineFlag, &p.x, &p.y, &p.h, false) != 0)
        return true;
      if (!app->Engine) return true;
      lastResult_ = app->Engine->TransformHeight(target.system, target.type, target.zoneWidth, zone,
                                                 source.heightSystem, target.heightSystem, &p.x, &p.y, &p.h, -1) != 0
                        ? 1
                        : 0;
      return true;
    }
    case WM_DETECT_1970_ZONE:
      if (app) app->StoredPoint.zone1970 = Detect1970Zone(app->StoredPoint.x, app->StoredPoint.y);
      return true;
    case ID_VIEW_NOTHING_1:
    case ID_VIEW_NOTHING_2:
    case ID_VIEW_NOTHING_3:
    case ID_VIEW_NOTHING_4:
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_DIRECT:
    case ID_FILE_PRINT_PREVIEW:
      // Handled, and nothing to do (the form is not printed).
      return true;
    default:
      return false;
  }
}

bool COrbiqView::IsCommandChecked(int id) const { return id == ID_LANGUAGE_TOGGLE && English() == 0; }

void COrbiqView::OnUpdateCommand(int id) {
  if ((id == ID_VIEW_TRANSFORM || id == ID_VIEW_OPTIONS) && frame_) frame_->UpdateTitle();
}

void COrbiqView::OnLanguageToggle() {
  const int english = English() == 1 ? 0 : 1;
  if (ChooseLanguage) {
    ChooseLanguage(english);
    return;
  }
  if (!app_) return;
  app_->engbul = english;
  app_->DefinedFieldFormat.english = english;
  if (frame_) frame_->UpdateTitle();
  RefreshLanguage();
}

void COrbiqView::OnTransformCommand() {
  const int english = English();
  if (!core_.SettingsChosen()) {
    if (dialogs_)
      dialogs_->ShowMessage(T(kx::TextId::ViewSpecifyOptions, english),
                            CPlainString(kx::Text(kx::TextId::AppCaption, english)));
    return;
  }
  if (core_.InputMode() == 1) {
    const COrbiqViewCore::KeyboardTexts& texts = core_.LastKeyboardTexts();
    kbd_.m_language = english;
    kbd_.m_inputX = texts[0];
    kbd_.m_inputY = texts[1];
    kbd_.m_inputH = texts[2];
    kbd_.m_outputX = texts[3];
    kbd_.m_outputY = texts[4];
    kbd_.m_outputH = texts[5];
    kbd_.m_mapSheet = texts[6];
    kbd_.m_inputType = core_.Settings().source.type;
    kbd_.m_outputType = core_.Settings().target.type;
    if (dialogs_ && !kbd_.Exists()) dialogs_->ShowKbdInput(kbd_);
    return;
  }
  const InputChoice& choice = core_.Choice();
  if (choice.count <= 0 || core_.Rows().Empty()) {
    if (dialogs_) dialogs_->ShowMessage(T(kx::TextId::ViewChooseFiles, english), T(kx::TextId::ViewImportant, english));
    return;
  }
  if (choice.count == 1 && choice.explicitOutputName.empty()) {
    const std::filesystem::path output = BuildOutputPath(core_, core_.Rows()[0].InputPath);
    std::error_code ec;
    if (!output.empty() && std::filesystem::exists(output, ec)) {
      CPlainString question;
      question.Format(kx::Text(kx::TextId::PageReplaceFile, english), kx::TextFromPath(output).c_str());
      if (!dialogs_ || !dialogs_->AskYesNo(question, T(kx::TextId::PageAttention, english))) return;
    }
  }
  int failed = 0;
  BeginRun();
  // The rows' "Save nomenclature" is the page's check, as on the page's own run.
  const bool sheets = page_ && page_->NomenclatureCheck() && page_->NomenclatureCheck()->isChecked();
  TransformChosenFiles(core_, &failed, sheets ? 1 : 0);
  EndRun();
  // Files that were not transformed are not reported as a success.
  if (frame_)
    frame_->StatusBar()->Say(
        SayingOf(failed ? kx::TextId::PageTransformationErrors : kx::TextId::PageTransformationComplete), english);
}

void COrbiqView::OnKbdTransform(CKbdInput& dlg) {
  const int english = English();
  const KbdPointResult r = TransformKbdPoint(core_, dlg.m_inputX, dlg.m_inputY, dlg.m_inputH, english);
  if (r.missing >= 0) {
    if (dialogs_)
      dialogs_->ShowMessage(T(kx::TextId::ViewInputValues, english),
                            CPlainString(kx::Text(kx::TextId::AppCaption, english)));
    return;
  }
  if (r.refused >= 0) {
    // Nothing is transformed from a field read in part.
    dlg.m_outputX = dlg.m_outputY = dlg.m_outputH = dlg.m_mapSheet = "";
    dlg.ShowResult();
    // The message quotes the field as typed, also letters the code page lacks.
    const WorkingSide& s = core_.Settings().source;
    const int format = s.type == CT_BL ? AF_DMS_SYMBOLS : s.angleFormat;
    const QString message = FieldRefusalText(s.type, format, r.refused, r.refusal, dlg.TypedInput(r.refused), english);
    if (dialogs_) dialogs_->ShowMessageText(message, kx::QStringFromCp1251(kx::Text(kx::TextId::AppCaption, english)));
    return;
  }
  dlg.m_outputX = r.output[0];
  dlg.m_outputY = r.output[1];
  dlg.m_outputH = r.output[2];
  dlg.m_mapSheet = r.sheet;
  dlg.ShowResult();
}

void COrbiqView::OnKbdClosed(CKbdInput& dlg) {
  core_.KeepKeyboardTexts(
      {dlg.m_inputX, dlg.m_inputY, dlg.m_inputH, dlg.m_outputX, dlg.m_outputY, dlg.m_outputH, dlg.m_mapSheet});
  dlg.DestroyWindow();
}

void COrbiqView::OnFilenameOptions() {
  CFilenameOptions dlg(this);
  dlg.m_language = English();
  dlg.m_dialogs = dialogs_;
  const FileNameOptions& naming = core_.NameOptions();
  dlg.m_folderMode = naming.folderMode;
  dlg.m_suffixMode = naming.suffixMode;
  dlg.m_userSuffix = naming.suffix;
  Transform* engine = app_ ? app_->Engine.get() : nullptr;
  dlg.m_createLog = engine && engine->IsLogging() ? 1 : 0;
  dlg.m_logName = engine ? engine->GetLogFile() : CPlainString("");
  if (!dialogs_ || dialogs_->RunFilenameOptions(dlg) != IDOK) return;
  // The folders follow the new folder mode there.
  core_.AcceptNameOptions(FileNameOptions{dlg.m_folderMode, dlg.m_suffixMode, dlg.m_userSuffix});
  if (app_) {
    app_->folder_suffix = naming.folderMode;
    app_->suffix = naming.suffixMode;
    app_->str_suffix = naming.suffix;
  }
  if (engine) {
    engine->SetLogFile(dlg.m_logName);
    core_.FollowEngineLog();
  }
}

void COrbiqView::OnNomenclature() {
  CNomenklature dlg(this);
  dlg.m_language = English();
  dlg.m_scale = 26;
  const WorkingSide& source = core_.Settings().source;
  dlg.m_system = source.system;
  dlg.m_coordType = source.type;
  dlg.m_zoneWidth = source.zoneWidth;
  dlg.m_zone = source.zone;
  dlg.m_angleFormat = source.angleFormat;
  if (dialogs_) dialogs_->RunNomenklature(dlg);
}
