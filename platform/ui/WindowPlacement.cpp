/*
 * Keeps top-level windows on their screen's free area as they first appear. ScreenKeeper's filter
 * sees Show, Move and Resize; on the first Show it flags the window as placed and as waiting for
 * its frame, then calls keep from a zero-delay timer. A later Move or Resize that finds the frame
 * known calls keep once more and clears the waiting flag, so moves after that are ignored. keep
 * measures the frame margins, falling back to the last measured ones, and lets keptInside choose
 * the client rectangle before resizing or moving.
 */
#include "platform/ui/WindowPlacement.h"

#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

// Dynamic properties of a watched window: placed once; waiting for the window manager's frame.
constexpr char KeptProperty[] = "tavrinKeptOnScreen";
constexpr char FramePendingProperty[] = "tavrinFramePending";

bool isPlacedWindow(const QWidget* widget)
{
    if (!widget->isWindow())
        return false;
    // Only these four kinds of top-level window are placed.
    switch (widget->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
        return true;
    default:
        return false; // menus, tooltips and the like are placed by Qt itself
    }
}

QMargins frameMargins(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    // While the window manager has not framed a window yet, the frame and client rectangles match,
    // so every margin is zero.
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

} // namespace

void centreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    // Centring the frame rather than the client keeps the title bar in the middle too; an unframed
    // window centres its client rectangle.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

QRect keptInside(const QRect& client, const QMargins& margins, const QRect& area, const QSize& minimum)
{
    const QSize frameExtra(margins.left() + margins.right(), margins.top() + margins.bottom());
    // The minimum wins over the area: a window whose minimum is larger than the area keeps its
    // minimum, and the max below then pins its frame to area's top left.
    const QSize size = client.size().boundedTo(area.size() - frameExtra).expandedTo(minimum);
    const QSize frame = size + frameExtra;
    // Example: area 0,0 1920x1040, margins 8,31,8,8, client 800x600 at 1900,100 gives a 816x639
    // frame. Left is max(0, min(1892, 1104)) = 1104 and top is max(0, min(69, 401)) = 69, so the
    // client lands at 1112,100.
    const int left = std::max(area.left(), std::min(client.left() - margins.left(), area.right() + 1 - frame.width()));
    const int top = std::max(area.top(), std::min(client.top() - margins.top(), area.bottom() + 1 - frame.height()));
    return {QPoint(left + margins.left(), top + margins.top()), size};
}

bool ScreenKeeper::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize)
        return false;
    auto* window = qobject_cast<QWidget*>(watched);
    if (window == nullptr || !isPlacedWindow(window))
        return false;
    if (type == QEvent::Show) {
        // A window already placed once is not placed again when it is hidden and shown.
        if (window->property(KeptProperty).toBool())
            return false;
        window->setProperty(KeptProperty, true);
        window->setProperty(FramePendingProperty, true);
        // After the window's own placement, which its show handlers may still make.
        QTimer::singleShot(0, window, [this, guarded = QPointer<QWidget>(window)] {
            if (guarded)
                keep(guarded);
        });
    } else if (window->property(FramePendingProperty).toBool() && !frameMargins(window).isNull()) {
        // Clearing the flag here makes this the last automatic placement, so a user's own move is
        // left alone.
        window->setProperty(FramePendingProperty, false);
        keep(window);
    }
    return false;
}

void ScreenKeeper::keep(QWidget* window)
{
    const QScreen* screen = window->screen();
    // Maximized and full-screen windows are left as the window manager sets them.
    if (!screen || !window->isVisible() || window->isMaximized() || window->isFullScreen())
        return;
    QMargins margins = frameMargins(window);
    // Measured margins become the estimate for the next unframed window. A frameless window keeps
    // zero margins instead of borrowing one.
    if (!margins.isNull()) {
        m_lastMargins = margins;
        window->setProperty(FramePendingProperty, false);
    } else if (!window->windowFlags().testFlag(Qt::FramelessWindowHint))
        margins = m_lastMargins;
    const QRect client = window->geometry();
    const QRect kept = keptInside(client, margins, screen->availableGeometry(), window->minimumSize());
    if (kept.size() != client.size())
        window->resize(kept.size());
    // A window's position is its frame's.
    if (kept.topLeft() != client.topLeft())
        window->move(kept.topLeft() - QPoint(margins.left(), margins.top()));
}
