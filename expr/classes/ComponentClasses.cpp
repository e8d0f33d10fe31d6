/*
 * Defines the script-visible component and control classes, each a lazily built class record with
 * a factory and a table of published properties that read and write fields of ComponentObject,
 * ControlObject or TimerObject. Property setters funnel into ControlObject::changed, which
 * normalizes the item index, syncs combo box text and asks the control's peer, made through the
 * installed peer factory, to refresh. Components keep a name-checked ownership tree, while
 * controls keep a separate parent/child tree whose parents must be windowed controls. Forms
 * register in a live set that LayerForms reads, and can run modally or be released. The
 * application and screen exist once each, are marked kept and cannot be created from scripts.
 */
#include "expr/classes/ComponentClasses.h"

#include "expr/classes/ClassBindings.h"
#include "expr/run/EngineHost.h"
#include "expr/run/ExPars.h"
#include "expr/value/EngineErrors.h"
#include "expr/value/Formatters.h"
#include "expr/value/VariantOps.h"
#include "expr/value/parstype.h"
#include "platform/Gbk.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <unordered_set>

namespace expr {

namespace {

// Installed by SetControlPeerFactory; while null, controls get no peer and changed() only
// normalizes their own state.
ControlPeerFactory* g_peers = nullptr;
// Installed by SetApplicationHost; ScreenObject::fonts returns an empty list while it is null.
ApplicationHost* g_host = nullptr;
// Used lazily by graphicPart; while null, Font, Brush, Pen and Picture read as no object and
// writes to them are dropped.
GraphicPartsMaker g_graphicParts = nullptr;

// Every FormObject is here from its constructor to its destructor. The function-local static
// exists before the first form registers, whatever the static initialization order.
std::unordered_set<FormObject*>& liveForms()
{
    static std::unordered_set<FormObject*> forms;
    return forms;
}

// Factory for classes that need no peer, such as TComponent and TTimer.
template <class T> NativeObject* make(const NativeClass& klass)
{
    return new T(klass);
}

// Entries are tested in order and the first class that klass inherits from wins, so derived
// classes come before their bases.
ControlObject::Kind kindOf(const NativeClass& klass)
{
    using K = ControlObject::Kind;
    // The nearest class the widget layer tells apart decides.
    static const std::pair<const NativeClass* (*)(), K> kinds[] = {
        {[] { return &CustomRichEditClass(); }, K::RichEdit},
        {[] { return &CustomMaskEditClass(); }, K::MaskEdit},
        {[] { return &CustomRadioGroupClass(); }, K::RadioGroup},
        {[] { return &CustomMemoClass(); }, K::Memo},
        {[] { return &CustomEditClass(); }, K::Edit},
        {[] { return &CustomComboBoxClass(); }, K::ComboBox},
        {[] { return &CustomListBoxClass(); }, K::ListBox},
        {[] { return &CustomCheckBoxClass(); }, K::CheckBox},
        {[] { return &RadioButtonClass(); }, K::RadioButton},
        {[] { return &ButtonClass(); }, K::Button},
        {[] { return &CustomLabelClass(); }, K::Label},
        {[] { return &GroupBoxClass(); }, K::GroupBox},
        {[] { return &PanelClass(); }, K::Panel},
        {[] { return &ShapeClass(); }, K::Shape},
        {[] { return &ImageClass(); }, K::Image},
        {[] { return &BevelClass(); }, K::Bevel},
        {[] { return &FormClass(); }, K::Form},
        {[] { return &WinControlClass(); }, K::WinControl},
    };
    // For example, TMaskEdit inherits TCustomMaskEdit, which is tested second, so it gets MaskEdit
    // before the later TCustomEdit entry could match it as Edit.
    for (const auto& [klassOf, kind] : kinds)
        if (klass.inheritsFrom(*klassOf()))
            return kind;
    // Reached only by classes outside every listed branch, such as TControl itself.
    return K::Plain;
}

// Only these kinds own a string list (Lines or Items). For every other kind m_strings stays null,
// and each strings path checks for that.
bool usesStrings(ControlObject::Kind kind)
{
    using K = ControlObject::Kind;
    return kind == K::Memo || kind == K::RichEdit || kind == K::ComboBox || kind == K::ListBox ||
           kind == K::RadioGroup;
}

// Published properties: the names scripts set and read on objects directly.
ControlObject& ctl(NativeObject& o)
{
    // An unchecked downcast: the tables that use it are attached only to TControl and its
    // descendants, whose factories build ControlObject or FormObject.
    return static_cast<ControlObject&>(o);
}
const ControlObject& ctl(const NativeObject& o)
{
    return static_cast<const ControlObject&>(o);
}

// Templated on a pointer to member, so one getter/setter pair serves each field. The setter calls
// changed(), so setting ItemIndex to 5 on a list with 3 items is reset to -1 there.
template <int32_t ControlObject::*Field> PublishedProp intProp(const char* name)
{
    return {name, PublishedKind::Integer, [](const NativeObject& o) { return Value::fromInt(ctl(o).*Field); },
            [](NativeObject& o, const Value& v) {
                ctl(o).*Field = v.intValue();
                ctl(o).changed();
            }};
}

// Published as an integer: any nonzero value stores true, and reads give back a bool value.
template <bool ControlObject::*Field> PublishedProp boolProp(const char* name)
{
    return {name, PublishedKind::Integer, [](const NativeObject& o) { return Value::fromBool(ctl(o).*Field); },
            [](NativeObject& o, const Value& v) {
                ctl(o).*Field = v.intValue() != 0;
                ctl(o).changed();
            }};
}

// The setter stores the value's string bytes, then refreshes through changed().
template <std::string ControlObject::*Field> PublishedProp textProp(const char* name)
{
    return {name, PublishedKind::String, [](const NativeObject& o) { return Value::fromBytes(ctl(o).*Field); },
            [](NativeObject& o, const Value& v) {
                ctl(o).*Field = toStringBytes(v);
                ctl(o).changed();
            }};
}

// Goes through currentText/setCurrentText, so a memo reads its joined lines and an edit write gets
// its mask and length limit. No changed() call is needed because setCurrentText makes it.
PublishedProp captionProp(const char* name)
{
    return {name, PublishedKind::String, [](const NativeObject& o) { return Value::fromBytes(ctl(o).currentText()); },
            [](NativeObject& o, const Value& v) { ctl(o).setCurrentText(toStringBytes(v)); }};
}

// A read yields the control's own list object. A write copies the contents of the strings object
// named by the integer value; any other value leaves the list as it was.
PublishedProp stringsProp(const char* name)
{
    return {name, PublishedKind::Class,
            [](const NativeObject& o) { return ObjectValue(ctl(o).strings()); },
            [](NativeObject& o, const Value& v) {
                if (auto* from = dynamic_cast<StringsObject*>(OptionalObject(v.intValue())))
                    ctl(o).strings()->assign(*from);
            }};
}

// A painting object of the control: read as the object, a write copies the given object's settings. Without
// the painting layer it reads 0 and a write is kept out.
template <GraphicPart Which> PublishedProp graphicProp(const char* name)
{
    // The getter casts away const because graphicPart builds the parts on first use.
    return {name, PublishedKind::Class,
            [](const NativeObject& o) {
                return ObjectValue(const_cast<ControlObject&>(ctl(o)).graphicPart(Which));
            },
            [](NativeObject& o, const Value& v) { ctl(o).assignGraphicPart(Which, OptionalObject(v.intValue())); }};
}

// These entries carry only a name and kind, with no getter or setter here.
PublishedProp setProp(const char* name)
{
    return {name, PublishedKind::Set, nullptr, nullptr};
}

PublishedProp eventProp(const char* name)
{
    return {name, PublishedKind::Event, nullptr, nullptr};
}

// Shared by every component. Name goes through SetName's validation, while Tag is stored directly
// and triggers no refresh.
const std::vector<PublishedProp>& componentProps()
{
    static const std::vector<PublishedProp> props{
        {"Name", PublishedKind::String,
         [](const NativeObject& o) { return Value::fromBytes(static_cast<const ComponentObject&>(o).componentName()); },
         [](NativeObject& o, const Value& v) { static_cast<ComponentObject&>(o).SetName(toStringBytes(v)); }},
        {"Tag", PublishedKind::Integer,
         [](const NativeObject& o) { return Value::fromInt(static_cast<const ComponentObject&>(o).tag); },
         [](NativeObject& o, const Value& v) { static_cast<ComponentObject&>(o).tag = v.intValue(); }},
    };
    return props;
}

// Each bounds setter passes the other three current values to setBounds, so only one edge moves
// and width and height are clamped there.
std::vector<PublishedProp> controlProps()
{
    return {
        {"Left", PublishedKind::Integer, [](const NativeObject& o) { return Value::fromInt(ctl(o).left); },
         [](NativeObject& o, const Value& v) {
             auto& c = ctl(o);
             c.setBounds(v.intValue(), c.top, c.width, c.height);
         }},
        {"Top", PublishedKind::Integer, [](const NativeObject& o) { return Value::fromInt(ctl(o).top); },
         [](NativeObject& o, const Value& v) {
             auto& c = ctl(o);
             c.setBounds(c.left, v.intValue(), c.width, c.height);
         }},
        {"Width", PublishedKind::Integer, [](const NativeObject& o) { return Value::fromInt(ctl(o).width); },
         [](NativeObject& o, const Value& v) {
             auto& c = ctl(o);
             c.setBounds(c.left, c.top, v.intValue(), c.height);
         }},
        {"Height", PublishedKind::Integer, [](const NativeObject& o) { return Value::fromInt(ctl(o).height); },
         [](NativeObject& o, const Value& v) {
             auto& c = ctl(o);
             c.setBounds(c.left, c.top, c.width, v.intValue());
         }},
        boolProp<&ControlObject::visible>("Visible"),
        boolProp<&ControlObject::enabled>("Enabled"),
        textProp<&ControlObject::hint>("Hint"),
        boolProp<&ControlObject::showHint>("ShowHint"),
        intProp<&ControlObject::color>("Color"),
        graphicProp<GraphicPart::Font>("Font"),
        intProp<&ControlObject::cursor>("Cursor"),
        setProp("Anchors"),
        eventProp("OnClick"),
    };
}

// Only the Caption property; reads and writes go through currentText/setCurrentText.
PublishedProp captionAndText()
{
    return captionProp("Caption");
}

// Attached to TCustomEdit; Text goes through setCurrentText, so MaxLength and an edit mask shape
// what is stored.
const std::vector<PublishedProp> editProps()
{
    return {captionProp("Text"), boolProp<&ControlObject::readOnly>("ReadOnly"),
            intProp<&ControlObject::maxLength>("MaxLength")};
}

// Declared ahead so their definitions can follow the public makeControl.
NativeObject* makeForm(const NativeClass& klass);
NativeObject* makeApplication(const NativeClass&);
NativeObject* makeScreen(const NativeClass&);

} // namespace

// The peer is made only after construction completes, so the factory sees a full ControlObject;
// makePeer then runs changed() for the first refresh.
NativeObject* makeControl(const NativeClass& klass)
{
    auto* made = new ControlObject(klass);
    made->makePeer();
    return made;
}

namespace {

// The FormObject constructor has already set hidden and 320 by 240, so the new peer starts from
// those values.
NativeObject* makeForm(const NativeClass& klass)
{
    auto* made = new FormObject(klass);
    made->makePeer();
    return made;
}

// The application and the screen exist once; creating another is refused.
NativeObject* makeApplication(const NativeClass&)
{
    // The single instances come from TheApplication and TheScreen, which construct them directly
    // instead of through this factory.
    throw ESyntaxError(msg::InvalidClassReference);
}

NativeObject* makeScreen(const NativeClass&)
{
    throw ESyntaxError(msg::InvalidClassReference);
}

// Each accessor holds a function-local static record built on first call. The parent accessor runs
// first, so a chain is built base first. A props argument that contains commas in a braced list is
// wrapped in parentheses.
#define TAVRIN_CLASS(fn, name, parent, factory, props)                                                                 \
    const NativeClass& fn()                                                                                            \
    {                                                                                                                  \
        static const NativeClass klass{name, &parent(), factory, props};                                               \
        return klass;                                                                                                  \
    }

} // namespace

// For example, TRichEdit chains through TCustomRichEdit, TCustomMemo, TCustomEdit, TWinControl and
// TControl to TComponent.
TAVRIN_CLASS(ComponentClass, "TComponent", RootNativeClass, &make<ComponentObject>, componentProps())
TAVRIN_CLASS(ControlClass, "TControl", ComponentClass, &makeControl, controlProps())
TAVRIN_CLASS(WinControlClass, "TWinControl", ControlClass, &makeControl, {})
TAVRIN_CLASS(FormClass, "TForm", WinControlClass, &makeForm, {captionAndText()})
TAVRIN_CLASS(ApplicationClass, "TApplication", ComponentClass, &makeApplication, {})
TAVRIN_CLASS(ScreenClass, "TScreen", ComponentClass, &makeScreen, {})
TAVRIN_CLASS(GroupBoxClass, "TGroupBox", WinControlClass, &makeControl, {captionAndText()})
TAVRIN_CLASS(CustomLabelClass, "TCustomLabel", ControlClass, &makeControl, {captionAndText()})
TAVRIN_CLASS(LabelClass, "TLabel", CustomLabelClass, &makeControl, {})
TAVRIN_CLASS(CustomEditClass, "TCustomEdit", WinControlClass, &makeControl, editProps())
TAVRIN_CLASS(EditClass, "TEdit", CustomEditClass, &makeControl, {})
TAVRIN_CLASS(CustomMemoClass, "TCustomMemo", CustomEditClass, &makeControl, {stringsProp("Lines")})
TAVRIN_CLASS(MemoClass, "TMemo", CustomMemoClass, &makeControl, {})
TAVRIN_CLASS(CustomComboBoxClass, "TCustomComboBox", WinControlClass, &makeControl,
             (std::vector<PublishedProp>{captionProp("Text"), stringsProp("Items"),
                                         intProp<&ControlObject::itemIndex>("ItemIndex")}))
TAVRIN_CLASS(ComboBoxClass, "TComboBox", CustomComboBoxClass, &makeControl, {})
TAVRIN_CLASS(CustomListBoxClass, "TCustomListBox", WinControlClass, &makeControl,
             (std::vector<PublishedProp>{stringsProp("Items"), intProp<&ControlObject::itemIndex>("ItemIndex")}))
TAVRIN_CLASS(ListBoxClass, "TListBox", CustomListBoxClass, &makeControl, {})
TAVRIN_CLASS(ButtonClass, "TButton", WinControlClass, &makeControl,
             (std::vector<PublishedProp>{captionAndText(), intProp<&ControlObject::modalResult>("ModalResult")}))
TAVRIN_CLASS(CustomCheckBoxClass, "TCustomCheckBox", WinControlClass, &makeControl,
             (std::vector<PublishedProp>{captionAndText(), boolProp<&ControlObject::checked>("Checked")}))
TAVRIN_CLASS(CheckBoxClass, "TCheckBox", CustomCheckBoxClass, &makeControl, {})
TAVRIN_CLASS(RadioButtonClass, "TRadioButton", WinControlClass, &makeControl,
             (std::vector<PublishedProp>{captionAndText(), boolProp<&ControlObject::checked>("Checked")}))
TAVRIN_CLASS(ShapeClass, "TShape", ControlClass, &makeControl,
             (std::vector<PublishedProp>{intProp<&ControlObject::shape>("Shape"), graphicProp<GraphicPart::Brush>("Brush"),
                                         graphicProp<GraphicPart::Pen>("Pen")}))
TAVRIN_CLASS(ImageClass, "TImage", ControlClass, &makeControl, {graphicProp<GraphicPart::Picture>("Picture")})
TAVRIN_CLASS(BevelClass, "TBevel", ControlClass, &makeControl, {intProp<&ControlObject::shape>("Shape")})
TAVRIN_CLASS(PanelClass, "TPanel", WinControlClass, &makeControl, {captionAndText()})
TAVRIN_CLASS(CustomRadioGroupClass, "TCustomRadioGroup", WinControlClass, &makeControl,
             (std::vector<PublishedProp>{captionAndText(), stringsProp("Items"),
                                         intProp<&ControlObject::itemIndex>("ItemIndex")}))
TAVRIN_CLASS(RadioGroupClass, "TRadioGroup", CustomRadioGroupClass, &makeControl, {})
TAVRIN_CLASS(CustomMaskEditClass, "TCustomMaskEdit", CustomEditClass, &makeControl,
             {textProp<&ControlObject::editMask>("EditMask")})
TAVRIN_CLASS(MaskEditClass, "TMaskEdit", CustomMaskEditClass, &makeControl, {})
TAVRIN_CLASS(CustomRichEditClass, "TCustomRichEdit", CustomMemoClass, &makeControl, {})
TAVRIN_CLASS(RichEditClass, "TRichEdit", CustomRichEditClass, &makeControl, {})

const NativeClass& TimerClass()
{
    // Interval writes clamp negatives to 0, so -10 stores 0. Neither setter notifies anything; the
    // fields are only stored.
    static const NativeClass klass{
        "TTimer",
        &ComponentClass(),
        &make<TimerObject>,
        {{"Interval", PublishedKind::Integer,
          [](const NativeObject& o) { return Value::fromInt(static_cast<const TimerObject&>(o).interval); },
          [](NativeObject& o, const Value& v) { static_cast<TimerObject&>(o).interval = std::max(0, v.intValue()); }},
         {"Enabled", PublishedKind::Integer,
          [](const NativeObject& o) { return Value::fromBool(static_cast<const TimerObject&>(o).enabled); },
          [](NativeObject& o, const Value& v) { static_cast<TimerObject&>(o).enabled = v.intValue() != 0; }},
         eventProp("OnTimer")}};
    return klass;
}

#undef TAVRIN_CLASS

// Lists owned by a control or the screen can never be freed by a script.
void KeptStringList::checkFreeable() const
{
    throw EMathParserError(msg::InvalidObjectReference);
}

// With no QCoreApplication yet there is nothing to compare, so the call passes.
void CheckInterfaceThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread())
        throw EMathParserError("Components can be used only on the interface thread");
}

// Every component kind, including the application and screen singletons, is checked here, so all
// are created on the interface thread. A component starts with no owner; insertOwned adds one.
ComponentObject::ComponentObject(const NativeClass& klass) : NativeObject(klass), TEngineComponent(nullptr)
{
    CheckInterfaceThread();
}

ComponentObject::~ComponentObject() = default;

// The early return lets a component keep its name without meeting itself in the duplicate check.
// An empty name skips both checks. For example, if the owner holds "Button1", naming another child
// "BUTTON1" throws, because the lookup ignores ASCII case.
void ComponentObject::SetName(const std::string& name)
{
    if (name == componentName())
        return;
    if (!name.empty() && !IsValidIdentifier(name))
        throw EMathParserError("\"" + name + "\" is not a valid component name");
    if (auto* owner = ComponentObject::from(Owner()); owner && !name.empty()) {
        ComponentObject* other = owner->ownedComponent(name);
        if (other && other != this)
            throw EMathParserError("A component named " + name + " already exists");
    }
    TEngineComponent::SetName(name);
}

// A linear scan that skips owned children that are not ComponentObjects; an empty name never
// matches.
ComponentObject* ComponentObject::ownedComponent(std::string_view name) const
{
    if (name.empty())
        return nullptr;
    for (int i = 0; i < componentCount(); ++i)
        if (auto* c = dynamic_cast<ComponentObject*>(componentAt(i)); c && sameTextAscii(c->componentName(), name))
            return c;
    return nullptr;
}

// Out of range indexes throw with the index in the message. A child that is not a ComponentObject
// yields null.
ComponentObject* ComponentObject::componentOf(int32_t index) const
{
    if (index < 0 || index >= componentCount())
        throw EListError(std::string("List index out of bounds (") + std::to_string(index) + ")");
    return dynamic_cast<ComponentObject*>(componentAt(index));
}

// Refuses the component itself and any of its owners, which would form an ownership cycle. For
// example, if A owns B, B.insertOwned(A) walks B, then A, and throws.
void ComponentObject::insertOwned(ComponentObject& child)
{
    if (&child == this)
        throw EMathParserError(msg::InvalidArgument);
    for (const TEngineComponent* c = this; c; c = c->Owner())
        if (c == &child)
            throw EMathParserError(msg::InvalidArgument);
    if (!child.componentName().empty()) {
        ComponentObject* other = ownedComponent(child.componentName());
        if (other && other != &child)
            throw EMathParserError("A component named " + child.componentName() + " already exists");
    }
    InsertComponent(&child);
}

void ComponentObject::removeOwned(ComponentObject& child)
{
    RemoveComponent(&child);
}

// Returns -1 for a component with no owner.
int32_t ComponentObject::indexInOwner() const
{
    const TEngineComponent* owner = Owner();
    if (!owner)
        return -1;
    for (int i = 0; i < owner->componentCount(); ++i)
        if (owner->componentAt(i) == static_cast<const EngineComponent*>(this))
            return i;
    return -1;
}

// Does nothing without an owner; index handling is left to MoveComponent.
void ComponentObject::setIndexInOwner(int32_t index)
{
    if (Owner())
        Owner()->MoveComponent(this, index);
}

// Always takes the last child; the loop relies on each removal or delete shrinking the count until
// it reaches zero.
void ComponentObject::destroyOwned()
{
    while (componentCount() > 0) {
        auto* child = static_cast<TEngineComponent*>(componentAt(componentCount() - 1));
        // Kept objects are not the script's to destroy: they only leave.
        if (auto* c = ComponentObject::from(child); c && c->kept)
            RemoveComponent(child);
        else
            delete child;
    }
}

// Kept objects, such as the application and screen, refuse to be freed.
void ComponentObject::checkFreeable() const
{
    if (kept)
        throw EMathParserError(msg::InvalidObjectReference);
}

void SetGraphicPartsMaker(GraphicPartsMaker maker)
{
    g_graphicParts = maker;
}

// Built once on first request and kept; it stays null while no maker is installed.
NativeObject* ComponentObject::graphicPart(GraphicPart which)
{
    if (!m_graphics && g_graphicParts)
        m_graphics = g_graphicParts(*this);
    return m_graphics ? &m_graphics->part(which) : nullptr;
}

// Calling graphicPart first makes sure m_graphics exists before assign is used; without a maker
// the write is dropped.
void ComponentObject::assignGraphicPart(GraphicPart which, const NativeObject* source)
{
    if (graphicPart(which))
        m_graphics->assign(which, source);
}

void SetControlPeerFactory(ControlPeerFactory* factory)
{
    g_peers = factory;
}

ControlPeerFactory* ControlPeers()
{
    return g_peers;
}

// The kind is fixed from the class at construction. The list's callback routes list edits into
// changed(), so item counts and the peer stay in step; the destructor clears it because it
// captures this.
ControlObject::ControlObject(const NativeClass& klass) : ComponentObject(klass), m_kind(kindOf(klass))
{
    if (usesStrings(m_kind)) {
        m_strings = std::make_unique<KeptStringList>();
        m_strings->changed = [this] { changed(); };
    }
}

// The loop runs over a copy, so m_children may change while the peers reparent. Each child is
// detached and its widget moved off before this peer is destroyed.
ControlObject::~ControlObject()
{
    // Children leave first, so that their widgets do not go with this one's: each goes with its own object.
    for (ControlObject* child : std::vector<ControlObject*>(m_children)) {
        child->m_parent = nullptr;
        if (child->m_peer)
            child->m_peer->reparent();
    }
    m_children.clear();
    m_peer.reset();
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    if (m_strings)
        m_strings->changed = nullptr;
}

// With no factory installed the control has no peer, and changed() only normalizes state.
void ControlObject::makePeer()
{
    if (g_peers)
        m_peer = g_peers->make(*this);
    changed();
}

// Walking up from the new parent finds a cycle: with this already above P, parenting this to P
// meets this and throws. Only windowed controls can parent, and null detaches. The links are
// updated before reparent, so the peer sees the new parent.
void ControlObject::setParentControl(ControlObject* parent)
{
    if (parent == m_parent)
        return;
    for (ControlObject* p = parent; p; p = p->m_parent)
        if (p == this)
            throw EMathParserError("Control cannot have itself as parent");
    if (parent && !parent->descriptor().inheritsFrom(WinControlClass()))
        throw EMathParserError("Control cannot be a parent");
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    m_parent = parent;
    if (parent)
        parent->m_children.push_back(this);
    if (m_peer)
        m_peer->reparent();
    changed();
}

// Memo and rich edit text is the joined list; every other kind keeps its own text field.
std::string ControlObject::currentText() const
{
    if ((m_kind == Kind::Memo || m_kind == Kind::RichEdit) && m_strings)
        return m_strings->text();
    return text;
}

// The mask is applied before the length limit. For example, with maxLength 3, "abcdef" is stored
// as "abc". The memo branch makes no changed() call here, since the list's callback does.
void ControlObject::setCurrentText(const std::string& value)
{
    if ((m_kind == Kind::Memo || m_kind == Kind::RichEdit) && m_strings) {
        m_strings->setText(value);
        return;
    }
    std::string shown = value;
    if (m_kind == Kind::MaskEdit && !editMask.empty())
        shown = formats::FormatMaskText(editMask, value);
    if ((m_kind == Kind::Edit || m_kind == Kind::MaskEdit) && maxLength > 0 && int32_t(shown.size()) > maxLength)
        shown.resize(size_t(maxLength));
    text = shown;
    changed();
}

// Only width and height are clamped, so -5 becomes 0; left and top may be negative.
void ControlObject::setBounds(int32_t l, int32_t t, int32_t w, int32_t h)
{
    left = l;
    top = t;
    width = std::max(0, w);
    height = std::max(0, h);
    changed();
}

// For a list kind holding 3 items, itemIndex 3 becomes -1, and any index below -1 also becomes -1.
// m_refreshing stops a refresh that writes back into this control from refreshing again, and the
// guard struct clears the flag even if refresh throws.
void ControlObject::changed()
{
    if (m_strings && (m_kind == Kind::ComboBox || m_kind == Kind::ListBox || m_kind == Kind::RadioGroup) &&
        itemIndex >= m_strings->count())
        itemIndex = -1;
    if (itemIndex < -1)
        itemIndex = -1;
    // A combo box shows the chosen item as its text.
    if (m_kind == Kind::ComboBox && m_strings && itemIndex >= 0)
        text = m_strings->get(itemIndex);
    if (m_peer && !m_refreshing) {
        m_refreshing = true;
        struct Clear
        {
            bool& flag;
            ~Clear() { flag = false; }
        } clear{m_refreshing};
        m_peer->refresh();
    }
}

// Handles edits that come from the widget. For memos the flag suppresses the refresh the list
// callback would start, so the text just typed is not pushed back. Other kinds store without
// changed(), since the widget already shows the value.
void ControlObject::userEditedText(const std::string& value)
{
    if ((m_kind == Kind::Memo || m_kind == Kind::RichEdit) && m_strings) {
        m_refreshing = true;
        m_strings->setText(value);
        m_refreshing = false;
        return;
    }
    text = value;
    // A combo box picks the item whose text matches what was typed.
    if (m_kind == Kind::ComboBox && m_strings)
        itemIndex = m_strings->indexOf(value);
}

// The widget already shows the state, so no refresh follows.
void ControlObject::userChecked(bool value)
{
    checked = value;
}

// The index is stored as given; the combo text follows only for an index inside the list.
void ControlObject::userSelected(int32_t index)
{
    itemIndex = index;
    if (m_kind == Kind::ComboBox && m_strings && index >= 0 && index < m_strings->count())
        text = m_strings->get(index);
}

// Forms start hidden at 320 by 240 and register in the live set that LayerForms reads.
FormObject::FormObject(const NativeClass& klass) : ControlObject(klass)
{
    visible = false;
    width = 320;
    height = 240;
    liveForms().insert(this);
}

FormObject::~FormObject()
{
    liveForms().erase(this);
}

// Fails for a visible form or one already running modally, and reports ShowModal as not available
// without a peer. modalResult is reset before the loop starts.
int32_t FormObject::showModal()
{
    if (modalRunning || visible)
        throw EMathParserError("Cannot make a visible window modal");
    if (!peer())
        bind::NotAvailable("ShowModal");
    modalRunning = true;
    modalResult = 0;
    // The form may be destroyed, or its handle reused, while shown, so the flag is cleared only if
    // the same live object still has this handle. The catch path applies the same test before
    // rethrowing.
    const uint32_t own = handle();
    int32_t result = 2;
    try {
        result = peer()->showModal();
    } catch (...) {
        if (LiveObject(this) && handle() == own)
            modalRunning = false;
        throw;
    }
    // The window may have been destroyed while it was shown.
    if (LiveObject(this) && handle() == own)
        modalRunning = false;
    return result;
}

// Only hides the form; the object stays alive.
void FormObject::close()
{
    visible = false;
    changed();
}

// Kept forms refuse. Otherwise the form hides, then is deleted later by its peer or at once
// without one; callers must not use it after this.
void FormObject::release()
{
    if (kept)
        throw EMathParserError(msg::InvalidObjectReference);
    visible = false;
    changed();
    if (peer())
        peer()->releaseLater();
    else
        delete this;
}

TimerObject::TimerObject(const NativeClass& klass) : ComponentObject(klass) {}
TimerObject::~TimerObject() = default;

void SetApplicationHost(ApplicationHost* host)
{
    g_host = host;
}

ApplicationHost* HostApplication()
{
    return g_host;
}

// The application is kept, so scripts cannot free it and destroyOwned only removes it. The base
// SetName bypasses name validation.
ApplicationObject::ApplicationObject(const NativeClass& klass) : ComponentObject(klass)
{
    kept = true;
    TEngineComponent::SetName("Application");
    // The application has no owner to pass errors to: they reach the user through the dialog service.
    SetErrorHandler([](const Exception& e) { HostShowError(e.message()); });
}

ScreenObject::ScreenObject(const NativeClass& klass) : ComponentObject(klass)
{
    kept = true;
    TEngineComponent::SetName("Screen");
}

// Rebuilt on every call so it matches the host's current families, each encoded to bytes with
// Gbk::encode; it is empty without a host.
StringListObject& ScreenObject::fonts()
{
    if (!m_fonts)
        m_fonts = std::make_unique<KeptStringList>();
    m_fonts->clear();
    if (g_host)
        for (const QString& family : g_host->fontFamilies())
            m_fonts->add(Gbk::encode(family).toStdString());
    return *m_fonts;
}

// Made empty on first request and not filled here.
StringListObject& ScreenObject::imes()
{
    if (!m_imes)
        m_imes = std::make_unique<KeptStringList>();
    return *m_imes;
}

// Built on first call and never deleted; its constructor's thread check means that first call must
// run on the interface thread.
ApplicationObject& TheApplication()
{
    static ApplicationObject* application = new ApplicationObject(ApplicationClass());
    return *application;
}

ScreenObject& TheScreen()
{
    static ScreenObject* screen = new ScreenObject(ScreenClass());
    return *screen;
}

// Global components come first, then parentless live forms not already listed. The sort by handle
// gives a fixed order, since the unordered set's order is not stable.
std::vector<ComponentObject*> LayerForms()
{
    std::vector<ComponentObject*> forms;
    for (TEngineComponent* global : GlobalComponents())
        if (auto* c = ComponentObject::from(global))
            forms.push_back(c);
    for (FormObject* form : liveForms())
        if (!form->parentControl() && std::find(forms.begin(), forms.end(), form) == forms.end())
            forms.push_back(form);
    // Handle order is creation order: the list reads the same every time.
    std::sort(forms.begin(), forms.end(), [](auto* a, auto* b) { return a->handle() < b->handle(); });
    return forms;
}

} // namespace expr
