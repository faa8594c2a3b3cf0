/*
 * Wraps an SQLite connection for the Books. Database::open refuses bad paths, opens the connection
 * with extended result codes and a busy timeout, and registers val(), like() and the text
 * collation. It then reads the schema to tell a database from another file. Statement owns one
 * prepared statement and converts between QVariant and SQLite values. Transaction and
 * ReadTransaction bracket work on a Database and roll back when they are left open. Every engine
 * failure becomes an Error, and systemNumber derives its number from the result code, falling back
 * to the engine's message text.
 */
#include "platform/database.h"

#include "platform/file_names.h"
#include "platform/like.h"
#include "platform/number_text.h"
#include "platform/text_order.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <sys/stat.h>

namespace kelpo {
namespace {

// Masking with 0xFF turns an extended code into its primary one, so SQLITE_CONSTRAINT_UNIQUE maps
// to DuplicateKey. SQLITE_CONSTRAINT_NOTNULL is tested whole first so that it gives RequiredValue
// instead. Codes outside the switch, such as a plain SQLITE_ERROR, are told apart by the message,
// and anything unmatched counts as SyntaxError.
int systemNumber(int rc, const QString &msg)
{
    switch (rc & 0xFF) {
    case SQLITE_CONSTRAINT:
        if (rc == SQLITE_CONSTRAINT_NOTNULL)
            return err::RequiredValue;
        return err::DuplicateKey;
    case SQLITE_NOTADB:
        return err::UnrecognizedFormat;
    case SQLITE_CORRUPT:
        return err::CorruptDatabase;
    case SQLITE_CANTOPEN:
        return err::DatabaseNotFound;
    case SQLITE_READONLY:
        return err::ReadOnlyDatabase;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return err::FileLocked;
    case SQLITE_FULL:
        return err::DiskFullDatabase;
    case SQLITE_IOERR:
        return err::DiskOrNetwork;
    case SQLITE_NOMEM:
        return err::OutOfMemory;
    case SQLITE_TOOBIG:
        return err::OutOfStringSpace;
    case SQLITE_MISMATCH:
        return err::TypeMismatch;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return err::PermissionDenied;
    default:
        break;
    }
    if (msg.startsWith(QLatin1String("no such table")))
        return err::TableNotFound;
    if (msg.startsWith(QLatin1String("no such column")))
        return err::ItemNotFound;
    if (msg.contains(QLatin1String("Invalid pattern string")))
        return err::InvalidPattern;
    return err::SyntaxError;
}

// val(text): the position value of a text, the reading rule every search relies on.
void sqlVal(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // A NULL reads as 0.0 and stored numbers pass through as doubles. Text and blobs are read by
    // NumericValue over their exact byte length, and a null text pointer is read as an empty view.
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_double(ctx, 0.0);
        return;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
        return;
    default: {
        const auto *t = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
        const int n = sqlite3_value_bytes(argv[0]);
        sqlite3_result_double(ctx, NumericValue(std::string_view(t ? t : "", size_t(n))));
    }
    }
}

void deletePattern(void *p) { delete static_cast<LikePattern *>(p); }

// x LIKE p calls like(p, x): the classic desktop database's wildcards, case-insensitive.
void sqlLike(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // SQLite passes the pattern first and the tested text second. A NULL in either gives NULL, as
    // the built-in LIKE does.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    // Auxdata slot 0 caches the compiled pattern for the statement while argument 0 stays the
    // same, so a constant pattern is parsed once rather than for every row.
    auto *pattern = static_cast<LikePattern *>(sqlite3_get_auxdata(ctx, 0));
    if (!pattern) {
        const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
        const int n = sqlite3_value_bytes(argv[0]);
        pattern = new LikePattern(std::string_view(p ? p : "", size_t(n)));
        if (!pattern->valid()) {
            delete pattern;
            // The error text contains "Invalid pattern string", which systemNumber maps to
            // InvalidPattern.
            return sqlite3_result_error(ctx, "Invalid pattern string", -1);
        }
        sqlite3_set_auxdata(ctx, 0, pattern, deletePattern);
        // SQLite may drop the cached pattern at once; fetch it back to keep using it safely.
        pattern = static_cast<LikePattern *>(sqlite3_get_auxdata(ctx, 0));
        // If SQLite did not keep the cached pattern, a local copy is compiled from the same text
        // and used for this one call only.
        if (!pattern) {
            const auto *p2 = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
            LikePattern local(std::string_view(p2 ? p2 : "", size_t(sqlite3_value_bytes(argv[0]))));
            const auto *t = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
            return sqlite3_result_int(
                ctx, local.matches(std::string_view(t ? t : "", size_t(sqlite3_value_bytes(argv[1])))));
        }
    }
    const auto *t = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
    const int n = sqlite3_value_bytes(argv[1]);
    sqlite3_result_int(ctx, pattern->matches(std::string_view(t ? t : "", size_t(n))) ? 1 : 0);
}

// The Books' order of user text (text_order.h).
int sqlCompareText(void *, int na, const void *a, int nb, const void *b)
{
    return CompareText(std::string_view(static_cast<const char *>(a), size_t(na)),
                       std::string_view(static_cast<const char *>(b), size_t(nb)));
}

QString engineMessage(sqlite3 *db) { return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString(); }

} // namespace

// The collation is registered under kTextCollation, so only columns and expressions that name it
// use CompareText. The first call that fails throws, and the remaining functions are not
// registered.
void RegisterBookFunctions(sqlite3 *db)
{
    // Every statement relies on these; without one of them SQLite would answer
    // with its own LIKE or refuse the statements, so a failure here fails the open.
    auto check = [db](int rc, const char *what) {
        if (rc == SQLITE_OK)
            return;
        const QString msg = engineMessage(db);
        throw Error(systemNumber(rc, msg),
                    QStringLiteral("The Book's %1 could not be set up: %2").arg(QLatin1String(what), msg));
    };
    // SQLITE_DETERMINISTIC lets SQLite fold and index these functions, and SQLITE_INNOCUOUS lets
    // them run in schema expressions such as views and indexes.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    check(sqlite3_create_function_v2(db, "val", 1, flags, nullptr, sqlVal, nullptr, nullptr, nullptr), "val()");
    check(sqlite3_create_function_v2(db, "like", 2, flags, nullptr, sqlLike, nullptr, nullptr, nullptr), "Like");
    check(sqlite3_create_collation_v2(db, kTextCollation, SQLITE_UTF8, nullptr, sqlCompareText, nullptr), "text order");
}

Database::Database(sqlite3 *db, QString path) : db_(db), path_(std::move(path)) {}

Database::~Database() { sqlite3_close_v2(db_); }

// Returns only a connection whose schema could be read; every failure throws an Error.
std::unique_ptr<Database> Database::open(const QString &path, Mode mode)
{
    // Anything but a readable regular file is refused before the engine sees it:
    // opening a FIFO would wait for a writer for ever.
    const PathCheck check = CheckBookPath(path);
    if (!check.ok())
        throw Error(check.number, check.text);

    sqlite3 *raw = nullptr;
    const int flags = (mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(NativeFromText(path).constData(), &raw, flags, nullptr);
    // The Database is made before rc is checked because sqlite3_open_v2 can hand back a handle
    // even when it fails. The unique_ptr's destructor closes that handle when fail throws.
    std::unique_ptr<Database> db(new Database(raw, path));
    if (rc != SQLITE_OK)
        db->fail(rc, path);
    // Extended codes are needed so that NOTNULL and READONLY_ROLLBACK reach the checks below. The
    // busy timeout makes a locked Book wait up to 3000 ms before SQLITE_BUSY becomes FileLocked.
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, 3000);
    RegisterBookFunctions(raw);
    // Reading the schema is what tells a database from any other file.
    const int probe = sqlite3_exec(raw, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    if (probe != SQLITE_OK) {
        if ((probe & 0xFF) == SQLITE_NOTADB)
            throw Error(err::UnrecognizedFormat, QStringLiteral("Unrecognized database format '%1'.").arg(path));
        // A read-only connection that finds a hot journal cannot roll it back, so the caller is
        // sent to RecoverUnfinishedChange.
        if (probe == SQLITE_READONLY_ROLLBACK)
            throw Error(
                err::ReadOnlyDatabase,
                QStringLiteral("%1 was left with an unfinished change that must be rolled back before it can be "
                               "read")
                    .arg(path));
        db->fail(probe, path);
    }
    return db;
}

// Returns false when the path fails the check, when no journal exists, when the journal is empty,
// or when the read-only probe does not report a rollback. It returns true after a read-write
// connection has rolled the journal back, and throws if that connection fails.
bool Database::RecoverUnfinishedChange(const QString &path)
{
    if (!CheckBookPath(path).ok())
        return false;
    const QByteArray native = NativeFromText(path);
    struct stat st {};
    // The rollback journal sits beside the Book under the Book's name plus "-journal". A missing
    // or empty journal means there is nothing to roll back.
    if (::stat((native + "-journal").constData(), &st) != 0 || st.st_size == 0)
        return false;
    // Only the engine knows whether the journal is hot (left by a writer that
    // died); a reader that may not write is told so.
    auto probe = [&native](int flags) {
        sqlite3 *raw = nullptr;
        int rc = sqlite3_open_v2(native.constData(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(raw, 1);
            sqlite3_busy_timeout(raw, 3000);
            rc = sqlite3_exec(raw, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
        }
        // The message is read before the handle is closed, because closing frees it.
        QString message = raw ? QString::fromUtf8(sqlite3_errmsg(raw)) : QString();
        sqlite3_close_v2(raw);
        return std::pair(rc, message);
    };
    if (probe(SQLITE_OPEN_READONLY).first != SQLITE_READONLY_ROLLBACK)
        return false;
    // A connection that may write rolls the journal back as it first reads.
    const auto [rc, message] = probe(SQLITE_OPEN_READWRITE);
    if (rc != SQLITE_OK)
        throw Error(systemNumber(rc, message),
                    QStringLiteral("%1 was left with an unfinished change that could not be rolled back: %2")
                        .arg(path, message));
    return true;
}

// SQLITE_OPEN_CREATE makes the file when it is missing. Unlike open, this skips the path check,
// the busy timeout and the schema probe.
std::unique_ptr<Database> Database::create(const QString &path)
{
    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(NativeFromText(path).constData(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<Database> db(new Database(raw, path));
    if (rc != SQLITE_OK)
        db->fail(rc, path);
    sqlite3_extended_result_codes(raw, 1);
    RegisterBookFunctions(raw);
    return db;
}

// sqlite3_db_readonly gives 1 for read-only, 0 for writable and -1 for an unknown database name,
// so only 1 counts as read-only.
bool Database::readOnly() const { return sqlite3_db_readonly(db_, "main") == 1; }

// Always throws. "not an error" is what the connection reports when it holds no error, so the
// generic text for rc is used instead. A SQLITE_CANTOPEN with a path is reworded to name the file.
void Database::fail(int rc, const QString &context) const
{
    QString msg = engineMessage(db_);
    if (msg.isEmpty() || msg == QLatin1String("not an error"))
        msg = QString::fromUtf8(sqlite3_errstr(rc));
    if (!context.isEmpty() && (rc & 0xFF) == SQLITE_CANTOPEN)
        msg = QStringLiteral("Could not open file '%1'.").arg(context);
    throw Error(systemNumber(rc, msg), msg);
}

// sqlite3_exec runs every statement in sql in turn and stops at the first error. Its message must
// be released with sqlite3_free, and the text is copied before that is done.
void Database::execScript(const QString &sql)
{
    char *errmsg = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &errmsg);
    if (rc != SQLITE_OK) {
        const QString msg = QString::fromUtf8(errmsg ? errmsg : sqlite3_errstr(rc));
        sqlite3_free(errmsg);
        throw Error(systemNumber(rc, msg), msg);
    }
}

// Only the first statement in sql is compiled, and any text after it is ignored.
Statement Database::prepare(const QString &sql)
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &stmt, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
    return Statement(this, stmt);
}

// Returns sqlite3_changes: the rows changed by the last INSERT, UPDATE or DELETE on this
// connection.
int Database::execute(const QString &sql, const QVariantList &params)
{
    Statement st = prepare(sql);
    st.bindAll(params);
    st.run();
    return sqlite3_changes(db_);
}

// Gives the first column of the first row, or an invalid QVariant when the query returns no rows.
QVariant Database::scalar(const QString &sql, const QVariantList &params)
{
    Statement st = prepare(sql);
    st.bindAll(params);
    return st.step() ? st.value(0) : QVariant();
}

qint64 Database::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }

// IMMEDIATE takes the write lock at the start, so a write later in the transaction cannot fail for
// want of the lock.
void Database::begin() { execScript(QStringLiteral("BEGIN IMMEDIATE")); }
void Database::commit() { execScript(QStringLiteral("COMMIT")); }
// Does nothing when no transaction is open, so calling it twice is harmless.
void Database::rollback()
{
    if (inTransaction())
        execScript(QStringLiteral("ROLLBACK"));
}
// SQLite leaves autocommit mode while a transaction is open, so 0 means one is open.
bool Database::inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

bool Database::hasTable(const QString &table)
{
    // The table name is matched without regard to case, as SQLite itself resolves table names.
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                  {table})
               .toInt() > 0;
}

QStringList Database::columns(const QString &table)
{
    QStringList out;
    Statement st = prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    st.bind(1, table);
    while (st.step())
        out << st.value(0).toString();
    return out;
}

Statement::Statement(const Database *db, sqlite3_stmt *stmt) : db_(db), stmt_(stmt) {}

// The source is left holding null; sqlite3_finalize on null does nothing, so its destructor is
// harmless.
Statement::Statement(Statement &&other) noexcept : db_(other.db_), stmt_(other.stmt_) { other.stmt_ = nullptr; }

Statement &Statement::operator=(Statement &&other) noexcept
{
    // Without this guard, self-assignment would finalize the statement it is about to keep.
    if (this != &other) {
        sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = other.stmt_;
        other.stmt_ = nullptr;
    }
    return *this;
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

// Parameter indexes start at 1. A null or invalid variant binds SQL NULL, and a Bool binds 0 or 1.
// A date binds as ISO text such as "yyyy-MM-dd". SQLITE_TRANSIENT makes SQLite copy the bytes,
// because the local QByteArray dies at the end of its case.
Statement &Statement::bind(int index, const QVariant &v)
{
    int rc = SQLITE_OK;
    if (v.isNull() || !v.isValid()) {
        rc = sqlite3_bind_null(stmt_, index);
    } else {
        switch (v.typeId()) {
        case QMetaType::Bool:
            rc = sqlite3_bind_int(stmt_, index, v.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
            rc = sqlite3_bind_int64(stmt_, index, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt_, index, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob64(stmt_, index, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDate: {
            const QByteArray t = v.toDate().toString(Qt::ISODate).toUtf8();
            rc = sqlite3_bind_text64(stmt_, index, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
            break;
        }
        default: {
            const QByteArray t = v.toString().toUtf8();
            rc = sqlite3_bind_text64(stmt_, index, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
        }
        }
    }
    if (rc != SQLITE_OK)
        db_->fail(rc);
    return *this;
}

// Copies the value in from's current row with its storage type unchanged, so from must have
// stepped onto a row.
Statement &Statement::bindColumn(int index, const Statement &from, int column)
{
    const int rc = sqlite3_bind_value(stmt_, index, sqlite3_column_value(from.stmt_, column));
    if (rc != SQLITE_OK)
        db_->fail(rc);
    return *this;
}

// values[0] goes to parameter 1, values[1] to parameter 2, and so on.
Statement &Statement::bindAll(const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values[i]);
    return *this;
}

bool Statement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Any code other than ROW or DONE throws through fail.
    db_->fail(rc);
}

// Steps until SQLITE_DONE and discards any rows produced.
void Statement::run()
{
    while (step()) {
    }
}

// Bindings are cleared as well, so a reused statement binds NULL for any parameter that is not
// bound again.
void Statement::reset()
{
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

QString Statement::columnName(int column) const { return QString::fromUtf8(sqlite3_column_name(stmt_, column)); }

// Returns the first column whose name matches without regard to case, or -1 if none matches.
int Statement::columnIndex(const QString &field) const
{
    const int n = columnCount();
    for (int i = 0; i < n; ++i)
        if (columnName(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// An integer comes back as qint64, and text is decoded by TextFromUtf8 over its byte length. NULL
// gives an invalid QVariant.
QVariant Statement::value(int column) const
{
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(stmt_, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, column));
    case SQLITE_TEXT:
        return TextFromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt_, column)),
                            sqlite3_column_bytes(stmt_, column));
    case SQLITE_BLOB: {
        const void *p = sqlite3_column_blob(stmt_, column);
        return QByteArray(static_cast<const char *>(p), sqlite3_column_bytes(stmt_, column));
    }
    default:
        return QVariant();
    }
}

// Integers and text are read straight from the column, and NULL gives an empty FieldText. Floats
// and blobs go through value().
FieldText Statement::fieldText(int column) const
{
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER:
        return FieldText::fromInteger(sqlite3_column_int64(stmt_, column));
    case SQLITE_TEXT:
        return FieldText::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt_, column)),
                                   sqlite3_column_bytes(stmt_, column));
    case SQLITE_NULL:
        return {};
    default:
        return FieldText::fromVariant(value(column));
    }
}

QVariant Statement::value(const QString &field) const
{
    const int i = columnIndex(field);
    if (i < 0)
        throw Error(err::ItemNotFound, QStringLiteral("Item not found in this collection: %1").arg(field));
    return value(i);
}

// begin() runs in the constructor, so a Transaction that constructs successfully holds the write
// lock.
Transaction::Transaction(Database &db) : db_(db) { db_.begin(); }

Transaction::~Transaction()
{
    // A transaction neither committed nor rolled back is undone here. Errors are swallowed because
    // a destructor must not throw.
    if (active_) {
        try {
            db_.rollback();
        } catch (...) {
        }
    }
}

void Transaction::commit()
{
    // active_ is cleared only after the commit succeeds, so a failed commit is still rolled back
    // by the destructor.
    db_.commit();
    active_ = false;
}

void Transaction::rollback()
{
    // active_ is cleared first, so the destructor does not retry a rollback that threw.
    active_ = false;
    db_.rollback();
}

ReadTransaction::ReadTransaction(Database &db) : db_(db)
{
    // Inside a transaction that is already open nothing is begun, so the outer transaction is
    // neither committed nor ended by this one.
    if (!db_.inTransaction()) {
        db_.execScript(QStringLiteral("BEGIN"));
        began_ = true;
    }
}

ReadTransaction::~ReadTransaction() { end(); }

void ReadTransaction::end()
{
    if (!began_)
        return;
    // began_ is cleared first so that a second end, such as from the destructor, does nothing.
    began_ = false;
    // The transaction may already have been closed on this connection, and then there is nothing
    // to commit.
    if (!db_.inTransaction())
        return;
    try {
        db_.execScript(QStringLiteral("COMMIT"));
    } catch (...) {
        // When the commit fails, a rollback is tried so the connection does not stay in a
        // transaction. Errors from both are swallowed because end runs from the destructor.
        try {
            db_.execScript(QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
    }
}

bool IsJetDatabaseFile(const QString &path)
{
    if (!CheckBookPath(path).ok())
        return false;
    std::FILE *f = std::fopen(NativeFromText(path).constData(), "rb");
    if (!f)
        return false;
    char head[20] = {};
    const size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    // The tag occupies bytes 4 to 18, so a file shorter than 19 bytes cannot carry it.
    if (n < 19)
        return false;
    const QByteArray tag(head + 4, 15);
    return tag == "Standard Jet DB" || tag == "Standard ACE DB";
}

} // namespace kelpo
