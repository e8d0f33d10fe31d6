#include "core/Constants.h"
#include "core/schemeLoading.h"
#include "core/ui/main.h"
#include "core/ui/mainTexts.h"
#include "platform/DialogService.h"
#include "platform/QueuedCalls.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <utility>

// Loading of the user schemes into the shared state; the pages fill their selectors from its signal.

namespace {

// In the status line; during start-up also in a message, as the start's own status texts replace it (a load of
// the start that ends after the window was made leaves them in place).
void notice(TMainFrm& frm, const QString& text, bool atStart)
{
    if (!atStart || frm.isCreating())
        frm.setStatusText(text);
    if (atStart)
        frm.dialogs().message(nullptr, Tavrin::ProductName, text, DialogService::Icon::Warning, DialogService::Ok);
}

void report(TMainFrm& frm, const SchemeLoading::LoadOutcome& outcome, bool atStart)
{
    if (!outcome.storeProblem.isEmpty())
        notice(frm, outcome.storeProblem, atStart);
    if (!outcome.fileProblem.isEmpty())
        notice(frm, outcome.fileProblem, atStart);
    if (!outcome.schemeProblem.isEmpty())
        notice(frm, outcome.schemeProblem, atStart);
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
    report(*this, outcome, isCreating());
    m_state.announceSchemes(MainState::SchemeKind::Expressions, outcome.used, outcome.found);
}

void TMainFrm::LoadMatrixSchemes()
{
    const SchemeLoading::LoadOutcome outcome =
        SchemeLoading::LoadMatrixSchemes(m_state.AppDir, m_state.schemesForLoading());
    report(*this, outcome, isCreating());
    m_state.announceSchemes(MainState::SchemeKind::Matrices, outcome.used, outcome.found);
}

void TMainFrm::LoadAreaSchemes()
{
    // A load of the start's schemes that was still pending is the start's: its faults are told as at start.
    loadAreaSchemes(isCreating() || m_areaPrefetch);
}

void TMainFrm::loadAreaSchemes(bool atStart)
{
    // Taken first: the look at the schemes below must not load them a second time.
    const std::unique_ptr<SchemeLoading::AreaFilePrefetch> prefetch = std::move(m_areaPrefetch);
    m_state.setSchemesPending({});
    // The gate may be the caller: it goes when control is back in the event loop.
    if (QObject* gate = std::exchange(m_areaInputGate, nullptr)) {
        QCoreApplication::instance()->removeEventFilter(gate);
        gate->deleteLater();
    }
    UserSchemes& schemes = m_state.schemesForLoading();
    const SchemeLoading::LoadOutcome outcome = SchemeLoading::LoadAreaSchemes(m_state.AppDir, schemes, prefetch.get());
    report(*this, outcome, atStart);
    m_state.announceSchemes(MainState::SchemeKind::Areas, outcome.used, outcome.found);
}

namespace {

// Runs finish before the first input of the user reaches any window: whatever the user does next sees the schemes.
// The end of the reader runs it too, but not before the shown window was first exposed: the window comes first.
class InputGate final : public QObject
{
public:
    InputGate(QWidget* window, std::function<void()> finish)
        : QObject(window), m_window(window), m_finish(std::move(finish))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    void readEnded()
    {
        if (m_window->isVisible() && !m_exposed)
            m_readEnded = true;
        else if (m_finish)
            std::exchange(m_finish, nullptr)();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::Close:
            if (m_finish)
                std::exchange(m_finish, nullptr)();
            break;
        case QEvent::Expose:
            if (!m_exposed && m_window->windowHandle() && watched == m_window->windowHandle()) {
                m_exposed = true;
                // After the exposure is painted.
                if (m_readEnded)
                    QMetaObject::invokeMethod(this, [this] { readEnded(); }, Qt::QueuedConnection);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget* m_window;
    std::function<void()> m_finish;
    bool m_exposed = false;
    bool m_readEnded = false;
};

} // namespace

void TMainFrm::awaitAreaSchemes()
{
    const auto finish = [this] {
        if (m_areaPrefetch)
            loadAreaSchemes(true);
    };
    m_state.setSchemesPending(finish);
    m_areaInputGate = new InputGate(this, finish);
    // The reader ends on its own thread: the load runs on this one. The posting object lives as long as the
    // window, so longer than the reader, which the window's prefetch waits for.
    auto* calls = new QueuedCalls(this);
    m_areaPrefetch->whenRead([this, calls] {
        calls->post([this] {
            if (m_areaInputGate)
                static_cast<InputGate*>(m_areaInputGate)->readEnded();
        });
    });
}
