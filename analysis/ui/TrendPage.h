#pragma once

#include "core/ui/MainPage.h"

class AlignedPanel;
class QComboBox;

// The page 号码趋势: the ball and attribute choices, the value chart in PN_LineTop and the attribute chart.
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

private:
    AlignedPanel* PN_LineTop = nullptr;
    QComboBox* CB_Line_PointCount = nullptr;
};
