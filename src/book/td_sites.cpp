#include "book/td_sites.h"

#include "book/sites.h"

namespace kelpo {

namespace {

// A Yes/No column as the Book may hold it: 1 or -1 (the Books' original engine), 0 or Null.
bool yes(const QVariant &v) { return !v.isNull() && v.toLongLong() != 0; }

SiteFix fixOfRow(Statement &st)
{
    SiteFix f;
    f.id = SiteId(st.value(0));
    f.name = st.value(1).toString();
    f.td1 = st.value(2);
    f.td2 = st.value(3);
    f.gri = st.value(4);
    f.lat = st.value(5);
    f.l1 = st.value(6);
    f.lon = st.value(7);
    f.l2 = st.value(8);
    f.region = st.value(9).toString();
    f.calc = yes(st.value(10));
    f.tdCalc = yes(st.value(11));
    return f;
}

} // namespace

std::vector<SiteFix> ReadSiteFixes(Database &db, const Selection &selection)
{
    QString sql = QStringLiteral("SELECT Records.ID, Name, TD1, TD2, GRI, LAT, L1, LON, L2, Area, Calc, TDCalc "
                                 "FROM Records");
    if (!selection.isEverySite())
        sql += QStringLiteral(" WHERE ") + selection.condition();
    if (!selection.order().isEmpty())
        sql += QStringLiteral(" ORDER BY ") + selection.order();
    Statement st = db.prepare(sql);
    st.bindAll(selection.params());
    std::vector<SiteFix> fixes;
    while (st.step())
        fixes.push_back(fixOfRow(st));
    return fixes;
}

std::optional<SiteFix> ReadSiteFix(Database &db, qint64 id)
{
    Statement st = db.prepare(QStringLiteral("SELECT ID, Name, TD1, TD2, GRI, LAT, L1, LON, L2, Area, Calc, TDCalc "
                                             "FROM Records WHERE ID = ?"));
    st.bindAll({id});
    if (!st.step())
        return std::nullopt;
    return fixOfRow(st);
}

bool WriteSitePosition(Database &db, qint64 id, const QString &lat, const QString &l1, const QString &lon,
                       const QString &l2, bool calculated)
{
    return db.execute(QStringLiteral("UPDATE Records SET LAT = ?, L1 = ?, LON = ?, L2 = ?, Calc = ? WHERE ID = ?"),
                      {lat, l1, lon, l2, calculated ? 1 : 0, id}) > 0;
}

bool WriteSiteTds(Database &db, qint64 id, double td1, double td2, const QString &gri, bool calculated)
{
    return db.execute(QStringLiteral("UPDATE Records SET TD1 = ?, TD2 = ?, GRI = ?, TDCalc = ? WHERE ID = ?"),
                      {td1, td2, gri, calculated ? 1 : 0, id}) > 0;
}

bool WriteCalculatedPosition(Database &db, qint64 id, const QString &lat, const QString &l1, const QString &lon,
                             const QString &l2)
{
    return db.execute(QStringLiteral("UPDATE Records SET LAT = ?, L1 = ?, LON = ?, L2 = ?, Calc = 1 WHERE ID = ? "
                                     "AND trim(coalesce(LAT, '')) = '' AND trim(coalesce(LON, '')) = ''"),
                      {lat, l1, lon, l2, id}) > 0;
}

} // namespace kelpo
