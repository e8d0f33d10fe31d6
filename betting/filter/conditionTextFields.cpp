#include "betting/filter/conditionTextFields.h"

#include "betting/filter/conditionTable.h"
#include "platform/FieldLimits.h"
#include "platform/ProfileLookup.h"

#include <QHash>
#include <QSet>

#include <limits>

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

} // namespace

QString conditionFieldName(const SectionSpec& section, const KeySpec& key)
{
    return conditionControlName(section.switchName, key.control);
}

std::optional<ConditionTextField> conditionTextField(const ControlSpec& control)
{
    if (!takesFreeText(&control))
        return std::nullopt;
    ConditionTextField f;
    f.field = control.shown;
    // The one editable list holds an omission, a whole number; the editors of lists are long-list editors.
    if (control.kind == ControlKind::EditableList) {
        f.rule = FieldLimits::integer();
        f.rule.number = conditionNumberRange(control);
        return f;
    }
    if (!holdsOneValue(control.objectName))
        f.rule.separator = QStringLiteral(" ");
    // As long as the condition file gives a value back.
    f.rule.maxBytes = ProfileLookup::MaxWholeValueBytes;
    f.rule.number = conditionNumberRange(control);
    return f;
}

std::optional<TypedText::NumberRange> conditionNumberRange(const ControlSpec& control)
{
    if (control.maxLength > 0 || !conditionEditorHoldsInteger(control))
        return std::nullopt;
    // The run reads each as a 32-bit integer: a number past it would be refused there, and a count past the
    // number of conditions counts as that number.
    constexpr qint64 Most = std::numeric_limits<qint32>::max();
    const bool signedValue = control.objectName == QLatin1String("ed_filter_minExpression") ||
                             control.objectName == QLatin1String("ed_filter_maxExpression");
    return TypedText::NumberRange{signedValue ? std::numeric_limits<qint32>::min() : 0, Most};
}

QString conditionControlName(const QString& switchName, const QString& control)
{
    const ConditionTable& table = conditionTable();
    for (const QString& name : {control, switchName}) {
        if (const ControlSpec* c = table.control(name); c && !c->shown.isEmpty())
            return c->shown;
    }
    return control;
}

bool conditionEditorHoldsInteger(const ControlSpec& control)
{
    // The required numbers take digits only, but the run finds their text in the bet's as it stands.
    if (control.objectName.startsWith(QLatin1String("ED_HaveBall")))
        return false;
    return control.filter != KeyFilter::None || holdsOneValue(control.objectName);
}
