/*
 * Tests OnlineDrawUpdate, which fetches a results page from a local test server, reads the page's
 * draw lines against a DrawStore, asks through a dialog service whether to store new or changed
 * draws, and writes the day of the run to a settings file. Each test builds a Fixture that owns a
 * temporary directory, a store on a database inside it, a fake dialog service, a page server, a
 * manual clock and the update. The update's statusText and drawsStored signals are wired into the
 * fixture's list and counter. A test starts a run, usually through runToEnd, then checks the
 * dialogs shown, the status texts, the stored rows and the stored date. The static helpers
 * (readDrawLine, offeredDraws, questionText, pageText, resultsPageUrl) are also checked directly
 * through data rows.
 */
#include "core/DrawStore.h"
#include "core/drawText.h"
#include "core/onlineUpdate.h"
#include "platform/IniFile.h"
#include "tests/support/DatabaseLock.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/ManualClock.h"
#include "tests/support/PageServer.h"
#include "tests/support/StreamingPageServer.h"
#include "tests/support/TestMain.h"
#include "tests/support/drawFixtures.h"

#include <QPointer>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// Registers PageServer::Answer with the meta-type system so that pageCutInsideItsLastLine_data can
// use it as a QTest data column.
Q_DECLARE_METATYPE(PageServer::Answer)

namespace {

// Fixed day handed to every update through setToday, so dateText(Today) gives the same text on
// each run and the date comparisons do not depend on the real calendar.
const QDate Today(2024, 5, 6);
// Three heading lines that page() puts before the draw lines. The second has the "chck=" form; the
// invalidPageIsIgnored rows show that a page without such a line, or with no draw lines after the
// heading, is dropped without a word.
const QString Header = QStringLiteral("双色球开奖\nchck=8f2a\n期号:红球-蓝球\n");
// Warning shown in a dialog when the time limit ends a run, or when the address may not be fetched
// at all.
const QString NoAnswer = QStringLiteral("服务器暂时无法响应你的更新请求，请稍后再试！");
// Status text, and start of the dialog text, for a page refused over its content: an unreadable
// line, one period with two draws, or a draw where a heading line should be.
const QString ListError = QStringLiteral("开奖号码列表格式错误，请重新执行更新！");
// Status text only, with no dialog, for a broken transfer, a status other than 200, or a page over
// the size cap.
const QString PageUnavailable = QStringLiteral("开奖页面获取失败，请稍后再试！");
// Status text for a page whose every line is already stored as it stands.
const QString NothingNew = QStringLiteral("没有可以更新的开奖号码了！");
// Opening of the yes/no question. The offered lines follow it, one per line.
const QString Question = QStringLiteral("检测到以下号码更新：\n\n");

// Builds a whole page: heading, lines joined by newlines, and a final newline. For example
// page({"x"}) gives Header + "x\n", and an empty list gives Header + "\n".
QString page(const QStringList& drawLines)
{
    return Header + drawLines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace

// Each private slot runs as one QtTest case, and a slot named with "_data" supplies the rows for
// the slot of the same name without that suffix.
class tst_onlineUpdate : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order of declaration. The update, declared last, is
    // therefore destroyed before the clock, server, dialogs and store it was handed, and the
    // temporary directory goes last.
    struct Fixture
    {
        // Holds ball.db and the settings file. Both are removed together when the fixture is
        // destroyed.
        QTemporaryDir dir;
        DrawStore store;
        FakeDialogService dialogs;
        PageServer server;
        // The time limit passes only when a test moves this clock: a page is never outrun by it.
        ManualClock clock;
        // Kept behind a pointer so that a test can build the update anew after makeFixture, as
        // unwritableSettingsAreReported does with another settings path.
        std::unique_ptr<OnlineDrawUpdate> update;
        // Collects every statusText emission in order. Tests compare the whole list, so an extra
        // status fails them as surely as a missing one.
        QStringList statuses;
        // Counts drawsStored emissions. A run that stores nothing must leave it at 0.
        int reloads = 0;

        QString settingsPath() const { return dir.filePath(QStringLiteral("YarvSet.ini")); }
        // Reads the file fresh on each call, so it sees what the update last saved. It is empty
        // when the key was cleared or never written.
        QString storedDate() const
        {
            return IniFile(settingsPath()).readString(QStringLiteral("Update"), QStringLiteral("Date"));
        }
        // Stands in for an earlier run on the same day. The save is what puts the value in the
        // file the update reads.
        void writeDate(const QString& date)
        {
            IniFile ini(settingsPath());
            ini.writeString(QStringLiteral("Update"), QStringLiteral("Date"), date);
            ini.save();
        }
        // Returns every stored row as the store lists it. Tests compare it against whole vectors,
        // so order and count both matter.
        std::vector<DrawRecord> draws()
        {
            std::vector<DrawRecord> all;
            store.all(all);
            return all;
        }
        // Runs once against the test server and waits for the end.
        bool runToEnd()
        {
            // The spy is made before run because run can emit finished before it returns, as
            // sameDayDoesNotFetch shows. The isEmpty check below catches that case without
            // waiting.
            QSignalSpy finished(update.get(), &OnlineDrawUpdate::finished);
            // A false result from run means no run started, for example while another is still
            // under way.
            if (!update->run(server.base()))
                return false;
            return !finished.isEmpty() || finished.wait(ArrivalWaitMs);
        }
    };

    // A failure to open or fill the store only logs a warning. The test then fails later, on its
    // comparison of stored rows.
    std::unique_ptr<Fixture> makeFixture(const std::vector<DrawRecord>& draws)
    {
        auto f = std::make_unique<Fixture>();
        if (!f->store.open(f->dir.filePath(QStringLiteral("ball.db")), true) || !f->store.storeMany(draws))
            qWarning("store: %s", qPrintable(f->store.lastError()));
        f->update = std::make_unique<OnlineDrawUpdate>(f->store, f->dialogs, f->settingsPath());
        // Replaces the real calendar with the fixed Today.
        f->update->setToday([] { return Today; });
        // With the manual clock, the time limit passes only when a test calls advance.
        f->update->setClock(&f->clock);
        // The lambdas capture the raw fixture pointer and use the update as their context object.
        // Destroying the update therefore cuts both connections, and since the update is a member
        // of the fixture, the pointer outlives every call.
        Fixture* raw = f.get();
        connect(f->update.get(), &OnlineDrawUpdate::statusText, f->update.get(),
                [raw](const QString& text) { raw->statuses << text; });
        connect(f->update.get(), &OnlineDrawUpdate::drawsStored, f->update.get(), [raw] { ++raw->reloads; });
        return f;
    }

    // Makes count new draws with periods 2005001 and up. For i = 3 the draw is period 2005003,
    // reds 1 2 3 4 5 8 and blue 3. Red 5+i never repeats reds 1 to 5, and for count up to 11 the
    // blue stays between 1 and 11.
    static QStringList newLines(int count)
    {
        QStringList lines;
        for (int i = 1; i <= count; ++i)
            lines << formatDrawLine({2005000 + i, 1, 2, 3, 4, 5, 5 + i, i});
        return lines;
    }

private slots:
    // When the stored date already equals today, run finishes before it returns and no request
    // reaches the server.
    void sameDayDoesNotFetch()
    {
        auto f = makeFixture({DrawA});
        f->server.setPage(page({formatDrawLine(DrawB)}));
        f->writeDate(OnlineDrawUpdate::dateText(Today));
        QSignalSpy finished(f->update.get(), &OnlineDrawUpdate::finished);
        QVERIFY(f->update->run(f->server.base()));
        QCOMPARE(finished.count(), 1);
        QVERIFY(!f->update->isRunning());
        // Lets any queued work run before counting connections, so a request sent late would still
        // be seen.
        QCoreApplication::processEvents();
        QCOMPARE(f->server.connections(), 0);
        QCOMPARE(f->draws(), (std::vector<DrawRecord>{DrawA}));
    }

    // clearDate empties the stored date, so the next run fetches his311.html under the base
    // address and then writes today's date again.
    void onRequestFetchesAtOnce()
    {
        auto f = makeFixture({DrawA});
        f->server.setPage(page({formatDrawLine(DrawA)}));
        f->writeDate(OnlineDrawUpdate::dateText(Today));
        QVERIFY(f->update->clearDate());
        QCOMPARE(f->storedDate(), QString());
        QVERIFY(f->runToEnd());
        QCOMPARE(f->server.paths(), QStringList{QStringLiteral("/his311.html")});
        QCOMPARE(f->storedDate(), OnlineDrawUpdate::dateText(Today));
    }

    void requestRunsEvenWhenTheDateReappears()
    {
        // A request must fetch also when emptying the date did not reach the file.
        auto f = makeFixture({DrawA});
        f->server.setPage(page({formatDrawLine(DrawA)}));
        // The date is written back after clearDate, so when run starts the file shows today. The
        // request from clearDate must therefore be kept by the update itself, not only by the
        // emptied file.
        QVERIFY(f->update->clearDate());
        f->writeDate(OnlineDrawUpdate::dateText(Today));
        QVERIFY(f->runToEnd());
        QCOMPARE(f->server.connections(), 1);
        // Only once: the next run stops at the date again.
        QVERIFY(f->runToEnd());
        QCOMPARE(f->server.connections(), 1);
    }

    // The settings folder does not exist, so clearDate fails and warns, yet the run still fetches.
    // After finding nothing new, the run's own write of the date fails too, which gives the second
    // identical warning.
    void unwritableSettingsAreReported()
    {
        auto f = makeFixture({DrawA});
        const QString path = f->dir.filePath(QStringLiteral("missing/YarvSet.ini"));
        f->update = std::make_unique<OnlineDrawUpdate>(f->store, f->dialogs, path);
        f->server.setPage(page({formatDrawLine(DrawA)}));
        QVERIFY(!f->update->clearDate());
        QVERIFY(f->runToEnd());
        QCOMPARE(f->server.connections(), 1);
        const QString failed = QStringLiteral("文件无法写入（所在的文件夹不存在）：") + path;
        QCOMPARE(f->dialogs.messageTexts(), (QStringList{failed, failed}));
        QCOMPARE(f->dialogs.lastMessage().icon, DialogService::Icon::Warning);
    }

    // Lines with blanks around them still match stored draws. Nothing is asked, nothing is stored,
    // and the date is written, so a page with nothing new counts as a finished day.
    void onlyKnownLines()
    {
        auto f = makeFixture({DrawA, DrawB});
        f->server.setPage(
            page({formatDrawLine(DrawA), QStringLiteral("  ") + formatDrawLine(DrawB) + QStringLiteral(" ")}));
        QVERIFY(f->runToEnd());
        QCOMPARE(f->statuses, QStringList{NothingNew});
        QVERIFY(f->dialogs.messages().isEmpty());
        QCOMPARE(f->storedDate(), OnlineDrawUpdate::dateText(Today));
        QCOMPARE(f->reloads, 0);
    }

    // Eleven new lines follow a stored one. The question lists only the first ten and then an
    // ellipsis line, and the Yes answer stores all eleven: 1 + 11 = 12 rows.
    void elevenNewLinesAskAboutTenAndStore()
    {
        auto f = makeFixture({DrawA});
        const QStringList lines = newLines(11);
        f->server.setPage(page(QStringList{formatDrawLine(DrawA)} + lines));
        f->dialogs.enqueueAnswer(DialogService::Yes);
        QSignalSpy busy(f->update.get(), &OnlineDrawUpdate::busy);
        QVERIFY(f->runToEnd());

        QCOMPARE(f->dialogs.messages().size(), 1);
        const FakeDialogService::Message question = f->dialogs.lastMessage();
        QCOMPARE(question.caption, QStringLiteral("号码更新"));
        QCOMPARE(question.icon, DialogService::Icon::Question);
        QCOMPARE(question.buttons, DialogService::Buttons(DialogService::Yes | DialogService::No));
        QCOMPARE(question.text, Question + lines.mid(0, 10).join(QLatin1Char('\n')) + QStringLiteral("\n………………"));

        QCOMPARE(f->draws().size(), std::size_t(12));
        QCOMPARE(f->reloads, 1);
        QCOMPARE(f->statuses, (QStringList{QStringLiteral("开始更新号码...请稍候"),
                                           QStringLiteral("开奖号码已经入库……开奖更新各项分析数据，请稍候！"),
                                           QStringLiteral("开奖号码更新完毕！")}));
        // busy goes true and then false around the storing that follows the Yes answer. Runs
        // refused before the question never emit it, as invalidLineStoresNothing checks.
        QCOMPARE(busy.count(), 2);
        QCOMPARE(busy.at(0).at(0).toBool(), true);
        QCOMPARE(busy.at(1).at(0).toBool(), false);
        QCOMPARE(f->storedDate(), OnlineDrawUpdate::dateText(Today));
    }

    // Every row is passed through offeredDraws with DrawA and DrawB stored, and then through
    // questionText.
    void questionText_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("text");
        // Exactly ten offered draws are listed whole, with no ellipsis line.
        QTest::newRow("ten new draws") << newLines(10) << Question + newLines(10).join(QLatin1Char('\n'));
        // A change names the stored draw it replaces; a line that cannot be read stands as the page has it.
        QTest::newRow("changed, new, unreadable")
            << QStringList{QStringLiteral("2004088 01 02 03 04 05 06 07"),
                           QStringLiteral("2005001 01 02 03 04 05 06 07"), QStringLiteral("期号 红球 蓝球")}
            << Question + QStringLiteral("2004088 01 02 03 04 05 06 07（替换已存的02-10-19-22-24-32-14）\n"
                                         "2005001 01 02 03 04 05 06 07\n期号 红球 蓝球");
        // A page line as long as the page is cut as a refusal cuts it, a change before the numbers it replaces.
        const QString words = QStringLiteral("开奖").repeated(40);
        // Each line is cut to 80 characters and then marked with "…". The first is 28 characters
        // plus 80 of words, so it keeps words.left(52), since 28 + 52 = 80, and its replacement
        // note follows the mark. The second keeps 52 of its 300,000 padding characters.
        QTest::newRow("long lines") << QStringList{QStringLiteral("2004088 01 02 03 04 05 06 07") + words,
                                                   QStringLiteral("2005001 01 02 03 04 05 06 07") +
                                                       QStringLiteral(" 08").repeated(100000)}
                                    << Question + QStringLiteral("2004088 01 02 03 04 05 06 07") + words.left(52) +
                                           QStringLiteral("…（替换已存的02-10-19-22-24-32-14）\n") +
                                           QStringLiteral("2005001 01 02 03 04 05 06 07") +
                                           QStringLiteral(" 08").repeated(100).left(52) + QStringLiteral("…");
        // The draw already stored as it stands is not counted among the ten.
        QTest::newRow("eleven offered of twelve")
            << QStringList{formatDrawLine(DrawB)} + newLines(11)
            << Question + newLines(10).join(QLatin1Char('\n')) + QStringLiteral("\n………………");
    }

    // Compares the full question text, built from the draws that offeredDraws picks.
    void questionText()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, text);
        QCOMPARE(OnlineDrawUpdate::questionText(OnlineDrawUpdate::offeredDraws(lines, {DrawA, DrawB})), text);
    }

    // The No answer stores nothing, yet the date is written, so the same day is not asked about
    // again.
    void answerNoStoresNothingButWritesTheDate()
    {
        auto f = makeFixture({DrawA});
        f->server.setPage(page(newLines(2)));
        f->dialogs.enqueueAnswer(DialogService::No);
        QVERIFY(f->runToEnd());
        QCOMPARE(f->dialogs.messages().size(), 1);
        QCOMPARE(f->draws(), (std::vector<DrawRecord>{DrawA}));
        QCOMPARE(f->reloads, 0);
        QCOMPARE(f->storedDate(), OnlineDrawUpdate::dateText(Today));
    }

    // Each row is a page line for the stored period 2004088 with other numbers, paired with the
    // row it must leave in the store. The reds are stored in ascending order whatever order the
    // page uses.
    void storedPeriodWithOtherNumbersIsReplaced_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<DrawRecord>("stored");
        QTest::newRow("other numbers") << QStringLiteral("2004088:01-02-03-04-05-06-07")
                                       << DrawRecord{2004088, 1, 2, 3, 4, 5, 6, 7};
        QTest::newRow("other blue, blank separators")
            << QStringLiteral("2004088 02 10 19 22 24 32 15") << DrawRecord{2004088, 2, 10, 19, 22, 24, 32, 15};
        // The reds are stored sorted, as an entered or imported draw is.
        QTest::newRow("other blue, reds out of order")
            << QStringLiteral("2004088 32 24 22 19 10 02 15") << DrawRecord{2004088, 2, 10, 19, 22, 24, 32, 15};
    }

    // After Yes, the period keeps one row, now with the page's numbers, and DrawB is left as it
    // was.
    void storedPeriodWithOtherNumbersIsReplaced()
    {
        QFETCH(QString, line);
        QFETCH(DrawRecord, stored);
        auto f = makeFixture({DrawA, DrawB});
        f->server.setPage(page({line}));
        f->dialogs.enqueueAnswer(DialogService::Yes);
        QVERIFY(f->runToEnd());
        // The question names the stored numbers that the page line would replace.
        QCOMPARE(f->dialogs.lastMessage().text, Question + line + QStringLiteral("（替换已存的02-10-19-22-24-32-14）"));
        QCOMPARE(f->draws(), (std::vector<DrawRecord>{stored, DrawB}));
        QCOMPARE(f->reloads, 1);
    }

    // A draw stored as it stands is not offered, whatever separators and figures the page writes it with.
    void drawStoredAsItStandsIsNotOffered_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("blank separators") << QStringLiteral("2004088 02 10 19 22 24 32 14");
        QTest::newRow("tabs and a plus") << QStringLiteral("2004088\t02\t10\t19\t22\t24\t32+14");
        QTest::newRow("words between") << QStringLiteral("第2004088期 红球 02,10,19,22,24,32 蓝球 14");
        QTest::newRow("reds in another order") << QStringLiteral("2004088:32-10-19-22-24-02-14");
    }

    // Both page lines match stored draws. No question is asked, even though the default answer
    // would accept one.
    void drawStoredAsItStandsIsNotOffered()
    {
        QFETCH(QString, line);
        auto f = makeFixture({DrawA, DrawB});
        f->server.setPage(page({line, formatDrawLine(DrawB)}));
        // A default answer, unlike a queued one, replies to any question. A question asked by
        // mistake would then store a draw and fail the row comparison.
        f->dialogs.setDefaultAnswer(DialogService::Yes);
        QVERIFY(f->runToEnd());
        QVERIFY(f->dialogs.messages().isEmpty());
        QCOMPARE(f->statuses, QStringList{NothingNew});
        QCOMPARE(f->reloads, 0);
        QCOMPARE(f->storedDate(), OnlineDrawUpdate::dateText(Today));
    }

    // Offered and stored once, the page's draws are known to every later run.
    void storedLinesAreKnownNextTime_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<std::vector<DrawRecord>>("stored");
        QTest::newRow("reds out of order")
            << QStringList{QStringLiteral("2004088:32-10-19-22-24-02-14")} << std::vector<DrawRecord>{DrawA, DrawB};
        QTest::newRow("blank separators")
            << QStringList{QStringLiteral("2026096 01 05 07 08 30 33 01"),
                           QStringLiteral("2026097 03 08 12 19 25 30 07")}
            << std::vector<DrawRecord>{DrawB, {2026096, 1, 5, 7, 8, 30, 33, 1}, {2026097, 3, 8, 12, 19, 25, 30, 7}};
    }

    // The first run stores the page. clearDate then forces a second fetch, which must find every
    // line already known: no second dialog, NothingNew, and no further reload.
    void storedLinesAreKnownNextTime()
    {
        QFETCH(QStringList, lines);
        QFETCH(std::vector<DrawRecord>, stored);
        auto f = makeFixture({DrawB});
        f->server.setPage(page(lines));
        f->dialogs.enqueueAnswer(DialogService::Yes);
        QVERIFY(f->runToEnd());
        QCOMPARE(f->dialogs.messageTexts(), QStringList{Question + lines.join(QLatin1Char('\n'))});
        QCOMPARE(f->draws(), stored);
        QCOMPARE(f->reloads, 1);
        // Cleared so that the second run's statuses are compared on their own.
        f->statuses.clear();
        QVERIFY(f->update->clearDate());
        QVERIFY(f->runToEnd());
        QCOMPARE(f->server.connections(), 2);
        QCOMPARE(f->dialogs.messages().size(), 1);
        QCOMPARE(f->statuses, QStringList{NothingNew});
        QCOMPARE(f->reloads, 1);
    }

    // Blank and whitespace-only lines between and after the draw lines are skipped, not reported
    // as unreadable.
    void blankPageLinesAreSkipped()
    {
        auto f = makeFixture({DrawA});
        f->server.setPage(Header + QStringLiteral("\n   \n") + formatDrawLine(DrawB) + QStringLiteral("\n\n"));
        f->dialogs.enqueueAnswer(DialogService::Yes);
        QVERIFY(f->runToEnd());
        QCOMPARE(f->draws(), (std::vector<DrawRecord>{DrawA, DrawB}));
        QVERIFY(!f->statuses.contains(ListError));
    }

    // The silent server takes the request and never answers, so only the time limit can end the
    // run.
    void serverThatNeverAnswers()
    {
        auto f = makeFixture({DrawA});
        f->server.setSilent(true);
        QSignalSpy waiting(f->update.get(), &OnlineDrawUpdate::waitingForPage);
        QSignalSpy finished(f->update.get(), &OnlineDrawUpdate::finished);
        QVERIFY(f->update->run(f->server.base()));
        // The clock moves only once the server has seen the request, so the limit is measured
        // while the request is outstanding. One millisecond short of the limit nothing ends, and
        // at the limit the run finishes.
        QTRY_COMPARE_WITH_TIMEOUT(f->server.paths().size(), 1, ArrivalWaitMs);
        f->clock.advance(OnlineDrawUpdate::DefaultTimeLimitMs - 1);
        QCOMPARE(finished.count(), 0);
        f->clock.advance(1);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(f->server.connections(), 1);
        QCOMPARE(f->dialogs.messages().size(), 1);
        const FakeDialogService::Message warning = f->dialogs.lastMessage();
        QCOMPARE(warning.caption, QStringLiteral("提示"));
        QCOMPARE(warning.text, NoAnswer);
        QCOMPARE(warning.icon, DialogService::Icon::Warning);
        // A run that timed out writes no date, so the next start tries again.
        QCOMPARE(f->storedDate(), QString());
        // The page panel stays shown after a run that timed out.
        QCOMPARE(waiting.count(), 1);
        QCOMPARE(waiting.at(0).at(0).toBool(), true);
    }

    // A second run is refused while the first is still waiting. The first ends by its limit and
    // shows exactly one dialog.
    void secondRunCannotStartWhileOneIsUnderWay()
    {
        auto f = makeFixture({DrawA});
        f->server.setSilent(true);
        // On the event loop's timers, as the program runs: the silent server's run ends only by the limit,
        // whether it comes before or after the connection is made.
        f->update->setClock(nullptr);
        f->update->setTimeLimit(200);
        QSignalSpy finished(f->update.get(), &OnlineDrawUpdate::finished);
        QVERIFY(f->update->run(f->server.base()));
        QVERIFY(f->update->isRunning());
        QVERIFY(!f->update->run(f->server.base()));
        QVERIFY(finished.wait(ArrivalWaitMs));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(f->dialogs.messages().size(), 1);
        QVERIFY(!f->update->isRunning());
    }

    // Every line is read before the question: a page with a line that cannot be read is refused as a whole, the
    // question never shown.
    void invalidLineStoresNothing_data()
    {
        // badLine goes on the page, and named is how the error dialog must quote it.
        QTest::addColumn<QString>("badLine");
        QTest::addColumn<QString>("named");
        // Most rows quote the line exactly as it stands on the page.
        const auto row = [](const char* name, const QString& line) { QTest::newRow(name) << line << line; };
        row("red 34", QStringLiteral("2005003:01-02-03-04-05-34-07"));
        row("blue 0", QStringLiteral("2005003:01-02-03-04-05-06-00"));
        row("blue 17", QStringLiteral("2005003:01-02-03-04-05-06-17"));
        row("repeated red", QStringLiteral("2005003:01-02-03-04-06-06-07"));
        row("seven numbers", QStringLiteral("2005003:01-02-03-04-05-06"));
        row("nine numbers", QStringLiteral("2005003 01 02 03 04 05 06 07 08"));
        const QString endless = QStringLiteral("2005003 01 02 03 04 05 06 07") + QStringLiteral(" 08").repeated(100000);
        // A line over 80 characters is quoted as its first 80 and then "…".
        QTest::newRow("a draw and 100,000 characters of 08") << endless << endless.left(80) + QStringLiteral("…");
        row("six-figure period", QStringLiteral("200503:01-02-03-04-05-06-07"));
        row("one-figure red", QStringLiteral("2005003:1-02-03-04-05-06-07"));
        row("cut inside the blue", QStringLiteral("2005003:01-02-03-04-05-06-1"));
        // Named as the page's text shows it.
        QTest::newRow("error text") << QStringLiteral("<b>Database error</b>") << QStringLiteral("Database error");
        // Exactly 80 characters are quoted whole. The next row, 81 characters, is cut to 80.
        row("eighty characters", QStringLiteral("期号").repeated(40));
        QTest::newRow("longer line") << QStringLiteral("期号").repeated(40) + QStringLiteral("红")
                                     << QStringLiteral("期号").repeated(40) + QStringLiteral("…");
    }

    // The page holds a changed stored period, DrawB and the bad line. The refusal must leave DrawA
    // unchanged and emit no busy, and with the date left empty the next run fetches again.
    void invalidLineStoresNothing()
    {
        QFETCH(QString, badLine);
        QFETCH(QString, named);
        auto f = makeFixture({DrawA});
        // The stored period comes first with other numbers: its row must survive the broken list.
        f->server.setPage(page({QStringLiteral("2004088:01-02-03-04-05-06-07"), formatDrawLine(DrawB), badLine}));
        // A default Yes would store the change to 2004088 if the question were reached. The
        // unchanged rows show it never was.
        f->dialogs.setDefaultAnswer(DialogService::Yes);
        QSignalSpy busy(f->update.get(), &OnlineDrawUpdate::busy);
        QVERIFY(f->runToEnd());
        QCOMPARE(f->dialogs.messages().size(), 1);
        const FakeDialogService::Message error = f->dialogs.lastMessage();
        QCOMPARE(error.caption, QStringLiteral("Tavrin"));
        QCOMPARE(error.text, ListError + QStringLiteral("\n无法读取的一行：") + named);
        QCOMPARE(error.icon, DialogService::Icon::Warning);
        QCOMPARE(f->statuses, QStringList{ListError});
        QCOMPARE(busy.count(), 0);
        QCOMPARE(f->draws(), (std::vector<DrawRecord>{DrawA}));
        QCOMPARE(f->reloads, 0);
        // The page was refused: the next start tries again.
        QCOMPARE(f->storedDate(), QString());
        QVERIFY(f->runToEnd());
        QCOMPARE(f->server.connections(), 2);
    }

    // A page cut inside its last line, however the transfer ends, stores nothing and asks nothing: the cut line
    // cannot be read. An honest length or none at all makes the cut page look whole, so it is refused by name; a
    // chunk broken off is mostly reported by the transfer, but not always.
    void pageCutInsideItsLastLine_data()
    {
        // Each number of the last line is cut one figure short, and each cut is served three ways.
        // With its length, or with HTTP/1.0 and no length before the close, the cut page looks
        // whole, so the refusal quotes the cut line. A chunk that claims the full size may instead
        // be reported as a broken transfer, so named stays empty.
        QTest::addColumn<PageServer::Answer>("answer");
        QTest::addColumn<QString>("named");
        const QString last = QStringLiteral("2026095:04-06-14-21-22-33-16");
        const QByteArray full = PageServer::encoded(page({formatDrawLine(DrawB), last}));
        // Byte offset of the last line's period. The line is plain ASCII, so byte offsets within
        // it equal character offsets.
        const qsizetype at = full.indexOf("2026095");
        const char* const numbers[] = {"period", "red 1", "red 2", "red 3", "red 4", "red 5", "red 6", "blue"};
        for (int i = 0; i < 8; ++i) {
            // One figure short of the number's end.
            const qsizetype cut = at + 7 + 3 * i - 1;
            const QString named = last.left(int(cut - at));
            PageServer::Answer answer;
            answer.body = full.left(cut);
            QTest::addRow("%s, its length", numbers[i]) << answer << named;
            PageServer::Answer closed = answer;
            closed.version = "HTTP/1.0";
            closed.withLength = false;
            QTest::addRow("%s, no length, closed", numbers[i]) << closed << named;
            PageServer::Answer chunk = answer;
            chunk.chunked = true;
            // The chunk declares the full page size but the body stops at the cut.
            chunk.length = full.size();
            QTest::addRow("%s, inside a chunk", numbers[i]) << chunk << QString();
        }
    }

    void pageCutInsideItsLastLine()
    {
        QFETCH(PageServer::Answer, answer);
        QFETCH(QString, named);
        auto f = makeFixture({DrawA});
        f->server.setAnswer(QStringLiteral("/his311.html"), answer);
        f->dialogs.setDefaultAnswer(DialogService::Yes);
        QVERIFY(f->runToEnd());
        // A connection closed before the client read anything is sent again by the transfer layer, as it takes it
        // for a kept-alive connection the server let go; on a loaded machine that can happen to a cut answer.
        QVERIFY(f->server.connections() >= 1);
        // With named set, the refusal quotes the cut line. Otherwise the run may end as a broken
        // transfer, with status only, or as a refusal, so the check is just that every dialog
        // shown carries the refusal caption.
        if (!named.isEmpty()) {
            QCOMPARE(f->dialogs.messageTexts(), QStringList{ListError + QStringLiteral("\n无法读取的一行：") + named});
            QCOMPARE(f->statuses, QStringList{ListError});
        } else {
            for (const FakeDialogService::Message& shown : f->dialogs.messages())
                QCOMPARE(shown.caption, QStringLiteral("Tavrin"));
        }
        QCOMPARE(f->draws(), (std::vector<DrawRecord>{DrawA}));
        QCOMPARE(f->reloads, 0);
        QCOMPARE(f->storedDate(), QString());
    }

    // A line is a draw only with eight numbers exactly, its reds sorted as an entered draw's are.
    void readDrawLine_data()
    {
        // Each row gives a line, whether readDrawLine accepts it, and the draw it must yield, with
        // the reds sorted.
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("read");
        QTest::addColumn<DrawRecord>("draw");
        QTest::newRow("draw text line") << formatDrawLine(DrawA) << true << DrawA;
        QTest::newRow("reds in the page's order")
            << QStringLiteral("2026097 06 05 04 03 02 01 07") << true << DrawRecord{2026097, 1, 2, 3, 4, 5, 6, 7};
        QTest::newRow("words around") << QStringLiteral("第2026097期：33,01,17,09,25,12+16。") << true
                                      << DrawRecord{2026097, 1, 9, 12, 17, 25, 33, 16};
        QTest::newRow("seven numbers") << QStringLiteral("2026097 01 02 03 04 05 06") << false << DrawRecord{};
        QTest::newRow("nine numbers") << QStringLiteral("2026097 01 02 03 04 05 06 07 08") << false << DrawRecord{};
        QTest::newRow("a ninth after words")
            << QStringLiteral("2026097 01 02 03 04 05 06 07 第2期") << false << DrawRecord{};
        QTest::newRow("a draw and 100,000 characters of 08")
            << QStringLiteral("2026097 01 02 03 04 05 06 07") + QStringLiteral(" 08").repeated(100000) << false
            << DrawRecord{};
        // Eight figures in the first number do not make a period.
        QTest::newRow("eight-digit number") << QStringLiteral("20260970 01 02 03 04 05 06 07") << false << DrawRecord{};
        // Each number has the figures of the draw text line: seven for the period, two for a ball.
        QTest::newRow("one-figure red") << QStringLiteral("2026097:1-02-03-04-05-06-07") << false << DrawRecord{};
        QTest::newRow("three-figure red") << QStringLiteral("2026097:001-02-03-04-05-06-07") << false << DrawRecord{};
        QTest::newRow("six-figure period") << QStringLiteral("202609:01-02-03-04-05-06-07") << false << DrawRecord{};
        QTest::newRow("one-figure blue") << QStringLiteral("2026097 01 02 03 04 05 06 7") << false << DrawRecord{};
        // Cut one figure short inside each number, in both forms: only the cut in the blue leaves eight numbers.
        const QString dashes = QStringLiteral("2026095:04-06-14-21-22-33-16");
        const QString blanks = QStringLiteral("2026095 04 06 14 21 22 33 16");
        QTest::newRow("whole, blanks") << blanks << true << DrawRecord{2026095, 4, 6, 14, 21, 22, 33, 16};
        const char* const numbers[] = {"period", "red 1", "red 2", "red 3", "red 4", "red 5", "red 6", "blue"};
        for (int i = 0; i < 8; ++i) {
            // Same arithmetic as the page-cut rows. i = 7 gives cut = 27,
            // "2026095:04-06-14-21-22-33-1", which has eight numbers but a one-figure blue and is
            // refused like the "one-figure blue" row.
            const int cut = 7 + 3 * i - 1;
            QTest::addRow("cut inside the %s", numbers[i]) << dashes.left(cut) << false << DrawRecord{};
            QTest::addRow("cut inside the %s, blanks", numbers[i]) << blanks.left(cut) << false << DrawRecord{};
        }
    }

    // got is compared only for accepted lines. The rows do not fix what a refused line leaves in
    // it.
    void readDrawLine()
    {
        QFETCH(QString, line);
        QFETCH(bool, read);
        QFETCH(DrawRecord, draw);
        DrawRecord got{};
        QCOMPARE(OnlineDrawUpdate::readDrawLine(line, got), read);
        if (read)
            QCOMPARE(got, draw);
    }

    // A page that gives one period two draws is refused before anything is offered, naming both lines; the date
    // stays, so the next start fetches the page again.
    void pageGivingAPeriodTwoDraws_data()
    {
        // first and second are the two conflicting lines as the error dialog must quote them, in
        // page order, with the blanks around a line dropped.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        const QString next = QStringLiteral("2026097 01 02 03 04 05 06 07");
        QTest::newRow("two new lines") << QStringList{next, formatDrawLine(DrawB),
                                                      QStringLiteral("2026097 01 02 03 04 05 06 08")}
                                       << next << QStringLiteral("2026097 01 02 03 04 05 06 08");
        // The stored draw as it stands, which alone would not be offered, and a change of it.
        QTest::newRow("stored draw and a change")
            << QStringList{QStringLiteral("2004088:01-02-03-04-05-06-07"), QStringLiteral("  ") + formatDrawLine(DrawA)}
            << QStringLiteral("2004088:01-02-03-04-05-06-07") << formatDrawLine(DrawA);
        // 28 + 100 = 128 characters, so both lines are quoted cut at 80.
        const QString words = QStringLiteral("开奖").repeated(50);
        QTest::newRow("long lines") << QStringList{next + words, QStringLiteral("2026097 01 02 03 04 05 06 08") + words}
                                    << next + words << QStringLiteral("2026097 01 02 03 04 05 06 08") + words;
    }

    void pageGivingAPeriodTwoDraws()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, first);
        QFETCH(QString, second);
        auto f = makeFixture({DrawA});
        f->server.setPage(page(lines));
        f->dialogs.setDefaultAnswer(DialogService::Yes);
        QVERIFY(f->runToEnd());
        // The same cut the dialog applies: more than 80 characters become the first 80 and then
        // "…".
        const auto shown = [](const QString& line) { return line.size() > 80 ? line.left(80) + u'…' : line; };
        QCOMPARE(f->dialogs.messageTexts(), QStringList{ListError + QStringLiteral("\n期号相同而号码不同的两行：\n") +
                                                        shown(first) + QLatin1Char('\n') + shown(second)});
        QCOMPARE(f->dialogs.lastMessage().caption, QStringLiteral("Tavrin"));
        QCOMPARE(f->dialogs.lastMessage().icon, DialogService::Icon::Warning);
        QCOMPARE(f->statuses, QStringList{ListError});
        QCOMPARE(f->draws(), (std::vector<DrawRecord>{DrawA}));
        QCOMPARE(f->reloads, 0);
        // The date stays empty after the refusal, so the second run below fetches again, and the
        // count of 2 shows it.
        QCOMPARE(f->storedDate(), QString());
        QVERIFY(f->runToEnd());
        QCOMPARE(f->server.connections(), 2);
    }

    // The same draw twice, its reds in another order, is one draw: the page is taken.
    void sameDrawTwiceIsStoredOnce()
    {
        // The two lines share a period and, once the reds are sorted, the numbers. Both lines are
        // shown in the question, and one row is stored.
        auto f = makeFixture({DrawA});
        const QStringList lines{QStringLiteral("2026097 06 05 04 03 02 01 07"),
                                QStringLiteral("2026097:01-02-03-04-05-06-07")};
        f->server.setPage(page(lines));
        f->dialogs.enqueueAnswer(DialogService::Yes);
        QVERIFY(f->runToEnd());
        QCOMPARE(f->dialogs.messageTexts(), QStringList{Question + lines.join(QLatin1Char('\n'))});
        QCOMPARE(f->draws(), (std::vector<DrawRecord>{DrawA, {2026097, 1, 2, 3, 4, 5, 6, 7}}));
        QCOMPARE(f->storedDate(), OnlineDrawUpdate::dateText(Today));
    }

    // A trigger makes inserting period 2005009 fail. The page also changes 2004088 and repeats
    // DrawB, so the check is that the failed insert leaves DrawA as it was stored.
    void failedStoreLosesNoStoredDraw()
    {
        auto f = makeFixture({DrawA});
        {
            // A named, separate connection adds the trigger. The inner scope ends db and query
            // before removeDatabase, which expects no live handle on the connection.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("probe"));
            db.setDatabaseName(f->dir.filePath(QStringLiteral("ball.db")));
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(
                query.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON balls WHEN NEW.\"期号\" = 2005009 "
                                          "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("probe"));
        // Yes starts the storing, which must stop at the refused insert.
        f->server.setPage(page({QStringLiteral("2004088:01-02-03-04-05-06-07"), formatDrawLine(DrawB),
                                QStringLiteral("2005009:01-02-03-04-05-06-07")}));
        f->dialogs.enqueueAnswer(DialogService::Yes);
        QVERIFY(f->runToEnd());
        // The store's own error, not the page's format message.
        QVERIFY2(f->dialogs.lastMessage().text.contains(QStringLiteral("refused")),
                 qPrintable(f->dialogs.lastMessage().text));
        QVERIFY(!f->statuses.contains(ListError));
        QCOMPARE(f->draws(), (std::vector<DrawRecord>{DrawA}));
        QCOMPARE(f->reloads, 0);
        // The page was not taken in: the next start tries again.
        QCOMPARE(f->storedDate(), QString());
    }

    // With the database held by another connection, the question is still asked and answered.
    // Storing then fails, which gives the second dialog and the second status, and the date stays
    // empty.
    void lockedStoreIsReported()
    {
        auto f = makeFixture({DrawA});
        const DatabaseLock lock(f->dir.filePath(QStringLiteral("ball.db")));
        QVERIFY(lock.isLocked());
        f->server.setPage(page({QStringLiteral("2004088:01-02-03-04-05-06-07"), formatDrawLine(DrawB)}));
        f->dialogs.enqueueAnswer(DialogService::Yes);
        QSignalSpy busy(f->update.get(), &OnlineDrawUpdate::busy);
        QVERIFY(f->runToEnd());
        QCOMPARE(f->dialogs.messages().size(), 2);
        const FakeDialogService::Message error = f->dialogs.lastMessage();
        QCOMPARE(error.text, QStringLiteral("数据库正被其他程序使用，请关闭该程序后重试。"));
        QCOMPARE(error.caption, QStringLiteral("Tavrin"));
        QCOMPARE(f->statuses, (QStringList{QStringLiteral("开始更新号码...请稍候"), error.text}));
        // busy still goes true and then false around the failed attempt to store.
        QCOMPARE(busy.count(), 2);
        QCOMPARE(f->draws(), (std::vector<DrawRecord>{DrawA}));
        QCOMPARE(f->reloads, 0);
        QCOMPARE(f->storedDate(), QString());
    }

    // status is the HTTP status the server sends, and cutAfter is the byte offset where it stops
    // sending the body, with -1 meaning no cut.
    void brokenTransferIsNoPage_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("cutAfter");
        const QByteArray full =
            PageServer::encoded(page({formatDrawLine(DrawB), QStringLiteral("2026095:01-02-03-04-05-06-16"),
                                      QStringLiteral("2026096:01-02-03-04-05-06-07")}));
        // Cut inside the blue of 2026095: what arrived still parses as a draw with blue 1.
        const int cut = int(full.indexOf("2026095")) + 27;
        QTest::newRow("cut before its length") << 200 << cut;
        // The cut falls where the first draw line begins, so only the heading arrives.
        QTest::newRow("cut after the header") << 200 << int(full.indexOf("2004089"));
        QTest::newRow("status 500 with a valid page") << 500 << -1;
        QTest::newRow("status 404 with a valid page") << 404 << -1;
        // Any status other than 200, even one that carries a valid page, makes the page
        // unavailable.
        QTest::newRow("status 203 with a valid page") << 203 << -1;
    }

    // Each row ends with the PageUnavailable status and no dialog. waiting goes true and then
    // false, and the date stays empty so the next start fetches again.
    void brokenTransferIsNoPage()
    {
        QFETCH(int, status);
        QFETCH(int, cutAfter);
        auto f = makeFixture({DrawA});
        f->server.setPage(page({formatDrawLine(DrawB), QStringLiteral("2026095:01-02-03-04-05-06-16"),
                                QStringLiteral("2026096:01-02-03-04-05-06-07")}));
        f->server.setStatus(status, "Whatever");
        f->server.setCutAfter(cutAfter);
        f->dialogs.setDefaultAnswer(DialogService::Yes);
        QSignalSpy waiting(f->update.get(), &OnlineDrawUpdate::waitingForPage);
        QVERIFY(f->runToEnd());
        QCOMPARE(f->server.connections(), 1);
        QVERIFY(f->dialogs.messages().isEmpty());
        QCOMPARE(f->statuses, QStringList{PageUnavailable});
        QCOMPARE(f->draws(), (std::vector<DrawRecord>{DrawA}));
        QCOMPARE(f->reloads, 0);
        QCOMPARE(f->storedDate(), QString());
        QCOMPARE(waiting.count(), 2);
        QCOMPARE(waiting.at(1).at(0).toBool(), false);
    }

    // Pages that never look like a results page are dropped in silence: no dialog, no status, and
    // no date.
    void invalidPageIsIgnored_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("no marker") << QStringLiteral("a\nb\nc\n") + formatDrawLine(DrawB);
        QTest::newRow("three lines") << QStringLiteral("a\nchck=1\nc\n");
        QTest::newRow("empty") << QString();
    }

    void invalidPageIsIgnored()
    {
        QFETCH(QString, text);
        auto f = makeFixture({DrawA});
        f->server.setPage(text);
        QVERIFY(f->runToEnd());
        QVERIFY(f->dialogs.messages().isEmpty());
        QVERIFY(f->statuses.isEmpty());
        QCOMPARE(f->draws(), (std::vector<DrawRecord>{DrawA}));
        QCOMPARE(f->storedDate(), QString());
    }

    // A draw line where the heading should be is refused by name. "two header lines" puts DrawB
    // third, which is a heading position, and "one header line" puts a draw second.
    void pageWithADrawAmongItsHeaderLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named");
        QTest::newRow("two header lines") << QStringLiteral("双色球开奖\nchck=8f2a\n") + formatDrawLine(DrawB) +
                                                 QStringLiteral("\n2005001:01-02-03-04-05-06-07\n")
                                          << formatDrawLine(DrawB);
        QTest::newRow("one header line") << QStringLiteral("chck=8f2a\n2004089 01 05 07 08 30 33 01\n") +
                                                QStringLiteral("2005001:01-02-03-04-05-06-07\n") +
                                                QStringLiteral("2005002:01-02-03-04-05-06-07\n")
                                         << QStringLiteral("2004089 01 05 07 08 30 33 01");
        // A draw line with a number too many is still no heading.
        QTest::newRow("one header line, a draw with nine numbers")
            << QStringLiteral("chck=8f2a\n2004089 01 05 07 08 30 33 01 02\n") +
                   QStringLiteral("2005001:01-02-03-04-05-06-07\n2005002:01-02-03-04-05-06-07\n")
            << QStringLiteral("2004089 01 05 07 08 30 33 01 02");
    }

    void pageWithADrawAmongItsHeaderLines()
    {
        QFETCH(QString, text);
        QFETCH(QString, named);
        auto f = makeFixture({DrawA});
        f->server.setPage(text);
        f->dialogs.setDefaultAnswer(DialogService::Yes);
        QVERIFY(f->runToEnd());
        QCOMPARE(f->dialogs.messageTexts(), QStringList{ListError + QStringLiteral("\n应为标题的一行：") + named});
        QCOMPARE(f->dialogs.lastMessage().caption, QStringLiteral("Tavrin"));
        QCOMPARE(f->statuses, QStringList{ListError});
        QCOMPARE(f->draws(), (std::vector<DrawRecord>{DrawA}));
        QCOMPARE(f->reloads, 0);
        QCOMPARE(f->storedDate(), QString());
    }

    // pageText turns line breaks into newlines and drops tags and the head. mid(3) skips the three
    // lines before the first draw line. Only DrawB's line is offered, and it equals
    // formatDrawLine(DrawB), so the space from the final &nbsp; is not part of it.
    void markupPageIsReadAsText()
    {
        const QString text = OnlineDrawUpdate::pageText(
            "<html><head><title>t</title></head><body>header<br>chck=1<BR/>x<br>\r\n"
            "2004088:02-10-19-22-24-32-14<br>2004089:01-05-07-08-30-33-01&nbsp;</body></html>");
        const std::vector<OnlineDrawUpdate::OfferedDraw> offered =
            OnlineDrawUpdate::offeredDraws(QStringList(text.split(QLatin1Char('\n')).mid(3)), {DrawA});
        QCOMPARE(offered.size(), std::size_t(1));
        QCOMPARE(offered[0].line, formatDrawLine(DrawB));
        QVERIFY(text.contains(QLatin1String("chck=1")));
    }

    void markupIsReducedToItsText_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        // script, style and head blocks are dropped with their content, whatever the case of the
        // tag and with spaces before the closing ">".
        QTest::newRow("hidden blocks") << QByteArray("a<script type=x>1<b>2</b></script >b<STYLE>p{}</style>c<head>"
                                                     "<title>t</title></HEAD>d")
                                       << QStringLiteral("abcd");
        // br in any of the forms shown, and the closing tags of p, div, tr, li, h3 and pre, each
        // become one newline.
        QTest::newRow("line ends") << QByteArray("a<br>b<BR/>c< br >d</p>e</DIV>f</tr>g</li>h</h3>i</pre>j")
                                   << QStringLiteral("a\nb\nc\nd\ne\nf\ng\nh\ni\nj");
        // Other tags are dropped without a newline, including "<brx>", which is not read as br.
        QTest::newRow("other tags") << QByteArray("<p>a</td>b<td>c</span>d<brx>e") << QStringLiteral("abcde");
        // A hidden block with no proper closing tag drops everything after it.
        QTest::newRow("unclosed hidden block") << QByteArray("a<script>b</scrip>c") << QStringLiteral("a");
        // A "<" with no ">" after it stays as text.
        QTest::newRow("tag without end") << QByteArray("a<b>c<d") << QStringLiteral("ac<d");
        // Decodes &lt; to "<", &#49; to "1", &#x32; to "2", &amp; to "&" and &nbsp; to a space.
        QTest::newRow("entities") << QByteArray("<p>&lt;&#49;&#x32;&amp;&nbsp;") << QStringLiteral("<12& ");
    }

    void markupIsReducedToItsText()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        QCOMPARE(OnlineDrawUpdate::pageText(body), text);
    }

    // Hostile pages just below the size limit: each must be read in one pass (a quadratic scan takes minutes).
    void hostilePageIsReadAtOnce_data()
    {
        // Each body stays under the cap: size = MaxPageBytes - 100, and each pattern is repeated
        // size divided by its own length, for example "<script>" is 8 bytes repeated size / 8
        // times. The run must end within ArrivalWaitMs and store nothing.
        QTest::addColumn<QByteArray>("body");
        const qsizetype size = OnlineDrawUpdate::MaxPageBytes - 100;
        const QByteArray head = PageServer::encoded(Header);
        QTest::newRow("unclosed scripts") << head + QByteArray("<script>").repeated(size / 8);
        QTest::newRow("scripts closed wrongly") << head + QByteArray("<script></scrip>").repeated(size / 16);
        QTest::newRow("tags without end") << head + QByteArray("<").repeated(size);
        QTest::newRow("line breaks without end") << head + QByteArray("<br").repeated(size / 3);
        QTest::newRow("entities") << head + QByteArray("&#").repeated(size / 2);
    }

    void hostilePageIsReadAtOnce()
    {
        QFETCH(QByteArray, body);
        auto f = makeFixture({DrawA});
        f->server.setBody(body);
        f->dialogs.setDefaultAnswer(DialogService::Yes);
        QVERIFY(f->runToEnd());
        QCOMPARE(f->draws(), (std::vector<DrawRecord>{DrawA}));
        QCOMPARE(f->reloads, 0);
    }

    // MaxPageBytes spaces added after a valid page push it past the cap, so the page is
    // unavailable, even though its content alone would offer DrawB.
    void pageBeyondTheLimitIsNoPage()
    {
        auto f = makeFixture({DrawA});
        QByteArray body = PageServer::encoded(page({formatDrawLine(DrawB)}));
        body += QByteArray(OnlineDrawUpdate::MaxPageBytes, ' ');
        f->server.setBody(body);
        f->dialogs.setDefaultAnswer(DialogService::Yes);
        QVERIFY(f->runToEnd());
        QVERIFY(f->dialogs.messages().isEmpty());
        QCOMPARE(f->statuses, QStringList{PageUnavailable});
        QCOMPARE(f->draws(), (std::vector<DrawRecord>{DrawA}));
        QCOMPARE(f->storedDate(), QString());
    }

    // An answer in chunks sent as fast as the loopback takes them is read as it arrives: a page past the cap ends
    // the transfer there and is told as a broken transfer is, and whatever the server sends, the update keeps no
    // more of it than the cap. (How much the network thread buffers meanwhile rests on how the machine schedules
    // the two threads; bench_onlinePage measures it.)
    void streamedPageAgainstTheCap_data()
    {
        // 256 << 20 is 268,435,456 bytes. Only the row exactly at the cap is taken; every larger
        // one is refused.
        QTest::addColumn<qint64>("bodyBytes");
        QTest::addColumn<bool>("taken");
        QTest::newRow("endless") << StreamingPageServer::Endless << false;
        QTest::newRow("256 MiB") << (qint64(256) << 20) << false;
        QTest::newRow("a byte past the cap") << OnlineDrawUpdate::MaxPageBytes + 1 << false;
        QTest::newRow("at the cap") << OnlineDrawUpdate::MaxPageBytes << true;
    }

    void streamedPageAgainstTheCap()
    {
        QFETCH(qint64, bodyBytes);
        QFETCH(bool, taken);
        auto f = makeFixture({DrawA});
        // A valid page, but for its length.
        StreamingPageServer server(PageServer::encoded(page({formatDrawLine(DrawB)})), bodyBytes);
        QVERIFY(server.isListening());
        f->dialogs.setDefaultAnswer(DialogService::Yes);
        QSignalSpy waiting(f->update.get(), &OnlineDrawUpdate::waitingForPage);
        QSignalSpy finished(f->update.get(), &OnlineDrawUpdate::finished);
        QVERIFY(f->update->run(server.base()));
        QVERIFY(finished.wait(ArrivalWaitMs));
        // Holds for every row, including the endless one: the update never keeps more than the
        // cap.
        QVERIFY2(f->update->largestKept() <= OnlineDrawUpdate::MaxPageBytes,
                 qPrintable(QString::number(f->update->largestKept())));
        QCOMPARE(waiting.count(), 2);
        QCOMPARE(waiting.at(1).at(0).toBool(), false);
        if (taken) {
            // The server ends once it sent the body. A refused page's server is not waited for: it ends when the
            // connection closes, which the network thread of a loaded machine may do a good while after the abort.
            QCOMPARE(server.waitForSent(ArrivalWaitMs), bodyBytes);
            QCOMPARE(f->dialogs.messages().size(), 1);
            QVERIFY(f->dialogs.lastMessage().text.startsWith(Question));
            QCOMPARE(f->draws(), (std::vector<DrawRecord>{DrawA, DrawB}));
            QCOMPARE(f->storedDate(), OnlineDrawUpdate::dateText(Today));
            return;
        }
        QVERIFY(f->dialogs.messages().isEmpty());
        QCOMPARE(f->statuses, QStringList{PageUnavailable});
        QCOMPARE(f->draws(), (std::vector<DrawRecord>{DrawA}));
        QCOMPARE(f->storedDate(), QString());
    }

    // The page behind a redirect is read, and the redirect's own body is no part of it.
    void redirectedPageIsRead()
    {
        // The 302 answer carries its own body with another draw, 2004090. Only the page at the
        // Location address is read, so the question lists DrawB alone.
        auto f = makeFixture({DrawA});
        PageServer::Answer moved;
        moved.status = "302 Found";
        moved.location = (f->server.base() + QStringLiteral("moved.html")).toLatin1();
        moved.body = PageServer::encoded(page({QStringLiteral("2004090:03-09-11-20-27-31-05")}));
        f->server.setAnswer(QStringLiteral("/his311.html"), moved);
        PageServer::Answer target;
        target.body = PageServer::encoded(page({formatDrawLine(DrawB)}));
        f->server.setAnswer(QStringLiteral("/moved.html"), target);
        f->dialogs.setDefaultAnswer(DialogService::Yes);
        QVERIFY(f->runToEnd());
        QCOMPARE(f->server.paths(), (QStringList{QStringLiteral("/his311.html"), QStringLiteral("/moved.html")}));
        QCOMPARE(f->dialogs.messageTexts(), QStringList{Question + formatDrawLine(DrawB)});
        QCOMPARE(f->draws(), (std::vector<DrawRecord>{DrawA, DrawB}));
    }

    // A blank base falls back to the default address, and http and https bases get his311.html
    // added. Any other scheme, or no scheme at all, gives an empty URL.
    void pageAddress_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("url");
        QTest::newRow("blank") << QStringLiteral("  ") << QStringLiteral("http://www.tavrin.example/kj/his311.html");
        QTest::newRow("http") << QStringLiteral("http://www.tavrin.example/data/")
                              << QStringLiteral("http://www.tavrin.example/data/his311.html");
        QTest::newRow("https") << QStringLiteral("https://www.tavrin.example/")
                               << QStringLiteral("https://www.tavrin.example/his311.html");
        QTest::newRow("file") << QStringLiteral("file:///etc/") << QString();
        QTest::newRow("ftp") << QStringLiteral("ftp://www.tavrin.example/") << QString();
        QTest::newRow("no scheme") << QStringLiteral("www.tavrin.example/") << QString();
    }

    void pageAddress()
    {
        QFETCH(QString, base);
        QFETCH(QString, url);
        QCOMPARE(OnlineDrawUpdate::resultsPageUrl(base).toString(), url);
    }

    // An address that may not be fetched ends the run before run returns. It shows the NoAnswer
    // warning and writes no date.
    void addressThatMayNotBeFetched()
    {
        auto f = makeFixture({DrawA});
        QSignalSpy finished(f->update.get(), &OnlineDrawUpdate::finished);
        QVERIFY(f->update->run(QStringLiteral("file:///etc/")));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(f->dialogs.messageTexts(), QStringList{NoAnswer});
        QCOMPARE(f->storedDate(), QString());
    }
};

// The generated moc file included after this line is needed because the Q_OBJECT class is declared
// in a .cpp file rather than in a header.
TAVRIN_TEST_MAIN(tst_onlineUpdate)
#include "tst_onlineUpdate.moc"
