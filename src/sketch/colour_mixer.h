#pragma once

#include <QColor>
#include <QDialog>

#include <array>

class QFrame;
class QRadioButton;
class QSlider;

namespace kelpo {

// frmRGB, "Custom Colors": three sliders mix red, green and blue; the result
// goes to the foreground or the background colour of the sketch pad.
class ColourMixer final : public QDialog {
    Q_OBJECT
  public:
    explicit ColourMixer(const QColor &start, QWidget *parent = nullptr);

    QColor colour() const;
    // The foreground colour is chosen (else the background colour).
    bool forecolor() const;

  private:
    void showColour();

    std::array<QSlider *, 3> sliders_{};
    QFrame *picColor_;
    QRadioButton *fore_;
};

} // namespace kelpo
