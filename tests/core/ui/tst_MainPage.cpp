#include "core/mainSettings.h"
#include "core/ui/MainPage.h"
#include "core/ui/main.h"
#include "platform/IniFile.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/ui/MainWindow.h"
#include "tests/support/TestMain.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <array>
#include <functional>

namespace {

// A page that records what the shell asks of it, in one log shared by every page.
class RecordingPage : public MainPage
{
public:
    RecordingPage(PageHost& host, const QString& name, QStringList& log) : MainPage(host, name, name), m_log(log) {}

    QList<PageMenuCommand> menuCommands() override
    {
        return {{QStringLiteral("Menu_AnalysisLine"), [this] { m_log << objectName() + QStringLiteral(":menu"); }}};
    }
    void applySettings(const MainSettings& s) override { m_log << objectName() + ":settings " + s.FrequencyDraws; }
    void collectSettings(MainSettings& s) const override { s.FrequencyDraws = objectName(); }
    void startUp() override { m_log << objectName() + QStringLiteral(":startUp"); }
    void historyReloaded() override
    {
        m_log << objectName() + QStringLiteral(":history %1").arg(state().history().count());
    }
    void windowKeyDown(QKeyEvent* event) override
    {
        m_log << objectName() + QStringLiteral(":key");
        if (objectName() == QLatin1String("Second"))
            event->accept();
    }

private:
    QStringList& m_log;
};

// A page whose refresh waits until it is shown.
class LatePage : public RecordingPage
{
public:
    using RecordingPage::RecordingPage;

protected:
    bool refreshWhenShown() const override { return true; }
};

// A page whose refresh at start-up waits until it is shown; it leaves a status text as a refresh does.
class StartUpLatePage : public RecordingPage
{
public:
    using RecordingPage::RecordingPage;
    void historyReloaded() override
    {
        RecordingPage::historyReloaded();
        host().setStatusText(objectName());
    }

protected:
    bool startUpRefreshWhenShown() const override { return true; }
};

// A page that makes its controls when first shown or first needed.
class MadePage : public RecordingPage
{
public:
    MadePage(PageHost& host, const QString& name, QStringList& log) : RecordingPage(host, name, log), m_log(log)
    {
        buildContentWhenShown();
    }

protected:
    void buildContent() override
    {
        m_log << objectName() + QStringLiteral(":build");
        auto* label = new QLabel(objectName(), this);
        label->setObjectName(objectName() + QStringLiteral("Label"));
        label->setToolTip(objectName());
        (new QVBoxLayout(this))->addWidget(label);
    }

private:
    QStringList& m_log;
};

// A page with a note, a control that shows a hint while the pointer is over it, and controls to act on.
class NotePage : public MainPage
{
public:
    static inline const QString Hint = QStringLiteral("hint");

    NotePage(PageHost& host, const QString& name) : MainPage(host, name, name)
    {
        auto* layout = new QVBoxLayout(this);
        hinted = new QLabel(QStringLiteral("hinted"), this);
        edit = new QLineEdit(this);
        box = new QComboBox(this);
        box->addItems({QStringLiteral("a"), QStringLiteral("b")});
        for (QWidget* w : std::initializer_list<QWidget*>{hinted, edit, box})
            layout->addWidget(w);
        hinted->installEventFilter(this);
    }
    void note(const QString& text) { setPageNote(text); }

    QLabel* hinted;
    QLineEdit* edit;
    QComboBox* box;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == hinted && event->type() == QEvent::Enter)
            showHint(Hint);
        else if (watched == hinted && event->type() == QEvent::Leave)
            endHint();
        return MainPage::eventFilter(watched, event);
    }
};

// The pointer comes over a control and leaves it, as the window system tells.
void enter(QWidget* w)
{
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), w->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(w, &event);
}

void leave(QWidget* w)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(w, &event);
}

// What the user does while a page's note stands.
enum NoteAct { KeyInEdit, ModifierAlone, Click, WheelOverList, ClickOnTabs, KeyFromCode };

// A main window of the pages a test adds, over a program folder of two draws.
struct Shell
{
    TempAppDir dir{std::vector<DrawRecord>{{2005001, 1, 2, 3, 4, 5, 6, 7}, {2005002, 8, 9, 10, 11, 12, 13, 14}}};
    FakeDialogService dialogs;
    FakeLauncher launcher;

    std::unique_ptr<TMainFrm> open(const std::function<void(TMainFrm&)>& addPages)
    {
        MainFrmEnv env;
        env.appDir = dir.path();
        env.dialogs = &dialogs;
        env.launcher = &launcher;
        env.screenSize = QSize(1280, 1024);
        env.addPages = addPages;
        return TMainFrm::create(env);
    }
};

} // namespace

class tst_MainPage : public QObject
{
    Q_OBJECT

private slots:
    void pagesFollowTheShellInTheirOrder()
    {
        Shell shell;
        QVERIFY(shell.dir.isValid());
        shell.dialogs.setDefaultAnswer(DialogService::Yes);
        QStringList log;
        std::unique_ptr<TMainFrm> frm = shell.open([&log](TMainFrm& frm) {
            for (const char* name : {"First", "Second", "Third"})
                frm.addPage(new RecordingPage(frm, QString::fromLatin1(name), log));
        });
        QVERIFY(frm);
        QCOMPARE(log, (QStringList{"First:settings 8", "Second:settings 8", "Third:settings 8", "First:startUp",
                                   "Second:startUp", "Third:startUp", "First:history 2", "Second:history 2",
                                   "Third:history 2"}));
        auto* pages = control<QTabWidget>(frm, QStringLiteral("PageCtr_Main"));
        QCOMPARE(pages->count(), 3);
        QCOMPARE(pages->tabText(1), QStringLiteral("Second"));

        log.clear();
        frm->LoadDrawHistory();
        QCOMPARE(log, (QStringList{"First:history 2", "Second:history 2", "Third:history 2"}));

        // A menu command of a page runs on that page; a window key goes to the pages until one takes it.
        log.clear();
        frm->menuItem(QStringLiteral("Menu_AnalysisLine"))->trigger();
        QCOMPARE(log, (QStringList{"First:menu", "Second:menu", "Third:menu"}));
        log.clear();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
        frm->FormKeyDown(&key);
        QVERIFY(key.isAccepted());
        QCOMPARE(log, (QStringList{"First:key", "Second:key"}));

        // The pages write their settings back at close, in their order.
        showQuietly(*frm);
        QVERIFY(frm->close());
        QCOMPARE(IniFile(shell.dir.filePath(QStringLiteral("YarvSet.ini"))).readString("FT", "V"),
                 QStringLiteral("Third"));
    }

    void pagesNotShownRefreshWhenNeeded()
    {
        Shell shell;
        QVERIFY(shell.dir.isValid());
        shell.dialogs.setDefaultAnswer(DialogService::Yes);
        QStringList log;
        std::array<MainPage*, 3> pages{};
        std::unique_ptr<TMainFrm> frm = shell.open([&](TMainFrm& frm) {
            pages = {new LatePage(frm, QStringLiteral("First"), log), new LatePage(frm, QStringLiteral("Second"), log),
                     new LatePage(frm, QStringLiteral("Third"), log)};
            for (MainPage* page : pages)
                frm.addPage(page);
        });
        QVERIFY(frm);
        // Only the current page refreshes at the load; the others catch up when they become current.
        QVERIFY(log.contains(QStringLiteral("First:history 2")));
        QVERIFY(!log.contains(QStringLiteral("Second:history 2")));
        QVERIFY(pages[1]->isStale() && pages[2]->isStale());
        log.clear();
        auto* tabs = frm->findChild<QTabWidget*>(QStringLiteral("PageCtr_Main"));
        tabs->setCurrentIndex(1);
        QCOMPARE(log, QStringList{QStringLiteral("Second:history 2")});
        tabs->setCurrentIndex(0);
        tabs->setCurrentIndex(1);
        QCOMPARE(log.size(), 1);

        // A menu command reaches a page with its content up to date.
        log.clear();
        frm->menuItem(QStringLiteral("Menu_AnalysisLine"))->trigger();
        QCOMPARE(log, (QStringList{"First:menu", "Second:menu", "Third:history 2", "Third:menu"}));
        log.clear();
        frm->LoadDrawHistory();
        QCOMPARE(log, QStringList{QStringLiteral("Second:history 2")});
        QVERIFY(pages[0]->isStale() && pages[2]->isStale());
    }

    void startUpRefreshWaitsForTheFirstShow()
    {
        Shell shell;
        QVERIFY(shell.dir.isValid());
        QStringList log;
        std::unique_ptr<TMainFrm> frm = shell.open([&](TMainFrm& frm) {
            frm.addPage(new RecordingPage(frm, QStringLiteral("First"), log));
            frm.addPage(new StartUpLatePage(frm, QStringLiteral("Second"), log));
            frm.addPage(new StartUpLatePage(frm, QStringLiteral("Third"), log));
        });
        QVERIFY(frm);
        showQuietly(*frm);
        QVERIFY(!log.contains(QStringLiteral("Second:history 2")));
        const QString status = frm->statusText();

        // The late refresh leaves the status line as the start-up left it, as a refresh at start-up would have.
        log.clear();
        frm->findChild<QTabWidget*>(QStringLiteral("PageCtr_Main"))->setCurrentIndex(1);
        QCOMPARE(log, QStringList{QStringLiteral("Second:history 2")});
        QCOMPARE(frm->statusText(), status);

        // Later loads refresh the page at once, shown or not, waiting one or not.
        log.clear();
        frm->LoadDrawHistory();
        QCOMPARE(log, (QStringList{"First:history 2", "Second:history 2", "Third:history 2"}));
        QCOMPARE(frm->statusText(), QStringLiteral("Third"));
    }

    // A page's note stays on the status line through its hints, another text, a minimised window and a visit to
    // another page, and goes at the user's first act on the page.
    void noteStaysUntilThePageIsActedOn_data()
    {
        QTest::addColumn<int>("act");
        QTest::addColumn<bool>("hovering"); // the pointer is over the hinted control meanwhile
        QTest::addColumn<bool>("ends");
        QTest::newRow("a key in an edit") << int(KeyInEdit) << false << true;
        QTest::newRow("a key while over the hinted control") << int(KeyInEdit) << true << true;
        QTest::newRow("a click") << int(Click) << false << true;
        QTest::newRow("a click on the hinted control") << int(Click) << true << true;
        QTest::newRow("the wheel over a list") << int(WheelOverList) << false << true;
        QTest::newRow("a modifier alone") << int(ModifierAlone) << false << false;
        QTest::newRow("a click on the window's tabs") << int(ClickOnTabs) << false << false;
        QTest::newRow("a key the program sends") << int(KeyFromCode) << false << false;
    }

    void noteStaysUntilThePageIsActedOn()
    {
        QFETCH(int, act);
        QFETCH(bool, hovering);
        QFETCH(bool, ends);
        Shell shell;
        QVERIFY(shell.dir.isValid());
        QStringList log;
        NotePage* notes = nullptr;
        std::unique_ptr<TMainFrm> frm = shell.open([&](TMainFrm& frm) {
            frm.addPage(new RecordingPage(frm, QStringLiteral("First"), log));
            notes = new NotePage(frm, QStringLiteral("Notes"));
            frm.addPage(notes);
        });
        QVERIFY(frm);
        showQuietly(*frm);
        auto* tabs = frm->findChild<QTabWidget*>(QStringLiteral("PageCtr_Main"));
        const QString note = QStringLiteral("note");

        // Noted while another page is shown: said when the page is.
        notes->note(note);
        QVERIFY(frm->statusText() != note);
        tabs->setCurrentWidget(notes);
        QCOMPARE(frm->statusText(), note);

        enter(notes->hinted);
        QCOMPARE(frm->statusText(), note);
        leave(notes->hinted);
        QCOMPARE(frm->statusText(), note);
        // Replaced by another text, it is back when the pointer leaves a hinted control.
        frm->setStatusText(QStringLiteral("other"));
        enter(notes->hinted);
        QCOMPARE(frm->statusText(), note);
        leave(notes->hinted);
        QCOMPARE(frm->statusText(), note);
        // Leaving the page takes it down; coming back says it again.
        tabs->setCurrentIndex(0);
        QCOMPARE(frm->statusText(), QString());
        enter(notes->hinted); // a hint of a page not shown leaves the note where it is
        leave(notes->hinted);
        tabs->setCurrentWidget(notes);
        QCOMPARE(frm->statusText(), note);

        if (hovering)
            enter(notes->hinted);
        switch (NoteAct(act)) {
        case KeyInEdit:
            QTest::keyClick(notes->edit, Qt::Key_A);
            break;
        case ModifierAlone:
            QTest::keyClick(notes->edit, Qt::Key_Control);
            break;
        case Click:
            QTest::mouseClick(hovering ? static_cast<QWidget*>(notes->hinted) : notes->edit, Qt::LeftButton);
            break;
        case WheelOverList: {
            const QPointF at(5, 5);
            QWheelEvent wheel(at, notes->box->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QSpontaneKeyEvent::setSpontaneous(&wheel);
            QApplication::sendEvent(notes->box, &wheel);
            QCOMPARE(notes->box->currentIndex(), 1);
            break;
        }
        case ClickOnTabs:
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
            break;
        case KeyFromCode: {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QApplication::sendEvent(notes->edit, &key);
            break;
        }
        }
        QCOMPARE(frm->statusText(), ends ? (hovering ? NotePage::Hint : QString()) : note);
        if (!ends)
            return;
        // Gone for good: neither the pointer leaving nor a return to the page brings it back.
        leave(notes->hinted);
        QCOMPARE(frm->statusText(), QString());
        tabs->setCurrentIndex(0);
        tabs->setCurrentWidget(notes);
        QCOMPARE(frm->statusText(), QString());
        enter(notes->hinted);
        QCOMPARE(frm->statusText(), NotePage::Hint);
    }

    void pagesMadeWhenFirstShownOrNeeded()
    {
        Shell shell;
        QVERIFY(shell.dir.isValid());
        QStringList log;
        std::unique_ptr<TMainFrm> frm = shell.open([&](TMainFrm& frm) {
            frm.addPage(new RecordingPage(frm, QStringLiteral("First"), log));
            frm.addPage(new MadePage(frm, QStringLiteral("Second"), log));
            frm.addPage(new MadePage(frm, QStringLiteral("Third"), log));
        });
        QVERIFY(frm);
        showQuietly(*frm);
        QVERIFY(!log.contains(QStringLiteral("Second:build")));
        QVERIFY(!log.contains(QStringLiteral("Second:history 2")));
        QVERIFY(!frm->findChild<QLabel*>(QStringLiteral("SecondLabel")));

        // Shown: made, refreshed, laid out and on show before it is painted.
        log.clear();
        frm->findChild<QTabWidget*>(QStringLiteral("PageCtr_Main"))->setCurrentIndex(1);
        QCOMPARE(log, (QStringList{"Second:build", "Second:history 2"}));
        auto* label = frm->findChild<QLabel*>(QStringLiteral("SecondLabel"));
        QVERIFY(label && label->isVisible());
        QVERIFY(!label->geometry().isEmpty() && label->geometry() != QRect(0, 0, 100, 30));
        QCOMPARE(label->toolTipDuration(), MainWindowHintMs);

        // Needed by a command or a test before it is shown: made then.
        log.clear();
        frm->menuItem(QStringLiteral("Menu_AnalysisLine"))->trigger();
        QCOMPARE(log, (QStringList{"First:menu", "Second:menu", "Third:build", "Third:history 2", "Third:menu"}));
        QVERIFY(control<QLabel>(frm.get(), QStringLiteral("ThirdLabel")));
    }
};

TAVRIN_TEST_MAIN(tst_MainPage)
#include "tst_MainPage.moc"
