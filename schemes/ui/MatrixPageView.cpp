#include "schemes/ui/MatrixPageView.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace {
const QColor PageColour(0xE3, 0xEF, 0xFB);
const QColor HeaderColour(0x01, 0x6B, 0xD5);
const QColor BorderColour(0x93, 0xC9, 0xFF);
const QColor NumberColour(0xFF, 0xCE, 0xCE);
const QColor Yellow(0xFF, 0xFF, 0x00);
const QColor FooterColour(0x40, 0x00, 0x00);
} // namespace

MatrixPageView::MatrixPageView(QWidget* parent) : QAbstractScrollArea(parent)
{
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(CellHeight);
    horizontalScrollBar()->setSingleStep(CellWidth);
}

void MatrixPageView::setPage(MatrixDistributionPage page)
{
    m_page = std::move(page);
    m_seedImage = QImage();
    m_hitImages.fill(QImage());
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
    return {(m_page.seed().cols + 1) * CellWidth, (m_page.seed().rows + 2) * CellHeight};
}

QSize MatrixPageView::pageSize() const
{
    const QSize m = matrixSize();
    const int perRow = std::min(m_page.perRow(), std::max(int(m_page.items().size()), 1));
    return {perRow * (m.width() + Gap) + Gap,
            HeadingHeight + m_page.pageRows() * (m.height() + Gap) + Gap + FooterHeight};
}

QPoint MatrixPageView::matrixPosition(int item) const
{
    const QSize m = matrixSize();
    const int row = item / m_page.perRow();
    const int col = item % m_page.perRow();
    return {Gap + col * (m.width() + Gap), HeadingHeight + row * (m.height() + Gap)};
}

int MatrixPageView::leftMargin() const
{
    return std::max(0, (viewport()->width() - pageSize().width()) / 2);
}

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
    const QPoint origin(leftMargin() - horizontalScrollBar()->value(), -verticalScrollBar()->value());
    painter.fillRect(event->rect(), PageColour);
    paintPage(painter, event->rect().translated(-origin), origin);
}

void MatrixPageView::paintPage(QPainter& painter, const QRect& rect, QPoint origin) const
{
    const QSize page = pageSize();
    const QSize m = matrixSize();
    QFont font = painter.font();
    font.setPixelSize(12);
    if (rect.top() < HeadingHeight) {
        QFont heading = font;
        heading.setBold(true);
        heading.setPixelSize(15);
        painter.setFont(heading);
        painter.setPen(Qt::black);
        painter.drawText(QRect(origin.x(), origin.y(), page.width(), HeadingHeight),
                         Qt::AlignCenter | Qt::TextDontClip, m_page.heading());
    }
    const int rowHeight = m.height() + Gap;
    const int firstRow = std::max(0, (rect.top() - HeadingHeight) / rowHeight);
    const int lastRow = std::min(m_page.pageRows() - 1, (rect.bottom() - HeadingHeight) / rowHeight);
    const int count = int(m_page.items().size());
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int k = 0; k < m_page.perRow(); ++k) {
            const int item = row * m_page.perRow() + k;
            if (item >= count)
                break;
            const QPoint at = matrixPosition(item);
            if (at.x() > rect.right() || at.x() + m.width() < rect.left())
                continue;
            paintMatrix(painter, item, at + origin);
        }
    }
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

namespace {

QFont cellFont(const QFont& base, int pixels, bool bold)
{
    QFont font = base;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

// The scheme's blank matrix below the title row: drawn once per page and copied into every matrix.
void MatrixPageView::paintSeed(QPainter& painter) const
{
    const MatrixSeed& seed = m_page.seed();
    const int width = (seed.cols + 1) * CellWidth;
    const QFont bold = cellFont(painter.font(), 12, true);
    const QFont number = cellFont(painter.font(), 14, false);
    const auto cellRect = [](int col, int row) { return QRect(col * CellWidth, row * CellHeight, CellWidth, CellHeight); };
    painter.fillRect(QRect(0, 0, width, (seed.rows + 1) * CellHeight), PageColour);
    painter.setFont(bold);
    painter.setPen(Yellow);
    for (int col = 0; col <= seed.cols; ++col) {
        painter.fillRect(cellRect(col, 0), HeaderColour);
        painter.drawText(cellRect(col, 0), Qt::AlignCenter, col == 0 ? QStringLiteral("R\\C") : QString::number(col));
    }
    for (int row = 1; row <= seed.rows; ++row) {
        painter.fillRect(cellRect(0, row), HeaderColour);
        painter.drawText(cellRect(0, row), Qt::AlignCenter, QString::number(row));
    }
    painter.setFont(number);
    painter.setPen(Qt::black);
    for (int row = 1; row <= seed.rows; ++row) {
        for (int col = 1; col <= seed.cols; ++col) {
            const int n = seed.cell(col, row);
            if (n == 0)
                continue;
            painter.fillRect(cellRect(col, row), NumberColour);
            painter.drawText(cellRect(col, row), Qt::AlignCenter, QString::number(n));
        }
    }
    painter.setPen(BorderColour);
    for (int col = 0; col <= seed.cols + 1; ++col)
        painter.drawLine(col * CellWidth, 0, col * CellWidth, (seed.rows + 1) * CellHeight);
    for (int row = 0; row <= seed.rows + 1; ++row)
        painter.drawLine(0, row * CellHeight, width, row * CellHeight);
}

void MatrixPageView::paintMatrix(QPainter& painter, int item, QPoint at) const
{
    const MatrixSeed& seed = m_page.seed();
    const int width = (seed.cols + 1) * CellWidth;
    if (m_seedImage.isNull()) {
        m_seedImage = QImage(width + 1, (seed.rows + 1) * CellHeight + 1, QImage::Format_ARGB32_Premultiplied);
        QPainter seedPainter(&m_seedImage);
        seedPainter.setFont(painter.font());
        paintSeed(seedPainter);
    }
    painter.drawImage(at.x(), at.y() + CellHeight, m_seedImage);
    const QFont bold = cellFont(painter.font(), 12, true);
    painter.setFont(bold);
    painter.fillRect(QRect(at, QSize(width, CellHeight)), HeaderColour);
    painter.setPen(Yellow);
    painter.drawText(QRect(at, QSize(width, CellHeight)), Qt::AlignCenter, m_page.title(item));
    painter.setPen(BorderColour);
    painter.drawLine(at.x(), at.y(), at.x() + width, at.y());
    painter.drawLine(at.x(), at.y(), at.x(), at.y() + CellHeight);
    painter.drawLine(at.x() + width, at.y(), at.x() + width, at.y() + CellHeight);
    // Only the item's reds differ from the blank matrix: each marked cell is drawn once and copied.
    for (int red : m_page.items()[size_t(item)].reds) {
        if (red < 1 || red > 33)
            continue;
        const QPoint cell = m_seedCells[size_t(red)];
        if (cell.x() == 0)
            continue;
        QImage& mark = m_hitImages[size_t(red)];
        if (mark.isNull()) {
            mark = QImage(CellWidth - 1, CellHeight - 1, QImage::Format_ARGB32_Premultiplied);
            mark.fill(Qt::red);
            QPainter markPainter(&mark);
            markPainter.setFont(cellFont(painter.font(), 14, true));
            markPainter.setPen(Yellow);
            markPainter.drawText(mark.rect(), Qt::AlignCenter, QString::number(red));
        }
        painter.drawImage(at.x() + cell.x() * CellWidth + 1, at.y() + (cell.y() + 1) * CellHeight + 1, mark);
    }
}
