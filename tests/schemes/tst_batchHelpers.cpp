/*
 * Tests the batch-scheme helpers: the quick-input table of named red groups, the split of reds
 * 1..33 into remainder or zone classes, which classes the latest draw ticks, and the plan that
 * turns ticked classes plus a count range into batch conditions, tolerance bounds and a
 * confirmation question. Each plan is built from numberClasses output, so the class split checked
 * in classes() feeds every planning case. Kinds and class parameters are passed as ints and cast
 * to ClassKind.
 */
#include "schemes/batch/batchHelpers.h"
#include "tests/support/TestMain.h"

#include <QtTest>

class tst_batchHelpers : public QObject
{
    Q_OBJECT
private slots:
    void quickInputGroups_data();
    void quickInputGroups();
    void classes_data();
    void classes();
    void latestDrawTicks_data();
    void latestDrawTicks();
    void refusals_data();
    void refusals();
    void remainderConditions();
    void zoneQuestion();
};

void tst_batchHelpers::quickInputGroups_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("numbers");
    // Row 0 of the table is a caption with an empty number list.
    QTest::newRow("empties") << 0 << "快速输入号码" << "";
    QTest::newRow("odd") << 1 << "奇数" << "1 3 5 7 9 11 13 15 17 19 21 23 25 27 29 31 33";
    QTest::newRow("prime") << 3 << "质数" << "2 3 5 7 11 13 17 19 23 29 31";
    QTest::newRow("small odd") << 6 << "小奇数" << "1 3 5 7 9 11 13 15";
    QTest::newRow("large even") << 9 << "大偶数" << "18 20 22 24 26 28 30 32";
    QTest::newRow("large prime") << 11 << "大质数" << "17 19 23 29 31";
    QTest::newRow("zone 2") << 13 << "二区号码" << "12 13 14 15 16 17 18 19 20 21 22";
    QTest::newRow("zone 3 even") << 20 << "三区偶数" << "24 26 28 30 32";
    QTest::newRow("mod 3 r 0") << 21 << "除3余0号码" << "3 6 9 12 15 18 21 24 27 30 33";
    QTest::newRow("mod 4 r 3") << 27 << "除4余3号码" << "3 7 11 15 19 23 27 31";
    QTest::newRow("mod 6 r 5") << 38 << "除6余5号码" << "5 11 17 23 29";
}

void tst_batchHelpers::quickInputGroups()
{
    QFETCH(int, index);
    QFETCH(QString, caption);
    QFETCH(QString, numbers);
    const QList<QuickInputGroup>& groups = ::quickInputGroups();
    // The table holds 39 groups, so index 38 in the data is the last one.
    QCOMPARE(groups.size(), 39);
    QCOMPARE(groups[index].caption, caption);
    QCOMPARE(groups[index].numbers, numbers);
}

void tst_batchHelpers::classes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("parameter");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("numbers");
    // Remainder classes come in remainder order 0, 1, 2, each listing its members of 1..33
    // ascending.
    QTest::newRow("divisor 3") << int(ClassKind::Remainder) << 3 << QStringList{"除3余0", "除3余1", "除3余2"}
                               << QStringList{"3 6 9 12 15 18 21 24 27 30 33", "1 4 7 10 13 16 19 22 25 28 31",
                                              "2 5 8 11 14 17 20 23 26 29 32"};
    // 33 reds into 4 zones gives 8, 8, 8 and then 9: the last zone takes the one left over.
    QTest::newRow("4 zones") << int(ClassKind::Zone) << 4 << QStringList{"第1区", "第2区", "第3区", "第4区"}
                             << QStringList{"1 2 3 4 5 6 7 8", "9 10 11 12 13 14 15 16", "17 18 19 20 21 22 23 24",
                                            "25 26 27 28 29 30 31 32 33"};
    // ClassKind::None yields no classes, whatever the parameter.
    QTest::newRow("none chosen") << int(ClassKind::None) << 8 << QStringList{} << QStringList{};
}

void tst_batchHelpers::classes()
{
    QFETCH(int, kind);
    QFETCH(int, parameter);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, numbers);
    const NumberClasses c = numberClasses(ClassKind(kind), parameter);
    QCOMPARE(c.captions, captions);
    QStringList texts;
    // Each class's numbers are joined with single spaces so they compare with the text rows above.
    for (const QList<int>& list : c.numbers) {
        QStringList parts;
        for (int n : list)
            parts << QString::number(n);
        texts << parts.join(u' ');
    }
    QCOMPARE(texts, numbers);
}

void tst_batchHelpers::latestDrawTicks_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<QList<int>>("reds");
    QTest::addColumn<QList<bool>>("ticks");
    const QList<int> draw = {3, 6, 9, 12, 16, 33};
    // Mod 3, the draw puts 3, 6, 9, 12 and 33 in remainder 0, 16 in remainder 1 and nothing in
    // remainder 2. With repeat on, the ticked classes are those the draw hits; with it off, those
    // it misses.
    QTest::newRow("repeated remainders") << int(ClassKind::Remainder) << true << draw << QList<bool>{true, true, false};
    QTest::newRow("lone remainders") << int(ClassKind::Remainder) << false << draw << QList<bool>{false, false, true};
    // With parameter 3 the zones are 1-11, 12-22 and 23-33; this draw hits the first and the last.
    QTest::newRow("repeated zones") << int(ClassKind::Zone) << true << QList<int>{1, 2, 3, 30, 31, 33}
                                    << QList<bool>{true, false, true};
    // No draw: the reds read as zeros, which belong to no class.
    const QList<int> none = {0, 0, 0, 0, 0, 0};
    QTest::newRow("no draw, repeated") << int(ClassKind::Remainder) << true << none << QList<bool>{false, false, false};
    QTest::newRow("no draw, lone") << int(ClassKind::Remainder) << false << none << QList<bool>{true, true, true};
}

void tst_batchHelpers::latestDrawTicks()
{
    QFETCH(int, kind);
    QFETCH(bool, repeat);
    QFETCH(QList<int>, reds);
    QFETCH(QList<bool>, ticks);
    std::array<int, 6> latest{};
    for (int i = 0; i < 6; ++i)
        latest[std::size_t(i)] = reds[i];
    // The class parameter is 3 for every row, zones included.
    QCOMPARE(latestDrawClassTicks(numberClasses(ClassKind(kind), 3), latest, repeat), ticks);
}

void tst_batchHelpers::refusals_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<bool>>("ticks");
    QTest::addColumn<int>("lo");
    QTest::addColumn<int>("hi");
    QTest::addColumn<int>("refusal");
    using R = ClassConditionPlan::Refusal;
    QTest::newRow("no kind") << int(ClassKind::None) << QList<bool>{} << 0 << 0 << int(R::NotSet);
    QTest::newRow("nothing ticked") << int(ClassKind::Remainder) << QList<bool>{false, false, false} << 0 << 0
                                    << int(R::NoneTicked);
    // Two classes are ticked, so an upper count of 3 cannot be met.
    QTest::newRow("hi above ticked") << int(ClassKind::Remainder) << QList<bool>{true, false, true} << 0 << 3
                                     << int(R::BadRange);
    // Bounds 3 and 1 are taken as 1..3, and 3 is still above the two ticked classes.
    QTest::newRow("swapped, then above") << int(ClassKind::Remainder) << QList<bool>{true, false, true} << 3 << 1
                                         << int(R::BadRange);
    // Bounds 2 and 0 become 0..2; an upper bound equal to the ticked count is accepted.
    QTest::newRow("hi equals ticked") << int(ClassKind::Remainder) << QList<bool>{true, false, true} << 2 << 0
                                      << int(R::None);
}

void tst_batchHelpers::refusals()
{
    QFETCH(int, kind);
    QFETCH(QList<bool>, ticks);
    QFETCH(int, lo);
    QFETCH(int, hi);
    QFETCH(int, refusal);
    const ClassConditionPlan plan = planClassConditions(numberClasses(ClassKind(kind), 3), "3", ticks, true, lo, hi);
    QCOMPARE(int(plan.refusal), refusal);
    // Conditions are produced only when nothing is refused.
    QCOMPARE(plan.conditions.empty(), refusal != int(ClassConditionPlan::Refusal::None));
}

void tst_batchHelpers::remainderConditions()
{
    const ClassConditionPlan plan = planClassConditions(numberClasses(ClassKind::Remainder, 3), "3",
                                                        {true, true, true}, true, 3, 2);
    QCOMPARE(int(plan.refusal), int(ClassConditionPlan::Refusal::None));
    const std::vector<BatchCondition> expected = {
        {"3 6 9 12 15 18 21 24 27 30 33", "1 2 3 4 5 6"},
        {"1 4 7 10 13 16 19 22 25 28 31", "1 2 3 4 5 6"},
        {"2 5 8 11 14 17 20 23 26 29 32", "1 2 3 4 5 6"},
    };
    QCOMPARE(plan.conditions, expected);
    // Tolerance runs from ticked minus upper to ticked minus lower: 3 − 3 = 0 and 3 − 2 = 1 failed
    // conditions.
    QCOMPARE(plan.toleranceMin, QStringLiteral("0"));
    QCOMPARE(plan.toleranceMax, QStringLiteral("1"));
    QCOMPARE(plan.question, QStringLiteral("除3余数中：\n\n除3余0　除3余1　除3余2　\n有出号的余数个数：2→3\n\n"
                                           "是否添加到批量过滤条件中？【原有条件将被全部清除】"));
}

void tst_batchHelpers::zoneQuestion()
{
    const ClassConditionPlan plan =
        planClassConditions(numberClasses(ClassKind::Zone, 4), "4", {false, true, false, true}, false, 0, 1);
    // Each ticked class caption is followed by a full-width space, then the range line.
    QCOMPARE(plan.question, QStringLiteral("4区间中：\n\n第2区　第4区　\n不出号的区间数：0→1\n\n"
                                           "是否添加到批量过滤条件中？【原有条件将被全部清除】"));
    // With repeat off, each ticked zone becomes the condition that it holds no red.
    const std::vector<BatchCondition> expected = {{"9 10 11 12 13 14 15 16", "0"},
                                                  {"25 26 27 28 29 30 31 32 33", "0"}};
    QCOMPARE(plan.conditions, expected);
    // Two ticked zones with range 0..1: 2 − 1 = 1 and 2 − 0 = 2.
    QCOMPARE(plan.toleranceMin, QStringLiteral("1"));
    QCOMPARE(plan.toleranceMax, QStringLiteral("2"));
}

TAVRIN_TEST_APPLESS_MAIN(tst_batchHelpers)
#include "tst_batchHelpers.moc"
