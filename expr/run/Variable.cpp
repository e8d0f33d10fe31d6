/*
 * Implements variables whose value cell is filled from a stored value, a data-set field, their own
 * expression or an event handler, and the name-sorted list that holds them. Calculate fills the
 * cell on demand. When SaveResult is on, SaveResultValue writes the cell to a result field.
 * m_calculated and m_saved record how far that got, and ResetCalculated clears both and tells
 * dependents through the expression link. The link's callbacks route invalidation and
 * recalculation back into the variable, and two field links react when the source data or the
 * result data change. While the owning list has an update open, no variable of it calculates, and
 * each EndUpdate resets every variable of the list.
 */
#include "expr/run/Variable.h"

#include "expr/classes/DataClasses.h"
#include "expr/classes/ExFuncs.h"
#include "expr/run/EvalObj.h"
#include "expr/run/ExPars.h"
#include "expr/run/UserLib.h"
#include "expr/run/Vars.h"
#include "expr/value/PropertyStream.h"
#include "platform/Gbk.h"

namespace expr {

namespace {

// Sets the referenced flag for the object's lifetime and clears it on destruction, even when an
// exception leaves the scope; Calculate and SaveResultValue use it as a re-entry guard.
struct Flag
{
    bool& flag;
    explicit Flag(bool& f) : flag(f) { flag = true; }
    ~Flag() { flag = false; }
};

} // namespace

// A field data link: DataLink tells a data-field variable to read its field again, ResultLink that a saved
// result must be saved again.
class TVariable::FieldLink : public DataLink
{
public:
    FieldLink(TVariable& variable, bool result) : m_variable(variable), m_result(result) {}
    // Raised before the base destructor runs, so any dataChanged arriving while the link is torn
    // down is ignored.
    ~FieldLink() override { m_quiet = true; }
    void dataChanged() override
    {
        if (m_quiet)
            return;
        // The result link only marks the written value stale; the data link recalculates, but only
        // while the variable takes its value from a field.
        if (m_result)
            m_variable.m_saved = false;
        else if (m_variable.m_valueType == vvDBField)
            m_variable.Changed();
    }
    // The field of the linked data set named by the variable's field name, if any.
    FieldObject* field(const std::string& name) const
    {
        DataSetObject* set = dataSet();
        if (!set || name.empty())
            return nullptr;
        // Field names are held as GBK-encoded bytes, so they are decoded to text before the data
        // set searches its fields.
        return set->findField(Gbk::decode(QByteArray::fromStdString(name)));
    }
    bool m_quiet = false;

private:
    TVariable& m_variable;
    bool m_result;
};

TVariable::TVariable(std::string name, TEngineComponent* owner)
    : TEngineComponent(owner), m_dataLink(std::make_unique<FieldLink>(*this, false)),
      m_resultLink(std::make_unique<FieldLink>(*this, true)), m_link(this), m_name(std::move(name))
{
    // The callbacks route back into this variable: validation waits for the owning list's update
    // to end, an invalidated dependency drops the uses, and value changes and recalculation
    // requests reset or recompute the cell; GetComponent reports the owning variables component,
    // or null without one.
    m_link.GetComponent = [this]() -> const void* { return static_cast<const TEngineComponent*>(m_ownerVars); };
    m_link.CanValidate = [this]() { return CanCalculate(); };
    m_link.OnInvalidate = [this]() { DependencyGone(); };
    m_link.OnValuesChanged = [this]() { ResetCalculated(); };
    m_link.OnRecalculate = [this]() { Recalculate(); };
}

TVariable::~TVariable()
{
    // Leaves the owning component and the holding list first, so no name look-up can find a
    // variable that is being destroyed.
    if (m_ownerVars)
        m_ownerVars->RemoveVariable(this);
    if (m_holder)
        m_holder->detach(this);
    // Dependents hear that the value is gone while the link is still connected.
    ResetCalculated();
    // The field links go before the sources are cleared, so SetDataSource and SetResultSource
    // below only drop free notifications and no longer touch a link.
    m_dataLink.reset();
    m_resultLink.reset();
    SetDataSource(nullptr);
    SetResultSource(nullptr);
    m_expr.reset();
    m_link.Unlink();
    m_value.clear();
}

TEvalObj& TVariable::ensureExpr()
{
    // Made on first need, so plain value and field variables never hold an expression object.
    if (!m_expr) {
        m_expr = std::make_unique<TEvalObj>(this);
        // Shares the variable's component and validation rule, so the expression also waits for
        // the list's update to finish.
        m_expr->Link().GetComponent = m_link.GetComponent;
        m_expr->Link().CanValidate = m_link.CanValidate;
        // Read from the current owner on each request, so moving the variable or changing the
        // owner's libraries takes effect; without an owner every entry is null.
        m_expr->EnvironmentSource = [this](TEvalObj::Environment& environment) {
            TEPVars* vars = m_ownerVars;
            TEPRegFuncs* functions = vars ? vars->RegFuncs() : nullptr;
            environment.userLibrary = vars ? vars->UserLib() : nullptr;
            environment.variables = vars ? &vars->VarList() : nullptr;
            environment.functions = functions ? &functions->FuncList() : nullptr;
            environment.classRegistry = functions ? functions->RegClasses() : nullptr;
        };
    }
    return *m_expr;
}

void TVariable::SetVarName(const std::string& name)
{
    // Names that sameTextAscii counts as the same leave everything unchanged.
    if (sameTextAscii(name, m_name))
        return;
    if (m_ownerVars) {
        // The owner's check runs before the holder's rename, which can also throw, so a refused
        // name leaves the variable as it was.
        TVariable* other = m_ownerVars->VarList().Find(name);
        if (other && other != this)
            throw EBadName(msg::DuplicatedIdentifier);
    }
    if (m_holder)
        m_holder->rename(this, name);
    m_name = name;
    // Expressions that resolved the old name must look it up again.
    m_link.InvalidateUsers();
}

Value TVariable::GetValue()
{
    // While loading, the cell is returned as it was read, without calculation.
    if (!Loading())
        Calculate();
    return m_value;
}

void TVariable::SetValue(const Value& value)
{
    // The cell is written directly; m_calculated keeps its state.
    m_value = value;
    ValueAssigned();
}

void TVariable::SetValueType(TVarValueType type)
{
    if (type == m_valueType)
        return;
    m_valueType = type;
    // Switching the source resets the cell and recalculates at once unless loading.
    Changed();
}

std::vector<std::string> TVariable::Expression() const
{
    return m_expr ? m_expr->Lines() : std::vector<std::string>();
}

void TVariable::SetExpression(const std::vector<std::string>& lines)
{
    ensureExpr().SetLines(lines);
    // Lines given to a variable of another value type are only stored; they take effect once the
    // type becomes vvExpression.
    if (m_valueType == vvExpression)
        Changed();
}

void TVariable::SetDataSource(TEngineComponent* source)
{
    // The old source keeps its free notification when it is also the result source, since that
    // role still needs it; SetResultSource keeps the same rule the other way round.
    if (m_dataSource && m_dataSource != m_resultSource)
        RemoveFreeNotification(m_dataSource);
    m_dataSource = source;
    if (source)
        FreeNotification(source);
    if (m_dataLink)
        m_dataLink->setSource(dynamic_cast<DataSourceObject*>(source));
}

void TVariable::SetResultSource(TEngineComponent* source)
{
    if (m_resultSource && m_resultSource != m_dataSource)
        RemoveFreeNotification(m_resultSource);
    m_resultSource = source;
    if (source)
        FreeNotification(source);
    if (m_resultLink)
        m_resultLink->setSource(dynamic_cast<DataSourceObject*>(source));
}

void TVariable::SetSaveResult(bool on)
{
    if (on == m_saveResult)
        return;
    m_saveResult = on;
    // Turning saving on computes the value and, through Calculate, writes the result straight
    // away.
    if (on && !Loading())
        Calculate();
}

void TVariable::SetOnCalcValue(TCalcVarEvent handler)
{
    m_onCalcValue = std::move(handler);
    // Any new handler, even an empty one, recalculates.
    Changed();
}

void TVariable::SetOwnerVars(TEPVars* owner)
{
    if (owner == m_ownerVars)
        return;
    // RemoveVariable clears m_ownerVars and InsertVariable sets it, so this method never assigns
    // it itself; a null owner only removes.
    if (m_ownerVars)
        m_ownerVars->RemoveVariable(this);
    if (owner)
        owner->InsertVariable(this);
}

void TVariable::Assign(const TVariable& source)
{
    if (&source == this)
        return;
    // The holder rename runs first: if the list holds the source's name already, it throws before
    // anything is copied.
    if (m_holder && !sameTextAscii(source.m_name, m_name))
        m_holder->rename(this, source.m_name);
    m_name = source.m_name;
    m_descr = source.m_descr;
    m_valueType = source.m_valueType;
    SetDataSource(source.m_dataSource);
    m_dataField = source.m_dataField;
    SetResultSource(source.m_resultSource);
    m_resultField = source.m_resultField;
    // Skips creating an expression object when neither side has one.
    if (source.m_expr || m_expr)
        ensureExpr().SetLines(source.Expression());
    m_value = source.m_value;
    m_saveResult = source.m_saveResult;
    m_onCalcValue = source.m_onCalcValue;
    // Copied values count as not yet calculated, so the next read recomputes them from the copied
    // settings.
    ResetCalculated();
}

void TVariable::ReadState(TEngineComponent* parent)
{
    if (auto* vars = dynamic_cast<TEPVars*>(parent))
        SetOwnerVars(vars);
}

void TVariable::WriteProperties(TPropertyWriter& writer) const
{
    // Empty strings are left out, so a property missing from the stream means empty.
    const auto text = [&](const char* name, const std::string& value) {
        if (!value.empty()) {
            writer.WriteIdent(name);
            writer.WriteString(value);
        }
    };
    text("Descr", m_descr);
    text("DataField", m_dataField);
    text("DataSource", m_dataSource ? m_dataSource->componentName() : std::string());
    text("Expression", m_expr ? m_expr->GetText() : std::string());
    text("ResultField", m_resultField);
    text("ResultSource", m_resultSource ? m_resultSource->componentName() : std::string());
    // SaveResult, ValueType and Value are written only when they differ from false, vvValue and
    // Empty.
    if (m_saveResult) {
        writer.WriteIdent("SaveResult");
        writer.WriteInteger(1);
    }
    if (m_valueType != vvValue) {
        writer.WriteIdent("ValueType");
        writer.WriteInteger(m_valueType);
    }
    if (!m_value.isEmpty()) {
        writer.WriteIdent("Value");
        writer.WriteValue(m_value);
    }
    text("VarName", m_name);
}

void TVariable::ReadProperty(const std::string& name, TPropertyReader& reader)
{
    const auto is = [&](const char* word) { return sameTextAscii(name, word); };
    if (is("Descr")) {
        m_descr = reader.ReadString();
    } else if (is("DataField")) {
        m_dataField = reader.ReadString();
    } else if (is("DataSource")) {
        SetDataSource(FindDataSource(Owner(), reader.ReadString()));
    } else if (is("Expression")) {
        // The stream holds the expression as one string, so it becomes a single line.
        SetExpression({reader.ReadString()});
    } else if (is("ResultField")) {
        m_resultField = reader.ReadString();
    } else if (is("ResultSource")) {
        SetResultSource(FindDataSource(Owner(), reader.ReadString()));
    } else if (is("SaveResult")) {
        SetSaveResult(reader.ReadInteger() != 0);
    } else if (is("ValueType")) {
        const int32_t type = reader.ReadInteger();
        // Only 0 to 3 (vvValue to vvOnEvent) are accepted; any other number is a read error.
        if (type < vvValue || type > vvOnEvent)
            throw EReadError("Invalid property value");
        SetValueType(TVarValueType(type));
    } else if (is("Value")) {
        SetValue(reader.ReadValue());
    } else if (is("VarName")) {
        // Unlike SetVarName, this skips the owner's duplicate check and the notice to users; only
        // the holding list's rename can refuse the name.
        const std::string text = reader.ReadString();
        if (m_holder && !sameTextAscii(text, m_name))
            m_holder->rename(this, text);
        m_name = text;
    } else {
        throw EReadError("Invalid property value");
    }
}

void TVariable::Notification(TEngineComponent* component, TOperation operation)
{
    TEngineComponent::Notification(component, operation);
    // Only removal matters: each pointer that refers to the freed component is cleared so that
    // none dangles.
    if (operation != opRemove)
        return;
    if (component == m_ownerVars)
        SetOwnerVars(nullptr);
    if (component == m_dataSource)
        SetDataSource(nullptr);
    if (component == m_resultSource)
        SetResultSource(nullptr);
}

bool TVariable::CanCalculate() const
{
    // A variable without an owner can always calculate. One with an owner calculates only while
    // its list has no update open; after BeginUpdate twice and EndUpdate once the count is 1, and
    // Calculate returns at once.
    return !m_ownerVars || m_ownerVars->VarList().UpdateCount() == 0;
}

void TVariable::ResetCalculated()
{
    // Ignored during the variable's own calculation, where a change notice coming back through the
    // link would otherwise clear the flags and notify dependents in a loop.
    if (m_calculating)
        return;
    m_calculated = false;
    m_saved = false;
    m_link.NotifyValuesChanged();
}

void TVariable::DependencyGone()
{
    // The uses are dropped so the next calculation registers them afresh.
    m_link.DropUses();
    ResetCalculated();
}

void TVariable::Changed()
{
    ResetCalculated();
    if (!Loading())
        Calculate();
}

void TVariable::ValueAssigned()
{
    // A written cell is not saved yet. Dependents are told, and outside loading they are asked to
    // recalculate before the result is written back.
    m_saved = false;
    m_link.NotifyValuesChanged();
    if (!Loading()) {
        m_link.NotifyRecalculate();
        SaveResultValue();
    }
}

void TVariable::Calculate()
{
    // Re-entry from the variable's own calculation, and calls during an update, return without
    // touching the cell.
    if (m_calculating || !CanCalculate())
        return;
    if (!m_calculated) {
        try {
            // m_calculating is cleared when this scope ends, before the catch below runs.
            Flag calculating(m_calculating);
            switch (m_valueType) {
            case vvValue:
                break;
            case vvDBField: {
                FieldObject* field = m_dataLink ? m_dataLink->field(m_dataField) : nullptr;
                // A missing field, a missing data set or an inactive data set gives Null rather
                // than the old value.
                m_value = field && field->dataSet && field->dataSet->active() ? field->value() : Value::makeNull();
                break;
            }
            case vvExpression: {
                TEvalObj& expression = ensureExpr();
                try {
                    // Registers the expression as a use of this variable; a cycle reported here as
                    // a parser error is rethrown as a circular reference naming the variable.
                    m_link.AddUse(&expression.Link());
                } catch (const EMathParserError&) {
                    throw EMathParserError(std::string(msg::CircularReference) + ": " + m_name);
                }
                Value result;
                // The expression runs with a single byte argument of 0, and its result becomes the
                // cell.
                expression.Execute({Value::fromByte(0)}, result);
                m_value = result;
                break;
            }
            case vvOnEvent:
                m_value = m_onCalcValue ? m_onCalcValue(this) : Value::makeNull();
                break;
            }
        } catch (...) {
            // A failed calculation leaves Null in the cell and m_calculated false, so the next
            // call tries again.
            m_value = Value::makeNull();
            throw;
        }
        m_calculated = true;
        m_link.NotifyRecalculate();
    }
    // Runs even when the value was already calculated, so a result whose write is still pending
    // gets written.
    SaveResultValue();
}

void TVariable::SaveResultValue()
{
    // Nothing to do unless saving is on, a calculated value is waiting and it has not been
    // written; m_saving stops the field write from re-entering.
    if (!m_saveResult || m_saving || !m_calculated || m_saved)
        return;
    Flag saving(m_saving);
    // The result link puts its data set into edit mode when the field may change; a read-only set (or none)
    // refuses, and the value counts as saved all the same.
    FieldObject* field = m_resultLink ? m_resultLink->field(m_resultField) : nullptr;
    DataSetObject* set = field ? field->dataSet : nullptr;
    if (field && set && set->active() && field->canModify()) {
        // Edit is called only when the set is neither editing nor inserting, so a pending insert
        // is not disturbed.
        if (set->state() != dsEdit && set->state() != dsInsert)
            set->edit();
        field->setValue(m_value);
    }
    // Set after the write, so a change notice that the write raises through the result link does
    // not leave the value marked unsaved.
    m_saved = true;
}

// TVarsList

TVarsList::~TVarsList()
{
    // The list frees every variable it still holds.
    Clear();
}

TVariable* TVarsList::Find(std::string_view name) const
{
    int index = 0;
    return FindVariable(name, index);
}

TVariable* TVarsList::FindVariable(std::string_view name, int& index) const
{
    // Not found, including an empty name, gives null and index -1.
    index = -1;
    if (name.empty())
        return nullptr;
    int found = 0;
    if (!m_list.Find(name, found))
        return nullptr;
    index = found;
    return At(found);
}

TVariable* TVarsList::Add(const std::string& name)
{
    // A list of a variables component adds through it, which returns any existing variable of that
    // name. A plain list relies on the sorted list's duplicate rule, and if insert throws, the
    // unique pointer frees the new variable.
    if (m_ownerVars)
        return m_ownerVars->AddVariable(nullptr, name, std::string());
    auto variable = std::make_unique<TVariable>(name);
    insert(variable.get());
    return variable.release();
}

TVariable* TVarsList::AddVariable(TEngineComponent* owner, const std::string& name, const std::string& descr)
{
    if (m_ownerVars)
        return m_ownerVars->AddVariable(owner, name, descr);
    // In a plain list, a taken name returns the existing variable instead of a new one.
    if (TVariable* existing = Find(name))
        return existing;
    auto variable = std::make_unique<TVariable>(name, owner);
    variable->m_descr = descr;
    insert(variable.get());
    return variable.release();
}

void TVarsList::insert(TVariable* variable)
{
    m_list.Add(variable->m_name, variable);
    // Set only after Add succeeds, so a refused name leaves the variable without a holder.
    variable->m_holder = this;
}

void TVarsList::detach(TVariable* variable)
{
    // Found by object, not by name, so it still works after a rename.
    const int index = m_list.IndexOfObject(variable);
    if (index >= 0)
        m_list.Delete(index);
    // Only this list's own mark is cleared.
    if (variable->m_holder == this)
        variable->m_holder = nullptr;
}

void TVarsList::rename(TVariable* variable, const std::string& name)
{
    const int index = m_list.IndexOfObject(variable);
    // A variable not in this list is left alone.
    if (index < 0)
        return;
    int other = 0;
    // A name held by a different entry is refused before anything changes; delete and add then
    // re-sort the entry under its new name.
    if (m_list.Find(name, other) && other != index)
        throw EBadName(msg::DuplicatedIdentifier);
    m_list.Delete(index);
    m_list.Add(name, variable);
}

void TVarsList::Remove(TVariable* variable)
{
    // Only variables held here are freed; detaching first means the destructor finds no holder.
    if (!variable || m_list.IndexOfObject(variable) < 0)
        return;
    detach(variable);
    delete variable;
}

void TVarsList::Clear()
{
    while (Count() > 0) {
        // Taken from the end so indices stay valid, and detached before deletion so the destructor
        // does not search the list.
        TVariable* v = At(Count() - 1);
        detach(v);
        delete v;
    }
}

void TVarsList::EndUpdate()
{
    // The count never drops below zero, and every call resets all variables, even while an outer
    // update is still open.
    if (m_updateCount > 0)
        --m_updateCount;
    ResetAll();
}

void TVarsList::CalculateAll()
{
    // A throwing Calculate ends the loop; during an update each call does nothing.
    for (int i = 0; i < Count(); ++i)
        At(i)->Calculate();
}

void TVarsList::ResetAll()
{
    for (int i = 0; i < Count(); ++i)
        At(i)->ResetCalculated();
}

void TVarsList::Assign(const TVarsList& source)
{
    if (&source == this)
        return;
    // The update stays open while copying, so no half-built copy calculates; the guard closes it
    // even if Clear or the loop throws.
    BeginUpdate();
    struct End
    {
        TVarsList& list;
        ~End() { list.EndUpdate(); }
    } end{*this};
    Clear();
    // New variables get the owner of the variables component, or none for a plain list.
    TEngineComponent* owner = m_ownerVars ? m_ownerVars->Owner() : nullptr;
    for (int i = 0; i < source.Count(); ++i) {
        TVariable* from = source.At(i);
        if (!from)
            continue;
        try {
            TVariable* to = AddVariable(owner, source.NameAt(i), std::string());
            if (m_copyLinks) {
                // With link copying, the copy uses what the source uses, and everything that used
                // the source now uses the copy too.
                for (TExprLink* used : from->Link().Uses())
                    to->Link().AddUse(used);
                for (TExprLink* user : from->Link().UsedBy())
                    user->AddUse(&to->Link());
            }
            to->Assign(*from);
        } catch (const Exception& error) {
            // A plain list drops the failed entry silently.
            if (m_ownerVars)
                m_ownerVars->ShowException(error);
        }
    }
}

void TVarsList::AssignWithLinks(const TVarsList& source)
{
    m_copyLinks = true;
    Assign(source);
}

void TVarsList::WriteVariables(TPropertyWriter& writer) const
{
    writer.WriteListBegin();
    for (int i = 0; i < Count(); ++i) {
        writer.WriteString(NameAt(i));
        TVariable* variable = At(i);
        // GetValue calculates each variable first unless it is loading.
        writer.WriteValue(variable ? variable->GetValue() : Value::makeNull());
    }
    writer.WriteListEnd();
}

void TVarsList::ReadVariables(TPropertyReader& reader, TEngineComponent* owner)
{
    Clear();
    reader.ReadListBegin();
    while (!reader.EndOfList()) {
        const std::string name = reader.ReadString();
        const Value value = reader.ReadValue();
        // A name repeated in the stream finds the existing variable, so the last value wins;
        // SetValue notifies dependents.
        AddVariable(owner, name, std::string())->SetValue(value);
    }
    reader.ReadListEnd();
}

std::string UniqueVariableName(const TVarsList& variables, std::string_view text, std::string_view className,
                               const TVariable* variable)
{
    // Counts up from 1 until the name is free or belongs to the given variable itself, so a
    // variable is never steered away from its own name.
    for (int n = 1;; ++n) {
        std::string name = MakeComponentName("", text, "Variable", n, className);
        const TVariable* holder = variables.Find(name);
        if (!holder || holder == variable)
            return name;
    }
}

} // namespace expr
