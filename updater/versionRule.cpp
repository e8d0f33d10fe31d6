/*
 * Orders version texts: when both are dot-separated digit fields they compare as numbers field by
 * field, otherwise as GBK bytes; offersUpdate builds on that order and refuses the unknown-version
 * marker.
 */
#include "updater/versionRule.h"

#include "platform/Gbk.h"
#include "updater/updateTexts.h"

#include <QList>

#include <algorithm>

namespace {

// Nine digits fit an int, so every field is read exactly.
constexpr qsizetype MaxFieldDigits = 9;

bool numericFields(const QString& version, QList<int>& fields)
{
    // An empty text or an empty field ("1..2", "2.") fails here, which sends the pair to the byte
    // comparison.
    const QList<QStringView> parts = QStringView(version).split(u'.');
    for (QStringView part : parts) {
        if (part.isEmpty() || part.size() > MaxFieldDigits)
            return false;
        int value = 0;
        for (QChar c : part) {
            if (c < u'0' || c > u'9')
                return false;
            value = value * 10 + (c.unicode() - u'0');
        }
        fields.append(value);
    }
    return true;
}

int compareBytes(const QByteArray& a, const QByteArray& b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // Equal up to the shorter length: the shorter text, a proper prefix, sorts first, so "2.1" is
    // before "2.1a".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

int compareVersions(const QString& a, const QString& b)
{
    QList<int> x;
    QList<int> y;
    if (!numericFields(a, x) || !numericFields(b, y))
        return compareBytes(Gbk::encode(a), Gbk::encode(b));
    for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i) {
        const int p = x.value(i, 0);
        const int q = y.value(i, 0);
        if (p != q)
            return p < q ? -1 : 1;
    }
    return 0;
}

bool offersUpdate(const QString& serverVersion, const QString& localVersion)
{
    return serverVersion != UpdateTexts::Unknown && compareVersions(serverVersion, localVersion) > 0;
}
