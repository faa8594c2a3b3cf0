#pragma once

#include "platform/database.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace kelpo {

// A site's sketch as the Book holds it: the picture bytes of Records.Page
// (empty when the site has none) with the site's number and name.
struct SketchPage {
    qint64 id = 0;
    QString name;
    QByteArray picture;
};

// The sketch of the site, or nothing when the Book holds no site of that number.
std::optional<SketchPage> ReadSketchPage(Database &db, qint64 siteId);

// Stores the picture bytes in the site's Page field (Null for none). Fails
// with 3021 (no current record) when the site is no longer in the Book.
void WriteSketchPage(Database &db, qint64 siteId, const QByteArray &picture);

} // namespace kelpo
