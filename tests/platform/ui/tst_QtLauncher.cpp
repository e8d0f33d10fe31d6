/*
 * Checks that QtLauncher's openUrl turns down empty, file, scheme-less, script, ftp, hostless http
 * and empty mailto addresses as well as a program path, and that startProgram runs a program only
 * when given the absolute path of an existing executable.
 */
#include "platform/ui/QtLauncher.h"
#include "tests/support/TestMain.h"

#include <QStandardPaths>
#include <QtTest>

class tst_QtLauncher : public QObject
{
    Q_OBJECT

private slots:
    // Only refusals are tried: an accepted address would start the desktop's browser.
    void refusesOtherAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("empty") << "";
        QTest::newRow("file") << "file:///etc/passwd";
        QTest::newRow("no scheme") << "www.tavrin.example";
        QTest::newRow("javascript") << "javascript:alert(1)";
        QTest::newRow("ftp") << "ftp://www.tavrin.example/";
        QTest::newRow("http without host") << "http:///index.html";
        QTest::newRow("mailto without address") << "mailto:";
        QTest::newRow("program") << "/usr/bin/xterm";
    }
    void refusesOtherAddresses()
    {
        QFETCH(QString, url);
        QtLauncher launcher;
        QVERIFY(!launcher.openUrl(url));
    }

    void startProgram()
    {
        QtLauncher launcher;
        // The true program does nothing and exits, so starting it leaves no trace; the test needs
        // it on PATH.
        const QString trueProgram = QStandardPaths::findExecutable(QStringLiteral("true"));
        QVERIFY(!trueProgram.isEmpty());
        QVERIFY(launcher.startProgram(trueProgram, QDir::tempPath()));
        QVERIFY(!launcher.startProgram(QStringLiteral("true"), QDir::tempPath())); // not an absolute path
        QVERIFY(!launcher.startProgram(QDir::tempPath() + QStringLiteral("/no-such-program"), QDir::tempPath()));
        // A folder path exists but is not a program, so it is refused as well.
        QVERIFY(!launcher.startProgram(QDir::tempPath(), QDir::tempPath())); // a folder
    }
};

TAVRIN_TEST_MAIN(tst_QtLauncher)
#include "tst_QtLauncher.moc"
