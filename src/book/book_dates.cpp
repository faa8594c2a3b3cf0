#include "book/book_dates.h"

#include <QDateTime>
#include <QRegularExpression>

namespace kelpo {

namespace {

QString StoredText(const QVariant &stored)
{
    if (stored.isNull())
        return {};
    if (stored.typeId() == QMetaType::QDate || stored.typeId() == QMetaType::QDateTime)
        return stored.toDateTime().toString(Qt::ISODate);
    return stored.toString().trimmed();
}

int WidenYear(int year, qsizetype digits)
{
    if (digits > 2)
        return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

// "h:mm", "h:mm:ss", each with an optional AM/PM after it.
QTime ClockTime(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(R"(^(\d{1,2}):(\d{2})(?::(\d{2})(?:\.\d+)?)?\s*([AaPp][Mm])?$)"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return {};
    int hour = m.captured(1).toInt();
    const int minute = m.captured(2).toInt();
    const int second = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    const QString half = m.captured(4).toUpper();
    if (!half.isEmpty()) {
        if (hour < 1 || hour > 12)
            return {};
        hour = hour % 12 + (half == QLatin1String("PM") ? 12 : 0);
    }
    return QTime::isValid(hour, minute, second) ? QTime(hour, minute, second) : QTime();
}

} // namespace

QDate ReadBookDate(const QVariant &stored)
{
    const QString text = StoredText(stored);
    if (text.isEmpty())
        return {};
    static const QRegularExpression iso(QStringLiteral(R"(^(-?\d{1,4})-(\d{1,2})-(\d{1,2})(?:[T ].*)?$)"));
    if (const QRegularExpressionMatch m = iso.match(text); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    static const QRegularExpression us(QStringLiteral(R"(^(\d{1,2})/(\d{1,2})/(\d{2}|\d{4})(?:\s.*)?$)"));
    if (const QRegularExpressionMatch m = us.match(text); m.hasMatch())
        return QDate(WidenYear(m.captured(3).toInt(), m.capturedLength(3)), m.captured(1).toInt(),
                     m.captured(2).toInt());
    return {};
}

QVariant BookDateValue(const QDate &date)
{
    if (!date.isValid())
        return {};
    // Years before 1000 keep four digits so that the text sorts as a date.
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QTime ReadBookTime(const QVariant &stored)
{
    if (stored.typeId() == QMetaType::QTime)
        return stored.toTime();
    QString text = StoredText(stored);
    if (text.isEmpty())
        return {};
    // A date and time: the time part after the date counts.
    static const QRegularExpression dated(
        QStringLiteral(R"(^(?:\d{1,4}-\d{1,2}-\d{1,2}|\d{1,2}/\d{1,2}/\d{2,4})[T ]\s*(.+)$)"));
    if (const QRegularExpressionMatch m = dated.match(text); m.hasMatch())
        text = m.captured(1).trimmed();
    if (text.endsWith(QLatin1Char('Z')))
        text.chop(1);
    return ClockTime(text);
}

QVariant BookTimeValue(const QTime &time)
{
    if (!time.isValid())
        return {};
    return time.toString(QStringLiteral("HH:mm"));
}

std::optional<QTime> ParseTypedTime(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    QTime time = ClockTime(text);
    if (!time.isValid()) {
        // Digits only: "830" or "0830".
        static const QRegularExpression digits(QStringLiteral(R"(^(\d{1,2})(\d{2})$)"));
        const QRegularExpressionMatch m = digits.match(text);
        if (m.hasMatch() && QTime::isValid(m.captured(1).toInt(), m.captured(2).toInt(), 0))
            time = QTime(m.captured(1).toInt(), m.captured(2).toInt());
    }
    if (!time.isValid())
        return std::nullopt;
    return time;
}

} // namespace kelpo
