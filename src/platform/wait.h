#pragma once

#include <QElapsedTimer>
#include <QString>

namespace kelpo {

// The Cancel request of a long operation: the wait window sets it (its Cancel
// button, Esc, closing it by its frame), the operation's loop polls it.
class CancelToken {
  public:
    void request() { requested_ = true; }
    bool requested() const { return requested_; }
    void reset() { requested_ = false; }

  private:
    bool requested_ = false;
};

// The wait window frmDBHold as the system's flows see it: a headline (Text1), a
// progress line (Text2) and a Cancel button that sets its cancel token. The
// window implementation lives with the main window; tests and the command line
// use a quiet one.
class Wait {
  public:
    virtual ~Wait() = default;
    virtual void showText(const QString &headline) = 0;
    virtual void setLine(const QString &line) = 0;
    // A second progress line (Text3), used where two counters run at once.
    virtual void setLine2(const QString &line) { Q_UNUSED(line); }
    virtual void setCancel(bool visible, const QString &caption = QStringLiteral("Cancel")) = 0;
    virtual void close() = 0;

    struct TutorialAnswer {
        bool review = false;
        bool dontAsk = false;
    };
    // The tutorial offer: two lines, the "Don't appear in the future." box and Yes/No.
    virtual TutorialAnswer offerTutorial(const QString &line1, const QString &line2) = 0;

    // What the window's Cancel sets. A long operation resets it as it starts
    // (a Cancel pressed before belongs to nothing) and polls it in its loop.
    CancelToken &cancelToken() { return cancel_; }

  private:
    CancelToken cancel_;
};

// A wait window that shows nothing and offers nothing (the command line).
class QuietWait final : public Wait {
  public:
    void showText(const QString &) override {}
    void setLine(const QString &) override {}
    void setCancel(bool, const QString &) override {}
    void close() override {}
    TutorialAnswer offerTutorial(const QString &, const QString &) override { return {}; }
};

// Long loops call due() per row and pump window events only when ~50 ms have
// passed, so the window stays responsive without paying for an event pass per row.
class EventPump {
  public:
    explicit EventPump(int intervalMs = defaultInterval());
    // Tests set 0 so that every step pumps and every progress line is shown.
    static int defaultInterval();
    static void setDefaultInterval(int ms);
    // Pumps events when due; returns true when it did.
    bool step();
    // Pumps now, whatever the interval.
    void now();

  private:
    QElapsedTimer timer_;
    int interval_;
};

} // namespace kelpo
