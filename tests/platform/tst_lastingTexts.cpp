#include "platform/lastingTexts.h"

#include <QtTest>

#include <climits>
#include <thread>
#include <vector>

class TestLastingTexts : public QObject
{
    Q_OBJECT

private slots:
    void readsAsTheNumber_data();
    void readsAsTheNumber();
    void manyValuesAndThreads();
};

void TestLastingTexts::readsAsTheNumber_data()
{
    QTest::addColumn<int>("n");
    for (int n : {INT_MIN, -2003001, -1, 0, 9, 2003001, 2026153, INT_MAX})
        QTest::addRow("%d", n) << n;
}

// A text reads as the number's own, terminated where the system asks for it, one value's texts share their
// characters, and changing a copy leaves the lasting text alone.
void TestLastingTexts::readsAsTheNumber()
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

// Texts made from several threads at once, past the first block of characters, all stay right.
void TestLastingTexts::manyValuesAndThreads()
{
    constexpr int PerThread = 6000;
    std::vector<std::vector<QString>> made(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &made] {
            for (int k = 0; k < PerThread; ++k)
                made[std::size_t(t)].push_back(LastingNumberText(1000000 + (k * 4 + t) % 10000));
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < 4; ++t) {
        for (int k = 0; k < PerThread; ++k)
            QCOMPARE(made[std::size_t(t)][std::size_t(k)], QString::number(1000000 + (k * 4 + t) % 10000));
    }
}

QTEST_GUILESS_MAIN(TestLastingTexts)
#include "tst_lastingTexts.moc"
