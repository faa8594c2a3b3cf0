#include "waypoints/import_region.h"

#include "book/groupings.h"

namespace kelpo {

namespace {

const QString kImport = QStringLiteral("Import");
constexpr qsizetype kRowsPerStatement = 64;
const char *const kColumns = "Area, Category, SiteType, L1, LAT, L2, LON, Name, Sym1, Source, Notes, SubCat, TD1, TD2, "
                             "GRI, Depth";
constexpr int kColumnCount = 16;

QString insertRows(qsizetype rows)
{
    QString row = QStringLiteral("(?");
    for (int i = 1; i < kColumnCount; ++i)
        row += QStringLiteral(", ?");
    row += QLatin1Char(')');
    QStringList all;
    for (qsizetype i = 0; i < rows; ++i)
        all << row;
    return QStringLiteral("INSERT INTO Records (%1) VALUES %2").arg(QLatin1String(kColumns), all.join(", "));
}

} // namespace

ImportRegion::ImportRegion(Database &db) : db_(db), log_(db) { pending_.reserve(size_t(kRowsPerStatement)); }

void ImportRegion::ensureArea(const QString &area)
{
    const QString name = area.trimmed().isEmpty() ? QString() : area;
    if (ensured_.contains(name))
        return;
    if (AddMissingGroupings(db_, GroupingTexts{kImport, name, QString(), kImport}).any)
        groupingsAdded_ = true;
    ensured_.insert(name);
}

void ImportRegion::add(ImportSite &&site)
{
    pending_.push_back(std::move(site));
    ++added_;
    if (qsizetype(pending_.size()) == kRowsPerStatement) {
        if (!many_)
            many_ = db_.prepare(insertRows(kRowsPerStatement));
        write(many_, kRowsPerStatement);
    }
}

void ImportRegion::write(std::optional<Statement> &statement, qsizetype rows)
{
    Statement &st = *statement;
    st.reset();
    const QVariant import(kImport);
    int at = 1;
    for (qsizetype r = 0; r < rows; ++r) {
        const ImportSite &s = pending_[size_t(r)];
        st.bind(at++, import);
        st.bind(at++, s.area.isEmpty() ? QVariant() : QVariant(s.area));
        st.bind(at++, import);
        for (const QVariant *v : {&s.l1, &s.lat, &s.l2, &s.lon, &s.name, &s.sym1, &s.source, &s.notes, &s.subCat,
                                  &s.td1, &s.td2, &s.gri, &s.depth})
            st.bind(at++, *v);
    }
    st.run();
    pending_.erase(pending_.begin(), pending_.begin() + rows);
}

void ImportRegion::flush()
{
    while (!pending_.empty()) {
        if (!one_)
            one_ = db_.prepare(insertRows(1));
        write(one_, 1);
    }
    log_.finish();
}

} // namespace kelpo
