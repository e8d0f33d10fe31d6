/*
 * Tests the condition table and the panel that drives a ConditionState. The table checks confirm
 * that section numbers, switches, controls, display names and key filters agree with one another
 * and with fixed counts. They also run sectionNumberFaults on small hand-built claims. The panel
 * tests build a state with startUpConditionState and attach a ConditionPanel with some user
 * schemes and, where needed, a fake dialog service. They then drive the panel through setChecked,
 * itemChosen and the load notifications and read checked, enabled, text, items and index back from
 * the state, which the panel writes into directly.
 */
#include "betting/filter/ConditionPanel.h"
#include "betting/filter/conditionTable.h"
#include "betting/filter/conditions/conditionRows.h"
#include "betting/filter/rangeConditions.h"
#include "core/SchemeRecords.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/TestMain.h"

#include <QtTest>

namespace {

// The panel keeps a reference to its schemes: they must outlive it.
const UserSchemes NoSchemes;

// Each matrix gets 4 rows and 5 columns. matrixLists shows these as a row list of "--" then 1..4,
// and a column list of "--" then 1..5.
UserSchemes namedMatrices(const QStringList& names)
{
    UserSchemes schemes;
    for (const QString& name : names) {
        HLTFilter m;
        m.Name = name;
        m.RowCount = 4;
        m.ColCount = 5;
        schemes.MatrixSchemes.push_back(m);
    }
    return schemes;
}

// aCount is set to the number of zones given, and the names fill aName from index 0, so aName must
// have room for every zone passed.
void addArea(UserSchemes& schemes, const QString& name, const QStringList& zones)
{
    ComAreaFilter a;
    a.Name = name;
    a.aCount = int(zones.size());
    for (int z = 0; z < zones.size(); ++z)
        a.aName[z] = zones[z];
    schemes.AreaSchemes.push_back(a);
}

} // namespace

class tst_ConditionPanel : public QObject
{
    Q_OBJECT

private slots:
    // Every row's section is in the table under the row's own switch: no number went to two conditions.
    void everyRowKeepsItsSection()
    {
        const ConditionTable& t = conditionTable();
        // sectionNumberFaults returns one message per fault, so the real table must give an empty
        // list.
        QVERIFY(sectionNumberFaults(t.sections, t.loadOrder).isEmpty());
        // For one section number, checks that it lies in 1..sections.size(), that its section
        // carries the expected name and switch, and that the switch points back to the same
        // number.
        const auto holds = [&](int number, const QString& name, const QString& sw) {
            QVERIFY2(number >= 1 && number <= t.sections.size(), qPrintable(name));
            QCOMPARE(t.section(number).name, name);
            QCOMPARE(t.section(number).switchName, sw);
            QCOMPARE(t.switchSpec(sw)->section, number);
        };
        QSet<QString> claimed;
        for (const RangeConditionRow& r : rangeConditions()) {
            // A row whose section is 0 has no section of its own and is skipped.
            if (r.section != 0) {
                holds(r.section, r.sectionName, r.switchName);
                claimed << r.switchName;
            }
        }
        for (const FilterConditionRow& r : filterConditions()) {
            // These rows compute their section through a function member, and a null function
            // means the row has no section.
            if (r.section) {
                const SectionSpec s = r.section(r);
                holds(s.number, s.name, r.switchName);
                claimed << r.switchName;
            }
        }
        for (const SwitchSpec& s : t.switches) {
            if (s.role == SwitchRole::Position) {
                // The expected name of a position section is a fixed prefix followed by
                // chineseDigit of the switch's index.
                holds(s.section, QStringLiteral("红球") + chineseDigit(s.index), s.objectName);
                claimed << s.objectName;
            }
        }
        // Besides the rows' sections, the table builds only the chosen tail's and the tolerance's.
        QCOMPARE(claimed.size() + 2, t.sections.size());
        holds(t.switchSpec("ck_Comends")->section, "自定义尾数", "ck_Comends");
        holds(t.switchSpec("ck_Filter_CanError")->section, "允许错误", "ck_Filter_CanError");
    }

    void sectionNumberFaultsAreFound_data()
    {
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<QList<int>>("loadOrder");
        QTest::addColumn<QStringList>("named");
        // The rows give the numbers claimed by s0, s1, … and the load order. named lists the
        // substrings the fault text must contain, or is empty when no fault is expected. In "one
        // number twice", s1 and s2 both claim 2. In "past the count", 4 lies outside 1…3 for three
        // claims. In "not loaded", section 3 is missing from the load order.
        QTest::newRow("sound") << QList<int>{2, 1, 3} << QList<int>{3, 1, 2} << QStringList();
        QTest::newRow("one number twice")
            << QList<int>{1, 2, 2} << QList<int>{1, 2, 3} << QStringList{"of s1", "of s2", "numbered 2"};
        QTest::newRow("past the count") << QList<int>{1, 2, 4} << QList<int>{1, 2, 3}
                                        << QStringList{"of s2", "outside 1 … 3"};
        QTest::newRow("none numbered") << QList<int>{0, 1, 2} << QList<int>{1, 2, 3}
                                       << QStringList{"of s0", "outside 1 … 3"};
        QTest::newRow("loaded twice") << QList<int>{1, 2, 3} << QList<int>{1, 2, 2}
                                      << QStringList{"section 2 is loaded 2"};
        QTest::newRow("not loaded") << QList<int>{1, 2, 3} << QList<int>{1, 2} << QStringList{"section 3 is loaded 0"};
    }

    void sectionNumberFaultsAreFound()
    {
        QFETCH(QList<int>, numbers);
        QFETCH(QList<int>, loadOrder);
        QFETCH(QStringList, named);
        QList<SectionSpec> claims;
        for (int i = 0; i < numbers.size(); ++i) {
            SectionSpec s;
            s.number = numbers[i];
            s.name = QStringLiteral("name%1").arg(i);
            s.switchName = QStringLiteral("s%1").arg(i);
            claims << s;
        }
        // The faults are joined into one text so that each expected piece can be found anywhere in
        // it.
        const QString faults = sectionNumberFaults(claims, loadOrder).join(u'\n');
        // Faults are expected exactly when named is non-empty.
        QCOMPARE(faults.isEmpty(), named.isEmpty());
        for (const QString& text : named)
            QVERIFY2(faults.contains(text), qPrintable(faults));
    }

    void tableCoversThePanel()
    {
        const ConditionTable& t = conditionTable();
        QCOMPARE(t.sections.size(), 87);
        QCOMPARE(t.loadOrder.size(), 87);
        // Sorting the load order and comparing it with 1..87 shows it is a permutation of the
        // section numbers. The same loop requires sections to be numbered 1..87 in list order.
        QList<int> sorted = t.loadOrder;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < 87; ++i) {
            QCOMPARE(sorted[i], i + 1);
            QCOMPARE(t.sections[i].number, i + 1);
            // switchSpec and control return pointers that are tested for null, so every switch and
            // control a section names must resolve.
            QVERIFY2(t.switchSpec(t.sections[i].switchName), qPrintable(t.sections[i].switchName));
            for (const KeySpec& key : t.sections[i].keys)
                QVERIFY2(t.control(key.control), qPrintable(key.control));
        }
        int positionSubs = 0;
        for (const SwitchSpec& s : t.switches) {
            // A sub-switch whose master starts with "ck_ball" counts as a position sub-switch.
            if (s.role == SwitchRole::Sub && s.master.startsWith("ck_ball"))
                ++positionSubs;
            for (const QString& c : s.enables)
                QVERIFY2(t.control(c), qPrintable(s.objectName + " " + c));
        }
        QCOMPARE(positionSubs, 42);
        QCOMPARE(t.controlIndex.size(), t.controls.size() - 7); // the unnamed labels
        const QStringList count = countKeyEditors();
        QCOMPARE(count.size(), 72);
        int tagOne = 0;
        for (const QString& name : count)
            tagOne += t.control(name)->tag;
        QCOMPARE(tagOne, 20);
        QCOMPARE(digitKeyControls().size(), 94);
        QCOMPARE(t.control("ED_ComMutex1_1")->maxLength, 2);
        QCOMPARE(t.control("ED_MinLikeEnd2")->tag, 1);
        QCOMPARE(t.switchSpec("ck_R3F_Comster")->hint,
                 QStringLiteral("号码自定位过滤：\r\n　　比如你觉得号码3只可能在12 15 16 "
                                "18中的一个，则把“自定位”选中，然后在号码框中输入“12 15 16 18”即可！"));
        QCOMPARE(t.control("SB_filter_dis4")->tag, 4);
    }

    // Every switch and every control a key of the condition file feeds is named by the words of its tab: its page,
    // words that stand on that page, and which box it is; no two alike, and never by a file's or an inner name.
    void everyFieldIsNamedByItsTab()
    {
        // The names checked are every switch plus every control fed by a section key, gathered
        // into a set so each is checked once.
        const ConditionTable& t = conditionTable();
        QSet<QString> controls;
        for (const SwitchSpec& sw : t.switches)
            controls.insert(sw.objectName);
        for (const SectionSpec& section : t.sections) {
            for (const KeySpec& key : section.keys)
                controls.insert(key.control);
        }
        QHash<QString, QString> byName;
        for (const QString& name : std::as_const(controls)) {
            const ControlSpec* c = t.control(name);
            QVERIFY2(c && !c->shown.isEmpty(), qPrintable(name));
            const QString& shown = c->shown;
            // byName maps each display text to the first control that used it, so a repeat reports
            // both control names.
            QVERIFY2(!byName.contains(shown), qPrintable(shown + " " + name + " " + byName.value(shown)));
            byName.insert(shown, name);
            // The display text must begin with the page caption inside “” followed by 页.
            const QString page = QStringLiteral("“%1”页").arg(t.pages.at(c->page).caption);
            QVERIFY2(shown.startsWith(page), qPrintable(shown));
            // The display text must not contain '[' or the control's own object name.
            QVERIFY2(!shown.contains(u'[') && !shown.contains(name), qPrintable(shown));
            QStringList onPage;
            for (const ControlSpec& other : t.controls) {
                if (other.page == c->page && !other.caption.isEmpty())
                    onPage << other.caption;
            }
            // The search for the quoted words starts after the page prefix, so the page's own
            // quotes are skipped. open > 0 and close > open fail when either quote is missing,
            // because indexOf then returns -1.
            const qsizetype open = shown.indexOf(u'“', page.size());
            const qsizetype close = shown.indexOf(u'”', open + 1);
            QVERIFY2(open > 0 && close > open, qPrintable(shown));
            // The quoted words are split at … and □, dropping empty pieces. For example, "除□余数和值"
            // splits into "除" and "余数和值", and each piece must appear inside some caption on the
            // same page.
            const QStringList words = shown.mid(open + 1, close - open - 1)
                                          .split(QRegularExpression(QStringLiteral("[…□]")), Qt::SkipEmptyParts);
            for (const QString& w : words) {
                QVERIFY2(std::any_of(onPage.begin(), onPage.end(),
                                     [&w](const QString& caption) { return caption.contains(w); }),
                         qPrintable(shown + ": " + w));
            }
        }
        QCOMPARE(t.control("ED_Filter_Rmode2")->shown, QStringLiteral("“自定义三”页“除…列表中的模式”框"));
        QCOMPARE(t.control("ED_Filter_betterComArea2")->shown, QStringLiteral("“自定义三”页“号码组合…出号和值”框"));
        // Text after the closing quote, such as 左框 or 复选框, is not compared with any caption.
        QCOMPARE(t.control("ED_minSum")->shown, QStringLiteral("“基本过滤”页“红球和值”左框"));
        QCOMPARE(t.control("CB_DivRsum")->shown, QStringLiteral("“自定义二”页“除□余数和值”框"));
        QCOMPARE(t.control("ck_Sum")->shown, QStringLiteral("“基本过滤”页“红球和值”复选框"));
    }

    void startUpState()
    {
        const ConditionState s = startUpConditionState();
        for (const SwitchSpec& sw : conditionTable().switches) {
            // No switch starts ticked. Every switch starts enabled except a sub-switch whose
            // master is not a position switch, which waits for that master.
            QVERIFY(!s.checked(sw.objectName));
            const bool masterSub = sw.role == SwitchRole::Sub && !sw.master.startsWith("ck_ball");
            QCOMPARE(s.enabled(sw.objectName), !masterSub);
        }
        for (const char* name : {"ED_ComMutex1_2", "ED_ComMutex2_2", "ED_ComMutex3_2", "CB_ComArea", "LB_ComArea",
                                 "LB_ComArea2", "LB_divRsum", "LB_DivRylSum", "Label55", "LB_R4F_DIVR"})
            QVERIFY2(s.enabled(name), name);
        for (const char* name :
             {"ED_ComMutex1_1", "ED_minSum", "LB_sum", "PN_R1F", "CB_Filter_Expression", "PN_Filter_Rmode", "Label14"})
            QVERIFY2(!s.enabled(name), name);
        // These values are read straight from the start-up state, with no panel attached.
        QCOMPARE(s.text("CB_Cfilter1M"), QStringLiteral("2"));
        QCOMPARE(s.text("CB_CFilter1N2"), QStringLiteral("3"));
        QCOMPARE(s.text("CB_SelfYL"), QStringLiteral("1"));
        QCOMPARE(s.text("CB_R2F_Div"), QStringLiteral("6"));
        QCOMPARE(s.items("cb_R6F_DivR").size(), 6);
        QCOMPARE(s.text("CB_CDivR3"), QStringLiteral("2"));
        QCOMPARE(s.text("LB_CDiv2"), QStringLiteral("≤除3余1号个数≤"));
        QCOMPARE(s.text("LB_Comends"), QStringLiteral("≤尾数0个数≤"));
        QCOMPARE(s.text("LB_DivRylSum2"), QStringLiteral("≤除3余数遗漏和≤"));
        QCOMPARE(s.text("CB_ComArea"), QStringLiteral("8"));
        QCOMPARE(s.text("CB_Filter_Rmode2"), QStringLiteral("3"));
        QCOMPARE(s.text("ed_Filter_HLT_maxEmptyL"), QStringLiteral("2"));
        QVERIFY(s.checked("RB_FIlter_Amode1") && !s.checked("RB_FIlter_Amode2"));
        QVERIFY(s.items("CB_Filter_HLT1_Name").isEmpty());
    }

    void plainSwitch()
    {
        ConditionState s = startUpConditionState();
        ConditionPanel panel(s, NoSchemes);
        s.setText("ED_minSum", "80");
        // Ticking a plain switch enables every control it governs, the label included.
        panel.setChecked("ck_Sum", true);
        QVERIFY(s.enabled("ED_minSum") && s.enabled("ED_MaxSum") && s.enabled("LB_sum"));
        panel.setChecked("ck_Sum", false);
        QVERIFY(!s.enabled("ED_minSum") && !s.enabled("ED_MaxSum") && !s.enabled("LB_sum"));
        // Unticking disables the controls but keeps the text typed into them.
        QCOMPARE(s.text("ED_minSum"), QStringLiteral("80"));
    }

    void positionSwitchCascade()
    {
        ConditionState s = startUpConditionState();
        ConditionPanel panel(s, NoSchemes);
        // Ticking a position switch enables its panel. Its seven sub-switches stay unticked until
        // set one by one.
        panel.setChecked("ck_ball3", true);
        QVERIFY(s.enabled("PN_R3F"));
        const QStringList subs = conditionTable().switchSpec("ck_ball3")->subSwitches;
        QCOMPARE(subs.size(), 7);
        for (const QString& sub : subs)
            panel.setChecked(sub, true);
        s.setText("ED_R3F_minYL", "4");
        panel.itemChosen("CB_R3F_divR", 3);
        QVERIFY(s.enabled("ed_R3F_maxzf") && s.enabled("LB_Ball3") && s.enabled("CB_R3F_Div"));

        // Unticking the position switch unticks every sub-switch and disables their controls, but
        // the values entered stay.
        panel.setChecked("ck_ball3", false);
        QVERIFY(!s.enabled("PN_R3F"));
        for (const QString& sub : subs)
            QVERIFY(!s.checked(sub));
        for (const char* name : {"RadioG_R3F_Prime", "CB_R3F_Div", "CB_R3F_divR", "ED_MinBall3", "LB_Ball3",
                                 "ED_R3F_minYL", "LB_R3F_YL", "ed_R3F_maxzf", "ED_R3F_Comster"})
            QVERIFY2(!s.enabled(name), name);
        // This label stays enabled after the cascade.
        QVERIFY(s.enabled("LB_R3F_divR"));
        QCOMPARE(s.text("ED_R3F_minYL"), QStringLiteral("4"));
        QCOMPARE(s.text("CB_R3F_divR"), QStringLiteral("3"));

        // Ticking again enables only the panel: the sub-switches stay unticked and their controls
        // stay disabled.
        panel.setChecked("ck_ball3", true);
        QVERIFY(s.enabled("PN_R3F"));
        for (const QString& sub : subs)
            QVERIFY(!s.checked(sub));
        QVERIFY(!s.enabled("ED_R3F_minYL"));
    }

    void masterCascades()
    {
        ConditionState s = startUpConditionState();
        ConditionPanel panel(s, NoSchemes);
        // Ticking a master enables its sub-switches without ticking them.
        panel.setChecked("ck_ComMutex", true);
        QVERIFY(s.enabled("ck_ComMutex1") && s.enabled("ck_ComMutex2") && s.enabled("ck_ComMutex3"));
        panel.setChecked("ck_ComMutex2", true);
        s.setText("ED_ComMutex2_1", "5");
        QVERIFY(s.enabled("ED_ComMutex2_1") && s.enabled("LB_ComMutex2_2"));
        // Unticking the master unticks and disables its sub-switches and their controls, keeping
        // typed text.
        panel.setChecked("ck_ComMutex", false);
        QVERIFY(!s.checked("ck_ComMutex2") && !s.enabled("ck_ComMutex2"));
        QVERIFY(!s.enabled("ED_ComMutex2_1") && !s.enabled("ED_ComMutex2_2"));
        QCOMPARE(s.text("ED_ComMutex2_1"), QStringLiteral("5"));
        QVERIFY(s.enabled("ED_ComMutex1_2")); // follows its sub-switch only once that has run
        panel.setChecked("ck_ComMutex", true);
        for (const char* sub : {"ck_ComMutex1", "ck_ComMutex2", "ck_ComMutex3"})
            QVERIFY(s.enabled(sub) && !s.checked(sub));

        // With only the master ticked, the first editor is enabled but ED_Filter_betterComArea2
        // still waits for its own sub-switch.
        panel.setChecked("ck_Filter_betterComArea", true);
        QVERIFY(s.enabled("ED_Filter_betterComArea1") && s.enabled("ck_Filter_betterComArea1"));
        QVERIFY(!s.enabled("ED_Filter_betterComArea2"));
        panel.setChecked("ck_Filter_betterComArea1", true);
        panel.setChecked("ck_Filter_betterComArea2", true);
        QVERIFY(s.enabled("SB_Filter_betterComArea") && s.enabled("ED_Filter_betterComArea3"));
        panel.setChecked("ck_Filter_betterComArea", false);
        QVERIFY(!s.checked("ck_Filter_betterComArea1") && !s.checked("ck_Filter_betterComArea2"));
        for (const char* name : {"ED_Filter_betterComArea2", "SB_Filter_betterComArea", "ED_Filter_betterComArea3",
                                 "ED_Filter_betterComArea1", "ck_Filter_betterComArea1"})
            QVERIFY2(!s.enabled(name), name);

        panel.setChecked("ck_Filter_Expression", true);
        for (const char* sub : {"ck_filter_Expression_OE", "ck_filter_Expression_prime", "ck_filter_Expression_between",
                                "ck_filter_Expression_inList"})
            panel.setChecked(sub, true);
        QVERIFY(s.enabled("ed_filter_maxExpression") && s.enabled("RG_Filter_Expression_Prime"));
        // Unticking the master clears all four ticked sub-switches and disables their controls.
        panel.setChecked("ck_Filter_Expression", false);
        QVERIFY(!s.checked("ck_filter_Expression_inList") && !s.enabled("ed_filter_ExpressionList"));
        QVERIFY(!s.enabled("CB_Filter_Expression") && !s.enabled("LB_filter_Expression2"));
    }

    void advisories_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("bets");
        QTest::addColumn<QString>("message");
        // Each pair sits on either side of a bound. The advisory appears only when the bet count
        // exceeds 50000 for the expression switch or 300000 for the max-like switch, never at the
        // bound itself.
        QTest::newRow("expression 50000") << "ck_Filter_Expression" << qint64(50000) << QString();
        QTest::newRow("expression 50001")
            << "ck_Filter_Expression" << qint64(50001) << ConditionTexts::ExpressionAdvisory;
        QTest::newRow("max like 300000") << "ck_maxLike" << qint64(300000) << QString();
        QTest::newRow("max like 300001") << "ck_maxLike" << qint64(300001) << ConditionTexts::MaxLikeAdvisory;
    }

    void advisories()
    {
        QFETCH(QString, name);
        QFETCH(qint64, bets);
        QFETCH(QString, message);
        FakeDialogService dialogs;
        ConditionState s = startUpConditionState();
        // The fake service records each message it is asked to show, so the test can count and
        // inspect them.
        ConditionPanel panel(s, NoSchemes, &dialogs);
        panel.setBetCount(bets);
        panel.setChecked(name, true);
        // The switch is ticked whether or not an advisory is shown.
        QVERIFY(s.checked(name));
        if (message.isEmpty()) {
            QVERIFY(dialogs.messages().isEmpty());
        } else {
            QCOMPARE(dialogs.messages().size(), 1);
            QCOMPARE(dialogs.lastMessage().text, message);
            QCOMPARE(dialogs.lastMessage().caption, QStringLiteral("提示"));
            QCOMPARE(dialogs.lastMessage().icon, DialogService::Icon::Information);
            QCOMPARE(dialogs.lastMessage().buttons, DialogService::Buttons(DialogService::Ok));
        }
        panel.setChecked(name, false);
        // Unticking adds no further message.
        QCOMPARE(dialogs.messages().size(), message.isEmpty() ? 0 : 1);
    }

    void selectAllAndNone()
    {
        ConditionState s = startUpConditionState();
        ConditionPanel panel(s, NoSchemes);
        // Selecting all on page 0 ticks 22 switches, and ticked sub-switches enable their controls
        // as a manual tick would.
        panel.selectAllOnPage(0, true);
        int ticked = 0;
        for (const SwitchSpec& sw : conditionTable().switches)
            ticked += s.checked(sw.objectName);
        QCOMPARE(ticked, 22);
        QVERIFY(s.checked("ck_likeEnd2") && s.enabled("ED_MaxLikeEnd2") && s.enabled("LB_zfSum"));

        panel.selectAllOnPage(3, true);
        QVERIFY(s.checked("ck_ball5") && s.checked("ck_R6F_zf") && s.enabled("ed_R6F_maxZF"));
        // After selecting none on page 3, page 0's 22 ticks remain, so selecting none touches only
        // its own page.
        panel.selectAllOnPage(3, false);
        ticked = 0;
        for (const SwitchSpec& sw : conditionTable().switches)
            ticked += s.checked(sw.objectName);
        QCOMPARE(ticked, 22);
        panel.selectAllOnPage(5, true);
        QVERIFY(!s.checked("ck_ComArea"));
    }

    void schemeSwitches()
    {
        ConditionState s = startUpConditionState();
        {
            // The inner scope destroys this panel before the next one is built on the same state.
            ConditionPanel none(s, NoSchemes);
            // With no schemes, a scheme switch refuses to tick, and its name list stays disabled
            // and empty.
            none.setChecked("ck_Filter_ComArea2", true);
            QVERIFY(!s.checked("ck_Filter_ComArea2"));
            QVERIFY(!s.enabled("CB_Filter_ComArea2_Name"));
            QVERIFY(s.items("CB_Filter_ComArea2_Name").isEmpty());
        }
        const UserSchemes schemes = namedMatrices({"A", "B", "C"});
        ConditionPanel panel(s, schemes);
        // Ticking fills the name list from the schemes and picks the first name when nothing is
        // remembered.
        panel.setChecked("ck_Filter_HLT1", true);
        QCOMPARE(s.items("CB_Filter_HLT1_Name"), (QStringList{"A", "B", "C"}));
        QCOMPARE(s.text("CB_Filter_HLT1_Name"), QStringLiteral("A"));
        panel.itemChosen("CB_Filter_HLT1_Name", 1);
        // Unticking disables the list but keeps the chosen name, so ticking again restores "B".
        panel.setChecked("ck_Filter_HLT1", false);
        QVERIFY(!s.enabled("CB_Filter_HLT1_Name"));
        QCOMPARE(s.text("CB_Filter_HLT1_Name"), QStringLiteral("B"));
        panel.setChecked("ck_Filter_HLT1", true);
        QCOMPARE(s.text("CB_Filter_HLT1_Name"), QStringLiteral("B"));

        // a remembered name no longer there leaves nothing chosen; case does not matter
        s.setText("CB_Filter_HLT_emptyH", "b");
        // The remembered "b" matches ignoring case and is replaced by the scheme's own spelling
        // "B".
        panel.setChecked("ck_Filter_HLT_emptyH", true);
        QCOMPARE(s.text("CB_Filter_HLT_emptyH"), QStringLiteral("B"));
        panel.setChecked("ck_Filter_HLT1", false);
        s.setText("CB_Filter_HLT1_Name", "Z");
        panel.setChecked("ck_Filter_HLT1", true);
        // A remembered name that matches no scheme leaves index -1, and the row list then holds
        // only "--".
        QCOMPARE(s.index("CB_Filter_HLT1_Name"), -1);
        QCOMPARE(s.items("CB_Filter_HLT1_H"), QStringList{"--"});
    }

    void matrixLists()
    {
        ConditionState s = startUpConditionState();
        const UserSchemes schemes = namedMatrices({"A"});
        ConditionPanel panel(s, schemes);
        panel.setChecked("ck_Filter_HLT2", true);
        // The row list is "--" then 1..RowCount and the column list is "--" then 1..ColCount, that
        // is 4 and 5 from namedMatrices.
        QCOMPARE(s.items("CB_Filter_HLT2_H"), (QStringList{"--", "1", "2", "3", "4"}));
        QCOMPARE(s.items("CB_Filter_HLT2_L"), (QStringList{"--", "1", "2", "3", "4", "5"}));
        QCOMPARE(s.text("CB_Filter_HLT2_H"), QStringLiteral("1"));
        QCOMPARE(s.text("CB_Filter_HLT2_L"), QStringLiteral("--"));
        // Choosing a column number resets the row to "--", and choosing a row resets the column,
        // so at most one of the pair holds a number. Choosing "--" at index 0 leaves both as "--".
        panel.itemChosen("CB_Filter_HLT2_L", 3);
        QCOMPARE(s.text("CB_Filter_HLT2_L"), QStringLiteral("3"));
        QCOMPARE(s.text("CB_Filter_HLT2_H"), QStringLiteral("--"));
        panel.itemChosen("CB_Filter_HLT2_H", 2);
        QCOMPARE(s.text("CB_Filter_HLT2_L"), QStringLiteral("--"));
        panel.itemChosen("CB_Filter_HLT2_H", 0);
        QCOMPARE(s.text("CB_Filter_HLT2_H"), QStringLiteral("--"));
        QCOMPARE(s.text("CB_Filter_HLT2_L"), QStringLiteral("--"));
    }

    void areaZones()
    {
        UserSchemes schemes;
        addArea(schemes, "P", {"x", "y", "z"});
        addArea(schemes, "Q", {"Y", "w"});
        addArea(schemes, "R", {"u"});
        ConditionState s = startUpConditionState();
        ConditionPanel panel(s, schemes);
        // The zone boxes of ComArea1, 2 and 3 start on zone 0, 1 and 2 of the first scheme P,
        // giving x, y and z.
        panel.setChecked("ck_Filter_ComArea1", true);
        QCOMPARE(s.text("CB_Filter_ComArea1_Area"), QStringLiteral("x"));
        // With y chosen in P, switching to Q reloads Q's zones, and "y" is found again as "Y"
        // ignoring case.
        panel.itemChosen("CB_Filter_ComArea1_Area", 1);
        panel.itemChosen("CB_Filter_ComArea1_Name", 1);
        QCOMPARE(s.items("CB_Filter_ComArea1_Area"), (QStringList{"Y", "w"}));
        QCOMPARE(s.text("CB_Filter_ComArea1_Area"), QStringLiteral("Y"));
        // R has only "u", so "Y" matches no zone and the index becomes -1.
        panel.itemChosen("CB_Filter_ComArea1_Name", 2);
        QCOMPARE(s.index("CB_Filter_ComArea1_Area"), -1);
        panel.setChecked("ck_Filter_ComArea2", true);
        QCOMPARE(s.text("CB_Filter_ComArea2_Area"), QStringLiteral("y"));
        panel.setChecked("ck_Filter_ComArea3", true);
        QCOMPARE(s.text("CB_Filter_ComArea3_Area"), QStringLiteral("z"));
        panel.itemChosen("CB_Filter_ComArea2_Name", 2);
        QCOMPARE(s.index("CB_Filter_ComArea2_Area"), -1); // "y" is not a zone of R, and R has no second zone
    }

    void schemeLoaders()
    {
        UserSchemes schemes;
        addArea(schemes, "P", {"x", "y"});
        addArea(schemes, "Q", {"y", "z"});
        ConditionState s = startUpConditionState();
        ConditionPanel panel(s, schemes);
        // Loading fills the name list but chooses nothing, so the zone list stays empty.
        panel.areaSchemesLoaded();
        QCOMPARE(s.items("CB_Filter_ComArea2_Name"), (QStringList{"P", "Q"}));
        QCOMPARE(s.index("CB_Filter_ComArea2_Name"), -1);
        QVERIFY(s.items("CB_Filter_ComArea2_Area").isEmpty());
        panel.itemChosen("CB_Filter_ComArea2_Name", 1);
        // ComArea2 defaults to the second zone, which is "z" in Q.
        QCOMPARE(s.text("CB_Filter_ComArea2_Area"), QStringLiteral("z"));
        // the scheme moved to the front: still chosen, and its zone by text
        UserSchemes moved;
        addArea(moved, "Q", {"y", "z"});
        addArea(moved, "P", {"x", "y"});
        ConditionPanel reloaded(s, moved);
        // After a reload with the order swapped, the chosen name is found again at its new index 0
        // and its zone is kept by text.
        reloaded.areaSchemesLoaded();
        QCOMPARE(s.index("CB_Filter_ComArea2_Name"), 0);
        QCOMPARE(s.text("CB_Filter_ComArea2_Area"), QStringLiteral("z"));

        UserSchemes matrices = namedMatrices({"A", "B"});
        ConditionPanel m(s, matrices);
        // With no name chosen, loading leaves the row list empty.
        m.matrixSchemesLoaded();
        QVERIFY(s.items("CB_Filter_HLT1_H").isEmpty());
        m.itemChosen("CB_Filter_HLT1_Name", 1);
        m.itemChosen("CB_Filter_HLT1_L", 4);
        UserSchemes again = namedMatrices({"C", "B"});
        ConditionPanel m2(s, again);
        // Here "B" is matched by text, the column "4" is kept and the row stays "--".
        m2.matrixSchemesLoaded();
        QCOMPARE(s.text("CB_Filter_HLT1_Name"), QStringLiteral("B"));
        QCOMPARE(s.text("CB_Filter_HLT1_L"), QStringLiteral("4"));
        QCOMPARE(s.text("CB_Filter_HLT1_H"), QStringLiteral("--"));

        UserSchemes expressions;
        expressions.ExpressionNames = QStringList{"a", "b", "c"};
        ConditionPanel e(s, expressions);
        // The argument 2 selects the second name, "b".
        e.expressionsLoaded(2);
        QCOMPARE(s.text("CB_Filter_Expression"), QStringLiteral("b"));
    }

    void dependentLists()
    {
        ConditionState s = startUpConditionState();
        ConditionPanel panel(s, NoSchemes);
        // The remainder list follows the divisor: divisor 5 gives remainders 0..4. The label is
        // rebuilt from both the divisor and the remainder.
        panel.itemChosen("CB_CDiv3", int(s.items("CB_CDiv3").indexOf("5")));
        QCOMPARE(s.items("CB_CDivR3"), (QStringList{"0", "1", "2", "3", "4"}));
        QCOMPARE(s.text("CB_CDivR3"), QStringLiteral("4"));
        QCOMPARE(s.text("LB_CDiv3"), QStringLiteral("≤除5余4号个数≤"));
        panel.itemChosen("CB_CDiv2", 0);
        QCOMPARE(s.text("LB_CDiv2"), QStringLiteral("≤除2余1号个数≤"));
        // Divisor lists start at 2, so index i gives i + 2: index 0 gives 2 and index 9 gives 11.
        // The remainder index then maps directly, so 7 gives 7.
        panel.itemChosen("CB_Cdiv1", 9);
        QCOMPARE(s.text("LB_CDiv1"), QStringLiteral("≤除11余0号个数≤"));
        panel.itemChosen("CB_CDivR1", 7);
        QCOMPARE(s.text("LB_CDiv1"), QStringLiteral("≤除11余7号个数≤"));

        // For this pair, divisor 2 gives remainders 0 and 1, and divisor 11 gives 11 remainders.
        panel.itemChosen("cb_R4F_div", 0);
        QCOMPARE(s.items("cb_R4F_DivR"), (QStringList{"0", "1"}));
        QCOMPARE(s.text("cb_R4F_DivR"), QStringLiteral("0"));
        panel.itemChosen("cb_R4F_div", 9);
        QCOMPARE(s.items("cb_R4F_DivR").size(), 11);

        panel.itemChosen("CB_ComArea", 9);
        QCOMPARE(s.items("CB_ComArea2"), numberItems(1, 11));
        QCOMPARE(s.text("CB_ComArea2"), QStringLiteral("1"));

        panel.itemChosen("CB_Comends", 7);
        QCOMPARE(s.text("LB_Comends"), QStringLiteral("≤尾数7个数≤"));
        panel.itemChosen("CB_DivRsum", 3);
        QCOMPARE(s.text("LB_divRsum2"), QStringLiteral("≤除5余数和值≤"));
        panel.itemChosen("CB_DivRYLSum", 9);
        QCOMPARE(s.text("LB_DivRylSum2"), QStringLiteral("≤除11余数遗漏和≤"));

        const ControlState before = s.at("CB_CDivR2");
        // Choosing an unrelated list leaves CB_CDivR2's whole state and its label untouched.
        panel.itemChosen("CB_Filter_Rmode", 5);
        QCOMPARE(s.at("CB_CDivR2"), before);
        QCOMPARE(s.text("LB_CDiv2"), QStringLiteral("≤除2余1号个数≤"));
    }

    void keyFilters_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("digit");
        // each key accepted (1) or refused (0) by the count filter with that tag and by the digit filter
        QTest::newRow("tag 0") << QString("0369a \r\t\b") << 0 << "111000001"
                               << "111100111";
        // With tag 1, the count filter also accepts 9, unlike tag 0, while x is refused by both
        // filters.
        QTest::newRow("tag 1") << QString("0789x") << 1 << "11110"
                               << "11110";
    }

    void keyFilters()
    {
        QFETCH(QString, keys);
        QFETCH(int, tag);
        QFETCH(QString, count);
        QFETCH(QString, digit);
        for (int i = 0; i < keys.size(); ++i) {
            QCOMPARE(countKeyAccepted(keys[i], tag), count[i] == u'1');
            QCOMPARE(digitKeyAccepted(keys[i]), digit[i] == u'1');
        }
        // Enter refreshes the analysis, while a digit key does not.
        QVERIFY(digitKeyRefreshesAnalysis(u'\r'));
        QVERIFY(!digitKeyRefreshesAnalysis(u'5'));
        QCOMPARE(conditionTable().control("ED_MinOdd")->filter, KeyFilter::Count);
        QCOMPARE(conditionTable().control("ED_minLink2")->filter, KeyFilter::Count09);
        QCOMPARE(conditionTable().control("ED_minSum")->filter, KeyFilter::Digit);
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_ConditionPanel)
#include "tst_ConditionPanel.moc"
