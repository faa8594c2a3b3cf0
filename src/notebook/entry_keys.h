#pragma once

#include "geo/position_check.h"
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

// The check of a site page's latitude or longitude text, on leaving its box
// and before a save.
struct PositionTextCheck {
    bool refused = false;
    QString title;
    QStringList lines;
    Prompt::Icon icon = Prompt::Icon::Information;
};

// A text that cannot be stored as a position of its axis (geo::CheckPositionText)
// is refused with a "Lat/Lon Input Error" message saying why: a second period
// or no number first ("abc", "N2620.5") is not the format; minutes of 60 or
// more and values beyond 90 degrees of latitude or 180 of longitude are no
// position. An empty text and letters after the number pass.
PositionTextCheck checkPositionText(QStringView text, geo::Axis axis);

// Runs the check and, when the text is refused, beeps and shows its message
// through the prompt. Returns true when refused (the caller puts the focus back).
bool refusePositionText(QStringView text, geo::Axis axis, Prompt &prompt);

} // namespace kelpo
