#pragma once

#include "core/MainState.h"
#include "core/ui/MainPage.h"

#include <array>

class BallPanel;
class DrawPanel;
class PanelStatusBar;
class QComboBox;
class QFrame;
class QGroupBox;
class QPushButton;
class QTabWidget;

// The page 投注过滤: the picking panels of the reds and blues, the cast panel, the bet list, the filter panel
// with its condition pages, and the panel 开奖号码.
class BetFilterPage : public MainPage
{
    Q_OBJECT
public:
    explicit BetFilterPage(PageHost& host);

    QList<PageMenuCommand> menuCommands() override;
    void startUp() override;
    void moveToSmallScreenPage(QWidget* extraPage) override;
    void historyReloaded() override;

public slots:
    void BuildPasteMenus();
    void ArrangeRedBallPanels(int Layout);
    void BallPanelClick(BallPanel* panel);

private:
    void buildBetPanels();
    void createSchemeSelectors();
    void createBallPanels();
    // The panels show the picked numbers of the shared state.
    void showPicks();
    void fillSchemeSelectors(MainState::SchemeKind kind, int used, bool found);
    void fillExpressionLists(int used);
    void fillMatrixLists(bool found);
    void fillAreaLists(bool found);
    // The row and column lists of matrix condition k (1..3) for the scheme now named in its scheme list:
    // "--" and the scheme's rows with row "1" chosen, "--" and its columns with "--" chosen.
    void fillMatrixConditionLists(int k);
    QComboBox* combo(const QString& name) const;

    QGroupBox* GB_RedBalls = nullptr;
    QGroupBox* GB_BlueBalls = nullptr;
    QFrame* Panel24 = nullptr;
    QPushButton* Btn_Master = nullptr;
    QFrame* Panel16 = nullptr;
    PanelStatusBar* StatusBar2 = nullptr;
    QFrame* PN_Filter = nullptr;
    QTabWidget* PageCtrl_Filter = nullptr;
    DrawPanel* PN_Draw = nullptr;
    std::array<BallPanel*, 34> RedBallPanels{};  // [1..33]
    std::array<BallPanel*, 17> BlueBallPanels{}; // [1..16]
};
