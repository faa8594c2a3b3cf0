#pragma once

#include "platform/prompt.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <Qt>

namespace kelpo {

// The entry boxes whose keystrokes are ruled here.
enum class EntryBox {
    SiteTD,          // site page TD1, TD2: digits, period, Backspace
    SitePosition,    // site page latitude, longitude: everything
    SiteHemisphere,  // site page L1, L2: everything, letters upper-cased
    SearchCoord,     // tbxCoord(0..9) except (3): digits, period, Backspace
    SearchCoordLast, // tbxCoord(3), last box of the area search: as SearchCoord, Enter searches
    SearchRange,     // tbxRange(0), tbxRange(1): everything, Enter searches
};

// The kind of search coordinate box tbxCoord(index).
constexpr EntryBox searchCoordBox(int index) { return index == 3 ? EntryBox::SearchCoordLast : EntryBox::SearchCoord; }

enum class KeyAction {
    Accept,    // the box takes the key; insert KeyDecision::text when it is given
    Reject,    // beep and discard the key
    MoveNext,  // Enter: move the focus to the next box (as Tab); nothing inserted
    RunSearch, // Enter: run the box's search; nothing inserted
};

struct KeyDecision {
    KeyAction action = KeyAction::Accept;
    // For Accept: the text to insert instead of the typed one (the upper-case
    // letter of a hemisphere box); empty means the key is taken as typed.
    QString text;
};

// Judges one key press in a box: key is the Qt key code, text what it types.
// Keys that type no printable character and are not Enter or Backspace (arrows,
// Home, End, Delete, function keys) are no typing and are accepted as they are,
// and so are Tab and Shift+Tab, which move to the next or previous box;
// a control character typed with Ctrl counts as typing and is judged like any
// other character.
KeyDecision filterKey(EntryBox box, int key, QStringView text);

// True when every character of the text may be typed into the box (for pasted
// or dropped text).
bool acceptsText(EntryBox box, QStringView text);

// The two-period check on leaving a site page's latitude or longitude box.
struct PositionTextCheck {
    bool refused = false;
    QString title;
    QStringList lines;
    Prompt::Icon icon = Prompt::Icon::Information;
};

// A text in which a second period follows the first, or a text that does not
// start with a number ("abc", "N2620.5"), is refused with the "Lat/Lon Input
// Error" message; nothing else is checked (blanks, letters after the number,
// an empty text and values beyond 90 or 180 degrees pass).
PositionTextCheck checkPositionText(QStringView text);

// Runs the check and, when the text is refused, beeps and shows its message
// through the prompt. Returns true when refused (the caller puts the focus back).
bool refusePositionText(QStringView text, Prompt &prompt);

} // namespace kelpo
