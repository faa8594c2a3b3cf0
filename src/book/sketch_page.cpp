#include "book/sketch_page.h"

namespace kelpo {

std::optional<SketchPage> ReadSketchPage(Database &db, qint64 siteId)
{
    Statement st = db.prepare(QStringLiteral("SELECT ID, Name, Page FROM Records WHERE ID = ?"));
    st.bind(1, siteId);
    if (!st.step())
        return std::nullopt;
    SketchPage page;
    page.id = st.value(0).toLongLong();
    page.name = st.value(1).toString();
    page.picture = st.value(2).toByteArray();
    return page;
}

void WriteSketchPage(Database &db, qint64 siteId, const QByteArray &picture)
{
    const QVariant value = picture.isEmpty() ? QVariant() : QVariant(picture);
    if (db.execute(QStringLiteral("UPDATE Records SET Page = ? WHERE ID = ?"), {value, siteId}) == 0)
        throw Error(err::NoCurrentRecord, QStringLiteral("No current record."));
}

} // namespace kelpo
