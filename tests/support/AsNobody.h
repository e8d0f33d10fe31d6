#pragma once

#include "tests/support/ArrivalWait.h"

#include <QCoreApplication>
#include <QObject>
#include <QProcess>
#include <QtTest>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

// A test whose refusal is a file's mode (a folder the user may not write) needs a user whom modes bind, and root
// passes every mode. Run as root, the test function runs again, with its data row, in a child of this program as
// the user nobody, and the child's verdict is this test's; run as any other user, it runs here.
namespace AsNobody {

// The child exits so when it could not become nobody.
constexpr int NoUserChange = 125;

// True when the caller runs the test itself; false when the child ran it and its verdict has been given (a failure
// or a skip at file and line), and the caller returns.
inline bool runHere(const QObject& test, const char* file, int line)
{
    if (::geteuid() != 0)
        return true;
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody) {
        QTest::qSkip("the test needs a user whom modes bind, and there is no user nobody to run it as", file, line);
        return false;
    }
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    QString function = QString::fromLatin1(QTest::currentTestFunction());
    if (const char* tag = QTest::currentDataTag())
        function += u':' + QString::fromUtf8(tag);
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({QString::fromLatin1(test.metaObject()->className()), function});
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setChildProcessModifier([uid, gid] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(NoUserChange);
    });
    child.start();
    const bool ended = child.waitForFinished(ArrivalWaitMs);
    const QByteArray output = child.readAll();
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    if (child.error() == QProcess::FailedToStart) {
        QTest::qSkip("this test program cannot be started as nobody (a folder on its path is closed to others)", file,
                     line);
        return false;
    }
    if (ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == NoUserChange) {
        QTest::qSkip("the test needs a user whom modes bind, and this process cannot become nobody", file, line);
        return false;
    }
    if (!ended || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        QTest::qFail(("as nobody:\n" + output).constData(), file, line);
        return false;
    }
    if (output.contains("SKIP   :")) {
        QTest::qSkip(("as nobody:\n" + output).constData(), file, line);
        return false;
    }
    return false;
}

} // namespace AsNobody

// At the top of a test function that needs a user whom modes bind.
#define TAVRIN_AS_NOBODY_WHEN_ROOT()                                                                                   \
    do {                                                                                                               \
        if (!AsNobody::runHere(*this, __FILE__, __LINE__))                                                             \
            return;                                                                                                    \
    } while (false)
