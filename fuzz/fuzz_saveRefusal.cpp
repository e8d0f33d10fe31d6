// The refusals of an explicit save: every text is kept by the save (GBK, else UTF-8 with a byte order mark), so
// only a character that stands for nothing a user wrote is refused, U+FFFD (a read's mark of bytes it could not
// decode) and a half of a pair standing alone, each named once in the order they first stand; and the same for every
// condition that is on in a condition state loaded from a file. Input: the text (its first byte with 0x80 set: UTF-16
// units, else UTF-8), then "\n====\n", then the condition file.
#include "betting/filter/ConditionPanel.h"
#include "betting/filter/conditionFile.h"
#include "betting/filter/conditionTable.h"
#include "betting/filter/conditionTextFields.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/SampleSchemes.h"
#include "platform/Gbk.h"
#include "platform/TextWriting.h"
#include "platform/TypedText.h"

FUZZ_SET_UP()

namespace {

const UserSchemes& schemes()
{
    static const UserSchemes s = fuzz::sampleSchemes();
    return s;
}

// The characters of the text that stand for nothing a user wrote, each once in the order they first stand, found
// one code point at a time (a pair of halves is one, a lone half another).
QString broken(const QString& text)
{
    QString found;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const QString character = text.mid(i, pair ? 2 : 1);
        i += pair ? 2 : 1;
        if (!pair && (c.isSurrogate() || c == QChar::ReplacementCharacter) && !found.contains(character))
            found += character;
    }
    return found;
}

// The refusal a save of the field's text gives, as the rule says it.
QString expectedRefusal(const QString& field, const QString& text)
{
    const QString named = broken(text);
    return named.isEmpty() ? QString() : TypedText::SaveRefusedText.arg(field, TypedText::codePoints(named));
}

QString shown(const QString& text)
{
    QString out;
    for (QChar c : text)
        out += QStringLiteral("%1 ").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<QByteArray> parts = fuzz::parts(fuzz::bytesOf(data, size), 2);
    const QByteArray& first = parts[0];
    QString text;
    if (!first.isEmpty() && (uint8_t(first[0]) & 0x80))
        text = QString(reinterpret_cast<const QChar*>(first.constData() + 1), (first.size() - 1) / 2);
    else
        text = QString::fromUtf8(first.mid(1));
    const QString field = QStringLiteral("字段");
    const QString refusal = TypedText::saveRefusal(field, text);
    FUZZ_CHECK("save-refusal", refusal == expectedRefusal(field, text), refusal + QStringLiteral(" / ") + shown(text));
    // What is not refused, the save's bytes give back whole to the program's reader.
    FUZZ_CHECK("save-kept", !refusal.isEmpty() || Gbk::decodeText(savedTextBytes(text).bytes) == text, shown(text));

    if (parts[1].isEmpty())
        return 0;
    ConditionState state = startUpConditionState();
    state["CB_Filter_Expression"].items = schemes().ExpressionNames;
    ConditionPanel panel(state, schemes());
    LoadFilterConditions(parts[1], panel);
    QStringList expected;
    for (const SectionSpec& section : conditionTable().sections) {
        if (!state.checked(section.switchName))
            continue;
        for (const KeySpec& key : section.keys) {
            if (key.form != ValueForm::Text && key.form != ValueForm::Trimmed)
                continue;
            // A trimmed value loses only characters below the blank: it is refused as the text is.
            const QString value = state.text(key.control);
            if (const QString one = expectedRefusal(conditionFieldName(section, key), value); !one.isEmpty())
                expected << one;
        }
    }
    const QString refused = unencodableConditions(state);
    FUZZ_CHECK("condition-refusal", refused == expected.join(u'\n'),
               refused + QStringLiteral(" / ") + expected.join(u'\n'));
    return 0;
}
