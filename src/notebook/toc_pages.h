#pragma once

#include "notebook/notebook_controller.h"

#include <QObject>

#include <functional>

class QCheckBox;
class QLineEdit;
class QListView;
class QListWidget;
class QTreeWidget;
class QAbstractButton;

namespace kelpo {

class NameListModel;
class SymbolBox;

// The search pages 1 to 8 of the table of contents: binds their controls (found
// by their names under the notebook window) to the notebook controller, fills
// the lists, and hands the lightning bolt the texts of the boxes.
class TocPages final : public QObject {
    Q_OBJECT
public:
    TocPages(QWidget *notebook, NotebookController &controller);

    // The texts of the TOC boxes as they stand.
    NotebookController::TocInputs inputs() const;
    // Whether an edit of the current site has been started (page 9's search then
    // presses page 9's Add button first).
    std::function<bool()> recordDirty;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillRegionList();
    void fillLetterOutline();
    void chooseList(int k);
    void fieldBoxChanged(int box, bool checked);
    void runBolt();
    void runSearch(int code);
    void clearPage(int page);

    QWidget *notebook_;
    NotebookController &nb_;
    std::array<QListWidget *, 4> lists_{};
    bool listChanged_ = false;
    QLineEdit *word_ = nullptr;
    std::array<QCheckBox *, 19> checks_{};
    QListView *names_ = nullptr;
    NameListModel *nameModel_ = nullptr;
    QTreeWidget *outline_ = nullptr;
    bool outlineStale_ = true;
    QAbstractButton *alphaReset_ = nullptr;
    std::array<SymbolBox *, 5> include_{};
    std::array<QLineEdit *, 10> coords_{};
    std::array<QLineEdit *, 2> ranges_{};
};

} // namespace kelpo
