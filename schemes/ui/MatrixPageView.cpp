/*
 * Draws a scrollable page of matrices that differ only in their titles and in the cells of their
 * marked numbers. setPage stores the page, records which seed cell shows each number from 1 to 33,
 * and drops the cached images. The first paint then builds three things once: an image of one
 * blank matrix with its trailing gap, an image of the blank with every number marked, and a glyph
 * cache for the titles. Each paint fills the background only outside the visible rows and copies
 * the blank matrix into each place. It then copies runs of marked cells from the marked image and
 * draws a row's titles as one glyph run per font.
 */
#include "schemes/ui/MatrixPageView.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QTextLayout>

#include <bit>

namespace {
const QColor PageColour(0xE3, 0xEF, 0xFB);
const QColor HeaderColour(0x01, 0x6B, 0xD5);
const QColor BorderColour(0x93, 0xC9, 0xFF);
const QColor NumberColour(0xFF, 0xCE, 0xCE);
const QColor Yellow(0xFF, 0xFF, 0x00);
const QColor FooterColour(0x40, 0x00, 0x00);

// Returns a copy of base with the given pixel size and weight, so the seed, the marked cells and
// the titles all derive from the same font as the painter.
QFont cellFont(const QFont& base, int pixels, bool bold)
{
    QFont font = base;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

// The ascent and the full height are kept so that add can put a line's baseline where a vertically
// centred drawText would put it.
MatrixPageView::GlyphTexts::GlyphTexts(const QFont& font) : m_font(font)
{
    const QFontMetricsF metrics(font);
    m_ascent = metrics.ascent();
    m_height = metrics.ascent() + metrics.descent();
}

// Lays out c with QTextLayout once and caches the result, so later calls only look it up. A
// character that does not come out as exactly one glyph from one font keeps font -1, and that
// refusal is cached too. Each new QRawFont gets the next index in m_fonts and a matching empty Run
// in m_runs, which keeps the two vectors the same length.
const MatrixPageView::GlyphTexts::Glyph& MatrixPageView::GlyphTexts::glyph(QChar c)
{
    if (auto found = m_glyphs.constFind(c); found != m_glyphs.cend())
        return *found;
    Glyph glyph;
    QTextLayout layout(QString(c), m_font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // Only a single glyph from a single font can be placed by index and position inside a shared
    // run.
    if (runs.size() == 1 && runs.front().glyphIndexes().size() == 1) {
        const QRawFont raw = runs.front().rawFont();
        auto same = std::find(m_fonts.begin(), m_fonts.end(), raw);
        if (same == m_fonts.end()) {
            m_fonts.push_back(raw);
            m_runs.emplace_back();
            same = m_fonts.end() - 1;
        }
        glyph.font = int(same - m_fonts.begin());
        glyph.index = runs.front().glyphIndexes().front();
        glyph.advance = line.horizontalAdvance();
    }
    return *m_glyphs.insert(c, glyph);
}

// Works in two passes. The first pass measures the text and returns false before anything is
// appended if any character lacks a single glyph, so a refused text leaves the runs untouched.
bool MatrixPageView::GlyphTexts::add(const QString& text, const QRectF& box)
{
    qreal width = 0;
    for (QChar c : text) {
        const Glyph& g = glyph(c);
        if (g.font < 0)
            return false;
        width += g.advance;
    }
    // Where a centred drawText would put the line.
    QPointF pen(box.left() + (box.width() - width) / 2, box.top() + (box.height() - m_height) / 2 + m_ascent);
    // Each glyph is placed at the pen, which then moves on by the glyph's advance. Example: a text
    // 30 wide in a box 154 wide starting at x 0 begins at x 62.
    for (QChar c : text) {
        // The glyph is looked up again rather than kept from the first pass; the first pass has
        // cached every character by now.
        const Glyph& g = m_glyphs[c];
        Run& run = m_runs[size_t(g.font)];
        run.indexes.append(g.index);
        run.positions.append(pen);
        pen.rx() += g.advance;
    }
    return true;
}

// Emits one QGlyphRun per font that holds glyphs. The positions are already absolute and the
// colour comes from the painter's pen. Each run is then emptied so the next row starts fresh.
void MatrixPageView::GlyphTexts::draw(QPainter& painter)
{
    for (size_t i = 0; i < m_runs.size(); ++i) {
        Run& run = m_runs[i];
        if (run.indexes.isEmpty())
            continue;
        QGlyphRun glyphs;
        glyphs.setRawFont(m_fonts[i]);
        glyphs.setGlyphIndexes(run.indexes);
        glyphs.setPositions(run.positions);
        painter.drawGlyphRun(QPointF(0, 0), glyphs);
        run.indexes.clear();
        run.positions.clear();
    }
}

MatrixPageView::MatrixPageView(QWidget* parent) : QAbstractScrollArea(parent)
{
    // The viewport is not auto-filled because paintView fills only the background that the row
    // images leave uncovered.
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(CellHeight);
    horizontalScrollBar()->setSingleStep(CellWidth);
}

// Clearing the cached images and the glyph cache makes the next paint rebuild them for the new
// seed. In m_seedCells, (0, 0) means that no cell shows the number. If a number appears in several
// cells, the last one in row-major order wins. Values outside 1..33 are ignored.
void MatrixPageView::setPage(MatrixDistributionPage page)
{
    m_page = std::move(page);
    m_matrixImage = QImage();
    m_titles.reset();
    m_marked = QImage();
    m_seedCells.fill(QPoint());
    const MatrixSeed& seed = m_page.seed();
    for (int row = 1; row <= seed.rows; ++row)
        for (int col = 1; col <= seed.cols; ++col)
            if (const int n = seed.cell(col, row); n >= 1 && n <= 33)
                m_seedCells[size_t(n)] = QPoint(col, row);
    updateScrollBars();
    viewport()->update();
}

QSize MatrixPageView::matrixSize() const
{
    // One matrix is a header column plus seed.cols columns wide, and a title row plus a
    // column-header row plus seed.rows rows high. Example: a 6 by 6 seed gives 7*22 = 154 by 8*20
    // = 160.
    return {(m_page.seed().cols + 1) * CellWidth, (m_page.seed().rows + 2) * CellHeight};
}

QSize MatrixPageView::pageSize() const
{
    const QSize m = matrixSize();
    // The width holds perRow matrices, or fewer when there are fewer items, but never less than
    // one. Example: with perRow 5 and 3 items, the page is 3 matrices wide.
    const int perRow = std::min(m_page.perRow(), std::max(int(m_page.items().size()), 1));
    return {perRow * (m.width() + Gap) + Gap,
            HeadingHeight + m_page.pageRows() * (m.height() + Gap) + Gap + FooterHeight};
}

// Items fill rows left to right, perRow to a row. Example: with perRow 5 and 154 by 160 matrices,
// item 7 sits in row 1, column 2, at x = 6 + 2*160 = 326 and y = 32 + 166 = 198.
QPoint MatrixPageView::matrixPosition(int item) const
{
    const QSize m = matrixSize();
    const int row = item / m_page.perRow();
    const int col = item % m_page.perRow();
    return {Gap + col * (m.width() + Gap), HeadingHeight + row * (m.height() + Gap)};
}

QRect MatrixPageView::cellRect(int item, int col, int row) const
{
    // col and row count as in the seed, where row 0 holds its column headers and column 0 its row
    // headers. The seed sits one cell below the title row, hence row + 1. The +1 offsets skip the
    // left and top border lines.
    return {matrixPosition(item) + QPoint(col * CellWidth + 1, (row + 1) * CellHeight + 1),
            QSize(CellWidth - 1, CellHeight - 1)};
}

int MatrixPageView::leftMargin() const
{
    // A page narrower than the viewport is centred; a wider one starts at 0 and scrolls.
    return std::max(0, (viewport()->width() - pageSize().width()) / 2);
}

// Each range is the page's excess over the viewport, 0 when the page fits. Both the page and the
// viewport can change size, so setPage and resizeEvent call this.
void MatrixPageView::updateScrollBars()
{
    const QSize page = pageSize();
    horizontalScrollBar()->setRange(0, std::max(0, page.width() - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, page.height() - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
}

void MatrixPageView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void MatrixPageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    // The page origin in view coordinates: the centring margin minus the horizontal scroll, and
    // minus the vertical scroll.
    paintView(painter, event->rect(), QPoint(leftMargin() - horizontalScrollBar()->value(), -verticalScrollBar()->value()));
}

void MatrixPageView::paintView(QPainter& painter, const QRect& exposed, QPoint origin) const
{
    const QRect rect = exposed.translated(-origin);
    // The rows' images are opaque and cover their place whole: filled first, those pixels would be written twice.
    QRegion background(exposed);
    // With no items no row image is drawn, so the whole exposed area stays background.
    if (!m_page.items().empty()) {
        const auto [firstRow, lastRow] = rowsIn(rect);
        for (int row = firstRow; row <= lastRow; ++row)
            background -= (rowTarget(row) & rect).translated(origin);
    }
    // Iterating the QRegion yields the non-overlapping rectangles that remain after the rows were
    // subtracted.
    for (const QRect& part : background)
        painter.fillRect(part, PageColour);
    paintPage(painter, rect, origin);
}

std::pair<int, int> MatrixPageView::rowsIn(const QRect& rect) const
{
    const int rowHeight = matrixSize().height() + Gap;
    // Integer division maps a y value to its row, and a y inside the gap below a row counts as
    // that row. Example with 166-pixel rows: y 200 gives (200-32)/166 = 1. The std::max and
    // std::min calls clamp the result to existing rows; when pageRows is 0, last comes out below
    // first.
    return {std::max(0, (rect.top() - HeadingHeight) / rowHeight),
            std::min(m_page.pageRows() - 1, (rect.bottom() - HeadingHeight) / rowHeight)};
}

QRect MatrixPageView::rowTarget(int row) const
{
    const QSize m = matrixSize();
    const int first = row * m_page.perRow();
    // The last row may hold fewer than perRow items. The +1 adds the pixel of the right and bottom
    // border lines, and no gap follows the last matrix.
    const int count = std::min(m_page.perRow(), int(m_page.items().size()) - first);
    return {matrixPosition(first), QSize(count * (m.width() + Gap) - Gap + 1, m.height() + 1)};
}

void MatrixPageView::paintPage(QPainter& painter, const QRect& rect, QPoint origin) const
{
    const QSize page = pageSize();
    const QFont base = painter.font();
    QFont font = base;
    font.setPixelSize(12);
    // The heading, the rows and the footer are each drawn only where rect reaches them.
    if (rect.top() < HeadingHeight) {
        QFont heading = font;
        heading.setBold(true);
        heading.setPixelSize(15);
        painter.setFont(heading);
        painter.setPen(Qt::black);
        painter.drawText(QRect(origin.x(), origin.y(), page.width(), HeadingHeight),
                         Qt::AlignCenter | Qt::TextDontClip, m_page.heading());
    }
    // The images are built lazily from the painter's font on the first paint that needs them,
    // which is why those members are mutable.
    if (!m_page.items().empty() && m_matrixImage.isNull())
        prepareMatrixImage(base);
    const auto [firstRow, lastRow] = rowsIn(rect);
    for (int row = firstRow; row <= lastRow; ++row)
        paintRow(painter, row, rect, origin);
    const int footerTop = page.height() - FooterHeight;
    if (rect.bottom() >= footerTop) {
        painter.setPen(QPen(HeaderColour, 2));
        painter.drawLine(origin.x(), origin.y() + footerTop + 4, origin.x() + page.width(), origin.y() + footerTop + 4);
        QFont footer = font;
        footer.setBold(true);
        painter.setFont(footer);
        painter.setPen(FooterColour);
        painter.drawText(QRect(origin.x(), origin.y() + footerTop + 8, page.width(), FooterHeight - 8),
                         Qt::AlignHCenter | Qt::AlignTop, matrixPageFooter());
    }
}

// The scheme's blank matrix below the title row.
void MatrixPageView::paintSeed(QPainter& painter) const
{
    // Coordinates start at the seed's top left. Border lines lie on the cell edges, one more line
    // than there are columns and rows, so the image needs one extra pixel each way.
    const MatrixSeed& seed = m_page.seed();
    const int width = (seed.cols + 1) * CellWidth;
    const QFont bold = cellFont(painter.font(), 12, true);
    const QFont number = cellFont(painter.font(), 14, false);
    const auto cell = [](int col, int row) { return QRect(col * CellWidth, row * CellHeight, CellWidth, CellHeight); };
    painter.fillRect(QRect(0, 0, width, (seed.rows + 1) * CellHeight), PageColour);
    painter.setFont(bold);
    painter.setPen(Yellow);
    for (int col = 0; col <= seed.cols; ++col) {
        painter.fillRect(cell(col, 0), HeaderColour);
        painter.drawText(cell(col, 0), Qt::AlignCenter, col == 0 ? QStringLiteral("R\\C") : QString::number(col));
    }
    for (int row = 1; row <= seed.rows; ++row) {
        painter.fillRect(cell(0, row), HeaderColour);
        painter.drawText(cell(0, row), Qt::AlignCenter, QString::number(row));
    }
    painter.setFont(number);
    painter.setPen(Qt::black);
    for (int row = 1; row <= seed.rows; ++row) {
        for (int col = 1; col <= seed.cols; ++col) {
            const int n = seed.cell(col, row);
            // Cells holding 0 stay page-coloured and show no text.
            if (n == 0)
                continue;
            painter.fillRect(cell(col, row), NumberColour);
            painter.drawText(cell(col, row), Qt::AlignCenter, QString::number(n));
        }
    }
    painter.setPen(BorderColour);
    for (int col = 0; col <= seed.cols + 1; ++col)
        painter.drawLine(col * CellWidth, 0, col * CellWidth, (seed.rows + 1) * CellHeight);
    for (int row = 0; row <= seed.rows + 1; ++row)
        painter.drawLine(0, row * CellHeight, width, row * CellHeight);
}

// Drawn once per page: every matrix is the same but for its title and its marked cells.
void MatrixPageView::prepareMatrixImage(const QFont& base) const
{
    // The build runs in order: blank is the seed alone, m_matrixImage is a title bar above the
    // blank plus Gap spare columns, and m_marked is blank with every numbered cell filled.
    const MatrixSeed& seed = m_page.seed();
    const QSize m = matrixSize();
    // The extra pixel each way holds the right and bottom border lines.
    QImage blank(m.width() + 1, (seed.rows + 1) * CellHeight + 1, QImage::Format_RGB32);
    blank.fill(PageColour);
    {
        // The painter must end before blank is copied, hence the inner scope.
        QPainter seedPainter(&blank);
        seedPainter.setFont(base);
        paintSeed(seedPainter);
    }
    // One matrix with the gap to its right: a row is copied from it matrix by matrix, straight into its place.
    m_matrixImage = QImage(m.width() + Gap, m.height() + 1, QImage::Format_RGB32);
    m_matrixImage.fill(PageColour);
    {
        QPainter matrix(&m_matrixImage);
        // The title bar draws only its top and side borders; the seed's top line closes its
        // bottom.
        matrix.fillRect(QRect(0, 0, m.width(), CellHeight), HeaderColour);
        matrix.setPen(BorderColour);
        matrix.drawLine(0, 0, m.width(), 0);
        matrix.drawLine(0, 0, 0, CellHeight);
        matrix.drawLine(m.width(), 0, m.width(), CellHeight);
        matrix.drawImage(0, CellHeight, blank);
    }
    m_titles = std::make_unique<GlyphTexts>(cellFont(base, 12, true));
    // Every number marked: a marked cell of a matrix is copied from here.
    m_marked = blank;
    QPainter marks(&m_marked);
    marks.setFont(cellFont(base, 14, true));
    marks.setPen(Yellow);
    for (int n = 1; n <= 33; ++n) {
        const QPoint cell = m_seedCells[size_t(n)];
        // An x of 0 means no seed cell shows n.
        if (cell.x() == 0)
            continue;
        // The box stays inside the cell's borders, matching cellRect, so the lines are kept.
        const QRect box(cell.x() * CellWidth + 1, cell.y() * CellHeight + 1, CellWidth - 1, CellHeight - 1);
        marks.fillRect(box, Qt::red);
        marks.drawText(box, Qt::AlignCenter, QString::number(n));
    }
}

// Copies the blank matrices first, then the marked runs over them, then the titles. Both the runs
// and the titles are limited to the matrices that reach rect horizontally.
void MatrixPageView::paintRow(QPainter& painter, int row, const QRect& rect, QPoint origin) const
{
    const QSize m = matrixSize();
    const int step = m.width() + Gap;
    const int first = row * m_page.perRow();
    const int count = std::min(m_page.perRow(), int(m_page.items().size()) - first);
    const QPoint rowAt = matrixPosition(first);
    // The blank matrices, each with the gap to its right but the row's last.
    const QRect target = rowTarget(row);
    // Starts at the first matrix that can reach rect and stops once a place lies right of it.
    // Every place except the row's last is step wide and so copies the gap too; the last is
    // m.width() + 1 wide, so no gap follows it.
    for (int k = std::max(0, (rect.left() - target.left()) / step); k < count; ++k) {
        const QRect place(rowAt + QPoint(k * step, 0), QSize(k + 1 < count ? step : m.width() + 1, m.height() + 1));
        if (place.left() > rect.right())
            break;
        // Only the exposed part is copied, taken from the same offset inside the image.
        const QRect shown = place & rect;
        if (!shown.isEmpty())
            painter.drawImage(shown.topLeft() + origin, m_matrixImage, shown.translated(-place.topLeft()));
    }
    // Only the titles and the marked cells differ: the cells are copied from the marked matrix, the titles
    // of the whole row drawn as one glyph run per font.
    std::vector<std::pair<QRect, QString>> plainTitles;
    for (int k = 0; k < count; ++k) {
        const int item = first + k;
        const QPoint at = rowAt + QPoint(k * step, 0);
        if (at.x() > rect.right() || at.x() + m.width() < rect.left())
            continue;
        const QRect titleBox = QRect(at, QSize(m.width(), CellHeight)).translated(origin);
        const QString title = m_page.title(item);
        // A title that the glyph runs refuse is drawn later with drawText.
        if (!m_titles->add(title, titleBox))
            plainTitles.emplace_back(titleBox, title);
        // Marked cells side by side in a line of the matrix are copied at once, the border between them
        // included (the same in the marked matrix as in the blank one).
        std::array<std::pair<int, quint64>, 6> lines{}; // (line, columns marked)
        // Each entry pairs a seed row holding marked numbers with a bitmask of its columns, in
        // which bit x stands for column x.
        size_t lineCount = 0;
        for (int red : m_page.items()[size_t(item)].reds) {
            // Numbers outside 1..33, and numbers no seed cell shows, are skipped.
            if (red < 1 || red > 33 || m_seedCells[size_t(red)].x() == 0)
                continue;
            const QPoint cell = m_seedCells[size_t(red)];
            size_t i = 0;
            // Finds this cell's seed row among those seen so far, or appends it as a new entry.
            while (i < lineCount && lines[i].first != cell.y())
                ++i;
            if (i == lineCount)
                lines[lineCount++] = {cell.y(), 0};
            lines[i].second |= quint64(1) << cell.x();
        }
        for (size_t i = 0; i < lineCount; ++i) {
            const auto [line, marked] = lines[i];
            // Each pass takes the lowest run of consecutive set bits. Example: a mask 0b1110110
            // (columns 1, 2, 4, 5 and 6) gives from 1 and to 3 and clears them, then from 4 and to
            // 7.
            for (quint64 rest = marked; rest != 0;) {
                const int from = std::countr_zero(rest);
                const int to = from + std::countr_one(rest >> from); // one past the run's last column
                // (1<<to) - (1<<from) sets bits from..to-1. For to 64 the shift is undefined, so 0
                // is used, and the unsigned subtraction still yields every bit from from upward.
                rest &= ~((to < 64 ? quint64(1) << to : 0) - (quint64(1) << from));
                // Source and target both start just inside the run's first cell. The width spans
                // the run less its last right border line. Example: columns 4 to 6 copy 3*22 - 1 =
                // 65 pixels.
                painter.drawImage(cellRect(item, from, line).topLeft() + origin, m_marked,
                                  QRect(from * CellWidth + 1, line * CellHeight + 1, (to - from) * CellWidth - 1,
                                        CellHeight - 1));
            }
        }
    }
    painter.setPen(Yellow);
    // The titles take the yellow pen. Because draw empties the runs, the cache is ready for the
    // next row.
    m_titles->draw(painter);
    // The font is changed only when some title needs drawText.
    if (!plainTitles.empty())
        painter.setFont(cellFont(painter.font(), 12, true));
    for (const auto& [box, title] : plainTitles)
        painter.drawText(box, Qt::AlignCenter, title);
}
