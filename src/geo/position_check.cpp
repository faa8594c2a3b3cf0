#include "geo/position_check.h"

#include "geo/position.h"

#include <QList>

namespace kelpo::geo {
namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The blank-separated groups of the leading number: "26 20.5N" gives "26" and
// "20.5"; a sign is left out of them.
QList<QStringView> numberGroups(QStringView text)
{
    QList<QStringView> groups;
    qsizetype start = -1;
    bool signSeen = false;
    qsizetype i = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (isBlank(c)) {
            if (start >= 0) {
                groups << text.mid(start, i - start);
                start = -1;
            }
            continue;
        }
        if (isDigit(c) || c == u'.') {
            if (start < 0)
                start = i;
            continue;
        }
        if ((c == u'+' || c == u'-') && !signSeen && groups.isEmpty() && start < 0) {
            signSeen = true;
            continue;
        }
        break;
    }
    if (start >= 0)
        groups << text.mid(start, i - start);
    return groups;
}

// Whole minutes of two digits, then an optional fraction: "05", "20.5", "59.".
bool isMinutesGroup(QStringView g)
{
    if (g.size() < 2 || !isDigit(g[0]) || !isDigit(g[1]))
        return false;
    if (g.size() == 2)
        return true;
    if (g[2] != u'.')
        return false;
    for (qsizetype i = 3; i < g.size(); ++i)
        if (!isDigit(g[i]))
            return false;
    return true;
}

bool isWholeNumber(QStringView g)
{
    for (QChar c : g)
        if (!isDigit(c))
            return false;
    return !g.isEmpty();
}

} // namespace

PositionProblem CheckPositionText(QStringView text, Axis axis)
{
    if (text.trimmed().isEmpty())
        return PositionProblem::None;
    const qsizetype first = text.indexOf(u'.');
    if (first >= 0 && text.indexOf(u'.', first + 1) >= 0)
        return PositionProblem::Format;
    if (!StartsWithNumber(text))
        return PositionProblem::Format;
    const QList<QStringView> groups = numberGroups(text);
    if (groups.size() > 2)
        return PositionProblem::Format;
    if (groups.size() == 2 && (!isWholeNumber(groups[0]) || !isMinutesGroup(groups[1])))
        return PositionProblem::Format;
    const double value = PositionValue(text);
    if (value < 0)
        return PositionProblem::OutOfRange;
    if (MinutesPart(value) >= 60)
        return PositionProblem::Minutes;
    if (value > MaxPositionValue(axis))
        return PositionProblem::OutOfRange;
    return PositionProblem::None;
}

} // namespace kelpo::geo
