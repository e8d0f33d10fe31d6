// Every kind of message that quotes a value the user typed or a file gave, with a value of a hundred thousand
// characters: each quotes its beginning as quotedValue gives it, never more, so that the message stays a line.
#include "betting/filter/ConditionPanel.h"
#include "betting/filter/FilterRun.h"
#include "betting/filter/batchFilterFile.h"
#include "betting/filter/collectFilterConditions.h"
#include "betting/filter/conditionFile.h"
#include "betting/filter/conditionTable.h"
#include "betting/filter/filterVerification.h"
#include "betting/filter/pasteMenus.h"
#include "core/DrawHistory.h"
#include "core/SchemeRecords.h"
#include "platform/Gbk.h"
#include "platform/IntegerText.h"
#include "platform/QuotedValue.h"
#include "platform/TypedText.h"
#include "schemes/batch/batchFilterRun.h"
#include "tests/support/TestMain.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// LongDigits is only digits, so readers take it as an integer past every range. LongText ends in a
// letter, so it is no integer at all. Both are far longer than any box, so a message that quoted
// them whole could not stay one line.
const QString LongDigits = QString(100'000, u'7');
const QString LongText = LongDigits + u'x';

// Pairs the value a message ought to quote with the message text, or the first unusable line, that
// the code under check gave back.
struct Quoting
{
    QString value;   // what the message quotes
    QString message; // the message, or the first line that names it
};

// Built once, on the first call, and shared by every kind that needs a history: three draws with
// periods 2020001 to 2020003.
const DrawHistoryData& quotingHistory()
{
    static const DrawHistoryData h = DrawHistoryData::build(
        {{2020001, 1, 2, 3, 4, 5, 6, 1}, {2020002, 7, 8, 9, 10, 11, 12, 2}, {2020003, 13, 14, 15, 16, 17, 18, 3}});
    return h;
}

// Writes the text in GBK to values.txt in the given directory and returns the path either way. If
// the open fails, no file is written and the reader is left to report the missing file.
QString writtenFile(const QTemporaryDir& dir, const QString& text)
{
    const QString path = dir.filePath(QStringLiteral("values.txt"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(Gbk::encode(text));
    return path;
}

// Gives "(none)" for an empty list, so a kind that names nothing fails the quoting check instead
// of reading past the list.
QString firstOf(const QStringList& lines)
{
    return lines.value(0, QStringLiteral("(none)"));
}

// Loads the text as a condition file into a panel built from the start-up state with no user
// schemes. It returns the first line the load found unusable.
QString conditionLoad(const QString& text)
{
    ConditionState state = startUpConditionState();
    const UserSchemes schemes;
    ConditionPanel panel(state, schemes);
    return firstOf(LoadFilterConditions(Gbk::encode(text), panel).unusable);
}

// The directory and its file live only for this call, and the verification reads the file before
// the directory goes. Only the error text is kept.
QString verification(const QString& text)
{
    const QTemporaryDir dir;
    const UserSchemes schemes;
    return verifyFilterConditions(writtenFile(dir, text), quotingHistory(), 2, schemes).errorText;
}

// Only the unusable lines are collected here, so the two outputs the reader also offers are passed
// as null.
QString batchLoad(const QString& text)
{
    const QTemporaryDir dir;
    QStringList unusable;
    readBatchFilterFile(writtenFile(dir, text), nullptr, nullptr, &unusable);
    return firstOf(unusable);
}

// Turns on tolerance and puts the bound into its box, then collects conditions as a filter run
// would. It returns the last message or "(none)", so a run that says nothing fails the check.
QString filterRun(const QString& bound)
{
    ConditionState state = startUpConditionState();
    state[QStringLiteral("ck_Filter_CanError")].checked = true;
    state.setText(QStringLiteral("ed_filter_Canerror"), bound);
    const CollectedConditions c =
        CollectFilterConditions(StateConditionReader(state), quotingHistory(), UserSchemes());
    return c.messages.isEmpty() ? QStringLiteral("(none)") : c.messages.last().text;
}

// A static table, so the data function and the test index the very same rows. Each entry holds a
// row name and a factory that builds its Quoting only when called.
const QList<std::pair<const char*, std::function<Quoting()>>>& kinds()
{
    static const QList<std::pair<const char*, std::function<Quoting()>>> all = {
        {"载入条件: a value past its box",
         [] { return Quoting{LongDigits, conditionLoad("[红球和值]\r\n启用=Yes\r\n最小=" + LongDigits + "\r\n")}; }},
        {"载入条件: a number past its range",
         [] { return Quoting{LongDigits, conditionLoad("[允许错误]\r\n启用=Yes\r\n最多=" + LongDigits + "\r\n")}; }},
        {"载入条件: no integer",
         [] { return Quoting{LongText, conditionLoad("[允许错误]\r\n启用=Yes\r\n最多=" + LongText + "\r\n")}; }},
        {"过滤条件验证: a value past its box",
         [] { return Quoting{LongDigits, verification("[红球和值]\r\n启用=Yes\r\n最小=" + LongDigits + "\r\n")}; }},
        {"过滤条件验证: no divisor",
         [] {
             // A plus sign, 100,000 zeros, then 99. By the cut rows below, the quoted beginning is
             // the sign and 79 zeros followed by "…", so none of the digits that end the text
             // appear in the quote.
             const QString place = u'+' + QString(100'000, u'0') + QStringLiteral("99");
             return Quoting{place, verification("[余数和值]\r\n启用=Yes\r\n除数=" + place + "\r\n")};
         }},
        {"batch window's load: a condition past its box",
         [] { return Quoting{LongDigits, batchLoad("[F1]\r\n号码=" + LongDigits + "\r\n个数=1\r\n")}; }},
        {"batch window's load: a bound past its box",
         [] { return Quoting{LongText, batchLoad("[容错]\r\n启用=Yes\r\n个数一=" + LongText + "\r\n个数二=1\r\n")}; }},
        {"batch window's load: a bound past its range",
         [] {
             // Only digits this time, so the bound is a number too large rather than no integer.
             // The first bound is a plain 1, so the second one is the bound named.
             return Quoting{LongDigits, batchLoad("[容错]\r\n启用=Yes\r\n个数一=1\r\n个数二=" + LongDigits + "\r\n")};
         }},
        {"过滤: a bound that is no integer", [] { return Quoting{LongText, filterRun(LongText)}; }},
        {"batch 过滤 and 校验: a bound that is no integer",
         [] {
             // One condition of "1" and "1", with LongText as one of the tolerance bounds. The
             // other fields are plain values, so only that bound can be refused.
             const BatchRunSettings settings{{{QStringLiteral("1"), QStringLiteral("1")}}, true, LongText,
                                             QStringLiteral("1")};
             // Joins the refusal for the filter run (false) with the one for the check (true). The
             // length and no-more-than-the-beginning checks then cover both at once.
             return Quoting{LongText, batchToleranceRefusal(settings, false) + batchToleranceRefusal(settings, true)};
         }},
        {"a count typed out of its range",
         [] { return Quoting{LongText, integerWithinRefusal(QStringLiteral("期数"), LongText, 0, 10)}; }},
        {"hot and cold spans", [] {
             return Quoting{LongText, hotWarmColdList(quotingHistory(), LongText, QStringLiteral("1"),
                                                      QStringLiteral("1"), 0)
                                          .error};
         }},
        {"typed text not taken",
         [] { return Quoting{LongText, TypedText::notTakenMessage(QStringLiteral("期数"), LongText, {})}; }},
        {"typed number not taken",
         [] { return Quoting{LongText, TypedText::numberNotTakenMessage(QStringLiteral("期数"), {0, 10}, LongText)}; }},
        {"the expression's result", [] {
             // A single failure of the not-an-integer kind carrying LongText; message() turns the
             // collected failures into the text checked here.
             ExpressionFailures failures;
             failures.add({ExpressionFailure::Kind::NotInteger, LongText});
             return Quoting{LongText, failures.message()};
         }},
    };
    return all;
}

} // namespace

class tst_quotedValues : public QObject
{
    Q_OBJECT
private slots:
    void cutAtEightyCharacters_data();
    void cutAtEightyCharacters();
    void everyMessageQuotesTheBeginning_data();
    void everyMessageQuotesTheBeginning();
};

void tst_quotedValues::cutAtEightyCharacters_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("quoted");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("eighty") << QString(80, u'1') << QString(80, u'1');
    // Eighty-one characters: the first 80 are kept and "…" marks the cut.
    QTest::newRow("eighty-one") << QString(81, u'1') << QString(80, u'1') + u'…';
    // Forty-one repeats of a two-character word make 82 characters. Forty repeats fill the 80, so
    // the count is in characters, not GBK bytes.
    QTest::newRow("Chinese") << QStringLiteral("号码").repeated(41) << QStringLiteral("号码").repeated(40) + u'…';
    // A pair of surrogates across the cut goes whole.
    QTest::newRow("a pair at the cut") << QString(79, u'1') + QStringLiteral("🎯🎯") << QString(79, u'1') + u'…';
    // 78 ones and two surrogate pairs make 82 UTF-16 units. The first pair ends exactly at 80 and
    // is kept whole; the second is dropped and marked with "…".
    QTest::newRow("a pair before the cut") << QString(78, u'1') + QStringLiteral("🎯🎯")
                                           << QString(78, u'1') + QStringLiteral("🎯…");
}

void tst_quotedValues::cutAtEightyCharacters()
{
    QFETCH(QString, value);
    QTEST(quotedValue(value), "quoted");
}

void tst_quotedValues::everyMessageQuotesTheBeginning_data()
{
    QTest::addColumn<int>("kind");
    // Each row carries its index into kinds() and takes the kind's name as the row name.
    for (qsizetype k = 0; k < kinds().size(); ++k)
        QTest::newRow(kinds().at(k).first) << int(k);
}

void tst_quotedValues::everyMessageQuotesTheBeginning()
{
    QFETCH(int, kind);
    // Builds the message only now, so each row runs just its own factory.
    const Quoting q = kinds().at(kind).second();
    // The cut beginning must stand either in Chinese quotes or between "=" and the full-width
    // colon, as in file-line messages such as "[容错]个数二=…：". Failure output shows only the first
    // 300 characters of the message.
    QVERIFY2(q.message.contains(u'“' + quotedValue(q.value) + u'”') ||
                 q.message.contains(u'=' + quotedValue(q.value) + u'：'),
             qPrintable(q.message.left(300)));
    // One character more than a quote may keep must not appear in the message, so a value quoted
    // whole fails here.
    QVERIFY2(!q.message.contains(q.value.first(MostQuotedCharacters + 1)), qPrintable(q.message.left(300)));
    // Under 400 characters, even though the value holds about 100,000.
    QVERIFY2(q.message.size() < 400, qPrintable(q.message.left(300)));
}

TAVRIN_TEST_GUILESS_MAIN(tst_quotedValues)
#include "tst_quotedValues.moc"
