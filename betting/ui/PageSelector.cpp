#include "betting/ui/PageSelector.h"

#include "betting/PageNumberModel.h"

#include <QApplication>
#include <QEvent>
#include <QListView>

PageSelector::PageSelector(QWidget* parent) : QComboBox(parent), m_pages(new PageNumberModel(this))
{
    setModel(m_pages);
    if (auto* list = qobject_cast<QListView*>(view()))
        list->setUniformItemSizes(true);
}

void PageSelector::computeHints() const
{
    if (m_hintsValid)
        return;
    // A combo box of the same looks that holds only the candidates sizes itself as one with every item.
    QComboBox probe;
    probe.setFont(font());
    if (style() != QApplication::style())
        probe.setStyle(style());
    probe.setFrame(hasFrame());
    probe.setIconSize(iconSize());
    probe.setSizeAdjustPolicy(sizeAdjustPolicy());
    probe.setMinimumContentsLength(minimumContentsLength());
    probe.addItems(PageNumberModel::widestCandidates(m_pages->pageCount()));
    m_sizeHint = probe.sizeHint();
    m_minimumSizeHint = probe.minimumSizeHint();
    m_hintsValid = true;
}

QSize PageSelector::sizeHint() const
{
    computeHints();
    return m_sizeHint;
}

QSize PageSelector::minimumSizeHint() const
{
    computeHints();
    return m_minimumSizeHint;
}

void PageSelector::showEvent(QShowEvent* event)
{
    if (!m_shownOnce) {
        m_shownOnce = true;
        m_hintsValid = false;
        updateGeometry();
    }
    QComboBox::showEvent(event);
}

void PageSelector::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_hintsValid = false;
    QComboBox::changeEvent(event);
}
