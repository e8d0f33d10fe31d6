#pragma once

// Binary search over a sorted sequence: true when found; index is the entry's position (the first of equal
// entries when duplicates are accepted) or where it would go. compareAt(i) compares entry i with the key.
namespace expr {

template <class CompareAt> bool SortedSearch(int count, bool duplicatesAccepted, CompareAt compareAt, int& index)
{
    int low = 0;
    int high = count - 1;
    bool found = false;
    while (low <= high) {
        const int mid = (low + high) / 2;
        const int c = compareAt(mid);
        if (c < 0) {
            low = mid + 1;
        } else {
            high = mid - 1;
            if (c == 0) {
                found = true;
                if (!duplicatesAccepted)
                    low = mid;
            }
        }
    }
    index = low;
    return found;
}

} // namespace expr
