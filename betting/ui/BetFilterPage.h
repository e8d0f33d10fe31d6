#pragma once

#include "betting/cast/picks.h"
#include "betting/filter/ConditionPanel.h"
#include "betting/filter/ConditionState.h"
#include "betting/filter/FilterRun.h"
#include "betting/filter/UndoHistory.h"
#include "betting/filter/conditionFile.h"
#include "betting/filter/pasteMenus.h"
#include "betting/list/BetList.h"
#include "betting/list/betNotices.h"
#include "betting/ui/BetListHost.h"
#include "core/MainState.h"
#include "core/ui/MainPage.h"

#include <QHash>
#include <QPointer>

#include <functional>
#include <memory>

class AnalysisTabLink;
class BetListPanel;
class BetListWindowOpener;
class CastPanel;
class ControlMouseActions;
class DigitKeyFilter;
class SchemeWindowOpener;
class StatsWindowOpener;
class TComAreaFilterEditFrm;
class TbetterComAreaSumEditFrm;
struct ControlSpec;
class DrawPanel;
class PicksPanel;
class QAction;
class ShrinkRunner;
struct ControlSpec;
struct ListShrink;
struct CastOutcome;
class QFrame;
class QMenu;
class QPushButton;
class QTabWidget;

// The page 投注过滤: it lays out and wires the picking (PicksPanel), the cast panel (CastPanel), the bet list
// (BetListPanel), the filter panel with its condition pages, and the panel 开奖号码.
class BetFilterPage : public MainPage, public BetListHost
{
    Q_OBJECT
public:
    explicit BetFilterPage(PageHost& host);

    QList<PageMenuCommand> menuCommands() override;
    void startUp() override;
    void moveToSmallScreenPage(QWidget* extraPage) override;
    void historyReloaded() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void buildAllContent() override;

    // The bets of the list; later betting windows change it through setBetList and the page shows it.
    const BetList& betList() const override { return Bets; }
    void removeBets(std::span<const qint64> indexes) override;
    void setBetList(const BetList& bets) override;
    void listEmptiedControls() override;
    UndoHistory& undoHistory() { return Undo; }
    // The later windows the list hands itself to; none: they open nothing.
    void setWindowOpener(BetListWindowOpener* opener);
    // The evaluator of the expression condition, which the program always sets: without one a filter run is
    // refused with FilterTexts::NoEvaluator.
    void setExpressionEvaluator(std::unique_ptr<ExpressionEvaluator> evaluator);
    // The number-analysis tab: Enter in a digit editor refreshes its frequency analysis, and the hot/warm/cold
    // and frequency pastes read its values. None: neither happens.
    void setAnalysisTabLink(AnalysisTabLink* link);
    // The scheme managers behind LB_Filter_HLT and LB_Filter_ComArea and the batch filter of PopM_ComArea.
    void setSchemeWindowOpener(SchemeWindowOpener* opener);
    // The statistics windows: Btn_autoSelectNo opens the smart selection through it, the draw panel's ball
    // pictures the next-term statistics. None: nothing opens.
    void setStatsWindowOpener(StatsWindowOpener* opener);
    // CB_glStarTermKeyPress on a control of another tab (the ten period and value editors of the analysis
    // tabs).
    void watchDigitKeys(QWidget* control);
    // PM_1 on an editor of a later page (once, however often it is asked); tag 2: a memo, whose lines a paste
    // replaces.
    void attachPasteMenu(QWidget* target, int tag);

    // For the list's own windows: the main status line, a message box, the bare save dialog.
    void setStatusLine(const QString& text) override;
    // asking: the window whose command asks, which the message box opens above; none: the main window.
    int showNotice(const BetNotice& notice, QWidget* asking = nullptr);
    QString askSaveFileName();
    // For the panels: a notice on the main window, the status text first; the pressed button.
    int notify(const BetNotice& notice);
    // The file the user chose to save to (".txt" appended), empty when cancelled or not to be replaced.
    QString chooseSaveFile();
    // The picks of the shared state.
    Picks picks() const;
    // A shrink works on a snapshot of the list, whose end replaces it: the list's commands refuse meanwhile.
    bool shrinkRunning() const;
    // The enabled states of the commands that follow the list.
    void applyListControlStates(const ListControlStates& states);
    // Btn_UndoFilter after the history changed.
    void updateUndoButton();
    // For the list's tool windows: the history with its period list, the dialogs and the program folder.
    std::shared_ptr<const DrawHistoryData> historySnapshot() const { return state().historySnapshot(); }
    QStringList periodTexts() const { return state().periodTexts(); }
    DialogService& dialogs() const { return host().dialogs(); }
    QString appDir() const { return state().AppDir; }
    // The formatted export to FileName (".txt" appended), asking before it replaces a file.
    void ExportBetListFormatted(QChar RedSeparator, QChar BlueSeparator, int BetsPerLine, bool RedsOnly,
                                const QString& FileName);
    // The history of the list: a new one after a cast, a load or a merge, a point after a step that made the
    // list shorter. They set Btn_UndoFilter.
    void ResetUndoHistory();
    void PushUndoPoint(const BetList& RemovedBets) override;
    // The chooser's rollback and the partial restore's result: the list becomes bets.
    void replaceBetList(const BetList& bets);

public slots:
    void BuildPasteMenus();

    // The bet list view. The list panel's handlers that the window tests and benchmarks reach through the page.
    void RefreshBetListView() override;
    void SBT_HomeClick();
    void SBT_PreClick();
    void SBT_NextClick();
    void SBT_endClick();
    void detailAnalysisClick();
    void Btn_ListAddClick();
    // Copies the selection of the edit box a paste menu was opened on.
    void Menu_CClick(QWidget* popupComponent);

    // List commands (the export window saves through Btn_listSaveClick).
    void Btn_listClearClick();
    void Btn_listDelClick();
    void Btn_listSaveClick();
    void Btn_listLoadClick();
    void PopM_ListAddClick();
    void PopM_BlueReplaceClick();
    void Btn_UndoFilterClick();

    // The filter tabs and the filter run.
    void Btn_SaveFilterClick();
    void Btn_LoadFilterClick();
    void Btn_filterChkClick();
    void Btn_FilterClick();
    void PM_CK_SelectAllClick();
    void PM_CK_SelectNoneClick();
    void ED_Cfilter2DblClick();
    void ED_Cfilter3DblClick();
    void ED_Cfilter4DblClick();
    void SB_Filter_betterComAreaClick();
    // Tag: 1 .. 5 for SB_filter_dis1 .. SB_filter_dis5.
    void SB_filter_dis1Click(int Tag);
    void PopM_ComAreaClick();

    // Casting; the cast panel's handler, which the window tests reach through the page.
    void Btn_CastClick();

    // The wheel shrink of the list.
    void Btn_ShrinClick();
    void Btn_ShrinMouseEnter();
    void Btn_ShrinMouseLeave();
    void PM_SS4Click();
    void PM_SS5Click();

private:
    void buildCastPanel();
    // The end of a cast: its list, its summary, a new history.
    void castFinished(const CastOutcome& outcome);
    void buildShrinkMenus();
    void shrinkList(int M);
    void listShrinkFinished(const ListShrink& shrink);
    void lockListCommands(bool locked);
    QAction* mainMenuItem(const QString& name) const;
    void copyToClipboard(const QString& text);

    void buildBetPanels();
    void buildConditionPages();
    void buildConditionPage(int p);
    // Every control of the filter tabs comes here right after it is made, whenever its tab is made.
    void conditionControlCreated(const ControlSpec& c, QWidget* w);
    void attachConditionPasteMenu(const ControlSpec& c, QWidget* target);
    void attachSelectMenu(QWidget* w);
    // Shows Conditions in the widgets of the filter tabs.
    void showConditions();
    void conditionSwitchToggled(const QString& name, bool on);
    void conditionItemChosen(const QString& name, int i);
    void conditionTextChanged(const QString& name, const QString& text);
    void wireConditionControl(const ControlSpec& c, QWidget* w);
    // Enter in a control of the digit key filter.
    void CB_glStarTermEnter();
    void createPasteMenus();
    // whenShown: each sub-menu gets its items when it is first shown.
    void addPasteItems(QMenu* menu, const QList<PasteMenuItem>& items, bool whenShown = false);
    void addPasteItemsWhenShown(QMenu* menu, std::function<QList<PasteMenuItem>()> items);
    void attachPasteMenu(QWidget* target, int tag, QMenu* menu);
    QMenu* pasteMenu(const QString& name) const;
    void pasteMenuItemClick(const PasteMenuItem& item, const QString& parentCaption);
    bool analysisPaste(const QString& op, QString& list);
    void fillSchemeSelectors(MainState::SchemeKind kind, int used, bool found);

    QFrame* PN_Filter = nullptr;
    QTabWidget* PageCtrl_Filter = nullptr;
    DrawPanel* PN_Draw = nullptr;
    PicksPanel* Picking = nullptr;
    CastPanel* Casting = nullptr;
    QFrame* Panel24 = nullptr; // the cast panel's frame, which holds the other panels' buttons too
    BetListPanel* Listing = nullptr;
    QFrame* Panel16 = nullptr; // the list panel's frame

    // The filter's, the shrink's and the undo's buttons on Panel24.
    QPushButton* Btn_Filter = nullptr;
    QPushButton* Btn_Shrin = nullptr;
    QPushButton* Btn_UndoFilter = nullptr;
    ShrinkRunner* Runner = nullptr;
    QMenu* PM_SS = nullptr;
    QMenu* PopM_SS = nullptr;
    QHash<QObject*, bool> LockedStates; // the list commands' states before the running shrink

    BetList Bets;
    ConditionState Conditions;
    std::unique_ptr<ConditionPanel> ConditionLogic;
    std::unique_ptr<FilterConditionSnapshots> Snapshots;
    UndoHistory Undo;
    QHash<QString, QWidget*> ConditionWidgets; // the controls of the filter tabs made so far, by objectName
    QList<QWidget*> ConditionSheets;           // the tab sheets of PageCtrl_Filter
    QHash<QString, bool> NoticesShown;         // the scheme notices' visibility, also for tabs not made yet
    bool ShowingConditions = false;
    QMenu* PM_ck1 = nullptr;
    QMenu* PM_1 = nullptr;
    QMenu* PM_2 = nullptr;
    QMenu* pmPM_ComNo = nullptr;
    QPointer<QWidget> PasteTargetWidget; // the editor the open paste menu belongs to
    bool PasteMenusBuilt = false;
    QPushButton* Btn_SaveFilter = nullptr;
    QPushButton* Btn_LoadFilter = nullptr;
    QPushButton* Btn_filterChk = nullptr;
    QPushButton* Btn_autoSelectNo = nullptr;
    QPointer<QWidget> FilterchkFrm; // the newest verification window
    std::unique_ptr<ExpressionEvaluator> Evaluator;
    AnalysisTabLink* AnalysisLink = nullptr;
    SchemeWindowOpener* SchemeWindows = nullptr;
    StatsWindowOpener* StatsWindows = nullptr;
    DigitKeyFilter* DigitKeys = nullptr;
    ControlMouseActions* MouseActions = nullptr;
    QPointer<TbetterComAreaSumEditFrm> betterComAreaSumEditFrm;
    QPointer<TComAreaFilterEditFrm> ComAreaFilterEditFrm; // the picker opened last
};
