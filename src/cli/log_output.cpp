#include "cli/log_output.h"

#include "book/book_dates.h"
#include "book/log.h"

#include <vector>

namespace kelpo::cli {
namespace {

// A stored value as the listing shows it.
QVariant listed(const QString &column, const QVariant &value)
{
    if (value.isNull())
        return value;
    if (column == QLatin1String("Date")) {
        const QDate d = ReadBookDate(value);
        return d.isValid() ? BookDateValue(d) : value;
    }
    if (column.endsWith(QLatin1String("Time"))) {
        const QTime t = ReadBookTime(value);
        return t.isValid() ? BookTimeValue(t) : value;
    }
    return value;
}

bool rightAligned(const QString &column)
{
    static const QStringList numbers{"ID", "SiteID", "Qty", "WaterTemp", "AirTemp", "WindSpeed", "BPressure"};
    return numbers.contains(column);
}

} // namespace

qint64 WriteLog(Database &db, qint64 siteId, Format format, QTextStream &out)
{
    ReadTransaction snapshot(db);
    const QStringList &cols = LogColumns();
    std::vector<QVariantList> rows;
    for (qint64 id : LogEntryIds(db, siteId)) {
        const LogFields entry = ReadLogEntry(db, id);
        if (entry.isEmpty())
            continue;
        QVariantList row;
        for (const QString &c : cols)
            row << listed(c, entry.value(c));
        rows.push_back(row);
    }
    if (rows.empty())
        return 0;

    switch (format) {
    case Format::Table: {
        std::vector<qsizetype> width(size_t(cols.size()));
        for (int c = 0; c < cols.size(); ++c) {
            width[size_t(c)] = cols[c].size();
            for (const QVariantList &row : rows)
                width[size_t(c)] = std::max(width[size_t(c)], TableText(ValueText(row.at(c))).size());
        }
        auto writeLine = [&](const QStringList &line) {
            QString text;
            for (int c = 0; c < cols.size(); ++c) {
                if (c > 0)
                    text += QStringLiteral("  ");
                const qsizetype w = width[size_t(c)];
                text += rightAligned(cols[c]) ? line[c].rightJustified(w) : line[c].leftJustified(w);
            }
            while (text.endsWith(QLatin1Char(' ')))
                text.chop(1);
            out << text << '\n';
        };
        writeLine(cols);
        for (const QVariantList &row : rows) {
            QStringList line;
            for (const QVariant &v : row)
                line << TableText(ValueText(v));
            writeLine(line);
        }
        break;
    }
    case Format::Csv:
        out << cols.join(QLatin1Char(',')) << '\n';
        for (const QVariantList &row : rows) {
            QStringList fields;
            for (const QVariant &v : row)
                fields << CsvField(ValueText(v));
            out << fields.join(QLatin1Char(',')) << '\n';
        }
        break;
    case Format::Json:
        for (const QVariantList &row : rows) {
            QString line = QStringLiteral("{");
            for (int c = 0; c < cols.size(); ++c) {
                if (c > 0)
                    line += QLatin1Char(',');
                const QVariant &v = row.at(c);
                const bool empty = v.typeId() == QMetaType::QString && v.toString().isEmpty();
                line += JsonString(cols[c]) + QLatin1Char(':') + (empty ? QStringLiteral("null") : JsonValue(v));
            }
            out << line << "}\n";
        }
        break;
    }
    out.flush();
    return qint64(rows.size());
}

} // namespace kelpo::cli
