#pragma once

#include "platform/prompt.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace kelpo {

// The prompt on Qt's dialogs, parented to the main window.
class QtPrompt final : public Prompt {
  public:
    explicit QtPrompt(QWidget *parent = nullptr) : parent_(parent) {}
    void setParent(QWidget *parent) { parent_ = parent; }

    void beep() override;
    Answer message(const QString &text, const QString &title, Icon icon, Buttons buttons) override;
    Answer question(const QString &text, const QString &title, Icon icon, Buttons buttons,
                    Answer defaultAnswer) override;
    QString input(const QString &text, const QString &title, const QString &defaultText) override;
    QString openFile(const QString &title, const QString &filter, const QString &folder) override;
    QString saveFile(const QString &title, const QString &filter, const QString &folder) override;
    std::optional<QList<int>> choose(const QString &text, const QString &title, const QStringList &items,
                                     const QList<int> &chosen, bool several) override;

  private:
    Answer show(const QString &text, const QString &title, Icon icon, Buttons buttons,
                std::optional<Answer> defaultAnswer);
    void setBusy(bool busy) override;
    class NormalPointer;
    QPointer<QWidget> parent_;
    bool busy_ = false;
};

// Turns a classic filter ("Site Files (*.mdb)|*.mdb|All Files (*.*)|*.*") into
// Qt's form, matching the patterns in either case since Linux names are
// case-sensitive: "Site Files (*.mdb *.MDB);;All Files (*)".
QString QtFileFilter(const QString &classicFilter);

// The width a small dialog needs for its title to show whole in its frame.
int TitleWidth(const QWidget &window, const QString &title);

} // namespace kelpo
