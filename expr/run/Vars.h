#pragma once

#include "expr/parse/EngineComponent.h"
#include "expr/run/Variable.h"

#include <QString>
#include <string>

class IniFile;

// The variables component: owns a sorted list of variables, ties them to a function set and a user
// library, and loads them from the "Variables" section of an ini file.
namespace expr {

class TEPRegFuncs;
class TCustomUserLib;

class TEPVars : public TEngineComponent
{
public:
    explicit TEPVars(TEngineComponent* owner = nullptr,
                     TSortedObjList::Duplicates duplicates = TSortedObjList::Duplicates::Error);
    ~TEPVars() override;
    std::string className() const override { return "TEPVars"; }

    TVarsList& VarList() { return m_varList; }
    const TVarsList& VarList() const { return m_varList; }
    TVariable* AddVariable(TEngineComponent* owner, const std::string& name, const std::string& descr);
    TVariable* FindVariable(std::string_view name, int& index) const { return m_varList.FindVariable(name, index); }
    // Joins the variable, renamed to the first free name + number when its name is empty or taken.
    void InsertVariable(TVariable* variable);
    void RemoveVariable(TVariable* variable);
    void ClearVariables();
    void BeginUpdate() { m_varList.BeginUpdate(); }
    void EndUpdate() { m_varList.EndUpdate(); }
    bool IsUpdating() const { return m_varList.UpdateCount() > 0; }
    bool InUpdate() const override { return IsUpdating(); }

    TEPRegFuncs* RegFuncs() const { return m_regFuncs; }
    void SetRegFuncs(TEPRegFuncs* functions);
    TCustomUserLib* UserLib() const { return m_userLib; }
    void SetUserLib(TCustomUserLib* library);
    const QString& IniFile() const { return m_iniFile; }
    void SetIniFile(const QString& fileName);
    // Replaces the variables by those of the file's "Variables" section; nothing when the file is missing.
    void LoadFromIniFile(const QString& fileName);

    // The variables the stream stores as children of this component: those owned by root.
    void GetChildren(const std::function<void(TVariable*)>& proc, const TEngineComponent* root) const;
    // The children in the stored form: per variable its class, component name and properties.
    void WriteChildren(TPropertyWriter& writer, const TEngineComponent* root) const;
    // Reads the stored children back as variables owned by root, each joining this component.
    void ReadChildren(TPropertyReader& reader, TEngineComponent* root);

protected:
    void Loaded() override;
    void Notification(TEngineComponent* component, TOperation operation) override;

private:
    void readSection(const ::IniFile& ini);
    void invalidateUsersOf(const TEngineComponent* component);

    TVarsList m_varList;
    TEPRegFuncs* m_regFuncs = nullptr;
    TCustomUserLib* m_userLib = nullptr;
    QString m_iniFile;
};

} // namespace expr
