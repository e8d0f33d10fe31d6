#pragma once

#include "core/mainSettings.h"
#include "core/ui/MainPage.h"
#include "stats/blueZone.h"

#include <QPointer>

#include <array>
#include <optional>
#include <vector>

class AlignedPanel;
class ChartView;
class QPlainTextEdit;
class TbigBlueFrm;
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
    // The enlarged chart window opened last; null before the first.
    TbigBlueFrm* bigBlueFrm() const;

public slots:
    void CB_BlueStartChange();
    void CB_BlueRChange();
    void CK_BlueValueClick();
    void Label54Click(int Tag);
    void CT_BlueKLineDblClick();
    void CT_blueYLLineDblClick();
    void CT_BlueR4LineDblClick();
    void CT_BlueA4LineDblClick();
    void CT_BluePrimeLineDblClick();
    void CT_BlueBSLineDblClick();
    void CT_BlueOELineDblClick();
    void FillBlueDistributionGrid();
    void MarkBlueGridCell(int Flag, int Number, int Row);
    void CB_FB_BlueChange();
    void PN_BlueFB_Color1Click();
    void PN_BlueFB_Color2Click();
    void BlueGridCellClick(int ACol, int ARow);
    void BlueGridDblClick();
    void ck_fb_blueYLZClick();
    void ESG_BlueKeyDown(QKeyEvent* event);
    void ESG_BlueMouseEnter();
    void ESG_BlueMouseLeave();

protected:
    void buildContent() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refill();
    // The selection row marked again from the picked blues.
    void markSelectionRow();
    // The double click of every chart: one more enlarged window with a copy of that chart.
    void openEnlargedChart(int chart);

    // Blue sums up to each draw, built once per history for the table's long-run means.
    std::vector<long long> m_prefixSums;
    QPointer<TbigBlueFrm> m_bigBlueFrm;

    OmissionDetailOpener* m_omissionDetail = nullptr;
    // The hooks the shell called before the controls were made.
    enum class WindowHook { None, Shown, Resized };
    std::optional<MainSettings> m_settings;
    bool m_startedUp = false;
    WindowHook m_windowHook = WindowHook::None;
    QSize m_frame;
    bool m_windowHooksWaiting = false;
    // The window was shown while the charts' sheet was hidden: its proportions wait for the sheet's first size.
    bool m_shownLayoutWaiting = false;

    QComboBox* CB_BlueStart = nullptr;
    QComboBox* CB_BlueEnd = nullptr;
    QCheckBox* CK_BlueValue = nullptr;
    QComboBox* CB_BlueR = nullptr;
    QPlainTextEdit* MEMO_BlueHint = nullptr;
    std::array<ChartView*, BlueChartCount> m_charts{}; // by BlueChart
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
