#include "core/ui/MainPage.h"

#include "core/MainState.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QShowEvent>

#include <functional>
#include <utility>

namespace {

// Tells of the user's acts on a page: a mouse button pressed in it, a key other than a modifier, or the wheel
// turned over a list or a number box (which changes its choice). Scrolling a grid and the pointer's moves are
// no acts.
class ActWatcher : public QObject
{
public:
    ActWatcher(QWidget* page, std::function<void()> acted) : QObject(page), m_page(page), m_acted(std::move(acted)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only what the window system delivers is the user's; a wheel event reaches the filter as a copy the
        // application makes, which no longer tells.
        if (!watched->isWidgetType() || (!event->spontaneous() && event->type() != QEvent::Wheel))
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (isAct(widget, *event) && (widget == m_page || m_page->isAncestorOf(widget)))
            m_acted();
        return false;
    }

private:
    static bool isAct(const QWidget* widget, const QEvent& event)
    {
        switch (event.type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return true;
        case QEvent::KeyPress: {
            const int key = static_cast<const QKeyEvent&>(event).key();
            return !(key >= Qt::Key_Shift && key <= Qt::Key_ScrollLock) && key != Qt::Key_AltGr;
        }
        case QEvent::Wheel:
            return qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
        default:
            return false;
        }
    }

    QWidget* m_page;
    std::function<void()> m_acted;
};

} // namespace

MainPage::MainPage(PageHost& host, const QString& name, const QString& caption) : m_host(host), m_caption(caption)
{
    setObjectName(name);
}

void MainPage::setViewStatus(const QString& text)
{
    m_viewStatus = text;
    m_host.setStatusText(text);
}

void MainPage::clearViewStatus()
{
    if (!m_viewStatus.isEmpty() && m_host.statusText() == m_viewStatus)
        m_host.setStatusText(QString());
    m_viewStatus.clear();
}

void MainPage::setPageNote(const QString& text)
{
    if (text.isEmpty()) {
        watchActs(false);
        if (!m_note.isEmpty() && isVisible() && m_host.statusText() == m_note)
            m_host.setStatusText(QString());
        m_note.clear();
        return;
    }
    m_note = text;
    if (isVisible())
        sayPageNote();
}

void MainPage::sayPageNote()
{
    if (m_note.isEmpty())
        return;
    m_host.setStatusText(m_note);
    watchActs(true);
}

void MainPage::pageActedOn()
{
    watchActs(false);
    const QString note = std::exchange(m_note, QString());
    // Before the control handles the act: what it says then comes after.
    if (m_host.statusText() == note)
        m_host.setStatusText(m_hint);
}

void MainPage::watchActs(bool watch)
{
    if (watch == m_watching)
        return;
    if (!m_actWatcher)
        m_actWatcher = new ActWatcher(this, [this] { pageActedOn(); });
    m_watching = watch;
    // Every event of the program passes the watcher, so it watches only while a note is on show.
    if (watch)
        qApp->installEventFilter(m_actWatcher);
    else
        qApp->removeEventFilter(m_actWatcher);
}

void MainPage::showHint(const QString& hint)
{
    m_hint = hint;
    m_host.setStatusText(noteStands() ? m_note : hint);
}

void MainPage::endHint()
{
    m_hint.clear();
    m_host.setStatusText(noteStands() ? m_note : QString());
}

void MainPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Minimising hides the window too, but leaves the page on show.
    if (event->spontaneous())
        return;
    clearViewStatus();
    m_hint.clear();
    if (!m_note.isEmpty()) {
        watchActs(false);
        if (m_host.statusText() == m_note)
            m_host.setStatusText(QString());
    }
}

void MainPage::historyChanged(bool current)
{
    const bool startUpLoad = state().StartingUp != 0;
    if (!current && (refreshWhenShown() || !m_built || (startUpLoad && startUpRefreshWhenShown()))) {
        m_stale = true;
        m_keepStatus = !refreshWhenShown();
        return;
    }
    ensureBuilt();
    m_stale = false;
    m_keepStatus = false;
    historyReloaded();
}

void MainPage::ensureFresh()
{
    ensureBuilt();
    if (!m_stale)
        return;
    m_stale = false;
    if (!std::exchange(m_keepStatus, false)) {
        historyReloaded();
        return;
    }
    // Done at start-up, this refresh's status texts would have been replaced by the window's own at once.
    const QString shown = m_host.statusText();
    historyReloaded();
    m_host.setStatusText(shown);
}

void MainPage::ensureBuilt()
{
    if (m_built)
        return;
    m_built = true;
    buildContent();
    // The window gave its hint duration to the controls that existed when it started.
    for (QWidget* w : findChildren<QWidget*>())
        w->setToolTipDuration(MainWindowHintMs);
    if (isVisible()) {
        // Made while on show: what is new is shown with the page.
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!child->isWindow() && !child->testAttribute(Qt::WA_WState_ExplicitShowHide))
                child->show();
        }
    }
    emit contentMade();
}

void MainPage::showEvent(QShowEvent* event)
{
    const bool making = !m_built;
    if (making && refreshNeedsSizes()) {
        ensureBuilt();
        if (layout())
            layout()->activate();
    }
    ensureFresh();
    // Controls made now are laid out with what the refresh put in them, before the page is painted and before
    // the mouse is found over one of them.
    if (making && layout())
        layout()->activate();
    QWidget::showEvent(event);
    // After the refresh, whose own texts would replace it.
    if (!event->spontaneous())
        sayPageNote();
}
