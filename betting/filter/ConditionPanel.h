#pragma once

#include "betting/filter/ConditionState.h"

#include <QString>

class DialogService;
class QWidget;
struct UserSchemes;

// The switch operations of the filter tabs on a condition state: what ticking a switch or choosing an item
// changes in the other controls. A window calls them on its user's clicks and then shows the state again;
// the condition-file reader calls them the same way.
class ConditionPanel
{
public:
    // dialogs may be null: the two advisories are then not shown.
    ConditionPanel(ConditionState& state, const UserSchemes& schemes, DialogService* dialogs = nullptr,
                   QWidget* parent = nullptr);

    ConditionState& state() { return m_state; }
    const ConditionState& state() const { return m_state; }
    const UserSchemes& schemes() const { return m_schemes; }

    // The number of bets in BetList, for the two advisories.
    void setBetCount(qint64 count) { m_betCount = count; }
    // While a condition file is applied: unticking a master or position switch leaves its sub-switches ticked
    // or not as they are, for the file to decide.
    void setKeepSubSwitches(bool keep) { m_keepSubSwitches = keep; }

    // Sets a check box; when its state changes, runs its operation, as a click does.
    void setChecked(const QString& name, bool checked);
    // The click operation of a switch (ck_SumClick, ck_ball3Click, ck_Filter_HLT1Click, …).
    void switchClicked(const QString& name);

    // The user chose item i of a list: chooses it and runs the list's change operation, if any.
    void itemChosen(const QString& list, int i);

    // Change operations of the lists that others depend on. Those that need a number from the list return
    // false when it has none chosen (nothing changes then).
    bool positionDivisorChanged(int position);    // CB_R1F_divChange .. cb_R6F_divChange
    bool remainderCountDivisorChanged(int k);     // CB_Cdiv1Change, CB_CDiv2Change, CB_CDiv3Change
    void remainderCountRemainderChanged(int k);   // CB_CDivR1Change ..
    bool zoneCountChanged();                      // CB_ComAreaChange
    // The zone count set by another section: false when CB_ComArea holds none of its numbers; otherwise the
    // zone list is refilled only when it does not already hold the count's zones, keeping its chosen zone.
    bool zoneCountSet();
    void captionListChanged(const QString& list); // CB_ComendsChange, CB_DivRsumChange, CB_DivRYLSumChange
    void areaSchemeChanged(int k);                // CB_Filter_ComArea1_NameChange ..
    void matrixSchemeChanged(int k);              // CB_Filter_HLT1_NameChange ..
    void matrixRowChanged(int k);                 // CB_Filter_HLT1_HChange ..
    void matrixColumnChanged(int k);              // CB_Filter_HLT1_LChange ..

    // What the scheme loaders do to the filter tabs after (re)loading the schemes: refill the scheme lists and
    // keep the schemes, zones, rows and columns chosen before where their names still exist.
    void areaSchemesLoaded();
    void matrixSchemesLoaded();
    // The expression list gets the names and chooses entry used (1-based); nothing when there is no name.
    void expressionsLoaded(int used);

    // PM_CK_SelectAllClick (tick) and PM_CK_SelectNoneClick on the active page of PageCtrl_Filter.
    void selectAllOnPage(int page, bool tick);

    // Names of the lists of the numbered conditions.
    static QString positionDivisorList(int position);
    static QString positionRemainderList(int position);
    static QString remainderCountDivisorList(int k);
    static QString remainderCountRemainderList(int k);
    static QString remainderCountCaptionLabel(int k);
    static QString matrixSchemeList(int k);
    static QString matrixRowList(int k);
    static QString matrixColumnList(int k);
    static QString areaSchemeList(int k);
    static QString areaZoneList(int k);

private:
    void enableControls(const QString& name, bool enabled);
    void schemeSwitchClicked(const QString& name);
    void advise(const QString& text);

    ConditionState& m_state;
    const UserSchemes& m_schemes;
    DialogService* m_dialogs;
    QWidget* m_parent;
    qint64 m_betCount = 0;
    bool m_keepSubSwitches = false;
};

// The two advisories of slow conditions: more than 50,000 bets for the expression condition, more than
// 300,000 for 最多重号.
bool expressionAdvisoryDue(qint64 betCount);
bool maxLikeAdvisoryDue(qint64 betCount);
namespace ConditionTexts {
inline const QString AdvisoryCaption = QStringLiteral("提示");
inline const QString ExpressionAdvisory = QStringLiteral(
    "表达式过滤不支持多线程方式，速度比较慢，且容易假死。\r\n\r\n建议在投注列表较小时使用。请注意先保存你的数据！");
inline const QString MaxLikeAdvisory =
    QStringLiteral("最多重号过滤比较慢，建议先使用其它条件过滤，等投注列表减少后再单独使用！");
} // namespace ConditionTexts
