#pragma once

#include "betting/cast/MasterStore.h"

#include <QString>
#include <array>
#include <vector>

// The shipped formula table as text: each cell starts with "cell <选择> <选中> <保中> <lines> ...", followed
// by that many lines of six distinct positions in 1..选择 separated by blanks; lines starting with "#" and
// empty lines are skipped.
using FormulaLine = std::array<int, 6>;

struct FormulaCell
{
    MasterKey key;
    std::vector<FormulaLine> lines;
};

// False with a message naming the file and line when the text does not keep that form.
bool readFormulaTable(const QString& path, std::vector<FormulaCell>& cells, QString* error);

// The 矩阵 text of a cell: one line per bet, positions separated by blanks, lines separated by CRLF.
QString formulaText(const std::vector<FormulaLine>& lines);
