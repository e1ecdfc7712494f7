#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTimer>

#include <string>
#include <vector>

#include "ScriptedDialogs.h"
#include "app/AppDialogs.h"
#include "app/MainFrame.h"
#include "controls/QtText.h"
#include "session/AppState.h"
#include "session/StatusDisplay.h"

namespace {

std::string Text(const CPlainString& s) { return std::string(s.View()); }

// Progress positions outside the range were not clamped.
TEST(CustomStatusBar, ProgressLivesFromBeginToEnd) {
  CMainFrame frame;
  frame.show();
  CCustomStatusBar* bar = frame.StatusBar();
  ASSERT_EQ(GetStatusDisplay(), bar);
  EXPECT_EQ(bar->Progress(), nullptr);

  StatusProgressRange(0, 5000);
  QProgressBar* progress = bar->Progress();
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->parentWidget(), bar->ProgressPane());
  EXPECT_EQ(progress->property("controlId").toInt(), 106);
  EXPECT_EQ(progress->minimum(), 0);
  EXPECT_EQ(progress->maximum(), 5000);
  EXPECT_EQ(progress->value(), 0);
  StatusProgressPos(1234);
  EXPECT_EQ(progress->value(), 1234);

  // A second Begin keeps the control and restarts it.
  StatusProgressRange(10, 20);
  EXPECT_EQ(bar->Progress(), progress);
  EXPECT_EQ(progress->value(), 10);

  StatusSetText(CPlainString(u8"Трансформира файл C:/data/точки.txt"_cp));
  EXPECT_EQ(bar->StatusPane()->text(), QStringLiteral(u"Трансформира файл C:/data/точки.txt"));
  EXPECT_EQ(Text(StatusGetText()), Text(CPlainString(u8"Трансформира файл C:/data/точки.txt"_cp)));

  StatusClearText();
  EXPECT_EQ(bar->Progress(), nullptr);
  EXPECT_EQ(Text(StatusGetText()), "");
  EXPECT_TRUE(bar->currentMessage().isEmpty());
}

TEST(CustomStatusBar, ProgressOperationsWithoutAControlDoNothing) {
  CMainFrame frame;
  frame.show();
  CCustomStatusBar* bar = frame.StatusBar();
  bar->SetProgressRange(0, 100);
  bar->SetProgressPos(50);
  bar->HideProgress();
  EXPECT_EQ(bar->Progress(), nullptr);

  // A reset during a run removes the control and empties panes 0 and 2.
  StatusProgressRange(0, 100);
  StatusSetText(CPlainString("Transform file a.txt"));
  bar->SetPromptText(CPlainString("Transformation complete"));
  frame.ResetStatusBar();
  EXPECT_EQ(bar->Progress(), nullptr);
  StatusProgressPos(70);
  EXPECT_EQ(bar->Progress(), nullptr);
  EXPECT_TRUE(bar->StatusPane()->text().isEmpty());
  EXPECT_TRUE(bar->PromptPane()->text().isEmpty());
}

TEST(CustomStatusBar, PanesAndAFixedWindow) {
  CMainFrame frame;
  frame.show();
  CCustomStatusBar* bar = frame.StatusBar();
  EXPECT_EQ(bar->StatusPane()->width(), 300);
  StatusProgressRange(0, 10);
  QApplication::processEvents();
  EXPECT_GE(bar->ProgressPane()->width(), 100);
  StatusClearText();
  EXPECT_FALSE(bar->isSizeGripEnabled());
  EXPECT_FALSE(frame.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(frame.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_EQ(frame.minimumSize(), frame.maximumSize());

  // Status tips of commands land in pane 0; the other panes stay shown.
  QStatusTipEvent tip(QStringLiteral("Set transformation options"));
  QApplication::sendEvent(&frame, &tip);
  EXPECT_EQ(bar->PromptPane()->text(), QStringLiteral("Set transformation options"));
  EXPECT_TRUE(bar->currentMessage().isEmpty());
  EXPECT_TRUE(bar->StatusPane()->isVisible());
  EXPECT_TRUE(bar->PromptPane()->isVisible());
  QStatusTipEvent idle{QString()};
  QApplication::sendEvent(&frame, &idle);
  EXPECT_TRUE(bar->PromptPane()->text().isEmpty());
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

TEST(CustomStatusBar, ASynchronousRunStillPaintsNowAndThen) {
  CMainFrame frame;
  frame.show();
  QApplication::processEvents();
  StatusProgressRange(0, 1000);
  PaintCounter counter;
  frame.StatusBar()->installEventFilter(&counter);
  // No event loop runs between the steps, as in a file run.
  for (int i = 0; i < 1000; ++i) StatusProgressPos(i);
  EXPECT_GE(counter.paints, 1);
  EXPECT_LT(counter.paints, 500);
  frame.StatusBar()->removeEventFilter(&counter);
}

TEST(CustomStatusBar, TheFrameUnregistersItsDisplay) {
  {
    CMainFrame frame;
    EXPECT_EQ(GetStatusDisplay(), frame.StatusBar());
  }
  EXPECT_EQ(GetStatusDisplay(), nullptr);
  StatusProgressRange(0, 1);
  StatusClearText();
}

TEST(MainFrame, TitleInBothLanguagesWithAndWithoutAVersion) {
  struct Case {
    int engbul;
    const char* version;
    QString title;
  };
  const Case cases[] = {
      {1, "2.7.1", QStringLiteral("Kartovex - Program for coordinates and height transformations (version 2.7)")},
      {0, "2.7.1", QStringLiteral(u"Картовекс - Програма за трансформация на координати и височини (версия 2.7)")},
      {1, "",
       QStringLiteral("Kartovex - Program for coordinates and height transformations (version Unknown version)")},
      {0, "",
       QStringLiteral(u"Картовекс - Програма за трансформация на координати и височини (версия Unknown version)")},
  };
  COrbiqAppState app;
  CMainFrame frame(&app);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    app.engbul = c.engbul;
    frame.SetVersionText(c.version);
    frame.UpdateTitle();
    EXPECT_EQ(frame.windowTitle(), c.title);
  }
  // The build's own version.
  frame.SetVersionText(KX_VERSION_TEXT);
  frame.UpdateTitle();
  EXPECT_TRUE(frame.windowTitle().endsWith(kx::QStringFromCp1251(ProgramVersion(0)) + ")"));
}

TEST(MainFrame, VersionForms) {
  struct Case {
    const char* version;
    int mode;
    const char* expected;
  };
  const Case cases[] = {
      {"1.0.0", 0, "1.0"},        {"1.0.0", 1, "1.0.0.0"},       {"3.12.5.9", 1, "3.12.5.9"},    {"4", 0, "4.0"},
      {"", 0, "Unknown version"}, {"1.x", 0, "Unknown version"}, {"1..2", 0, "Unknown version"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    EXPECT_EQ(Text(FormatProgramVersion(c.version, c.mode)), c.expected);
  }
}

TEST(MainFrame, PromptsAndTipsByLanguage) {
  EXPECT_EQ(Text(CommandPrompt(32772, 1)), "Set transformation options");
  EXPECT_EQ(Text(CommandPrompt(32772, 0)), Text(CPlainString(u8"Установява параметрите за трансформация"_cp)));
  EXPECT_EQ(Text(CommandPrompt(57664, 1)), "Information about Kartovex");
  EXPECT_EQ(Text(CommandPrompt(32808, 1)), "");
  EXPECT_EQ(Text(ToolTipText(32794, 0)), Text(CPlainString(u8"Английски/Български"_cp)));
  EXPECT_EQ(Text(ToolTipText(57664, 1)), "About Quelmora");
  EXPECT_EQ(Text(ToolTipText(1415, 1)), "");

  // Tool 1415 shows the framework's message first.
  kxtest::ScriptedDialogs dialogs;
  COrbiqAppState app;
  app.engbul = 0;
  CMainFrame frame(&app);
  frame.SetDialogs(&dialogs);
  EXPECT_EQ(Text(frame.OnToolTipNeedText(32799)), Text(CPlainString(u8"Справка"_cp)));
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(Text(frame.OnToolTipNeedText(1415)), "");
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Show transform"});
  EXPECT_EQ(dialogs.captions, std::vector<std::string>{"Картовекс"});

  // The bars never get windows: their commands stay unchecked.
  for (int command : {32808, 32809, 32811}) {
    frame.OnBarCheck(command);
    EXPECT_FALSE(frame.UpdateBarCommand(command));
  }
}

// Answers the next modal message box by pressing the button with the role.
void AnswerNextBox(QMessageBox::StandardButton button, QString* caption, QString* text) {
  QTimer::singleShot(0, [=] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    *caption = box->windowTitle();
    *text = box->text();
    box->button(button)->click();
  });
}

TEST(AppDialogs, MessageBoxesAskAndTell) {
  CAppDialogs prompts;
  QString caption, text;
  AnswerNextBox(QMessageBox::Yes, &caption, &text);
  EXPECT_TRUE(prompts.AskYesNo(CPlainString(u8"Искате ли да използвате дефинираната проекция на файла"_cp),
                               CPlainString("Kartovex")));
  EXPECT_EQ(caption, QStringLiteral("Kartovex"));
  EXPECT_EQ(text, QStringLiteral(u"Искате ли да използвате дефинираната проекция на файла"));
  AnswerNextBox(QMessageBox::No, &caption, &text);
  EXPECT_FALSE(
      prompts.AskYesNo(CPlainString("Do you want to use file projection parameters"), CPlainString("Kartovex")));
  AnswerNextBox(QMessageBox::Ok, &caption, &text);
  prompts.ShowMessage(CPlainString("Select file!"), CPlainString("Kartovex"));
  EXPECT_EQ(text, QStringLiteral("Select file!"));
}

}  // namespace
