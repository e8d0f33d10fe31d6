/*
 * Reads the formula table text into cells keyed by choose, hit and guarantee, each holding its
 * position lines, and turns one cell's lines back into text. The reader keeps a count of the lines
 * the open cell still owes. A header sets that count and each data line lowers it. Any line that
 * breaks the form clears all cells and reports the file and line number.
 */
#include "betting/cast/formulaTable.h"

#include <QFile>
#include <QStringList>

#include <algorithm>

namespace {

// Words are separated by blanks, with empty words skipped. A word that does not convert fails the
// whole line. A blank-only line gives true with no values, which the caller's size check then
// rejects.
bool toIntegers(const QString& line, std::vector<int>& values)
{
    values.clear();
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& word : words) {
        bool ok = false;
        const int value = word.toInt(&ok);
        if (!ok)
            return false;
        values.push_back(value);
    }
    return true;
}

} // namespace

bool readFormulaTable(const QString& path, std::vector<FormulaCell>& cells, QString* error)
{
    cells.clear();
    // Every failure clears cells, so a failed read never leaves a partly filled table.
    auto failAt = [&](int lineNo, const QString& what) {
        if (error)
            *error = QStringLiteral("%1:%2: %3").arg(path).arg(lineNo).arg(what);
        cells.clear();
        return false;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    const QStringList textLines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // A value of 0 means the reader is between cells, where only a header may appear.
    int expected = 0;
    std::vector<int> values;
    for (int i = 0; i < textLines.size(); ++i) {
        const int lineNo = i + 1;
        const QString line = textLines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QStringLiteral("cell "))) {
            // A new header while the previous cell still owes lines means that cell was short.
            if (expected != 0)
                return failAt(lineNo, QStringLiteral("the cell before holds too few lines"));
            const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            bool ok = words.size() >= 5;
            std::array<int, 4> head{};
            for (int w = 0; ok && w < 4; ++w)
                head[w] = words[w + 1].toInt(&ok);
            // Only the four numbers after "cell" are read, and any further words are ignored. The
            // checks are: choose in 6..33, hit in 1..6, guarantee in 1..hit, and at least one
            // line.
            if (!ok || head[3] < 1 || head[0] < 6 || head[0] > 33 || head[1] < 1 || head[1] > 6 || head[2] < 1 ||
                head[2] > head[1])
                return failAt(lineNo, QStringLiteral("not a cell header"));
            cells.push_back({{head[0], head[1], head[2]}, {}});
            expected = head[3];
            continue;
        }
        if (expected == 0)
            return failAt(lineNo, QStringLiteral("a line outside a cell"));
        const int v = cells.back().key.choose;
        if (!toIntegers(line, values) || values.size() != 6)
            return failAt(lineNo, QStringLiteral("not six integers"));
        FormulaLine positions{};
        std::copy(values.begin(), values.end(), positions.begin());
        FormulaLine sorted = positions;
        std::sort(sorted.begin(), sorted.end());
        // The checks run on a sorted copy, while the file order is stored. With choose 7, "3 1 2 5
        // 4 6" passes and is kept in that order. "1 1 2 3 4 5" fails as a duplicate.
        if (sorted.front() < 1 || sorted.back() > v || std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
            return failAt(lineNo, QStringLiteral("not six distinct positions in 1..%1").arg(v));
        cells.back().lines.push_back(positions);
        --expected;
    }
    // A short last cell is reported at the final line of the text.
    if (expected != 0)
        return failAt(static_cast<int>(textLines.size()), QStringLiteral("the last cell holds too few lines"));
    return true;
}

QString formulaText(const std::vector<FormulaLine>& lines)
{
    QStringList texts;
    for (const FormulaLine& line : lines) {
        QStringList words;
        for (int position : line)
            words << QString::number(position);
        texts << words.join(QLatin1Char(' '));
    }
    // For example, {1,2,3,4,5,6} and {1,2,3,4,5,7} become "1 2 3 4 5 6\r\n1 2 3 4 5 7", with no
    // break after the last line.
    return texts.join(QStringLiteral("\r\n"));
}
