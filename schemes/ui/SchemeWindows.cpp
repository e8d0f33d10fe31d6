/*
 * Opens the scheme windows. Each opening creates a fresh window over the main window; openOver
 * makes it delete itself on close and be window-modal, and the caller only shows it. The
 * expression manager can refuse to open, in which case the refusal is reported and the window
 * deleted. The matrix viewer opens either on a scheme found by name or on a bet list's reds. The
 * streak analysis window is reused for as long as it exists.
 */
#include "schemes/ui/SchemeWindows.h"

#include "betting/list/BetList.h"
#include "platform/DialogService.h"
#include "platform/ui/OwnedWindow.h"
#include "schemes/schemeTexts.h"
#include "schemes/ui/ComArea.h"
#include "schemes/ui/ComAreaFilter.h"
#include "schemes/ui/Expression.h"
#include "schemes/ui/HLT.h"
#include "schemes/ui/SchemeHost.h"
#include "schemes/ui/ShowHLT.h"
#include "schemes/ui/autoAnalysis.h"

namespace {

// A fresh window over the main window, modal to it, freed when closed; the caller does not wait.
template <typename Window>
Window* openOver(Window* window)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::WindowModal);
    setOwnerWindow(window, window->parentWidget());
    return window;
}

} // namespace

SchemeWindows::SchemeWindows(SchemeHost& host, QObject* parent) : QObject(parent), m_host(host) {}

void SchemeWindows::LB_Analysis_HLTSetClick()
{
    openOver(new THLTFrm(m_host, m_host.mainWindow()))->show();
}

void SchemeWindows::LB_Analysis_ComAreaSetClick()
{
    openOver(new TComAreaFrm(m_host, m_host.mainWindow()))->show();
}

void SchemeWindows::LB_Analysis_ExpressionSetClick()
{
    auto* window = new TexpressionFrm(m_host, m_host.mainWindow());
    // A refusal that is known right after construction is shown instead. The window was never
    // shown, so it is deleted directly.
    if (!window->refusal().isEmpty()) {
        m_host.dialogs().message(m_host.mainWindow(), SchemeTexts::NoticeCaption, window->refusal(),
                                 DialogService::Icon::Warning);
        delete window;
        return;
    }
    openOver(window)->show();
}

void SchemeWindows::LB_Analysis_HLTClick(const HLTFilter& scheme, int firstDraw, int lastDraw)
{
    Q_UNUSED(firstDraw);
    Q_UNUSED(lastDraw);
    const std::vector<HLTFilter>& schemes = m_host.state().schemes().MatrixSchemes;
    // position stays 0 when no scheme from index 1 onward has the same name; index 0 is never
    // searched.
    int position = 0;
    for (size_t n = 1; n < schemes.size() && position == 0; ++n)
        if (schemes[n].Name == scheme.Name)
            position = int(n);
    auto* viewer = openOver(new TShowHLTFrm(m_host, m_host.mainWindow()));
    viewer->setSchemes(schemes, position, scheme);
    viewer->showMaximized();
}

void SchemeWindows::openBatchFilter()
{
    if (m_batchList)
        openOver(new TComAreaFilterFrm(m_host, *m_batchList, m_host.mainWindow()))->show();
}

QWidget* SchemeWindows::openStreakAnalysis()
{
    // The QPointer becomes null once the window is destroyed, and a new window is made only then.
    if (!m_streakAnalysis)
        m_streakAnalysis = new TautoAnalysisFrm(m_host, m_host.mainWindow());
    m_streakAnalysis->show();
    return m_streakAnalysis;
}

void SchemeWindows::openMatrixDistribution(QWidget* owner, const BetList& bets, int scheme)
{
    Q_UNUSED(owner);
    const std::vector<HLTFilter>& schemes = m_host.state().schemes().MatrixSchemes;
    // Schemes are 1-based, and an index out of range opens nothing.
    if (scheme < 1 || scheme >= int(schemes.size()))
        return;
    // Only the six reds of each bet are copied, so the viewer holds its own data rather than the
    // list.
    std::vector<std::array<int, 6>> reds;
    reds.reserve(size_t(bets.count()));
    for (const Bet& bet : bets) {
        std::array<int, 6> r{};
        for (int k = 0; k < 6; ++k)
            r[size_t(k)] = bet.reds[size_t(k)];
        reds.push_back(r);
    }
    auto* viewer = openOver(new TShowHLTFrm(m_host, m_host.mainWindow()));
    viewer->setSchemes(schemes, scheme, schemes[size_t(scheme)]);
    viewer->setBetList(std::move(reds));
    viewer->showMaximized();
}
