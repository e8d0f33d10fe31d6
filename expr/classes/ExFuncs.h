#pragma once

#include "expr/classes/ClassRegistry.h"
#include "expr/parse/EngineComponent.h"
#include "expr/parse/FuncRegistry.h"
#include "expr/run/BuiltinFunctions.h"
#include "expr/run/ExprCompiler.h"

#include <functional>
#include <string>
#include <vector>

// The function-set component: owns a function table filled with the built-in library and the four object
// functions, switches library groups on and off, and holds the design-time event functions.
namespace expr {

class TEPRegFuncs;

// The object functions' steps, open to tests.
// The object or class a call's object cell names, or none (0, or a value that is not an integer).
bool ObjectOfCall(const TParserOperation& operation, Value& instance);
// Runs a registry member's function object on the instance; the operation's fields come back also on a raise.
void CallMember(TFuncObj& member, TParserOperation& operation, const Value& instance);
bool GetPublishedProp(NativeObject& object, std::string_view name, Value& result);
bool SetPublishedProp(NativeObject& object, std::string_view name, const Value& value);
// The component of that name the form owns (its handle in result, 0 when none).
bool FindOwnedComponent(NativeObject& form, std::string_view name, Value& result);

// A function answered by a handler of the host: its OnEvaluate gets the call's arguments.
class TEPEventFunc : public TEngineComponent
{
public:
    explicit TEPEventFunc(TEngineComponent* owner = nullptr);
    ~TEPEventFunc() override;
    std::string className() const override { return "TEPEventFunc"; }

    TEPRegFuncs* FuncSet() const { return m_funcSet; }
    TFuncObj* Function() const { return m_function; }

    std::string FuncName() const;
    void SetFuncName(const std::string& name);
    std::string FuncDescr() const;
    void SetFuncDescr(const std::string& text);
    TFuncCategory FuncCategory() const;
    void SetFuncCategory(TFuncCategory category);

    const TEvaluateFuncEvent& OnEvaluate() const { return m_onEvaluate; }
    void SetOnEvaluate(TEvaluateFuncEvent handler);

    // After reading from a stream: a function set as the parent is joined, with the function in its table.
    void ReadState(TEPRegFuncs* parent);
    void SetFuncSet(TEPRegFuncs* set);

protected:
    void Notification(TEngineComponent* component, TOperation operation) override;

private:
    friend void EventFuncLostFunction(TEPEventFunc* eventFunc);
    void define();

    TEPRegFuncs* m_funcSet = nullptr;
    TFuncObj* m_function = nullptr;
    TEvaluateFuncEvent m_onEvaluate;
};

class TEPRegFuncs : public TEngineComponent
{
public:
    explicit TEPRegFuncs(TEngineComponent* owner = nullptr);
    ~TEPRegFuncs() override;
    std::string className() const override { return "TEPRegFuncs"; }

    TFuncStringList& FuncList() { return m_funcList; }
    const std::vector<TEPEventFunc*>& EventFuncs() const { return m_eventFuncs; }

    TEPCustomRegClasses* RegClasses() const { return m_regClasses; }
    void SetRegClasses(TEPCustomRegClasses* registry);

    bool DateFuncs() const { return m_switch[fgDate]; }
    bool ExpLogarithmFuncs() const { return m_switch[fgExpLogarithm]; }
    bool TrigonomFuncs() const { return m_switch[fgTrigonom]; }
    bool DBFuncs() const { return m_switch[fgDB]; }
    bool VariantAndStringFuncs() const { return m_switch[fgVariantAndString]; }
    bool ConvertFuncs() const { return m_switch[fgConvert]; }
    bool FileFuncs() const { return m_switch[fgFile]; }
    bool SystemFuncs() const { return m_switch[fgSystem]; }
    void SetDateFuncs(bool on) { setSwitch(fgDate, on); }
    void SetExpLogarithmFuncs(bool on) { setSwitch(fgExpLogarithm, on); }
    void SetTrigonomFuncs(bool on) { setSwitch(fgTrigonom, on); }
    void SetDBFuncs(bool on) { setSwitch(fgDB, on); }
    void SetVariantAndStringFuncs(bool on) { setSwitch(fgVariantAndString, on); }
    void SetConvertFuncs(bool on) { setSwitch(fgConvert, on); }
    void SetFileFuncs(bool on) { setSwitch(fgFile, on); }
    void SetSystemFuncs(bool on) { setSwitch(fgSystem, on); }
    // The switch of a group by its number (TFuncGroup).
    bool GroupSwitch(int group) const { return group >= fgDate && group <= fgSystem && m_switch[group]; }

    TFuncObj* RegisterObjectFunction(const std::string& name, int paramCount, TFuncCategory category,
                                     const std::string& description, MethodHandler routine, void* data);

    // The event functions the stream stores as children of this set: those owned by root.
    void GetChildren(const std::function<void(TEngineComponent*)>& proc, const TEngineComponent* root) const;
    void SetName(const std::string& name) override;

    // Runs a script text with arguments %0, %1, ... (the object function of that name).
    Value ExecScript(const std::string& text, const std::vector<Value>& arguments);

protected:
    void Loaded() override;
    void Notification(TEngineComponent* component, TOperation operation) override;
    // Adds or removes one group's rows.
    virtual void applyGroup(int group, bool on);

private:
    friend class TEPEventFunc;
    void setSwitch(int group, bool on);

    TFuncStringList m_funcList{this};
    std::vector<TEPEventFunc*> m_eventFuncs;
    TEPCustomRegClasses* m_regClasses = nullptr;
    bool m_switch[9] = {true, true, true, true, true, true, true, true, true};
};

} // namespace expr
