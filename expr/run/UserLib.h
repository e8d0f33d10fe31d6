#pragma once

#include "expr/parse/EngineComponent.h"
#include "expr/run/ExprCompiler.h"

#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

class IniFile;

// The user library: named user functions, called like built-in ones with their %0, %1, ... arguments, and
// aliases, named pieces of source text put in place of their name before a text compiles. Items come from
// an ini file ([Aliases] and [Functions]) or from the component's stored properties.
namespace expr {

class TEPRegFuncs;
class TEPVars;
class TEvalObj;
class TEPUserLib;
class TPropertyReader;
class TPropertyWriter;

// What parsers and variables components see of a user library.
class TCustomUserLib : public TEngineComponent, public UserFunctionLookup
{
public:
    using TEngineComponent::TEngineComponent;
};

// The items of one kind, in the order they were added; names unique without regard to case.
class TEPExprList
{
public:
    explicit TEPExprList(TEPUserLib* library) : m_library(library) {}
    ~TEPExprList() { ClearItems(); }
    TEPExprList(const TEPExprList&) = delete;
    TEPExprList& operator=(const TEPExprList&) = delete;

    int Count() const { return int(m_items.size()); }
    TEvalObj* Items(int index) const { return m_items[size_t(index)]; }
    // A new item; a name the list holds raises "Duplicated identifier". With lines, it compiles at once.
    TEvalObj* Add(const std::string& name, const std::vector<std::string>* lines = nullptr);
    int IndexOf(std::string_view name) const;
    bool Find(std::string_view name, int& index) const;
    std::string NameAt(int index) const;
    const std::vector<std::string>* SourceAt(int index) const;
    // 0 out of range, -1 when the item does not compile, else its argument count.
    int ArgCountAt(int index) const;
    void ClearItems();
    void InvalidateAll();
    // Compiles every item (forced with flag); an item that fails keeps its error.
    void ValidateAll(bool flag);
    void InvalidateUsersOf(const TEngineComponent* component);
    bool IsReferenced(const TEvalObj* item) const;
    void LoadFromIni(const ::IniFile& ini, const QString& section);

    // The stored form: per item its name, description and source lines.
    void WriteItems(TPropertyWriter& writer) const;
    void ReadItems(TPropertyReader& reader);

private:
    // The names in upper case: a file's or stream's items are checked against them, not against every item
    // before, so that a long list loads in time in proportion to its length.
    using NameSet = std::unordered_set<std::string>;
    NameSet names() const;
    TEvalObj* append(const std::string& name, const std::vector<std::string>* lines = nullptr);

    TEPUserLib* m_library;
    std::vector<TEvalObj*> m_items; // owned
};

class TEPUserLib : public TCustomUserLib
{
public:
    // Longest description an item keeps when read from the stored form.
    static constexpr size_t MaxDescription = 80;

    explicit TEPUserLib(TEngineComponent* owner = nullptr);
    ~TEPUserLib() override;
    std::string className() const override { return "TEPUserLib"; }

    TEPExprList& Aliases() { return *m_aliases; }
    TEPExprList& Functions() { return *m_functions; }

    TEPRegFuncs* RegFuncs() const { return m_regFuncs; }
    void SetRegFuncs(TEPRegFuncs* functions);
    TEPVars* Variables() const { return m_variables; }
    void SetVariables(TEPVars* variables);
    const QString& IniFile() const { return m_iniFile; }
    void SetIniFile(const QString& fileName);
    // Replaces both lists by the file's [Aliases] and [Functions]; nothing when the file is missing.
    void LoadFromIniFile(const QString& fileName);

    void BeginUpdate() { ++m_updateCount; }
    void EndUpdate();
    int UpdateCount() const { return m_updateCount; }
    bool InUpdate() const override { return m_updateCount > 0; }

    // The index of the name among the aliases (kind 0), else among the functions (kind 1); -1 and -1.
    int FindName(std::string_view name, int& listKind) const;
    void ValidateAll(bool flag);
    void InvalidateAll();

    // The stored properties "UserFuncs" and "Aliases", each only when its list is not empty.
    void WriteProperties(TPropertyWriter& writer) const;
    void ReadProperty(const std::string& name, TPropertyReader& reader);

    // The compiler's view.
    TEvalObj* findUserFunction(std::string_view name, int& argumentCount) const override;
    std::vector<TEvalObj*> aliases() const override;
    bool isReferenced(const TEvalObj* item) const override;
    bool hasItem(std::string_view name, const TEvalObj* except) const override;
    void itemChanged(TEvalObj* item) const override;

protected:
    void Loaded() override;
    void Notification(TEngineComponent* component, TOperation operation) override;

private:
    friend class TEPExprList;
    void setUp(TEvalObj& item);

    TEPRegFuncs* m_regFuncs = nullptr;
    TEPVars* m_variables = nullptr;
    std::unique_ptr<TEPExprList> m_aliases;
    std::unique_ptr<TEPExprList> m_functions;
    QString m_iniFile;
    int m_updateCount = 0;
};

} // namespace expr
