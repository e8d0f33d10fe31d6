/*
 * Builds long item lists for tests: six-digit sequences counted in a chosen base, runs of decimal
 * numbers, and a list repeated until its GBK bytes pass a bound, which listPastTheLookup sets just
 * above the look-up limit.
 */
#include "tests/support/longLists.h"

#include "platform/Gbk.h"
#include "platform/ProfileLookup.h"

QStringList sixDigitSequences(int count, int base, int firstDigit)
{
    QStringList out;
    out.reserve(count);
    for (int n = 0; n < count; ++n) {
        QString s(6, u'0');
        // Writes n in the given base with the lowest digit at index 5, each digit raised by
        // firstDigit: n = 7, base 3, firstDigit 0 gives 000021.
        for (int i = 5, v = n; i >= 0; --i, v /= base)
            s[i] = QChar(u'0' + firstDigit + v % base);
        out.append(s);
    }
    return out;
}

QStringList numberTexts(int low, int high)
{
    QStringList out;
    for (int n = low; n <= high; ++n)
        out.append(QString::number(n));
    return out;
}

QString repeatedList(const QStringList& items, const QString& separator, qsizetype pastBytes, const QString& last)
{
    Q_ASSERT(!items.isEmpty());
    const qsizetype runBytes = Gbk::encode(items.join(separator) + separator).size();
    QStringList list;
    // Each pass adds one whole run of items and counts its bytes with a trailing separator. Runs
    // are added until the count passes pastBytes, so a pastBytes of 0 or more always gets at least
    // one run.
    for (qsizetype bytes = 0; bytes <= pastBytes; bytes += runBytes)
        list += items;
    if (!last.isEmpty())
        list.append(last);
    return list.join(separator);
}

QString listPastTheLookup(const QStringList& items, const QString& separator, const QString& last)
{
    return repeatedList(items, separator, ProfileLookup::MaxValueBytes + 256, last);
}
