#pragma once

#include <QFont>

class QFontMetrics;
class QPainter;
class QRect;

namespace kelpo {

struct Settings;

// The notebook's paper, on the site page and on every window that reads as a
// sheet of it: cream, faint blue rules a line and a half of the font apart,
// and a red margin line `margin` from the left.
void PaintRuledPaper(QPainter &painter, const QRect &area, const QFontMetrics &metrics, int margin);

// The notebook font of the settings (Options > Set Fonts).
QFont NotebookFont(const Settings &settings);

} // namespace kelpo
