#pragma once

#include "platform/context.h"
#include "plot/chart_model.h"
#include "plot/coastline.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QToolButton;

namespace kelpo::plot {

// pictSurface: the chart drawn by the chart painter; the view takes the
// widget's proportions. A click on a site's mark shows its data; a click on the centre mark
// asks for a new centre; the wheel zooms about the pointer and a drag pans.
class ChartSurface final : public QWidget {
    Q_OBJECT
  public:
    ChartSurface(ChartModel &model, std::function<const Coastline *()> coast, QWidget *parent);

    // How near (in pixels) a click must come to a mark or the centre.
    static constexpr double kHitPixels = 6;

  signals:
    void siteClicked(int index);
    void centreClicked();
    void viewChanged();

  protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

  private:
    ChartModel &model_;
    std::function<const Coastline *()> coast_;
    QPointF pressedAt_;
    QPointF lastDrag_;
    bool pressed_ = false;
    bool dragging_ = false;
};

// frmPreview, "Plotting Tool": the tool bar of eleven buttons (butPrev0 to
// butPrev10, each with its tooltip), the status line lblPic with the edge
// texts, and the chart. Opened beside the notebook, which stays usable (its
// menus too), on a model whose sites and centre are set (OpenChart).
//
// The Coast button shows and hides the coastline: the first time it reads the
// coastline file (asking for one when none is set); its menu chooses another
// file or makes one for the view from the shorelines.
class PlotWindow final : public QDialog {
    Q_OBJECT
  public:
    enum Button { Close, ZoomIn, ZoomOut, Grid, Rings, Coast, Labels, NewCenter, Increments, Help, Print };

    PlotWindow(const Context &ctx, ChartModel model, QWidget *parent = nullptr);

    // Print Chart runs this (the main window's Print Chart/Tab) with the
    // buttons disabled.
    void setPrintChart(std::function<void(const ChartModel &, const Coastline *)> print) { print_ = std::move(print); }

    const ChartModel &model() const { return model_; }
    const std::optional<Coastline> &coastline() const { return coast_; }
    QToolButton *button(Button b) const { return buttons_[b]; }
    ChartSurface *surface() const { return surface_; }
    QString statusText() const;

    // The Coast button pressed: shows the coastline (reading the file the
    // first time) or hides it.
    void loadCoastline();
    // The Coast button's menu: another file, or one made for the view.
    void chooseCoastline();
    void makeCoastline();
    bool coastlineShown() const { return coastShown_ && coast_; }
    // What Print Chart prints and the chart shows: the coastline when shown.
    const Coastline *shownCoastline() const { return coastlineShown() ? &*coast_ : nullptr; }
    void askNewCenter();
    // Runs Print Chart with the buttons disabled, as the button does.
    void printChart();

    // Shows the window centred on the screen, beside the notebook (not modal).
    void showCentred();

  private:
    void redraw();
    void showSite(int index);
    // Reads a coastline file and shows it; false (having said why) when it holds none.
    bool readCoastline(const QString &path);
    void setCoastShown(bool shown);

    Context ctx_;
    ChartModel model_;
    std::optional<Coastline> coast_;
    bool coastShown_ = false;
    ChartSurface *surface_ = nullptr;
    QLabel *status_ = nullptr;
    std::array<QToolButton *, 11> buttons_{};
    std::function<void(const ChartModel &, const Coastline *)> print_;
};

} // namespace kelpo::plot
