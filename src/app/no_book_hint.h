#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

namespace kelpo {

// What the main window shows while no Book is open, in place of the notebook:
// a short note with buttons for File > New, File > Open and the Book closed last.
class NoBookHint final : public QFrame {
    Q_OBJECT
  public:
    explicit NoBookHint(QWidget *parent = nullptr);

    // The Book offered for reopening ("" or a file that is gone: none).
    void setRecentBook(const QString &path);
    QString recentBook() const { return recent_; }

  signals:
    void newRequested();
    void openRequested();
    void reopenRequested(const QString &path);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

  private:
    void centre();

    QPushButton *new_;
    QPushButton *open_;
    QPushButton *reopen_;
    QString recent_;
};

} // namespace kelpo
