#include "notebook/entry_keys.h"

#include "platform/prompt.h"
#include "platform/number_text.h"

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

PositionTextCheck checkPositionText(QStringView text)
{
    PositionTextCheck check;
    const qsizetype first = text.indexOf(u'.');
    const bool twoPeriods = first >= 0 && text.indexOf(u'.', first + 1) >= 0;
    // A text that does not start with a number has no position to read: it would
    // be stored as a position that every search reads as 0.
    const bool noNumber = !text.trimmed().isEmpty() && !StartsWithNumber(text);
    if (!twoPeriods && !noNumber)
        return check;
    check.refused = true;
    check.title = QStringLiteral("Lat/Lon Input Error");
    check.lines = {QStringLiteral("Invalid data format. Use"), QStringLiteral("one of these formats:"),
                   QStringLiteral("1234.123 or 12 34.123")};
    check.icon = Prompt::Icon::Information;
    return check;
}

bool refusePositionText(QStringView text, Prompt &prompt)
{
    const PositionTextCheck check = checkPositionText(text);
    if (!check.refused)
        return false;
    prompt.beep();
    prompt.message(check.lines.join(kLineBreak), check.title, check.icon);
    return true;
}

} // namespace kelpo
