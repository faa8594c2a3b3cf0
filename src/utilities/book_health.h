#pragma once

#include "book/book_rescue.h"

#include <QString>
#include <QStringList>

namespace kelpo {

// What a full look at a Book file found: the engine's own check of every page
// and index (PRAGMA integrity_check) and the Book check of opening (its Version
// row and title, its tables). Reads only; never writes to the file.
struct BookHealth {
    enum class Kind {
        Good,       // a Book, whole
        Damaged,    // a Book (or a database that may have been one) with damage
        NotABook,   // no database, a database without a Book's Version row, a Jet file
        Unreadable, // the file cannot be read now (missing, locked, no permission)
    };
    Kind kind = Kind::Unreadable;
    // What is wrong, one finding a line (the engine's words for damage).
    QStringList problems;
    int errorNumber = 0;
    bool good() const { return kind == Kind::Good; }
};

// The check of a Book; the engine's part full (the default) or quick (see
// IntegrityCheck).
BookHealth CheckBookHealth(const QString &path, book::IntegrityCheck depth = book::IntegrityCheck::Full);

// The findings as one text for a message.
QString BookHealthText(const BookHealth &health);

} // namespace kelpo
