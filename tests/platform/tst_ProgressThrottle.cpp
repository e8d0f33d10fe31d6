#include "platform/ProgressThrottle.h"
#include "tests/support/TestMain.h"

#include <QtTest>

class tst_ProgressThrottle : public QObject
{
    Q_OBJECT
private slots:
    void atMostOncePerInterval();
};

// The first text shows at once, later ones once the interval has passed since the last shown; a text made on
// demand is not made when it would not show.
void tst_ProgressThrottle::atMostOncePerInterval()
{
    qint64 now = 1000;
    QStringList shown;
    ProgressThrottle throttle([&shown](const QString& text) { shown << text; }, 50, [&now] { return now; });
    int made = 0;
    const auto at = [&](qint64 ms, const QString& text) {
        now = 1000 + ms;
        throttle.reportWith([&] {
            ++made;
            return text;
        });
    };
    at(0, QStringLiteral("a"));
    at(10, QStringLiteral("b"));
    at(49, QStringLiteral("c"));
    at(50, QStringLiteral("d"));
    at(99, QStringLiteral("e"));
    at(100, QStringLiteral("f"));
    at(400, QStringLiteral("g"));
    QCOMPARE(shown, (QStringList{"a", "d", "f", "g"}));
    QCOMPARE(made, 4);
    now = 1449;
    QVERIFY(!throttle.due());
    throttle(QStringLiteral("h"));
    now = 1450;
    throttle(QStringLiteral("i"));
    QCOMPARE(shown.last(), QStringLiteral("i"));
}

TAVRIN_TEST_GUILESS_MAIN(tst_ProgressThrottle)
#include "tst_ProgressThrottle.moc"
