#pragma once

#include <QString>
#include <QTest>

// Doubles that must be the very value the decimal text stands for: compared
// with ==, and shown with all their digits when they differ.
#define KELPO_COMPARE_EXACT(actual, expected)                                                                          \
    do {                                                                                                               \
        const double kelpoActual_ = (actual);                                                                          \
        const double kelpoExpected_ = (expected);                                                                      \
        QVERIFY2(                                                                                                      \
            kelpoActual_ == kelpoExpected_,                                                                            \
            qPrintable(                                                                                                \
                QString("actual %1, expected %2").arg(kelpoActual_, 0, 'g', 17).arg(kelpoExpected_, 0, 'g', 17)));     \
    } while (false)
