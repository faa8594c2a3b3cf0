#include "jet/jet_offer.h"

#include "book/book_file.h"
#include "jet/book_conversion.h"
#include "jet/jet_file.h"
#include "platform/folders.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

namespace kelpo::jet {
namespace {

const QString kInvalid = QStringLiteral("Invalid File Format");

bool taken(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

} // namespace

QString ConvertedBookPath(const QString &jetPath)
{
    const QFileInfo old(jetPath);
    const QString base = old.dir().filePath(old.completeBaseName() + QStringLiteral("-converted"));
    QString path = base + QStringLiteral(".MDB");
    for (int n = 2; taken(path); ++n)
        path = base + QStringLiteral("-%1.MDB").arg(n);
    return path;
}

QString OfferJetConversion(const Context &ctx, const QString &jetPath, bool ask)
{
    Prompt &prompt = ctx.prompt;
    std::unique_ptr<JetFile> file;
    SourceBookCheck check;
    try {
        BusyPointer busy(prompt);
        file = JetFile::open(jetPath);
        check = CheckSourceBook(*file);
    } catch (const Error &e) {
        prompt.beep();
        prompt.message(
            lines({QStringLiteral("The file ") + jetPath, QStringLiteral("is in the old Jet (.MDB) database format"),
                   QStringLiteral("but cannot be read: it may be damaged."), e.text(),
                   QStringLiteral("The file was not changed.")}),
            kInvalid, Prompt::Icon::Warning);
        return {};
    }
    if (check.kind != SourceBookCheck::Kind::Book) {
        prompt.beep();
        prompt.message(book::NotABookMessage(jetPath), kInvalid, Prompt::Icon::Information);
        return {};
    }
    const QString newPath = ConvertedBookPath(jetPath);
    if (ask) {
        prompt.beep();
        const auto answer = prompt.message(
            lines({QStringLiteral("The file ") + jetPath, QStringLiteral("is a Book in the old Jet (.MDB) format."),
                   QStringLiteral("Convert it into a new Book"), newPath + QStringLiteral(" ?"),
                   QStringLiteral("The old file is kept as it is.")}),
            QStringLiteral("Convert Old Book"), Prompt::Icon::Question, Prompt::Buttons::YesNo);
        if (answer != Prompt::Answer::Yes)
            return {};
    }
    ConversionResult result;
    {
        BusyPointer busy(prompt);
        ctx.wait.showText(QStringLiteral("Converting the old Book. Please wait, this may take a while."));
        ctx.wait.setCancel(true, QStringLiteral("Cancel"));
        try {
            result = ConvertToBook(ctx, *file, inFolder(programFolder(), book::kTemplateFile), newPath);
        } catch (const Error &e) {
            ctx.wait.close();
            prompt.beep();
            prompt.message(lines({QStringLiteral("The old Book ") + jetPath, QStringLiteral("could not be converted:"),
                                  e.text(), QStringLiteral("The old file was not changed.")}),
                           QStringLiteral("Error Code=") + QLatin1Char(' ') + QString::number(e.number()),
                           Prompt::Icon::Warning);
            return {};
        }
        ctx.wait.close();
    }
    return result.converted ? newPath : QString();
}

} // namespace kelpo::jet
