#pragma once

#include <QString>
#include <QStringList>

// Lists of the length users type into the filter conditions' editors: longer than a look-up of the settings files
// gives back of a value (ProfileLookup::MaxValueBytes).

// The first count six-digit sequences in order, of the digits firstDigit to firstDigit + base - 1: 余数模式 by 3 is
// sixDigitSequences(n, 3, 0), 区间模式 of 5 zones sixDigitSequences(n, 5, 1).
QStringList sixDigitSequences(int count, int base, int firstDigit);

// The numbers low to high as text.
QStringList numberTexts(int low, int high);

// The items over and over, joined by the separator, until the list's GBK bytes pass pastBytes; then last, when
// given, as the final item.
QString repeatedList(const QStringList& items, const QString& separator, qsizetype pastBytes,
                     const QString& last = QString());
// The same past MaxValueBytes by a margin.
QString listPastTheLookup(const QStringList& items, const QString& separator, const QString& last = QString());
