/*
 * Builds the script engine's class tables for data access: data sets, data sources, fields,
 * parameters and their collections, field lists, lookup lists, object fields and the data-aware
 * controls. Each table entry gives the script class name, the name of its parent script class, the
 * native class and its members. Members are lambdas that get the bare instance pointer and turn it
 * into a typed object through the helpers in the anonymous namespace. Objects go in and out as
 * script handles; several members read a handle of 0 as no object and return 0 when nothing
 * matched. Most members hand their work to the data set, field and parameter objects, while the
 * bindings add argument checks, null-to-zero reads and a blob stream that writes back when freed.
 */
#include "expr/classes/ClassBindings.h"
#include "expr/classes/DataClasses.h"
#include "expr/classes/StreamClasses.h"
#include "expr/classes/VclClasses.h"
#include "expr/value/FileBytes.h"
#include "expr/value/VariantOps.h"
#include "platform/Gbk.h"

#include <QFile>

#include <cerrno>

namespace expr::bind {

namespace {

// These accessors turn the untyped instance pointer each binding lambda receives into the native
// object of the expected class. Every member below goes through one of them before it touches any
// state, even when it only returns a constant.
DataSetObject& set(void* o)
{
    return Instance<DataSetObject>(o);
}
FieldObject& field(void* o)
{
    return Instance<FieldObject>(o);
}
FieldsObject& fields(void* o)
{
    return Instance<FieldsObject>(o);
}
ParamObject& param(void* o)
{
    return Instance<ParamObject>(o);
}
ParamsObject& params(void* o)
{
    return Instance<ParamsObject>(o);
}
LookupListObject& lookupList(void* o)
{
    return Instance<LookupListObject>(o);
}
DataSourceObject& source(void* o)
{
    return Instance<DataSourceObject>(o);
}

// A handle of 0 gives a null pointer, so bookmark arguments may be left empty. GotoBookmark then
// does nothing and FreeBookmark deletes a null pointer, which C++ makes a no-op. Any other handle
// must name a live bookmark object.
BookmarkObject* bookmark(int32_t handle)
{
    return handle ? &Instance<BookmarkObject>(OptionalObject(handle)) : nullptr;
}

// Unlike bookmark, this has no case of its own for 0: the handle goes straight through
// OptionalObject to the field lookup.
FieldObject& fieldArg(int32_t handle)
{
    return Instance<FieldObject>(OptionalObject(handle));
}

// Maps a missing object to handle 0, which is how FindField, FindParam and the Dataset properties
// report that nothing matched or nothing is attached.
uint32_t handleOf(const NativeObject* object)
{
    return object ? object->handle() : 0;
}

// Encodes a Qt string as GBK bytes in a std::string, the byte form the engine's error texts use;
// here it puts a field name into a duplicate-name message.
std::string narrow(const QString& text)
{
    return Gbk::encode(text).toStdString();
}

// highest is the index of the last argument, not the count: highest 2 copies arguments 0, 1 and 2.
// Each argument is dereferenced, so a by-reference argument adds its current value and not the
// reference.
std::vector<Value> listOf(const Value* arguments, int highest)
{
    std::vector<Value> values;
    for (int i = 0; i <= highest; ++i)
        values.push_back(arguments[i].deref());
    return values;
}

// A blob stream of a field: the field's bytes; in a writing mode what the stream holds goes back into the field
// (of a set in edit or insert state) when the stream is freed.
class BlobStream : public MemoryStreamObject
{
public:
    using MemoryStreamObject::MemoryStreamObject;
    // The write-back happens only here, when the script frees the stream. It is skipped for a
    // reading stream, a stream with no field, or a field that is no longer live, because the field
    // may be freed while the stream still exists.
    ~BlobStream() override
    {
        if (!writes || !field || !LiveObject(field))
            return;
        // A destructor must not let an exception escape, so a failure of setValue is caught and
        // dropped; only the engine's Exception type is caught.
        try {
            // The buffer takes the full stream size and the stream is rewound first, so the field
            // gets the whole content whatever the stream's position was when it was freed.
            std::vector<uint8_t> bytes(static_cast<size_t>(size()));
            seek(0, 0);
            read(bytes);
            // The bytes go back as a byte-string value, so the field's value takes that form after
            // the write-back.
            field->setValue(Value::fromBytes(std::string(bytes.begin(), bytes.end())));
        } catch (const Exception&) {
            // The set left edit mode meanwhile: nothing to write into.
        }
    }
    // Not owned by the stream; its liveness is checked again with LiveObject before the write-back
    // uses it.
    FieldObject* field = nullptr;
    // Set by createBlobStream for every mode other than 0, so any nonzero mode writes back on
    // free.
    bool writes = false;
};

// The data set argument is only checked for its type; all data comes from the field. The stream is
// filled with the field's current bytes (none when the value is null) and rewound so reads start
// at byte 0. Mode 1 then cuts it to empty, so the field's old bytes are dropped before the script
// writes. Any other nonzero mode keeps them, like mode 2.
uint32_t createBlobStream(void* o, int32_t fieldHandle, int32_t mode)
{
    (void)set(o);
    FieldObject& f = fieldArg(fieldHandle);
    // Made with a raw new; until the handle is returned, the catch below is the only thing that
    // frees it.
    auto* stream = new BlobStream(MemoryStreamClass());
    try {
        const Value v = f.value();
        const std::string bytes = v.isNull() ? std::string() : toStringBytes(v);
        stream->write(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        stream->seek(0, 0);
        // Mode 0 reads; 1 writes from empty; 2 reads and writes.
        if (mode == 1)
            stream->setSize(0);
        // The field is linked only after the stream is filled, so a throw while filling leaves
        // nothing that could write back.
        stream->field = &f;
        stream->writes = mode != 0;
    } catch (...) {
        delete stream;
        throw;
    }
    // The script owns the stream from here; freeing it runs the destructor above and so the
    // write-back.
    return stream->handle();
}

// The shared Create constructor of every component-based class in these tables, the data-aware
// controls included. An owner handle of 0 makes an object without owner. Any other handle must
// name a component, and the new object is moved under it with insertOwned. The second argument is
// ignored.
Member fieldCtor()
{
    return Ctor<6>("Create", [](void* c, uint8_t, int32_t owner) {
        ComponentObject* target = owner ? &Instance<ComponentObject>(OptionalObject(owner)) : nullptr;
        auto* made = &Instance<ComponentObject>(CreateNativeObject(c));
        if (target)
            target->insertOwned(*made);
        return made->handle();
    });
}

// Dereferences so that a lookup list stores the argument's value and not a reference to the
// script's variable.
Value asValue(Value& v)
{
    return v.deref();
}

} // namespace

// The data access classes, each with its script name, its parent script class, its native class
// and its members.
std::vector<Class> DataBindings()
{
    return {
        {"TDataset",
         "TComponent",
         &DataSetClass(),
         {fieldCtor(),
          Method<0>("Append", [](void* o) { set(o).append(); }),
          Method<2, 6>("BookmarkValid", [](void* o, int32_t b) { return set(o).bookmarkValid(bookmark(b)); }),
          Method<0>("Cancel", [](void* o) { set(o).cancel(); }),
          Method<0>("CheckBrowseMode", [](void* o) { set(o).checkBrowseMode(); }),
          Method<0>("ClearFields", [](void* o) { set(o).clearFields(); }),
          Method<0>("Close", [](void* o) { set(o).close(); }),
          Method<2>("ControlsDisabled", [](void* o) { return set(o).disableCount > 0; }),
          Method<5, 6, 6>("CompareBookmarks",
                          [](void* o, int32_t a, int32_t b) { return set(o).compareBookmarks(bookmark(a), bookmark(b)); }),
          Method<6, 6, 5>("CreateBlobStream", &createBlobStream),
          Method<0>("CursorPosChanged", [](void* o) { (void)set(o); }),
          Method<0>("Delete", [](void* o) { set(o).remove(); }),
          Method<0>("DisableControls", [](void* o) { ++set(o).disableCount; }),
          Method<0>("Edit", [](void* o) { set(o).edit(); }),
          Method<0>("EnableControls",
                    [](void* o) {
                        // Counts down only while the count is positive, so an extra EnableControls
                        // never drives it negative.
                        auto& s = set(o);
                        // The data event fires only on the step down to 0: after two
                        // DisableControls calls, the first EnableControls fires nothing and the
                        // second fires one event.
                        if (s.disableCount > 0 && --s.disableCount == 0)
                            s.dataEvent();
                    }),
          Method<6, 13>("FieldByName", [](void* o, const QString& name) { return set(o).fieldByName(name).handle(); }),
          Method<6, 13>("FindField", [](void* o, const QString& name) { return handleOf(set(o).findField(name)); }),
          Method<0, 6, 13>("GetFieldList",
                           [](void* o, int32_t list, const QString& names) {
                               // Appends field handles to the list without clearing it first,
                               // unlike GetFieldNames.
                               auto& target = Instance<ListObject>(OptionalObject(list));
                               // Names are split on ';' with empty parts skipped, so "A;;B" names
                               // two fields; the parts are not trimmed here, unlike in
                               // GetParamList.
                               const QStringList parts = names.split(';', Qt::SkipEmptyParts);
                               for (const QString& name : parts)
                                   target.add(set(o).fieldByName(name).handle());
                           }),
          Method<0, 6>("GetFieldNames",
                       [](void* o, int32_t list) {
                           // Clears the list before filling it, so it ends up holding exactly the
                           // set's field names in field order.
                           auto& target = Instance<StringsObject>(OptionalObject(list));
                           target.clear();
                           for (FieldObject* f : set(o).fieldList())
                               target.add(f->fieldName);
                       }),
          Method<2, 11, 12, 5>("Locate", [](void* o, const std::string& keys, Value& values, int32_t options) {
              // The keys string, the values argument and the options flags go to the data set
              // unchanged.
              return set(o).locate(keys, values, options);
          }),
          Method<12, 11, 12, 11>("Lookup", [](void* o, const std::string& keys, Value& values,
                                             const std::string& results) { return set(o).lookup(keys, values, results); }),
          VarArgs<0>("AppendRecord", [](void* o, const Value* a, int high) { set(o).appendRecord(listOf(a, high)); }),
          VarArgs<0>("InsertRecord", [](void* o, const Value* a, int high) { set(o).insertRecord(listOf(a, high)); }),
          VarArgs<0>("SetFields", [](void* o, const Value* a, int high) { set(o).setFields(listOf(a, high)); }),
          Method<2>("FindFirst",
                    [](void* o) {
                        // Moves to the first record and stores whether the set has any record in
                        // found, so the Found property reflects the last Find call.
                        auto& s = set(o);
                        s.first();
                        // Found means only that the set is not empty: FindFirst on a set with
                        // records always gives true.
                        return s.found = !s.isEmpty();
                    }),
          Method<2>("FindLast",
                    [](void* o) {
                        // Same as FindFirst but from the last record; an empty set gives false.
                        auto& s = set(o);
                        s.last();
                        return s.found = !s.isEmpty();
                    }),
          Method<2>("FindNext", [](void* o) {
              // Found is true when moveBy reports a nonzero result for one step forward; the
              // result is also kept for the Found property.
              auto& s = set(o);
              return s.found = s.moveBy(1) != 0;
          }),
          Method<2>("FindPrior", [](void* o) {
              // The backward counterpart of FindNext, moving one step back.
              auto& s = set(o);
              return s.found = s.moveBy(-1) != 0;
          }),
          Method<0>("First", [](void* o) { set(o).first(); }),
          Method<0, 6>("FreeBookmark", [](void* o, int32_t b) {
              (void)set(o);
              // Deletes the bookmark object the handle names; a handle of 0 deletes nothing.
              delete bookmark(b);
          }),
          Method<6>("GetBookmark", [](void* o) { return set(o).getBookmark().handle(); }),
          // No master-detail links exist here: the lists stay as they are.
          Method<0, 6>("GetDetailDatasets", [](void* o, int32_t list) {
              (void)set(o);
              (void)Instance<ListObject>(OptionalObject(list));
          }),
          Method<0, 6, 6>("GetDetailLinkFields", [](void* o, int32_t a, int32_t b) {
              (void)set(o);
              (void)Instance<ListObject>(OptionalObject(a));
              (void)Instance<ListObject>(OptionalObject(b));
          }),
          Method<0, 6>("GotoBookmark", [](void* o, int32_t b) {
              // A handle of 0 leaves the cursor where it is instead of raising.
              BookmarkObject* mark = bookmark(b);
              if (mark)
                  set(o).gotoBookmark(*mark);
          }),
          Method<0>("Insert", [](void* o) { set(o).insert(); }),
          Method<2>("IsEmpty", [](void* o) { return set(o).isEmpty(); }),
          Method<2, 6>("IsLinkedTo", [](void* o, int32_t s) {
              // A data source handle of 0 is passed on as a null pointer.
              return set(o).isLinkedTo(s ? &Instance<DataSourceObject>(OptionalObject(s)) : nullptr);
          }),
          Method<2>("IsSequenced", [](void* o) { return (void)set(o), true; }),
          Method<0>("Last", [](void* o) { set(o).last(); }),
          Method<5, 5>("MoveBy", [](void* o, int32_t n) { return set(o).moveBy(n); }),
          Method<0>("Next", [](void* o) { set(o).next(); }),
          Method<0>("Open", [](void* o) { set(o).open(); }),
          Method<0>("Post", [](void* o) { set(o).post(); }),
          Method<0>("Prior", [](void* o) { set(o).prior(); }),
          Method<0>("Refresh", [](void* o) { set(o).refresh(); }),
          Method<5>("Resync", [](void* o) { return set(o).dataEvent(), 0; }),
          Method<0>("UpdateCursorPos", [](void* o) { (void)set(o); }),
          Method<0>("UpdateRecord", [](void* o) {
              // Only checks the state: outside edit or insert mode it raises; inside them there is
              // nothing more to do.
              auto& s = set(o);
              if (s.state() != dsEdit && s.state() != dsInsert)
                  throw EDatabaseError("Dataset not in edit or insert mode");
          }),
          // 0 unmodified, 1 modified, 2 inserted.
          Method<5>("UpdateStatus", [](void* o) {
              // Insert state wins over modification: a new record with changes still reports 2.
              auto& s = set(o);
              return s.state() == dsInsert ? 2 : s.modified() ? 1 : 0;
          }),
          Prop<1>("FilterOptions", [](void* o) { return set(o).filterOptions; },
                  [](void* o, int32_t v) { set(o).filterOptions = uint8_t(v); }),
          Prop<6>("DatasetField", [](void* o) { return (void)set(o), uint32_t(0); },
                  [](void* o, int32_t v) {
                      (void)set(o);
                      // Only 0 is accepted; any nonzero handle raises, so the property always
                      // reads 0.
                      if (v)
                          throw EDatabaseError("Nested data sets are not supported");
                  }),
          Prop<5>("BlockReadSize", [](void* o) { return set(o).blockReadSize; },
                  [](void* o, int32_t v) { set(o).blockReadSize = v; }),
          Prop<2>("ObjectView", [](void* o) { return set(o).objectView; },
                  [](void* o, int32_t v) { set(o).objectView = v != 0; }),
          Prop<2>("SparseArrays", [](void* o) { return set(o).sparseArrays; },
                  [](void* o, int32_t v) { set(o).sparseArrays = v != 0; }),
          Prop<11>("Bookmark", [](void* o) { return set(o).bookmarkText(); },
                   [](void* o, const std::string& v) { set(o).setBookmarkText(v); }),
          Prop<12, 11>("FieldValues", [](void* o, const std::string& names) { return set(o).fieldValues(names); },
                       [](void* o, const std::string& names, Value& v) { set(o).setFieldValues(names, v.deref()); }),
          Prop<11>("Filter", [](void* o) { return set(o).filter; },
                   [](void* o, const std::string& v) {
                       // A non-empty filter text is refused while filtering is on; clearing the
                       // text is always allowed.
                       auto& s = set(o);
                       if (s.filtered && !v.empty())
                           NotAvailable("Filter");
                       // Stored as given; the text is never evaluated, since filtering by an
                       // expression is refused.
                       s.filter = v;
                   }),
          // Filtering by an expression is not built: switching it on with a filter text is refused.
          Prop<2>("Filtered", [](void* o) { return set(o).filtered; },
                  [](void* o, int32_t v) {
                      // Together with the Filter setter this keeps filtered on and a non-empty
                      // filter text from both being set through these properties.
                      auto& s = set(o);
                      if (v && !s.filter.empty())
                          NotAvailable("Filtered");
                      // Any nonzero value counts as on.
                      s.filtered = v != 0;
                  }),
          Prop<2>("Active", [](void* o) { return set(o).active(); },
                  [](void* o, int32_t v) { v ? set(o).open() : set(o).close(); }),
          Prop<2>("AutoCalcFields", [](void* o) { return set(o).autoCalcFields; },
                  [](void* o, int32_t v) { set(o).autoCalcFields = v != 0; }),
          ReadOnly<6>("AggFields", [](void* o) { return (void)set(o), uint32_t(0); }),
          ReadOnly<2>("Bof", [](void* o) { return set(o).bof(); }),
          ReadOnly<2>("CanModify", [](void* o) { return set(o).canModify(); }),
          ReadOnly<6>("DataSource", [](void* o) { return (void)set(o), uint32_t(0); }),
          ReadOnly<2>("DefaultFields", [](void* o) { return (void)set(o), true; }),
          ReadOnly<2>("Eof", [](void* o) { return set(o).eof(); }),
          ReadOnly<5>("FieldCount", [](void* o) { return int32_t(set(o).fieldList().size()); }),
          ReadOnly<6>("Fields", [](void* o) { return set(o).fields().handle(); }),
          ReadOnly<2>("Found", [](void* o) { return set(o).found; }),
          ReadOnly<2>("Modified", [](void* o) { return set(o).modified(); }),
          ReadOnly<6>("RecordCount", [](void* o) { return uint32_t(set(o).recordCount()); }),
          ReadOnly<6>("RecNo", [](void* o) { return uint32_t(set(o).recNo()); }),
          ReadOnly<3>("RecordSize", [](void* o) { return uint16_t(set(o).fieldList().size() * sizeof(Value)); }),
          ReadOnly<1>("State", [](void* o) { return set(o).state(); })}},
        {"TDataSource",
         "TComponent",
         &DataSourceClass(),
         {fieldCtor(),
          Method<0>("Edit", [](void* o) {
              // Puts the attached set into edit mode only when AutoEdit is on, a set is attached
              // and that set is browsing; in any other case the call does nothing and raises
              // nothing.
              auto& s = source(o);
              if (s.autoEdit && s.dataSet() && s.dataSet()->state() == dsBrowse)
                  s.dataSet()->edit();
          }),
          Method<2, 6>("IsLinkedTo", [](void* o, int32_t s) {
              // True only when a set is attached, the handle is nonzero and it names that same
              // object; identity is compared, not contents.
              DataSetObject* target = source(o).dataSet();
              return target && s && target == &Instance<DataSetObject>(OptionalObject(s));
          }),
          ReadOnly<5>("State", [](void* o) {
              // Reports 0 when no set is attached, otherwise the attached set's state.
              DataSetObject* target = source(o).dataSet();
              return target ? int32_t(target->state()) : 0;
          })}},
        {"TField",
         "TComponent",
         &FieldClass(),
         {fieldCtor(),
          Method<0, 6>("Assign", [](void* o, int32_t from) { field(o).setValue(fieldArg(from).value()); }),
          Method<0, 12>("AssignValue", [](void* o, Value& v) { field(o).setValue(v.deref()); }),
          Method<0>("Clear", [](void* o) { field(o).setValue(Value::makeNull()); }),
          Method<0>("FocusControl", [](void* o) { (void)field(o); }),
          Method<0>("RefreshLookupList", [](void* o) { (void)field(o); }),
          Method<0, 5>("SetFieldType", [](void* o, int32_t t) {
              // A field attached to a data set keeps its type; only free-standing fields may
              // change it.
              auto& f = field(o);
              if (f.dataSet)
                  throw EDatabaseError("Cannot change the type of a field of a data set");
              // Kept as uint8_t, so a type number above 255 keeps only its low byte.
              f.dataType = uint8_t(t);
          }),
          Prop<2>("AsBoolean", [](void* o) { return toBoolean(field(o).value()); },
                  [](void* o, int32_t v) { field(o).setValue(Value::fromBool(v != 0)); }),
          Prop<9>("AsCurrency", [](void* o) {
              // A null value reads as currency 0 instead of raising in the conversion.
              const Value v = field(o).value();
              return v.isNull() ? Value::fromCurrencyScaled(0) : Value::fromCurrencyScaled(toCurrencyScaled(v));
          },
                  [](void* o, Value& v) { field(o).setValue(Value::fromCurrencyScaled(toCurrencyScaled(v.deref()))); }),
          Prop<9>("AsDateTime", [](void* o) {
              // A null value reads as date 0.0.
              const Value v = field(o).value();
              return Value::fromDate(v.isNull() ? 0.0 : toReal(v));
          },
                  [](void* o, Value& v) { field(o).setValue(Value::fromDate(toReal(v.deref()))); }),
          Prop<7>("AsFloat", [](void* o) {
              // A null value reads as 0.0.
              const Value v = field(o).value();
              return v.isNull() ? 0.0 : toReal(v);
          },
                  [](void* o, double v) { field(o).setValue(Value::fromDouble(v)); }),
          Prop<6>("AsInteger", [](void* o) {
              // A null value reads as 0; the int32 result is returned as uint32_t with the same
              // bits, so -1 comes back as 0xFFFFFFFF.
              const Value v = field(o).value();
              return uint32_t(v.isNull() ? 0 : toInt32(v));
          },
                  [](void* o, int32_t v) { field(o).setValue(Value::fromInt(v)); }),
          Prop<11>("AsString", [](void* o) { return displayText(field(o).value()); },
                   [](void* o, const std::string& v) { field(o).setValue(Value::fromBytes(v)); }),
          Prop<12>("AsVariant", [](void* o) { return field(o).value(); }, [](void* o, Value& v) { field(o).setValue(v.deref()); }),
          Prop<12>("NewValue", [](void* o) { return field(o).value(); }, [](void* o, Value& v) { field(o).setValue(v.deref()); }),
          Prop<12>("Value", [](void* o) { return field(o).value(); }, [](void* o, Value& v) { field(o).setValue(v.deref()); }),
          Prop<11>("Text", [](void* o) { return displayText(field(o).value()); },
                   [](void* o, const std::string& v) { field(o).setValue(Value::fromBytes(v)); }),
          Prop<11>("EditMask", [](void* o) { return field(o).editMask; },
                   [](void* o, const std::string& v) { field(o).editMask = v; }),
          Prop<2>("Calculated", [](void* o) { return field(o).calculated; },
                  [](void* o, int32_t v) { field(o).calculated = v != 0; }),
          Prop<6>("Dataset", [](void* o) { return handleOf(field(o).dataSet); },
                  [](void* o, int32_t v) {
                      // Writing is accepted only when it names the set the field already has (or 0
                      // for a free-standing field), so a field can never be moved between sets
                      // this way.
                      auto& f = field(o);
                      DataSetObject* target = v ? &Instance<DataSetObject>(OptionalObject(v)) : nullptr;
                      if (target != f.dataSet)
                          throw EDatabaseError("Cannot move a field to another data set");
                  }),
          Prop<2>("Lookup", [](void* o) { return field(o).lookup; }, [](void* o, int32_t v) { field(o).lookup = v != 0; }),
          Prop<6>("ParentField", [](void* o) { return (void)field(o), uint32_t(0); },
                  [](void* o, int32_t v) {
                      (void)field(o);
                      // Only 0 is accepted, matching the getter that always returns 0.
                      if (v)
                          throw EDatabaseError("Object fields are not supported");
                  }),
          Prop<5>("Size", [](void* o) { return field(o).size; }, [](void* o, int32_t v) {
              // The size may change only while the field has no set or its set is closed.
              auto& f = field(o);
              if (f.dataSet && f.dataSet->active())
                  throw EDatabaseError("Cannot perform this operation on an open dataset");
              f.size = v;
          }),
          ReadOnly<12>("OldValue", [](void* o) { return field(o).oldValue(); }),
          ReadOnly<12>("CurValue", [](void* o) { return field(o).oldValue(); }),
          ReadOnly<11>("DisplayName", [](void* o) { return field(o).fieldName; }),
          ReadOnly<11>("DisplayText", [](void* o) { return displayText(field(o).value()); }),
          ReadOnly<11>("FullName", [](void* o) { return field(o).fieldName; }),
          ReadOnly<2>("CanModify", [](void* o) { return field(o).canModify(); }),
          ReadOnly<5>("DataSize", [](void* o) { return (void)field(o), int32_t(sizeof(Value)); }),
          ReadOnly<1>("DataType", [](void* o) { return field(o).dataType; }),
          ReadOnly<5>("FieldNo", [](void* o) { return field(o).fieldNo; }),
          ReadOnly<2>("IsIndexField", [](void* o) { return (void)field(o), false; }),
          ReadOnly<2>("IsNull", [](void* o) { return field(o).value().isNull(); }),
          ReadOnly<6>("LookupList", [](void* o) { return (void)field(o), uint32_t(0); }),
          ReadOnly<5>("Offset", [](void* o) { return (void)field(o), 0; })}},
        {"TParam",
         "TCollectionItem",
         &ParamClass(),
         {Ctor<6, 5>("Create",
                     [](void* c, uint8_t, int32_t owner, int32_t paramType) {
                         // An owner handle of 0 makes a parameter outside any collection.
                         ParamsObject* target = owner ? &Instance<ParamsObject>(OptionalObject(owner)) : nullptr;
                         auto* made = &Instance<ParamObject>(CreateNativeObject(c));
                         // The parameter type is set before the parameter joins its collection.
                         made->paramType = paramType;
                         // Joining the collection may raise; the made parameter is then deleted
                         // before rethrowing so no object is left without a handle.
                         try {
                             made->setCollection(target);
                         } catch (...) {
                             delete made;
                             throw;
                         }
                         return made->handle();
                     }),
          Method<0, 6>("Assign",
                       [](void* o, int32_t from) {
                           // Copies the fields directly rather than through set, so name, data
                           // type, parameter type, value and bound flag all match the source
                           // exactly; the collection is not copied.
                           auto& p = param(o);
                           auto& source = Instance<ParamObject>(OptionalObject(from));
                           p.name = source.name;
                           p.dataType = source.dataType;
                           p.paramType = source.paramType;
                           p.value = source.value;
                           p.bound = source.bound;
                       }),
          Method<0, 6>("AssignField",
                       [](void* o, int32_t f) {
                           // Takes the field's name, value and data type, so the parameter mirrors
                           // the field.
                           auto& from = fieldArg(f);
                           auto& p = param(o);
                           p.name = from.fieldName;
                           p.set(from.value(), from.dataType);
                       }),
          Method<0, 6, 12>("AssignFieldValue",
                           [](void* o, int32_t f, Value& v) { param(o).set(v.deref(), fieldArg(f).dataType); }),
          Method<0, 11, 5>("LoadFromFile",
                           [](void* o, const std::string& path, int32_t type) {
                               // errno is reset before opening and before reading, so each error
                               // reports the cause of its own step.
                               QFile file(FileNameOf(path));
                               QByteArray bytes;
                               errno = 0;
                               if (!file.open(QIODevice::ReadOnly))
                                   throw EFileError(FileFailureText(msg::CannotOpenFile, path, errno));
                               errno = 0;
                               // When the read fails without setting errno, EIO is used so the
                               // message still has a system cause.
                               if (!ReadWholeFile(file, FileValue::String, bytes))
                                   throw EFileError(WithSystemCause(msg::StreamReadError, errno ? errno : EIO));
                               // The whole file becomes a byte-string value with the data type the
                               // script passed.
                               param(o).set(Value::fromBytes(bytes.toStdString()), type);
                           }),
          Method<0>("Clear", [](void* o) { param(o).set(Value::makeNull(), param(o).dataType); }),
          // The value's bytes go into a memory stream the script gives.
          Method<0, 6>("GetData",
                       [](void* o, int32_t stream) {
                           // Writes at the stream's current position and leaves the position after
                           // the written bytes; a null value writes nothing.
                           auto& target = Instance<StreamObject>(OptionalObject(stream));
                           const Value v = param(o).value;
                           const std::string bytes = v.isNull() ? std::string() : toStringBytes(v);
                           target.write(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
                       }),
          Method<5>("GetDataSize", [](void* o) {
              // The byte length GetData would write: 0 for null, else the size of the value's
              // string bytes.
              const Value v = param(o).value;
              return int32_t(v.isNull() ? 0 : toStringBytes(v).size());
          }),
          Method<0, 6, 5>("LoadFromStream",
                          [](void* o, int32_t stream, int32_t type) {
                              // Reads from the current position to the end: size minus the
                              // position seek(0, 1) reports. A 10-byte stream at position 4 gives
                              // 6 bytes.
                              auto& from = Instance<StreamObject>(OptionalObject(stream));
                              const int64_t size = from.size() - from.seek(0, 1);
                              // The byte count is checked by CheckListSize before the buffer is
                              // allocated.
                              CheckListSize(size, 1);
                              // A negative count is clamped to 0, which gives an empty buffer.
                              std::vector<uint8_t> bytes(size_t(std::max<int64_t>(size, 0)));
                              from.read(bytes);
                              // Stores the bytes with the data type the script passed.
                              param(o).set(Value::fromBytes(std::string(bytes.begin(), bytes.end())), type);
                          }),
          Method<0, 6, 5>("SetBlobData",
                          [](void* o, int32_t stream, int32_t count) {
                              // count is the number of bytes asked for; the buffer is shrunk to
                              // what read returned, so a stream with only 3 bytes left gives 3
                              // bytes when 10 were asked for.
                              auto& from = Instance<StreamObject>(OptionalObject(stream));
                              CheckListSize(count, 1);
                              std::vector<uint8_t> bytes(static_cast<size_t>(count));
                              bytes.resize(size_t(from.read(bytes)));
                              // The data type always becomes ftBlob, whatever it was before.
                              param(o).set(Value::fromBytes(std::string(bytes.begin(), bytes.end())), ftBlob);
                          }),
          Method<0, 6>("SetData",
                       [](void* o, int32_t stream) {
                           // Same reading as LoadFromStream, but the parameter keeps its current
                           // data type.
                           auto& from = Instance<StreamObject>(OptionalObject(stream));
                           const int64_t size = from.size() - from.seek(0, 1);
                           CheckListSize(size, 1);
                           std::vector<uint8_t> bytes(size_t(std::max<int64_t>(size, 0)));
                           from.read(bytes);
                           param(o).set(Value::fromBytes(std::string(bytes.begin(), bytes.end())), param(o).dataType);
                       }),
          Prop<9>("AsBCD", [](void* o) { return Value::fromCurrencyScaled(param(o).value.isNull() ? 0 : toCurrencyScaled(param(o).value)); },
                  [](void* o, Value& v) { param(o).set(Value::fromCurrencyScaled(toCurrencyScaled(v.deref())), ftBCD); }),
          Prop<11>("AsBlob", [](void* o) { return displayText(param(o).value); },
                   [](void* o, const std::string& v) { param(o).set(Value::fromBytes(v), ftBlob); }),
          Prop<11>("AsMemo", [](void* o) { return displayText(param(o).value); },
                   [](void* o, const std::string& v) { param(o).set(Value::fromBytes(v), ftMemo); }),
          Prop<11>("AsString", [](void* o) { return displayText(param(o).value); },
                   [](void* o, const std::string& v) { param(o).set(Value::fromBytes(v), ftString); }),
          Prop<11>("NativeStr", [](void* o) { return displayText(param(o).value); },
                   [](void* o, const std::string& v) { param(o).set(Value::fromBytes(v), param(o).dataType); }),
          Prop<11>("Text", [](void* o) { return displayText(param(o).value); },
                   [](void* o, const std::string& v) { param(o).set(Value::fromBytes(v), param(o).dataType); }),
          Prop<2>("AsBoolean", [](void* o) { return !param(o).value.isNull() && toBoolean(param(o).value); },
                  [](void* o, int32_t v) { param(o).set(Value::fromBool(v != 0), ftBoolean); }),
          Prop<9>("AsCurrency", [](void* o) { return Value::fromCurrencyScaled(param(o).value.isNull() ? 0 : toCurrencyScaled(param(o).value)); },
                  [](void* o, Value& v) { param(o).set(Value::fromCurrencyScaled(toCurrencyScaled(v.deref())), ftCurrency); }),
          Prop<9>("AsDate", [](void* o) { return Value::fromDate(param(o).value.isNull() ? 0.0 : toReal(param(o).value)); },
                  [](void* o, Value& v) { param(o).set(Value::fromDate(toReal(v.deref())), ftDate); }),
          Prop<9>("AsDateTime", [](void* o) { return Value::fromDate(param(o).value.isNull() ? 0.0 : toReal(param(o).value)); },
                  [](void* o, Value& v) { param(o).set(Value::fromDate(toReal(v.deref())), ftDateTime); }),
          Prop<7>("AsFloat", [](void* o) { return param(o).value.isNull() ? 0.0 : toReal(param(o).value); },
                  [](void* o, double v) { param(o).set(Value::fromDouble(v), ftFloat); }),
          Prop<6>("AsInteger", [](void* o) { return uint32_t(param(o).value.isNull() ? 0 : toInt32(param(o).value)); },
                  [](void* o, int32_t v) { param(o).set(Value::fromInt(v), ftInteger); }),
          Prop<6>("AsSmallInt", [](void* o) { return uint32_t(param(o).value.isNull() ? 0 : toInt32(param(o).value)); },
                  [](void* o, int32_t v) { param(o).set(Value::fromInt(int16_t(v)), ftSmallint); }),
          Prop<9>("AsTime", [](void* o) { return Value::fromDate(param(o).value.isNull() ? 0.0 : toReal(param(o).value)); },
                  [](void* o, Value& v) { param(o).set(Value::fromDate(toReal(v.deref())), ftTime); }),
          Prop<6>("AsWord", [](void* o) { return uint32_t(param(o).value.isNull() ? 0 : toInt32(param(o).value)); },
                  [](void* o, int32_t v) { param(o).set(Value::fromInt(uint16_t(v)), ftWord); }),
          Prop<2>("Bound", [](void* o) { return param(o).bound; }, [](void* o, int32_t v) { param(o).bound = v != 0; }),
          ReadOnly<2>("IsNull", [](void* o) { return param(o).value.isNull() || param(o).value.isEmpty(); })}},
        {"TFields",
         "TObject",
         &FieldsClass(),
         {Ctor<6>("Create",
                  [](void* c, uint8_t, int32_t owner) {
                      // A nonzero owner is only checked for being a data set; it is not stored, so
                      // the new list has no data set and stays changeable.
                      if (owner)
                          (void)Instance<DataSetObject>(OptionalObject(owner));
                      return AsNative(CreateNativeObject(c))->handle();
                  }),
          Method<0, 6>("Add", [](void* o, int32_t f) {
              // Only a free-standing list may take a free-standing field. There is no duplicate
              // check, so adding the same field twice lists it twice.
              auto& list = fields(o);
              auto& added = fieldArg(f);
              if (list.dataSet || added.dataSet)
                  throw EDatabaseError("Cannot change the fields of a data set");
              list.list.push_back(&added);
          }),
          Method<0, 13>("CheckFieldName", [](void* o, const QString& name) {
              // A name of only spaces counts as missing.
              if (name.trimmed().isEmpty())
                  throw EDatabaseError("Field name missing");
              // A name already in the list raises, with the name encoded for the message.
              if (fields(o).find(name))
                  throw EDatabaseError("Duplicate field name '" + narrow(name) + "'");
          }),
          Method<0, 13>("CheckFieldNames", [](void* o, const QString& names) {
              // Each name is looked up only for byName's check; the results are dropped, and the
              // parts are not trimmed.
              for (const QString& name : names.split(';', Qt::SkipEmptyParts))
                  (void)fields(o).byName(name);
          }),
          Method<6, 13>("FindField", [](void* o, const QString& name) { return handleOf(fields(o).find(name)); }),
          Method<6, 13>("FieldByName", [](void* o, const QString& name) { return fields(o).byName(name).handle(); }),
          Method<0, 6>("GetFieldNames", [](void* o, int32_t list) {
              // Clears the list first, then adds each field's name in list order.
              auto& target = Instance<StringsObject>(OptionalObject(list));
              target.clear();
              for (FieldObject* f : fields(o).list)
                  target.add(f->fieldName);
          }),
          Method<0>("Clear", [](void* o) {
              // Refused for a list that belongs to a data set.
              auto& list = fields(o);
              if (list.dataSet)
                  throw EDatabaseError("Cannot change the fields of a data set");
              // Only removes the pointers; the field objects themselves are not freed here.
              list.list.clear();
          }),
          Method<6, 5>("FieldByNumber", [](void* o, int32_t n) {
              // Returns the first field whose field number matches, or 0 when none does; the list
              // is scanned in order.
              for (FieldObject* f : fields(o).list)
                  if (f->fieldNo == n)
                      return f->handle();
              return uint32_t(0);
          }),
          Method<5, 6>("IndexOf", [](void* o, int32_t f) {
              // Compares handles, not names; -1 means the field is not in the list.
              const auto& list = fields(o).list;
              for (size_t i = 0; i < list.size(); ++i)
                  if (int32_t(list[i]->handle()) == f)
                      return int32_t(i);
              return -1;
          }),
          Method<0, 6>("Remove", [](void* o, int32_t f) {
              // Refused for a list that belongs to a data set.
              auto& list = fields(o);
              if (list.dataSet)
                  throw EDatabaseError("Cannot change the fields of a data set");
              auto& items = list.list;
              // Erases every occurrence of the field, so a field added twice goes entirely.
              items.erase(std::remove(items.begin(), items.end(), &fieldArg(f)), items.end());
          }),
          Prop<6, 5>("Fields", [](void* o, int32_t i) { return fields(o).at(i)->handle(); },
                     [](void* o, int32_t i, int32_t f) {
                         (void)fields(o).at(i);
                         // Copies the given field's value into the field at index i; the list
                         // entry itself is not replaced.
                         fields(o).at(i)->setValue(fieldArg(f).value());
                     }),
          ReadOnly<5>("Count", [](void* o) { return int32_t(fields(o).list.size()); }),
          ReadOnly<6>("Dataset", [](void* o) { return handleOf(fields(o).dataSet); })}},
        {"TParams",
         "TCollection",
         &ParamsClass(),
         {Ctor<>("Create", [](void* c, uint8_t) { return AsNative(CreateNativeObject(c))->handle(); }),
          Method<0, 6>("AssignValues",
                       [](void* o, int32_t from) {
                           // Values are matched by name, not position: each parameter of the
                           // source is looked up here by its name. Items that are not parameters,
                           // and names with no match here, are skipped.
                           for (CollectionItemObject* item : Instance<ParamsObject>(OptionalObject(from)).items) {
                               auto* p = dynamic_cast<ParamObject*>(item);
                               // Names are stored as GBK bytes and decoded to a Qt string for the
                               // lookup.
                               if (ParamObject* target = p ? params(o).find(Gbk::decode(QByteArray::fromStdString(p->name))) : nullptr)
                                   target->set(p->value, p->dataType);
                           }
                       }),
          Method<0, 6>("AddParam", [](void* o, int32_t p) { param(OptionalObject(p)).setCollection(&params(o)); }),
          Method<0, 6>("RemoveParam", [](void* o, int32_t p) {
              // Detaches the parameter only when it belongs to this collection; a parameter of
              // another collection is left alone.
              auto& item = param(OptionalObject(p));
              if (item.collection == &params(o))
                  item.setCollection(nullptr);
          }),
          Method<6, 5, 11, 5>("CreateParam", [](void* o, int32_t type, const std::string& name, int32_t paramType) {
              // The data type, name and parameter type go to the collection, which makes the new
              // parameter and returns it.
              return params(o).create(type, name, paramType).handle();
          }),
          Method<0, 6, 13>("GetParamList", [](void* o, int32_t list, const QString& names) {
              // Appends handles without clearing the list; names are split on ';' and trimmed, so
              // "A; B" finds A and B.
              auto& target = Instance<ListObject>(OptionalObject(list));
              for (const QString& name : names.split(';', Qt::SkipEmptyParts))
                  target.add(params(o).byName(name.trimmed()).handle());
          }),
          Method<13, 13, 2>("ParseSQL", [](void* o, const QString& sql, int32_t create) {
              // The create flag is any nonzero value.
              return params(o).parseSQL(sql, create != 0);
          }),
          Method<6, 13>("FindParam", [](void* o, const QString& name) { return handleOf(params(o).find(name)); }),
          Method<6, 11>("ParamByName", [](void* o, const std::string& name) {
              // The name arrives as GBK bytes and is decoded before the lookup.
              return params(o).byName(Gbk::decode(QByteArray::fromStdString(name))).handle();
          }),
          Method<2, 6>("IsEqual", [](void* o, int32_t other) {
              // Equal means the same count and, position by position, the same name, data type,
              // parameter type and value; order counts.
              auto& a = params(o);
              auto& b = Instance<ParamsObject>(OptionalObject(other));
              if (a.items.size() != b.items.size())
                  return false;
              // Items are cast straight to parameters, as the collection is expected to hold only
              // parameters.
              for (size_t i = 0; i < a.items.size(); ++i) {
                  auto* x = static_cast<ParamObject*>(a.items[i]);
                  auto* y = static_cast<ParamObject*>(b.items[i]);
                  // Two nulls are equal; a null and a non-null differ; values are compared only
                  // when both are non-null.
                  if (x->name != y->name || x->dataType != y->dataType || x->paramType != y->paramType ||
                      x->value.isNull() != y->value.isNull() ||
                      (!x->value.isNull() && compareValues(x->value, y->value) != 0))
                      return false;
              }
              return true;
          }),
          Prop<12, 11>("ParamValues",
                       [](void* o, const std::string& names) {
                           // Names are decoded, split on ';' and trimmed, and each is looked up by
                           // byName.
                           std::vector<Value> values;
                           for (const QString& name : Gbk::decode(QByteArray::fromStdString(names)).split(';', Qt::SkipEmptyParts))
                               values.push_back(params(o).byName(name.trimmed()).value);
                           // A single name gives its value directly, not a one-element array.
                           if (values.size() == 1)
                               return values.front();
                           // Several names give a variant array with one element per name, in the
                           // order of the names.
                           Value out = Value::makeArray(varVariant, {ArrayBound{0, int32_t(values.size())}});
                           ArrayData* data = out.detachArray();
                           for (size_t i = 0; i < values.size(); ++i)
                               data->items[i] = values[i];
                           return out;
                       },
                       [](void* o, const std::string& names, Value& v) {
                           // The names are decoded and split the same way as in the getter.
                           const QStringList list = Gbk::decode(QByteArray::fromStdString(names)).split(';', Qt::SkipEmptyParts);
                           const Value& value = v.deref();
                           for (qsizetype i = 0; i < list.size(); ++i) {
                               ParamObject& p = params(o).byName(list[i].trimmed());
                               // A single name takes the whole value, array or not.
                               if (list.size() == 1) {
                                   p.set(value, p.dataType);
                               } else {
                                   // With several names the value must be an array with at least
                                   // as many items; the check runs per name, so "A;B;C" with a
                                   // two-item array sets A and B before raising at C.
                                   if (!value.isArray() || value.arrayData()->items.size() <= size_t(i))
                                       throw EVariantError(msg::ArrayBounds);
                                   // Item i goes to name i, and each parameter keeps its own data
                                   // type.
                                   p.set(value.arrayData()->items[size_t(i)], p.dataType);
                               }
                           }
                       }),
          Prop<6, 5>("Items", [](void* o, int32_t i) { return params(o).item(i)->handle(); },
                     [](void* o, int32_t i, int32_t from) {
                         // Copies the value and data type of the given parameter into the item at
                         // index i; the item itself stays in place.
                         auto& target = static_cast<ParamObject&>(*params(o).item(i));
                         auto& source = param(OptionalObject(from));
                         target.set(source.value, source.dataType);
                     })}},
        {"TLookupList",
         "TObject",
         &LookupListClass(),
         {Ctor<>("Create", [](void* c, uint8_t) { return AsNative(CreateNativeObject(c))->handle(); }),
          Method<0, 12, 12>("Add", [](void* o, Value& key, Value& value) {
              // The size check runs before the list grows, counting two values per entry.
              auto& list = lookupList(o);
              CheckListSize(int64_t(list.entries.size()) + 1, sizeof(Value) * 2);
              // Both key and value are stored dereferenced; a key added twice leaves two entries.
              list.entries.emplace_back(asValue(key), asValue(value));
          }),
          Method<0>("Clear", [](void* o) { lookupList(o).entries.clear(); }),
          Method<12, 12>("ValueOfKey", [](void* o, Value& key) { return lookupList(o).valueOfKey(key); })}},
        {"TObjectField",
         "TField",
         &ObjectFieldClass(),
         {fieldCtor(),
          // Object fields have no child fields here.
          Prop<12, 5>("FieldValues", [](void* o, int32_t i) -> Value {
              (void)field(o);
              // Object fields have no child fields, so every index raises with the index in the
              // text: index 3 gives "List index out of bounds (3)".
              throw EListError(std::string("List index out of bounds (") + std::to_string(i) + ")");
          },
                      [](void* o, int32_t i, Value&) {
                          (void)field(o);
                          // The setter raises in the same way for every index.
                          throw EListError(std::string("List index out of bounds (") + std::to_string(i) + ")");
                      }),
          ReadOnly<5>("FieldCount", [](void* o) { return (void)field(o), 0; }),
          ReadOnly<6>("Fields", [](void* o) { return (void)field(o), uint32_t(0); }),
          ReadOnly<2>("UnNamed", [](void* o) { return field(o).fieldName.empty(); })}},
        {"TDatasetField",
         "TObjectField",
         &DataSetFieldClass(),
         {fieldCtor(), ReadOnly<6>("NestedDataset", [](void* o) { return (void)field(o), uint32_t(0); })}},
    };
}

// The data-aware controls add only the shared constructor; every other member comes from the
// parent class each entry names.
std::vector<Class> DataControlBindings()
{
    return {
        {"TDBEdit", "TCustomMaskEdit", &DBEditClass(), {fieldCtor()}},
        {"TDBText", "TCustomLabel", &DBTextClass(), {fieldCtor()}},
        {"TDBCheckBox", "TCustomCheckBox", &DBCheckBoxClass(), {fieldCtor()}},
        {"TDBComboBox", "TCustomComboBox", &DBComboBoxClass(), {fieldCtor()}},
        {"TDBListBox", "TCustomListBox", &DBListBoxClass(), {fieldCtor()}},
        {"TDBRadioGroup", "TCustomRadioGroup", &DBRadioGroupClass(), {fieldCtor()}},
        {"TDBMemo", "TCustomMemo", &DBMemoClass(), {fieldCtor()}},
        {"TDBImage", "TWinControl", &DBImageClass(), {fieldCtor()}},
        {"TDBNavigator", "TWinControl", &DBNavigatorClass(), {fieldCtor()}},
        {"TDBLookupListBox", "TWinControl", &DBLookupListBoxClass(), {fieldCtor()}},
        {"TDBLookupComboBox", "TWinControl", &DBLookupComboBoxClass(), {fieldCtor()}},
    };
}

// The data-aware rich edit is a separate table from the other data-aware controls; it too adds
// only the shared constructor.
std::vector<Class> DataRichEditBindings()
{
    return {{"TDBRichEdit", "TCustomRichEdit", &DBRichEditClass(), {fieldCtor()}}};
}

} // namespace expr::bind
