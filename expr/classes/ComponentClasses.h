#pragma once

#include "expr/classes/ListClasses.h"
#include "expr/parse/EngineComponent.h"
#include "expr/value/NativeObject.h"

#include <QStringList>
#include <memory>
#include <string>
#include <vector>

class DialogService;

// Components scripts create and drive: a name, an owner that frees what it owns, owned components by name.
// Controls keep their state here; a widget layer (set by the program's windows library) gives each one a real
// widget that mirrors that state and writes the user's edits back. Without a widget layer controls are state
// alone, which is what the logic tests and fuzzing run.
namespace expr {

class ControlObject;
class FormObject;

const NativeClass& ComponentClass();
const NativeClass& ControlClass();
const NativeClass& WinControlClass();
const NativeClass& FormClass();
const NativeClass& ApplicationClass();
const NativeClass& ScreenClass();
const NativeClass& GroupBoxClass();
const NativeClass& CustomLabelClass();
const NativeClass& LabelClass();
const NativeClass& CustomEditClass();
const NativeClass& EditClass();
const NativeClass& CustomMemoClass();
const NativeClass& MemoClass();
const NativeClass& CustomComboBoxClass();
const NativeClass& ComboBoxClass();
const NativeClass& CustomListBoxClass();
const NativeClass& ListBoxClass();
const NativeClass& ButtonClass();
const NativeClass& CustomCheckBoxClass();
const NativeClass& CheckBoxClass();
const NativeClass& RadioButtonClass();
const NativeClass& ShapeClass();
const NativeClass& ImageClass();
const NativeClass& BevelClass();
const NativeClass& PanelClass();
const NativeClass& TimerClass();
const NativeClass& CustomRadioGroupClass();
const NativeClass& RadioGroupClass();
const NativeClass& CustomMaskEditClass();
const NativeClass& MaskEditClass();
const NativeClass& CustomRichEditClass();
const NativeClass& RichEditClass();

// A string list an object keeps for its own (a memo's lines, a list's items, a query's text): scripts use it
// but cannot free it.
class KeptStringList : public StringListObject
{
public:
    KeptStringList() : StringListObject(StringListClass()) {}
    void checkFreeable() const override;
};

// Raised by component members called off the interface thread, where no widget may be touched.
void CheckInterfaceThread();

class ComponentObject;

// The painting objects a component holds (a control's font, a shape's brush and pen, an image's picture, a
// form's canvas, the application's icon, the screen's fonts). Their classes belong to the painting layer, which
// this library does not link: that layer makes the holder. Without it these properties read 0.
enum class GraphicPart : uint8_t { Font, Brush, Pen, Picture, Canvas, Icon, IconFont, HintFont, MenuFont };

class GraphicParts
{
public:
    virtual ~GraphicParts() = default;
    // The part's object, made at first use.
    virtual NativeObject& part(GraphicPart which) = 0;
    // A write of the property: the part takes the settings of the given object.
    virtual void assign(GraphicPart which, const NativeObject* source) = 0;
};

using GraphicPartsMaker = std::unique_ptr<GraphicParts> (*)(ComponentObject& owner);
// Set once at program start by the painting layer, before scripts run.
void SetGraphicPartsMaker(GraphicPartsMaker maker);

class ComponentObject : public NativeObject, public TEngineComponent
{
public:
    explicit ComponentObject(const NativeClass& klass);
    ~ComponentObject() override;
    std::string className() const override { return descriptor().name; }
    // A name must be an identifier (or empty) and free among the owner's components.
    void SetName(const std::string& name) override;
    int32_t tag = 0;

    ComponentObject* ownedComponent(std::string_view name) const;
    ComponentObject* componentOf(int32_t index) const;
    // Moves the component under this one (out of its old owner).
    void insertOwned(ComponentObject& child);
    void removeOwned(ComponentObject& child);
    int32_t indexInOwner() const;
    void setIndexInOwner(int32_t index);
    void destroyOwned();

    // Objects the program keeps (the application, the screen, a host's window, a data set's fields) refuse Free.
    void checkFreeable() const override;
    bool kept = false;

    // The painting object (none without the painting layer); the holder, once made, as the painting layer's.
    NativeObject* graphicPart(GraphicPart which);
    void assignGraphicPart(GraphicPart which, const NativeObject* source);
    GraphicParts* graphics() const { return m_graphics.get(); }

    static ComponentObject* from(TEngineComponent* component) { return dynamic_cast<ComponentObject*>(component); }

private:
    std::unique_ptr<GraphicParts> m_graphics;
};

// The widget behind a control, made by the widget layer. It shows the control's state after every change the
// script makes (`refresh`) and writes what the user does back through the control's setters.
class ControlPeer
{
public:
    virtual ~ControlPeer() = default;
    virtual void refresh() = 0;
    // The control's parent changed (none: a top-level window or hidden).
    virtual void reparent() = 0;
    virtual void raise(bool toFront) = 0;
    virtual bool hasFocus() const = 0;
    virtual void setFocus() = 0;
    virtual void repaint() = 0;
    // Forms only: shows the window modally until its modal result is set or it is hidden; returns that result.
    virtual int32_t showModal() = 0;
    // Forms only: the window goes once control returns to the event loop.
    virtual void releaseLater() = 0;
};

class ControlPeerFactory
{
public:
    virtual ~ControlPeerFactory() = default;
    virtual std::unique_ptr<ControlPeer> make(ControlObject& control) = 0;
};

// The widget layer in use (none: controls are state only). Set on the interface thread before scripts run.
void SetControlPeerFactory(ControlPeerFactory* factory);
ControlPeerFactory* ControlPeers();

class ControlObject : public ComponentObject
{
public:
    explicit ControlObject(const NativeClass& klass);
    ~ControlObject() override;

    // Kinds of control the widget layer tells apart.
    enum class Kind : uint8_t {
        Plain, WinControl, Form, GroupBox, Label, Edit, Memo, ComboBox, ListBox, Button, CheckBox, RadioButton,
        Shape, Image, Bevel, Panel, RadioGroup, MaskEdit, RichEdit
    };
    Kind kind() const { return m_kind; }

    // State shown by the widget.
    int32_t left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
    bool enabled = true;
    std::string hint;
    bool showHint = false;
    int32_t color = int32_t(0x80000005); // clWindow
    int32_t cursor = 0;
    std::string text; // caption or text, GBK
    bool readOnly = false;
    int32_t maxLength = 0;
    std::string editMask;
    bool checked = false;
    int32_t itemIndex = -1;
    int32_t shape = 0;
    int32_t modalResult = 0;
    bool doubleBuffered = false;
    int32_t tileMode = 0;
    // Lines of a memo, items of a combo box, list box or radio group.
    StringListObject* strings() const { return m_strings.get(); }

    ControlObject* parentControl() const { return m_parent; }
    void setParentControl(ControlObject* parent);
    const std::vector<ControlObject*>& children() const { return m_children; }

    // The text as the script reads it (a memo's lines joined).
    std::string currentText() const;
    void setCurrentText(const std::string& value);
    void setBounds(int32_t l, int32_t t, int32_t w, int32_t h);
    void changed();
    ControlPeer* peer() const { return m_peer.get(); }
    // The widget layer calls these for what the user did.
    void userEditedText(const std::string& value);
    void userChecked(bool value);
    void userSelected(int32_t index);

    // Gives the control its widget, when a widget layer is set (once, right after it is made).
    void makePeer();

private:
    Kind m_kind = Kind::Plain;
    ControlObject* m_parent = nullptr;
    std::vector<ControlObject*> m_children;
    std::unique_ptr<KeptStringList> m_strings;
    std::unique_ptr<ControlPeer> m_peer;
    bool m_refreshing = false;
};

class FormObject : public ControlObject
{
public:
    explicit FormObject(const NativeClass& klass);
    ~FormObject() override;
    int32_t showModal();
    bool modalRunning = false;
    void close();
    void release();
};

class TimerObject : public ComponentObject
{
public:
    explicit TimerObject(const NativeClass& klass);
    ~TimerObject() override;
    bool enabled = true;
    int32_t interval = 1000;
};

// The program around the scripts' application and screen objects (the Qt windows library gives the real one;
// tests a fake).
class ApplicationHost
{
public:
    virtual ~ApplicationHost() = default;
    // Closes the main window by its normal path.
    virtual void terminate() = 0;
    // Handles pending events once.
    virtual void processMessages() = 0;
    virtual QStringList fontFamilies() const = 0;
    virtual void setCursorShape(int32_t cursor) = 0;
    struct Screen
    {
        int32_t width = 0, height = 0, left = 0, top = 0, desktopWidth = 0, desktopHeight = 0, pixelsPerInch = 96;
    };
    virtual Screen screen() const = 0;
    virtual bool active() const = 0;
    virtual void minimize() = 0;
    virtual void restore() = 0;
    virtual void bringToFront() = 0;
    // The control that has the focus, when it is one of the scripts' controls.
    virtual ControlObject* activeControl() const = 0;
};

void SetApplicationHost(ApplicationHost* host);
ApplicationHost* HostApplication();

class ApplicationObject : public ComponentObject
{
public:
    explicit ApplicationObject(const NativeClass& klass);
    std::string title, hint, helpFile, biDiKeyboard, nonBiDiKeyboard;
    int32_t hintColor = int32_t(0x80000018), hintHidePause = 2500, hintPause = 500, hintShortPause = 50;
    int32_t biDiMode = 0;
    bool hintShortCuts = true, showHint = true, showMainForm = true, terminated = false;
};

class ScreenObject : public ComponentObject
{
public:
    explicit ScreenObject(const NativeClass& klass);
    int32_t cursor = 0;
    // Fonts and input methods as string lists the screen keeps.
    StringListObject& fonts();
    StringListObject& imes();

private:
    std::unique_ptr<KeptStringList> m_fonts;
    std::unique_ptr<KeptStringList> m_imes;
};

// The one application and screen object (made at first use, kept for the program's life).
ApplicationObject& TheApplication();
ScreenObject& TheScreen();

// Top-level windows the scripts know: forms made by scripts and the host's windows registered as global
// components.
std::vector<ComponentObject*> LayerForms();

// The classes the window layer knows by name (besides the class registry): every class of the binding table and
// the program's query class.
const NativeClass* LayerClassByName(std::string_view name);

} // namespace expr
