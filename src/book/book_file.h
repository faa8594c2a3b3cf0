#pragma once

#include "platform/database.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>

namespace kelpo::book {

// The title every Book carries in its Version row.
inline const QString kBookTitle = QStringLiteral("Vovud & EVE");
// Books made before this schema date are older versions and are offered an upgrade.
inline const QDate kSchemaDate{1998, 4, 12};

// The file names the program folder holds.
inline const QString kTemplateFile = QStringLiteral("TEMP.TDB");
inline const QString kSampleBook = QStringLiteral("SAMPLE.MDB");
inline const QString kBackFolder = QStringLiteral("back");

// The tables every current Book holds.
const QStringList &BookTables();

// The number of rows of one of the Book's tables (BookTables); unset when the
// engine gives no figure. A name that is not a Book table fails with 3265.
std::optional<qint64> TableRowCount(Database &db, const QString &table);
// Version.Ver of the Book's first Version row, as stored; unset without a row.
std::optional<QString> VersionText(Database &db);

// Reads a Version.Ver text written month/day/year (two- or four-digit year).
std::optional<QDate> ParseVerDate(const QString &ver);

// What a look at a file found, without changing it.
struct BookCheck {
    enum class Kind { Book, JetBook, NotABook, Failed };
    Kind kind = Kind::Failed;
    QString ver;
    QString title;
    bool older = false;  // Ver is a date before the schema date
    int errorNumber = 0; // for Failed and NotABook
    QString errorText;
};

// The message that a file is not a Book of this program, naming it as the user chose it.
QString NotABookMessage(const QString &displayName);

// Opens the file read-only and checks its Version row (and, for a current Book,
// that its tables are there). Never writes to the file.
BookCheck CheckBook(const QString &path);

// Copies a file so that the target is either whole or absent: the copy is
// written beside the target and renamed over it. Throws kelpo::Error.
void CopyFileWhole(const QString &from, const QString &to);

// Replaces target with source in one rename. Throws kelpo::Error.
void ReplaceFile(const QString &source, const QString &target);

} // namespace kelpo::book
