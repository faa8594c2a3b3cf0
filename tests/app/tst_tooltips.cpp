// The tooltip switch: tips show only while "Show &Tooltips" is on, and a control
// without a tip never shows the tip of the frame it sits on.
#include "app/tooltips.h"
#include "platform/settings.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtTest>

using namespace kelpo;

class TestTooltips : public QObject {
    Q_OBJECT

    Settings settings_;
    QWidget window_;
    QPushButton *tipped_ = nullptr;
    QPushButton *untipped_ = nullptr;
    QPlainTextEdit *notes_ = nullptr;

    // What the platform sends when the pointer rests on a widget.
    static void restOn(QWidget *w)
    {
        const QPoint at = w->rect().center();
        QHelpEvent event(QEvent::ToolTip, at, w->mapToGlobal(at));
        QApplication::sendEvent(w, &event);
    }

    static bool tipHidden() { return !QToolTip::isVisible(); }

  private slots:
    void initTestCase()
    {
        InstallTooltipSwitch(*qobject_cast<QApplication *>(QCoreApplication::instance()), settings_);
        InstallTooltipSwitch(*qobject_cast<QApplication *>(QCoreApplication::instance()), settings_);
        auto *layout = new QVBoxLayout(&window_);
        tipped_ = new QPushButton(QStringLiteral("Up"), &window_);
        tipped_->setToolTip(QStringLiteral("Move item up"));
        layout->addWidget(tipped_);
        auto *frame = new QFrame(&window_);
        frame->setToolTip(QStringLiteral("A frame's tip"));
        auto *inner = new QVBoxLayout(frame);
        untipped_ = new QPushButton(QStringLiteral("No tip"), frame);
        inner->addWidget(untipped_);
        layout->addWidget(frame);
        notes_ = new QPlainTextEdit(&window_);
        notes_->setToolTip(QStringLiteral("Notes (up to 64k chrs)"));
        layout->addWidget(notes_);
        window_.resize(300, 300);
        window_.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window_));
    }

    void init()
    {
        QToolTip::hideText();
        QTRY_VERIFY(tipHidden());
    }

    void offShowsNoTip()
    {
        ApplyTooltips(settings_, false);
        restOn(tipped_);
        restOn(notes_->viewport());
        QTest::qWait(50);
        QVERIFY(tipHidden());
    }

    void onShowsTheControlsTip_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("tip");
        QTest::newRow("button") << QStringLiteral("tipped") << QStringLiteral("Move item up");
        QTest::newRow("inside a text box") << QStringLiteral("notes") << QStringLiteral("Notes (up to 64k chrs)");
    }
    void onShowsTheControlsTip()
    {
        QFETCH(QString, target);
        QFETCH(QString, tip);
        ApplyTooltips(settings_, true);
        restOn(target == QLatin1String("tipped") ? static_cast<QWidget *>(tipped_) : notes_->viewport());
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), tip);
    }

    void controlWithoutTipShowsNoneAndHidesTheLast()
    {
        ApplyTooltips(settings_, true);
        restOn(tipped_);
        QVERIFY(QToolTip::isVisible());
        restOn(untipped_);
        QTRY_VERIFY(tipHidden());
        QVERIFY(QToolTip::text() != QStringLiteral("A frame's tip"));
    }

    void switchingOffHidesTheShownTip()
    {
        ApplyTooltips(settings_, true);
        restOn(tipped_);
        QVERIFY(QToolTip::isVisible());
        ApplyTooltips(settings_, false);
        QVERIFY(!settings_.tooltips);
        QTRY_VERIFY(tipHidden());
        restOn(tipped_);
        QTest::qWait(50);
        QVERIFY(tipHidden());
    }
};

QTEST_MAIN(TestTooltips)
#include "tst_tooltips.moc"
