#include "platform/ui/ExtStringGrid.h"

#include "platform/ui/MultiLevelHeader.h"

#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>
#include <algorithm>

namespace {

// Applies the model's weight and the fixed cells' face colour, which the standard roles cannot carry.
class ExtGridDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.data(ExtGridModel::BoldRole).toBool())
            option->font.setBold(true);
        if (option->text.size() > ExtStringGrid::ShownTextChars)
            option->text.truncate(ExtStringGrid::ShownTextChars);
        if (index.data(ExtGridModel::FixedRole).toBool() && !index.data(Qt::BackgroundRole).isValid())
            option->backgroundBrush = option->palette.button();
        // A text cut at a column's most width says so.
        if (const auto* grid = qobject_cast<const ExtStringGrid*>(option->widget);
            grid && grid->columnMostWidth(index.column()) > 0)
            option->textElideMode = Qt::ElideRight;
        // As in the window library's grid, the current cell of a grid that holds the focus keeps its own
        // colours under the focus frame unless whole rows are selected: a clicked cell shows the look its
        // click gave it.
        const auto* view = qobject_cast<const QAbstractItemView*>(option->widget);
        if (view && view->hasFocus() && view->selectionBehavior() != QAbstractItemView::SelectRows &&
            index == view->currentIndex())
            option->state &= ~QStyle::State_Selected;
    }
};

void prepareView(QTableView* view)
{
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setWordWrap(false);
    view->setTextElideMode(Qt::ElideNone);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->verticalHeader()->hide();
    view->verticalHeader()->setMinimumSectionSize(1);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(18);
}

} // namespace

ExtStringGrid::ExtStringGrid(QWidget* parent) : QTableView(parent), m_model(new ExtGridModel(this))
{
    prepareView(this);
    setModel(m_model);
    m_header = new MultiLevelHeader(this);
    setHorizontalHeader(m_header);
    m_header->setGridModel(m_model);
    m_header->setMinimumSectionSize(1);
    m_header->setDefaultSectionSize(64);
    // The window library's grid leaves the selection alone on a title click; the grid's owner decides.
    disconnect(m_header, SIGNAL(sectionPressed(int)), this, SLOT(selectColumn(int)));
    disconnect(m_header, SIGNAL(sectionEntered(int)), this, SLOT(_q_selectColumn(int)));
    // While the grid's painting is held, the view's own answer to a width change would paint every visible cell
    // a second time after the paint that resuming makes; only the scroll ranges have to follow the widths.
    disconnect(m_header, SIGNAL(sectionResized(int,int,int)), this, SLOT(columnResized(int,int,int)));
    connect(m_header, &QHeaderView::sectionResized, this, [this](int col, int oldSize, int newSize) {
        if (updatesEnabled()) {
            columnResized(col, oldSize, newSize);
        } else if (!m_geometriesQueued) {
            m_geometriesQueued = true;
            QTimer::singleShot(0, this, [this] {
                m_geometriesQueued = false;
                updateGeometries();
            });
        }
    });
    setItemDelegate(new ExtGridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);

    // The frozen view takes the model once it has fixed columns to show (followModelInFrozen): a grid without
    // them would otherwise keep a second row header as long as its rows.
    m_frozen = new QTableView(this);
    prepareView(m_frozen);
    m_frozenHeader = new MultiLevelHeader(m_frozen);
    m_frozen->setHorizontalHeader(m_frozenHeader);
    m_frozenHeader->followHeights(m_header);
    m_frozenHeader->setMinimumSectionSize(1);
    m_frozenHeader->setDefaultSectionSize(64);
    disconnect(m_frozenHeader, SIGNAL(sectionPressed(int)), m_frozen, SLOT(selectColumn(int)));
    disconnect(m_frozenHeader, SIGNAL(sectionEntered(int)), m_frozen, SLOT(_q_selectColumn(int)));
    m_frozen->setItemDelegate(new ExtGridDelegate(m_frozen));
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setFrameShape(QFrame::NoFrame);
    m_frozen->hide();
    viewport()->stackUnder(m_frozen);

    connect(m_header, &MultiLevelHeader::titleClicked, this, &ExtStringGrid::titleClicked);
    connect(m_frozenHeader, &MultiLevelHeader::titleClicked, this, &ExtStringGrid::titleClicked);
    // Hiding a section reports it resized to 0; only real width changes of the fixed columns are copied.
    connect(m_header, &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        if (col < fixedCols() && !m_header->isSectionHidden(col) && m_frozen->columnWidth(col) != size)
            m_frozen->setColumnWidth(col, size);
        updateFrozenGeometry();
    });
    connect(m_frozenHeader, &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        if (col < fixedCols() && !m_frozenHeader->isSectionHidden(col) && QTableView::columnWidth(col) != size)
            setColumnWidth(col, size);
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_frozen->verticalScrollBar(), &QScrollBar::setValue);
    connect(m_frozen->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);

    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.data(ExtGridModel::FixedRole).toBool())
            emit fixedCellClicked(index.column(), index.row());
        else
            emit cellClicked(index.column(), index.row());
    });
    connect(m_frozen, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { emit fixedCellClicked(index.column(), index.row()); });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { emit cellDoubleClicked(index.column(), index.row()); });
    connect(m_frozen, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { emit cellDoubleClicked(index.column(), index.row()); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { emit currentCellChanged(current.column(), current.row()); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &ExtStringGrid::gridSelectionChanged);

    connectModel();
    syncViews();
}

ExtStringGrid::~ExtStringGrid() = default;

// The frozen view takes the model after the grid's handlers were connected; they are connected anew then so that
// they still run after the frozen view has followed a change.
void ExtStringGrid::connectModel()
{
    for (const QMetaObject::Connection& connection : m_modelConnections)
        disconnect(connection);
    m_modelConnections.clear();
    m_modelConnections.push_back(
        connect(m_model, &ExtGridModel::columnVisibilityChanged, this, [this](int col) { syncColumns(col, col); }));
    m_modelConnections.push_back(connect(m_model, &ExtGridModel::fixedChanged, this, [this] {
        syncViews();
        fitAllColumns();
    }));
    m_modelConnections.push_back(connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        syncViews();
        fitAllColumns();
    }));
    m_modelConnections.push_back(
        connect(m_model, &QAbstractItemModel::columnsInserted, this, [this](const QModelIndex&, int first, int last) {
            m_leastWidths.resize(colCount(), -1);
            m_contentWidths.resize(colCount(), 0);
            m_unfitted.resize(colCount(), false);
            syncColumns(first, last);
        }));
    m_modelConnections.push_back(connect(m_model, &QAbstractItemModel::columnsRemoved, this, [this] {
        m_leastWidths.resize(colCount(), -1);
        // A column appended later in the place of a removed one starts without its most width.
        if (m_mostWidths.size() > std::size_t(colCount()))
            m_mostWidths.resize(colCount());
        m_contentWidths.resize(colCount(), 0);
        m_unfitted.resize(colCount(), false);
        updateFrozenGeometry();
    }));
    m_modelConnections.push_back(
        connect(m_model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first) {
            if (first == 0)
                syncTitleRow();
        }));
    // The model reports a run of changes once, so each changed column is measured once per run.
    m_modelConnections.push_back(
        connect(m_model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                    // Moved rows and changed looks leave every column's texts as wide as they were.
                    if (!roles.contains(ExtGridModel::RowsMovedRole) && roles != ExtGridModel::LooksRoles)
                        fitColumns(topLeft.column(), bottomRight.column(), topLeft.row(), bottomRight.row());
                }));
    m_modelConnections.push_back(
        connect(m_model, &QAbstractItemModel::rowsRemoved, this, &ExtStringGrid::fitAllColumns));
}

void ExtStringGrid::setColCount(int count)
{
    m_model->setColCount(count);
}

void ExtStringGrid::setRowCount(int count)
{
    m_model->setRowCount(count);
}

void ExtStringGrid::setFixedCols(int count)
{
    m_model->setFixedCols(count);
}

void ExtStringGrid::setFixedRows(int count)
{
    m_model->setFixedRows(count);
}

void ExtStringGrid::clear()
{
    clearMerges();
    std::fill(m_leastWidths.begin(), m_leastWidths.end(), -1);
    m_mostWidths.clear();
    m_model->clear();
}

void ExtStringGrid::resetCells(int rows, int cols, std::span<const QString> rowMajor)
{
    forgetColumnWidths(cols);
    m_model->resetCells(rows, cols, rowMajor);
}

void ExtStringGrid::takeResetCells(int rows, int cols, std::span<QString> rowMajor)
{
    forgetColumnWidths(cols);
    m_model->takeResetCells(rows, cols, rowMajor);
}

void ExtStringGrid::adoptColumns(int rows, std::vector<std::vector<QString>> columns)
{
    forgetColumnWidths(int(columns.size()));
    m_model->adoptColumns(rows, std::move(columns));
}

void ExtStringGrid::adoptCodedCells(int rows, int cols, std::vector<QString> texts, std::vector<quint32> codes)
{
    forgetColumnWidths(cols);
    m_model->adoptCodedCells(rows, cols, std::move(texts), std::move(codes));
}

void ExtStringGrid::adoptCodedColumns(int firstCol, int cols, std::vector<QString> texts, std::vector<quint32> codes)
{
    m_model->adoptCodedColumns(firstCol, cols, std::move(texts), std::move(codes));
}

// A change of some rows widens a column from the width all its rows needed before, so a column whose measure a
// hidden grid put off is measured before its texts change.
void ExtStringGrid::setCells(int col, int row, const QString& text)
{
    fitUnfitted(col);
    m_model->setCells(col, row, text);
}

void ExtStringGrid::setColumnCells(int col, int firstRow, std::span<const QString> source, std::size_t stride)
{
    fitUnfitted(col);
    m_model->setColumnCells(col, firstRow, source, stride);
}

void ExtStringGrid::takeColumnCells(int col, int firstRow, std::span<QString> source, std::size_t stride)
{
    fitUnfitted(col);
    m_model->takeColumnCells(col, firstRow, source, stride);
}

void ExtStringGrid::takeRowCells(int firstCol, int firstRow, std::span<QString> rowMajor, std::size_t columns)
{
    for (int c = firstCol; c < firstCol + int(columns); ++c)
        fitUnfitted(c);
    m_model->takeRowCells(firstCol, firstRow, rowMajor, columns);
}

void ExtStringGrid::forgetColumnWidths(int cols)
{
    clearMerges();
    m_leastWidths.assign(std::size_t(std::max(0, cols)), -1);
    m_mostWidths.clear();
    m_contentWidths.assign(std::size_t(std::max(0, cols)), 0);
}

void ExtStringGrid::syncTitleRow()
{
    const bool titleBar = fixedRows() > 0;
    if (rowCount() > 0) {
        setRowHidden(0, titleBar);
        m_frozen->setRowHidden(0, titleBar);
    }
    m_header->setVisible(titleBar);
    m_frozenHeader->setVisible(titleBar);
}

void ExtStringGrid::syncColumns(int first, int last)
{
    const int fixed = fixedCols();
    for (int c = std::max(0, first); c <= last && c < colCount(); ++c) {
        const bool shown = m_model->columnVisible(c);
        setColumnHidden(c, !shown);
        m_frozen->setColumnHidden(c, c >= fixed || !shown);
        if (c < fixed)
            m_frozen->setColumnWidth(c, QTableView::columnWidth(c));
    }
    updateFrozenGeometry();
}

void ExtStringGrid::syncViews()
{
    syncTitleRow();
    syncColumns(0, colCount() - 1);
}

int ExtStringGrid::frozenWidth() const
{
    int width = 0;
    for (int c = 0; c < std::min(fixedCols(), colCount()); ++c) {
        if (!isColumnHidden(c))
            width += QTableView::columnWidth(c);
    }
    return width;
}

void ExtStringGrid::updateFrozenGeometry()
{
    if (!m_frozen)
        return;
    const int width = frozenWidth();
    m_header->setTextInset(width);
    if (width == 0) {
        m_frozen->hide();
        return;
    }
    const bool followed = followModelInFrozen();
    const int headerHeight = m_header->isVisible() ? m_header->height() : 0;
    m_frozen->setGeometry(frameWidth(), frameWidth(), width, viewport()->height() + headerHeight);
    m_frozen->show();
    if (followed) {
        // Its rows were laid out only now, after the grid may have scrolled.
        m_frozen->doItemsLayout();
        m_frozen->verticalScrollBar()->setValue(verticalScrollBar()->value());
    }
}

bool ExtStringGrid::followModelInFrozen()
{
    if (m_frozen->model() == m_model)
        return false;
    m_frozen->setModel(m_model);
    m_frozen->setSelectionModel(selectionModel());
    m_frozenHeader->setGridModel(m_model);
    connectModel();
    // Merges stay with the view, titles' and columns' states go with its former model.
    syncViews();
    return true;
}

void ExtStringGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    updateFrozenGeometry();
}

void ExtStringGrid::updateGeometries()
{
    QTableView::updateGeometries();
    updateFrozenGeometry();
}

void ExtStringGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // A merged heading is centred in its visible part, which moves with the scroll: the title row is drawn
    // anew rather than shifted, or the heading would show pieces of its earlier places.
    if (dx != 0)
        m_header->viewport()->update();
}

void ExtStringGrid::horizontalScrollbarValueChanged(int value)
{
    if (updatesEnabled())
        QTableView::horizontalScrollbarValueChanged(value);
    else
        checkPointerAfterScroll();
}

void ExtStringGrid::verticalScrollbarValueChanged(int value)
{
    if (updatesEnabled())
        QTableView::verticalScrollbarValueChanged(value);
    else
        checkPointerAfterScroll();
}

void ExtStringGrid::checkPointerAfterScroll()
{
    if (m_pointerCheckQueued)
        return;
    m_pointerCheckQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_pointerCheckQueued = false;
            QTableView::verticalScrollbarValueChanged(verticalScrollBar()->value());
        },
        Qt::QueuedConnection);
}

void ExtStringGrid::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        QFont titleFont = font();
        titleFont.setBold(true);
        m_header->setFont(titleFont);
        m_frozenHeader->setFont(titleFont);
        m_frozen->setFont(font());
        for (QHash<QString, int>& widths : m_measured)
            widths.clear();
        fitAllColumns();
    }
}

void ExtStringGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // Where a cell lies depends on the widths of the columns before it.
    if (m_anyUnfitted) {
        fitUnfitted();
        updateGeometries();
    }
    QTableView::scrollTo(index, hint);
    if (!index.isValid() || index.column() < fixedCols())
        return;
    // A cell scrolled under the fixed columns is moved out from under them.
    const int covered = frozenWidth() - visualRect(index).left();
    if (covered > 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - covered);
}

void ExtStringGrid::setColumnWidth(int col, int width)
{
    if (col < 0 || col >= colCount())
        return;
    m_leastWidths.resize(colCount(), -1);
    m_leastWidths[col] = std::max(0, width);
    // The texts' width is the one measured when they changed: changes not yet reported are measured when
    // they are, so a column is not read through once more for each width given.
    m_contentWidths.resize(colCount(), 0);
    // An unmeasured column gets its width when it is measured.
    if (col < int(m_unfitted.size()) && m_unfitted[col])
        return;
    QTableView::setColumnWidth(col, fittedWidth(col, m_contentWidths[col]));
}

void ExtStringGrid::setColumnMostWidth(int col, int width)
{
    if (col < 0 || col >= colCount())
        return;
    m_mostWidths.resize(colCount(), 0);
    m_mostWidths[col] = std::max(0, width);
    m_contentWidths.resize(colCount(), 0);
    if (col < int(m_unfitted.size()) && m_unfitted[col])
        return;
    QTableView::setColumnWidth(col, fittedWidth(col, m_contentWidths[col]));
}

int ExtStringGrid::columnMostWidth(int col) const
{
    const auto at = static_cast<std::size_t>(col);
    return at < m_mostWidths.size() ? m_mostWidths[at] : 0;
}

int ExtStringGrid::fittedWidth(int col, int content) const
{
    const int most = columnMostWidth(col);
    return std::max(leastWidth(col), most > 0 ? std::min(content, most) : content);
}

QString ExtStringGrid::cutTextAt(const QPoint& viewportPoint)
{
    const QModelIndex index = indexAt(viewportPoint);
    if (!index.isValid() || columnMostWidth(index.column()) <= 0)
        return QString();
    const QString text = index.data(Qt::DisplayRole).toString();
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const bool bold = index.data(ExtGridModel::BoldRole).toBool();
    if (text.isEmpty() || measured(text, bold, false) + 2 * margin + 1 <= visualRect(index).width())
        return QString();
    return text.size() > ShownTextChars ? text.left(ShownTextChars) + u'…' : text;
}

bool ExtStringGrid::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString cut = cutTextAt(help->pos());
        if (!cut.isEmpty()) {
            // Rich text, which a tooltip wraps: a long list would otherwise run off the screen.
            const QString tip =
                QStringLiteral("<p style=\"white-space:pre-wrap\">") + cut.toHtmlEscaped() + QStringLiteral("</p>");
            QToolTip::showText(help->globalPos(), tip, viewport(), visualRect(indexAt(help->pos())));
            return true;
        }
    }
    return QTableView::viewportEvent(event);
}

int ExtStringGrid::columnWidth(int col) const
{
    // Reading a width leaves the cells as they are; only the measure a hidden grid put off is taken now.
    const_cast<ExtStringGrid*>(this)->fitUnfitted(col);
    return QTableView::columnWidth(col);
}

void ExtStringGrid::setCellsWidenColumns(bool on)
{
    m_cellsWiden = on;
    fitAllColumns();
}

void ExtStringGrid::setDefaultColWidth(int width)
{
    m_header->setDefaultSectionSize(width);
    m_frozenHeader->setDefaultSectionSize(width);
    fitAllColumns();
}

int ExtStringGrid::leastWidth(int col) const
{
    const auto at = static_cast<std::size_t>(col);
    return at < m_leastWidths.size() && m_leastWidths[at] >= 0 ? m_leastWidths[at] : defaultColWidth();
}

void ExtStringGrid::fitColumns(int first, int last, int top, int bottom)
{
    if (bottom < 0)
        bottom = rowCount() - 1;
    const bool whole = top <= fixedRows() && bottom >= rowCount() - 1;
    first = std::max(0, first);
    last = std::min(last, colCount() - 1);
    m_contentWidths.resize(colCount(), 0);
    m_unfitted.resize(colCount(), false);
    if (whole && first <= last && fitsWhenShown()) {
        std::fill(m_unfitted.begin() + first, m_unfitted.begin() + last + 1, true);
        m_anyUnfitted = true;
        return;
    }
    for (int c = first; c <= last; ++c) {
        // Texts written past the grid's own setters (into its model) are measured with all their column's.
        if (!whole)
            fitUnfitted(c);
        fitColumn(c, top, bottom, whole);
        m_unfitted[c] = false;
    }
}

void ExtStringGrid::fitColumn(int col, int top, int bottom, bool whole)
{
    int content = contentWidth(col, top, bottom);
    if (!whole)
        content = std::max(content, m_contentWidths[col]);
    m_contentWidths[col] = content;
    const int width = fittedWidth(col, content);
    if (isColumnHidden(col) || QTableView::columnWidth(col) != width)
        QTableView::setColumnWidth(col, width);
}

bool ExtStringGrid::fitsWhenShown() const
{
    return m_fixedContentHeight == 0 && !isVisible() && window()->isVisible();
}

void ExtStringGrid::fitUnfitted(int col)
{
    if (!m_anyUnfitted)
        return;
    const int count = std::min(colCount(), int(m_unfitted.size()));
    if (col >= 0) {
        if (col < count && m_unfitted[col]) {
            m_unfitted[col] = false;
            fitColumn(col, 0, -1, true);
        }
        return;
    }
    m_anyUnfitted = false;
    for (int c = 0; c < count; ++c) {
        if (m_unfitted[c]) {
            m_unfitted[c] = false;
            fitColumn(c, 0, -1, true);
        }
    }
}

void ExtStringGrid::showEvent(QShowEvent* event)
{
    if (m_anyUnfitted) {
        fitUnfitted();
        // The scroll ranges and the title row's height follow the widths before the grid is first painted.
        updateGeometries();
    }
    QTableView::showEvent(event);
}

int ExtStringGrid::measured(const QString& whole, bool bold, bool title)
{
    const QString text = whole.size() > ShownTextChars ? whole.left(ShownTextChars) : whole;
    QHash<QString, int>& known = m_measured[title ? 2 : bold ? 1 : 0];
    const auto found = known.constFind(text);
    if (found != known.constEnd())
        return *found;
    QFont textFont = title ? m_header->font() : font();
    if (bold)
        textFont.setBold(true);
    const int width = QFontMetrics(textFont).horizontalAdvance(text);
    known.insert(text, width);
    return width;
}

int ExtStringGrid::contentWidth(int col, int top, int bottom)
{
    // A grid may hold thousands of rows by hundreds of columns, so only the longest texts are measured: the
    // ones of the greatest length among plain ASCII texts and among texts with wider characters, a few
    // distinct ones of each. Figures of one length differ little in width.
    constexpr int Candidates = 4;
    struct Longest
    {
        qsizetype length = 0;
        int count = 0;
        int rows[Candidates] = {};
    };
    Longest longest[2];
    const int firstRow = std::max(top, fixedRows());
    // Computed cells are made only when drawn; measuring them would compute the whole column.
    const int lastRow = m_model->hasColumnProvider(col) || !m_cellsWiden
                            ? firstRow - 1
                            : std::min({bottom < 0 ? rowCount() : bottom + 1, m_model->storedRowEnd(col)}) - 1;
    // A text met again can change no candidate, so the model may leave repeats out.
    m_model->visitStoredTexts(col, firstRow, lastRow, [&](int r, const QString& text) {
        if (text.isEmpty())
            return;
        const bool wide = std::any_of(text.cbegin(), text.cend(), [](QChar ch) { return ch.unicode() >= 0x80; });
        Longest& best = longest[wide ? 1 : 0];
        if (text.size() > best.length) {
            best.length = text.size();
            best.count = 0;
        } else if (text.size() < best.length || best.count == Candidates) {
            return;
        }
        const bool known = std::any_of(best.rows, best.rows + best.count,
                                       [&](int row) { return m_model->storedCell(col, row) == text; });
        if (!known)
            best.rows[best.count++] = r;
    });
    int textWidth = 0;
    for (const Longest& best : longest) {
        for (int i = 0; i < best.count; ++i) {
            const int row = best.rows[i];
            textWidth = std::max(textWidth, measured(m_model->cells(col, row), m_model->cellBold(col, row), false));
        }
    }
    // The cell's text margins and its grid line.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    int width = textWidth > 0 ? textWidth + 2 * margin + 1 : 0;

    if (fixedRows() > 0 && rowCount() > 0) {
        // The title's own level: the levels above it span their neighbours.
        const QStringList levels = multiLevelTitles() ? m_model->titleLevels(col) : QStringList{title(col)};
        const QString own = levels.isEmpty() ? QString() : levels.last();
        if (!own.isEmpty())
            width = std::max(width, measured(own, false, true) + 2 * margin + 1);
    }
    return width;
}

int ExtStringGrid::defaultColWidth() const
{
    return m_header->defaultSectionSize();
}

void ExtStringGrid::setDefaultRowHeight(int height)
{
    verticalHeader()->setDefaultSectionSize(height);
    m_frozen->verticalHeader()->setDefaultSectionSize(height);
}

int ExtStringGrid::defaultRowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

void ExtStringGrid::setTitleRowHeight(int height)
{
    m_header->setTitleHeight(height);
    m_frozenHeader->setTitleHeight(height);
}

void ExtStringGrid::setFixedContentHeight(int height)
{
    const bool first = m_fixedContentHeight == 0;
    m_fixedContentHeight = height;
    const auto fit = [this] {
        const QScrollBar* bar = horizontalScrollBar();
        const bool barShown = horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ||
                              (horizontalScrollBarPolicy() == Qt::ScrollBarAsNeeded && bar->maximum() > 0);
        setFixedHeight(m_fixedContentHeight + (barShown ? bar->sizeHint().height() : 0));
    };
    if (first)
        connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, fit);
    fit();
}

void ExtStringGrid::setMultiLevelTitles(bool on)
{
    m_header->setMultiLevel(on);
    m_frozenHeader->setMultiLevel(on);
    fitAllColumns();
}

bool ExtStringGrid::multiLevelTitles() const
{
    return m_header->multiLevel();
}

int ExtStringGrid::appendColumn(const QString& title, int width, const QColor& color)
{
    const int col = colCount();
    setColCount(col + 1);
    setTitle(col, title);
    if (width > 0)
        setColumnWidth(col, width);
    if (color.isValid())
        setColumnColor(col, color);
    return col;
}

void ExtStringGrid::setColumnGroupVisible(int firstCol, bool visible)
{
    const int count = columnGroupSize(firstCol);
    for (int c = firstCol; c < firstCol + count; ++c)
        setColumnVisible(c, visible);
}

void ExtStringGrid::mergeCells(int col, int row, int colSpan, int rowSpan)
{
    if (col < 0 || row < 0 || col >= colCount() || row >= rowCount())
        return;
    colSpan = std::clamp(colSpan, 1, colCount() - col);
    rowSpan = std::clamp(rowSpan, 1, rowCount() - row);
    setSpan(row, col, rowSpan, colSpan);
    m_frozen->setSpan(row, col, rowSpan, colSpan);
}

void ExtStringGrid::clearMerges()
{
    clearSpans();
    m_frozen->clearSpans();
}

int ExtStringGrid::currentCol() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.column() : -1;
}

int ExtStringGrid::currentRow() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() : -1;
}

void ExtStringGrid::setCurrentCell(int col, int row)
{
    const QModelIndex index = m_model->index(row, col);
    if (!index.isValid())
        return;
    m_model->flushChanges();
    if (selectionMode() == QAbstractItemView::NoSelection || !(m_model->flags(index) & Qt::ItemIsSelectable))
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    else
        setCurrentIndex(index);
    scrollTo(index);
}

void ExtStringGrid::setCurrentRow(int row)
{
    setCurrentCell(std::max(currentCol(), fixedCols()), row);
}

void ExtStringGrid::setCurrentCol(int col)
{
    setCurrentCell(col, std::max(currentRow(), fixedRows()));
}

GridRect ExtStringGrid::gridSelection() const
{
    GridRect rect;
    const QItemSelection selection = selectionModel()->selection();
    bool any = false;
    for (const QItemSelectionRange& range : selection) {
        if (!any) {
            rect = {range.left(), range.top(), range.right(), range.bottom()};
            any = true;
        } else {
            rect.left = std::min(rect.left, range.left());
            rect.top = std::min(rect.top, range.top());
            rect.right = std::max(rect.right, range.right());
            rect.bottom = std::max(rect.bottom, range.bottom());
        }
    }
    if (!any) {
        const QModelIndex current = currentIndex();
        if (!current.isValid())
            return {};
        rect = {current.column(), current.row(), current.column(), current.row()};
    }
    rect.left = std::max(rect.left, fixedCols());
    rect.top = std::max(rect.top, fixedRows());
    return rect;
}

void ExtStringGrid::setGridSelection(const GridRect& rect)
{
    const QModelIndex topLeft = m_model->index(rect.top, rect.left);
    const QModelIndex bottomRight = m_model->index(rect.bottom, rect.right);
    if (!topLeft.isValid() || !bottomRight.isValid() || rect.isEmpty()) {
        selectionModel()->clearSelection();
        return;
    }
    selectionModel()->setCurrentIndex(topLeft, QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(topLeft, bottomRight), QItemSelectionModel::ClearAndSelect);
}

void ExtStringGrid::setRowSelect(bool on)
{
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void ExtStringGrid::setRangeSelect(bool on)
{
    setSelectionMode(on ? QAbstractItemView::ContiguousSelection : QAbstractItemView::SingleSelection);
}

void ExtStringGrid::titleClicked(int col)
{
    emit fixedCellClicked(col, 0);
}

void ExtStringGrid::keyPressEvent(QKeyEvent* event)
{
    event->ignore();
    emit keyDown(event);
    if (event->isAccepted())
        return;
    // The grid copies nothing by itself: a grid's owner decides what Ctrl+C does.
    if (event->matches(QKeySequence::Copy))
        return;
    event->accept();
    QTableView::keyPressEvent(event);
}

void ExtStringGrid::enterEvent(QEnterEvent* event)
{
    QTableView::enterEvent(event);
    emit mouseEntered();
}

void ExtStringGrid::leaveEvent(QEvent* event)
{
    QTableView::leaveEvent(event);
    emit mouseLeft();
}
