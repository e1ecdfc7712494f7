#include "app/Options.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include "app/AppDialogs.h"
#include "app/DialogUnits.h"
#include "app/FileChoosers.h"
#include "controls/DialogResult.h"
#include "controls/QtText.h"
#include "platform/Texts.h"

namespace {

using kx::TextId;

// Dialog units.
constexpr int kGroupWidth = 188;
constexpr int kDialogWidth = 6 + kGroupWidth + 4 + kGroupWidth + 6;

QString Q(const CPlainString& text) { return kx::QStringFromCp1251(text); }
QString Q(TextId id, int english) { return kx::QStringFromCp1251(kx::Text(id, english)); }
CPlainString Cp(const QString& text) { return kx::Cp1251FromQString(text); }

// Entries, selection and enable of a list from the state; the user's text
// of an editable list is kept while the user types in it.
void MirrorList(QComboBox* box, const OptionsList& list) {
  const QSignalBlocker block(box);
  QStringList items;
  for (const CPlainString& item : list.Items) items << Q(item);
  bool same = box->count() == items.size();
  for (int i = 0; same && i < items.size(); ++i) same = box->itemText(i) == items[i];
  if (!same) {
    box->clear();
    for (int i = 0; i < items.size(); ++i)
      box->addItem(items[i], i < static_cast<int>(list.Data.size()) ? QVariant(list.Data[i]) : QVariant());
  }
  if (box->isEditable()) {
    const bool typing = box->lineEdit()->hasFocus() && list.Sel < 0;
    if (!typing && box->currentIndex() != list.Sel) box->setCurrentIndex(list.Sel);
    const QString text = Q(list.Text);
    if (box->lineEdit()->text() != text) box->setEditText(text);
  } else if (box->currentIndex() != list.Sel) {
    box->setCurrentIndex(list.Sel);
  }
  box->setEnabled(list.Enabled);
}

void MirrorRadio(QRadioButton* radio, const OptionsRadio& r, bool shown) {
  const QSignalBlocker block(radio);
  radio->setText(Q(r.Text));
  radio->setChecked(r.Checked);
  radio->setEnabled(r.Enabled);
  radio->setVisible(shown && r.Visible);
}

void SetTextIfChanged(QLineEdit* edit, const QString& text) {
  if (edit->text() != text) {
    const QSignalBlocker block(edit);
    edit->setText(text);
  }
}

}  // namespace

COptions::COptions(QWidget* parent) : QDialog(parent) {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  const CDialogUnits du(font());
  // Wide enough for the longest offered system name in Bulgarian.
  setFixedSize(du.X(kDialogWidth), du.Y(343));

  // Groups first: later siblings paint over them.
  side_[OS_SOURCE].group = new QGroupBox(this);
  side_[OS_TARGET].group = new QGroupBox(this);
  geoidGroup_ = new QGroupBox(this);
  BuildSide(OS_SOURCE, 6);
  BuildSide(OS_TARGET, 6 + kGroupWidth + 4);

  decimalsLabel_ = new QLabel(this);
  decimalsLabel_->setObjectName(QStringLiteral("decimalsLabel"));
  decimalsLabel_->setGeometry(du.Rect(6, 296, 70, 8));
  decimals_ = new QSpinBox(this);
  decimals_->setObjectName(QStringLiteral("decimals"));
  decimals_->setRange(0, 100);
  decimals_->setGeometry(du.Rect(78, 294, 40, 14));
  connect(decimals_, &QSpinBox::textChanged, this,
          [this](const QString& text) { COptionsLogic::SetDecimalsText(state_, Cp(text)); });

  geoidGroup_->setObjectName(QStringLiteral("geoidGroup"));
  geoidGroup_->setGeometry(du.Rect(140, 288, 246, 30));
  geoidPath_ = new QLineEdit(this);
  geoidPath_->setObjectName(QStringLiteral("geoidPath"));
  geoidPath_->setGeometry(du.Rect(148, 300, 200, 12));
  connect(geoidPath_, &QLineEdit::textEdited, this,
          [this](const QString& text) { COptionsLogic::SetGeoidPath(state_, text.toStdString()); });
  geoidButton_ = new QPushButton(QStringLiteral("..."), this);
  geoidButton_->setObjectName(QStringLiteral("geoidButton"));
  geoidButton_->setGeometry(du.Rect(352, 299, 26, 14));
  connect(geoidButton_, &QPushButton::clicked, this, &COptions::OnGeoidButton);

  ok_ = new QPushButton(this);
  ok_->setObjectName(QStringLiteral("ok"));
  ok_->setGeometry(du.Rect(276, 324, 52, 14));
  connect(ok_, &QPushButton::clicked, this, &COptions::OnOK);
  cancel_ = new QPushButton(this);
  cancel_->setObjectName(QStringLiteral("cancel"));
  cancel_->setGeometry(du.Rect(334, 324, 52, 14));
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  // No default button: Enter closes nothing.
  for (QPushButton* b : findChildren<QPushButton*>()) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }
}

COptions::~COptions() = default;

void COptions::BuildSide(int side, int left) {
  const CDialogUnits du(font());
  SideWidgets& w = side_[side];
  const QString prefix = side == OS_SOURCE ? QStringLiteral("source") : QStringLiteral("target");
  auto named = [&](QWidget* widget, const char* name) {
    widget->setObjectName(prefix + QLatin1String(name));
    return widget;
  };
  const int x = left + 6, width = kGroupWidth - 12;
  w.group->setObjectName(prefix + QStringLiteral("Group"));
  w.group->setGeometry(du.Rect(left, 7, kGroupWidth, 277));
  w.typeGroup = new QGroupBox(this);
  named(w.typeGroup, "TypeGroup")->setGeometry(du.Rect(x, 61, width, 56));
  w.widthGroup = new QGroupBox(this);
  named(w.widthGroup, "WidthGroup")->setGeometry(du.Rect(x, 121, width, 26));

  w.systemLabel = new QLabel(this);
  named(w.systemLabel, "SystemLabel")->setGeometry(du.Rect(x, 19, width, 8));
  w.system = new QComboBox(this);
  named(w.system, "System")->setGeometry(du.Rect(x, 28, width, 14));
  w.ellipsoidLabel = new QLabel(this);
  named(w.ellipsoidLabel, "EllipsoidLabel")->setGeometry(du.Rect(x, 47, 50, 8));
  w.ellipsoid = new QLineEdit(this);
  named(w.ellipsoid, "Ellipsoid")->setGeometry(du.Rect(x + 52, 45, width - 52, 12));
  w.ellipsoid->setEnabled(false);
  for (int k = 0; k < 4; ++k) {
    w.type[k] = new QRadioButton(this);
    w.type[k]->setAutoExclusive(false);
    named(w.type[k], "Type")->setGeometry(du.Rect(x + 8, 72 + 11 * k, width - 16, 10));
    w.type[k]->setObjectName(w.type[k]->objectName() + QString::number(k));
    connect(w.type[k], &QRadioButton::clicked, this, [this, side, k] {
      COptionsLogic::ClickCoordType(state_, side, k);
      Mirror();
    });
  }
  for (int k = 0; k < 2; ++k) {
    w.width[k] = new QRadioButton(this);
    w.width[k]->setAutoExclusive(false);
    named(w.width[k], "Width")->setGeometry(du.Rect(x + 8 + 84 * k, 132, 80, 10));
    w.width[k]->setObjectName(w.width[k]->objectName() + QString::number(k));
    connect(w.width[k], &QRadioButton::clicked, this, [this, side, k] {
      COptionsLogic::ClickZoneWidth(state_, side, k);
      Mirror();
    });
  }
  w.zoneLabel = new QLabel(this);
  named(w.zoneLabel, "ZoneLabel")->setGeometry(du.Rect(x, 152, width, 8));
  w.zone = new QComboBox(this);
  w.zone->setEditable(true);
  w.zone->setInsertPolicy(QComboBox::NoInsert);
  w.zone->setCompleter(nullptr);
  named(w.zone, "Zone")->setGeometry(du.Rect(x, 161, width, 14));
  w.zone->installEventFilter(this);
  w.zone->lineEdit()->installEventFilter(this);
  w.heightLabel = new QLabel(this);
  named(w.heightLabel, "HeightLabel")->setGeometry(du.Rect(x, 179, width, 8));
  w.height = new QComboBox(this);
  named(w.height, "Height")->setGeometry(du.Rect(x, 188, width, 14));
  w.angleLabel = new QLabel(this);
  named(w.angleLabel, "AngleLabel")->setGeometry(du.Rect(x, 206, width, 8));
  w.angle = new QComboBox(this);
  named(w.angle, "Angle")->setGeometry(du.Rect(x, 215, width, 14));
  w.hemisphereLabel = new QLabel(this);
  named(w.hemisphereLabel, "HemisphereLabel")->setGeometry(du.Rect(x, 237, 70, 8));
  w.hemisphere = new QComboBox(this);
  named(w.hemisphere, "Hemisphere")->setGeometry(du.Rect(x + 72, 235, width - 72, 14));
  for (int a = 0; a < 2; ++a) {
    w.offsetLabel[a] = new QLabel(this);
    named(w.offsetLabel[a], a == 0 ? "OffsetXLabel" : "OffsetYLabel")->setGeometry(du.Rect(x, 255 + 15 * a, 70, 8));
    w.offset[a] = new QLineEdit(this);
    named(w.offset[a], a == 0 ? "OffsetX" : "OffsetY")->setGeometry(du.Rect(x + 72, 253 + 15 * a, width - 72, 12));
    connect(w.offset[a], &QLineEdit::textEdited, this,
            [this, side, a](const QString& text) { COptionsLogic::SetOffsetText(state_, side, a, Cp(text)); });
  }

  connect(w.system, &QComboBox::currentIndexChanged, this, [this, side](int index) {
    COptionsLogic::SelectSystem(state_, side, index);
    Mirror();
  });
  connect(w.height, &QComboBox::currentIndexChanged, this, [this, side](int index) {
    COptionsLogic::SelectHeight(state_, side, index);
    Mirror();
  });
  connect(w.angle, &QComboBox::currentIndexChanged, this,
          [this, side](int index) { COptionsLogic::SelectAngleFormat(state_, side, index); });
  connect(w.hemisphere, &QComboBox::currentIndexChanged, this,
          [this, side](int index) { COptionsLogic::SelectHemisphere(state_, side, index); });
  connect(w.zone, &QComboBox::activated, this, [this, side](int index) {
    COptionsLogic::SelectZone(state_, side, index);
    Mirror();
  });
  connect(w.zone->lineEdit(), &QLineEdit::textEdited, this, [this, side](const QString& text) {
    COptionsLogic::EditZoneText(state_, side, Cp(text));
    Mirror();
  });
}

void COptions::Load(const TransformSettings& settings) { state_ = COptionsLogic::Load(settings); }

void COptions::Store(TransformSettings& settings) const { COptionsLogic::Store(state_, settings); }

void COptions::OnInitDialog() {
  COptionsLogic::Open(state_);
  const int en = state_.English;
  setWindowTitle(Q(state_.Title));
  for (int side = 0; side < 2; ++side) {
    SideWidgets& w = side_[side];
    w.group->setTitle(Q(side == OS_SOURCE ? TextId::OptSourceGroup : TextId::OptTargetGroup, en));
    w.systemLabel->setText(Q(TextId::OptSystemLabel, en));
    w.ellipsoidLabel->setText(Q(TextId::OptEllipsoidLabel, en));
    w.typeGroup->setTitle(Q(TextId::OptCoordTypeGroup, en));
    w.widthGroup->setTitle(Q(TextId::OptZoneWidthGroup, en));
    w.heightLabel->setText(Q(TextId::OptHeightLabel, en));
    w.angleLabel->setText(Q(TextId::OptAngleFormatLabel, en));
    w.hemisphereLabel->setText(Q(TextId::OptHemisphereLabel, en));
    w.offsetLabel[0]->setText(Q(TextId::OptOffsetXLabel, en));
    w.offsetLabel[1]->setText(Q(TextId::OptOffsetYLabel, en));
  }
  decimalsLabel_->setText(Q(TextId::OptDecimalsLabel, en));
  geoidGroup_->setTitle(Q(TextId::OptGeoidGroup, en));
  ok_->setText(Q(TextId::Ok, en));
  cancel_->setText(Q(TextId::Cancel, en));
  {
    const QSignalBlocker block(decimals_);
    decimals_->setValue(state_.Decimals);
  }
  COptionsLogic::SetDecimalsText(state_, Cp(decimals_->text()));
  if (COptionsLogic::IsCompact(state_.Mask)) ApplyCompactLayout();
  Mirror();
}

void COptions::ApplyCompactLayout() {
  if (compacted_) return;
  compacted_ = true;
  const QRect group = side_[OS_SOURCE].group->geometry();
  const QRect angle = side_[OS_SOURCE].angle->geometry();
  const int u = COptionsLogic::CompactShrink(group.y() + group.height(), angle.y() + angle.height());
  for (SideWidgets& w : side_) w.group->resize(w.group->width(), w.group->height() - u);
  for (QWidget* moved :
       std::initializer_list<QWidget*>{decimalsLabel_, decimals_, geoidGroup_, geoidPath_, geoidButton_, ok_, cancel_})
    moved->move(moved->x(), moved->y() - u);
  setFixedSize(width(), height() - u);
}

void COptions::Mirror() {
  const OptionsDialogState& st = state_;
  for (int side = 0; side < 2; ++side) {
    SideWidgets& w = side_[side];
    const OptionsSideState& s = st.Side[side];
    MirrorList(w.system, s.System);
    SetTextIfChanged(w.ellipsoid, Q(s.Ellipsoid));
    for (int k = 0; k < 4; ++k) MirrorRadio(w.type[k], s.Type[k], true);
    for (int k = 0; k < 2; ++k) MirrorRadio(w.width[k], s.Width[k], true);
    w.zoneLabel->setText(Q(s.ZoneLabel));
    w.zoneLabel->setEnabled(s.ZoneLabelEnabled);
    MirrorList(w.zone, s.Zone);
    MirrorList(w.height, s.Height);
    MirrorList(w.angle, s.Angle);
    MirrorList(w.hemisphere, s.Hemisphere);
    w.hemisphereLabel->setVisible(st.HemispheresVisible);
    w.hemisphere->setVisible(st.HemispheresVisible);
    for (int a = 0; a < 2; ++a) {
      SetTextIfChanged(w.offset[a], Q(s.OffsetText[a]));
      w.offset[a]->setEnabled(s.OffsetsEnabled);
      w.offset[a]->setVisible(st.OffsetsVisible);
      w.offsetLabel[a]->setVisible(st.OffsetsVisible);
    }
  }
  SetTextIfChanged(geoidPath_, QString::fromStdString(st.GeoidPath));
  for (QWidget* g : std::initializer_list<QWidget*>{geoidGroup_, geoidPath_, geoidButton_}) {
    g->setEnabled(st.GeoidEnabled);
    g->setVisible(st.GeoidVisible);
  }
}

void COptions::OnOK() {
  CPlainString message;
  const bool ok = COptionsLogic::Accept(state_, &message);
  Mirror();
  if (!ok) {
    CAppDialogs boxes(this);
    (dialogs_ ? *dialogs_ : boxes).ShowMessage(message, state_.Title);
    return;
  }
  accept();
}

void COptions::OnGeoidButton() {
  CAppDialogs own(this);
  const QString path =
      (dialogs_ ? *dialogs_ : own).ChooseGeoidFile(this, QString::fromStdString(state_.GeoidPath), state_.English);
  if (path.isEmpty()) return;
  COptionsLogic::SetGeoidPath(state_, path.toStdString());
  Mirror();
}

void COptions::keyPressEvent(QKeyEvent* event) {
  // Enter alone does nothing; Escape cancels as in every dialog.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool COptions::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    const auto* focus = static_cast<QFocusEvent*>(event);
    for (int side = 0; side < 2; ++side) {
      QComboBox* zone = side_[side].zone;
      if (watched != zone && watched != zone->lineEdit()) continue;
      QWidget* now = QApplication::focusWidget();
      if (focus->reason() == Qt::PopupFocusReason || now == zone || now == zone->lineEdit()) break;
      COptionsLogic::LeaveZone(state_, side);
      Mirror();
      break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

bool RunOptionsDialog(TransformSettings& settings, CAppDialogs* dialogs) {
  COptions dialog(nullptr);
  dialog.SetDialogs(dialogs);
  dialog.Load(settings);
  dialog.OnInitDialog();
  const int result = dialogs ? dialogs->RunOptions(dialog) : dialog.exec();
  if (result != QDialog::Accepted) return false;
  dialog.Store(settings);
  return true;
}
