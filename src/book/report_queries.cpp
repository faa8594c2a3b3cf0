#include "book/report_queries.h"

#include "book/sites.h"

namespace kelpo {

qint64 ForEachDuplicateCandidate(Database &db, DuplicateOrder order, const std::function<void(const DuplicateRow &)> &f)
{
    const QString orderBy =
        order == DuplicateOrder::Loran
            ? QStringLiteral("Records.TD1, Records.TD2, Records.ID")
            : QStringLiteral("trim(Records.LAT) COLLATE KelpoText, trim(Records.L1) COLLATE KelpoText, "
                             "trim(Records.LON) COLLATE KelpoText, trim(Records.L2) COLLATE KelpoText, Records.ID");
    Statement st = db.prepare(QStringLiteral("SELECT Records.ID, Records.Area, Records.TD1, Records.TD2, Records.LAT, "
                                             "Records.LON, Records.Name, Records.L1, Records.L2 FROM Records "
                                             "ORDER BY ") +
                              orderBy);
    qint64 n = 0;
    DuplicateRow row;
    while (st.step()) {
        row.id = SiteId(st.value(0));
        row.area = st.value(1);
        row.td1 = st.value(2);
        row.td2 = st.value(3);
        row.lat = st.value(4);
        row.lon = st.value(5);
        row.name = st.value(6);
        row.l1 = st.value(7);
        row.l2 = st.value(8);
        f(row);
        ++n;
    }
    return n;
}

} // namespace kelpo
