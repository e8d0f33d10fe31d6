#pragma once

#include "expr/ExprLink.h"
#include "expr/parstype.h"

#include <memory>
#include <string>
#include <vector>

// The core of an engine variable: a name, a value cell that compiled operations point at, and a link.
// The variables component extends it with stored values, expressions and data fields.
namespace expr {

class TVariable : public LinkOwner
{
public:
    explicit TVariable(std::string name) : m_name(std::move(name)), m_link(this) {}
    ~TVariable() override = default;
    TVariable(const TVariable&) = delete;
    TVariable& operator=(const TVariable&) = delete;

    std::string linkOwnerName() const override { return m_name; }
    const std::string& Name() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    Value* Cell() { return &m_value; }
    const Value& value() const { return m_value; }
    void SetValue(const Value& value)
    {
        m_value = value;
        ValueAssigned();
    }
    TExprLink& Link() { return m_link; }

    // Called after a statement wrote the cell: the dependents hear that values changed.
    virtual void ValueAssigned() { m_link.NotifyValuesChanged(); }
    // Brings a computed value up to date before a run (expression, data-field and event variables).
    virtual void Recalculate() {}
    // Something the variable depends on changed: it is no longer calculated; its dependents hear it.
    virtual void DependencyChanged() { m_link.NotifyValuesChanged(); }

private:
    std::string m_name;
    Value m_value;
    TExprLink m_link;
};

// A name-sorted list of variables compared without regard to case; it owns its variables.
class TVarsList
{
public:
    explicit TVarsList(TSortedObjList::Duplicates duplicates = TSortedObjList::Duplicates::Error) : m_list(duplicates)
    {
    }
    ~TVarsList() { Clear(); }
    TVarsList(const TVarsList&) = delete;
    TVarsList& operator=(const TVarsList&) = delete;

    int Count() const { return m_list.Count(); }
    TVariable* At(int index) const { return static_cast<TVariable*>(m_list.Objects(index)); }
    TVariable* Find(std::string_view name) const;
    // A new variable holding Empty.
    TVariable* Add(const std::string& name);
    void Remove(TVariable* variable);
    void Clear();

private:
    TSortedObjList m_list;
};

// A name for a new variable of the list: the text cleaned, else the base word "Variable", then 1, 2, 3...
std::string UniqueVariableName(const TVarsList& variables, std::string_view text, std::string_view className,
                               const TVariable* variable);

} // namespace expr
