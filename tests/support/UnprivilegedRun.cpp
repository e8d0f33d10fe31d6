#include "tests/support/UnprivilegedRun.h"

#include "tests/support/ArrivalWait.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>
#include <grp.h>
#include <linux/capability.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace UnprivilegedRun {

namespace {

// The child's exit when it could not become nobody; a test program's own exit counts its failures, one at most here.
constexpr int NotSwitchedExit = 120;

// Runs in the child between its fork and its exec. The test program and its data may sit under a folder only root
// may search (a checkout in /root): unless its reads must be bound, nobody keeps the right to read and search
// everywhere, none to write.
void becomeNobody(uid_t uid, gid_t gid, Reads reads)
{
    if (::prctl(PR_SET_KEEPCAPS, 1, 0, 0, 0) != 0 || ::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 ||
        ::setuid(uid) != 0 || ::getuid() != uid || ::geteuid() != uid)
        ::_exit(NotSwitchedExit);
    if (reads == Reads::AsModesSay)
        return;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    data[0].permitted = data[0].effective = data[0].inheritable = 1u << CAP_DAC_READ_SEARCH;
    // Without it the child reaches only what nobody may; the start then says so.
    if (::syscall(SYS_capset, &header, data) == 0)
        ::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_RAISE, CAP_DAC_READ_SEARCH, 0, 0);
}

} // namespace

bool isRoot()
{
    return ::geteuid() == 0;
}

Outcome currentRow(const QObject& test, Reads reads)
{
    Outcome outcome;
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
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setChildProcessModifier([uid, gid, reads] { becomeNobody(uid, gid, reads); });
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(test.metaObject()->className()), row});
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
    if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == NotSwitchedExit) {
        outcome.notRun = QStringLiteral("the system refused to switch to the user nobody");
        return outcome;
    }
    outcome.passed =
        child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 && outcome.output.contains(passedLine);
    if (!outcome.passed)
        outcome.output = QStringLiteral("as nobody:\n") + outcome.output;
    return outcome;
}

} // namespace UnprivilegedRun
