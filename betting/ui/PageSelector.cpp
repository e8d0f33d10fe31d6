/*
 * Sizes a page-number combo box without shaping every item: a hidden probe combo box with the same
 * font, style, frame, icon size and size policies holds only PageNumberModel's widest candidates
 * for the current page count, and its size hints stand in for this one's. Both hints are cached in
 * mutable members on first request; the first show and a font change drop the size hint, and a
 * style change drops both.
 */
#include "betting/ui/PageSelector.h"

#include "betting/list/PageNumberModel.h"

#include <QApplication>
#include <QEvent>
#include <QListView>

PageSelector::PageSelector(QWidget* parent) : QComboBox(parent), m_pages(new PageNumberModel(this))
{
    setModel(m_pages);
    // The cast fails if the view has been replaced by something other than a QListView; then the
    // rows are left as the view lays them out.
    if (auto* list = qobject_cast<QListView*>(view()))
        list->setUniformItemSizes(true);
}

QSize PageSelector::measured(bool minimum) const
{
    // A combo box of the same looks that holds only the candidates sizes itself as one with every item.
    QComboBox probe;
    probe.setFont(font());
    // The probe already uses the application style, so only a style set on this widget itself
    // needs copying.
    if (style() != QApplication::style())
        probe.setStyle(style());
    probe.setFrame(hasFrame());
    probe.setIconSize(iconSize());
    probe.setSizeAdjustPolicy(sizeAdjustPolicy());
    probe.setMinimumContentsLength(minimumContentsLength());
    // The probe's items come from the current page count, so a hint cached while the model had
    // fewer pages stays as it was until one of the events below drops it.
    probe.addItems(PageNumberModel::widestCandidates(m_pages->pageCount()));
    return minimum ? probe.minimumSizeHint() : probe.sizeHint();
}

QSize PageSelector::sizeHint() const
{
    if (!m_sizeHint.isValid())
        m_sizeHint = measured(false);
    return m_sizeHint;
}

QSize PageSelector::minimumSizeHint() const
{
    if (!m_minimumSizeHint.isValid())
        m_minimumSizeHint = measured(true);
    return m_minimumSizeHint;
}

// The measures are dropped when a plain combo box drops them.
void PageSelector::showEvent(QShowEvent* event)
{
    // Only the first show drops the size hint; later shows keep it, and the minimum size hint is
    // never dropped here.
    if (!m_shownOnce) {
        m_shownOnce = true;
        m_sizeHint = QSize();
        updateGeometry();
    }
    QComboBox::showEvent(event);
}

void PageSelector::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange) {
        // A style change can alter frame and arrow widths, so both hints are measured again; a
        // font change drops only the size hint.
        m_sizeHint = QSize();
        m_minimumSizeHint = QSize();
    } else if (event->type() == QEvent::FontChange) {
        m_sizeHint = QSize();
    }
    QComboBox::changeEvent(event);
}
