#include "core/ui/PanelStatusBar.h"
#include "tests/support/TestMain.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A window with a list over a bar in a column of fixed width, as the bet list's pager line sits.
struct Column
{
    explicit Column(bool held, int panels = 2)
    {
        auto* outer = new QHBoxLayout(&window);
        auto* frame = new QFrame(&window);
        frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        frame->setFixedWidth(230);
        outer->addWidget(frame);
        outer->addWidget(new QListWidget(&window), 1);
        auto* layout = new QVBoxLayout(frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new QListWidget(frame), 1);
        bar = new PanelStatusBar(frame, panels);
        if (held)
            bar->holdPanelSizes();
        layout->addWidget(bar);
        window.resize(600, 400);
    }
    QWidget window;
    PanelStatusBar* bar = nullptr;
};

bool showColumns(std::initializer_list<Column*> columns)
{
    for (Column* column : columns) {
        column->window.show();
        if (!QTest::qWaitForWindowExposed(&column->window))
            return false;
    }
    return true;
}

void settle()
{
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

class LayoutRequests : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            ++count;
        return false;
    }
};

} // namespace

class tst_PanelStatusBar : public QObject
{
    Q_OBJECT

private slots:
    // A held bar is laid out exactly as a plain one for every text, also texts that need another size.
    void heldBarLooksLikePlainOne_data()
    {
        QTest::addColumn<QStringList>("texts");
        const QString paging = QStringLiteral("共17721088注，第%1页/共177211页");
        QTest::newRow("pages") << QStringList{QStringLiteral("共0注"), paging.arg(1), paging.arg(2), paging.arg(177211)};
        QTest::newRow("taller and back") << QStringList{QStringLiteral("共0注"), QStringLiteral("一\n二"), QStringLiteral("共1注")};
        QTest::newRow("wider than the column and back")
            << QStringList{QStringLiteral("共0注"), QString(60, QChar(0x5171)), QStringLiteral("共1注"), QString()};
    }
    void heldBarLooksLikePlainOne()
    {
        QFETCH(QStringList, texts);
        Column held(true);
        Column plain(false);
        QVERIFY(showColumns({&held, &plain}));
        for (const QString& text : texts) {
            held.bar->setPanelText(0, text);
            plain.bar->setPanelText(0, text);
            held.bar->setPanelText(1, text.left(3));
            plain.bar->setPanelText(1, text.left(3));
            settle();
            QCOMPARE(held.bar->panelText(0), text);
            QCOMPARE(held.bar->geometry(), plain.bar->geometry());
            for (int panel = 0; panel < 2; ++panel)
                QCOMPARE(held.bar->panel(panel)->geometry(), plain.bar->panel(panel)->geometry());
        }
    }

    // A text of the same height reaches no layout beyond the bar: one that fits the held panel, and one wider or
    // narrower than it (the jumps to the last page and back).
    void pagingTextLaysOutNothingAround_data()
    {
        QTest::addColumn<QList<int>>("pages");
        QTest::newRow("page steps") << QList<int>{2, 3, 4, 5};
        QTest::newRow("last and first pages") << QList<int>{177210, 1, 177210, 1, 177211};
    }
    void pagingTextLaysOutNothingAround()
    {
        QFETCH(QList<int>, pages);
        Column held(true);
        held.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&held.window));
        held.bar->setPanelText(0, QStringLiteral("共17721088注，第1页/共177211页"));
        settle();
        LayoutRequests requests;
        held.window.installEventFilter(&requests);
        held.bar->parentWidget()->installEventFilter(&requests);
        const QString text = QStringLiteral("共17721088注，第%1页/共177211页");
        for (int page : pages) {
            held.bar->setPanelText(0, text.arg(page));
            settle();
        }
        QCOMPARE(requests.count, 0);
        QCOMPARE(held.bar->panelText(0), text.arg(pages.last()));
    }

    // The pager's own bar has one panel: a text too wide for it, or narrower again, leaves it where it is, laid out
    // and looking as a plain bar's panel.
    void onePanelTakesNewWidthsInPlace()
    {
        Column held(true, 1);
        Column plain(false, 1);
        QVERIFY(showColumns({&held, &plain}));
        const QString text = QStringLiteral("共17721088注，第%1页/共177211页");
        for (Column* column : {&held, &plain})
            column->bar->setPanelText(0, text.arg(1));
        settle();
        LayoutRequests requests;
        held.bar->installEventFilter(&requests);
        for (int page : {177211, 1, 177211, 5, 1}) {
            for (Column* column : {&held, &plain})
                column->bar->setPanelText(0, text.arg(page));
            settle();
            QCOMPARE(held.bar->geometry(), plain.bar->geometry());
            QCOMPARE(held.bar->panel(0)->geometry(), plain.bar->panel(0)->geometry());
            QCOMPARE(held.bar->panel(0)->grab().toImage(), plain.bar->panel(0)->grab().toImage());
        }
        QCOMPARE(requests.count, 0);
        // A text of another height still lets the bar go.
        for (Column* column : {&held, &plain})
            column->bar->setPanelText(0, QStringLiteral("一\n二"));
        settle();
        QCOMPARE(held.bar->geometry(), plain.bar->geometry());
        QCOMPARE(held.bar->panel(0)->geometry(), plain.bar->panel(0)->geometry());
    }

    // A column of another width gives the held bar and its panels the sizes a plain bar gets.
    void columnOfAnotherWidth()
    {
        Column held(true);
        Column plain(false);
        QVERIFY(showColumns({&held, &plain}));
        for (Column* column : {&held, &plain}) {
            column->bar->setPanelText(0, QStringLiteral("共17721088注，第1页/共177211页"));
            settle();
            column->bar->parentWidget()->setFixedWidth(170);
            settle();
        }
        QCOMPARE(held.bar->geometry(), plain.bar->geometry());
        QCOMPARE(held.bar->panel(0)->geometry(), plain.bar->panel(0)->geometry());
        for (Column* column : {&held, &plain}) {
            column->bar->setPanelText(0, QStringLiteral("共1注"));
            settle();
        }
        QCOMPARE(held.bar->geometry(), plain.bar->geometry());
        QCOMPARE(held.bar->panel(0)->geometry(), plain.bar->panel(0)->geometry());
    }
};

TAVRIN_TEST_MAIN(tst_PanelStatusBar)
#include "tst_PanelStatusBar.moc"
