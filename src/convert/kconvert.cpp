// kconvert: the Loran-C converter on its own, or for one site of a Book:
//   kconvert [BOOK [SITE-ID]]
// The notebook opens the same window on its own connection to the open Book.
#include "convert/converter_window.h"
#include "platform/error.h"
#include "platform/folders.h"
#include "platform/qt_prompt.h"
#include "platform/settings.h"

#include <QApplication>

#include <memory>

using namespace kelpo;
using namespace kelpo::convert;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kconvert"));
    QtPrompt prompt;
    // Drops the program name, leaving the optional BOOK path and SITE-ID.
    const QStringList args = QApplication::arguments().mid(1);
    try {
        // A false return ends the program with status 1 and no message; a thrown Error is shown
        // first.
        if (!ChooseSettingsFolder(prompt))
            return 1;
    } catch (const Error &e) {
        prompt.message(e.text(), kConverterTitle, Prompt::Icon::Critical, Prompt::Buttons::Ok);
        return 1;
    }
    // Reads loran_chains.csv from the program folder; without a table no conversion is possible,
    // so the program stops.
    const ChainTable::Read chains = ChainTable::loadShipped();
    if (!chains.table) {
        prompt.message(chains.message, kConverterTitle, Prompt::Icon::Critical, Prompt::Buttons::Ok);
        return 1;
    }
    // Declared before the controller, so it is destroyed after it; it stays null when no Book is
    // named.
    std::unique_ptr<Database> book;
    qint64 siteId = 0;
    if (!args.isEmpty()) {
        try {
            book = Database::open(args.at(0));
        } catch (const Error &e) {
            prompt.message(e.text(), kConverterTitle, Prompt::Icon::Critical, Prompt::Buttons::Ok);
            return 1;
        }
        // A SITE-ID that is not a number gives 0, which counts as no site.
        if (args.size() > 1)
            siteId = args.at(1).toLongLong();
    }
    ConverterController controller(prompt, *chains.table, book.get(), siteId);
    // A missing site only warns; the window still opens.
    if (siteId > 0 && !controller.hasSite()) {
        prompt.message(QStringLiteral("The Book has no site %1.").arg(siteId), kConverterTitle, Prompt::Icon::Warning,
                       Prompt::Buttons::Ok);
    }
    ConverterWindow window(controller);
    window.exec();
    return 0;
}
