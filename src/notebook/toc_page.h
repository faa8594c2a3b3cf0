#pragma once

#include "notebook/notebook_controller.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelpo {

// One page of the table of contents: it builds its controls on the notebook's
// paper (below the page title the window writes), binds them to what they
// work on, and tells the window what the searches read from it.
class TocPage : public QWidget {
    Q_OBJECT
  public:
    using QWidget::QWidget;

    // Writes the texts of the page's boxes into what the lightning bolt's searches read.
    virtual void readInputs(NotebookController::TocInputs &) const {}
    // The control that takes the focus when the page is turned to; none by default.
    virtual QWidget *focusControl() const { return nullptr; }

  signals:
    // The user asked for the page's search at once (Enter, a double click): as
    // a press of the lightning bolt.
    void boltRequested();

  protected:
    // The controls of the pages, as they look on every page.
    static QLabel *label(const QString &text, QWidget *parent, bool wrap = false);
    static QLineEdit *box(const QString &name, const QString &tip, QWidget *parent);
    static QPushButton *button(const QString &name, const QString &caption, const QString &tip, QWidget *parent);
    // Entering a search box selects its text, so that typing replaces it.
    static void selectAllSoon(QLineEdit *box);
};

} // namespace kelpo
