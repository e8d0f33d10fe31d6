#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <span>
#include <vector>

// What a computed cell reports; fields left invalid fall back to the column's look.
struct ExtGridCell
{
    QString text;
    QColor background;
    QColor fontColor;
    int bold = -1; // -1: the column's font, 0: not bold, 1: bold
};

// Computes the cells of a column (rows 1 and below) on demand, so large grids store nothing per cell.
using ExtGridCellProvider = std::function<void(int col, int row, ExtGridCell& cell)>;

// The cells of the string grid: grid row r is model row r and row 0 holds the column titles, so code can
// address cells(col, 0) as the titles. Texts are kept in one vector per column, made when a cell of the column is
// first set; per-cell looks are stored only for columns that have any. A run of changes is reported to views once per
// event-loop turn.
class ExtGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Role {
        BoldRole = Qt::UserRole + 1, // bool: the cell is drawn in bold
        FixedRole,                   // bool: the cell belongs to a fixed row or column
        // Named only in dataChanged: the rows' cells moved to other rows, so no column's texts got wider.
        RowsMovedRole,
    };
    // The roles of a notice about looks alone (colours, alignment): no cell's text or weight changed.
    inline static const QList<int> LooksRoles{Qt::BackgroundRole, Qt::ForegroundRole, Qt::TextAlignmentRole};

    explicit ExtGridModel(QObject* parent = nullptr);
    ~ExtGridModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int colCount() const { return static_cast<int>(m_columns.size()); }
    int gridRowCount() const { return m_rowCount; }
    void setColCount(int count);
    void setRowCount(int count);
    int fixedCols() const { return m_fixedCols; }
    int fixedRows() const { return m_fixedRows; }
    void setFixedCols(int count);
    void setFixedRows(int count);
    // Every cell emptied and every column back to the default look; groups forgotten; sizes kept.
    void clear();
    // rows × cols cells given row by row (missing ones empty), every column back to the default look, groups
    // forgotten: as setting both counts, clear() and every cell, in one reset.
    void resetCells(int rows, int cols, std::span<const QString> rowMajor);
    // The same, the texts moved out of rowMajor.
    void takeResetCells(int rows, int cols, std::span<QString> rowMajor);
    // The same with the texts given column by column (columns[c][r]; a column shorter than rows leaves the cells
    // below it empty), each column's vector kept as the column's own storage: nothing is copied or moved per cell.
    void adoptColumns(int rows, std::vector<std::vector<QString>> columns);
    // The same with every cell a code: cell (c, r) reads texts[codes[c * rows + r]]. A long grid whose cells
    // repeat a few texts costs 4 bytes a cell rather than a text of its own; a column gets texts of its own
    // when a change reaches its cells.
    void adoptCodedCells(int rows, int cols, std::vector<QString> texts, std::vector<quint32> codes);
    // Columns firstCol … firstCol + cols − 1, every row of them, replaced by codes in the same way: cell
    // (firstCol + c, r) reads texts[codes[c * rows + r]] for the grid's rows. Their looks stay; the other columns
    // are untouched, so a grid can take its column groups one at a time.
    void adoptCodedColumns(int firstCol, int cols, std::vector<QString> texts, std::vector<quint32> codes);
    // Removes count rows from first on (rows below the fixed rows only). When no data row would be left, one
    // empty data row stays.
    void deleteRows(int first, int count);
    // Puts the rows first … first + order.size() − 1 in a new order: place i gets the row that stood at
    // first + order[i] (every cell and look). Current cell and selection keep their places, so views hear of
    // new contents in the same places rather than of moved rows.
    void reorderRows(int first, const std::vector<int>& order);
    // Sorts the data rows by the numbers of column col (an empty cell counts as 0 and is given "0"). False,
    // with nothing changed, when a cell of the column is not a number.
    bool sortRowsByNumber(int col, bool ascending);

    QString cells(int col, int row) const;
    // The text stored for a cell, not copied (a column's scan reads every cell): a computed column's provider is
    // not asked; cells outside the grid read as empty.
    const QString& storedCell(int col, int row) const;
    // Calls visit(row, text) with the stored text of rows first … last of column col, in row order, but once per
    // code of a coded column: a later row whose code an earlier one had is left out, so a scan for the texts a
    // column holds reads a long repetitive column's texts once each.
    void visitStoredTexts(int col, int first, int last,
                          const std::function<void(int row, const QString& text)>& visit) const;
    // The row from which on every stored text of column col is empty (the row count when that is not known).
    int storedRowEnd(int col) const;
    void setCells(int col, int row, const QString& text);
    // Cells firstRow, firstRow + 1, … of column col get source[0], source[stride], … as far as the rows go, as
    // setting them one by one would, reported as one change. take… moves the texts out of source.
    void setColumnCells(int col, int firstRow, std::span<const QString> source, std::size_t stride = 1);
    void takeColumnCells(int col, int firstRow, std::span<QString> source, std::size_t stride = 1);
    // Columns firstCol … firstCol + columns − 1 from firstRow on, their texts given row by row (columns texts a
    // row) and moved out: as takeColumnCells for each column with stride columns, but the source is read once in
    // its own order, which keeps a long table in the caches.
    void takeRowCells(int firstCol, int firstRow, std::span<QString> rowMajor, std::size_t columns);
    const QStringList& titleLevels(int col) const; // the title split at "|"

    // Effective looks: the cell's own, else the column's (an invalid colour: the grid's default).
    QColor cellColor(int col, int row) const;
    QColor cellFontColor(int col, int row) const;
    bool cellBold(int col, int row) const;
    bool hasCellColor(int col, int row) const;
    bool hasCellFont(int col, int row) const;
    void setCellColor(int col, int row, const QColor& color);
    void clearCellColor(int col, int row);
    // Gives the cell a font of its own: colour (invalid: the column's) and weight.
    void setCellFont(int col, int row, const QColor& color, bool bold);
    void clearCellFont(int col, int row);
    void resetCellLook(int col, int row);
    void resetCellLooks(int col, int firstRow, int lastRow);

    QColor columnColor(int col) const;
    void setColumnColor(int col, const QColor& color);
    QColor columnFontColor(int col) const;
    void setColumnFontColor(int col, const QColor& color);
    bool columnBold(int col) const;
    void setColumnBold(int col, bool bold);
    Qt::Alignment columnAlignment(int col) const;
    void setColumnAlignment(int col, Qt::Alignment alignment);
    bool columnVisible(int col) const;
    void setColumnVisible(int col, bool visible);
    void setDefaultAlignment(Qt::Alignment alignment);

    void setColumnProvider(int col, ExtGridCellProvider provider);
    bool hasColumnProvider(int col) const;
    // The data behind the providers changed: every computed cell is asked again.
    void refreshComputed();

    // Column groups: runs of columns found again by the title of their first column (the key title).
    int addColumnGroup(const QString& keyTitle, int columnCount);
    int findColumnGroup(const QString& keyTitle) const;
    int findColumnGroupStartingWith(const QString& prefix) const;
    int findColumnGroupContaining(const QString& text) const;
    int columnGroupSize(int firstCol) const; // 0 when no group starts there
    // First column at or after from whose title is exactly title, -1 when none (hidden columns count).
    int findColumn(const QString& title, int from = 0) const;

    // Changes made between these two reach the views as one notice.
    void beginUpdate();
    void endUpdate();
    // Sends the pending change notice now.
    void flushChanges();

signals:
    void columnVisibilityChanged(int col, bool visible);
    void fixedChanged();

private:
    struct CellLook
    {
        QRgb background = 0;
        QRgb fontColor = 0;
        quint8 flags = 0;
    };
    enum LookFlag : quint8 { HasBackground = 1, HasFontColor = 2, HasBold = 4, Bold = 8 };
    // The texts and codes handed over in one call, kept while a column still reads them.
    struct CodedCells
    {
        std::vector<QString> texts;
        std::vector<quint32> codes;
    };
    struct Column
    {
        // Rows past its end are empty: a column holds nothing until a cell is set, then room for every row.
        std::vector<QString> cells;
        const quint32* codes = nullptr; // instead of cells: a code into coded->texts per stored row
        std::shared_ptr<const CodedCells> coded;
        std::vector<CellLook> looks; // empty, or one per row
        QStringList levels;          // title split at "|"
        QColor color;
        QColor fontColor;
        bool bold = false;
        bool visible = true;
        bool hasAlignment = false;
        Qt::Alignment alignment;
        ExtGridCellProvider provider;
    };
    struct Group
    {
        int first = 0;
        int count = 0;
    };

    bool valid(int col, int row) const;
    const QString& storedText(const Column& column, std::size_t at) const;
    // A coded column's cells made texts of its own, in storage order, before a change reaches them.
    void ownCells(Column& column);
    void forgetCodes();
    void codeColumns(int firstCol, int cols, std::vector<QString> texts, std::vector<quint32> codes);
    // Ends a model reset: no column groups, rows in their stored order, nothing left to announce.
    void endReset();
    template <typename Put> void resetWith(int rows, int cols, std::size_t available, Put&& put);
    template <typename Put> void putColumnCells(int col, int firstRow, std::size_t available, Put&& put);
    // Where a grid row's cells are stored: rows reordered by a sort keep their storage and are found through
    // m_rowOrder until the rows change otherwise.
    std::size_t slot(int row) const { return m_rowOrder.empty() ? std::size_t(row) : std::size_t(m_rowOrder[row]); }
    // Stores every row at its own place again.
    void settleRows();
    CellLook* lookFor(int col, int row, bool create);
    const CellLook* lookAt(int col, int row) const;
    void computed(int col, int row, ExtGridCell& cell) const;
    void markChanged(int col, int row);
    void markChanged(int left, int top, int right, int bottom);
    void markLooksChanged(int left, int top, int right, int bottom);
    void markDirty(QRect& dirty, int left, int top, int right, int bottom);
    void invalidateCache();
    void setTitleLevels(Column& column);
    int findGroupIf(const std::function<bool(const QString&)>& match) const;

    std::vector<Column> m_columns;
    std::vector<Group> m_groups;
    int m_rowCount = 0;
    std::vector<int> m_rowOrder; // empty, or the storage slot of every grid row
    int m_fixedCols = 0;
    int m_fixedRows = 1;
    Qt::Alignment m_defaultAlignment = Qt::AlignCenter;

    int m_updateDepth = 0;
    bool m_flushPosted = false;
    QRect m_dirty;      // columns as x, rows as y
    QRect m_looksDirty; // the same for changes of looks alone

    // The view asks several roles of one cell in a row; a computed cell is computed once for all of them.
    mutable int m_cacheCol = -1;
    mutable int m_cacheRow = -1;
    mutable ExtGridCell m_cache;
};
