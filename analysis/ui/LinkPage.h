#pragma once

#include "core/MainState.h"
#include "core/ui/MainPage.h"

#include <optional>

class ExtStringGrid;
class QComboBox;
class QTabWidget;

// The page 号码关联: the two condition kinds, the linkage grid and, below it, the pages of its column groups.
class LinkPage : public MainPage
{
    Q_OBJECT
public:
    explicit LinkPage(PageHost& host);

    void startUp() override;
    void historyReloaded() override;

public slots:
    void InitLinkGrid();
    void CB_LinkBall1Click();
    void ESG_LinkKeyDown(QKeyEvent* event);
    void ESG_LinkMouseEnter();
    void ESG_LinkMouseLeave();

protected:
    bool refreshWhenShown() const override { return true; }
    void buildContent() override;

private:
    void fillExpressionLists(MainState::SchemeKind kind, int used);

    QComboBox* cb_link = nullptr;
    QComboBox* cb_link2 = nullptr;
    QTabWidget* PageCtrl_Link = nullptr;
    ExtStringGrid* ESG_Link = nullptr;
    QComboBox* CB_link_Expression = nullptr;
    std::optional<int> m_expressionsUsed; // the expressions loaded before the lists were made
    bool m_startedUp = false;
};
