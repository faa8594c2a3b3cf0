#pragma once

#include "plot/shoreline_maker.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLineEdit;

namespace kelpo::plot {

// "Coastline from Shorelines": the box (North, South, West, East in degrees
// and minutes, longitudes west), the resolution (only those installed) and
// the file to write. Make writes the file with progress and Cancel in the
// wait window and closes the window once it is written; a problem is told
// and the window stays for a correction.
class ShorelineDialog : public QDialog {
    Q_OBJECT

  public:
    ShorelineDialog(const Context &ctx, const ShorelineForm &form, QWidget *parent = nullptr);

    // The file written, once Make has written it.
    QString writtenFile() const { return written_; }
    ShorelineForm form() const;

  private:
    void browse();
    void make();

    Context ctx_;
    QLineEdit *edges_[4] = {};
    QComboBox *resolution_ = nullptr;
    QLineEdit *output_ = nullptr;
    QString written_;
};

// Options > "Coastline Files" and the plot tool's Coast button offer this:
// the window for the view's box (the sample Book's Regions when none is
// given); once a file is written it becomes the coastline file (ICoast) and
// its path is returned, else "" (nothing installed, or the user closed the
// window).
QString OfferCoastlineFromShorelines(const Context &ctx, QWidget *parent,
                                     const std::optional<ShorelineBox> &view = std::nullopt);

} // namespace kelpo::plot
