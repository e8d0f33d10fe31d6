/*
 * Checks a saved filter-condition file against one past draw and reports, row by row, whether each
 * enabled condition holds. Verifier reads only the keys the condition file and the batch filter
 * know. run() merges its own condition steps with the range rows of the condition table by rank,
 * and each step begins a row, reads its keys, judges the draw's six reds and commits the row into
 * the result's tallies. A bad value throws RunEnded, which stops the run at the row just begun.
 * verifyFilterConditions refuses missing, unreadable, damaged or empty files before any step runs.
 */
#include "betting/filter/filterVerification.h"

#include "betting/filter/batchFilterFile.h"
#include "betting/filter/conditionFile.h"
#include "betting/filter/conditionTable.h"
#include "betting/filter/conditionTextFields.h"
#include "betting/filter/conditionValues.h"
#include "betting/filter/rangeConditions.h"
#include "betting/filter/redMeasures.h"
#include "core/DrawHistory.h"
#include "core/SchemeRecords.h"
#include "core/metrics.h"
#include "core/numberList.h"
#include "platform/FileReading.h"
#include "platform/IntegerText.h"
#include "platform/ProfileLookup.h"
#include "platform/QuotedValue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <functional>
#include <optional>
#include <span>

namespace {

// Ends the run at the row just started; the text goes to a message box.
struct RunEnded
{
    // The message already holds the row's number, the section, the key and the value that ended
    // the run.
    QString text;
};

const char* const ChineseDigits[6] = {"一", "二", "三", "四", "五", "六"};

QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

// Linear search; v is compared against each parsed item.
bool inList(const MyStrToInt& list, long long v)
{
    return std::find(list.Items.begin(), list.Items.end(), v) != list.Items.end();
}

// What the verification reads: the keys of a filter-condition file, and the number groups F1, F2, … of the
// batch filter's files.
const ProfileLookup::Wanted& verificationKeys()
{
    // A key is read when either the condition file or the batch filter file claims it, so one pass
    // serves both.
    static const ProfileLookup::Wanted wanted = [](const QString& section, const QString& key) {
        return conditionFileKeys()(section, key) || batchFilterFileKey(section, key);
    };
    return wanted;
}

// Those of them that hold lists: a line of items below goes on with them.
const ProfileLookup::Wanted& verificationLists()
{
    static const ProfileLookup::Wanted lists = [](const QString& section, const QString& key) {
        return conditionFileLists()(section, key) || batchFilterFileList(section, key);
    };
    return lists;
}

class Verifier
{
public:
    // m_ini reads the file during construction. m_joined collects the folded names of every value
    // that spans several lines, whether read whole or with lines passed over, so value() can
    // record which of them a step used.
    Verifier(QIODevice& file, const DrawHistoryData& history, int drawIndex, const UserSchemes& schemes)
        : m_ini(file, &verificationKeys(), ProfileLookup::Values::WholeJoined, ProfileLookup::MaxWholeValueBytes,
                &verificationLists()),
          m_schemes(schemes), m_draw(history, drawIndex)
    {
        for (const ProfileLookup::ValueName& v : m_ini.joinedValues())
            m_joined.insert({ProfileLookup::folded(v.section), ProfileLookup::folded(v.key)});
        for (const ProfileLookup::PassedOver& v : m_ini.passedOver())
            m_joined.insert({ProfileLookup::folded(v.value.section), ProfileLookup::folded(v.value.key)});
    }

    VerificationResult run();
    // A value too long to read whole: the file was not read.
    const std::optional<ProfileLookup::LongValue>& longValue() const { return m_ini.longValue(); }
    // A line past the bounds of a text file: the file was not read.
    const std::optional<TextDamage>& damage() const { return m_ini.damage(); }
    // Bytes neither UTF-8 nor GBK, or broken UTF-16: the file was not read. Named by where they break.
    bool notText() const { return m_ini.notText(); }
    QString notTextRefusal(const QString& path) const
    {
        return FileReading::notTextRefusal(path, m_ini.encoding(), m_ini.notTextLine());
    }
    // No key of the conditions: nothing to verify.
    bool nothingRead() const { return !m_ini.keptAny(); }

private:
    // Returns the key's text, or def when the key is absent. Reading a joined name marks it in
    // m_joinedRead. A value beyond its field's limit throws, and the message is numbered with the
    // last row begun (0 before any).
    QString value(const QString& section, const QString& key, const QString& def = QString()) const
    {
        // When no value was joined, the folding and the lookup are skipped.
        if (!m_joined.isEmpty()) {
            const std::pair<QString, QString> name{ProfileLookup::folded(section), ProfileLookup::folded(key)};
            if (m_joined.contains(name))
                m_joinedRead.insert(name);
        }
        QString read = presentValue(m_ini, section, key).value_or(def);
        // A value the load would not put into its box is not judged either: the run ends and names it.
        if (const ConditionKey k = conditionKey(section, key); k.key) {
            if (const std::optional<ValuePastLimit> past = conditionValuePastLimit(*k.key, read))
                throw RunEnded{VerificationTexts::PastLimit.arg(currentNumber())
                                   .arg(section, key, quotedValue(read),
                                        conditionFieldName(*k.section, *k.key) + past->limit)};
        }
        return read;
    }
    // The fields read whose values the file held on several lines, read whole: the condition file's in the table's
    // order, then the number groups'.
    QStringList joinedFields() const
    {
        // Only joined values that a step actually read are reported, so a joined value in a
        // disabled section stays out of the list.
        QSet<std::pair<QString, QString>> whole;
        for (const ProfileLookup::ValueName& v : m_ini.joinedValues()) {
            const std::pair<QString, QString> name{ProfileLookup::folded(v.section), ProfileLookup::folded(v.key)};
            if (m_joinedRead.contains(name))
                whole.insert(name);
        }
        QStringList fields = conditionFileFields(whole);
        QList<std::pair<QString, QString>> groups;
        for (const std::pair<QString, QString>& name : whole) {
            if (!batchFilterFileField(name.first, name.second).isEmpty())
                groups << name;
        }
        // By the group's number, its numbers before its counts.
        const auto place = [](const std::pair<QString, QString>& name) {
            // "F12" gives 12, so groups sort numerically rather than as text, and "号码" (false)
            // comes before the counts (true). F10/号码, F2/个数, F2/号码 sort as F2/号码, F2/个数, F10/号码.
            return std::pair{QStringView(name.first).sliced(1).toInt(), name.second != u"号码"};
        };
        std::sort(groups.begin(), groups.end(), [&](const auto& a, const auto& b) { return place(a) < place(b); });
        for (const std::pair<QString, QString>& name : groups)
            fields << batchFilterFileField(name.first, name.second);
        return fields;
    }
    // The lines passed over below the lists read.
    PassedLines passedOver() const
    {
        return passedLines(m_ini, [&](const QString& section, const QString& key) {
            if (!m_joinedRead.contains({section, key}))
                return QString();
            const QString group = batchFilterFileField(section, key);
            return group.isEmpty() ? conditionFileField(section, key) : group;
        });
    }
    // Only the exact text "Yes" switches a condition on; an absent key or any other text leaves it
    // off.
    bool on(const QString& section, const QString& key = QStringLiteral("启用")) const
    {
        return value(section, key) == u"Yes";
    }
    // A text that is not an integer ends the run, naming the section, the key, the quoted text and
    // what the field takes.
    int number(const QString& section, const QString& key) const
    {
        const QString text = value(section, key);
        int v = 0;
        if (!parseInteger(text, v))
            throw RunEnded{VerificationTexts::NotAnInteger.arg(currentNumber())
                               .arg(section, key, quotedValue(text), takenBy(section, key))};
        return v;
    }
    // Divisors stored as their position in the list 2 … 11.
    int divisorAt(const QString& section, const QString& key) const
    {
        // Positions 0..9 map to divisors 2..11, so a stored 3 means divisor 5. Any other position
        // ends the run.
        const int position = number(section, key);
        if (position < 0 || position > 9)
            throw RunEnded{VerificationTexts::NotADivisorPosition.arg(currentNumber())
                               .arg(section, key, quotedValue(value(section, key)), takenBy(section, key))};
        return position + 2;
    }
    // The key's field as its tab shows it and what it takes: a divisor's place in its list, else an integer.
    static QString takenBy(const QString& section, const QString& key)
    {
        const ConditionKey k = conditionKey(section, key);
        if (!k.key)
            return ConditionValueTexts::Integer;
        // Only a 除数 key loaded by item index names its list's items; every other key is described
        // as an integer.
        const QString takes = k.key->load == LoadKind::ItemByIndex && k.key->key == u"除数"
                                  ? conditionValueTakes(*k.key, divisorItems())
                                  : ConditionValueTexts::Integer;
        return conditionFieldName(*k.section, *k.key) + takes;
    }
    int currentNumber() const { return m_out.rows.isEmpty() ? 0 : m_out.rows.last().number; }

    // A new row at the bottom that shows only its number until commit fills it.
    VerificationRow begin(const QString& title)
    {
        // The row is appended right away, so a RunEnded thrown while it is filled leaves it
        // showing its number. Its title is set only on the copy, which commit writes back. Each
        // begin must be followed by commit before the next begin, because commit overwrites the
        // last row.
        VerificationRow row;
        row.number = int(m_out.rows.size()) + 1;
        m_out.rows.append(row);
        row.title = title;
        return row;
    }
    void commit(const VerificationRow& row)
    {
        // A verdict other than Met or Failed counts toward neither tally.
        m_out.rows.last() = row;
        if (row.verdict == Verdict::Met)
            ++m_out.met;
        else if (row.verdict == Verdict::Failed)
            ++m_out.failed;
    }
    static void judge(VerificationRow& row, long long v, bool met)
    {
        row.value = QString::number(v);
        row.verdict = met ? Verdict::Met : Verdict::Failed;
    }
    // The bounds are inclusive: with min 3 and max 5, a value of 5 is met.
    static void judgeRange(VerificationRow& row, long long v, int min, int max) { judge(row, v, min <= v && v <= max); }

    int omission(int red) const { return m_draw.omission(red); }
    bool drawn(long long n) const { return std::find(m_r, m_r + 6, n) != m_r + 6; }
    bool tailDrawn(long long digit) const
    {
        // Compares the last decimal digit, so digit 3 matches 3, 13, 23 and 33.
        return std::any_of(m_r, m_r + 6, [digit](int red) { return red % 10 == digit; });
    }
    int count(const std::function<bool(int)>& test) const { return int(std::count_if(m_r, m_r + 6, test)); }
    long long sum(const std::function<long long(int)>& term) const
    {
        long long s = 0;
        for (int red : m_r)
            s += term(red);
        return s;
    }
    bool first() const { return m_draw.first(); }
    // The omissions before the draw of the classes its reds fall in, summed over the classes low..high.
    template <std::size_t N, typename ClassOf> long long presentClassOmissions(ClassOf classOf, int low, int high) const
    {
        // Each red sets the bit of its class, and only classes in low..high that hold a red add
        // their omission. With d = 3 and reds 1 2 4 5 7 8, classes 1 and 2 are present and class 0
        // adds nothing. Class indexes must stay below N.
        const std::array<int, N> omissions = classOmissions<N>(m_draw.earlier(), classOf);
        unsigned present = 0;
        for (int red : m_r)
            present |= 1u << classOf(red);
        long long v = 0;
        for (int c = low; c <= high; ++c)
            v += (present >> c) & 1 ? omissions[std::size_t(c)] : 0;
        return v;
    }

    // A range condition's section: "最小" and "最大" in 参数一 and 参数二.
    void rangeRow(const RangeConditionRow& r);
    // A row begun with a first parameter and then "最小" and "最大"; no value when measure gives none.
    void finishRange(VerificationRow row, const QString& section, const QString& param1,
                     const std::function<std::optional<long long>()>& measure);

    void selfOmission();
    void mutexPair(int k);
    void remainderSum();
    void remainderCount(int k);
    void haveBalls();
    void haveTails();
    void mustContain(const QString& s, const std::array<const char*, 3>& keys, const std::function<bool(int)>& met);
    void chosenTail();
    void chosenZone();
    void zoneSum();
    void positions(int p);
    void comboGroup(int k);
    void recentRepeats();
    void betterCombo();
    void gap(int k);
    void patterns();
    void remainderOmissionSum();
    void listMutex();
    void zoneOmissionSum();
    void matrixLine(int k);
    void emptyLines(bool rows);
    void areaZone(int k);
    void listedTails();
    void batchGroups();

    const HLTFilter& matrix(const QString& name) const;

    // Only the keys it reads, each value whole as the condition file's loader and the batch filter read them: the
    // lists have no length limit.
    ProfileLookup m_ini;
    // folded names of the values on several lines: read whole, or with lines passed over
    QSet<std::pair<QString, QString>> m_joined;
    // mutable because value(), a const member, records what it reads.
    mutable QSet<std::pair<QString, QString>> m_joinedRead;
    const UserSchemes& m_schemes;
    const PastDraw m_draw;
    // These bind to m_draw's arrays, so m_draw must stay declared before them.
    const int (&m_r)[6] = m_draw.reds;
    const int (&m_previous)[6] = m_draw.previous;
    VerificationResult m_out;
};

void Verifier::rangeRow(const RangeConditionRow& r)
{
    const QString& s = r.sectionName;
    if (!on(s))
        return;
    // The row begins before min and max are parsed, so a refusal carries this row's number.
    VerificationRow row = begin(r.verifyTitle.isEmpty() ? s : r.verifyTitle);
    row.params = {value(s, QStringLiteral("最小")), value(s, QStringLiteral("最大")), QString()};
    const int min = number(s, QStringLiteral("最小"));
    const int max = number(s, QStringLiteral("最大"));
    judgeRange(row, verifiedValue(r, m_draw), min, max);
    commit(row);
}

void Verifier::finishRange(VerificationRow row, const QString& section, const QString& param1,
                           const std::function<std::optional<long long>()>& measure)
{
    // Min and max are parsed before measure runs. When measure gives no value, the row is
    // committed without a value or a verdict.
    row.params = {param1, value(section, QStringLiteral("最小")), value(section, QStringLiteral("最大"))};
    const int min = number(section, QStringLiteral("最小"));
    const int max = number(section, QStringLiteral("最大"));
    if (const std::optional<long long> v = measure())
        judgeRange(row, *v, min, max);
    commit(row);
}

void Verifier::selfOmission()
{
    const QString s = QStringLiteral("自定遗漏值");
    if (!on(s))
        return;
    finishRange(begin(s), s, value(s, QStringLiteral("遗漏值")), [&]() -> std::optional<long long> {
        const int chosen = number(s, QStringLiteral("遗漏值"));
        // Counts the reds whose omission equals the chosen value. The chosen value is parsed only
        // after min and max.
        return count([&](int red) { return omission(red) == chosen; });
    });
}

void Verifier::mutexPair(int k)
{
    const QString s = QStringLiteral("号码互斥");
    static const char* const switches[3] = {"条件一", "条件二", "条件三"};
    static const char* const keys[3][2] = {{"号码一", "号码二"}, {"号码三", "号码四"}, {"号码五", "号码六"}};
    if (!on(s, u8(switches[k])))
        return;
    VerificationRow row = begin(QStringLiteral("号码互斥") + u8(ChineseDigits[k]));
    const QString firstText = value(s, u8(keys[k][0]));
    const QString secondText = value(s, u8(keys[k][1]));
    row.params = {firstText, secondText, QString()};
    const int a = number(s, u8(keys[k][0]));
    const int b = number(s, u8(keys[k][1]));
    QStringList shown;
    // Lists the file's text once for each red equal to either number. With a = 5, b = 12 and both
    // drawn, it shows "5 12" and the row fails.
    for (int red : m_r) {
        if (red == a)
            shown << firstText;
        if (red == b)
            shown << secondText;
    }
    // Two different reds must hold the pair: one number listed twice is never a conflict.
    bool both = false;
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 6; ++j)
            both = both || (i != j && m_r[i] == a && m_r[j] == b);
    }
    row.value = shown.join(u' ');
    row.verdict = both ? Verdict::Failed : Verdict::Met;
    commit(row);
}

void Verifier::remainderSum()
{
    const QString s = QStringLiteral("余数和值");
    if (!on(s))
        return;
    VerificationRow row = begin(s);
    const int d = divisorAt(s, QStringLiteral("除数"));
    finishRange(row, s, QString::number(d),
                [&]() -> std::optional<long long> { return sum([d](int red) { return red % d; }); });
}

void Verifier::remainderCount(int k)
{
    const QString s = QStringLiteral("余数") + u8(ChineseDigits[k]);
    if (!on(s))
        return;
    // The title needs the divisor and the remainder, which may end the run, so it stays empty
    // until both are parsed. d = 3 and r = 1 give "除3余1的号码数".
    VerificationRow row = begin(QString());
    const int d = divisorAt(s, QStringLiteral("除数"));
    const int r = number(s, QStringLiteral("余数"));
    row.title = QStringLiteral("除%1余%2的号码数").arg(d).arg(r);
    row.params = {value(s, QStringLiteral("最小")), value(s, QStringLiteral("最大")), QString()};
    const int min = number(s, QStringLiteral("最小"));
    const int max = number(s, QStringLiteral("最大"));
    judgeRange(row, count([d, r](int red) { return red % d == r; }), min, max);
    commit(row);
}

void Verifier::haveBalls()
{
    mustContain(QStringLiteral("包含号码"), {"号码一", "号码二", "号码三"}, [this](int n) { return drawn(n); });
}

void Verifier::haveTails()
{
    mustContain(QStringLiteral("包含尾数"), {"尾数一", "尾数二", "尾数三"}, [this](int d) { return tailDrawn(d); });
}

// Up to three values that must all be among the draw's; blank keys ask nothing.
void Verifier::mustContain(const QString& s, const std::array<const char*, 3>& keys,
                           const std::function<bool(int)>& met)
{
    if (!on(s))
        return;
    VerificationRow row = begin(s);
    QStringList shown;
    bool all = true;
    // Blank keys are skipped. When every key is blank, all stays true and the row is met.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const QString text = value(s, u8(keys[i]));
        row.params[i] = text;
        if (text.trimmed().isEmpty())
            continue;
        // Text that is not blank must be an integer, or the run ends. Each value met shows its
        // text in the row.
        if (met(number(s, u8(keys[i]))))
            shown << text;
        else
            all = false;
    }
    row.value = shown.join(u' ');
    row.verdict = all ? Verdict::Met : Verdict::Failed;
    commit(row);
}

void Verifier::chosenTail()
{
    const QString s = QStringLiteral("自定义尾数");
    if (!on(s))
        return;
    finishRange(begin(s), s, value(s, QStringLiteral("尾数")), [&]() -> std::optional<long long> {
        const int digit = number(s, QStringLiteral("尾数"));
        return count([digit](int red) { return red % 10 == digit; });
    });
}

void Verifier::chosenZone()
{
    const QString s = QStringLiteral("自定义区间");
    if (!on(s))
        return;
    const QString zones = value(s, QStringLiteral("区数"));
    finishRange(begin(zones + QStringLiteral("区间某区出号数")), s, value(s, QStringLiteral("区间")),
                [&]() -> std::optional<long long> {
                    const int z = number(s, QStringLiteral("区数"));
                    const int zone = number(s, QStringLiteral("区间"));
                    // Only a hand-edited file holds such a count; zone 0 would count every red.
                    if (z < 1 || z > 11)
                        return std::nullopt;
                    return count([&](int red) { return ZoneOfNumber(33, red, z) == zone; });
                });
}

void Verifier::zoneSum()
{
    const QString s = QStringLiteral("区间和值");
    if (!on(s))
        return;
    VerificationRow row = begin(value(s, QStringLiteral("区数")) + QStringLiteral("区间的区间和值"));
    row.params = {value(s, QStringLiteral("最小")), value(s, QStringLiteral("最大")), QString()};
    const int z = number(s, QStringLiteral("区数"));
    const int min = number(s, QStringLiteral("最小"));
    const int max = number(s, QStringLiteral("最大"));
    // A zone count outside 1..11 commits the row without value or verdict.
    if (z >= 1 && z <= 11)
        judgeRange(row, sum([z](int red) { return ZoneOfNumber(33, red, z); }), min, max);
    commit(row);
}

void Verifier::positions(int p)
{
    const QString s = QStringLiteral("红球") + u8(ChineseDigits[p]);
    // Each switch below judges this position's red on its own and makes its own row.
    const int rp = m_r[p];
    if (on(s, QStringLiteral("使用质数过滤"))) {
        VerificationRow row = begin(s + QStringLiteral("质合"));
        // A stored "0" asks for prime and any other text for composite; 奇数过滤 at the next switch is
        // read the same way.
        const bool prime = value(s, QStringLiteral("质数过滤")) == u"0";
        row.params[0] = prime ? QStringLiteral("质") : QStringLiteral("合");
        judge(row, rp, IsPrimeNumber(rp) == prime);
        commit(row);
    }
    if (on(s, QStringLiteral("使用奇偶过滤"))) {
        VerificationRow row = begin(s + QStringLiteral("奇偶"));
        const bool odd = value(s, QStringLiteral("奇数过滤")) == u"0";
        row.params[0] = odd ? QStringLiteral("奇") : QStringLiteral("偶");
        judge(row, rp, (rp % 2 != 0) == odd);
        commit(row);
    }
    if (on(s, QStringLiteral("使用余数过滤"))) {
        VerificationRow row = begin(s + QStringLiteral("排除余数"));
        // The row is met when the red's remainder differs from the excluded one. Red 7 with d = 3
        // and r = 1 gives remainder 1 and fails.
        row.params = {value(s, QStringLiteral("除数")), value(s, QStringLiteral("余数")), QString()};
        const int d = number(s, QStringLiteral("除数"));
        const int r = number(s, QStringLiteral("余数"));
        if (d != 0) // only a hand-edited file divides by 0
            judge(row, rp % d, rp % d != r);
        commit(row);
    }
    // v is computed by the caller even when the switch is off; only the row depends on the switch.
    const auto bounded = [&](const char* sw, const char* title, const char* minKey, const char* maxKey, int v) {
        if (!on(s, u8(sw)))
            return;
        VerificationRow row = begin(s + u8(title));
        row.params = {value(s, u8(minKey)), value(s, u8(maxKey)), QString()};
        const int min = number(s, u8(minKey));
        const int max = number(s, u8(maxKey));
        judgeRange(row, v, min, max);
        commit(row);
    };
    bounded("使用遗漏过滤", "遗漏值", "最小遗漏", "最大遗漏", omission(rp));
    // The amplitude is the distance to the red at the same position in the previous draw.
    bounded("使用振幅过滤", "振幅", "最小振幅", "最大振幅", std::abs(rp - m_previous[p]));
    bounded("使用定位过滤", "定位", "最小红球", "最大红球", rp);
    if (on(s, QStringLiteral("使用自定位"))) {
        VerificationRow row = begin(s + QStringLiteral("自定位"));
        const QString list = value(s, QStringLiteral("自定位号码"));
        row.params[0] = list;
        judge(row, rp, inList(ParseNumberList(list, 1, 33), rp));
        commit(row);
    }
}

void Verifier::comboGroup(int k)
{
    const QString s = QStringLiteral("号码组合") + u8(ChineseDigits[k]);
    if (!on(s))
        return;
    VerificationRow row = begin(QStringLiteral("号码组合过滤"));
    row.params = {value(s, QStringLiteral("号码")), value(s, QStringLiteral("个数")), QString()};
    const MyStrToInt numbers = ParseNumberList(row.params[0], 1, 33);
    const MyStrToInt counts = ParseNumberList(row.params[1], 0, 6);
    // An empty number list or count list leaves the row without value or verdict.
    if (numbers.Count > 0 && counts.Count > 0) {
        const int v = count([&](int red) { return inList(numbers, red); });
        judge(row, v, inList(counts, v));
    }
    commit(row);
}

void Verifier::recentRepeats()
{
    const QString s = QStringLiteral("多期重号");
    if (!on(s))
        return;
    finishRange(begin(s), s, value(s, QStringLiteral("期数")), [&]() -> std::optional<long long> {
        // When first() holds, the count is 0 and 期数 is not read.
        if (first())
            return 0;
        const int draws = number(s, QStringLiteral("期数"));
        // A red counts when its omission is below the chosen number of draws. With 3, omissions 0,
        // 2 and 5 count two reds.
        return count([&](int red) { return omission(red) < draws; });
    });
}

void Verifier::betterCombo()
{
    const QString s = QStringLiteral("号码组合增强");
    if (!on(s))
        return;
    const QString numbersText = value(s, QStringLiteral("号码"));
    const MyStrToInt numbers = ParseNumberList(numbersText, 1, 33);
    const auto listed = [&](int red) { return inList(numbers, red); };
    // Each sub-switch is on only at "1"; an absent key reads as "0".
    if (value(s, QStringLiteral("过滤和值"), QStringLiteral("0")) == u"1") {
        VerificationRow row = begin(QStringLiteral("号码组合出号之和"));
        row.params = {numbersText, value(s, QStringLiteral("和值列表")), QString()};
        // 183 is the largest sum of six reds, 28 through 33.
        const MyStrToInt sums = ParseNumberList(row.params[1], 0, 183);
        if (numbers.Count > 0 && sums.Count > 0) {
            const long long v = sum([&](int red) { return listed(red) ? red : 0; });
            judge(row, v, inList(sums, v));
        }
        commit(row);
    }
    if (value(s, QStringLiteral("过滤尾数"), QStringLiteral("0")) == u"1") {
        VerificationRow row = begin(QStringLiteral("号码组合出号尾数"));
        row.params = {numbersText, value(s, QStringLiteral("尾数列表")), QString()};
        const MyStrToInt tails = ParseNumberList(row.params[1], 0, 6);
        if (numbers.Count > 0 && tails.Count > 0) {
            // Counts the distinct tail digits among listed reds: reds 3, 13 and 21 give digits 3
            // and 1, so v = 2.
            unsigned digits = 0;
            for (int red : m_r) {
                if (listed(red))
                    digits |= 1u << (red % 10);
            }
            const int v = std::popcount(digits);
            judge(row, v, inList(tails, v));
        }
        commit(row);
    }
}

void Verifier::gap(int k)
{
    const QString s = QStringLiteral("间距") + u8(ChineseDigits[k]);
    if (!on(s))
        return;
    VerificationRow row = begin(s);
    row.params[0] = value(s, QStringLiteral("保留值"));
    // The gap between reds k and k + 1: reds 3 and 10 give 7. The list is parsed in 1..28, as the
    // spacing pick list fills it.
    const int v = m_r[k + 1] - m_r[k];
    judge(row, v, inList(ParseNumberList(row.params[0], 1, 28), v));
    commit(row);
}

void Verifier::patterns()
{
    struct Pattern
    {
        const char* section;
        const char* countKey;
        const char* listKey;
        int top;
    };
    static const Pattern kinds[3] = {{"余数比", "除数", "余数比", 666666666},
                                     {"余数模式", "除数", "模式", 999999},
                                     {"区间模式", "区数", "模式", 999999}};
    for (int kind = 0; kind < 3; ++kind) {
        const Pattern& pattern = kinds[kind];
        const QString s = u8(pattern.section);
        if (!on(s))
            continue;
        VerificationRow row = begin(s);
        // 方法 defaults to 1, which excludes. The row fails when the value is in an excluding list,
        // or missing from a keeping one.
        const bool exclude = m_ini.readInteger(s, QStringLiteral("方法"), 1) == 1;
        row.params = {exclude ? QStringLiteral("排除") : QStringLiteral("保留"), value(s, u8(pattern.countKey)),
                      value(s, u8(pattern.listKey))};
        const int d = number(s, u8(pattern.countKey));
        const MyStrToInt list = ParseNumberList(row.params[2], 0, pattern.top);
        // Remainder counts are digits of one number: more than nine classes come only from a hand-edited file.
        const bool usable = d > 0 && list.Count > 0 && (kind != 0 || d <= 9);
        if (usable) {
            long long v = 0;
            // The remainder ratio writes one digit per class, the count of reds in it: d = 3 with
            // reds 1..6 gives 222. The remainder pattern writes each red's remainder in draw
            // order, giving 120120.
            if (kind == 0) {
                for (int c = 0; c < d; ++c)
                    v = v * 10 + count([d, c](int red) { return red % d == c; });
            } else {
                for (int red : m_r)
                    v = v * 10 + (kind == 1 ? red % d : ZoneOfNumber(33, red, d));
            }
            judge(row, v, inList(list, v) != exclude);
        }
        commit(row);
    }
}

void Verifier::remainderOmissionSum()
{
    const QString s = QStringLiteral("余数遗漏和");
    if (!on(s))
        return;
    VerificationRow row = begin(s);
    const int d = divisorAt(s, QStringLiteral("除数"));
    finishRange(row, s, QString::number(d), [&]() -> std::optional<long long> {
        if (first())
            return std::nullopt;
        // Classes 0..d-1; N = 11 covers the largest divisor, 11.
        return presentClassOmissions<11>([d](int red) { return red % d; }, 0, d - 1);
    });
}

void Verifier::listMutex()
{
    const QString s = QStringLiteral("组合互斥");
    if (!on(s))
        return;
    VerificationRow row = begin(s);
    row.params = {value(s, QStringLiteral("组合一")), value(s, QStringLiteral("组合二")), QString()};
    const MyStrToInt first = ParseNumberList(row.params[0], 1, 33);
    const MyStrToInt second = ParseNumberList(row.params[1], 1, 33);
    // A single red listed in both combinations also makes both counts positive. The row shows no
    // value, only a verdict.
    const bool conflict = count([&](int red) { return inList(first, red); }) > 0 &&
                          count([&](int red) { return inList(second, red); }) > 0;
    row.verdict = conflict ? Verdict::Failed : Verdict::Met;
    commit(row);
}

void Verifier::zoneOmissionSum()
{
    const QString s = QStringLiteral("区间遗漏和");
    if (!on(s))
        return;
    VerificationRow row = begin(value(s, QStringLiteral("区数")) + QStringLiteral("区间的区间遗漏和"));
    row.params = {value(s, QStringLiteral("最小")), value(s, QStringLiteral("最大")), QString()};
    const int z = number(s, QStringLiteral("区数"));
    const int min = number(s, QStringLiteral("最小"));
    const int max = number(s, QStringLiteral("最大"));
    if (!first() && z >= 1 && z <= 11)
        judgeRange(row, presentClassOmissions<12>([z](int red) { return ZoneOfNumber(33, red, z); }, 1, z), min, max);
    commit(row);
}

const HLTFilter& Verifier::matrix(const QString& name) const
{
    // The search starts at index 1, and the first scheme with the name wins. When none matches,
    // the run ends.
    for (std::size_t i = 1; i < m_schemes.MatrixSchemes.size(); ++i) {
        if (m_schemes.MatrixSchemes[i].Name == name)
            return m_schemes.MatrixSchemes[i];
    }
    throw RunEnded{VerificationTexts::MatrixSchemeMissing};
}

void Verifier::matrixLine(int k)
{
    const QString s = QStringLiteral("行列图") + u8(ChineseDigits[k]);
    if (!on(s))
        return;
    VerificationRow row = begin(QString());
    const QString name = value(s, QStringLiteral("方案"));
    const HLTFilter& m = matrix(name);
    row.title = QStringLiteral("行列图：") + name;
    const QString rowText = value(s, QStringLiteral("行"));
    // A row of "--" means the condition is kept by column, so 列 is read instead.
    const bool byRow = rowText != u"--";
    const QString line = byRow ? rowText : value(s, QStringLiteral("列"));
    finishRange(row, s, byRow ? QStringLiteral("第%1行").arg(line) : QStringLiteral("第%1列").arg(line),
                [&]() -> std::optional<long long> {
                    const int n = number(s, byRow ? QStringLiteral("行") : QStringLiteral("列"));
                    // Row and Col are indexed by the red's own number.
                    return count([&](int red) { return (byRow ? m.Row : m.Col)[std::size_t(red)] == n; });
                });
}

void Verifier::emptyLines(bool rows)
{
    const QString s = rows ? QStringLiteral("行列图空行") : QStringLiteral("行列图空列");
    if (!on(s))
        return;
    VerificationRow row = begin(QString());
    const QString name = value(s, QStringLiteral("方案"));
    const HLTFilter& m = matrix(name);
    row.title = QStringLiteral("行列图：") + name;
    const QString key = rows ? QStringLiteral("行出号") : QStringLiteral("列出号");
    finishRange(row, s,
                QStringLiteral("出%1%2数").arg(value(s, key), rows ? QStringLiteral("行") : QStringLiteral("列")),
                [&]() -> std::optional<long long> {
                    const int hits = number(s, key);
                    const int lines = rows ? m.RowCount : m.ColCount;
                    int v = 0;
                    // Counts the lines, numbered 1..lines, that hold exactly hits reds. hits = 0
                    // counts the empty rows.
                    for (int line = 1; line <= lines; ++line)
                        v += count([&](int red) { return (rows ? m.Row : m.Col)[std::size_t(red)] == line; }) == hits;
                    return v;
                });
}

void Verifier::areaZone(int k)
{
    const QString s = QStringLiteral("自定义分析") + u8(ChineseDigits[k]);
    if (!on(s))
        return;
    VerificationRow row = begin(QString());
    const QString name = value(s, QStringLiteral("方案"));
    const ComAreaFilter* scheme = nullptr;
    for (std::size_t i = 1; i < m_schemes.AreaSchemes.size() && !scheme; ++i) {
        if (m_schemes.AreaSchemes.name(i) == name)
            scheme = &m_schemes.AreaSchemes[i];
    }
    if (!scheme)
        throw RunEnded{VerificationTexts::AreaSchemeMissing};
    const QString zone = value(s, QStringLiteral("区间"));
    // The zone's name is looked up in aName, and aNo at the same index holds its numbers. An
    // unknown zone ends the run.
    const auto found = std::find(scheme->aName.begin(), scheme->aName.end(), zone);
    if (found == scheme->aName.end())
        throw RunEnded{VerificationTexts::AreaZoneMissing};
    const MyStrToInt numbers = ParseNumberList(scheme->aNo[std::size_t(found - scheme->aName.begin())], 1, 33);
    row.title = QStringLiteral("自定区间：") + name;
    finishRange(row, s, zone,
                [&]() -> std::optional<long long> { return count([&](int red) { return inList(numbers, red); }); });
}

void Verifier::listedTails()
{
    const QString s = QStringLiteral("自定义尾数个数");
    if (!on(s))
        return;
    finishRange(begin(QStringLiteral("尾数有出号")), s, value(s, QStringLiteral("尾数")),
                [&]() -> std::optional<long long> {
                    const MyStrToInt digits = ParseNumberList(value(s, QStringLiteral("尾数")), 0, 9);
                    return std::count_if(digits.Items.begin(), digits.Items.end(), [&](int d) { return tailDrawn(d); });
                });
}

void Verifier::batchGroups()
{
    // batchConditions receives the result's unusable list, which run() has already filled.
    const std::vector<BatchCondition> groups = batchConditions(m_ini, &m_out.unusable);
    // The groups' lists are read: those joined count as read.
    for (std::size_t k = 1; k <= groups.size(); ++k) {
        value(QStringLiteral("F%1").arg(k), QStringLiteral("号码"));
        value(QStringLiteral("F%1").arg(k), QStringLiteral("个数"));
    }
    for (const BatchCondition& c : groups) {
        VerificationRow row = begin(QString());
        // The title carries the row's own number.
        row.title = QStringLiteral("批量过滤%1").arg(row.number);
        row.params = {c.numbers, c.counts, QString()};
        const MyStrToInt numbers = ParseNumberList(c.numbers, 1, 33);
        const int v = count([&](int red) { return inList(numbers, red); });
        judge(row, v, inList(ParseNumberList(c.counts, 0, 6), v));
        commit(row);
    }
}

VerificationResult Verifier::run()
{
    // The verification's own rows, each at its place; the range rows of the condition table come between them
    // at the places they name, rows of one place in table order after the own row.
    const std::pair<int, std::function<void()>> own[] = {
        {1, [this] { selfOmission(); }},
        {11,
         [this] {
             for (int k = 0; k < 3; ++k)
                 mutexPair(k);
         }},
        {14, [this] { remainderSum(); }},
        {22,
         [this] {
             for (int k = 0; k < 3; ++k)
                 remainderCount(k);
         }},
        {43, [this] { haveBalls(); }},
        {44, [this] { haveTails(); }},
        {45, [this] { chosenTail(); }},
        {46, [this] { chosenZone(); }},
        {47, [this] { zoneSum(); }},
        {48,
         [this] {
             for (int p = 0; p < 6; ++p)
                 positions(p);
         }},
        {49,
         [this] {
             for (int k = 0; k < 3; ++k)
                 comboGroup(k);
         }},
        {52, [this] { recentRepeats(); }},
        {53, [this] { betterCombo(); }},
        {55,
         [this] {
             for (int k = 0; k < 5; ++k)
                 gap(k);
         }},
        {60, [this] { patterns(); }},
        {63, [this] { remainderOmissionSum(); }},
        {64, [this] { listMutex(); }},
        {74, [this] { zoneOmissionSum(); }},
        {75,
         [this] {
             for (int k = 0; k < 3; ++k)
                 matrixLine(k);
         }},
        {78,
         [this] {
             emptyLines(true);
             emptyLines(false);
         }},
        {80,
         [this] {
             for (int k = 0; k < 3; ++k)
                 areaZone(k);
         }},
        {83, [this] { listedTails(); }},
    };
    // Range rows with section 0 are left out and verified through their own section's step.
    std::vector<std::pair<int, std::function<void()>>> steps(std::begin(own), std::end(own));
    for (const RangeConditionRow& r : rangeConditions()) {
        // A range row without a section of its own is saved and verified with what its section adds.
        if (r.section != 0)
            steps.emplace_back(r.verifyRank, [this, &r] { rangeRow(r); });
    }
    // stable_sort keeps insertion order among equal ranks. A plain sort could place a range row
    // before the own row of its rank.
    std::stable_sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // This is set before any step runs, so the list that batchGroups passes to batchConditions
    // already holds it.
    m_out.unusable = unusableSwitchValues(
        [this](const QString& section, const QString& key) { return presentValue(m_ini, section, key); },
        // The expression and the tolerance have no rows here.
        [](const SectionSpec& section) {
            return section.switchName != u"ck_Filter_Expression" && section.switchName != u"ck_Filter_CanError";
        },
        // A position's 启用 is not read: its rows follow their own switches.
        [](const SectionSpec& section) {
            const SwitchSpec* sw = conditionTable().switchSpec(section.switchName);
            return !sw || sw->role != SwitchRole::Position;
        });
    // A RunEnded skips the remaining steps. Committed rows stay, and the row just begun stays with
    // only its number.
    try {
        for (const auto& step : steps)
            step.second();
        // Batch groups are verified only when no condition produced a row.
        if (m_out.rows.isEmpty())
            batchGroups();
    } catch (const RunEnded& ended) {
        m_out.ended = true;
        m_out.errorText = ended.text;
    }
    // These are gathered after a stop too, so they cover only what was read before it.
    m_out.joined = joinedFields();
    m_out.passedOver = passedOver();
    return m_out;
}

} // namespace

QString VerificationResult::summary() const
{
    // The total counts every row, including rows without a verdict, so it can exceed met plus
    // failed.
    return QStringLiteral("总过滤条件数：%1　　正确：%2　　错误：%3").arg(rows.size()).arg(met).arg(failed);
}

VerificationResult verifyFilterConditions(const QString& path, const DrawHistoryData& history, int drawIndex,
                                          const UserSchemes& schemes)
{
    VerificationResult result;
    // Only this case clears fileFound; every later refusal leaves it at its default.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        result.fileFound = false;
        return result;
    }
    // A draw index outside the history returns the default result without opening the file.
    if (drawIndex < 0 || drawIndex >= history.count())
        return result;
    // A file that cannot be read would verify as one that enables no condition.
    QFile file(path);
    if (!FileReading::openForReading(file, &result.unreadable))
        return result;
    // Constructing the Verifier reads the file. The checks below run in this order, and each
    // returns before the next.
    Verifier verifier(file, history, drawIndex, schemes);
    if (verifier.damage()) {
        result.damage = verifier.damage();
        return result;
    }
    if (verifier.longValue()) {
        result.longValue = verifier.longValue();
        return result;
    }
    if (file.error() != QFileDevice::NoError) {
        result.unreadable = FileReading::refusal(file);
        return result;
    }
    if (verifier.notText()) {
        result.unreadable = verifier.notTextRefusal(path);
        return result;
    }
    // Verified, it would show no row and say nothing of why.
    if (verifier.nothingRead()) {
        result.unreadable = ConditionTexts::NothingRead + QDir::toNativeSeparators(path);
        return result;
    }
    return verifier.run();
}

QString verificationRedsText(const DrawHistoryData& history, int drawIndex)
{
    QString text;
    if (drawIndex < 0 || drawIndex >= history.count())
        return text;
    // Columns 1..6 of the draw's row are the reds, each padded to two digits with a trailing
    // blank: 3 becomes "03 ".
    for (int i = 1; i <= 6; ++i)
        text += QStringLiteral("%1 ").arg(history.DrawHistory[std::size_t(drawIndex)][std::size_t(i)], 2, 10,
                                          QLatin1Char('0'));
    return text;
}

QString verificationBlueText(const DrawHistoryData& history, int drawIndex)
{
    if (drawIndex < 0 || drawIndex >= history.count())
        return QString();
    // Column 7 holds the blue, padded the same way.
    return QStringLiteral("%1").arg(history.DrawHistory[std::size_t(drawIndex)][7], 2, 10, QLatin1Char('0'));
}
