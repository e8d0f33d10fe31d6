/*
 * Checks each row of the range-condition table in three ways: against the condition tabs and file
 * sections, against reading its two editors, and against a reference filter. The three per-row
 * tests share one data function, which gives one row index per row, named by the row's switch.
 * Each test compares the row from rangeConditions() with conditionTable(), with what
 * CollectFilterConditions makes of a ConditionState, or with reference::mark on random bets. Two
 * further tests check across all rows that nothing is used twice and that every filter condition
 * has its own switch.
 */
#include "betting/filter/FilterChain.h"
#include "betting/filter/collectFilterConditions.h"
#include "betting/filter/conditionTable.h"
#include "betting/filter/conditionTextFields.h"
#include "betting/filter/filterTexts.h"
#include "betting/filter/rangeConditions.h"
#include "filterReference.h"
#include "tests/support/TestMain.h"
#include "tests/support/drawFixtures.h"

#include <QRandomGenerator>
#include <QtTest>

// A range condition is one row: these checks hold for every row, so a new row needs no test of its own here.
class tst_rangeConditions : public QObject
{
    Q_OBJECT

private slots:
    void standsOnTheTabsAndInTheFile_data();
    void standsOnTheTabsAndInTheFile();
    // Both tests reuse the row list, so every row goes through all three per-row tests.
    void readsItsEditors_data() { standsOnTheTabsAndInTheFile_data(); }
    void readsItsEditors();
    void testsAsTheReference_data() { standsOnTheTabsAndInTheFile_data(); }
    void testsAsTheReference();
    void rowsAreDistinct();
    void everyConditionHasItsOwnSwitch();
};

namespace {

const RangeConditionRow& rowAt(int i)
{
    return rangeConditions().at(std::size_t(i));
}

// The start-up tabs with only the row's switch ticked.
ConditionState tickedAlone(const RangeConditionRow& row)
{
    // Every switch is unticked first, so only the row's condition can be collected as on.
    ConditionState s = startUpConditionState();
    for (const SwitchSpec& sw : conditionTable().switches)
        s[sw.objectName].checked = false;
    s[filterSwitchName(row.condition)].checked = true;
    return s;
}

} // namespace

void tst_rangeConditions::standsOnTheTabsAndInTheFile_data()
{
    QTest::addColumn<int>("row");
    // Data rows are named by the switch, so a failure names the condition.
    for (int i = 0; i < int(rangeConditions().size()); ++i)
        QTest::newRow(qPrintable(filterSwitchName(rowAt(i).condition))) << i;
}

void tst_rangeConditions::standsOnTheTabsAndInTheFile()
{
    QFETCH(int, row);
    const RangeConditionRow& r = rowAt(row);
    const ConditionTable& t = conditionTable();
    const QString sw = filterSwitchName(r.condition);
    const SwitchSpec* s = t.switchSpec(sw);
    QVERIFY(s);
    // Both editors must be edit boxes that are owned by the row's switch and enabled by it.
    for (const QString& editor : {r.minEditor, r.maxEditor}) {
        const ControlSpec* c = t.control(editor);
        QVERIFY2(c, qPrintable(editor));
        QCOMPARE(c->kind, ControlKind::Edit);
        QCOMPARE(c->owner, sw);
        QVERIFY(s->enables.contains(editor));
    }
    // The default bounds must be in order: the minimum is never above the maximum.
    QCOMPARE(r.minDefault <= r.maxDefault, true);
    // Only rows with a page of 0 or more are compared with the tab's switch caption, label
    // caption, key filter and length.
    if (r.page >= 0) {
        QCOMPARE(s->page, r.page);
        QCOMPARE(s->caption, r.caption);
        const ControlSpec* label = t.control(r.label);
        QVERIFY(label);
        QCOMPARE(label->caption, r.labelCaption);
        QCOMPARE(t.control(r.minEditor)->filter, r.keyFilter);
        QCOMPARE(t.control(r.maxEditor)->maxLength, r.maxLength);
    }
    // Section 0 means no file section. Otherwise the section must belong to the switch and hold
    // exactly two keys, with the minimum editor first.
    if (r.section != 0) {
        const SectionSpec& section = t.section(r.section);
        QCOMPARE(section.name, r.sectionName);
        QCOMPARE(section.switchName, sw);
        QCOMPARE(s->section, r.section);
        QCOMPARE(section.keys.size(), 2);
        QCOMPARE(section.keys[0].control, r.minEditor);
        QCOMPARE(section.keys[1].control, r.maxEditor);
    }
}

void tst_rangeConditions::readsItsEditors()
{
    QFETCH(int, row);
    const RangeConditionRow& r = rowAt(row);
    const DrawHistoryData& history = fiveDraws();
    const UserSchemes schemes;
    ConditionState s = tickedAlone(r);

    // With both editors empty, the defaults are used and the condition stays on. Each editor's
    // default also appears in editorTexts beside its editor.
    s.setText(r.minEditor, QString());
    s.setText(r.maxEditor, QString());
    CollectedConditions c = CollectFilterConditions(StateConditionReader(s), history, schemes);
    QVERIFY(!c.refused);
    QVERIFY(c.controls.on(r.condition));
    QCOMPARE(c.params.*r.slot, (FilterRange{r.minDefault, r.maxDefault}));
    QVERIFY(c.editorTexts.contains(qMakePair(r.minEditor, QString::number(r.minDefault))));
    QVERIFY(c.editorTexts.contains(qMakePair(r.maxEditor, QString::number(r.maxDefault))));

    // A minimum above the maximum is taken as typed, neither refused nor swapped, and editorTexts
    // stays empty.
    s.setText(r.minEditor, QStringLiteral("7"));
    s.setText(r.maxEditor, QStringLiteral("3"));
    c = CollectFilterConditions(StateConditionReader(s), history, schemes);
    QCOMPARE(c.params.*r.slot, (FilterRange{7, 3}));
    QVERIFY(c.editorTexts.isEmpty());

    // A non-number in one editor refuses the whole collection. The last message names that
    // editor's field and the text that was typed.
    s.setText(r.maxEditor, QStringLiteral("3a"));
    c = CollectFilterConditions(StateConditionReader(s), history, schemes);
    QVERIFY(c.refused);
    // The right box of the row's caption on its page, as the tab shows it (a row laid out by hand by its words).
    const QString field = conditionControlName(QString(), r.maxEditor);
    const ControlSpec* box = conditionTable().control(r.maxEditor);
    QVERIFY(box);
    // For a page captioned X and a row captioned Y, the expected field is “X”页“Y”右框.
    const QString page = QStringLiteral("“%1”页").arg(conditionTable().pages.at(box->page).caption);
    if (r.page >= 0)
        QCOMPARE(field, page + QStringLiteral("“%1”右框").arg(r.caption));
    else
        QVERIFY2(field.startsWith(page) && field.endsWith(QStringLiteral("”右框")), qPrintable(field));
    QCOMPARE(c.messages.last().text, FilterTexts::NotAnInteger.arg(field, QStringLiteral("3a")));
}

// Within the row's default bounds and just around them, the compiled chain marks as the plain reading does.
void tst_rangeConditions::testsAsTheReference()
{
    QFETCH(int, row);
    const RangeConditionRow& r = rowAt(row);
    const DrawHistoryData& history = fiveDraws();
    const UserSchemes schemes;
    FilterParams p;
    // Current omissions come from the newest row of the omission table, with each red's column
    // found by redOmissionColumn. The latest reds are columns 1 to 6 of the newest draw.
    const auto& omissions = history.OmissionTable.back();
    for (int v = 1; v <= 33; ++v)
        p.CurrentRedOmission[std::size_t(v)] = omissions[std::size_t(DrawHistoryData::redOmissionColumn(v))];
    for (int k = 1; k <= 6; ++k)
        p.LatestDrawReds[std::size_t(k)] = history.DrawHistory.back()[std::size_t(k)];
    FilterControls f;
    // Only the row's condition is enabled, so any mismatch points at this row.
    f.enabled.set(std::size_t(r.condition));
    f.tailDigitIndex = 3;

    // One seed per row keeps each row's bets the same from run to run.
    QRandomGenerator g(7 + quint32(row));
    // Three ranges are used: the default range, the range narrowed by one at each end, and the
    // single value maxDefault. For defaults 80 and 120 these are 80–120, 81–119 and 120–120.
    const FilterRange ranges[3] = {
        {r.minDefault, r.maxDefault}, {r.minDefault + 1, r.maxDefault - 1}, {r.maxDefault, r.maxDefault}};
    for (const FilterRange& range : ranges) {
        p.*r.slot = range;
        const FilterChain chain(p, f, history, schemes);
        for (int n = 0; n < 300; ++n) {
            Bet bet;
            std::uint64_t used = 0;
            // Six distinct reds from 1 to 33 are drawn. Bit v of used marks v as taken, and bit 33
            // still fits in 64 bits.
            for (auto& red : bet.reds) {
                int v = 0;
                do
                    v = int(g.bounded(1, 34));
                while (used & (std::uint64_t(1) << v));
                used |= std::uint64_t(1) << v;
                red = std::uint8_t(v);
            }
            std::sort(bet.reds.begin(), bet.reds.end());
            // The chain is built once per range and must mark each bet as the reference does from
            // the same parameters.
            QCOMPARE(chain.mark(bet), reference::mark(bet, p, f, history, schemes));
        }
    }
}

void tst_rangeConditions::rowsAreDistinct()
{
    QSet<int> conditions, sections;
    QSet<QString> editors;
    QHash<int, QSet<int>> lines;
    for (const RangeConditionRow& r : rangeConditions()) {
        // Each condition, each editor and each nonzero section appears in one row only. On a page,
        // no two rows share a line.
        QVERIFY(!conditions.contains(int(r.condition)));
        conditions.insert(int(r.condition));
        QVERIFY(!editors.contains(r.minEditor) && !editors.contains(r.maxEditor));
        editors << r.minEditor << r.maxEditor;
        if (r.section != 0) {
            QVERIFY(!sections.contains(r.section));
            sections.insert(r.section);
        }
        if (r.page >= 0) {
            QVERIFY(!lines[r.page].contains(r.line));
            lines[r.page].insert(r.line);
        }
        // A row has a share exactly when its measure is a sum, a position sum, a tail count or the
        // largest red. Rows with other measures must have none.
        const bool sharesRed = r.measure == RangeMeasure::Sum || r.measure == RangeMeasure::PositionSum ||
                               r.measure == RangeMeasure::TailCount || r.measure == RangeMeasure::Largest;
        QCOMPARE(r.share != nullptr, sharesRed);
    }
}

// The rows name the switches of the range conditions, a list the others: together one switch per condition.
void tst_rangeConditions::everyConditionHasItsOwnSwitch()
{
    QSet<QString> names;
    for (int c = 0; c < FilterConditionCount; ++c) {
        const QString name = filterSwitchName(FilterCondition(c));
        QVERIFY2(!name.isEmpty(), qPrintable(QString::number(c)));
        QVERIFY2(!names.contains(name), qPrintable(name));
        names.insert(name);
    }
    // Each row's own switchName must equal the name its condition maps to.
    for (const RangeConditionRow& r : rangeConditions())
        QCOMPARE(filterSwitchName(r.condition), r.switchName);
}

TAVRIN_TEST_GUILESS_MAIN(tst_rangeConditions)
#include "tst_rangeConditions.moc"
