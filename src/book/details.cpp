#include "book/details.h"

#include "platform/like.h"

#include <QStringList>

namespace kelpo {
namespace {

// The columns of Site a caller may write; only these ever become statement text.
const QStringList &detailColumns()
{
    static const QStringList c{"Description", "Cause",    "SiteData", "Length",  "Tons",
                               "Built",       "Salvaged", "Lost",     "Research"};
    return c;
}

QVariant orNull(const QString &text) { return text.isEmpty() ? QVariant() : QVariant(text); }

} // namespace

std::optional<DetailFields> ReadSiteDetails(Database &db, qint64 siteId)
{
    Statement st = db.prepare(QStringLiteral("SELECT * FROM Site WHERE Site.ID = ? ORDER BY rowid LIMIT 1"));
    st.bind(1, siteId);
    if (!st.step())
        return std::nullopt;
    DetailFields out;
    for (int i = 0; i < st.columnCount(); ++i)
        out.insert(st.columnName(i), st.value(i));
    return out;
}

void WriteSiteDetails(Database &db, qint64 siteId, const DetailFields &fields)
{
    QStringList columns;
    QVariantList values;
    for (const QString &c : detailColumns()) {
        for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
            if (it.key().compare(c, Qt::CaseInsensitive) == 0) {
                columns << c;
                values << it.value();
                break;
            }
        }
    }
    Transaction tx(db);
    if (db.scalar(QStringLiteral("SELECT 1 FROM Site WHERE Site.ID = ? LIMIT 1"), {siteId}).isValid()) {
        if (!columns.isEmpty()) {
            QStringList sets;
            for (const QString &c : columns)
                sets << c + QStringLiteral(" = ?");
            db.execute(QStringLiteral("UPDATE Site SET %1 WHERE Site.ID = ?").arg(sets.join(QStringLiteral(", "))),
                       values + QVariantList{siteId});
        }
    } else {
        QStringList marks(columns.size() + 1, QStringLiteral("?"));
        db.execute(QStringLiteral("INSERT INTO Site (ID%1) VALUES (%2)")
                       .arg(columns.isEmpty() ? QString() : QStringLiteral(", ") + columns.join(QStringLiteral(", ")),
                            marks.join(QStringLiteral(", "))),
                   QVariantList{siteId} + values);
    }
    tx.commit();
}

std::optional<SourceEntry> FindSource(Database &db, const QString &name)
{
    if (name.isEmpty())
        return std::nullopt;
    Statement st = db.prepare(QStringLiteral(
        "SELECT rowid, Source, Phone, Notes FROM Source WHERE Source.Source LIKE ? ORDER BY rowid LIMIT 1"));
    st.bind(1, QString::fromStdString(LikeLiteral(name.toStdString())));
    if (!st.step())
        return std::nullopt;
    return SourceEntry{st.value(0).toLongLong(), st.value(1).toString(), st.value(2).toString(),
                       st.value(3).toString()};
}

qint64 AddSource(Database &db, const QString &name, const QString &phone, const QString &notes)
{
    db.execute(QStringLiteral("INSERT INTO Source (Source, Phone, Notes) VALUES (?, ?, ?)"),
               {name, orNull(phone), orNull(notes)});
    return db.lastInsertId();
}

void UpdateSource(Database &db, qint64 row, const QString &phone, const QString &notes)
{
    db.execute(QStringLiteral("UPDATE Source SET Phone = ?, Notes = ? WHERE rowid = ?"),
               {orNull(phone), orNull(notes), row});
}

} // namespace kelpo
