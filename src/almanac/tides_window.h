#pragma once

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QTreeWidget;

namespace kelpo::almanac {

class TidesController;
class TideDayView;

// "Tides & Moon": the day of a site, the tide curve of the chosen station
// among the nearest ones with the high and low waters, the sun's and the
// moon's events, the moon's phase and the solunar periods; the days are
// stepped with Previous and Next (or PgUp and PgDown) or picked from the
// calendar. The window only shows the controller's state and forwards what
// is clicked; Print asks its opener to print the day.
class TidesWindow final : public QDialog {
    Q_OBJECT
  public:
    TidesWindow(TidesController &controller, QWidget *parent = nullptr);
    int execCentred();
    // For tests and the printout: the view that draws the day.
    TideDayView *dayView() const { return view_; }

  signals:
    void printRequested();

  protected:
    void keyPressEvent(QKeyEvent *event) override;

  private:
    void refresh();
    void fillStations();
    void fillZones();

    TidesController &c_;
    QLabel *heading_;
    QLabel *note_;
    QDateEdit *date_;
    QComboBox *units_;
    QComboBox *zone_;
    QTreeWidget *stations_;
    TideDayView *view_;
    QPlainTextEdit *events_;
    bool filling_ = false;
};

// The widget that draws a day with PaintTideDay.
class TideDayView final : public QWidget {
    Q_OBJECT
  public:
    explicit TideDayView(TidesController &controller, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {640, 320}; }

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    TidesController &c_;
};

} // namespace kelpo::almanac
