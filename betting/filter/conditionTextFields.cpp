#include "betting/filter/conditionTextFields.h"

#include "betting/filter/conditionTable.h"
#include "platform/ProfileLookup.h"

#include <QHash>
#include <QSet>

namespace {

bool takesFreeText(const ControlSpec* c)
{
    return c && (c->kind == ControlKind::Edit || c->kind == ControlKind::EditableList) && c->filter == KeyFilter::None;
}

// The editors that hold one value: the expression's bounds and the chosen omission. Every other free editor
// holds a list of numbers, which the program itself writes joined by single blanks (paste menus, pickers).
bool holdsOneValue(const QString& name)
{
    static const QSet<QString> single = {QStringLiteral("ed_filter_minExpression"),
                                         QStringLiteral("ed_filter_maxExpression"), QStringLiteral("CB_SelfYL")};
    return single.contains(name);
}

int freeEditorCount(const SectionSpec& section)
{
    const ConditionTable& table = conditionTable();
    int count = 0;
    for (const KeySpec& key : section.keys) {
        if (takesFreeText(table.control(key.control)))
            ++count;
    }
    return count;
}

struct KeyPlace
{
    const SectionSpec* section = nullptr;
    const KeySpec* key = nullptr;
};

const QHash<QString, KeyPlace>& keysByControl()
{
    static const QHash<QString, KeyPlace> places = [] {
        QHash<QString, KeyPlace> byControl;
        for (const SectionSpec& section : conditionTable().sections) {
            for (const KeySpec& key : section.keys) {
                if (!byControl.contains(key.control))
                    byControl.insert(key.control, {&section, &key});
            }
        }
        return byControl;
    }();
    return places;
}

} // namespace

QString conditionFieldName(const SectionSpec& section, const KeySpec& key)
{
    const QString condition = QStringLiteral("过滤条件[%1]").arg(section.name);
    if (takesFreeText(conditionTable().control(key.control)) && freeEditorCount(section) == 1)
        return condition;
    return condition + u'的' + key.key;
}

std::optional<ConditionTextField> conditionTextField(const ControlSpec& control)
{
    if (!takesFreeText(&control))
        return std::nullopt;
    const KeyPlace place = keysByControl().value(control.objectName);
    // Every free editor is saved under a key of its condition (tst_BetFilterPageTypedText checks it).
    Q_ASSERT(place.key);
    ConditionTextField f;
    f.field = place.key ? conditionFieldName(*place.section, *place.key) : QStringLiteral("过滤条件");
    if (!holdsOneValue(control.objectName))
        f.rule.separator = QStringLiteral(" ");
    // As long as the condition file gives a value back.
    f.rule.maxBytes = ProfileLookup::MaxWholeValueBytes;
    return f;
}

QString conditionControlName(const QString& switchName, const QString& control)
{
    const KeyPlace place = keysByControl().value(control);
    if (place.key)
        return conditionFieldName(*place.section, *place.key);
    for (const SectionSpec& section : conditionTable().sections) {
        if (section.switchName == switchName)
            return QStringLiteral("过滤条件[%1]").arg(section.name);
    }
    return control;
}

QString shownConditionValue(const QString& value)
{
    constexpr qsizetype Shown = 80;
    return value.size() > Shown ? value.first(Shown) + u'…' : value;
}
