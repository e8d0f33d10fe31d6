#include "core/Constants.h"
#include "core/ui/BallPanel.h"
#include "core/ui/ClickLabel.h"
#include "core/ui/main.h"
#include "core/ui/mainTexts.h"
#include "platform/DialogService.h"
#include "platform/VclColor.h"

#include "platform/ui/ExtStringGrid.h"
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QSignalBlocker>

// The draw history in memory, the period list and period selectors, and the panel 开奖号码.

void TMainFrm::LoadDrawHistory()
{
    std::vector<DrawRecord> draws;
    if (!m_drawStore.all(draws)) {
        // Nothing is replaced: the history and the views keep the last state that was read.
        if (m_creating)
            endProgram(MainTexts::BadDatabase, Tavrin::ProductName);
        else
            m_dialogs->message(this, Tavrin::ProductName, m_drawStore.lastError(), DialogService::Icon::Warning);
        return;
    }

    History = DrawHistoryData::build(draws);
    QStringList lines;
    lines.reserve(History.count());
    for (const DrawRecord& draw : History.DrawHistory)
        lines.append(QString::number(draw[0]));
    TermList->clear();
    TermList->addItems(lines);

    if (History.empty()) {
        // Every view needs at least one draw: the period lists, the distribution grids and the panel of the
        // shown draw are emptied, and the rest waits for the first draw.
        for (QComboBox* list : {CB_glStarTerm, CB_glEndTerm, CB_BlueStart, CB_BlueEnd, CB_FollowStart, CB_FollowEnd,
                                CB_Analysis_Start, CB_Analysis_end}) {
            const QSignalBlocker blocker(list);
            list->clear();
        }
        RedGrid->setRowCount(1);
        BlueGrid->setRowCount(1);
        ShownDraw.fill(0);
        ShownPeriod = 0;
        LB_termNo->setText(MainTexts::TermNoDesign);
        for (int p = 1; p <= 6; ++p)
            Rball[p]->clear();
        BBall->clear();
        return;
    }

    Btn_UpdateClick();
    if (m_ended)
        return;

    FillRedDistributionGrid();
    FillBlueDistributionGrid();
    for (int n = 1; n <= 33; ++n)
        MarkRedGridCell(RedBallPanels[n]->fontColor() == VclColor::clRed ? 1 : 0, n, RedGrid->rowCount() - 5);
    for (int n = 1; n <= 16; ++n)
        MarkBlueGridCell(BlueBallPanels[n]->fontColor() == VclColor::clBlue ? 1 : 0, n, BlueGrid->rowCount() - 5);

    BuildTrendCharts();
    RefreshPeriodLists();

    {
        const QSignalBlocker startBlocker(CB_BlueStart);
        const QSignalBlocker endBlocker(CB_BlueEnd);
        CB_BlueStart->setCurrentIndex(CB_BlueStart->count() >= 16 ? CB_BlueStart->count() - 16 : 0);
        CB_BlueEnd->setCurrentIndex(CB_BlueEnd->count() - 1);
    }
    CB_BlueStartChange();

    InitLinkGrid();

    {
        const QSignalBlocker endBlocker(CB_glEndTerm);
        const QSignalBlocker startBlocker(CB_glStarTerm);
        CB_glEndTerm->setCurrentIndex(CB_glEndTerm->count() - 1);
        CB_glStarTerm->setCurrentIndex(0);
    }
    CB_glStarTermChange();

    CB_LinkBall1Click();
}

void TMainFrm::RefreshPeriodLists()
{
    QStringList periods;
    periods.reserve(History.count());
    for (const DrawRecord& draw : History.DrawHistory)
        periods.append(QString::number(draw[0]));
    for (QComboBox* list : {CB_glStarTerm, CB_glEndTerm, CB_BlueStart, CB_BlueEnd, CB_FollowStart, CB_FollowEnd,
                            CB_Analysis_Start, CB_Analysis_end}) {
        const QSignalBlocker blocker(list);
        list->clear();
        list->addItems(periods);
    }

    if (TermList->count() > 0) {
        TermList->setCurrentRow(TermList->count() - 1, QItemSelectionModel::Select);
        TermList->scrollToItem(TermList->currentItem());
        TermListDblClick();
    }

    {
        const QSignalBlocker startBlocker(CB_FollowStart);
        const QSignalBlocker endBlocker(CB_FollowEnd);
        CB_FollowStart->setCurrentIndex(0);
        CB_FollowEnd->setCurrentIndex(CB_FollowEnd->count() - 1);
    }
    CB_FollowStartChange();

    {
        const QSignalBlocker startBlocker(CB_Analysis_Start);
        const QSignalBlocker endBlocker(CB_Analysis_end);
        CB_Analysis_Start->setCurrentIndex(0);
        CB_Analysis_end->setCurrentIndex(CB_Analysis_end->count() - 1);
    }
    CB_Analysis_StartChange();
}

void TMainFrm::TermListDblClick()
{
    const int i = TermList->currentRow();
    if (i < 0 || i >= History.count())
        return;
    const QString line = TermList->item(i)->text();
    const DrawRecord& draw = History.DrawHistory[i];

    ShownPeriod = line.toInt();
    LB_termNo->setText(QStringLiteral("第") + line + QStringLiteral("期"));
    for (int p = 0; p < 6; ++p)
        ShownDraw[p] = draw[p + 1];
    ShownDraw[6] = draw[7];

    QPixmap picture;
    for (int p = 1; p <= 6; ++p) {
        const QString red = QString::number(draw[p]);
        if (!picture.load(AppDir + QStringLiteral("balls/r") + red + QStringLiteral(".bmp"))) {
            endProgram(MainTexts::BrokenInstall, MainTexts::HintCaption);
            return;
        }
        Rball[p]->setPixmap(picture);
        Menu_NextTermRed[p]->setText(red);
    }
    const QString blue = QString::number(draw[7]);
    if (!picture.load(AppDir + QStringLiteral("balls/b") + blue + QStringLiteral(".bmp"))) {
        endProgram(MainTexts::BrokenInstall, MainTexts::HintCaption);
        return;
    }
    BBall->setPixmap(picture);
    Menu_NextTermBlue->setText(blue);
}

void TMainFrm::Btn_UpdateClick()
{
    if (TermList->count() == 0)
        return;
    TermList->setCurrentRow(TermList->count() - 1, QItemSelectionModel::Select);
    TermList->scrollToItem(TermList->currentItem());
    TermListDblClick();
}
