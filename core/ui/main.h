#pragma once

#include "core/DrawStore.h"
#include "core/HistoryPrefetch.h"
#include "core/MainState.h"
#include "core/ui/MainPage.h"

#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class DetailWindowOpener;
namespace SchemeLoading {
class AreaFilePrefetch;
}
class SchemeWindowOpener;
class StatsWindowOpener;
class DialogService;
class IniFile;
class Launcher;
class OnlineDrawUpdate;
class PanelStatusBar;
class QAction;
class LimitClock;
class QKeyEvent;
class QTabWidget;
class QTimer;
class TMainFrm;
class TextSaveNotices;
struct MainSettings;

// What the main window needs from its surroundings; tests give a temporary folder, fakes and a screen size.
struct MainFrmEnv
{
    QString appDir;                   // the program folder, with or without a trailing "/"
    DialogService* dialogs = nullptr; // every message box of the window
    Launcher* launcher = nullptr;     // web pages and the updater
    QSize screenSize;                 // empty: the size of the screen the window is on
    // Creates the pages and registers them with addPage(), in the order of the tabs; the program's top
    // level knows every subsystem's pages, the shell knows none.
    std::function<void(TMainFrm&)> addPages;
    // The interval schemes are given to the pages when their reader ends, after the window may have been
    // shown, rather than before create() returns (a file of very many schemes would hold up the start).
    bool areaSchemesWhenRead = false;
    // Tests: the clock of the online draw update's time limit, moved by hand; the real time without one.
    LimitClock* limitClock = nullptr;
};

// The shell of the main window: caption, menus, status bar, life cycle, settings and the page control. Each
// tab is a MainPage of its subsystem; what the pages share lives in state().
class TMainFrm : public QMainWindow, public PageHost
{
    Q_OBJECT
public:
    // Builds the window, registers its pages and runs its start-up. On a broken installation the message is
    // shown through the dialog service and nullptr is returned; the process is never ended from here.
    static std::unique_ptr<TMainFrm> create(const MainFrmEnv& env);
    ~TMainFrm() override;

    // Adds the page as the next tab; only while env.addPages runs.
    void addPage(MainPage* page);
    const std::vector<MainPage*>& pages() const { return m_pages; }

    // PageHost
    QWidget* ownerWindow() override { return this; }
    MainState& state() override { return m_state; }
    DialogService& dialogs() override { return *m_dialogs; }
    Launcher& launcher() override { return *m_launcher; }
    DrawStore& drawStore() override { return m_drawStore; }
    // The common status line: the first panel of StatusBar1.
    QString statusText() const override;
    void setStatusText(const QString& text) override;
    void repaintStatus() override;
    void reloadDrawHistory() override { LoadDrawHistory(); }
    void endProgram(const QString& text, const QString& caption) override;
    void requestProgramEnd() override { emit programEndRequested(); }
    void startOnlineUpdate() override;

    const MainState& state() const { return m_state; }
    // The main-menu item (or sub-menu's item) with that objectName; asserts that it exists.
    QAction* menuItem(const QString& name) const;
    bool smallScreenLayout() const { return m_smallScreen; }
    // Connects the detail items of 分析菜单(&A) to the opener; once, while the pages are added.
    void setDetailWindowOpener(DetailWindowOpener* opener);
    // Connects Menu_NextTermAutoSelect and the opener's other menu items; once, while the pages are added.
    void setStatsWindowOpener(StatsWindowOpener* opener);
    // The scheme managers that the items of 增强功能(&M) open; none: nothing opens.
    void setSchemeWindowOpener(SchemeWindowOpener* opener);
    // True while create() runs the window's start-up.
    bool isCreating() const { return m_creating; }
    // The streak analysis window while it is open.
    QWidget* autoAnalysisFrm() const { return m_autoAnalysisFrm; }

    // The program's file version, four numbers joined by ".".
    static QString GetVersionText();

signals:
    // A broken installation was found after start-up; the application ends the program on it.
    void programEndRequested();

public slots:
    // Life cycle (core/ui/main.cpp).
    void FormShow();
    void FormResize();
    void Timer1Timer();
    // Keys that reach the window itself; the pages take the ones they handle.
    void FormKeyDown(QKeyEvent* event);

    // Main menu (core/ui/mainMenus.cpp).
    void N30Click();
    void N59Click();
    void N12Click();
    void N23Click();
    void N24Click();
    void N26Click();
    void Menu_HelpAboutClick();
    void Menu_HelpHomeClick();
    void Menu_HelpHelpClick();
    void Menu_GuestBookClick();
    void Menu_SoftUpdateClick();
    void Menu_AnalysisDistributeClick();
    void Menu_AnalysisRateChartClick();
    void Menu_AnalysisLineClick();
    void Menu_AnalysisDetailClick();
    void Menu_AnalysisFollowClick();
    void Menu_AnalysisGLClick();
    void Menu_AnalysisBlueClick();
    // The one opener of the statistics detail windows: every item it serves passes its objectName.
    void AnalysisDetailKindClick(const QString& menuItem);
    // A new smart-selection window (Menu_NextTermAutoSelect; the bet page's button runs the same).
    void Btn_autoSelectNoClick();

    // Draw history (core/ui/mainHistory.cpp).
    void LoadDrawHistory();
    // The start's message for a draw database that cannot be used: locked by another program, a row that names
    // its period, or the database itself.
    QString drawStoreFailureText() const;

    // User schemes (core/ui/mainSchemes.cpp).
    void LoadExpressions();
    void LoadMatrixSchemes();
    void LoadAreaSchemes();
    // True while the interval schemes of the start are still being read.
    bool areaSchemesPending() const { return m_areaInputGate != nullptr; }

    // Online draw update (core/ui/mainDrawEdit.cpp).
    void Timer2Timer();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    explicit TMainFrm(const MainFrmEnv& env);

    // Creation, in the order of start-up; false when the installation is broken.
    bool FormCreate();
    // True when the window may close; may set ExitBoxShow.
    bool FormCloseQuery();
    void FormClose();

    // The start's interval schemes are loaded when their reader ends, at the first look at the schemes or
    // at the user's first input, whichever comes first.
    void awaitAreaSchemes();
    void loadAreaSchemes(bool atStart);

    void applyScreenLayout(const QRect& screen);
    void applySettings(const MainSettings& settings);
    MainSettings collectSettings() const;
    void writeVersionFile();
    // A settings file of the start that is damaged (IniFile::damage): set aside whole, its lines read put back in
    // its place, and named to the user.
    void setDamagedFileAside(IniFile& read);
    // An own file that is a folder, a pipe or a device: the start goes on without it, and says so.
    void ownFileNotRegular(const QString& path);
    void applyHintDuration();
    void showNextTermItems();
    // Brings the page of that objectName to the front; pages are found by widget, as the small-screen layout
    // adds a page of its own.
    void showPage(const QString& name);
    OnlineDrawUpdate& onlineDrawUpdate();
    // While the draw store waits for another program's lock: the status line says so and the pointer waits.
    void showDatabaseWait(bool waiting);

    void buildMenus();
    void connectCoreHandlers(); // core/ui/mainMenus.cpp

    MainState m_state;
    QString m_programFolder;
    DialogService* m_dialogs;
    Launcher* m_launcher;
    LimitClock* m_limitClock;
    QSize m_screenSize;
    DrawStore m_drawStore;
    QString m_statusBeforeWait; // put back when the wait for the draw database's lock ends
    // The history read while the window is built; taken by the first load.
    std::unique_ptr<HistoryPrefetch> m_historyPrefetch;
    std::unique_ptr<SchemeLoading::AreaFilePrefetch> m_areaPrefetch;
    // Tells the user of a file the program now writes in UTF-8, once a file (saveUserText).
    std::unique_ptr<TextSaveNotices> m_textSaveNotices;
    bool m_areaSchemesWhenRead = false;
    QObject* m_areaInputGate = nullptr; // while the start's interval schemes are pending
    std::vector<MainPage*> m_pages;
    bool m_creating = true;
    bool m_ended = false;
    bool m_smallScreen = false;

    PanelStatusBar* StatusBar1 = nullptr;
    QTabWidget* PageCtr_Main = nullptr;
    QWidget* TabS_BetFilter = nullptr; // 投注&过滤, only on small screens
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QTimer* Timer_Filter = nullptr;
    std::array<QAction*, 7> Menu_NextTermRed{}; // [1..6]
    QAction* Menu_NextTermBlue = nullptr;
    QPointer<QWidget> m_autoAnalysisFrm;
    DetailWindowOpener* m_detailWindowOpener = nullptr;
    StatsWindowOpener* m_statsWindowOpener = nullptr;
    SchemeWindowOpener* m_schemeWindowOpener = nullptr;
};
