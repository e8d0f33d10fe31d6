#include "betting/filter/conditionFile.h"

#include "betting/filter/ConditionPanel.h"
#include "betting/filter/conditionTable.h"
#include "betting/filter/conditionTextFields.h"
#include "betting/filter/conditionValues.h"
#include "core/writeProblem.h"
#include "platform/DialogService.h"
#include "platform/FileReading.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "platform/IntegerText.h"
#include "platform/ProfileLookup.h"
#include "platform/TextWriting.h"
#include "platform/TypedText.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

const QString EnabledKey = QStringLiteral("启用");
const QString Yes = QStringLiteral("Yes");

// Leading and trailing blanks and control characters go.
QString trimmedText(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

QString writtenValue(const ConditionState& state, const KeySpec& key)
{
    const ControlState& c = state.at(key.control);
    switch (key.form) {
    case ValueForm::Text:
        return c.text;
    case ValueForm::Trimmed:
        return trimmedText(c.text);
    case ValueForm::Index:
        return QString::number(c.index);
    case ValueForm::YesNo:
        return c.checked ? QStringLiteral("Yes") : QStringLiteral("No");
    case ValueForm::OneZero:
        return c.checked ? QStringLiteral("1") : QStringLiteral("0");
    case ValueForm::MethodRadio:
        return c.checked ? QStringLiteral("2") : QStringLiteral("1");
    }
    return {};
}

QString firstMethodButton(const QString& second)
{
    if (second == QLatin1String("RB_FIlter_Rmode2"))
        return QStringLiteral("RB_FIlter_Rmode1");
    if (second == QLatin1String("RB_FIlter_Rmode22"))
        return QStringLiteral("RB_FIlter_Rmode12");
    return QStringLiteral("RB_FIlter_Amode1");
}

// Runs the behaviour after a key; false when the list it needs has nothing chosen.
bool runStep(ConditionPanel& panel, const SectionSpec& section, const KeySpec& key)
{
    switch (key.step) {
    case LoadStep::None:
        return true;
    case LoadStep::ComAreaChange:
        return panel.zoneCountChanged();
    case LoadStep::ZoneCountCheck:
        return panel.zoneCountSet();
    case LoadStep::CdivChange:
        return panel.remainderCountDivisorChanged(section.index);
    case LoadStep::CdivRemainder:
        panel.remainderCountRemainderChanged(section.index);
        return true;
    case LoadStep::PositionDivChange:
        return panel.positionDivisorChanged(section.index);
    case LoadStep::AreaNameChange:
        panel.areaSchemeChanged(section.index);
        return true;
    case LoadStep::MatrixNameChange:
        panel.matrixSchemeChanged(section.index);
        return true;
    case LoadStep::MatrixRowChange:
        panel.matrixRowChanged(section.index);
        return true;
    case LoadStep::MatrixColChange:
        panel.matrixColumnChanged(section.index);
        return true;
    case LoadStep::CaptionChange:
        panel.captionListChanged(key.control);
        return true;
    }
    return true;
}

// Applies one value by its kind; false for an index value that is not an integer.
bool applyValue(ConditionPanel& panel, const KeySpec& key, const QString& value)
{
    ConditionState& state = panel.state();
    switch (key.load) {
    case LoadKind::EditorText: {
        // The text as the save writes it back (a value in quotes may hold blanks around it), so that what a
        // load gives is what a save and a second load give.
        const QStringView blanksOff = ProfileLookup::trimmedBlanks(value);
        // A list may be long: the value itself is taken when it has nothing to drop.
        const QString text = key.form == ValueForm::Trimmed     ? trimmedText(value)
                             : blanksOff.size() == value.size() ? value
                                                                : blanksOff.toString();
        ControlState& c = state[key.control];
        c.text = text;
        if (!c.items.isEmpty())
            c.index = int(c.items.indexOf(text));
        return true;
    }
    case LoadKind::ItemByText:
        state.selectText(key.control, value);
        return true;
    case LoadKind::ItemByIndex: {
        int i = 0;
        if (!parseInteger(value, i))
            return false;
        state.select(key.control, i);
        return true;
    }
    case LoadKind::YesFlag:
        panel.setChecked(key.control, value == Yes);
        return true;
    case LoadKind::OneFlag:
        panel.setChecked(key.control, value == QLatin1String("1"));
        return true;
    case LoadKind::GroupBy1:
        state.select(key.control, value == QLatin1String("1") ? 1 : 0);
        return true;
    case LoadKind::GroupBy0:
        state.select(key.control, value == QLatin1String("0") ? 0 : 1);
        return true;
    case LoadKind::Method: {
        // the key names the second button of the pair ("保留"); the first is "排除"
        const bool keep = toIntegerDef(value, 1) != 1;
        state[key.control].checked = keep;
        state[firstMethodButton(key.control)].checked = !keep;
        return true;
    }
    }
    return true;
}

// What the key's control takes when the value applied to it cannot be used; empty when it can. What the save
// writes of a state the tabs can hold loads back with no word: a list with nothing chosen, and an editor under a
// switch that is off, which keeps its text as it stands until the switch is ticked and the run reads it.
QString unusableTakes(const ConditionState& state, const KeySpec& key, const QString& value)
{
    const QStringList& items = state.items(key.control);
    if (key.load == LoadKind::ItemByText || key.load == LoadKind::ItemByIndex) {
        if (state.index(key.control) >= 0 || value == nothingChosenValue(key))
            return QString();
        return conditionValueTakes(key, items);
    }
    if (key.load == LoadKind::EditorText && !conditionEditorSwitchedOn(state, key.control))
        return QString();
    return conditionValueFits(key, value) ? QString() : conditionValueTakes(key, items);
}

// The file's text, with CRLF line ends; the save writes it as savedTextBytes encodes it.
QString conditionFileText(const ConditionState& state)
{
    QString text;
    text.reserve(16384);
    const QString lineEnd = QStringLiteral("\r\n");
    for (const SectionSpec& section : conditionTable().sections) {
        text += QLatin1Char('[') + section.name + QLatin1Char(']') + lineEnd;
        const bool on = state.checked(section.switchName);
        text += EnabledKey + (on ? QStringLiteral("=Yes") : QStringLiteral("=No")) + lineEnd;
        for (const KeySpec& key : section.keys) {
            if (on)
                text += key.key + QLatin1Char('=') + profileValueText(writtenValue(state, key)) + lineEnd;
            else if (key.offValue)
                text += key.key + QLatin1Char('=') + *key.offValue + lineEnd;
        }
    }
    return text;
}

// What a load reads of a file: the value of a key of a section, nothing when it is missing.
using ConditionValues = ConditionFileValue;

ConditionLoadResult applyConditionFile(const ConditionValues& file, ConditionPanel& panel)
{
    const ConditionTable& table = conditionTable();
    // A section that is off unticks its switch and leaves everything under it, sub-switches included.
    struct KeepSubSwitches
    {
        ConditionPanel& panel;
        explicit KeepSubSwitches(ConditionPanel& p) : panel(p) { panel.setKeepSubSwitches(true); }
        ~KeepSubSwitches() { panel.setKeepSubSwitches(false); }
    } keep(panel);
    ConditionLoadResult result;
    for (const int number : table.loadOrder) {
        const SectionSpec& section = table.section(number);
        const std::optional<QString> enabled = file(section.name, EnabledKey);
        if (!enabledValueFits(enabled))
            result.unusable << unusableEnabledLine(section, *enabled);
        if (enabled != Yes) {
            panel.setChecked(section.switchName, false);
            continue;
        }
        panel.setChecked(section.switchName, true);
        if (section.runSwitchOperation)
            panel.switchClicked(section.switchName);
        bool guardFailed = false;
        QHash<QString, QString> flags;
        for (const int i : section.loadOrder) {
            const KeySpec& key = section.keys.at(i);
            if (key.guarded && guardFailed)
                continue;
            if (!key.flagKey.isEmpty() && flags.value(key.flagKey) != Yes)
                continue;
            const std::optional<QString> found = file(section.name, key.key);
            // A value past the limit typing keeps its box within is not put into the box, whatever its switch:
            // the box keeps what it had, and the load names it. Judged by its length before anything reads it.
            if (found) {
                if (const std::optional<ValuePastLimit> past = conditionValuePastLimit(key, *found)) {
                    result.unusable << pastLimitLine(section.name, key.key, *found, conditionFieldName(section, key),
                                                     *past);
                    continue;
                }
            }
            const QString value = found.value_or(key.defaultValue);
            if (key.load == LoadKind::YesFlag)
                flags.insert(key.key, value);
            const ControlState before = panel.state().at(key.control);
            const bool applied = applyValue(panel, key, value) && runStep(panel, section, key);
            if (applied) {
                // A missing key takes its default, which the load can always use.
                if (const QString takes = found ? unusableTakes(panel.state(), key, value) : QString();
                    !takes.isEmpty())
                    result.unusable << unusableValueLine(section, key, value, takes);
                continue;
            }
            if (key.guarded) {
                guardFailed = true;
                continue;
            }
            // The load stops here; the list keeps what it had, so that what the load leaves can be saved and
            // loaded again (a list with nothing chosen would be saved as a value no load accepts).
            const QString takes = conditionValueTakes(key, panel.state().items(key.control));
            panel.state()[key.control] = before;
            result.ok = false;
            result.unusable << unusableValueLine(section, key, value, takes);
            result.error = unusableValuesText(result.unusable);
            return result;
        }
    }
    return result;
}

} // namespace

QByteArray SaveFilterConditions(const ConditionState& state)
{
    return savedTextBytes(conditionFileText(state)).bytes;
}

const ProfileLookup::Wanted& conditionFileKeys()
{
    static const ProfileLookup::Wanted wanted = [] {
        QHash<QString, QSet<QString>> keys;
        for (const SectionSpec& section : conditionTable().sections) {
            QSet<QString>& names = keys[ProfileLookup::folded(section.name)];
            names.insert(ProfileLookup::folded(EnabledKey));
            for (const KeySpec& key : section.keys) {
                names.insert(ProfileLookup::folded(key.key));
                if (!key.flagKey.isEmpty())
                    names.insert(ProfileLookup::folded(key.flagKey));
            }
        }
        return [keys](const QString& section, const QString& key) {
            const auto found = keys.constFind(section);
            return found != keys.cend() && (key.isEmpty() || found->contains(key));
        };
    }();
    return wanted;
}

const ProfileLookup::Wanted& conditionFileLists()
{
    static const ProfileLookup::Wanted lists = [] {
        const ConditionTable& table = conditionTable();
        QHash<QString, QSet<QString>> keys;
        for (const SectionSpec& section : table.sections) {
            for (const KeySpec& key : section.keys) {
                const ControlSpec* control = table.control(key.control);
                const std::optional<ConditionTextField> field = control ? conditionTextField(*control) : std::nullopt;
                if (field && !field->rule.separator.isEmpty())
                    keys[ProfileLookup::folded(section.name)].insert(ProfileLookup::folded(key.key));
            }
        }
        return [keys](const QString& section, const QString& key) {
            const auto found = keys.constFind(section);
            return found != keys.cend() && found->contains(key);
        };
    }();
    return lists;
}

QStringList conditionFileFields(const QSet<std::pair<QString, QString>>& names)
{
    QStringList fields;
    if (names.isEmpty())
        return fields;
    for (const SectionSpec& section : conditionTable().sections) {
        for (const KeySpec& key : section.keys) {
            const QString field = conditionFieldName(section, key);
            if (names.contains({ProfileLookup::folded(section.name), ProfileLookup::folded(key.key)}) &&
                !fields.contains(field))
                fields << field;
        }
    }
    return fields;
}

QString conditionFileField(const QString& section, const QString& key)
{
    if (key != ProfileLookup::folded(EnabledKey))
        return conditionFileFields({{section, key}}).value(0);
    for (const SectionSpec& s : conditionTable().sections) {
        if (ProfileLookup::folded(s.name) == section)
            return conditionControlName(s.switchName, s.switchName);
    }
    return QString();
}

ConditionLoadResult LoadFilterConditions(const QByteArray& bytes, ConditionPanel& panel)
{
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    return LoadFilterConditions(device, panel);
}

ConditionLoadResult LoadFilterConditions(QIODevice& device, ConditionPanel& panel)
{
    // The program writes every value of the file itself, lists of any length among them: each is read whole.
    const ProfileLookup file(device, &conditionFileKeys(), ProfileLookup::Values::WholeJoined,
                             ProfileLookup::MaxWholeValueBytes, &conditionFileLists());
    if (file.damage()) {
        ConditionLoadResult refused;
        refused.ok = false;
        refused.damage = file.damage();
        return refused;
    }
    if (file.longValue()) {
        ConditionLoadResult refused;
        refused.ok = false;
        refused.longValue = file.longValue();
        return refused;
    }
    // A read that failed part of the way would switch off every condition the rest of the file holds.
    if (const auto* read = qobject_cast<const QFileDevice*>(&device); read && read->error() != QFileDevice::NoError) {
        ConditionLoadResult refused;
        refused.ok = false;
        refused.unreadable = FileReading::refusal(*read);
        return refused;
    }
    if (file.notText()) {
        ConditionLoadResult refused;
        refused.ok = false;
        const auto* named = qobject_cast<const QFileDevice*>(&device);
        refused.unreadable =
            FileReading::notTextRefusal(named ? named->fileName() : QString(), file.encoding(), file.notTextLine());
        return refused;
    }
    // Read as a file with every key at its default, it would switch every condition off.
    if (!file.keptAny()) {
        ConditionLoadResult refused;
        refused.ok = false;
        refused.nothingRead = true;
        return refused;
    }
    // The values on several lines, those read whole and those with lines passed over: only those the load used are
    // named.
    QSet<std::pair<QString, QString>> lines;
    for (const ProfileLookup::ValueName& v : file.joinedValues())
        lines.insert({ProfileLookup::folded(v.section), ProfileLookup::folded(v.key)});
    for (const ProfileLookup::PassedOver& v : file.passedOver())
        lines.insert({ProfileLookup::folded(v.value.section), ProfileLookup::folded(v.value.key)});
    QSet<std::pair<QString, QString>> linesRead;
    ConditionLoadResult result = applyConditionFile(
        [&](const QString& section, const QString& key) -> std::optional<QString> {
            if (!lines.isEmpty()) {
                const std::pair<QString, QString> name{ProfileLookup::folded(section), ProfileLookup::folded(key)};
                if (lines.contains(name))
                    linesRead.insert(name);
            }
            return presentValue(file, section, key);
        },
        panel);
    QSet<std::pair<QString, QString>> joinedRead;
    for (const ProfileLookup::ValueName& v : file.joinedValues()) {
        const std::pair<QString, QString> name{ProfileLookup::folded(v.section), ProfileLookup::folded(v.key)};
        if (linesRead.contains(name))
            joinedRead.insert(name);
    }
    result.joined = conditionFileFields(joinedRead);
    result.passedOver = passedLines(file, [&](const QString& section, const QString& key) {
        return linesRead.contains({section, key}) ? conditionFileField(section, key) : QString();
    });
    return result;
}

QString unencodableConditions(const ConditionState& state)
{
    QStringList refusals;
    for (const SectionSpec& section : conditionTable().sections) {
        if (!state.checked(section.switchName))
            continue;
        for (const KeySpec& key : section.keys) {
            if (key.form != ValueForm::Text && key.form != ValueForm::Trimmed)
                continue;
            const QString refusal = TypedText::saveRefusal(conditionFieldName(section, key), writtenValue(state, key));
            if (!refusal.isEmpty())
                refusals << refusal;
        }
    }
    return refusals.join(u'\n');
}

QString withTxtExtension(const QString& fileName)
{
    if (fileName.size() >= 4 && fileName.right(4).compare(QLatin1String(".TXT"), Qt::CaseInsensitive) == 0)
        return fileName;
    return fileName + QStringLiteral(".txt");
}

namespace {

// The field whose line of a saved file holds the damage, as the tabs name it; empty for a line of no key.
QString savedLineField(const SavedText& saved, const TextDamage& damage)
{
    const QByteArray& bytes = saved.bytes;
    const qsizetype at = qsizetype(damage.offset);
    const qsizetype eq = bytes.indexOf('=', at);
    const qsizetype end = bytes.indexOf('\r', at);
    if (eq < 0 || (end >= 0 && end < eq))
        return QString();
    const QString key = Gbk::decode(bytes.sliced(at, eq - at), saved.encoding);
    // The section is the last header before the line; the file's first line is one, behind the byte order mark of
    // UTF-8.
    const qsizetype first = saved.encoding == Gbk::Encoding::Gbk ? 0 : 3;
    qsizetype open = bytes.lastIndexOf("\r\n[", at);
    open = open >= 0 ? open + 2 : (bytes.sliced(first).startsWith('[') ? first : -1);
    const qsizetype close = open >= 0 ? bytes.indexOf(']', open) : -1;
    if (close < 0 || close > at)
        return QString();
    const QString section = Gbk::decode(bytes.sliced(open + 1, close - open - 1), saved.encoding);
    for (const SectionSpec& spec : conditionTable().sections) {
        if (spec.name != section)
            continue;
        for (const KeySpec& keySpec : spec.keys) {
            if (keySpec.key == key)
                return conditionFieldName(spec, keySpec);
        }
    }
    return QString();
}

} // namespace

void saveFilterCommand(DialogService& dialogs, QWidget* parent, const ConditionState& state,
                       const TextBounds& bounds)
{
    if (const QString refused = unencodableConditions(state); !refused.isEmpty()) {
        dialogs.message(parent, TypedText::Caption, refused, DialogService::Icon::Warning);
        return;
    }
    // Lists each within their editor's bound can together pass the file's: such a file is not written.
    const QString text = conditionFileText(state);
    const SavedText saved = savedTextBytes(text);
    if (const std::optional<TextDamage> damage = findTextDamage(saved.bytes, bounds)) {
        dialogs.message(parent, ConditionTexts::Caption,
                        textSaveRefusal(*damage, savedLineField(saved, *damage), bounds) + ConditionTexts::Shorten,
                        DialogService::Icon::Warning);
        return;
    }
    const QString chosen = dialogs.saveFileName(parent, QString(), QString(), ConditionTexts::SaveFilter);
    if (chosen.isEmpty())
        return;
    const QString fileName = withTxtExtension(chosen);
    if (QFileInfo::exists(fileName) &&
        dialogs.message(parent, ConditionTexts::OverwriteCaption, ConditionTexts::OverwriteQuestion,
                        DialogService::Icon::Question, DialogService::Yes | DialogService::No) != DialogService::Yes)
        return;
    if (!saveUserText(fileName, saved, text, std::nullopt).ok) {
        dialogs.message(parent, ConditionTexts::Caption, Tavrin::writeProblemText(fileName, QString()),
                        DialogService::Icon::Error);
        return;
    }
    dialogs.message(parent, ConditionTexts::Caption, ConditionTexts::Saved, DialogService::Icon::Information);
}

void loadFilterCommand(DialogService& dialogs, QWidget* parent, ConditionPanel& panel,
                       const std::function<void(const QString&)>& status)
{
    const QString fileName = dialogs.openFileName(parent, QString(), QString(), ConditionTexts::OpenFilter);
    if (fileName.isEmpty())
        return;
    status(ConditionTexts::Loading);
    // A file that cannot be read is refused: read as an empty one, it would switch every condition off.
    const auto refuse = [&](const QString& refusal) {
        status(refusal);
        dialogs.message(parent, ConditionTexts::Caption, refusal, DialogService::Icon::Warning);
    };
    // Read line by line: a huge file costs no more memory than its longest line.
    QFile file(fileName);
    QString refusal;
    if (!FileReading::openForReading(file, &refusal)) {
        refuse(refusal);
        return;
    }
    const ConditionLoadResult result = LoadFilterConditions(file, panel);
    if (result.damage) {
        refuse(textDamageRefusal(fileName, *result.damage));
        return;
    }
    if (result.longValue) {
        refuse(ProfileLookup::longValueMessage(fileName, *result.longValue));
        return;
    }
    if (!result.unreadable.isEmpty()) {
        refuse(result.unreadable);
        return;
    }
    if (result.nothingRead) {
        refuse(ConditionTexts::NothingRead + QDir::toNativeSeparators(fileName));
        return;
    }
    if (!result.ok) {
        // The value that stopped the load tells the user what to mend in the file; the lines passed over before it
        // follow.
        QString text =
            result.error.isEmpty() ? ConditionTexts::LoadFailed : ConditionTexts::LoadFailed + u'\n' + result.error;
        if (!result.passedOver.isEmpty())
            text += QStringLiteral("\n\n") + loadWarningText({}, result.passedOver);
        status(ConditionTexts::LoadFailed);
        dialogs.message(parent, ConditionTexts::Caption, text, DialogService::Icon::Warning);
        return;
    }
    status(result.joined.isEmpty()
               ? ConditionTexts::Loaded
               : ConditionTexts::Loaded + u' ' + ConditionTexts::ReadWhole.arg(result.joined.join(u'、')));
    // The values it could not use are named where they came from, with what their fields take, and the lines it
    // passed over by their numbers.
    if (const QString warning = loadWarningText(result.unusable, result.passedOver); !warning.isEmpty())
        dialogs.message(parent, ConditionTexts::Caption, warning, DialogService::Icon::Warning);
}

// A snapshot never leaves memory: it is the file's text in UTF-8, which holds every character an editor may,
// also those GBK lacks, and is read back by the file's rules.
QByteArray FilterConditionSnapshots::TakeConditionSnapshot()
{
    return conditionFileText(m_panel.state()).toUtf8();
}

bool FilterConditionSnapshots::restoreConditionSnapshot(const QByteArray& snapshot)
{
    QHash<QString, QHash<QString, QString>> sections;
    QHash<QString, QString>* current = nullptr; // null in a section met before: the first one counts
    for (const QString& line : Gbk::splitLines(QString::fromUtf8(snapshot))) {
        QStringView name;
        QStringView raw;
        switch (ProfileLookup::parseLine(line, name, raw)) {
        case ProfileLookup::LineKind::Section: {
            const QString folded = ProfileLookup::folded(name);
            current = sections.contains(folded) ? nullptr : &sections[folded];
            break;
        }
        case ProfileLookup::LineKind::Key: {
            const QString folded = ProfileLookup::folded(name);
            if (current && !current->contains(folded))
                current->insert(folded, ProfileLookup::wholeValueText(raw));
            break;
        }
        case ProfileLookup::LineKind::Other:
            break;
        }
    }
    return applyConditionFile(
               [&sections](const QString& section, const QString& key) -> std::optional<QString> {
                   const auto found = sections.constFind(ProfileLookup::folded(section));
                   if (found == sections.cend())
                       return std::nullopt;
                   const auto value = found->constFind(ProfileLookup::folded(key));
                   return value == found->cend() ? std::nullopt : std::optional<QString>(*value);
               },
               m_panel)
        .ok;
}
