#include "betting/filter/FilterChain.h"
#include "betting/filter/FilterRun.h"
#include "betting/filter/collectFilterConditions.h"
#include "betting/filter/conditionFile.h"
#include "betting/filter/filterTexts.h"
#include "betting/ui/BetFilterPage.h"
#include "betting/ui/filterCHK.h"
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

void BetFilterPage::Btn_SaveFilterClick()
{
    saveFilterCommand(host().dialogs(), host().ownerWindow(), Conditions);
}

void BetFilterPage::Btn_LoadFilterClick()
{
    ConditionLogic->setBetCount(Bets.count());
    loadFilterCommand(host().dialogs(), host().ownerWindow(), *ConditionLogic,
                      [this](const QString& text) { setStatusLine(text); });
    showConditions();
}

void BetFilterPage::Btn_filterChkClick()
{
    // Each press opens one more window. It has no owner window and stays on top, the main window stays
    // usable; closing only hides it, and it goes with the page.
    auto* frm = new TFilterchkFrm(historySnapshot(), state().schemes(), host().dialogs());
    connect(this, &QObject::destroyed, frm, [frm] { delete frm; });
    FilterchkFrm = frm;
    if (QWidget* main = host().ownerWindow())
        frm->move(main->frameGeometry().center() - frm->rect().center());
    frm->show();
}

void BetFilterPage::setExpressionEvaluator(std::unique_ptr<ExpressionEvaluator> evaluator)
{
    Evaluator = std::move(evaluator);
}

void BetFilterPage::Btn_FilterClick()
{
    // A shrink works on the list meanwhile; its end unlocks the button again.
    if (shrinkRunning())
        return;
    if (Bets.isEmpty()) {
        Btn_Filter->setEnabled(false);
        return;
    }
    DialogService& dialogs = host().dialogs();
    QWidget* owner = host().ownerWindow();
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
        collected = CollectFilterConditions(reader, state().history(), state().schemes());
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

    const auto history = state().historySnapshot();
    const FilterChain chain(collected.params, collected.controls, *history, state().schemes());
    PageFilterRunHost runHost(*this, dialogs, owner);

    // Nothing may change the list, the conditions or the history while the workers read them.
    owner->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const FilterRunOutcome outcome =
        runFilter(Bets, chain, collected, *history, *Evaluator, Undo, state().AppDir, runHost);
    QApplication::restoreOverrideCursor();
    const QString doneText = host().statusText();
    RefreshBetListView();
    owner->setEnabled(true);
    if (outcome.listEmptied)
        listEmptiedControls();
    Btn_UndoFilter->setEnabled(Undo.undoButtonEnabled());
    setStatusLine(doneText);
    if (!outcome.killedWriteFailure.isEmpty())
        dialogs.message(owner, FilterTexts::CaptionSorry, outcome.killedWriteFailure, DialogService::Icon::Warning);
}
