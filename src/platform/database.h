#pragma once

#include "platform/error.h"

#include "platform/field_text.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace kelpo {

class Statement;

// One open Book file: an SQLite connection with the program's val(), Like and
// KelpoText collation registered. Values travel as QVariant: a null QVariant is Null, text is
// QString, numbers are double or qint64, long binary values are QByteArray.
// Every failure is thrown as kelpo::Error carrying the system's error number.
class Database {
  public:
    enum class Mode { ReadWrite, ReadOnly };

    // Opens an existing file; never creates one. Fails with 3024 when the file
    // is missing, 3044 when the path is not a readable regular file (a folder,
    // a FIFO, a folder without permission, a link loop, a path too long) and
    // 3343 when it is not a database the engine can read.
    static std::unique_ptr<Database> open(const QString &path, Mode mode = Mode::ReadWrite);
    // A Book left with a hot journal (a writer killed in the middle of a change)
    // cannot be read by a connection that may not write. This rolls the change
    // back, so that the Book is at its last committed state, and tells whether
    // it did; it throws when the change cannot be rolled back.
    static bool RecoverUnfinishedChange(const QString &path);
    // Creates a new, empty database file (the build's template and sample Books, tests).
    static std::unique_ptr<Database> create(const QString &path);

    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    const QString &path() const { return path_; }
    bool readOnly() const;

    // Runs one or more statements without parameters: schema scripts only.
    void execScript(const QString &sql);
    Statement prepare(const QString &sql);
    // Runs one statement with bound parameters; returns the number of rows changed.
    int execute(const QString &sql, const QVariantList &params = {});
    // The first column of the first row, or a null QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &params = {});
    qint64 lastInsertId() const;

    void begin();
    void commit();
    void rollback();
    bool inTransaction() const;

    bool hasTable(const QString &table);
    QStringList columns(const QString &table);

    sqlite3 *handle() const { return db_; }

    // Turns the engine's result code into the system's error.
    [[noreturn]] void fail(int rc, const QString &context = {}) const;

  private:
    Database(sqlite3 *db, QString path);
    sqlite3 *db_;
    QString path_;
};

// A prepared statement; parameters are bound by position (1-based) in order.
class Statement {
  public:
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;
    ~Statement();

    Statement &bind(int index, const QVariant &value);
    Statement &bindAll(const QVariantList &values);
    // Binds a column of another statement's current row as it is stored, with
    // no conversion on the way (a row copied between Books); the other
    // statement may be of another connection.
    Statement &bindColumn(int index, const Statement &from, int column);
    // Advances to the next row; false when there is none.
    bool step();
    // Runs a statement that returns no rows.
    void run();
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    int columnIndex(const QString &field) const; // -1 when absent, case-insensitive
    QVariant value(int column) const;
    // A field of the current row by name; error 3265 when the field does not exist.
    QVariant value(const QString &field) const;
    QString text(const QString &field) const { return value(field).toString(); }
    bool isNull(const QString &field) const { return value(field).isNull(); }
    // A column of the current row as text, as value(column).toString() gives
    // it; ASCII text is a view of the engine's bytes, valid until the next
    // step.
    FieldText fieldText(int column) const;

  private:
    friend class Database;
    Statement(const Database *db, sqlite3_stmt *stmt);
    const Database *db_;
    sqlite3_stmt *stmt_;
};

// Begins a transaction and rolls it back on destruction unless committed.
class Transaction {
  public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();
    void rollback();
    bool active() const { return active_; }

  private:
    Database &db_;
    bool active_ = true;
};

// Registers val(), the Like and the KelpoText collation on a connection; throws
// the engine's refusal as an Error. Database::open and create call it.
void RegisterBookFunctions(sqlite3 *db);

// Reads inside one read transaction: every statement until the end sees the
// Book as it was at the first read, whatever other connections commit. Inside a
// transaction already open it does nothing.
class ReadTransaction {
  public:
    explicit ReadTransaction(Database &db);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction &) = delete;
    ReadTransaction &operator=(const ReadTransaction &) = delete;
    void end();

  private:
    Database &db_;
    bool began_ = false;
};

// True when the file starts with the header of a Jet (Access .MDB) database.
bool IsJetDatabaseFile(const QString &path);

} // namespace kelpo
