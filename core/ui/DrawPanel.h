#pragma once

#include "core/ui/DrawEditorHost.h"
#include "core/ui/MainPage.h"

#include <QGroupBox>

#include <array>

class ClickLabel;
class StatsWindowOpener;
class QLabel;
class QListWidget;
class QToolButton;

// The panel 开奖号码: the draw shown, the commands on the draw table and the period list. It sits on the
// first page of the main window and is the host of the draw entry and import/export windows.
class DrawPanel : public QGroupBox, private DrawEditorHost
{
    Q_OBJECT
public:
    DrawPanel(PageHost& host, QWidget* parent);

    // The menu items of the draw commands.
    QList<PageMenuCommand> menuCommands();
    // Fills the period list from the new history and shows the latest draw.
    void historyReloaded();
    // The ball pictures open the next-term statistics through it; without it they do nothing.
    void setStatsWindowOpener(StatsWindowOpener* opener) { m_statsWindows = opener; }

public slots:
    void TermListDblClick();
    void Btn_UpdateClick();
    void Btn_InsertClick();
    void Btn_ReClick();
    void Btn_DelClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void Btn_OnLineClick();
    // Rball1Click … Rball6Click (position 1 … 6) and BBallClick (7): the commands of the menu items 红1 … 红6
    // and 蓝球 of 下期统计(&N).
    void RballClick(int position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Scrolls the period list to its current period once the list has a size to scroll in.
    void scrollToCurrentPeriod();

    // DrawEditorHost
    QWidget* ownerWindow() override;
    QString programFolder() const override;
    DrawStore& drawStore() override;
    DialogService& dialogs() override;
    QStringList periodLines() const override;
    QStringList selectedPeriods() const override;
    void reloadDrawHistory() override;
    void setStatusText(const QString& text) override;
    void endProgram() override;

    PageHost& m_host;
    QLabel* LB_termNo = nullptr;
    std::array<ClickLabel*, 7> Rball{}; // [1..6]
    ClickLabel* BBall = nullptr;
    QToolButton* Btn_Insert = nullptr;
    QToolButton* Btn_Re = nullptr;
    QToolButton* Btn_Del = nullptr;
    QToolButton* Btn_Update = nullptr;
    QToolButton* BitBtn1 = nullptr;
    QToolButton* BitBtn2 = nullptr;
    QToolButton* Btn_OnLine = nullptr;
    QListWidget* TermList = nullptr;
    StatsWindowOpener* m_statsWindows = nullptr;
    bool m_scrollPending = false;
};
