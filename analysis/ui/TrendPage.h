#pragma once

#include "analysis/trend.h"
#include "core/mainSettings.h"
#include "core/ui/MainPage.h"

#include <QSize>

#include <optional>

class AlignedPanel;
class ChartView;
class QCheckBox;
class QComboBox;
class QLabel;
class QScrollBar;
class RadioGroup;

// The page 号码趋势: the ball and attribute choices, the value chart CT_Lines in PN_LineTop, the attribute
// chart CT_LinesA below it and the scroll bar that moves the window of both.
class TrendPage : public MainPage
{
    Q_OBJECT
public:
    explicit TrendPage(PageHost& host);

    void applySettings(const MainSettings& settings) override;
    void collectSettings(MainSettings& settings) const override;
    void windowResized(const QSize& frame) override;
    void historyReloaded() override;

public slots:
    void BuildTrendCharts();
    void DrawTrendAverageLine();
    void RadioG_LinesClick();
    void CB_LinesChange();
    void CB_LineRChange();
    void CB_Line_PointCountChange();
    void ScrollBar1Change();
    void CK_YvalueClick();
    void ck_linesKClick();
    void CB_LineRMouseEnter();
    void CB_LineAMouseEnter();
    void CB_LineRMouseLeave();
    void CB_LineAMouseLeave();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool startUpRefreshWhenShown() const override { return true; }
    void buildContent() override;

private:
    // Given before the controls were made.
    std::optional<MainSettings> m_settings;
    std::optional<QSize> m_frame;

    // Both bottom axes and the scroll bar for the latest draws of the chosen window size.
    void setWindow();
    int windowSize() const;
    int divisor() const;
    int zoneCount() const;

    // The values of the last build, which the average line reads.
    std::vector<Chart::Point> m_values;

    AlignedPanel* PN_LineTop = nullptr;
    QComboBox* CB_Lines = nullptr;
    RadioGroup* RadioG_Lines = nullptr;
    QLabel* LB_LineR = nullptr;
    QComboBox* CB_LineR = nullptr;
    QLabel* LB_lineA = nullptr;
    QComboBox* CB_LineA = nullptr;
    QComboBox* CB_Line_PointCount = nullptr;
    QCheckBox* ck_linesK = nullptr;
    QCheckBox* CK_Yvalue = nullptr;
    QScrollBar* ScrollBar1 = nullptr;
    ChartView* CT_Lines = nullptr;
    ChartView* CT_LinesA = nullptr;
};
