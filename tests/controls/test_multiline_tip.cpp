#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "controls/MultiLineTipCtrl.h"

namespace {

TEST(TipTextForm, SplitsAtTheFirstCarriageReturn) {
  struct Case {
    const char* text;
    bool hasLong;
    const char* shortForm;
    const char* longForm;
  };
  const Case cases[] = {
      {"", false, "", ""},
      {"Transform files", false, "Transform files", "Transform files"},
      {"two\nlines", false, "two\nlines", "two\nlines"},
      {"A\rB", true, "A  ", "  B"},
      {"A\rB\rC", true, "A  ", "  B"},
      {"\rB", true, "  ", "  B"},
      {"A\r", true, "A  ", "  "},
      {"A\nB\rC\nD\rE", true, "A\nB  ", "  C\nD"},
      {u8"Трансформира\rфайлове"_cp, true, u8"Трансформира  "_cp, u8"  файлове"_cp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    bool hasLong = !c.hasLong;
    EXPECT_EQ(CMultiLineTipCtrl::TipTextForm(c.text, false, &hasLong), c.shortForm);
    EXPECT_EQ(hasLong, c.hasLong);
    EXPECT_EQ(CMultiLineTipCtrl::TipTextForm(c.text, true, &hasLong), c.longForm);
    EXPECT_EQ(hasLong, c.hasLong);
  }
}

TEST(TipPlacement, KeepsTheTipOnTheScreen) {
  struct Case {
    const char* name;
    QPoint point;
    QRect toolWindow;
    QSize tip;
    QRect screen;
    QPoint expected;
  };
  const QRect screen(0, 0, 800, 600);
  const QRect tool(90, 550, 100, 30);
  const Case cases[] = {
      {"inside", {100, 100}, tool, {50, 20}, screen, {100, 100}},
      {"touches the right edge", {750, 100}, tool, {50, 20}, screen, {750, 100}},
      {"past the right edge", {780, 100}, tool, {50, 20}, screen, {750, 100}},
      {"wider than the screen", {10, 100}, tool, {900, 20}, screen, {0, 100}},
      {"touches the bottom", {100, 580}, tool, {50, 20}, screen, {100, 580}},
      {"past the bottom: above the tool window", {100, 590}, tool, {50, 20}, screen, {100, 530}},
      {"past both", {790, 590}, tool, {50, 20}, screen, {750, 530}},
      {"second screen", {3190, 100}, {3000, 80, 50, 20}, {50, 20}, QRect(1920, 0, 1280, 1024), {3150, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QRect placed = CMultiLineTipCtrl::PlaceTipRect(c.point, c.toolWindow, QRect(QPoint(0, 0), c.tip), c.screen);
    EXPECT_EQ(placed.topLeft(), c.expected);
    EXPECT_EQ(placed.size(), c.tip);
  }
}

TEST(TipLayout, AddsTheMarginsToTheText) {
  QWidget owner;
  CMultiLineTipCtrl tip;
  ASSERT_TRUE(tip.CreateTipWindow(&owner));
  const QFontMetrics fm(tip.TipFont());
  const int horizontal = 2 + 3, vertical = 2 + 3;

  // Width 0: the widest line with room for the marker (two spaces).
  const QRect one = tip.LayoutText(QStringLiteral("A"), 0);
  EXPECT_EQ(one.topLeft(), QPoint(0, 0));
  EXPECT_EQ(one.width(), fm.horizontalAdvance(QStringLiteral("A  ")) + horizontal);
  EXPECT_GE(one.height(), fm.height() + vertical);
  const QRect lines = tip.LayoutText(QStringLiteral("AAAA\nA\nA"), 0);
  EXPECT_EQ(lines.width(), fm.horizontalAdvance(QStringLiteral("AAAA  ")) + horizontal);
  EXPECT_GE(lines.height(), 3 * fm.height() + vertical);

  // A given width is kept and the words wrap within it.
  const QRect given = tip.LayoutText(QStringLiteral("A"), 200);
  EXPECT_EQ(given.width(), 200 + horizontal);
  EXPECT_EQ(given.height(), one.height());
  const QString words = QStringLiteral("one two three four five six seven eight");
  const int narrow = fm.horizontalAdvance(QStringLiteral("three  "));
  const QRect wrapped = tip.LayoutText(words, narrow);
  EXPECT_EQ(wrapped.width(), narrow + horizontal);
  EXPECT_GE(wrapped.height(), 4 * fm.height() + vertical);
}

// An owner with two buttons, a tip window and a cursor the test moves.
class TipWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    owner_ = std::make_unique<QWidget>();
    owner_->setGeometry(100, 100, 400, 300);
    a_ = new QPushButton(QStringLiteral("a"), owner_.get());
    a_->setGeometry(10, 10, 100, 30);
    b_ = new QPushButton(QStringLiteral("b"), owner_.get());
    b_->setGeometry(10, 60, 100, 30);
    owner_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(owner_.get()));
    tip_ = std::make_unique<CMultiLineTipCtrl>();
    ASSERT_TRUE(tip_->CreateTipWindow(owner_.get()));
    tip_->SetCursorPosHook([this] { return cursor_; });
    tip_->SetDelays(20, 10, 1000000);
  }

  void TearDown() override {
    tip_.reset();
    owner_.reset();
  }

  // Moves the cursor to a point of the widget, as the mouse would.
  void MoveTo(QWidget* w, QPoint local) {
    cursor_ = w->mapToGlobal(local);
    QMouseEvent move(QEvent::MouseMove, local, cursor_, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
  }
  void MoveToEmptyArea() { MoveTo(owner_.get(), QPoint(300, 250)); }
  bool TipVisible() const { return tip_->TipWindow()->isVisible(); }

  // Hovers the widget until its tip shows.
  void ShowTipOf(QWidget* w) {
    MoveTo(w, QPoint(20, 10));
    ASSERT_TRUE(QTest::qWaitFor([this] { return TipVisible(); }, 2000));
  }

  std::unique_ptr<QWidget> owner_;
  QPushButton* a_ = nullptr;
  QPushButton* b_ = nullptr;
  std::unique_ptr<CMultiLineTipCtrl> tip_;
  QPoint cursor_{0, 0};
};

TEST_F(TipWidgetTest, ShowsAfterTheDelayAndHidesAtTheDisplayTime) {
  tip_->SetDelays(20, 10, 60);
  ASSERT_EQ(tip_->RegisterTool(a_, "tip of a"), 1);
  MoveTo(a_, QPoint(20, 10));
  ASSERT_NE(tip_->CurrentTool(), nullptr);
  EXPECT_EQ(tip_->CurrentTool()->window, a_);
  EXPECT_FALSE(TipVisible());  // still waiting

  ASSERT_TRUE(QTest::qWaitFor([this] { return TipVisible(); }, 2000));
  EXPECT_EQ(tip_->ShownText(), QStringLiteral("tip of a"));
  EXPECT_EQ(tip_->TipWindow()->pos(), cursor_ + QPoint(0, 20));
  EXPECT_FALSE(tip_->HasLongForm());

  ASSERT_TRUE(QTest::qWaitFor([this] { return !TipVisible(); }, 2000));
  EXPECT_EQ(tip_->ShownTime(), 60);  // hidden at the poll that reached the display time
  EXPECT_TRUE(tip_->IsDismissed());
  EXPECT_EQ(tip_->CurrentTool()->window, a_);

  // Resting on the same tool does not show it again; leaving it and coming back does.
  MoveTo(a_, QPoint(30, 10));
  QTest::qWait(60);
  EXPECT_FALSE(TipVisible());
  MoveToEmptyArea();
  EXPECT_EQ(tip_->CurrentTool(), nullptr);
  ShowTipOf(a_);
}

TEST_F(TipWidgetTest, HidesWhenThePointerLeavesUnlessItIsOnTheTip) {
  tip_->RegisterTool(a_, "tip of a");
  tip_->RegisterTool(b_, "tip of b");
  ShowTipOf(a_);

  // On the tip itself it stays, past many polls.
  cursor_ = tip_->TipWindow()->geometry().center();
  const int shown = tip_->ShownTime();
  ASSERT_TRUE(QTest::qWaitFor([&] { return tip_->ShownTime() >= shown + 100; }, 3000));
  EXPECT_TRUE(TipVisible());

  // Off the tool and off the tip: hidden at the next poll.
  cursor_ = owner_->mapToGlobal(QPoint(300, 250));
  ASSERT_TRUE(QTest::qWaitFor([this] { return !TipVisible(); }, 2000));
  EXPECT_TRUE(tip_->IsDismissed());

  // Moving onto another tool starts its own wait.
  ShowTipOf(b_);
  EXPECT_EQ(tip_->ShownText(), QStringLiteral("tip of b"));
  cursor_ = a_->mapToGlobal(QPoint(5, 5));  // on another tool without a move: hidden
  ASSERT_TRUE(QTest::qWaitFor([this] { return !TipVisible(); }, 2000));
}

TEST_F(TipWidgetTest, ClicksAndKeysHideTheTip) {
  tip_->RegisterTool(a_, "tip of a");
  struct Case {
    const char* name;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"left click on the tool", [&] { QTest::mouseClick(a_, Qt::LeftButton, {}, QPoint(20, 10)); }},
      {"right click on the owner", [&] { QTest::mouseClick(owner_.get(), Qt::RightButton, {}, QPoint(300, 250)); }},
      {"middle click on the other button", [&] { QTest::mouseClick(b_, Qt::MiddleButton); }},
      {"double click",
       [&] {
         QTest::mouseDClick(a_, Qt::LeftButton, {}, QPoint(20, 10));
         QTest::mouseRelease(a_, Qt::LeftButton, {}, QPoint(20, 10));
       }},
      {"key press", [&] { QTest::keyClick(a_, Qt::Key_A); }},
      {"key release only", [&] { QTest::keyRelease(owner_.get(), Qt::Key_Shift); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MoveToEmptyArea();
    ShowTipOf(a_);
    c.act();
    EXPECT_FALSE(TipVisible());
    EXPECT_TRUE(tip_->IsDismissed());
  }
}

TEST_F(TipWidgetTest, EventsOfOtherWindowsAreIgnored) {
  tip_->RegisterTool(a_, "tip of a");
  QWidget other;
  auto* button = new QPushButton(QStringLiteral("other"), &other);
  other.setGeometry(600, 100, 100, 50);
  other.show();
  ShowTipOf(a_);
  QTest::mouseClick(button, Qt::LeftButton);
  QTest::keyClick(button, Qt::Key_A);
  EXPECT_TRUE(TipVisible());
  EXPECT_FALSE(tip_->IsDismissed());
}

TEST_F(TipWidgetTest, EmptyTextShowsNothingAndKeepsTheTool) {
  int asked = 0;
  tip_->RegisterTool(
      a_,
      [&](QWidget* window, std::int64_t user) {
        EXPECT_EQ(window, a_);
        EXPECT_EQ(user, 1415);
        ++asked;
        return CPlainString();
      },
      nullptr, 1415);
  MoveTo(a_, QPoint(20, 10));
  ASSERT_TRUE(QTest::qWaitFor([&] { return asked > 0; }, 2000));
  EXPECT_FALSE(TipVisible());
  ASSERT_NE(tip_->CurrentTool(), nullptr);
  EXPECT_EQ(tip_->CurrentTool()->window, a_);
}

TEST_F(TipWidgetTest, AskedTextsAreConvertedAndDisabledTipsShowNothing) {
  tip_->RegisterTool(a_, [](QWidget*, std::int64_t) { return CPlainString(u8"Трансформира файлове"_cp); });
  ShowTipOf(a_);
  EXPECT_EQ(tip_->ShownText(), QStringLiteral(u"Трансформира файлове"));

  QTest::mouseClick(owner_.get(), Qt::LeftButton, {}, QPoint(300, 250));
  MoveToEmptyArea();
  ASSERT_EQ(tip_->CurrentTool(), nullptr);
  tip_->EnableTips(false);
  MoveTo(a_, QPoint(20, 10));
  ASSERT_NE(tip_->CurrentTool(), nullptr);
  QTest::qWait(80);
  EXPECT_FALSE(TipVisible());
}

TEST_F(TipWidgetTest, ADuplicateRegistrationKeepsTheFirst) {
  EXPECT_EQ(tip_->RegisterTool(nullptr, "no window"), 0);
  EXPECT_EQ(tip_->RegisterTool(a_, "first", nullptr, 7), 1);
  EXPECT_EQ(tip_->RegisterTool(a_, "second", nullptr, 7), 1);
  ShowTipOf(a_);
  EXPECT_EQ(tip_->ShownText(), QStringLiteral("first"));

  CMultiLineTipCtrl unowned;
  EXPECT_EQ(unowned.RegisterTool(a_, "before the window"), 0);
}

// Hidden widgets were tools and disabled ones were not.
TEST_F(TipWidgetTest, DisabledWidgetsGetTipsAndHiddenOnesNone) {
  auto* hidden = new QPushButton(QStringLiteral("hidden"), owner_.get());
  hidden->setGeometry(200, 10, 100, 30);
  hidden->hide();
  tip_->RegisterTool(hidden, "hidden tip");
  tip_->RegisterTool(a_, "disabled tip");
  a_->setEnabled(false);

  MoveTo(owner_.get(), QPoint(250, 20));  // where the hidden button would be
  EXPECT_EQ(tip_->CurrentTool(), nullptr);
  QTest::qWait(60);
  EXPECT_FALSE(TipVisible());

  MoveTo(owner_.get(), QPoint(30, 20));  // over the disabled button, delivered to its parent
  ShowTipOf(a_);
  EXPECT_EQ(tip_->ShownText(), QStringLiteral("disabled tip"));
}

// A tool stayed where its widget had been.
TEST_F(TipWidgetTest, TheToolFollowsItsWidgetAndAGivenRectangleLimitsIt) {
  tip_->RegisterTool(a_, "moved");
  const QRect left(0, 0, 50, 30);
  tip_->RegisterTool(b_, "left half", &left);
  a_->move(200, 200);

  MoveTo(owner_.get(), QPoint(20, 20));  // where the button was
  EXPECT_EQ(tip_->CurrentTool(), nullptr);
  ShowTipOf(a_);
  EXPECT_EQ(tip_->ShownText(), QStringLiteral("moved"));

  MoveTo(b_, QPoint(80, 10));  // the right half of b is not the tool
  EXPECT_EQ(tip_->CurrentTool()->window, a_);
  ShowTipOf(b_);
  EXPECT_EQ(tip_->ShownText(), QStringLiteral("left half"));
}

// A quick pass of the pointer muted the tip: timer 1 did not return to idle.
TEST_F(TipWidgetTest, AQuickPassDoesNotMuteTheTip) {
  tip_->RegisterTool(a_, "tip of a");
  MoveTo(a_, QPoint(20, 10));
  MoveToEmptyArea();  // left before the delay ran out
  ASSERT_NE(tip_->CurrentTool(), nullptr);
  ASSERT_TRUE(QTest::qWaitFor([this] { return tip_->CurrentTool() == nullptr; }, 2000));
  EXPECT_FALSE(TipVisible());
  ShowTipOf(a_);
}

// A deleted tool was still remembered.
TEST_F(TipWidgetTest, ADeletedToolIsForgotten) {
  tip_->RegisterTool(a_, "tip of a");
  MoveTo(a_, QPoint(20, 10));
  delete a_;
  a_ = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([this] { return tip_->CurrentTool() == nullptr; }, 2000));
  EXPECT_FALSE(TipVisible());
  MoveTo(owner_.get(), QPoint(20, 20));
  EXPECT_EQ(tip_->CurrentTool(), nullptr);
}

// Dark pixels of the tip in a column band of the first text line.
int DarkPixels(const QImage& image, int x0, int x1, int y0, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (qGray(image.pixel(x, y)) < 80) ++n;
  return n;
}

// A double click did not count as a press.
TEST_F(TipWidgetTest, AClickSwitchesBetweenTheShortAndTheLongForm) {
  tip_->RegisterTool(a_, "A\rB");
  ShowTipOf(a_);
  QWidget* window = tip_->TipWindow();
  const QFontMetrics fm(tip_->TipFont());
  const int sx = fm.horizontalAdvance(QStringLiteral("  "));
  const int a = fm.averageCharWidth() / 2;

  // The marker stands in the two spaces at the right (short form) or at the
  // left (long form) of the first line.
  auto markerSides = [&](int* left, int* right) {
    const QImage image = window->grab().toImage();
    const QRect text = window->rect().adjusted(2, 2, -3, -3);
    const int top = text.top(), bottom = text.top() + fm.height();
    const int textRight = text.left() + text.width();
    *left = DarkPixels(image, text.left(), text.left() + sx - a, top, bottom);
    *right = DarkPixels(image, textRight - sx + a, textRight, top, bottom);
  };
  int left = 0, right = 0;

  EXPECT_EQ(tip_->ShownText(), QStringLiteral("A  "));
  EXPECT_TRUE(tip_->HasLongForm());
  EXPECT_FALSE(tip_->IsLongForm());
  markerSides(&left, &right);
  EXPECT_GT(right, 0);

  const QPoint corner = window->pos();
  QTest::mouseClick(window, Qt::LeftButton);
  EXPECT_TRUE(TipVisible());
  EXPECT_EQ(tip_->ShownText(), QStringLiteral("  B"));
  EXPECT_TRUE(tip_->IsLongForm());
  EXPECT_EQ(window->pos(), corner);
  markerSides(&left, &right);
  EXPECT_GT(left, 0);
  EXPECT_EQ(right, 0);

  QTest::mouseClick(window, Qt::LeftButton);
  EXPECT_EQ(tip_->ShownText(), QStringLiteral("A  "));
  EXPECT_FALSE(tip_->IsLongForm());
  markerSides(&left, &right);
  EXPECT_GT(right, 0);

  // A quick second click arrives as a double click and still switches.
  QTest::mouseDClick(window, Qt::LeftButton);
  QTest::mouseRelease(window, Qt::LeftButton);
  EXPECT_TRUE(TipVisible());
  EXPECT_EQ(tip_->ShownText(), QStringLiteral("  B"));
}

TEST_F(TipWidgetTest, ATipWithoutLongFormIgnoresClicks) {
  tip_->RegisterTool(a_, "plain");
  ShowTipOf(a_);
  QTest::mouseClick(tip_->TipWindow(), Qt::LeftButton);
  EXPECT_TRUE(TipVisible());
  EXPECT_EQ(tip_->ShownText(), QStringLiteral("plain"));
  EXPECT_FALSE(tip_->IsLongForm());
}

TEST(TipFont, StatusBarFontAndAppliedFonts) {
  QWidget owner;
  CMultiLineTipCtrl tip;
  ASSERT_TRUE(tip.CreateTipWindow(&owner));
  EXPECT_FALSE(tip.CreateTipWindow(&owner));
  EXPECT_EQ(tip.TipFont(), QApplication::font("QStatusBar"));
  EXPECT_TRUE(tip.FollowsSystemFont());

  QFont other(QStringLiteral("Microsoft Sans Serif"), 17);
  EXPECT_EQ(tip.ApplyFont(nullptr, true), 0);
  EXPECT_EQ(tip.ApplyFont(&other, true), 1);
  EXPECT_EQ(tip.TipFont(), other);
  EXPECT_TRUE(tip.FollowsSystemFont());

  tip.SetTipFont(other);
  EXPECT_FALSE(tip.FollowsSystemFont());
  tip.SetTipFont(QApplication::font("QStatusBar"));
  EXPECT_TRUE(tip.FollowsSystemFont());
}

TEST(TipFont, FollowsTheSystemFontWhileItMatchesIt) {
  QWidget owner;
  CMultiLineTipCtrl tip;
  ASSERT_TRUE(tip.CreateTipWindow(&owner));
  const QFont saved = QApplication::font();
  QFont bigger = saved;
  bigger.setPointSize(saved.pointSize() + 5);
  QApplication::setFont(bigger);
  EXPECT_EQ(tip.TipFont().pointSize(), bigger.pointSize());
  EXPECT_EQ(tip.TipFont(), QApplication::font("QStatusBar"));

  const QFont other(QStringLiteral("Microsoft Sans Serif"), 17);
  tip.SetTipFont(other);
  QApplication::setFont(saved);
  EXPECT_EQ(tip.TipFont(), other);
}

// The tip used its owner after the owner was gone.
TEST(TipLifetime, TheOwnerMayGoFirst) {
  auto owner = std::make_unique<QWidget>();
  auto* button = new QPushButton(owner.get());
  CMultiLineTipCtrl tip;
  ASSERT_TRUE(tip.CreateTipWindow(owner.get()));
  tip.RegisterTool(button, "tip");
  owner.reset();
  EXPECT_EQ(tip.TipWindow(), nullptr);
  QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  tip.RelayMouseMessage(&move);
  EXPECT_EQ(tip.CurrentTool(), nullptr);
}

}  // namespace
