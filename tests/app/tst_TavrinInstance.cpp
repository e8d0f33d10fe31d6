/*
 * Starts the real main program twice, each copy in a temporary program folder of its own, with
 * both sharing one runtime folder for the lock and local socket. It checks that the second start
 * exits normally with code 0 and writes no update.ini, while the first keeps running. initTestCase
 * points this process's SingleInstance checks at the same runtime folder the children get from
 * childEnvironment, and preparedFolder must succeed for each folder before its program starts.
 */
#include "core/Constants.h"
#include "platform/IniFile.h"
#include "platform/SingleInstance.h"
#include "tests/support/ArrivalWait.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Runs the real program twice, each from a program folder of its own, with one private lock folder.
class tst_TavrinInstance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void secondStartEndsWithoutTouchingFiles();

private:
    bool preparedFolder(TempAppDir& dir);
    QProcessEnvironment childEnvironment() const;

    QTemporaryDir m_runtimeDir;
};

void tst_TavrinInstance::initTestCase()
{
    QVERIFY(m_runtimeDir.isValid());
    // The lock and the local socket live here, apart from any Tavrin the developer has open.
    qputenv("XDG_RUNTIME_DIR", m_runtimeDir.path().toLocal8Bit());
}

// Copies the built program in, makes it owner-executable and writes YarvSet.ini, returning false
// at the first step that fails.
bool tst_TavrinInstance::preparedFolder(TempAppDir& dir)
{
    if (!dir.isValid())
        return false;
    const QString program = dir.filePath(QStringLiteral("Tavrin"));
    if (!QFile::copy(QStringLiteral(TAVRIN_EXECUTABLE), program))
        return false;
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    // The daily draw update goes to a closed port on this machine, so the first instance never waits on it.
    IniFile settings(dir.filePath(QStringLiteral("YarvSet.ini")));
    settings.writeString(QStringLiteral("URLs"), QStringLiteral("U1"), QStringLiteral("http://127.0.0.1:9/"));
    settings.writeString(QStringLiteral("ExitBox"), QStringLiteral("Show"), QStringLiteral("1"));
    return settings.save();
}

// Both children get the test's runtime folder, so the lock the first takes is the one the second
// start and isRunning look at; offscreen lets the window open without a display.
QProcessEnvironment tst_TavrinInstance::childEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtimeDir.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

void tst_TavrinInstance::secondStartEndsWithoutTouchingFiles()
{
    const std::vector<DrawRecord> draws{{2005001, 1, 2, 3, 4, 5, 6, 7}, {2005002, 3, 8, 12, 20, 28, 33, 16}};
    TempAppDir firstDir(draws);
    TempAppDir secondDir(draws);
    QVERIFY(preparedFolder(firstDir));
    QVERIFY(preparedFolder(secondDir));
    // An instance already holding the lock would make the first start behave as a second.
    QVERIFY(!SingleInstance::isRunning(Tavrin::MainWindowCaption));

    QProcess first;
    first.setProcessEnvironment(childEnvironment());
    first.start(firstDir.filePath(QStringLiteral("Tavrin")), {});
    QVERIFY(first.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(SingleInstance::isRunning(Tavrin::MainWindowCaption), ArrivalWaitMs);
    // The first instance writing update.ini shows that a running start writes it, so its absence
    // in the second folder means the second ended before writing.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(firstDir.filePath(QStringLiteral("update.ini"))), ArrivalWaitMs);

    QProcess second;
    second.setProcessEnvironment(childEnvironment());
    second.start(secondDir.filePath(QStringLiteral("Tavrin")), {});
    QVERIFY(second.waitForFinished(ArrivalWaitMs));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(!QFile::exists(secondDir.filePath(QStringLiteral("update.ini"))));
    QCOMPARE(first.state(), QProcess::Running);

    // Terminate first, kill only after 10 s; the last wait checks the lock is released, not left
    // held.
    first.terminate();
    if (!first.waitForFinished(10000)) {
        first.kill();
        first.waitForFinished();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!SingleInstance::isRunning(Tavrin::MainWindowCaption), 10000);
}

TAVRIN_TEST_MAIN(tst_TavrinInstance)
#include "tst_TavrinInstance.moc"
