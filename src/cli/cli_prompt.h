#pragma once

#include "platform/prompt.h"

#include <QTextStream>

namespace kelpo::cli {

// The prompt of the command line: every message the core shows is written to
// the error stream with its text unchanged; questions get the cautious answer
// (No, Cancel) and inputs and file dialogs an empty one. Nothing waits for a user.
class CliPrompt final : public Prompt {
  public:
    explicit CliPrompt(QTextStream &err) : err_(err) {}

    int messages() const { return messages_; }

    void beep() override {}
    Answer message(const QString &text, const QString &title, Icon icon, Buttons buttons) override;
    QString input(const QString &, const QString &, const QString &) override { return {}; }
    QString openFile(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFile(const QString &, const QString &, const QString &) override { return {}; }

  private:
    void setBusy(bool) override {}
    QTextStream &err_;
    int messages_ = 0;
};

} // namespace kelpo::cli
