#pragma once

#include "schemes/matrix/matrixPage.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QRawFont>
#include <array>
#include <memory>
#include <vector>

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
    // The rectangle (page coordinates) of a cell of a matrix, without its border lines.
    QRect cellRect(int item, int col, int row) const;

    // Paints the part of the page inside rect (page coordinates) on painter, with the page's origin at
    // origin; what paintEvent does, for benchmarks too.
    void paintPage(QPainter& painter, const QRect& rect, QPoint origin) const;
    // The whole of an exposed part of the view (view coordinates): the page background where no row of
    // matrices covers it, then the page; what paintEvent does.
    void paintView(QPainter& painter, const QRect& exposed, QPoint origin) const;

    // The glyphs of the characters of short texts (the titles), each laid out once, so that the texts of a
    // whole row of matrices are drawn as one glyph run per font.
    class GlyphTexts
    {
    public:
        explicit GlyphTexts(const QFont& font = QFont());
        // Adds the glyphs of text, centred in box, to the runs; false when a character has no single glyph.
        bool add(const QString& text, const QRectF& box);
        void draw(QPainter& painter);

    private:
        struct Glyph
        {
            int font = -1; // index into m_fonts; -1 when the character cannot be drawn alone
            quint32 index = 0;
            qreal advance = 0;
        };
        struct Run
        {
            QList<quint32> indexes;
            QList<QPointF> positions;
        };
        const Glyph& glyph(QChar c);

        QFont m_font;
        qreal m_ascent = 0;
        qreal m_height = 0;
        QHash<QChar, Glyph> m_glyphs;
        std::vector<QRawFont> m_fonts;
        std::vector<Run> m_runs;
    };

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateScrollBars();
    int leftMargin() const;
    void prepareMatrixImage(const QFont& base) const;
    void paintSeed(QPainter& painter) const;
    void paintRow(QPainter& painter, int row, const QRect& rect, QPoint origin) const;
    // The rows of matrices (first, last) inside rect (page coordinates); last < first when none.
    std::pair<int, int> rowsIn(const QRect& rect) const;
    // What a row's matrices cover (page coordinates), the gaps between them included.
    QRect rowTarget(int row) const;

    MatrixDistributionPage m_page;
    // The blank matrix, its title bar without title, and the gap to its right: every matrix of the page
    // is copied from it, and only the titles and the marked cells are drawn over it (both drawn when the
    // page is first painted, not per draw: a page may hold thousands of matrices).
    mutable QImage m_matrixImage;
    mutable std::unique_ptr<GlyphTexts> m_titles;
    // The blank matrix with every number marked.
    mutable QImage m_marked;
    // The cell (column, row) that shows each number; (0, 0) none.
    std::array<QPoint, 34> m_seedCells{};
};
