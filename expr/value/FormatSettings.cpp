/*
 * Builds the fixed regional settings once and hands out that one instance; each name and text is
 * written as Unicode, then encoded to GBK bytes like every other engine string.
 */
#include "expr/value/FormatSettings.h"

#include "platform/Gbk.h"

namespace expr {

namespace {

std::string gbk(const QString& text)
{
    return Gbk::encode(text).toStdString();
}

FormatSettings makeSettings()
{
    FormatSettings s;
    s.shortDateFormat = "yyyy/M/d";
    s.longDateFormat = gbk(QStringLiteral("yyyy'年'M'月'd'日'"));
    s.shortTimeFormat = "H:mm";
    s.longTimeFormat = "H:mm:ss";
    s.timeAM = gbk(QStringLiteral("上午"));
    s.timePM = gbk(QStringLiteral("下午"));
    s.currencyString = gbk(QStringLiteral("￥"));
    static const char16_t* const monthNumerals[12] = {u"一", u"二", u"三", u"四", u"五",   u"六",
                                                      u"七", u"八", u"九", u"十", u"十一", u"十二"};
    // A short month name puts the month's number in digits before the month suffix; a long one
    // uses the table's numeral instead, with index 0 for the first month.
    for (int m = 0; m < 12; ++m) {
        s.shortMonthNames[m] = gbk(QString::number(m + 1) + QStringLiteral("月"));
        s.longMonthNames[m] = gbk(QString::fromUtf16(monthNumerals[m]) + QStringLiteral("月"));
    }
    static const char16_t* const dayNames[7] = {u"日", u"一", u"二", u"三", u"四", u"五", u"六"};
    // Index 0 is Sunday, as the header's day tables need; the short and long forms put different
    // prefixes before the same day character.
    for (int d = 0; d < 7; ++d) {
        s.shortDayNames[d] = gbk(QStringLiteral("周") + QString::fromUtf16(dayNames[d]));
        s.longDayNames[d] = gbk(QStringLiteral("星期") + QString::fromUtf16(dayNames[d]));
    }
    return s;
}

} // namespace

const FormatSettings& Settings()
{
    // A function-local static: built on the first call under C++11 initialization rules and reused
    // after that.
    static const FormatSettings settings = makeSettings();
    return settings;
}

} // namespace expr
