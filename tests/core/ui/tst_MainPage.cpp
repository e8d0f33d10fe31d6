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
#include <QKeyEvent>
#include <QLabel>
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
