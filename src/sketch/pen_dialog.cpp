#include "sketch/pen_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelpo {

namespace {

// The picture of a fill brush, drawn sharp at any screen scale.
QIcon brushIcon(int brush)
{
    static const Qt::BrushStyle styles[] = {Qt::VerPattern,   Qt::FDiagPattern,     Qt::BDiagPattern,
                                            Qt::CrossPattern, Qt::DiagCrossPattern, Qt::SolidPattern};
    QIcon icon;
    for (int dpr : {1, 2}) {
        QPixmap pm(32 * dpr, 24 * dpr);
        pm.setDevicePixelRatio(dpr);
        pm.fill(Qt::white);
        QPainter p(&pm);
        p.fillRect(QRect(2, 2, 28, 20), QBrush(Qt::black, styles[brush - 1]));
        p.setPen(Qt::gray);
        p.drawRect(QRect(0, 0, 31, 23));
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace

PenDialog::PenDialog(int width, int style, int brush, QWidget *parent) : QDialog(parent), brush_(brush)
{
    setObjectName(QStringLiteral("GetValueFrm"));
    setWindowTitle(QStringLiteral("PEN"));
    auto *v = new QVBoxLayout(this);
    // A dialog of fixed contents: not resizable, so no frame grows a resize strip at its foot.
    v->setSizeConstraint(QLayout::SetFixedSize);

    auto *row = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Pixels:"), this);
    box_ = new QLineEdit(this);
    box_->setObjectName(QStringLiteral("GetValueBox"));
    box_->setMaxLength(2);
    box_->setFixedWidth(box_->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
    // A value outside 1 to 15, or no number, is refused as it is typed.
    box_->setValidator(new QIntValidator(1, 15, box_));
    label->setBuddy(box_);
    bar_ = new QScrollBar(Qt::Horizontal, this);
    bar_->setObjectName(QStringLiteral("GetValueBar"));
    bar_->setRange(1, 15);
    bar_->setSingleStep(1);
    bar_->setPageStep(3);
    bar_->setMinimumWidth(160);
    row->addWidget(label);
    row->addWidget(box_);
    row->addWidget(bar_, 1);
    v->addLayout(row);

    styleFrame_ = new QGroupBox(QStringLiteral("Style"), this);
    styleFrame_->setObjectName(QStringLiteral("FrmStyle"));
    styleFrame_->setToolTip(QStringLiteral("Line styles for thickness 1 only"));
    auto *sv = new QVBoxLayout(styleFrame_);
    static const char *const names[] = {"Solid line", "Dashed line", "Dotted line", "Dash-dot line",
                                        "Dash-dot-dot line"};
    for (int i = 0; i < 5; ++i) {
        styles_[size_t(i)] = new QRadioButton(QString::fromLatin1(names[i]), styleFrame_);
        styles_[size_t(i)]->setObjectName(QStringLiteral("OptStyle(%1)").arg(i));
        styles_[size_t(i)]->setToolTip(i == 0 ? QStringLiteral("Solid line") : QStringLiteral("Dashed line"));
        sv->addWidget(styles_[size_t(i)]);
    }
    styles_[size_t(std::clamp(style, 0, 4))]->setChecked(true);

    auto *brushFrame = new QGroupBox(QStringLiteral("Fill Brush"), this);
    brushFrame->setObjectName(QStringLiteral("FrmBrush"));
    auto *bg = new QGridLayout(brushFrame);
    for (int b = 1; b <= 6; ++b) {
        auto *button = new QToolButton(brushFrame);
        button->setObjectName(QStringLiteral("ImgBrush(%1)").arg(b));
        button->setCheckable(true);
        button->setAutoExclusive(true);
        button->setIcon(brushIcon(b));
        button->setIconSize(QSize(32, 24));
        button->setToolTip(b == 6 ? QStringLiteral("Solid brush") : QStringLiteral("Hatched brush"));
        connect(button, &QToolButton::clicked, this, [this, b] { chooseBrush(b); });
        brushes_[size_t(b - 1)] = button;
        bg->addWidget(button, (b - 1) / 3, (b - 1) % 3);
    }
    chooseBrush(std::clamp(brush, 1, 6));

    auto *frames = new QHBoxLayout;
    frames->addWidget(styleFrame_);
    frames->addWidget(brushFrame);
    v->addLayout(frames);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    v->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (box_->hasAcceptableInput())
            accept();
    });
    connect(bar_, &QScrollBar::valueChanged, this, &PenDialog::setValue);
    connect(box_, &QLineEdit::textEdited, this, [this](const QString &text) {
        bool ok = false;
        const int value = text.toInt(&ok);
        if (ok && value >= 1 && value <= 15)
            setValue(value);
    });
    setValue(std::clamp(width, 1, 15));
}

void PenDialog::setValue(int value)
{
    if (box_->text() != QString::number(value))
        box_->setText(QString::number(value));
    if (bar_->value() != value)
        bar_->setValue(value);
    // Line styles exist only for the thinnest pen.
    if (value != 1)
        styles_[0]->setChecked(true);
    styleFrame_->setEnabled(value == 1);
}

void PenDialog::chooseBrush(int brush)
{
    brush_ = brush;
    brushes_[size_t(brush - 1)]->setChecked(true);
}

int PenDialog::penWidth() const { return bar_->value(); }

int PenDialog::penStyle() const
{
    for (int i = 0; i < 5; ++i)
        if (styles_[size_t(i)]->isChecked())
            return i;
    return 0;
}

} // namespace kelpo
