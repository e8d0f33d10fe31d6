/*
 * Exposes data sets, fields, parameters, data sources and data-aware controls as native classes
 * with published properties, and implements an in-memory record set backed by SQLite files through
 * Qt SQL. On open, a data set loads every row into m_rows through the virtual openRows and keeps a
 * cursor with BOF/EOF flags. Edits are staged in a buffer, which post writes out through writeRow
 * before it updates the cached row; remove goes through eraseRow in the same way. Fields read and
 * write through their owning set by a one-based fieldNo, and every change fans out through
 * dataEvent to data sources, which notify their links. The query subclass opens a file in the host
 * data folder either as a named table, which is editable and keyed by rowid, or as a read-only
 * parameterized SQL text.
 */
#include "expr/classes/DataClasses.h"

#include "expr/value/AnsiText.h"
#include "expr/value/DateTime.h"
#include "expr/value/EngineErrors.h"
#include "expr/value/VariantOps.h"
#include "platform/AppDir.h"
#include "platform/Gbk.h"
#include "platform/SqlConnections.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <algorithm>
#include <utility>

namespace expr {

namespace {

// Empty means the DB folder next to the executable; SetHostDataFolder replaces it and
// HostDataFolder reads it.
QString g_dataFolder;

// Factory stored in each NativeClass descriptor: it allocates a T bound to the given class and
// hands the raw pointer to the caller.
template <class T> NativeObject* make(const NativeClass& klass)
{
    return new T(klass);
}

// Engine strings are GBK bytes. Every name comparison in this file first decodes them to Unicode
// through wide.
QString wide(const std::string& bytes)
{
    return Gbk::decode(QByteArray::fromStdString(bytes));
}

// Reverse of wide: Unicode text from Qt becomes GBK bytes again, for names and error texts that go
// back to the engine.
std::string narrow(const QString& text)
{
    return Gbk::encode(text).toStdString();
}

// Each data set error in this file is raised here as EDatabaseError carrying the given byte text.
[[noreturn]] void fail(const std::string& text)
{
    throw EDatabaseError(text);
}

// Splits a semicolon list and trims each part. Blank parts are dropped, so "ID; Name;;" gives
// {"ID", "Name"}.
std::vector<std::string> splitNames(const std::string& names)
{
    std::vector<std::string> out;
    std::string current;
    // The extra ";" flushes the last name, which has no separator after it.
    for (char c : names + ";") {
        if (c == ';') {
            std::string t = current;
            TrimBlanks(t);
            if (!t.empty())
                out.push_back(t);
            current.clear();
        } else {
            current += c;
        }
    }
    return out;
}

// Returns count key values. A lone non-array value serves a single field. Otherwise the value must
// be an array with at least count items, and its first count items are returned; for example, 2
// fields and a 3-item array use the first two.
std::vector<Value> elementsOf(const Value& value, size_t count)
{
    const Value& v = value.deref();
    if (count <= 1 && !v.isArray())
        return {v};
    if (!v.isArray() || v.arrayData()->items.size() < count)
        throw EVariantError(msg::ArrayBounds);
    return std::vector<Value>(v.arrayData()->items.begin(), v.arrayData()->items.begin() + long(count));
}

Value arrayOf(const std::vector<Value>& values)
{
    // Builds a variant array and copies the values into it in order; detachArray gives writable
    // storage for them.
    Value out = Value::makeArray(varVariant, {ArrayBound{0, int32_t(values.size())}});
    ArrayData* data = out.detachArray();
    for (size_t i = 0; i < values.size(); ++i)
        data->items[i] = values[i];
    return out;
}

// Values to and from the database driver: texts are GBK here and Unicode in the file, dates ISO texts.
QVariant toDriver(const Value& value, uint8_t type)
{
    const Value& v = value.deref();
    // Null and unassigned values both go as a null QVariant, so the column receives SQL NULL.
    if (v.isNull() || v.isEmpty())
        return QVariant();
    switch (type) {
    case ftDate:
    case ftTime:
    case ftDateTime: {
        // Dates are engine serials turned into local time. A date field writes yyyy-MM-dd, a time
        // field writes HH:mm:ss.zzz, and a datetime field writes both, separated by a space.
        const QDateTime when = LocalDateTimeOf(toReal(v));
        if (type == ftDate)
            return when.date().toString(Qt::ISODate);
        if (type == ftTime)
            return when.time().toString(QStringLiteral("HH:mm:ss.zzz"));
        return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    }
    case ftInteger:
    case ftSmallint:
    case ftWord:
    case ftLargeint:
    case ftBoolean:
        // Integer kinds and booleans are all bound as 64-bit integers; a boolean passes through
        // toInt64.
        return QVariant(qlonglong(toInt64(v)));
    case ftFloat:
    case ftCurrency:
    case ftBCD:
        return QVariant(toReal(v));
    case ftBlob:
        // Blob bytes are passed raw, with no GBK decoding.
        return QVariant(QByteArray::fromStdString(toStringBytes(v)));
    default:
        // Every other type is bound as Unicode text; a value that is not a string is first turned
        // into its string bytes.
        if (v.isString())
            return QVariant(wide(v.bytes()));
        return QVariant(wide(toStringBytes(v)));
    }
}

Value fromDriver(const QVariant& data, uint8_t type)
{
    // A SQL NULL, or no value at all, becomes the engine's Null.
    if (data.isNull() || !data.isValid())
        return Value::makeNull();
    switch (type) {
    case ftDate:
    case ftTime:
    case ftDateTime: {
        const QString text = data.toString();
        // The parsers run from most to least specific: ISO with milliseconds, then the exact form
        // toDriver writes, then a bare date at midnight.
        QDateTime when = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!when.isValid())
            when = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        if (!when.isValid())
            when = QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0));
        // A time-only text such as "12:30:00.000" fails every date parse above and is placed on
        // 1899-12-30.
        if (type == ftTime && !when.isValid())
            when = QDateTime(QDate(1899, 12, 30), QTime::fromString(text, QStringLiteral("HH:mm:ss.zzz")));
        // Text that no parser accepts is kept as a string instead of raising an error.
        if (!when.isValid())
            return Value::fromBytes(narrow(text));
        return Value::fromDate(SerialOf(when));
    }
    case ftInteger:
    case ftSmallint:
    case ftWord:
    case ftLargeint: {
        const qlonglong n = data.toLongLong();
        // Values that fit in 32 bits become Int; for example, 3000000000 becomes Int64.
        if (n >= INT32_MIN && n <= INT32_MAX)
            return Value::fromInt(int32_t(n));
        return Value::fromInt64(n);
    }
    case ftBoolean:
        return Value::fromBool(data.toLongLong() != 0);
    case ftFloat:
    case ftCurrency:
    case ftBCD:
        return Value::fromDouble(data.toDouble());
    case ftBlob:
        return Value::fromBytes(data.toByteArray().toStdString());
    default:
        // Columns without a recognised field type are converted by the driver's own type, and
        // integers go through the integer branch above.
        if (data.typeId() == QMetaType::QByteArray)
            return Value::fromBytes(data.toByteArray().toStdString());
        if (data.typeId() == QMetaType::LongLong || data.typeId() == QMetaType::Int)
            return fromDriver(data, ftInteger);
        if (data.typeId() == QMetaType::Double)
            return Value::fromDouble(data.toDouble());
        return Value::fromBytes(narrow(data.toString()));
    }
}

// Maps the metatype of a result column from an SQL text to a field type; any other metatype is
// treated as a string.
uint8_t typeOfMeta(QMetaType::Type type)
{
    switch (type) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return ftInteger;
    case QMetaType::Double:
        return ftFloat;
    case QMetaType::QByteArray:
        return ftBlob;
    case QMetaType::Bool:
        return ftBoolean;
    case QMetaType::QDate:
        return ftDate;
    case QMetaType::QDateTime:
        return ftDateTime;
    default:
        return ftString;
    }
}

// Quotes an SQL identifier and doubles any inner double quote, so a"b becomes "a""b".
QString quoted(const QString& name)
{
    QString q = name;
    q.replace('"', QStringLiteral("\"\""));
    return '"' + q + '"';
}

NativeObject* makeDataControl(const NativeClass& klass);

} // namespace

// Reads an SQLite declared column type by keyword, and the order of the checks decides the result:
// DATETIME and TIMESTAMP are tested before DATE and TIME, BOOL before INT, and a type such as
// BIGINT gives ftInteger. An empty or unmatched type falls back to ftString.
FieldType FieldTypeOfDeclared(const QString& declared)
{
    const QString t = declared.trimmed().toUpper();
    if (t.isEmpty())
        return ftString;
    if (t.contains(QLatin1String("BOOL")))
        return ftBoolean;
    if (t.startsWith(QLatin1String("DATETIME")) || t.startsWith(QLatin1String("TIMESTAMP")))
        return ftDateTime;
    if (t.startsWith(QLatin1String("DATE")))
        return ftDate;
    if (t.startsWith(QLatin1String("TIME")))
        return ftTime;
    if (t.contains(QLatin1String("INT")))
        return ftInteger;
    if (t.contains(QLatin1String("MONEY")) || t.contains(QLatin1String("CURRENCY")))
        return ftCurrency;
    if (t.contains(QLatin1String("MEMO")))
        return ftMemo;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return ftString;
    if (t.contains(QLatin1String("BLOB")))
        return ftBlob;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")) ||
        t.contains(QLatin1String("NUMERIC")) || t.contains(QLatin1String("DECIMAL")))
        return ftFloat;
    return ftString;
}

QString HostDataFolder()
{
    // With no folder set, the data folder is "DB/" under the executable folder; a set folder gets
    // a trailing slash added if needed.
    if (g_dataFolder.isEmpty())
        return AppDir::ofExecutable() + QStringLiteral("DB/");
    return AppDir::withTrailingSlash(g_dataFolder);
}

void SetHostDataFolder(const QString& folder)
{
    g_dataFolder = folder;
}

const NativeClass& DataSetClass()
{
    // Each class function builds its descriptor once, as a function-local static on the first
    // call, and always returns that same object. Its entries are the name, parent class, factory
    // and published properties.
    static const NativeClass klass{"TDataset", &ComponentClass(), &make<DataSetObject>, {}};
    return klass;
}

const NativeClass& DataSourceClass()
{
    static const NativeClass klass{
        "TDataSource",
        &ComponentClass(),
        &make<DataSourceObject>,
        {{"DataSet", PublishedKind::Class,
          [](const NativeObject& o) { return ObjectValue(static_cast<const DataSourceObject&>(o).dataSet()); },
          [](NativeObject& o, const Value& v) {
              // A zero handle clears the link; any other handle is resolved and must name a data
              // set.
              static_cast<DataSourceObject&>(o).setDataSet(
                  v.intValue() ? &Instance<DataSetObject>(OptionalObject(v.intValue())) : nullptr);
          }},
         {"AutoEdit", PublishedKind::Integer,
          [](const NativeObject& o) { return Value::fromBool(static_cast<const DataSourceObject&>(o).autoEdit); },
          [](NativeObject& o, const Value& v) { static_cast<DataSourceObject&>(o).autoEdit = v.intValue() != 0; }}}};
    return klass;
}

const NativeClass& FieldClass()
{
    static const NativeClass klass{
        "TField",
        &ComponentClass(),
        &make<FieldObject>,
        {{"FieldName", PublishedKind::String,
          [](const NativeObject& o) { return Value::fromBytes(static_cast<const FieldObject&>(o).fieldName); },
          [](NativeObject& o, const Value& v) {
              auto& field = static_cast<FieldObject&>(o);
              // A field that belongs to a data set keeps its name, since the set's lookups and
              // column matching go by that name.
              if (field.dataSet)
                  fail("Cannot change the name of a field of a data set");
              field.fieldName = toStringBytes(v);
          }}}};
    return klass;
}

const NativeClass& FieldsClass()
{
    static const NativeClass klass{"TFields", &RootNativeClass(), &make<FieldsObject>, {}};
    return klass;
}

const NativeClass& ParamClass()
{
    static const NativeClass klass{
        "TParam",
        &CollectionItemClass(),
        &make<ParamObject>,
        {{"Name", PublishedKind::String,
          [](const NativeObject& o) { return Value::fromBytes(static_cast<const ParamObject&>(o).name); },
          [](NativeObject& o, const Value& v) { static_cast<ParamObject&>(o).name = toStringBytes(v); }},
         {"Value", PublishedKind::Variant,
          [](const NativeObject& o) { return static_cast<const ParamObject&>(o).value; },
          [](NativeObject& o, const Value& v) { static_cast<ParamObject&>(o).set(v.deref(), ftUnknown); }},
         {"DataType", PublishedKind::Integer,
          [](const NativeObject& o) { return Value::fromInt(static_cast<const ParamObject&>(o).dataType); },
          [](NativeObject& o, const Value& v) { static_cast<ParamObject&>(o).dataType = v.intValue(); }},
         {"ParamType", PublishedKind::Integer,
          [](const NativeObject& o) { return Value::fromInt(static_cast<const ParamObject&>(o).paramType); },
          [](NativeObject& o, const Value& v) { static_cast<ParamObject&>(o).paramType = v.intValue(); }}}};
    return klass;
}

const NativeClass& ParamsClass()
{
    static const NativeClass klass{"TParams", &CollectionClass(), &make<ParamsObject>, {}};
    return klass;
}

const NativeClass& LookupListClass()
{
    static const NativeClass klass{"TLookupList", &RootNativeClass(), &make<LookupListObject>, {}};
    return klass;
}

const NativeClass& ObjectFieldClass()
{
    static const NativeClass klass{"TObjectField", &FieldClass(), &make<FieldObject>, {}};
    return klass;
}

const NativeClass& DataSetFieldClass()
{
    static const NativeClass klass{"TDatasetField", &ObjectFieldClass(), &make<FieldObject>, {}};
    return klass;
}

const NativeClass& TavrinQueryClass()
{
    static const NativeClass klass{
        "TTavrinQuery",
        &DataSetClass(),
        &make<TavrinQueryObject>,
        {{"DatabaseName", PublishedKind::String,
          [](const NativeObject& o) { return Value::fromBytes(static_cast<const TavrinQueryObject&>(o).databaseName); },
          [](NativeObject& o, const Value& v) {
              auto& q = static_cast<TavrinQueryObject&>(o);
              // A query's file and table can only change while it is closed, because its cached
              // rows came from them.
              if (q.active())
                  fail("Cannot perform this operation on an open dataset");
              q.databaseName = toStringBytes(v);
          }},
         {"TableName", PublishedKind::String,
          [](const NativeObject& o) { return Value::fromBytes(static_cast<const TavrinQueryObject&>(o).tableName); },
          [](NativeObject& o, const Value& v) {
              auto& q = static_cast<TavrinQueryObject&>(o);
              if (q.active())
                  fail("Cannot perform this operation on an open dataset");
              q.tableName = toStringBytes(v);
          }},
         {"SQL", PublishedKind::Class,
          [](const NativeObject& o) { return ObjectValue(&const_cast<TavrinQueryObject&>(static_cast<const TavrinQueryObject&>(o)).sql()); },
          [](NativeObject& o, const Value& v) {
              // The SQL setter copies lines from another strings object. A handle that does not
              // resolve to one is silently ignored.
              if (auto* from = dynamic_cast<StringsObject*>(OptionalObject(v.intValue())))
                  static_cast<TavrinQueryObject&>(o).sql().assign(*from);
          }},
         {"Params", PublishedKind::Class,
          [](const NativeObject& o) {
              // Params always returns the query's own list, and its setter does nothing, so script
              // cannot replace the list.
              return ObjectValue(&const_cast<TavrinQueryObject&>(static_cast<const TavrinQueryObject&>(o)).params());
          },
          [](NativeObject&, const Value&) {}},
         {"Active", PublishedKind::Integer,
          [](const NativeObject& o) { return Value::fromBool(static_cast<const TavrinQueryObject&>(o).active()); },
          [](NativeObject& o, const Value& v) {
              auto& q = static_cast<TavrinQueryObject&>(o);
              // A true value opens and a false one closes; each call does nothing when the query
              // is already in that state.
              v.intValue() ? q.open() : q.close();
          }}}};
    return klass;
}

namespace {

PublishedProp dataSourceProp()
{
    // DataSource wires the control's DataLink to a source object; a zero handle disconnects it.
    return {"DataSource", PublishedKind::Class,
            [](const NativeObject& o) { return ObjectValue(static_cast<const DataControlObject&>(o).link.source()); },
            [](NativeObject& o, const Value& v) {
                static_cast<DataControlObject&>(o).link.setSource(
                    v.intValue() ? &Instance<DataSourceObject>(OptionalObject(v.intValue())) : nullptr);
            }};
}

PublishedProp dataFieldProp()
{
    return {"DataField", PublishedKind::String,
            [](const NativeObject& o) { return Value::fromBytes(static_cast<const DataControlObject&>(o).dataField); },
            [](NativeObject& o, const Value& v) { static_cast<DataControlObject&>(o).dataField = toStringBytes(v); }};
}

// Every TDB class uses this factory, which also creates the control's peer straight away.
NativeObject* makeDataControl(const NativeClass& klass)
{
    auto* made = new DataControlObject(klass);
    made->makePeer();
    return made;
}

} // namespace

// Defines one descriptor function for each data-aware control, with the given parent class and the
// DataSource and DataField properties.
#define TAVRIN_DB_CONTROL(fn, name, parent)                                                                            \
    const NativeClass& fn()                                                                                            \
    {                                                                                                                  \
        static const NativeClass klass{name, &parent(), &makeDataControl, {dataSourceProp(), dataFieldProp()}};        \
        return klass;                                                                                                  \
    }
TAVRIN_DB_CONTROL(DBEditClass, "TDBEdit", CustomMaskEditClass)
TAVRIN_DB_CONTROL(DBTextClass, "TDBText", CustomLabelClass)
TAVRIN_DB_CONTROL(DBCheckBoxClass, "TDBCheckBox", CustomCheckBoxClass)
TAVRIN_DB_CONTROL(DBComboBoxClass, "TDBComboBox", CustomComboBoxClass)
TAVRIN_DB_CONTROL(DBListBoxClass, "TDBListBox", CustomListBoxClass)
TAVRIN_DB_CONTROL(DBRadioGroupClass, "TDBRadioGroup", CustomRadioGroupClass)
TAVRIN_DB_CONTROL(DBMemoClass, "TDBMemo", CustomMemoClass)
TAVRIN_DB_CONTROL(DBImageClass, "TDBImage", WinControlClass)
TAVRIN_DB_CONTROL(DBNavigatorClass, "TDBNavigator", WinControlClass)
TAVRIN_DB_CONTROL(DBLookupListBoxClass, "TDBLookupListBox", WinControlClass)
TAVRIN_DB_CONTROL(DBLookupComboBoxClass, "TDBLookupComboBox", WinControlClass)
TAVRIN_DB_CONTROL(DBRichEditClass, "TDBRichEdit", CustomRichEditClass)
#undef TAVRIN_DB_CONTROL

DataControlObject::~DataControlObject() = default;

FieldObject::FieldObject(const NativeClass& klass) : ComponentObject(klass) {}

FieldObject::~FieldObject()
{
    // Unregisters the field from its set's list so the set never holds a dangling pointer. The
    // fieldNo values of the other fields are left unchanged.
    if (dataSet) {
        auto& list = dataSet->fields().list;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

// Converts a value to this field's data type; null or unassigned gives Null. For example, "70000"
// on an ftSmallint field becomes Int 70000, while ftLargeint always gives Int64. Unknown types
// pass the value through unchanged.
Value FieldObject::coerce(const Value& value) const
{
    const Value& v = value.deref();
    if (v.isNull() || v.isEmpty())
        return Value::makeNull();
    switch (dataType) {
    case ftInteger:
    case ftSmallint:
    case ftWord: {
        const int64_t n = toInt64(v);
        return n >= INT32_MIN && n <= INT32_MAX ? Value::fromInt(int32_t(n)) : Value::fromInt64(n);
    }
    case ftLargeint:
        return Value::fromInt64(toInt64(v));
    case ftBoolean:
        return Value::fromBool(toBoolean(v));
    case ftFloat:
    case ftBCD:
        return Value::fromDouble(toReal(v));
    case ftCurrency:
        return Value::fromCurrencyScaled(toCurrencyScaled(v));
    case ftDate:
    case ftTime:
    case ftDateTime:
        return Value::fromDate(toReal(v));
    case ftString:
    case ftMemo:
    case ftBlob:
        return Value::fromBytes(toStringBytes(v));
    default:
        return v;
    }
}

Value FieldObject::value() const
{
    // A field attached to a data set reads the row under its cursor, or the edit buffer; a
    // detached field reads its own stored value.
    return dataSet ? dataSet->fieldValue(*this) : ownValue;
}

void FieldObject::setValue(const Value& v)
{
    if (dataSet)
        dataSet->setFieldValue(*this, v);
    else
        ownValue = coerce(v);
}

Value FieldObject::oldValue() const
{
    return dataSet ? dataSet->oldFieldValue(*this) : ownValue;
}

bool FieldObject::canModify() const
{
    // Calculated and lookup fields are never writable. An attached field also needs its data set
    // to allow changes.
    return !calculated && !lookup && (!dataSet || dataSet->canModify());
}

FieldsObject::FieldsObject(const NativeClass& klass) : NativeObject(klass) {}

FieldsObject::~FieldsObject()
{
    // Detaches every field first, so a field destroyed later does not erase itself from this list
    // after it is gone.
    for (FieldObject* field : list)
        field->dataSet = nullptr;
}

void FieldsObject::checkFreeable() const
{
    // A field list that belongs to a data set cannot be freed on its own.
    if (dataSet)
        throw EMathParserError(msg::InvalidObjectReference);
}

FieldObject* FieldsObject::find(const QString& name) const
{
    for (FieldObject* field : list)
        if (wide(field->fieldName).compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return field;
    return nullptr;
}

FieldObject& FieldsObject::byName(const QString& name) const
{
    if (FieldObject* field = find(name))
        return *field;
    fail("Field '" + narrow(name) + "' not found");
}

FieldObject* FieldsObject::at(int32_t index) const
{
    // Indexes are zero-based. Out-of-range access raises EListError, and the message includes the
    // index.
    if (index < 0 || index >= int32_t(list.size()))
        throw EListError(std::string("List index out of bounds (") + std::to_string(index) + ")");
    return list[size_t(index)];
}

DataLink::~DataLink()
{
    // Leaving the source also runs dataChanged one last time.
    setSource(nullptr);
}

// Moves this link from the old source's m_links to the new one. Setting the same source again does
// nothing; any real change, including to null, ends with dataChanged.
void DataLink::setSource(DataSourceObject* source)
{
    if (source == m_source)
        return;
    if (m_source) {
        auto& links = m_source->m_links;
        links.erase(std::remove(links.begin(), links.end(), this), links.end());
    }
    m_source = source;
    if (source)
        source->m_links.push_back(this);
    dataChanged();
}

DataSetObject* DataLink::dataSet() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

DataSourceObject::DataSourceObject(const NativeClass& klass) : ComponentObject(klass) {}

DataSourceObject::~DataSourceObject()
{
    // Detaches from the data set first so no more notifications arrive. Then each link loses its
    // source and hears sourceGone; the copy guards the loop against handlers that change m_links.
    setDataSet(nullptr);
    for (DataLink* link : std::vector<DataLink*>(m_links)) {
        link->m_source = nullptr;
        link->sourceGone();
    }
}

// Keeps the data set's m_sources list in step with this pointer, then tells every link to refresh.
void DataSourceObject::setDataSet(DataSetObject* set)
{
    if (set == m_dataSet)
        return;
    if (m_dataSet)
        m_dataSet->removeSource(this);
    m_dataSet = set;
    if (set)
        set->addSource(this);
    notify();
}

void DataSourceObject::notify()
{
    // Iterates over a copy because a dataChanged handler may attach or detach links.
    for (DataLink* link : std::vector<DataLink*>(m_links))
        link->dataChanged();
}

DataSetObject::DataSetObject(const NativeClass& klass)
    : ComponentObject(klass), m_fields(static_cast<FieldsObject*>(FieldsClass().factory(FieldsClass())))
{
    // The set owns its Fields object; marking it with dataSet makes checkFreeable refuse to free
    // it from script.
    m_fields->dataSet = this;
}

BookmarkObject::~BookmarkObject()
{
    // A bookmark whose set is still alive removes itself from that set's list.
    if (dataSet)
        std::erase(dataSet->m_bookmarks, this);
}

DataSetObject::~DataSetObject()
{
    // std::exchange empties the list before the deletes, and the cleared dataSet stops each
    // bookmark destructor from touching the set. The set deletes every bookmark still listed.
    for (BookmarkObject* mark : std::exchange(m_bookmarks, {})) {
        mark->dataSet = nullptr;
        delete mark;
    }
    // setDataSet removes the source from m_sources, hence the copy.
    for (DataSourceObject* source : std::vector<DataSourceObject*>(m_sources))
        source->setDataSet(nullptr);
    // The fields are owned components; they go with the set, after it has let them go.
    for (FieldObject* field : m_fields->list)
        field->dataSet = nullptr;
    m_fields->list.clear();
}

// Fields can be added only while the set is closed, and names must be unique ignoring case.
// fieldNo is one-based, so the third field added reads values[2]; InsertComponent makes the set
// own the new field.
FieldObject& DataSetObject::addField(const std::string& name, uint8_t type, int32_t size)
{
    if (active())
        fail("Cannot perform this operation on an open dataset");
    if (findField(wide(name)))
        fail("Duplicate field name '" + name + "'");
    auto* field = static_cast<FieldObject*>(FieldClass().factory(FieldClass()));
    field->fieldName = name;
    field->dataType = type;
    field->size = size;
    field->dataSet = this;
    field->kept = true;
    field->fieldNo = int32_t(m_fields->list.size()) + 1;
    m_fields->list.push_back(field);
    InsertComponent(field);
    return *field;
}

void DataSetObject::checkActive() const
{
    if (!active())
        fail("Cannot perform this operation on a closed dataset");
}

// A linear search by serial, which names a row apart from its position; a row that is missing
// gives -1.
int DataSetObject::rowIndexOf(uint64_t serial) const
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].serial == serial)
            return int(i);
    return -1;
}

void DataSetObject::open()
{
    if (active())
        return;
    // The set becomes active only after openRows returns; if openRows throws, the set stays
    // inactive.
    m_rows.clear();
    openRows();
    m_state = dsBrowse;
    // The cursor starts on the first row, or at -1 when there are no rows. BOF is always set, and
    // EOF only when the set is empty.
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    dataEvent();
}

void DataSetObject::close()
{
    if (!active())
        return;
    // State and cache are cleared before closeRows releases the backend.
    m_state = dsInactive;
    m_rows.clear();
    m_buffer.clear();
    m_current = -1;
    m_bof = m_eof = true;
    closeRows();
    dataEvent();
}

// Any navigation first posts a pending edit or insert, through checkBrowseMode.
void DataSetObject::checkBrowse()
{
    checkActive();
    checkBrowseMode();
}

void DataSetObject::first()
{
    checkBrowse();
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    dataEvent();
}

void DataSetObject::last()
{
    checkBrowse();
    // On an empty set the cursor becomes -1 and both flags are set.
    m_current = int(m_rows.size()) - 1;
    m_eof = true;
    m_bof = m_rows.empty();
    dataEvent();
}

// Clamps the move to the row range and returns how far it actually moved. For example, with 5 rows
// and the cursor at 3, moveBy(4) stops at 4, sets EOF and returns 1. EOF is set only on a forward
// overrun and BOF only on a backward one.
int32_t DataSetObject::moveBy(int32_t distance)
{
    checkBrowse();
    if (m_rows.empty()) {
        m_bof = m_eof = true;
        return 0;
    }
    const int from = m_current;
    const int64_t target = int64_t(m_current) + distance;
    m_bof = m_eof = false;
    if (target >= int64_t(m_rows.size())) {
        m_current = int(m_rows.size()) - 1;
        m_eof = distance > 0;
    } else if (target < 0) {
        m_current = 0;
        m_bof = distance < 0;
    } else {
        m_current = int(target);
    }
    // moveBy(0) on a non-empty set fires no event but still clears both flags.
    if (m_current != from || distance != 0)
        dataEvent();
    return m_current - from;
}

void DataSetObject::next()
{
    moveBy(1);
}

void DataSetObject::prior()
{
    moveBy(-1);
}

void DataSetObject::edit()
{
    checkActive();
    // Calling edit again while editing or inserting does nothing. On an empty set, edit starts an
    // insert instead.
    if (m_state == dsEdit || m_state == dsInsert)
        return;
    if (!canModify())
        fail("Cannot modify a read-only dataset");
    if (m_rows.empty()) {
        insert();
        return;
    }
    // The buffer begins as a copy of the current row, so the stored row is unchanged until post
    // succeeds.
    m_buffer = m_rows[size_t(m_current)].values;
    m_state = dsEdit;
    m_modified = false;
    dataEvent();
}

void DataSetObject::insert()
{
    checkBrowse();
    if (!canModify())
        fail("Cannot modify a read-only dataset");
    m_buffer = newRow().values;
    // The new row will go before the current row, or at 0 when there is no current row.
    m_insertAt = m_current < 0 ? 0 : m_current;
    m_state = dsInsert;
    m_modified = false;
    dataEvent();
}

void DataSetObject::append()
{
    checkBrowse();
    if (!canModify())
        fail("Cannot modify a read-only dataset");
    m_buffer = newRow().values;
    // Append always places the row after the last one.
    m_insertAt = int(m_rows.size());
    m_state = dsInsert;
    m_modified = false;
    dataEvent();
}

void DataSetObject::post()
{
    checkActive();
    if (m_state != dsEdit && m_state != dsInsert)
        fail("Dataset not in edit or insert mode");
    // The write is done on a copy, and the cache is replaced only if writeRow returns without
    // throwing.
    if (m_state == dsEdit) {
        Row row = m_rows[size_t(m_current)];
        row.values = m_buffer;
        writeRow(row, false); // a refused write leaves the set in edit mode
        m_rows[size_t(m_current)] = std::move(row);
    } else {
        Row row = newRow();
        row.values = m_buffer;
        writeRow(row, true);
        // The position is clamped into [0, size] before inserting. For example, with 3 rows and
        // the cursor at 1, the new row takes index 1, the old row 1 moves to 2, and the cursor
        // follows the new row.
        m_insertAt = std::clamp(m_insertAt, 0, int(m_rows.size()));
        m_rows.insert(m_rows.begin() + m_insertAt, std::move(row));
        m_current = m_insertAt;
    }
    m_state = dsBrowse;
    m_buffer.clear();
    m_modified = false;
    m_bof = m_eof = false;
    dataEvent();
}

void DataSetObject::cancel()
{
    // Discards the buffer and keeps the cursor where it was; a cancelled insert leaves no row
    // behind.
    if (m_state != dsEdit && m_state != dsInsert)
        return;
    m_state = dsBrowse;
    m_buffer.clear();
    m_modified = false;
    dataEvent();
}

void DataSetObject::remove()
{
    checkActive();
    // Deleting during an insert only discards the pending row.
    if (m_state == dsInsert) {
        cancel();
        return;
    }
    if (m_rows.empty())
        fail("Cannot perform this operation on an empty dataset");
    if (!canModify())
        fail("Cannot modify a read-only dataset");
    // The backend delete runs first, so a failure leaves the cache intact. Any unposted edit is
    // then dropped, not posted.
    eraseRow(m_rows[size_t(m_current)]);
    m_rows.erase(m_rows.begin() + m_current);
    m_state = dsBrowse;
    m_buffer.clear();
    // The cursor keeps its index, which now lands on the next row; after the last row is removed
    // it falls back one. Three rows with the cursor at 2 leave the cursor at 1, and an empty set
    // leaves -1.
    if (m_current >= int(m_rows.size()))
        m_current = int(m_rows.size()) - 1;
    m_eof = m_rows.empty();
    m_bof = m_rows.empty();
    dataEvent();
}

void DataSetObject::checkBrowseMode()
{
    checkActive();
    // A failing post throws from here, and the set stays in edit or insert mode.
    if (m_state == dsEdit || m_state == dsInsert)
        post();
}

void DataSetObject::clearFields()
{
    if (m_state != dsEdit && m_state != dsInsert)
        fail("Dataset not in edit or insert mode");
    // Every buffered value becomes Null, and the record counts as modified.
    for (Value& v : m_buffer)
        v = Value::makeNull();
    m_modified = true;
    dataEvent();
}

void DataSetObject::refresh()
{
    checkBrowse();
    const uint64_t at = m_current >= 0 ? m_rows[size_t(m_current)].serial : 0;
    // The row key lives in the backend, so after the reload the cursor returns to the row with the
    // same key. When there is no key or no match, the cursor goes to the first row.
    const int64_t key = m_current >= 0 ? m_rows[size_t(m_current)].key : 0;
    (void)at;
    m_rows.clear();
    openRows();
    m_current = m_rows.empty() ? -1 : 0;
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (key && m_rows[i].key == key)
            m_current = int(i);
    m_bof = m_current <= 0;
    m_eof = m_rows.empty();
    dataEvent();
}

// Enters edit mode if needed, then assigns values by field position. Unassigned values keep the
// buffer's current content, and values beyond the last field are ignored.
void DataSetObject::setFields(const std::vector<Value>& values)
{
    checkActive();
    if (m_state != dsEdit && m_state != dsInsert)
        edit();
    const auto& list = fieldList();
    for (size_t i = 0; i < values.size() && i < list.size(); ++i)
        if (!values[i].deref().isEmpty())
            setFieldValue(*list[i], values[i]);
}

void DataSetObject::appendRecord(const std::vector<Value>& values)
{
    // Each record helper runs the full cycle, so a failing assignment or post leaves the set in
    // insert mode.
    append();
    setFields(values);
    post();
}

void DataSetObject::insertRecord(const std::vector<Value>& values)
{
    insert();
    setFields(values);
    post();
}

Value DataSetObject::fieldValue(const FieldObject& field) const
{
    // While editing or inserting, fields read the buffer; otherwise they read the current row. An
    // index that is out of range gives Null.
    const size_t i = size_t(field.fieldNo - 1);
    if (m_state == dsEdit || m_state == dsInsert)
        return i < m_buffer.size() ? m_buffer[i] : Value::makeNull();
    if (m_current < 0 || m_current >= int(m_rows.size()))
        return Value::makeNull();
    const auto& values = m_rows[size_t(m_current)].values;
    return i < values.size() ? values[i] : Value::makeNull();
}

void DataSetObject::setFieldValue(const FieldObject& field, const Value& value)
{
    if (m_state != dsEdit && m_state != dsInsert)
        fail("Dataset not in edit or insert mode");
    // Each assignment checks the mode and the field, coerces the value to the field's type and
    // fires dataEvent.
    if (!field.canModify())
        fail("Field '" + field.fieldName + "' cannot be modified");
    const size_t i = size_t(field.fieldNo - 1);
    // A field whose fieldNo lies past the row width is reported as not found.
    if (i >= m_buffer.size())
        fail("Field '" + field.fieldName + "' not found");
    m_buffer[i] = field.coerce(value);
    m_modified = true;
    dataEvent();
}

Value DataSetObject::oldFieldValue(const FieldObject& field) const
{
    const size_t i = size_t(field.fieldNo - 1);
    // During an insert there is no old value. During an edit the stored row still holds the value
    // from before the edit.
    if (m_state == dsInsert || m_current < 0 || m_current >= int(m_rows.size()))
        return Value::makeNull();
    const auto& values = m_rows[size_t(m_current)].values;
    return i < values.size() ? values[i] : Value::makeNull();
}

// Resolves every name through fieldByName, which throws for an unknown name. A list with no names
// at all fails with an empty name in the message.
std::vector<FieldObject*> DataSetObject::fieldsOf(const std::string& names) const
{
    std::vector<FieldObject*> out;
    for (const std::string& name : splitNames(names))
        out.push_back(&fieldByName(wide(name)));
    if (out.empty())
        fail("Field '' not found");
    return out;
}

Value DataSetObject::fieldValues(const std::string& names) const
{
    const auto list = fieldsOf(names);
    // A single name gives a plain value; several names give an array in the listed order.
    if (list.size() == 1)
        return fieldValue(*list.front());
    std::vector<Value> values;
    for (FieldObject* field : list)
        values.push_back(fieldValue(*field));
    return arrayOf(values);
}

void DataSetObject::setFieldValues(const std::string& names, const Value& value)
{
    // Names and values are validated before edit mode starts, so a bad name or a short array
    // leaves the state unchanged.
    const auto list = fieldsOf(names);
    const auto values = elementsOf(value, list.size());
    if (m_state != dsEdit && m_state != dsInsert)
        edit();
    for (size_t i = 0; i < list.size(); ++i)
        setFieldValue(*list[i], values[i]);
}

bool DataSetObject::rowMatches(const Row& row, const std::vector<FieldObject*>& keys, const std::vector<Value>& values,
                               int32_t options) const
{
    // Option bit 1 makes text comparison ignore case, and bit 2 allows a partial match on a
    // leading part of the text.
    const bool caseless = options & 1;
    const bool partial = options & 2;
    for (size_t k = 0; k < keys.size(); ++k) {
        const size_t i = size_t(keys[k]->fieldNo - 1);
        const Value& have = i < row.values.size() ? row.values[i] : Value::makeNull();
        const Value& want = values[k].deref();
        // A stored null matches only a wanted null or unassigned value, and a wanted null matches
        // nothing else.
        if (have.isNull() || want.isNull() || want.isEmpty()) {
            if (!(have.isNull() && (want.isNull() || want.isEmpty())))
                return false;
            continue;
        }
        if (have.isString() || want.isString()) {
            std::string a = toStringBytes(have);
            const std::string b = toStringBytes(want);
            // For a partial match the stored text is cut to the length of the wanted text: stored
            // "Smithson" against wanted "Smith" compares "Smith" with "Smith".
            if (partial && a.size() > b.size())
                a.resize(b.size());
            if (ansi::compare(a, b, caseless) != 0)
                return false;
        } else if (compareValues(have, want) != 0) {
            return false;
        }
    }
    return true;
}

// Any pending edit is posted first. The search always starts at the top, not at the cursor. On
// failure the cursor stays put, found is false and no event fires.
bool DataSetObject::locate(const std::string& keyFields, const Value& keyValues, int32_t options)
{
    checkBrowse();
    const auto keys = fieldsOf(keyFields);
    const auto values = elementsOf(keyValues, keys.size());
    found = false;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (rowMatches(m_rows[i], keys, values, options)) {
            m_current = int(i);
            m_bof = m_eof = false;
            found = true;
            dataEvent();
            return true;
        }
    }
    return false;
}

Value DataSetObject::lookup(const std::string& keyFields, const Value& keyValues, const std::string& resultFields) const
{
    checkActive();
    const auto keys = fieldsOf(keyFields);
    const auto values = elementsOf(keyValues, keys.size());
    const auto results = fieldsOf(resultFields);
    for (const Row& row : m_rows) {
        // Lookup never moves the cursor. It matches exactly and with case, and returns Null when
        // no row matches.
        if (!rowMatches(row, keys, values, 0))
            continue;
        std::vector<Value> out;
        for (FieldObject* field : results) {
            const size_t i = size_t(field->fieldNo - 1);
            out.push_back(i < row.values.size() ? row.values[i] : Value::makeNull());
        }
        return out.size() == 1 ? out.front() : arrayOf(out);
    }
    return Value::makeNull();
}

BookmarkObject& DataSetObject::getBookmark() const
{
    // The set owns each bookmark it hands out; this const method still registers it in
    // m_bookmarks. There is no row reference while the set is inactive, has no current row, or is
    // inserting.
    auto* mark = new BookmarkObject(RootNativeClass());
    mark->dataSet = this;
    mark->row = active() && m_current >= 0 && m_state != dsInsert ? m_rows[size_t(m_current)].serial : 0;
    m_bookmarks.push_back(mark);
    return *mark;
}

void DataSetObject::gotoBookmark(const BookmarkObject& bookmark)
{
    checkBrowse();
    // A bookmark from another set, or one whose row is gone, fails with "Record not found".
    const int i = bookmark.dataSet == this ? rowIndexOf(bookmark.row) : -1;
    if (i < 0)
        fail("Record not found");
    m_current = i;
    m_bof = m_eof = false;
    dataEvent();
}

bool DataSetObject::bookmarkValid(const BookmarkObject* bookmark) const
{
    return bookmark && bookmark->dataSet == this && active() && rowIndexOf(bookmark->row) >= 0;
}

// Compares the current positions of the two rows. A null or stale bookmark counts as -1 and so
// sorts before any live row: a at index 3 against a missing b gives 1.
int32_t DataSetObject::compareBookmarks(const BookmarkObject* a, const BookmarkObject* b) const
{
    const int ia = a ? rowIndexOf(a->row) : -1;
    const int ib = b ? rowIndexOf(b->row) : -1;
    return ia < ib ? -1 : ia > ib ? 1 : 0;
}

std::string DataSetObject::bookmarkText() const
{
    if (!active() || m_current < 0 || m_state == dsInsert)
        return std::string();
    // The text is the row serial in decimal, and setBookmarkText reads it back.
    return std::to_string(m_rows[size_t(m_current)].serial);
}

void DataSetObject::setBookmarkText(const std::string& text)
{
    checkBrowse();
    uint64_t serial = 0;
    // Text that std::stoull rejects is reported with the same "Record not found" as a missing row.
    try {
        serial = std::stoull(text);
    } catch (...) {
        fail("Record not found");
    }
    const int i = rowIndexOf(serial);
    if (i < 0)
        fail("Record not found");
    m_current = i;
    m_bof = m_eof = false;
    dataEvent();
}

void DataSetObject::addSource(DataSourceObject* source)
{
    // Registering the same source twice adds it only once.
    if (std::find(m_sources.begin(), m_sources.end(), source) == m_sources.end())
        m_sources.push_back(source);
}

void DataSetObject::removeSource(DataSourceObject* source)
{
    m_sources.erase(std::remove(m_sources.begin(), m_sources.end(), source), m_sources.end());
}

bool DataSetObject::isLinkedTo(const DataSourceObject* source) const
{
    return std::find(m_sources.begin(), m_sources.end(), source) != m_sources.end();
}

void DataSetObject::dataEvent()
{
    // Notifications are suppressed while disableCount is positive. The copy protects the loop from
    // handlers that detach sources.
    if (disableCount > 0)
        return;
    for (DataSourceObject* source : std::vector<DataSourceObject*>(m_sources))
        source->notify();
}

ParamsObject::ParamsObject(const NativeClass& klass) : CollectionObject(klass)
{
    // New items of this collection are created as TParam objects.
    itemClass = &ParamClass();
}

void ParamsObject::checkFreeable() const
{
    // A parameter list owned by a query is marked kept and cannot be freed from script.
    if (kept)
        throw EMathParserError(msg::InvalidObjectReference);
}

ParamObject* ParamsObject::find(const QString& name) const
{
    for (CollectionItemObject* item : items)
        if (auto* p = dynamic_cast<ParamObject*>(item); p && wide(p->name).compare(name, Qt::CaseInsensitive) == 0)
            return p;
    return nullptr;
}

ParamObject& ParamsObject::byName(const QString& name) const
{
    if (ParamObject* p = find(name))
        return *p;
    fail("Parameter '" + narrow(name) + "' not found");
}

ParamObject& ParamsObject::create(int32_t dataType, const std::string& name, int32_t paramType)
{
    auto& made = static_cast<ParamObject&>(add());
    made.dataType = dataType;
    made.name = name;
    made.paramType = paramType;
    return made;
}

// Replaces each :name outside quotes with ? and collects the names in order, repeats included, so
// binding follows the placeholders. For example, "a = :id AND b = ':x' OR c = :id" gives "a = ?
// AND b = ':x' OR c = ?" and {id, id}.
QString SplitParameters(const QString& sql, std::vector<QString>& names)
{
    QString out;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        // Inside quotes every character is copied as is, until the same quote character appears
        // again.
        if (!quote.isNull()) {
            out += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            out += c;
            continue;
        }
        // "::" is a colon of the text, not a parameter.
        if (c == ':' && i + 1 < sql.size() && sql.at(i + 1) == ':') {
            out += ':';
            ++i;
            continue;
        }
        // A colon that is not followed by a letter, digit or underscore is copied as plain text.
        if (c == ':' && i + 1 < sql.size() && (sql.at(i + 1).isLetterOrNumber() || sql.at(i + 1) == '_')) {
            qsizetype end = i + 1;
            while (end < sql.size() && (sql.at(end).isLetterOrNumber() || sql.at(end) == '_'))
                ++end;
            names.push_back(sql.mid(i + 1, end - i - 1));
            out += '?';
            i = end - 1;
            continue;
        }
        out += c;
    }
    return out;
}

// With createParams the list is rebuilt with one parameter per distinct name, of unknown type and
// ParamType 1. The parameter-free text is returned either way.
QString ParamsObject::parseSQL(const QString& sql, bool createParams)
{
    std::vector<QString> names;
    const QString out = SplitParameters(sql, names);
    if (createParams) {
        clear();
        for (const QString& name : names)
            if (!find(name))
                create(ftUnknown, narrow(name), 1);
    }
    return out;
}

Value LookupListObject::valueOfKey(const Value& key) const
{
    const Value& k = key.deref();
    if (k.isNull() || k.isEmpty())
        return Value::makeNull();
    // The first entry that compares equal wins. Entries whose comparison throws, such as ones of
    // incompatible types, are skipped rather than failing the lookup.
    for (const auto& [entryKey, entryValue] : entries) {
        try {
            if (compareValues(entryKey, k) == 0)
                return entryValue;
        } catch (const Exception&) {
        }
    }
    return Value::makeNull();
}

TavrinQueryObject::TavrinQueryObject(const NativeClass& klass)
    : DataSetObject(klass),
      m_connection(QStringLiteral("tavrin-query-") + QUuid::createUuid().toString(QUuid::WithoutBraces)),
      m_sql(std::make_unique<KeptStringList>()),
      m_params(static_cast<ParamsObject*>(ParamsClass().factory(ParamsClass())))
{
    m_params->kept = true;
    // A changed text brings its parameters anew, keeping the values of names it still has.
    m_sql->changed = [this] {
        // Only parameters that hold a bound value are saved by name. After the list is rebuilt
        // they are set again on parameters with the same name.
        std::vector<std::pair<QString, Value>> kept;
        for (CollectionItemObject* item : m_params->items)
            if (auto* p = dynamic_cast<ParamObject*>(item); p && p->bound)
                kept.emplace_back(wide(p->name), p->value);
        m_params->parseSQL(wide(m_sql->text()), true);
        for (const auto& [name, value] : kept)
            if (ParamObject* p = m_params->find(name))
                p->set(value, p->dataType);
    };
}

TavrinQueryObject::~TavrinQueryObject()
{
    // The change hook captures this, so it is unhooked before teardown and cannot run on a dying
    // object.
    m_sql->changed = nullptr;
    close();
    if (SqlConnections::contains(m_connection))
        SqlConnections::remove(m_connection);
}

bool TavrinQueryObject::canModify() const
{
    // Only a query opened on a table is writable; a query opened from SQL text leaves m_table
    // empty.
    return active() && !m_table.isEmpty();
}

QString TavrinQueryObject::databasePath() const
{
    const QString name = wide(databaseName).trimmed();
    // Only a file of the DB folder itself: no folder part, no way out of it.
    if (name.isEmpty() || name.contains('/') || name.contains('\\') || name == QLatin1String("..") ||
        name == QLatin1String(".") || name.contains(QChar(0)))
        fail("Invalid database name: " + databaseName);
    // The file must already exist; otherwise SQLite, when opening read-write, would create an
    // empty one.
    const QString path = HostDataFolder() + name;
    if (!QFileInfo(path).isFile())
        fail("Database not found: " + databaseName);
    return path;
}

QString TavrinQueryObject::quotedTable() const
{
    return quoted(m_table);
}

void TavrinQueryObject::openRows()
{
    const QString path = databasePath();
    const bool table = !tableName.empty();
    // A query needs either a table name or SQL text; the table name wins when both are set.
    if (!table && m_sql->count() == 0)
        fail("No SQL statement available");
    {
        QSqlDatabase db = SqlConnections::contains(m_connection)
                              ? SqlConnections::find(m_connection)
                              : SqlConnections::add(QStringLiteral("QSQLITE"), m_connection);
        // The connection is reused. It is closed first because a new database name and options
        // take effect only when it opens again.
        db.close();
        db.setDatabaseName(path);
        // An SQL text only reads: the file is opened read-only, whatever the text says.
        db.setConnectOptions(table ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=1000")
                                   : QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=1000"));
        if (!db.open())
            fail(narrow(db.lastError().text()));
        QSqlQuery query(db);
        std::vector<QString> names;
        std::vector<uint8_t> types;
        int keyColumn = -1;
        if (table) {
            // The name must be a table of the file, as its schema spells it.
            query.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
            query.addBindValue(wide(tableName));
            if (!query.exec() || !query.next())
                fail("Table does not exist: " + tableName);
            // From here on the table is named as the schema spells it, not as typed.
            m_table = query.value(0).toString();
            query.finish();
            if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(m_table))))
                fail(narrow(query.lastError().text()));
            std::vector<uint8_t> declared;
            while (query.next())
                declared.push_back(FieldTypeOfDeclared(query.value(2).toString()));
            query.finish();
            // rowid comes first, so column 0 is the key and data columns start at 1.
            if (!query.exec(QStringLiteral("SELECT rowid, * FROM %1").arg(quoted(m_table))))
                fail(narrow(query.lastError().text()));
            const QSqlRecord record = query.record();
            keyColumn = 0;
            for (int c = 1; c < record.count(); ++c) {
                names.push_back(record.fieldName(c));
                // Declared types are paired with columns by position; a column without one is
                // treated as a string.
                types.push_back(size_t(c - 1) < declared.size() ? declared[size_t(c - 1)] : uint8_t(ftString));
            }
        } else {
            // An empty m_table marks the result read-only.
            m_table.clear();
            std::vector<QString> order;
            const QString text = SplitParameters(wide(m_sql->text()), order);
            if (!query.prepare(text))
                fail(narrow(query.lastError().text()));
            // Each placeholder is bound in text order, and a repeated name is bound each time. A
            // name missing from Params throws.
            for (const QString& name : order) {
                const ParamObject& p = m_params->byName(name);
                query.addBindValue(toDriver(p.value, uint8_t(p.dataType)));
            }
            if (!query.exec())
                fail(narrow(query.lastError().text()));
            const QSqlRecord record = query.record();
            for (int c = 0; c < record.count(); ++c) {
                names.push_back(record.fieldName(c));
                types.push_back(typeOfMeta(QMetaType::Type(record.field(c).metaType().id())));
            }
        }
        // Fields are created from the columns only when the set defines none. Predefined fields
        // keep their own types, and fields with no matching column stay Null.
        if (fieldList().empty()) {
            for (size_t c = 0; c < names.size(); ++c)
                addField(narrow(names[c]), types[c]);
        }
        m_columns = names;
        const int offset = keyColumn >= 0 ? 1 : 0;
        while (query.next()) {
            Row row = newRow();
            for (FieldObject* field : fieldList()) {
                // Each field finds its column by name, ignoring case. offset skips rowid: with
                // columns rowid, ID, Name, field Name is names[1] and query column 2.
                const auto it = std::find_if(names.begin(), names.end(), [&](const QString& n) {
                    return n.compare(wide(field->fieldName), Qt::CaseInsensitive) == 0;
                });
                if (it != names.end())
                    row.values[size_t(field->fieldNo - 1)] =
                        fromDriver(query.value(int(it - names.begin()) + offset), field->dataType);
            }
            if (keyColumn >= 0)
                row.key = query.value(keyColumn).toLongLong();
            m_rows.push_back(std::move(row));
        }
    }
}

void TavrinQueryObject::closeRows()
{
    // The connection is closed but stays registered for the next open; clearing m_table makes the
    // set read-only.
    if (SqlConnections::contains(m_connection))
        SqlConnections::find(m_connection).close();
    m_table.clear();
}

// Writes every field to the column of the same name, binding values in field order. An update
// targets the row's rowid; an insert stores the new rowid as the row key so later updates and
// deletes find it.
void TavrinQueryObject::writeRow(Row& row, bool inserting)
{
    if (m_table.isEmpty())
        fail("Cannot modify a read-only dataset");
    QSqlDatabase db = SqlConnections::find(m_connection);
    QSqlQuery query(db);
    QStringList columns;
    for (FieldObject* field : fieldList())
        columns << quoted(wide(field->fieldName));
    if (inserting) {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        query.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(quotedTable(), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    } else {
        QStringList sets;
        for (const QString& c : columns)
            sets << c + QStringLiteral(" = ?");
        query.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(quotedTable(), sets.join(QStringLiteral(", "))));
    }
    for (FieldObject* field : fieldList())
        query.addBindValue(toDriver(row.values[size_t(field->fieldNo - 1)], field->dataType));
    if (!inserting)
        query.addBindValue(qlonglong(row.key));
    // A driver error throws before post touches the cache.
    if (!query.exec())
        fail(narrow(query.lastError().text()));
    if (inserting)
        row.key = query.lastInsertId().toLongLong();
}

void TavrinQueryObject::eraseRow(const Row& row)
{
    if (m_table.isEmpty())
        fail("Cannot modify a read-only dataset");
    QSqlQuery query(SqlConnections::find(m_connection));
    // Deletes by the rowid saved when the row was read or inserted.
    query.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quotedTable()));
    query.addBindValue(qlonglong(row.key));
    if (!query.exec())
        fail(narrow(query.lastError().text()));
}

} // namespace expr
