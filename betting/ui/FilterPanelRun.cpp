// FilterPanel's buttons on the cast panel: the filter run, the condition files and the verification window.
#include "betting/filter/FilterChain.h"
#include "betting/filter/FilterRun.h"
#include "betting/filter/collectFilterConditions.h"
#include "betting/filter/conditionFile.h"
#include "betting/filter/filterTexts.h"
#include "betting/filter/filterVerification.h"
#include "betting/list/BetList.h"
#include "betting/ui/BetFilterPage.h"
#include "betting/ui/CastPanel.h"
#include "betting/ui/FilterPanel.h"
#include "betting/ui/filterCHK.h"
#include "core/ui/MainPage.h"
#include "platform/DialogService.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>

namespace {

// The run's status texts go to the main status line; its waits let the window repaint but take no input.
class PageFilterRunHost : public FilterRunHost
{
public:
    PageFilterRunHost(BetFilterPage& page, DialogService& dialogs, QWidget* owner)
        : m_page(page), m_dialogs(dialogs), m_owner(owner)
    {
    }
    void showStatus(const QString& text) override { m_page.setStatusLine(text); }
    void processEvents() override { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
    void showTimeOut(const FilterMessage& message) override { show(message); }
    void showExpressionError(const FilterMessage& message) override { show(message); }

private:
    void show(const FilterMessage& message)
    {
        m_dialogs.message(m_owner, message.caption, message.text,
                          message.warning ? DialogService::Icon::Warning : DialogService::Icon::Information);
    }

    BetFilterPage& m_page;
    DialogService& m_dialogs;
    QWidget* m_owner;
};

} // namespace

// Btn_Filter and Btn_Shrin follow Btn_Cast; their commands come with the filter run and the shrink.
void FilterPanel::buildRunButtons(CastPanel& casting)
{
    Btn_Filter = casting.addButton("Btn_Filter", QStringLiteral("过滤"));
    Btn_Shrin = casting.addButton("Btn_Shrin", QStringLiteral("投注列表缩水"));
    Btn_Shrin->setToolTip(QStringLiteral("对投注列表进行保五缩水"));
    connect(Btn_Filter, &QPushButton::clicked, this, &FilterPanel::Btn_FilterClick);
}

void FilterPanel::buildFileButtons(CastPanel& casting)
{
    Btn_SaveFilter = casting.addButton("Btn_SaveFilter", QStringLiteral("保存过滤条件"));
    Btn_SaveFilter->setToolTip(QStringLiteral("将当前的过滤条件保存为一个文件"));
    Btn_SaveFilter->setEnabled(true);
    connect(Btn_SaveFilter, &QPushButton::clicked, this, &FilterPanel::Btn_SaveFilterClick);
    Btn_LoadFilter = casting.addButton("Btn_LoadFilter", QStringLiteral("载入过滤条件"));
    Btn_LoadFilter->setToolTip(QStringLiteral("载入之前保存的过滤条件"));
    Btn_LoadFilter->setEnabled(true);
    connect(Btn_LoadFilter, &QPushButton::clicked, this, &FilterPanel::Btn_LoadFilterClick);
    Btn_filterChk = casting.addButton("Btn_filterChk", VerificationTexts::OpenerCaption);
    Btn_filterChk->setToolTip(VerificationTexts::OpenerHint);
    Btn_filterChk->setEnabled(true);
    connect(Btn_filterChk, &QPushButton::clicked, this, &FilterPanel::Btn_filterChkClick);
}

void FilterPanel::applyControlStates(const ListControlStates& states)
{
    if (states.Btn_Filter)
        Btn_Filter->setEnabled(*states.Btn_Filter);
    if (states.Btn_Shrin)
        Btn_Shrin->setEnabled(*states.Btn_Shrin);
}

void FilterPanel::Btn_SaveFilterClick()
{
    saveFilterCommand(m_host.dialogs(), m_host.ownerWindow(), Conditions);
}

void FilterPanel::Btn_LoadFilterClick()
{
    ConditionLogic->setBetCount(Bets.count());
    loadFilterCommand(m_host.dialogs(), m_host.ownerWindow(), *ConditionLogic,
                      [this](const QString& text) { m_page.setStatusLine(text); });
    showConditions();
}

void FilterPanel::Btn_filterChkClick()
{
    // Each press opens one more window. It has no owner window and stays on top, the main window stays
    // usable; closing only hides it, and it goes with the page.
    auto* frm = new TFilterchkFrm(m_page.historySnapshot(), m_host.state().schemes(), m_host.dialogs());
    connect(&m_page, &QObject::destroyed, frm, [frm] { delete frm; });
    FilterchkFrm = frm;
    if (QWidget* main = m_host.ownerWindow())
        frm->move(main->frameGeometry().center() - frm->rect().center());
    frm->show();
}

void FilterPanel::setExpressionEvaluator(std::unique_ptr<ExpressionEvaluator> evaluator)
{
    Evaluator = std::move(evaluator);
}

void FilterPanel::setExpressionClock(EvaluationBudget::Now clock)
{
    ExpressionClock = std::move(clock);
}

void FilterPanel::Btn_FilterClick()
{
    // A shrink works on the list meanwhile; its end unlocks the button again.
    if (shrinkRunning())
        return;
    if (Bets.isEmpty()) {
        Btn_Filter->setEnabled(false);
        return;
    }
    DialogService& dialogs = m_host.dialogs();
    QWidget* owner = m_host.ownerWindow();
    // The program always hands the page its evaluator: a run without one would keep every bet the expression
    // condition should remove.
    Q_ASSERT_X(Evaluator, "Btn_FilterClick", "the page has no expression evaluator");
    if (!Evaluator) {
        dialogs.message(owner, FilterTexts::CaptionSorry, FilterTexts::NoEvaluator, DialogService::Icon::Error);
        return;
    }

    // The conditions are read and their corrections applied to the tabs before any worker starts.
    CollectedConditions collected;
    {
        const StateConditionReader reader(Conditions);
        collected = CollectFilterConditions(reader, m_host.state().history(), m_host.state().schemes());
    }
    for (const FilterMessage& m : std::as_const(collected.messages))
        dialogs.message(owner, m.caption, m.text,
                        m.warning ? DialogService::Icon::Warning : DialogService::Icon::Information);
    for (const auto& [name, text] : std::as_const(collected.editorTexts))
        Conditions.setText(name, text);
    for (const auto& [name, i] : std::as_const(collected.selectorIndexes))
        Conditions.select(name, i);
    for (const QString& name : std::as_const(collected.switchesOff))
        ConditionLogic->setChecked(name, false);
    showConditions();
    if (collected.refused)
        return;

    const auto history = m_host.state().historySnapshot();
    const FilterChain chain(collected.params, collected.controls, *history, m_host.state().schemes());
    PageFilterRunHost runHost(m_page, dialogs, owner);

    // Nothing may change the list, the conditions or the history while the workers read them.
    owner->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const FilterRunOutcome outcome = runFilter(Bets, chain, collected, *history, *Evaluator, m_page.undoHistory(),
                                               m_host.state().AppDir, runHost, FilterTimeLimit, ExpressionClock);
    QApplication::restoreOverrideCursor();
    const QString doneText = m_host.statusText();
    m_page.RefreshBetListView();
    owner->setEnabled(true);
    if (outcome.listEmptied)
        m_page.listEmptiedControls();
    m_page.updateUndoButton();
    m_page.setStatusLine(doneText);
    // After the workers' time-out message: one message says what the expression pass judged, what it could not
    // (which stays however often the user filters again) and what it did not reach.
    if (const QString expressionEnd = outcome.expression.message(); !expressionEnd.isEmpty())
        dialogs.message(owner, FilterTexts::CaptionSorry, expressionEnd, DialogService::Icon::Warning);
    if (!outcome.killedWriteFailure.isEmpty())
        dialogs.message(owner, FilterTexts::CaptionSorry, outcome.killedWriteFailure, DialogService::Icon::Warning);
}
