/*
 * Turns the panel's two colour integers into its palette: text colour and background are stored as
 * integers, and the two system colours are taken from the application palette so that they follow
 * the desktop.
 */
#include "core/ui/BallPanel.h"

#include <QApplication>

namespace {

QColor systemOrVcl(int color, QPalette::ColorRole systemRole)
{
    // For the background, clBtnFace is looked up under the palette's Button role (see
    // applyColors), not under Window.
    if (color == VclColor::clWindowText || color == VclColor::clBtnFace)
        return QApplication::palette().color(systemRole);
    return VclColor::toQColor(color);
}

} // namespace

BallPanel::BallPanel(int number, int tag, QWidget* parent)
    : ClickLabel(QString::number(number), parent), m_number(number)
{
    setTag(tag);
    setAlignment(Qt::AlignCenter);
    setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    setLineWidth(1);
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setBold(false);
    f.setPointSize(8);
    setFont(f);
    // Applying the colours here means a new panel already shows the default system colours before
    // any setter is called.
    applyColors();
}

void BallPanel::setFontColor(int color)
{
    m_fontColor = color;
    applyColors();
}

void BallPanel::setBold(bool bold)
{
    QFont f = font();
    f.setBold(bold);
    setFont(f);
}

void BallPanel::setFontSize(int points)
{
    QFont f = font();
    f.setPointSize(points);
    setFont(f);
}

void BallPanel::setBackgroundColor(int color)
{
    m_backgroundColor = color;
    applyColors();
}

void BallPanel::applyColors()
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, systemOrVcl(m_fontColor, QPalette::WindowText));
    p.setColor(QPalette::Window, systemOrVcl(m_backgroundColor, QPalette::Button));
    setPalette(p);
}
