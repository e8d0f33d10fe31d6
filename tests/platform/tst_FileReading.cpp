/*
 * Checks how FileReading refuses files it cannot read and opens ones it can. The refusal text is
 * compared whole, with the reason in its brackets and the path last. It covers each kind of
 * unreadable file, paths whose folder is missing, closed or a plain file, and the empty path. One
 * temporary folder serves every test function and data row, so files made by one row may already
 * exist in the next.
 */
#include "platform/FileReading.h"
#include "tests/support/TestMain.h"
#include "tests/support/UnprivilegedRun.h"
#include "tests/support/unreadableFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

class tst_FileReading : public QObject
{
    Q_OBJECT

private:
    // Made once for the whole test case; initTestCase stops the run if it could not be created.
    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Each kind of file that cannot be read is refused with its reason, the file named last: one that opens and
    // fails as it is read by the read.
    void refusesWithTheReason_data()
    {
        QTest::addColumn<UnreadableKind>("kind");
        for (const UnreadableKind kind : UnreadableKinds) {
            // RemovedAfterDialog is left out of this table, so every other kind gets a row named
            // after it.
            if (kind != UnreadableKind::RemovedAfterDialog)
                QTest::newRow(unreadableKindName(kind)) << kind;
        }
    }
    void refusesWithTheReason()
    {
        QFETCH(UnreadableKind, kind);
        if (kind == UnreadableKind::NoPermission)
            TAVRIN_RUN_AS_UNPRIVILEGED_READER();
        const QString path = makeUnreadable(m_dir.path(), QString::fromLatin1(QTest::currentDataTag()), kind);
        QVERIFY(!path.isEmpty());
        const QString expected = QStringLiteral("文件无法读取（") + unreadableWhy(kind) +
                                 QStringLiteral("），未作任何改动：") + path;
        // A pipe or a device is refused before it is opened: the open would wait, the read never end.
        const ReadWatchdog watchdog(path);
        QByteArray bytes;
        QString refusal;
        QVERIFY(!FileReading::readAll(path, bytes, &refusal));
        QCOMPARE(refusal, expected);
        QVERIFY(bytes.isEmpty());
        QFile file(path);
        // Only a file that opens and then fails as it is read passes openForReading; every other
        // kind is refused there with the same text readAll gave.
        const bool opens = kind == UnreadableKind::ReadFails;
        refusal.clear();
        QCOMPARE(FileReading::openForReading(file, &refusal), opens);
        QCOMPARE(refusal, opens ? QString() : expected);
        QVERIFY2(!watchdog.fired(), "the pipe was opened");
        // For a kind refused before opening, refusal(path) alone yields that same text.
        if (!opens)
            QCOMPARE(FileReading::refusal(path), expected);
    }

    // Where the way to the file fails, the reason is the way's.
    void refusesAFileBehindTheWay_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("why");
        QTest::addColumn<bool>("permissionsOnly");
        QTest::newRow("folder missing") << QStringLiteral("gone/x.txt") << FileReading::Missing << false;
        // A plain file used as a folder reads as a missing path, not as a separate reason.
        QTest::newRow("a file as a folder") << QStringLiteral("plain.txt/x.txt") << FileReading::Missing << false;
        QTest::newRow("folder closed") << QStringLiteral("closed/x.txt") << FileReading::NoPermission << true;
        QTest::newRow("no name") << QString() << FileReading::Missing << false;
    }
    void refusesAFileBehindTheWay()
    {
        QFETCH(QString, way);
        QFETCH(QString, why);
        QFETCH(bool, permissionsOnly);
        if (permissionsOnly)
            TAVRIN_RUN_AS_UNPRIVILEGED_READER();
        QFile plain(m_dir.filePath(QStringLiteral("plain.txt")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QDir(m_dir.path()).mkdir(QStringLiteral("closed"));
        QFile inside(m_dir.filePath(QStringLiteral("closed/x.txt")));
        // The file may remain from an earlier row in the shared folder, so it is only created when
        // missing.
        QVERIFY(inside.exists() || inside.open(QIODevice::WriteOnly));
        inside.close();
        QVERIFY(::chmod(QFile::encodeName(m_dir.filePath(QStringLiteral("closed"))).constData(), 0) == 0);
        // An empty way gives an empty path, which is refused as Missing.
        const QString path = way.isEmpty() ? QString() : m_dir.filePath(way);
        QFile file(path);
        QString refusal;
        // Access to closed is restored straight after this attempt and before any check, since a
        // failed QVERIFY returns at once and would leave the folder closed for later rows and for
        // removal of the temporary folder.
        const bool opened = FileReading::openForReading(file, &refusal);
        ::chmod(QFile::encodeName(m_dir.filePath(QStringLiteral("closed"))).constData(), 0700);
        QVERIFY(!opened);
        QCOMPARE(refusal, FileReading::refusalText(path, why));
    }

    // A readable file opens and reads; a failure on a file that looks readable keeps the system's words.
    void opensAReadableFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("readable.txt"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write("1"), 1);
        out.close();
        QFile file(path);
        QString refusal = QStringLiteral("untouched");
        QVERIFY(FileReading::openForReading(file, &refusal));
        QCOMPARE(refusal, QStringLiteral("untouched"));
        QCOMPARE(file.readAll(), QByteArray("1"));
        QByteArray bytes;
        QVERIFY(FileReading::readAll(path, bytes, &refusal));
        QCOMPARE(bytes, QByteArray("1"));
        QCOMPARE(refusal, QStringLiteral("untouched"));
        // Given the system's message, whyUnreadable passes it on unchanged; without one it falls
        // back to ReadError.
        QCOMPARE(FileReading::whyUnreadable(path, QStringLiteral("Input/output error")),
                 QStringLiteral("Input/output error"));
        QCOMPARE(FileReading::whyUnreadable(path), FileReading::ReadError);
    }
};

TAVRIN_TEST_MAIN(tst_FileReading)
#include "tst_FileReading.moc"
