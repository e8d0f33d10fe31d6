#include "core/ui/PeriodComboBox.h"
#include "tests/support/TestMain.h"

#include <QHBoxLayout>
#include <QtTest>

namespace {

QStringList periods(int count, int first = 2003001)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << QString::number(first + i);
    return texts;
}

} // namespace

// The period lists must size themselves exactly as Qt's own lists do: the same hints at the same moments.
class tst_PeriodComboBox : public QObject
{
    Q_OBJECT

private slots:
    void sizedAsQtsOwnList()
    {
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* first = new PeriodComboBox(&window);
        auto* second = new PeriodComboBox(&window);
        auto* plain = new QComboBox(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(plain);
        // The second list is asked first: it has never measured on its own.
        const auto same = [&] {
            for (QComboBox* box : {static_cast<QComboBox*>(second), static_cast<QComboBox*>(first)}) {
                QCOMPARE(box->sizeHint(), plain->sizeHint());
                QCOMPARE(box->minimumSizeHint(), plain->minimumSizeHint());
            }
        };
        const auto fill = [&](const QStringList& texts) {
            for (QComboBox* box : {static_cast<QComboBox*>(first), static_cast<QComboBox*>(second), plain}) {
                box->clear();
                box->addItems(texts);
            }
        };

        fill(periods(3500));
        same();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        same();

        // Qt keeps what it measured when items come and go, even when they are longer; so do the period lists.
        fill(periods(200, 100000001));
        same();
        QFont bigger = window.font();
        bigger.setPointSize(bigger.pointSize() + 4);
        window.setFont(bigger);
        same();
        fill(periods(300, 1000001));
        window.setStyleSheet(QStringLiteral("QComboBox { padding: 3px; }"));
        same();
        QCOMPARE(first->sizeHint(), second->sizeHint());

        // A minimum contents length makes Qt's minimum differ from its size.
        for (QComboBox* box : {static_cast<QComboBox*>(first), static_cast<QComboBox*>(second), plain})
            box->setMinimumContentsLength(2);
        window.setStyleSheet(QString());
        same();
    }
};

TAVRIN_TEST_MAIN(tst_PeriodComboBox)
#include "tst_PeriodComboBox.moc"
