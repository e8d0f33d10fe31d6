/*
 * Edits the detail window's trend search sequence as a table: the value column is filled from a
 * floating list, and two other columns insert or delete rows. Open builds the window, fills the
 * list with an empty entry and the detail window's counted values, loads m_table from the detail's
 * sequence text and centres the window on the main window. Every change goes to m_table and is
 * redrawn in full by showTable, while EditRow holds the row the open list writes to. Closing
 * writes the joined table back to the detail window and reruns its search through BitBtn1Click.
 */
#include "stats/ui/NextTermEdit.h"

#include "platform/DialogService.h"
#include "platform/ui/ExtStringGrid.h"
#include "platform/ui/OwnedWindow.h"
#include "stats/ui/DetailInteger.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

TNextTermEditFrm::TNextTermEditFrm(TDetailIntegerFrm* detail)
    : QWidget(detail, Qt::Tool), m_detail(detail)
{
    setOwnerWindow(this, detail);
    // Each Open makes a new window that is freed on close; m_detail is a QPointer, so work on the
    // detail window is skipped once it is gone.
    setAttribute(Qt::WA_DeleteOnClose);
    // Blocks the detail window and the main window above which it stands until it closes.
    setWindowModality(Qt::WindowModal);
    setObjectName(QStringLiteral("NextTermEditFrm"));
    setWindowTitle(QStringLiteral("走势编辑窗"));
    setFixedSize(297, 262);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    LB_1 = new QLabel(this);
    LB_1->setObjectName(QStringLiteral("LB_1"));
    LB_1->setAlignment(Qt::AlignCenter);
    LB_1->setWordWrap(true);
    LB_1->setStyleSheet(QStringLiteral("color: green; font-weight: bold"));
    layout->addWidget(LB_1);
    ESG_1 = new ExtStringGrid(this);
    ESG_1->setObjectName(QStringLiteral("ESG_1"));
    ESG_1->setCursor(Qt::PointingHandCursor);
    ESG_1->viewport()->setCursor(Qt::PointingHandCursor);
    // Cells are never edited in place; values change only through the list, and rows only through
    // the insert and delete columns.
    ESG_1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ESG_1->setColCount(TrendSequenceTable::ColumnCount);
    ESG_1->setFixedCols(1);
    // Indexed up to ColumnCount, so ColumnCount must not exceed these four widths.
    const int widths[] = {64, 71, 64, 64};
    for (int c = 0; c < TrendSequenceTable::ColumnCount; ++c)
        ESG_1->setColumnWidth(c, widths[c]);
    layout->addWidget(ESG_1, 1);

    CB_1 = new QComboBox(this);
    CB_1->setObjectName(QStringLiteral("CB_1"));
    CB_1->setMaxVisibleItems(20);
    // A child of this window, shown over a value cell only when that cell is clicked.
    CB_1->hide();

    connect(ESG_1, &ExtStringGrid::cellClicked, this, &TNextTermEditFrm::ESG_1CellClick);
    // A click on a title hides the list like any click outside the values.
    connect(ESG_1, &ExtStringGrid::fixedCellClicked, this, &TNextTermEditFrm::ESG_1CellClick);
    connect(CB_1, &QComboBox::activated, this, &TNextTermEditFrm::CB_1Change);
    showTable();
}

TNextTermEditFrm* TNextTermEditFrm::Open(TDetailIntegerFrm* detail)
{
    auto* frm = new TNextTermEditFrm(detail);
    // The empty first entry lets a value be cleared, and it is preselected when a cell's text is
    // not in the list.
    frm->CB_1->addItem(QString());
    for (int value : detail->countedValues())
        frm->CB_1->addItem(QString::number(value));
    frm->m_table = TrendSequenceTable(detail->sequenceText());
    frm->showTable();
    // The preview label is filled only when the table has more than two rows.
    if (frm->m_table.rowCount() > 2)
        frm->LB_1->setText(frm->m_table.preview());
    // Centred on the main window, the detail window's owner.
    QWidget* main = detail->parentWidget() ? detail->parentWidget()->window() : detail;
    // Centres by the window's own size: a 297 by 262 window over a centre at (640, 400) goes to
    // (492, 269).
    frm->move(main->frameGeometry().center() - QPoint(frm->width() / 2, frm->height() / 2));
    frm->show();
    return frm;
}

void TNextTermEditFrm::showTable()
{
    ESG_1->beginUpdate();
    // Row count follows the table, so removed rows vanish from the grid.
    ESG_1->setRowCount(m_table.rowCount());
    for (int r = 0; r < m_table.rowCount(); ++r) {
        for (int c = 0; c < TrendSequenceTable::ColumnCount; ++c)
            ESG_1->setCells(c, r, m_table.cell(c, r));
    }
    ESG_1->endUpdate();
}

void TNextTermEditFrm::hideList()
{
    CB_1->hide();
    // Row 0 is never a value row, since clicks above row 1 are refused, so 0 marks that no row is
    // being edited.
    EditRow = 0;
}

void TNextTermEditFrm::ESG_1CellClick(int col, int row)
{
    switch (col) {
    case TrendSequenceTable::ValueColumn: {
        if (row < 1) {
            CB_1->hide();
            return;
        }
        const QRect cell = ESG_1->visualRect(ESG_1->model()->index(row, col));
        // Viewport coordinates are mapped into this window because the list belongs to the window,
        // not the grid; it is 10 pixels wider than the cell.
        const QPoint topLeft = ESG_1->viewport()->mapTo(this, cell.topLeft());
        CB_1->setGeometry(topLeft.x(), topLeft.y(), cell.width() + 10, CB_1->sizeHint().height());
        CB_1->show();
        CB_1->raise();
        CB_1->setFocus();
        {
            const QSignalBlocker blocker(CB_1);
            CB_1->setCurrentIndex(std::max(0, CB_1->findText(m_table.cell(col, row))));
        }
        EditRow = row;
        // The popup opens at once, so a single click on a cell shows the choices.
        CB_1->showPopup();
        break;
    }
    case TrendSequenceTable::InsertColumn:
        // Clicks on title rows or past lastRow are ignored.
        if (row < 1 || row > m_table.lastRow())
            return;
        // The rows move: the list must not write into the row that now stands where it was opened.
        hideList();
        m_table.insertBefore(row);
        showTable();
        break;
    case TrendSequenceTable::DeleteColumn:
        DeleteSequenceRow(row);
        break;
    // Other columns do nothing and leave the list as it was.
    default:
        break;
    }
}

void TNextTermEditFrm::CB_1Change()
{
    // Writes the picked text into the row remembered when the list was opened, then redraws and
    // always refreshes the preview.
    m_table.pick(EditRow, CB_1->currentText());
    showTable();
    LB_1->setText(m_table.preview());
    CB_1->hide();
}

void TNextTermEditFrm::DeleteSequenceRow(int row)
{
    // A No answer, an out-of-range row or a missing detail window leaves the table unchanged.
    if (row < 1 || row > m_table.lastRow() || !m_detail)
        return;
    const DialogService::Button answer =
        m_detail->dialogs().message(this, QStringLiteral("提示"), TrendDeleteQuestion, DialogService::Icon::Question,
                                    DialogService::Yes | DialogService::No);
    if (answer != DialogService::Yes)
        return;
    hideList();
    m_table.remove(row);
    showTable();
}

void TNextTermEditFrm::closeEvent(QCloseEvent* event)
{
    FormClose();
    // Every close is accepted, so the sequence is written back each time the window closes.
    event->accept();
}

void TNextTermEditFrm::FormClose()
{
    if (!m_detail)
        return;
    const QString joined = m_table.joined();
    // A blank sequence leaves the detail window's start sequence as it was, but its search is
    // rerun anyway.
    if (!joined.trimmed().isEmpty())
        m_detail->setStartSequence(joined);
    m_detail->BitBtn1Click();
}
