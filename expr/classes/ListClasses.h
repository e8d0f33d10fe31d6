/*
 * Declares the native class descriptors for the list types and the objects behind them. Each
 * object keeps its data in a public or protected vector that the bindings and subclasses reach
 * directly. A collection owns its items, and each item points back to its collection.
 */
#pragma once

#include "expr/value/NativeObject.h"

#include <functional>
#include <string>
#include <vector>

// Lists scripts drive: pointer lists, string lists (GBK bytes, compared as the locale's collation without
// regard to case) and collections of items.
namespace expr {

const NativeClass& ListClass();
const NativeClass& StringsClass();
const NativeClass& StringListClass();
const NativeClass& CollectionItemClass();
const NativeClass& CollectionClass();

// Every count and capacity a script asks for is checked against the run's allocation limit first.
void CheckListSize(int64_t count, size_t itemBytes);

class ListObject : public NativeObject
{
public:
    using NativeObject::NativeObject;
    std::vector<uint32_t> items;
    // Recorded apart from the vector: setCapacity sets it, insert and setCount only raise it, and
    // clear resets it to 0.
    size_t capacity = 0;

    uint32_t get(int32_t index) const;
    void put(int32_t index, uint32_t item);
    int32_t add(uint32_t item);
    void insert(int32_t index, uint32_t item);
    void remove(int32_t index);
    int32_t indexOf(uint32_t item) const;
    void setCapacity(int32_t value);
    void setCount(int32_t value);
    void exchange(int32_t a, int32_t b);
    void move(int32_t from, int32_t to);
    void clear()
    {
        items.clear();
        // shrink_to_fit releases the memory along with the entries.
        items.shrink_to_fit();
        capacity = 0;
    }
};

// The abstract string list: lines with an object each.
class StringsObject : public NativeObject
{
public:
    using NativeObject::NativeObject;

    int32_t count() const { return int32_t(m_lines.size()); }
    const std::string& get(int32_t index) const;
    virtual void put(int32_t index, const std::string& text);
    uint32_t object(int32_t index) const;
    void putObject(int32_t index, uint32_t object);
    virtual int32_t add(const std::string& text);
    int32_t addObject(const std::string& text, uint32_t object);
    virtual void insert(int32_t index, const std::string& text);
    void insertObject(int32_t index, const std::string& text, uint32_t object);
    void remove(int32_t index);
    void clear();
    void exchange(int32_t a, int32_t b);
    void move(int32_t from, int32_t to);
    int32_t indexOfObject(uint32_t object) const;
    virtual int32_t indexOf(const std::string& text) const;
    void assign(const StringsObject& other);

    std::string text() const;
    void setText(const std::string& text);
    std::string commaText() const;
    void setCommaText(const std::string& text);
    int32_t indexOfName(const std::string& name) const;
    std::string value(const std::string& name) const;
    void setValue(const std::string& name, const std::string& value);
    std::string name(int32_t index) const;
    void loadFromFile(const std::string& path);
    void saveToFile(const std::string& path) const;

    // Raised and lowered by the BeginUpdate and EndUpdate bindings, and raised around setText's
    // rebuild.
    int32_t updateCount = 0;
    // Called after every change of the lines (a control showing them follows).
    std::function<void()> changed;

protected:
    void touched()
    {
        if (changed)
            changed();
    }
    void checkIndex(int32_t index, bool allowEnd = false) const;
    struct Line
    {
        std::string text;
        // Stays 0 until set through putObject or one of the object-taking adds.
        uint32_t object = 0;
    };
    // Protected so StringListObject can sort the lines in place.
    std::vector<Line> m_lines;
};

class StringListObject : public StringsObject
{
public:
    using StringsObject::StringsObject;
    // Consulted by add only when the list is sorted: a duplicate is skipped, kept, or refused.
    enum DuplicatesMode : int32_t { dupIgnore, dupAccept, dupError };

    int32_t add(const std::string& text) override;
    void insert(int32_t index, const std::string& text) override;
    void put(int32_t index, const std::string& text) override;
    int32_t indexOf(const std::string& text) const override;
    // Binary search of a sorted list: true when found; index is where the text is or would go.
    bool find(const std::string& text, int32_t& index) const;
    void sort();
    void setSorted(bool sorted);

    // Change it through setSorted, which sorts the lines when sorting is turned on.
    bool sorted = false;
    int32_t duplicates = dupIgnore;
};

class CollectionObject;

class CollectionItemObject : public NativeObject
{
public:
    using NativeObject::NativeObject;
    ~CollectionItemObject() override;
    // Kept in step with the collection's items by setCollection; null for a detached item.
    CollectionObject* collection = nullptr;
    // Assigned from the collection's nextId each time the item joins one; 0 until then.
    int32_t id = 0;
    std::string displayName;
    void setCollection(CollectionObject* target);
    int32_t index() const;
    void setIndex(int32_t value);
};

class CollectionObject : public NativeObject
{
public:
    using NativeObject::NativeObject;
    ~CollectionObject() override;
    // Null means add makes plain TCollectionItem objects.
    const NativeClass* itemClass = nullptr;
    // Owned: the destructor and clear delete every item.
    std::vector<CollectionItemObject*> items;
    // Only incremented, by setCollection; clear does not reset it.
    int32_t nextId = 0;
    int32_t updateCount = 0;

    CollectionItemObject* item(int32_t index) const;
    CollectionItemObject& add();
    void clear();
};

} // namespace expr
