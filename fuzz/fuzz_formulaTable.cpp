// The matrix formulas: the shipped formula table, and a formula's stored text as the matrix cast reads it.
#include "betting/cast/casting.h"
#include "betting/cast/formulaTable.h"
#include "betting/cast/masterManager.h"
#include "fuzz/FuzzSupport.h"
#include "platform/Gbk.h"

#include <set>

namespace {

bool sixDistinctWithin(const std::array<int, 6>& line, int reds)
{
    const std::set<int> distinct(line.begin(), line.end());
    return distinct.size() == 6 && *distinct.begin() >= 1 && *distinct.rbegin() <= reds;
}

} // namespace

FUZZ_SET_UP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    std::vector<FormulaCell> cells;
    QString error;
    if (readFormulaTable(fuzz::writeScratch(QStringLiteral("formulas.txt"), bytes), cells, &error)) {
        for (const FormulaCell& cell : cells) {
            const QString name = masterKeyText(cell.key);
            for (const FormulaLine& line : cell.lines)
                FUZZ_CHECK("formula-table", sixDistinctWithin(line, cell.key.choose), name);
            // The text stored for the cell reads back as its lines.
            const QString text = formulaText(cell.lines);
            const MatrixFormulaRead read = readMatrixFormula(text, cell.key.choose);
            FUZZ_CHECK("formula-round-trip", read.ok && read.lines.size() == cell.lines.size(), name);
            for (size_t i = 0; i < std::min(read.lines.size(), cell.lines.size()); ++i)
                FUZZ_CHECK("formula-round-trip", std::equal(read.lines[i].begin(), read.lines[i].end(),
                                                            cell.lines[i].begin()),
                           name);
            FUZZ_CHECK("formula-round-trip", masterLineCount(text) == int(cell.lines.size()), name);
            // The list names a key by one character each for 选中 and 保中.
            if (cell.key.hit <= 9 && cell.key.guaranteed <= 9)
                FUZZ_CHECK("formula-table", masterKeyFromText(name) == cell.key, name);
        }
    } else {
        FUZZ_CHECK("formula-table", !error.isEmpty(), QStringLiteral("no message"));
    }

    // The same bytes as a formula's text, for every number of picked reds the cast allows.
    const QString text = Gbk::decode(bytes);
    masterLineCount(text);
    masterKeyFromText(text);
    for (int reds = 7; reds <= 33; reds += 13) {
        const MatrixFormulaRead read = readMatrixFormula(text, reds);
        if (!read.ok) {
            FUZZ_CHECK("formula-text", !matrixBadLineMessage(read.badLine, reds).isEmpty(), read.badLine);
            continue;
        }
        for (const auto& line : read.lines)
            for (std::uint8_t p : line)
                FUZZ_CHECK("formula-text", p >= 1 && p <= reds, QString::number(p));
    }
    return 0;
}
