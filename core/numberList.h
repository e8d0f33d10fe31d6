#pragma once

#include <QString>
#include <QVector>

// A counted list of integers: Items holds exactly Count values.
struct MyStrToInt
{
    int Count = 0;
    QVector<int> Items;
};

// Every maximal run of the ASCII digits 0-9 in text is one value (leading zeros allowed; every other
// character only separates runs); a value enters when it lies between the two bounds inclusive, given in
// either order. Text order, duplicates kept. A run too large for a 32-bit integer counts as out of bounds.
MyStrToInt ParseNumberList(const QString& text, int boundA, int boundB);
