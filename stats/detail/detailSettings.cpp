/*
 * Reads and writes the detail window's ini keys from a single table, ReadOrder. Each entry names a
 * key, its section, how its value is parsed, and the DetailIntegerSettings field it fills, reached
 * through member pointers. Reading walks ReadOrder. Writing walks WriteOrder and looks each name
 * up in ReadOrder through keyNamed, so the two orders differ but share one description per key. A
 * value the reader cannot accept falls back to the default-constructed struct's field.
 */
#include "stats/detail/detailSettings.h"

#include "core/writeProblem.h"
#include "platform/IniFile.h"
#include "platform/ProfileLookup.h"
#include "platform/TypedText.h"
#include "platform/VclColor.h"

#include <QStringList>

#include <array>

namespace {

using S = DetailIntegerSettings;

// Number: the text of a box of one number, read as every number a file holds is (ProfileLookup::numberText).
enum class Kind { Integer, Check, Text, Number, Index, Color };

// One key: where it lives, what it holds and, for an item index, how many items its control has.
struct Key
{
    // Points at one of the header's inline section strings, which live for the whole program.
    const QString* section;
    const char* name;
    Kind kind;
    // Only one member pointer is set for each kind: Integer, Index and Color use integer, Check
    // uses check, and Text and Number use text.
    int S::*integer = nullptr;
    bool S::*check = nullptr;
    QString S::*text = nullptr;
    // Used only by Index; a stored index must lie in 0 … items − 1.
    int items = 0;
};

// Integer keys are the only ones in "MyPos"; every other helper places its key in "Next".
Key integer(const char* name, int S::*field)
{
    return {&DetailPosSection, name, Kind::Integer, field};
}
Key check(const char* name, bool S::*field)
{
    return {&DetailNextSection, name, Kind::Check, nullptr, field};
}
Key text(const char* name, QString S::*field)
{
    return {&DetailNextSection, name, Kind::Text, nullptr, nullptr, field};
}
Key number(const char* name, QString S::*field)
{
    return {&DetailNextSection, name, Kind::Number, nullptr, nullptr, field};
}
Key index(const char* name, int S::*field, int items)
{
    return {&DetailNextSection, name, Kind::Index, field, nullptr, nullptr, items};
}
Key color(const char* name, int S::*field)
{
    return {&DetailNextSection, name, Kind::Color, field};
}

// The order in which the window reads and applies the keys.
const std::array<Key, 36> ReadOrder{
    integer("Top", &S::Top),
    integer("Left", &S::Left),
    integer("width", &S::Width),
    integer("Height", &S::Height),
    check("SelfY1", &S::SelfY1),
    check("ShowAVG", &S::ShowAVG),
    number("SelfLX", &S::SelfLX),
    number("SelfDX", &S::SelfDX),
    number("SelfYS", &S::SelfYS),
    number("SelfQJ", &S::SelfQJ),
    text("SelfZD", &S::SelfZD),
    index("SelfAIdx", &S::SelfAIdx, 9),
    number("SelfLineQS", &S::SelfLineQS),
    index("SelfSort", &S::SelfSort, 2),
    number("SelfBarQS", &S::SelfBarQS),
    check("SelfBar3D", &S::SelfBar3D),
    check("SelfBarTimer", &S::SelfBarTimer),
    check("NextY1", &S::NextY1),
    check("NextShowAVG", &S::NextShowAVG),
    check("SelfYL", &S::SelfYL),
    color("SelfColor1", &S::SelfColor1),
    color("SelfColor2", &S::SelfColor2),
    index("SelfSortType", &S::SelfSortType, 5),
    number("NextLX", &S::NextLX),
    number("NextDX", &S::NextDX),
    number("NextYS", &S::NextYS),
    number("NextQJ", &S::NextQJ),
    text("NextZD", &S::NextZD),
    index("NextAIdx", &S::NextAIdx, 9),
    number("NextLineQS", &S::NextLineQS),
    index("NextSort", &S::NextSort, 2),
    number("NextBarQS", &S::NextBarQS),
    check("NextBar3D", &S::NextBar3D),
    check("NextBarTimer", &S::NextBarTimer),
    index("PageIdx1", &S::PageIdx1, 5),
    index("PageIdx2", &S::PageIdx2, 3),
};

// The order in which the window writes them.
const std::array<const char*, 36> WriteOrder{
    "Left",         "Top",         "width",      "Height",     "SelfAIdx",     "SelfLX",    "SelfDX",    "SelfYS",
    "SelfQJ",       "SelfZD",      "SelfLineQS", "SelfY1",     "SelfSort",     "SelfBarQS", "SelfBar3D", "SelfBarTimer",
    "ShowAVG",      "SelfYL",      "SelfColor1", "SelfColor2", "SelfSortType", "NextAIdx",  "NextLX",    "NextDX",
    "NextYS",       "NextQJ",      "NextZD",     "NextLineQS", "NextY1",       "NextSort",  "NextBarQS", "NextBar3D",
    "NextBarTimer", "NextShowAVG", "PageIdx2",   "PageIdx1",
};

// Linear search over the 36 keys; a name missing from ReadOrder ends at Q_UNREACHABLE, so every
// WriteOrder name has to appear there too.
const Key& keyNamed(const char* name)
{
    for (const Key& key : ReadOrder) {
        if (qstrcmp(key.name, name) == 0)
            return key;
    }
    Q_UNREACHABLE();
}

} // namespace

DetailIntegerSettings ReadDetailIntegerSettings(const IniFile& ini)
{
    DetailIntegerSettings settings;
    // A default-constructed struct gives each key its fallback value.
    const DetailIntegerSettings defaults;
    for (const Key& key : ReadOrder) {
        const QString name = QString::fromLatin1(key.name);
        switch (key.kind) {
        case Kind::Integer:
            settings.*key.integer = ini.readInteger(*key.section, name, defaults.*key.integer);
            break;
        case Kind::Check:
            // Only a stored 1 gives true; 2 or −1 read as false, and a missing key reads as the
            // default turned into 1 or 0.
            settings.*key.check = ini.readInteger(*key.section, name, defaults.*key.check ? 1 : 0) == 1;
            break;
        case Kind::Text:
            settings.*key.text = ini.readString(*key.section, name, defaults.*key.text);
            break;
        case Kind::Number:
            settings.*key.text =
                ProfileLookup::numberText(ini.readString(*key.section, name, defaults.*key.text)).toString();
            break;
        case Kind::Index: {
            const int value = ini.readInteger(*key.section, name, defaults.*key.integer);
            // For example, SelfAIdx has 9 items, so a stored 9 or −1 gives back the default 0.
            settings.*key.integer = value >= 0 && value < key.items ? value : defaults.*key.integer;
            break;
        }
        case Kind::Color: {
            int value = 0;
            // No default is passed here; any text that fromText rejects gives the field's default.
            const bool ok = VclColor::fromText(ini.readString(*key.section, name), value);
            settings.*key.integer = ok ? value : defaults.*key.integer;
            break;
        }
        }
    }
    return settings;
}

void WriteDetailIntegerSettings(IniFile& ini, const DetailIntegerSettings& settings)
{
    for (const char* name : WriteOrder) {
        const Key& key = keyNamed(name);
        const QString keyName = QString::fromLatin1(name);
        switch (key.kind) {
        case Kind::Integer:
        // Item indexes are written as plain integers, the same as the bounds.
        case Kind::Index:
            ini.writeInteger(*key.section, keyName, settings.*key.integer);
            break;
        case Kind::Check:
            ini.writeBool(*key.section, keyName, settings.*key.check);
            break;
        case Kind::Text:
        case Kind::Number:
            // A text read from bytes that were no text would be written as another: the file keeps what it holds.
            if (TypedText::brokenCharacters(settings.*key.text).isEmpty())
                ini.writeString(*key.section, keyName, settings.*key.text);
            break;
        case Kind::Color:
            // The colour goes back out as text through toText, the counterpart of fromText used by
            // the reader.
            ini.writeString(*key.section, keyName, VclColor::toText(settings.*key.integer));
            break;
        }
    }
}

bool SaveDetailIntegerSettings(const QString& path, const DetailIntegerSettings& settings, QString* refusal)
{
    IniFile ini(path);
    WriteDetailIntegerSettings(ini, settings);
    // Returns whatever save reports; the file at path is touched only through that call.
    const bool saved = ini.save(Tavrin::ShortenSettingsText);
    // The refusal is copied whenever a pointer is given, whether the save succeeded or not.
    if (refusal)
        *refusal = ini.refusal();
    return saved;
}

bool DetailBoundsUsable(const DetailIntegerSettings& settings)
{
    // The checks are strict, e.g. Top 0 or Width 100 is refused, while Top 1 and Width 101 pass.
    return settings.Top > 0 && settings.Left > 0 && settings.Width > 100 && settings.Height > 100;
}
