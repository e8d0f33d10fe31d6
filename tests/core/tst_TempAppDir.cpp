/*
 * Checks that TempAppDir lays out a throwaway program folder and removes it all when destroyed.
 * The folder holds a DB/ball.db store with the given draws, the UserSet, temp and balls folders,
 * and 51 ball bitmaps. Built without draws, it loads the whole real history of 3493 draws; given
 * an empty list, the store's table stays empty.
 */
#include "core/DrawStore.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

class tst_TempAppDir : public QObject
{
    Q_OBJECT

private slots:
    void laysOutProgramFolder()
    {
        const std::vector<DrawRecord> draws{{2005001, 1, 2, 3, 4, 5, 6, 7}, {2005002, 8, 9, 10, 11, 12, 13, 14}};
        QString root;
        {
            TempAppDir appDir(draws);
            QVERIFY2(appDir.isValid(), qPrintable(appDir.errorString()));
            root = appDir.path();
            QVERIFY(root.endsWith(QLatin1Char('/')));
            QCOMPARE(appDir.dbPath(), root + QStringLiteral("DB/ball.db"));
            for (const QString& folder : {QStringLiteral("UserSet"), QStringLiteral("temp"), QStringLiteral("balls")})
                QVERIFY(QFileInfo(root + folder).isDir());
            // The bitmaps are checked by count; only r33.bmp is checked by name.
            QCOMPARE(QDir(root + QStringLiteral("balls")).entryList({QStringLiteral("*.bmp")}).size(), 51);
            QVERIFY(QFileInfo::exists(appDir.filePath(QStringLiteral("balls/r33.bmp"))));

            DrawStore store;
            QVERIFY(store.open(appDir.dbPath()));
            std::vector<DrawRecord> stored;
            QVERIFY(store.all(stored));
            QCOMPARE(stored, draws);
        }
        // root was kept outside the block so the path can be checked after the destructor has run.
        QVERIFY(!QFileInfo::exists(root));
    }

    void wholeHistory()
    {
        TempAppDir appDir;
        QVERIFY2(appDir.isValid(), qPrintable(appDir.errorString()));
        DrawStore store;
        QVERIFY(store.open(appDir.dbPath()));
        QCOMPARE(store.count(), 3493);
        QCOMPARE(loadRealDraws().size(), std::size_t(3493));
    }

    void emptyTable()
    {
        TempAppDir appDir(std::vector<DrawRecord>{});
        QVERIFY(appDir.isValid());
        DrawStore store;
        QVERIFY(store.open(appDir.dbPath()));
        QCOMPARE(store.count(), 0);
    }
};

TAVRIN_TEST_MAIN(tst_TempAppDir)
#include "tst_TempAppDir.moc"
