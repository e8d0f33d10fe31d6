#include "platform/lastingTexts.h"
#include "tests/support/TestMain.h"

#include <QtTest>

#include <climits>
#include <thread>
#include <vector>

class tst_lastingTexts : public QObject
{
    Q_OBJECT

private slots:
    void readsAsTheNumber_data();
    void readsAsTheNumber();
    void manyValuesAndThreads();
};

void tst_lastingTexts::readsAsTheNumber_data()
{
    QTest::addColumn<int>("n");
    // Values either side of where one run of 1024 consecutive values ends and the next begins, below zero too.
    for (int n : {INT_MIN, INT_MIN + 1, -2003001, -1025, -1024, -1023, -1, 0, 9, 1023, 1024, 2003001, 2026153,
                  INT_MAX - 1, INT_MAX})
        QTest::addRow("%d", n) << n;
}

// A text reads as the number's own, terminated where the system asks for it, one value's texts share their
// characters, and changing a copy leaves the lasting text alone.
void tst_lastingTexts::readsAsTheNumber()
{
    QFETCH(int, n);
    const QString first = LastingNumberText(n);
    QString text = LastingNumberText(n);
    QCOMPARE(text, QString::number(n));
    QCOMPARE(text.constData(), first.constData());
    QCOMPARE(QString::fromUtf16(reinterpret_cast<const char16_t*>(text.utf16())), QString::number(n));
    text += QLatin1Char('x');
    QCOMPARE(LastingNumberText(n), QString::number(n));
}

// Texts made from several threads at once, over many runs of values either side of zero and past the first
// block of characters, all stay right, and every thread gets the same characters for one value.
void tst_lastingTexts::manyValuesAndThreads()
{
    constexpr int Threads = 8;
    constexpr int PerThread = 6000;
    const auto valueAt = [](int t, int k) { return (k * Threads + t) % 12000 * 7 - 42000; };
    std::vector<std::vector<QString>> made(Threads);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([t, &made, &valueAt] {
            for (int k = 0; k < PerThread; ++k) {
                // Half the threads go down the values so that threads meet in blocks from both sides.
                const int at = t % 2 ? PerThread - 1 - k : k;
                made[std::size_t(t)].push_back(LastingNumberText(valueAt(t % 4, at)));
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < Threads; ++t) {
        for (int k = 0; k < PerThread; ++k) {
            const int at = t % 2 ? PerThread - 1 - k : k;
            const QString& text = made[std::size_t(t)][std::size_t(k)];
            QCOMPARE(text, QString::number(valueAt(t % 4, at)));
            QCOMPARE(text.constData(), LastingNumberText(valueAt(t % 4, at)).constData());
        }
    }
}

TAVRIN_TEST_GUILESS_MAIN(tst_lastingTexts)
#include "tst_lastingTexts.moc"
