#pragma once

// A block of grid cells by inclusive column and row bounds, like the window library's grid selection.
struct GridRect
{
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;

    bool isEmpty() const { return right < left || bottom < top; }
    bool contains(int col, int row) const { return col >= left && col <= right && row >= top && row <= bottom; }
    bool operator==(const GridRect&) const = default;
};
