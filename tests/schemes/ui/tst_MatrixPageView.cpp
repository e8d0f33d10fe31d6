/*
 * Tests how MatrixPageView paints a page of 6 × 6 number matrices. Each test builds a page from
 * the default scheme with MatrixDistributionPage::forDraws or forBets and paints it into a QImage
 * pre-filled with a sentinel colour. It then samples pixels: red for a drawn number, pink for the
 * rest, yellow marks and titles, header and border colours. Other tests check that painting
 * honours the asked rectangle, and that paintView equals a background fill followed by paintPage.
 */
#include "schemes/matrix/matrixLayout.h"
#include "schemes/ui/MatrixPageView.h"
#include "tests/support/TestMain.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

// Expected colours; Untouched is only the pre-fill, so any pixel still holding it was never
// painted.
const QRgb Red = qRgb(0xFF, 0, 0);
const QRgb Pink = qRgb(0xFF, 0xCE, 0xCE);
const QRgb Header = qRgb(0x01, 0x6B, 0xD5);
const QRgb Border = qRgb(0x93, 0xC9, 0xFF);
const QRgb Untouched = qRgb(0x12, 0x34, 0x56);

// The box around the yellow pixels inside box.
QRect yellowIn(const QImage& image, const QRect& box)
{
    QRect found;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 120)
                found |= QRect(x, y, 1, 1);
        }
    return found;
}

} // namespace

class tst_MatrixPageView : public QObject
{
    Q_OBJECT
private slots:
    void paintsTitlesAndMarks_data();
    void paintsTitlesAndMarks();
    void paintsOnlyTheAskedPart();
    void viewPaintMatchesAFilledPage_data();
    void viewPaintMatchesAFilledPage();
};

void tst_MatrixPageView::paintsTitlesAndMarks_data()
{
    QTest::addColumn<bool>("bets");
    QTest::newRow("draws") << false;
    QTest::newRow("bets") << true;
}

// Three items two a row: every matrix in its place, its reds marked, the others pink, its title centred.
void tst_MatrixPageView::paintsTitlesAndMarks()
{
    QFETCH(bool, bets);
    const HLTFilter scheme = MatrixLayout::defaultScheme(); // 6 × 6, row by row
    // The second item holds 35, above 33, so only five of its numbers have cells.
    const std::vector<std::array<int, 6>> reds{{1, 2, 3, 4, 5, 6}, {7, 14, 21, 28, 33, 35}, {31, 32, 33, 1, 8, 15}};
    std::vector<DrawRecord> draws;
    for (size_t i = 0; i < reds.size(); ++i)
        draws.push_back({2020001 + int(i), reds[i][0], reds[i][1], reds[i][2], reds[i][3], reds[i][4], reds[i][5], 1});
    MatrixPageView view;
    // Both builders get the same three items, two a row; forDraws also takes the first and last
    // draw index, 0 and 2.
    view.setPage(bets ? MatrixDistributionPage::forBets(scheme, scheme.Name, reds, 2)
                      : MatrixDistributionPage::forDraws(scheme, scheme.Name, draws, 0, 2, 2));
    QImage image(view.pageSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Untouched);
    QPainter painter(&image);
    view.paintPage(painter, image.rect(), QPoint(0, 0));
    painter.end();

    // Item 2 opens the second row, one matrix height plus Gap below item 0.
    QCOMPARE(view.matrixPosition(2).y(), view.matrixPosition(0).y() + view.matrixSize().height() + MatrixPageView::Gap);
    for (int item = 0; item < 3; ++item) {
        const auto& itemReds = reds[size_t(item)];
        for (int n = 1; n <= 33; ++n) {
            // Number n sits at column (n-1)%6+1, row (n-1)/6+1; e.g. 14 maps to column 2, row 3,
            // and 33 to column 3, row 6. The sample is inset by one pixel to miss the border.
            const QRect cell = view.cellRect(item, (n - 1) % 6 + 1, (n - 1) / 6 + 1);
            const bool hit = std::find(itemReds.begin(), itemReds.end(), n) != itemReds.end();
            QCOMPARE(image.pixel(cell.topLeft() + QPoint(1, 1)), hit ? Red : Pink);
            QCOMPARE(yellowIn(image, cell).isEmpty(), !hit);
        }
        // Marked neighbours keep the line between them and below them.
        for (int col = 2; col <= 6; ++col) {
            const QRect cell = view.cellRect(item, col, 1);
            QCOMPARE(image.pixel(cell.left() - 1, cell.center().y()), Border);
            QCOMPARE(image.pixel(cell.center().x(), cell.bottom() + 1), Border);
        }
        // No number has cell (4, 6); 35 is in no cell.
        QVERIFY(image.pixel(view.cellRect(item, 4, 6).topLeft() + QPoint(1, 1)) != Red);
        const QRect title(view.matrixPosition(item), QSize(view.matrixSize().width(), MatrixPageView::CellHeight));
        QCOMPARE(image.pixel(title.topLeft() + QPoint(2, 2)), Header);
        const QRect text = yellowIn(image, title.adjusted(1, 1, -1, -1));
        QVERIFY(!text.isEmpty());
        // The title text must be centred within 3 pixels on both axes.
        QVERIFY2(qAbs(text.center().x() - title.center().x()) <= 3 && qAbs(text.center().y() - title.center().y()) <= 3,
                 qPrintable(QStringLiteral("title text at %1,%2").arg(text.center().x()).arg(text.center().y())));
        QVERIFY(text.width() > (bets ? 20 : 30));
    }
    // The place of a fourth matrix stays as it was.
    QCOMPARE(image.pixel(view.matrixPosition(3) + QPoint(5, 5)), Untouched);
}

void tst_MatrixPageView::paintsOnlyTheAskedPart()
{
    const HLTFilter scheme = MatrixLayout::defaultScheme();
    std::vector<DrawRecord> draws;
    // Forty identical draws with reds 1 to 6, so cell (1, 1) holds a hit and cell (1, 2), number
    // 7, does not.
    for (int i = 0; i < 40; ++i)
        draws.push_back({2020001 + i, 1, 2, 3, 4, 5, 6, 1});
    MatrixPageView view;
    view.setPage(MatrixDistributionPage::forDraws(scheme, scheme.Name, draws, 0, 39, 4));
    QImage image(view.pageSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Untouched);
    QPainter painter(&image);
    // Matrices 5 and 6 only (the second and third of the second row).
    const QRect part(view.matrixPosition(5), QSize(2 * view.matrixSize().width(), view.matrixSize().height()));
    painter.setClipRect(part);
    view.paintPage(painter, part, QPoint(0, 0));
    painter.end();
    // Items 4 and 7 flank the part in its row, and 0 and 8 lie in other rows; none may be touched.
    for (int item : {0, 4, 7, 8})
        QCOMPARE(image.pixel(view.cellRect(item, 1, 1).topLeft() + QPoint(1, 1)), Untouched);
    for (int item : {5, 6}) {
        QCOMPARE(image.pixel(view.cellRect(item, 1, 1).topLeft() + QPoint(1, 1)), Red);
        QCOMPARE(image.pixel(view.cellRect(item, 1, 2).topLeft() + QPoint(1, 1)), Pink);
    }
}

void tst_MatrixPageView::viewPaintMatchesAFilledPage_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("perRow");
    QTest::addColumn<QRect>("exposed"); // view coordinates
    QTest::addColumn<QPoint>("origin");
    QTest::newRow("ten a row, wider than the view") << 95 << 10 << QRect(0, 0, 1280, 900) << QPoint(0, 0);
    QTest::newRow("ten a row, scrolled, a part") << 95 << 10 << QRect(37, 55, 700, 500) << QPoint(-90, -1000);
    QTest::newRow("one a row, centred") << 6 << 1 << QRect(0, 0, 1280, 900) << QPoint(560, 0);
    QTest::newRow("three a row, last row short, footer") << 7 << 3 << QRect(0, 0, 800, 900) << QPoint(3, 0);
    QTest::newRow("nothing") << 0 << 10 << QRect(0, 0, 400, 300) << QPoint(0, 0);
}

// The view paints its background only where no row image goes: the picture is that of the page drawn over a
// filled view.
void tst_MatrixPageView::viewPaintMatchesAFilledPage()
{
    QFETCH(int, count);
    QFETCH(int, perRow);
    QFETCH(QRect, exposed);
    QFETCH(QPoint, origin);
    const HLTFilter scheme = MatrixLayout::defaultScheme();
    std::vector<DrawRecord> draws;
    for (int i = 0; i < count; ++i)
        draws.push_back({2003001 + i, i % 33 + 1, (i + 5) % 33 + 1, (i + 11) % 33 + 1, (i + 17) % 33 + 1, 30, 33, 1});
    MatrixPageView view;
    // For the empty row, count 0 passes a last index of -1.
    view.setPage(MatrixDistributionPage::forDraws(scheme, scheme.Name, draws, 0, count - 1, perRow));
    QImage filled(1280, 900, QImage::Format_ARGB32_Premultiplied);
    filled.fill(Untouched);
    // The copy starts identical to the reference, so any difference comes from painting.
    QImage painted = filled;
    {
        QPainter painter(&filled);
        painter.setClipRect(exposed);
        painter.fillRect(exposed, QColor(0xE3, 0xEF, 0xFB));
        // Exposed is in view coordinates; subtracting origin gives page coordinates, e.g. (37, 55)
        // with origin (-90, -1000) becomes (127, 1055).
        view.paintPage(painter, exposed.translated(-origin), origin);
    }
    {
        QPainter painter(&painted);
        painter.setClipRect(exposed);
        // paintView takes view coordinates directly and must paint its own background.
        view.paintView(painter, exposed, origin);
    }
    // Pixel-for-pixel equality, including pixels outside the clip that neither painter touched.
    QCOMPARE(painted, filled);
}

TAVRIN_TEST_MAIN(tst_MatrixPageView)
#include "tst_MatrixPageView.moc"
