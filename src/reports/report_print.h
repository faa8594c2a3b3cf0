#pragma once

#include "platform/context.h"
#include "reports/reports.h"

#include <functional>

class QPrinter;
class QPrintPreviewDialog;
class QWidget;

namespace kelpo {

// A command of File > Print: reads the report (the wait window shows its
// progress and its Cancel stops it, nothing printed), then shows it in the
// print preview. From there "Print…" opens the platform's print dialog (one
// copy preset, no printing to a file, no page ranges) and prints each copy as
// its own job; "Save as PDF…" keeps it as a PDF file. The printer is the one
// Printer Setup chose; the report sets its own orientation on it.
class ReportPrintFlow {
  public:
    ReportPrintFlow(const Context &ctx, Database &db, QString bookPath, QPrinter &printer, QWidget *parent);
    void run(const ReportRequest &request);
    // A printout its caller lays out (a sketch, a chart, a chart with the
    // tab's sites): the same preview, print and PDF as the reports. own gives
    // its orientation and margins on the paper of Printer Setup; build lays it
    // out for the paper it is given (again when the paper is changed in the
    // preview) and may throw Error.
    void runPrintout(const QString &jobName, const QPageLayout &own,
                     std::function<ReportModel(const QPageLayout &)> build);

    // Tests: called with the preview dialog as it opens.
    static std::function<void(QPrintPreviewDialog &)> &previewOpened();

    // Prints the report read last on the printer, copies as separate jobs:
    // false when it did not reach the printer whole (the job is aborted and
    // the user told).
    bool printCopies(int copies);
    // Writes the report read last as a PDF file.
    bool savePdf(const QString &path);

  private:
    bool build(const QPageLayout &layout);
    void preparePrinter(const QPageLayout &own, const QString &jobName);
    void preview();
    void errorMessage(const Error &e);
    void printFromPreview(QPrintPreviewDialog &preview);
    void savePdfFromPreview();

    Context ctx_;
    Database &db_;
    QString bookPath_;
    QPrinter &printer_;
    QWidget *parent_;
    std::function<ReportModel(const QPageLayout &)> builder_;
    ReportModel model_;
    bool built_ = false;
};

} // namespace kelpo
