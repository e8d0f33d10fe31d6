#include "betting/filter/ConditionPanel.h"
#include "betting/filter/conditionFile.h"
#include "betting/filter/conditionTable.h"
#include "betting/filter/conditionTextFields.h"
#include "betting/filter/conditionValues.h"
#include "core/SchemeRecords.h"
#include "platform/Gbk.h"
#include "platform/TypedText.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/TestMain.h"
#include "tests/support/longLists.h"

#include <QtTest>

namespace {

UserSchemes sampleSchemes()
{
    UserSchemes schemes;
    for (const char* name : {"A", "B"}) {
        ComAreaFilter area;
        area.Name = QString::fromLatin1(name);
        area.aCount = 3;
        for (int z = 0; z < 3; ++z) {
            area.aName[z] = area.Name + QString::number(z + 1);
            area.aNo[z] = QString::number(z + 1);
        }
        schemes.AreaSchemes.push_back(area);
        HLTFilter matrix;
        matrix.Name = QStringLiteral("M") + QString::fromLatin1(name);
        matrix.RowCount = 4;
        matrix.ColCount = 5;
        schemes.MatrixSchemes.push_back(matrix);
    }
    schemes.ExpressionNames = QStringList{"e1", "e2", "e3"};
    return schemes;
}

QByteArray fixture(const QString& name)
{
    QFile file(QStringLiteral(TAVRIN_TEST_DATA "/conditions/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray gbkLines(const QStringList& lines)
{
    return Gbk::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

QString trimmed(const QString& text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && text.at(e - 1).unicode() <= 0x20)
        --e;
    return text.mid(b, e - b);
}

// Every switch and sub-switch ticked, every edit holding a distinct text with blanks around it, every list
// and radio group on a choice other than its first.
ConditionState allOnState(const UserSchemes& schemes)
{
    ConditionState state = startUpConditionState();
    state["CB_Filter_Expression"].items = schemes.ExpressionNames;
    ConditionPanel panel(state, schemes);
    for (const SwitchSpec& s : conditionTable().switches)
        panel.setChecked(s.objectName, true);
    int n = 0;
    for (const ControlSpec& c : conditionTable().controls) {
        if (c.objectName.isEmpty())
            continue;
        switch (c.kind) {
        case ControlKind::Edit: {
            // A number of its own, as many digits as the box takes.
            int most = 1;
            for (int d = 0; d < c.maxLength; ++d)
                most *= 10;
            state.setText(c.objectName, QStringLiteral("  %1 ").arg(c.maxLength > 0 ? ++n % most : ++n));
            break;
        }
        case ControlKind::RadioGroup:
            state.select(c.objectName, 1);
            break;
        case ControlKind::EditableList:
            state.setText(c.objectName, QStringLiteral(" 4 "));
            state[c.objectName].index = -1;
            break;
        default:
            break;
        }
    }
    const auto choose = [&](const QString& list, const QString& text) {
        const int i = int(state.items(list).indexOf(text));
        QVERIFY2(i >= 0, qPrintable(list + " " + text));
        panel.itemChosen(list, i);
    };
    choose("CB_Filter_Expression", "e2");
    for (int k = 1; k <= 3; ++k) {
        choose(ConditionPanel::remainderCountDivisorList(k), "7");
        choose(ConditionPanel::remainderCountRemainderList(k), "5");
        choose(ConditionPanel::matrixSchemeList(k), "MB");
        choose(ConditionPanel::matrixColumnList(k), "2");
        choose(ConditionPanel::areaSchemeList(k), "B");
        choose(ConditionPanel::areaZoneList(k), "B2");
        choose(QStringLiteral("CB_Filter_minHLT%1").arg(k), "1");
        choose(QStringLiteral("CB_Filter_minComArea%1").arg(k), "2");
    }
    for (int p = 1; p <= 6; ++p) {
        choose(ConditionPanel::positionDivisorList(p), "9");
        choose(ConditionPanel::positionRemainderList(p), "8");
    }
    choose("CB_Filter_HLT_emptyH", "MB");
    choose("CB_Filter_HLT_emptyL", "MB");
    choose("CB_Filter_HLT_emptyH2", "5");
    choose("CB_ComArea", "5");
    choose("CB_ComArea2", "4");
    choose("CB_Comends", "7");
    choose("CB_DivRsum", "9");
    choose("CB_DivRYLSum", "10");
    choose("CB_MinSelfYL", "3");
    choose("CB_Cfilter1M", "10");
    choose("CB_Filter_Rmode", "9");
    choose("CB_Filter_Rmode2", "10");
    choose("CB_filter_Amode", "2");
    choose("CB_filter_maxComEnds", "6");
    state["RB_FIlter_Rmode1"].checked = false;
    state["RB_FIlter_Rmode2"].checked = true;
    state["RB_FIlter_Amode1"].checked = false;
    state["RB_FIlter_Amode2"].checked = true;
    return state;
}

struct Loaded
{
    ConditionState state;
    ConditionLoadResult result;
};

Loaded load(const QByteArray& bytes, ConditionState state = startUpConditionState(),
            const UserSchemes& schemes = sampleSchemes())
{
    ConditionPanel panel(state, schemes);
    const ConditionLoadResult result = LoadFilterConditions(bytes, panel);
    return {state, result};
}

// What a file loads, saved and loaded again, is the same state, and saves to the same bytes; a file that does
// not load stops with its message, and what it left is a state that saves and loads the same way.
void checkLoadSaveLoad(const QByteArray& bytes, bool loads)
{
    const Loaded first = load(bytes);
    QVERIFY2(first.result.ok == loads, qPrintable(first.result.error));
    if (!loads)
        QVERIFY(!first.result.error.isEmpty());
    const QByteArray saved = SaveFilterConditions(first.state);
    const Loaded second = load(saved);
    QVERIFY2(second.result.ok, qPrintable(second.result.error));
    // What the program saved of a state it holds with no word loads with none.
    if (first.result.unusable.isEmpty())
        QCOMPARE(second.result.unusable, QStringList());
    for (auto c = first.state.controls().cbegin(); c != first.state.controls().cend(); ++c) {
        const ControlState& again = second.state.at(c.key());
        QVERIFY2(again == c.value(), qPrintable(QStringLiteral("%1: \"%2\" %3 %4 -> \"%5\" %6 %7")
                                                    .arg(c.key(), c.value().text)
                                                    .arg(c.value().index)
                                                    .arg(c.value().checked)
                                                    .arg(again.text)
                                                    .arg(again.index)
                                                    .arg(again.checked)));
    }
    QVERIFY(second.state == first.state);
    QCOMPARE(SaveFilterConditions(second.state), saved);
}

// The section and key that write an editor's text.
struct KeyPlace
{
    const SectionSpec* section = nullptr;
    const KeySpec* key = nullptr;
};
KeyPlace keyOf(const QString& control)
{
    for (const SectionSpec& section : conditionTable().sections) {
        for (const KeySpec& key : section.keys) {
            if (key.control == control)
                return {&section, &key};
        }
    }
    return {};
}

// Ticks the switch of the editor's section, and the sub-switch its key is read under.
void tickFor(ConditionPanel& panel, const KeyPlace& place)
{
    panel.setChecked(place.section->switchName, true);
    for (const KeySpec& flag : place.section->keys) {
        if (!place.key->flagKey.isEmpty() && flag.key == place.key->flagKey)
            panel.setChecked(flag.control, true);
    }
}

// Sets the tabs as a user does, step by step: "+switch" and "-switch" tick and untick, "control=text" types a text,
// "list#i" chooses item i (-1: none, as a list starts that has no choice yet).
void applySteps(ConditionPanel& panel, const QStringList& steps)
{
    for (const QString& step : steps) {
        if (step.startsWith(u'+') || step.startsWith(u'-')) {
            panel.setChecked(step.mid(1), step.startsWith(u'+'));
        } else if (const qsizetype hash = step.indexOf(u'#'); hash > 0 && !step.contains(u'=')) {
            const int i = step.mid(hash + 1).toInt();
            if (i < 0)
                panel.state().select(step.left(hash), -1);
            else
                panel.itemChosen(step.left(hash), i);
        } else {
            const qsizetype equals = step.indexOf(u'=');
            panel.state().setText(step.left(equals), step.mid(equals + 1));
        }
    }
}

// The control of the flag a position's key is read under.
QString flagControl(const SectionSpec& section, const KeySpec& key)
{
    for (const KeySpec& flag : section.keys) {
        if (flag.key == key.flagKey)
            return flag.control;
    }
    return QString();
}

// The state is saved and loaded into the tabs as they start: the load names nothing, and gives the same value of
// every key it reads.
void checkSavedStateLoadsAsItWas(const ConditionState& state, const UserSchemes& schemes)
{
    const QByteArray saved = SaveFilterConditions(state);
    ConditionState fresh = startUpConditionState();
    fresh["CB_Filter_Expression"].items = schemes.ExpressionNames;
    const Loaded loaded = load(saved, fresh, schemes);
    QVERIFY2(loaded.result.ok, qPrintable(loaded.result.error));
    QVERIFY2(loaded.result.unusable.isEmpty(), qPrintable(loaded.result.unusable.join(u'\n')));
    for (const SectionSpec& section : conditionTable().sections) {
        if (!state.checked(section.switchName))
            continue;
        for (const KeySpec& key : section.keys) {
            // A position's keys under a flag that is off are not read: their controls keep what they held.
            if (!key.flagKey.isEmpty() && !state.checked(flagControl(section, key)))
                continue;
            const ControlState& want = state.at(key.control);
            const ControlState& got = loaded.state.at(key.control);
            const QString what = section.name + u'/' + key.key;
            switch (key.form) {
            case ValueForm::Text:
                QVERIFY2(got.text == want.text, qPrintable(what + u' ' + got.text));
                break;
            case ValueForm::Trimmed:
                QVERIFY2(got.text == trimmed(want.text), qPrintable(what + u' ' + got.text));
                break;
            case ValueForm::Index:
                QVERIFY2(got.index == want.index, qPrintable(what));
                break;
            default:
                QVERIFY2(got.checked == want.checked, qPrintable(what));
            }
        }
    }
}

// A number of up to the digits given, or nothing.
QString someDigits(QRandomGenerator& random, int most, const QString& digits = QStringLiteral("0123456789"))
{
    QString text;
    const int length = random.bounded(most + 1);
    for (int i = 0; i < length; ++i)
        text += digits.at(random.bounded(int(digits.size())));
    return text;
}

// A state of the tabs a user can make with the controls: switches ticked at random, every box holding what it
// takes as typed (a list of numbers, digits up to its length, a number of its range), every list on a choice of
// its items, made in the order of the tabs so that a choice refills the lists after it, or left without one
// where it starts so.
ConditionState randomUserState(QRandomGenerator& random, const UserSchemes& schemes)
{
    ConditionState state = startUpConditionState();
    state["CB_Filter_Expression"].items = schemes.ExpressionNames;
    ConditionPanel panel(state, schemes);
    for (const SwitchSpec& s : conditionTable().switches)
        panel.setChecked(s.objectName, random.bounded(3) != 0);
    for (const ControlSpec& c : conditionTable().controls) {
        if (c.objectName.isEmpty())
            continue;
        switch (c.kind) {
        case ControlKind::Edit:
        case ControlKind::EditableList:
            if (c.filter == KeyFilter::Count) {
                state.setText(c.objectName, someDigits(random, c.maxLength, QStringLiteral("0123456")));
            } else if (c.maxLength > 0) {
                state.setText(c.objectName, someDigits(random, c.maxLength));
            } else if (const std::optional<TypedText::NumberRange> range = conditionNumberRange(c)) {
                const qint64 v = range->least + qint64(random.bounded(quint64(range->most - range->least + 1)));
                state.setText(c.objectName, random.bounded(4) == 0 ? QString() : QString::number(v));
            } else {
                QStringList numbers;
                for (int n = random.bounded(6); n > 0; --n)
                    numbers << QString::number(random.bounded(40));
                state.setText(c.objectName, numbers.join(u' '));
            }
            break;
        case ControlKind::RadioGroup:
            state.select(c.objectName, random.bounded(2));
            break;
        case ControlKind::List: {
            const int count = int(state.items(c.objectName).size());
            if (count > 0 && (c.startIndex >= 0 || random.bounded(2) == 0))
                panel.itemChosen(c.objectName, random.bounded(count));
            break;
        }
        default:
            break;
        }
    }
    return state;
}

} // namespace

class tst_conditionFile : public QObject
{
    Q_OBJECT

private slots:
    void allOffIsTheFixedFile()
    {
        const QByteArray golden = fixture(QStringLiteral("allOff.txt"));
        QVERIFY(!golden.isEmpty());
        QCOMPARE(SaveFilterConditions(startUpConditionState()), golden);
        // what the controls hold under a switch that is off is not written
        const ConditionState on = allOnState(sampleSchemes());
        ConditionState off = on;
        for (const SwitchSpec& s : conditionTable().switches) {
            if (s.section > 0)
                off[s.objectName].checked = false;
        }
        QCOMPARE(SaveFilterConditions(off), golden);
    }

    void allOffLoadUnticksAndKeepsEditors()
    {
        const ConditionState on = allOnState(sampleSchemes());
        const Loaded loaded = load(fixture(QStringLiteral("allOff.txt")), on);
        QVERIFY(loaded.result.ok);
        // The switches of the sections go off; the sub-switches of masters and positions stay ticked.
        for (const SwitchSpec& s : conditionTable().switches) {
            QVERIFY2(on.checked(s.objectName), qPrintable(s.objectName));
            QVERIFY2(loaded.state.checked(s.objectName) == (s.section == 0), qPrintable(s.objectName));
        }
        for (const ControlSpec& c : conditionTable().controls) {
            if (c.kind == ControlKind::Edit || c.kind == ControlKind::List || c.kind == ControlKind::RadioGroup) {
                QCOMPARE(loaded.state.text(c.objectName), on.text(c.objectName));
                QCOMPARE(loaded.state.index(c.objectName), on.index(c.objectName));
            }
        }
    }

    void allOnRoundTrip()
    {
        const UserSchemes schemes = sampleSchemes();
        const ConditionState on = allOnState(schemes);
        const QByteArray bytes = SaveFilterConditions(on);
        QVERIFY(bytes.endsWith("\r\n"));
        QVERIFY(!bytes.contains("\n\r\n") && bytes.count('\n') == bytes.count("\r\n"));

        ConditionState fresh = startUpConditionState();
        fresh["CB_Filter_Expression"].items = schemes.ExpressionNames;
        const Loaded loaded = load(bytes, fresh, schemes);
        QVERIFY2(loaded.result.ok, qPrintable(loaded.result.error));
        for (const SwitchSpec& s : conditionTable().switches)
            QVERIFY2(loaded.state.checked(s.objectName), qPrintable(s.objectName));
        for (const SectionSpec& section : conditionTable().sections) {
            for (const KeySpec& key : section.keys) {
                const QString what = section.name + QLatin1Char('/') + key.key;
                const ControlState& want = on.at(key.control);
                const ControlState& got = loaded.state.at(key.control);
                switch (key.form) {
                case ValueForm::Text:
                case ValueForm::Trimmed:
                    QVERIFY2(got.text == trimmed(want.text), qPrintable(what + ": " + got.text));
                    break;
                case ValueForm::Index:
                    QVERIFY2(got.index == want.index, qPrintable(what));
                    break;
                default:
                    QVERIFY2(got.checked == want.checked, qPrintable(what));
                }
            }
        }
        for (const char* name : {"RB_FIlter_Rmode1", "RB_FIlter_Rmode2", "RB_FIlter_Rmode12", "RB_FIlter_Rmode22",
                                 "RB_FIlter_Amode1", "RB_FIlter_Amode2"})
            QCOMPARE(loaded.state.checked(name), on.checked(name));
        // the lists that depend on another choice hold what they held, and the captions say so
        for (const char* name :
             {"CB_CDivR1", "CB_CDivR3", "cb_R5F_DivR", "CB_ComArea2", "CB_Filter_HLT2_H", "CB_Filter_HLT2_L",
              "CB_Filter_ComArea3_Area", "LB_CDiv1", "LB_CDiv3", "LB_Comends", "LB_divRsum2", "LB_DivRylSum2"})
            QCOMPARE(loaded.state.at(name), on.at(name));
        QCOMPARE(loaded.state.text("LB_CDiv2"), QStringLiteral("≤除7余5号个数≤"));
        // written again, it is the first file with every value trimmed
        QStringList expected = Gbk::splitLines(Gbk::decode(bytes));
        for (QString& line : expected) {
            const qsizetype equals = line.indexOf(u'=');
            if (equals > 0)
                line = line.left(equals + 1) + line.mid(equals + 1).trimmed();
        }
        QCOMPARE(Gbk::splitLines(Gbk::decode(SaveFilterConditions(loaded.state))), expected);
    }

    // What a file loads, saved and loaded again, is the same state: the file a load accepts is always one
    // that the save of its state writes again. A count outside the zone list stops the load at once.
    void loadSaveLoad_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("loads");
        const QString on = QStringLiteral("启用=Yes");
        QTest::newRow("zone sum without a count") << QStringList{"[区间和值]", on, "区数=", "最小=3"} << false;
        QTest::newRow("zone sum count off the list") << QStringList{"[区间和值]", on, "区数=1"} << false;
        QTest::newRow("zone omission sum count text") << QStringList{"[区间遗漏和]", on, "区数=abc"} << false;
        QTest::newRow("zone omission sum count 11") << QStringList{"[区间遗漏和]", on, "区数=11", "最大=4"} << true;
        QTest::newRow("zones count 12") << QStringList{"[自定义区间]", on, "区数=12"} << false;
        QTest::newRow("zone sum default count") << QStringList{"[区间和值]", on, "最大=9"} << true;
        QTest::newRow("doubled quotes") << QStringList{"[红球和值]", on, "最小=\"\"70\"\"", "最大=''80''"} << true;
        QTest::newRow("quotes inside quotes") << QStringList{"[包含号码]", on, "号码一=\"'1 2'\""} << true;
        QTest::newRow("blanks in quotes") << QStringList{"[AC值]", on, "最小=\" 5\"", "最大=\"\t6 \""} << true;
        QTest::newRow("quotes inside blanks") << QStringList{"[AC值]", on, "最小=\" \"5\" \"", "最大=' ''6'' '"} << true;
        QTest::newRow("control characters") << QStringList{"[表达式过滤]", on, "最小=\"\x01 1\"", "最大=\x02"} << true;
        QTest::newRow("one quote") << QStringList{"[AC值]", on, "最小=\"", "最大=x\""} << true;
        QTest::newRow("unknown expression") << QStringList{"[表达式过滤]", on, "表达式=\"zz\"", "最小=' 1'"} << true;
        QTest::newRow("long value") << QStringList{"[红球和值]", on, "最小=" + QString(3000, u'中')} << true;
        QTest::newRow("divisor index text") << QStringList{"[余数和值]", on, "除数=x"} << false;
    }

    void loadSaveLoad()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, loads);
        checkLoadSaveLoad(gbkLines(lines), loads);
    }

    // The same over whole files: hand-edited ones with every line end, repeated and odd sections, control
    // characters, long values, zone counts set by several sections.
    void corpusLoadSaveLoad_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("loads");
        const QDir corpus(QStringLiteral(TAVRIN_TEST_DATA "/conditions/corpus"));
        const QStringList names = corpus.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
        QVERIFY(names.size() >= 5);
        for (const QString& name : names)
            QTest::newRow(qPrintable(name)) << name << !name.startsWith(QLatin1String("stops"));
        QTest::newRow("allOff.txt") << QStringLiteral("../allOff.txt") << true;
        QTest::newRow("listOnLines.txt") << QStringLiteral("../listOnLines.txt") << true;
    }

    void corpusLoadSaveLoad()
    {
        QFETCH(QString, name);
        QFETCH(bool, loads);
        const QByteArray bytes = fixture(QStringLiteral("corpus/") + name);
        QVERIFY(!bytes.isEmpty());
        checkLoadSaveLoad(bytes, loads);
    }

    // A file an earlier version wrote with the list of 余数模式 on three lines (a column pasted into the editor,
    // CRLF after each line): 载入条件 reads the list whole and says so on the status line, and a save writes it on
    // one line: the file as the save writes it, which loads to the same state, names nothing and saves to the
    // same bytes.
    void listOnSeveralLinesIsReadWhole()
    {
        const QByteArray old = fixture(QStringLiteral("listOnLines.txt"));
        const QByteArray lines = Gbk::encode(QStringLiteral("\r\n模式=110222\r\n222222\r\n000101\r\n"));
        QVERIFY(old.contains(lines));
        const Loaded loaded = load(old);
        QVERIFY(loaded.result.ok);
        QVERIFY(loaded.state.checked("ck_Filter_Rmode2"));
        QCOMPARE(loaded.state.text("ED_Filter_Rmode2"), QStringLiteral("110222 222222 000101"));
        QCOMPARE(loaded.result.joined, QStringList{QStringLiteral("“自定义三”页“除…列表中的模式”框")});

        QByteArray mended = old;
        mended.replace(lines, Gbk::encode(QStringLiteral("\r\n模式=110222 222222 000101\r\n")));
        const QByteArray saved = SaveFilterConditions(loaded.state);
        QCOMPARE(saved, mended);
        const Loaded again = load(saved);
        QVERIFY(again.result.ok);
        QVERIFY(again.result.joined.isEmpty());
        QVERIFY(again.state == loaded.state);
        QCOMPARE(SaveFilterConditions(again.state), saved);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.txt"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
        }
        FakeDialogService dialogs;
        const UserSchemes schemes = sampleSchemes();
        ConditionState state = startUpConditionState();
        ConditionPanel panel(state, schemes, &dialogs);
        QStringList statuses;
        dialogs.enqueueOpenFileName(path);
        loadFilterCommand(dialogs, nullptr, panel, [&](const QString& text) { statuses << text; });
        QVERIFY(dialogs.messages().isEmpty());
        QCOMPARE(statuses,
                 (QStringList{ConditionTexts::Loading,
                              ConditionTexts::Loaded +
                                  QStringLiteral(" “自定义三”页“除…列表中的模式”框在文件中写成了多行，已整个读入")}));
        QVERIFY(state == loaded.state);
    }

    // Which lines go on with a list: those that hold only its items and separators, up to the next key or
    // section line; blank lines are passed over, and every other line is passed over and named with its number,
    // and the list is then not said to be read whole. The list's lines are joined by one blank, each without the
    // blanks around it.
    void linesThatContinueAValue_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("list"); // of 余数模式
        QTest::addColumn<QStringList>("joined");
        QTest::addColumn<QStringList>("passed");
        const QStringList head{"[余数模式]", "启用=Yes", "方法=2", "除数=3"};
        const QString field = QStringLiteral("“自定义三”页“除…列表中的模式”框");
        const QStringList remainders{field};
        const auto passed = [&](std::initializer_list<std::pair<int, const char*>> lines) {
            QStringList named;
            for (const auto& [line, text] : lines)
                named << ConditionTexts::PassedLine.arg(line).arg(field, QString::fromUtf8(text));
            return named;
        };
        QTest::newRow("comment line between")
            << gbkLines(head + QStringList{"模式=110222", "; 222222", "000101"}) << "110222 000101" << QStringList()
            << passed({{6, "; 222222"}});
        QTest::newRow("a note between")
            << gbkLines(head + QStringList{"模式=110222", "# note: v2 2024-05-01", "000101"}) << "110222 000101"
            << QStringList() << passed({{6, "# note: v2 2024-05-01"}});
        QTest::newRow("notes after the list")
            << gbkLines(head + QStringList{"模式=110222", "# note: v2 2024-05-01", "备注：第3版", "[not a section 888",
                                           "garbage 123", "", "xyz 456"})
            << "110222" << QStringList()
            << passed({{6, "# note: v2 2024-05-01"},
                       {7, "备注：第3版"},
                       {8, "[not a section 888"},
                       {9, "garbage 123"},
                       {11, "xyz 456"}});
        QTest::newRow("a blank line does not end the list")
            << gbkLines(head + QStringList{"模式=110222", "", "000101"}) << "110222 000101" << remainders
            << QStringList();
        QTest::newRow("nor blanks and tabs")
            << gbkLines(head + QStringList{"模式=110222", " \t", "000101"}) << "110222 000101" << remainders
            << QStringList();
        QTest::newRow("blanks around the lines")
            << gbkLines(head + QStringList{"模式= 110222\t", "  000101  "}) << "110222 000101" << remainders
            << QStringList();
        QTest::newRow("after the file's last key")
            << Gbk::encode((head + QStringList{"模式=110222", "000101"}).join(QStringLiteral("\r\n")))
            << "110222 000101" << remainders << QStringList();
        // A line of numbers below a value that is no list is named under its field; one right below a section,
        // under no value, is not.
        QTest::newRow("section right after")
            << gbkLines(QStringList{"[红球和值]", "启用=Yes", "最小=80", "90", "[余数模式]", "启用=Yes", "模式=110222",
                                    "[区间模式]", "000101"})
            << "110222" << QStringList()
            << QStringList{ConditionTexts::PassedLine.arg(4).arg(QStringLiteral("“基本过滤”页“红球和值”左框"),
                                                                 QStringLiteral("90"))};
        // A repeated key ends the list; it and the line below it stay under the list.
        QTest::newRow("key right after") << gbkLines(head + QStringList{"模式=110222", "模式=000101", "222222"})
                                         << "110222" << QStringList() << passed({{6, "模式=000101"}, {7, "222222"}});
        QTest::newRow("section that is off")
            << gbkLines({"[余数模式]", "启用=No", "模式=110222", "000101"}) << "" << QStringList() << QStringList();
        QTest::newRow("a note under a section that is off")
            << gbkLines({"[余数模式]", "启用=No", "模式=110222", "# 000101"}) << "" << QStringList() << QStringList();
    }

    // A line below a key that holds no list is passed over, whatever it holds: a note under 启用=Yes, even one that
    // looks empty, leaves the condition on, and a save writes it on.
    void noteUnderAKeyOfNoList_data()
    {
        QTest::addColumn<QString>("note");
        QTest::newRow("a note") << QStringLiteral("# 2024-05-01");
        QTest::newRow("an ideographic blank") << QStringLiteral("\u3000");
        QTest::newRow("digits") << QStringLiteral("3");
    }
    void noteUnderAKeyOfNoList()
    {
        QFETCH(QString, note);
        const QByteArray bytes = gbkLines({"[余数模式]", "启用=Yes", note, "方法=2", note, "除数=3", "模式=110222"});
        const Loaded loaded = load(bytes);
        QVERIFY2(loaded.result.ok, qPrintable(loaded.result.error));
        QVERIFY(loaded.result.joined.isEmpty());
        QVERIFY(loaded.state.checked("ck_Filter_Rmode2"));
        QCOMPARE(loaded.state.text("ED_Filter_Rmode2"), QStringLiteral("110222"));
        QVERIFY(SaveFilterConditions(loaded.state).contains(Gbk::encode(QStringLiteral("[余数模式]\r\n启用=Yes\r\n"))));
    }

    // The keys whose lines a load joins: the 27 of the editors that take a list, and no other.
    void theListsAreTheEditorsThatTakeAList()
    {
        int lists = 0;
        for (const SectionSpec& section : conditionTable().sections) {
            for (const KeySpec& key : section.keys)
                lists += conditionFileLists()(ProfileLookup::folded(section.name), ProfileLookup::folded(key.key));
        }
        QCOMPARE(lists, 27);
        QVERIFY(conditionFileLists()(QStringLiteral("余数模式"), QStringLiteral("模式")));
        for (const char* key : {"启用", "方法", "除数"})
            QVERIFY(!conditionFileLists()(QStringLiteral("余数模式"), QString::fromUtf8(key)));
        QVERIFY(!conditionFileLists()(QStringLiteral("红球和值"), QStringLiteral("最小")));
    }

    void linesThatContinueAValue()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, list);
        QFETCH(QStringList, joined);
        QFETCH(QStringList, passed);
        const Loaded loaded = load(bytes);
        QVERIFY2(loaded.result.ok, qPrintable(loaded.result.error));
        QCOMPARE(loaded.state.text("ED_Filter_Rmode2"), list);
        QCOMPARE(loaded.result.joined, joined);
        QCOMPARE(loaded.result.passedOver.named, passed);
    }

    void valueKinds_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        const QString on = QStringLiteral("启用=Yes");
        QTest::newRow("Yes flag") << QStringList{"[号码互斥]", on, "条件二=Yes", "号码三=5"} << "ck_ComMutex2"
                                  << "checked"
                                  << "1";
        QTest::newRow("Yes flag other") << QStringList{"[号码互斥]", on, "条件二=Yes"} << "ck_ComMutex1"
                                        << "checked"
                                        << "0";
        QTest::newRow("editor under a No flag")
            << QStringList{"[号码互斥]", on, "条件一=No", "号码一=7"} << "ED_ComMutex1_1"
            << "text"
            << "7";
        QTest::newRow("missing editor key empties it") << QStringList{"[AC值]", on} << "ED_MaxAC"
                                                       << "text"
                                                       << "";
        QTest::newRow("one flag") << QStringList{"[表达式过滤]", on, "过滤介于=1"} << "ck_filter_Expression_between"
                                  << "checked"
                                  << "1";
        QTest::newRow("one flag not 1") << QStringList{"[表达式过滤]", on, "过滤列表=Yes"}
                                        << "ck_filter_Expression_inList"
                                        << "checked"
                                        << "0";
        QTest::newRow("group by 1") << QStringList{"[表达式过滤]", on, "奇偶=1"} << "RG_Filter_Expression_OE"
                                    << "index"
                                    << "1";
        QTest::newRow("group by 1 other") << QStringList{"[表达式过滤]", on, "质合=2"} << "RG_Filter_Expression_Prime"
                                          << "index"
                                          << "0";
        QTest::newRow("expression max default") << QStringList{"[表达式过滤]", on} << "ed_filter_maxExpression"
                                                << "text"
                                                << "10000";
        QTest::newRow("expression min default") << QStringList{"[表达式过滤]", on} << "ed_filter_minExpression"
                                                << "text"
                                                << "0";
        QTest::newRow("unknown expression") << QStringList{"[表达式过滤]", on, "表达式=zz"} << "CB_Filter_Expression"
                                            << "index"
                                            << "-1";
        QTest::newRow("method 2") << QStringList{"[余数比]", on, "方法=2"} << "RB_FIlter_Rmode2"
                                  << "checked"
                                  << "1";
        QTest::newRow("method 0x2") << QStringList{"[余数模式]", on, "方法=0x2"} << "RB_FIlter_Rmode22"
                                    << "checked"
                                    << "1";
        QTest::newRow("method 0x1") << QStringList{"[区间模式]", on, "方法=0x1"} << "RB_FIlter_Amode1"
                                    << "checked"
                                    << "1";
        QTest::newRow("method text") << QStringList{"[区间模式]", on, "方法=abc"} << "RB_FIlter_Amode2"
                                     << "checked"
                                     << "0";
        QTest::newRow("divisor default 3") << QStringList{"[余数比]", on} << "CB_Filter_Rmode"
                                           << "text"
                                           << "3";
        QTest::newRow("index key") << QStringList{"[余数二]", on, "除数=3", "余数=4"} << "CB_CDivR2"
                                   << "text"
                                   << "4";
        QTest::newRow("index key caption") << QStringList{"[余数二]", on, "除数=3", "余数=4"} << "LB_CDiv2"
                                           << "text"
                                           << "≤除5余4号个数≤";
        QTest::newRow("remainder default") << QStringList{"[余数三]", on, "除数=3"} << "CB_CDivR3"
                                           << "text"
                                           << "2";
        QTest::newRow("remainder sum default") << QStringList{"[余数和值]", on} << "CB_DivRsum"
                                               << "text"
                                               << "8";
        QTest::newRow("remainder sum caption") << QStringList{"[余数和值]", on} << "LB_divRsum2"
                                               << "text"
                                               << "≤除8余数和值≤";
        QTest::newRow("remainder sum index out of list") << QStringList{"[余数遗漏和]", on, "除数=10"} << "CB_DivRYLSum"
                                                         << "index"
                                                         << "-1";
        QTest::newRow("tail caption") << QStringList{"[自定义尾数]", on, "尾数=6"} << "LB_Comends"
                                      << "text"
                                      << "≤尾数6个数≤";
        QTest::newRow("item by text") << QStringList{"[多期重号]", on, "期数=7"} << "CB_Cfilter1M"
                                      << "text"
                                      << "7";
        QTest::newRow("item not found") << QStringList{"[多期重号]", on, "期数=70"} << "CB_Cfilter1M"
                                        << "index"
                                        << "-1";
        QTest::newRow("self omission min default") << QStringList{"[自定遗漏值]", on} << "CB_MinSelfYL"
                                                   << "text"
                                                   << "0";
        QTest::newRow("zones default") << QStringList{"[自定义区间]", on} << "CB_ComArea2"
                                       << "items"
                                       << "1 2 3 4 5 6 7 8";
        // The zones follow a count set by another section, keeping the chosen zone where they still hold it.
        QTest::newRow("zone sum zones") << QStringList{"[区间和值]", on, "区数=4"} << "CB_ComArea2"
                                        << "items"
                                        << "1 2 3 4";
        QTest::newRow("zone kept") << QStringList{"[自定义区间]", on, "区间=3", "[区间遗漏和]", on, "区数=5"}
                                   << "CB_ComArea2"
                                   << "text"
                                   << "3";
        QTest::newRow("zone beyond the count")
            << QStringList{"[自定义区间]", on, "区间=7", "[区间和值]", on, "区数=4"} << "CB_ComArea2"
            << "text"
            << "1";
        QTest::newRow("position group by 0")
            << QStringList{"[红球一]", on, "使用质数过滤=Yes", "质数过滤=0"} << "RadioG_R1F_prime"
            << "index"
            << "0";
        QTest::newRow("position group not 0")
            << QStringList{"[红球一]", on, "使用奇偶过滤=Yes", "奇数过滤=x"} << "RadioG_R1F_OE"
            << "index"
            << "1";
        QTest::newRow("position divisor")
            << QStringList{"[红球四]", on, "使用余数过滤=Yes", "除数=4", "余数=3"} << "cb_R4F_DivR"
            << "items"
            << "0 1 2 3";
        QTest::newRow("position flag No keeps editors")
            << QStringList{"[红球二]", on, "使用遗漏过滤=No", "最小遗漏=9"} << "ED_R2F_minYL"
            << "text"
            << "kept";
        QTest::newRow("position flag No unticks") << QStringList{"[红球二]", on, "使用遗漏过滤=No"} << "ck_R2F_YL"
                                                  << "checked"
                                                  << "0";
        QTest::newRow("yes in lower case is off") << QStringList{"[红球和值]", "启用=yes"} << "ck_Sum"
                                                  << "checked"
                                                  << "0";
        QTest::newRow("YES is off") << QStringList{"[红球和值]", "启用=YES"} << "ck_Sum"
                                    << "checked"
                                    << "0";
        QTest::newRow("blanks around Yes") << QStringList{"[红球和值]", " 启用 =  Yes  "} << "ck_Sum"
                                           << "checked"
                                           << "1";
        QTest::newRow("quoted Yes") << QStringList{"[红球和值]", "启用=\"Yes\""} << "ck_Sum"
                                    << "checked"
                                    << "1";
        QTest::newRow("names without ASCII case") << QStringList{"[ac值]", on, "最小=4"} << "ED_MinAC"
                                                  << "text"
                                                  << "4";
        QTest::newRow("first occurrence")
            << QStringList{"[AC值]", on, "最小=4", "最小=5", "[AC值]", "最大=9"} << "ED_MaxAC"
            << "text"
            << "";
    }

    void valueKinds()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, control);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        ConditionState state = startUpConditionState();
        state.setText("ED_R2F_minYL", "kept");
        state.setText("ED_MaxAC", "old");
        const Loaded loaded = load(gbkLines(lines), state);
        QVERIFY2(loaded.result.ok, qPrintable(loaded.result.error));
        const ControlState& c = loaded.state.at(control);
        if (field == QLatin1String("checked"))
            QCOMPARE(c.checked, expected == QLatin1String("1"));
        else if (field == QLatin1String("index"))
            QCOMPARE(c.index, expected.toInt());
        else if (field == QLatin1String("items"))
            QCOMPARE(c.items.join(u' '), expected);
        else
            QCOMPARE(c.text, expected);
    }

    // Every value the load cannot use is named with its field as the tab shows it and what the key takes, whatever
    // control it feeds; the load goes on over it as the file's rules say, and ends only at a divisor or zone count
    // it cannot use. A missing key takes its default and is not named.
    // What the user can set in the tabs is saved and loaded back as it was with no word: a formula switch with
    // no formula chosen, a bound under 介于 left unticked, a tolerance at its most or emptied, a list with
    // nothing chosen yet.
    void ownStatesLoadWithoutAWord_data()
    {
        QTest::addColumn<QStringList>("steps");
        const QString formula = QStringLiteral("+ck_Filter_Expression");
        QTest::newRow("formula switch, no formula chosen") << QStringList{formula};
        QTest::newRow("formula switch, a formula chosen and then none")
            << QStringList{formula, "CB_Filter_Expression#1", "CB_Filter_Expression#-1"};
        QTest::newRow("formula of a later tab, no formula chosen, its sub-switches ticked")
            << QStringList{formula, "+ck_filter_Expression_OE", "+ck_filter_Expression_inList",
                           "ed_filter_ExpressionList=1 2"};
        QTest::newRow("the ends of the range under 介于 unticked")
            << QStringList{formula, "CB_Filter_Expression#0", "ed_filter_minExpression=2147483647",
                           "ed_filter_maxExpression=-2147483648"};
        QTest::newRow("text under 介于 unticked")
            << QStringList{formula, "ed_filter_minExpression=abc", "ed_filter_maxExpression=1e3"};
        QTest::newRow("介于 ticked at the ends of its range")
            << QStringList{formula, "CB_Filter_Expression#2", "+ck_filter_Expression_between",
                           "ed_filter_minExpression=-2147483648", "ed_filter_maxExpression=2147483647"};
        QTest::newRow("tolerance at its most")
            << QStringList{"+ck_Filter_CanError", "ed_filter_Canerror=2147483647", "ed_filter_Canerror2=2147483647"};
        QTest::newRow("tolerance ticked, its boxes empty")
            << QStringList{"+ck_Filter_CanError", "ed_filter_Canerror=", "ed_filter_Canerror2="};
        QTest::newRow("number mutex with text under its condition unticked")
            << QStringList{"+ck_ComMutex", "-ck_ComMutex2", "ED_ComMutex2_1=", "ED_ComMutex2_2=7"};
        QTest::newRow("schemes switched on as they come")
            << QStringList{"+ck_Filter_ComArea1", "+ck_Filter_HLT2", "+ck_Filter_HLT_emptyH", "+ck_filter_ComEnds"};
        QTest::newRow("chosen omission typed") << QStringList{"+ck_selfYL", "CB_SelfYL=2147483647"};
    }

    void ownStatesLoadWithoutAWord()
    {
        QFETCH(QStringList, steps);
        const UserSchemes schemes = sampleSchemes();
        ConditionState state = startUpConditionState();
        state["CB_Filter_Expression"].items = schemes.ExpressionNames;
        ConditionPanel panel(state, schemes);
        applySteps(panel, steps);
        checkSavedStateLoadsAsItWas(state, schemes);
    }

    // The same over states made at random with the controls, a fixed seed so that a failure comes again.
    void randomUserStatesLoadWithoutAWord()
    {
        const UserSchemes schemes = sampleSchemes();
        QRandomGenerator random(20261216);
        for (int round = 0; round < 60; ++round) {
            const ConditionState state = randomUserState(random, schemes);
            checkSavedStateLoadsAsItWas(state, schemes);
            if (QTest::currentTestFailed()) {
                qWarning("round %d", round);
                return;
            }
        }
    }

    void unusableValuesAreNamed_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("named");
        const QString on = QStringLiteral("启用=Yes");
        const QString positions = QStringLiteral("应为所选项在该框中的位置：0至9（0为“2”，9为“11”）");
        const QString pattern =
            QStringLiteral("[余数模式]除数=x：“自定义三”页“除□余数…列表中的模式”框应为2至10中的一个数");
        const QString bound = QStringLiteral("[红球和值]最小=1x：“基本过滤”页“红球和值”左框应为整数");
        QTest::newRow("box by text") << QStringList{"[余数模式]", on, "除数=x"} << true << QStringList{pattern};
        // Nothing is what the save writes for a list with nothing chosen, which the load leaves so.
        QTest::newRow("box by text, empty") << QStringList{"[余数模式]", on, "除数="} << true << QStringList();
        QTest::newRow("box by position, none") << QStringList{"[余数和值]", on, "除数=-1"} << true << QStringList();
        QTest::newRow("box by position, outside")
            << QStringList{"[余数和值]", on, "除数=12"} << true
            << QStringList{QStringLiteral("[余数和值]除数=12：“自定义二”页“除□余数和值”框") + positions};
        QTest::newRow("box by position, inside") << QStringList{"[余数和值]", on, "除数=3"} << true << QStringList();
        QTest::newRow("edit holding an integer")
            << QStringList{"[红球和值]", on, "最小=1x", "最大= 90 "} << true << QStringList{bound};
        QTest::newRow("expression bound")
            << QStringList{"[表达式过滤]", on, "过滤介于=1", "最大=1e3"} << true
            << QStringList{
                   QStringLiteral("[表达式过滤]最大=1e3：“自定义一”页“自定义表达式过滤(结果为整数)…介于”右框应为整数")};
        // Under a sub-switch that is off the run does not read the box: it keeps its text. A number past the box's
        // range is no text the box holds, whatever the switch: it is not loaded, named in the words typing gives it.
        const QString least = QStringLiteral("“自定义一”页“自定义表达式过滤(结果为整数)…介于”左框");
        QTest::newRow("expression bound, 介于 off")
            << QStringList{"[表达式过滤]", on, "过滤介于=0", "最小=1234567890123456", "最大=1e3"} << true
            << QStringList{QStringLiteral("[表达式过滤]最小=1234567890123456：") + least +
                           QStringLiteral("应为-2147483648至2147483647的整数，不能输入成“1234567890123456”")};
        QTest::newRow("expression bound past 32 bits")
            << QStringList{"[表达式过滤]", on, "过滤介于=1", "最小=2147483648"} << true
            << QStringList{QStringLiteral("[表达式过滤]最小=2147483648：") + least +
                           QStringLiteral("应为-2147483648至2147483647的整数，不能输入成“2147483648”")};
        QTest::newRow("list editor takes any text")
            << QStringList{"[余数模式]", on, "模式=a b"} << true << QStringList();
        QTest::newRow("switch") << QStringList{"[红球和值]", "启用=yes", "最小=1x"} << true
                                << QStringList{
                                       QStringLiteral("[红球和值]启用=yes：“基本过滤”页“红球和值”复选框应为Yes或No")};
        QTest::newRow("check by Yes") << QStringList{"[红球二]", on, "使用质数过滤=yes"} << true
                                      << QStringList{QStringLiteral(
                                             "[红球二]使用质数过滤=yes：“红球1-3”页“红球2…质数”复选框应为Yes或No")};
        QTest::newRow("radio by 0")
            << QStringList{"[红球二]", on, "使用质数过滤=Yes", "质数过滤=2"} << true
            << QStringList{QStringLiteral("[红球二]质数过滤=2：“红球1-3”页“红球2…质数”单选框应为0（质数）或1（合数）")};
        QTest::newRow("check by 1 and radio by 1")
            << QStringList{"[表达式过滤]", on, "过滤奇偶=Yes", "奇偶=x"} << true
            << QStringList{
                   QStringLiteral(
                       "[表达式过滤]过滤奇偶=Yes：“自定义一”页“自定义表达式过滤(结果为整数)…奇偶”复选框应为1或0"),
                   QStringLiteral("[表达式过滤]奇偶=x：“自定义一”页“自定义表达式过滤(结果为整数)"
                                  "…奇偶”单选框应为0（奇）或1（偶）")};
        QTest::newRow("method")
            << QStringList{"[余数比]", on, "方法=3"} << true
            << QStringList{QStringLiteral(
                   "[余数比]方法=3：“自定义三”页“除…余数…列表中余数比”的“排除”“保留”单选框应为1（排除）或2（保留）")};
        // A tolerant run refuses a bound left empty, where other bounds take their defaults. Empty is what the save
        // writes of a box the user emptied, which the run names, and blanks of either width around a number are none
        // of it, so that blanks alone are an empty bound; between figures they are no number a box of digits holds.
        const QString tolerance = QStringLiteral("“自定义一”页“允许错误条件数(不含表达式)”");
        QTest::newRow("tolerance bounds empty or blank")
            << QStringList{"[允许错误]", on, "最少=", "最多=　"} << true << QStringList();
        QTest::newRow("tolerance bound with a blank inside")
            << QStringList{"[允许错误]", on, "最少=1", "最多=1　2"} << true
            << QStringList{QStringLiteral("[允许错误]最多=1　2：") + tolerance + QStringLiteral("右框应为整数")};
        QTest::newRow("tolerance bound of 40 digits")
            << QStringList{"[允许错误]", on, "最少=0", "最多=" + QString(40, u'9')} << true
            << QStringList{QStringLiteral("[允许错误]最多=") + QString(40, u'9') + QStringLiteral("：") + tolerance +
                           QStringLiteral("右框应为0至2147483647的整数，不能输入成“") + QString(40, u'9') + u'”'};
        QTest::newRow("tolerance off, bound empty")
            << QStringList{"[允许错误]", "启用=No", "最少=", "最多=2"} << true << QStringList();
        QTest::newRow("range bound empty")
            << QStringList{"[红球和值]", on, "最小=", "最大=90"} << true << QStringList();
        // The scheme box stands before the word 方案 on its line, the zone box after it.
        QTest::newRow("zone box")
            << QStringList{"[自定义分析一]", on, "方案=B", "区间=Z"} << true
            << QStringList{QStringLiteral(
                   "[自定义分析一]区间=Z：“增强过滤”页“自定义区间过滤一…方案□的区间”框应为以下一项：B1、B2、B3")};
        QTest::newRow("scheme box")
            << QStringList{"[自定义分析三]", on, "方案=Q", "区间=Z"} << true
            << QStringList{
                   QStringLiteral("[自定义分析三]方案=Q：“增强过滤”页“自定义区间过滤三□方案…”框应为以下一项：A、B"),
                   QStringLiteral("[自定义分析三]区间=Z：“增强过滤”页“自定义区间过滤三…方案□的区间”框"
                                  "应为该框中的一项，而该框中现在没有可选的项")};
        QTest::newRow("several, in the order loaded")
            << QStringList{"[余数模式]", on, "除数=x", "[红球和值]", on, "最小=1x"} << true
            << QStringList{bound, pattern};
        QTest::newRow("the one that ends the load comes last")
            << QStringList{"[余数一]", on, "除数=x", "[红球和值]", on, "最小=1x"} << false
            << QStringList{bound, QStringLiteral("[余数一]除数=x：“自定义二”页第1个“包含除□余…数”框") + positions};
    }

    void unusableValuesAreNamed()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, ok);
        QFETCH(QStringList, named);
        const Loaded loaded = load(gbkLines(lines));
        QCOMPARE(loaded.result.ok, ok);
        QCOMPARE(loaded.result.unusable, named);
        QCOMPARE(loaded.result.error, ok ? QString() : unusableValuesText(named));
    }

    void badDivisorStopsTheLoad_data()
    {
        QTest::addColumn<QString>("divisor");
        QTest::newRow("not an integer") << "abc";
        QTest::newRow("outside the list") << "12";
    }

    void badDivisorStopsTheLoad()
    {
        QFETCH(QString, divisor);
        const UserSchemes schemes = sampleSchemes();
        QString text = Gbk::decode(SaveFilterConditions(allOnState(schemes)));
        const qsizetype at = text.indexOf(QStringLiteral("[余数一]\r\n启用=Yes\r\n除数="));
        QVERIFY(at >= 0);
        const qsizetype valueAt = text.indexOf(u'=', text.indexOf(QStringLiteral("除数="), at)) + 1;
        text.replace(valueAt, 1, divisor);
        const Loaded loaded = load(Gbk::encode(text));
        QVERIFY(!loaded.result.ok);
        QVERIFY(loaded.result.error.contains(divisor));
        QVERIFY(loaded.state.checked("ck_Cdiv1"));
        // 87, 43, 38, 17-23, 16, 1, 63-64, 27, 26, 25, 2-15 came first
        for (const char* name : {"ck_Filter_CanError", "ck_selfYL", "ck_sum16", "ck_OpenEnds", "ck_NPends",
                                 "ck_Constants", "ck_ComMutex", "ck_ComMutex3", "ck_DivRSum", "CK_DivRYLSUM",
                                 "ck_ListMutex", "ck_zfSum", "ck_maxLike", "ck_Sum", "ck_likeEnd2"})
            QVERIFY2(loaded.state.checked(name), name);
        QCOMPARE(loaded.state.text("ED_MaxSum"), QStringLiteral("2"));
        for (const char* name :
             {"ck_Cdiv2", "ck_CDiv3", "ck_LikePerTerm", "ck_AC", "ck_Filter_HLT1", "ck_ball1", "ck_filter_Amode"})
            QVERIFY2(!loaded.state.checked(name), name);
        QCOMPARE(loaded.state.text("ED_MinCdiv1"), QString());
    }

    // A file with no key of the table (empty, a bet list, bytes neither UTF-8 nor GBK) is refused and changes
    // nothing: read, it would switch every condition off.
    void foreignBytesChangeNothing()
    {
        const ConditionState on = allOnState(sampleSchemes());
        for (const QByteArray& bytes : {QByteArray(), QByteArray("01-02-03-04-05-06+07\r\n02-03-04-05-06-07+08\r\n"),
                                        SaveFilterConditions(on) + "\x81 \r\n"}) {
            const Loaded loaded = load(bytes, on);
            QVERIFY(!loaded.result.ok);
            QVERIFY(loaded.result.nothingRead != !loaded.result.unreadable.isEmpty());
            QVERIFY(loaded.state == on);
        }
    }

    void schemeSectionsWithoutSchemes()
    {
        const QStringList lines{"[行列图一]", "启用=Yes", "方案=MA",      "[自定义分析二]",
                                "启用=Yes",   "方案=A",   "[行列图空行]", "启用=Yes"};
        const Loaded loaded = load(gbkLines(lines), startUpConditionState(), UserSchemes());
        QVERIFY(loaded.result.ok);
        QVERIFY(!loaded.state.checked("ck_Filter_HLT1"));
        QVERIFY(!loaded.state.checked("ck_Filter_ComArea2"));
        QVERIFY(!loaded.state.checked("ck_Filter_HLT_emptyH"));
        QVERIFY(!loaded.state.enabled("CB_Filter_HLT1_Name"));

        const Loaded gone = load(gbkLines({"[行列图一]", "启用=Yes", "方案=MX"}));
        QVERIFY(gone.state.checked("ck_Filter_HLT1"));
        QCOMPARE(gone.state.index("CB_Filter_HLT1_Name"), -1);
        QCOMPARE(gone.state.items("CB_Filter_HLT1_H"), QStringList{"--"});
        QCOMPARE(gone.state.items("CB_Filter_HLT1_L"), QStringList{"--"});
    }

    void txtRule_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("none") << "/tmp/cond"
                              << "/tmp/cond.txt";
        QTest::newRow("upper") << "/tmp/a.TXT"
                               << "/tmp/a.TXT";
        QTest::newRow("mixed") << "/tmp/a.tXt"
                               << "/tmp/a.tXt";
        QTest::newRow("text") << "/tmp/a.text"
                              << "/tmp/a.text.txt";
        QTest::newRow("short") << "txt"
                               << "txt.txt";
    }

    void txtRule()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QCOMPARE(withTxtExtension(chosen), written);
    }

    void saveAndLoadCommands()
    {
        QTemporaryDir dir;
        FakeDialogService dialogs;
        const UserSchemes schemes = sampleSchemes();
        ConditionState state = startUpConditionState();
        ConditionPanel panel(state, schemes, &dialogs);
        panel.setChecked("ck_Sum", true);
        state.setText("ED_minSum", "80");
        state.setText("ED_MaxSum", "120");

        const QString base = dir.filePath("cond");
        dialogs.enqueueSaveFileName(base);
        saveFilterCommand(dialogs, nullptr, state);
        QCOMPARE(dialogs.lastMessage().text, ConditionTexts::Saved);
        QCOMPARE(dialogs.lastMessage().icon, DialogService::Icon::Information);
        QCOMPARE(dialogs.fileRequests().last().filter, ConditionTexts::SaveFilter);
        QFile file(base + ".txt");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains(Gbk::encode("[红球和值]\r\n启用=Yes\r\n最小=80\r\n最大=120\r\n")));
        file.close();

        // an existing file is replaced only after a yes
        dialogs.clear();
        dialogs.enqueueSaveFileName(base + ".txt");
        dialogs.enqueueAnswer(DialogService::No);
        panel.setChecked("ck_Sum", false);
        saveFilterCommand(dialogs, nullptr, state);
        QCOMPARE(dialogs.messages().size(), 1);
        QCOMPARE(dialogs.lastMessage().text, ConditionTexts::OverwriteQuestion);
        QCOMPARE(dialogs.lastMessage().caption, ConditionTexts::OverwriteCaption);

        // load it back, then a bet list
        QStringList statuses;
        const auto status = [&](const QString& text) { statuses.append(text); };
        dialogs.clear();
        dialogs.enqueueOpenFileName(base + ".txt");
        loadFilterCommand(dialogs, nullptr, panel, status);
        QVERIFY(state.checked("ck_Sum"));
        QCOMPARE(statuses, (QStringList{ConditionTexts::Loading, ConditionTexts::Loaded}));
        QVERIFY(dialogs.messages().isEmpty());

        const QString betList = dir.filePath("bets.txt");
        QFile bets(betList);
        QVERIFY(bets.open(QIODevice::WriteOnly));
        bets.write("01-02-03-04-05-06+07\r\n");
        bets.close();
        statuses.clear();
        dialogs.enqueueOpenFileName(betList);
        loadFilterCommand(dialogs, nullptr, panel, status);
        // It holds no condition: refused by name, every condition as it was.
        QVERIFY(state.checked("ck_Sum"));
        QCOMPARE(statuses.last(), ConditionTexts::NothingRead + QDir::toNativeSeparators(betList));
        QCOMPARE(dialogs.lastMessage().text, statuses.last());

        // a failing load warns and says so on the status line
        QFile bad(dir.filePath("bad.txt"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(Gbk::encode("[余数一]\r\n启用=Yes\r\n除数=x\r\n"));
        bad.close();
        statuses.clear();
        dialogs.enqueueOpenFileName(bad.fileName());
        loadFilterCommand(dialogs, nullptr, panel, status);
        QCOMPARE(statuses, (QStringList{ConditionTexts::Loading, ConditionTexts::LoadFailed}));
        // It names the value, the field it feeds and what the key holds: a position in the list, not a divisor.
        const QString divisorBox = QStringLiteral("“自定义二”页第1个“包含除□余…数”框");
        const QString positions = QStringLiteral("应为所选项在该框中的位置：0至9（0为“2”，9为“11”）");
        QCOMPARE(dialogs.lastMessage().text, ConditionTexts::LoadFailed +
                                                 QStringLiteral("\n过滤条件文件中的值无法使用：\n[余数一]除数=x：") +
                                                 divisorBox + positions);
        QCOMPARE(dialogs.lastMessage().icon, DialogService::Icon::Warning);

        // Mended as the message names it, the file loads.
        QVERIFY(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
        bad.write(Gbk::encode("[余数一]\r\n启用=Yes\r\n除数=3\r\n"));
        bad.close();
        statuses.clear();
        const qsizetype messages = dialogs.messages().size();
        dialogs.enqueueOpenFileName(bad.fileName());
        loadFilterCommand(dialogs, nullptr, panel, status);
        QCOMPARE(statuses.last(), ConditionTexts::Loaded);
        QCOMPARE(dialogs.messages().size(), messages);

        // A long value that stops the load is shown by its beginning.
        QVERIFY(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
        bad.write(Gbk::encode("[余数一]\r\n启用=Yes\r\n除数=") + QByteArray(100000, 'x') + "\r\n");
        bad.close();
        dialogs.enqueueOpenFileName(bad.fileName());
        loadFilterCommand(dialogs, nullptr, panel, status);
        QCOMPARE(dialogs.lastMessage().text, ConditionTexts::LoadFailed +
                                                 QStringLiteral("\n过滤条件文件中的值无法使用：\n[余数一]除数=") +
                                                 QString(80, u'x') + u'…' + u'：' + divisorBox + positions);
    }

    // A huge file loads in little memory: it is read line by line, each line as it comes, and only the keys of
    // the conditions are kept: many lines of keys no condition has and lines that are no keys take twice the file's
    // bytes at most. A value of a key a condition has is kept whole up to ProfileLookup::MaxWholeValueBytes: one
    // longer refuses the file at that bound. A line past the bounds of a text file, whatever it holds (blanks around
    // a value, a name, a line of items), and a file of more lines than they allow, are refused at that line, at the
    // cost of that line at most.
    void hugeFileLoadsInLittleMemory_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("maxSum"); // null: the file is refused
        QTest::addColumn<bool>("damaged");   // refused for a line past the bounds, else for a long value
        QTest::addColumn<qint64>("mostGrowth");
        const QByteArray head = Gbk::encode(QStringLiteral("[红球和值]\r\n启用=Yes\r\n最小=80\r\n"));
        const qint64 huge = 32 << 20;
        const qint64 bound = 3 * ProfileLookup::MaxWholeValueBytes;
        const qint64 line = 2 * TextBounds::MaxLineBytes;
        QByteArray lines = head;
        for (int i = 0; lines.size() < huge; ++i)
            lines += "[s" + QByteArray::number(i) + "]\r\nk" + QByteArray::number(i) + "=" + QByteArray(60, '1') +
                     "\r\nno key\r\n";
        QTest::newRow("many lines") << lines << QString("") << false << 2 * lines.size();
        QByteArray shortLines = head;
        for (int i = 0; shortLines.size() < huge; ++i)
            shortLines += "k" + QByteArray::number(i) + "=1\r\n[s" + QByteArray::number(i) + "]\r\nno key\r\n";
        QTest::newRow("more lines than a file may hold") << shortLines << QString() << true << 2 * shortLines.size();
        const QByteArray maxKey = Gbk::encode(QStringLiteral("最大="));
        QTest::newRow("one huge value") << head + maxKey + QByteArray(huge, '9') + "\r\n" << QString() << false << bound;
        QTest::newRow("one value after huge blanks") << head + maxKey + QByteArray(huge, ' ') + "150\r\n" << QString()
                                                     << true << line;
        QTest::newRow("blanks and tabs after a value")
            << head + maxKey + "150" + QByteArray(" \t").repeated(huge / 2) + "\r\n" << QString() << true << line;
        QTest::newRow("blanks and tabs inside a value")
            << head + maxKey + "150" + QByteArray(" \t").repeated(huge / 2) + "1\r\n" << QString() << true << line;
        QTest::newRow("one huge section header") << head + "[" + QByteArray(huge, 'x') + "]\r\n" << QString() << true
                                                 << line;
        QTest::newRow("one huge key name") << head + QByteArray(huge, 'K') + "=1\r\n" << QString() << true << line;
        QTest::newRow("one huge line after a value") << head + maxKey + "150\r\n" + QByteArray(huge, '9') + "\r\n"
                                                     << QString() << true << line;
        QTest::newRow("a tail of zeros") << head + maxKey + "150\r\n" + QByteArray(huge, '\0') << QString() << true
                                         << line;
        QTest::newRow("huge blank lines after a value")
            << head + maxKey + "150\r\n" + (QByteArray(" \t").repeated(31) + "\r\n").repeated(huge / 64)
            << QStringLiteral("150") << false << bound;
    }
    void hugeFileLoadsInLittleMemory()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, maxSum);
        QFETCH(bool, damaged);
        QFETCH(qint64, mostGrowth);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("huge.txt"));
        const qint64 size = bytes.size();
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == size);
        }
        const std::optional<TextDamage> damage = damaged ? findTextDamage(bytes) : std::nullopt;
        QVERIFY(damage || !damaged);
        bytes = QByteArray();
        FakeDialogService dialogs;
        const UserSchemes schemes = sampleSchemes();
        ConditionState state = startUpConditionState();
        ConditionPanel panel(state, schemes, &dialogs);
        const ConditionState before = state;
        dialogs.enqueueOpenFileName(path);
        QString status;
        const PeakMemory peak;
        loadFilterCommand(dialogs, nullptr, panel, [&status](const QString& text) { status = text; });
        if (maxSum.isNull()) {
            QCOMPARE(dialogs.messages().size(), 1);
            QCOMPARE(dialogs.lastMessage().caption, ConditionTexts::Caption);
            QCOMPARE(dialogs.lastMessage().text,
                     damage ? textDamageRefusal(path, *damage)
                            : ProfileLookup::longValueMessage(path, {QStringLiteral("红球和值"), QStringLiteral("最大")}));
            QCOMPARE(status, dialogs.lastMessage().text);
            QVERIFY(state == before);
        } else if (maxSum.contains(u' ')) {
            // Lines joined into a bound make no integer: the load names it.
            QCOMPARE(dialogs.messages().size(), 1);
            QCOMPARE(dialogs.lastMessage().text,
                     unusableValuesText(
                         {QStringLiteral("[红球和值]最大=%1：“基本过滤”页“红球和值”右框应为整数").arg(maxSum)}));
            QCOMPARE(state.text("ED_MaxSum"), maxSum);
        } else {
            QVERIFY(dialogs.messages().isEmpty());
            QVERIFY(state.checked("ck_Sum"));
            QCOMPARE(state.text("ED_minSum"), QStringLiteral("80"));
            QCOMPARE(state.text("ED_MaxSum"), maxSum);
        }
        if (peak.growth() < 0)
            QSKIP("no peak memory to compare here");
        QVERIFY2(peak.growth() <= mostGrowth + (8 << 20), qPrintable(QString::number(peak.growth())));
    }

    void saveToAMissingFolderIsReported()
    {
        FakeDialogService dialogs;
        dialogs.enqueueSaveFileName(QStringLiteral("/nonexistent-folder-x/cond.txt"));
        saveFilterCommand(dialogs, nullptr, startUpConditionState());
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(dialogs.lastMessage().text.contains("/nonexistent-folder-x/cond.txt"));
        QCOMPARE(dialogs.lastMessage().icon, DialogService::Icon::Error);
    }

    // A list typed into its editor comes back from the file whole, byte for byte, however long; saved again,
    // the file is the same.
    void longListsComeBackWhole_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("text");
        const QString comma = QStringLiteral(",");
        const QString blank = QStringLiteral(" ");
        // Remainder counts by 6 in six digits: every way six reds fall in them.
        QStringList counts;
        for (const QString& s : sixDigitSequences(7 * 7 * 7 * 7 * 7 * 7, 7, 0)) {
            int sum = 0;
            for (QChar c : s)
                sum += c.unicode() - u'0';
            if (sum == 6)
                counts.append(s);
        }
        QTest::newRow("余数模式") << "ED_Filter_Rmode2" << sixDigitSequences(400, 3, 0).join(comma);
        QTest::newRow("区间模式") << "ED_filter_Amode" << sixDigitSequences(600, 7, 1).join(comma);
        QTest::newRow("余数比") << "ED_Filter_Rmode" << counts.join(blank);
        QTest::newRow("表达式列表") << "ed_filter_ExpressionList"
                                    << listPastTheLookup(numberTexts(100, 999), QStringLiteral("，"));
        QTest::newRow("组合互斥一") << "ed_List1" << listPastTheLookup(numberTexts(1, 33), QStringLiteral("、"));
        QTest::newRow("组合互斥二") << "ed_list2" << listPastTheLookup(numberTexts(1, 33), blank);
        for (int k = 1; k <= 3; ++k) {
            QTest::addRow("号码组合%d号码", k)
                << QStringLiteral("ED_Cfilter%1").arg(k + 1) << listPastTheLookup(numberTexts(1, 33), blank);
            QTest::addRow("号码组合%d个数", k)
                << QStringLiteral("ED_Filter_ComNos%1").arg(k) << listPastTheLookup(numberTexts(0, 6), blank);
        }
        QTest::newRow("号码组合增强号码") << "ED_Filter_betterComArea1" << listPastTheLookup(numberTexts(1, 33), comma);
        QTest::newRow("号码组合增强和值")
            << "ED_Filter_betterComArea2" << listPastTheLookup(numberTexts(21, 183), comma);
        QTest::newRow("号码组合增强尾数") << "ED_Filter_betterComArea3" << listPastTheLookup(numberTexts(0, 6), comma);
        for (int k = 1; k <= 5; ++k)
            QTest::addRow("间距%d", k) << QStringLiteral("ed_filter_dis%1").arg(k)
                                       << listPastTheLookup(numberTexts(1, 28), blank);
        QTest::newRow("自定义尾数个数") << "ED_filter_Comends" << listPastTheLookup(numberTexts(0, 9), blank);
        for (const char* editor : {"ED_R1F_Comster", "ED_R2F_Comster", "ED_R3F_Comster", "ed_R4F_Comster",
                                   "ed_R5F_Comster", "ed_R6F_Comster"})
            QTest::newRow(editor) << editor << listPastTheLookup(numberTexts(1, 33), blank);
    }

    void longListsComeBackWhole()
    {
        QFETCH(QString, editor);
        QFETCH(QString, text);
        QVERIFY(Gbk::encode(text).size() > ProfileLookup::MaxValueBytes);
        const KeyPlace place = keyOf(editor);
        QVERIFY(place.key);
        const UserSchemes schemes = sampleSchemes();
        ConditionState state = startUpConditionState();
        ConditionPanel panel(state, schemes);
        // The expression's section names the expression chosen: one the load can find.
        panel.expressionsLoaded(1);
        tickFor(panel, place);
        state.setText(editor, text);
        const QByteArray saved = SaveFilterConditions(state);
        QVERIFY(saved.contains(Gbk::encode(QStringLiteral("\r\n%1=%2\r\n").arg(place.key->key, text))));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lists.txt"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(saved) == saved.size());
        }
        FakeDialogService dialogs;
        ConditionState loaded = startUpConditionState();
        ConditionPanel loadPanel(loaded, schemes, &dialogs);
        loadPanel.expressionsLoaded(1);
        dialogs.enqueueOpenFileName(path);
        loadFilterCommand(dialogs, nullptr, loadPanel, [](const QString&) {});
        QVERIFY(dialogs.messages().isEmpty());
        QCOMPARE(loaded.text(editor), text);
        QCOMPARE(SaveFilterConditions(loaded), saved);
    }

    // The save refuses texts GBK cannot hold (read from broken bytes), naming each one's condition and characters
    // by code point, before it asks for a name: no file is written. What a switch that is off keeps is not
    // written and refuses nothing.
    // The file keeps every character a user wrote, also one GBK lacks (it is then written in UTF-8); a text with a
    // character that stands for a file's broken bytes is refused, naming each field, and nothing is written.
    void saveRefusesBrokenTexts_data()
    {
        const auto refused = [](const char* field, const char* named) {
            return TypedText::SaveRefusedText.arg(QString::fromUtf8(field), QString::fromUtf8(named));
        };
        QTest::addColumn<QStringList>("steps"); // "ck_X" ticks, "ED_X=text" types
        QTest::addColumn<QString>("refusal");   // empty: the file is saved
        QTest::addColumn<QStringList>("kept");  // lines the saved file holds
        QTest::newRow("characters GBK lacks")
            << QStringList{"ck_Filter_Rmode2", "ED_Filter_Rmode2=000101,방", "ck_Cfilter2", "ED_Cfilter2=1 2😀"}
            << QString() << QStringList{"模式=000101,방", "号码=1 2😀"};
        QTest::newRow("two conditions") << QStringList{"ck_Filter_Rmode2", "ED_Filter_Rmode2=🎯\uFFFD", "ck_Cfilter2",
                                                       "ED_Cfilter2=1 2😀\uFFFD"}
                                        << refused("“自定义一”页“号码组合过滤一…号码组合”框", "U+FFFD（\uFFFD）") +
                                               u'\n' + refused("“自定义三”页“除…列表中的模式”框", "U+FFFD（\uFFFD）")
                                        << QStringList();
        QTest::newRow("trimmed expression list")
            << QStringList{"ck_Filter_Expression", "ed_filter_ExpressionList= 5 방\uFFFD "}
            << refused("“自定义一”页“自定义表达式过滤(结果为整数)…排除以下列表中的值…值列表”框", "U+FFFD（\uFFFD）")
            << QStringList();
        QTest::newRow("position list") << QStringList{"ck_ball2", "ck_R2F_Comster",
                                                      QStringLiteral("ED_R2F_Comster=6 8 ") + QChar(0xD83C)}
                                       << refused("“红球1-3”页“红球2…自定位”框", "U+D83C") << QStringList();
        QTest::newRow("switch off") << QStringList{"ED_Filter_Rmode2=\uFFFD"} << QString() << QStringList();
    }

    void saveRefusesBrokenTexts()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, refusal);
        QFETCH(QStringList, kept);
        const UserSchemes schemes = sampleSchemes();
        ConditionState state = startUpConditionState();
        ConditionPanel panel(state, schemes);
        for (const QString& step : steps) {
            const qsizetype eq = step.indexOf(u'=');
            if (eq > 0)
                state.setText(step.left(eq), step.mid(eq + 1));
            else
                panel.setChecked(step, true);
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cond.txt"));
        FakeDialogService dialogs;
        dialogs.enqueueSaveFileName(path);
        saveFilterCommand(dialogs, nullptr, state);
        QCOMPARE(dialogs.messages().size(), 1);
        const FakeDialogService::Message message = dialogs.lastMessage();
        if (refusal.isEmpty()) {
            QCOMPARE(message.text, ConditionTexts::Saved);
            QByteArray bytes;
            QVERIFY(Gbk::readBytes(path, bytes));
            QCOMPARE(bytes, SaveFilterConditions(state));
            const QStringList lines = Gbk::splitLines(Gbk::decodeText(bytes));
            for (const QString& line : std::as_const(kept))
                QVERIFY2(lines.contains(line), qPrintable(line));
            return;
        }
        QVERIFY(dialogs.fileRequests().isEmpty());
        QVERIFY(!QFile::exists(path));
        QCOMPARE(message.caption, TypedText::Caption);
        QCOMPARE(message.icon, DialogService::Icon::Warning);
        QCOMPARE(message.text, refusal);
    }

    // Lists each within their editor's bound can together pass a file's (some nine near the 8,000,000 bytes a
    // list takes): the save refuses such a file before it asks for a name, as the load would refuse it, and writes
    // nothing. Here with small bounds; a file just within them is saved.
    void saveRefusesAFileTheLoadWouldRefuse_data()
    {
        QTest::addColumn<QString>("bound"); // which bound the file passes by one, or "" for a file just within
        QTest::addColumn<QString>("passed");
        QTest::addColumn<QString>("field"); // the field the line that passes holds, as the tab names it
        QTest::newRow("file's bytes") << "bytes" << "超出了文件的%1字节上限" << "";
        QTest::newRow("file's lines") << "lines" << "超出了文件的%1行上限" << "";
        QTest::newRow("a line's bytes") << "line" << "长于%1字节" << "“自定义三”页“除…列表中的模式”框";
        QTest::newRow("just within") << "" << "" << "";
    }

    void saveRefusesAFileTheLoadWouldRefuse()
    {
        QFETCH(QString, bound);
        QFETCH(QString, passed);
        QFETCH(QString, field);
        const UserSchemes schemes = sampleSchemes();
        ConditionState state = startUpConditionState();
        ConditionPanel panel(state, schemes);
        panel.setChecked(QStringLiteral("ck_Filter_Rmode2"), true);
        state.setText(QStringLiteral("ED_Filter_Rmode2"), sixDigitSequences(400, 3, 0).join(u','));
        const QByteArray bytes = SaveFilterConditions(state);
        const QList<QByteArray> lines = Gbk::splitLines(bytes);
        qsizetype longest = 0;
        for (const QByteArray& line : lines)
            longest = std::max(longest, line.size());
        TextBounds bounds;
        bounds.fileBytes = bytes.size();
        bounds.fileLines = lines.size();
        bounds.lineBytes = longest;
        qint64 limit = 0;
        if (bound == "bytes")
            limit = --bounds.fileBytes;
        else if (bound == "lines")
            limit = --bounds.fileLines;
        else if (bound == "line")
            limit = --bounds.lineBytes;

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cond.txt"));
        FakeDialogService dialogs;
        dialogs.enqueueSaveFileName(path);
        saveFilterCommand(dialogs, nullptr, state, bounds);
        QCOMPARE(dialogs.messages().size(), 1);
        const FakeDialogService::Message message = dialogs.lastMessage();
        if (bound.isEmpty()) {
            QCOMPARE(message.text, ConditionTexts::Saved);
            QCOMPARE(fileBytes(path), bytes);
            return;
        }
        QVERIFY(dialogs.fileRequests().isEmpty());
        QVERIFY(!QFile::exists(path));
        QCOMPARE(message.icon, DialogService::Icon::Warning);
        QVERIFY2(message.text.startsWith(QStringLiteral("要保存的文件第")) &&
                     message.text.contains(passed.arg(limit)) && message.text.contains(field) &&
                     message.text.endsWith(QStringLiteral("，保存后将无法再读入，未作保存") + ConditionTexts::Shorten),
                 qPrintable(message.text));
    }

    // An undo point gives the conditions back as they were set: lists whole, and characters a file could not
    // hold.
    void undoSnapshotsKeepEveryText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("long list") << sixDigitSequences(400, 3, 0).join(QStringLiteral(","));
        QTest::newRow("characters GBK lacks") << QStringLiteral("000101,방,🎯");
    }

    void undoSnapshotsKeepEveryText()
    {
        QFETCH(QString, text);
        const UserSchemes schemes = sampleSchemes();
        ConditionState state = startUpConditionState();
        ConditionPanel panel(state, schemes);
        FilterConditionSnapshots snapshots(panel);
        panel.setChecked("ck_Filter_Rmode2", true);
        state.setText("ED_Filter_Rmode2", text);
        const QByteArray snapshot = snapshots.TakeConditionSnapshot();
        state.setText("ED_Filter_Rmode2", QStringLiteral("000000"));
        panel.setChecked("ck_Filter_Rmode2", false);
        QVERIFY(snapshots.restoreConditionSnapshot(snapshot));
        QVERIFY(state.checked("ck_Filter_Rmode2"));
        QCOMPARE(state.text("ED_Filter_Rmode2"), text);
        QCOMPARE(snapshots.TakeConditionSnapshot(), snapshot);
    }

    void undoSnapshots()
    {
        const UserSchemes schemes = sampleSchemes();
        ConditionState state = startUpConditionState();
        ConditionPanel panel(state, schemes);
        FilterConditionSnapshots snapshots(panel);
        UndoHistory history(snapshots);
        panel.setChecked("ck_AC", true);
        state.setText("ED_MinAC", "5");
        BetList list;
        list.append(Bet{{1, 2, 3, 4, 5, 6}, 7, 0});
        list.append(Bet{{1, 2, 3, 4, 5, 7}, 7, 0});
        history.ResetUndoHistory(list);
        panel.setChecked("ck_AC", false);
        panel.setChecked("ck_Odd", true);
        const UndoHistory::Rollback rollback = history.rollback(0, false, true);
        QVERIFY(rollback.conditionsLoaded);
        QVERIFY(state.checked("ck_AC"));
        QVERIFY(!state.checked("ck_Odd"));
        QCOMPARE(state.text("ED_MinAC"), QStringLiteral("5"));
        QVERIFY(!snapshots.restoreConditionSnapshot(QStringLiteral("[余数一]\r\n启用=Yes\r\n除数=x\r\n").toUtf8()));
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_conditionFile)
#include "tst_conditionFile.moc"
