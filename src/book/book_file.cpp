#include "book/book_file.h"

#include "platform/durable_file.h"
#include "platform/error.h"
#include "platform/prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kelpo::book {

const QStringList &BookTables()
{
    static const QStringList tables{
        QStringLiteral("Version"), QStringLiteral("Records"),   QStringLiteral("Area"), QStringLiteral("Categories"),
        QStringLiteral("SubCat"),  QStringLiteral("SiteTypes"), QStringLiteral("UOM"),  QStringLiteral("Source"),
        QStringLiteral("Catch"),   QStringLiteral("Site"),      QStringLiteral("Log")};
    return tables;
}

std::optional<qint64> TableRowCount(Database &db, const QString &table)
{
    // Only the Book's own table names ever become statement text.
    if (!BookTables().contains(table))
        throw Error(err::ItemNotFound, QStringLiteral("Item not found in this collection: ") + table);
    const QVariant n = db.scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table));
    if (n.isNull())
        return std::nullopt;
    return n.toLongLong();
}

std::optional<QString> VersionText(Database &db)
{
    Statement st = db.prepare(QStringLiteral("SELECT Ver FROM Version"));
    if (!st.step())
        return std::nullopt;
    return st.value(0).toString();
}

std::optional<QDate> ParseVerDate(const QString &ver)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,2})\\s*[/.-]\\s*(\\d{1,2})\\s*[/.-]\\s*(\\d{2}|\\d{4})\\s*$"));
    const auto m = re.match(ver);
    if (!m.hasMatch())
        return std::nullopt;
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        year += year < 30 ? 2000 : 1900; // the classic two-digit year window
    const QDate d(year, m.captured(1).toInt(), m.captured(2).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

// The fixed lines around the support line read as one sentence: "... See the
// User Manual for additional help; the README's Books section has more details."
QString NotABookMessage(const QString &displayName)
{
    return lines({QStringLiteral("The file ") + displayName, QStringLiteral("is not a Kelpo Book file. See"),
                  QStringLiteral("the User Manual for additional"),
                  QStringLiteral("help; the README's Books section has"), QStringLiteral("more details.")});
}

BookCheck CheckBook(const QString &path)
{
    BookCheck check;
    if (IsJetDatabaseFile(path)) {
        check.kind = BookCheck::Kind::JetBook;
        return check;
    }
    try {
        auto db = Database::open(path, Database::Mode::ReadOnly);
        Statement st = db->prepare(QStringLiteral("SELECT Ver, Title FROM Version"));
        if (!st.step()) {
            check.kind = BookCheck::Kind::NotABook;
            check.errorNumber = err::NoCurrentRecord;
            check.errorText = QStringLiteral("No current record.");
            return check;
        }
        check.ver = st.value(0).toString();
        check.title = st.value(1).toString();
        if (check.title.trimmed() != kBookTitle) {
            check.kind = BookCheck::Kind::NotABook;
            return check;
        }
        const auto date = ParseVerDate(check.ver);
        check.older = date && *date < kSchemaDate;
        if (!check.older) {
            for (const QString &t : BookTables()) {
                if (!db->hasTable(t)) {
                    check.kind = BookCheck::Kind::Failed;
                    check.errorNumber = err::TableNotFound;
                    check.errorText = QStringLiteral("The table '%1' is missing.").arg(t);
                    return check;
                }
            }
        }
        check.kind = BookCheck::Kind::Book;
    } catch (const Error &e) {
        check.kind = BookCheck::Kind::Failed;
        check.errorNumber = e.number();
        check.errorText = e.text();
    }
    return check;
}

void CopyFileWhole(const QString &from, const QString &to)
{
    QFile in(from);
    if (!in.exists())
        throw Error(err::FileNotFound, QStringLiteral("File not found: %1").arg(from));
    if (!in.open(QIODevice::ReadOnly))
        throw Error(err::PermissionDenied, QStringLiteral("%1: %2").arg(from, in.errorString()));
    if (!QFileInfo(to).dir().exists())
        throw Error(err::PathNotFound, QStringLiteral("Path not found: %1").arg(to));
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly))
        throw Error(err::PermissionDenied, QStringLiteral("%1: %2").arg(to, out.errorString()));
    char buf[1 << 16];
    for (;;) {
        const qint64 n = in.read(buf, sizeof buf);
        if (n < 0)
            throw Error(err::DiskOrNetwork, QStringLiteral("%1: %2").arg(from, in.errorString()));
        if (n == 0)
            break;
        if (out.write(buf, n) != n)
            throw Error(err::DiskFull, QStringLiteral("%1: %2").arg(to, out.errorString()));
    }
    if (!out.commit())
        throw Error(err::DiskFull, QStringLiteral("%1: %2").arg(to, out.errorString()));
}

void ReplaceFile(const QString &source, const QString &target) { RenameDurably(source, target); }

} // namespace kelpo::book
