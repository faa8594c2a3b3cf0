#pragma once

#include "platform/context.h"
#include "plot/gshhg.h"

#include <QDialog>

#include <optional>

class QLabel;

namespace kelpo::plot {

// What the user does about the plot tool's coastline file.
enum class CoastlineChoice { Cancel, ChooseFile, MakeFromShorelines, NoCoastline };

// "Coastline Files": says which coastline file is set (or that none is) and
// offers each choice as its own button: "Choose a File…", "Make One from the
// Shorelines…" (disabled, saying why, when none are installed), "No
// Coastline" (when a file is set and the caller offers it) and "Cancel" (also
// Esc and closing the window).
class CoastlineChoiceDialog final : public QDialog {
    Q_OBJECT
  public:
    CoastlineChoiceDialog(const QString &current, bool forView, bool offerNone, QWidget *parent = nullptr);
    CoastlineChoice choice() const { return choice_; }

  private:
    CoastlineChoice choice_ = CoastlineChoice::Cancel;
};

inline const QString kCoastlineFilesTitle = QStringLiteral("Coastline Files");

// Options > Coastline Files: the choice, then what it asks for: the file
// dialog ("Set the CST Coast/State Outline file."), the "Coastline from
// Shorelines" window, or no coastline file at all; each says what the
// coastline file is afterwards. Cancel changes nothing.
void CoastlineFiles(const Context &ctx, QWidget *parent);

// The plot tool's coastline when no file is set: the choice for the view
// (a file, or one made from the shorelines for the view's box). The file to
// load, or "" when the user cancels.
QString CoastlineForView(const Context &ctx, QWidget *parent, const ShorelineBox &view);

} // namespace kelpo::plot
