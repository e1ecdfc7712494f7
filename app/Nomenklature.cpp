#include "app/Nomenklature.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/DialogLayout.h"
#include "app/DialogText.h"
#include "app/DialogUnits.h"
#include "controls/DialogResult.h"
#include "engine/Types.h"
#include "engine/Vocabulary.h"
#include "session/SmallDialogs.h"

CNomenklature::CNomenklature(QWidget* parent) : QDialog(parent) {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  const CDialogUnits du(font());

  group_ = new QGroupBox(this);
  group_->setObjectName(QStringLiteral("coordinatesGroup"));
  xLabel_ = new QLabel(QStringLiteral("X"), group_);
  yLabel_ = new QLabel(QStringLiteral("Y"), group_);
  x_ = new QLineEdit(group_);
  x_->setObjectName(QStringLiteral("xEdit"));
  y_ = new QLineEdit(group_);
  y_->setObjectName(QStringLiteral("yEdit"));
  x_->setMinimumWidth(du.X(120));
  auto* coords = new QGridLayout(group_);
  coords->addWidget(xLabel_, 0, 0);
  coords->addWidget(x_, 0, 1);
  coords->addWidget(yLabel_, 1, 0);
  coords->addWidget(y_, 1, 1);

  scaleLabel_ = new QLabel(this);
  scaleLabel_->setObjectName(QStringLiteral("scaleLabel"));
  formatLabel_ = new QLabel(this);
  formatLabel_->setObjectName(QStringLiteral("formatLabel"));
  scale_ = new QComboBox(this);
  scale_->setObjectName(QStringLiteral("scaleList"));
  format_ = new QComboBox(this);
  format_->setObjectName(QStringLiteral("formatList"));
  auto* lists = new QGridLayout;
  lists->addWidget(scaleLabel_, 0, 0);
  lists->addWidget(scale_, 0, 1);
  lists->addWidget(formatLabel_, 1, 0);
  lists->addWidget(format_, 1, 1);
  lists->setColumnStretch(1, 1);

  tile_ = new QPushButton(this);
  tile_->setObjectName(QStringLiteral("tileButton"));
  tile_->setMinimumHeight(du.Y(14));
  result_ = new QLineEdit(this);
  result_->setObjectName(QStringLiteral("resultEdit"));
  result_->setReadOnly(true);
  auto* sheet = new QHBoxLayout;
  sheet->addWidget(tile_);
  sheet->addWidget(result_, 1);

  ok_ = new QPushButton(this);
  ok_->setObjectName(QStringLiteral("ok"));
  SetButtonSize(ok_, du);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(tile_, &QPushButton::clicked, this, &CNomenklature::OnTileNumber);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);

  auto* layout = NewDialogColumn(this, du);
  layout->setSpacing(du.Y(6));
  layout->addWidget(group_);
  layout->addLayout(lists);
  layout->addLayout(sheet);
  layout->addStretch(1);
  layout->addLayout(buttons);
  setMinimumSize(du.X(209), du.Y(150));
}

void CNomenklature::OnInitDialog() {
  setWindowTitle(DlgText(kx::TextId::DlgNomCaption, m_language));
  group_->setTitle(DlgText(kx::TextId::DlgNomCoordinates, m_language));
  scaleLabel_->setText(DlgText(kx::TextId::DlgNomScale, m_language));
  formatLabel_->setText(DlgText(kx::TextId::DlgNomFormat, m_language));
  tile_->setText(DlgText(kx::TextId::DlgNomButton, m_language));
  ok_->setText(DlgText(kx::TextId::Ok, m_language));

  scale_->clear();
  for (int code = MS_500; code <= MS_1000000; ++code) scale_->addItem(kx::QStringFromCp1251(MapScaleName(code)));
  scale_->setCurrentIndex(MS_10000 - MS_500);
  format_->clear();
  for (int style : {static_cast<int>(SL_UNKNOWN), 1, 2, 3})
    format_->addItem(kx::QStringFromCp1251(SheetLetteringName(style)));
  format_->setCurrentIndex(3);
  x_->setText(QStringLiteral("37.0519957"));
  y_->setText(QStringLiteral("-7.9534977"));
  result_->clear();
}

void CNomenklature::OnTileNumber() {
  NomenclatureInput point;
  point.system = m_system;
  point.coordType = m_coordType;
  point.zoneWidth = m_zoneWidth;
  point.zone = m_zone;
  point.angleFormat = m_angleFormat;
  const CPlainString sheet = NomenclatureOfTypedPoint(
      point, kx::Cp1251FromQString(scale_->currentText()), kx::Cp1251FromQString(format_->currentText()),
      kx::Cp1251FromQString(x_->text()), kx::Cp1251FromQString(y_->text()));
  result_->setText(kx::QStringFromCp1251(sheet));
}

int CNomenklature::DoModal() {
  OnInitDialog();
  return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}
