#pragma once

#include <QColor>
#include <QString>

// Colours as the window library stores them: integers 0x00BBGGRR, written as a colour name (clWhite)
// where the colour has one, else "$" and eight hex digits.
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

// Accepts a colour name (any ASCII case), "$" hex or a decimal/0x integer. False for anything else.
bool fromText(const QString& text, int& color);
QString toText(int color);
QColor toQColor(int color);
int fromQColor(const QColor& color);

} // namespace VclColor
