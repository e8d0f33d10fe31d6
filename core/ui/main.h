#pragma once

#include "core/DrawHistory.h"
#include "core/DrawStore.h"
#include "core/SchemeRecords.h"

#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <memory>
#include <vector>

class AlignedPanel;
class BallPanel;
class ChartView;
class ClickLabel;
class DialogService;
class Launcher;
class PanelStatusBar;
class RadioGroup;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class ExtStringGrid;
class QTimer;
class QToolButton;
struct MainSettings;
struct FrequencyCounts;

// What the main window needs from its surroundings; tests give a temporary folder, fakes and a screen size.
struct MainFrmEnv
{
    QString appDir;                   // the program folder, with or without a trailing "/"
    DialogService* dialogs = nullptr; // every message box of the window
    Launcher* launcher = nullptr;     // web pages and the updater
    QSize screenSize;                 // empty: the size of the screen the window is on
};

// The one main window of Tavrin. Its life cycle, settings, menus and the draw history view live in
// core/ui/main*.cpp; each later subsystem adds its handlers in its own <subsystem>/ui/main*.cpp and hooks
// them up in its connect…Handlers() function, which the constructor calls once every control exists.
// The shared state and the controls are public: the other windows read and write them directly.
class TMainFrm : public QMainWindow
{
    Q_OBJECT
public:
    // Builds the window and runs its start-up. On a broken installation the message is shown through the
    // dialog service and nullptr is returned; the process is never ended from here.
    static std::unique_ptr<TMainFrm> create(const MainFrmEnv& env);
    ~TMainFrm() override;

    DialogService& dialogs() const { return *m_dialogs; }
    Launcher& launcher() const { return *m_launcher; }
    DrawStore& drawStore() { return m_drawStore; }
    // The main-menu item (or sub-menu's item) with that objectName; asserts that it exists.
    QAction* menuItem(const QString& name) const;
    // The common status line: the first panel of StatusBar1.
    QString statusText() const;
    void setStatusText(const QString& text);
    bool smallScreenLayout() const { return m_smallScreen; }
    // True while create() runs the window's start-up.
    bool isCreating() const { return m_creating; }

    // The program's file version, four numbers joined by ".".
    static QString GetVersionText();

    // ---- shared state (core) ----
    QString AppDir; // ends with "/"
    int StartingUp = 1;
    std::array<QString, 9> UrlList;
    QString ExitBoxShow;
    int RedPanelArrangement = 0;
    int RedAreaScheme = 0;
    int RedColor1 = 0;
    int RedColor2 = 0;
    int BlueColor1 = 0;
    int BlueColor2 = 0;
    UserSchemes Schemes;            // AreaSchemes, MatrixSchemes, Expressions, ExpressionNames
    DrawHistoryData History;        // DrawHistory, OmissionTable, TailOmissionTable; written only by LoadDrawHistory
    std::array<int, 7> ShownDraw{}; // the draw of the panel 开奖号码: [0..5] reds, [6] blue
    int ShownPeriod = 0;
    std::array<int, 7> EntryDraw{};              // the draw being entered: [0..5] reds, [6] blue
    std::array<BallPanel*, 34> RedBallPanels{};  // [1..33]
    std::array<BallPanel*, 17> BlueBallPanels{}; // [1..16]
    QPointer<QWidget> autoAnalysisFrm;           // the streak analysis window while it is open

    // ---- shared state (analysis tabs) ----
    std::array<int, 34> RedColumnOrder{}; // the red number of each column 1..33 of RedGrid
    // RedCountRecords and BlueCountRecords of the last count of the probability tab.
    std::shared_ptr<const FrequencyCounts> CountRecords;

    // ---- shared state (bet generation and filtering) ----
    std::vector<std::array<unsigned char, 8>> BetList; // packed bets; the betting code owns the format

    // ---- controls: window ----
    PanelStatusBar* StatusBar1 = nullptr;
    QTabWidget* PageCtr_Main = nullptr;
    QWidget* TabS_Main1 = nullptr;     // 投注过滤
    QWidget* TabS_Main2 = nullptr;     // 红球分布
    QWidget* TabS_Main3 = nullptr;     // 号码概率
    QWidget* TabS_Main4 = nullptr;     // 号码趋势
    QWidget* TabS_Main5 = nullptr;     // 号码分析
    QWidget* TabS_Main6 = nullptr;     // 号码伴随
    QWidget* TabS_Main7 = nullptr;     // 号码关联
    QWidget* TabS_Main8 = nullptr;     // 捕蓝特区
    QWidget* TabS_BetFilter = nullptr; // 投注&过滤, only on small screens
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QTimer* Timer_Filter = nullptr;
    std::array<QAction*, 7> Menu_NextTermRed{}; // [1..6]
    QAction* Menu_NextTermBlue = nullptr;

    // ---- controls: page 投注过滤 ----
    QGroupBox* GB_RedBalls = nullptr;
    QGroupBox* GB_BlueBalls = nullptr;
    QFrame* Panel24 = nullptr;
    QPushButton* Btn_Master = nullptr;
    QFrame* Panel16 = nullptr;
    PanelStatusBar* StatusBar2 = nullptr;
    QFrame* PN_Filter = nullptr;
    QTabWidget* PageCtrl_Filter = nullptr;
    QGroupBox* PN_Draw = nullptr; // the panel 开奖号码
    QLabel* LB_termNo = nullptr;
    std::array<ClickLabel*, 7> Rball{}; // [1..6]
    ClickLabel* BBall = nullptr;
    QToolButton* Btn_Insert = nullptr;
    QToolButton* Btn_Re = nullptr;
    QToolButton* Btn_Del = nullptr;
    QToolButton* Btn_Update = nullptr;
    QToolButton* BitBtn1 = nullptr;
    QToolButton* BitBtn2 = nullptr;
    QToolButton* Btn_OnLine = nullptr;
    QListWidget* TermList = nullptr;

    // ---- controls: page 红球分布 ----
    RadioGroup* RadioG_1 = nullptr;
    QLineEdit* ed_redfb_SelfSort = nullptr;
    QComboBox* CB_redfb_Selfarea = nullptr;
    QComboBox* CB_FB_Red = nullptr;
    ClickLabel* PN_RedFB_Color1 = nullptr;
    ClickLabel* PN_RedFB_Color2 = nullptr;
    QCheckBox* CK_DisAppear = nullptr;
    ExtStringGrid* RedGrid = nullptr;

    // ---- controls: page 号码概率 ----
    QComboBox* CB_glStarTerm = nullptr;
    QComboBox* CB_glEndTerm = nullptr;
    RadioGroup* RG_zxType = nullptr;
    RadioGroup* Radio_G_RateSortType = nullptr;
    QCheckBox* ck_Rate3D = nullptr;
    QCheckBox* ck_RateTitle = nullptr;
    QCheckBox* ck_RateValue = nullptr;
    QCheckBox* ck_RateLeng = nullptr;
    QCheckBox* ck_RateData = nullptr;
    QFrame* PN_RateData = nullptr;
    ExtStringGrid* ESG_Rate = nullptr;
    ChartView* CT_zxRate = nullptr;

    // ---- controls: page 号码趋势 ----
    AlignedPanel* PN_LineTop = nullptr;
    QComboBox* CB_Line_PointCount = nullptr;

    // ---- controls: page 号码分析 ----
    QComboBox* CB_Analysis_Start = nullptr;
    QComboBox* CB_Analysis_end = nullptr;
    QTabWidget* PageCtrl_Analysis = nullptr;
    QCheckBox* ck_Analysis_frq = nullptr;
    QLineEdit* ed_analysis_frq = nullptr;
    QLineEdit* ED_analysis_hot1 = nullptr;
    QLineEdit* ED_analysis_hot2 = nullptr;
    QLineEdit* ED_analysis_hot3 = nullptr;
    QComboBox* CB_analysis_area = nullptr;
    QComboBox* CB_analysis_div = nullptr;
    ExtStringGrid* ESG_Detail = nullptr;

    // ---- controls: page 号码伴随 ----
    QComboBox* CB_FollowStart = nullptr;
    QComboBox* CB_FollowEnd = nullptr;
    ExtStringGrid* ESG_Follow = nullptr;
    ExtStringGrid* ESG_FollowSort = nullptr;
    QLabel* Label13 = nullptr;

    // ---- controls: page 号码关联 ----
    QTabWidget* PageCtrl_Link = nullptr;
    ExtStringGrid* ESG_Link = nullptr;

    // ---- controls: page 捕蓝特区 ----
    QComboBox* CB_BlueStart = nullptr;
    QComboBox* CB_BlueEnd = nullptr;
    QTabWidget* PageCtrl_blue = nullptr;
    ExtStringGrid* ESG_Blue = nullptr;
    AlignedPanel* PN_BlueClient = nullptr;
    AlignedPanel* PN_BlueClientLeft = nullptr;
    AlignedPanel* PN_BlueK = nullptr;
    AlignedPanel* PN_BluePrime = nullptr;
    AlignedPanel* PN_BlueRightTop = nullptr;
    AlignedPanel* PN_BlueRightTopTop = nullptr;
    AlignedPanel* PN_BlueRightBottom = nullptr;
    QComboBox* CB_FB_Blue = nullptr;
    QCheckBox* ck_fb_blueYLZ = nullptr;
    ClickLabel* PN_BlueFB_Color1 = nullptr;
    ClickLabel* PN_BlueFB_Color2 = nullptr;
    ExtStringGrid* BlueGrid = nullptr;

signals:
    // A broken installation was found after start-up; the application ends the program on it.
    void programEndRequested();

public slots:
    // ---- life cycle (core/ui/main.cpp) ----
    void FormShow();
    void FormResize();
    void Timer1Timer();

    // ---- main menu (core/ui/mainMenus.cpp) ----
    void N30Click();
    void N59Click();
    void N12Click();
    void Menu_HelpAboutClick();
    void Menu_HelpHomeClick();
    void Menu_HelpHelpClick();
    void Menu_GuestBookClick();
    void Menu_SoftUpdateClick();

    // ---- draw history view (core/ui/mainHistory.cpp) ----
    void LoadDrawHistory();
    void RefreshPeriodLists();
    void TermListDblClick();
    void Btn_UpdateClick();

    // ---- user schemes (core/ui/mainSchemes.cpp) ----
    void LoadExpressions();
    void LoadMatrixSchemes();
    void LoadAreaSchemes();

    // ---- draw entry and online update (core/ui/mainDrawEdit.cpp) ----
    void Btn_InsertClick();
    void Btn_ReClick();
    void Btn_DelClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void Btn_OnLineClick();
    void Timer2Timer();

    // ---- bet generation and filtering (betting/ui/mainBettingViews.cpp) ----
    void BuildPasteMenus();
    void ArrangeRedBallPanels(int Layout);
    void BallPanelClick(BallPanel* panel);

    // ---- analysis tabs (analysis/ui/mainAnalysisViews.cpp) ----
    void BuildTrendCharts();
    void CB_Analysis_StartChange();
    void InitLinkGrid();
    void CB_LinkBall1Click();
    void ck_Analysis_frqClick();

    // ---- red and blue distribution (analysis/ui/mainDistributionViews.cpp) ----
    void FillRedDistributionGrid();
    void FillBlueDistributionGrid();
    // False when the order of that item of RadioG_1 cannot be built; RedColumnOrder then stays as it was.
    bool BuildRedColumnOrder(int Scheme);
    void MarkRedGridCell(int Flag, int Number, int Row);
    void MarkBlueGridCell(int Flag, int Number, int Row);
    void RadioG_1Click();
    void ed_redfb_SelfSortKeyPress(); // Enter in the edit
    void CB_FB_RedChange();
    void CB_redfb_SelfareaChange();
    void PN_RedFB_Color1Click();
    void PN_RedFB_Color2Click();
    void CB_FB_BlueChange();
    void PN_BlueFB_Color1Click();
    void PN_BlueFB_Color2Click();
    void RedGridCellClick(int ACol, int ARow);
    void BlueGridCellClick(int ACol, int ARow);
    void CK_DisAppearClick();
    void ck_fb_blueYLZClick();

    // ---- probability (analysis/ui/mainProbabilityViews.cpp) ----
    bool CountFrequencies(int Start, int End);
    void CB_glStarTermChange();
    void RG_zxTypeClick();
    void ck_Rate3DClick();
    void ck_RateTitleClick();
    void ck_RateValueClick();
    void ck_RateLengClick();
    void ck_RateDataClick();
    void ESG_RateKeyDown(QKeyEvent* event);
    void ESG_RateMouseEnter();
    void ESG_RateMouseLeave();

    // ---- companionship (analysis/ui/mainFollowViews.cpp) ----
    void CB_FollowStartChange();
    void ESG_FollowCellClick(int ACol, int ARow);
    void ESG_FollowKeyDown(QKeyEvent* event);
    void ESG_FollowSortKeyDown(QKeyEvent* event);
    void ESG_FollowMouseEnter();
    void ESG_FollowMouseLeave();
    // Keys that reach the window itself: Ctrl+C and Ctrl+S of the companionship matrix.
    void FormKeyDown(QKeyEvent* event);

    // ---- copy and export of the other analysis grids (analysis/ui/mainGridCommands.cpp) ----
    void ESG_DetailKeyDown(QKeyEvent* event);
    void ESG_DetailMouseEnter();
    void ESG_DetailMouseLeave();
    void ESG_LinkKeyDown(QKeyEvent* event);
    void ESG_LinkMouseEnter();
    void ESG_LinkMouseLeave();
    void ESG_BlueKeyDown(QKeyEvent* event);
    void ESG_BlueMouseEnter();
    void ESG_BlueMouseLeave();

    // ---- statistics windows (stats/ui/mainStatsViews.cpp) ----
    void CB_BlueStartChange();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override; // analysis/ui/mainFollowViews.cpp

private:
    explicit TMainFrm(const MainFrmEnv& env);

    // Creation, in the order of start-up; false when the installation is broken.
    bool FormCreate();
    // True when the window may close; may set ExitBoxShow.
    bool FormCloseQuery();
    void FormClose();

    // A fatal fault of the installation: the message, then the end of the program (or of the creation).
    void endProgram(const QString& text, const QString& caption);

    void applyScreenLayout(const QRect& screen);
    void applySettings(const MainSettings& settings);
    MainSettings collectSettings() const;
    void showGridColors();
    void writeVersionFile();
    void createBallPanels();
    void applyHintDuration();

    // Building the controls: core/ui/mainMenus.cpp and core/ui/mainTabs.cpp build the frame, each page's
    // content is built by its subsystem's file.
    void buildMenus();
    void buildPages();
    void buildBetFilterPage(QWidget* page);
    void buildBetPanels();                      // Panel24, Panel16 and PN_Filter (betting/ui/mainBetPanels.cpp)
    void buildDistributionTab(QWidget* page);   // analysis/ui/mainDistributionTab.cpp
    void buildProbabilityTab(QWidget* page);    // analysis/ui/mainProbabilityTab.cpp
    void buildTrendTab(QWidget* page);          // analysis/ui/mainTrendTab.cpp
    void buildNumberAnalysisTab(QWidget* page); // analysis/ui/mainNumberAnalysisTab.cpp
    void buildFollowTab(QWidget* page);         // analysis/ui/mainFollowTab.cpp
    void buildLinkTab(QWidget* page);           // analysis/ui/mainLinkTab.cpp
    void buildBlueTab(QWidget* page);           // stats/ui/mainBlueTab.cpp

    // Each subsystem binds its handlers to the controls and menu items here.
    void connectCoreHandlers();     // core/ui/mainMenus.cpp
    void connectDrawEditHandlers(); // core/ui/mainDrawEdit.cpp
    void connectBettingHandlers();  // betting/ui/mainBettingViews.cpp
    void connectSchemeHandlers();   // schemes/ui/mainSchemeViews.cpp
    void connectAnalysisHandlers(); // analysis/ui/mainAnalysisViews.cpp
    void connectStatsHandlers();    // stats/ui/mainStatsViews.cpp

    // Called by connectAnalysisHandlers(), each in the file of its tab's views.
    void connectDistributionHandlers();
    void connectProbabilityHandlers();
    void connectFollowHandlers();
    void connectGridCommandHandlers();

    QString m_programFolder;
    DialogService* m_dialogs;
    Launcher* m_launcher;
    QSize m_screenSize;
    DrawStore m_drawStore;
    bool m_creating = true;
    bool m_ended = false;
    bool m_smallScreen = false;
};
