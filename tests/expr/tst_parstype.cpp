/*
 * Tests the parser's text helpers and small data structures. It covers identifier and
 * reserved-word checks over GBK bytes, and searches that skip quoted strings and // comments. It
 * also covers in-place string edits, number parsing into Value, the sorted name list, the
 * operation matrix and statement records. The last tests cover component and variable naming, and
 * turning Values into typed argument records. The local Component class builds a small owner tree
 * that the naming helpers can walk through componentOwner, componentCount and componentAt.
 */
#include "expr/run/Variable.h"
#include "expr/value/VariantOps.h"
#include "expr/value/parstype.h"
#include "platform/Gbk.h"
#include "tests/support/TestMain.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace expr;

namespace {

// Gives the GBK bytes of text as a std::string, the form the parsing functions take.
std::string gbk(const QString& text)
{
    return Gbk::encode(text).toStdString();
}

// Each constructed Component adds itself to its owner's child list, so the owner can list it. The
// list holds raw pointers, so a child must be built after its owner and must not outlive it.
class Component : public EngineComponent
{
public:
    Component(std::string name, std::string className, Component* owner)
        : m_name(std::move(name)), m_class(std::move(className)), m_owner(owner)
    {
        if (owner)
            owner->m_children.push_back(this);
    }
    std::string componentName() const override { return m_name; }
    std::string className() const override { return m_class; }
    EngineComponent* componentOwner() const override { return m_owner; }
    int componentCount() const override { return int(m_children.size()); }
    EngineComponent* componentAt(int i) const override { return m_children[size_t(i)]; }

private:
    std::string m_name;
    std::string m_class;
    Component* m_owner;
    std::vector<Component*> m_children;
};

} // namespace

class tst_parstype : public QObject
{
    Q_OBJECT

private slots:
    void identifiers()
    {
        QVERIFY(IsValidIdentifier("_a1"));
        QVERIFY(IsValidIdentifier(std::string("\xC4\xE3")));
        QVERIFY(IsValidIdentifier(gbk("中文")));
        QVERIFY(!IsValidIdentifier(gbk("甲"))); // its first byte is below 0xC0
        QVERIFY(!IsValidIdentifier("1a"));
        QVERIFY(!IsValidIdentifier("a-b"));
        QVERIFY(!IsValidIdentifier(""));
        // The byte bounds match the gbk("甲") case: 0xBF is no word character and 0xFF is one.
        QVERIFY(IsWordChar('_') && IsWordChar(0xFF) && !IsWordChar('.') && !IsWordChar(0xBF));
    }

    void reservedWords()
    {
        // Text that is no identifier ("a+b", "x~") counts as reserved along with the keywords. The
        // match ignores case but covers the whole text, so "ENDX" is not reserved.
        QVERIFY(IsReservedWord("a+b"));
        QVERIFY(IsReservedWord("end"));
        QVERIFY(IsReservedWord("Unassigned"));
        QVERIFY(IsReservedWord("x~"));
        QVERIFY(!IsReservedWord("ENDX"));
        QVERIFY(!IsReservedWord("abc"));
    }

    void hexLiterals()
    {
        // A "$" followed by up to eight hex digits passes, and nine digits fail.
        QVERIFY(IsHexLiteral("$FF"));
        QVERIFY(IsHexLiteral("$FFFFFFFF"));
        QVERIFY(!IsHexLiteral("$FFFFFFFFF"));
        QVERIFY(IsHexLiteral("$"));
        QVERIFY(!IsHexLiteral("$FG"));
        QVERIFY(!IsHexLiteral("FF"));
        Value v;
        QVERIFY(!TextToValue("$", v)); // "$" alone reads as no number
    }

    void searches()
    {
        // Results are zero-based byte offsets, -1 when nothing is found, and words match whatever
        // their case.
        QCOMPARE(FindWord("a MOD b", "mod"), 2);
        QCOMPARE(FindWord("amod b", "mod"), -1);
        QCOMPARE(FindWord("a \"mod\" b", "mod"), -1);
        QCOMPARE(FindWord("\"x\" mod \"y\"", "MOD"), 4);
        QCOMPARE(FindOutsideStrings("\"a+b\"+c", "+"), 5);
        QCOMPARE(FindOutsideStrings("abc", "B"), -1);
        // The third argument limits the search to a prefix of that length. In "a+b+c", a limit of
        // 5 finds the "+" at 3, and a limit of 3 searches "a+b" and finds 1.
        QCOMPARE(FindLastWithin("a+b+c", "+", 5), 3);
        QCOMPARE(FindLastWithin("a+b+c", "+", 3), 1);
        QCOMPARE(FindLastWithin("a+\"+\"", "+", 5), 1);
        QCOMPARE(FindLastWordWithin("x or y or z", "OR", 11), 7);
        // With a limit of 8 the "or" at 7 would end at 9, past the prefix, so the earlier one at 2
        // is found. In "x or yor", "yor" is no whole word.
        QCOMPARE(FindLastWordWithin("x or y or z", "OR", 8), 2);
        QCOMPARE(FindLastWordWithin("x or yor", "OR", 8), 2);
        QCOMPARE(FindWordBeforeComment("if x then", "THEN"), 5);
        QCOMPARE(FindWordBeforeComment("x // then", "then"), -1);
        // Near misses before the word: inside a longer word, inside a string, a slash that starts no comment.
        QCOMPARE(FindWord("amod \"mod\" mod", "mod"), 11);
        QCOMPARE(FindWordBeforeComment("modx / \"/\" mod // mod", "MOD"), 11);
        int line = -1;
        int column = -1;
        QVERIFY(FindWordInLines({"a := 1;", "// end", "b end"}, "END", 0, line, column));
        QCOMPARE(line, 2);
        QCOMPARE(column, 2);
        QVERIFY(!FindWordInLines({"a", "b"}, "END", 0, line, column));
    }

    // The rest of a line after a cut is searched as a line of its own: its quotes and comments count from there,
    // and its first character follows no word.
    void wordCuts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QList<int>>("cuts");
        QTest::newRow("none") << "a + b"
                              << "X" << QList<int>{};
        QTest::newRow("each one") << "Two*two+TWO"
                                  << "Two" << QList<int>{0, 4, 8};
        QTest::newRow("not in strings") << "\"Two\" + Two + \"Two\""
                                        << "Two" << QList<int>{8};
        QTest::newRow("not after a comment") << "Two // Two"
                                             << "Two" << QList<int>{0};
        // "Twofold" is a longer word, "_" in "Two_" is a word character, and "xTwo" has a letter
        // before it, so only the last Two counts.
        QTest::newRow("whole words") << "Twofold Two_ xTwo Two"
                                     << "Two" << QList<int>{18};
        // After the cut at 1, the rest "+1)" from 3 is searched on its own. Its "+" follows no
        // word, so the second "+1" counts even though the digit 1 comes before it.
        QTest::newRow("a name that is no word") << "(+1+1)"
                                                << "+1" << QList<int>{1, 3};
        // Each match takes its own quote with it, so the rest never starts inside a string, and
        // all three matches are found.
        QTest::newRow("quotes of the name") << "x\" x\" x\""
                                            << "x\"" << QList<int>{0, 3, 6};
        // The match at 0 takes one "/" of the "//", and the lone "/" left over starts no comment,
        // so "T/" at 4 is found.
        QTest::newRow("a comment across a cut") << "T// T/"
                                                << "T/" << QList<int>{0, 4};
    }

    void wordCuts()
    {
        QFETCH(QString, text);
        QFETCH(QString, word);
        QFETCH(QList<int>, cuts);
        QList<int> found;
        for (size_t cut : FindWordCuts(text.toStdString(), word.toStdString()))
            found << int(cut);
        QCOMPARE(found, cuts);
    }

    void inPlaceHelpers()
    {
        std::string t = "  a b \t ";
        // Only spaces are cut: the leading and trailing spaces go, but the tab before the last
        // space stays.
        TrimBlanks(t);
        QCOMPARE(t, std::string("a b \t"));
        t = "say \"\"hi\"\"";
        UndoubleQuotes(t);
        QCOMPARE(t, std::string("say \"hi\""));
        t = "a.b.c";
        DeleteChar(t, '.');
        QCOMPARE(t, std::string("abc"));
        // A string ending in ":" gets no backslash, and one that already ends in "\" gets no
        // second one.
        t = "C:";
        AddBackslash(t);
        QCOMPARE(t, std::string("C:"));
        t = "C:\\x";
        AddBackslash(t);
        QCOMPARE(t, std::string("C:\\x\\"));
        AddBackslash(t);
        QCOMPARE(t, std::string("C:\\x\\"));
        QTemporaryDir dir;
        // An existing folder passes, and a missing file in it fails.
        QVERIFY(FindFileOrInWindowsDir(gbk(dir.path())));
        QVERIFY(!FindFileOrInWindowsDir(gbk(dir.path() + "/none.txt")));
    }

    void textToValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("value");
        QTest::newRow("integer") << " 12 " << true << "Integer"
                                 << "12";
        QTest::newRow("point") << "2.0" << true << "Double"
                               << "2";
        // "1e3" holds a whole number and is stored as Integer 1000. "2147483647" is expected as
        // Double even though it fits.
        QTest::newRow("exponent") << "1e3" << true << "Integer"
                                  << "1000";
        QTest::newRow("big") << "2147483647" << true << "Double"
                             << "2147483647";
        QTest::newRow("negative") << "-5" << true << "Integer"
                                  << "-5";
        QTest::newRow("true") << "True" << true << "Boolean"
                              << "True";
        QTest::newRow("false") << "FALSE" << true << "Boolean"
                               << "False";
        QTest::newRow("hex") << "$10" << true << "Integer"
                             << "16";
        // A decimal comma is not read. Each failed read leaves v typed Byte, showing 0.
        QTest::newRow("comma") << "1,5" << false << "Byte"
                               << "0";
        QTest::newRow("word") << "abc" << false << "Byte"
                              << "0";
    }
    void textToValue()
    {
        QFETCH(QString, text);
        QFETCH(bool, read);
        QFETCH(QString, type);
        QFETCH(QString, value);
        Value v;
        QCOMPARE(TextToValue(gbk(text), v), read);
        QCOMPARE(QString(typeName(v.type())), type);
        QCOMPARE(QString::fromStdString(displayText(v)), value);
    }

    void sortedObjList()
    {
        TSortedObjList list;
        int a = 1;
        int b = 2;
        list.Add("abd", &b);
        list.Add("Abc", &a);
        int index = -1;
        // Find ignores case. When the name is absent, index gives the place it would be inserted:
        // "abb" goes at 0 before "Abc", and "zz" goes at 2 after both.
        QVERIFY(list.Find("ABC", index));
        QCOMPARE(index, 0);
        QCOMPARE(list.Objects(index), static_cast<void*>(&a));
        QVERIFY(!list.Find("abb", index));
        QCOMPARE(index, 0);
        QVERIFY(!list.Find("zz", index));
        QCOMPARE(index, 2);
        try {
            list.Get(2);
            QFAIL("no error");
        } catch (const EListError& e) {
            // The message carries the index that was asked for.
            QCOMPARE(e.text(), QString("List index out of bounds (2)"));
        }
        try {
            list.Put(0, "x");
            QFAIL("no error");
        } catch (const EListError& e) {
            QCOMPARE(e.text(), QString("Operation not allowed on sorted list"));
        }
        list.setSorted(false);
        // Put is refused while the list is sorted. Here it renames entry 1, "abd", and turning
        // sorting back on moves "aaa" to the front.
        list.Put(1, "aaa");
        list.setSorted(true);
        QCOMPARE(list.Get(0).name, std::string("aaa"));
    }

    void sortedObjListDuplicates()
    {
        // Names are compared without case, so "b" and "B" count as duplicates under each policy.
        TSortedObjList accept(TSortedObjList::Duplicates::Accept);
        int x = 0;
        int y = 0;
        int z = 0;
        accept.Add("b", &x);
        accept.Add("B", &y);
        accept.Add("a", &z);
        int index = -1;
        QVERIFY(accept.Find("b", index));
        // "a" sorts first, so the two equal names sit at 1 and 2, and Find returns 1.
        QCOMPARE(index, 1); // the first of the equal names
        TSortedObjList ignore(TSortedObjList::Duplicates::Ignore);
        ignore.Add("b", &x);
        ignore.Add("B", &y);
        QCOMPARE(ignore.Count(), 1);
        TSortedObjList error(TSortedObjList::Duplicates::Error);
        error.Add("b", &x);
        QVERIFY_THROWS_EXCEPTION(EListError, error.Add("B", &y));
    }

    void matrix()
    {
        TMatrixObj m;
        // An empty matrix gives null operations, -1 for a negative counter level, 0 for a level
        // never set, and starts with 3 levels.
        QCOMPARE(m.GetOperation(0, 1), nullptr);
        QCOMPARE(m.GetCounter(-1), -1);
        QCOMPARE(m.GetCounter(2), 0);
        QCOMPARE(m.LevelCount(), 3);
        auto* op = NewOperation(3, nullptr, 0, 2, nullptr, 0);
        m.PutOperation(1, 3, op);
        // Putting at position 3 grows row 1 to 4 positions. Positions not set, or past the row,
        // read as null.
        QCOMPARE(m.PositionCount(1), 4);
        QCOMPARE(m.GetOperation(1, 3), op);
        QCOMPARE(m.GetOperation(1, 2), nullptr);
        QCOMPARE(m.GetOperation(1, 9), nullptr);
        // A negative level is ignored without an error, and SetCounter(4, 7) works past the
        // initial 3 levels.
        m.PutOperation(-1, 1, op);
        m.SetCounter(4, 7);
        QCOMPARE(m.GetCounter(4), 7);
        QCOMPARE(m.PositionCount(9), 0);
        // NewOperation with these arguments gives 2 null operands and memberIndex -1.
        QCOMPARE(op->operandCount, 2);
        QCOMPARE(op->operands[1], nullptr);
        QCOMPARE(op->memberIndex, -1);
        FreeOperation(op);
    }

    void records()
    {
        TStatement* st = NewStatement(1, nullptr, nullptr, nullptr);
        st->chain1 = NewOperation(0, nullptr, 0, 0, nullptr, 0);
        st->chain1->next = NewOperation(0, nullptr, 0, 1, nullptr, 0);
        st->list1.push_back(NewStatement(0, nullptr, nullptr, nullptr));
        FreeStatement(st); // frees both chains and lists (checked under sanitizers)
        TStatementList list{NewStatement(0, nullptr, nullptr, nullptr)};
        FreeStatementList(list);
        // FreeStatementList frees each statement and empties the vector.
        QVERIFY(list.empty());
    }

    void names()
    {
        // Bytes that are not ASCII identifier characters are dropped: the GBK "中" and "-" go, "_"
        // and the digit stay.
        QCOMPARE(CleanIdentifier(gbk("a中b_1-")), std::string("ab_1"));
        // With a prefix and a name, the base is unused: "P" + "Edit" + 3. A name starting with a
        // digit gets the base in front ("Variable1x2"). With no name, the class name without its
        // "T" is used ("Button1").
        QCOMPARE(MakeComponentName("P", "Edit", "Base", 3, ""), std::string("PEdit3"));
        QCOMPARE(MakeComponentName("", "1x", "Variable", 2, ""), std::string("Variable1x2"));
        QCOMPARE(MakeComponentName("", "", "Variable", 1, "TButton"), std::string("Button1"));
        Component form("Form1", "TForm", nullptr);
        Component maker("Vars", "TVars", &form);
        Component taken("VarsItem1", "TItem", &form);
        Component fresh("", "TItem", nullptr);
        // The check ignores case and searches the children of maker's owner. The name belongs to
        // taken, so it is taken for fresh but free for taken itself. With no maker, any name is
        // free.
        QVERIFY(!IsComponentNameFree("varsitem1", &maker, &fresh));
        QVERIFY(IsComponentNameFree("varsitem1", &maker, &taken));
        QVERIFY(IsComponentNameFree("x", nullptr, &fresh));
        // maker's name + "Item", numbered with the lowest free number: VarsItem1 exists, so 2.
        QCOMPARE(UniqueComponentName(&maker, "Item", "Base", &fresh), std::string("VarsItem2"));
        TVarsList variables;
        variables.Add("Variable1");
        QCOMPARE(UniqueVariableName(variables, "", "", nullptr), std::string("Variable2"));
        // A variable passed as the one being named can keep its own name.
        QCOMPARE(UniqueVariableName(variables, "", "", variables.Find("Variable1")), std::string("Variable1"));
    }

    void typedArguments()
    {
        std::vector<Value> values = {Value::fromInt(5),     Value::fromDouble(1.5), Value::fromCurrencyScaled(25000),
                                     Value::fromBool(true), Value::fromText("ab"),  Value::fromByte(7),
                                     Value::fromInt64(int64_t(1) << 40)};
        const TVarRecArray args = ArgsFromValues(values, 0, int(values.size()));
        QCOMPARE(args.records[0].kind, TVarRec::vtInteger);
        QCOMPARE(args.records[0].integer, 5);
        QCOMPARE(args.records[1].kind, TVarRec::vtExtended);
        QCOMPARE(double(*args.records[1].extended), 1.5);
        QCOMPARE(args.records[2].kind, TVarRec::vtCurrency);
        // A currency keeps its scaled 64-bit integer unchanged.
        QCOMPARE(*args.records[2].currency, int64_t(25000));
        QCOMPARE(args.records[3].kind, TVarRec::vtBoolean);
        QCOMPARE(args.records[4].kind, TVarRec::vtString);
        QCOMPARE(*args.records[4].string, std::string("ab"));
        QCOMPARE(args.records[5].kind, TVarRec::vtInteger); // a byte-sized integer keeps its value
        QCOMPARE(args.records[5].integer, 7);
        QCOMPARE(args.records[6].kind, TVarRec::vtExtended); // beyond 32 bits: a float, not cut short
        QCOMPARE(double(*args.records[6].extended), double(int64_t(1) << 40));
        // Start at 1, take 2. The records point at the Values in the vector itself, as the address
        // check shows.
        std::vector<TVarRec> refs = ValueRefArgs(values, 1, 2);
        QCOMPARE(refs.size(), size_t(2));
        QCOMPARE(refs[0].variant, &values[1]);
    }

    void valueHelpers()
    {
        Value a = ValueFromAnsiString("x");
        QCOMPARE(a.type(), uint16_t(varString));
        Value w = ValueFromWideString(QString::fromUtf8("中"));
        QCOMPARE(w.type(), uint16_t(varOleStr));
        QCOMPARE(w.toQString(), QString::fromUtf8("中"));
        Value copy;
        CopyValue(copy, a);
        ClearValue(a);
        // The copy keeps its text after the source is cleared.
        QVERIFY(a.isEmpty());
        QCOMPARE(copy.bytes(), std::string("x"));
        FreeCell(new Value(Value::fromText("cell")));
        Value target = Value::fromInt(1);
        Value ref = Value::makeRef(&target);
        // A reference reports its target's type and reads the target's current value, so the later
        // 2 shows through it.
        QCOMPARE(ref.type(), uint16_t(varInteger));
        target = Value::fromInt(2);
        QCOMPARE(ref.intValue(), 2);
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_parstype)
#include "tst_parstype.moc"
