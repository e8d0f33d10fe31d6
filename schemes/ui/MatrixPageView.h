#pragma once

#include "schemes/matrixPage.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <array>

// Paints a matrix distribution page: the heading, the matrices row by row (only those in view) and the
// footer. It takes the place of a browser, which needs seconds for a page of the whole history.
class MatrixPageView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit MatrixPageView(QWidget* parent = nullptr);

    void setPage(MatrixDistributionPage page);
    const MatrixDistributionPage& page() const { return m_page; }

    static constexpr int CellWidth = 22;
    static constexpr int CellHeight = 20;
    static constexpr int Gap = 6;
    static constexpr int HeadingHeight = 32;
    static constexpr int FooterHeight = 44;
    QSize matrixSize() const;
    QSize pageSize() const;
    // The top left of a matrix in page coordinates.
    QPoint matrixPosition(int item) const;

    // Paints the part of the page inside rect (page coordinates) on painter, with the page's origin at
    // origin; what paintEvent does, for benchmarks too.
    void paintPage(QPainter& painter, const QRect& rect, QPoint origin) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateScrollBars();
    int leftMargin() const;
    void paintMatrix(QPainter& painter, int item, QPoint at) const;
    void paintSeed(QPainter& painter) const;

    MatrixDistributionPage m_page;
    mutable QImage m_seedImage;
    // The cell (column, row) that shows each number; (0, 0) none.
    std::array<QPoint, 34> m_seedCells{};
    // A marked cell of each number, drawn when first needed.
    mutable std::array<QImage, 34> m_hitImages;
};
