#include "controls/MultiLineTipCtrl.h"

#include <QApplication>
#include <QCursor>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QScreen>
#include <QStringList>
#include <QToolTip>

#include <algorithm>
#include <string>

#include "platform/Cp1251.h"

// The tip's own window: it paints the text and takes clicks; it never takes
// the focus or activates.
class CMultiLineTipWindow : public QWidget {
 public:
  CMultiLineTipWindow(CMultiLineTipCtrl* ctrl, QWidget* owner)
      : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
        ctrl_(ctrl) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setGeometry(0, 0, 10, 10);
  }

 protected:
  void paintEvent(QPaintEvent*) override { ctrl_->Paint(this); }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) ctrl_->OnTipClicked();
    event->accept();
  }
  // A quick second click comes as a double click; it switches the form again.
  void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }

 private:
  CMultiLineTipCtrl* ctrl_;
};

namespace {

QString ToQString(const CPlainString& text) {
  std::string utf8 = kx::Cp1251ToUtf8(text.View());
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QFont StatusBarFont() { return QApplication::font("QStatusBar"); }

bool SameFont(const QFont& a, const QFont& b) {
  return a.pointSizeF() == b.pointSizeF() && a.pixelSize() == b.pixelSize() && a.weight() == b.weight() &&
         a.italic() == b.italic() && a.family() == b.family();
}

// Apex on the text area's right edge (short form) or left edge (long form),
// level with the middle of the first line; the base stands where two spaces
// end (or begin).
QPolygon MarkerTriangle(const QRect& textArea, bool longForm, int m, int a, int sx, int sy) {
  const int t = textArea.top();
  const int left = textArea.left();
  const int right = textArea.left() + textArea.width();
  const int apexX = longForm ? left : right;
  const int baseX = longForm ? left + sx - a : right - sx + a;
  QPolygon triangle;
  triangle << QPoint(apexX, t + sy / 2) << QPoint(baseX, t + m) << QPoint(baseX, t + sy - m);
  return triangle;
}

}  // namespace

CMultiLineTipCtrl::CMultiLineTipCtrl() : drawFlags_(Qt::TextWordWrap | Qt::TextExpandTabs) {
  delayTimer_.setSingleShot(true);
  connect(&delayTimer_, &QTimer::timeout, this, [this] { OnInitialDelay(); });
  connect(&pollTimer_, &QTimer::timeout, this, [this] { OnPoll(); });
}

CMultiLineTipCtrl::~CMultiLineTipCtrl() {
  delayTimer_.stop();
  pollTimer_.stop();
  current_ = nullptr;
  tools_.clear();
  if (qApp) qApp->removeEventFilter(this);
  delete tip_.data();
}

bool CMultiLineTipCtrl::CreateTipWindow(QWidget* owner) {
  if (!owner || tip_) return false;
  owner_ = owner;
  tip_ = new CMultiLineTipWindow(this, owner);
  TakeFont(StatusBarFont());
  qApp->installEventFilter(this);
  return true;
}

QWidget* CMultiLineTipCtrl::TipWindow() const { return tip_.data(); }

int CMultiLineTipCtrl::RegisterTool(QWidget* window, const CPlainString& text, const QRect* rect,
                                    std::int64_t userValue) {
  auto tool = std::make_unique<CMultiLineTipInfo>();
  tool->userValue = userValue;
  tool->text = text;
  return AddTool(std::move(tool), window, rect);
}

int CMultiLineTipCtrl::RegisterTool(QWidget* window, TipTextProvider provider, const QRect* rect,
                                    std::int64_t userValue) {
  auto tool = std::make_unique<CMultiLineTipInfo>();
  tool->userValue = userValue;
  tool->textId = -1;
  tool->provider = std::move(provider);
  return AddTool(std::move(tool), window, rect);
}

int CMultiLineTipCtrl::AddTool(std::unique_ptr<CMultiLineTipInfo> tool, QWidget* window, const QRect* rect) {
  if (!window || !owner_) return 0;
  tool->window = window;
  tool->textWidth = defaultTextWidth_;
  tool->textColour = textColour_;
  tool->backgroundColour = backgroundColour_;
  if (rect) {
    tool->rect = rect->translated(owner_->mapFromGlobal(window->mapToGlobal(QPoint(0, 0))));
    tool->hasRect = true;
  }
  tools_.push_back(std::move(tool));
  return 1;
}

int CMultiLineTipCtrl::ApplyFont(const QFont* font, bool repaint) {
  if (!font) return 0;
  font_ = *font;
  if (repaint && tip_) tip_->update();
  return 1;
}

void CMultiLineTipCtrl::SetTipFont(const QFont& font) {
  TakeFont(font);
  if (tip_) tip_->update();
}

void CMultiLineTipCtrl::TakeFont(const QFont& font) {
  font_ = font;
  followsSystemFont_ = SameFont(font, StatusBarFont());
}

void CMultiLineTipCtrl::SetDelays(int initialDelay, int pollInterval, int displayTime) {
  initialDelay_ = initialDelay;
  pollInterval_ = pollInterval;
  displayTime_ = displayTime;
}

QPoint CMultiLineTipCtrl::CursorPos() const { return cursorPos_ ? cursorPos_() : QCursor::pos(); }

// The owner's descendant under a screen point: the deepest visible window
// there (disabled ones included); none when that is the owner itself or a
// window outside the owner.
QWidget* CMultiLineTipCtrl::WindowUnder(const QPoint& screen) const {
  if (!owner_) return nullptr;
  QWidget* w = QApplication::widgetAt(screen);
  if (!w || w == owner_ || !owner_->isAncestorOf(w)) return nullptr;
  return w;
}

QRect CMultiLineTipCtrl::ToolRect(const CMultiLineTipInfo& tool) const {
  if (tool.hasRect) return tool.rect;
  if (!tool.window || !owner_) return QRect();
  return QRect(owner_->mapFromGlobal(tool.window->mapToGlobal(QPoint(0, 0))), tool.window->size());
}

bool CMultiLineTipCtrl::IsOverTool(const CMultiLineTipInfo& tool, const QPoint& screen) const {
  QWidget* under = WindowUnder(screen);
  if (!under || !tool.window) return false;
  if (under != tool.window && !tool.window->isAncestorOf(under)) return false;
  return ToolRect(tool).contains(owner_->mapFromGlobal(screen));
}

// The first tool whose window is the window under the point or one of its
// ancestors, when the point is also inside that tool's rectangle.
CMultiLineTipInfo* CMultiLineTipCtrl::ToolUnder(const QPoint& screen) const {
  QWidget* under = WindowUnder(screen);
  if (!under) return nullptr;
  for (const auto& tool : tools_) {
    QWidget* w = tool->window;
    if (w && (w == under || w->isAncestorOf(under)))
      return ToolRect(*tool).contains(owner_->mapFromGlobal(screen)) ? tool.get() : nullptr;
  }
  return nullptr;
}

bool CMultiLineTipCtrl::MouseOverTip() const {
  return !dismissed_ && tip_ && tip_->isVisible() && tip_->frameGeometry().contains(CursorPos());
}

CPlainString CMultiLineTipCtrl::TipTextForm(const CPlainString& text, bool longForm, bool* hasLongForm) {
  const int cr = text.Find('\r');
  *hasLongForm = !text.IsEmpty() && cr >= 0;
  if (!*hasLongForm) return text;
  if (!longForm) return text.Left(cr) + "  ";
  const int next = text.Find('\r', cr + 1);
  return CPlainString("  ") + (next < 0 ? text.Mid(cr + 1) : text.Mid(cr + 1, next - cr - 1));
}

QString CMultiLineTipCtrl::TextOfTool(const CMultiLineTipInfo& tool) {
  CPlainString text = tool.text;
  if (tool.textId == -1) text = tool.provider ? tool.provider(tool.window.data(), tool.userValue) : CPlainString();
  bool hasLong = false;
  const CPlainString form = TipTextForm(text, longForm_, &hasLong);
  hasLongForm_ = hasLong;
  return ToQString(form);
}

QRect CMultiLineTipCtrl::LayoutText(const QString& text, int width) {
  const QFontMetrics fm(font_);
  if (width == 0) {
    for (const QString& line : text.split(QLatin1Char('\n')))
      width = std::max(width, fm.horizontalAdvance(line + QStringLiteral("  ")));
  }
  const QRect measured = fm.boundingRect(QRect(0, 0, width, 0), drawFlags_, text);
  width = std::max(width, measured.width());
  return QRect(0, 0, width + marginLeft_ + marginRight_, measured.height() + marginTop_ + marginBottom_);
}

QRect CMultiLineTipCtrl::PlaceTipRect(const QPoint& point, const QRect& toolWindow, const QRect& tipRect,
                                      const QRect& screen) {
  QRect r = tipRect;
  r.moveTopLeft(point);
  const int screenRight = screen.x() + screen.width();
  const int screenBottom = screen.y() + screen.height();
  if (r.x() + r.width() > screenRight) r.translate(screenRight - (r.x() + r.width()), 0);
  if (r.x() < screen.x()) r.moveLeft(screen.x());
  if (r.y() + r.height() > screenBottom) r.moveBottom(toolWindow.top() - 1);
  return r;
}

QRect CMultiLineTipCtrl::PlaceOnScreen(const QPoint& point, const CMultiLineTipInfo& tool, const QRect& textRect) {
  QScreen* screen = QGuiApplication::screenAt(point);
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, 1 << 16, 1 << 16);
  QRect toolWindow;
  if (tool.window) toolWindow = QRect(tool.window->mapToGlobal(QPoint(0, 0)), tool.window->size());
  return PlaceTipRect(point, toolWindow, textRect, screenRect);
}

void CMultiLineTipCtrl::Start(CMultiLineTipInfo* tool) {
  delayTimer_.stop();
  pollTimer_.stop();
  Hide();
  dismissed_ = false;
  current_ = tool;
  delayTimer_.start(initialDelay_);
}

void CMultiLineTipCtrl::Hide() {
  if (tip_) tip_->hide();
  dismissed_ = true;
}

void CMultiLineTipCtrl::ShowTip(const QPoint& point, bool longForm) {
  if (!enabled_ || !current_ || !tip_) return;
  longForm_ = longForm;
  const QString text = TextOfTool(*current_);
  if (text.isEmpty()) return;
  shownText_ = text;
  const QRect placed = PlaceOnScreen(point, *current_, LayoutText(text, current_->textWidth));
  tip_->hide();
  tip_->setGeometry(placed);
  tip_->show();
  tip_->update();
}

void CMultiLineTipCtrl::OnInitialDelay() {
  delayTimer_.stop();
  if (!current_ || dismissed_) {
    Hide();
    return;
  }
  const QPoint cursor = CursorPos();
  if (!IsOverTool(*current_, cursor)) {
    // The pointer only passed over the tool: back to idle, so that coming
    // back onto it starts the wait again.
    current_ = nullptr;
    return;
  }
  ShowTip(cursor + cursorOffset_, false);
  shownTime_ = 0;
  pollTimer_.start(pollInterval_);
}

void CMultiLineTipCtrl::OnPoll() {
  if (!current_ || dismissed_) {
    pollTimer_.stop();
    Hide();
    return;
  }
  shownTime_ += pollInterval_;
  const QPoint cursor = CursorPos();
  const CMultiLineTipInfo* under = ToolUnder(cursor);
  const bool keep =
      (!under || under == current_) && ((IsOverTool(*current_, cursor) && shownTime_ < displayTime_) || MouseOverTip());
  if (!keep) {
    pollTimer_.stop();
    Hide();
  }
}

void CMultiLineTipCtrl::OnTipClicked() {
  if (!current_ || dismissed_ || !tip_) return;
  if (hasLongForm_) ShowTip(tip_->pos(), !longForm_);
}

void CMultiLineTipCtrl::RelayMouseMessage(const QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseMove: {
      const QPoint screen = static_cast<const QMouseEvent*>(event)->globalPosition().toPoint();
      CMultiLineTipInfo* tool = ToolUnder(screen);
      if (tool) {
        if (!current_ || (tool != current_ && !MouseOverTip())) Start(tool);
      } else if (dismissed_) {
        current_ = nullptr;
      }
      break;
    }
    case QEvent::MouseButtonPress: {
      const Qt::MouseButton button = static_cast<const QMouseEvent*>(event)->button();
      if (button == Qt::LeftButton) {
        if (!MouseOverTip()) Hide();
      } else if (button == Qt::RightButton || button == Qt::MiddleButton) {
        Hide();
      }
      break;
    }
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick: {
      const Qt::MouseButton button = static_cast<const QMouseEvent*>(event)->button();
      if (button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton) Hide();
      break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
      Hide();
      break;
    default:
      break;
  }
}

bool CMultiLineTipCtrl::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
      if (owner_ && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w == owner_ || owner_->isAncestorOf(w)) RelayMouseMessage(event);
      }
      break;
    case QEvent::ApplicationFontChange:
      if (watched == qApp && followsSystemFont_) {
        TakeFont(StatusBarFont());
        if (tip_) tip_->update();
      }
      break;
    default:
      break;
  }
  return false;
}

void CMultiLineTipCtrl::Paint(QWidget* window) {
  if (!current_ || shownText_.isEmpty()) return;
  QPainter painter(window);
  const QPalette tipPalette = QToolTip::palette();
  const QColor background =
      current_->backgroundColour.isValid() ? current_->backgroundColour : tipPalette.color(QPalette::ToolTipBase);
  const QColor textColour =
      current_->textColour.isValid() ? current_->textColour : tipPalette.color(QPalette::ToolTipText);
  const QRect client = window->rect();
  painter.fillRect(client, background);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(client.adjusted(0, 0, -1, -1));

  const QRect textArea = client.adjusted(marginLeft_, marginTop_, -marginRight_, -marginBottom_);
  painter.setFont(font_);
  painter.setPen(textColour);
  painter.drawText(textArea, drawFlags_, shownText_);

  if (hasLongForm_) {
    const QFontMetrics fm(font_);
    const int internalLeading = std::max(0, fm.height() - QFontInfo(font_).pixelSize());
    const int m = std::max(internalLeading + fm.leading(), fm.descent());
    const int a = fm.averageCharWidth() / 2;
    const int sx = fm.horizontalAdvance(QStringLiteral("  "));
    const int sy = fm.height() & ~1;
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    painter.drawPolygon(MarkerTriangle(textArea, longForm_, m, a, sx, sy));
  }
}
