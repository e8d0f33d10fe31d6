#pragma once

#include "core/ui/MainPage.h"

class ExtStringGrid;
class QComboBox;
class QLabel;

// The page 号码伴随: how often every pair of reds was drawn together over a range, and the companions of one
// number sorted by that count.
class FollowPage : public MainPage
{
    Q_OBJECT
public:
    explicit FollowPage(PageHost& host);

    void windowShown() override;
    void windowKeyDown(QKeyEvent* event) override;
    void historyReloaded() override;

public slots:
    void CB_FollowStartChange();
    void Label42Click(int Tag);
    void ESG_FollowCellClick(int ACol, int ARow);
    void ESG_FollowKeyDown(QKeyEvent* event);
    void ESG_FollowSortKeyDown(QKeyEvent* event);
    void ESG_FollowMouseEnter();
    void ESG_FollowMouseLeave();
    // Keys that reach the window itself: Ctrl+C and Ctrl+S of the companionship matrix.
    void FormKeyDown(QKeyEvent* event);

protected:
    bool refreshWhenShown() const override { return true; }
    void buildContent() override;

private:
    void exportFollowMatrix();

    QComboBox* CB_FollowStart = nullptr;
    QComboBox* CB_FollowEnd = nullptr;
    ExtStringGrid* ESG_Follow = nullptr;
    ExtStringGrid* ESG_FollowSort = nullptr;
    QLabel* Label13 = nullptr;
    bool m_windowShown = false; // the window was shown before the grids were made
};
