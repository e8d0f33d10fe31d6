/*
 * Tests the formula management window directly against a store file in a new temporary folder for
 * each test. Store contents are written and read through MasterStore, outside the window. Locks
 * are held by a second SQLite connection or by DatabaseLock. Tests click the window's controls or
 * call ListFormulas, then check the labels, status lines, recorded messages and what the file
 * holds. Some tests release a lock from a zero timer, which runs only while the window is waiting
 * for that lock.
 */
#include "betting/cast/MasterStore.h"
#include "betting/ui/TMasterManFrm.h"
#include "platform/SqlErrorText.h"
#include "tests/support/DatabaseLock.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/TestMain.h"
#include "tests/support/ui/MainWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

class tst_TMasterManFrm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emptyTable();
    void guaranteedChoices();
    void commitShowsTheCommittedKey();
    void commitReplaces();
    void quoteStoredVerbatim();
    void deleteThree();
    void failedCommitNamesTheFile();
    void unreadableWhenOpened_data();
    void unreadableWhenOpened();
    void lockGivenUpDuringCommit();
    void unreadableListStaysAsItWas();

private:
    TMasterManFrm* open();
    template <typename T> T* ctl(const char* name) { return control<T>(m_frm.data(), QString::fromLatin1(name)); }
    void activate(const char* combo, const QString& text)
    {
        auto* c = ctl<QComboBox>(combo);
        c->setCurrentIndex(c->findText(text));
        // setCurrentIndex alone does not emit activated, so the signal is emitted by hand for the
        // window to react as it would to a user's choice.
        emit c->activated(c->currentIndex());
    }
    // A lock another program holds past the wait, as the window tells it: the file, then the program's own text.
    QString lockedText() const
    {
        return QStringLiteral("矩阵公式文件出错：") + m_path +
               QStringLiteral("\r\n\r\n数据库正被其他程序使用，请关闭该程序后重试。");
    }
    QString stored(const MasterKey& key)
    {
        MasterStore store;
        QString text;
        return store.open(m_path) && store.find(key, text) ? text : QStringLiteral("<none>");
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    FakeDialogService m_dialogs;
    // A QPointer, so it turns null once the window deletes itself, as unreadableWhenOpened checks.
    QPointer<TMasterManFrm> m_frm;
};

void tst_TMasterManFrm::init()
{
    // Each test gets a fresh folder and a store file opened here before any window is made.
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = m_dir->filePath(QStringLiteral("master.db"));
    MasterStore store;
    QVERIFY(store.open(m_path, true));
    m_dialogs.clear();
}

void tst_TMasterManFrm::cleanup()
{
    // When the window has already deleted itself the pointer is null, and the delete does nothing.
    delete m_frm.data();
}

TMasterManFrm* tst_TMasterManFrm::open()
{
    m_frm = new TMasterManFrm(m_path, m_dialogs, nullptr);
    return m_frm.data();
}

void tst_TMasterManFrm::emptyTable()
{
    open();
    QCOMPARE(m_frm->windowTitle(), QStringLiteral("Tavrin - 矩阵管理"));
    QVERIFY(!m_frm->isModal());
    QCOMPARE(ctl<QStatusBar>("Stat_2")->currentMessage(), QStringLiteral("公式数量：0"));
    QCOMPARE(ctl<QLabel>("LB_Hit")->text(), QString());
    // The default choice is 7, out of 27 entries, and opening an empty table shows no message.
    QCOMPARE(ctl<QComboBox>("CB_xuanze")->currentText(), QStringLiteral("7"));
    QCOMPARE(ctl<QComboBox>("CB_xuanze")->count(), 27);
    QVERIFY(m_dialogs.messages().isEmpty());
    activate("CB_xuanze", QStringLiteral("9"));
    // The label still names hit 4 and guarantee 4, so choosing 9 left the other two combos as they
    // were.
    QCOMPARE(ctl<QLabel>("LB_Hit")->text(), QStringLiteral("选择9个红球的中4保4矩阵公式　还未添加！"));
}

void tst_TMasterManFrm::guaranteedChoices()
{
    open();
    // A hit of 6 gives three guarantee entries ending at 6, with 4 kept current. Going back to 4
    // leaves a single entry.
    activate("CB_xuanzhong", QStringLiteral("6"));
    auto* c = ctl<QComboBox>("CB_baozhong");
    QCOMPARE(c->count(), 3);
    QCOMPARE(c->itemText(2), QStringLiteral("6"));
    QCOMPARE(c->currentText(), QStringLiteral("4"));
    activate("CB_xuanzhong", QStringLiteral("4"));
    QCOMPARE(c->count(), 1);
}

void tst_TMasterManFrm::commitShowsTheCommittedKey()
{
    {
        MasterStore store;
        QVERIFY(store.open(m_path));
        // The key reads (choice, hit, guarantee), as the label below shows for {8, 4, 4}. Opening
        // the window shows this one stored key.
        QVERIFY(store.commit({8, 4, 4}, QStringLiteral("1 2 3 4 5 6")));
    }
    open();
    QCOMPARE(ctl<QLabel>("LB_Hit")->text(), QStringLiteral("8个红球的中4保4矩阵公式　共有1注"));
    activate("CB_xuanze", QStringLiteral("10"));
    activate("CB_xuanzhong", QStringLiteral("6"));
    activate("CB_baozhong", QStringLiteral("6"));
    ctl<QPlainTextEdit>("MEMO_Master")->setPlainText(QStringLiteral("1 2 3 4 5 6\n5 6 7 8 9 10"));
    // The line-count status follows the memo as its text changes.
    QCOMPARE(ctl<QStatusBar>("Stat_1")->currentMessage(), QStringLiteral("行数：2"));
    ctl<QPushButton>("Btn_Commit")->click();
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("提交完成"));
    // The memo's \n line breaks are stored as \r\n.
    QCOMPARE(stored({10, 6, 6}), QStringLiteral("1 2 3 4 5 6\r\n5 6 7 8 9 10"));
    // After the commit, the count includes the new key, and the combos and list select it.
    QCOMPARE(ctl<QStatusBar>("Stat_2")->currentMessage(), QStringLiteral("公式数量：2"));
    QCOMPARE(ctl<QComboBox>("CB_xuanze")->currentText(), QStringLiteral("10"));
    QCOMPARE(ctl<QComboBox>("CB_xuanzhong")->currentText(), QStringLiteral("6"));
    QCOMPARE(ctl<QComboBox>("CB_baozhong")->currentText(), QStringLiteral("6"));
    QCOMPARE(ctl<QLabel>("LB_Hit")->text(), QStringLiteral("10个红球的中6保6矩阵公式　共有2注"));
    QCOMPARE(ctl<QListWidget>("LST_Master")->currentItem()->text(), QStringLiteral("(选择=10) (选中=6) (保中=6)"));
}

void tst_TMasterManFrm::commitReplaces()
{
    open();
    auto* memo = ctl<QPlainTextEdit>("MEMO_Master");
    // With untouched combos the key is {7, 4, 4}. A second commit with that key replaces the text,
    // so the count stays 1.
    memo->setPlainText(QStringLiteral("1 2 3 4 5 6"));
    ctl<QPushButton>("Btn_Commit")->click();
    memo->setPlainText(QStringLiteral("2 3 4 5 6 7"));
    ctl<QPushButton>("Btn_Commit")->click();
    QCOMPARE(ctl<QStatusBar>("Stat_2")->currentMessage(), QStringLiteral("公式数量：1"));
    QCOMPARE(stored({7, 4, 4}), QStringLiteral("2 3 4 5 6 7"));
    // An empty memo commits nothing.
    m_dialogs.clear();
    memo->clear();
    ctl<QPushButton>("Btn_Commit")->click();
    QVERIFY(m_dialogs.messages().isEmpty());
    QCOMPARE(stored({7, 4, 4}), QStringLiteral("2 3 4 5 6 7"));
}

void tst_TMasterManFrm::quoteStoredVerbatim()
{
    open();
    // Quotes and SQL text in the memo must reach the file unchanged.
    ctl<QPlainTextEdit>("MEMO_Master")->setPlainText(QStringLiteral("1 2 3 4 5 6 'x'); drop table master; --"));
    ctl<QPushButton>("Btn_Commit")->click();
    QCOMPARE(stored({7, 4, 4}), QStringLiteral("1 2 3 4 5 6 'x'); drop table master; --"));
}

void tst_TMasterManFrm::deleteThree()
{
    {
        MasterStore store;
        QVERIFY(store.open(m_path));
        for (int r = 7; r <= 11; ++r)
            QVERIFY(store.commit({r, 5, 4}, QStringLiteral("1 2 3 4 5 6")));
    }
    open();
    auto* list = ctl<QListWidget>("LST_Master");
    QCOMPARE(list->count(), 5);
    list->clearSelection();
    // Rows 0, 2 and 4 are the keys with choice 7, 9 and 11. Deleting them leaves 8 and 10 in
    // order, and no message is recorded.
    for (int row : {0, 2, 4})
        list->item(row)->setSelected(true);
    ctl<QPushButton>("Btn_Delete")->click();
    QCOMPARE(ctl<QStatusBar>("Stat_2")->currentMessage(), QStringLiteral("公式数量：2"));
    QCOMPARE(list->item(0)->text(), QStringLiteral("(选择=8) (选中=5) (保中=4)"));
    QCOMPARE(stored({9, 5, 4}), QStringLiteral("<none>"));
    QCOMPARE(stored({10, 5, 4}), QStringLiteral("1 2 3 4 5 6"));
    QVERIFY(m_dialogs.messages().isEmpty());
}

void tst_TMasterManFrm::failedCommitNamesTheFile()
{
    open();
    // Another connection holds a write lock: the commit fails and says so, naming the file.
    MasterStore other;
    QVERIFY(other.open(m_path));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
    db.setDatabaseName(m_path);
    QVERIFY(db.open());
    QSqlQuery lock(db);
    // The exclusive transaction on the "locker" connection holds the file until the ROLLBACK
    // below.
    QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    ctl<QPlainTextEdit>("MEMO_Master")->setPlainText(QStringLiteral("1 2 3 4 5 6"));
    ctl<QPushButton>("Btn_Commit")->click();
    QCOMPARE(m_dialogs.messages().size(), 1);
    QVERIFY(m_dialogs.lastMessage().text.contains(QStringLiteral("master.db")));
    QCOMPARE(m_dialogs.lastMessage().text, lockedText());
    // The query and database handles are dropped before removeDatabase, which needs no handle
    // still using the connection.
    lock.exec(QStringLiteral("ROLLBACK"));
    lock = QSqlQuery();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("locker"));
}

// The file locked by another program when the window is made: the window waits for the lock as every statement
// does. Given up during the wait (by an event the wait lets run), the window opens on the formulas; kept past
// it, the window says so in the program's own words and is never shown, rather than list no formula. Nor is a
// window over a damaged file.
void tst_TMasterManFrm::unreadableWhenOpened_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("detail"); // after the file's name, when no lock is kept
    // The lock rows carry an empty detail because their message is lockedText() instead.
    QTest::newRow("lock given up") << QStringLiteral("given up") << QString();
    QTest::newRow("lock kept") << QStringLiteral("kept") << QString();
    QTest::newRow("damaged") << QStringLiteral("damaged") << SqlErrorText::DamagedText;
    QTest::newRow("another database") << QStringLiteral("other") << QStringLiteral("文件中没有矩阵公式表 master。");
}

void tst_TMasterManFrm::unreadableWhenOpened()
{
    QFETCH(QString, file);
    QFETCH(QString, detail);
    {
        MasterStore store;
        QVERIFY(store.open(m_path));
        QVERIFY(store.commit({8, 4, 4}, QStringLiteral("1 2 3 4 5 6")));
    }
    std::unique_ptr<DatabaseLock> lock;
    if (file == QStringLiteral("damaged")) {
        QFile damaged(m_path);
        QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file is overwritten with repeated plain text, so it no longer holds a database.
        damaged.write(QByteArray("this is no database, only text\n").repeated(200));
    } else if (file == QStringLiteral("other")) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            db.setDatabaseName(m_path);
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("DROP TABLE master")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
    } else {
        // The lock is held in a unique_ptr so the timer below can release it.
        lock = std::make_unique<DatabaseLock>(m_path, DatabaseLock::Mode::Exclusive);
        QVERIFY(lock->isLocked());
    }
    const bool givenUp = file == QStringLiteral("given up");
    if (givenUp)
        QTimer::singleShot(0, [&lock] { lock.reset(); });
    open();
    m_frm->show();
    if (givenUp) {
        QVERIFY(!lock);
        QVERIFY2(m_dialogs.messages().isEmpty(), qPrintable(m_dialogs.lastMessage().text));
        QVERIFY(m_frm->isVisible());
        QCOMPARE(ctl<QListWidget>("LST_Master")->count(), 1);
        QCOMPARE(ctl<QStatusBar>("Stat_2")->currentMessage(), QStringLiteral("公式数量：1"));
        return;
    }
    QCOMPARE(m_dialogs.messages().size(), 1);
    // Here lock is non-null only for the "kept" row, since the "given up" row has already
    // returned.
    if (lock)
        QCOMPARE(m_dialogs.lastMessage().text, lockedText());
    else
        QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("矩阵公式文件出错：") + m_path + QStringLiteral("\r\n\r\n") + detail);
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("提示"));
    QVERIFY(!m_frm->isVisible());
    // The refused window deletes itself with a deferred delete, after which the QPointer is null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_frm);
}

// While a commit waits for another program's lock, the status line under the list says so and the pointer waits;
// the lock given up during the wait lets the commit through.
void tst_TMasterManFrm::lockGivenUpDuringCommit()
{
    open();
    auto lock = std::make_unique<DatabaseLock>(m_path, DatabaseLock::Mode::Exclusive);
    QVERIFY(lock->isLocked());
    QString statusDuringWait;
    std::optional<Qt::CursorShape> cursorDuringWait;
    // The timer, tied to the window, fires during the commit's wait. It records the status line
    // and override cursor, then releases the lock so the commit can finish.
    QTimer::singleShot(0, m_frm.data(), [&] {
        statusDuringWait = ctl<QStatusBar>("Stat_2")->currentMessage();
        if (const QCursor* cursor = QApplication::overrideCursor())
            cursorDuringWait = cursor->shape();
        lock.reset();
    });
    ctl<QPlainTextEdit>("MEMO_Master")->setPlainText(QStringLiteral("1 2 3 4 5 6"));
    ctl<QPushButton>("Btn_Commit")->click();
    QCOMPARE(statusDuringWait, QStringLiteral("数据库正被其他程序使用，等待中...请稍候"));
    QCOMPARE(cursorDuringWait, std::optional(Qt::WaitCursor));
    // Once the commit finishes, the override cursor is gone again.
    QVERIFY(!QApplication::overrideCursor());
    // Exactly one message is recorded, so no lock error was shown.
    QCOMPARE(m_dialogs.messageTexts(), QStringList{QStringLiteral("提交完成")});
    QCOMPARE(stored({7, 4, 4}), QStringLiteral("1 2 3 4 5 6"));
    QCOMPARE(ctl<QStatusBar>("Stat_2")->currentMessage(), QStringLiteral("公式数量：1"));
}

// A list that cannot be read again keeps what it showed, count included: emptied, it would say there is no formula.
void tst_TMasterManFrm::unreadableListStaysAsItWas()
{
    {
        MasterStore store;
        QVERIFY(store.open(m_path));
        for (int r = 7; r <= 8; ++r)
            QVERIFY(store.commit({r, 4, 4}, QStringLiteral("1 2 3 4 5 6")));
    }
    open();
    const DatabaseLock lock(m_path, DatabaseLock::Mode::Exclusive);
    QVERIFY(lock.isLocked());
    // ListFormulas runs while the lock is held. It shows the lock message once and leaves both the
    // list and its count unchanged.
    m_frm->ListFormulas();
    QCOMPARE(m_dialogs.messageTexts(), QStringList{lockedText()});
    QCOMPARE(ctl<QListWidget>("LST_Master")->count(), 2);
    QCOMPARE(ctl<QStatusBar>("Stat_2")->currentMessage(), QStringLiteral("公式数量：2"));
}

TAVRIN_TEST_MAIN(tst_TMasterManFrm)
#include "tst_TMasterManFrm.moc"
