#pragma once

#include "core/SchemeRecords.h"

#include <QWidget>
#include <array>
#include <vector>

class MatrixPageView;
class PanelStatusBar;
class QCheckBox;
class QComboBox;
class QPushButton;
class QTableWidget;
class QToolButton;
class SchemeHost;

// The matrix distribution viewer: one small matrix per draw of a period range, or per bet of a copy of the
// bet list, and a blank matrix whose clicked numbers can be picked in the main window.
class TShowHLTFrm : public QWidget
{
    Q_OBJECT
public:
    TShowHLTFrm(SchemeHost& host, QWidget* parent);

    // A copy of the schemes of the scheme box, the 1-based one chosen there and the scheme to show.
    void setSchemes(const std::vector<HLTFilter>& schemes, int position, const HLTFilter& scheme);
    // Bet-list mode over a copy of the bets' reds.
    void setBetList(std::vector<std::array<int, 6>> bets);

    std::array<int, 34> SchemeCol{};
    std::array<int, 34> SchemeRow{};
    int SchemeColCount = 0;
    int SchemeRowCount = 0;
    bool BetListMode = false;

public slots:
    void Btn_1Click();
    void CB_SchemeChange(int index);
    void SpeedButton1Click();
    void ExtStringGrid1Click(int row, int col);
    void CheckBox1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void initESGTable();
    void takeScheme(const HLTFilter& scheme);
    void mirrorPicks();
    bool isSelected(int number) const;

    SchemeHost& m_host;
    std::vector<HLTFilter> m_schemes; // entry 0 empty, as in the main window
    std::vector<std::array<int, 6>> m_bets;
    QComboBox* CB_1 = nullptr;
    QComboBox* CB_2 = nullptr;
    QComboBox* CB_Scheme = nullptr;
    QComboBox* CB_3 = nullptr;
    QPushButton* Btn_1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    MatrixPageView* WebBrowSer_1 = nullptr;
    QWidget* PN_SelfClick = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QTableWidget* ExtStringGrid1 = nullptr;
    PanelStatusBar* StatB_1 = nullptr;
    std::array<bool, 34> m_selected{};
};
