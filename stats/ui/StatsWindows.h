#pragma once

#include "analysis/ui/ReportWindowOpener.h"
#include "core/ui/StatsWindowOpener.h"

#include <QDate>
#include <QObject>
#include <QPointer>

#include <functional>

class PageHost;
class TautoFrm;
class TNextTermFrm;
class TshowNextTermFrm;
class TwebFrm;

// Opens the statistics windows of the menu 下期统计(&N), of the draw panel's ball pictures and of the bet page,
// and the report windows of the linkage tab: each command a new window owned by the main window.
class StatsWindows : public QObject, public StatsWindowOpener, public ReportWindowOpener
{
    Q_OBJECT
public:
    explicit StatsWindows(PageHost& host, QObject* parent = nullptr);

    void Btn_autoSelectNoClick() override;
    QStringList statsMenuItems() const override;
    void openStatsWindow(const QString& menuItem) override;
    void showReport(const QString& caption, const QString& html) override;

    // A red (position 1 … 6) or the blue (7) of the shown draw: its next-term window, or the no-draw warning.
    void RballClick(int position);
    // A new next-term window for the number, ending at the shown draw.
    void ShowNextTermStats(int Number, int Kind);
    // The next-term reports from a start period (a period not stored: the first stored one at or after it).
    void Menu_NextTermAllClick();
    void Menu_NextTermYearClick();
    void NextTermLastN(int N);

    // The year of 全年; tests set their own clock.
    void setToday(std::function<QDate()> today) { m_today = std::move(today); }

    // The windows opened last, while they exist.
    TautoFrm* autoFrm() const;
    TNextTermFrm* nextTermFrm() const;
    TshowNextTermFrm* reportFrm() const;
    TwebFrm* webFrm() const;

private:
    bool warnWithoutShownDraw(int shownNumber);
    void showNextTermReport(const QString& caption, int startIndex);

    PageHost& m_host;
    std::function<QDate()> m_today;
    QPointer<TautoFrm> m_autoFrm;
    QPointer<TNextTermFrm> m_nextTermFrm;
    QPointer<TshowNextTermFrm> m_reportFrm;
    QPointer<TwebFrm> m_webFrm;
};
