#include "book/td_sites.h"

#include "book/sites.h"

namespace kelpo {

std::vector<SiteFix> ReadSiteFixes(Database &db, const Selection &selection)
{
    QString sql = QStringLiteral("SELECT Records.ID, Name, TD1, TD2, GRI, LAT, L1, LON, L2 FROM Records");
    if (!selection.isEverySite())
        sql += QStringLiteral(" WHERE ") + selection.condition();
    if (!selection.order().isEmpty())
        sql += QStringLiteral(" ORDER BY ") + selection.order();
    Statement st = db.prepare(sql);
    st.bindAll(selection.params());
    std::vector<SiteFix> fixes;
    while (st.step())
        fixes.push_back(SiteFix{SiteId(st.value(0)), st.value(1).toString(), st.value(2), st.value(3), st.value(4),
                                st.value(5), st.value(6), st.value(7), st.value(8)});
    return fixes;
}

bool WriteCalculatedPosition(Database &db, qint64 id, const QString &lat, const QString &l1, const QString &lon,
                             const QString &l2)
{
    return db.execute(QStringLiteral("UPDATE Records SET LAT = ?, L1 = ?, LON = ?, L2 = ?, Calc = 1 WHERE ID = ? "
                                     "AND trim(coalesce(LAT, '')) = '' AND trim(coalesce(LON, '')) = ''"),
                      {lat, l1, lon, l2, id}) > 0;
}

} // namespace kelpo
