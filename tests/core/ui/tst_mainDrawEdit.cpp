/*
 * Drives the main window's draw editing and online update through its buttons and menu items,
 * against a temporary application directory, a fake dialog service, a fake launcher, a local page
 * server and a manual clock. Each test builds a Fixture through makeFixture, which writes the
 * server address and the stored update date into the settings file before the window opens. press
 * then works a control by name, and the test checks the term list, the history in the window's
 * state, the status line and the messages the fake dialogs recorded. Lock tests hold the database
 * through DatabaseLock, and online tests serve a page, queue answers and wait for the finished
 * signal, often reopening the window to check the next start.
 */
#include "core/drawText.h"
#include "core/onlineUpdate.h"
#include "core/ui/InOut.h"
#include "core/ui/InsertModify.h"
#include "core/ui/main.h"
#include "platform/IniFile.h"
#include "platform/ui/ExtStringGrid.h"
#include "platform/ui/QtDialogService.h"
#include "tests/support/DatabaseLock.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/ManualClock.h"
#include "tests/support/PageServer.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"
#include "tests/support/ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {

// The first draws of the real history keep the main window's start quick.
std::vector<DrawRecord> someDraws(int count)
{
    // The whole history is loaded and then cut; the min leaves a shorter history at its own
    // length, so a count larger than the history never pads it, and a count of 40 keeps draws 0 to
    // 39.
    std::vector<DrawRecord> draws = loadRealDraws();
    draws.resize(std::min<std::size_t>(draws.size(), std::size_t(count)));
    return draws;
}

// The date in the text form OnlineDrawUpdate uses for it; a fixture given this date counts as
// already updated today, so showing the window fetches nothing.
QString todayText()
{
    return OnlineDrawUpdate::dateText(QDate::currentDate());
}

// A results page as the README describes it: three heading lines, the second chck=, then one draw a line.
QString resultsPage(const QStringList& drawLines)
{
    // Every draw line, the last one included, ends in a newline, so no line of the built page is
    // left unterminated.
    return QStringLiteral("双色球开奖结果\nchck=5e1d\n期号 红球 蓝球\n") + drawLines.join(QLatin1Char('\n')) +
           QLatin1Char('\n');
}

// The draw with blanks between its numbers, as a results page may write it.
QString blankSeparated(const DrawRecord& draw)
{
    // formatDrawLine writes a period, a colon and numbers joined by dashes; both separators become
    // blanks, so the next draw of the online tests reads "2003041 03 08 12 19 25 30 07".
    return formatDrawLine(draw).replace(QLatin1Char(':'), QLatin1Char(' ')).replace(QLatin1Char('-'), QLatin1Char(' '));
}

// The opening of each update question; the offered page lines follow it, joined by newlines, as
// the expected texts below build them.
const QString Question = QStringLiteral("检测到以下号码更新：\n\n");
// The status line after a run that finds no draw to add or change.
const QString NothingNew = QStringLiteral("没有可以更新的开奖号码了！");

} // namespace

class tst_mainDrawEdit : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so frm, declared last, is destroyed before the
    // directory, dialogs, launcher, server and clock that it was opened with.
    struct Fixture
    {
        // Only the application directory is built here; the window is opened by makeFixture, after
        // the settings are written.
        explicit Fixture(const std::vector<DrawRecord>& draws) : appDir(draws) {}

        TempAppDir appDir;
        FakeDialogService dialogs;
        FakeLauncher launcher;
        PageServer server;
        // The online update's time limit passes only when a test moves this clock: a page is never outrun by it.
        ManualClock clock;
        // Held by pointer so a test can reset it and open a new window on the same directory,
        // which is how a next start of the program is played.
        std::unique_ptr<TMainFrm> frm;

        // The settings file in the temporary directory, the same one makeFixture writes before the
        // window opens.
        QString settingsPath() const { return appDir.filePath(QStringLiteral("YarvSet.ini")); }
        QString storedDate() const
        {
            // Reads the file afresh on each call, so it sees what the window saved, not a copy
            // taken earlier.
            return IniFile(settingsPath()).readString(QStringLiteral("Update"), QStringLiteral("Date"));
        }
        QStringList termLines() const
        {
            QStringList lines;
            // Walks every row of TermList; each text is a period number such as "2003041".
            for (int i = 0; i < control<QListWidget>(frm, QStringLiteral("TermList"))->count(); ++i)
                lines << control<QListWidget>(frm, QStringLiteral("TermList"))->item(i)->text();
            return lines;
        }
        template <typename T> T* window() const
        {
            // Only direct children of the main window count, and the result is null unless exactly
            // one is found, so a second window of the type fails the test's check.
            const QList<T*> windows = frm->findChildren<T*>(QString(), Qt::FindDirectChildrenOnly);
            return windows.size() == 1 ? windows.first() : nullptr;
        }
    };

    // The defaults give 40 draws and an empty update date; an empty date makes a shown window
    // fetch the page, as pageLineStoredAsItStandsOrRefused shows at its next start.
    std::unique_ptr<Fixture> makeFixture(int draws = 40, const QString& date = QString())
    {
        auto f = std::make_unique<Fixture>(someDraws(draws));
        // A failed directory is only reported here; each test then stops on its check of frm.
        if (!f->appDir.isValid())
            qWarning("appDir: %s", qPrintable(f->appDir.errorString()));
        IniFile ini(f->settingsPath());
        // U1 points the online update at the local page server, so every fetch reaches it and is
        // counted there.
        ini.writeString(QStringLiteral("URLs"), QStringLiteral("U1"), f->server.base());
        ini.writeString(QStringLiteral("Update"), QStringLiteral("Date"), date);
        // Saved before the window opens, so the window reads these values when it starts.
        ini.save();
        // A fixed window size, and the manual clock, which lets no update time limit pass.
        f->frm = openMainWindow(f->appDir, f->dialogs, f->launcher, QSize(1280, 1024), &f->clock);
        return f;
    }

    // The entry window of 添加 with the reds 3 9 12 20 27 31 and the blue 8 typed in for the next period.
    static TInsertModifyFrm* typeNextDraw(const Fixture& f)
    {
        // Returns null when the 添加 button does not leave exactly one entry window.
        press(f.frm.get(), QStringLiteral("Btn_Insert"));
        auto* entry = f.window<TInsertModifyFrm>();
        if (!entry)
            return nullptr;
        const QStringList numbers{"3", "9", "12", "20", "27", "31", "8"};
        // Index 6 goes to ED_Blue and the rest to ED_Red1 to ED_Red6; for example i = 0 writes "3"
        // into ED_Red1 and i = 5 writes "31" into ED_Red6.
        for (int i = 0; i < 7; ++i) {
            const QString name = i == 6 ? QStringLiteral("ED_Blue") : QStringLiteral("ED_Red%1").arg(i + 1);
            entry->findChild<QLineEdit*>(name)->setText(numbers[i]);
        }
        return entry;
    }

    static void press(TMainFrm* frm, const QString& name)
    {
        // A name is first looked for as a tool button and clicked with the mouse; only when none
        // exists is it taken as a menu item and triggered, so the data rows can name buttons and
        // menu items alike.
        if (auto* button = frm->findChild<QToolButton*>(name))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            frm->menuItem(name)->trigger();
    }

    // 在线更新 by its button or menu item, to the end of the run.
    static bool updateOnline(const Fixture& f, const QString& item)
    {
        press(f.frm.get(), item);
        // The spy is made after the press, so it catches a finished signal sent once the page has
        // come in; the result is false when no update object exists or the run does not finish
        // within ArrivalWaitMs.
        auto* update = f.frm->findChild<OnlineDrawUpdate*>();
        QSignalSpy finished(update, &OnlineDrawUpdate::finished);
        return update && finished.wait(ArrivalWaitMs);
    }

private slots:
    // After the 40 stored draws 添加 offers the next period 2003041; 修改 opens on row 3 of the two
    // selected rows, whose period is 2003004.
    void entryWindowOpens_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("period");
        QTest::newRow("添加 button") << QStringLiteral("Btn_Insert") << QStringLiteral("2003041");
        QTest::newRow("添加 menu") << QStringLiteral("Menu_BallsInsert") << QStringLiteral("2003041");
        QTest::newRow("修改 button") << QStringLiteral("Btn_Re") << QStringLiteral("2003004");
        QTest::newRow("修改 menu") << QStringLiteral("Menu_BallsModify") << QStringLiteral("2003004");
    }

    void entryWindowOpens()
    {
        QFETCH(QString, item);
        QFETCH(QString, period);
        auto f = makeFixture();
        QVERIFY(f->frm);
        control<QListWidget>(f->frm, QStringLiteral("TermList"))->clearSelection();
        // Rows 6 and 3 are both selected, row 3 last, so the modify rows check which selected
        // period the entry window takes.
        control<QListWidget>(f->frm, QStringLiteral("TermList"))->item(6)->setSelected(true);
        control<QListWidget>(f->frm, QStringLiteral("TermList"))->item(3)->setSelected(true);
        press(f->frm.get(), item);
        auto* entry = f->window<TInsertModifyFrm>();
        QVERIFY(entry);
        QVERIFY(entry->isVisible());
        QCOMPARE(entry->findChild<QLineEdit*>(QStringLiteral("ED_termNo"))->text(), period);
    }

    // The import rows expect an empty text and the file button enabled; the export rows expect the
    // stored draws in the text and the export button enabled.
    void importExportWindowsOpen_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("import");
        QTest::newRow("导入 button") << QStringLiteral("BitBtn1") << true;
        QTest::newRow("导入 menu") << QStringLiteral("Menu_BallsImport") << true;
        QTest::newRow("导出 button") << QStringLiteral("BitBtn2") << false;
        QTest::newRow("导出 menu") << QStringLiteral("Menu_BallsExport") << false;
    }

    void importExportWindowsOpen()
    {
        QFETCH(QString, item);
        QFETCH(bool, import);
        auto f = makeFixture();
        QVERIFY(f->frm);
        press(f->frm.get(), item);
        auto* frm = f->window<TInOutFrm>();
        QVERIFY(frm);
        QVERIFY(frm->isVisible());
        // The import button is disabled at first in both modes; lockedDatabaseDuringImport enables
        // it by hand for that reason.
        QCOMPARE(frm->findChild<QPushButton*>(QStringLiteral("Btn_Inport"))->isEnabled(), false);
        QCOMPARE(frm->findChild<QPushButton*>(QStringLiteral("Btn_SelectFile"))->isEnabled(), import);
        QCOMPARE(frm->findChild<QPushButton*>(QStringLiteral("Btn_Export"))->isEnabled(), !import);
        const QString text = frm->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText();
        QCOMPARE(text.isEmpty(), import);
        if (!import)
            QCOMPARE(text.split(QLatin1Char('\n')).size(), 40);
    }

    void committedDrawIsReloaded()
    {
        auto f = makeFixture();
        QVERIFY(f->frm);
        TInsertModifyFrm* entry = typeNextDraw(*f);
        QVERIFY(entry);
        // The commit stores the typed draw, so the history grows from 40 to 41, and its last
        // record holds the seven typed numbers under the next period.
        QTest::mouseClick(entry->findChild<QPushButton*>(QStringLiteral("Btn_Commit")), Qt::LeftButton);
        QCOMPARE(f->dialogs.lastMessage().text, QStringLiteral("提交成功!"));
        QCOMPARE(f->frm->state().history().count(), 41);
        QCOMPARE(f->termLines().last(), QStringLiteral("2003041"));
        QCOMPARE(f->frm->state().history().DrawHistory.back(), (DrawRecord{2003041, 3, 9, 12, 20, 27, 31, 8}));
    }

    void deleteSelectedPeriods_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("button") << QStringLiteral("Btn_Del");
        QTest::newRow("menu") << QStringLiteral("Menu_BallsDelete");
    }

    void deleteSelectedPeriods()
    {
        QFETCH(QString, item);
        auto f = makeFixture();
        QVERIFY(f->frm);
        const QStringList before = f->termLines();
        control<QListWidget>(f->frm, QStringLiteral("TermList"))->clearSelection();
        for (int row : {2, 10, 39})
            control<QListWidget>(f->frm, QStringLiteral("TermList"))->item(row)->setSelected(true);
        press(f->frm.get(), item);
        // Rows are removed from the expected list highest first, 39 then 10 then 2, so each index
        // still points at the row it named before; 40 minus 3 leaves the 37 checked below.
        QStringList expected = before;
        for (int row : {39, 10, 2})
            expected.removeAt(row);
        QCOMPARE(f->termLines(), expected);
        QCOMPARE(f->frm->state().history().count(), 37);
        QCOMPARE(f->frm->statusText(), QStringLiteral("删除操作完成!"));
        // A successful deletion asks nothing and reports only through the status line.
        QVERIFY(f->dialogs.messages().isEmpty());
    }

    void importWithBadLineReloadsTheStoredLines()
    {
        auto f = makeFixture();
        QVERIFY(f->frm);
        press(f->frm.get(), QStringLiteral("BitBtn1"));
        auto* frm = f->window<TInOutFrm>();
        QVERIFY(frm);
        const QString path = f->appDir.filePath(QStringLiteral("temp/import.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("2003041:01-02-03-04-05-06-07\r\n2003042:01-02-03-04-05-08-07\r\n"
                   "2003043:01-02-03-04-05-40-07\r\n2003044:01-02-03-04-05-09-07\r\n");
        file.close();
        // The queued name answers the open-file dialog that Btn_SelectFile asks through the fake
        // dialogs.
        f->dialogs.enqueueOpenFileName(path);
        QTest::mouseClick(frm->findChild<QPushButton*>(QStringLiteral("Btn_SelectFile")), Qt::LeftButton);
        QTest::mouseClick(frm->findChild<QPushButton*>(QStringLiteral("Btn_Inport")), Qt::LeftButton);
        QCOMPARE(f->dialogs.messages().size(), 2);
        QVERIFY(f->dialogs.lastMessage().text.startsWith(QStringLiteral("第3行记录的格式不正确!")));
        QCOMPARE(frm->statusText(),
                 QStringLiteral("导入过程因错误停止，请检查开奖数据文件!出错行之前的2期开奖数据已导入。"));
        // Rows from 40 on are the imported ones: only the two lines before the refused one were
        // stored.
        QCOMPARE(f->termLines().mid(40), (QStringList{QStringLiteral("2003041"), QStringLiteral("2003042")}));
    }

    // Another program holds the database's write lock: the program's text for it, nothing changed, no stale
    // status.
    void lockedDatabaseDuringDeletion()
    {
        auto f = makeFixture();
        QVERIFY(f->frm);
        const QStringList before = f->termLines();
        // The lock lives to the end of the test, so every step after it meets the locked database.
        const DatabaseLock lock(f->appDir.dbPath());
        QVERIFY(lock.isLocked());
        control<QListWidget>(f->frm, QStringLiteral("TermList"))->clearSelection();
        control<QListWidget>(f->frm, QStringLiteral("TermList"))->item(3)->setSelected(true);
        press(f->frm.get(), QStringLiteral("Btn_Del"));
        QCOMPARE(f->dialogs.messages().size(), 1);
        QCOMPARE(f->dialogs.lastMessage().text, QStringLiteral("数据库正被其他程序使用，请关闭该程序后重试。"));
        QCOMPARE(f->frm->statusText(), QStringLiteral("删除失败，未删除任何开奖数据!"));
        // The term list is unchanged, so the failed deletion stored nothing.
        QCOMPARE(f->termLines(), before);
    }

    // Another program holds the database locked even for reading while a draw is committed: during the wait the
    // status line says so and the pointer waits; after it, both are as before and the message tells the failure.
    void lockedDatabaseDuringEntry()
    {
        auto f = makeFixture();
        QVERIFY(f->frm);
        TInsertModifyFrm* entry = typeNextDraw(*f);
        QVERIFY(entry);
        const QStringList before = f->termLines();
        // A known status set before the commit shows that the status line is given back after the
        // wait.
        f->frm->setStatusText(QStringLiteral("之前"));
        // This mode locks the database even for readers, unlike the default mode of the other lock
        // tests.
        const DatabaseLock lock(f->appDir.dbPath(), DatabaseLock::Mode::Exclusive);
        QVERIFY(lock.isLocked());
        // Due at once, it runs at the wait's first breath: the first moment the window's events run.
        QString statusDuringWait;
        std::optional<Qt::CursorShape> cursorDuringWait;
        // A zero-delay timer runs only once events are processed, which first happens inside the
        // commit's wait; it records the status text and the override cursor of that moment.
        QTimer::singleShot(0, f->frm.get(), [&] {
            statusDuringWait = f->frm->statusText();
            if (const QCursor* cursor = QApplication::overrideCursor())
                cursorDuringWait = cursor->shape();
        });
        // click() runs the commit before returning, so the wait and its failure are over when the
        // checks below run.
        entry->findChild<QPushButton*>(QStringLiteral("Btn_Commit"))->click();
        QCOMPARE(statusDuringWait, QStringLiteral("数据库正被其他程序使用，等待中...请稍候"));
        QCOMPARE(cursorDuringWait, std::optional(Qt::WaitCursor));
        QCOMPARE(f->dialogs.messages().size(), 1);
        QCOMPARE(f->dialogs.lastMessage().text, QStringLiteral("数据库正被其他程序使用，请关闭该程序后重试。"));
        QCOMPARE(f->frm->statusText(), QStringLiteral("之前"));
        // No override cursor is left after the wait.
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(f->termLines(), before);
    }

    void lockedDatabaseDuringImport()
    {
        auto f = makeFixture();
        QVERIFY(f->frm);
        const QStringList before = f->termLines();
        press(f->frm.get(), QStringLiteral("BitBtn1"));
        auto* frm = f->window<TInOutFrm>();
        QVERIFY(frm);
        const DatabaseLock lock(f->appDir.dbPath());
        QVERIFY(lock.isLocked());
        // The text is set and the import button enabled directly, so the import runs without
        // choosing a file.
        frm->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))
            ->setPlainText(QStringLiteral("2003041:01-02-03-04-05-06-07\n2003042:01-02-03-04-05-08-07"));
        QPushButton* import = frm->findChild<QPushButton*>(QStringLiteral("Btn_Inport"));
        import->setEnabled(true);
        QTest::mouseClick(import, Qt::LeftButton);
        QCOMPARE(f->dialogs.messages().size(), 1);
        QCOMPARE(f->dialogs.lastMessage().text, QStringLiteral("数据库正被其他程序使用，请关闭该程序后重试。"));
        QCOMPARE(frm->statusText(), QStringLiteral("导入失败，未存入任何开奖数据!"));
        // Nothing of the two lines was stored, as the status says.
        QCOMPARE(f->termLines(), before);
    }

    // The window waits for another program's lock without blocking its own events: a lock given up by an event
    // that runs during the wait (here a timer due at once) lets the import or the deletion go through.
    void lockGivenUpWhileTheWindowWaits_data()
    {
        QTest::addColumn<bool>("import");
        QTest::newRow("deletion") << false;
        QTest::newRow("import") << true;
    }

    void lockGivenUpWhileTheWindowWaits()
    {
        QFETCH(bool, import);
        auto f = makeFixture();
        QVERIFY(f->frm);
        // The expected list is taken before the action: the imported period is added to it, or row
        // 3 is removed.
        QStringList expected = f->termLines();
        TInOutFrm* frm = nullptr;
        if (import) {
            press(f->frm.get(), QStringLiteral("BitBtn1"));
            frm = f->window<TInOutFrm>();
            QVERIFY(frm);
            frm->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))
                ->setPlainText(QStringLiteral("2003041:01-02-03-04-05-06-07"));
            // The window's import button is reached as its member here, not by name.
            frm->Btn_Inport->setEnabled(true);
            expected.append(QStringLiteral("2003041"));
        } else {
            control<QListWidget>(f->frm, QStringLiteral("TermList"))->clearSelection();
            control<QListWidget>(f->frm, QStringLiteral("TermList"))->item(3)->setSelected(true);
            expected.removeAt(3);
        }
        // The lock is held through a pointer so the timer can release it by resetting it.
        auto lock = std::make_unique<DatabaseLock>(f->appDir.dbPath());
        QVERIFY(lock->isLocked());
        // Captured by reference, the pointer is reset by the timer the first time events run,
        // which is inside the window's wait for the lock.
        QTimer::singleShot(0, f->frm.get(), [&lock] { lock.reset(); });
        if (import)
            QTest::mouseClick(frm->Btn_Inport, Qt::LeftButton);
        else
            press(f->frm.get(), QStringLiteral("Btn_Del"));
        // The lock is gone once the action returns, so the release ran during the wait and the
        // action went through after it.
        QVERIFY(!lock);
        // On failure the last message is printed with the check.
        QVERIFY2(f->dialogs.messages().isEmpty(), qPrintable(f->dialogs.lastMessage().text));
        QCOMPARE(f->termLines(), expected);
    }

    // Deleting every draw empties the views; the next start opens on the empty table.
    void deletingEveryDraw()
    {
        // Only five draws, so selectAll covers the whole table.
        auto f = makeFixture(5);
        QVERIFY(f->frm);
        control<QListWidget>(f->frm, QStringLiteral("TermList"))->selectAll();
        press(f->frm.get(), QStringLiteral("Btn_Del"));
        QVERIFY(f->dialogs.messages().isEmpty());
        QCOMPARE(f->frm->state().history().count(), 0);
        QVERIFY(f->termLines().isEmpty());
        // With no draws the period label shows its empty form, no period is shown, the start list
        // is empty, each grid keeps a single row and the blue ball has no picture.
        QCOMPARE(control<QLabel>(f->frm, QStringLiteral("LB_termNo"))->text(), QStringLiteral("第　　期"));
        QCOMPARE(f->frm->state().ShownPeriod, 0);
        QCOMPARE(control<QComboBox>(f->frm, QStringLiteral("CB_Analysis_Start"))->count(), 0);
        QCOMPARE(control<ExtStringGrid>(f->frm, QStringLiteral("RedGrid"))->rowCount(), 1);
        QCOMPARE(control<ExtStringGrid>(f->frm, QStringLiteral("BlueGrid"))->rowCount(), 1);
        QVERIFY(control<QLabel>(f->frm, QStringLiteral("BBall"))->pixmap().isNull());

        // The old window is destroyed before a new one opens on the same directory, so the new one
        // reads the table the deletion left.
        f->frm.reset();
        f->frm = openMainWindow(f->appDir, f->dialogs, f->launcher, QSize(1280, 1024), &f->clock);
        QVERIFY(f->frm);
        QVERIFY(f->dialogs.messages().isEmpty());
        QVERIFY(f->termLines().isEmpty());
    }

    void showingTheWindowOnTheSameDayFetchesNothing()
    {
        // The stored date is today, so showing the window should not fetch the served page.
        auto f = makeFixture(40, todayText());
        QVERIFY(f->frm);
        f->server.setPage(QStringLiteral("a\nchck=1\nb\n2003041:01-02-03-04-05-06-07\n"));
        f->frm->show();
        // Timer2 is running right after show and stops by itself; the update object exists, never
        // runs and the server counts no connection.
        QVERIFY(control<QTimer>(f->frm, QStringLiteral("Timer2"))->isActive());
        QTRY_VERIFY(!control<QTimer>(f->frm, QStringLiteral("Timer2"))->isActive());
        auto* update = f->frm->findChild<OnlineDrawUpdate*>();
        QVERIFY(update);
        QVERIFY(!update->isRunning());
        QCOMPARE(f->server.connections(), 0);
        QCOMPARE(f->frm->state().history().count(), 40);
    }

    void onlineUpdateOnRequest_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("button") << QStringLiteral("Btn_OnLine");
        QTest::newRow("menu") << QStringLiteral("Menu_BallsOnLine");
    }

    void onlineUpdateOnRequest()
    {
        QFETCH(QString, item);
        auto f = makeFixture(40, todayText());
        QVERIFY(f->frm);
        // The page holds the stored draw 39, the last of the 40, and one new draw, so only 2003041
        // is offered.
        f->server.setPage(QStringLiteral("a\nchck=1\nb\n") + formatDrawLine(loadRealDraws()[39]) +
                          QStringLiteral("\n2003041:01-02-03-04-05-06-07\n"));
        f->dialogs.enqueueAnswer(DialogService::Yes);
        press(f->frm.get(), item);
        // Right after the press the stored date is empty, though the fixture stored today; it
        // holds today again once the run succeeds.
        QCOMPARE(f->storedDate(), QString());
        QVERIFY(control<QTimer>(f->frm, QStringLiteral("Timer2"))->isActive());
        auto* update = f->frm->findChild<OnlineDrawUpdate*>();
        QVERIFY(update);
        QSignalSpy finished(update, &OnlineDrawUpdate::finished);
        QVERIFY(finished.wait(ArrivalWaitMs));
        // Exactly one path is fetched from the server base.
        QCOMPARE(f->server.paths(), QStringList{QStringLiteral("/his311.html")});
        QCOMPARE(f->dialogs.lastMessage().text, QStringLiteral("检测到以下号码更新：\n\n2003041:01-02-03-04-05-06-07"));
        QCOMPARE(f->termLines().last(), QStringLiteral("2003041"));
        QCOMPARE(f->frm->state().history().count(), 41);
        QCOMPARE(f->frm->statusText(), QStringLiteral("开奖号码更新完毕！"));
        QCOMPARE(f->storedDate(), todayText());
        // No override cursor is left after the run.
        QVERIFY(!QApplication::overrideCursor());
    }

    // A page that writes its draws with blanks between the numbers: the new ones are offered once and stored;
    // no later run, from the menu or at the next start, offers them again.
    void blankSeparatedDrawsAreOfferedOnce()
    {
        auto f = makeFixture(40, todayText());
        QVERIFY(f->frm);
        // The next period with numbers differing from the page's stored line; the page writes both
        // lines with blanks.
        const DrawRecord next{2003041, 3, 8, 12, 19, 25, 30, 7};
        const QStringList lines{blankSeparated(loadRealDraws()[39]), blankSeparated(next)};
        f->server.setPage(resultsPage(lines));
        f->dialogs.enqueueAnswer(DialogService::Yes);
        QVERIFY(updateOnline(*f, QStringLiteral("Btn_OnLine")));
        // The question shows the offered line as the page wrote it, blanks included.
        QCOMPARE(f->dialogs.messageTexts(), QStringList{Question + QStringLiteral("2003041 03 08 12 19 25 30 07")});
        QCOMPARE(f->frm->state().history().count(), 41);
        QCOMPARE(f->frm->state().history().DrawHistory.back(), next);
        QCOMPARE(f->frm->statusText(), QStringLiteral("开奖号码更新完毕！"));

        // A second run from the menu fetches again, making two connections, but finds nothing new
        // and asks no question.
        QVERIFY(updateOnline(*f, QStringLiteral("Menu_BallsOnLine")));
        QCOMPARE(f->server.connections(), 2);
        QCOMPARE(f->dialogs.messages().size(), 1);
        QCOMPARE(f->frm->statusText(), NothingNew);

        // The next start, on another day.
        f->frm.reset();
        // The old window is gone before the date is cleared, so the empty date is what the next
        // window reads, as on another day.
        IniFile ini(f->settingsPath());
        ini.writeString(QStringLiteral("Update"), QStringLiteral("Date"), QString());
        QVERIFY(ini.save());
        f->frm = openMainWindow(f->appDir, f->dialogs, f->launcher, QSize(1280, 1024), &f->clock);
        QVERIFY(f->frm);
        f->frm->show();
        // Showing the window fetches the page once more and stores today's date, but the stored
        // blank-separated draw is not offered again.
        QTRY_COMPARE_WITH_TIMEOUT(f->server.connections(), 3, ArrivalWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(f->storedDate(), todayText(), ArrivalWaitMs);
        QCOMPARE(f->dialogs.messages().size(), 1);
        QCOMPARE(f->frm->statusText(), NothingNew);
        QCOMPARE(f->frm->state().history().count(), 41);
    }

    // A stored period with other numbers on the page is offered as a change, naming the stored draw.
    void changedDrawIsOfferedAsAChange()
    {
        auto f = makeFixture(40, todayText());
        QVERIFY(f->frm);
        // The stored last draw has blue 16; the page's 2003040 line has blue 15, and its 2003039
        // line matches the stored one, so only 2003040 is offered.
        QCOMPARE(f->frm->state().history().DrawHistory.back(), (DrawRecord{2003040, 4, 5, 6, 12, 14, 23, 16}));
        f->server.setPage(resultsPage(
            {QStringLiteral("2003039 03 05 23 24 27 32 03"), QStringLiteral("2003040 04 05 06 12 14 23 15")}));
        f->dialogs.enqueueAnswer(DialogService::Yes);
        QVERIFY(updateOnline(*f, QStringLiteral("Btn_OnLine")));
        QCOMPARE(
            f->dialogs.messageTexts(),
            QStringList{Question + QStringLiteral("2003040 04 05 06 12 14 23 15（替换已存的04-05-06-12-14-23-16）")});
        // A change replaces the stored record: the count stays at 40 and the last draw now has
        // blue 15.
        QCOMPARE(f->frm->state().history().count(), 40);
        QCOMPARE(f->frm->state().history().DrawHistory.back(), (DrawRecord{2003040, 4, 5, 6, 12, 14, 23, 15}));
    }

    // The page as the README describes it is taken; one whose heading lines follow chck= (so that the third is
    // read as a draw) is refused, naming that line.
    void pageForm_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("draws");
        const QString draw = QStringLiteral("2003041 03 08 12 19 25 30 07");
        // The second row puts chck= first, so the line holding the column names falls where a draw
        // is read, and the history keeps its 40 draws.
        QTest::newRow("heading lines, the second chck=") << resultsPage({draw}) << QStringList{Question + draw} << 41;
        QTest::newRow("chck= before three heading lines")
            << QStringLiteral("chck=5e1d\n双色球开奖结果\n最近30期\n期号 红球 蓝球\n") + draw
            << QStringList{QStringLiteral("开奖号码列表格式错误，请重新执行更新！\n无法读取的一行：期号 红球 蓝球")}
            << 40;
    }

    void pageForm()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, messages);
        QFETCH(int, draws);
        auto f = makeFixture(40, todayText());
        QVERIFY(f->frm);
        f->server.setPage(page);
        // A default answer of Yes serves every question the run asks.
        f->dialogs.setDefaultAnswer(DialogService::Yes);
        QVERIFY(updateOnline(*f, QStringLiteral("Menu_BallsOnLine")));
        QCOMPARE(f->dialogs.messageTexts(), messages);
        QCOMPARE(f->frm->state().history().count(), draws);
    }

    // Each page line is stored as it stands or the page is refused, naming the line; a refused page leaves the
    // date empty, so that the next start fetches it again, and shows the same.
    void pageLineStoredAsItStandsOrRefused_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("messages");
        // untouched is the stored last draw, draw 39 of the history, kept whenever the page is
        // refused.
        QTest::addColumn<DrawRecord>("stored"); // the last draw afterwards; the period 2003041 when taken

        const QString listError = QStringLiteral("开奖号码列表格式错误，请重新执行更新！\n");
        const DrawRecord untouched = loadRealDraws()[39];
        const QString nine = QStringLiteral("2003041 03 08 12 19 25 30 07 08");
        // Refused before the question: the user is never asked about a line that cannot be stored.
        QTest::newRow("nine numbers") << QStringList{nine}
                                      << QStringList{listError + QStringLiteral("无法读取的一行：") + nine} << untouched;
        // The page cut inside its last line: the whole line before it is not stored either.
        const QString cutBlue = QStringLiteral("2003042:03-08-12-19-25-30-1");
        QTest::newRow("cut inside the blue")
            << QStringList{QStringLiteral("2003041 03 08 12 19 25 30 07"), cutBlue}
            << QStringList{listError + QStringLiteral("无法读取的一行：") + cutBlue} << untouched;
        // A valid draw followed by 100,000 repeats of " 08"; the message names only its first 80
        // characters and an ellipsis.
        const QString endless = QStringLiteral("2003041 03 08 12 19 25 30 07") + QStringLiteral(" 08").repeated(100000);
        const QString cut = endless.left(80) + QStringLiteral("…");
        QTest::newRow("a draw and 100,000 characters of 08")
            << QStringList{endless} << QStringList{listError + QStringLiteral("无法读取的一行：") + cut} << untouched;
        const QString first = QStringLiteral("2003041 03 08 12 19 25 30 07");
        const QString second = QStringLiteral("2003041:03-08-12-19-25-30-09");
        // Two lines of the same period with other numbers are refused together, both named in the
        // message.
        QTest::newRow("one period twice") << QStringList{first, second}
                                          << QStringList{listError + QStringLiteral("期号相同而号码不同的两行：\n") +
                                                         first + QLatin1Char('\n') + second}
                                          << untouched;
        // The question shows the reds as the page orders them, 30 down to 03, while the stored
        // record holds them rising: 3, 8, 12, 19, 25, 30.
        const QString pageOrder = QStringLiteral("2003041 30 25 19 12 08 03 07");
        QTest::newRow("reds in the page's order") << QStringList{pageOrder} << QStringList{Question + pageOrder}
                                                  << DrawRecord{2003041, 3, 8, 12, 19, 25, 30, 7};
    }

    void pageLineStoredAsItStandsOrRefused()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, messages);
        QFETCH(DrawRecord, stored);
        // A row is taken only when its expected last draw has period 2003041; every other row
        // keeps draw 39.
        const bool taken = stored[0] == 2003041;
        auto f = makeFixture(40, todayText());
        QVERIFY(f->frm);
        f->server.setPage(resultsPage(lines));
        f->dialogs.setDefaultAnswer(DialogService::Yes);
        QVERIFY(updateOnline(*f, QStringLiteral("Btn_OnLine")));
        QCOMPARE(f->dialogs.messageTexts(), messages);
        QCOMPARE(f->frm->state().history().count(), taken ? 41 : 40);
        QCOMPARE(f->frm->state().history().DrawHistory.back(), stored);
        QCOMPARE(f->frm->statusText(), taken ? QStringLiteral("开奖号码更新完毕！")
                                             : QStringLiteral("开奖号码列表格式错误，请重新执行更新！"));
        // The date is written only for a taken page; a refused one leaves it empty.
        QCOMPARE(f->storedDate(), taken ? todayText() : QString());
        QVERIFY(!QApplication::overrideCursor());

        // The next start: a refused page is fetched again and refused again; a taken one is not fetched.
        f->frm.reset();
        f->frm = openMainWindow(f->appDir, f->dialogs, f->launcher, QSize(1280, 1024), &f->clock);
        QVERIFY(f->frm);
        f->frm->show();
        QTRY_VERIFY(!control<QTimer>(f->frm, QStringLiteral("Timer2"))->isActive());
        auto* update = f->frm->findChild<OnlineDrawUpdate*>();
        QVERIFY(update);
        QTRY_VERIFY_WITH_TIMEOUT(!update->isRunning(), ArrivalWaitMs);
        // A taken page set today's date, so the next start makes no fetch and the count stays 1; a
        // refused page is fetched again, making 2, and shows the same messages twice.
        QCOMPARE(f->server.connections(), taken ? 1 : 2);
        QCOMPARE(f->dialogs.messageTexts(), taken ? messages : messages + messages);
        QCOMPARE(f->frm->state().history().DrawHistory.back(), stored);
        QCOMPARE(f->storedDate(), taken ? todayText() : QString());
    }

    // The question about ten page lines of 40,000 characters, each a change, and one more, is no larger than the
    // screen, its buttons included (each line whole, one of 100,000 characters made a box of 500 x 19,327 px).
    void questionAboutLongLinesFitsTheScreen()
    {
        // A fixture is not used here: the real QtDialogService shows a real message box, whose
        // size on screen is what this test measures.
        TempAppDir appDir(someDraws(40));
        QVERIFY(appDir.isValid());
        PageServer server;
        IniFile ini(appDir.filePath(QStringLiteral("YarvSet.ini")));
        ini.writeString(QStringLiteral("URLs"), QStringLiteral("U1"), server.base());
        QVERIFY(ini.save());
        QStringList lines;
        // Eleven lines, periods 2003030 to 2003040, each carrying 10,000 repeats of a
        // four-character text, 40,000 characters after its numbers.
        for (int period = 2003030; period <= 2003040; ++period)
            lines << QString::number(period) + QStringLiteral(" 01 02 03 04 05 06 07 ") +
                         QStringLiteral("开奖结果").repeated(10000);
        server.setPage(resultsPage(lines));
        QtDialogService boxes;
        FakeLauncher launcher;
        ManualClock clock;
        std::unique_ptr<TMainFrm> frm = openMainWindow(appDir, boxes, launcher, QSize(1280, 1024), &clock);
        QVERIFY(frm);
        frm->show();
        QRect box;
        QRect screen;
        QString text;
        std::function<void()> answer;
        // The function calls itself through a timer, so it is declared before it is assigned.
        answer = [&] {
            auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // The box appears only after the page has come in, so until a message box is modal the
            // check is tried again every 10 ms.
            if (!shown) {
                QTimer::singleShot(10, qApp, answer);
                return;
            }
            box = shown->frameGeometry();
            screen = shown->screen()->availableGeometry();
            text = shown->text();
            // Answering No ends the question without storing the offered lines.
            shown->button(QMessageBox::No)->click();
        };
        // The first try is queued before the press, so it is already waiting when the run begins.
        QTimer::singleShot(0, qApp, answer);
        press(frm.get(), QStringLiteral("Btn_OnLine"));
        auto* update = frm->findChild<OnlineDrawUpdate*>();
        QVERIFY(update);
        QTRY_VERIFY_WITH_TIMEOUT(!box.isNull(), ArrivalWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!update->isRunning(), ArrivalWaitMs);
        // The question's opening has two newlines and the eleven lines are joined by ten more,
        // giving 12.
        QCOMPARE(text.count(QLatin1Char('\n')), 12);
        // Under 2,000 characters in all, so each of the long lines is shortened in the box.
        QVERIFY2(text.size() < 2000, qPrintable(QString::number(text.size())));
        // Where it stands is the window system's to choose (centred on the window, moved onto the screen).
        QVERIFY2(box.width() <= screen.width() && box.height() <= screen.height(),
                 qPrintable(QStringLiteral("box %1,%2 %3x%4 on %5x%6")
                                .arg(box.x())
                                .arg(box.y())
                                .arg(box.width())
                                .arg(box.height())
                                .arg(screen.width())
                                .arg(screen.height())));
    }
};

TAVRIN_TEST_MAIN(tst_mainDrawEdit)
#include "tst_mainDrawEdit.moc"
