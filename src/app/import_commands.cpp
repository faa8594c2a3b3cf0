// Utilities > Import Sites, and the conversion of old Books in the Jet format
// that File > Open and Import Sites offer. Import Sites closes the open Book
// first (the command works on Book files, the open one among them); no Book is
// open afterwards.
#include "app/main_window.h"

#include "book/book_session.h"
#include "jet/jet_offer.h"
#include "utilities/import_sites.h"

#include "platform/qt_prompt.h"

#include <QAction>
#include <QFileDialog>

namespace kelpo {

void MainWindow::wireImportCommands()
{
    session_.setConvertJet([this](const QString &path) { return jet::OfferJetConversion(ctx_, path); });
    connect(item(QStringLiteral("mnu_Utilities_Import")), &QAction::triggered, this, [this] {
        if (session_.isOpen()) {
            session_.FileClose();
            if (session_.isOpen()) // the user stayed on a changed site page
                return;
        }
        ImportSites import(ctx_);
        // The destination may be a Book that exists: it is imported into, so
        // the dialog does not ask about replacing it.
        import.chooseDestination = [this](const QString &title, const QString &filter, const QString &folder) {
            return QFileDialog::getSaveFileName(this, title, folder, QtFileFilter(filter), nullptr,
                                                QFileDialog::DontConfirmOverwrite)
                .trimmed();
        };
        import.run();
});
}

} // namespace kelpo
