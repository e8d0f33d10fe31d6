#pragma once

#include "stats/blueZone.h"

#include <QWidget>

class ChartView;

// An enlarged copy of one blue chart of the tab 捕蓝特区, owned by the main window: it stays in front of it,
// has no taskbar entry of its own, hides when closed and is freed with the main window.
class TbigBlueFrm : public QWidget
{
    Q_OBJECT
public:
    explicit TbigBlueFrm(QWidget* owner);

    // Caption and chart title, Series1 (with value marks when marks is set) and Series2.
    void showChart(const EnlargedBlueChart& chart, bool marks);

private:
    ChartView* CT_1 = nullptr;
};
