#pragma once

#include <QString>

class QColor;

// Colours as the window library stores them: integers 0x00BBGGRR, written as a colour name (clWhite)
// where the colour has one, else "$" and eight hex digits. System colours are 0x80000000 | index.
namespace VclColor {

constexpr int clBlack = 0x000000;
constexpr int clMaroon = 0x000080;
constexpr int clGreen = 0x008000;
constexpr int clOlive = 0x008080;
constexpr int clNavy = 0x800000;
constexpr int clPurple = 0x800080;
constexpr int clTeal = 0x808000;
constexpr int clGray = 0x808080;
constexpr int clSilver = 0xC0C0C0;
constexpr int clRed = 0x0000FF;
constexpr int clLime = 0x00FF00;
constexpr int clYellow = 0x00FFFF;
constexpr int clBlue = 0xFF0000;
constexpr int clFuchsia = 0xFF00FF;
constexpr int clAqua = 0xFFFF00;
constexpr int clWhite = 0xFFFFFF;
constexpr int clMoneyGreen = 0xC0DCC0;
constexpr int clSkyBlue = 0xF0CAA6;
constexpr int clCream = 0xF0FBFF;
constexpr int clMedGray = 0xA4A0A0;

constexpr int SystemColorFlag = int(0x80000000u);
constexpr int clScrollBar = SystemColorFlag | 0;
constexpr int clBackground = SystemColorFlag | 1;
constexpr int clActiveCaption = SystemColorFlag | 2;
constexpr int clInactiveCaption = SystemColorFlag | 3;
constexpr int clMenu = SystemColorFlag | 4;
constexpr int clWindow = SystemColorFlag | 5;
constexpr int clWindowFrame = SystemColorFlag | 6;
constexpr int clMenuText = SystemColorFlag | 7;
constexpr int clWindowText = SystemColorFlag | 8;
constexpr int clCaptionText = SystemColorFlag | 9;
constexpr int clActiveBorder = SystemColorFlag | 10;
constexpr int clInactiveBorder = SystemColorFlag | 11;
constexpr int clAppWorkSpace = SystemColorFlag | 12;
constexpr int clHighlight = SystemColorFlag | 13;
constexpr int clHighlightText = SystemColorFlag | 14;
constexpr int clBtnFace = SystemColorFlag | 15;
constexpr int clBtnShadow = SystemColorFlag | 16;
constexpr int clGrayText = SystemColorFlag | 17;
constexpr int clBtnText = SystemColorFlag | 18;
constexpr int clInactiveCaptionText = SystemColorFlag | 19;
constexpr int clBtnHighlight = SystemColorFlag | 20;
constexpr int cl3DDkShadow = SystemColorFlag | 21;
constexpr int cl3DLight = SystemColorFlag | 22;
constexpr int clInfoText = SystemColorFlag | 23;
constexpr int clInfoBk = SystemColorFlag | 24;

constexpr int clNone = 0x1FFFFFFF;
constexpr int clDefault = 0x20000000;

// Accepts a colour name (any ASCII case), "$" hex or a decimal/0x integer. False for anything else.
bool fromText(const QString& text, int& color);
QString toText(int color);

// Built in platform_ui (include <QColor> to call them). System colours, clNone and clDefault map to fixed
// colours of the usual Windows scheme, never to the palette, so a grid looks the same under every style:
// clWindow and clDefault white, clWindowText black, clBtnFace light grey, clInfoBk light yellow, clNone
// transparent. Other colours use their low three bytes as red, green and blue.
QColor toQColor(int color);
// An invalid QColor gives clNone.
int fromQColor(const QColor& color);

} // namespace VclColor
