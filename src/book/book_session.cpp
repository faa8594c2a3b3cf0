#include "book/book_session.h"

#include "book/book_copy.h"
#include "book/book_file.h"
#include "book/position_index.h"
#include "platform/file_names.h"
#include "platform/folders.h"
#include "platform/number_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace kelpo {
namespace {

using book::BookCheck;

const QString kLoading = QStringLiteral(" Loading Notebook, please wait... ");
const QString kTutorialFile = QStringLiteral("KELPOHT.HLP");

QString str(int n) { return SignedNumberText(n); }

QString notABookMessage(const QString &displayName) { return book::NotABookMessage(displayName); }

} // namespace

QString NewBookFileName(const QString &answer)
{
    QString path = answer;
    if (path.right(4).toUpper() != QLatin1String(".MDB")) {
        if (path.endsWith(QLatin1Char('.')))
            path += QStringLiteral("MDB");
        else
            path += QStringLiteral(".MDB");
    }
    return path;
}

BookSession::BookSession(const Context &context, QObject *parent) : QObject(parent), ctx_(context) {}

BookSession::~BookSession() { setBook(nullptr); }

bool BookSession::isOpen() const { return !path_.isEmpty() && database_; }

void BookSession::setBook(std::unique_ptr<Database> database) { database_ = std::move(database); }

// No Book is open and none is current.
void BookSession::forgetBook()
{
    setBook(nullptr);
    path_.clear();
}

void BookSession::CloseDatabase() { setBook(nullptr); }

void BookSession::reportOpenFailure(int number, const QString &text, const QString &displayName)
{
    Prompt &prompt = ctx_.prompt;
    prompt.beep();
    switch (number) {
    case 3028:
        prompt.message(
            lines({QStringLiteral("Access to database denied."), QStringLiteral("Security files are damaged"),
                   QStringLiteral("or missing. Try reloading the  "), QStringLiteral("software or call Technical"),
                   QStringLiteral("Support if all"), QStringLiteral("else fails.")}),
            QStringLiteral("Access to Data File Denied"), Prompt::Icon::Critical);
        break;
    case 3033:
        prompt.message(QStringLiteral("Error on Startup. Error =") + text, QStringLiteral("Error Code:") + str(number),
                       Prompt::Icon::Critical);
        break;
    case err::InvalidPath:
        prompt.message(text, QStringLiteral("Error Code") + QString::number(number), Prompt::Icon::Warning);
        break;
    default:
        prompt.message(notABookMessage(displayName), QStringLiteral("Invalid File Format"), Prompt::Icon::Warning);
        break;
    }
    setBook(nullptr);
}

bool BookSession::OpenBook(const QString &path)
{
    // A copy: the caller may pass the current Book path itself.
    const QString chosen = path;
    for (;;) {
        switch (openOnce(chosen)) {
        case Opening::Opened:
            return true;
        case Opening::Failed:
            return false;
        case Opening::Again:
            break;
        }
    }
}

BookSession::Opening BookSession::openOnce(const QString &path)
{
    Prompt &prompt = ctx_.prompt;
    const QString displayName = path;
    path_ = displayName;
    setBook(nullptr);

    try {
        // A Book whose writer was killed in the middle of a change goes back to its last committed state.
        Database::RecoverUnfinishedChange(displayName);
    } catch (const Error &e) {
        if (writeFailureOf(e.number()) == WriteFailure::ReadOnly) {
            // Only a connection that may write can roll the change back.
            prompt.beep();
            prompt.message(lines({e.text() + QLatin1Char('.'),
                                  QStringLiteral("Open it once where it may be written, or open a copy of it.")}),
                           QStringLiteral("Unfinished Change"), Prompt::Icon::Warning);
            return Opening::Failed;
        }
        return openFailed(e.number(), e.text(), displayName);
    }
    const BookCheck check = book::CheckBook(path);
    switch (check.kind) {
    case BookCheck::Kind::JetBook:
        // A Book kept in the old Jet format is converted into a new Book beside
        // it, which is then opened; the old file stays as it is.
        if (convertJet_) {
            const QString converted = convertJet_(displayName);
            if (converted.isEmpty()) {
                path_ = displayName;
                return Opening::Failed;
            }
            return OpenBook(converted) ? Opening::Opened : Opening::Failed;
        }
        prompt.beep();
        prompt.message(
            lines({QStringLiteral("The file ") + displayName, QStringLiteral("is a Book in the old Jet (.MDB)"),
                   QStringLiteral("database format, which this version"),
                   QStringLiteral("cannot open yet. The file was not changed.")}),
            QStringLiteral("Invalid File Format"), Prompt::Icon::Warning);
        return Opening::Failed;
    case BookCheck::Kind::Failed:
        return openFailed(check.errorNumber, check.errorText, displayName, check.title.trimmed() == book::kBookTitle);
    case BookCheck::Kind::NotABook:
        if (check.errorNumber != 0)
            return openFailed(check.errorNumber, check.errorText, displayName);
        prompt.beep();
        prompt.message(notABookMessage(displayName), QStringLiteral("Invalid File Format"), Prompt::Icon::Information);
        return Opening::Failed;
    case BookCheck::Kind::Book:
        break;
    }

    // A Book whose file or folder this program may not write opens read-only,
    // so that nothing typed is lost to a save that cannot happen.
    const bool writable = BookWriteAccess(path) == WriteAccess::Writable;
    try {
        setBook(Database::open(path, writable ? Database::Mode::ReadWrite : Database::Mode::ReadOnly));
        if (!check.older) // an older Book gets its copy of the positions once upgraded, at its first search
            PreparePositionIndex(*database_);
    } catch (const Error &e) {
        return openFailed(e.number(), e.text(), displayName);
    }
    if (!check.older)
        return Opening::Opened;

    // An older Book that cannot be written opens as it is.
    if (writable) {
        prompt.beep();
        const auto answer = prompt.message(
            lines({QStringLiteral("Warning, the site file is an"), QStringLiteral("older version. Do you to want"),
                   QStringLiteral("the file updated automatically?"), QStringLiteral("Note: A backup of the old file"),
                   QStringLiteral("will be placed in \\BACK directory.")}),
            QStringLiteral("Update Data File"), Prompt::Icon::Question, Prompt::Buttons::YesNo);
        if (answer == Prompt::Answer::Yes && !upgrade(displayName))
            return Opening::Failed;
    }

    ctx_.wait.showText(kLoading);
    EventPump().now();
    return Opening::Opened;
}

BookSession::Opening BookSession::openFailed(int number, const QString &text, const QString &displayName, bool titled)
{
    Prompt &prompt = ctx_.prompt;
    setBook(nullptr);
    // In use by another program, on a full or failing disk: said in plain words, Retry opens it again.
    if (const WriteFailure kind = writeFailureOf(number); kind != WriteFailure::None) {
        const WriteFailureMessage m = DescribeWriteFailure(kind, text, displayName);
        prompt.beep();
        const auto answer = prompt.message(m.text, m.title, Prompt::Icon::Warning,
                                           m.canRetry ? Prompt::Buttons::RetryCancel : Prompt::Buttons::Ok);
        return m.canRetry && answer == Prompt::Answer::Retry ? Opening::Again : Opening::Failed;
    }
    // A Book the engine finds damaged, or one with the Book's title that lacks
    // a table: the repair rescues what is left of its sites.
    const bool damaged =
        number == err::CorruptDatabase || (titled && (number == err::TableNotFound || number == err::ItemNotFound));
    if (damaged) {
        const QString name = QFileInfo(displayName).fileName();
        const QString found = lines({name + QStringLiteral(" is a Kelpo Book, but it is damaged:"), text,
                                     QStringLiteral("Utilities > Repair Book rescues its sites into a whole Book.")});
        prompt.beep();
        if (!repairBook_) {
            prompt.message(found, QStringLiteral("Damaged Book"), Prompt::Icon::Warning);
            return Opening::Failed;
        }
        if (prompt.message(found + kLineBreak + QStringLiteral("Repair it now?"), QStringLiteral("Damaged Book"),
                           Prompt::Icon::Warning, Prompt::Buttons::YesNo) != Prompt::Answer::Yes)
            return Opening::Failed;
        return repairBook_(displayName) ? Opening::Again : Opening::Failed;
    }
    reportOpenFailure(number, text, displayName);
    return Opening::Failed;
}

bool BookSession::backupBook()
{
    BusyPointer busy(ctx_.prompt);
    const QString back = inFolder(dataFolder(), book::kBackFolder);
    try {
        if (!QDir().mkpath(back))
            throw Error(err::PathNotFound, QStringLiteral("Cannot create the folder %1").arg(back));
        ctx_.wait.showText(QStringLiteral("Copying Notebook site file. Please wait, it may take a while..."));
        const QString book = path_;
        book::CopyFileWhole(book, inFolder(back, QFileInfo(book).fileName()));
        ctx_.wait.showText(QStringLiteral("Copying KELPO.INI file. Consider it done..."));
        const QString ini = settingsFilePath();
        if (QFile::exists(ini))
            book::CopyFileWhole(ini, inFolder(back, kSettingsFileName));
    } catch (const Error &e) {
        ctx_.wait.close();
        ctx_.prompt.beep();
        ctx_.prompt.message(e.text(), QStringLiteral("Error code=") + str(e.number()), Prompt::Icon::Critical);
        return false;
    }
    return true;
}

// Rebuilds an older Book in a fresh copy of the template. The old file stays
// untouched until the new one is complete; one rename then puts the new one in
// its place, so a crash at any point leaves the old Book or the new one whole,
// and the backup in "back" besides.
bool BookSession::upgrade(const QString &displayName)
{
    BusyPointer busy(ctx_.prompt);
    setBook(nullptr);
    const QString oldPath = path_;
    if (!backupBook()) {
        // Without a backup the Book is opened as it is.
        setBook(Database::open(oldPath));
        return true;
    }
    ctx_.wait.showText(QStringLiteral("Upgrading Your Database.  Please Wait, This may take a While..."));
    ctx_.wait.setCancel(true, QStringLiteral("Cancel"));
    bool committed = false;
    QString newPath;
    try {
        // The new Book is built under a name of its own beside the old one, so no
        // file of the user's is replaced, and the last rename stays in one folder.
        const QFileInfo old(oldPath);
        QTemporaryFile work(old.dir().filePath(old.completeBaseName() + QStringLiteral(".XXXXXX.upgrade")));
        work.setAutoRemove(false);
        if (!work.open())
            throw Error(err::PermissionDenied, QStringLiteral("%1: %2").arg(work.fileTemplate(), work.errorString()));
        newPath = work.fileName();
        work.close();
        book::CopyFileWhole(inFolder(programFolder(), book::kTemplateFile), newPath);
        {
            auto source = Database::open(oldPath, Database::Mode::ReadOnly);
            auto target = Database::open(newPath);
            book::CopyOptions options;
            options.upgrade = true;
            committed = book::CopyBookRows(ctx_, *source, *target, options).committed;
        }
        if (committed)
            book::ReplaceFile(newPath, oldPath);
        else
            QFile::remove(newPath);
        setBook(Database::open(oldPath));
    } catch (const Error &e) {
        if (!newPath.isEmpty())
            QFile::remove(newPath);
        ctx_.wait.close();
        reportOpenFailure(e.number(), e.text(), displayName);
        return false;
    }
    ctx_.wait.close();
    return true;
}

void BookSession::afterOpen(bool offerTutorial, bool saveLast)
{
    if (saveLast) {
        try {
            SaveLastBook(ctx_.settings, path_);
        } catch (const Error &e) {
            reportError(ctx_.prompt, e, path_);
        }
    }
    emit recentBookChanged(path_);
    emit loadNotebook();
    if (offerTutorial)
        OfferTutorial();
    emit menusChanged(true);
}

void BookSession::FileNew()
{
    if (waitActive_ || isOpen())
        return;
    Prompt &prompt = ctx_.prompt;
    const QString answer = prompt.saveFile(QStringLiteral("Enter File Name of NEW Site File"),
                                           QStringLiteral("Site Files (*.mdb)|*.mdb"), dataFolder());
    if (answer.isEmpty())
        return;
    const QString path = NewBookFileName(answer);
    // The save dialog asked about replacing the name the user typed, not the one
    // with ".MDB" added: ask before an existing Book is replaced by an empty one.
    if (path != answer && QFile::exists(path)) {
        prompt.beep();
        if (prompt.message(lines({path, QStringLiteral("already exists. Replace it with a new, empty Book?")}),
                           QStringLiteral("Replace Site File?"), Prompt::Icon::Question,
                           Prompt::Buttons::YesNo) != Prompt::Answer::Yes)
            return;
    }
    if (!leaving())
        return;
    path_ = path;

    emit unloadNotebook();
    BusyPointer busy(prompt);
    ctx_.wait.showText(kLoading);
    bool opened = false;
    try {
        book::CopyFileWhole(inFolder(programFolder(), book::kTemplateFile), path);
        opened = OpenBook(path);
        if (opened)
            afterOpen(false, true);
    } catch (const Error &e) {
        if (e.number() == err::FileNotFound) {
            prompt.beep();
            prompt.message(
                lines({QStringLiteral("The TEMP.TDB file could not be"),
                       QStringLiteral("located or is damaged. Restore"),
                       QStringLiteral("or re-install the software to"), QStringLiteral("correct this problem.")}),
                QStringLiteral("Required File Needed"), Prompt::Icon::Critical);
        } else if (e.number() != err::ObjectNoLongerSet && e.number() != err::ObjectNotSet) {
            prompt.beep();
            prompt.message(e.text(), QStringLiteral("Error code:") + str(e.number()), Prompt::Icon::Information);
        }
    }
    if (!opened) {
        // A Book that could not be made or opened is not left half open.
        forgetBook();
        emit menusChanged(false);
    }
    ctx_.wait.close();
}

void BookSession::FileOpen(const QString &folder)
{
    if (waitActive_ || isOpen())
        return;
    const QString path =
        ctx_.prompt.openFile(QStringLiteral("Select a Site file to open"),
                             QStringLiteral("Site Files (*.mdb)|*.mdb|Adress Indexs (*.ldb)|*.ldb|All Files (*.*)|*.*"),
                             folder.isEmpty() ? dataFolder() : folder);
    if (path.isEmpty())
        return;
    openChosen(path);
}

void BookSession::FileOpenPath(const QString &path)
{
    if (waitActive_ || isOpen() || path.isEmpty())
        return;
    openChosen(path);
}

void BookSession::openChosen(const QString &path)
{
    path_ = path;

    if (path.right(3).toUpper() != QLatin1String("MDB")) {
        ctx_.prompt.beep();
        ctx_.prompt.message(QStringLiteral(" ") + path + QStringLiteral(" must end with MDB"),
                            QStringLiteral("Incorrect File Type"), Prompt::Icon::Information);
        path_.clear();
    } else if (!OpenBook(path)) {
        path_.clear();
    }

    if (isOpen()) {
        ctx_.wait.showText(kLoading);
        BusyPointer busy(ctx_.prompt);
        afterOpen(true, true);
    } else {
        emit menusChanged(false);
    }
    ctx_.wait.close();
}

void BookSession::FileClose()
{
    if (!leaving())
        return;
    BusyPointer busy(ctx_.prompt);
    emit unloadNotebook();
    emit menusChanged(false);
    emit captionChanged(QStringLiteral("Loran and GPS Kelpo "));
    forgetBook();
    try {
        SaveLastBook(ctx_.settings, path_);
    } catch (const Error &) {
        // Close ignores its errors.
    }
}

bool BookSession::StartupChooseBook()
{
    BusyPointer busy(ctx_.prompt);
    const QString last = ctx_.settings.lastDB;
    bool saveLast = false;
    if (!last.isEmpty() || ctx_.settings.lastDBPresent) {
        if (last.isEmpty() || !QFileInfo(last).isFile()) {
            emit menusChanged(false);
            return true;
        }
        path_ = last;
    } else {
        const QString sample = inFolder(programFolder(), book::kSampleBook);
        if (QFile::exists(sample)) {
            path_ = sample;
        } else {
            path_ = ctx_.prompt.openFile(
                QStringLiteral("Select a Site file to open"),
                QStringLiteral("Site Files (*.mdb)|*.mdb|Adress Indexs (*.ldb)|*.ldb|All Files (*.*)|*.*"),
                dataFolder());
        }
        saveLast = true;
    }
    if (path_.isEmpty())
        return true;
    if (OpenBook(path_)) {
        if (saveLast)
            ctx_.wait.showText(kLoading);
        afterOpen(true, saveLast);
    } else {
        // A Book that failed to open is not kept as the current one.
        forgetBook();
        emit menusChanged(false);
    }
    ctx_.wait.close();
    return true;
}

bool BookSession::StartupFailed(int number, const QString &text)
{
    Prompt &prompt = ctx_.prompt;
    recordLastError(number, text);
    switch (number) {
    case err::PathNotFound:
    case err::DeviceUnavailable:
    case err::ObjectNotSet:
    case 3279:
        break;
    case err::ObjectNotFound:
        prompt.beep();
        prompt.message(text + QStringLiteral("-This does not appear to be a Kelpo Book."),
                       QStringLiteral("Error:") + str(number), Prompt::Icon::Warning);
        break;
    case err::ObjectNoLongerSet:
        prompt.beep();
        prompt.message(QStringLiteral("An error occured while opening the database file.") + kLineBreak +
                           QStringLiteral("Try running Utility-Repair on this file."),
                       QStringLiteral("Error Code:") + str(number), Prompt::Icon::Warning);
        break;
    default:
        prompt.beep();
        prompt.message(text, QStringLiteral("Error in Main Startup - ") + QString::number(number),
                       Prompt::Icon::Critical);
        return false;
    }
    // The program goes on without a Book.
    ctx_.wait.close();
    emit unloadNotebook();
    forgetBook();
    emit menusChanged(false);
    return true;
}

void BookSession::OfferTutorial()
{
    if (ctx_.settings.tutorialDontAsk || !QFile::exists(inFolder(programFolder(), kTutorialFile)))
        return;
    ctx_.prompt.beep();
    const Wait::TutorialAnswer answer =
        ctx_.wait.offerTutorial(QStringLiteral(" A very short tutorial is available for your review."),
                                QStringLiteral(" Review the tutorial now?"));
    if (answer.dontAsk) {
        ctx_.settings.tutorialDontAsk = true;
        try {
            SaveTutorialDontAsk(ctx_.settings);
        } catch (const Error &e) {
            reportError(ctx_.prompt, e, path_);
        }
    }
    if (answer.review) {
        emit showTutorial();
    } else {
        ctx_.prompt.message(QStringLiteral("Remember, you can show the tutorial") + kLineBreak +
                                QStringLiteral("at any time by pressing the F4 key."),
                            QStringLiteral("Tutorial Hot Key"), Prompt::Icon::Information);
    }
}

} // namespace kelpo
