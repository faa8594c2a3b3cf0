#include "notebook/entry_keys.h"

#include "platform/prompt.h"

namespace kelpo {
namespace {

bool restricted(EntryBox box)
{
    return box == EntryBox::SiteTD || box == EntryBox::SearchCoord || box == EntryBox::SearchCoordLast;
}

bool allowedInRestricted(QChar c) { return (c >= u'0' && c <= u'9') || c == u'.'; }

} // namespace

KeyDecision filterKey(EntryBox box, int key, QStringView text)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        const bool runs = box == EntryBox::SearchCoordLast || box == EntryBox::SearchRange;
        return {runs ? KeyAction::RunSearch : KeyAction::MoveNext, {}};
    }
    // Backspace edits; Tab and Shift+Tab move between boxes and type nothing.
    if (key == Qt::Key_Backspace || key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return {KeyAction::Accept, {}};
    if (text.isEmpty())
        return {KeyAction::Accept, {}};

    if (restricted(box)) {
        for (QChar c : text) {
            if (!allowedInRestricted(c))
                return {KeyAction::Reject, {}};
        }
        return {KeyAction::Accept, {}};
    }
    if (box == EntryBox::SiteHemisphere) {
        const QString upper = text.toString().toUpper();
        if (upper != text)
            return {KeyAction::Accept, upper};
    }
    return {KeyAction::Accept, {}};
}

bool acceptsText(EntryBox box, QStringView text)
{
    if (!restricted(box))
        return true;
    for (QChar c : text) {
        if (!allowedInRestricted(c))
            return false;
    }
    return true;
}

PositionTextCheck checkPositionText(QStringView text, geo::Axis axis)
{
    PositionTextCheck check;
    const geo::PositionProblem problem = geo::CheckPositionText(text, axis);
    if (problem == geo::PositionProblem::None)
        return check;
    check.refused = true;
    check.title = QStringLiteral("Lat/Lon Input Error");
    check.icon = Prompt::Icon::Information;
    const bool latitude = axis == geo::Axis::Latitude;
    switch (problem) {
    case geo::PositionProblem::Minutes:
        check.lines = {QStringLiteral("The minutes of a position are below 60,"),
                       QStringLiteral("written with two digits before the period:"),
                       latitude ? QStringLiteral("2605.5 or 26 05.5") : QStringLiteral("08105.5 or 81 05.5")};
        break;
    case geo::PositionProblem::OutOfRange:
        check.lines = {latitude ? QStringLiteral("A latitude lies between 0 and 90 degrees:")
                                : QStringLiteral("A longitude lies between 0 and 180 degrees:"),
                       QStringLiteral("degrees and minutes, such as"),
                       latitude ? QStringLiteral("2620.5 or 26 20.5") : QStringLiteral("08156.5 or 81 56.5")};
        break;
    default:
        check.lines = {QStringLiteral("Invalid data format. Use"), QStringLiteral("one of these formats:"),
                       QStringLiteral("1234.123 or 12 34.123")};
        break;
    }
    return check;
}

bool refusePositionText(QStringView text, geo::Axis axis, Prompt &prompt)
{
    const PositionTextCheck check = checkPositionText(text, axis);
    if (!check.refused)
        return false;
    prompt.beep();
    prompt.message(check.lines.join(kLineBreak), check.title, check.icon);
    return true;
}

} // namespace kelpo
