#pragma once

#include "betting/cast/picks.h"
#include "betting/filter/FilterRun.h"
#include "betting/filter/UndoHistory.h"
#include "betting/list/BetList.h"
#include "betting/list/betNotices.h"
#include "betting/ui/BetListHost.h"
#include "core/MainState.h"
#include "core/ui/MainPage.h"

#include <memory>

class AnalysisTabLink;
class BetListPanel;
class BetListWindowOpener;
class CastPanel;
class DrawPanel;
class FilterPanel;
class PicksPanel;
class QAction;
class QFrame;
class QPushButton;
class SchemeWindowOpener;
class StatsWindowOpener;
struct CastOutcome;

// The page 投注过滤: it lays out and wires the picking (PicksPanel), the cast panel (CastPanel), the bet list
// (BetListPanel), the filter panel with its condition pages (FilterPanel), and the panel 开奖号码.
class BetFilterPage : public MainPage, public BetListHost
{
    Q_OBJECT
public:
    explicit BetFilterPage(PageHost& host);

    QList<PageMenuCommand> menuCommands() override;
    void startUp() override;
    void moveToSmallScreenPage(QWidget* extraPage) override;
    void historyReloaded() override;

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
    // The clock the expression pass's time limit is counted by: the steady clock unless set.
    void setExpressionClock(EvaluationBudget::Now clock);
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
    // The commands of every panel and of the main menu that change the list, also through a window they open;
    // a running shrink locks them.
    QList<QObject*> listChangingCommands() const;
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

    // The filter panel's handlers that the window tests and benchmarks reach through the page.
    void Btn_LoadFilterClick();
    void Btn_FilterClick();
    void PopM_ComAreaClick();
    void PM_SS4Click();

    // Casting; the cast panel's handler, which the window tests reach through the page.
    void Btn_CastClick();

private:
    void buildCastPanel();
    // The end of a cast: its list, its summary, a new history.
    void castFinished(const CastOutcome& outcome);
    QAction* mainMenuItem(const QString& name) const;
    void copyToClipboard(const QString& text);

    void buildBetPanels();

    BetList Bets;
    FilterPanel* Filtering = nullptr; // before Undo, whose points keep snapshots of the panel's conditions
    UndoHistory Undo;
    DrawPanel* PN_Draw = nullptr;
    PicksPanel* Picking = nullptr;
    CastPanel* Casting = nullptr;
    QFrame* Panel24 = nullptr; // the cast panel's frame, which holds the other panels' buttons too
    BetListPanel* Listing = nullptr;
    QFrame* Panel16 = nullptr;   // the list panel's frame
    QFrame* PN_Filter = nullptr; // the filter panel's frame

    // The undo's button on Panel24; Btn_autoSelectNo opens the smart selection.
    QPushButton* Btn_UndoFilter = nullptr;
    QPushButton* Btn_autoSelectNo = nullptr;
    StatsWindowOpener* StatsWindows = nullptr;
};
