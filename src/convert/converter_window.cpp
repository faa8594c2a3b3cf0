#include "convert/converter_window.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelpo::convert {

ConverterWindow::ConverterWindow(ConverterController &controller, QWidget *parent) : QDialog(parent), c_(controller)
{
    setObjectName(QStringLiteral("frmConvert"));
    setWindowTitle(c_.hasSite() ? kConverterTitle + QStringLiteral(" - ") + c_.siteName() : kConverterTitle);
    auto *v = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    auto edit = [&](const char *name, const QString &label, const QString &text, const QString &tip) {
        auto *e = new QLineEdit(text, this);
        e->setObjectName(QString::fromLatin1(name));
        e->setToolTip(tip);
        form->addRow(label, e);
        return e;
    };
    gri_ = edit("txtGRI", QStringLiteral("&GRI"), c_.gri, QStringLiteral("Chain and pair, such as 7980-W-X"));
    td1_ = edit("txtTD1", QStringLiteral("TD&1"), c_.td1, QStringLiteral("Microseconds"));
    td2_ = edit("txtTD2", QStringLiteral("TD&2"), c_.td2, QStringLiteral("Microseconds"));
    lat_ = edit("txtLat", QStringLiteral("L&at"), c_.lat, QStringLiteral("ddmm.mmmm N or S, such as 4415.0833 N"));
    lon_ = edit("txtLon", QStringLiteral("L&on"), c_.lon, QStringLiteral("dddmm.mmmm E or W, such as 06725.3833 W"));
    near_ = edit("txtNear", QStringLiteral("&Near"), c_.near,
                 QStringLiteral("A position near the site, to choose between two solutions: 4400 N,06700 W"));
    auto *asf = new QHBoxLayout;
    asf1_ = new QLineEdit(c_.asf1, this);
    asf1_->setObjectName(QStringLiteral("txtASF1"));
    asf2_ = new QLineEdit(c_.asf2, this);
    asf2_->setObjectName(QStringLiteral("txtASF2"));
    for (QLineEdit *e : {asf1_, asf2_}) {
        e->setPlaceholderText(QStringLiteral("0"));
        e->setToolTip(QStringLiteral("Additional secondary factor in microseconds"));
        asf->addWidget(e);
    }
    auto *remember = new QPushButton(QStringLiteral("&Remember"), this);
    remember->setObjectName(QStringLiteral("btnRememberASF"));
    remember->setToolTip(QStringLiteral("Remember these ASF for the pair: every conversion on it uses them"));
    asf->addWidget(remember);
    // A label's mnemonic shows, and works, only with a buddy to take the focus.
    auto *asfLabel = new QLabel(QStringLiteral("A&SF"), this);
    asfLabel->setBuddy(asf1_);
    form->addRow(asfLabel, asf);
    v->addLayout(form);

    result_ = new QLabel(this);
    result_->setObjectName(QStringLiteral("lblResult"));
    result_->setWordWrap(true);
    result_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    result_->setMinimumHeight(fontMetrics().lineSpacing() * 3);
    v->addWidget(result_);

    auto *buttons = new QDialogButtonBox(this);
    auto *toPosition = buttons->addButton(QStringLiteral("TDs to &Lat/Lon"), QDialogButtonBox::ActionRole);
    toPosition->setObjectName(QStringLiteral("btnToLatLon"));
    auto *toTds = buttons->addButton(QStringLiteral("Lat/Lon to &TDs"), QDialogButtonBox::ActionRole);
    toTds->setObjectName(QStringLiteral("btnToTDs"));
    save_ = buttons->addButton(QStringLiteral("Store in &Site"), QDialogButtonBox::ActionRole);
    save_->setObjectName(QStringLiteral("btnStore"));
    save_->setVisible(c_.hasSite());
    save_->setEnabled(false);
    auto *close = buttons->addButton(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("btnClose"));
    v->addWidget(buttons);
    toPosition->setDefault(true);

    connect(toPosition, &QPushButton::clicked, this, [this] {
        take();
        showResult(c_.toPosition());
    });
    connect(toTds, &QPushButton::clicked, this, [this] {
        take();
        showResult(c_.toTds());
    });
    connect(save_, &QPushButton::clicked, this, [this] {
        take();
        showResult(c_.saveToSite());
        save_->setEnabled(false);
    });
    connect(remember, &QPushButton::clicked, this, [this] {
        take();
        showResult(c_.saveAsf());
    });
    connect(gri_, &QLineEdit::editingFinished, this, [this] {
        // Another pair brings its own remembered factors.
        if (c_.gri != gri_->text()) {
            c_.gri = gri_->text();
            c_.loadAsf();
            asf1_->setText(c_.asf1);
            asf2_->setText(c_.asf2);
        }
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    const int em = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    setMinimumWidth(em * 32);
}

// The GRI box reports leaving it while the window's children go: no longer ours to hear.
ConverterWindow::~ConverterWindow() { gri_->disconnect(this); }

void ConverterWindow::take()
{
    c_.gri = gri_->text();
    c_.td1 = td1_->text();
    c_.td2 = td2_->text();
    c_.lat = lat_->text();
    c_.lon = lon_->text();
    c_.near = near_->text();
    c_.asf1 = asf1_->text();
    c_.asf2 = asf2_->text();
}

void ConverterWindow::showResult(bool ok)
{
    td1_->setText(c_.td1);
    td2_->setText(c_.td2);
    lat_->setText(c_.lat);
    lon_->setText(c_.lon);
    result_->setText(c_.result);
    result_->setStyleSheet(ok ? QString() : QStringLiteral("color: #A01010;"));
    save_->setEnabled(c_.canSave());
}

} // namespace kelpo::convert
