/*
 * Checks that withTrailingSlash appends one slash only where the folder lacks it, and that
 * ofExecutable is the application's folder plus a slash.
 */
#include "platform/AppDir.h"
#include "tests/support/TestMain.h"

#include <QCoreApplication>
#include <QtTest>

class tst_AppDir : public QObject
{
    Q_OBJECT

private slots:
    void withTrailingSlash_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "/opt/Tavrin" << "/opt/Tavrin/";
        QTest::newRow("already") << "/opt/Tavrin/" << "/opt/Tavrin/";
        // The root already ends in its slash, so it must stay "/" and not become "//".
        QTest::newRow("root") << "/" << "/";
        QTest::newRow("chinese") << "/home/用户/彩票" << "/home/用户/彩票/";
    }
    void withTrailingSlash()
    {
        QFETCH(QString, folder);
        QFETCH(QString, expected);
        QCOMPARE(AppDir::withTrailingSlash(folder), expected);
    }

    void ofExecutable()
    {
        QCOMPARE(AppDir::ofExecutable(), QCoreApplication::applicationDirPath() + u'/');
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_AppDir)
#include "tst_AppDir.moc"
