/*
 * Builds the red and blue distribution grids from the draw history and keeps their selection rows
 * in step with the ball panels. A red fill first builds the column order. prepareGrid then lays
 * out titles, period labels and band colours, fillNumberColumns writes the draw cells and
 * summaries, and the selection row is marked again from the panels. Each option widget and colour
 * panel just refills its grid. A click on a selection cell toggles it between green (picked) and
 * its band background, flips the matching ball panel, and then re-marks both grids from all
 * panels.
 */
#include "analysis/distribution.h"
#include "analysis/ui/WaitCursor.h"
#include "core/ui/BallPanel.h"
#include "core/ui/ClickLabel.h"
#include "core/ui/RadioGroup.h"
#include "core/ui/main.h"
#include "platform/DialogService.h"
#include "platform/VclColor.h"
#include "platform/ui/ExtStringGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

// The red and blue distribution grids: one row per draw, the selection row 下一期 and four summary rows, the
// red column orders, the zone colours and the picking clicks of the selection rows.

namespace {

// Column 0 is the period, so the red grid uses 34 columns and the blue grid 17.
constexpr int RedNumbers = 33;
constexpr int BlueNumbers = 16;
constexpr int PeriodColumnWidth = 55;
constexpr int RedColumnWidth = 25;
// The blue averages run to four characters.
constexpr int BlueColumnWidth = 32;

// Colours are kept as VCL colour ints throughout and become QColor only where a grid or palette
// needs one.
QColor colorOf(int vclColor)
{
    return VclColor::toQColor(vclColor);
}

// Clicks test a cell's background: green, which only showPicked sets, means the selection cell is
// picked.
bool hasColor(const ExtStringGrid* grid, int col, int row, int vclColor)
{
    return grid->cellColor(col, row) == colorOf(vclColor);
}

void paintPanel(QWidget* panel, int vclColor)
{
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colorOf(vclColor));
    panel->setPalette(palette);
}

// The columns, titles, labels and summary looks that both grids share. bandColors[j] is the band of column j.
template <std::size_t N>
void prepareGrid(ExtStringGrid* grid, const DrawHistoryData& history, const std::array<int, N>& numbers,
                 const std::array<QColor, N>& bandColors, int numberWidth)
{
    const int columns = static_cast<int>(N);
    const int draws = history.count();
    // Clearing first means a refill under another order or history keeps no looks from before.
    // Only row 0 is fixed; column 0 scrolls with the numbers.
    grid->clear();
    grid->setFixedCols(0);
    grid->setFixedRows(1);
    grid->setColCount(columns);
    grid->setRowCount(DistributionRowCount(history));
    grid->setColumnWidth(0, PeriodColumnWidth);
    grid->setTitle(0, DistributionPeriodTitle);
    grid->setCellFont(0, 0, colorOf(VclColor::clBlack), true);
    for (int j = 1; j < columns; ++j) {
        grid->setColumnWidth(j, numberWidth);
        grid->setColumnAlignment(j, Qt::AlignCenter);
        grid->setTitle(j, QString::number(numbers[j]));
        grid->setCellFont(j, 0, colorOf(VclColor::clBlack), true);
        // The band is the column's colour: every draw row and the selection row show it unless a cell has
        // its own look.
        grid->setColumnColor(j, bandColors[j]);
    }
    // Draw row r shows the period of draw r - 1, the first field of its DrawHistory entry.
    for (int r = 1; r <= draws; ++r)
        grid->setCells(0, r, QString::number(history.DrawHistory[r - 1][0]));
    // Column 0 is labelled from row draws + 1: 下一期 there, then the four summary rows draws + 2 to
    // draws + 5. Only the summary rows get the button-face background and a plain black font. With
    // 100 draws, 下一期 is row 101 and the summaries are rows 102 to 105.
    const int summary = draws + 2;
    const QString labels[5] = {DistributionNextDrawLabel, DistributionCountLabel, DistributionMaxOmissionLabel,
                               DistributionAverageOmissionLabel, DistributionCurrentOmissionLabel};
    for (int k = 0; k < 5; ++k)
        grid->setCells(0, draws + 1 + k, labels[k]);
    for (int r = summary; r < summary + 4; ++r) {
        for (int j = 1; j < columns; ++j) {
            grid->setCellColor(j, r, colorOf(VclColor::clBtnFace));
            grid->setCellFont(j, r, colorOf(VclColor::clBlack), false);
        }
    }
}

// Column j shows numbers[j]. Each draw row takes its text from cellOf, and a drawn cell also gets
// the drawn background and a bold font in the drawn font colour. The four summary texts go below
// the draws. Column 0 is left as prepareGrid set it.
template <std::size_t N, typename CellOf, typename SummaryOf>
void fillNumberColumns(ExtStringGrid* grid, int draws, const std::array<int, N>& numbers, int drawnColor,
                       int drawnFontColor, CellOf cellOf, SummaryOf summaryOf)
{
    const QColor drawnBackground = colorOf(drawnColor);
    const QColor drawnFont = colorOf(drawnFontColor);
    for (int j = 1; j < static_cast<int>(N); ++j) {
        const int number = numbers[j];
        for (int r = 1; r <= draws; ++r) {
            const DistributionCell cell = cellOf(r, number);
            grid->setCells(j, r, cell.text);
            if (cell.drawn) {
                grid->setCellColor(j, r, drawnBackground);
                grid->setCellFont(j, r, drawnFont, true);
            }
        }
        const std::array<QString, 4> texts = NumberSummaryTexts(summaryOf(number));
        for (int k = 0; k < 4; ++k)
            grid->setCells(j, draws + 2 + k, texts[k]);
    }
}

// The background a cleared selection cell takes: that of the nearest cell above it that is not a drawn mark
// (row 1's when every cell above is one).
QColor backgroundAbove(const ExtStringGrid* grid, int col, int row)
{
    // Used for the red grid, where a yellow font marks a drawn cell whose background is the drawn
    // colour rather than the band. Skipping those reaches a cell that still shows the band.
    const QColor drawnFont = colorOf(VclColor::clYellow);
    for (int r = row - 1; r >= 1; --r) {
        if (grid->cellFontColor(col, r) != drawnFont)
            return grid->cellColor(col, r);
    }
    return grid->cellColor(col, 1);
}

void showPicked(ExtStringGrid* grid, int col, int row, int number, int fontColor)
{
    grid->setCells(col, row, QString::number(number));
    grid->setCellColor(col, row, colorOf(VclColor::clGreen));
    grid->setCellFont(col, row, colorOf(fontColor), true);
}

void showUnpicked(ExtStringGrid* grid, int col, int row, const QColor& background)
{
    // Dropping the cell's own look removes the green and the bold font; the band background is
    // then set again and the text removed.
    grid->resetCellLook(col, row);
    grid->setCellColor(col, row, background);
    grid->setCells(col, row, QString());
}

// The interval scheme of the order 方案, null when RedAreaScheme names no loaded scheme.
const ComAreaFilter* redOrderScheme(const TMainFrm& frm)
{
    // List item k maps to AreaSchemes[k + 1], so entry 0 of AreaSchemes is never used. For
    // example, RedAreaScheme 0 gives AreaSchemes[1], while -1 or a value past the end gives null.
    const int index = frm.RedAreaScheme + 1;
    if (index < 1 || index >= static_cast<int>(frm.Schemes.AreaSchemes.size()))
        return nullptr;
    return &frm.Schemes.AreaSchemes[static_cast<std::size_t>(index)];
}

// The selection rows of both grids marked again from the ball panels, as a recount of the selection does.
void markSelectionRows(TMainFrm& frm)
{
    // A red panel counts as picked when its font is red, a blue panel when its font is blue; a
    // missing panel counts as unpicked.
    for (int n = 1; n <= RedNumbers; ++n) {
        const bool picked = frm.RedBallPanels[n] && frm.RedBallPanels[n]->fontColor() == VclColor::clRed;
        frm.MarkRedGridCell(picked ? 1 : 0, n, frm.RedGrid->rowCount() - 5);
    }
    for (int n = 1; n <= BlueNumbers; ++n) {
        const bool picked = frm.BlueBallPanels[n] && frm.BlueBallPanels[n]->fontColor() == VclColor::clBlue;
        frm.MarkBlueGridCell(picked ? 1 : 0, n, frm.BlueGrid->rowCount() - 5);
    }
}

} // namespace

// QComboBox::activated fires only on a user's choice, so setting an index from code never starts a
// rebuild.
void TMainFrm::connectDistributionHandlers()
{
    connect(RadioG_1, &RadioGroup::itemIndexChanged, this, &TMainFrm::RadioG_1Click);
    connect(ed_redfb_SelfSort, &QLineEdit::returnPressed, this, &TMainFrm::ed_redfb_SelfSortKeyPress);
    connect(CB_FB_Red, &QComboBox::activated, this, &TMainFrm::CB_FB_RedChange);
    connect(CB_redfb_Selfarea, &QComboBox::activated, this, &TMainFrm::CB_redfb_SelfareaChange);
    connect(PN_RedFB_Color1, &ClickLabel::clicked, this, &TMainFrm::PN_RedFB_Color1Click);
    connect(PN_RedFB_Color2, &ClickLabel::clicked, this, &TMainFrm::PN_RedFB_Color2Click);
    connect(CK_DisAppear, &QCheckBox::toggled, this, &TMainFrm::CK_DisAppearClick);
    connect(RedGrid, &ExtStringGrid::cellClicked, this, &TMainFrm::RedGridCellClick);

    connect(CB_FB_Blue, &QComboBox::activated, this, &TMainFrm::CB_FB_BlueChange);
    connect(PN_BlueFB_Color1, &ClickLabel::clicked, this, &TMainFrm::PN_BlueFB_Color1Click);
    connect(PN_BlueFB_Color2, &ClickLabel::clicked, this, &TMainFrm::PN_BlueFB_Color2Click);
    connect(ck_fb_blueYLZ, &QCheckBox::toggled, this, &TMainFrm::ck_fb_blueYLZClick);
    connect(BlueGrid, &ExtStringGrid::cellClicked, this, &TMainFrm::BlueGridCellClick);
}

// Each warning of the order build gets its own message box. A failed custom order enables its edit
// again, and the grid stays disabled until a build succeeds.
bool TMainFrm::BuildRedColumnOrder(int Scheme)
{
    const RedOrderResult result =
        ::BuildRedColumnOrder(Scheme, History, ed_redfb_SelfSort->text(), redOrderScheme(*this));
    for (const QString& message : result.messages)
        dialogs().message(this, RedOrderMessageCaption, message, DialogService::Icon::Warning);
    if (!result.status.isEmpty())
        setStatusText(result.status);
    if (static_cast<RedOrder>(Scheme) == RedOrder::Custom && !result.ok)
        ed_redfb_SelfSort->setEnabled(true);
    RedGrid->setEnabled(result.ok);
    // A failed build leaves the grid as it was, so the order that grid was built in stays with it: the
    // selection marks and the number of a column keep finding the right column.
    if (result.ok)
        RedColumnOrder = result.order;
    return result.ok;
}

void TMainFrm::FillRedDistributionGrid()
{
    // The choice's index is passed on as the RedOrder value. A failed build returns before any
    // cell changes.
    const int order = RadioG_1->itemIndex();
    if (!BuildRedColumnOrder(order))
        return;
    const WaitCursor wait;

    // The zone count is the combo index + 2. bands[j] is the band of column j under the current
    // order: band 1 takes RedColor1 and any other band RedColor2. Element 0 is left default,
    // because column 0 has no band.
    const std::array<int, 34> bands =
        RedColumnBands(order, CB_FB_Red->currentIndex() + 2, RedColumnOrder, redOrderScheme(*this));
    std::array<QColor, 34> bandColors;
    for (int j = 1; j <= RedNumbers; ++j)
        bandColors[j] = colorOf(bands[j] == 1 ? RedColor1 : RedColor2);
    const bool showOmission = CK_DisAppear->isChecked();
    const int draws = History.count();

    RedGrid->beginUpdate();
    prepareGrid(RedGrid, History, RedColumnOrder, bandColors, RedColumnWidth);
    // A drawn red cell gets a red background and a yellow bold font; that yellow is what
    // backgroundAbove skips.
    fillNumberColumns(
        RedGrid, draws, RedColumnOrder, VclColor::clRed, VclColor::clYellow,
        [this, showOmission](int row, int n) { return RedDistributionCell(History, row, n, showOmission); },
        [this](int n) { return RedNumberSummary(History, n); });
    RedGrid->endUpdate();
    // prepareGrid cleared the selection row, so after moving to the last row the row is marked
    // again from the ball panels.
    RedGrid->setCurrentRow(RedGrid->rowCount() - 1);

    for (int n = 1; n <= RedNumbers; ++n) {
        const bool picked = RedBallPanels[n] && RedBallPanels[n]->fontColor() == VclColor::clRed;
        MarkRedGridCell(picked ? 1 : 0, n, RedGrid->rowCount() - 5);
    }
}

void TMainFrm::FillBlueDistributionGrid()
{
    const WaitCursor wait;
    // The blue columns keep natural order, so column j is number j and no order build is needed.
    const int zones = CB_FB_Blue->currentIndex() + 2;
    std::array<int, 17> numbers{};
    std::array<QColor, 17> bandColors;
    for (int j = 1; j <= BlueNumbers; ++j) {
        numbers[j] = j;
        bandColors[j] = colorOf(BlueColumnBand(j, zones) == 1 ? BlueColor1 : BlueColor2);
    }
    const bool showOmission = ck_fb_blueYLZ->isChecked();
    const int draws = History.count();

    BlueGrid->beginUpdate();
    prepareGrid(BlueGrid, History, numbers, bandColors, BlueColumnWidth);
    fillNumberColumns(
        BlueGrid, draws, numbers, VclColor::clBlue, VclColor::clWhite,
        [this, showOmission](int row, int n) { return BlueDistributionCell(History, row, n, showOmission); },
        [this](int n) { return BlueNumberSummary(History, n); });
    BlueGrid->endUpdate();
    BlueGrid->setCurrentRow(BlueGrid->rowCount() - 1);

    for (int n = 1; n <= BlueNumbers; ++n) {
        const bool picked = BlueBallPanels[n] && BlueBallPanels[n]->fontColor() == VclColor::clBlue;
        MarkBlueGridCell(picked ? 1 : 0, n, BlueGrid->rowCount() - 5);
    }
}

void TMainFrm::MarkRedGridCell(int Flag, int Number, int Row)
{
    // Only the selection row, rowCount - 5, and the numbers 1 to 33 are marked; any other row or
    // number is ignored.
    if (Number < 1 || Number > RedNumbers || Row < 1 || Row != RedGrid->rowCount() - 5)
        return;
    // The column is the position of Number in RedColumnOrder, searched from index 1. For example,
    // an order starting {_, 2, 1, ...} puts number 1 in column 2.
    const auto at = std::find(RedColumnOrder.begin() + 1, RedColumnOrder.end(), Number);
    if (at == RedColumnOrder.end())
        return;
    const int col = static_cast<int>(at - RedColumnOrder.begin());
    if (Flag == 1)
        showPicked(RedGrid, col, Row, Number, VclColor::clYellow);
    else
        showUnpicked(RedGrid, col, Row, backgroundAbove(RedGrid, col, Row));
}

void TMainFrm::MarkBlueGridCell(int Flag, int Number, int Row)
{
    if (Number < 1 || Number > BlueNumbers || Row < 1 || Row != BlueGrid->rowCount() - 5)
        return;
    // The blue background is computed again from the band and the zone count, not taken from the
    // rows above.
    if (Flag == 1) {
        showPicked(BlueGrid, Number, Row, Number, VclColor::clWhite);
    } else {
        const int band = BlueColumnBand(Number, CB_FB_Blue->currentIndex() + 2);
        showUnpicked(BlueGrid, Number, Row, colorOf(band == 1 ? BlueColor1 : BlueColor2));
    }
}

void TMainFrm::RadioG_1Click()
{
    // During start-up (StartingUp is 1) a change of choice builds no grid.
    if (StartingUp == 1)
        return;
    const int order = RadioG_1->itemIndex();
    // Custom shows the order edit and focuses it when it is blank; Scheme shows the scheme list
    // and disables the zone count.
    const bool custom = static_cast<RedOrder>(order) == RedOrder::Custom;
    const bool scheme = static_cast<RedOrder>(order) == RedOrder::Scheme;

    ed_redfb_SelfSort->setVisible(custom);
    ed_redfb_SelfSort->setEnabled(custom);
    if (custom && ed_redfb_SelfSort->text().trimmed().isEmpty())
        ed_redfb_SelfSort->setFocus();

    CB_redfb_Selfarea->setVisible(scheme);
    CB_redfb_Selfarea->setEnabled(scheme);
    CB_FB_Red->setEnabled(!scheme);
    // The stored scheme is shown only when it is a valid item of the list.
    if (scheme && RedAreaScheme >= 0 && RedAreaScheme < CB_redfb_Selfarea->count())
        CB_redfb_Selfarea->setCurrentIndex(RedAreaScheme);
    // Built once per choice: a second build would give the same grid and repeat any warning.
    FillRedDistributionGrid();
}

void TMainFrm::ed_redfb_SelfSortKeyPress()
{
    if (!ed_redfb_SelfSort->text().trimmed().isEmpty())
        FillRedDistributionGrid();
}

void TMainFrm::CB_FB_RedChange()
{
    FillRedDistributionGrid();
}

void TMainFrm::CB_redfb_SelfareaChange()
{
    // The chosen item becomes RedAreaScheme, which redOrderScheme maps to AreaSchemes[item + 1].
    RedAreaScheme = CB_redfb_Selfarea->currentIndex();
    FillRedDistributionGrid();
}

void TMainFrm::PN_RedFB_Color1Click()
{
    // Only a confirmed colour repaints the panel and rebuilds the grid.
    if (!dialogs().chooseColor(this, RedColor1))
        return;
    paintPanel(PN_RedFB_Color1, RedColor1);
    FillRedDistributionGrid();
}

void TMainFrm::PN_RedFB_Color2Click()
{
    if (!dialogs().chooseColor(this, RedColor2))
        return;
    paintPanel(PN_RedFB_Color2, RedColor2);
    FillRedDistributionGrid();
}

void TMainFrm::CB_FB_BlueChange()
{
    FillBlueDistributionGrid();
}

void TMainFrm::PN_BlueFB_Color1Click()
{
    if (!dialogs().chooseColor(this, BlueColor1))
        return;
    paintPanel(PN_BlueFB_Color1, BlueColor1);
    FillBlueDistributionGrid();
}

void TMainFrm::PN_BlueFB_Color2Click()
{
    if (!dialogs().chooseColor(this, BlueColor2))
        return;
    paintPanel(PN_BlueFB_Color2, BlueColor2);
    FillBlueDistributionGrid();
}

void TMainFrm::CK_DisAppearClick()
{
    FillRedDistributionGrid();
}

void TMainFrm::ck_fb_blueYLZClick()
{
    FillBlueDistributionGrid();
}

void TMainFrm::RedGridCellClick(int ACol, int ARow)
{
    // Only a number column of the selection row reacts. The column's number comes from
    // RedColumnOrder, and a number without a ball panel does nothing.
    if (ACol < 1 || ACol > RedNumbers || ARow < 1 || ARow != RedGrid->rowCount() - 5)
        return;
    const int n = RedColumnOrder[static_cast<std::size_t>(ACol)];
    if (n < 1 || n > RedNumbers || !RedBallPanels[n])
        return;
    BallPanel* panel = RedBallPanels[n];
    // A green cell is picked, so the click returns it to the band colour and makes its panel
    // plain. Any other cell becomes picked: green with a yellow bold number, and its panel turns
    // red and bold.
    if (hasColor(RedGrid, ACol, ARow, VclColor::clGreen)) {
        showUnpicked(RedGrid, ACol, ARow, backgroundAbove(RedGrid, ACol, ARow));
        panel->setFontColor(VclColor::clWindowText);
        panel->setBold(false);
    } else {
        showPicked(RedGrid, ACol, ARow, n, VclColor::clYellow);
        panel->setFontColor(VclColor::clRed);
        panel->setBold(true);
    }
    // Re-marking both grids from every panel keeps the selection rows equal to the panels after
    // the toggle.
    markSelectionRows(*this);
}

void TMainFrm::BlueGridCellClick(int ACol, int ARow)
{
    // Blue column j is number j, so the column indexes BlueBallPanels directly.
    if (ACol < 1 || ACol > BlueNumbers || ARow < 1 || ARow != BlueGrid->rowCount() - 5 || !BlueBallPanels[ACol])
        return;
    BallPanel* panel = BlueBallPanels[ACol];
    if (hasColor(BlueGrid, ACol, ARow, VclColor::clGreen)) {
        const int band = BlueColumnBand(ACol, CB_FB_Blue->currentIndex() + 2);
        showUnpicked(BlueGrid, ACol, ARow, colorOf(band == 1 ? BlueColor1 : BlueColor2));
        panel->setFontColor(VclColor::clWindowText);
        panel->setBold(false);
    } else {
        showPicked(BlueGrid, ACol, ARow, ACol, VclColor::clWhite);
        panel->setFontColor(VclColor::clBlue);
        panel->setBold(true);
    }
    markSelectionRows(*this);
}
