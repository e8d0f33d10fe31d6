#include "core/Constants.h"
#include "core/schemeLoading.h"
#include "core/ui/main.h"
#include "core/ui/mainTexts.h"
#include "platform/DialogService.h"

// Loading of the user schemes into the shared state; the pages fill their selectors from its signal.

namespace {

// In the status line; during start-up also in a message, as the start's own status texts replace it.
void notice(TMainFrm& frm, const QString& text)
{
    frm.setStatusText(text);
    if (frm.isCreating())
        frm.dialogs().message(nullptr, Tavrin::ProductName, text, DialogService::Icon::Warning, DialogService::Ok);
}

void report(TMainFrm& frm, const SchemeLoading::LoadOutcome& outcome)
{
    if (!outcome.storeProblem.isEmpty())
        notice(frm, outcome.storeProblem);
    if (!outcome.schemeProblem.isEmpty())
        notice(frm, outcome.schemeProblem);
    if (!outcome.writeProblem.isEmpty()) {
        frm.setStatusText(outcome.writeProblem);
        frm.dialogs().message(&frm, Tavrin::ProductName, outcome.writeProblem, DialogService::Icon::Warning,
                              DialogService::Ok);
    }
}

} // namespace

void TMainFrm::LoadExpressions()
{
    const QString& appDir = m_state.AppDir;
    const SchemeLoading::LoadOutcome outcome =
        SchemeLoading::LoadExpressions(appDir, appDir + MainTexts::SettingsFile, m_state.schemesForLoading());
    report(*this, outcome);
    m_state.announceSchemes(MainState::SchemeKind::Expressions, outcome.used, outcome.found);
}

void TMainFrm::LoadMatrixSchemes()
{
    const SchemeLoading::LoadOutcome outcome =
        SchemeLoading::LoadMatrixSchemes(m_state.AppDir, m_state.schemesForLoading());
    report(*this, outcome);
    m_state.announceSchemes(MainState::SchemeKind::Matrices, outcome.used, outcome.found);
}

void TMainFrm::LoadAreaSchemes()
{
    const SchemeLoading::LoadOutcome outcome =
        SchemeLoading::LoadAreaSchemes(m_state.AppDir, m_state.schemesForLoading(), m_areaPrefetch.get());
    m_areaPrefetch.reset();
    report(*this, outcome);
    m_state.announceSchemes(MainState::SchemeKind::Areas, outcome.used, outcome.found);
}
