#pragma once

#include "core/ui/ClickLabel.h"
#include "platform/VclColor.h"

// One picking panel of a red or blue number. Its font colour is its picked state (red or blue = picked),
// so colours are kept as the window library's colour integers; the system colours clWindowText and clBtnFace
// are drawn in the colours of the running desktop.
class BallPanel : public ClickLabel
{
    Q_OBJECT
public:
    // tag 1: a red number, 2: a blue number.
    BallPanel(int number, int tag, QWidget* parent);

    int number() const { return m_number; }

    int fontColor() const { return m_fontColor; }
    void setFontColor(int color);
    bool isBold() const { return font().bold(); }
    void setBold(bool bold);
    int fontSize() const { return font().pointSize(); }
    void setFontSize(int points);
    int backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(int color);

private:
    void applyColors();

    int m_number;
    int m_fontColor = VclColor::clWindowText;
    int m_backgroundColor = VclColor::clBtnFace;
};
