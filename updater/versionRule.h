#pragma once

#include <QString>

// Order of two version texts. Dot-separated decimal versions (every field 1 to 9 ASCII digits) compare field
// by field as numbers, a missing field counting 0, so 2.10.0.0 follows 2.9.0.0 and 3.1 equals 3.1.0.0. Any
// other pair compares as GBK bytes, ordinally, a proper prefix before the longer text.
// Negative, 0 or positive as a is before, equal to or after b.
int compareVersions(const QString& a, const QString& b);

// The server offers an update: its version is known ("[未知]" is not) and after the local one.
bool offersUpdate(const QString& serverVersion, const QString& localVersion);
