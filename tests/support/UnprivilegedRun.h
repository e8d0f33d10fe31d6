#pragma once

#include <QObject>
#include <QString>
#include <QtTest>

// Root writes a file whatever its mode says, so what a user meets at a file they may not write shows only in a
// process that is no root's. A test run as root (CI may be) runs such a row again in a child process of the user
// nobody: the same test program, the same row, its verdict taken whole.
namespace UnprivilegedRun {

// True when this process may write past a file's mode.
bool isRoot();

struct Outcome
{
    bool passed = false;
    // Why the row could not run as nobody (no such user, the switch refused, the program out of reach); empty when it
    // ran.
    QString notRun;
    QString output;
};

// What nobody may read besides what modes allow: a row about writes keeps the right to read and search everywhere, so
// that it runs from a checkout only root may search (in /root); a row about a file the user may not read needs the
// modes to bind its reads too, and cannot run from there.
enum class Reads { Everywhere, AsModesSay };

// Runs the current row of the test function of test as nobody, and waits for its end.
Outcome currentRow(const QObject& test, Reads reads);

} // namespace UnprivilegedRun

// At the top of a test function whose rows need a user who may not write past a file's mode: as root, the row runs
// as nobody in a child process and its verdict is this row's; otherwise the function goes on.
#define TAVRIN_RUN_AS_UNPRIVILEGED_USER() TAVRIN_RUN_AS_NOBODY_WHEN_ROOT(UnprivilegedRun::Reads::Everywhere)
// The same for rows whose refusal is also a file the user may not read.
#define TAVRIN_RUN_AS_UNPRIVILEGED_READER() TAVRIN_RUN_AS_NOBODY_WHEN_ROOT(UnprivilegedRun::Reads::AsModesSay)

#define TAVRIN_RUN_AS_NOBODY_WHEN_ROOT(reads)                                                                          \
    do {                                                                                                               \
        if (UnprivilegedRun::isRoot()) {                                                                               \
            const UnprivilegedRun::Outcome outcome = UnprivilegedRun::currentRow(*this, reads);                        \
            if (!outcome.notRun.isEmpty())                                                                             \
                QSKIP(qPrintable(outcome.notRun));                                                                     \
            QVERIFY2(outcome.passed, qPrintable(outcome.output));                                                      \
            return;                                                                                                    \
        }                                                                                                              \
    } while (false)
