#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <array>

namespace kelpo {

// The tab strip drawn down the notebook's right edge: the TOC tab and six coloured
// tabs. Emits the tab chosen: -1 for the TOC, 0 to 5 for the tabs. Above tab 0
// and below tab 5 an arrow with a count shows how many Regions lie beyond the
// six tabs; clicking it (or Page Up, Page Down) asks to scroll that way.
class TabStripView final : public QWidget {
    Q_OBJECT
  public:
    explicit TabStripView(QWidget *parent = nullptr);
    void setCaptions(const std::array<QString, 6> &captions);
    void setCurrent(int tab);
    QString caption(int tab) const { return captions_[size_t(tab)]; }
    // The Regions before tab 0 and after tab 5.
    void setMore(int before, int after);
    int moreBefore() const { return before_; }
    int moreAfter() const { return after_; }
    // The arrow above tab 0 (direction -1) or below tab 5 (+1).
    QRect arrowRect(int direction) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Where tab -1 (Contents) to 5 sits, drawn or not.
    QRect tabRect(int tab) const;

  signals:
    void tabClicked(int tab);
    void scrollClicked(int direction);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

  private:
    // The tab at the point (-1 the Contents tab); -2 for none or a blank place.
    int tabAt(const QPoint &p) const;
    // A Region tab's place that holds no caption: nothing is drawn there.
    bool isBlank(int tab) const { return tab >= 0 && tab < 6 && captions_[size_t(tab)].isEmpty(); }
    int tabHeight() const;
    int arrowHeight() const;
    std::array<QString, 6> captions_;
    int current_ = -1;
    int before_ = 0;
    int after_ = 0;
};

// A dog-ear: the folded corner of a page; clicking it turns the page.
class DogEar final : public QAbstractButton {
    Q_OBJECT
  public:
    enum Corner { BottomLeft, BottomRight };
    explicit DogEar(Corner corner, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {34, 34}; }

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    Corner corner_;
};

// A sheet of the notebook's paper: cream with faint rules and a margin line.
class PaperPage final : public QWidget {
    Q_OBJECT
  public:
    explicit PaperPage(QWidget *parent = nullptr);

  protected:
    void paintEvent(QPaintEvent *event) override;
};

// The rings that bind the notebook, drawn in the gutter between pages.
class RingBinding final : public QWidget {
    Q_OBJECT
  public:
    explicit RingBinding(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {28, 200}; }

  protected:
    void paintEvent(QPaintEvent *event) override;
};

// The colour of notebook tab i (0 to 5).
QColor tabColour(int tab);

} // namespace kelpo
