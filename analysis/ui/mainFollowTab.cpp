/*
 * Creates the widgets of the companionship tab. These are a range box with start and end lists and
 * quick range links, the companionship matrix, a bold caption, and the sorted grid for one number.
 * Both grids share one setup: a smaller font, two fixed columns and range selection. Only
 * construction happens here; filling and handlers are elsewhere.
 */
#include "analysis/companionship.h"
#include "analysis/ui/rangeLinks.h"
#include "core/ui/main.h"

#include "platform/ui/ExtStringGrid.h"
#include "platform/ui/MultiLevelHeader.h"
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// The tab 号码伴随: the range, the companionship matrix and the sorted companions of one number.

namespace {

// Each link gives its caption, the object name of its label and the number of periods it stands
// for; 全部 uses 0.
constexpr RangeLink FollowRangeLinks[] = {
    {"10", "Label47", 10},   {"20", "Label46", 20},     {"30", "Label45", 30},  {"50", "Label44", 50},
    {"100", "Label43", 100}, {"全年", "Label41", 1000}, {"全部", "Label42", 0},
};

constexpr int NumberColumnWidth = 27;

// Thirty-five columns fit the tab with a font a little smaller than the window's.
void prepareGrid(ExtStringGrid* grid, int rows)
{
    QFont small = grid->font();
    small.setPointSizeF(small.pointSizeF() - 1);
    grid->setFont(small);
    grid->setColCount(FollowColCount);
    grid->setRowCount(rows);
    // Columns 0 and 1 stay fixed while the number columns scroll. They are 26 and 40 wide; every
    // other column takes NumberColumnWidth.
    grid->setFixedCols(2);
    grid->setDefaultColWidth(NumberColumnWidth);
    grid->setColumnWidth(0, 26);
    grid->setColumnWidth(1, 40);
    grid->setRangeSelect(true);
}

} // namespace

void TMainFrm::buildFollowTab(QWidget* page)
{
    auto* rangeBox = new QGroupBox(QStringLiteral("统计范围"), page);
    rangeBox->setObjectName(QStringLiteral("GB_FollowRange"));
    CB_FollowStart = new QComboBox(rangeBox);
    CB_FollowStart->setObjectName(QStringLiteral("CB_FollowStart"));
    CB_FollowEnd = new QComboBox(rangeBox);
    CB_FollowEnd->setObjectName(QStringLiteral("CB_FollowEnd"));
    auto* rangeLayout = new QHBoxLayout(rangeBox);
    rangeLayout->setContentsMargins(6, 4, 6, 4);
    rangeLayout->addWidget(new QLabel(QStringLiteral("起始"), rangeBox));
    rangeLayout->addWidget(CB_FollowStart);
    rangeLayout->addWidget(new QLabel(QStringLiteral("结束"), rangeBox));
    rangeLayout->addWidget(CB_FollowEnd);
    rangeLayout->addSpacing(12);
    addRangeLinks(rangeLayout, rangeBox, FollowRangeLinks);

    // Sized here already: the draw history is counted into the matrix before the window is first shown.
    ESG_Follow = new ExtStringGrid(page);
    ESG_Follow->setObjectName(QStringLiteral("ESG_Follow"));
    prepareGrid(ESG_Follow, FollowRowCount);
    // A click on the matrix selects the whole row.
    ESG_Follow->setRowSelect(true);

    Label13 = new QLabel(page);
    Label13->setObjectName(QStringLiteral("Label13"));
    QFont captionFont = Label13->font();
    captionFont.setBold(true);
    Label13->setFont(captionFont);

    ESG_FollowSort = new ExtStringGrid(page);
    ESG_FollowSort->setObjectName(QStringLiteral("ESG_FollowSort"));
    prepareGrid(ESG_FollowSort, FollowSortRowCount);
    // Columns 2 to 34 are titled with the numbers 1 to 33 until a click sorts them.
    for (int k = 1; k <= 33; ++k)
        ESG_FollowSort->setTitle(k + 1, QString::number(k));
    // There is no vertical scroll. The fixed height is the title header plus exactly two rows,
    // both frame edges and 2 more pixels, so both data rows show in full.
    ESG_FollowSort->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ESG_FollowSort->setFixedHeight(ESG_FollowSort->titleHeader()->sizeHint().height() +
                                   2 * ESG_FollowSort->defaultRowHeight() + 2 * ESG_FollowSort->frameWidth() + 2);

    auto* range = new QHBoxLayout;
    range->addWidget(rangeBox);
    range->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(range);
    layout->addWidget(ESG_Follow, 1);
    layout->addWidget(Label13);
    layout->addWidget(ESG_FollowSort);
}
