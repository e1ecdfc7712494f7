#include "app/CustomStatusBar.h"

#include <algorithm>
#include <utility>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

#include "controls/QtText.h"
#include "platform/Texts.h"

namespace {

constexpr int kPane1Width = 100;
constexpr int kPane2Width = 300;
constexpr qint64 kRepaintIntervalMs = 200;

}  // namespace

CCustomStatusBar::CCustomStatusBar(QWidget* parent) : QStatusBar(parent) {
  setSizeGripEnabled(false);
  pane0_ = new QLabel(this);
  pane1_ = new QWidget(this);
  pane1_->setMinimumWidth(kPane1Width);
  auto* layout = new QHBoxLayout(pane1_);
  layout->setContentsMargins(0, 0, 0, 0);
  pane2_ = new QLabel(this);
  pane2_->setFixedWidth(kPane2Width);
  addWidget(pane0_, 1);
  addWidget(pane1_, 1);
  addWidget(pane2_, 0);
  // A long prompt is cut rather than widening the fixed-size frame; the
  // empty progress pane gives its room to the prompt until a run shows it.
  pane0_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  pane1_->hide();
}

void CCustomStatusBar::ShowProgress() {
  if (progress_) return;
  progress_ = new QProgressBar(pane1_);
  progress_->setObjectName(QStringLiteral("progress"));
  progress_->setProperty("controlId", kProgressId);
  progress_->setTextVisible(false);
  // Within the pane's height: a run must not make the fixed frame taller.
  progress_->setFixedHeight(pane2_->sizeHint().height());
  pane1_->layout()->addWidget(progress_);
  progress_->show();
  pane1_->show();
}

void CCustomStatusBar::HideProgress() {
  if (!progress_) return;
  delete progress_;
  progress_ = nullptr;
  pane1_->hide();
}

void CCustomStatusBar::SetProgressRange(int low, int high) {
  if (progress_) progress_->setRange(low, high);
}

void CCustomStatusBar::SetProgressPos(int position) {
  if (!progress_) return;
  // Positions outside the range are clamped to it, not ignored.
  progress_->setValue(std::clamp(position, progress_->minimum(), progress_->maximum()));
  RepaintThrottled();
}

void CCustomStatusBar::SetStatusText(const CPlainString& text) {
  statusText_ = text;
  pane2_->setText(kx::QStringFromCp1251(text));
  pane2_->repaint();
}

CPlainString CCustomStatusBar::GetStatusText() const { return kx::Cp1251FromQString(pane2_->text()); }

void CCustomStatusBar::Say(Saying saying, int english) {
  saying_ = std::move(saying);
  SayIn(english);
}

void CCustomStatusBar::SetPromptText(const CPlainString& text) { SetPromptText(kx::QStringFromCp1251(text)); }

void CCustomStatusBar::SetPromptText(const QString& text) {
  if (text.isEmpty())
    Say(nullptr, sayingLanguage_);
  else
    Say([text](int) { return text; }, sayingLanguage_);
}

void CCustomStatusBar::SayIn(int english) {
  sayingLanguage_ = english;
  pane0_->setText(saying_ ? saying_(english) : QString());
}

void CCustomStatusBar::ShowCommandPrompt(const QString& prompt) {
  if (prompt.isEmpty())
    SayIn(sayingLanguage_);
  else
    pane0_->setText(prompt);
}

CPlainString CCustomStatusBar::GetPromptText() const { return kx::Cp1251FromQString(pane0_->text()); }

CCustomStatusBar::Saying SayingOf(kx::TextId id) {
  return [id](int english) { return kx::QStringFromCp1251(kx::Text(id, english)); };
}

void CCustomStatusBar::RepaintThrottled() {
  if (lastPaint_.isValid() && lastPaint_.elapsed() < kRepaintIntervalMs) return;
  lastPaint_.start();
  if (isVisible()) repaint();
  if (serveEvents_) QCoreApplication::processEvents();
}
