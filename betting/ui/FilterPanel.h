#pragma once

#include "betting/cast/casting.h"
#include "betting/filter/ConditionPanel.h"
#include "betting/filter/ConditionState.h"
#include "betting/filter/FilterRun.h"
#include "betting/filter/conditionFile.h"
#include "betting/filter/pasteMenus.h"
#include "core/MainState.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class AnalysisTabLink;
class BetFilterPage;
class BetList;
class CastPanel;
class ControlMouseActions;
class DigitKeyFilter;
class PageHost;
class QFrame;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class SchemeWindowOpener;
class ShrinkRunner;
class TComAreaFilterEditFrm;
class TbetterComAreaSumEditFrm;
struct CastOutcome;
struct ControlSpec;
struct ListControlStates;
struct ListShrink;

// The filter side of the bet page: the frame PN_Filter with the eight condition pages of PageCtrl_Filter and
// the condition state behind them, the editors and paste menus of their controls, the digit key filter, the
// buttons Btn_Filter, Btn_Shrin, Btn_SaveFilter, Btn_LoadFilter and Btn_filterChk with the filter run, the
// wheel shrink of the list and the verification window. The list and its undo history are the page's; the
// filter run and the shrink shorten the list and add points to the history.
class FilterPanel : public QObject
{
    Q_OBJECT
public:
    // The condition state only; buildConditionPanel, buildButtons and buildShrinkMenus make the controls.
    FilterPanel(PageHost& host, BetFilterPage& page, BetList& bets);

    // The snapshots of the conditions that the undo history keeps with each of its points.
    ConditionSnapshots& snapshots() { return *Snapshots; }
    // Makes PN_Filter with its condition pages; the first is built at once, the others when first shown.
    void buildConditionPanel();
    QFrame* frame() const { return PN_Filter; }
    // Btn_Filter and Btn_Shrin, then the condition file buttons and Btn_filterChk, on the cast panel's frame.
    void buildRunButtons(CastPanel& casting);
    void buildFileButtons(CastPanel& casting);
    QPushButton* filterButton() const { return Btn_Filter; }
    QPushButton* shrinkButton() const { return Btn_Shrin; }
    QList<QPushButton*> fileButtons() const { return {Btn_SaveFilter, Btn_LoadFilter, Btn_filterChk}; }
    // PM_SS on Btn_Shrin and PopM_SS at the end of the list menu, with the runner of the shrinks.
    void buildShrinkMenus(QMenu* listMenu);
    ShrinkRunner* shrinkRunner() const { return Runner; }
    bool shrinkRunning() const;
    // The three paste menus, attached to the editors made so far.
    void createPasteMenus();
    void startUp();
    void buildAllContent();
    // The enabled states of Btn_Filter and Btn_Shrin.
    void applyControlStates(const ListControlStates& states);
    // The list's count changed: the advisories of the switches go by it.
    void setBetCount(qint64 count);
    // Shows the condition state in the widgets of the filter tabs.
    void showConditions();
    // The condition state: what the next run reads, the condition file writes and an undo point keeps.
    const ConditionState& conditions() const { return Conditions; }
    void fillSchemeSelectors(MainState::SchemeKind kind, int used, bool found);

    void setExpressionEvaluator(std::unique_ptr<ExpressionEvaluator> evaluator);
    // The clock the expression pass's time limit is counted by: the steady clock unless set.
    void setExpressionClock(EvaluationBudget::Now clock);
    void setAnalysisTabLink(AnalysisTabLink* link) { AnalysisLink = link; }
    void setSchemeWindowOpener(SchemeWindowOpener* opener) { SchemeWindows = opener; }
    void watchDigitKeys(QWidget* control);
    void attachPasteMenu(QWidget* target, int tag);

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // A shrink of a cast ended; its list is the cast's.
    void castShrinkFinished(const CastOutcome& outcome);
    // The list's commands are as they were before the shrink; Btn_Cast is to follow the picks again.
    void listCommandsUnlocked();

public slots:
    void BuildPasteMenus();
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
    void Btn_ShrinClick();
    void Btn_ShrinMouseEnter();
    void Btn_ShrinMouseLeave();
    void PM_SS4Click();
    void PM_SS5Click();

private:
    void buildConditionPage(int p);
    // Every control of the filter tabs comes here right after it is made, whenever its tab is made.
    void conditionControlCreated(const ControlSpec& c, QWidget* w);
    void attachConditionPasteMenu(const ControlSpec& c, QWidget* target);
    void attachSelectMenu(QWidget* w);
    void conditionSwitchToggled(const QString& name, bool on);
    void conditionItemChosen(const QString& name, int i);
    void conditionTextChanged(const QString& name, const QString& text);
    void fitEditorLimit(QLineEdit* edit, const QString& name, qsizetype length);
    void wireConditionControl(const ControlSpec& c, QWidget* w);
    // Enter in a control of the digit key filter.
    void CB_glStarTermEnter();
    // whenShown: each sub-menu gets its items when it is first shown.
    void addPasteItems(QMenu* menu, const QList<PasteMenuItem>& items, bool whenShown = false);
    void addPasteItemsWhenShown(QMenu* menu, std::function<QList<PasteMenuItem>()> items);
    void attachPasteMenu(QWidget* target, int tag, QMenu* menu);
    QMenu* pasteMenu(const QString& name) const;
    void pasteMenuItemClick(const PasteMenuItem& item, const QString& parentCaption);
    bool analysisPaste(const QString& op, QString& list);
    void shrinkList(int M);
    void listShrinkFinished(const ListShrink& shrink);
    void lockListCommands(bool locked);

    PageHost& m_host;
    BetFilterPage& m_page;
    BetList& Bets;
    ConditionState Conditions;
    std::unique_ptr<ConditionPanel> ConditionLogic;
    std::unique_ptr<FilterConditionSnapshots> Snapshots;

    QFrame* PN_Filter = nullptr;
    QTabWidget* PageCtrl_Filter = nullptr;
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

    QPushButton* Btn_Filter = nullptr;
    QPushButton* Btn_Shrin = nullptr;
    QPushButton* Btn_SaveFilter = nullptr;
    QPushButton* Btn_LoadFilter = nullptr;
    QPushButton* Btn_filterChk = nullptr;
    ShrinkRunner* Runner = nullptr;
    QMenu* PM_SS = nullptr;
    QMenu* PopM_SS = nullptr;
    QHash<QObject*, bool> LockedStates; // the list commands' states before the running shrink

    QPointer<QWidget> FilterchkFrm; // the newest verification window
    std::unique_ptr<ExpressionEvaluator> Evaluator;
    EvaluationBudget::Now ExpressionClock;
    AnalysisTabLink* AnalysisLink = nullptr;
    SchemeWindowOpener* SchemeWindows = nullptr;
    DigitKeyFilter* DigitKeys = nullptr;
    ControlMouseActions* MouseActions = nullptr;
    QPointer<TbetterComAreaSumEditFrm> betterComAreaSumEditFrm;
    QPointer<TComAreaFilterEditFrm> ComAreaFilterEditFrm; // the picker opened last
};
