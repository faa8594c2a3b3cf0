#include "book_samples.h"

#include "book/book_file.h"
#include "platform/database.h"

#include <QCryptographicHash>
#include <QFile>

namespace kelpo::test {

void AddSites(const QString &bookPath, int count)
{
    auto db = Database::open(bookPath);
    db->execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                               "INSERT INTO Records (Name, Area, Notes, LAT, L1, LON, L2) "
                               "SELECT 'Added site ' || i, 'Carolinas', hex(randomblob(60)), '3400', 'N', '07600', 'W' "
                               "FROM n"),
                {count});
}

QByteArray BookContent(const QString &bookPath)
{
    auto db = Database::open(bookPath, Database::Mode::ReadOnly);
    QByteArray dump;
    for (const QString &table : book::BookTables()) {
        if (!db->hasTable(table))
            continue;
        dump += "== " + table.toUtf8() + '\n';
        Statement st = db->prepare(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
        while (st.step()) {
            for (int i = 0; i < st.columnCount(); ++i) {
                const QVariant v = st.value(i);
                dump += v.isNull() ? QByteArray("NULL") : v.toString().toUtf8().toHex();
                dump += '|';
            }
            dump += '\n';
        }
    }
    return dump;
}

int DamageRecordsPage(const QString &bookPath)
{
    int page = 0;
    int pageSize = 0;
    {
        auto db = Database::open(bookPath, Database::Mode::ReadOnly);
        pageSize = db->scalar(QStringLiteral("PRAGMA page_size")).toInt();
        Statement st = db->prepare(
            QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'Records' AND pagetype = 'leaf' ORDER BY pageno"));
        QList<int> pages;
        while (st.step())
            pages << st.value(0).toInt();
        if (pages.size() < 3)
            return 0;
        page = pages.at(pages.size() / 2);
    }
    QFile f(bookPath);
    if (!f.open(QIODevice::ReadWrite) || !f.seek(qint64(page - 1) * pageSize))
        return 0;
    f.write(QByteArray(pageSize, char(0x5A)));
    return page;
}

QByteArray FileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
}

} // namespace kelpo::test
