#pragma once

#include "betting/check/prizeCheck.h"
#include "core/DrawHistory.h"

#include <QDialog>

#include <array>
#include <memory>

class BetFilterPage;
class ClickLabel;
class QComboBox;
class QLabel;
class QPushButton;

// Tavrin—投注列表对奖: which bets of the list win which prize level against a stored draw. The main window
// takes no input while it is open. It keeps the history it was opened with, so that its period list and the
// draws it shows stay paired whatever is reloaded meanwhile.
class TchkFrm : public QDialog
{
    Q_OBJECT
public:
    TchkFrm(BetFilterPage& page, QWidget* owner);

public slots:
    void ComboBox1Change();
    void BitBtn1Click();
    void LB_1Click(int level);

private:
    void FormCreate();

    BetFilterPage& m_page;
    std::shared_ptr<const DrawHistoryData> m_history;
    PrizeDraw m_draw;
    PrizeCheckResult m_result;
    QComboBox* ComboBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QLabel* LB_Red = nullptr;
    QLabel* LB_Blue = nullptr;
    std::array<ClickLabel*, PrizeLevelCount + 1> LevelLabels{}; // [1..6]: LB_1 … LB_6
    QLabel* Label6 = nullptr;
};
