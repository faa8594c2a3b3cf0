#include "cli/utility_commands.h"

#include "book/book_file.h"
#include "book/groupings.h"
#include "platform/prompt.h"
#include "platform/error.h"
#include "platform/error_report.h"
#include "platform/file_names.h"
#include "platform/folders.h"
#include "platform/wait.h"
#include "utilities/book_health.h"
#include "utilities/book_maintenance.h"

#include <QFileInfo>

namespace kelpo::cli {
namespace {

const QString kProgram = QStringLiteral("kelpo-cli");

// Exit status of check and repair.
constexpr int kGood = 0;
constexpr int kDamaged = 1;
constexpr int kFailure = 2;

const char *const kBackupHelp = "Usage: kelpo-cli backup BOOK [--to FOLDER]\n"
                                "\n"
                                "Copies the Book, and KELPO.INI when there is one, into FOLDER (default: the\n"
                                "folder \"back\" in the program folder, as Utilities > Backup Site File does).\n"
                                "The copy is consistent even while the program or another tool has the Book\n"
                                "open, is checked before it replaces an older copy, and never changes the Book.\n";
const char *const kCompressHelp = "Usage: kelpo-cli compress BOOK\n"
                                  "\n"
                                  "Compacts the Book as Utilities > Compress Book does: the compacted copy is\n"
                                  "written as BOOK with NDB for its last three letters, checked, the old Book\n"
                                  "kept with BAK for them, and the copy put in its place. The name must end\n"
                                  "in MDB. At every step the Book at its path is whole.\n";
const char *const kCheckHelp = "Usage: kelpo-cli check BOOK\n"
                               "\n"
                               "Checks every page and index of the Book (the engine's integrity check) and\n"
                               "that it is a Book (its Version row and title, its tables), and that the\n"
                               "Region and Area lists hold every Region and Area its sites carry (a Book\n"
                               "written by another tool may lack them; its tabs then do not show those\n"
                               "sites). Never changes it. Exit status 0 when the Book is whole, 1 when it\n"
                               "is damaged or its lists lack groupings (what is wrong goes to standard\n"
                               "error; kelpo-cli repair mends both), 2 when the file is not a Book or\n"
                               "cannot be read.\n";
const char *const kRepairHelp = "Usage: kelpo-cli repair BOOK\n"
                                "\n"
                                "Repairs the Book as Utilities > Repair Book does, without asking: a whole\n"
                                "Book is left as it is; a damaged one is rebuilt from the template with every\n"
                                "row that can be read, the damaged file kept as BOOK.DAMAGED.MDB. Prints how\n"
                                "many rows of each table were saved or lost. Regions and Areas its sites carry\n"
                                "that its lists lack are added to the lists. Exit status 0 when the Book is\n"
                                "whole or nothing was lost, 1 when rows were lost, 2 on a failure.\n";

void say(QTextStream &err, const QString &line)
{
    err << kProgram << ": " << line << '\n';
    err.flush();
}

struct Words {
    QStringList positionals;
    QString to;
    bool help = false;
};

// Only --help and, for backup, --to FOLDER are known.
std::optional<Words> parse(const QString &command, const QStringList &words, bool takesTo, QTextStream &err)
{
    Words w;
    bool ended = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &word = words[i];
        if (ended || !word.startsWith(QLatin1Char('-')) || word == QLatin1String("-")) {
            w.positionals << word;
        } else if (word == QLatin1String("--")) {
            ended = true;
        } else if (word == QLatin1String("--help") || word == QLatin1String("-h")) {
            w.help = true;
        } else if (takesTo && (word == QLatin1String("--to") || word.startsWith(QLatin1String("--to=")))) {
            if (!w.to.isEmpty()) {
                say(err, QStringLiteral("%1: option --to given twice").arg(command));
                return std::nullopt;
            }
            if (word.startsWith(QLatin1String("--to=")))
                w.to = word.mid(5);
            else if (i + 1 < words.size())
                w.to = words[++i];
            if (w.to.isEmpty()) {
                say(err, QStringLiteral("%1: option --to needs a folder").arg(command));
                return std::nullopt;
            }
        } else {
            say(err, QStringLiteral("%1: unknown option %2 (see %3 %1 --help)").arg(command, word, kProgram));
            return std::nullopt;
        }
    }
    if (!w.help && w.positionals.size() != 1) {
        say(err, w.positionals.isEmpty()
                     ? QStringLiteral("%1: the Book file is missing (see %2 %1 --help)").arg(command, kProgram)
                     : QStringLiteral("%1: unexpected argument '%2'").arg(command, w.positionals.at(1)));
        return std::nullopt;
    }
    return w;
}

// A Book left with an unfinished change is rolled back first, as opening it would.
// A command that rewrites the Book refuses one this program may not change
// (the file or its folder is read-only), before anything is done to it.
bool refuseReadOnly(const QString &path, QTextStream &err)
{
    if (!CheckBookPath(path).ok())
        return false; // said by the command's own checks
    const QString reason = ReadOnlyBookReason(path);
    if (reason.isEmpty())
        return false;
    say(err, reason + QStringLiteral(" Nothing was changed."));
    return true;
}

bool recover(const QString &path, QTextStream &err)
{
    try {
        if (Database::RecoverUnfinishedChange(path))
            say(err, QStringLiteral("%1 was left with an unfinished change (its writer stopped in the middle); the "
                                    "change was rolled back and the Book is at its last committed state")
                         .arg(path));
    } catch (const Error &e) {
        say(err, QStringLiteral("%1 (error %2)").arg(e.text()).arg(e.number()));
        return false;
    }
    return true;
}

// Reads the command's words and answers --help: the words when the command
// goes on, else nothing with `code` set to its exit code.
std::optional<Words> start(const QString &command, const QStringList &words, bool takesTo, const char *help,
                           QTextStream &out, QTextStream &err, int &code)
{
    auto w = parse(command, words, takesTo, err);
    if (!w) {
        code = kFailure;
        return std::nullopt;
    }
    if (w->help) {
        out << help;
        code = kGood;
        return std::nullopt;
    }
    return w;
}

// A Book that is no Book or cannot be read: said, and status 2.
std::optional<int> refuse(const BookHealth &health, QTextStream &err)
{
    if (health.kind != BookHealth::Kind::NotABook && health.kind != BookHealth::Kind::Unreadable)
        return std::nullopt;
    for (const QString &line : health.problems)
        say(err, line);
    return kFailure;
}

// The look of opening (Version row, title, tables) before a Book is copied or
// compacted: a file that is not a Book, or whose damage shows already there, is refused.
std::optional<int> refuseNonBook(const QString &path, QTextStream &err)
{
    const book::BookCheck check = book::CheckBook(path);
    switch (check.kind) {
    case book::BookCheck::Kind::Book:
        return std::nullopt;
    case book::BookCheck::Kind::JetBook:
        say(err, QStringLiteral("%1 is a Book in the old Jet (.MDB) database format.").arg(path));
        return kFailure;
    case book::BookCheck::Kind::NotABook:
    case book::BookCheck::Kind::Failed:
        if (check.errorNumber == err::CorruptDatabase)
            say(err, QStringLiteral("%1 is damaged (%2); kelpo-cli repair rebuilds it").arg(path, check.errorText));
        else if (!check.errorText.isEmpty() && check.errorNumber != err::UnrecognizedFormat &&
                 check.errorNumber != err::TableNotFound && check.errorNumber != err::NoCurrentRecord)
            say(err, QStringLiteral("%1: %2 (error %3)").arg(path, check.errorText).arg(check.errorNumber));
        else
            say(err, QStringLiteral("The file %1 is not a Kelpo Book file.").arg(path));
        return kFailure;
    }
    return kFailure;
}

// "Gulf, Keys" or "Upper (Keys), Reefs (Gulf)": the groupings the lists lack.
QString missingNames(const QStringList &names)
{
    QStringList shown = names.mid(0, 10);
    if (names.size() > 10)
        shown << QStringLiteral("and %1 more").arg(names.size() - 10);
    return shown.join(QStringLiteral(", "));
}

// Check's lines ("2 Regions that sites carry are missing from the Region
// list: ...") or, `added`, repair's ("added 2 Regions to the Region list: ...").
QStringList missingLines(const QString &path, const MissingGroupings &missing, bool added)
{
    QStringList areas;
    for (const MissingGroupings::Area &a : missing.areas)
        areas << QStringLiteral("%1 (%2)").arg(a.area, a.region);
    const struct {
        const char *one, *many, *list;
        const QStringList &names;
    } kinds[2] = {{"Region", "Regions", "Region", missing.regions}, {"Area", "Areas", "Area", areas}};
    QStringList lines;
    for (const auto &k : kinds) {
        if (k.names.isEmpty())
            continue;
        const QString count = counted(k.names.size(), QLatin1String(k.one), QLatin1String(k.many));
        if (added)
            lines << QStringLiteral("%1: added %2 to the %3 list: %4")
                         .arg(path, count, QLatin1String(k.list), missingNames(k.names));
        else
            lines << QStringLiteral("%1: %2 that sites carry %3 missing from the %4 list: %5")
                         .arg(path, count, k.names.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"),
                              QLatin1String(k.list), missingNames(k.names));
    }
    return lines;
}

// The Regions and Areas the sites carry that the lists lack: said on the error
// stream; true when there are any. A Book that cannot be read is left to the
// other checks.
bool reportMissingGroupings(const QString &path, QTextStream &err)
{
    try {
        const auto db = Database::open(path, Database::Mode::ReadOnly);
        const QStringList lines = missingLines(path, FindMissingGroupings(*db), false);
        for (const QString &line : lines)
            say(err, line);
        if (!lines.isEmpty())
            say(err, QStringLiteral("kelpo-cli repair %1 adds them to the lists").arg(path));
        return !lines.isEmpty();
    } catch (const Error &e) {
        say(err, QStringLiteral("%1: %2 (error %3)").arg(path, e.text()).arg(e.number()));
        return true;
    }
}

enum class ListsMended { Nothing, Added, Failed };

// Repair's part for the lists: adds the Regions and Areas the sites carry that
// they lack, and says which.
ListsMended addMissingGroupings(const QString &path, QTextStream &out, QTextStream &err)
{
    try {
        const auto db = Database::open(path, Database::Mode::ReadWrite);
        const MissingGroupings missing = FindMissingGroupings(*db);
        if (missing.isEmpty())
            return ListsMended::Nothing;
        AddMissingToLists(*db, missing);
        for (const QString &line : missingLines(path, missing, true))
            out << line << '\n';
        return ListsMended::Added;
    } catch (const Error &e) {
        say(err,
            QStringLiteral("%1: the lists could not be completed: %2 (error %3)").arg(path, e.text()).arg(e.number()));
        return ListsMended::Failed;
    }
}

int commandCheck(const QStringList &words, QTextStream &out, QTextStream &err)
{
    int code = kFailure;
    const auto w = start(QStringLiteral("check"), words, false, kCheckHelp, out, err, code);
    if (!w)
        return code;
    const QString path = w->positionals.first();
    if (!recover(path, err))
        return kFailure;
    const BookHealth health = CheckBookHealth(path);
    if (const auto code = refuse(health, err))
        return *code;
    if (health.kind == BookHealth::Kind::Damaged) {
        out << path << ": damaged\n";
        for (const QString &line : health.problems)
            say(err, line);
        return kDamaged;
    }
    if (reportMissingGroupings(path, err)) {
        out << path << ": lists incomplete\n";
        return kDamaged;
    }
    out << path << ": ok\n";
    return kGood;
}

int commandRepair(const QStringList &words, QTextStream &out, QTextStream &err)
{
    int code = kFailure;
    const auto w = start(QStringLiteral("repair"), words, false, kRepairHelp, out, err, code);
    if (!w)
        return code;
    const QString path = w->positionals.first();
    if (refuseReadOnly(path, err) || !recover(path, err))
        return kFailure;
    QuietWait wait;
    const RepairResult result = RepairBookFile(path, wait);
    if (!result.wasDamaged) {
        switch (addMissingGroupings(path, out, err)) {
        case ListsMended::Failed:
            return kFailure;
        case ListsMended::Added:
            return kGood;
        case ListsMended::Nothing:
            break;
        }
        out << path << ": ok, nothing to repair\n";
        return kGood;
    }
    for (const QString &line : RepairReportLines(result))
        if (!line.isEmpty())
            out << line << '\n';
    if (addMissingGroupings(path, out, err) == ListsMended::Failed)
        return kFailure;
    return result.anyLost() ? kDamaged : kGood;
}

int commandCompress(const QStringList &words, QTextStream &out, QTextStream &err)
{
    int code = kFailure;
    const auto w = start(QStringLiteral("compress"), words, false, kCompressHelp, out, err, code);
    if (!w)
        return code;
    const QString path = w->positionals.first();
    if (path.right(3).toUpper() != QLatin1String("MDB")) {
        say(err, QStringLiteral("You may only Compress site files ending in MDB"));
        return kFailure;
    }
    if (refuseReadOnly(path, err) || !recover(path, err))
        return kFailure;
    if (const auto code = refuseNonBook(path, err))
        return *code;
    QuietWait wait;
    CompressBookFile(path, wait);
    out << path << ": compressed; the old Book is " << CompressFileNames(path).backup << '\n';
    return kGood;
}

int commandBackup(const QStringList &words, QTextStream &out, QTextStream &err)
{
    int code = kFailure;
    const auto w = start(QStringLiteral("backup"), words, true, kBackupHelp, out, err, code);
    if (!w)
        return code;
    const QString path = w->positionals.first();
    const PathCheck where = CheckBookPath(path);
    if (!where.ok()) {
        say(err, where.text);
        return kFailure;
    }
    const QString folder = w->to.isEmpty() ? inFolder(dataFolder(), book::kBackFolder) : w->to;
    if (QFileInfo::exists(folder) && !QFileInfo(folder).isDir()) {
        say(err, QStringLiteral("backup: %1 is not a folder").arg(folder));
        return kFailure;
    }
    if (!recover(path, err))
        return kFailure;
    if (const auto code = refuseNonBook(path, err))
        return *code;
    QuietWait wait;
    BackupBookFile(path, folder, wait);
    out << inFolder(folder, QFileInfo(path).fileName()) << '\n';
    return kGood;
}

} // namespace

std::optional<int> RunUtilityCommand(const QString &command, const QStringList &words, QTextStream &out,
                                     QTextStream &err)
{
    if (command == QLatin1String("check"))
        return commandCheck(words, out, err);
    if (command == QLatin1String("repair"))
        return commandRepair(words, out, err);
    if (command == QLatin1String("compress"))
        return commandCompress(words, out, err);
    if (command == QLatin1String("backup"))
        return commandBackup(words, out, err);
    return std::nullopt;
}

} // namespace kelpo::cli
