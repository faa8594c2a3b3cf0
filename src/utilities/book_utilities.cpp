#include "utilities/book_utilities.h"

#include "book/book_file.h"
#include "book/book_session.h"
#include "platform/file_names.h"
#include "platform/folders.h"
#include "platform/number_text.h"
#include "utilities/book_maintenance.h"
#include "utilities/system_info.h"

#include <QFileInfo>

namespace kelpo {
namespace {

const QString kSiteDbFilter = QStringLiteral("Site DBs (*.mdb)|*.mdb|All Files (*.*)|*.*");

QString folderOf(const QString &path) { return path.isEmpty() ? dataFolder() : QFileInfo(path).absolutePath(); }

bool samePath(const QString &a, const QString &b)
{
    const QFileInfo x(a);
    const QFileInfo y(b);
    if (x.absoluteFilePath() == y.absoluteFilePath())
        return true;
    return x.exists() && y.exists() && x.canonicalFilePath() == y.canonicalFilePath();
}

} // namespace

QString SaveAsFileName(const QString &answer) { return NewBookFileName(answer); }

BookUtilities::BookUtilities(const Context &context, BookSession &session) : ctx_(context), session_(session) {}

bool BookUtilities::closeBook(QString &wasOpen)
{
    wasOpen.clear();
    if (!session_.isOpen())
        return true;
    const QString path = session_.bookPath();
    session_.FileClose();
    if (session_.isOpen())
        return false;
    wasOpen = path;
    return true;
}

void BookUtilities::reopen(const QString &path)
{
    if (!path.isEmpty() && !session_.isOpen())
        session_.FileOpenPath(path);
}

QString BookUtilities::bookToWorkOn(const QString &dialogTitle, QString &wasOpen)
{
    if (!closeBook(wasOpen))
        return {};
    if (!wasOpen.isEmpty())
        return wasOpen;
    return ctx_.prompt.openFile(dialogTitle, kSiteDbFilter, dataFolder());
}

bool BookUtilities::reportFailure(const Error &e, const QString &path)
{
    ctx_.wait.close();
    // A Book that cannot be read or written now is said in plain words, and Retry runs the step again.
    if (writeFailureOf(e.number()) != WriteFailure::None)
        return reportError(ctx_.prompt, e, path) == ErrorResponse::Retry;
    ctx_.prompt.beep();
    ctx_.prompt.message(e.text(), QStringLiteral("Error code=") + SignedNumberText(e.number()), Prompt::Icon::Critical);
    return false;
}

void BookUtilities::RepairBook()
{
    Prompt &prompt = ctx_.prompt;
    QString wasOpen;
    const QString path = bookToWorkOn(QStringLiteral("Select a Site File to Repair"), wasOpen);
    if (path.isEmpty())
        return;
    Prompt::Answer answer;
    {
        BusyPointer busy(prompt);
        prompt.beep();
        answer = prompt.message(lines({QStringLiteral("Do you really want to Repair "), path + QStringLiteral("?"),
                                       QStringLiteral("This process will take a while and can't"),
                                       QStringLiteral("be stopped once it is started.")}),
                                QStringLiteral("Confirm Repair"), Prompt::Icon::Question, Prompt::Buttons::YesNo);
    }
    if (answer == Prompt::Answer::Yes)
        runRepair(path);
    reopen(wasOpen);
}

bool BookUtilities::RepairDamaged(const QString &path) { return runRepair(path); }

bool BookUtilities::runRepair(const QString &path)
{
    Prompt &prompt = ctx_.prompt;
    RepairResult result;
    bool done = false;
    {
        BusyPointer busy(prompt);
        for (bool again = true; again;) {
            ctx_.wait.showText(QStringLiteral("Repairing the database.  Please wait, this may take a while."));
            ctx_.wait.setCancel(false);
            try {
                result = RepairBookFile(path, ctx_.wait);
                done = true;
                again = false;
            } catch (const Error &e) {
                again = reportFailure(e, path);
            }
        }
        ctx_.wait.close();
    }
    if (!done)
        return false;
    if (!result.wasDamaged) {
        prompt.message(QStringLiteral("Repair completed successfully."), QStringLiteral("Repair Book"),
                       Prompt::Icon::Information);
    } else {
        QStringList text = RepairReportLines(result);
        if (!result.anyLost())
            text.prepend(QStringLiteral("Repair completed successfully."));
        prompt.beep();
        prompt.message(text.join(kLineBreak), QStringLiteral("Repair Book"),
                       result.anyLost() ? Prompt::Icon::Warning : Prompt::Icon::Information);
    }
    return true;
}

void BookUtilities::CompressBook()
{
    Prompt &prompt = ctx_.prompt;
    QString wasOpen;
    const QString path = bookToWorkOn(QStringLiteral("Select Site File to Compress"), wasOpen);
    if (path.isEmpty())
        return;
    prompt.beep();
    const auto answer =
        prompt.message(lines({QStringLiteral("Do you really want to Compress"), path + QStringLiteral("?"),
                              QStringLiteral("This process may take a while and can't be"),
                              QStringLiteral("stopped once the compression is started.")}),
                       QStringLiteral("Confirm Compress"), Prompt::Icon::Question, Prompt::Buttons::YesNo);
    if (answer == Prompt::Answer::Yes) {
        if (path.right(3).toUpper() != QLatin1String("MDB")) {
            prompt.message(QStringLiteral("You may only Compress site files ending in MDB"),
                           QStringLiteral("Not A Site File"), Prompt::Icon::Critical);
        } else {
            bool done = false;
            {
                BusyPointer busy(prompt);
                for (bool again = true; again;) {
                    ctx_.wait.showText(
                        QStringLiteral("Compacting Your Database.  Please wait, this may take a while."));
                    ctx_.wait.setCancel(false);
                    try {
                        CompressBookFile(path, ctx_.wait);
                        done = true;
                        again = false;
                    } catch (const Error &e) {
                        again = reportFailure(e, path);
                    }
                }
                ctx_.wait.close();
            }
            if (done)
                prompt.message(QStringLiteral("Compress completed successfully."), QStringLiteral("Compress Book"),
                               Prompt::Icon::Information);
        }
    }
    reopen(wasOpen);
}

void BookUtilities::BackupSiteFile()
{
    Prompt &prompt = ctx_.prompt;
    QString wasOpen;
    if (!closeBook(wasOpen))
        return;
    prompt.beep();
    const auto answer = prompt.message(lines({QStringLiteral("This action will make backup copies of"),
                                              QStringLiteral("a site file to the default data location +"),
                                              QStringLiteral("'\\back'.  It may take a while to complete."),
                                              QStringLiteral("Do you wish to continue?")}),
                                       QStringLiteral("Backup Data"), Prompt::Icon::Question, Prompt::Buttons::YesNo);
    if (answer == Prompt::Answer::Yes) {
        const QString path =
            prompt.openFile(QStringLiteral("Select Site File to Backup"), kSiteDbFilter, folderOf(wasOpen));
        if (!path.isEmpty()) {
            BusyPointer busy(prompt);
            for (bool again = true; again;) {
                ctx_.wait.setCancel(true, QStringLiteral("Cancel"));
                try {
                    BackupBookFile(path, inFolder(dataFolder(), book::kBackFolder), ctx_.wait);
                    again = false;
                } catch (const Error &e) {
                    again = reportFailure(e, path);
                }
            }
            ctx_.wait.setCancel(false);
            ctx_.wait.close();
        }
    }
    reopen(wasOpen);
}

bool BookUtilities::SaveAs()
{
    Prompt &prompt = ctx_.prompt;
    if (!session_.isOpen())
        return true;
    const QString current = session_.bookPath();
    // A Book in a folder that cannot be written is copied elsewhere: the dialog starts in the data folder.
    const QString start = BookWriteAccess(current) == WriteAccess::FolderReadOnly ? dataFolder() : folderOf(current);
    const QString answer =
        prompt.saveFile(QStringLiteral("Save Site File As New Name"),
                        QStringLiteral("Site Files(*.mdb)|*.mdb|Site Indexs (*.ldb)|*.ldb|All Files (*.*)|*.*"), start);
    if (answer.isEmpty())
        return true;
    const QString target = SaveAsFileName(answer);
    if (samePath(target, current)) {
        prompt.beep();
        prompt.message(QStringLiteral("Can't Save file as itself."), QStringLiteral("Same Source and Destination"),
                       Prompt::Icon::Critical);
        return true;
    }
    // The copy is made beside its name: a folder that cannot be written is said before anything is closed.
    if (const QFileInfo folder(QFileInfo(target).absolutePath()); folder.isDir() && !folder.isWritable()) {
        prompt.beep();
        prompt.message(
            lines({QFileInfo(target).fileName() + QStringLiteral(" cannot be made: its folder is read-only."),
                   QStringLiteral("Choose a folder you can write to.")}),
            QStringLiteral("Cannot Write"), Prompt::Icon::Warning);
        return true;
    }
    // The save dialog asked about replacing the name typed, not the one with ".MDB" added.
    if (target != answer && QFileInfo::exists(target)) {
        prompt.beep();
        if (prompt.message(lines({target, QStringLiteral("already exists. Replace it with a copy of this Book?")}),
                           QStringLiteral("Replace Site File?"), Prompt::Icon::Question,
                           Prompt::Buttons::YesNo) != Prompt::Answer::Yes)
            return true;
    }

    BusyPointer busy(prompt);
    ctx_.wait.showText(QStringLiteral(" Loading Notebook, please wait... "));
    ctx_.wait.setCancel(false);
    // The notebook goes as with File > Close, a pending site page saved or asked about first.
    QString wasOpen;
    if (!closeBook(wasOpen)) {
        ctx_.wait.close();
        return true;
    }
    for (;;) {
        try {
            auto book = Database::open(current, Database::Mode::ReadOnly);
            CopyBookConsistent(*book, target, ctx_.wait, false);
            break;
        } catch (const Error &e) {
            const ErrorResponse response = reportError(prompt, e, current);
            if (response == ErrorResponse::Retry)
                continue;
            if (response == ErrorResponse::Continue)
                break;
            ctx_.wait.close();
            if (response == ErrorResponse::End)
                return false;
            reopen(current); // the Book stays the one it was
            return true;
        }
    }
    session_.FileOpenPath(target);
    ctx_.wait.close();
    return true;
}

void BookUtilities::SystemResources(int screenWidth, int screenHeight, double dotsPerInch)
{
    SystemFacts facts;
    {
        BusyPointer busy(ctx_.prompt);
        facts = GatherSystemFacts(session_.bookPath(), screenWidth, screenHeight, dotsPerInch);
    }
    ctx_.prompt.message(SystemResourcesLines(facts).join(kLineBreak), kSystemResourcesTitle, Prompt::Icon::Information);
}

} // namespace kelpo
