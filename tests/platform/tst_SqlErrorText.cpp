/*
 * Checks how SqlErrorText turns a QSqlError into the text shown to the user. The native code picks
 * a fixed message, and codes with no message of their own fall back to the driver's own text. A
 * refused write can also name the system error the connection last met. A final case provokes a
 * real EFBIG write failure on an SQLite connection, to check that systemError reads it back.
 */
#include "platform/SqlBusyWait.h"
#include "platform/SqlErrorText.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestMain.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

class tst_SqlErrorText : public QObject
{
    Q_OBJECT

private slots:
    // SQLite's result codes, primary and extended, as the driver reports them; a failure the user cannot mend
    // keeps SQLite's text.
    void forUser_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        // QSqlError::text() joins the database text, a space and the driver text, so this is what
        // forUser must return when it has no message of its own.
        const QString sqlite = QStringLiteral("database text driver text");
        QTest::newRow("full") << QStringLiteral("13") << SqlErrorText::FullText;
        QTest::newRow("read-only") << QStringLiteral("8") << SqlErrorText::ReadOnlyText;
        // An extended code keeps its primary code in its low byte: 1032 is 4·256 + 8, so it reads
        // as read-only, like 8.
        QTest::newRow("read-only, database moved") << QStringLiteral("1032") << SqlErrorText::ReadOnlyText;
        // 778's low byte is 10, an I/O error, yet it expects its own WriteText, so this code is
        // matched whole, not by its low byte.
        QTest::newRow("write refused") << QStringLiteral("778") << SqlErrorText::WriteText;
        QTest::newRow("I/O error") << QStringLiteral("10") << SqlErrorText::IoText;
        QTest::newRow("I/O error in a read") << QStringLiteral("266") << SqlErrorText::IoText;
        QTest::newRow("corrupt") << QStringLiteral("11") << SqlErrorText::DamagedText;
        QTest::newRow("not a database") << QStringLiteral("26") << SqlErrorText::DamagedText;
        QTest::newRow("cannot open") << QStringLiteral("14") << SqlErrorText::CannotOpenText;
        QTest::newRow("busy") << QStringLiteral("5") << SqlBusyWait::LockedText;
        QTest::newRow("locked") << QStringLiteral("6") << SqlBusyWait::LockedText;
        QTest::newRow("busy snapshot") << QStringLiteral("517") << SqlBusyWait::LockedText;
        QTest::newRow("constraint") << QStringLiteral("19") << sqlite;
        QTest::newRow("trigger's abort") << QStringLiteral("1") << sqlite;
        // An empty or non-numeric code falls back to the driver's text rather than matching any
        // message.
        QTest::newRow("no code") << QString() << sqlite;
        QTest::newRow("not a number") << QStringLiteral("x13") << sqlite;
    }

    void forUser()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        const QSqlError error(QStringLiteral("driver text"), QStringLiteral("database text"),
                              QSqlError::StatementError, code);
        QCOMPARE(SqlErrorText::forUser(error), text);
        // known() is empty exactly when forUser gives back the driver's own text, so both agree on
        // which codes have a message.
        QCOMPARE(SqlErrorText::known(error).isEmpty(), text == error.text());
    }

    // A refused write is told by the cause the system gave; the other failures keep their words whatever error the
    // connection met last.
    void refusedWriteNamesTheSystemsCause_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("systemError");
        QTest::addColumn<QString>("text");
        QTest::newRow("past the size limit")
            << QStringLiteral("778") << EFBIG << QStringLiteral("数据库文件写入失败（文件超过系统允许的大小）。");
        QTest::newRow("over the quota") << QStringLiteral("778") << EDQUOT
                                        << QStringLiteral("数据库文件写入失败（超出磁盘配额）。");
        QTest::newRow("the disk failing")
            << QStringLiteral("778") << EIO << QStringLiteral("数据库文件写入失败（磁盘读写出错）。");
        // A system error of 0 means no cause is known, so the plain WriteText stays.
        QTest::newRow("no cause known") << QStringLiteral("778") << 0 << SqlErrorText::WriteText;
        // For codes other than the refused write, the system error is ignored: EFBIG with code 13
        // still reads as FullText.
        QTest::newRow("full") << QStringLiteral("13") << EFBIG << SqlErrorText::FullText;
        QTest::newRow("read-only") << QStringLiteral("8") << EACCES << SqlErrorText::ReadOnlyText;
    }
    void refusedWriteNamesTheSystemsCause()
    {
        QFETCH(QString, code);
        QFETCH(int, systemError);
        QFETCH(QString, text);
        const QSqlError error(QStringLiteral("driver text"), QStringLiteral("database text"), QSqlError::StatementError,
                              code);
        QCOMPARE(SqlErrorText::forUser(error, systemError), text);
    }

    // The connection's own error of the system: a write past the file-size limit is EFBIG.
    void systemErrorOfARefusedWrite()
    {
        QTemporaryDir dir;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("systemError"));
            db.setDatabaseName(dir.filePath(QStringLiteral("t.db")));
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("CREATE TABLE t (x)")));
            // Before any failure, the connection reports no system error.
            QCOMPARE(SqlErrorText::systemError(db), 0);
            {
                // With the size limit held at zero for this block only, the 100000-byte blob
                // cannot grow the file.
                const FileSizeLimit limit(0);
                QVERIFY(limit.isSet());
                QVERIFY(!query.exec(QStringLiteral("INSERT INTO t VALUES (randomblob(100000))")));
            }
            QCOMPARE(query.lastError().nativeErrorCode(), QStringLiteral("778"));
            QCOMPARE(SqlErrorText::systemError(db), EFBIG);
            db.close();
        }
        // The handle is closed and its scope has ended before removeDatabase, since Qt warns when
        // a connection is removed while still in use.
        QSqlDatabase::removeDatabase(QStringLiteral("systemError"));
        // A default, invalid QSqlDatabase yields 0 rather than failing.
        QCOMPARE(SqlErrorText::systemError(QSqlDatabase()), 0);
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_SqlErrorText)
#include "tst_SqlErrorText.moc"
