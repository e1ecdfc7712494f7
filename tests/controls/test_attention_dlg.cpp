#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "controls/AttentionDlg.h"

namespace {

TEST(AttentionDlg, CaptionsFollowTheLanguage) {
  struct Case {
    int language;
    QString caption, yes, no;
  };
  const Case cases[] = {
      {0, QStringLiteral(u"Внимание"), QStringLiteral(u"Да"), QStringLiteral(u"Не")},
      {1, QStringLiteral("Attention"), QStringLiteral("Yes"), QStringLiteral("No")},
      {2, QStringLiteral("Attention"), QStringLiteral("Yes"), QStringLiteral("No")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    CAttentionDlg dlg;
    dlg.m_language = c.language;
    dlg.m_question = u8"Файлът C:/data/точки.txt съществува. Искате ли да го замените?"_cp;
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.windowTitle(), c.caption);
    EXPECT_EQ(dlg.YesButton()->text(), c.yes);
    EXPECT_EQ(dlg.NoButton()->text(), c.no);
    EXPECT_EQ(dlg.MessageLabel()->text(),
              QStringLiteral(u"Файлът C:/data/точки.txt съществува. Искате ли да го замените?"));
    EXPECT_TRUE(dlg.NoButton()->isDefault());
    EXPECT_FALSE(dlg.YesButton()->isDefault());
  }
}

// Runs the dialog modally; `answer` acts on it once it is shown.
int RunDialog(CAttentionDlg& dlg, std::function<void(CAttentionDlg&)> answer, bool* timedOut) {
  *timedOut = false;
  QTimer::singleShot(0, &dlg, [&dlg, answer] { answer(dlg); });
  QTimer::singleShot(5000, &dlg, [&dlg, timedOut] {
    *timedOut = true;
    dlg.done(QDialog::Rejected);
  });
  return dlg.DoModal();
}

TEST(AttentionDlg, AnswersYesOnlyForYes) {
  struct Case {
    const char* name;
    std::function<void(CAttentionDlg&)> answer;
    int expected;
  };
  const Case cases[] = {
      {"Enter on the first focus (No)",
       [](CAttentionDlg& dlg) {
         EXPECT_EQ(dlg.focusWidget(), dlg.NoButton());
         QTest::keyClick(dlg.focusWidget(), Qt::Key_Return);
       },
       IDCANCEL},
      {"Yes clicked", [](CAttentionDlg& dlg) { QTest::mouseClick(dlg.YesButton(), Qt::LeftButton); }, IDOK},
      {"Tab to Yes and Enter",
       [](CAttentionDlg& dlg) {
         QTest::keyClick(dlg.focusWidget(), Qt::Key_Tab);
         EXPECT_EQ(dlg.focusWidget(), dlg.YesButton());
         QTest::keyClick(dlg.focusWidget(), Qt::Key_Return);
       },
       IDOK},
      {"No clicked", [](CAttentionDlg& dlg) { QTest::mouseClick(dlg.NoButton(), Qt::LeftButton); }, IDCANCEL},
      {"Escape", [](CAttentionDlg& dlg) { QTest::keyClick(&dlg, Qt::Key_Escape); }, IDCANCEL},
      {"close box", [](CAttentionDlg& dlg) { dlg.close(); }, IDCANCEL},
  };
  for (int language : {0, 1}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      CAttentionDlg dlg;
      dlg.m_language = language;
      dlg.m_question = "Do you want to replace existing file\nout.txt?";
      bool timedOut = false;
      EXPECT_EQ(RunDialog(dlg, c.answer, &timedOut), c.expected);
      EXPECT_FALSE(timedOut);
    }
  }
}

}  // namespace
