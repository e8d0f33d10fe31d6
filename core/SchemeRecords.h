#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// One interval scheme: up to ten zones, each a name and a number-list text of reds.
struct ComAreaFilter
{
    QString Name;
    int aCount = 0;
    std::array<QString, 10> aName;
    std::array<QString, 10> aNo;
};

// One row/column matrix scheme: the column and row of every red 1..33 (index 0 unused; 0 = not placed).
struct HLTFilter
{
    QString Name;
    int ColCount = 0;
    int RowCount = 0;
    std::array<int, 34> Col{};
    std::array<int, 34> Row{};
};

// The loaded user schemes. Entry 0 of AreaSchemes and MatrixSchemes holds no scheme.
struct UserSchemes
{
    std::vector<ComAreaFilter> AreaSchemes{ComAreaFilter()};
    std::vector<HLTFilter> MatrixSchemes{HLTFilter()};
    QStringList Expressions;
    QStringList ExpressionNames;
};
