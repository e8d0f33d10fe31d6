/*
 * Builds the script-facing descriptions of the list classes. Each entry pairs a script class name
 * and its parent's script name with a native class and a set of methods, properties and
 * constructors written as lambdas. Every lambda receives the instance as an opaque pointer, turns
 * it into the typed object through the small Instance helpers, and forwards to the list objects.
 * Other objects arrive as integer handles resolved through OptionalObject, and object results go
 * back as handles, with 0 where there is none. Find is bound as a raw handler because it must
 * write its position back into the caller's second argument.
 */
#include "expr/classes/ClassBindings.h"
#include "expr/classes/ListClasses.h"
#include "expr/classes/VclClasses.h"
#include "expr/run/FunctionRows.h"

namespace expr::bind {

using rows::argument;
using rows::writeArgument;

namespace {

// Each helper hands the opaque instance pointer to Instance for the named object type, which keeps
// the lambdas below to one line.
ListObject& list(void* o)
{
    return Instance<ListObject>(o);
}
StringsObject& strings(void* o)
{
    return Instance<StringsObject>(o);
}
StringListObject& stringList(void* o)
{
    return Instance<StringListObject>(o);
}
CollectionObject& collection(void* o)
{
    return Instance<CollectionObject>(o);
}
CollectionItemObject& item(void* o)
{
    return Instance<CollectionItemObject>(o);
}

// Find(S, Index): the answer is the result, the position goes back into the second argument.
void stringListFind(void*, Value* instance, TParserOperation& op)
{
    // Unlike the other members, the object here is taken from the dereferenced instance value
    // rather than from the opaque pointer.
    auto& target = Instance<StringListObject>(&ObjectOf(instance->deref()));
    const std::string text = native::ToText(argument(op, 0));
    // find takes the index by reference and, per its declaration, sets it to where the text is or
    // would go.
    int32_t index = native::ToInteger(argument(op, 1));
    const bool found = target.find(text, index);
    *op.result = Value::fromBool(found);
    // The position is written back whether or not the text was found, so a miss still tells the
    // script where the text would go; on a sorted list a, c, Find('b', I) gives False and I = 1.
    writeArgument(op, 1, Value::fromInt(index));
}

// A collection's name path is its descriptor name alone; an item's path adds its bracketed index
// to this.
std::string namePath(const CollectionObject& c)
{
    return std::string(c.descriptor().name);
}

} // namespace

std::vector<Class> ListBindings()
{
    return {
        {"TList",
         "TObject",
         &ListClass(),
         {Method<5, 6>("Add", [](void* o, int32_t p) { return list(o).add(uint32_t(p)); }),
          Method<0>("Clear", [](void* o) { list(o).clear(); }),
          Method<0, 5>("Delete", [](void* o, int32_t i) { list(o).remove(i); }),
          Method<0, 5, 5>("Exchange", [](void* o, int32_t a, int32_t b) { list(o).exchange(a, b); }),
          Method<6>("Expand", [](void* o) { return list(o).handle(); }),
          Method<6, 6>("Extract",
                       [](void* o, int32_t p) {
                           // Only the first slot holding the value is taken; with items 7, 9, 7,
                           // Extract(7) leaves 9, 7 and returns 7.
                           const int32_t i = list(o).indexOf(uint32_t(p));
                           // A value not in the list gives 0 and changes nothing, so the result
                           // alone cannot tell a miss from extracting a stored 0.
                           if (i < 0)
                               return uint32_t(0);
                           list(o).remove(i);
                           return uint32_t(p);
                       }),
          Method<6>("First", [](void* o) { return list(o).get(0); }),
          Method<5, 6>("IndexOf", [](void* o, int32_t p) { return list(o).indexOf(uint32_t(p)); }),
          Method<0, 5, 6>("Insert", [](void* o, int32_t i, int32_t p) { list(o).insert(i, uint32_t(p)); }),
          Method<6>("Last", [](void* o) { return list(o).get(int32_t(list(o).items.size()) - 1); }),
          Method<0, 5, 5>("Move", [](void* o, int32_t a, int32_t b) { list(o).move(a, b); }),
          Method<5, 6>("Remove",
                       [](void* o, int32_t p) {
                           // Remove drops only the first match and returns where it was, or -1
                           // when the value is absent.
                           const int32_t i = list(o).indexOf(uint32_t(p));
                           if (i >= 0)
                               list(o).remove(i);
                           return i;
                       }),
          Method<0>("Pack",
                    [](void* o) {
                        auto& items = list(o).items;
                        // Every 0 entry is removed and the rest keep their order; the recorded
                        // capacity is left unchanged.
                        items.erase(std::remove(items.begin(), items.end(), 0u), items.end());
                    }),
          Prop<5>("Capacity", [](void* o) { return int32_t(list(o).capacity); },
                  [](void* o, int32_t v) { list(o).setCapacity(v); }),
          Prop<5>("Count", [](void* o) { return int32_t(list(o).items.size()); },
                  [](void* o, int32_t v) { list(o).setCount(v); }),
          Prop<6, 5>("Items", [](void* o, int32_t i) { return list(o).get(i); },
                     [](void* o, int32_t i, int32_t p) { list(o).put(i, uint32_t(p)); })}},
        {"TStrings",
         "TObject",
         &StringsClass(),
         {Method<5, 11>("Add", [](void* o, const std::string& s) { return strings(o).StringsObject::add(s); }),
          Method<5, 11, 6>("AddObject", [](void* o, const std::string& s,
                                          int32_t p) { return strings(o).addObject(s, uint32_t(p)); }),
          Method<0, 11>("Append", [](void* o, const std::string& s) { strings(o).add(s); }),
          Method<0, 5>("AddStrings",
                       [](void* o, int32_t source) {
                           // The source arrives as a handle and is read as a string list; each
                           // line is copied together with its object.
                           const auto& from = Instance<StringsObject>(OptionalObject(source));
                           auto& to = strings(o);
                           // The count is read once, so lines the loop appends are never copied
                           // again, for instance when a list is added to itself.
                           const int32_t n = from.count();
                           for (int32_t i = 0; i < n; ++i)
                               to.addObject(from.get(i), from.object(i));
                       }),
          Method<0, 6>("Assign", [](void* o, int32_t source) {
              // StringsObject::assign returns at once when the source is this same list.
              strings(o).assign(Instance<StringsObject>(OptionalObject(source)));
          }),
          Method<0>("BeginUpdate", [](void* o) { ++strings(o).updateCount; }),
          Method<0>("EndUpdate",
                    [](void* o) {
                        // An EndUpdate without a matching BeginUpdate leaves the count at 0
                        // instead of taking it negative.
                        if (strings(o).updateCount > 0)
                            --strings(o).updateCount;
                    }),
          Method<5, 6>("IndexOfObject", [](void* o, int32_t p) { return strings(o).indexOfObject(uint32_t(p)); }),
          Method<0, 5, 11, 6>("InsertObject", [](void* o, int32_t i, const std::string& s,
                                                 int32_t p) { strings(o).insertObject(i, s, uint32_t(p)); }),
          Method<0, 11>("LoadFromFile", [](void* o, const std::string& path) { strings(o).loadFromFile(path); }),
          Method<0, 5, 5>("Move", [](void* o, int32_t a, int32_t b) { strings(o).move(a, b); }),
          Method<0, 11>("SaveToFile", [](void* o, const std::string& path) { strings(o).saveToFile(path); }),
          Method<0, 11>("SetText", [](void* o, const std::string& s) { strings(o).setText(s); }),
          Prop<11>("CommaText", [](void* o) { return strings(o).commaText(); },
                   [](void* o, const std::string& s) { strings(o).setCommaText(s); }),
          Prop<6, 5>("Objects", [](void* o, int32_t i) { return strings(o).object(i); },
                     [](void* o, int32_t i, int32_t p) { strings(o).putObject(i, uint32_t(p)); }),
          Prop<11, 11>("Values", [](void* o, const std::string& n) { return strings(o).value(n); },
                       [](void* o, const std::string& n, const std::string& v) { strings(o).setValue(n, v); }),
          Prop<11, 5>("Strings", [](void* o, int32_t i) { return strings(o).get(i); },
                      [](void* o, int32_t i, const std::string& s) { strings(o).put(i, s); }),
          Prop<11>("Text", [](void* o) { return strings(o).text(); },
                   [](void* o, const std::string& s) { strings(o).setText(s); }),
          ReadOnly<5>("Count", [](void* o) { return strings(o).count(); }),
          ReadOnly<11, 5>("Names", [](void* o, int32_t i) { return strings(o).name(i); })}},
        {"TStringList",
         "TStrings",
         &StringListClass(),
         {Method<5, 11>("Add", [](void* o, const std::string& s) { return stringList(o).add(s); }),
          Method<0>("Clear", [](void* o) { stringList(o).clear(); }),
          Method<0, 5>("Delete", [](void* o, int32_t i) { stringList(o).remove(i); }),
          Method<0, 5, 5>("Exchange", [](void* o, int32_t a, int32_t b) { stringList(o).exchange(a, b); }),
          Method<5, 11>("IndexOf", [](void* o, const std::string& s) { return stringList(o).indexOf(s); }),
          Method<0, 5, 11>("Insert", [](void* o, int32_t i, const std::string& s) { stringList(o).insert(i, s); }),
          Method<0>("Sort", [](void* o) { stringList(o).sort(); }),
          Prop<5>("Duplicates", [](void* o) { return stringList(o).duplicates; },
                  [](void* o, int32_t v) { stringList(o).duplicates = v; }),
          Prop<2>("Sorted", [](void* o) { return stringList(o).sorted; },
                  [](void* o, int32_t v) { stringList(o).setSorted(v != 0); }),
          Handler("Find", &stringListFind, 2)}},
        {"TCollectionItem",
         "TObject",
         &CollectionItemClass(),
         {Ctor<6>("Create",
                  [](void* c, uint8_t, int32_t owner) {
                      // Owner 0 makes a free-standing item; any other value must resolve to a
                      // collection.
                      CollectionObject* target =
                          owner ? &Instance<CollectionObject>(OptionalObject(owner)) : nullptr;
                      // The object is made from c, the class the constructor was invoked for, not
                      // from a fixed item class.
                      auto* made = &Instance<CollectionItemObject>(CreateNativeObject(c));
                      // Joining can throw from the size check inside setCollection; the new item
                      // is then deleted and the error rethrown. Its destructor's
                      // setCollection(nullptr) finds it absent from the collection's items, so the
                      // collection stays as it was.
                      try {
                          made->setCollection(target);
                      } catch (...) {
                          delete made;
                          throw;
                      }
                      return made->handle();
                  }),
          Method<11>("GetNamePath",
                     [](void* o) {
                         auto& self = item(o);
                         // A detached item answers with its descriptor name alone. An item in a
                         // collection answers with the collection's path followed by its position,
                         // e.g. NAME[2] for the third item.
                         if (!self.collection)
                             return std::string(self.descriptor().name);
                         return namePath(*self.collection) + "[" + std::to_string(self.index()) + "]";
                     }),
          Prop<11>("DisplayName",
                   [](void* o) {
                       auto& self = item(o);
                       // An empty display name falls back to the descriptor name, so setting
                       // DisplayName to '' restores the default.
                       return self.displayName.empty() ? std::string(self.descriptor().name) : self.displayName;
                   },
                   [](void* o, const std::string& s) { item(o).displayName = s; }),
          Prop<6>("Collection", [](void* o) { return uint32_t(item(o).collection ? item(o).collection->handle() : 0); },
                  [](void* o, int32_t c) {
                      // 0 detaches the item. A collection handle moves the item into that
                      // collection, appending it at the end with a fresh ID from that collection's
                      // counter.
                      item(o).setCollection(c ? &Instance<CollectionObject>(OptionalObject(c)) : nullptr);
                  }),
          Prop<5>("Index", [](void* o) { return item(o).index(); }, [](void* o, int32_t i) { item(o).setIndex(i); }),
          ReadOnly<5>("ID", [](void* o) { return item(o).id; })}},
        {"TCollection",
         "TObject",
         &CollectionClass(),
         {Ctor<6>("Create",
                  [](void* c, uint8_t, int32_t itemClass) {
                      // The argument is read as a class reference that must descend from
                      // TCollectionItem; any other class fails with ESyntaxError before an object
                      // is made.
                      const NativeClass* klass = &ClassOf(Value::fromInt(itemClass));
                      if (!klass->inheritsFrom(CollectionItemClass()))
                          throw ESyntaxError(msg::InvalidClassReference);
                      auto& made = Instance<CollectionObject>(CreateNativeObject(c));
                      made.itemClass = klass;
                      return made.handle();
                  }),
          Method<6>("Add", [](void* o) { return collection(o).add().handle(); }),
          Method<0, 6>("Assign",
                       [](void* o, int32_t source) {
                           // Only display names carry over. Every item of the target is deleted,
                           // and one new item of the target's own item class is added per source
                           // item, each with a new ID.
                           auto& from = Instance<CollectionObject>(OptionalObject(source));
                           auto& to = collection(o);
                           // Assigning a collection to itself does nothing, so its items and their
                           // IDs are kept.
                           if (&from == &to)
                               return;
                           std::vector<std::string> names;
                           for (auto* i : from.items)
                               names.push_back(i->displayName);
                           // clear deletes each existing item; IDs keep rising afterwards because
                           // nextId is not reset.
                           to.clear();
                           for (const std::string& n : names)
                               to.add().displayName = n;
                       }),
          Method<0>("BeginUpdate", [](void* o) { ++collection(o).updateCount; }),
          Method<0>("Clear", [](void* o) { collection(o).clear(); }),
          Method<0, 5>("Delete", [](void* o, int32_t i) { delete collection(o).item(i); }),
          Method<0>("EndUpdate",
                    [](void* o) {
                        if (collection(o).updateCount > 0)
                            --collection(o).updateCount;
                    }),
          Method<6, 5>("FindItemID",
                       [](void* o, int32_t id) {
                           // Items are searched in order for the ID; a miss returns handle 0.
                           for (auto* i : collection(o).items)
                               if (i->id == id)
                                   return i->handle();
                           return uint32_t(0);
                       }),
          Method<6, 5>("Insert",
                       [](void* o, int32_t index) {
                           // The new item is appended and then moved, so the index is checked
                           // against the count after the append. With 3 items, Insert(3) leaves it
                           // last, Insert(0) puts it first and Insert(4) raises a list index
                           // error.
                           auto& made = collection(o).add();
                           made.setIndex(index);
                           return made.handle();
                       }),
          Method<11>("GetNamePath", [](void* o) { return namePath(collection(o)); }),
          Prop<6, 5>("Items", [](void* o, int32_t i) { return collection(o).item(i)->handle(); },
                     [](void* o, int32_t i, int32_t source) {
                         // Item i stays in place and only the source item's display name is copied
                         // into it; position i must already exist.
                         auto* target = collection(o).item(i);
                         target->displayName = Instance<CollectionItemObject>(OptionalObject(source)).displayName;
                     }),
          ReadOnly<5>("Count", [](void* o) { return int32_t(collection(o).items.size()); }),
          ReadOnly<6>("ItemClass",
                      [](void* o) {
                          // 0 when no item class was stored; add then makes plain TCollectionItem
                          // objects.
                          return collection(o).itemClass ? collection(o).itemClass->handle() : uint32_t(0);
                      })}},
    };
}

} // namespace expr::bind
