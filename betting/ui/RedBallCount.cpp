/*
 * Counts how often each red number occurs, either in the page's bet list or in a bet-list file,
 * and shows the result in two grids: one ordered by number and one ordered by count. The
 * constructor builds the target choice, the count button and both grids. BitBtn2Click checks the
 * target, runs countRedTarget and fills both grids. It also keeps the count-ordered cells in
 * m_sorted. Clicking a title cell of the second grid selects that column, and the Copy shortcut
 * copies the selected part of m_sorted to the clipboard.
 */
#include "betting/ui/RedBallCount.h"

#include "betting/betTexts.h"
#include "betting/check/listToolTexts.h"
#include "betting/check/redCounts.h"
#include "betting/ui/BetFilterPage.h"
#include "platform/ui/ExtStringGrid.h"
#include "platform/ui/OwnedWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Default width of a number column; countGrid also uses it to work out the grid's minimum width.
constexpr int CellWidth = 38;
// Width of the narrow grey columns that isRedCountSeparatorColumn marks.
constexpr int SeparatorWidth = 6;

} // namespace

TRedBallCountFrm::TRedBallCountFrm(BetFilterPage& page, QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_page(page)
{
    setOwnerWindow(this, owner);
    setObjectName(QStringLiteral("RedBallCountFrm"));
    setWindowTitle(ListToolTexts::RedCountCaption);
    // Closing the dialog frees it, together with every child widget made below.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* target = new QGroupBox(ListToolTexts::RedCountTargetGroup, this);
    target->setObjectName(QStringLiteral("GroupBox1"));
    RadioButton1 = new QRadioButton(ListToolTexts::RedCountTargetList, target);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(ListToolTexts::RedCountTargetFile, target);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    Edit1 = new QLineEdit(target);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    BitBtn1 = new QPushButton(ListToolTexts::RedCountChooseFileButton, target);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setToolTip(ListToolTexts::RedCountChooseFileHint);
    BitBtn1->setFixedWidth(28);
    BitBtn2 = new QPushButton(ListToolTexts::RedCountButton, this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    auto* targetLayout = new QHBoxLayout(target);
    targetLayout->addWidget(RadioButton1);
    targetLayout->addWidget(RadioButton2);
    targetLayout->addWidget(Edit1, 1);
    targetLayout->addWidget(BitBtn1);

    // Both grids get the same shape and title row from countGrid. Only the second grid also gets
    // the copy hint and range selection, because only it answers title-cell clicks and the Copy
    // key.
    ExtStringGrid1 = countGrid(QStringLiteral("ExtStringGrid1"));
    ExtStringGrid2 = countGrid(QStringLiteral("ExtStringGrid2"));
    ExtStringGrid2->setToolTip(ListToolTexts::RedCountCopyHint);
    ExtStringGrid2->setRangeSelect(true);

    auto* top = new QHBoxLayout;
    top->addWidget(target, 1);
    top->addWidget(BitBtn2);
    auto* grids = new QHBoxLayout;
    const auto column = [this, grids](const QString& heading, ExtStringGrid* grid) {
        auto* box = new QVBoxLayout;
        box->addWidget(new QLabel(heading, this));
        box->addWidget(grid, 1);
        grids->addLayout(box);
    };
    column(ListToolTexts::RedCountByNumber, ExtStringGrid1);
    column(ListToolTexts::RedCountByCount, ExtStringGrid2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grids, 1);

    // Both buttons feed one slot. Toggling fires for the button being unchecked as well as for the
    // one being checked. Because the slot reads only RadioButton2, both calls give the same
    // enabling.
    connect(RadioButton1, &QRadioButton::toggled, this, &TRedBallCountFrm::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::toggled, this, &TRedBallCountFrm::RadioButton1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TRedBallCountFrm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TRedBallCountFrm::BitBtn2Click);
    connect(ExtStringGrid2, &ExtStringGrid::fixedCellClicked, this, &TRedBallCountFrm::ExtStringGrid2FixedCellClick);
    connect(ExtStringGrid2, &ExtStringGrid::keyDown, this, &TRedBallCountFrm::ExtStringGrid2KeyDown);

    // Only the bet list can be counted until it holds a bet; the opener may change the choice.
    const bool hasList = !m_page.betList().isEmpty();
    // With an empty bet list the list target cannot be chosen, so the file target is checked
    // instead.
    RadioButton1->setEnabled(hasList);
    (hasList ? RadioButton1 : RadioButton2)->setChecked(true);
    // Brings the file edit and its button in step with whichever target ended up checked.
    RadioButton1Click();
}

// Builds an empty count grid. Separator columns are narrow and grey. Showing the grid for an empty
// RedCounts writes the title row, and every row below it is then blanked so only the titles show
// until a count runs.
ExtStringGrid* TRedBallCountFrm::countGrid(const QString& name)
{
    auto* grid = new ExtStringGrid(this);
    grid->setObjectName(name);
    grid->setColCount(RedCountGridColumns);
    grid->setRowCount(RedCountGridRows);
    grid->setDefaultColWidth(CellWidth);
    grid->setDefaultAlignment(Qt::AlignCenter);
    for (int col = 0; col < RedCountGridColumns; ++col) {
        if (isRedCountSeparatorColumn(col)) {
            grid->setColumnWidth(col, SeparatorWidth);
            grid->setColumnColor(col, Qt::lightGray);
        }
    }
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    showGrid(grid, redCountGrid(redCountsByNumber(RedCounts())));
    // Starts at row 1, so the titles in row 0 are kept.
    for (int row = 1; row < RedCountGridRows; ++row)
        for (int col = 0; col < RedCountGridColumns; ++col)
            grid->setCells(col, row, {});
    // With the constants above, the minimum width is 38*6 + 6*2 + 24 = 264 and the minimum height
    // is 12*22 = 264.
    grid->setMinimumSize(CellWidth * 6 + SeparatorWidth * 2 + 24, 12 * 22);
    return grid;
}

// Writes each given row into the grid cell by cell between beginUpdate and endUpdate. Cells
// outside the given rows keep their old text.
void TRedBallCountFrm::showGrid(ExtStringGrid* grid, const std::vector<QStringList>& rows)
{
    grid->beginUpdate();
    for (int row = 0; row < int(rows.size()); ++row)
        for (int col = 0; col < rows[std::size_t(row)].size(); ++col)
            grid->setCells(col, row, rows[std::size_t(row)][col]);
    grid->endUpdate();
}

void TRedBallCountFrm::RadioButton1Click()
{
    // The path edit and its browse button are usable only while the file target is checked.
    const bool file = RadioButton2->isChecked();
    Edit1->setEnabled(file);
    BitBtn1->setEnabled(file);
}

void TRedBallCountFrm::BitBtn1Click()
{
    const QString path = m_page.dialogs().openFileName(this, {}, m_page.appDir(), BetTexts::OpenFilter);
    // An empty path means the file dialog was cancelled, and the edit keeps its previous text.
    if (!path.isEmpty())
        Edit1->setText(path);
}

void TRedBallCountFrm::BitBtn2Click()
{
    const RedCountTarget target = RadioButton2->isChecked() ? RedCountTarget::File : RedCountTarget::BetList;
    const QString path = Edit1->text();
    // A bad target is reported by building a notice from a run marked InvalidTarget, so it goes
    // through the same notice text as a failed count.
    if (!redCountTargetValid(target, m_page.betList(), path)) {
        m_page.showNotice(*redCountRunNotice({RedCountRun::Status::InvalidTarget, {}, {}}, path), this);
        return;
    }
    // The wait cursor set here is restored on both paths below.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_page.setStatusLine(ListToolTexts::StatusRedCounting);
    const RedCountRun run = countRedTarget(target, m_page.betList(), path);
    // Any notice means the count failed. The cursor and the status line are reset before the
    // notice is shown, and the grids keep their previous contents.
    if (const std::optional<BetNotice> notice = redCountRunNotice(run, path)) {
        QApplication::restoreOverrideCursor();
        m_page.setStatusLine({});
        m_page.showNotice(*notice, this);
        return;
    }
    showGrid(ExtStringGrid1, redCountGrid(redCountsByNumber(run.counts)));
    // The count-ordered cells are kept so that Copy reads exactly what the second grid shows.
    m_sorted = redCountGrid(redCountsByCount(run.counts));
    showGrid(ExtStringGrid2, m_sorted);
    m_page.setStatusLine(ListToolTexts::StatusRedCountDone);
    QApplication::restoreOverrideCursor();
}

void TRedBallCountFrm::ExtStringGrid2FixedCellClick(int col, int row)
{
    // Only title-row clicks select; a click in the title row selects the cells that
    // redCountColumnSelection gives for that column.
    if (row != 0)
        return;
    ExtStringGrid2->setGridSelection(redCountColumnSelection(col));
}

void TRedBallCountFrm::ExtStringGrid2KeyDown(QKeyEvent* event)
{
    // Only the platform's Copy shortcut is handled; other keys are left to the grid.
    if (!event->matches(QKeySequence::Copy))
        return;
    // The event is accepted even when nothing is copied.
    event->accept();
    // Before the first successful count m_sorted is empty, so there is nothing to copy.
    if (m_sorted.empty())
        return;
    QApplication::clipboard()->setText(redCountCopyText(m_sorted, ExtStringGrid2->gridSelection()));
}
