#pragma once

#include "book/selection.h"
#include "book/sites.h"
#include "platform/database.h"

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QVariantList>

namespace kelpo::cli {

enum class Format { Table, Csv, Json };

// The columns every listing carries, in order, and the Records fields behind them.
const QStringList &SiteColumns();
const QStringList &SiteFields();

// A stored value as text: Null is empty, numbers in plain decimal, texts unchanged.
QString ValueText(const QVariant &value);
// One CSV field: quoted (with quotes doubled) when it holds a comma, a quote or a line break.
QString CsvField(const QString &text);
// A JSON string literal.
QString JsonString(const QString &text);
// A stored value as JSON: null, a number or a string.
QString JsonValue(const QVariant &value);

// Writes the selected sites in the selection's order as they are read, so that
// memory stays the same however many sites are listed: a padded table with a
// header line (read twice, first for the width of its columns; tabs and line
// breaks show as blanks and other control characters as \u escapes), CSV with
// a header row, or JSON with one object per site per line. Returns the number
// of sites written; none writes nothing. Reads inside one read transaction.
qint64 WriteSites(Database &db, const Selection &selection, Format format, QTextStream &out);

// A text as the table shows it: one line, control characters visible.
QString TableText(const QString &text);

} // namespace kelpo::cli
