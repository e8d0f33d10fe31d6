#pragma once

#include "stats/blueZone.h"

#include <QWidget>

#include <memory>
#include <optional>

class ChartView;

// An enlarged copy of one blue chart of the tab 捕蓝特区, owned by the main window: it stays in front of it,
// has no taskbar entry of its own, hides when closed and is freed with the main window. It keeps the range it
// was copied with, also when the tab's range changes, and follows a new history over that range.
class TbigBlueFrm : public QWidget
{
    Q_OBJECT
public:
    explicit TbigBlueFrm(QWidget* owner);

    // Caption and chart title, Series1 (with value marks when marks is set) and Series2.
    void showChart(const EnlargedBlueChart& chart, bool marks);
    // Where the chart shown was copied from.
    void setSource(const EnlargedBlueSource& source) { m_source = source; }
    // A new history: the chart is made again over the source's range now when the window is shown, else when
    // it is next shown.
    void setHistory(std::shared_ptr<const DrawHistoryData> history);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();

    ChartView* CT_1 = nullptr;
    std::optional<EnlargedBlueSource> m_source;
    std::shared_ptr<const DrawHistoryData> m_history; // set once a new history came
    bool m_marks = true;
};
