#pragma once

#include "platform/GridRect.h"
#include "platform/ui/ExtGridModel.h"

#include <QHash>
#include <QTableView>
#include <span>
#include <vector>

class MultiLevelHeader;
class QKeyEvent;
class QShowEvent;

// The most width of a column showing the user's own texts (expressions, number groups, names, the lines of a
// file), unless its window has a room of its own to fit: a longer text is cut there and shows whole as the
// cell's tooltip, so that the figures after it stay in view.
inline constexpr int UserTextMostWidth = 200;

// The program's string grid: cells addressed as cells(col, row) with row 0 the title row, multi-level titles
// split at "|", per-column width, colour, font and visibility, per-cell colour and font, merged cells, column
// groups found by key title, fixed leading columns that stay in place, and computed columns for large grids.
// With one fixed row (the default) row 0 is drawn as the title bar above the scrolling rows; with none it is
// an ordinary row.
class ExtStringGrid : public QTableView
{
    Q_OBJECT
public:
    // No column shows more of a text than this many characters, many screens wide: a longer one (a condition list
    // of millions) is measured, drawn and given as a tooltip by its beginning, so that it costs no more.
    static constexpr qsizetype ShownTextChars = 8192;
    explicit ExtStringGrid(QWidget* parent = nullptr);
    ~ExtStringGrid() override;

    ExtGridModel* gridModel() const { return m_model; }
    MultiLevelHeader* titleHeader() const { return m_header; }

    int colCount() const { return m_model->colCount(); }
    void setColCount(int count);
    int rowCount() const { return m_model->gridRowCount(); }
    void setRowCount(int count);
    int fixedCols() const { return m_model->fixedCols(); }
    void setFixedCols(int count);
    int fixedRows() const { return m_model->fixedRows(); }
    void setFixedRows(int count); // 0 or 1
    // Rows below the title row: removed (one empty data row always stays), reordered (place i gets the row
    // at first + order[i]) or sorted by the numbers of a column (false, with nothing changed, when a cell is
    // not a number; empty cells count as 0 and are given "0"). Reordered rows keep no current cell or
    // selection of their own: those stay on their places.
    void deleteRows(int first, int count) { m_model->deleteRows(first, count); }
    void reorderRows(int first, const std::vector<int>& order) { m_model->reorderRows(first, order); }
    bool sortRowsByNumber(int col, bool ascending) { return m_model->sortRowsByNumber(col, ascending); }
    // Every cell emptied, every column back to the default width and look and shown, groups and merged cells
    // gone; the column and row counts stay.
    void clear();
    // rows × cols cells given row by row, the rest as clear() leaves it: the whole grid in one reset.
    void resetCells(int rows, int cols, std::span<const QString> rowMajor);
    // The same, the texts moved out of rowMajor.
    void takeResetCells(int rows, int cols, std::span<QString> rowMajor);
    // The same, the texts given column by column and kept as the columns' storage (ExtGridModel::adoptColumns).
    void adoptColumns(int rows, std::vector<std::vector<QString>> columns);
    // The same, every cell a code into texts (ExtGridModel::adoptCodedCells).
    void adoptCodedCells(int rows, int cols, std::vector<QString> texts, std::vector<quint32> codes);
    // Columns firstCol … firstCol + cols − 1 replaced by codes into texts, their looks and widths kept as given
    // (ExtGridModel::adoptCodedColumns).
    void adoptCodedColumns(int firstCol, int cols, std::vector<QString> texts, std::vector<quint32> codes);

    QString cells(int col, int row) const { return m_model->cells(col, row); }
    void setCells(int col, int row, const QString& text);
    // A column's cells from firstRow on in one change (see ExtGridModel::setColumnCells).
    void setColumnCells(int col, int firstRow, std::span<const QString> source, std::size_t stride = 1);
    void takeColumnCells(int col, int firstRow, std::span<QString> source, std::size_t stride = 1);
    void takeRowCells(int firstCol, int firstRow, std::span<QString> rowMajor, std::size_t columns);
    QString title(int col) const { return m_model->cells(col, 0); }
    void setTitle(int col, const QString& text) { setCells(col, 0, text); }

    // Effective looks (the cell's own, else the column's; invalid: the grid's default).
    QColor cellColor(int col, int row) const { return m_model->cellColor(col, row); }
    QColor cellFontColor(int col, int row) const { return m_model->cellFontColor(col, row); }
    bool cellBold(int col, int row) const { return m_model->cellBold(col, row); }
    bool hasCellColor(int col, int row) const { return m_model->hasCellColor(col, row); }
    bool hasCellFont(int col, int row) const { return m_model->hasCellFont(col, row); }
    void setCellColor(int col, int row, const QColor& color) { m_model->setCellColor(col, row, color); }
    void clearCellColor(int col, int row) { m_model->clearCellColor(col, row); }
    void setCellFont(int col, int row, const QColor& color, bool bold) { m_model->setCellFont(col, row, color, bold); }
    void clearCellFont(int col, int row) { m_model->clearCellFont(col, row); }
    void resetCellLook(int col, int row) { m_model->resetCellLook(col, row); }
    void resetCellLooks(int col, int firstRow, int lastRow) { m_model->resetCellLooks(col, firstRow, lastRow); }

    // A column's width is its least: a column is widened to its widest text of the current fill (title or
    // cell), so no figure is cut off. Columns not given a width have the default width as their least.
    void setColumnWidth(int col, int width);
    // The width the column has on screen; a column whose texts a hidden grid has not measured yet is measured now.
    int columnWidth(int col) const;
    void setDefaultColWidth(int width);
    int defaultColWidth() const;
    void setDefaultRowHeight(int height);
    int defaultRowHeight() const;
    void setTitleRowHeight(int height); // 0: as high as the title levels need
    // A fixed height that shows every row: the grid grows by the horizontal scroll bar while the widened
    // columns need it, so the bar covers no row.
    void setFixedContentHeight(int height);
    void setMultiLevelTitles(bool on);
    bool multiLevelTitles() const;
    // Off: columns widen to their titles only and longer cell texts are cut, for a window of a fixed size
    // whose last columns must stay in view (the user can still widen a column).
    void setCellsWidenColumns(bool on);
    // The most a column's texts widen it (0, the default: no limit), so that a long text leaves the columns
    // after it in view; a text it cuts ends in "…" and shows whole as the cell's tooltip. The least width still
    // counts, and the user can still widen the column.
    void setColumnMostWidth(int col, int width);
    int columnMostWidth(int col) const;

    QColor columnColor(int col) const { return m_model->columnColor(col); }
    void setColumnColor(int col, const QColor& color) { m_model->setColumnColor(col, color); }
    QColor columnFontColor(int col) const { return m_model->columnFontColor(col); }
    void setColumnFontColor(int col, const QColor& color) { m_model->setColumnFontColor(col, color); }
    bool columnBold(int col) const { return m_model->columnBold(col); }
    void setColumnBold(int col, bool bold) { m_model->setColumnBold(col, bold); }
    Qt::Alignment columnAlignment(int col) const { return m_model->columnAlignment(col); }
    void setColumnAlignment(int col, Qt::Alignment alignment) { m_model->setColumnAlignment(col, alignment); }
    void setDefaultAlignment(Qt::Alignment alignment) { m_model->setDefaultAlignment(alignment); }
    bool columnVisible(int col) const { return m_model->columnVisible(col); }
    void setColumnVisible(int col, bool visible) { m_model->setColumnVisible(col, visible); }

    // Appends one column at the right end and returns its index.
    int appendColumn(const QString& title, int width, const QColor& color = QColor());

    // Column groups: columnCount columns appended at the right end, the first titled keyTitle; the index of
    // the first column is returned. The find functions look at the title the first column has now.
    int addColumnGroup(const QString& keyTitle, int columnCount)
    {
        return m_model->addColumnGroup(keyTitle, columnCount);
    }
    int findColumnGroup(const QString& keyTitle) const { return m_model->findColumnGroup(keyTitle); }
    int findColumnGroupStartingWith(const QString& prefix) const
    {
        return m_model->findColumnGroupStartingWith(prefix);
    }
    int findColumnGroupContaining(const QString& text) const { return m_model->findColumnGroupContaining(text); }
    int columnGroupSize(int firstCol) const { return m_model->columnGroupSize(firstCol); }
    void setColumnGroupVisible(int firstCol, bool visible);
    int findColumn(const QString& title, int from = 0) const { return m_model->findColumn(title, from); }

    // Merged cells: the cell (col, row) covers colSpan columns and rowSpan rows.
    void mergeCells(int col, int row, int colSpan, int rowSpan);
    void clearMerges();

    // Computed cells of rows 1 and below; the stored text and looks are handed to the provider first.
    void setColumnProvider(int col, ExtGridCellProvider provider)
    {
        m_model->setColumnProvider(col, std::move(provider));
    }
    void refreshComputed() { m_model->refreshComputed(); }

    int currentCol() const;
    int currentRow() const;
    // Moves the current cell and scrolls it into view.
    void setCurrentCell(int col, int row);
    void setCurrentRow(int row);
    void setCurrentCol(int col);
    // The selected block without fixed rows and columns; the current cell when nothing is selected.
    GridRect gridSelection() const;
    void setGridSelection(const GridRect& rect);
    void setRowSelect(bool on);   // whole rows are selected
    void setRangeSelect(bool on); // blocks of several cells can be selected

    // Many changes in a row: the views hear of them once at endUpdate.
    void beginUpdate() { m_model->beginUpdate(); }
    void endUpdate() { m_model->endUpdate(); }

signals:
    void cellClicked(int col, int row);
    void cellDoubleClicked(int col, int row);
    // A click on a title cell (row 0 of a fixed title row) or a cell of a fixed column.
    void fixedCellClicked(int col, int row);
    void currentCellChanged(int col, int row);
    void gridSelectionChanged();
    // Emitted before the grid handles a key; a receiver that accepts the event keeps it from the grid.
    void keyDown(QKeyEvent* event);
    void mouseEntered();
    void mouseLeft();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void horizontalScrollbarValueChanged(int value) override;
    void verticalScrollbarValueChanged(int value) override;

private:
    // Merges and the widths fitted to texts forgotten ahead of a whole new set of cols columns.
    void forgetColumnWidths(int cols);
    void syncViews();
    void syncColumns(int first, int last);
    void syncTitleRow();
    // After a scroll the view finds the cell under the pointer, asking the window system where the pointer is.
    // While painting is held a window may scroll many times; the cell is found once, after the last of them.
    void checkPointerAfterScroll();
    void updateFrozenGeometry();
    void connectModel();
    // Gives the frozen view the model when it is first shown; true if it had none.
    bool followModelInFrozen();
    int frozenWidth() const;
    void titleClicked(int col);
    // Widens (or narrows) the columns first … last to their texts. Changes to some rows only can widen a
    // column but not narrow it, so a grid filled row by row is measured once per row.
    void fitColumns(int first, int last, int top = 0, int bottom = -1);
    void fitAllColumns() { fitColumns(0, colCount() - 1); }
    void fitColumn(int col, int top, int bottom, bool whole);
    // A grid hidden in a shown window (another tab's) measures its columns when it shows: a refill there costs
    // no pass over its rows until somebody looks. A grid whose height follows its widths fits at once.
    bool fitsWhenShown() const;
    // The columns a hidden grid left unmeasured, fitted now; all of them (-1) or one.
    void fitUnfitted(int col = -1);
    int leastWidth(int col) const;
    // The width a column of texts content wide is given: within its most, never below its least.
    int fittedWidth(int col, int content) const;
    // The whole text of the cell at a point of the viewport when its column's most width cuts it; else empty.
    QString cutTextAt(const QPoint& viewportPoint);
    // The width the title and the cells of rows top … bottom (-1: the last row) need.
    int contentWidth(int col, int top = 0, int bottom = -1);
    int measured(const QString& text, bool bold, bool title);

    ExtGridModel* m_model = nullptr;
    MultiLevelHeader* m_header = nullptr;
    QTableView* m_frozen = nullptr; // the fixed columns, drawn over the left edge
    MultiLevelHeader* m_frozenHeader = nullptr;
    std::vector<QMetaObject::Connection> m_modelConnections;
    int m_fixedContentHeight = 0;
    bool m_cellsWiden = true;
    std::vector<int> m_leastWidths;   // per column; -1: the default width
    std::vector<int> m_mostWidths;    // per column; 0: no limit
    std::vector<int> m_contentWidths; // per column: what its texts needed at the last measure
    std::vector<bool> m_unfitted;     // per column: its texts changed while the grid was hidden, not yet measured
    bool m_anyUnfitted = false;
    bool m_geometriesQueued = false; // widths changed while painting was held
    bool m_pointerCheckQueued = false; // scrolled while painting was held
    // Text widths already measured, per font (cells, bold cells, titles); emptied when the font changes.
    QHash<QString, int> m_measured[3];
};
