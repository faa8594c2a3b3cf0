#include "reports/report_print.h"

#include "reports/report_render.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QToolBar>

namespace kelpo {

ReportPrintFlow::ReportPrintFlow(const Context &ctx, Database &db, QString bookPath, QPrinter &printer, QWidget *parent)
    : ctx_(ctx), db_(db), bookPath_(std::move(bookPath)), printer_(printer), parent_(parent)
{
}

std::function<void(QPrintPreviewDialog &)> &ReportPrintFlow::previewOpened()
{
    static std::function<void(QPrintPreviewDialog &)> hook;
    return hook;
}

void ReportPrintFlow::errorMessage(const Error &e)
{
    ctx_.prompt.beep();
    ctx_.prompt.message(e.text(), QStringLiteral("Error Code:") + QString::number(e.number()), Prompt::Icon::Critical);
}

bool ReportPrintFlow::build(const QPageLayout &layout)
{
    BusyPointer busy(ctx_.prompt);
    built_ = false;
    try {
        model_ = builder_(layout);
    } catch (const Error &e) {
        ctx_.wait.close();
        errorMessage(e);
        return false;
    }
    if (model_.cancelled) {
        ctx_.prompt.message(
            lines({QStringLiteral("The report was cancelled;"), QStringLiteral("nothing was printed.")}), QString(),
            Prompt::Icon::Information);
        return false;
    }
    built_ = true;
    return true;
}

void ReportPrintFlow::preparePrinter(const QPageLayout &own, const QString &jobName)
{
    // The paper of Printer Setup, turned as the printout needs it.
    QPageLayout layout = printer_.pageLayout();
    layout.setOrientation(own.orientation());
    layout.setUnits(QPageLayout::Point);
    layout.setMinimumMargins(QMarginsF());
    layout.setMargins(own.margins(QPageLayout::Point));
    printer_.setPageLayout(layout);
    printer_.setDocName(jobName);
}

void ReportPrintFlow::run(const ReportRequest &request)
{
    builder_ = [this, request](const QPageLayout &layout) {
        ReportSetup setup;
        setup.bookPath = bookPath_;
        setup.layout = layout;
        return BuildReport(db_, request, setup, ctx_.wait);
    };
    preparePrinter(DefaultLayoutFor(request.kind), ReportJobName(request));
    if (!build(printer_.pageLayout()))
        return;
    preview();
}

void ReportPrintFlow::runPrintout(const QString &jobName, const QPageLayout &own,
                                  std::function<ReportModel(const QPageLayout &)> build)
{
    builder_ = std::move(build);
    preparePrinter(own, jobName);
    if (!this->build(printer_.pageLayout()))
        return;
    preview();
}

void ReportPrintFlow::preview()
{
    if (model_.limitReached) {
        ctx_.prompt.beep();
        ctx_.prompt.message(
            lines({QStringLiteral("Site print limit of 120 sites"), QStringLiteral("reached. Try reducing number"),
                   QStringLiteral("of sites with TOC search tools.")}),
            QString(), Prompt::Icon::None);
    }
    QPrintPreviewDialog preview(&printer_, parent_);
    preview.setWindowTitle(QStringLiteral("Print Preview: ") + model_.title);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [this](QPrinter *printer) {
        // A page set up anew in the preview lays the report out again.
        if (!(printer->pageLayout() == model_.layout) && !build(printer->pageLayout()))
            return;
        RenderReport(model_, *printer);
    });
    // The preview's Print goes through the report's own print dialog and copies.
    for (QAction *a : preview.findChildren<QAction *>()) {
        if (a->text() == QPrintPreviewDialog::tr("Print")) {
            QObject::disconnect(a, &QAction::triggered, &preview, nullptr);
            a->setText(QStringLiteral("Print…"));
            QObject::connect(a, &QAction::triggered, &preview, [this, &preview] { printFromPreview(preview); });
        }
    }
    if (QToolBar *bar = preview.findChild<QToolBar *>()) {
        QAction *pdf = bar->addAction(QStringLiteral("Save as PDF…"));
        pdf->setObjectName(QStringLiteral("actSaveAsPdf"));
        pdf->setToolTip(QStringLiteral("Save the report as a PDF file"));
        pdf->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
        QObject::connect(pdf, &QAction::triggered, &preview, [this] { savePdfFromPreview(); });
        if (QWidget *button = bar->widgetForAction(pdf))
            button->setObjectName(QStringLiteral("btnSaveAsPdf"));
    }
    // As large as the program's main window allows, also when a smaller
    // window (the sketch pad) asks for the printout.
    QWidget *top = parent_ ? parent_->window() : nullptr;
    while (top && top->parentWidget())
        top = top->parentWidget()->window();
    preview.resize(top ? top->size() * 0.9 : QSize(900, 700));
    if (previewOpened())
        QMetaObject::invokeMethod(
            &preview, [&preview] { previewOpened()(preview); }, Qt::QueuedConnection);
    preview.exec();
}

void ReportPrintFlow::printFromPreview(QPrintPreviewDialog &preview)
{
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        ctx_.prompt.beep();
        ctx_.prompt.message(lines({QStringLiteral("No printer is set up on this computer."),
                                   QStringLiteral("Use Save as PDF… to keep the report as a PDF file.")}),
                            QString(), Prompt::Icon::Information);
        return;
    }
    printer_.setOutputFileName(QString());
    printer_.setCopyCount(1);
    printer_.setPrintRange(QPrinter::AllPages);
    QPrintDialog dialog(&printer_, &preview);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int copies = qMax(1, printer_.copyCount());
    printer_.setCopyCount(1);
    if (!(printer_.pageLayout() == model_.layout) && !build(printer_.pageLayout()))
        return;
    if (printCopies(copies))
        preview.accept();
}

bool ReportPrintFlow::printCopies(int copies)
{
    if (!built_)
        return false;
    BusyPointer busy(ctx_.prompt);
    const int pages = int(model_.pages.size());
    bool ok = true;
    bool cancelled = false;
    ctx_.wait.cancelToken().reset();
    ctx_.wait.showText(QStringLiteral(" Printing..."));
    ctx_.wait.setCancel(true, QStringLiteral("Cancel"));
    EventPump pump;
    for (int copy = 1; copy <= copies && ok; ++copy) {
        printer_.setDocName(copies > 1 ? QStringLiteral("%1 (%2 of %3)").arg(model_.title).arg(copy).arg(copies)
                                       : model_.title);
        const RenderOutcome outcome = RenderReport(model_, printer_, [&](int page) {
            ctx_.wait.setLine(QStringLiteral(" Printing Page %1 of %2").arg(page + 1).arg(pages));
            pump.now();
            if (ctx_.wait.cancelToken().requested()) {
                printer_.abort(); // nothing of this copy reaches the paper
                return false;
            }
            return true;
        });
        if (outcome == RenderOutcome::Cancelled) {
            cancelled = true;
            ok = false;
        } else if (outcome == RenderOutcome::Failed || printer_.printerState() == QPrinter::Error) {
            printer_.abort();
            ok = false;
        }
    }
    ctx_.wait.cancelToken().reset();
    ctx_.wait.close();
    if (cancelled) {
        ctx_.prompt.message(
            lines({QStringLiteral("Printing was cancelled;"), QStringLiteral("the report's print job was withdrawn.")}),
            QString(), Prompt::Icon::Information);
    } else if (!ok) {
        ctx_.prompt.beep();
        ctx_.prompt.message(lines({QStringLiteral("The printer did not take the report."),
                                   QStringLiteral("Check that it is set up, switched on and has paper;"),
                                   QStringLiteral("the print job was withdrawn.")}),
                            QString(), Prompt::Icon::Critical);
    }
    return ok;
}

bool ReportPrintFlow::savePdf(const QString &path)
{
    if (!built_)
        return false;
    BusyPointer busy(ctx_.prompt);
    const QString wrong = WriteReportPdf(model_, path);
    if (!wrong.isEmpty()) {
        ctx_.prompt.beep();
        ctx_.prompt.message(wrong, QString(), Prompt::Icon::Critical);
        return false;
    }
    return true;
}

void ReportPrintFlow::savePdfFromPreview()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString path = ctx_.prompt.saveFile(QStringLiteral("Save as PDF"), QStringLiteral("PDF Files (*.pdf)|*.pdf"),
                                        QDir(folder).exists() ? folder : QDir::homePath());
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".pdf");
    if (savePdf(path))
        ctx_.prompt.message(lines({QStringLiteral("The report was saved as"), path}), QString(),
                            Prompt::Icon::Information);
}

} // namespace kelpo
