/*
 * Declares the implementation of Prompt that uses Qt dialogs; the parent widget is held but never
 * deleted, and it must outlive every dialog the prompt opens.
 */
#pragma once

#include "platform/prompt.h"

class QWidget;

namespace kelpo::convert {

// The prompt of the stand-alone converter: Qt's message boxes and input boxes.
class DialogPrompt final : public Prompt {
  public:
    explicit DialogPrompt(QWidget *parent = nullptr) : parent_(parent) {}
    void beep() override;
    Answer message(const QString &text, const QString &title, Icon icon, Buttons buttons) override;
    QString input(const QString &text, const QString &title, const QString &defaultText) override;
    QString openFile(const QString &title, const QString &filter, const QString &folder) override;
    QString saveFile(const QString &title, const QString &filter, const QString &folder) override;

  protected:
    void setBusy(bool busy) override;

  private:
    // May be null; the dialogs then open with no parent window.
    QWidget *parent_;
};

} // namespace kelpo::convert
