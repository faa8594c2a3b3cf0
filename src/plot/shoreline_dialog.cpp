#include "plot/shoreline_dialog.h"

#include "platform/error_report.h"
#include "platform/settings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelpo::plot {
namespace {

QString resolutionCaption(ShorelineResolution r)
{
    switch (r) {
    case ShorelineResolution::Crude:
        return QStringLiteral("Crude (about 25 km)");
    case ShorelineResolution::Low:
        return QStringLiteral("Low (about 5 km)");
    case ShorelineResolution::Intermediate:
        return QStringLiteral("Intermediate (about 1 km)");
    case ShorelineResolution::High:
        return QStringLiteral("High (about 200 m)");
    case ShorelineResolution::Full:
        return QStringLiteral("Full (as surveyed)");
    }
    return {};
}

} // namespace

ShorelineDialog::ShorelineDialog(const Context &ctx, const ShorelineForm &form, QWidget *parent)
    : QDialog(parent), ctx_(ctx)
{
    setWindowTitle(kShorelineTitle);
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(QStringLiteral("Makes a coastline file of the sea shores inside a box from the GSHHG "
                                            "shorelines. Positions are degrees and minutes, as 2438.5; longitudes "
                                            "west."),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto *fields = new QFormLayout;
    const QString texts[4] = {form.north, form.south, form.west, form.east};
    const char *captions[4] = {"&North:", "&South:", "&West:", "&East:"};
    const char *names[4] = {"tbxNorth", "tbxSouth", "tbxWest", "tbxEast"};
    for (int i = 0; i < 4; ++i) {
        edges_[i] = new QLineEdit(texts[i], this);
        edges_[i]->setObjectName(QLatin1String(names[i]));
        edges_[i]->setToolTip(QStringLiteral("Degrees and minutes, as 2438.5 or 24 38.5"));
        fields->addRow(QString::fromLatin1(captions[i]), edges_[i]);
    }
    resolution_ = new QComboBox(this);
    resolution_->setObjectName(QStringLiteral("cboResolution"));
    for (ShorelineResolution r : InstalledShorelineResolutions())
        resolution_->addItem(resolutionCaption(r), int(r));
    resolution_->setCurrentIndex(std::max(0, resolution_->findData(int(form.resolution))));
    fields->addRow(QStringLiteral("&Resolution:"), resolution_);

    auto *fileRow = new QHBoxLayout;
    output_ = new QLineEdit(form.output, this);
    output_->setObjectName(QStringLiteral("tbxFile"));
    output_->setMinimumWidth(output_->fontMetrics().averageCharWidth() * 40);
    auto *browse = new QPushButton(QStringLiteral("&Browse..."), this);
    browse->setObjectName(QStringLiteral("btnBrowse"));
    browse->setAutoDefault(false);
    fileRow->addWidget(output_, 1);
    fileRow->addWidget(browse);
    auto *fileLabel = new QLabel(QStringLiteral("&File:"), this);
    fileLabel->setBuddy(output_);
    fields->addRow(fileLabel, fileRow);
    layout->addLayout(fields);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *make = buttons->addButton(QStringLiteral("&Make"), QDialogButtonBox::AcceptRole);
    make->setObjectName(QStringLiteral("btnMake"));
    make->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);

    connect(browse, &QPushButton::clicked, this, &ShorelineDialog::browse);
    connect(buttons, &QDialogButtonBox::accepted, this, &ShorelineDialog::make);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

ShorelineForm ShorelineDialog::form() const
{
    ShorelineForm f;
    f.north = edges_[0]->text();
    f.south = edges_[1]->text();
    f.west = edges_[2]->text();
    f.east = edges_[3]->text();
    f.resolution = ShorelineResolution(resolution_->currentData().toInt());
    f.output = output_->text();
    return f;
}

void ShorelineDialog::browse()
{
    const QString chosen = ctx_.prompt.saveFile(QStringLiteral("Save the CST Coast/State Outline file."),
                                                QStringLiteral("Outline File (*.cst)|*.cst|All Files (*.*)|*.*"),
                                                QFileInfo(output_->text()).absolutePath());
    if (!chosen.isEmpty())
        output_->setText(chosen);
}

void ShorelineDialog::make()
{
    const ReadForm read = ReadShorelineForm(form());
    if (!read.request) {
        ctx_.prompt.beep();
        ctx_.prompt.message(read.problem, kShorelineTitle, Prompt::Icon::Information);
        return;
    }
    setEnabled(false);
    const CoastlineOutcome outcome = MakeCoastline(ctx_, *read.request);
    setEnabled(true);
    if (outcome == CoastlineOutcome::Written) {
        written_ = read.request->output;
        accept();
    }
}

QString OfferCoastlineFromShorelines(const Context &ctx, QWidget *parent, const std::optional<ShorelineBox> &view)
{
    if (InstalledShorelineResolutions().empty()) {
        ctx.prompt.beep();
        ctx.prompt.message(QStringLiteral("No GSHHG shorelines are installed (Debian packages gmt-gshhg-low, "
                                          "gmt-gshhg-high)."),
                           kShorelineTitle, Prompt::Icon::Information);
        return {};
    }
    ShorelineBox box = view.value_or(DefaultCoastlineBox());
    // A view reaching past what a coastline file holds is cut to it.
    box.north = std::min(box.north, 90.0);
    box.south = std::max(box.south, 0.0);
    box.west = std::min(box.west, 180.0);
    box.east = std::max(box.east, 0.0);
    ShorelineDialog dialog(ctx, FormForBox(box), parent);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QString path = QFileInfo(dialog.writtenFile()).absoluteFilePath();
    try {
        SaveICoast(path);
    } catch (const Error &e) {
        reportError(ctx.prompt, e);
    }
    return path;
}

} // namespace kelpo::plot
