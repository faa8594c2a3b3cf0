#include "cli/site_output.h"

#include "geo/number_text.h"

#include <cmath>

namespace kelpo::cli {
namespace {

bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
        return true;
    default:
        return false;
    }
}

// The table keeps one site per line: tabs and line breaks inside a text show as blanks.
QString cellText(const QVariant &v)
{
    QString t = ValueText(v);
    for (QChar &c : t) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    }
    return t;
}

bool rightAligned(int column)
{
    const QString &name = SiteColumns().at(column);
    return name == QLatin1String("ID") || name == QLatin1String("TD1") || name == QLatin1String("TD2") ||
           name == QLatin1String("Depth");
}

void writeTable(QTextStream &out, const std::vector<QVariantList> &rows)
{
    const QStringList &cols = SiteColumns();
    std::vector<QStringList> cells;
    cells.reserve(rows.size());
    std::vector<qsizetype> width(size_t(cols.size()));
    for (int c = 0; c < cols.size(); ++c)
        width[size_t(c)] = cols[c].size();
    for (const QVariantList &row : rows) {
        QStringList line;
        for (int c = 0; c < cols.size(); ++c) {
            line << cellText(row.value(c));
            width[size_t(c)] = std::max(width[size_t(c)], line.back().size());
        }
        cells.push_back(line);
    }
    auto writeLine = [&](const QStringList &line) {
        QString text;
        for (int c = 0; c < cols.size(); ++c) {
            if (c > 0)
                text += QStringLiteral("  ");
            const qsizetype w = width[size_t(c)];
            text += rightAligned(c) ? line[c].rightJustified(w) : line[c].leftJustified(w);
        }
        // No padding after the last column.
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        out << text << '\n';
    };
    writeLine(cols);
    for (const QStringList &line : cells)
        writeLine(line);
}

} // namespace

const QStringList &SiteColumns()
{
    static const QStringList c{QStringLiteral("ID"),     QStringLiteral("Region"),   QStringLiteral("Area"),
                               QStringLiteral("Rating"), QStringLiteral("SiteType"), QStringLiteral("Name"),
                               QStringLiteral("LAT"),    QStringLiteral("L1"),       QStringLiteral("LON"),
                               QStringLiteral("L2"),     QStringLiteral("TD1"),      QStringLiteral("TD2"),
                               QStringLiteral("Depth")};
    return c;
}

const QStringList &SiteFields()
{
    static const QStringList f{QStringLiteral("ID"),     QStringLiteral("Area"),     QStringLiteral("Category"),
                               QStringLiteral("SubCat"), QStringLiteral("SiteType"), QStringLiteral("Name"),
                               QStringLiteral("LAT"),    QStringLiteral("L1"),       QStringLiteral("LON"),
                               QStringLiteral("L2"),     QStringLiteral("TD1"),      QStringLiteral("TD2"),
                               QStringLiteral("Depth")};
    return f;
}

std::vector<QVariantList> ReadSiteRows(Database &db, const std::vector<qint64> &ids)
{
    std::vector<QVariantList> rows;
    rows.reserve(ids.size());
    Statement st = db.prepare(QStringLiteral("SELECT ") + SiteFields().join(QStringLiteral(", ")) +
                              QStringLiteral(" FROM Records WHERE ID = ?"));
    const int n = int(SiteFields().size());
    for (qint64 id : ids) {
        st.reset();
        st.bind(1, id);
        if (!st.step())
            continue;
        QVariantList row;
        row.reserve(n);
        for (int c = 0; c < n; ++c)
            row << st.value(c);
        rows.push_back(std::move(row));
    }
    return rows;
}

QString ValueText(const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return geo::NumberText(value.toDouble());
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

QString CsvField(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString JsonString(const QString &text)
{
    QString s;
    s.reserve(text.size() + 2);
    s += QLatin1Char('"');
    for (QChar c : text) {
        switch (c.unicode()) {
        case '"':
            s += QStringLiteral("\\\"");
            break;
        case '\\':
            s += QStringLiteral("\\\\");
            break;
        case '\b':
            s += QStringLiteral("\\b");
            break;
        case '\f':
            s += QStringLiteral("\\f");
            break;
        case '\n':
            s += QStringLiteral("\\n");
            break;
        case '\r':
            s += QStringLiteral("\\r");
            break;
        case '\t':
            s += QStringLiteral("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                s += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                s += c;
        }
    }
    s += QLatin1Char('"');
    return s;
}

QString JsonValue(const QVariant &value)
{
    if (value.isNull())
        return QStringLiteral("null");
    if (isNumber(value)) {
        // JSON has no infinities; SQLite can store them.
        if (!std::isfinite(value.toDouble()))
            return QStringLiteral("null");
        return ValueText(value);
    }
    return JsonString(ValueText(value));
}

void WriteSites(QTextStream &out, Format format, const std::vector<QVariantList> &rows)
{
    const QStringList &cols = SiteColumns();
    switch (format) {
    case Format::Table:
        writeTable(out, rows);
        break;
    case Format::Csv:
        out << cols.join(QLatin1Char(',')) << '\n';
        for (const QVariantList &row : rows) {
            QStringList fields;
            for (int c = 0; c < cols.size(); ++c)
                fields << CsvField(ValueText(row.value(c)));
            out << fields.join(QLatin1Char(',')) << '\n';
        }
        break;
    case Format::Json:
        for (const QVariantList &row : rows) {
            QString line = QStringLiteral("{");
            for (int c = 0; c < cols.size(); ++c) {
                if (c > 0)
                    line += QLatin1Char(',');
                line += JsonString(cols[c]) + QLatin1Char(':') + JsonValue(row.value(c));
            }
            out << line << "}\n";
        }
        break;
    }
    out.flush();
}

} // namespace kelpo::cli
