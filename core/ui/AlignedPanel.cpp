/*
 * Gives a frame a size hint made from a set width or height, falling back to the frame's own hint
 * in a direction with no preference; the zero minimum hint lets a layout shrink it below that
 * preference.
 */
#include "core/ui/AlignedPanel.h"

AlignedPanel::AlignedPanel(QWidget* parent) : QFrame(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void AlignedPanel::setPreferredWidth(int width)
{
    m_width = qMax(0, width);
    // A set width keeps Preferred, so the layout stays near that width; a width of 0 switches to
    // Expanding, so the panel takes spare room instead.
    setSizePolicy(m_width > 0 ? QSizePolicy::Preferred : QSizePolicy::Expanding, sizePolicy().verticalPolicy());
    updateGeometry();
}

void AlignedPanel::setPreferredHeight(int height)
{
    m_height = qMax(0, height);
    setSizePolicy(sizePolicy().horizontalPolicy(), m_height > 0 ? QSizePolicy::Preferred : QSizePolicy::Expanding);
    updateGeometry();
}

QSize AlignedPanel::sizeHint() const
{
    const QSize inner = QFrame::sizeHint();
    return QSize(m_width > 0 ? m_width : inner.width(), m_height > 0 ? m_height : inner.height());
}

QSize AlignedPanel::minimumSizeHint() const
{
    return QSize(0, 0);
}
