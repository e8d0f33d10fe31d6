/*
 * Checks that PageSelector reports the same size hints as a plain QComboBox showing a
 * PageNumberModel with the same page count and font. It also checks that its item count equals the
 * page count.
 */
#include "betting/list/PageNumberModel.h"
#include "betting/ui/PageSelector.h"
#include "tests/support/TestMain.h"

#include <QComboBox>
#include <QtTest>

class tst_PageSelector : public QObject
{
    Q_OBJECT

private slots:
    void sizedAsAPlainComboBox_data();
    void sizedAsAPlainComboBox();
};

void tst_PageSelector::sizedAsAPlainComboBox_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("pointSize");
    // The rows cover no pages, the edges where the digit count grows and very large counts, all at
    // 9 points. The last row uses a 15-point font.
    for (const int pages : {0, 1, 9, 10, 99, 150, 1000, 5081, 177212})
        QTest::addRow("%d pages", pages) << pages << 9;
    QTest::newRow("a larger font") << 24999 << 15;
}

// The size found from the candidates is the size a plain combo box finds by shaping every item.
void tst_PageSelector::sizedAsAPlainComboBox()
{
    QFETCH(int, pages);
    QFETCH(int, pointSize);
    QFont font = QApplication::font();
    font.setPointSize(pointSize);

    QComboBox plain;
    plain.setFont(font);
    PageNumberModel model;
    model.setPageCount(pages);
    plain.setModel(&model);

    PageSelector selector;
    selector.setFont(font);
    selector.pages()->setPageCount(pages);

    QCOMPARE(selector.sizeHint(), plain.sizeHint());
    QCOMPARE(selector.minimumSizeHint(), plain.minimumSizeHint());
    QCOMPARE(selector.count(), pages);
}

TAVRIN_TEST_MAIN(tst_PageSelector)
#include "tst_PageSelector.moc"
