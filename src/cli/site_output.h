#pragma once

#include "platform/database.h"

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QVariantList>

#include <vector>

namespace kelpo::cli {

enum class Format { Table, Csv, Json };

// The columns every listing carries, in order, and the Records fields behind them.
const QStringList &SiteColumns();
const QStringList &SiteFields();

// Reads the listing columns of the sites with the given IDs, in that order.
// An ID without a site is skipped.
std::vector<QVariantList> ReadSiteRows(Database &db, const std::vector<qint64> &ids);

// A stored value as text: Null is empty, numbers in plain decimal, texts unchanged.
QString ValueText(const QVariant &value);
// One CSV field: quoted (with quotes doubled) when it holds a comma, a quote or a line break.
QString CsvField(const QString &text);
// A JSON string literal.
QString JsonString(const QString &text);
// A stored value as JSON: null, a number or a string.
QString JsonValue(const QVariant &value);

// Writes the rows in the format: a padded table with a header line, CSV with
// a header row, or JSON with one object per site per line.
void WriteSites(QTextStream &out, Format format, const std::vector<QVariantList> &rows);

} // namespace kelpo::cli
