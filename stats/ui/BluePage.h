#pragma once

#include "core/ui/MainPage.h"

class AlignedPanel;
class ClickLabel;
class OmissionDetailOpener;
class ExtStringGrid;
class QCheckBox;
class QComboBox;
class QTabWidget;

// The page 捕蓝特区: the range, and the sheets 分析数据, 蓝球图表 (the chart panels, sized by the window) and
// 蓝球分布 with the blue distribution grid.
class BluePage : public MainPage
{
    Q_OBJECT
public:
    explicit BluePage(PageHost& host);

    void applySettings(const MainSettings& settings) override;
    void collectSettings(MainSettings& settings) const override;
    void startUp() override;
    void windowShown() override;
    void windowResized(const QSize& frame) override;
    void historyReloaded() override;

    // Where the grid's double click opens the omission history of a ball; none until it is given.
    void setOmissionDetailOpener(OmissionDetailOpener* opener) { m_omissionDetail = opener; }

public slots:
    void CB_BlueStartChange();
    void FillBlueDistributionGrid();
    void MarkBlueGridCell(int Flag, int Number, int Row);
    void CB_FB_BlueChange();
    void PN_BlueFB_Color1Click();
    void PN_BlueFB_Color2Click();
    void BlueGridCellClick(int ACol, int ARow);
    void ck_fb_blueYLZClick();
    void ESG_BlueKeyDown(QKeyEvent* event);
    void ESG_BlueMouseEnter();
    void ESG_BlueMouseLeave();

private:
    // The selection row marked again from the picked blues.
    void markSelectionRow();

    OmissionDetailOpener* m_omissionDetail = nullptr;

    QComboBox* CB_BlueStart = nullptr;
    QComboBox* CB_BlueEnd = nullptr;
    QTabWidget* PageCtrl_blue = nullptr;
    ExtStringGrid* ESG_Blue = nullptr;
    AlignedPanel* PN_BlueClient = nullptr;
    AlignedPanel* PN_BlueClientLeft = nullptr;
    AlignedPanel* PN_BlueK = nullptr;
    AlignedPanel* PN_BluePrime = nullptr;
    AlignedPanel* PN_BlueRightTop = nullptr;
    AlignedPanel* PN_BlueRightTopTop = nullptr;
    AlignedPanel* PN_BlueRightBottom = nullptr;
    QComboBox* CB_FB_Blue = nullptr;
    QCheckBox* ck_fb_blueYLZ = nullptr;
    ClickLabel* PN_BlueFB_Color1 = nullptr;
    ClickLabel* PN_BlueFB_Color2 = nullptr;
    ExtStringGrid* BlueGrid = nullptr;
};
