#pragma once

#include "betting/cast/picks.h"

#include <QObject>

#include <array>

class BallPanel;
class BetFilterPage;
class PageHost;
class QGridLayout;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// The number picking of the bet page: the red and blue picking panels with their quick picks, the memos of
// the picks, the count and cost line, the layouts of the red panels and the selection file. Its controls are
// children of the page; the picks themselves live in the shared state.
class PicksPanel : public QObject
{
    Q_OBJECT
public:
    // Makes the two picking groups; buildControls makes the rest.
    PicksPanel(PageHost& host, BetFilterPage& page);

    void buildControls();
    // The picking groups over the memos, the file buttons and the count line, as the page places them.
    QGridLayout* makeLayout();
    // The number panels, made when the installation is usable.
    void createBallPanels();
    Picks picks() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // After every recount: whether the picks make at least one bet.
    void selectionCounted(bool castable);

public slots:
    void ArrangeRedBallPanels(int Layout);
    void BallPanelClick(BallPanel* panel);
    void RecountSelection();
    void N7x51Click(int tag);
    void PN_SR_OClick();
    void PN_SR_EClick();
    void PN_SR_PClick();
    void PN_SR_NPClick();
    void PN_SR_AllClick();
    void PN_SR_REClick();
    void PN_SB_OClick();
    void PN_SB_EClick();
    void PN_SB_PClick();
    void PN_SB_NPClick();
    void PN_SB_AllClick();
    void PN_SB_REClick();
    void Menu_SelectedBallSaveClick();
    void Menu_SelectedBallLoadClick();

private:
    void createQuickPickPanels();
    void quickPick(BallColour colour, QuickPick kind);
    void showQuickPickToggles();
    void setPicks(const Picks& picks);
    // Enter in a memo; true when it took the key.
    bool memoEnter(QPlainTextEdit* memo, BallColour colour);

    PageHost& m_host;
    BetFilterPage& m_page;
    QGroupBox* GB_RedBalls = nullptr;
    QGroupBox* GB_BlueBalls = nullptr;
    std::array<BallPanel*, 34> RedBallPanels{};        // [1..33]
    std::array<BallPanel*, 17> BlueBallPanels{};       // [1..16]
    std::array<BallPanel*, 12> QuickPickPanelsShown{}; // in the order of QuickPickPanels
    QuickPickToggles Toggles;
    QLabel* PN_info = nullptr;
    QPlainTextEdit* Memo_SelectRed = nullptr;
    QPlainTextEdit* Memo_SelectBlue = nullptr;
    QPushButton* Btn_SaveSelectedBall = nullptr;
    QPushButton* Btn_LoadSelectedBall = nullptr;
    QMenu* PM_RedBall = nullptr;
};
