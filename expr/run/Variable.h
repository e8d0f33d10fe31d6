#pragma once

#include "expr/parse/EngineComponent.h"
#include "expr/parse/ExprLink.h"
#include "expr/value/parstype.h"

#include <memory>
#include <string>
#include <vector>

// Engine variables: a name, a value cell that compiled operations point at, and a link. A variable knows
// where its value comes from (a stored value, a data-set field, an expression of its own or an event), and
// a list keeps variables sorted by name without regard to case.
namespace expr {

class TEPVars;
class TEvalObj;
class TVarsList;
class TPropertyReader;
class TPropertyWriter;

enum TVarValueType : uint8_t { vvValue = 0, vvDBField = 1, vvExpression = 2, vvOnEvent = 3 };

class TVariable : public TEngineComponent, public LinkOwner
{
public:
    explicit TVariable(std::string name = std::string(), TEngineComponent* owner = nullptr);
    ~TVariable() override;

    std::string className() const override { return "TVariable"; }
    std::string linkOwnerName() const override { return m_name; }
    // The name scripts use.
    const std::string& Name() const { return m_name; }
    const std::string& VarName() const { return m_name; }
    // A rename: refused with "Duplicated identifier" when the owning component holds the name already.
    void SetVarName(const std::string& name);
    const std::string& Descr() const { return m_descr; }
    void SetDescr(const std::string& text) { m_descr = text; }

    Value* Cell() { return &m_value; }
    // The cell as it stands, without calculating.
    const Value& value() const { return m_value; }
    // The value brought up to date (unless loading).
    Value GetValue();
    void SetValue(const Value& value);

    TVarValueType ValueType() const { return m_valueType; }
    void SetValueType(TVarValueType type);
    // The variable's own expression, one line per entry.
    std::vector<std::string> Expression() const;
    void SetExpression(const std::vector<std::string>& lines);
    TEvalObj* Expr() const { return m_expr.get(); }

    TEngineComponent* DataSource() const { return m_dataSource; }
    void SetDataSource(TEngineComponent* source);
    const std::string& DataField() const { return m_dataField; }
    void SetDataField(const std::string& field) { m_dataField = field; }
    TEngineComponent* ResultSource() const { return m_resultSource; }
    void SetResultSource(TEngineComponent* source);
    const std::string& ResultField() const { return m_resultField; }
    void SetResultField(const std::string& field) { m_resultField = field; }
    bool SaveResult() const { return m_saveResult; }
    void SetSaveResult(bool on);
    const TCalcVarEvent& OnCalcValue() const { return m_onCalcValue; }
    void SetOnCalcValue(TCalcVarEvent handler);

    bool Calculated() const { return m_calculated; }
    bool Saved() const { return m_saved; }
    TEPVars* OwnerVars() const { return m_ownerVars; }
    void SetOwnerVars(TEPVars* owner);
    TExprLink& Link() { return m_link; }

    // Copies everything but the owner from another variable (the name without the duplicate check).
    void Assign(const TVariable& source);
    // Reading from a stream with a variables component as the parent: the variable joins it.
    void ReadState(TEngineComponent* parent);
    // The stored properties (those that differ from their defaults; the event is not stored).
    void WriteProperties(TPropertyWriter& writer) const;
    // One stored property; an unknown name raises EReadError.
    void ReadProperty(const std::string& name, TPropertyReader& reader);

    void Calculate();
    bool CanCalculate() const;
    bool InUpdate() const override { return !CanCalculate(); }

    // A statement wrote the cell: dependents hear of it and a stored result is written back.
    virtual void ValueAssigned();
    // Brings a computed value up to date before a run.
    virtual void Recalculate() { Calculate(); }
    // Calculated, and saved where it saves its result: Recalculate would do nothing.
    bool UpToDate() const { return m_calculated && (!m_saveResult || m_saved); }
    // Something the variable depends on changed: it is no longer calculated.
    virtual void DependencyChanged() { ResetCalculated(); }
    virtual void DependencyGone();
    virtual void ResetCalculated();

protected:
    void Notification(TEngineComponent* component, TOperation operation) override;

private:
    friend class TVarsList;
    friend class TEPVars;
    void Changed();
    void SaveResultValue();
    class FieldLink;
    friend class FieldLink;
    std::unique_ptr<FieldLink> m_dataLink;   // follows DataSource: its field's value
    std::unique_ptr<FieldLink> m_resultLink; // follows ResultSource: where a saved result goes
    TEvalObj& ensureExpr();

    TEPVars* m_ownerVars = nullptr;
    TVarsList* m_holder = nullptr; // the list that holds the variable, if any
    TExprLink m_link;
    std::unique_ptr<TEvalObj> m_expr;
    std::string m_name;
    std::string m_descr;
    TVarValueType m_valueType = vvValue;
    Value m_value;
    bool m_saveResult = false;
    bool m_calculated = false;
    bool m_calculating = false;
    bool m_saved = false;
    bool m_saving = false;
    TEngineComponent* m_dataSource = nullptr;
    std::string m_dataField;
    TEngineComponent* m_resultSource = nullptr;
    std::string m_resultField;
    TCalcVarEvent m_onCalcValue;
};

// A name-sorted list of variables compared without regard to case. A list of a variables component
// (OwnerVars set) refuses duplicate names and adds through that component; a plain list owns the variables
// it makes. Either way a variable in the list that is destroyed leaves it.
class TVarsList
{
public:
    explicit TVarsList(TSortedObjList::Duplicates duplicates = TSortedObjList::Duplicates::Error) : m_list(duplicates)
    {
    }
    ~TVarsList();
    TVarsList(const TVarsList&) = delete;
    TVarsList& operator=(const TVarsList&) = delete;

    int Count() const { return m_list.Count(); }
    TVariable* At(int index) const { return static_cast<TVariable*>(m_list.Objects(index)); }
    const std::string& NameAt(int index) const { return m_list.Get(index).name; }
    TVariable* Find(std::string_view name) const;
    TVariable* FindVariable(std::string_view name, int& index) const;
    // A new variable holding Empty.
    TVariable* Add(const std::string& name);
    TVariable* AddVariable(TEngineComponent* owner, const std::string& name, const std::string& descr);
    // Frees the variable when the list holds it.
    void Remove(TVariable* variable);
    void RemoveVariable(TVariable* variable) { Remove(variable); }
    void Clear();

    TEPVars* OwnerVars() const { return m_ownerVars; }
    int UpdateCount() const { return m_updateCount; }
    void BeginUpdate() { ++m_updateCount; }
    void EndUpdate();
    void CalculateAll();
    void ResetAll();
    // Replaces the variables by copies of the source's, each entry on its own (a failing one is reported to
    // the owner's error handler and skipped).
    void Assign(const TVarsList& source);
    void AssignWithLinks(const TVarsList& source);

    // The stored form: the variables' names and values; reading replaces the variables.
    void WriteVariables(TPropertyWriter& writer) const;
    void ReadVariables(TPropertyReader& reader, TEngineComponent* owner);

private:
    friend class TVariable;
    friend class TEPVars;
    void insert(TVariable* variable);
    void detach(TVariable* variable);
    void rename(TVariable* variable, const std::string& name);

    TSortedObjList m_list;
    TEPVars* m_ownerVars = nullptr;
    int m_updateCount = 0;
    bool m_copyLinks = false;
};

// A name for a new variable of the list: the text cleaned, else the base word "Variable", then 1, 2, 3...
std::string UniqueVariableName(const TVarsList& variables, std::string_view text, std::string_view className,
                               const TVariable* variable);

} // namespace expr
