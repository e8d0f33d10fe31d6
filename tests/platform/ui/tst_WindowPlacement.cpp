/*
 * Tests window placement on screen: the pure keptInside calculation against a fixed 1024×768 area,
 * and a ScreenKeeper event filter installed on the application, which must place real windows
 * inside the primary screen's free area. The keeper acts once, when a window first shows, and
 * leaves later moves, reshows and popup menus to Qt.
 */
#include "platform/ui/WindowPlacement.h"
#include "tests/support/TestMain.h"

#include <QMenu>
#include <QScreen>
#include <QtTest>

#include <memory>

// Windows kept inside the screen's free area, whatever their own placement made of them.
class tst_WindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void keptInside_data();
    void keptInside();
    void shownWindowsComeInside_data();
    void shownWindowsComeInside();
    void laterMovesAreTheUsers();
    void popupsAreLeftToQt();

private:
    // Live tests measure against the primary screen's available geometry, so their windows are
    // expected to land on that screen.
    static QRect area() { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

void tst_WindowPlacement::keptInside_data()
{
    QTest::addColumn<QRect>("client");
    QTest::addColumn<QMargins>("margins");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("kept");
    // Left 1, top 20, right 1, bottom 1, so a client rectangle's frame spans x-1 to x+width and
    // y-20 to y+height.
    const QMargins frame(1, 20, 1, 1);
    // The free area is 0, 0, 1024 × 768.
    QTest::newRow("inside") << QRect(100, 100, 400, 300) << frame << QSize() << QRect(100, 100, 400, 300);
    // Width 1024 plus two 1-pixel sides is 1026, too wide for the area, so the client shrinks to
    // 1022 and its frame fills the width exactly.
    QTest::newRow("the frame's edge past the right")
        << QRect(1, 20, 1024, 600) << frame << QSize() << QRect(1, 20, 1022, 600);
    // The frame's right edge must stop at 1024: x + 400 + 1 = 1024 gives x = 623.
    QTest::newRow("past the right, moved") << QRect(800, 100, 400, 300) << frame << QSize() << QRect(623, 100, 400, 300);
    QTest::newRow("above the top") << QRect(100, 5, 400, 300) << frame << QSize() << QRect(100, 20, 400, 300);
    // The bottom frame edge stops at 768: y + 300 + 1 = 768 gives y = 467.
    QTest::newRow("past the bottom") << QRect(100, 600, 400, 300) << frame << QSize() << QRect(100, 467, 400, 300);
    QTest::newRow("past the left") << QRect(-50, 100, 400, 300) << frame << QSize() << QRect(1, 100, 400, 300);
    // Both sides shrink to fit: width 1024 - 2 = 1022 and height 768 - 20 - 1 = 747, placed at the
    // frame's offset (1, 20).
    QTest::newRow("larger than the screen") << QRect(-10, -10, 2000, 1000) << frame << QSize()
                                            << QRect(1, 20, 1022, 747);
    // A minimum of 1100 wins over the area's width, so the width stays 1100 and only the position
    // moves.
    QTest::newRow("larger, its least size kept") << QRect(300, 0, 1100, 500) << frame << QSize(1100, 400)
                                                 << QRect(1, 20, 1100, 500);
    // With no margins the client itself must fit: 1024 - 200 = 824 and 768 - 100 = 668.
    QTest::newRow("no frame") << QRect(900, 700, 200, 100) << QMargins() << QSize() << QRect(824, 668, 200, 100);
}

void tst_WindowPlacement::keptInside()
{
    QFETCH(QRect, client);
    QFETCH(QMargins, margins);
    QFETCH(QSize, minimum);
    QFETCH(QRect, kept);
    QCOMPARE(::keptInside(client, margins, QRect(0, 0, 1024, 768), minimum), kept);
}

void tst_WindowPlacement::shownWindowsComeInside_data()
{
    QTest::addColumn<QRect>("placed"); // relative to the free area's top right corner
    QTest::addColumn<bool>("fixedSize");
    QTest::newRow("past the right edge") << QRect(-100, 50, 300, 200) << false;
    QTest::newRow("past the right and bottom") << QRect(-100, 2000, 300, 200) << false;
    QTest::newRow("wider than the screen") << QRect(-3000, 50, 4000, 200) << false;
    QTest::newRow("a fixed size past the right") << QRect(-100, 50, 300, 200) << true;
    QTest::newRow("inside") << QRect(-400, 50, 300, 200) << false;
}

// A window placing itself when it shows, as the program's windows do, ends inside the free area.
void tst_WindowPlacement::shownWindowsComeInside()
{
    QFETCH(QRect, placed);
    QFETCH(bool, fixedSize);
    ScreenKeeper keeper;
    qApp->installEventFilter(&keeper);
    QWidget window;
    // topRight() lies one pixel inside the right edge, so adding 1 makes x = 0 fall on that edge;
    // placed at -100 with width 300, the window hangs 200 pixels outside.
    const QRect at = placed.translated(area().topRight() + QPoint(1, 0));
    if (fixedSize)
        window.setFixedSize(at.size());
    else
        window.resize(at.size());
    window.move(at.topLeft());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Placement may arrive after the window is exposed, so the check is retried; the failure
    // message reports the final position and frame size.
    QTRY_VERIFY2(area().contains(window.frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3×%4")
                                .arg(window.x())
                                .arg(window.y())
                                .arg(window.frameGeometry().width())
                                .arg(window.frameGeometry().height())));
    // Moved only where it must be, its size kept where it fits.
    if (area().contains(at))
        QCOMPARE(window.frameGeometry().topLeft(), at.topLeft());
    if (at.width() <= area().width())
        QCOMPARE(window.size(), at.size());
}

// Placed once when first shown: where the user puts the window later, and when it is shown again, it stays.
void tst_WindowPlacement::laterMovesAreTheUsers()
{
    ScreenKeeper keeper;
    qApp->installEventFilter(&keeper);
    QWidget window;
    window.resize(300, 200);
    window.move(area().topLeft() + QPoint(10, 10));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    // 100 pixels left of the right edge and 10 down, so the 300-wide window ends partly off
    // screen.
    const QPoint partlyOut = area().topRight() - QPoint(100, -10);
    window.move(partlyOut);
    QCoreApplication::processEvents();
    QCOMPARE(window.pos(), partlyOut);
    // Hiding and showing again must not place the window a second time.
    window.hide();
    window.show();
    QCoreApplication::processEvents();
    QCOMPARE(window.pos(), partlyOut);
}

void tst_WindowPlacement::popupsAreLeftToQt()
{
    ScreenKeeper keeper;
    qApp->installEventFilter(&keeper);
    QMenu menu;
    menu.addAction(QStringLiteral("项"));
    menu.popup(area().topLeft() + QPoint(20, 20));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    const QPoint shown = menu.pos();
    // A move that pushes the menu past the right edge must be left as it is.
    menu.move(area().topRight() - QPoint(10, -20));
    QCoreApplication::processEvents();
    QCOMPARE(menu.pos(), area().topRight() - QPoint(10, -20));
    // Makes sure the move really changed the position, so the comparison above is not trivially
    // true.
    QVERIFY(shown != menu.pos());
}

TAVRIN_TEST_MAIN(tst_WindowPlacement)
#include "tst_WindowPlacement.moc"
