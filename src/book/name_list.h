#pragma once

#include "book/selection.h"
#include "platform/database.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace kelpo {

// A row of the name list (page 3).
struct NameRow {
    QString name;
    qint64 id = 0;
    // Name, a tab, and the ID with one leading blank.
    QString itemText() const;
};

// The names of the selected sites in the name list's order: by name in the
// Books' order of text, then by ID.
std::vector<NameRow> NameListRows(Database &db, const Selection &selection = {});
// Only their IDs, in the same order: what the name list holds while it shows
// the names of the rows in view.
std::vector<qint64> NameListIds(Database &db, const Selection &selection = {});

// The names of ids[first] to ids[first + count - 1], in that order; a site
// that is gone has an empty name.
QStringList SiteNames(Database &db, const std::vector<qint64> &ids, size_t first, size_t count);
// The IDs of the sites whose name is Like the pattern.
QSet<qint64> SitesNamedLike(Database &db, const QString &pattern);

// The distinct first characters of the site names (leading blanks passed
// over, empty names left out), each once under the Books' sameness, in order.
QStringList NameInitials(Database &db);

} // namespace kelpo
