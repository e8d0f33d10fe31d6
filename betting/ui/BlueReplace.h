#pragma once

#include "betting/check/blueReplace.h"

#include <QDialog>

class BetFilterPage;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

// 蓝球替换/增加: one blue of the whole bet list replaced by another, or copies of its bets added with further
// blues. The main window takes no input while it is open.
class TBlueReplaceFrm : public QDialog
{
    Q_OBJECT
public:
    TBlueReplaceFrm(BetFilterPage& page, QWidget* owner);

    // The opener's choices, made before the window is shown.
    void setPresets(const BlueReplacePresets& presets);

public slots:
    void CB_1Change();
    void CB_3Change();
    void RadioButton2Click();
    void BitBtn1Click();

private:
    void FormCreate();
    void finish(const BetList& bets);

    BetFilterPage& m_page;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QComboBox* CB_1 = nullptr;
    QComboBox* CB_2 = nullptr;
    QComboBox* CB_3 = nullptr;
    QListWidget* CheckListBox1 = nullptr;
    QLabel* LB_Rtype1 = nullptr;
    QLabel* LB_Rtype2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
};
