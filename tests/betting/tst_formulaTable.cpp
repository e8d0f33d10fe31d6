/*
 * Tests the shipped formula table and its reader. initTestCase reads the table once into m_cells,
 * and every later test looks cells up there through cell(), a linear search by key. Each cell is
 * checked exhaustively: its lines become bitmasks, and every k-subset of its v positions is
 * enumerated to find one that meets no line in t positions. Line counts are compared with Goals,
 * and the table of sizes is printed. Other tests write small tables into a temporary directory to
 * check the reader's errors, comment handling and line order, and check how formulaText joins
 * lines.
 */
#include "betting/cast/formulaTable.h"
#include "tests/support/TestMain.h"

#include <QTemporaryDir>
#include <QtTest>

#include <bit>
#include <cstdint>
#include <map>

namespace {

const QString TablePath = QStringLiteral(TAVRIN_SOURCE_DIR "/data/formulas.txt");

// Sizes reached before for 7 … 20 picked reds; the shipped designs may be at most 10 % longer.
const std::map<std::pair<int, int>, std::array<int, 14>> Goals{
    {{6, 5}, {1, 4, 7, 14, 22, 39, 61, 113, 177, 266, 391, 563, 784, 1072}},
    {{6, 4}, {1, 1, 3, 3, 5, 6, 11, 15, 19, 29, 39, 53, 67, 86}},
    {{5, 5}, {6, 12, 30, 50, 100, 132, 245, 412, 626, 906, 1289, 1797, 2436, 3263}},
    {{5, 4}, {5, 7, 12, 20, 32, 41, 69, 96, 135, 180, 236, 306, 386, 484}},
    {{4, 4}, {5, 7, 12, 20, 32, 41, 69, 96, 135, 180, 236, 306, 386, 484}},
};

// Position p, counted from 1, sets bit p - 1, so {1, 2, 3, 4, 5, 6} gives 0x3F; v is at most 20,
// so every position fits in 32 bits.
std::uint32_t maskOf(const FormulaLine& line)
{
    std::uint32_t mask = 0;
    for (int position : line)
        mask |= std::uint32_t(1) << (position - 1);
    return mask;
}

// The first k-subset of the v positions that meets no line in t positions, 0 when there is none.
std::uint32_t firstUncovered(const FormulaCell& cell)
{
    const int v = cell.key.choose, k = cell.key.hit, t = cell.key.guaranteed;
    std::vector<std::uint32_t> lines;
    for (const FormulaLine& line : cell.lines)
        lines.push_back(maskOf(line));
    std::size_t last = 0;
    // Gosper's step visits every k-bit mask below 1 << v in increasing order, starting with the k
    // lowest bits. Because k is at least 4 for every goal, each visited mask is nonzero, so a
    // return of 0 can only mean that every subset is covered.
    for (std::uint32_t s = (std::uint32_t(1) << k) - 1; s < (std::uint32_t(1) << v);) {
        // Neighbouring subsets are mostly covered by the same line, so that line is tried first.
        if (std::popcount(s & lines[last]) < t) {
            std::size_t i = 0;
            while (i < lines.size() && std::popcount(s & lines[i]) < t)
                ++i;
            if (i == lines.size())
                return s;
            last = i;
        }
        // c is the lowest set bit of s. For s = 0b0111, c = 1 and r = 0b1000, and the next line
        // gives 0b1011.
        const std::uint32_t c = s & (~s + 1);
        const std::uint32_t r = s + c;
        s = (((r ^ s) >> 2) / c) | r;
    }
    return 0;
}

QString positionsText(std::uint32_t mask)
{
    QStringList words;
    // mask &= mask - 1 clears the lowest set bit, so the positions come out in ascending order:
    // 0b1011 gives "1 2 4".
    for (; mask; mask &= mask - 1)
        words << QString::number(std::countr_zero(mask) + 1);
    return words.join(QLatin1Char(' '));
}

} // namespace

class tst_formulaTable : public QObject
{
    Q_OBJECT

private:
    std::vector<FormulaCell> m_cells;
    QTemporaryDir m_dir;

    const FormulaCell* cell(const MasterKey& key) const
    {
        for (const FormulaCell& c : m_cells)
            if (c.key == key)
                return &c;
        return nullptr;
    }
    QString writeTable(const QByteArray& text)
    {
        // The static counter gives every call its own file name, so no test overwrites another's
        // table.
        static int files = 0;
        const QString path = m_dir.filePath(QStringLiteral("table%1.txt").arg(++files));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(readFormulaTable(TablePath, m_cells, &error), qPrintable(error));
    }

    void holdsEveryCellOnce()
    {
        // With 70 cells expected and each of the 70 distinct keys found, no key can appear twice.
        QCOMPARE(m_cells.size(), size_t(14 * Goals.size()));
        for (int v = 7; v <= 20; ++v)
            for (const auto& goal : Goals)
                QVERIFY2(cell({v, goal.first.first, goal.first.second}),
                         qPrintable(masterKeyText({v, goal.first.first, goal.first.second})));
    }

    void shippedDesignCovers_data()
    {
        QTest::addColumn<int>("v");
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("t");
        for (int v = 7; v <= 20; ++v)
            for (const auto& goal : Goals)
                QTest::addRow("%d %d %d", v, goal.first.first, goal.first.second)
                    << v << goal.first.first << goal.first.second;
    }
    void shippedDesignCovers()
    {
        QFETCH(int, v);
        QFETCH(int, k);
        QFETCH(int, t);
        const FormulaCell* design = cell({v, k, t});
        QVERIFY(design);
        // The reader has checked six distinct positions in 1..v on every line.
        const std::uint32_t missed = firstUncovered(*design);
        QVERIFY2(missed == 0, qPrintable(QStringLiteral("no line holds %1 of %2").arg(t).arg(positionsText(missed))));
        const int goal = Goals.at({k, t})[v - 7];
        // Integer form of size <= 1.1 × goal. For goal 61 the limit is 671, so 67 lines pass and
        // 68 fail.
        QVERIFY2(design->lines.size() * 10 <= size_t(goal) * 11,
                 qPrintable(QStringLiteral("%1 lines, goal %2").arg(design->lines.size()).arg(goal)));
        // Any 5-subset contains a 4-subset, so a design that covers (4, 4) also covers (5, 4). The
        // (5, 4) design therefore never needs more lines than the (4, 4) one.
        if (k == 5 && t == 4)
            QVERIFY(design->lines.size() <= cell({v, 4, 4})->lines.size());
    }

    // Fails only when a cell is missing; otherwise it just logs size/goal per cell, with v
    // right-aligned in 4 columns and each entry in 17.
    void sizesAgainstGoals()
    {
        QString table = QStringLiteral("\n选择");
        for (const auto& goal : Goals)
            table += QStringLiteral("  (%1,%2) size/goal").arg(goal.first.first).arg(goal.first.second);
        for (int v = 7; v <= 20; ++v) {
            table += QStringLiteral("\n%1").arg(v, 4);
            for (const auto& goal : Goals) {
                const FormulaCell* design = cell({v, goal.first.first, goal.first.second});
                QVERIFY(design);
                const QString entry = QStringLiteral("%1/%2").arg(design->lines.size()).arg(goal.second[v - 7]);
                table += QStringLiteral("  %1").arg(entry, 17);
            }
        }
        qInfo().noquote() << table;
    }

    void formulaTextJoinsLinesByCrLf()
    {
        QCOMPARE(formulaText({{1, 2, 3, 4, 5, 6}, {7, 1, 2, 10, 12, 3}}),
                 QStringLiteral("1 2 3 4 5 6\r\n7 1 2 10 12 3"));
        // Lines are separated by CR LF with nothing after the last one, so an empty design gives
        // an empty string.
        QCOMPARE(formulaText({}), QString());
    }

    void readerRejectsMalformedTables_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("badLine");
        QTest::newRow("five positions") << QByteArray("cell 7 6 5 1\n1 2 3 4 5\n") << 2;
        QTest::newRow("position 0") << QByteArray("cell 7 6 5 1\n0 2 3 4 5 6\n") << 2;
        QTest::newRow("position above 选择") << QByteArray("cell 7 6 5 1\n1 2 3 4 5 8\n") << 2;
        QTest::newRow("repeated position") << QByteArray("cell 7 6 5 1\n1 2 3 4 5 5\n") << 2;
        QTest::newRow("not a number") << QByteArray("cell 7 6 5 1\n1 2 3 4 5 x\n") << 2;
        // As the data reads, the fourth number after cell is the line count, so a third line is
        // too many and "too few" is reported where the next cell begins.
        QTest::newRow("too many lines") << QByteArray("cell 7 6 5 1\n1 2 3 4 5 6\n1 2 3 4 5 7\n") << 3;
        QTest::newRow("too few lines") << QByteArray("cell 7 6 5 2\n1 2 3 4 5 6\ncell 8 6 5 1\n1 2 3 4 5 6\n") << 3;
        QTest::newRow("保中 above 选中") << QByteArray("cell 7 4 5 1\n1 2 3 4 5 6\n") << 1;
    }
    void readerRejectsMalformedTables()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, badLine);
        const QString path = writeTable(text);
        std::vector<FormulaCell> cells;
        QString error;
        QVERIFY(!readFormulaTable(path, cells, &error));
        QVERIFY(cells.empty());
        // Each error must begin with path:line:, naming the first line that breaks the rule.
        QVERIFY2(error.startsWith(QStringLiteral("%1:%2:").arg(path).arg(badLine)), qPrintable(error));
    }

    void readerKeepsLineOrder()
    {
        // Comment and blank lines, CR LF endings and words after the count must all be accepted,
        // and the lines must keep their order as written.
        const QString path = writeTable("# comment\r\n\r\ncell 7 6 5 2 seed 1\r\n7 1 2 3 4 5\r\n1 2 3 4 5 6\r\n");
        std::vector<FormulaCell> cells;
        QString error;
        QVERIFY2(readFormulaTable(path, cells, &error), qPrintable(error));
        QCOMPARE(cells.size(), size_t(1));
        QVERIFY(cells[0].key == (MasterKey{7, 6, 5}));
        QVERIFY(cells[0].lines == (std::vector<FormulaLine>{{7, 1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, 6}}));
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_formulaTable)
#include "tst_formulaTable.moc"
