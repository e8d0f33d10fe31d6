#include "core/ui/PanelStatusBar.h"

#include <QEvent>
#include <QLabel>
#include <QResizeEvent>

PanelStatusBar::PanelStatusBar(QWidget* parent, int panels) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    for (int i = 0; i < panels; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("Panel%1").arg(i));
        label->setMinimumWidth(0);
        label->setTextFormat(Qt::PlainText);
        addWidget(label, i == 0 ? 1 : 0);
        m_panels.push_back(label);
    }
    m_held.resize(m_panels.size());
}

QString PanelStatusBar::panelText(int panel) const
{
    return m_panels.at(panel)->text();
}

void PanelStatusBar::setPanelText(int panel, const QString& text)
{
    QLabel* label = m_panels.at(panel);
    label->setText(text);
    const Held& held = m_held.at(std::size_t(panel));
    if (!held.held)
        return;
    // The layout would give the new text another size (other heights, or a width of its own beyond the
    // panel's): let it. A held label's own hints are bounded by its held size, so a free twin measures.
    const auto [hint, minimum] = freeHints(panel);
    const int room = label->width();
    if (hint.height() != held.hint.height() || minimum.height() != held.minimum.height()) {
        // The bar's height follows its texts: the windows around are laid out again.
        releaseBar();
        release(panel);
    } else if ((minimum.width() > room || held.minimum.width() >= room) && !alone(panel)) {
        // Only the panels share the bar's width afresh; the bar keeps its size, so nothing around it moves.
        release(panel);
    }
}

void PanelStatusBar::holdPanelSizes()
{
    if (m_holding)
        return;
    m_holding = true;
    m_probe = new QLabel(this);
    m_probe->setTextFormat(Qt::PlainText);
    m_probe->setAttribute(Qt::WA_DontShowOnScreen);
    m_probe->hide();
    if (parentWidget())
        parentWidget()->installEventFilter(this);
    holdShownPanels();
}

// A widget of fixed size tells no layout about a new text, so the windows around stay as they are.
void PanelStatusBar::hold(int panel, const QSize& size)
{
    QLabel* label = m_panels.at(std::size_t(panel));
    Held& held = m_held.at(std::size_t(panel));
    std::tie(held.hint, held.minimum) = freeHints(panel);
    held.held = true;
    label->setFixedSize(size);
}

std::pair<QSize, QSize> PanelStatusBar::freeHints(int panel) const
{
    const QLabel* label = m_panels.at(std::size_t(panel));
    m_probe->setFont(label->font());
    m_probe->setAlignment(label->alignment());
    m_probe->setMargin(label->margin());
    m_probe->setIndent(label->indent());
    m_probe->setWordWrap(label->wordWrap());
    m_probe->setText(label->text());
    return {m_probe->sizeHint(), m_probe->minimumSizeHint()};
}

void PanelStatusBar::release(int panel)
{
    QLabel* label = m_panels.at(std::size_t(panel));
    m_held.at(std::size_t(panel)).held = false;
    label->setMinimumSize(0, 0);
    label->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

bool PanelStatusBar::alone(int panel) const
{
    // The only panel shown in a held bar has the bar's whole width whatever its text: there is nothing to share.
    if (!m_barHeld)
        return false;
    for (std::size_t i = 0; i < m_panels.size(); ++i) {
        if (int(i) != panel && m_panels[i]->isVisibleTo(this))
            return false;
    }
    return true;
}

void PanelStatusBar::releaseBar()
{
    if (!m_barHeld)
        return;
    m_barHeld = false;
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

// Held at the size the layout gives the panel once the bar is on screen; the bar too, at the size its parent's
// layout gave it.
void PanelStatusBar::holdShownPanels()
{
    if (!m_holding || !isVisible())
        return;
    // A bar whose height is not yet the one its texts ask for waits for its parent's layout to give it that.
    if (!m_barHeld && !size().isEmpty() && size().height() == sizeHint().height()) {
        m_barHeld = true;
        setFixedSize(size());
    }
    for (std::size_t i = 0; i < m_panels.size(); ++i) {
        if (!m_held[i].held && m_panels[i]->isVisibleTo(this))
            hold(int(i), m_panels[i]->size());
    }
}

bool PanelStatusBar::event(QEvent* event)
{
    const bool done = QStatusBar::event(event);
    // The bar's own layout has placed the panels by now, at the height of its tallest text.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)
        holdShownPanels();
    return done;
}

bool PanelStatusBar::eventFilter(QObject* watched, QEvent* event)
{
    // A parent of another size gives the bar another size.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        const auto* resize = static_cast<QResizeEvent*>(event);
        if (resize->size() != resize->oldSize()) {
            releaseBar();
            for (std::size_t i = 0; i < m_panels.size(); ++i) {
                if (m_held[i].held)
                    release(int(i));
            }
        }
    }
    return QStatusBar::eventFilter(watched, event);
}

void PanelStatusBar::resizeEvent(QResizeEvent* event)
{
    // A bar of another size shares its width out afresh.
    if (m_holding && event->size() != event->oldSize()) {
        for (std::size_t i = 0; i < m_panels.size(); ++i) {
            if (m_held[i].held)
                release(int(i));
        }
    }
    QStatusBar::resizeEvent(event);
}
