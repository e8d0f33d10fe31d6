#include "core/Constants.h"
#include "platform/SingleInstance.h"
#include "tests/support/ArrivalWait.h"
#include "tests/support/TestMain.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Runs the real updater twice from one program folder, with a private lock folder.
class tst_YarvUpdateInstance : public QObject
{
    Q_OBJECT

private slots:
    void secondStartEndsAtOnce();
};

void tst_YarvUpdateInstance::secondStartEndsAtOnce()
{
    QTemporaryDir runtimeDir;
    QTemporaryDir programDir;
    QVERIFY(runtimeDir.isValid() && programDir.isValid());
    // The lock and the local socket live here, apart from any updater the developer has open.
    qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
    const QString program = programDir.filePath(QStringLiteral("YarvUpdate"));
    QVERIFY(QFile::copy(QStringLiteral(YARVUPDATE_EXECUTABLE), program));
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QVERIFY(!SingleInstance::isRunning(Tavrin::UpdaterCaption));

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(program, {});
    QVERIFY(first.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(SingleInstance::isRunning(Tavrin::UpdaterCaption), ArrivalWaitMs);
    // The main program's lock is another: the updater does not take it for its own.
    QVERIFY(!SingleInstance::isRunning(Tavrin::MainWindowCaption));

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(program, {});
    QVERIFY(second.waitForFinished(ArrivalWaitMs));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);
    // Nothing is written before the user asks for a check.
    QCOMPARE(QDir(programDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("YarvUpdate")});

    first.terminate();
    if (!first.waitForFinished(10000)) {
        first.kill();
        first.waitForFinished();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!SingleInstance::isRunning(Tavrin::UpdaterCaption), 10000);
}

TAVRIN_TEST_GUILESS_MAIN(tst_YarvUpdateInstance)
#include "tst_YarvUpdateInstance.moc"
