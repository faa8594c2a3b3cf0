#include "utilities/book_health.h"

#include "book/book_file.h"
#include "book/book_rescue.h"
#include "platform/database.h"
#include "platform/error.h"
#include "platform/file_names.h"

namespace kelpo {
namespace {

bool damageNumber(int number) { return number == err::CorruptDatabase || number == err::DiskOrNetwork; }

} // namespace

BookHealth CheckBookHealth(const QString &path, book::IntegrityCheck depth)
{
    BookHealth health;
    const PathCheck where = CheckBookPath(path);
    if (!where.ok()) {
        health.kind = BookHealth::Kind::Unreadable;
        health.errorNumber = where.number;
        health.problems << where.text;
        return health;
    }
    if (IsJetDatabaseFile(path)) {
        health.kind = BookHealth::Kind::NotABook;
        health.errorNumber = err::UnrecognizedFormat;
        health.problems << QStringLiteral("%1 is a Book in the old Jet (.MDB) database format.").arg(path);
        return health;
    }

    // The engine's check of every page, list of free pages and index.
    bool damaged = false;
    try {
        auto db = Database::open(path, Database::Mode::ReadOnly);
        health.problems = book::IntegrityProblems(*db, depth);
        damaged = !health.problems.isEmpty();
    } catch (const Error &e) {
        if (e.number() == err::UnrecognizedFormat) {
            health.kind = BookHealth::Kind::NotABook;
            health.errorNumber = e.number();
            health.problems << QStringLiteral("%1 is not a Kelpo Book file.").arg(path);
            return health;
        }
        if (!damageNumber(e.number())) {
            health.kind = BookHealth::Kind::Unreadable;
            health.errorNumber = e.number();
            health.problems << e.text();
            return health;
        }
        damaged = true;
        health.errorNumber = e.number();
        health.problems << e.text();
    }

    // The check of opening: the Version row with the Book's title, the tables.
    const book::BookCheck check = book::CheckBook(path);
    switch (check.kind) {
    case book::BookCheck::Kind::Book:
        break;
    case book::BookCheck::Kind::JetBook:
        health.kind = BookHealth::Kind::NotABook;
        return health;
    case book::BookCheck::Kind::NotABook:
    case book::BookCheck::Kind::Failed:
        if (!check.title.isEmpty() && check.title.trimmed() != book::kBookTitle) {
            health.kind = BookHealth::Kind::NotABook;
            health.problems = {
                QStringLiteral("%1 is not a Kelpo Book file (its Version title is '%2').").arg(path, check.title)};
            return health;
        }
        if (!damaged && check.title.isEmpty() && !damageNumber(check.errorNumber)) {
            // No Version row or table to read, and nothing damaged: some other database.
            health.kind = BookHealth::Kind::NotABook;
            health.errorNumber = check.errorNumber;
            health.problems = {QStringLiteral("%1 is not a Kelpo Book file.").arg(path)};
            return health;
        }
        damaged = true;
        if (health.errorNumber == 0)
            health.errorNumber = check.errorNumber;
        if (!check.errorText.isEmpty() && !health.problems.contains(check.errorText))
            health.problems << check.errorText;
        break;
    }
    if (damaged) {
        health.kind = BookHealth::Kind::Damaged;
        if (health.errorNumber == 0)
            health.errorNumber = err::CorruptDatabase;
        return health;
    }
    health.kind = BookHealth::Kind::Good;
    return health;
}

QString BookHealthText(const BookHealth &health) { return health.problems.join(QLatin1Char('\n')); }

} // namespace kelpo
