#include "tests/support/ArrivalWait.h"
#include "tests/support/TestMain.h"
#include "tests/support/fileBytes.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

// A write past the system's file-size limit (ulimit -f) in a program started as both programs start: it fails, the
// file stays as it was, and the user is told the cause. The child begins with the signal such a write brings at its
// default, as a program started from a shell does, not as the tests' own size limit leaves it.
class tst_fileSizeLimit : public QObject
{
    Q_OBJECT

private slots:
    void writePastTheLimitIsTold_data()
    {
        QTest::addColumn<bool>("bare");
        QTest::newRow("as the programs start") << false;
        // What the set-up keeps from happening: the signal ends the program at the write.
        QTest::newRow("without the start's set-up") << true;
    }

    void writePastTheLimitIsTold()
    {
        QFETCH(bool, bare);
        QTemporaryDir dir;
        const QByteArray before = "[Set]\r\nkept=1\r\n";
        const QString path = writeFileBytes(dir.filePath(QStringLiteral("YarvSet.ini")), before);
        QProcess child;
        child.setChildProcessModifier([] {
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit limit{};
            if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
                ::_exit(120);
            limit.rlim_cur = 100;
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                ::_exit(120);
        });
        QStringList arguments{path};
        if (bare)
            arguments << QStringLiteral("bare");
        child.start(QStringLiteral(SIZELIMIT_CHILD), arguments);
        QVERIFY(child.waitForFinished(ArrivalWaitMs));
        QCOMPARE(fileBytes(path), before);
        if (bare) {
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
            QCOMPARE(child.exitCode(), SIGXFSZ);
            return;
        }
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).trimmed(),
                 QStringLiteral("文件无法写入（文件超过系统允许的大小）：") + path);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("YarvSet.ini")});
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_fileSizeLimit)
#include "tst_fileSizeLimit.moc"
