/*
 * Builds the tables that expose native component, control, form, application and screen objects to
 * scripts as named classes with methods and properties. Each Class entry gives a script class
 * name, its parent's name, the native class descriptor and a list of members built by Ctor,
 * Method, Prop and ReadOnly from lambdas that receive the raw instance pointer. Nearly every
 * lambda goes through one of the accessor helpers below, which run the interface-thread check and
 * then take the pointer as the wanted native type. Objects cross the boundary as integer handles:
 * arguments are resolved with OptionalObject, results are returned as handles, and 0 stands for no
 * object. Entries with an empty member list rely on the registry's lookup through ancestry for
 * their constructor and members.
 */
#include "expr/classes/ClassBindings.h"
#include "expr/classes/ComponentClasses.h"
#include "expr/classes/VclClasses.h"
#include "expr/run/EngineHost.h"
#include "expr/run/ExPars.h"

#include "platform/Gbk.h"

#include <QCoreApplication>
#include <functional>

namespace expr::bind {

namespace {

// Each accessor runs CheckInterfaceThread before resolving the pointer with Instance, so a binding
// written as (void)control(o) still gets the thread check and the type check even when it ignores
// the object itself.
ComponentObject& comp(void* o)
{
    CheckInterfaceThread();
    return Instance<ComponentObject>(o);
}
ControlObject& control(void* o)
{
    CheckInterfaceThread();
    return Instance<ControlObject>(o);
}
FormObject& form(void* o)
{
    CheckInterfaceThread();
    return Instance<FormObject>(o);
}
ApplicationObject& app(void* o)
{
    CheckInterfaceThread();
    return Instance<ApplicationObject>(o);
}
ScreenObject& screen(void* o)
{
    CheckInterfaceThread();
    return Instance<ScreenObject>(o);
}

// A zero handle gives null without calling OptionalObject; any other handle is resolved and taken
// as a component.
ComponentObject* optionalComponent(int32_t handle)
{
    return handle ? &Instance<ComponentObject>(OptionalObject(handle)) : nullptr;
}

// Same as optionalComponent, but the handle must resolve to a control.
ControlObject* optionalControl(int32_t handle)
{
    return handle ? &Instance<ControlObject>(OptionalObject(handle)) : nullptr;
}

// A component made by a script, under its owner when one is given (0: none).
uint32_t createComponent(void* classRef, int32_t owner)
{
    // The thread check comes first, so nothing is resolved or created off the interface thread.
    CheckInterfaceThread();
    // The owner is resolved before the object is created, so if that lookup throws, nothing has
    // been made yet.
    ComponentObject* target = optionalComponent(owner);
    // Until insertOwned succeeds, this function is the only holder of the new object, which is why
    // the catch below deletes it.
    auto* made = &Instance<ComponentObject>(CreateNativeObject(classRef));
    try {
        if (target)
            target->insertOwned(*made);
    } catch (...) {
        // A failed insert into the owner deletes the new object and rethrows, so a failed Create
        // leaves no object behind.
        delete made;
        throw;
    }
    // The script only ever sees the new object through this handle; with owner 0 it is returned
    // with no owner.
    return made->handle();
}

// Every entry that lists a constructor reuses this one; the object is made from the class
// reference the bridge passes in c, and the second argument is ignored.
Member componentCtor()
{
    return Ctor<6>("Create", [](void* c, uint8_t, int32_t owner) { return createComponent(c, owner); });
}

// Valid indices run from 0 to count-1: index 3 with count 3 throws "List index out of bounds (3)".
// The sign is tested before the size_t comparison, so a negative index never wraps. With count 0
// every index throws, which is how the always-empty dock-client, MDI-child and data-module lists
// reject every read.
int32_t indexChecked(int32_t index, size_t count)
{
    if (index < 0 || size_t(index) >= count)
        throw EListError(std::string("List index out of bounds (") + std::to_string(index) + ")");
    return index;
}

// Focus and z-order go to the widget; without one they have nothing to act on.
void raise(ControlObject& c, bool toFront)
{
    // Without a widget peer the call returns quietly.
    if (c.peer())
        c.peer()->raise(toFront);
}

void showControl(ControlObject& c, bool show)
{
    // The flag write is followed by changed(), the same pairing ModalResult and Realign use after
    // touching the object.
    c.visible = show;
    c.changed();
}

bool showing(const ControlObject& c)
{
    // Walks up through parentControl; one hidden ancestor makes the control not showing, so a
    // visible edit on a hidden panel gives false. A control with no parent is showing exactly when
    // its own flag is set.
    for (const ControlObject* p = &c; p; p = p->parentControl())
        if (!p->visible)
            return false;
    return true;
}

bool focused(const ControlObject& c)
{
    // False without a peer, since only the widget knows about focus.
    return c.peer() && c.peer()->hasFocus();
}

void setFocus(ControlObject& c)
{
    // A hidden or disabled control throws before the peer is touched; a visible, enabled control
    // without a peer returns without doing anything.
    if (!showing(c) || !c.enabled)
        throw EMathParserError("Cannot focus a disabled or invisible window");
    if (c.peer())
        c.peer()->setFocus();
}

// A painting object the component holds (0 without the painting layer).
uint32_t graphicHandle(ComponentObject& c, GraphicPart which)
{
    // The component may hold no such part; the script then reads handle 0.
    NativeObject* part = c.graphicPart(which);
    return part ? part->handle() : 0;
}

// Read as the object; a write copies the given object's settings.
template <GraphicPart Which, auto Self> Member graphicProp(const char* name)
{
    // Self is an accessor such as &app or &screen, so both the getter and the setter run its
    // thread check. The getter returns the part's handle, and the setter hands the resolved source
    // object to assignGraphicPart rather than replacing the part.
    return Prop<6>(name, [](void* o) { return graphicHandle(Self(o), Which); },
                   [](void* o, int32_t source) { Self(o).assignGraphicPart(Which, OptionalObject(source)); });
}

int32_t notAvailableInt(const char* name)
{
    // Lets getters declared as returning int32_t report an unavailable property through
    // NotAvailable.
    NotAvailable(name);
}

} // namespace

// Six entries form the chain TComponent, TControl, TWinControl, TForm, with TApplication and
// TScreen also under TComponent. Each entry repeats componentCtor() so that every class has its
// own Create member.
std::vector<Class> ComponentBindings()
{
    return {
        {"TComponent",
         "TObject",
         &ComponentClass(),
         {componentCtor(),
          Method<0>("DestroyComponents", [](void* o) { comp(o).destroyOwned(); }),
          Method<6, 11>("FindComponent",
                        [](void* o, const std::string& name) {
                            // Searches only the components this one owns, and answers handle 0
                            // when none carries the name.
                            ComponentObject* found = comp(o).ownedComponent(name);
                            return found ? found->handle() : uint32_t(0);
                        }),
          Method<0, 6>("InsertComponent", [](void* o, int32_t c) { comp(o).insertOwned(*optionalComponent(c)); }),
          Method<0, 6>("RemoveComponent", [](void* o, int32_t c) { comp(o).removeOwned(*optionalComponent(c)); }),
          Prop<5>("ComponentIndex", [](void* o) { return comp(o).indexInOwner(); },
                  [](void* o, int32_t i) { comp(o).setIndexInOwner(i); }),
          ReadOnly<6>("ComObject", [](void*) -> uint32_t { NotAvailable("ComObject"); }),
          ReadOnly<6, 5>("Components", [](void* o, int32_t i) { return ObjectValue(comp(o).componentOf(i)).intValue() + 0u; }),
          ReadOnly<5>("ComponentCount", [](void* o) { return comp(o).componentCount(); }),
          ReadOnly<6>("Owner", [](void* o) {
              // The owner passes through ComponentObject::from and then ObjectValue, whose integer
              // value is what the script receives.
              return uint32_t(ObjectValue(ComponentObject::from(comp(o).Owner())).intValue());
          })}},
        {"TControl",
         "TComponent",
         &ControlClass(),
         {componentCtor(),
          Method<0>("BringToFront", [](void* o) { raise(control(o), true); }),
          // No control is ever dragged here.
          Method<2>("Dragging", [](void* o) { return (void)control(o), false; }),
          // Left-to-right reading only: the flags pass unchanged.
          Method<6, 6>("DrawTextBiDiModeFlags", [](void* o, int32_t flags) { return (void)control(o), uint32_t(flags); }),
          Method<6>("DrawTextBiDiModeFlagsReadingOnly", [](void* o) { return (void)control(o), uint32_t(0); }),
          Method<11>("GetTextBuf", [](void* o) {
              // The text up to its first zero byte, as a zero-terminated buffer would give it.
              const std::string text = control(o).currentText();
              // Stops at the first zero byte: "ab\0cd" reads as "ab", and a text with no zero byte
              // comes back whole because find returns npos.
              return text.substr(0, text.find('\0'));
          }),
          Method<0, 11>("SetTextBuf", [](void* o, const std::string& text) {
              // Truncated the same way as GetTextBuf reads, so text after a zero byte is never
              // stored.
              control(o).setCurrentText(text.substr(0, text.find('\0')));
          }),
          // In bytes of the GBK text.
          Method<5>("GetTextLen", [](void* o) { return int32_t(control(o).currentText().size()); }),
          Method<0>("Hide", [](void* o) { showControl(control(o), false); }),
          Method<0>("Invalidate", [](void* o) {
              // Repaints only when a peer exists; control(o) is called twice, so the thread check
              // also runs twice.
              if (control(o).peer())
                  control(o).peer()->repaint();
          }),
          Method<2>("IsRightToLeft", [](void* o) { return (void)control(o), false; }),
          Method<2>("UseRightToLeftReading", [](void* o) { return (void)control(o), false; }),
          Method<2>("UseRightToLeftScrollBar", [](void* o) { return (void)control(o), false; }),
          Method<6, 5, 5, 6>("Perform", [](void*, int32_t, int32_t, int32_t) -> uint32_t { NotAvailable("Perform"); }),
          Method<0>("Refresh", [](void* o) {
              // Does the same as Invalidate: one repaint request to the peer, or nothing without
              // one.
              if (control(o).peer())
                  control(o).peer()->repaint();
          }),
          Method<0>("SendToBack", [](void* o) { raise(control(o), false); }),
          Method<0, 5, 5, 5, 5>("SetBounds", [](void* o, int32_t l, int32_t t, int32_t w, int32_t h) {
              // All four values go straight to setBounds; there is no check here for negative
              // sizes.
              control(o).setBounds(l, t, w, h);
          }),
          Method<0>("Show", [](void* o) { showControl(control(o), true); }),
          Prop<5>("ClientHeight", [](void* o) { return control(o).height; },
                  [](void* o, int32_t h) {
                      // The client height is the whole height: a read returns height, and a write
                      // keeps left, top and width and passes the new height to setBounds.
                      auto& c = control(o);
                      c.setBounds(c.left, c.top, c.width, h);
                  }),
          Prop<5>("ClientWidth", [](void* o) { return control(o).width; },
                  [](void* o, int32_t w) {
                      // The width counterpart of ClientHeight: only the width changes.
                      auto& c = control(o);
                      c.setBounds(c.left, c.top, w, c.height);
                  }),
          Prop<6>("Parent", [](void* o) { return uint32_t(ObjectValue(control(o).parentControl()).intValue()); },
                  [](void* o, int32_t p) { control(o).setParentControl(optionalControl(p)); })}},
        {"TWinControl",
         "TControl",
         &WinControlClass(),
         {componentCtor(),
          // Nothing here takes window messages: no child answers, and the result stays 0.
          Method<6, 5, 5, 6>("Broadcast", [](void* o, int32_t, int32_t, int32_t) { return (void)control(o), uint32_t(0); }),
          Method<2>("CanFocus", [](void* o) {
              // Makes the same test setFocus makes before throwing, so a true answer means
              // SetFocus will not fail on visibility or enablement.
              auto& c = control(o);
              return showing(c) && c.enabled;
          }),
          Method<2, 6>("ContainsControl",
                       [](void* o, int32_t other) {
                           auto& c = control(o);
                           // Walks up from the other control, so a control counts as containing
                           // itself, and handle 0 gives false because the loop never starts.
                           for (ControlObject* p = optionalControl(other); p; p = p->parentControl())
                               if (p == &c)
                                   return true;
                           return false;
                       }),
          Method<0>("DisableAlign", [](void* o) { (void)control(o); }),
          Method<0>("EnableAlign", [](void* o) { (void)control(o); }),
          Method<6, 11>("FindChildControl",
                        [](void* o, const std::string& name) {
                            // Looks only at direct children and compares names with sameTextAscii;
                            // the first match wins, and 0 means no child has the name.
                            for (ControlObject* child : control(o).children())
                                if (sameTextAscii(child->componentName(), name))
                                    return child->handle();
                            return uint32_t(0);
                        }),
          Method<0, 2>("FlipChildren",
                       [](void* o, int32_t all) {
                           // Mirrors each child horizontally inside its parent: new left = parent
                           // width - left - width, so a child at left 10 with width 50 in a
                           // 200-wide parent moves to 140. The lambda sits in a std::function so
                           // it can call itself; when all is nonzero each child's own children are
                           // flipped against that child's width.
                           std::function<void(ControlObject&)> flip = [&](ControlObject& parent) {
                               for (ControlObject* child : parent.children()) {
                                   child->setBounds(parent.width - child->left - child->width, child->top,
                                                    child->width, child->height);
                                   if (all)
                                       flip(*child);
                               }
                           };
                           flip(control(o));
                       }),
          Method<2>("Focused", [](void* o) { return focused(control(o)); }),
          Method<0, 6>("GetTabOrderList",
                       [](void* o, int32_t list) {
                           // The list handle must resolve to a list object, which receives child
                           // handles appended in children() order.
                           auto& target = Instance<ListObject>(OptionalObject(list));
                           std::function<void(ControlObject&)> add = [&](ControlObject& parent) {
                               for (ControlObject* child : parent.children()) {
                                   // A child that does not inherit from TWinControl is skipped
                                   // together with its whole subtree, so windowed controls under a
                                   // non-windowed one are never added.
                                   if (!child->descriptor().inheritsFrom(WinControlClass()))
                                       continue;
                                   target.add(child->handle());
                                   // Depth-first: a child is added before its own descendants,
                                   // then the walk goes on with its next sibling.
                                   add(*child);
                               }
                           };
                           add(control(o));
                       }),
          Method<2>("HandleAllocated", [](void* o) { return (void)control(o), true; }),
          Method<0>("HandleNeeded", [](void* o) { (void)control(o); }),
          Method<0, 6>("InsertControl", [](void* o, int32_t c) { optionalControl(c)->setParentControl(&control(o)); }),
          Method<0>("Invalidate", [](void* o) {
              // Repeated here with the same body as TControl's Invalidate.
              if (control(o).peer())
                  control(o).peer()->repaint();
          }),
          Method<0, 6>("RemoveControl",
                       [](void* o, int32_t c) {
                           // Detaches the control only when this control is its parent; any other
                           // control, or handle 0, is left as it is.
                           ControlObject* child = optionalControl(c);
                           if (child && child->parentControl() == &control(o))
                               child->setParentControl(nullptr);
                       }),
          Method<0>("Realign", [](void* o) { control(o).changed(); }),
          Method<0, 5, 5>("ScaleBy",
                          [](void* o, int32_t m, int32_t d) {
                              // A zero divisor throws before any bounds change, so a failed
                              // ScaleBy leaves the layout untouched.
                              if (d == 0)
                                  throw EMathParserError(msg::DivisionByZero);
                              // Sizes are scaled in 64-bit and truncated toward zero: with m 3 and
                              // d 2, width 101 becomes 151. The target's own position stays put;
                              // each child first gets its position scaled, then its size through
                              // the recursive call, so setBounds runs twice for every child.
                              std::function<void(ControlObject&, bool)> scale = [&](ControlObject& c, bool self) {
                                  if (self)
                                      c.setBounds(c.left, c.top, int32_t(int64_t(c.width) * m / d),
                                                  int32_t(int64_t(c.height) * m / d));
                                  for (ControlObject* child : c.children()) {
                                      child->setBounds(int32_t(int64_t(child->left) * m / d),
                                                       int32_t(int64_t(child->top) * m / d), child->width,
                                                       child->height);
                                      scale(*child, true);
                                  }
                              };
                              scale(control(o), true);
                          }),
          Method<0, 5, 5>("ScrollBy",
                          [](void* o, int32_t dx, int32_t dy) {
                              // Only direct children move, each by dx and dy; the control itself
                              // keeps its bounds.
                              for (ControlObject* child : control(o).children())
                                  child->setBounds(child->left + dx, child->top + dy, child->width, child->height);
                          }),
          Method<0, 5, 5, 5, 5>("SetBounds", [](void* o, int32_t l, int32_t t, int32_t w, int32_t h) {
              // Repeated here with the same body as TControl's SetBounds.
              control(o).setBounds(l, t, w, h);
          }),
          Method<0>("SetFocus", [](void* o) { setFocus(control(o)); }),
          Prop<2>("DoubleBuffered", [](void* o) { return control(o).doubleBuffered; },
                  [](void* o, int32_t v) { control(o).doubleBuffered = v != 0; }),
          Prop<5>("ParentWindow", [](void*) { return notAvailableInt("ParentWindow"); },
                  [](void*, int32_t) { NotAvailable("ParentWindow"); }),
          ReadOnly<5>("DockClientCount", [](void* o) { return (void)control(o), 0; }),
          ReadOnly<6, 5>("DockClients", [](void* o, int32_t i) { return (void)control(o), uint32_t(indexChecked(i, 0)); }),
          ReadOnly<5>("VisibleDockClientCount", [](void* o) { return (void)control(o), 0; }),
          ReadOnly<6, 5>("Controls",
                         [](void* o, int32_t i) {
                             // The index is checked against the live child count before the vector
                             // is read.
                             const auto& list = control(o).children();
                             return list[size_t(indexChecked(i, list.size()))]->handle();
                         }),
          ReadOnly<5>("ControlCount", [](void* o) { return int32_t(control(o).children().size()); }),
          ReadOnly<5>("Handle", [](void*) { return notAvailableInt("Handle"); }),
          ReadOnly<2>("Showing", [](void* o) { return showing(control(o)); })}},
        {"TForm",
         "TWinControl",
         &FormClass(),
         {componentCtor(),
          Method<0>("Close", [](void* o) { form(o).close(); }),
          Method<0, 6, 2>("DefocusControl", [](void* o, int32_t, int32_t) { (void)form(o); }),
          Method<0, 6>("FocusControl", [](void* o, int32_t c) {
              (void)form(o);
              // Handle 0 does nothing; any other control goes through setFocus and may throw
              // there.
              if (ControlObject* target = optionalControl(c))
                  setFocus(*target);
          }),
          Method<0>("Hide", [](void* o) { showControl(form(o), false); }),
          Method<0>("Print", [](void*) { NotAvailable("Print"); }),
          Method<0>("Release", [](void* o) { form(o).release(); }),
          Method<0>("SetFocus", [](void* o) { setFocus(form(o)); }),
          Method<0>("Show", [](void* o) { showControl(form(o), true); }),
          Method<5>("ShowModal", [](void* o) { return form(o).showModal(); }),
          // No multiple-document windows: their operations do nothing.
          Method<0>("ArrangeIcons", [](void* o) { (void)form(o); }),
          Method<0>("Cascade", [](void* o) { (void)form(o); }),
          Method<0>("Next", [](void* o) { (void)form(o); }),
          Method<0>("Previous", [](void* o) { (void)form(o); }),
          Method<0>("Tile", [](void* o) { (void)form(o); }),
          Prop<6>("ActiveOleControl", [](void*) -> uint32_t { NotAvailable("ActiveOleControl"); },
                  [](void*, int32_t) { NotAvailable("ActiveOleControl"); }),
          Prop<5>("ModalResult", [](void* o) { return form(o).modalResult; },
                  [](void* o, int32_t v) {
                      // The new result is stored first and then reported through changed(), just
                      // as showControl does for visibility.
                      form(o).modalResult = v;
                      form(o).changed();
                  }),
          Prop<6>("OleFormObject", [](void*) -> uint32_t { NotAvailable("OleFormObject"); },
                  [](void*, int32_t) { NotAvailable("OleFormObject"); }),
          Prop<5>("TileMode", [](void* o) { return form(o).tileMode; },
                  [](void* o, int32_t v) { form(o).tileMode = v; }),
          ReadOnly<2>("Active", [](void* o) { return focused(form(o)) || (form(o).peer() && form(o).visible && false); }),
          // The canvas paints the window's background image.
          ReadOnly<6>("Canvas", [](void* o) { return graphicHandle(form(o), GraphicPart::Canvas); }),
          ReadOnly<5>("FormState", [](void* o) { return form(o).modalRunning ? 8 : 0; }),
          ReadOnly<6>("ActiveMDIChild", [](void* o) { return (void)form(o), uint32_t(0); }),
          ReadOnly<5>("ClientHandle", [](void*) { return notAvailableInt("ClientHandle"); }),
          ReadOnly<5>("MDIChildCount", [](void* o) { return (void)form(o), 0; }),
          ReadOnly<6, 5>("MDIChildren", [](void* o, int32_t i) { return (void)form(o), uint32_t(indexChecked(i, 0)); })}},
        {"TApplication",
         "TComponent",
         &ApplicationClass(),
         {componentCtor(),
          Method<0>("BringToFront", [](void* o) {
              (void)app(o);
              // Every host call in this entry is guarded, so without a host application these
              // methods do nothing.
              if (HostApplication())
                  HostApplication()->bringToFront();
          }),
          Method<0, 6>("HandleException",
                       [](void* o, int32_t sender) {
                           // Only an object that ExceptionMessage recognises is shown, its message
                           // wrapped in an EMathParserError for the application object; handle 0
                           // and any other object are ignored.
                           std::string message;
                           NativeObject* object = OptionalObject(sender);
                           if (object && ExceptionMessage(*object, message))
                               app(o).ShowException(EMathParserError(message));
                       }),
          Method<0>("HandleMessage", [](void* o) {
              (void)app(o);
              // Does the same as ProcessMessages.
              if (HostApplication())
                  HostApplication()->processMessages();
          }),
          // No help system: every help request answers false.
          Method<2, 5, 6>("HelpCommand", [](void* o, int32_t, int32_t) { return (void)app(o), false; }),
          Method<2, 5>("HelpContext", [](void* o, int32_t) { return (void)app(o), false; }),
          Method<2, 11>("HelpJump", [](void* o, const std::string&) { return (void)app(o), false; }),
          Method<5, 11, 11, 6>("MessageBox", [](void* o, const std::string& text, const std::string& caption,
                                               int32_t flags) {
              (void)app(o);
              // Both strings are cut at their first zero byte before they reach the host, and the
              // host's answer becomes the script's result.
              return HostMessageBox(text.substr(0, text.find('\0')), caption.substr(0, caption.find('\0')), flags);
          }),
          Method<0>("Minimize", [](void* o) {
              (void)app(o);
              // Guarded like BringToFront: no host means no action.
              if (HostApplication())
                  HostApplication()->minimize();
          }),
          Method<0>("NormalizeAllTopMosts", [](void* o) { (void)app(o); }),
          Method<0>("NormalizeTopMosts", [](void* o) { (void)app(o); }),
          Method<0>("ProcessMessages", [](void* o) {
              (void)app(o);
              // Returns at once when there is no host application.
              if (HostApplication())
                  HostApplication()->processMessages();
          }),
          Method<0>("Restore", [](void* o) {
              (void)app(o);
              // Guarded like Minimize.
              if (HostApplication())
                  HostApplication()->restore();
          }),
          Method<0>("RestoreTopMosts", [](void* o) { (void)app(o); }),
          Method<0, 6>("ShowException",
                       [](void* o, int32_t e) {
                           (void)app(o);
                           // Unlike HandleException, the message goes straight to HostShowError
                           // without passing through the application object.
                           std::string message;
                           NativeObject* object = OptionalObject(e);
                           if (object && ExceptionMessage(*object, message))
                               HostShowError(message);
                       }),
          Method<0>("Terminate", [](void* o) {
              // The flag is set even when there is no host, so Terminated reads true after this
              // call either way.
              auto& a = app(o);
              a.terminated = true;
              if (HostApplication())
                  HostApplication()->terminate();
          }),
          Method<2>("IsRightToLeft", [](void* o) { return (void)app(o), false; }),
          Method<2>("UseRightToLeftAlignment", [](void* o) { return (void)app(o), false; }),
          Method<2>("UseRightToLeftReading", [](void* o) { return (void)app(o), false; }),
          Method<2>("UseRightToLeftScrollBar", [](void* o) { return (void)app(o), false; }),
          Prop<11>("HelpFile", [](void* o) { return app(o).helpFile; },
                   [](void* o, const std::string& v) { app(o).helpFile = v; }),
          Prop<11>("Hint", [](void* o) { return app(o).hint; }, [](void* o, const std::string& v) { app(o).hint = v; }),
          Prop<11>("BiDiKeyboard", [](void* o) { return app(o).biDiKeyboard; },
                   [](void* o, const std::string& v) { app(o).biDiKeyboard = v; }),
          Prop<11>("NonBiDiKeyboard", [](void* o) { return app(o).nonBiDiKeyboard; },
                   [](void* o, const std::string& v) { app(o).nonBiDiKeyboard = v; }),
          Prop<11>("Title", [](void* o) { return app(o).title; },
                   [](void* o, const std::string& v) { app(o).title = v; }),
          Prop<5>("Handle", [](void*) { return notAvailableInt("Handle"); }, [](void*, int32_t) { NotAvailable("Handle"); }),
          Prop<6>("HintColor", [](void* o) { return uint32_t(app(o).hintColor); },
                  [](void* o, int32_t v) { app(o).hintColor = v; }),
          Prop<5>("HintHidePause", [](void* o) { return app(o).hintHidePause; },
                  [](void* o, int32_t v) { app(o).hintHidePause = v; }),
          Prop<5>("HintPause", [](void* o) { return app(o).hintPause; },
                  [](void* o, int32_t v) { app(o).hintPause = v; }),
          Prop<5>("HintShortPause", [](void* o) { return app(o).hintShortPause; },
                  [](void* o, int32_t v) { app(o).hintShortPause = v; }),
          graphicProp<GraphicPart::Icon, &app>("Icon"),
          Prop<2>("HintShortCuts", [](void* o) { return app(o).hintShortCuts; },
                  [](void* o, int32_t v) { app(o).hintShortCuts = v != 0; }),
          Prop<5>("BiDiMode", [](void* o) { return (void)app(o), 0; }, [](void* o, int32_t) { (void)app(o); }),
          Prop<2>("ShowHint", [](void* o) { return app(o).showHint; },
                  [](void* o, int32_t v) { app(o).showHint = v != 0; }),
          Prop<2>("ShowMainForm", [](void* o) { return app(o).showMainForm; },
                  [](void* o, int32_t v) { app(o).showMainForm = v != 0; }),
          ReadOnly<2>("Active", [](void* o) { return (void)app(o), HostApplication() && HostApplication()->active(); }),
          ReadOnly<11>("CurrentHelpFile", [](void* o) { return app(o).helpFile; }),
          ReadOnly<11>("ExeName", [](void* o) {
              (void)app(o);
              // The path is returned as GBK-encoded bytes, the same form GetTextLen counts in.
              return Gbk::encode(QCoreApplication::applicationFilePath()).toStdString();
          }),
          ReadOnly<6>("MainForm",
                      [](void* o) {
                          (void)app(o);
                          // The first form LayerForms reports counts as the main form; with no
                          // forms the result is 0.
                          const auto forms = LayerForms();
                          return forms.empty() ? uint32_t(0) : forms.front()->handle();
                      }),
          ReadOnly<2>("Terminated", [](void* o) { return app(o).terminated; })}},
        {"TScreen",
         "TComponent",
         &ScreenClass(),
         {componentCtor(),
          Method<0>("DisableAlign", [](void* o) { (void)screen(o); }),
          Method<0>("EnableAlign", [](void* o) { (void)screen(o); }),
          Method<0>("ReAlign", [](void* o) { (void)screen(o); }),
          Method<0>("ResetFonts", [](void* o) { screen(o).fonts(); }),
          Prop<4>("Cursor", [](void* o) { return int16_t(screen(o).cursor); },
                  [](void* o, int32_t v) {
                      // The value is narrowed to int16_t, so 65535 is stored as -1; the stored
                      // value, not the argument, is what reaches the host.
                      auto& s = screen(o);
                      s.cursor = int16_t(v);
                      if (HostApplication())
                          HostApplication()->setCursorShape(s.cursor);
                  }),
          Prop<5, 5>("Cursors", [](void*, int32_t) { return notAvailableInt("Cursors"); },
                     [](void*, int32_t, int32_t) { NotAvailable("Cursors"); }),
          graphicProp<GraphicPart::IconFont, &screen>("IconFont"),
          graphicProp<GraphicPart::HintFont, &screen>("HintFont"),
          graphicProp<GraphicPart::MenuFont, &screen>("MenuFont"),
          ReadOnly<6>("ActiveControl", [](void* o) {
              (void)screen(o);
              // The host's active control, or 0 when there is none or no host.
              ControlObject* c = HostApplication() ? HostApplication()->activeControl() : nullptr;
              return c ? c->handle() : uint32_t(0);
          }),
          ReadOnly<6>("ActiveCustomForm", [](void* o) {
              (void)screen(o);
              // Climbs from the active control to its topmost parent, whatever class that is; a
              // control with no parent answers with itself.
              ControlObject* c = HostApplication() ? HostApplication()->activeControl() : nullptr;
              while (c && c->parentControl())
                  c = c->parentControl();
              return c ? c->handle() : uint32_t(0);
          }),
          ReadOnly<6>("ActiveForm", [](void* o) {
              (void)screen(o);
              // Computed the same way as ActiveCustomForm.
              ControlObject* c = HostApplication() ? HostApplication()->activeControl() : nullptr;
              while (c && c->parentControl())
                  c = c->parentControl();
              return c ? c->handle() : uint32_t(0);
          }),
          ReadOnly<5>("CustomFormCount", [](void* o) { return (void)screen(o), int32_t(LayerForms().size()); }),
          ReadOnly<6, 5>("CustomForms", [](void* o, int32_t i) {
              (void)screen(o);
              // LayerForms is fetched once per call, and the index is checked against that copy's
              // size before it is read.
              const auto forms = LayerForms();
              return forms[size_t(indexChecked(i, forms.size()))]->handle();
          }),
          ReadOnly<6, 5>("DataModules", [](void* o, int32_t i) { return (void)screen(o), uint32_t(indexChecked(i, 0)); }),
          ReadOnly<5>("DataModuleCount", [](void* o) { return (void)screen(o), 0; }),
          ReadOnly<5>("DesktopHeight", [](void* o) {
              // Every desktop and screen measure falls back to 0 when there is no host
              // application.
              return (void)screen(o), HostApplication() ? HostApplication()->screen().desktopHeight : 0;
          }),
          ReadOnly<5>("DesktopLeft", [](void* o) {
              return (void)screen(o), HostApplication() ? HostApplication()->screen().left : 0;
          }),
          ReadOnly<5>("DesktopTop", [](void* o) {
              return (void)screen(o), HostApplication() ? HostApplication()->screen().top : 0;
          }),
          ReadOnly<5>("DesktopWidth", [](void* o) {
              return (void)screen(o), HostApplication() ? HostApplication()->screen().desktopWidth : 0;
          }),
          ReadOnly<5>("FormCount", [](void* o) { return (void)screen(o), int32_t(LayerForms().size()); }),
          ReadOnly<6, 5>("Forms", [](void* o, int32_t i) {
              (void)screen(o);
              // Indexes the same list that CustomForms does.
              const auto forms = LayerForms();
              return forms[size_t(indexChecked(i, forms.size()))]->handle();
          }),
          ReadOnly<6>("Fonts", [](void* o) { return screen(o).fonts().handle(); }),
          ReadOnly<6>("Imes", [](void* o) { return screen(o).imes().handle(); }),
          ReadOnly<11>("DefaultIme", [](void* o) { return (void)screen(o), std::string(); }),
          ReadOnly<5>("DefaultKbLayout", [](void*) { return notAvailableInt("DefaultKbLayout"); }),
          ReadOnly<5>("Height", [](void* o) {
              // Falls back to 0 like the desktop values.
              return (void)screen(o), HostApplication() ? HostApplication()->screen().height : 0;
          }),
          ReadOnly<5>("Width", [](void* o) {
              return (void)screen(o), HostApplication() ? HostApplication()->screen().width : 0;
          }),
          ReadOnly<5>("PixelsPerInch", [](void* o) {
              // The one fallback that is not 0: without a host the value is 96.
              return (void)screen(o), HostApplication() ? HostApplication()->screen().pixelsPerInch : 96;
          })}},
    };
}

// Entries with an empty member list, such as TLabel, have no Create of their own; lookup finds it
// and every other member on their parent entry, here TCustomLabel.
std::vector<Class> StandardControlBindings()
{
    return {
        {"TGroupBox", "TWinControl", &GroupBoxClass(), {componentCtor()}},
        {"TCustomLabel", "TControl", &CustomLabelClass(), {componentCtor()}},
        {"TLabel", "TCustomLabel", &LabelClass(), {}},
        {"TCustomEdit", "TWinControl", &CustomEditClass(), {componentCtor()}},
        {"TEdit", "TCustomEdit", &EditClass(), {}},
        {"TCustomMemo", "TCustomEdit", &CustomMemoClass(), {componentCtor()}},
        {"TMemo", "TCustomMemo", &MemoClass(), {}},
        {"TCustomComboBox", "TWinControl", &CustomComboBoxClass(), {componentCtor()}},
        {"TComboBox", "TCustomComboBox", &ComboBoxClass(), {}},
        {"TCustomListBox", "TWinControl", &CustomListBoxClass(), {componentCtor()}},
        {"TListBox", "TCustomListBox", &ListBoxClass(), {}},
        {"TButton", "TWinControl", &ButtonClass(), {componentCtor()}},
        {"TCustomCheckBox", "TWinControl", &CustomCheckBoxClass(), {componentCtor()}},
        {"TCheckBox", "TCustomCheckBox", &CheckBoxClass(), {}},
        {"TRadioButton", "TWinControl", &RadioButtonClass(), {componentCtor()}},
        {"TShape", "TControl", &ShapeClass(), {componentCtor()}},
        {"TImage", "TControl", &ImageClass(), {componentCtor()}},
        {"TBevel", "TControl", &BevelClass(), {componentCtor()}},
        {"TPanel", "TWinControl", &PanelClass(), {componentCtor()}},
        {"TTimer", "TComponent", &TimerClass(), {componentCtor()}},
        {"TCustomRadioGroup", "TWinControl", &CustomRadioGroupClass(), {componentCtor()}},
        {"TRadioGroup", "TCustomRadioGroup", &RadioGroupClass(), {}},
        {"TCustomMaskEdit", "TCustomEdit", &CustomMaskEditClass(), {componentCtor()}},
        {"TMaskEdit", "TCustomMaskEdit", &MaskEditClass(), {}},
    };
}

// The parent name TCustomMemo is an entry in StandardControlBindings, not in this list; TRichEdit,
// with no members of its own, is served by TCustomRichEdit.
std::vector<Class> RichEditBindings()
{
    return {
        {"TCustomRichEdit", "TCustomMemo", &CustomRichEditClass(), {componentCtor()}},
        {"TRichEdit", "TCustomRichEdit", &RichEditClass(), {}},
    };
}

} // namespace expr::bind
