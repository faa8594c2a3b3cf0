#pragma once

#include "platform/database.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace kelpo {

// The structure details of a site: one row of the Site table by column name
// (Description, Cause, SiteData, Length, Tons, Built, Salvaged, Lost,
// Research), values as the Book holds them; absent columns are Null.
using DetailFields = QVariantMap;

// The structure details of the site, or nothing when the site has no Site
// row. A Book holding more than one row for the site gives its first.
std::optional<DetailFields> ReadSiteDetails(Database &db, qint64 siteId);

// Stores the given columns of the site's structure details: its row is
// changed, or made with the site's ID when it has none yet. Columns the
// fields leave out keep their values; names that are no column of Site are
// ignored. One transaction.
void WriteSiteDetails(Database &db, qint64 siteId, const DetailFields &fields);

// One entry of the Source table, the origin of a site's data.
struct SourceEntry {
    qint64 row = 0; // the entry's row in the table
    QString name;   // Source.Source, the text sites name in their Source field
    QString phone;
    QString notes;
};

// The entry a site's Source names: the first whose name is the same text
// (compared as itself, case-insensitively; wildcard characters and
// apostrophes stand for themselves). Nothing for an empty name or no match.
std::optional<SourceEntry> FindSource(Database &db, const QString &name);

// Adds an entry; returns its row. Empty phone and notes are stored as Null.
qint64 AddSource(Database &db, const QString &name, const QString &phone, const QString &notes);

// Changes the phone and notes of the entry in the row; its name stays, since
// that is what the sites refer to. Empty texts are stored as Null.
void UpdateSource(Database &db, qint64 row, const QString &phone, const QString &notes);

} // namespace kelpo
