#pragma once

#include "expr/classes/ComponentClasses.h"
#include "expr/run/EngineHost.h"

#include <QString>
#include <memory>
#include <string>
#include <vector>

// Data sets scripts drive: rows cached in memory with fields made from their columns, navigation, edit states,
// bookmarks as handles, searches; data sources with their links; parameters and lookup lists. The program's
// query class reads a database file of the program's DB folder: an SQL text (read-only, its parameters bound
// by name) or a whole table (editable, posts and deletes written by rowid).
namespace expr {

const NativeClass& DataSetClass();
const NativeClass& DataSourceClass();
const NativeClass& FieldClass();
const NativeClass& ParamClass();
const NativeClass& FieldsClass();
const NativeClass& ParamsClass();
const NativeClass& LookupListClass();
const NativeClass& ObjectFieldClass();
const NativeClass& DataSetFieldClass();
const NativeClass& TavrinQueryClass();
// Data-aware controls: a data source and a field name kept with the control (no field is shown).
const NativeClass& DBEditClass();
const NativeClass& DBTextClass();
const NativeClass& DBCheckBoxClass();
const NativeClass& DBComboBoxClass();
const NativeClass& DBListBoxClass();
const NativeClass& DBRadioGroupClass();
const NativeClass& DBMemoClass();
const NativeClass& DBImageClass();
const NativeClass& DBNavigatorClass();
const NativeClass& DBLookupListBoxClass();
const NativeClass& DBLookupComboBoxClass();
const NativeClass& DBRichEditClass();

// Failures of the data classes (a missing field, a wrong state, a refused write).
class EDatabaseError : public Exception
{
    using Exception::Exception;
};

enum FieldType : uint8_t {
    ftUnknown = 0, ftString = 1, ftSmallint = 2, ftInteger = 3, ftWord = 4, ftBoolean = 5, ftFloat = 6,
    ftCurrency = 7, ftBCD = 8, ftDate = 9, ftTime = 10, ftDateTime = 11, ftBlob = 15, ftMemo = 16, ftLargeint = 25
};
enum DataSetState : uint8_t { dsInactive = 0, dsBrowse = 1, dsEdit = 2, dsInsert = 3 };

// The field type a column's declared type gives (SQLite's affinity words).
FieldType FieldTypeOfDeclared(const QString& declared);

class DataSetObject;
class DataSourceObject;

class FieldObject : public ComponentObject
{
public:
    explicit FieldObject(const NativeClass& klass);
    ~FieldObject() override;
    DataSetObject* dataSet = nullptr;
    std::string fieldName; // GBK
    int32_t fieldNo = 0;   // 1-based position in the data set
    uint8_t dataType = ftUnknown;
    int32_t size = 0;
    std::string editMask;
    bool calculated = false;
    bool lookup = false;
    Value ownValue; // a field of no data set keeps its value itself

    Value value() const;
    void setValue(const Value& value);
    Value oldValue() const;
    bool canModify() const;
    // The value converted to the field's type (Null stays Null).
    Value coerce(const Value& value) const;
};

class FieldsObject : public NativeObject
{
public:
    explicit FieldsObject(const NativeClass& klass);
    ~FieldsObject() override;
    DataSetObject* dataSet = nullptr;
    std::vector<FieldObject*> list;
    // A data set's own list goes with the set.
    void checkFreeable() const override;
    FieldObject* find(const QString& name) const;
    FieldObject& byName(const QString& name) const;
    FieldObject* at(int32_t index) const;
};

// Something that follows a data source: told when its data set moves or its data changes.
class DataLink
{
public:
    virtual ~DataLink();
    void setSource(DataSourceObject* source);
    DataSourceObject* source() const { return m_source; }
    DataSetObject* dataSet() const;
    virtual void dataChanged() {}
    virtual void sourceGone() {}

private:
    friend class DataSourceObject;
    DataSourceObject* m_source = nullptr;
};

class DataSourceObject : public ComponentObject
{
public:
    explicit DataSourceObject(const NativeClass& klass);
    ~DataSourceObject() override;
    DataSetObject* dataSet() const { return m_dataSet; }
    void setDataSet(DataSetObject* set);
    bool autoEdit = true;
    void notify();

private:
    friend class DataLink;
    friend class DataSetObject;
    DataSetObject* m_dataSet = nullptr;
    std::vector<DataLink*> m_links;
};

// A bookmark belongs to its data set: one the script does not free goes with the set.
class BookmarkObject : public NativeObject
{
public:
    using NativeObject::NativeObject;
    ~BookmarkObject() override;
    const DataSetObject* dataSet = nullptr;
    uint64_t row = 0; // the row's serial; 0 for none
};

class DataSetObject : public ComponentObject, public DataSetNavigation
{
public:
    explicit DataSetObject(const NativeClass& klass);
    ~DataSetObject() override;

    // The navigation the data-set functions drive.
    void Open() override { open(); }
    void Close() override { close(); }
    void First() override { first(); }
    void Last() override { last(); }
    void Prior() override { prior(); }
    void Next() override { next(); }
    bool Bof() const override { return bof(); }
    bool Eof() const override { return eof(); }

    struct Row
    {
        std::vector<Value> values;
        int64_t key = 0;    // the rowid in the file, when there is one
        uint64_t serial = 0; // stays with the row while it is cached
    };

    bool active() const { return m_state != dsInactive; }
    uint8_t state() const { return m_state; }
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    bool found = false;
    int32_t recordCount() const { return int32_t(m_rows.size()); }
    int32_t recNo() const { return m_current >= 0 && m_state != dsInsert ? m_current + 1 : -1; }
    bool isEmpty() const { return m_rows.empty(); }
    bool modified() const { return m_modified; }
    int32_t disableCount = 0;
    std::string filter;
    bool filtered = false;
    uint8_t filterOptions = 0;
    int32_t blockReadSize = 0;
    bool objectView = false, sparseArrays = false, autoCalcFields = true;

    FieldsObject& fields() { return *m_fields; }
    const std::vector<FieldObject*>& fieldList() const { return m_fields->list; }
    FieldObject* findField(const QString& name) const { return m_fields->find(name); }
    FieldObject& fieldByName(const QString& name) const { return m_fields->byName(name); }
    // Adds a field of the set (its column at the end of each row).
    FieldObject& addField(const std::string& name, uint8_t type, int32_t size = 0);

    void open();
    void close();
    void first();
    void last();
    void next();
    void prior();
    int32_t moveBy(int32_t distance);
    void edit();
    void insert();
    void append();
    void post();
    void cancel();
    void remove();
    // In edit or insert state: posts; otherwise nothing.
    void checkBrowseMode();
    void clearFields();
    void refresh();
    // A record of the given values, in field order (fewer leave the rest Null).
    virtual void appendRecord(const std::vector<Value>& values);
    virtual void insertRecord(const std::vector<Value>& values);
    void setFields(const std::vector<Value>& values);
    virtual bool canModify() const { return active(); }

    Value fieldValue(const FieldObject& field) const;
    void setFieldValue(const FieldObject& field, const Value& value);
    Value oldFieldValue(const FieldObject& field) const;
    // ";" lists of names give an array of values.
    Value fieldValues(const std::string& names) const;
    void setFieldValues(const std::string& names, const Value& value);
    // Options: bit 0 compares text without regard to case, bit 1 lets a key match the start of the field.
    bool locate(const std::string& keyFields, const Value& keyValues, int32_t options);
    Value lookup(const std::string& keyFields, const Value& keyValues, const std::string& resultFields) const;

    BookmarkObject& getBookmark() const;
    void gotoBookmark(const BookmarkObject& bookmark);
    bool bookmarkValid(const BookmarkObject* bookmark) const;
    int32_t compareBookmarks(const BookmarkObject* a, const BookmarkObject* b) const;
    std::string bookmarkText() const;
    void setBookmarkText(const std::string& text);

    void addSource(DataSourceObject* source);
    void removeSource(DataSourceObject* source);
    bool isLinkedTo(const DataSourceObject* source) const;
    void dataEvent();

protected:
    // Fills the fields and rows when the set opens (the base set starts empty with the fields it has).
    virtual void openRows() {}
    virtual void closeRows() {}
    // Writes a posted row (a new one when inserting; its key is set then) and removes a deleted one.
    virtual void writeRow(Row& row, bool inserting) { (void)row, (void)inserting; }
    virtual void eraseRow(const Row& row) { (void)row; }
    std::vector<Row> m_rows;
    uint64_t m_nextSerial = 1;
    Row newRow() { return Row{std::vector<Value>(fieldList().size(), Value::makeNull()), 0, m_nextSerial++}; }

private:
    void checkActive() const;
    void checkBrowse();
    int rowIndexOf(uint64_t serial) const;
    bool rowMatches(const Row& row, const std::vector<FieldObject*>& keys, const std::vector<Value>& values,
                    int32_t options) const;
    std::vector<FieldObject*> fieldsOf(const std::string& names) const;

    std::unique_ptr<FieldsObject> m_fields;
    std::vector<DataSourceObject*> m_sources;
    // Bookmarks handed out and not yet freed.
    mutable std::vector<BookmarkObject*> m_bookmarks;
    friend class BookmarkObject;
    uint8_t m_state = dsInactive;
    int m_current = -1;
    bool m_bof = true;
    bool m_eof = true;
    bool m_modified = false;
    std::vector<Value> m_buffer;
    int m_insertAt = 0;
};

class ParamObject;
class ParamsObject : public CollectionObject
{
public:
    explicit ParamsObject(const NativeClass& klass);
    ParamObject* find(const QString& name) const;
    ParamObject& byName(const QString& name) const;
    ParamObject& create(int32_t dataType, const std::string& name, int32_t paramType);
    // Replaces each :name outside quotes by ?, and with `create` rebuilds the list from the names in order.
    QString parseSQL(const QString& sql, bool create);
    bool kept = false; // a query's own parameters go with the query
    void checkFreeable() const override;
};

class ParamObject : public CollectionItemObject
{
public:
    using CollectionItemObject::CollectionItemObject;
    std::string name;
    int32_t dataType = ftUnknown;
    int32_t paramType = 0;
    Value value = Value::makeNull();
    bool bound = false;
    void set(const Value& v, int32_t type)
    {
        value = v;
        dataType = type;
        bound = true;
    }
};

// The SQL text with each :name outside quotes replaced by ?, and the names in the order they stand.
QString SplitParameters(const QString& sql, std::vector<QString>& names);

class LookupListObject : public NativeObject
{
public:
    using NativeObject::NativeObject;
    std::vector<std::pair<Value, Value>> entries;
    Value valueOfKey(const Value& key) const;
};

// The program's query: a database file of the DB folder, and either an SQL text with parameters (read-only) or
// a table (editable).
class TavrinQueryObject : public DataSetObject
{
public:
    explicit TavrinQueryObject(const NativeClass& klass);
    ~TavrinQueryObject() override;
    std::string databaseName; // GBK
    std::string tableName;
    StringListObject& sql() { return *m_sql; }
    ParamsObject& params() { return *m_params; }
    bool canModify() const override;

protected:
    void openRows() override;
    void closeRows() override;
    void writeRow(Row& row, bool inserting) override;
    void eraseRow(const Row& row) override;

private:
    QString databasePath() const;
    QString quotedTable() const;
    QString m_connection;
    QString m_table; // the table as the schema names it, when a table is open
    std::vector<QString> m_columns;
    std::unique_ptr<KeptStringList> m_sql;
    std::unique_ptr<ParamsObject> m_params;
};

// A data-aware control: the standard control with its data source and field kept.
class DataControlObject : public ControlObject
{
public:
    using ControlObject::ControlObject;
    ~DataControlObject() override;
    std::string dataField;
    DataLink link;
};

// The folder of the database files queries may open (the program's DB folder unless set).
QString HostDataFolder();
void SetHostDataFolder(const QString& folder);

} // namespace expr
