#pragma once

#include <QString>
#include <QTest>

// Expressions under a time budget by a clock that moves a millisecond at every look of the engine (FakeClock):
// a loop runs past one evaluation's time; a count of a few hundred operations a draw runs past a pass of 40 ms
// within the first draws, and ends well within 30 s.
inline void addBudgetRows()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<int>("passMs");
    QTest::addColumn<bool>("stops");
    const QString counting = QStringLiteral("FOR i := 1 TO 200 DO x := x + i; RESULT := ①");
    QTest::newRow("one evaluation too long") << QStringLiteral("WHILE 1 DO x := x + 1; RESULT := ①") << 30000 << true;
    QTest::newRow("the pass's end") << counting << 40 << true;
    QTest::newRow("within the time") << counting << 30000 << false;
}
