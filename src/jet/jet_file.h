#pragma once

#include "jet/table_source.h"

#include <QDateTime>

#include <memory>

namespace kelpo::jet {

// A database file of the Jet engine (Access .MDB, Jet 3 and Jet 4), read with
// mdbtools' library. Read-only: the file is never written.
class JetFile final : public TableSource {
  public:
    // Opens the file; throws kelpo::Error 3343 when it is no Jet database the
    // library can read, 3024 when it is missing.
    static std::unique_ptr<JetFile> open(const QString &path);
    // The same for a file's bytes in memory (the fuzz target).
    static std::unique_ptr<JetFile> openBytes(const QByteArray &bytes);
    ~JetFile() override;

    // "JET3", "JET4" or the later Access formats' names.
    QString format() const;

    QStringList tables() override;
    QStringList columns(const QString &table) override;
    void readRows(const QString &table, const std::function<bool(const QVariantList &row)> &row) override;

  private:
    struct Handle;
    explicit JetFile(std::unique_ptr<Handle> handle);
    std::unique_ptr<Handle> h_;
};

// A Jet date and time (days since 12/30/1899, the fraction the time of day; a
// negative day count with the time of day as a positive fraction) as a date and
// time of the proleptic Gregorian calendar, from year 100 to 9999; an invalid
// QDateTime outside that range.
QDateTime JetDateTime(double value);

} // namespace kelpo::jet
