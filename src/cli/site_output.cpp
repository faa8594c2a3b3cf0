#include "cli/site_output.h"

#include "platform/number_text.h"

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

bool rightAligned(int column)
{
    const QString &name = SiteColumns().at(column);
    return name == QLatin1String("ID") || name == QLatin1String("TD1") || name == QLatin1String("TD2") ||
           name == QLatin1String("Depth");
}

// Reads the listed fields of the selected sites and hands each row to f.
template <typename F> qint64 eachSite(Database &db, const Selection &selection, F &&f)
{
    return ForEachSelectedSite(db, selection, SiteFields(), [&f](const QVariantList &row) {
        SiteId(row.at(0)); // a site number that is no number is a damaged Book, not a site
        f(row);
    });
}

qint64 writeTable(Database &db, const Selection &selection, QTextStream &out)
{
    const QStringList &cols = SiteColumns();
    std::vector<qsizetype> width(size_t(cols.size()));
    for (int c = 0; c < cols.size(); ++c)
        width[size_t(c)] = cols[c].size();
    const qint64 count = eachSite(db, selection, [&](const QVariantList &row) {
        for (int c = 0; c < cols.size(); ++c)
            width[size_t(c)] = std::max(width[size_t(c)], TableText(ValueText(row.value(c))).size());
    });
    if (count == 0)
        return 0;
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
    QStringList line;
    return eachSite(db, selection, [&](const QVariantList &row) {
        line.clear();
        for (int c = 0; c < cols.size(); ++c)
            line << TableText(ValueText(row.value(c)));
        writeLine(line);
    });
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

QString TableText(const QString &text)
{
    QString t;
    t.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            t += QLatin1Char(' ');
        } else if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
                   c.category() == QChar::Separator_Paragraph) {
            // Escape, bell, NUL and line separators would act on the terminal.
            t += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        } else {
            t += c;
        }
    }
    return t;
}

QString ValueText(const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return NumberText(value.toDouble());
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

qint64 WriteSites(Database &db, const Selection &selection, Format format, QTextStream &out)
{
    ReadTransaction snapshot(db);
    const QStringList &cols = SiteColumns();
    qint64 count = 0;
    switch (format) {
    case Format::Table:
        count = writeTable(db, selection, out);
        break;
    case Format::Csv: {
        // The header row comes with the first site: a search that finds none writes nothing.
        bool header = false;
        QStringList fields;
        count = eachSite(db, selection, [&](const QVariantList &row) {
            if (!header) {
                out << cols.join(QLatin1Char(',')) << '\n';
                header = true;
            }
            fields.clear();
            for (int c = 0; c < cols.size(); ++c)
                fields << CsvField(ValueText(row.value(c)));
            out << fields.join(QLatin1Char(',')) << '\n';
        });
        break;
    }
    case Format::Json:
        count = eachSite(db, selection, [&](const QVariantList &row) {
            QString line = QStringLiteral("{");
            for (int c = 0; c < cols.size(); ++c) {
                if (c > 0)
                    line += QLatin1Char(',');
                line += JsonString(cols[c]) + QLatin1Char(':') + JsonValue(row.value(c));
            }
            out << line << "}\n";
        });
        break;
    }
    out.flush();
    return count;
}

} // namespace kelpo::cli
