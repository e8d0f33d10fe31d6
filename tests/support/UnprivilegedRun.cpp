#include "tests/support/UnprivilegedRun.h"

#include "tests/support/ArrivalWait.h"
#include "tests/support/Sanitized.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <pwd.h>
#include <unistd.h>

namespace UnprivilegedRun {

namespace {

// The system's tool that starts a program as another user (util-linux, on every Debian system): no code of ours runs
// in the child between its fork and its exec, where little is safe in a program that runs threads.
const QString SwitchTool = QStringLiteral("setpriv");

} // namespace

bool isRoot()
{
    return ::geteuid() == 0;
}

Outcome currentRow(const QObject& test, Reads reads)
{
    Outcome outcome;
    // Qt starts a child by a clone that shares the parent's memory, which the thread checker's runtime cannot follow;
    // these rows are about files, and the other builds run them.
    if (TAVRIN_THREAD_SANITIZED) {
        outcome.notRun = QStringLiteral("the thread checker cannot follow a child this program starts");
        return outcome;
    }
    const passwd* user = ::getpwnam("nobody");
    if (!user) {
        outcome.notRun = QStringLiteral("no user nobody on this system");
        return outcome;
    }
    const uid_t uid = user->pw_uid;
    const gid_t gid = user->pw_gid;
    // Its own home and runtime folder: Qt and the font cache write there.
    QTemporaryDir home;
    if (!home.isValid() || ::chown(QFile::encodeName(home.path()).constData(), uid, gid) != 0) {
        outcome.notRun = QStringLiteral("no home for nobody: ") + home.errorString();
        return outcome;
    }
    const QString function = QString::fromLatin1(QTest::currentTestFunction());
    const QString tag = QString::fromUtf8(QTest::currentDataTag());
    const QString row = tag.isEmpty() ? function : function + u':' + tag;
    // Passed, not skipped: the row's own line.
    const QString passedLine =
        QStringLiteral("PASS   : %1::%2(%3)").arg(QString::fromLatin1(test.metaObject()->className()), function, tag);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    // The test program and its data may sit under a folder only root may search (a checkout in /root): unless its reads
    // must be bound, nobody keeps the right to read and search everywhere, none to write.
    QStringList arguments{QStringLiteral("--reuid=%1").arg(uid), QStringLiteral("--regid=%1").arg(gid),
                          QStringLiteral("--clear-groups")};
    if (reads == Reads::Everywhere)
        arguments << QStringLiteral("--inh-caps=+dac_read_search") << QStringLiteral("--ambient-caps=+dac_read_search");
    arguments << QStringLiteral("--") << QCoreApplication::applicationFilePath()
              << QString::fromLatin1(test.metaObject()->className()) << row;
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(SwitchTool, arguments);
    if (!child.waitForStarted(ArrivalWaitMs)) {
        outcome.notRun = QStringLiteral("the test program could not be started as nobody: ") + child.errorString();
        return outcome;
    }
    child.closeWriteChannel();
    if (!child.waitForFinished(ArrivalWaitMs)) {
        child.kill();
        child.waitForFinished();
    }
    outcome.output = QString::fromLocal8Bit(child.readAll());
    // The tool's own complaint: it could not switch, or could not start the program as nobody.
    if (outcome.output.startsWith(SwitchTool + u':')) {
        outcome.notRun = QStringLiteral("the test program could not run as nobody: ") + outcome.output.trimmed();
        return outcome;
    }
    outcome.passed =
        child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 && outcome.output.contains(passedLine);
    if (!outcome.passed)
        outcome.output = QStringLiteral("as nobody:\n") + outcome.output;
    return outcome;
}

} // namespace UnprivilegedRun
