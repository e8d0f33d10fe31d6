/*
 * Builds the main menu bar as a tree of QActions, each with an objectName, and wires the items
 * that belong to no page. Everything else finds an item through menuItem(), which searches the
 * whole bar by objectName. So buildMenus() has to run before connectCoreHandlers() and before any
 * of the set...WindowOpener calls. The menu tables hold only names and captions; behaviour is
 * attached afterwards, by name. The handlers that forward to an opener do nothing while that
 * opener is null.
 */
#include "core/Constants.h"
#include "core/ui/DetailWindowOpener.h"
#include "core/ui/SchemeWindowOpener.h"
#include "core/ui/StatsWindowOpener.h"
#include "core/ui/about.h"
#include "core/ui/main.h"
#include "core/ui/mainTexts.h"
#include "platform/Launcher.h"
#include "platform/WebAddress.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

// The main menu MM with every item of the program, and the handlers of the items that belong to no page.
// Items of the pages exist here with their names; the shell binds them to the page's commands.

namespace {

// One row of a menu table given to addItems(). When name is empty the row becomes a separator and
// its caption is ignored.
struct Item
{
    const char* name; // objectName; empty for a separator
    const char* caption;
};

// The action is parented to its menu, so it is deleted with the menu. The objectName set here is
// the key that menuItem() later uses to look it up.
QAction* addItem(QMenu* menu, const QString& name, const QString& caption)
{
    auto* action = new QAction(caption, menu);
    action->setObjectName(name);
    menu->addAction(action);
    return action;
}

// Only the first character of the name is tested, so {"", ""} gives a separator. The literals are
// decoded as UTF-8 so that the Chinese captions come through intact.
void addItems(QMenu* menu, std::initializer_list<Item> items)
{
    for (const Item& item : items) {
        if (!*item.name)
            menu->addSeparator();
        else
            addItem(menu, QString::fromUtf8(item.name), QString::fromUtf8(item.caption));
    }
}

// The name is set on both the sub-menu and the action that opens it. Because menuItem() filters by
// QAction, menuItem(name) returns that opening action, not the QMenu.
QMenu* addMenu(QMenu* parent, const QString& name, const QString& caption)
{
    QMenu* menu = parent->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    return menu;
}

// Same as addMenu(), but the menu is added to the bar itself, so the top menus appear in the order
// these calls are made.
QMenu* addTopMenu(QMenuBar* bar, const QString& name, const QString& caption)
{
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    return menu;
}

} // namespace

// The bar gets the objectName MM. Every item name below must be unique across the whole bar,
// because menuItem() returns the first match it finds.
void TMainFrm::buildMenus()
{
    QMenuBar* mm = menuBar();
    mm->setObjectName(QStringLiteral("MM"));

    QMenu* system = addTopMenu(mm, QStringLiteral("Menu_System"), QStringLiteral("增强功能(&M)"));
    addItems(system, {{"N23", "行列图(矩阵)管理"},
                      {"N24", "自定义区间管理"},
                      {"N26", "自定义表达式管理"},
                      {"", ""},
                      {"N59", "号码组自动分析"},
                      {"", ""},
                      {"N30", "退出软件"}});
    system->menuAction()->setVisible(true);

    QMenu* balls = addTopMenu(mm, QStringLiteral("Menu_Balls"), QStringLiteral("开奖号码(&B)"));
    addItems(balls, {{"Menu_BallsInsert", "添加"},
                     {"Menu_BallsModify", "修改"},
                     {"Menu_BallsDelete", "删除"},
                     {"", ""},
                     {"Menu_BallsImport", "导入"},
                     {"Menu_BallsExport", "导出"},
                     {"", ""},
                     {"Menu_BallsOnLine", "在线更新"}});

    QMenu* castList = addTopMenu(mm, QStringLiteral("Menu_CastList"), QStringLiteral("投注管理(&L)"));
    addItems(castList, {{"Menu_CastListCopy", "复制"},
                        {"Menu_CastListDelete", "删除"},
                        {"Menu_CastListClear", "清空"},
                        {"", ""},
                        {"Menu_CastListOpen", "载入..."},
                        {"Menu_CastListAdd", "加入..."},
                        {"Menu_CastListSave", "保存"},
                        {"Menu_ListExport", "导出..."},
                        {"", ""},
                        {"Menu_CastListChk", "对奖"},
                        {"Menu_BlueReplace", "替换蓝球"},
                        {"", ""},
                        {"Menu_SelectedBallSave", "保存选号结果"},
                        {"Menu_SelectedBallLoad", "载入选号记录"},
                        {"", ""}});
    // The 过滤 sub-menu follows the separator that ends the table above. The matrix formula item
    // comes after a further separator.
    QMenu* filter = addMenu(castList, QStringLiteral("Menu_Filter"), QStringLiteral("过滤"));
    addItems(filter, {{"Menu_SaveFilter", "保存过滤条件"}, {"Menu_LoadFilter", "载入过滤条件"}});
    castList->addSeparator();
    addItem(castList, QStringLiteral("Menu_MasterManager"), QStringLiteral("矩阵公式"));
    // The list starts empty, so there is nothing to copy yet.
    menuItem(QStringLiteral("Menu_CastListCopy"))->setEnabled(false);

    QMenu* analysis = addTopMenu(mm, QStringLiteral("Menu_Analysis"), QStringLiteral("分析菜单(&A)"));
    addItems(analysis, {{"Menu_AnalysisDistribute", "开奖号码分布"},
                        {"Menu_AnalysisRateChart", "号码概率图表"},
                        {"Menu_AnalysisLine", "开奖号码趋势"},
                        {"Menu_AnalysisDetail", "号码详细分析"},
                        {"Menu_AnalysisFollow", "号码伴随关系"},
                        {"Menu_AnalysisGL", "号码上下关联"},
                        {"Menu_AnalysisBlue", "捕蓝特区"},
                        {"", ""}});
    addItems(addMenu(analysis, QStringLiteral("Menu_AnalysisGroupSum"), QStringLiteral("和值分析")),
             {{"Menu_AnalysisSumLine", "红球和值K线"},
              {"Menu_AnalysisSumBar", "红球和值比例"},
              {"Menu_AnalysisOddSumLine", "奇数和值K线"},
              {"Menu_AnalysisOddSumBar", "奇数和值比例"},
              {"Menu_analysisEvenSumLine", "偶数和值K线"},
              {"Menu_AnalysisEvenSumBar", "偶数和值比例"}});
    addItems(
        addMenu(analysis, QStringLiteral("Menu_AnalysisGroupOddEven"), QStringLiteral("奇偶分析")),
        {{"Menu_AnalysisOdd", "奇数趋势"}, {"Menu_AnalysisEven", "偶数趋势"}, {"Menu_AnalysisOddEvenPie", "奇偶比例"}});
    addItems(addMenu(analysis, QStringLiteral("Menu_AnalysisGroupZone"), QStringLiteral("区间分析")),
             {{"Menu_AnalysisBigSmall", "大小比例"}, {"Menu_AnalysisArea", "大中小比例"}});
    addItems(
        addMenu(analysis, QStringLiteral("Menu_AnalysisGroupLink"), QStringLiteral("连号分析")),
        {{"Menu_analysisNLink", "自然连号"}, {"Menu_analysisOLink", "奇数连号"}, {"Menu_AnalysisELink", "偶数连号"}});
    addItems(addMenu(analysis, QStringLiteral("Menu_AnalysisGroupTail"), QStringLiteral("尾数分析")),
             {{"Menu_AnalysisLikeEnd", "同尾号统计"},
              {"Menu_AnalysisEnds", "尾数分析"},
              {"Menu_AnalysisEndSum", "尾数和K线"}});
    addItems(addMenu(analysis, QStringLiteral("Menu_AnalysisGroupSpread"), QStringLiteral("分布分析")),
             {{"Menu_AnalysisDistancePoint", "落差分布图"},
              {"Menu_AnalysisDistanceLine", "落差趋势图"},
              {"Menu_AnalysisSpace", "号码间距分析"},
              {"Menu_AnalysisDispersive", "号码散度分析(一)"},
              {"Menu_AnalysisDispersive2", "号码散度分析(二)"}});
    addItems(addMenu(analysis, QStringLiteral("Menu_AnalysisGroupRelation"), QStringLiteral("关联分析")),
             {{"Menu_AnalysisLikePerTerm", "重号分析"},
              {"Menu_AnalysisLinkPerTerm", "斜边号分析"},
              {"Menu_AnalysisSetover", "偏度分析"},
              {"Menu_AnalysisDHR", "连续出现比率分析"}});
    // The loop runs d = 2..11, making ten items: Menu_AnalysisYS2 with caption 除2余数 through
    // Menu_AnalysisYS11 with caption 除11余数.
    QMenu* remainders = addMenu(analysis, QStringLiteral("Menu_AnalysisGroupRemainder"), QStringLiteral("余数分析"));
    for (int d = 2; d <= 11; ++d)
        addItem(remainders, QStringLiteral("Menu_AnalysisYS%1").arg(d), QStringLiteral("除%1余数").arg(d));
    addItems(addMenu(analysis, QStringLiteral("Menu_AnalysisGroupPrime"), QStringLiteral("质数分析")),
             {{"Menu_AnalysisPrimeAll", "质数总数分析"}, {"Menu_AnalysisPrimeOne", "单个质数分析"}});
    addItems(addMenu(analysis, QStringLiteral("Menu_AnalysisGroupOmission"), QStringLiteral("遗漏分析")),
             {{"Menu_AnalysisCoolHotAll", "总遗漏和分析"}, {"Menu_AnalysisCoolHotS4", "热号分析(遗漏值0～4)"}});
    addItems(addMenu(analysis, QStringLiteral("Menu_AnalysisGroupAC"), QStringLiteral("AC值分析")),
             {{"Menu_AnalysisACBar", "AC值比例分析"}, {"Menu_AnalysisACLine", "AC值趋势分析"}});
    addItem(analysis, QStringLiteral("Menu_Analysis_Constant"), QStringLiteral("恒值号分析"));

    QMenu* nextTerm = addTopMenu(mm, QStringLiteral("Menu_NextTerm"), QStringLiteral("下期统计(&N)"));
    addItem(nextTerm, QStringLiteral("Menu_NextTermAutoSelect"), QStringLiteral("智能选号"));
    nextTerm->addSeparator();
    // Menu_NextTermRed has seven slots and slot 0 stays nullptr. For p = 1 this stores the action
    // Menu_NextTermRed1, captioned 红1, at index 1.
    for (int p = 1; p <= 6; ++p)
        Menu_NextTermRed[p] =
            addItem(nextTerm, QStringLiteral("Menu_NextTermRed%1").arg(p), QStringLiteral("红%1").arg(p));
    Menu_NextTermBlue = addItem(nextTerm, QStringLiteral("Menu_NextTermBlue"), QStringLiteral("蓝球"));
    nextTerm->addSeparator();
    // These names are used exactly as written. Any handler has to look them up with the identical
    // spelling.
    addItems(addMenu(nextTerm, QStringLiteral("Menu_NextTermSum"), QStringLiteral("综合")),
             {{"Menu_NextTerm5", "近5期"},
              {"Menu_NextTerm10", "近10期"},
              {"Menu_NextTerm20", "近20期"},
              {"Menu_NextTerm30", "近30期"},
              {"Menu_NexTerm40", "近40期"},
              {"Menu_NextTerm50", "近50期"},
              {"Menu_NextTerm100", "近100期"},
              {"Menu_NextTermYear", "全年"},
              {"Menu_NextTermAll", "全部"}});

    QMenu* help = addTopMenu(mm, QStringLiteral("Menu_Help"), QStringLiteral("帮助(&H)"));
    addItems(help, {{"Menu_HelpAbout", "关于..."},
                    {"Menu_HelpHome", "访问网站"},
                    {"Menu_HelpHelp", "帮助文档"},
                    {"Menu_GuestBook", "问题反馈"},
                    {"Menu_SoftUpdate", "软件升级"}});

    // This action goes straight onto the bar, not into a menu. Clicking it runs N12Click directly,
    // and its tooltip carries the description of the item.
    auto* n12 = new QAction(QStringLiteral("Brevik分析(&Q)"), mm);
    n12->setObjectName(QStringLiteral("N12"));
    n12->setToolTip(QStringLiteral("Brevik原创每期双色球分析及号码推荐(非软件“智能选号”)，仅供参考！"));
    mm->addAction(n12);
}

// findChild searches the bar recursively, so actions inside sub-menus are found too. Q_ASSERT_X
// only checks in debug builds; in a release build a missing name returns nullptr to the caller.
QAction* TMainFrm::menuItem(const QString& name) const
{
    QAction* action = menuBar()->findChild<QAction*>(name);
    Q_ASSERT_X(action, "TMainFrm::menuItem", qPrintable(name));
    return action;
}

// Each bind connects triggered(bool) to a member slot that takes no arguments, and Qt drops the
// bool. Every name here must already exist, so buildMenus() must have run first.
void TMainFrm::connectCoreHandlers()
{
    const auto bind = [this](const char* name, void (TMainFrm::*handler)()) {
        connect(menuItem(QString::fromLatin1(name)), &QAction::triggered, this, handler);
    };
    bind("N30", &TMainFrm::N30Click);
    bind("N59", &TMainFrm::N59Click);
    bind("N23", &TMainFrm::N23Click);
    bind("N24", &TMainFrm::N24Click);
    bind("N26", &TMainFrm::N26Click);
    bind("N12", &TMainFrm::N12Click);
    bind("Menu_HelpAbout", &TMainFrm::Menu_HelpAboutClick);
    bind("Menu_HelpHome", &TMainFrm::Menu_HelpHomeClick);
    bind("Menu_HelpHelp", &TMainFrm::Menu_HelpHelpClick);
    bind("Menu_GuestBook", &TMainFrm::Menu_GuestBookClick);
    bind("Menu_SoftUpdate", &TMainFrm::Menu_SoftUpdateClick);
    bind("Menu_AnalysisDistribute", &TMainFrm::Menu_AnalysisDistributeClick);
    bind("Menu_AnalysisRateChart", &TMainFrm::Menu_AnalysisRateChartClick);
    bind("Menu_AnalysisLine", &TMainFrm::Menu_AnalysisLineClick);
    bind("Menu_AnalysisDetail", &TMainFrm::Menu_AnalysisDetailClick);
    bind("Menu_AnalysisFollow", &TMainFrm::Menu_AnalysisFollowClick);
    bind("Menu_AnalysisGL", &TMainFrm::Menu_AnalysisGLClick);
    bind("Menu_AnalysisBlue", &TMainFrm::Menu_AnalysisBlueClick);
}

// The search is recursive and matches by objectName. An unknown name leaves the current tab
// unchanged.
void TMainFrm::showPage(const QString& name)
{
    // Only the page comes to the front: it keeps what it showed last.
    if (auto* page = PageCtr_Main->findChild<QWidget*>(name))
        PageCtr_Main->setCurrentWidget(page);
}

// Each of these analysis items only switches to its fixed tab, TabS_Main2 through TabS_Main8. The
// tab itself decides what it shows.
void TMainFrm::Menu_AnalysisDistributeClick()
{
    showPage(QStringLiteral("TabS_Main2"));
}

void TMainFrm::Menu_AnalysisRateChartClick()
{
    showPage(QStringLiteral("TabS_Main3"));
}

void TMainFrm::Menu_AnalysisLineClick()
{
    showPage(QStringLiteral("TabS_Main4"));
}

void TMainFrm::Menu_AnalysisDetailClick()
{
    showPage(QStringLiteral("TabS_Main5"));
}

void TMainFrm::Menu_AnalysisFollowClick()
{
    showPage(QStringLiteral("TabS_Main6"));
}

void TMainFrm::Menu_AnalysisGLClick()
{
    showPage(QStringLiteral("TabS_Main7"));
}

void TMainFrm::Menu_AnalysisBlueClick()
{
    showPage(QStringLiteral("TabS_Main8"));
}

// The assert allows exactly one non-null opener, and only while create() is running. Each lambda
// captures its item name by value, so every action passes its own objectName to
// AnalysisDetailKindClick().
void TMainFrm::setDetailWindowOpener(DetailWindowOpener* opener)
{
    Q_ASSERT(m_creating && !m_detailWindowOpener && opener);
    m_detailWindowOpener = opener;
    for (const QString& item : opener->detailMenuItems())
        connect(menuItem(item), &QAction::triggered, this, [this, item] { AnalysisDetailKindClick(item); });
}

// Without an opener, the click is ignored.
void TMainFrm::AnalysisDetailKindClick(const QString& menuItem)
{
    if (m_detailWindowOpener)
        m_detailWindowOpener->openDetailWindow(menuItem);
}

// Same contract as setDetailWindowOpener(). Here the stats items call the opener directly through
// the captured pointer rather than going through m_statsWindowOpener.
void TMainFrm::setStatsWindowOpener(StatsWindowOpener* opener)
{
    Q_ASSERT(m_creating && !m_statsWindowOpener && opener);
    m_statsWindowOpener = opener;
    connect(menuItem(QStringLiteral("Menu_NextTermAutoSelect")), &QAction::triggered, this,
            &TMainFrm::Btn_autoSelectNoClick);
    for (const QString& item : opener->statsMenuItems())
        connect(menuItem(item), &QAction::triggered, this, [opener, item] { opener->openStatsWindow(item); });
}

// The menu item and the bet page's button both arrive here. With no stats opener, nothing happens.
void TMainFrm::Btn_autoSelectNoClick()
{
    if (m_statsWindowOpener)
        m_statsWindowOpener->Btn_autoSelectNoClick();
}

// No assert is made here. The opener may be replaced or set to nullptr at any time, which turns
// the 增强功能(&M) scheme items into no-ops.
void TMainFrm::setSchemeWindowOpener(SchemeWindowOpener* opener)
{
    m_schemeWindowOpener = opener;
}

// Forwards to the matrix-scheme manager if an opener is set.
void TMainFrm::N23Click()
{
    if (m_schemeWindowOpener)
        m_schemeWindowOpener->LB_Analysis_HLTSetClick();
}

// Forwards to the interval-scheme manager if an opener is set.
void TMainFrm::N24Click()
{
    if (m_schemeWindowOpener)
        m_schemeWindowOpener->LB_Analysis_ComAreaSetClick();
}

// Forwards to the expression manager if an opener is set.
void TMainFrm::N26Click()
{
    if (m_schemeWindowOpener)
        m_schemeWindowOpener->LB_Analysis_ExpressionSetClick();
}

// Sends a close event, which the window's closeEvent override handles like any other close.
void TMainFrm::N30Click()
{
    close();
}

void TMainFrm::N59Click()
{
    // The opener makes the window only when none is open.
    if (!m_schemeWindowOpener)
        return;
    // m_autoAnalysisFrm is a QPointer, so it reads as null once the window is destroyed. A null
    // result from the opener replaces any earlier pointer and nothing is shown.
    m_autoAnalysisFrm = m_schemeWindowOpener->openStreakAnalysis();
    if (!m_autoAnalysisFrm)
        return;
    // Show, raise and activate bring the window to the front even when it already existed.
    m_autoAnalysisFrm->show();
    m_autoAnalysisFrm->raise();
    m_autoAnalysisFrm->activateWindow();
}

void TMainFrm::N12Click()
{
    openWebPage(*m_launcher, *m_dialogs, this, Tavrin::ProductName, Tavrin::ForecastPage);
}

void TMainFrm::Menu_HelpAboutClick()
{
    // A new about window is made on each click, parented to the main window.
    auto* about = new TaboutFrm(this, *m_launcher, *m_dialogs);
    about->show();
}

void TMainFrm::Menu_HelpHomeClick()
{
    openWebPage(*m_launcher, *m_dialogs, this, Tavrin::ProductName, Tavrin::DownloadPage);
}

void TMainFrm::Menu_HelpHelpClick()
{
    openWebPage(*m_launcher, *m_dialogs, this, Tavrin::ProductName, Tavrin::HelpPage);
}

void TMainFrm::Menu_GuestBookClick()
{
    openWebPage(*m_launcher, *m_dialogs, this, Tavrin::ProductName, Tavrin::ForumPage);
}

// A regular file named UpdaterProgram in the program folder wins. It is started and given the
// program folder as well. Otherwise a web page is opened instead.
void TMainFrm::Menu_SoftUpdateClick()
{
    const QString updater = m_state.AppDir + MainTexts::UpdaterProgram;
    // isFile() is false both for a missing path and for a folder with that name, and either case
    // falls through to the web page.
    if (QFileInfo(updater).isFile()) {
        m_launcher->startProgram(updater, m_state.AppDir);
        return;
    }
    // The fifth configured address is trimmed first. It is used only if isWebAddress accepts it;
    // otherwise Tavrin::DefaultUpdatePage is opened.
    const QString configured = m_state.UrlList[4].trimmed();
    openWebPage(*m_launcher, *m_dialogs, this, Tavrin::ProductName,
                isWebAddress(configured) ? configured : Tavrin::DefaultUpdatePage);
}
