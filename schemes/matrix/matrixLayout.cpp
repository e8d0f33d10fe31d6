/*
 * Builds matrix schemes without a window: the default 6 × 6 layout, the checks on row and column
 * counts, the two-digit choice list a grid cell picks from, and the scheme a save assembles from
 * cell texts.
 */
#include "schemes/matrix/matrixLayout.h"

#include "schemes/schemeTexts.h"

namespace MatrixLayout {

HLTFilter defaultScheme()
{
    HLTFilter scheme;
    scheme.Name = SchemeTexts::MatrixDefaultName;
    scheme.ColCount = 6;
    scheme.RowCount = 6;
    for (int n = 1; n <= 33; ++n) {
        // Fills row by row from the top left. For example, 8 goes to column 2, row 2, and 33 to
        // column 3, row 6, leaving the last three of the 36 cells blank.
        scheme.Col[size_t(n)] = (n - 1) % 6 + 1;
        scheme.Row[size_t(n)] = (n - 1) / 6 + 1;
    }
    return scheme;
}

bool countsAccepted(int rows, int cols)
{
    // Same as at least 33 cells: 4 × 8 = 32 is refused, while 3 × 11 = 33 is accepted.
    return rows * cols > 32;
}

bool countsUsable(const HLTFilter& scheme)
{
    return scheme.ColCount >= MinLines && scheme.ColCount <= MaxLines && scheme.RowCount >= MinLines &&
           scheme.RowCount <= MaxLines;
}

QString numberText(int number)
{
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

QStringList allChoices()
{
    QStringList choices{QStringLiteral("  ")};
    for (int n = 1; n <= 33; ++n)
        choices << numberText(n);
    return choices;
}

void returnChoice(QStringList& choices, int number)
{
    qsizetype at = choices.size();
    // Starts after the blank entry and puts the number before the first larger one, or at the end.
    // Returning 2 to " ", "01", "03" inserts it at index 2.
    for (qsizetype i = 1; i < choices.size(); ++i) {
        if (choices[i].trimmed().toInt() > number) {
            at = i;
            break;
        }
    }
    choices.insert(at, numberText(number));
}

Built fromCells(int rows, int cols, const std::function<QString(int col, int row)>& cellText)
{
    Built built;
    if (rows * cols < 33) {
        built.problem = SchemeTexts::MatrixTooFewCellsMessage;
        return built;
    }
    built.scheme.ColCount = cols;
    built.scheme.RowCount = rows;
    for (int c = 1; c <= cols; ++c) {
        for (int r = 1; r <= rows; ++r) {
            // Cells are read column by column, so a number typed in two cells keeps the last one
            // read; text that is no number of 1..33 is skipped.
            const int n = cellText(c, r).trimmed().toInt();
            if (n >= 1 && n <= 33) {
                built.scheme.Col[size_t(n)] = c;
                built.scheme.Row[size_t(n)] = r;
            }
        }
    }
    for (int n = 1; n <= 33; ++n) {
        if (built.scheme.Col[size_t(n)] == 0 || built.scheme.Row[size_t(n)] == 0) {
            built.problem = SchemeTexts::unplacedNumberMessage(n);
            break;
        }
    }
    return built;
}

} // namespace MatrixLayout
