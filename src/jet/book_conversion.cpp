#include "jet/book_conversion.h"

#include "book/book_dates.h"
#include "book/book_file.h"
#include "book/book_rows.h"
#include "platform/database.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sys/stat.h>
#include <unistd.h>

namespace kelpo::jet {
namespace {

struct TargetColumn {
    QString name;    // as the Book spells it
    int sourceIndex; // in the source row
    QString type;    // declared type, upper case
    bool required;   // NOT NULL
};

QVariant bookValue(const QVariant &v, const QString &type, bool required)
{
    if (v.isNull()) // a required text left empty (a site without its Region) is kept, with an empty text
        return required ? QVariant(QString()) : QVariant();
    const bool isWhen = v.metaType().id() == QMetaType::QDateTime;
    if (type == QLatin1String("DATE")) {
        if (isWhen)
            return BookDateValue(v.toDateTime().date());
        return v;
    }
    if (type == QLatin1String("TIME")) {
        if (isWhen)
            return BookTimeValue(v.toDateTime().time());
        return v;
    }
    if (v.metaType().id() == QMetaType::Bool)
        return qint64(v.toBool() ? 1 : 0);
    if (isWhen) // a date in a text column: written as the Book writes dates
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return v;
}

void removeQuietly(const QString &path)
{
    if (!path.isEmpty())
        QFile::remove(path);
}

} // namespace

SourceBookCheck CheckSourceBook(TableSource &source)
{
    SourceBookCheck check;
    const QString version = FindTable(source.tables(), QStringLiteral("Version"));
    if (version.isEmpty())
        return check;
    const QStringList cols = source.columns(version);
    int ver = -1, title = -1;
    for (int i = 0; i < cols.size(); ++i) {
        if (cols[i].compare(QLatin1String("Ver"), Qt::CaseInsensitive) == 0)
            ver = i;
        else if (cols[i].compare(QLatin1String("Title"), Qt::CaseInsensitive) == 0)
            title = i;
    }
    if (title < 0)
        return check;
    source.readRows(version, [&](const QVariantList &row) {
        if (ver >= 0)
            check.ver = row.value(ver).toString();
        check.title = row.value(title).toString();
        return false; // the first row counts
    });
    if (check.title.trimmed() == book::kBookTitle)
        check.kind = SourceBookCheck::Kind::Book;
    return check;
}

ConversionResult ConvertToBook(const Context &ctx, TableSource &source, const QString &templatePath,
                               const QString &newPath)
{
    ConversionResult result;
    struct stat st {};
    if (::lstat(QFile::encodeName(newPath).constData(), &st) == 0)
        throw Error(err::FileAlreadyExists, QStringLiteral("File already exists: %1").arg(newPath));
    const QFileInfo target(newPath);
    if (!target.dir().exists())
        throw Error(err::PathNotFound, QStringLiteral("Path not found: %1").arg(newPath));

    QString work;
    try {
        QTemporaryFile file(target.dir().filePath(target.completeBaseName() + QStringLiteral(".XXXXXX.convert")));
        file.setAutoRemove(false);
        if (!file.open())
            throw Error(err::PermissionDenied, QStringLiteral("%1: %2").arg(file.fileTemplate(), file.errorString()));
        work = file.fileName();
        file.close();
        book::CopyFileWhole(templatePath, work);

        const QStringList sourceTables = source.tables();
        for (const QString &t : sourceTables)
            if (!book::BookTables().contains(t, Qt::CaseInsensitive))
                result.tablesLeftOut << t;

        ctx.wait.cancelToken().reset();
        EventPump pump;
        {
            auto db = Database::open(work);
            Transaction tx(*db);
            for (const QString &table : book::BookTables()) {
                if (table == QLatin1String("Version"))
                    continue;
                const QString from = FindTable(sourceTables, table);
                if (from.isEmpty())
                    continue;
                const QStringList sourceCols = source.columns(from);
                QList<TargetColumn> cols;
                for (const book::TableColumn &c : book::TableColumns(*db, table))
                    for (int i = 0; i < sourceCols.size(); ++i)
                        if (sourceCols[i].compare(c.name, Qt::CaseInsensitive) == 0)
                            cols.append({c.name, i, c.type, c.required});
                if (cols.isEmpty())
                    continue;
                book::ClearTable(*db, table);
                QStringList names;
                for (const TargetColumn &c : cols)
                    names << c.name;
                book::RowWriter writer(*db, table, names);
                QVariantList values;
                int count = 0;
                const QString line = table + QStringLiteral(" Records Processed : ");
                source.readRows(from, [&](const QVariantList &row) {
                    values.clear();
                    for (const TargetColumn &c : cols)
                        values << bookValue(row.value(c.sourceIndex), c.type, c.required);
                    writer.add(values);
                    ++count;
                    if (pump.step())
                        ctx.wait.setLine(line + QString::number(count));
                    if (ctx.wait.cancelToken().requested()) {
                        result.cancelled = true;
                        return false;
                    }
                    return true;
                });
                result.rows[table] = count;
                if (result.cancelled)
                    break;
            }
            if (result.cancelled) {
                tx.rollback();
            } else {
                tx.commit();
                const QString integrity = book::IntegrityCheck(*db);
                if (integrity != QLatin1String("ok"))
                    throw Error(err::UnrecognizedFormat,
                                QStringLiteral("The new Book failed its check: %1").arg(integrity));
            }
        }
        if (result.cancelled) {
            removeQuietly(work);
            return result;
        }
        const book::BookCheck check = book::CheckBook(work);
        if (check.kind != book::BookCheck::Kind::Book)
            throw Error(err::UnrecognizedFormat,
                        QStringLiteral("The new Book failed its check: %1").arg(check.errorText));
        // Given its name only if nothing took the name meanwhile.
        if (::link(QFile::encodeName(work).constData(), QFile::encodeName(newPath).constData()) != 0)
            throw Error(err::FileAlreadyExists, QStringLiteral("Cannot create %1").arg(newPath));
        removeQuietly(work);
        result.converted = true;
    } catch (...) {
        removeQuietly(work);
        throw;
    }
    return result;
}

} // namespace kelpo::jet
