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

// pictSurface: the chart drawn by the chart painter, stretched to the
// widget. A click on a site's mark shows its data; a click on the centre mark
// asks for a new centre; the wheel zooms about the pointer and a drag pans.
class ChartSurface final : public QWidget {
    Q_OBJECT
  public:
    ChartSurface(ChartModel &model, const std::optional<Coastline> &coast, QWidget *parent);

    // How near (in pixels) a click must come to a mark or the centre.
    static constexpr double kHitPixels = 6;

  signals:
    void siteClicked(int index);
    void centreClicked();
    void viewChanged();

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

  private:
    ChartModel &model_;
    const std::optional<Coastline> &coast_;
    QPointF pressedAt_;
    QPointF lastDrag_;
    bool pressed_ = false;
    bool dragging_ = false;
};

// frmPreview, "Plotting Tool": the tool bar of eleven buttons (butPrev0 to
// butPrev10, each with its tooltip), the status line lblPic with the edge
// texts, and the chart. Opened modally on a model whose sites and centre are
// set (OpenChart).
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

    // Load Coastline: reads the file once per opening, then draws it.
    void loadCoastline();
    void askNewCenter();

    // Opens centred on the screen, modal.
    int execCentred();

  private:
    void redraw();
    void showSite(int index);

    Context ctx_;
    ChartModel model_;
    std::optional<Coastline> coast_;
    ChartSurface *surface_ = nullptr;
    QLabel *status_ = nullptr;
    std::array<QToolButton *, 11> buttons_{};
    std::function<void(const ChartModel &, const Coastline *)> print_;
};

} // namespace kelpo::plot
