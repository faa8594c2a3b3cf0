#include "reports/report_formats.h"

#include "book/book_dates.h"
#include "platform/number_text.h"

#include <QDate>

#include <cmath>

namespace kelpo {

namespace {

bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// A number field's value: the number, or the numeric value of a text.
double numberOf(const QVariant &v)
{
    if (isNumber(v))
        return v.toDouble();
    return NumericValue(v.toString());
}

bool empty(const QVariant &v) { return v.isNull() || (!isNumber(v) && v.toString().isEmpty()); }

} // namespace

QString ReportValueText(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (isNumber(value))
        return NumberText(value.toDouble());
    if (value.typeId() == QMetaType::QDate)
        return BookDateValue(value.toDate()).toString();
    return value.toString();
}

QString ThousandsFormat(const QVariant &value)
{
    if (empty(value))
        return {};
    const double v = numberOf(value);
    const qint64 whole = qint64(std::llround(std::fabs(v)));
    QString digits = whole == 0 ? QString() : QString::number(whole);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return (v < 0 && whole != 0 ? QStringLiteral("-") : QString()) + digits + QLatin1Char(' ');
}

QString TdFormat(const QVariant &value)
{
    if (empty(value))
        return {};
    // Turned into text and read back, as the layout does with every TD.
    const double v = NumericValue(NumberText(numberOf(value)));
    const qint64 thousandths = qint64(std::llround(std::fabs(v) * 1000));
    const qint64 whole = thousandths / 1000;
    const int fraction = int(thousandths % 1000);
    QString text = QStringLiteral(" ");
    if (v < 0 && thousandths != 0)
        text += QLatin1Char('-');
    text += QStringLiteral("%1.%2").arg(whole, 6, 10, QLatin1Char('0')).arg(fraction / 10, 2, 10, QLatin1Char('0'));
    if (fraction % 10 != 0)
        text += QChar(u'0' + fraction % 10);
    return text;
}

QString RightTenFormat(const QString &text, bool leadingBlank)
{
    if (text.isEmpty())
        return {};
    return (leadingBlank ? QStringLiteral(" ") : QString()) + text.rightJustified(10, QLatin1Char(' '));
}

QString WholeFormat(const QVariant &value)
{
    if (empty(value))
        return {};
    const qint64 whole = qint64(std::llround(numberOf(value)));
    return whole == 0 ? QString() : QString::number(whole);
}

QString LeftFormat(const QString &text, int n)
{
    if (text.isEmpty())
        return {};
    return text.leftJustified(n, QLatin1Char(' '));
}

QString GroupingTypeFormat(const QVariant &value)
{
    if (empty(value))
        return {};
    return QLatin1Char(' ') + value.toString().left(15).leftJustified(15, QLatin1Char(' '));
}

QString FlagFormat(const QVariant &value)
{
    if (value.isNull())
        return {};
    bool yes = false;
    if (isNumber(value)) {
        yes = value.toDouble() != 0;
    } else {
        const QString t = value.toString().trimmed().toLower();
        yes = t == QLatin1String("true") || t == QLatin1String("yes") || NumericValue(t) != 0;
    }
    return yes ? QStringLiteral("Yes ") : QStringLiteral("No  ");
}

QString OneLineText(const QVariant &value, int n, bool *startsWithBreak)
{
    const QString text = ReportValueText(value);
    qsizetype first = 0;
    while (first < text.size() && text.at(first) == QLatin1Char(' '))
        ++first;
    // A note typed on this system may break its lines with a line feed alone.
    const bool breaks =
        first < text.size() && (text.at(first) == QLatin1Char('\r') || text.at(first) == QLatin1Char('\n'));
    if (startsWithBreak)
        *startsWithBreak = breaks;
    if (breaks)
        return {};
    QString line = text.left(n);
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

QString WordCut(const QString &text, int n)
{
    if (text.size() <= n)
        return text;
    qsizetype cut = n;
    if (!text.at(cut).isSpace()) {
        while (cut > 0 && !text.at(cut - 1).isSpace())
            --cut;
        if (cut == 0)
            cut = n;
    }
    QString kept = text.left(cut);
    while (!kept.isEmpty() && kept.back().isSpace())
        kept.chop(1);
    return kept + QChar(0x2026);
}

} // namespace kelpo
