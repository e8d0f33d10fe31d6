// The filter-condition file: loaded into the filter tabs' state, saved and loaded again; saved as an earlier version
// saved a list pasted as a column, on several lines, it loads the same.
#include "betting/filter/ConditionPanel.h"
#include "betting/filter/conditionFile.h"
#include "betting/filter/conditionTable.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/SampleSchemes.h"
#include "platform/Gbk.h"
#include "platform/ProfileLookup.h"

#include <algorithm>

namespace {

const UserSchemes& schemes()
{
    static const UserSchemes s = fuzz::sampleSchemes();
    return s;
}

ConditionState freshState()
{
    ConditionState state = startUpConditionState();
    state["CB_Filter_Expression"].items = schemes().ExpressionNames;
    return state;
}

// The first control whose state differs, for the report.
QString firstDifference(const ConditionState& a, const ConditionState& b)
{
    for (auto it = a.controls().begin(); it != a.controls().end(); ++it)
        if (!(b.at(it.key()) == it.value()))
            return it.key() + QStringLiteral(": <") + it.value().text + QStringLiteral("> / <") +
                   b.at(it.key()).text + QLatin1Char('>');
    return QStringLiteral("(a control only the reloaded state has)");
}

// Characters GBK lacks are saved as "?", so a state holding them reloads with the "?" in their place.
bool writableInGbk(const ConditionState& state)
{
    for (auto it = state.controls().begin(); it != state.controls().end(); ++it)
        if (Gbk::decode(Gbk::encode(it.value().text)) != it.value().text)
            return false;
    return true;
}

// The state as an earlier version saved it when its lists had been pasted as columns: the single blanks of a list's
// text of a condition that is on become line breaks, where the text holds only the list's items and separators
// and every line holds a number. any: a blank was replaced.
ConditionState withLineBreaks(const ConditionState& state, bool& any)
{
    ConditionState out = state;
    any = false;
    for (const SectionSpec& section : conditionTable().sections) {
        if (!state.checked(section.switchName))
            continue;
        for (const KeySpec& key : section.keys) {
            const QString text = state.text(key.control);
            if (key.load != LoadKind::EditorText ||
                !conditionFileLists()(ProfileLookup::folded(section.name), ProfileLookup::folded(key.key)) ||
                !ProfileLookup::isListLine(text) || text.contains(u'\t'))
                continue;
            const QStringList lines = text.split(u' ');
            if (lines.size() < 2 || !std::all_of(lines.begin(), lines.end(), ProfileLookup::isListLine))
                continue;
            out[key.control].text = lines.join(QStringLiteral("\r\n"));
            any = true;
        }
    }
    return out;
}

} // namespace

FUZZ_SET_UP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ConditionState state = freshState();
    ConditionPanel panel(state, schemes());
    const ConditionLoadResult first = LoadFilterConditions(fuzz::bytesOf(data, size), panel);
    // Each value the load could not use is named by its section and its field on a tab.
    for (const QString& line : first.unusable) {
        const qsizetype close = line.indexOf(u']');
        FUZZ_CHECK("condition-named",
                   line.startsWith(u'[') && close > 0 && line.indexOf(u'页', close) > 0 &&
                       conditionFileKeys()(ProfileLookup::folded(line.mid(1, close - 1)), {}),
                   line);
    }
    FUZZ_CHECK("condition-named", first.ok == first.error.isEmpty() || first.longValue, first.error);

    // Whatever a load leaves (also one that stopped at a bad value) is a state the user can save: the saved
    // file loads without a complaint into the same state and saves to the same bytes.
    const QByteArray saved = SaveFilterConditions(state);
    ConditionState reloaded = freshState();
    ConditionPanel reloadPanel(reloaded, schemes());
    const ConditionLoadResult result = LoadFilterConditions(saved, reloadPanel);
    FUZZ_CHECK("condition-round-trip", result.ok, result.error);
    // What the program saved of a state it holds with no word loads with none: a list with nothing chosen, an
    // editor under a switch that is off.
    FUZZ_CHECK("condition-round-trip", !first.unusable.isEmpty() || result.unusable.isEmpty(),
               result.unusable.join(u'\n'));
    FUZZ_CHECK("condition-round-trip", SaveFilterConditions(reloaded) == saved,
               QStringLiteral("the saved file saves differently after a reload"));
    FUZZ_CHECK("condition-round-trip", reloaded == state || !writableInGbk(state), firstDifference(state, reloaded));
    FUZZ_CHECK("condition-round-trip", result.joined.isEmpty(), QStringLiteral("a saved file has a value on lines"));

    // The same state saved with its lists on several lines loads the same, and only such a file names them.
    bool split = false;
    const QByteArray onLines = SaveFilterConditions(withLineBreaks(state, split));
    ConditionState joined = freshState();
    ConditionPanel joinedPanel(joined, schemes());
    const ConditionLoadResult joinedResult = LoadFilterConditions(onLines, joinedPanel);
    FUZZ_CHECK("condition-lines", joinedResult.ok, joinedResult.error);
    FUZZ_CHECK("condition-lines", joined == reloaded, firstDifference(reloaded, joined));
    FUZZ_CHECK("condition-lines", split || joinedResult.joined.isEmpty(),
               QStringLiteral("named without lines: ") + joinedResult.joined.join(u','));

    // The undo history's snapshot of the state restores it, every character GBK lacks included.
    FilterConditionSnapshots snapshots(panel);
    const ConditionState before = state;
    const QByteArray snapshot = snapshots.TakeConditionSnapshot();
    FUZZ_CHECK("condition-round-trip", snapshots.restoreConditionSnapshot(snapshot) &&
                                           snapshots.TakeConditionSnapshot() == snapshot,
               QStringLiteral("the undo snapshot does not restore"));
    FUZZ_CHECK("condition-round-trip", state == before, firstDifference(before, state));
    return 0;
}
