// The busy pointer guard every operation on the Book shows its hourglass with.
#include "platform/error.h"
#include "platform/prompt.h"
#include "support/scripted_prompt.h"

#include <QtTest>

using kelpo::BusyPointer;
using kelpo::test::ScriptedPrompt;

class TestPrompt : public QObject {
    Q_OBJECT

  private slots:
    // Guards nest: the pointer turns busy once, stays busy while any guard
    // lives, and is normal again when the outermost one ends, also when the
    // work inside fails.
    void busyPointerNests()
    {
        ScriptedPrompt p;
        {
            BusyPointer outer(p);
            QVERIFY(p.busy);
            {
                BusyPointer inner(p);
            }
            QVERIFY(p.busy);
            try {
                BusyPointer failing(p);
                throw kelpo::Error(kelpo::err::DiskFull, QStringLiteral("Disk full"));
            } catch (const kelpo::Error &) {
            }
            QVERIFY(p.busy);
        }
        QVERIFY(!p.busy);
        QCOMPARE(p.busyShown, 1);
        {
            BusyPointer again(p);
        }
        QCOMPARE(p.busyShown, 2);
        QVERIFY(!p.busy);
    }
};

QTEST_GUILESS_MAIN(TestPrompt)
#include "tst_prompt.moc"
