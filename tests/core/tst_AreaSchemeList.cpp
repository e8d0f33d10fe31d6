#include "core/SchemeRecords.h"
#include "tests/support/TestMain.h"

#include <QtTest>

#include <atomic>
#include <thread>

namespace {

ComAreaFilter scheme(const QString& name, int zones)
{
    ComAreaFilter s;
    s.Name = name;
    s.aCount = zones;
    for (int z = 0; z < zones; ++z) {
        s.aName[size_t(z)] = name + QString::number(z + 1);
        s.aNo[size_t(z)] = QString::number(z + 1);
    }
    return s;
}

// Schemes s1, s2, … of one zone each, counting the records read.
class CountingSource : public AreaSchemeSource
{
public:
    explicit CountingSource(int count)
    {
        for (int k = 1; k <= count; ++k)
            m_names << QStringLiteral("s%1").arg(k);
    }
    const QStringList& names() const override { return m_names; }
    ComAreaFilter read(size_t k) const override
    {
        ++reads;
        return scheme(m_names.at(qsizetype(k)), 1);
    }
    mutable std::atomic<int> reads{0};

private:
    QStringList m_names;
};

} // namespace

class tst_AreaSchemeList : public QObject
{
    Q_OBJECT

private slots:
    void namesDoNotReadTheSchemes();
    void eachSchemeIsReadOnce();
    void copiesAndChangesKeepValueSemantics();
    void concurrentFirstReadsAgree();
};

// The start shows the names only: no record may be read for them.
void tst_AreaSchemeList::namesDoNotReadTheSchemes()
{
    auto source = std::make_shared<CountingSource>(3);
    const AreaSchemeList list(source);
    QCOMPARE(list.size(), size_t(4));
    QCOMPARE(list.names(), (QStringList{"s1", "s2", "s3"}));
    QCOMPARE(list.name(2), QStringLiteral("s2"));
    QVERIFY(list[0].Name.isEmpty());
    QCOMPARE(source->reads.load(), 0);
}

void tst_AreaSchemeList::eachSchemeIsReadOnce()
{
    auto source = std::make_shared<CountingSource>(3);
    const AreaSchemeList list(source);
    QCOMPARE(list[2].aName[0], QStringLiteral("s21"));
    QCOMPARE(list.at(2).Name, QStringLiteral("s2"));
    QCOMPARE(source->reads.load(), 1);
    int visited = 0;
    for (const ComAreaFilter& s : list)
        visited += s.aCount;
    QCOMPARE(visited, 3);
    QCOMPARE(source->reads.load(), 3);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, list.at(4));
}

// A copy is a list of its own, whether its schemes were read before or after the copy; changes through the
// list show in its names.
void tst_AreaSchemeList::copiesAndChangesKeepValueSemantics()
{
    auto source = std::make_shared<CountingSource>(3);
    AreaSchemeList list(source);
    QCOMPARE(list[1].Name, QStringLiteral("s1")); // read before the copy
    const AreaSchemeList copy = list;
    list[1].Name = QStringLiteral("changed");
    list[3].aNo[0] = QStringLiteral("9"); // read after the copy
    list.erase(2);
    list.push_back(scheme(QStringLiteral("new"), 2));
    QCOMPARE(list.names(), (QStringList{"changed", "s3", "new"}));
    QCOMPARE(list[2].aNo[0], QStringLiteral("9"));
    QCOMPARE(list[3].aCount, 2);
    QCOMPARE(copy.names(), (QStringList{"s1", "s2", "s3"}));
    QCOMPARE(copy[1].Name, QStringLiteral("s1"));
    QCOMPARE(copy[3].aNo[0], QStringLiteral("1"));

    AreaSchemeList moved = std::move(list);
    QCOMPARE(moved.size(), size_t(4));
    QCOMPARE(list.size(), size_t(1)); // NOLINT(bugprone-use-after-move): left with entry 0 only
    list = {ComAreaFilter(), scheme(QStringLiteral("x"), 1)};
    QCOMPARE(list.names(), QStringList{"x"});
    list.resize(1);
    QVERIFY(list.names().isEmpty());
}

// Worker threads may read a scheme for the first time together: each gets the same, whole record.
void tst_AreaSchemeList::concurrentFirstReadsAgree()
{
    constexpr int Count = 2000;
    auto source = std::make_shared<CountingSource>(Count);
    const AreaSchemeList list(source);
    std::vector<const ComAreaFilter*> seen[4];
    std::vector<std::thread> threads;
    for (auto& records : seen) {
        threads.emplace_back([&list, &records] {
            for (size_t n = 1; n < list.size(); ++n)
                records.push_back(&list[n]);
        });
    }
    for (std::thread& t : threads)
        t.join();
    for (size_t n = 1; n <= size_t(Count); ++n) {
        for (const auto& records : seen)
            QCOMPARE(records[n - 1], &list[n]);
        QCOMPARE(list[n].aName[0], list.name(n) + QStringLiteral("1"));
    }
    QVERIFY(source->reads.load() >= Count);
}

TAVRIN_TEST_GUILESS_MAIN(tst_AreaSchemeList)
#include "tst_AreaSchemeList.moc"
