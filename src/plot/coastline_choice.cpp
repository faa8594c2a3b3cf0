#include "plot/coastline_choice.h"

#include "platform/error.h"
#include "platform/settings.h"
#include "plot/plot_controller.h"
#include "plot/shoreline_dialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelpo::plot {

CoastlineChoiceDialog::CoastlineChoiceDialog(const QString &current, bool forView, bool offerNone, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCoastline"));
    setWindowTitle(kCoastlineFilesTitle);
    auto *layout = new QVBoxLayout(this);
    QString text = current.isEmpty()
                       ? QStringLiteral("No coastline file is set.")
                       : QStringLiteral("The coastline file is %1.").arg(QDir::toNativeSeparators(current));
    text += QLatin1Char('\n') + (forView ? QStringLiteral("Choose one, or make one for the chart's view from the "
                                                          "shorelines installed with the system.")
                                         : QStringLiteral("The plotting tool's Coast button draws it."));
    auto *label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("lblCoastline"));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label);

    auto *buttons = new QDialogButtonBox(Qt::Vertical, this);
    auto add = [&](const char *name, const QString &caption, CoastlineChoice choice) {
        QPushButton *b = buttons->addButton(caption, QDialogButtonBox::ActionRole);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, [this, choice] {
            choice_ = choice;
            accept();
        });
        return b;
    };
    QPushButton *choose = add("btnChooseFile", QStringLiteral("&Choose a File…"), CoastlineChoice::ChooseFile);
    QPushButton *make =
        add("btnMakeCoastline", QStringLiteral("&Make One from the Shorelines…"), CoastlineChoice::MakeFromShorelines);
    if (InstalledShorelineResolutions().empty()) {
        make->setEnabled(false);
        make->setToolTip(QStringLiteral("No GSHHG shorelines are installed (Debian packages gmt-gshhg-low, "
                                        "gmt-gshhg-high)."));
    }
    if (offerNone && !current.isEmpty())
        add("btnNoCoastline", QStringLiteral("&No Coastline"), CoastlineChoice::NoCoastline);
    QPushButton *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    choose->setDefault(true);
    layout->addWidget(buttons);
    setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 28);
}

namespace {

CoastlineChoice ask(QWidget *parent, const QString &current, bool forView)
{
    CoastlineChoiceDialog dialog(current, forView, !forView, parent);
    return dialog.exec() == QDialog::Accepted ? dialog.choice() : CoastlineChoice::Cancel;
}

void told(const Context &ctx, const QString &text)
{
    ctx.prompt.message(text, kCoastlineFilesTitle, Prompt::Icon::Information);
}

} // namespace

void CoastlineFiles(const Context &ctx, QWidget *parent)
{
    const QString current = ReadICoast();
    switch (ask(parent, current, false)) {
    case CoastlineChoice::Cancel:
        return;
    case CoastlineChoice::ChooseFile:
        if (const QString path = ChooseCoastlineFile(ctx); !path.isEmpty())
            told(ctx,
                 QStringLiteral("The plotting tool's coastline file is now %1.").arg(QDir::toNativeSeparators(path)));
        return;
    case CoastlineChoice::MakeFromShorelines:
        // The window tells what it wrote; the file becomes the coastline file.
        OfferCoastlineFromShorelines(ctx, parent);
        return;
    case CoastlineChoice::NoCoastline:
        SaveICoast(QString());
        told(ctx, QStringLiteral("No coastline file is set now: the plotting tool draws no coastline until one is "
                                 "chosen."));
        return;
    }
}

QString CoastlineForView(const Context &ctx, QWidget *parent, const ShorelineBox &view)
{
    switch (ask(parent, ReadICoast(), true)) {
    case CoastlineChoice::ChooseFile:
        return CoastlinePath(ctx); // none is set: "Select a CST Coast/State Outline file."
    case CoastlineChoice::MakeFromShorelines:
        return OfferCoastlineFromShorelines(ctx, parent, view);
    case CoastlineChoice::Cancel:
    case CoastlineChoice::NoCoastline:
        break;
    }
    return {};
}

} // namespace kelpo::plot
