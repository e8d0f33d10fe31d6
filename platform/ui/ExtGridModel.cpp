/*
 * Keeps a grid of text cells, column by column, for Qt item views; row 0 is the title row, which
 * feeds the horizontal header and each column's '|'-separated title levels. A column holds its
 * cells either as its own strings or as codes into a text table shared with other columns, and
 * every write first turns codes back into strings (ownCells). Rows can be reordered without moving
 * data: m_rowOrder maps each grid row to its storage slot until settleRows writes that order into
 * the columns. Cell looks, column settings, computed-cell providers and a one-cell cache feed
 * data(). Changes are gathered into two dirty rectangles and announced by flushChanges, which is
 * queued once per batch or run when the outermost update block ends.
 */
#include "platform/ui/ExtGridModel.h"

#include "platform/NumericSort.h"

#include <QBrush>
#include <algorithm>

ExtGridModel::ExtGridModel(QObject* parent) : QAbstractTableModel(parent) {}

ExtGridModel::~ExtGridModel() = default;

int ExtGridModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows, and columnCount answers the same way.
    return parent.isValid() ? 0 : m_rowCount;
}

int ExtGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : colCount();
}

QVariant ExtGridModel::data(const QModelIndex& index, int role) const
{
    // Indexes outside the current grid answer no role at all.
    if (!index.isValid() || !valid(index.column(), index.row()))
        return {};
    const int col = index.column();
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
        // Rows past the title of a provider column show the provider's text; every other cell
        // shows its stored text.
        return cells(col, row);
    case Qt::BackgroundRole: {
        const QColor color = cellColor(col, row);
        // An invalid colour, set neither on the cell nor on its column, gives an empty QVariant so
        // the view keeps its own brush.
        return color.isValid() ? QVariant(QBrush(color)) : QVariant();
    }
    case Qt::ForegroundRole: {
        const QColor color = cellFontColor(col, row);
        return color.isValid() ? QVariant(QBrush(color)) : QVariant();
    }
    case Qt::TextAlignmentRole:
        return static_cast<int>(columnAlignment(col));
    case BoldRole:
        return cellBold(col, row);
    case FixedRole:
        // A cell is fixed when it lies in the fixed rows or the fixed columns: with one fixed row
        // and two fixed columns, cell (row 5, column 1) is fixed, and so is (row 0, column 7).
        return row < m_fixedRows || col < m_fixedCols;
    default:
        return {};
    }
}

QVariant ExtGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal sections that name an existing column have header data.
    if (orientation != Qt::Horizontal || section < 0 || section >= colCount())
        return {};
    if (role == Qt::DisplayRole)
        return m_rowCount > 0 ? storedText(m_columns[section], 0) : QString();
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags ExtGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Fixed cells are never part of a selection, as in the window library's grid.
    if (index.row() < m_fixedRows || index.column() < m_fixedCols)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void ExtGridModel::setColCount(int count)
{
    // Negative counts act as 0.
    count = std::max(0, count);
    const int old = colCount();
    if (count == old)
        return;
    // Pending notices are sent first, so that they name indexes of the shape they were marked in.
    flushChanges();
    invalidateCache();
    if (count > old) {
        beginInsertColumns(QModelIndex(), old, count - 1);
        // New columns start with no stored cells, so each of their rows reads as empty.
        m_columns.resize(count);
        endInsertColumns();
    } else {
        beginRemoveColumns(QModelIndex(), count, old - 1);
        m_columns.resize(count);
        // Groups that reach past the new last column are dropped: with 4 columns left, a group of
        // first 3 and count 2 ends at 5 and goes.
        std::erase_if(m_groups, [count](const Group& g) { return g.first + g.count > count; });
        endRemoveColumns();
    }
}

void ExtGridModel::setRowCount(int count)
{
    count = std::max(0, count);
    const int old = m_rowCount;
    if (count == old)
        return;
    flushChanges();
    invalidateCache();
    // The codes of a coded column and the row order both cover exactly the old row count, so the
    // order is written into storage and the codes are expanded before that count changes.
    settleRows();
    for (Column& column : m_columns)
        ownCells(column);
    if (count > old)
        beginInsertRows(QModelIndex(), old, count - 1);
    else
        beginRemoveRows(QModelIndex(), count, old - 1);
    m_rowCount = count;
    for (Column& column : m_columns) {
        // Plain cells are stored only up to the last one written, so they are only ever cut; new
        // rows stay unstored and read as empty.
        if (column.cells.size() > std::size_t(count))
            column.cells.resize(count);
        // Looks are either absent or one per row, and stay that way.
        if (!column.looks.empty())
            column.looks.resize(count);
        // When the title row appears or disappears, the levels are worked out again, since they
        // are empty while there are no rows.
        if (old == 0 || count == 0)
            setTitleLevels(column);
    }
    if (count > old)
        endInsertRows();
    else
        endRemoveRows();
}

void ExtGridModel::setFixedCols(int count)
{
    count = std::max(0, count);
    if (count == m_fixedCols)
        return;
    m_fixedCols = count;
    // Every cell's FixedRole and flags can change, so the whole grid is marked; an empty grid
    // marks nothing.
    markChanged(0, 0, colCount() - 1, m_rowCount - 1);
    emit fixedChanged();
}

void ExtGridModel::setFixedRows(int count)
{
    // At most one fixed row: any count above 1 becomes 1.
    count = std::clamp(count, 0, 1);
    if (count == m_fixedRows)
        return;
    m_fixedRows = count;
    markChanged(0, 0, colCount() - 1, m_rowCount - 1);
    emit fixedChanged();
}

void ExtGridModel::clear()
{
    beginResetModel();
    invalidateCache();
    // Each column goes back to a default Column, but the row and column counts stay as they are.
    for (Column& column : m_columns)
        column = Column();
    forgetCodes();
    endReset();
}

void ExtGridModel::endReset()
{
    // The tail of every reset: groups, the row order and pending dirty areas all belong to the old
    // content. A flush that is already posted then finds nothing to announce.
    m_groups.clear();
    m_rowOrder.clear();
    m_dirty = QRect();
    m_looksDirty = QRect();
    endResetModel();
}

void ExtGridModel::resetCells(int rows, int cols, std::span<const QString> rowMajor)
{
    // Copies the row-major strings; takeResetCells below moves them instead, leaving moved-from
    // strings in the caller's span.
    resetWith(rows, cols, rowMajor.size(),
              [&](std::vector<QString>& cells, std::size_t at) { cells.push_back(rowMajor[at]); });
}

void ExtGridModel::takeResetCells(int rows, int cols, std::span<QString> rowMajor)
{
    resetWith(rows, cols, rowMajor.size(),
              [&](std::vector<QString>& cells, std::size_t at) { cells.push_back(std::move(rowMajor[at])); });
}

template <typename Put> void ExtGridModel::resetWith(int rows, int cols, std::size_t available, Put&& put)
{
    rows = std::max(0, rows);
    cols = std::max(0, cols);
    std::vector<std::vector<QString>> columns(static_cast<std::size_t>(cols));
    for (int c = 0; c < cols; ++c) {
        std::vector<QString>& cells = columns[std::size_t(c)];
        cells.reserve(std::size_t(rows));
        for (int r = 0; r < rows; ++r) {
            // Input is row-major and storage column-major: with 3 columns, row 1 column 2 comes
            // from index 1*3+2 = 5; indexes at or past the available count give empty cells.
            const std::size_t at = std::size_t(r) * std::size_t(cols) + std::size_t(c);
            if (at < available)
                put(cells, at);
            else
                cells.emplace_back();
        }
    }
    adoptColumns(rows, std::move(columns));
}

void ExtGridModel::adoptColumns(int rows, std::vector<std::vector<QString>> columns)
{
    rows = std::max(0, rows);
    // Pending notices refer to the old content and are sent before the reset notice.
    flushChanges();
    beginResetModel();
    invalidateCache();
    m_columns.clear();
    m_columns.resize(columns.size());
    forgetCodes();
    m_rowCount = rows;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        Column& column = m_columns[c];
        column.cells = std::move(columns[c]);
        // Longer columns are cut to the row count; shorter ones stay short, and their missing rows
        // read as empty.
        if (column.cells.size() > std::size_t(rows))
            column.cells.resize(std::size_t(rows));
        setTitleLevels(column);
    }
    endReset();
}

void ExtGridModel::adoptCodedCells(int rows, int cols, std::vector<QString> texts, std::vector<quint32> codes)
{
    rows = std::max(0, rows);
    cols = std::max(0, cols);
    flushChanges();
    beginResetModel();
    invalidateCache();
    m_columns.clear();
    m_columns.resize(std::size_t(cols));
    m_rowCount = rows;
    // The codes are column-major: column c reads its rows from codes[c * rows].
    codeColumns(0, cols, std::move(texts), std::move(codes));
    endReset();
}

void ExtGridModel::adoptCodedColumns(int firstCol, int cols, std::vector<QString> texts, std::vector<quint32> codes)
{
    // The size is checked against the requested columns; the count is then cut to the columns that
    // exist from firstCol on.
    Q_ASSERT(codes.size() >= std::size_t(std::max(0, cols)) * std::size_t(m_rowCount));
    cols = std::min(cols, colCount() - firstCol);
    if (firstCol < 0 || cols <= 0)
        return;
    invalidateCache();
    if (!m_rowOrder.empty()) {
        // The codes come in grid rows; sorted rows are stored elsewhere, so each code goes to its row's slot.
        std::vector<quint32> stored(codes.size());
        for (std::size_t c = 0; c < std::size_t(cols); ++c) {
            const std::size_t base = c * std::size_t(m_rowCount);
            for (int r = 0; r < m_rowCount; ++r)
                stored[base + slot(r)] = codes[base + std::size_t(r)];
        }
        codes = std::move(stored);
    }
    codeColumns(firstCol, cols, std::move(texts), std::move(codes));
    markChanged(firstCol, 0, firstCol + cols - 1, m_rowCount - 1);
}

void ExtGridModel::codeColumns(int firstCol, int cols, std::vector<QString> texts, std::vector<quint32> codes)
{
    const std::size_t rows = std::size_t(m_rowCount);
    Q_ASSERT(codes.size() >= rows * std::size_t(cols));
    Q_ASSERT(std::all_of(codes.begin(), codes.end(), [&texts](quint32 code) { return code < texts.size(); }));
    // One shared table serves all these columns; each column points at its own slice of the codes,
    // which stays valid because the shared object never resizes that vector and is kept alive by
    // every column that uses it.
    auto coded = std::make_shared<CodedCells>(CodedCells{std::move(texts), std::move(codes)});
    for (int c = 0; c < cols; ++c) {
        Column& column = m_columns[std::size_t(firstCol + c)];
        // Swapping with an empty vector releases the plain strings' memory as well; the column's
        // looks are kept.
        std::vector<QString>().swap(column.cells);
        column.codes = coded->codes.data() + std::size_t(c) * rows;
        column.coded = coded;
        // Row 0 is never moved by reorderRows, so storage slot 0 always holds the title.
        setTitleLevels(column);
    }
}

void ExtGridModel::ownCells(Column& column)
{
    // Expands the codes into strings in storage order, exactly m_rowCount of them; the shared
    // table goes away when its last column lets go of it.
    if (!column.codes)
        return;
    column.cells.clear();
    column.cells.reserve(std::size_t(m_rowCount));
    for (int r = 0; r < m_rowCount; ++r)
        column.cells.push_back(column.coded->texts[column.codes[r]]);
    column.codes = nullptr;
    column.coded.reset();
}

void ExtGridModel::forgetCodes()
{
    // Drops the codes without copying them, and is used only where the cells are about to be
    // replaced.
    for (Column& column : m_columns) {
        column.codes = nullptr;
        column.coded.reset();
    }
}

void ExtGridModel::settleRows()
{
    // Writes the row order into every column, so that afterwards storage slot r holds grid row r
    // and m_rowOrder can be emptied.
    if (m_rowOrder.empty())
        return;
    for (Column& column : m_columns) {
        ownCells(column);
        if (!column.cells.empty()) {
            // Slots past a short column's stored cells leave the grid row empty.
            std::vector<QString> cells(static_cast<std::size_t>(m_rowCount));
            for (int r = 0; r < m_rowCount; ++r) {
                if (slot(r) < column.cells.size())
                    cells[std::size_t(r)] = std::move(column.cells[slot(r)]);
            }
            column.cells = std::move(cells);
        }
        // Looks hold one entry per row, so every slot can be read without a check.
        if (!column.looks.empty()) {
            std::vector<CellLook> looks(column.looks.size());
            for (int r = 0; r < m_rowCount; ++r)
                looks[std::size_t(r)] = column.looks[slot(r)];
            column.looks = std::move(looks);
        }
    }
    m_rowOrder.clear();
}

void ExtGridModel::deleteRows(int first, int count)
{
    // The title row and the fixed rows are never deleted: deletion starts at row max(m_fixedRows,
    // 1) at the earliest.
    const int top = std::max(m_fixedRows, 1);
    first = std::max(first, top);
    count = std::min(count, m_rowCount - first);
    if (count <= 0)
        return;
    flushChanges();
    invalidateCache();
    // After settling, storage order is grid order, so rows can be erased by their grid index.
    settleRows();
    for (Column& column : m_columns)
        ownCells(column);
    // The grid keeps one data row: the last one left is emptied instead of removed.
    const bool keepOne = first == top && count == m_rowCount - first;
    // Example: 5 rows, deleting from row 1 with count 10: count becomes 4, keepOne is set, rows 2
    // to 4 are removed and row 1 is emptied, leaving 2 rows.
    const int removed = keepOne ? count - 1 : count;
    if (removed > 0) {
        const int from = keepOne ? first + 1 : first;
        beginRemoveRows(QModelIndex(), from, from + removed - 1);
        for (Column& column : m_columns) {
            // Plain columns may store fewer cells than there are rows; the erase range is clamped
            // to what is stored, while looks always have every row.
            const auto stored = [&column](int row) { return std::min(std::size_t(row), column.cells.size()); };
            column.cells.erase(column.cells.begin() + stored(from), column.cells.begin() + stored(from + removed));
            if (!column.looks.empty())
                column.looks.erase(column.looks.begin() + from, column.looks.begin() + from + removed);
        }
        m_rowCount -= removed;
        endRemoveRows();
    }
    if (keepOne) {
        for (Column& column : m_columns) {
            if (std::size_t(first) < column.cells.size())
                column.cells[std::size_t(first)].clear();
            if (!column.looks.empty())
                column.looks[std::size_t(first)] = CellLook();
        }
        markChanged(0, first, colCount() - 1, first);
    }
}

void ExtGridModel::reorderRows(int first, const std::vector<int>& order)
{
    const int count = int(order.size());
    // The title row cannot move, and fewer than two rows need no reordering. order must hold each
    // of 0..count-1 exactly once.
    if (first < 1 || first + count > m_rowCount || count < 2)
        return;
    flushChanges();
    invalidateCache();
    // The first reorder starts from the identity order.
    if (m_rowOrder.empty()) {
        m_rowOrder.resize(std::size_t(m_rowCount));
        for (int r = 0; r < m_rowCount; ++r)
            m_rowOrder[std::size_t(r)] = r;
    }
    // The old slots are copied first because entries are overwritten as they are read; since these
    // are existing slots, a new order builds on earlier ones.
    const std::vector<int> before(m_rowOrder.begin() + first, m_rowOrder.begin() + first + count);
    for (int i = 0; i < count; ++i)
        m_rowOrder[std::size_t(first + i)] = before[std::size_t(order[std::size_t(i)])];
    // The selection stays on its places, as in the window library's grid: no index moves.
    emit dataChanged(index(first, 0), index(first + count - 1, colCount() - 1), {RowsMovedRole});
}

bool ExtGridModel::sortRowsByNumber(int col, bool ascending)
{
    // Sorting starts below the title and the fixed rows.
    const int first = std::max(m_fixedRows, 1);
    if (col < 0 || col >= colCount() || first >= m_rowCount)
        return false;
    // Every cell is read before anything changes, so a column that cannot be sorted is left as it was.
    const Column& column = m_columns[col];
    std::vector<double> keys(std::size_t(m_rowCount - first));
    bool anyEmpty = false;
    for (int r = first; r < m_rowCount; ++r) {
        const bool stored = !column.provider;
        // A provider column is sorted by its computed text, which is kept in a local so the
        // reference to it stays valid; a stored column is read at each row's slot.
        const QString text = stored ? QString() : cells(col, r);
        const QString& cell = stored ? storedText(column, slot(r)) : text;
        if (!ReadSortKey(cell, keys[std::size_t(r - first)]))
            return false;
        anyEmpty = anyEmpty || cell.isEmpty();
    }
    if (anyEmpty) {
        // Once every key has been read, stored empty cells are written as "0" before the rows
        // move.
        const QString zero = QStringLiteral("0");
        for (int r = first; r < m_rowCount; ++r) {
            if (storedText(m_columns[col], slot(r)).isEmpty())
                setCells(col, r, zero);
        }
    }
    // SortGridRows gives the order for the rows from first on, in the form reorderRows takes.
    reorderRows(first, SortGridRows(keys, ascending));
    return true;
}

bool ExtGridModel::valid(int col, int row) const
{
    return col >= 0 && col < colCount() && row >= 0 && row < m_rowCount;
}

QString ExtGridModel::cells(int col, int row) const
{
    if (!valid(col, row))
        return {};
    // m_cache is overwritten by the next cell that is computed, so the text is returned as a copy.
    if (row > 0 && m_columns[col].provider) {
        computed(col, row, m_cache);
        return m_cache.text;
    }
    return storedText(m_columns[col], slot(row));
}

const QString& ExtGridModel::storedCell(int col, int row) const
{
    // Gives stored text only, never a provider's, and refers to a static empty string outside the
    // grid; the reference lasts until the column changes.
    static const QString empty;
    return valid(col, row) ? storedText(m_columns[col], slot(row)) : empty;
}

void ExtGridModel::visitStoredTexts(int col, int first, int last,
                                    const std::function<void(int row, const QString& text)>& visit) const
{
    if (col < 0 || col >= colCount())
        return;
    first = std::max(first, 0);
    last = std::min(last, m_rowCount - 1);
    const Column& column = m_columns[std::size_t(col)];
    // A plain column visits every row in range, repeated texts included.
    if (!column.codes) {
        for (int r = first; r <= last; ++r)
            visit(r, storedText(column, slot(r)));
        return;
    }
    // The test runs for every row of a long column: a byte per code and the rows' order read once.
    const std::vector<QString>& texts = column.coded->texts;
    std::vector<unsigned char> seen(texts.size());
    const int* order = m_rowOrder.empty() ? nullptr : m_rowOrder.data();
    for (int r = first; r <= last; ++r) {
        // A coded column visits each distinct text once, at its first row in grid order: codes A,
        // B, A on rows 0 to 2 give visits (0, A) and (1, B).
        const quint32 code = column.codes[order ? order[r] : r];
        if (seen[code])
            continue;
        seen[code] = 1;
        visit(r, texts[code]);
    }
}

int ExtGridModel::storedRowEnd(int col) const
{
    if (col < 0 || col >= colCount())
        return 0;
    const Column& column = m_columns[std::size_t(col)];
    // A plain column stores its rows up to the last one written, each at its own place unless rows were moved.
    if (column.codes || !m_rowOrder.empty())
        return m_rowCount;
    // Example: a plain column that has stored 3 cells in a grid of 10 rows ends at 3.
    return int(std::min(column.cells.size(), std::size_t(m_rowCount)));
}

void ExtGridModel::setCells(int col, int row, const QString& text)
{
    if (!valid(col, row))
        return;
    Column& column = m_columns[col];
    const std::size_t at = slot(row);
    // Writing the text a cell already holds changes nothing and sends no notice.
    if (storedText(column, at) == text)
        return;
    ownCells(column);
    // A column's first cell gives it room for every row at once; only the rows up to this one are stored, so
    // a column whose title comes first is written once when its rows follow.
    if (at >= column.cells.size()) {
        column.cells.reserve(std::size_t(m_rowCount));
        // Example: writing row 4 of a column that stores 2 cells in 100 rows reserves 100 and
        // grows to 5 cells.
        column.cells.resize(at + 1);
    }
    column.cells[at] = text;
    if (row == 0)
        setTitleLevels(column);
    markChanged(col, row);
}

const QString& ExtGridModel::storedText(const Column& column, std::size_t at) const
{
    static const QString empty;
    // Past the stored cells, or past the rows for coded columns, the text is a static empty
    // string.
    if (column.codes)
        return at < std::size_t(m_rowCount) ? column.coded->texts[column.codes[at]] : empty;
    return at < column.cells.size() ? column.cells[at] : empty;
}

template <typename Put> void ExtGridModel::putColumnCells(int col, int firstRow, std::size_t available, Put&& put)
{
    if (col < 0 || col >= colCount() || firstRow < 0 || firstRow >= m_rowCount)
        return;
    // put(cell, i) receives the i-th source value, for as many rows as are available from firstRow
    // to the last row.
    const int count = int(std::min(available, std::size_t(m_rowCount - firstRow)));
    if (count <= 0)
        return;
    Column& column = m_columns[col];
    ownCells(column);
    const int last = firstRow + count - 1;
    if (m_rowOrder.empty()) {
        // Rows stand in storage order: a column not stored that far grows once, each cell written once.
        if (column.cells.size() <= std::size_t(last)) {
            column.cells.reserve(std::size_t(m_rowCount));
            // Example: a column that stores 2 cells, written from row 5 with 3 values, is padded
            // to 5 and then grows to 8 by appending.
            if (column.cells.size() < std::size_t(firstRow))
                column.cells.resize(std::size_t(firstRow));
        }
        for (int i = 0; i < count; ++i) {
            const std::size_t at = std::size_t(firstRow + i);
            if (at < column.cells.size())
                put(column.cells[at], std::size_t(i));
            else
                put(column.cells.emplace_back(), std::size_t(i));
        }
    } else {
        // With rows moved, any slot can be written, so the column is made full length first.
        column.cells.resize(std::size_t(m_rowCount));
        for (int i = 0; i < count; ++i)
            put(column.cells[slot(firstRow + i)], std::size_t(i));
    }
    invalidateCache();
    if (firstRow == 0)
        setTitleLevels(column);
    markChanged(col, firstRow, col, last);
}

namespace {
std::size_t stridedCount(std::size_t size, std::size_t stride)
{
    // The count of indexes 0, stride, 2*stride and so on below size: size 10 with stride 3 gives
    // 0, 3, 6 and 9, that is (10 - 1) / 3 + 1 = 4; an empty source or a zero stride gives none.
    return size == 0 || stride == 0 ? 0 : (size - 1) / stride + 1;
}
} // namespace

void ExtGridModel::setColumnCells(int col, int firstRow, std::span<const QString> source, std::size_t stride)
{
    // Copies every stride-th source value, starting with the first, into successive rows;
    // takeColumnCells moves them instead.
    putColumnCells(col, firstRow, stridedCount(source.size(), stride),
                   [&](QString& cell, std::size_t i) { cell = source[i * stride]; });
}

void ExtGridModel::takeColumnCells(int col, int firstRow, std::span<QString> source, std::size_t stride)
{
    putColumnCells(col, firstRow, stridedCount(source.size(), stride),
                   [&](QString& cell, std::size_t i) { cell = std::move(source[i * stride]); });
}

void ExtGridModel::takeRowCells(int firstCol, int firstRow, std::span<QString> rowMajor, std::size_t columns)
{
    if (columns == 0 || firstCol < 0 || firstCol >= colCount() || firstRow < 0 || firstRow >= m_rowCount)
        return;
    // With rows moved, or with a last row left incomplete, each column is written on its own: with
    // 3 columns and 7 values, the first column takes indexes 0, 3 and 6, the second 1 and 4, and
    // the third 2 and 5.
    if (!m_rowOrder.empty() || rowMajor.size() % columns != 0) {
        for (std::size_t c = 0; c < columns && c < rowMajor.size(); ++c)
            takeColumnCells(firstCol + int(c), firstRow, rowMajor.subspan(c), columns);
        return;
    }
    // Columns past the grid are skipped; the source pointer is reset at each row, so their values
    // are left unread.
    const int lastCol = int(std::min(std::size_t(colCount() - 1), std::size_t(firstCol) + columns - 1));
    // As many whole rows as the block holds, cut to the rows left from firstRow.
    const int count = int(std::min(rowMajor.size() / columns, std::size_t(m_rowCount - firstRow)));
    if (count <= 0)
        return;
    const int last = firstRow + count - 1;
    // Each column grows once, as in putColumnCells; then row by row every column gets its cell.
    for (int col = firstCol; col <= lastCol; ++col) {
        ownCells(m_columns[std::size_t(col)]);
        std::vector<QString>& cells = m_columns[std::size_t(col)].cells;
        if (cells.size() <= std::size_t(last)) {
            cells.reserve(std::size_t(m_rowCount));
            if (cells.size() < std::size_t(firstRow))
                cells.resize(std::size_t(firstRow));
        }
    }
    for (int i = 0; i < count; ++i) {
        const std::size_t at = std::size_t(firstRow + i);
        QString* source = rowMajor.data() + std::size_t(i) * columns;
        for (int col = firstCol; col <= lastCol; ++col, ++source) {
            std::vector<QString>& cells = m_columns[std::size_t(col)].cells;
            if (at < cells.size())
                cells[at] = std::move(*source);
            else
                cells.emplace_back(std::move(*source));
        }
    }
    invalidateCache();
    if (firstRow == 0) {
        for (int col = firstCol; col <= lastCol; ++col)
            setTitleLevels(m_columns[std::size_t(col)]);
    }
    markChanged(firstCol, firstRow, lastCol, last);
}

void ExtGridModel::resetCellLooks(int col, int firstRow, int lastRow)
{
    if (col < 0 || col >= colCount() || m_columns[col].looks.empty())
        return;
    firstRow = std::max(firstRow, 0);
    lastRow = std::min(lastRow, m_rowCount - 1);
    if (lastRow < firstRow)
        return;
    Column& column = m_columns[col];
    // Only the flags are cleared: stored colours stay but no longer apply, and the change is
    // announced as a cell change.
    for (int r = firstRow; r <= lastRow; ++r)
        column.looks[slot(r)].flags = 0;
    markChanged(col, firstRow, col, lastRow);
}

const QStringList& ExtGridModel::titleLevels(int col) const
{
    static const QStringList none;
    if (col < 0 || col >= colCount())
        return none;
    return m_columns[col].levels;
}

void ExtGridModel::setTitleLevels(Column& column)
{
    // Splits the stored title on '|': "A|B" gives ["A", "B"], and an empty title gives a single
    // empty level.
    column.levels = m_rowCount == 0 ? QStringList() : storedText(column, 0).split(QLatin1Char('|'));
}

const ExtGridModel::CellLook* ExtGridModel::lookAt(int col, int row) const
{
    const Column& column = m_columns[col];
    // No range check here: callers check the cell first. A column without looks gives null.
    return column.looks.empty() ? nullptr : &column.looks[slot(row)];
}

ExtGridModel::CellLook* ExtGridModel::lookFor(int col, int row, bool create)
{
    Column& column = m_columns[col];
    if (column.looks.empty()) {
        if (!create)
            return nullptr;
        // The first look set in a column gives every row a look at once, each starting with no
        // flags set.
        column.looks.resize(m_rowCount);
    }
    return &column.looks[slot(row)];
}

void ExtGridModel::computed(int col, int row, ExtGridCell& cell) const
{
    // Only m_cache is reused, and only for the cell it holds; any other target is always worked
    // out anew.
    if (m_cacheCol == col && m_cacheRow == row && &cell == &m_cache)
        return;
    ExtGridCell result;
    const Column& column = m_columns[col];
    // The stored text comes first, then the cell's own look settings; a provider, for rows past
    // the title, may change any field last.
    result.text = storedText(column, slot(row));
    if (const CellLook* look = lookAt(col, row)) {
        if (look->flags & HasBackground)
            result.background = QColor::fromRgba(look->background);
        if (look->flags & HasFontColor)
            result.fontColor = QColor::fromRgba(look->fontColor);
        if (look->flags & HasBold)
            result.bold = (look->flags & Bold) ? 1 : 0;
    }
    if (row > 0 && column.provider)
        column.provider(col, row, result);
    cell = result;
    // The cache remembers its cell only when it was the target.
    if (&cell == &m_cache) {
        m_cacheCol = col;
        m_cacheRow = row;
    }
}

QColor ExtGridModel::cellColor(int col, int row) const
{
    if (!valid(col, row))
        return {};
    computed(col, row, m_cache);
    // The cell's own colour wins over the column's; with neither, the result is invalid.
    return m_cache.background.isValid() ? m_cache.background : m_columns[col].color;
}

QColor ExtGridModel::cellFontColor(int col, int row) const
{
    if (!valid(col, row))
        return {};
    computed(col, row, m_cache);
    return m_cache.fontColor.isValid() ? m_cache.fontColor : m_columns[col].fontColor;
}

bool ExtGridModel::cellBold(int col, int row) const
{
    if (!valid(col, row))
        return false;
    computed(col, row, m_cache);
    // A cell's bold setting, from its look or its provider, wins over the column's.
    return m_cache.bold >= 0 ? m_cache.bold == 1 : m_columns[col].bold;
}

bool ExtGridModel::hasCellColor(int col, int row) const
{
    if (!valid(col, row))
        return false;
    computed(col, row, m_cache);
    // Only the cell's own colour counts here, not the column's.
    return m_cache.background.isValid();
}

bool ExtGridModel::hasCellFont(int col, int row) const
{
    if (!valid(col, row))
        return false;
    computed(col, row, m_cache);
    return m_cache.fontColor.isValid() || m_cache.bold >= 0;
}

void ExtGridModel::setCellColor(int col, int row, const QColor& color)
{
    if (!valid(col, row))
        return;
    // An invalid colour removes the cell's own colour instead.
    if (!color.isValid()) {
        clearCellColor(col, row);
        return;
    }
    CellLook* look = lookFor(col, row, true);
    look->background = color.rgba();
    look->flags |= HasBackground;
    // Announced as a looks change only.
    markLooksChanged(col, row, col, row);
}

void ExtGridModel::clearCellColor(int col, int row)
{
    if (!valid(col, row))
        return;
    // A column without looks has no cell colour to clear, so nothing is sent.
    if (CellLook* look = lookFor(col, row, false)) {
        look->flags &= static_cast<quint8>(~HasBackground);
        markLooksChanged(col, row, col, row);
    }
}

void ExtGridModel::setCellFont(int col, int row, const QColor& color, bool bold)
{
    if (!valid(col, row))
        return;
    CellLook* look = lookFor(col, row, true);
    // The font settings are replaced and the background bit is kept: a cell that had a font
    // colour, given an invalid colour and bold, keeps only background, HasBold and Bold, and falls
    // back to its column's font colour.
    look->flags = static_cast<quint8>((look->flags & HasBackground) | HasBold | (bold ? Bold : 0));
    if (color.isValid()) {
        look->fontColor = color.rgba();
        look->flags |= HasFontColor;
    }
    markChanged(col, row);
}

void ExtGridModel::clearCellFont(int col, int row)
{
    if (!valid(col, row))
        return;
    if (CellLook* look = lookFor(col, row, false)) {
        // Keeps only the background setting.
        look->flags &= static_cast<quint8>(HasBackground);
        markChanged(col, row);
    }
}

void ExtGridModel::resetCellLook(int col, int row)
{
    if (!valid(col, row))
        return;
    if (CellLook* look = lookFor(col, row, false)) {
        // Clears every setting; the stored values are left but unused.
        look->flags = 0;
        markChanged(col, row);
    }
}

QColor ExtGridModel::columnColor(int col) const
{
    return col >= 0 && col < colCount() ? m_columns[col].color : QColor();
}

void ExtGridModel::setColumnColor(int col, const QColor& color)
{
    if (col < 0 || col >= colCount())
        return;
    m_columns[col].color = color;
    // Announced as a looks change for the column's rows; a grid without rows announces nothing.
    markLooksChanged(col, 0, col, m_rowCount - 1);
}

QColor ExtGridModel::columnFontColor(int col) const
{
    return col >= 0 && col < colCount() ? m_columns[col].fontColor : QColor();
}

void ExtGridModel::setColumnFontColor(int col, const QColor& color)
{
    if (col < 0 || col >= colCount())
        return;
    m_columns[col].fontColor = color;
    markLooksChanged(col, 0, col, m_rowCount - 1);
}

bool ExtGridModel::columnBold(int col) const
{
    return col >= 0 && col < colCount() && m_columns[col].bold;
}

void ExtGridModel::setColumnBold(int col, bool bold)
{
    if (col < 0 || col >= colCount())
        return;
    m_columns[col].bold = bold;
    // Announced as a cell change rather than a looks change.
    markChanged(col, 0, col, m_rowCount - 1);
}

Qt::Alignment ExtGridModel::columnAlignment(int col) const
{
    // Columns without an alignment of their own, and indexes outside the grid, use the default.
    if (col < 0 || col >= colCount() || !m_columns[col].hasAlignment)
        return m_defaultAlignment;
    return m_columns[col].alignment;
}

void ExtGridModel::setColumnAlignment(int col, Qt::Alignment alignment)
{
    if (col < 0 || col >= colCount())
        return;
    m_columns[col].alignment = alignment;
    m_columns[col].hasAlignment = true;
    markLooksChanged(col, 0, col, m_rowCount - 1);
}

void ExtGridModel::setDefaultAlignment(Qt::Alignment alignment)
{
    m_defaultAlignment = alignment;
    markLooksChanged(0, 0, colCount() - 1, m_rowCount - 1);
}

bool ExtGridModel::columnVisible(int col) const
{
    return col >= 0 && col < colCount() && m_columns[col].visible;
}

void ExtGridModel::setColumnVisible(int col, bool visible)
{
    if (col < 0 || col >= colCount() || m_columns[col].visible == visible)
        return;
    // Only an actual change is signalled, and no cell notice is sent for it.
    m_columns[col].visible = visible;
    emit columnVisibilityChanged(col, visible);
}

void ExtGridModel::setColumnProvider(int col, ExtGridCellProvider provider)
{
    if (col < 0 || col >= colCount())
        return;
    // An empty provider makes the column show its stored cells again; the cache may hold a cell
    // from the old provider, so it is dropped.
    m_columns[col].provider = std::move(provider);
    invalidateCache();
    markChanged(col, 0, col, m_rowCount - 1);
}

bool ExtGridModel::hasColumnProvider(int col) const
{
    return col >= 0 && col < colCount() && bool(m_columns[col].provider);
}

void ExtGridModel::refreshComputed()
{
    // Marks every row below the title, the rows providers compute, so that views ask for them
    // again; a grid of one row marks nothing.
    markChanged(0, 1, colCount() - 1, m_rowCount - 1);
}

int ExtGridModel::addColumnGroup(const QString& keyTitle, int columnCount)
{
    if (columnCount < 1)
        return -1;
    // The group's columns are appended after the existing ones, and the key title goes into row 0
    // of the first of them; the index of that first column is returned.
    const int first = colCount();
    setColCount(first + columnCount);
    setCells(first, 0, keyTitle);
    m_groups.push_back({first, columnCount});
    return first;
}

int ExtGridModel::findGroupIf(const std::function<bool(const QString&)>& match) const
{
    int best = -1;
    // Groups need not be kept in column order, so the matching group with the lowest first column
    // is taken; a grid without rows has no titles and matches none.
    for (const Group& group : m_groups) {
        if (m_rowCount > 0 && match(storedText(m_columns[group.first], 0)) && (best < 0 || group.first < best))
            best = group.first;
    }
    return best;
}

int ExtGridModel::findColumnGroup(const QString& keyTitle) const
{
    return findGroupIf([&keyTitle](const QString& title) { return title == keyTitle; });
}

int ExtGridModel::findColumnGroupStartingWith(const QString& prefix) const
{
    return findGroupIf([&prefix](const QString& title) { return title.startsWith(prefix); });
}

int ExtGridModel::findColumnGroupContaining(const QString& text) const
{
    return findGroupIf([&text](const QString& title) { return title.contains(text); });
}

int ExtGridModel::columnGroupSize(int firstCol) const
{
    for (const Group& group : m_groups) {
        if (group.first == firstCol)
            return group.count;
    }
    // 0 when firstCol does not start a group.
    return 0;
}

int ExtGridModel::findColumn(const QString& title, int from) const
{
    if (m_rowCount == 0)
        return -1;
    // Compares stored titles only, from column max(0, from) on; the first equal one wins.
    for (int c = std::max(0, from); c < colCount(); ++c) {
        if (storedText(m_columns[c], 0) == title)
            return c;
    }
    return -1;
}

void ExtGridModel::beginUpdate()
{
    // Blocks may nest: changes marked inside one are held until the outermost block ends.
    ++m_updateDepth;
}

void ExtGridModel::endUpdate()
{
    // The outermost end flushes at once; an end without a matching begin is ignored.
    if (m_updateDepth > 0 && --m_updateDepth == 0)
        flushChanges();
}

void ExtGridModel::invalidateCache()
{
    m_cacheCol = -1;
    m_cacheRow = -1;
}

void ExtGridModel::markChanged(int col, int row)
{
    markChanged(col, row, col, row);
}

void ExtGridModel::markChanged(int left, int top, int right, int bottom)
{
    markDirty(m_dirty, left, top, right, bottom);
}

void ExtGridModel::markLooksChanged(int left, int top, int right, int bottom)
{
    markDirty(m_looksDirty, left, top, right, bottom);
}

void ExtGridModel::markDirty(QRect& dirty, int left, int top, int right, int bottom)
{
    invalidateCache();
    // The cached cell may be stale after any mark. Empty ranges, such as a whole column of a grid
    // without rows (bottom -1), add nothing.
    if (right < left || bottom < top)
        return;
    // Marks grow one bounding rectangle, x for columns and y for rows: cells (0, 0) and (5, 5)
    // together mark the whole 6 by 6 block.
    dirty = dirty.isValid() ? dirty.united(QRect(QPoint(left, top), QPoint(right, bottom)))
                            : QRect(QPoint(left, top), QPoint(right, bottom));
    // One queued flush is posted per batch; inside an update block nothing is posted, since
    // endUpdate flushes.
    if (m_updateDepth == 0 && !m_flushPosted) {
        m_flushPosted = true;
        QMetaObject::invokeMethod(this, &ExtGridModel::flushChanges, Qt::QueuedConnection);
    }
}

void ExtGridModel::flushChanges()
{
    m_flushPosted = false;
    // Marks made before a shrink may reach past the grid, so both areas are cut to the current
    // grid.
    const QRect whole(0, 0, colCount(), m_rowCount);
    const QRect dirty = m_dirty.isValid() ? m_dirty.intersected(whole) : QRect();
    // Looks already covered by changed cells need no notice of their own.
    QRect looks = m_looksDirty.isValid() ? m_looksDirty.intersected(whole) : QRect();
    // A cell notice covers every role, so looks inside it need no notice of their own.
    if (looks.isValid() && dirty.isValid() && dirty.contains(looks))
        looks = QRect();
    // Both areas are emptied before the signals go out, so marks made by receivers start a new
    // batch and a new posted flush.
    m_dirty = QRect();
    m_looksDirty = QRect();
    if (dirty.isValid()) {
        emit dataChanged(index(dirty.top(), dirty.left()), index(dirty.bottom(), dirty.right()));
        // The header shows row 0's text, so a change that reaches row 0 updates those header
        // sections too.
        if (dirty.top() == 0)
            emit headerDataChanged(Qt::Horizontal, dirty.left(), dirty.right());
    }
    if (looks.isValid()) {
        emit dataChanged(index(looks.top(), looks.left()), index(looks.bottom(), looks.right()), LooksRoles);
        if (looks.top() == 0)
            emit headerDataChanged(Qt::Horizontal, looks.left(), looks.right());
    }
}
