#include "utilities/import_sites.h"

#include "book/book_file.h"
#include "jet/jet_offer.h"
#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace kelpo {
namespace {

const QString kSourceTitle = QStringLiteral("Select Source Site File");
const QString kSourceFilter = QStringLiteral("Site Files (*.mdb)|*.mdb|Upgrade DBs (*.udb)|*.udb|All Files (*.*)|*.*");
const QString kDestinationTitle = QStringLiteral("Select a Destination Site File");
const QString kDestinationFilter = QStringLiteral("Site File (*.mdb)|*.mdb|All Files (*.*)|*.*");
const QString kWrongType = QStringLiteral("Incorrect File Type");

QString templatePath() { return inFolder(programFolder(), book::kTemplateFile); }

bool endsWith(const QString &path, const char *ext) { return path.right(3).toUpper() == QLatin1String(ext); }

// The same file, also when named through a link or another spelling of the folder.
bool sameFile(const QString &a, const QString &b)
{
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

} // namespace

ImportSites::ImportSites(const Context &context)
    : convertJet([context](const QString &path) { return jet::OfferJetConversion(context, path); }),
      chooseDestination([context](const QString &title, const QString &filter, const QString &folder) {
          return context.prompt.saveFile(title, filter, folder);
      }),
      ctx_(context)
{
}

void ImportSites::refuse(const QString &text, const QString &title, Prompt::Icon icon)
{
    ctx_.prompt.beep();
    ctx_.prompt.message(text, title, icon);
}

ImportSitesResult ImportSites::run()
{
    QString source = ctx_.prompt.openFile(kSourceTitle, kSourceFilter, dataFolder());
    if (source.isEmpty() || !checkSource(source))
        return {};
    QString destination = chooseDestination(kDestinationTitle, kDestinationFilter, QFileInfo(source).path());
    bool create = false;
    if (destination.isEmpty() || !checkDestination(source, destination, create))
        return {};
    return copy(source, destination, create);
}

ImportSitesResult ImportSites::importFiles(const QString &sourcePath, const QString &destinationPath)
{
    QString source = sourcePath, destination = destinationPath;
    bool create = false;
    if (!checkSource(source) || !checkDestination(source, destination, create))
        return {};
    return copy(source, destination, create);
}

// The source ends in MDB or UDB and carries the Book title; an older Book is
// welcome (the command upgrades them), a Jet file is offered its conversion.
bool ImportSites::checkSource(QString &source)
{
    if (!endsWith(source, "MDB") && !endsWith(source, "UDB")) {
        refuse(QStringLiteral("The selected file is not a Site file."), kWrongType, Prompt::Icon::Information);
        return false;
    }
    if (IsJetDatabaseFile(source)) {
        const QString converted = convertJet ? convertJet(source) : QString();
        if (converted.isEmpty()) {
            if (!convertJet)
                refuse(book::NotABookMessage(source), QStringLiteral("Invalid File Format"), Prompt::Icon::Information);
            return false;
        }
        source = converted;
    }
    try {
        Database::RecoverUnfinishedChange(source);
    } catch (const Error &e) {
        reportError(ctx_.prompt, e, source);
        return false;
    }
    const book::BookCheck check = book::CheckBook(source);
    // A Book missing a table is still a source: the copy passes over what is not there.
    if (check.kind == book::BookCheck::Kind::Book ||
        (check.kind == book::BookCheck::Kind::Failed && check.title.trimmed() == book::kBookTitle))
        return true;
    if (check.kind == book::BookCheck::Kind::Failed && check.errorNumber != err::UnrecognizedFormat &&
        check.errorNumber != err::TableNotFound && check.errorNumber != err::ItemNotFound) {
        refuse(check.errorText, QStringLiteral("Error Code=") + QLatin1Char(' ') + QString::number(check.errorNumber),
               Prompt::Icon::Information);
        return false;
    }
    refuse(book::NotABookMessage(source), QStringLiteral("Invalid File Format"), Prompt::Icon::Information);
    return false;
}

bool ImportSites::checkDestination(const QString &source, QString &destination, bool &create)
{
    if (sameFile(source, destination)) {
        refuse(QStringLiteral(" Can't upgrade from default import file to itself. "),
               QStringLiteral("Improper File Selected"), Prompt::Icon::Critical);
        return false;
    }
    if (!endsWith(destination, "MDB")) {
        refuse(QStringLiteral("The selected file is not a site file."), kWrongType, Prompt::Icon::Information);
        return false;
    }
    create = !QFileInfo::exists(destination);
    if (create) {
        const QFileInfo folder(QFileInfo(destination).absolutePath());
        if (folder.isDir() && !folder.isWritable()) {
            refuse(
                lines({QFileInfo(destination).fileName() + QStringLiteral(" cannot be made: its folder is read-only."),
                       QStringLiteral("No sites were imported.")}),
                QStringLiteral("Cannot Write"), Prompt::Icon::Warning);
            return false;
        }
        return true;
    }
    if (IsJetDatabaseFile(destination)) {
        const QString converted = convertJet ? convertJet(destination) : QString();
        if (converted.isEmpty()) {
            if (!convertJet)
                refuse(QStringLiteral("The selected file is not a Site file."), kWrongType, Prompt::Icon::Information);
            return false;
        }
        destination = converted;
    }
    try {
        Database::RecoverUnfinishedChange(destination);
    } catch (const Error &e) {
        reportError(ctx_.prompt, e, destination);
        return false;
    }
    if (book::CheckBook(destination).kind != book::BookCheck::Kind::Book) {
        refuse(QStringLiteral("The selected file is not a Site file."), kWrongType, Prompt::Icon::Information);
        return false;
    }
    // A Book this program may not change is refused before anything is read.
    if (const QString reason = ReadOnlyBookReason(destination); !reason.isEmpty()) {
        refuse(lines({reason, QStringLiteral("No sites were imported.")}), QStringLiteral("Cannot Write"),
               Prompt::Icon::Warning);
        return false;
    }
    return true;
}

ImportSitesResult ImportSites::copy(const QString &source, const QString &destination, bool create)
{
    for (;;) {
        bool retry = false;
        ImportSitesResult result = copyOnce(source, destination, create, retry);
        if (!retry)
            return result;
    }
}

ImportSitesResult ImportSites::copyOnce(const QString &source, const QString &destination, bool create, bool &retry)
{
    ImportSitesResult result;
    result.source = source;
    result.destination = destination;
    BusyPointer busy(ctx_.prompt);
    ctx_.wait.showText(QStringLiteral("Upgrading Your Database.  Please wait, this may take a while."));
    ctx_.wait.setCancel(true, QStringLiteral("Cancel"));
    // A new destination is made from the template under a name of its own
    // beside it and takes its name only once the load is kept: a Cancel or a
    // failure leaves no half-made Book at the path the user chose.
    QString work = destination;
    try {
        if (create) {
            const QFileInfo target(destination);
            if (!target.dir().exists())
                throw Error(err::PathNotFound, QStringLiteral("Path not found: %1").arg(destination));
            QTemporaryFile file(target.dir().filePath(target.completeBaseName() + QStringLiteral(".XXXXXX.import")));
            file.setAutoRemove(false);
            if (!file.open())
                throw Error(err::PermissionDenied,
                            QStringLiteral("%1: %2").arg(file.fileTemplate(), file.errorString()));
            work = file.fileName();
            file.close();
            book::CopyFileWhole(templatePath(), work);
        }
        book::CopyResult copied;
        {
            auto from = Database::open(source, Database::Mode::ReadOnly);
            auto to = Database::open(work);
            book::CopyOptions options;
            options.allowDuplicates = ctx_.settings.allowDups;
            copied = book::CopyBookRows(ctx_, *from, *to, options);
        }
        if (create) {
            if (copied.committed)
                book::ReplaceFile(work, destination);
            else
                QFile::remove(work);
        }
        result.committed = copied.committed;
        result.cancelled = copied.cancelled;
        result.added = copied.added;
        result.logEntriesLeftBehind = copied.logsLeftBehind;
    } catch (const Error &e) {
        if (create && work != destination)
            QFile::remove(work);
        ctx_.wait.close();
        if (create && e.number() == err::FileNotFound && !QFileInfo::exists(templatePath())) {
            refuse(lines({QStringLiteral("The TEMP.TDB file could not be"),
                          QStringLiteral("located or is damaged. Restore"),
                          QStringLiteral("or re-install the software to"), QStringLiteral("correct this problem.")}),
                   QStringLiteral("Required File Needed"), Prompt::Icon::Critical);
        } else {
            // A Book that cannot be written now holds nothing of the load; Retry runs it again.
            retry = reportError(ctx_.prompt, e, destination) == ErrorResponse::Retry;
        }
        return result;
    }
    ctx_.wait.close();
    return result;
}

} // namespace kelpo
