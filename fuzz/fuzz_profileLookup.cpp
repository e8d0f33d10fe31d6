// The look-up reader of settings-form files: any bytes read line by line, in pieces of any size, give what the
// settings reader gives for every section and key the file names, and a reader told which keys are wanted keeps
// those alike. A reader of whole values gives what the settings reader gives as the file holds it; with a bound
// the input can reach (its first byte), it refuses the first value it keeps that is longer, naming it, and keeps
// nothing then. A whole read that joins the lines continuing a list gives what the plain reading of the lines
// gives (tests/support/joinedValues.h), with and without such a bound: the values, the lists read whole and the
// lines passed over below lists. Within bounds of a text file the input
// reaches, every read stops at the first line past them (findTextDamage), keeping nothing, and takes no more of the
// device than the piece that holds the byte past the bound.
#include "fuzz/FuzzSupport.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "platform/ProfileLookup.h"
#include "tests/support/TrickleDevice.h"
#include "tests/support/joinedValues.h"

#include <QBuffer>
#include <QSet>

#include <optional>
#include <utility>
#include <vector>

namespace {

// The file's lines as the readers hold them, in the encoding its bytes tell, past a byte order mark: a UTF-16 text's
// as UTF-8.
struct HeldLines
{
    QList<QByteArray> lines;
    Gbk::Encoding encoding = Gbk::Encoding::Gbk;
};

HeldLines heldLines(const QByteArray& bytes)
{
    const Gbk::TextEncoding encoding = Gbk::detectEncoding(bytes);
    QByteArray text = bytes.sliced(encoding.bomBytes);
    if (Gbk::isUtf16(encoding.encoding))
        text = Gbk::decode(text, encoding.encoding).toUtf8();
    return {Gbk::splitLines(text), encoding.encoding};
}

// Every section and key name the lines hold, in the order met (a key with the section it stands in).
std::vector<std::pair<QString, QString>> namesIn(const QByteArray& bytes)
{
    std::vector<std::pair<QString, QString>> names;
    std::optional<QString> section; // none before the first section line
    const HeldLines held = heldLines(bytes);
    Gbk::Codec codec(held.encoding);
    for (const QByteArray& lineBytes : held.lines) {
        const QString line = codec.decode(lineBytes);
        QStringView name;
        QStringView raw;
        switch (ProfileLookup::parseLine(line, name, raw)) {
        case ProfileLookup::LineKind::Section:
            section = name.toString();
            names.emplace_back(*section, QStringLiteral("NoSuchKey"));
            break;
        case ProfileLookup::LineKind::Key:
            if (section && !name.isEmpty())
                names.emplace_back(*section, name.toString());
            break;
        case ProfileLookup::LineKind::Other:
            break;
        }
    }
    return names;
}

// The bytes after the line's first "=" (never a byte of a GBK character) without the blanks around them.
QByteArrayView valueBytes(const QByteArray& line)
{
    QByteArrayView value = QByteArrayView(line).sliced(line.indexOf('=') + 1);
    while (!value.isEmpty() && (value.front() == ' ' || value.front() == '\t'))
        value = value.sliced(1);
    while (!value.isEmpty() && (value.back() == ' ' || value.back() == '\t'))
        value.chop(1);
    return value;
}

// The first value a whole read keeps (the first key of a name in the first section of a name) that is longer
// than the bound, its names as a refusal shows them; nothing when every one fits.
std::optional<ProfileLookup::LongValue> firstLongValue(const QByteArray& bytes, qsizetype bound)
{
    QSet<QString> sections;
    QSet<QString> keys; // of the section kept
    bool kept = false;
    QString section;
    const HeldLines held = heldLines(bytes);
    Gbk::Codec codec(held.encoding);
    for (const QByteArray& lineBytes : held.lines) {
        const QString line = codec.decode(lineBytes);
        QStringView name;
        QStringView raw;
        switch (ProfileLookup::parseLine(line, name, raw)) {
        case ProfileLookup::LineKind::Section:
            section = ProfileLookup::shownName(name);
            kept = !sections.contains(ProfileLookup::folded(name));
            sections.insert(ProfileLookup::folded(name));
            keys.clear();
            break;
        case ProfileLookup::LineKind::Key:
            if (!kept || keys.contains(ProfileLookup::folded(name)))
                break;
            keys.insert(ProfileLookup::folded(name));
            if (valueBytes(lineBytes).size() > bound)
                return ProfileLookup::LongValue{section, ProfileLookup::shownName(name)};
            break;
        case ProfileLookup::LineKind::Other:
            break;
        }
    }
    return std::nullopt;
}

// Whether a filtered reader keeps the key: decided by the folded names only, as readers decide.
bool wantedKey(const QString& section, const QString& key)
{
    return section.size() % 3 != 1 && (key.isEmpty() || key.size() % 2 == 0);
}

// Whether a key holds a list that lines below may go on with.
bool listKey(const QString& section, const QString& key)
{
    return (section.size() + key.size()) % 3 != 2;
}

QString shown(const QList<ProfileLookup::ValueName>& values)
{
    QStringList out;
    for (const ProfileLookup::ValueName& v : values)
        out << v.section + u'/' + v.key;
    return out.join(u'|');
}

// Each line passed over below a list, with its value, number and text, and how many each value had.
QString shown(const QList<ProfileLookup::PassedOver>& values)
{
    QStringList out;
    for (const ProfileLookup::PassedOver& v : values) {
        out << QStringLiteral("%1/%2 %3 lines").arg(v.value.section, v.value.key).arg(v.count);
        for (const ProfileLookup::PassedLine& line : v.lines)
            out << QStringLiteral("%1: %2").arg(line.line).arg(line.text);
    }
    return out.join(u'|');
}

QString shown(const std::optional<ProfileLookup::LongValue>& value)
{
    return value ? value->section + u'/' + value->key : QString();
}

} // namespace

FUZZ_SET_UP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const IniFile ini = IniFile::fromBytes(bytes);
    QBuffer all;
    all.setData(bytes);
    all.open(QIODevice::ReadOnly);
    const ProfileLookup lookup(all);
    const ProfileLookup::Wanted wanted = wantedKey;
    QBuffer some;
    some.setData(bytes);
    some.open(QIODevice::ReadOnly);
    const ProfileLookup filtered(some, &wanted);
    // Pieces of 1 to 16 bytes, so that names, values and characters fall on their edges; each device read as a file
    // is, its encoding decided first (a device read in one pass only is read as GBK).
    TrickleDevice trickle(bytes, qint64(size % 16) + 1, true);
    trickle.open(QIODevice::ReadOnly);
    const ProfileLookup inPieces(trickle);
    TrickleDevice wholeTrickle(bytes, qint64(size % 7) + 1, true);
    wholeTrickle.open(QIODevice::ReadOnly);
    const ProfileLookup whole(wholeTrickle, nullptr, ProfileLookup::Values::Whole);
    const qsizetype bound = size > 0 ? qsizetype(data[0]) : 0;
    TrickleDevice boundTrickle(bytes, qint64(size % 5) + 1, true);
    boundTrickle.open(QIODevice::ReadOnly);
    const ProfileLookup bounded(boundTrickle, nullptr, ProfileLookup::Values::Whole, bound);
    const std::optional<ProfileLookup::LongValue> longValue = firstLongValue(bytes, bound);
    const ProfileLookup::Wanted lists = listKey;
    TrickleDevice joinedTrickle(bytes, qint64(size % 11) + 1, true);
    joinedTrickle.open(QIODevice::ReadOnly);
    const ProfileLookup joined(joinedTrickle, nullptr, ProfileLookup::Values::WholeJoined,
                               ProfileLookup::MaxWholeValueBytes, &lists);
    const JoinedValues joinedExpected = joinedValues(bytes, lists);
    TrickleDevice joinedBoundTrickle(bytes, qint64(size % 13) + 1, true);
    joinedBoundTrickle.open(QIODevice::ReadOnly);
    const ProfileLookup joinedBounded(joinedBoundTrickle, nullptr, ProfileLookup::Values::WholeJoined, bound, &lists);
    const JoinedValues joinedBoundExpected = joinedValues(bytes, lists, bound);

    // Bytes neither UTF-8 nor GBK are read as GBK and said to be so, with the line where they stop being text;
    // broken UTF-16 is read up to there, and nothing of it kept.
    const Gbk::TextEncoding encoding = Gbk::detectEncoding(bytes);
    FUZZ_CHECK("lookup-encoding",
               lookup.notText() == !encoding.readable && joined.notText() == lookup.notText() &&
                   lookup.notTextLine() == Gbk::brokenLine(bytes) && lookup.encoding() == encoding.encoding,
               QStringLiteral("line %1").arg(lookup.notTextLine()));
    if (Gbk::isUtf16(encoding.encoding) && !encoding.readable) {
        FUZZ_CHECK("lookup-encoding", !lookup.keptAny() && !joined.keptAny() && joined.passedOver().isEmpty(),
                   QStringLiteral("kept values of broken UTF-16"));
        return 0;
    }

    // Bounds of a text file from the input's second to fourth bytes: lines of 1 to 64 bytes, files of 16 to 4096
    // bytes and of 1 to 128 lines.
    TextBounds textBounds;
    textBounds.lineBytes = size > 1 ? data[1] % 64 + 1 : 1;
    textBounds.fileBytes = size > 2 ? qint64(data[2]) * 16 + 16 : 16;
    textBounds.fileLines = size > 3 ? data[3] % 128 + 1 : 1;
    const std::optional<TextDamage> damage = Gbk::findDamage(bytes, textBounds);
    const qint64 step = qint64(size % 9) + 1;
    TrickleDevice withinTrickle(bytes, step, true);
    withinTrickle.open(QIODevice::ReadOnly);
    const ProfileLookup within(withinTrickle, nullptr, ProfileLookup::Values::WholeJoined,
                               ProfileLookup::MaxWholeValueBytes, &lists, textBounds);
    FUZZ_CHECK("lookup-text-bounds", within.damage() == damage,
               QStringLiteral("stopped at line %1, the lines' first past the bounds %2")
                   .arg(within.damage() ? within.damage()->line : 0)
                   .arg(damage ? damage->line : 0));
    // (A UTF-16 text's bounds count the UTF-8 a reader holds, up to half its bytes: fuzz_lineReader checks them.)
    const qint64 last = damage ? textDamageByte(*damage, textBounds) : qint64(size);
    FUZZ_CHECK("lookup-reads-within-bounds",
               Gbk::isUtf16(encoding.encoding) || withinTrickle.handedOut() <= last + step,
               QStringLiteral("took %1 bytes, the bound is passed at byte %2").arg(withinTrickle.handedOut()).arg(last));
    FUZZ_CHECK("lookup-text-bounds", !damage || (within.joinedValues().isEmpty() && within.passedOver().isEmpty()),
               QStringLiteral("kept joined values past the bounds"));
    const IniFile iniWithin = IniFile::fromBytes(bytes, textBounds);
    FUZZ_CHECK("ini-text-bounds",
               iniWithin.damage() == damage &&
                   iniWithin.lines() == IniFile::fromBytes(bytes.first(damage ? damage->offset : size)).lines(),
               QStringLiteral("the settings reader holds other lines within the bounds"));
    FUZZ_CHECK(
        "lookup-joined", !joined.longValue() && shown(joined.joinedValues()) == shown(joinedExpected.joined),
        QStringLiteral("joined <%1>, the lines <%2>").arg(shown(joined.joinedValues()), shown(joinedExpected.joined)));
    FUZZ_CHECK("lookup-joined", shown(joined.passedOver()) == shown(joinedExpected.passedOver),
               QStringLiteral("passed over <%1>, the lines <%2>")
                   .arg(shown(joined.passedOver()), shown(joinedExpected.passedOver)));
    FUZZ_CHECK("lookup-joined-bound",
               shown(joinedBounded.passedOver()) == shown(joinedBoundExpected.passedOver),
               QStringLiteral("bound %1: passed over <%2>, the lines <%3>")
                   .arg(QString::number(bound), shown(joinedBounded.passedOver()),
                        shown(joinedBoundExpected.passedOver)));
    FUZZ_CHECK("lookup-joined-bound",
               shown(joinedBounded.longValue()) == shown(joinedBoundExpected.longValue) &&
                   shown(joinedBounded.joinedValues()) == shown(joinedBoundExpected.joined),
               QStringLiteral("bound %1: refused <%2>, joined <%3>; the lines <%4>, <%5>")
                   .arg(QString::number(bound), shown(joinedBounded.longValue()), shown(joinedBounded.joinedValues()),
                        shown(joinedBoundExpected.longValue), shown(joinedBoundExpected.joined)));
    FUZZ_CHECK("lookup-whole-bound",
               bounded.longValue().has_value() == longValue.has_value() &&
                   (!longValue ||
                    (bounded.longValue()->section == longValue->section && bounded.longValue()->key == longValue->key)),
               QStringLiteral("bound %1: refused [%2] %3, expected [%4] %5")
                   .arg(QString::number(bound), bounded.longValue() ? bounded.longValue()->section : QString(),
                        bounded.longValue() ? bounded.longValue()->key : QString(),
                        longValue ? longValue->section : QString(), longValue ? longValue->key : QString()));

    const QString missing = QStringLiteral("\x01missing");
    for (const auto& [section, key] : namesIn(bytes)) {
        const QString expected = ini.readString(section, key, missing);
        const QString got = lookup.readString(section, key, missing);
        FUZZ_CHECK("lookup-like-settings", got == expected,
                   QStringLiteral("[%1] %2: <%3>, the settings reader <%4>").arg(section, key, got, expected));
        FUZZ_CHECK("lookup-like-settings", lookup.readInteger(section, key, -7) == ini.readInteger(section, key, -7),
                   QStringLiteral("[%1] %2: integer of <%3>").arg(section, key, got));
        FUZZ_CHECK("lookup-in-pieces", inPieces.readString(section, key, missing) == expected,
                   QStringLiteral("[%1] %2: <%3> in pieces").arg(section, key, inPieces.readString(section, key, missing)));
        // No input reaches the bound of a whole read.
        const QString wholeExpected = ini.readWholeString(section, key, missing).value_or(QString());
        const QString wholeGot = whole.readString(section, key, missing);
        FUZZ_CHECK("lookup-whole-values", wholeGot == wholeExpected,
                   QStringLiteral("[%1] %2: <%3>, whole <%4>").arg(section, key, wholeGot, wholeExpected));
        const QString boundedGot = bounded.readString(section, key, missing);
        FUZZ_CHECK("lookup-whole-bound", boundedGot == (longValue ? missing : wholeExpected),
                   QStringLiteral("[%1] %2: <%3> within bound %4").arg(section, key, boundedGot).arg(bound));
        const QString joinedGot = joined.readString(section, key, missing);
        const QString joinedLines = joinedExpected.read(section, key, missing);
        FUZZ_CHECK("lookup-joined", joinedGot == joinedLines,
                   QStringLiteral("[%1] %2: <%3>, the lines <%4>").arg(section, key, joinedGot, joinedLines));
        const QString withinGot = within.readString(section, key, missing);
        FUZZ_CHECK("lookup-text-bounds", withinGot == (damage ? missing : joined.readString(section, key, missing)),
                   QStringLiteral("[%1] %2: <%3> within the bounds").arg(section, key, withinGot));
        const QString joinedBoundGot = joinedBounded.readString(section, key, missing);
        const QString joinedBoundLines = joinedBoundExpected.read(section, key, missing);
        FUZZ_CHECK("lookup-joined-bound", joinedBoundGot == joinedBoundLines,
                   QStringLiteral("[%1] %2: <%3> within bound %4, the lines <%5>")
                       .arg(section, key, joinedBoundGot, QString::number(bound), joinedBoundLines));
        const bool keep = wantedKey(ProfileLookup::folded(section), ProfileLookup::folded(key));
        const QString kept = filtered.readString(section, key, missing);
        FUZZ_CHECK("lookup-wanted-keys", kept == (keep ? expected : missing),
                   QStringLiteral("[%1] %2: <%3> kept as <%4>").arg(section, key, expected, kept));
    }
    return 0;
}
