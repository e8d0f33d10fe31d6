/*
 * Tests for TypedText, which turns text a user types or pastes into a field into an Entered record
 * holding the text kept, the characters GBK cannot encode (refused), the control characters left
 * out (controls) and whether a byte limit cut it. Each data function feeds rows through QFETCH to
 * the slot of the same name. Rules come from list(), oneLine() or a memo Rule built in braces, and
 * enter takes an optional room in bytes. Further slots check withLineBreaksTurned for text the
 * program sets, byte counting against Gbk::encode, acceptance of a partly typed number, and
 * message wording built from the Text templates and codePoints.
 */
#include "platform/Gbk.h"
#include "platform/TypedText.h"
#include "tests/support/TestMain.h"

#include <QtTest>

class tst_TypedText : public QObject
{
    Q_OBJECT

private:
    // Builds a list Rule: values are split at separator, and maxLength becomes maxBytes, which
    // defaults to 0.
    static TypedText::Rule list(const QString& separator = QStringLiteral(","), qsizetype maxLength = 0)
    {
        TypedText::Rule rule;
        rule.separator = separator;
        rule.maxBytes = maxLength;
        return rule;
    }
    // A one-line Rule keeps the default separator; the name rows below show its line breaks become
    // a single blank, not a separator.
    static TypedText::Rule oneLine(qsizetype maxLength = 0)
    {
        TypedText::Rule rule;
        rule.maxBytes = maxLength;
        return rule;
    }

private slots:
    void lineBreaksTurn_data()
    {
        QTest::addColumn<QString>("incoming");
        QTest::addColumn<bool>("isList");
        QTest::addColumn<QString>("taken");
        // The column ends in a break, yet the expected text has no trailing comma, so a final
        // break adds nothing.
        const QString column = QStringLiteral("110222\n000101\n120120\n");
        QTest::newRow("column, LF") << column << true << QStringLiteral("110222,000101,120120");
        QTest::newRow("column, CRLF") << QString(column).replace(u'\n', QStringLiteral("\r\n")) << true
                                      << QStringLiteral("110222,000101,120120");
        // Runs of breaks of any kind, such as a lone CR, CRLF or an empty line, collapse into one
        // separator: "1\r\r\n\n2\r3" gives "1,2,3".
        QTest::newRow("lone CR, blank lines") << QStringLiteral("1\r\r\n\n2\r3") << true << QStringLiteral("1,2,3");
        // A separator already beside a break is not doubled.
        QTest::newRow("separator beside a break") << QStringLiteral("1,\n2\n,3") << true << QStringLiteral("1,2,3");
        // Unlike a trailing break, a leading break stays as a separator: "\n5" gives ",5".
        QTest::newRow("break first separates from the text before")
            << QStringLiteral("\n5") << true << QStringLiteral(",5");
        // U+2028 and U+2029 count as line breaks too.
        QTest::newRow("line and paragraph separators")
            << QStringLiteral("1\u20282\u20293") << true << QStringLiteral("1,2,3");
        // A word processor's break within a paragraph and its page break.
        QTest::newRow("vertical tab, form feed, next line")
            << QStringLiteral("1\v2\f\r\n3\u00854") << true << QStringLiteral("1,2,3,4");
        // In a one-line field a break becomes one blank.
        QTest::newRow("name across a page break")
            << QStringLiteral("方案A\f方案B") << false << QStringLiteral("方案A 方案B");
        QTest::newRow("name on two lines")
            << QStringLiteral("方案A\r\n方案B") << false << QStringLiteral("方案A 方案B");
        // A blank beside the break merges into that one blank, and the trailing break is dropped.
        QTest::newRow("name, blank beside a break")
            << QStringLiteral("方案A \n方案B\n") << false << QStringLiteral("方案A 方案B");
        // Breaks alone give an empty text, not a lone separator.
        QTest::newRow("only breaks") << QStringLiteral("\r\n\r\n") << true << QString();
    }
    void lineBreaksTurn()
    {
        QFETCH(QString, incoming);
        QFETCH(bool, isList);
        QFETCH(QString, taken);
        // enter and withLineBreaksTurned must agree, and turning breaks alone must neither refuse
        // nor cut anything.
        const TypedText::Rule rule = isList ? list() : oneLine();
        const TypedText::Entered e = TypedText::enter(incoming, rule);
        QCOMPARE(e.text, taken);
        QVERIFY(e.refused.isEmpty());
        QVERIFY(!e.cut);
        // A program-set text has its breaks turned the same way.
        QCOMPARE(TypedText::withLineBreaksTurned(incoming, rule), taken);
    }

    void charactersGbkLacksAreLeftOut_data()
    {
        QTest::addColumn<QString>("incoming");
        QTest::addColumn<QString>("taken");
        QTest::addColumn<QString>("refused");
        // Characters GBK lacks are removed from the text and gathered in refused.
        QTest::newRow("emoji in a name") << QStringLiteral("我的备注🎯") << QStringLiteral("我的备注")
                                         << QStringLiteral("🎯");
        // refused names each character once, in the order it first stands: "a방🎯b방c🎯" refuses "방🎯".
        QTest::newRow("each once, in order")
            << QStringLiteral("a방🎯b방c🎯") << QStringLiteral("abc") << QStringLiteral("방🎯");
        QTest::newRow("replacement character")
            << QStringLiteral("1\uFFFD2") << QStringLiteral("12") << QStringLiteral("\uFFFD");
        // The converter writes nothing for it.
        QTest::newRow("zero-width no-break space")
            << QStringLiteral("\uFEFF1") << QStringLiteral("1") << QStringLiteral("\uFEFF");
        // A lone high surrogate is refused as one unit, leaving only "x".
        QTest::newRow("lone surrogate") << QString(QChar(0xD83C)) + QStringLiteral("x") << QStringLiteral("x")
                                        << QString(QChar(0xD83C));
        // The full-width comma, euro sign, middle dot and em dash are all kept, with nothing
        // refused.
        QTest::newRow("GBK holds these") << QStringLiteral("双色球，€·—") << QStringLiteral("双色球，€·—") << QString();
    }
    void charactersGbkLacksAreLeftOut()
    {
        QFETCH(QString, incoming);
        QFETCH(QString, taken);
        QFETCH(QString, refused);
        // Any text enter keeps must survive a GBK encode and decode unchanged and hold nothing
        // unencodable.
        const TypedText::Entered e = TypedText::enter(incoming, oneLine());
        QCOMPARE(e.text, taken);
        QCOMPARE(e.refused, refused);
        // What is taken is what the file gives back.
        QCOMPARE(Gbk::decode(Gbk::encode(e.text)), e.text);
        QCOMPARE(Gbk::unencodable(e.text), QString());
        // A program-set text keeps them: its save names them.
        QCOMPARE(TypedText::withLineBreaksTurned(incoming, oneLine()), incoming);
    }

    void controlCharactersAreLeftOut_data()
    {
        QTest::addColumn<QString>("incoming");
        QTest::addColumn<QString>("taken");
        QTest::addColumn<QString>("controls");
        QTest::addColumn<QString>("refused");
        // NUL is removed and reported in controls, not in refused.
        QTest::newRow("NUL") << QStringLiteral("1") + QChar(0) + QStringLiteral("2") << QStringLiteral("12")
                             << QString(QChar(0)) << QString();
        // Only ESC is dropped; the rest of the sequence is printable and stays.
        QTest::newRow("escape sequence") << QStringLiteral("\x1b[31m红") << QStringLiteral("[31m红")
                                         << QStringLiteral("\x1b") << QString();
        // Controls are named once each, in order of first appearance: DEL, then the unit
        // separator.
        QTest::newRow("DEL and unit separator, each once")
            << QStringLiteral("a\u007fb\u001fc\u007f") << QStringLiteral("abc") << QStringLiteral("\x7f\x1f")
            << QString();
        // A control and a GBK-lacking character beside it land in separate fields.
        QTest::newRow("beside a character GBK lacks")
            << QStringLiteral("a\x01🎯b") << QStringLiteral("ab") << QStringLiteral("\x01") << QStringLiteral("🎯");
        // TAB is kept as a blank and is not reported as a control.
        QTest::newRow("TAB is a blank") << QStringLiteral("a\tb") << QStringLiteral("a\tb") << QString() << QString();
    }
    // They look like nothing, so that two names holding them look the same: left out with a notice naming each,
    // in an editor of one line as in a memo. A text the program sets keeps them.
    void controlCharactersAreLeftOut()
    {
        QFETCH(QString, incoming);
        QFETCH(QString, taken);
        QFETCH(QString, controls);
        QFETCH(QString, refused);
        // The same rows must give the same result under the one-line, list and memo rules, and
        // withLineBreaksTurned must leave controls in place.
        for (const TypedText::Rule& rule : {oneLine(), list(), TypedText::Rule{QString(), 0, true}}) {
            const TypedText::Entered e = TypedText::enter(incoming, rule);
            QCOMPARE(e.text, taken);
            QCOMPARE(e.controls, controls);
            QCOMPARE(e.refused, refused);
            QCOMPARE(TypedText::withLineBreaksTurned(incoming, rule), incoming);
        }
        // The expected notice puts the refused line first and the controls line second, joined by
        // a line feed; it is empty when both are empty.
        const TypedText::Entered e = TypedText::enter(incoming, oneLine());
        QStringList notice;
        if (!refused.isEmpty())
            notice << TypedText::RefusedText.arg(QStringLiteral("方案名称"), TypedText::codePoints(refused));
        if (!controls.isEmpty())
            notice << TypedText::ControlsRefusedText.arg(QStringLiteral("方案名称"), TypedText::codePoints(controls));
        QCOMPARE(TypedText::leftOutMessage(QStringLiteral("方案名称"), e), notice.join(u'\n'));
    }

    void memoKeepsItsLines_data()
    {
        QTest::addColumn<QString>("incoming");
        QTest::addColumn<QString>("taken");
        // A memo keeps CR, LF and CRLF exactly as typed.
        QTest::newRow("CR LF as they are") << QStringLiteral("a\r\nb\rc\n") << QStringLiteral("a\r\nb\rc\n");
        // In a memo every other kind of break becomes a line feed.
        QTest::newRow("every other break a line feed")
            << QStringLiteral("a\u2028b\u2029c\u0085d\ve\ff") << QStringLiteral("a\nb\nc\nd\ne\nf");
        // A control alone on a line is removed but its breaks stay, leaving an empty line.
        QTest::newRow("control character on a line of its own")
            << QStringLiteral("a\r\n\x02\r\nb") << QStringLiteral("a\r\n\r\nb");
    }
    void memoKeepsItsLines()
    {
        QFETCH(QString, incoming);
        QFETCH(QString, taken);
        const TypedText::Rule memo{QString(), 0, true};
        const TypedText::Entered e = TypedText::enter(incoming, memo);
        QCOMPARE(e.text, taken);
        QVERIFY(e.refused.isEmpty());
        // Taken again, it stays.
        QVERIFY(!TypedText::needsTurning(e.text, memo));
    }

    // For each code point, Gbk::encodable must agree with whether unencodable finds anything in
    // the same one-character text; the list spans ASCII's edge, BMP letters, private use, U+FEFF,
    // U+FFFD and supplementary planes.
    void encodableAgreesWithTheCodec()
    {
        for (char32_t c : {char32_t(0x80), char32_t(0x20AC), char32_t(0x4E00), char32_t(0x9FA5), char32_t(0xBC29),
                           char32_t(0xE000), char32_t(0xFEFF), char32_t(0xFFFD), char32_t(0x1F3AF), char32_t(0x20000)}) {
            // Not fromUcs4, which drops a leading U+FEFF.
            QString text;
            // Code points above U+FFFF are built from their surrogate pair.
            if (c > 0xFFFF)
                text = QString(QChar(QChar::highSurrogate(c))) + QChar(QChar::lowSurrogate(c));
            else
                text = QChar(char16_t(c));
            QCOMPARE(Gbk::encodable(c), Gbk::unencodable(text).isEmpty());
        }
        // A lone surrogate value is never encodable.
        QVERIFY(!Gbk::encodable(0xD800));
    }

    void limitNeverCutsAValue_data()
    {
        QTest::addColumn<QString>("incoming");
        // room is the byte limit given to enter, separate from the rule's maxBytes of 1023.
        QTest::addColumn<int>("room");
        QTest::addColumn<bool>("isList");
        QTest::addColumn<QString>("taken");
        QString values;
        // 500 four-digit values with single blanks between them: 2,499 bytes in all.
        for (int v = 1000; v < 1500; ++v)
            values += QString::number(v) + u' ';
        values.chop(1);
        QString expected;
        // Values 1000 to 1408, each with its blank, take 409 × 5 = 2,045 bytes; 1409 would need 4
        // more, 2,049 > 2,047, so the cut keeps the trailing blank and no part of the next value.
        for (int v = 1000; v < 1409; ++v)
            expected += QString::number(v) + u' ';
        QTest::newRow("500 values into 2,047 bytes") << values << 2047 << true << expected;
        // Commas split values here although the rule's separator is a blank: "12,34" fills 5 bytes
        // exactly.
        QTest::newRow("cut lands on a separator") << QStringLiteral("12,34,56") << 5 << true << QStringLiteral("12,34");
        // With 6 bytes the separator after "34" fits and is kept.
        QTest::newRow("cut lands after a separator")
            << QStringLiteral("12,34,56") << 6 << true << QStringLiteral("12,34,");
        // A full-width comma is two GBK bytes: "12，34，" is 2+2+2+2 = 8 bytes.
        QTest::newRow("two bytes a Chinese separator")
            << QStringLiteral("12，34，56") << 8 << true << QStringLiteral("12，34，");
        // A value longer than the room leaves nothing rather than its front.
        QTest::newRow("one value longer than the room") << QStringLiteral("123456") << 4 << true << QString();
        QTest::newRow("no room") << QStringLiteral("7") << 0 << true << QString();
        // A one-line name is one value: 6 Chinese characters need 12 bytes, more than 8, so
        // nothing is kept.
        QTest::newRow("a name is one value") << QStringLiteral("方案名称很长") << 8 << false << QString();
    }
    void limitNeverCutsAValue()
    {
        QFETCH(QString, incoming);
        QFETCH(int, room);
        QFETCH(bool, isList);
        QFETCH(QString, taken);
        const TypedText::Rule rule = isList ? list(QStringLiteral(" "), 1023) : oneLine(1023);
        const TypedText::Entered e = TypedText::enter(incoming, rule, room);
        QCOMPARE(e.text, taken);
        // Every row is a cut, and whatever is kept must fit room in GBK bytes.
        QVERIFY(e.cut);
        QVERIFY(Gbk::encode(e.text).size() <= room);
    }

    // The note says what entered: the values up to the cut, or nothing of a text that does not fit at all.
    void cutNoteSaysWhatWasTaken_data()
    {
        QTest::addColumn<QString>("incoming");
        QTest::addColumn<bool>("isList");
        QTest::addColumn<QString>("taken");
        QTest::addColumn<QString>("note");
        const QString field = QStringLiteral("走势曲线图的期数");
        // Both notes take the field name and 10, the rule's maxBytes, not the room of 6 passed to
        // enter; CutListText is for some values kept, CutText for none.
        const QString cutList = TypedText::CutListText.arg(field).arg(10);
        const QString notEntered = TypedText::CutText.arg(field).arg(10);
        // "12 34 " is 6 bytes, exactly the room, so the third value is left out.
        QTest::newRow("values up to the cut")
            << QStringLiteral("12 34 567890") << true << QStringLiteral("12 34 ") << cutList;
        QTest::newRow("one value past the limit") << QStringLiteral("12345678") << true << QString() << notEntered;
        // Four Chinese characters need 8 bytes, more than the room of 6.
        QTest::newRow("a name past the limit") << QStringLiteral("方案名称") << false << QString() << notEntered;
    }
    void cutNoteSaysWhatWasTaken()
    {
        QFETCH(QString, incoming);
        QFETCH(bool, isList);
        QFETCH(QString, taken);
        QFETCH(QString, note);
        const TypedText::Rule rule = isList ? list(QStringLiteral(" "), 10) : oneLine(10);
        const TypedText::Entered e = TypedText::enter(incoming, rule, 6);
        QCOMPARE(e.text, taken);
        QVERIFY(e.cut);
        QCOMPARE(TypedText::cutMessage(QStringLiteral("走势曲线图的期数"), rule, e), note);
    }

    void fittingTextIsTakenAsItIs()
    {
        // Counted in the file's bytes: a Chinese name of four characters fits eight.
        QCOMPARE(TypedText::enter(QStringLiteral("方案名称"), oneLine(8), 8).text, QStringLiteral("方案名称"));
        // gbkBytes must equal the encoded size, including for a private-use character.
        QCOMPARE(TypedText::gbkBytes(QStringLiteral("a方€\uF8F5")), Gbk::encode(QStringLiteral("a方€\uF8F5")).size());
        // A text of exactly the room, 5 bytes, is not cut.
        const TypedText::Entered e = TypedText::enter(QStringLiteral("1 2 3"), list(QStringLiteral(" "), 10), 5);
        QCOMPARE(e.text, QStringLiteral("1 2 3"));
        QVERIFY(!e.cut);
        const TypedText::Rule memo{QString(), 0, true};
        // A memo also leaves out characters GBK lacks while keeping its CRLF.
        QCOMPARE(TypedText::enter(QStringLiteral("a\r\nb🎯"), memo).text, QStringLiteral("a\r\nb"));
    }

    // What a box of one number holds as the user types: nothing, a minus sign where negatives are taken, decimal
    // digits whose number lies in the range, however many.
    void numberBeginning_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("least");
        QTest::addColumn<bool>("taken");
        // The rows test against the 32-bit signed range; least is either 0 or this value, and the
        // most is always 2147483647.
        const qint64 signedLeast = -2147483648LL;
        QTest::newRow("nothing") << "" << qint64(0) << true;
        QTest::newRow("the most") << "2147483647" << qint64(0) << true;
        // One past the most is refused, so the range is checked while typing, not only on
        // completion.
        QTest::newRow("one past the most") << "2147483648" << qint64(0) << false;
        // Leading zeros do not count against the number's length.
        QTest::newRow("leading zeros") << "000000000000002147483647" << qint64(0) << true;
        QTest::newRow("40 digits") << QString(40, u'9') << qint64(0) << false;
        QTest::newRow("400 digits") << QString(400, u'9') << signedLeast << false;
        QTest::newRow("a minus sign, no negatives") << "-" << qint64(0) << false;
        // A lone minus sign is accepted only when least is negative.
        QTest::newRow("a minus sign") << "-" << signedLeast << true;
        QTest::newRow("the least") << "-2147483648" << signedLeast << true;
        QTest::newRow("one below the least") << "-2147483649" << signedLeast << false;
        // Minus zero is refused when negatives are not allowed.
        QTest::newRow("minus zero, no negatives") << "-0" << qint64(0) << false;
        QTest::newRow("two minus signs") << "--1" << signedLeast << false;
        QTest::newRow("plus sign") << "+1" << qint64(0) << false;
        QTest::newRow("blank") << " 1" << qint64(0) << false;
        QTest::newRow("hex") << "0x10" << qint64(0) << false;
        QTest::newRow("full-width digit") << "１" << qint64(0) << false;
        QTest::newRow("exponent") << "1e3" << signedLeast << false;
    }

    void numberBeginning()
    {
        QFETCH(QString, text);
        QFETCH(qint64, least);
        QFETCH(bool, taken);
        // The range is passed as {least, most}.
        QCOMPARE(TypedText::numberBeginning(text, {least, 2147483647}), taken);
    }

    // A save keeps every character a file can hold, GBK or not; it names only those that stand for nothing a user
    // wrote, each once, in the order they first stand, and a pair never as its halves.
    void brokenCharactersAreNamed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("broken");
        const QChar high(0xD83C);
        const QChar low(0xDFAF);
        const QChar bad = QChar::ReplacementCharacter;
        QTest::newRow("GBK") << QStringLiteral("方案一 1 2") << QString();
        // Characters GBK lacks, including supplementary pairs, are not broken; a save keeps them.
        QTest::newRow("characters GBK lacks") << QStringLiteral("前三😀 한국 前𠀀三") << QString();
        QTest::newRow("a broken byte") << QStringLiteral("前") + bad + QStringLiteral("三") << QString(bad);
        // A repeated U+FFFD is named once, then the lone high half.
        QTest::newRow("repeated, then a lone half") << QString(bad) + "a" + bad + high << QString(bad) + high;
        // A low half before a high half makes no pair, so both are named.
        QTest::newRow("halves the wrong way round") << QString(low) + high << QString(low) + high;
        // A whole pair is never named, but a lone high half after it is.
        QTest::newRow("a lone half at the end") << QStringLiteral("🎯") + high << QString(high);
    }
    void brokenCharactersAreNamed()
    {
        QFETCH(QString, text);
        QFETCH(QString, broken);
        QCOMPARE(TypedText::brokenCharacters(text), broken);
        // saveRefusal and keptAtClose are empty exactly when brokenCharacters finds nothing.
        QCOMPARE(TypedText::saveRefusal(QStringLiteral("名称"), text).isEmpty(), broken.isEmpty());
        QCOMPARE(TypedText::keptAtClose({{QStringLiteral("名称"), text}}).isEmpty(), broken.isEmpty());
    }

    void messagesNameCodePoints()
    {
        // Each code point is written as U+ and upper-case hex with at least four digits, its glyph
        // in full-width parentheses, joined by 、.
        QCOMPARE(TypedText::codePoints(QStringLiteral("🎯방")), QStringLiteral("U+1F3AF（🎯）、U+BC29（방）"));
        // A lone surrogate and control characters are shown without a glyph.
        QCOMPARE(TypedText::codePoints(QString(QChar(0xDC00))), QStringLiteral("U+DC00"));
        QCOMPARE(TypedText::codePoints(QStringLiteral("\x01\x7f")), QStringLiteral("U+0001、U+007F"));
        QCOMPARE(TypedText::refusedMessage(QStringLiteral("过滤条件[余数模式]"), QStringLiteral("🎯")),
                 QStringLiteral("过滤条件[余数模式]中不能输入GBK编码无法保存的字符，已略去：U+1F3AF（🎯）"));
        // saveRefusal is empty for a text with nothing broken.
        QCOMPARE(TypedText::saveRefusal(QStringLiteral("自定"), QStringLiteral("1 2")), QString());
        QCOMPARE(TypedText::saveRefusal(QStringLiteral("自定"), QStringLiteral("1\uFFFD2")),
                 TypedText::SaveRefusedText.arg(QStringLiteral("自定"), QStringLiteral("U+FFFD（\uFFFD）")));
        // gbkSaveRefusal names characters GBK lacks, which saveRefusal lets pass.
        QCOMPARE(TypedText::gbkSaveRefusal(QStringLiteral("自定"), QStringLiteral("1🎯2")),
                 TypedText::GbkSaveRefusedText.arg(QStringLiteral("自定"), QStringLiteral("U+1F3AF（🎯）")));
        // A text not taken is named as it came, its line breaks turned, by its beginning when long; a pair is
        // never cut in two.
        QCOMPARE(TypedText::notTakenMessage(QStringLiteral("期数"), QStringLiteral("1🎯\r\n2\r\n"), oneLine()),
                 TypedText::NotTakenText.arg(QStringLiteral("期数"), QStringLiteral("1🎯 2")));
        // 79 ones then 🎯: keeping 80 code units would split the pair, so the emoji is dropped
        // whole before the ellipsis.
        const QString longText = QString(79, u'1') + QStringLiteral("🎯2");
        QCOMPARE(TypedText::notTakenMessage(QStringLiteral("期数"), longText, oneLine()),
                 TypedText::NotTakenText.arg(QStringLiteral("期数"), QString(79, u'1') + u'…'));
        QCOMPARE(TypedText::numberNotTakenMessage(QStringLiteral("“自定义一”页“允许错误条件数(不含表达式)”右框"),
                                                  {0, 2147483647}, QStringLiteral("21474836470")),
                 QStringLiteral("“自定义一”页“允许错误条件数(不含表达式)”右框应为0至2147483647的整数，"
                                "不能输入成“21474836470”"));
        // A long number is shown by its first 80 characters and an ellipsis; the template takes
        // field, least, most and text in that order.
        QCOMPARE(TypedText::numberNotTakenMessage(QStringLiteral("期数"), {-5, 5}, QString(100, u'9')),
                 TypedText::NumberNotTakenText.arg(QStringLiteral("期数")).arg(-5).arg(5).arg(QString(80, u'9') + u'…'));
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_TypedText)
#include "tst_TypedText.moc"
