#pragma once

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace kelpo {

class SiteEditor;
class SymbolBox;

// One site page of the notebook: a paper form with every field of a site, bound
// to the SiteEditor that holds the values and runs the edit flows. The page only
// shows the editor's state and forwards keys, clicks, picks and drops to it.
//
// Object names are the control names with their index: tbxResults(5),
// SSCheck1(0), cboArea, cboCategory, cboSubCat, cboSiteType, cboUOM1(0),
// cboUOM1(1), Lead1(0), Lead1(1), Lead2, btnAdd(0), btnDel(0), btnCancel(0),
// btnSite, btnSource, btnLog, btnSketch, btnPlot.
class SitePage : public QWidget {
    Q_OBJECT
  public:
    explicit SitePage(SiteEditor &editor, QWidget *parent = nullptr);

    // tbxResults(index): a QLineEdit, or the QPlainTextEdit of the Notes (4).
    QWidget *field(int index) const { return fields_.at(size_t(index)); }
    // The symbol box Lead1(b), b 0 or 1: where the symbol toolbox serves.
    SymbolBox *symbolBox(int b) const { return symbols_.at(size_t(b)); }
    // The font of the fields, and of the grouping pickers that stand in for fields 0 to 3.
    void setFieldFont(const QFont &font);

  signals:
    // A symbol box was clicked: open the symbol toolbox.
    void symbolToolboxRequested();
    // The buttons that open other windows.
    void siteDetailsRequested();
    void sourceDetailsRequested();
    void logRequested();
    // Calculate: the Lat/Lon from the TDs or the TDs from the Lat/Lon.
    void calculateRequested();
    void sketchRequested();
    void plotRequested();
    // Tides & Moon of the site.
    void tidesRequested();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

  private:
    void buildForm();
    void showReadOnly();
    void refreshFields();
    void refreshState();
    void refreshLists();
    void refreshAreaList();
    void fitRightColumn();
    void focusField(int index);
    int fieldIndex(QObject *o) const;

    SiteEditor &editor_;
    std::array<QWidget *, 22> fields_{};
    std::array<QStackedWidget *, 4> groupingSlots_{};
    std::array<QComboBox *, 4> pickers_{};
    std::array<QComboBox *, 2> units_{};
    std::array<QCheckBox *, 5> checks_{};
    std::array<SymbolBox *, 2> symbols_{};
    QLabel *sketch_ = nullptr;
    QPushButton *add_ = nullptr;
    QPushButton *delete_ = nullptr;
    QPushButton *cancel_ = nullptr;
    bool refreshing_ = false;
    // The field the focus left for somewhere outside the page (a question, a
    // menu, another window, a button of the notebook): the focus coming back
    // to it is no entering, so its text keeps the cursor the user left.
    QWidget *awayField_ = nullptr;
};

} // namespace kelpo
