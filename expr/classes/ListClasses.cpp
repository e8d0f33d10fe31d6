/*
 * Implements the list objects behind the script classes. These are a list of 32-bit values whose
 * capacity is tracked apart from the vector, and a string list of text-and-object lines with
 * whole-text, comma-text, name=value and file forms. A sorted variant keeps its order by binary
 * search, and collections own their items. Every growth passes CheckListSize before the container
 * changes, and every bad position raises EListError naming it. Collections and items stay in step
 * through CollectionItemObject::setCollection, the only code that changes which items a collection
 * holds; deleting an item runs it with null.
 */
#include "expr/classes/ListClasses.h"

#include "expr/run/EvalObj.h"
#include "expr/value/AnsiText.h"
#include "expr/value/EngineErrors.h"
#include "expr/value/FileBytes.h"
#include "expr/value/SortedSearch.h"
#include "platform/AtomicFile.h"
#include "platform/Gbk.h"

#include <QFile>
#include <algorithm>
#include <cerrno>

namespace expr {

namespace {

// Every out-of-range position in all three list kinds ends here, and the message carries the
// rejected index.
[[noreturn]] void indexError(int32_t index)
{
    throw EListError(std::string("List index out of bounds (") + std::to_string(index) + ")");
}

// Factory stored in a class descriptor: each call allocates a fresh T bound to the descriptor
// passed in.
template <class T> NativeObject* make(const NativeClass& klass)
{
    return new T(klass);
}

} // namespace

// Negative counts are refused first, because the conversion to uint64_t would turn them huge. The
// byte size is then multiplied in 64 bits and handed to CheckBlockSize; e.g. 1000 entries of 4
// bytes check 4000 bytes.
void CheckListSize(int64_t count, size_t itemBytes)
{
    if (count < 0)
        throw EListError(std::string("List capacity out of bounds (") + std::to_string(count) + ")");
    CheckBlockSize(uint64_t(count) * itemBytes);
}

// Each descriptor is a function-local static built on first use and returned as the same object
// afterwards. The root or TStrings pointer links it to its parent.
const NativeClass& ListClass()
{
    static const NativeClass klass{"TList", &RootNativeClass(), &make<ListObject>, {}};
    return klass;
}

const NativeClass& StringsClass()
{
    static const NativeClass klass{"TStrings", &RootNativeClass(), nullptr, {}};
    return klass;
}

const NativeClass& StringListClass()
{
    static const NativeClass klass{"TStringList", &StringsClass(), &make<StringListObject>, {}};
    return klass;
}

const NativeClass& CollectionItemClass()
{
    static const NativeClass klass{"TCollectionItem", &RootNativeClass(), &make<CollectionItemObject>, {}};
    return klass;
}

const NativeClass& CollectionClass()
{
    static const NativeClass klass{"TCollection", &RootNativeClass(), &make<CollectionObject>, {}};
    return klass;
}

uint32_t ListObject::get(int32_t index) const
{
    if (index < 0 || index >= int32_t(items.size()))
        indexError(index);
    return items[size_t(index)];
}

void ListObject::put(int32_t index, uint32_t item)
{
    if (index < 0 || index >= int32_t(items.size()))
        indexError(index);
    items[size_t(index)] = item;
}

int32_t ListObject::add(uint32_t item)
{
    // Appending goes through insert so the size check applies; the result is the new last index.
    insert(int32_t(items.size()), item);
    return int32_t(items.size()) - 1;
}

void ListObject::insert(int32_t index, uint32_t item)
{
    if (index < 0 || index > int32_t(items.size()))
        indexError(index);
    CheckListSize(int64_t(items.size()) + 1, sizeof(uint32_t));
    items.insert(items.begin() + index, item);
    // capacity only grows here, so a larger value set earlier through setCapacity survives
    // inserts.
    capacity = std::max(capacity, items.size());
}

void ListObject::remove(int32_t index)
{
    if (index < 0 || index >= int32_t(items.size()))
        indexError(index);
    items.erase(items.begin() + index);
}

int32_t ListObject::indexOf(uint32_t item) const
{
    const auto it = std::find(items.begin(), items.end(), item);
    return it == items.end() ? -1 : int32_t(it - items.begin());
}

void ListObject::setCapacity(int32_t value)
{
    // A capacity below the current count is refused, which also rejects every negative value,
    // since the count is never below 0.
    if (value < int32_t(items.size()))
        throw EListError(std::string("List capacity out of bounds (") + std::to_string(value) + ")");
    CheckListSize(value, sizeof(uint32_t));
    items.reserve(size_t(value));
    capacity = size_t(value);
}

void ListObject::setCount(int32_t value)
{
    // A negative count fails inside CheckListSize. Growing fills new slots with 0, and shrinking
    // keeps the recorded capacity.
    CheckListSize(value, sizeof(uint32_t));
    items.resize(size_t(value), 0);
    capacity = std::max(capacity, items.size());
}

void ListObject::exchange(int32_t a, int32_t b)
{
    // Both positions are checked by get before anything is written, so a bad one leaves the list
    // untouched; equal positions are allowed.
    const uint32_t first = get(a);
    put(a, get(b));
    put(b, first);
}

void ListObject::move(int32_t from, int32_t to)
{
    if (from == to)
        return;
    const uint32_t item = get(from);
    // to is checked before the erase, so a failure changes nothing. The erase is followed by an
    // insert in the shortened list, so Move(0, 2) turns A, B, C into B, C, A.
    if (to < 0 || to >= int32_t(items.size()))
        indexError(to);
    items.erase(items.begin() + from);
    items.insert(items.begin() + to, item);
}

void StringsObject::checkIndex(int32_t index, bool allowEnd) const
{
    if (index < 0 || index > count() || (index == count() && !allowEnd))
        indexError(index);
}

const std::string& StringsObject::get(int32_t index) const
{
    checkIndex(index);
    return m_lines[size_t(index)].text;
}

void StringsObject::put(int32_t index, const std::string& text)
{
    checkIndex(index);
    m_lines[size_t(index)].text = text;
    touched();
}

uint32_t StringsObject::object(int32_t index) const
{
    checkIndex(index);
    return m_lines[size_t(index)].object;
}

// Changing only the object does not call touched, so the changed callback is not run.
void StringsObject::putObject(int32_t index, uint32_t object)
{
    checkIndex(index);
    m_lines[size_t(index)].object = object;
}

int32_t StringsObject::add(const std::string& text)
{
    // insert is virtual, so a derived class's insert rules apply to this append too.
    const int32_t index = count();
    insert(index, text);
    return index;
}

int32_t StringsObject::addObject(const std::string& text, uint32_t object)
{
    const int32_t index = add(text);
    putObject(index, object);
    return index;
}

void StringsObject::insert(int32_t index, const std::string& text)
{
    checkIndex(index, true);
    CheckListSize(int64_t(m_lines.size()) + 1, sizeof(Line));
    m_lines.insert(m_lines.begin() + index, Line{text, 0});
    touched();
}

void StringsObject::insertObject(int32_t index, const std::string& text, uint32_t object)
{
    insert(index, text);
    putObject(index, object);
}

void StringsObject::remove(int32_t index)
{
    checkIndex(index);
    m_lines.erase(m_lines.begin() + index);
    touched();
}

void StringsObject::clear()
{
    m_lines.clear();
    touched();
}

void StringsObject::exchange(int32_t a, int32_t b)
{
    checkIndex(a);
    checkIndex(b);
    std::swap(m_lines[size_t(a)], m_lines[size_t(b)]);
    touched();
}

void StringsObject::move(int32_t from, int32_t to)
{
    if (from == to)
        return;
    checkIndex(from);
    checkIndex(to);
    const Line line = m_lines[size_t(from)];
    m_lines.erase(m_lines.begin() + from);
    m_lines.insert(m_lines.begin() + to, line);
    touched();
}

int32_t StringsObject::indexOfObject(uint32_t object) const
{
    for (int32_t i = 0; i < count(); ++i)
        if (m_lines[size_t(i)].object == object)
            return i;
    return -1;
}

int32_t StringsObject::indexOf(const std::string& text) const
{
    for (int32_t i = 0; i < count(); ++i)
        if (ansi::compare(m_lines[size_t(i)].text, text, true) == 0)
            return i;
    return -1;
}

void StringsObject::assign(const StringsObject& other)
{
    if (&other == this)
        return;
    // Lines go back in through addObject, so a sorted target reorders them and applies its
    // duplicates rule.
    const std::vector<Line> lines = other.m_lines;
    clear();
    for (const Line& line : lines)
        addObject(line.text, line.object);
}

std::string StringsObject::text() const
{
    // Every line, the last one included, ends with CR LF: a, b gives "a\r\nb\r\n", and an empty
    // list gives an empty string.
    std::string out;
    for (const Line& line : m_lines) {
        out += line.text;
        out += "\r\n";
    }
    return out;
}

void StringsObject::setText(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // CR, LF and CR LF each end a line, and a break at the very end adds no empty line: "a\r\n\nb"
    // gives a, an empty line, and b.
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The text is handed over as a zero-terminated buffer: it ends at the first zero byte.
        if (c == '\0') {
            // Text before the zero byte becomes a last line only if it is not empty; start jumps
            // to the end so the tail step adds nothing.
            if (i > start)
                lines.push_back(text.substr(start, i - start));
            start = text.size();
            break;
        }
        if (c == '\r' || c == '\n') {
            lines.push_back(text.substr(start, i - start));
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    // The clear and each add call touched separately, so the changed callback runs once for the
    // clear and once per line; updateCount is raised for the whole rebuild.
    ++updateCount;
    clear();
    for (const std::string& line : lines)
        add(line);
    --updateCount;
}

std::string StringsObject::commaText() const
{
    std::string out;
    for (int32_t i = 0; i < count(); ++i) {
        const std::string& s = m_lines[size_t(i)].text;
        if (i > 0)
            out += ',';
        // An item is quoted when it has a byte at or below space, a quote or a comma, and quotes
        // inside are doubled: a b and x"y give "a b","x""y". An empty item writes nothing, so '',
        // x gives ,x.
        const bool quote =
            std::any_of(s.begin(), s.end(), [](char c) { return uint8_t(c) <= ' ' || c == '"' || c == ','; });
        if (!quote) {
            out += s;
            continue;
        }
        out += '"';
        for (char c : s) {
            if (c == '"')
                out += '"';
            out += c;
        }
        out += '"';
    }
    return out;
}

void StringsObject::setCommaText(const std::string& text)
{
    std::vector<std::string> items;
    size_t i = 0;
    // Blanks are bytes at or below space; reading the byte as unsigned keeps high bytes, such as
    // GBK lead bytes, from counting as blanks.
    auto skipBlanks = [&] {
        while (i < text.size() && uint8_t(text[i]) <= ' ')
            ++i;
    };
    skipBlanks();
    while (i < text.size()) {
        std::string item;
        // A quoted item runs to a lone quote, a doubled quote giving one quote, and keeps any
        // blanks and commas inside.
        if (text[i] == '"') {
            ++i;
            while (i < text.size()) {
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        item += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            // An unquoted item stops at a blank or a comma, so ,x gives an empty item and then x.
            while (i < text.size() && uint8_t(text[i]) > ' ' && text[i] != ',')
                item += text[i++];
        }
        items.push_back(item);
        skipBlanks();
        // One comma is consumed after each item, so a trailing comma adds no empty item: a, gives
        // just a.
        if (i < text.size() && text[i] == ',') {
            ++i;
            skipBlanks();
        }
    }
    clear();
    for (const std::string& item : items)
        add(item);
}

std::string StringsObject::name(int32_t index) const
{
    const std::string& line = get(index);
    const size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : line.substr(0, eq);
}

int32_t StringsObject::indexOfName(const std::string& name) const
{
    for (int32_t i = 0; i < count(); ++i) {
        const std::string& line = m_lines[size_t(i)].text;
        const size_t eq = line.find('=');
        if (eq != std::string::npos && ansi::compare(line.substr(0, eq), name, true) == 0)
            return i;
    }
    return -1;
}

std::string StringsObject::value(const std::string& name) const
{
    const int32_t index = indexOfName(name);
    if (index < 0)
        return std::string();
    // The names matched by collation, which may not count bytes alike: the value follows the line's own "=".
    const std::string& line = m_lines[size_t(index)].text;
    return line.substr(line.find('=') + 1);
}

void StringsObject::setValue(const std::string& name, const std::string& value)
{
    int32_t index = indexOfName(name);
    // An empty value deletes the pair if there is one, and never adds one.
    if (value.empty()) {
        if (index >= 0)
            remove(index);
        return;
    }
    // A new pair is appended, and an existing one is rewritten with the name as passed: setting
    // key to 2 on the line Key=1 gives key=2. Both paths go through the virtual add and put, so a
    // sorted list places a new pair in order and refuses to rewrite one.
    if (index < 0)
        add(name + "=" + value);
    else
        put(index, name + "=" + value);
}

void StringsObject::loadFromFile(const std::string& path)
{
    QFile file(FileNameOf(path));
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        throw EFileError(FileFailureText(msg::CannotOpenFile, path, errno));
    // A read that fails keeps what came before, as it always did.
    QByteArray bytes;
    ReadWholeFile(file, FileValue::Block, bytes);
    // The engine's texts are GBK bytes, and a list takes any bytes as they stand; but UTF-16 (an editor's "Unicode")
    // is no such bytes at all, its line ends standing inside characters: its text is taken in GBK, a character GBK
    // lacks as its substitute, and broken UTF-16 is refused.
    if (Gbk::utf16Mark(bytes)) {
        Gbk::TextEncoding encoding;
        const QString text = Gbk::decodeText(bytes, &encoding);
        if (!encoding.readable)
            throw EInOutError("File \"" + path + "\" is not valid UTF-16 text (line " +
                              std::to_string(Gbk::brokenLine(bytes)) + ")");
        bytes = Gbk::encode(text);
    }
    setText(std::string(bytes.constData(), size_t(bytes.size())));
}

void StringsObject::saveToFile(const std::string& path) const
{
    const std::string bytes = text();
    if (!writeFileAtomically(FileNameOf(path), QByteArrayView(bytes.data(), qsizetype(bytes.size()))))
        throw EFileError(FileFailureText(msg::CannotCreateFile, path, AtomicFile::lastFailure().error));
}

bool StringListObject::find(const std::string& text, int32_t& index) const
{
    // Each probe compares line i with the text, ignoring case; whether duplicates are accepted is
    // passed on to SortedSearch.
    return SortedSearch(
        count(), duplicates == dupAccept,
        [&](int i) { return ansi::compare(m_lines[size_t(i)].text, text, true); }, index);
}

int32_t StringListObject::add(const std::string& text)
{
    // An unsorted list appends without any duplicate check, whatever the duplicates setting.
    if (!sorted) {
        const int32_t index = count();
        StringsObject::insert(index, text);
        return index;
    }
    int32_t index = 0;
    // On a sorted list, find yields the match or insertion point. A match returns the existing
    // index under dupIgnore and throws under dupError; otherwise the text is inserted at find's
    // position.
    if (find(text, index)) {
        if (duplicates == dupIgnore)
            return index;
        if (duplicates == dupError)
            throw EListError(msg::ListDuplicates);
    }
    // The base insert is called directly because this class's own insert refuses sorted lists.
    StringsObject::insert(index, text);
    return index;
}

void StringListObject::insert(int32_t index, const std::string& text)
{
    if (sorted)
        throw EListError(msg::SortedListOperation);
    StringsObject::insert(index, text);
}

void StringListObject::put(int32_t index, const std::string& text)
{
    if (sorted)
        throw EListError(msg::SortedListOperation);
    StringsObject::put(index, text);
}

int32_t StringListObject::indexOf(const std::string& text) const
{
    if (!sorted)
        return StringsObject::indexOf(text);
    int32_t index = 0;
    return find(text, index) ? index : -1;
}

void StringListObject::sort()
{
    // The stable sort keeps lines that compare equal ignoring case in their earlier order, and
    // objects travel with their text.
    std::stable_sort(m_lines.begin(), m_lines.end(),
                     [](const Line& a, const Line& b) { return ansi::compare(a.text, b.text, true) < 0; });
    touched();
}

void StringListObject::setSorted(bool value)
{
    if (value && !sorted)
        sort();
    sorted = value;
}

CollectionItemObject::~CollectionItemObject()
{
    setCollection(nullptr);
}

void CollectionItemObject::setCollection(CollectionObject* target)
{
    if (target == collection)
        return;
    if (collection) {
        auto& list = collection->items;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    collection = target;
    if (target) {
        CheckListSize(int64_t(target->items.size()) + 1, sizeof(void*));
        // Each join takes a new ID from the target's counter and appends the item at the end.
        id = target->nextId++;
        target->items.push_back(this);
    }
}

int32_t CollectionItemObject::index() const
{
    if (!collection)
        return -1;
    const auto& list = collection->items;
    return int32_t(std::find(list.begin(), list.end(), this) - list.begin());
}

void CollectionItemObject::setIndex(int32_t value)
{
    const int32_t current = index();
    // A detached item ignores the call, and so does a move to the current position; the range
    // check comes before any change.
    if (current < 0 || value == current)
        return;
    auto& list = collection->items;
    if (value < 0 || value >= int32_t(list.size()))
        indexError(value);
    list.erase(list.begin() + current);
    list.insert(list.begin() + value, this);
}

CollectionObject::~CollectionObject()
{
    clear();
}

CollectionItemObject* CollectionObject::item(int32_t index) const
{
    if (index < 0 || index >= int32_t(items.size()))
        indexError(index);
    return items[size_t(index)];
}

CollectionItemObject& CollectionObject::add()
{
    const NativeClass& klass = itemClass ? *itemClass : CollectionItemClass();
    auto* made = dynamic_cast<CollectionItemObject*>(AsNative(CreateNativeObject(const_cast<NativeClass*>(&klass))));
    // The made object must be a CollectionItemObject; a class whose factory makes anything else
    // fails with an invalid class reference.
    if (!made)
        throw EMathParserError(msg::InvalidClassReference);
    try {
        made->setCollection(this);
    } catch (...) {
        delete made;
        throw;
    }
    return *made;
}

void CollectionObject::clear()
{
    // Each delete runs the item's destructor, which takes the item out of items through
    // setCollection(nullptr); that shrinking is what ends the loop.
    while (!items.empty())
        delete items.back();
}

} // namespace expr
