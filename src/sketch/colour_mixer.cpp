#include "sketch/colour_mixer.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace kelpo {

ColourMixer::ColourMixer(const QColor &start, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRGB"));
    setWindowTitle(QStringLiteral("Custom Colors"));
    auto *grid = new QGridLayout(this);
    // A dialog of fixed contents: not resizable, so no frame grows a resize strip at its foot.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    static const char *const names[] = {"Red", "Green", "Blue"};
    const int values[] = {start.red(), start.green(), start.blue()};
    for (int i = 0; i < 3; ++i) {
        auto *slider = new QSlider(Qt::Vertical, this);
        slider->setObjectName(QStringLiteral("vscrColors(%1)").arg(i));
        slider->setRange(0, 255);
        slider->setPageStep(16);
        slider->setValue(values[i]);
        slider->setMinimumHeight(160);
        slider->setToolTip(QStringLiteral("Slide to set %1").arg(QLatin1String(names[i])));
        connect(slider, &QSlider::valueChanged, this, &ColourMixer::showColour);
        sliders_[size_t(i)] = slider;
        grid->addWidget(new QLabel(QLatin1String(names[i]).left(1), this), 0, i, Qt::AlignHCenter);
        grid->addWidget(slider, 1, i, Qt::AlignHCenter);
    }
    picColor_ = new QFrame(this);
    picColor_->setObjectName(QStringLiteral("picColor"));
    picColor_->setFrameShape(QFrame::Box);
    picColor_->setMinimumSize(80, 80);
    picColor_->setAutoFillBackground(true);
    auto *side = new QVBoxLayout;
    side->addWidget(picColor_, 1);
    fore_ = new QRadioButton(QStringLiteral("Forecolor"), this);
    fore_->setObjectName(QStringLiteral("OptColor(0)"));
    auto *back = new QRadioButton(QStringLiteral("Backcolor"), this);
    back->setObjectName(QStringLiteral("OptColor(1)"));
    fore_->setChecked(true);
    side->addWidget(fore_);
    side->addWidget(back);
    grid->addLayout(side, 0, 3, 2, 1);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->addWidget(buttons, 2, 0, 1, 4);
    showColour();
}

QColor ColourMixer::colour() const { return QColor(sliders_[0]->value(), sliders_[1]->value(), sliders_[2]->value()); }

bool ColourMixer::forecolor() const { return fore_->isChecked(); }

void ColourMixer::showColour()
{
    QPalette pal = picColor_->palette();
    pal.setColor(QPalette::Window, colour());
    picColor_->setPalette(pal);
}

} // namespace kelpo
