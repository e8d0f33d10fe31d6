// The filter-condition file: loaded into the filter tabs' state, saved and loaded again with every character; read
// the same as an editor saves its text in UTF-8 or UTF-16, bytes neither UTF-8 nor GBK and a file of nothing to read
// refused; saved as an earlier version saved a list pasted as a column, on several lines, it loads the same, also with
// blank lines between them, and with a note or a comment behind an ideographic blank between them, which the load
// names, and with a key no reader wants between them, which ends the list and whose line the load names with every
// line below it. The lines a load names as passed over, and the lists it says it read whole, are those the plain
// reading of the lines finds (tests/support/joinedValues.h).
#include "betting/filter/ConditionPanel.h"
#include "betting/filter/conditionFile.h"
#include "betting/filter/conditionTable.h"
#include "betting/filter/conditionValues.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/SampleSchemes.h"
#include "platform/FileReading.h"
#include "platform/Gbk.h"
#include "platform/ProfileLookup.h"
#include "tests/support/joinedValues.h"

#include <QSet>
#include <QStringEncoder>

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

// The state as an earlier version saved it when its lists had been pasted as columns: the single blanks of a list's
// text of a condition that is on become line breaks, where the text holds only the list's items and separators
// and no line would be a comment. any: a blank was replaced. between: lines put between the lines of a list, each
// with its line end; inserted counts them.
ConditionState withLineBreaks(const ConditionState& state, bool& any, const QString& between = QString(),
                              int* inserted = nullptr)
{
    ConditionState out = state;
    any = false;
    const auto oneLine = [](const QString& line) { return ProfileLookup::isListLine(line) && !line.startsWith(u';'); };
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
            if (lines.size() < 2 || !std::all_of(lines.begin(), lines.end(), oneLine))
                continue;
            out[key.control].text = lines.join(QStringLiteral("\r\n") + between);
            any = true;
            if (inserted && !between.isEmpty())
                *inserted += int(lines.size() - 1);
        }
    }
    return out;
}

// The lines the plain reading passes over below the lists of the file, as a load names them.
QSet<QString> linesPassedOver(const JoinedValues& reading)
{
    QSet<QString> named;
    for (const ProfileLookup::PassedOver& v : reading.passedOver) {
        const QString field =
            conditionFileField(ProfileLookup::folded(v.value.section), ProfileLookup::folded(v.value.key));
        for (const ProfileLookup::PassedLine& line : v.lines)
            named.insert(ConditionTexts::PassedLine.arg(line.line).arg(field, line.text));
    }
    return named;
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
    FUZZ_CHECK("condition-named",
               first.ok == first.error.isEmpty() || first.longValue || first.nothingRead || !first.unreadable.isEmpty(),
               first.error);

    // No box holds a value past the limit typing keeps it within: the load named it and left the box as it was.
    // Nor a number with blanks of either width around it, which the run would not read as a number.
    for (const SectionSpec& section : conditionTable().sections) {
        for (const KeySpec& key : section.keys) {
            FUZZ_CHECK("condition-within-limits", !conditionValuePastLimit(key, state.text(key.control)),
                       section.name + u'/' + key.key);
            const QString& text = state.text(key.control);
            FUZZ_CHECK("condition-number-blanks",
                       key.load != LoadKind::EditorText || !conditionKeyHoldsNumber(key) ||
                           ProfileLookup::numberText(text).size() == text.size(),
                       section.name + u'/' + key.key + QStringLiteral(": <") + text + u'>');
        }
    }
    // Bytes that are no text, named by the line where they stop being text, and a file with no key of the table,
    // are refused and change nothing.
    const Gbk::TextEncoding encoding = Gbk::detectEncoding(fuzz::bytesOf(data, size));
    FUZZ_CHECK("condition-encoding",
               encoding.readable ||
                   (first.unreadable == FileReading::notTextRefusal(QString(), encoding.encoding,
                                                                    Gbk::brokenLine(fuzz::bytesOf(data, size))) &&
                    state == freshState()),
               QStringLiteral("bytes that are no text were read, or refused without their line: ") + first.unreadable);
    FUZZ_CHECK("condition-nothing-read", !first.nothingRead || (!first.ok && state == freshState()),
               QStringLiteral("a file with nothing to read changed the conditions"));
    // The text as an editor saves it, in UTF-8 with a byte order mark and without and in UTF-16 of either order,
    // loads into the same state.
    if (encoding.readable) {
        const QString text = Gbk::decodeText(fuzz::bytesOf(data, size));
        QList<QByteArray> edited{"\xEF\xBB\xBF" + text.toUtf8()};
        for (const auto order : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
            QStringEncoder utf16(order, QStringConverter::Flag::WriteBom);
            edited << QByteArray(utf16(text));
        }
        // (A text that begins with U+FEFF begins with the mark once saved without one; one of characters below
        // U+0800 only is GBK too without it, as is one with a code point no one assigned that GBK reads whole.)
        const bool longChar = std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0x7FF; });
        if (!text.startsWith(QChar(0xFEFF)) && longChar && !Gbk::holdsForeign(text))
            edited << text.toUtf8();
        for (const QByteArray& bytes : std::as_const(edited)) {
            ConditionState editedState = freshState();
            ConditionPanel editedPanel(editedState, schemes());
            const ConditionLoadResult editedResult = LoadFilterConditions(bytes, editedPanel);
            FUZZ_CHECK("condition-encoding",
                       editedResult.ok == first.ok && editedResult.nothingRead == first.nothingRead &&
                           editedState == state,
                       firstDifference(state, editedState));
        }
    }

    // What the load says of lists on several lines is what the plain reading of the lines finds: it names only lines
    // passed over below a list, each by its number, and says a list was read whole only when no line below it was.
    const JoinedValues reading = joinedValues(fuzz::bytesOf(data, size), conditionFileLists(),
                                              ProfileLookup::MaxWholeValueBytes, conditionFileKeys());
    const QSet<QString> passedLines = linesPassedOver(reading);
    for (const QString& line : first.passedOver.named)
        FUZZ_CHECK("condition-lines-passed", passedLines.contains(line), line);
    QSet<std::pair<QString, QString>> whole;
    for (const ProfileLookup::ValueName& v : reading.joined)
        whole.insert({ProfileLookup::folded(v.section), ProfileLookup::folded(v.key)});
    const QStringList wholeFields = conditionFileFields(whole);
    for (const QString& field : first.joined)
        FUZZ_CHECK("condition-lines-whole", wholeFields.contains(field), field);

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
    // Every character stays, one GBK lacks too (the save writes UTF-8 then).
    FUZZ_CHECK("condition-round-trip", reloaded == state, firstDifference(state, reloaded));
    FUZZ_CHECK("condition-round-trip", result.joined.isEmpty() && result.passedOver.isEmpty(),
               QStringLiteral("a saved file has a value on lines"));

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
    FUZZ_CHECK("condition-lines", joinedResult.passedOver.isEmpty(),
               QStringLiteral("passed over: ") + joinedResult.passedOver.named.join(u','));

    // Blank lines between the lines of a list change nothing; a note between them is passed over and named.
    for (const QString& blank : {QStringLiteral("\r\n"), QStringLiteral(" \u3000\t\r\n")}) {
        const QByteArray spaced = SaveFilterConditions(withLineBreaks(state, split, blank));
        ConditionState spacedState = freshState();
        ConditionPanel spacedPanel(spacedState, schemes());
        const ConditionLoadResult spacedResult = LoadFilterConditions(spaced, spacedPanel);
        FUZZ_CHECK("condition-blank-lines", spacedResult.ok, spacedResult.error);
        FUZZ_CHECK("condition-blank-lines", spacedState == reloaded, firstDifference(reloaded, spacedState));
        FUZZ_CHECK("condition-blank-lines",
                   spacedResult.joined == joinedResult.joined && spacedResult.passedOver.isEmpty(),
                   QStringLiteral("named: ") + spacedResult.joined.join(u','));
    }
    int notes = 0;
    const QByteArray noted = SaveFilterConditions(withLineBreaks(state, split, QStringLiteral("# 注 1\r\n"), &notes));
    ConditionState notedState = freshState();
    ConditionPanel notedPanel(notedState, schemes());
    const ConditionLoadResult notedResult = LoadFilterConditions(noted, notedPanel);
    FUZZ_CHECK("condition-noted-lines", notedResult.ok, notedResult.error);
    FUZZ_CHECK("condition-noted-lines", notedState == reloaded, firstDifference(reloaded, notedState));
    FUZZ_CHECK("condition-noted-lines", notedResult.joined.isEmpty() && notedResult.passedOver.count <= notes,
               QStringLiteral("%1 notes, %2 named").arg(notes).arg(notedResult.passedOver.count));
    for (const QString& line : notedResult.passedOver.named)
        FUZZ_CHECK("condition-noted-lines", line.endsWith(QStringLiteral("：# 注 1")), line);
    // A comment behind an ideographic blank is a comment: passed over and named, never joined.
    int comments = 0;
    const QByteArray commented =
        SaveFilterConditions(withLineBreaks(state, split, QStringLiteral("\u3000;2 3\r\n"), &comments));
    ConditionState commentedState = freshState();
    ConditionPanel commentedPanel(commentedState, schemes());
    const ConditionLoadResult commentedResult = LoadFilterConditions(commented, commentedPanel);
    FUZZ_CHECK("condition-comment-lines", commentedResult.ok, commentedResult.error);
    FUZZ_CHECK("condition-comment-lines", commentedState == reloaded, firstDifference(reloaded, commentedState));
    FUZZ_CHECK("condition-comment-lines",
               commentedResult.joined.isEmpty() && commentedResult.passedOver.count <= comments,
               QStringLiteral("%1 comments, %2 named").arg(comments).arg(commentedResult.passedOver.count));
    for (const QString& line : commentedResult.passedOver.named)
        FUZZ_CHECK("condition-comment-lines", line.endsWith(QStringLiteral("：\u3000;2 3")), line);
    // A key no reader wants between the lines ends the list, and its line and each line of items below it are named.
    int keys = 0;
    const QByteArray keyed = SaveFilterConditions(withLineBreaks(state, split, QStringLiteral("#备注=7\r\n"), &keys));
    ConditionState keyedState = freshState();
    ConditionPanel keyedPanel(keyedState, schemes());
    const ConditionLoadResult keyedResult = LoadFilterConditions(keyed, keyedPanel);
    FUZZ_CHECK("condition-key-lines", keyedResult.ok, keyedResult.error);
    FUZZ_CHECK("condition-key-lines", keyedResult.joined.isEmpty() && keyedResult.passedOver.count <= 2 * keys,
               QStringLiteral("%1 keys, %2 named").arg(keys).arg(keyedResult.passedOver.count));
    for (const QString& line : keyedResult.passedOver.named) {
        QString text = line.mid(line.lastIndexOf(u'：') + 1);
        // A long line is named by its beginning and "…" (ProfileLookup::shownName).
        if (text.endsWith(u'…'))
            text.chop(1);
        FUZZ_CHECK("condition-key-lines", text == QStringLiteral("#备注=7") || ProfileLookup::isListLine(text), line);
    }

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
