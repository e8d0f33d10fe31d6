#include "platform/SqlBusyWait.h"
#include "platform/SqlErrorText.h"
#include "tests/support/TestMain.h"

#include <QSqlError>
#include <QtTest>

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
        const QString sqlite = QStringLiteral("database text driver text");
        QTest::newRow("full") << QStringLiteral("13") << SqlErrorText::FullText;
        QTest::newRow("read-only") << QStringLiteral("8") << SqlErrorText::ReadOnlyText;
        QTest::newRow("read-only, database moved") << QStringLiteral("1032") << SqlErrorText::ReadOnlyText;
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
        QCOMPARE(SqlErrorText::known(error).isEmpty(), text == error.text());
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_SqlErrorText)
#include "tst_SqlErrorText.moc"
