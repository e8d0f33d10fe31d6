#include "platform/VclColor.h"

#include <QColor>
#include <array>

namespace VclColor {

namespace {

// The usual Windows scheme, by system colour index.
constexpr std::array<QRgb, 25> SystemColors{{
    qRgb(200, 200, 200), // clScrollBar
    qRgb(58, 110, 165),  // clBackground
    qRgb(153, 180, 209), // clActiveCaption
    qRgb(191, 205, 219), // clInactiveCaption
    qRgb(240, 240, 240), // clMenu
    qRgb(255, 255, 255), // clWindow
    qRgb(100, 100, 100), // clWindowFrame
    qRgb(0, 0, 0),       // clMenuText
    qRgb(0, 0, 0),       // clWindowText
    qRgb(0, 0, 0),       // clCaptionText
    qRgb(180, 180, 180), // clActiveBorder
    qRgb(244, 247, 252), // clInactiveBorder
    qRgb(171, 171, 171), // clAppWorkSpace
    qRgb(51, 153, 255),  // clHighlight
    qRgb(255, 255, 255), // clHighlightText
    qRgb(240, 240, 240), // clBtnFace
    qRgb(160, 160, 160), // clBtnShadow
    qRgb(109, 109, 109), // clGrayText
    qRgb(0, 0, 0),       // clBtnText
    qRgb(67, 78, 84),    // clInactiveCaptionText
    qRgb(255, 255, 255), // clBtnHighlight
    qRgb(105, 105, 105), // cl3DDkShadow
    qRgb(227, 227, 227), // cl3DLight
    qRgb(0, 0, 0),       // clInfoText
    qRgb(255, 255, 225), // clInfoBk
}};

} // namespace

QColor toQColor(int color)
{
    if (color == clNone)
        return QColor(Qt::transparent);
    if (color == clDefault)
        return QColor(Qt::white);
    const auto bits = quint32(color);
    if (bits & 0x80000000u) {
        const quint32 index = bits & 0xFFu;
        return index < SystemColors.size() ? QColor(SystemColors[index]) : QColor(Qt::black);
    }
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

int fromQColor(const QColor& color)
{
    if (!color.isValid())
        return clNone;
    const QRgb rgb = color.rgb();
    return qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16);
}

} // namespace VclColor
