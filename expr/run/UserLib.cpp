/*
 * Keeps a library component's two lists of named items, aliases and user functions, each item an
 * owned compiled object whose names match without regard to ASCII case. Items enter by hand, from
 * an ini file's [Aliases] and [Functions] sections or from the stored property stream, and the
 * stream form is written back the same way. Each item pulls its variables, functions and class
 * registry from the library through a callback when it needs them, so relinking the library
 * changes what items see; items that used a component being unlinked are invalidated. An update
 * count suppresses validation and invalidation while items load, and the last EndUpdate
 * invalidates everything at once.
 */
#include "expr/run/UserLib.h"

#include "expr/classes/ExFuncs.h"
#include "expr/run/EvalObj.h"
#include "expr/run/Vars.h"
#include "expr/value/PropertyStream.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"

#include <QFileInfo>
#include <algorithm>

namespace expr {

namespace {

// Names, descriptions and lines are kept as GBK bytes in std::string.
std::string bytesOf(const QString& text)
{
    return Gbk::encode(text).toStdString();
}

bool sameWord(const std::string& a, const char* b)
{
    return sameTextAscii(a, b);
}

// The first characters of a GBK text.
std::string leftCharacters(const std::string& text, size_t count)
{
    // Counting on the decoded text keeps a two-byte GBK character whole; with count 80, a
    // 100-character text gives its first 80 characters re-encoded, and a text of 80 or fewer comes
    // back unchanged.
    const QString decoded = Gbk::decode(QByteArray::fromStdString(text));
    if (size_t(decoded.size()) <= count)
        return text;
    return bytesOf(decoded.left(qsizetype(count)));
}

} // namespace

// TEPExprList

TEvalObj* TEPExprList::Add(const std::string& name, const std::vector<std::string>* lines)
{
    // Only Add checks for a duplicate; append, used by the loaders, relies on their name sets.
    if (IndexOf(name) >= 0)
        throw EMathParserError(msg::DuplicatedIdentifier);
    return append(name, lines);
}

TEvalObj* TEPExprList::append(const std::string& name, const std::vector<std::string>* lines)
{
    // The unique_ptr frees the item if setUp, SetName, SetLines (which compiles) or push_back
    // throws, so a failure leaves the list unchanged.
    auto item = std::make_unique<TEvalObj>(m_library);
    m_library->setUp(*item);
    item->SetName(name);
    if (lines)
        item->SetLines(*lines);
    m_items.push_back(item.get());
    return item.release();
}

int TEPExprList::IndexOf(std::string_view name) const
{
    // Linear search; the first name equal under ASCII case folding wins.
    for (size_t i = 0; i < m_items.size(); ++i)
        if (sameTextAscii(m_items[i]->Name(), name))
            return int(i);
    return -1;
}

bool TEPExprList::Find(std::string_view name, int& index) const
{
    index = IndexOf(name);
    return index >= 0;
}

std::string TEPExprList::NameAt(int index) const
{
    return index >= 0 && index < Count() ? m_items[size_t(index)]->Name() : std::string();
}

const std::vector<std::string>* TEPExprList::SourceAt(int index) const
{
    return index >= 0 && index < Count() ? &m_items[size_t(index)]->Lines() : nullptr;
}

int TEPExprList::ArgCountAt(int index) const
{
    if (index < 0 || index >= Count())
        return 0;
    // Getting the count may compile the item, so a compile error comes back as -1 instead of an
    // exception.
    try {
        return m_items[size_t(index)]->ArgumentCount();
    } catch (const Exception&) {
        return -1;
    }
}

void TEPExprList::ClearItems()
{
    std::vector<TEvalObj*> items;
    // The list is already empty while its items are destroyed.
    items.swap(m_items);
    for (TEvalObj* item : items)
        delete item;
}

void TEPExprList::InvalidateAll()
{
    for (TEvalObj* item : m_items)
        item->Invalidate();
}

void TEPExprList::ValidateAll(bool flag)
{
    for (TEvalObj* item : m_items) {
        try {
            // An item's error is swallowed so the remaining items still validate.
            item->Validate(flag);
        } catch (const Exception&) {
        }
    }
}

void TEPExprList::InvalidateUsersOf(const TEngineComponent* component)
{
    for (TEvalObj* item : m_items)
        if (item->Link().FindUseOwnedBy(component))
            item->Invalidate();
}

bool TEPExprList::IsReferenced(const TEvalObj* item) const
{
    // An unnamed item counts as unreferenced; only other items' lines are searched for its name as
    // a word.
    if (!item || item->Name().empty())
        return false;
    for (const TEvalObj* other : m_items) {
        int line = 0;
        int column = 0;
        if (other != item && FindWordInLines(other->Lines(), item->Name(), 0, line, column))
            return true;
    }
    return false;
}

TEPExprList::NameSet TEPExprList::names() const
{
    NameSet names;
    for (const TEvalObj* item : m_items)
        names.insert(upperAscii(item->Name()));
    return names;
}

void TEPExprList::LoadFromIni(const ::IniFile& ini, const QString& section)
{
    NameSet names = this->names();
    TEvalObj* current = nullptr;
    std::vector<std::string> pending;
    int count = 0;
    // Commits pending lines only when there is an item and something pending; always clears them.
    const auto takeLines = [&]() {
        if (current && !pending.empty())
            current->SetLines(pending);
        pending.clear();
    };
    for (const QString& key : ini.keyLines(section)) {
        const QString value = ini.readString(section, key);
        if (!key.startsWith(u'@')) {
            takeLines();
            const std::string name = bytesOf(key);
            if (!names.insert(upperAscii(name)).second) {
                // A name the list holds: the key and its "@" keys are passed over.
                current = nullptr;
                continue;
            }
            current = append(name);
            pending.push_back(bytesOf(value));
            bool ok = false;
            // The name key's value doubles as the expected line count; a non-number gives 0.
            count = value.trimmed().toInt(&ok);
            if (!ok)
                count = 0;
            continue;
        }
        // "@" keys after a skipped duplicate, or before any name key, are ignored.
        if (!current)
            continue;
        const QString name = Gbk::decode(QByteArray::fromStdString(current->Name()));
        const qsizetype prefix = name.size() + 1;
        // The key must start with "@" and the current item's name, in any case; keys for other
        // names are passed over.
        if (key.size() < prefix || key.left(prefix).compare(u'@' + name, Qt::CaseInsensitive) != 0)
            continue;
        // One separator character of any kind follows the name.
        const QString suffix = key.mid(prefix + 1);
        if (suffix.compare(QLatin1String("DESCR"), Qt::CaseInsensitive) == 0) {
            // A description drops the pending first line, so without numbered keys the item keeps
            // no lines from the file.
            pending.clear();
            current->SetDescription(bytesOf(value));
            continue;
        }
        bool ok = false;
        const int k = suffix.toInt(&ok, 10);
        // Suffixes that are neither DESCR nor a positive number are ignored.
        if (!ok || k < 1)
            continue;
        if (k == 1)
            pending.clear();
        pending.push_back(bytesOf(value));
        if (k >= count)
            takeLines();
    }
    // Commits whatever the last item still has pending.
    takeLines();
}

void TEPExprList::WriteItems(TPropertyWriter& writer) const
{
    writer.WriteListBegin();
    for (const TEvalObj* item : m_items) {
        writer.WriteIdent("Name");
        writer.WriteString(item->Name());
        writer.WriteIdent("Descr");
        writer.WriteString(item->Description());
        writer.WriteIdent("Source");
        // The line count precedes the lines so the reader knows how many strings follow.
        writer.WriteInteger(int32_t(item->Lines().size()));
        for (const std::string& line : item->Lines())
            writer.WriteString(line);
    }
    writer.WriteListEnd();
}

void TEPExprList::ReadItems(TPropertyReader& reader)
{
    // Reading replaces the list, so the name set starts empty.
    ClearItems();
    NameSet names;
    reader.ReadListBegin();
    while (!reader.EndOfList()) {
        std::string name;
        std::string descr;
        // The newer form is a run of identifiers ending at "Source"; an unknown one aborts the
        // read.
        if (reader.NextValue() == TStreamValue::Ident) {
            for (;;) {
                const std::string ident = reader.ReadIdent();
                if (sameWord(ident, "Source"))
                    break;
                if (sameWord(ident, "Name"))
                    name = reader.ReadString();
                else if (sameWord(ident, "Descr"))
                    descr = leftCharacters(reader.ReadString(), TEPUserLib::MaxDescription);
                else
                    throw EReadError("Invalid property value");
            }
        } else {
            // The older form: the name alone.
            name = reader.ReadString();
        }
        const int32_t count = reader.ReadInteger();
        std::vector<std::string> lines;
        for (int32_t i = 0; i < count; ++i)
            lines.push_back(reader.ReadString());
        // A name the list holds already, and an item whose lines fail to compile, are passed over.
        const std::string folded = upperAscii(name);
        if (!names.insert(folded).second)
            continue;
        try {
            // append compiles the lines; on failure the name leaves the set so a later item of
            // that name can still load.
            append(name, &lines)->SetDescription(descr);
        } catch (const Exception&) {
            names.erase(folded);
        }
    }
    reader.ReadListEnd();
}

// TEPUserLib

TEPUserLib::TEPUserLib(TEngineComponent* owner)
    : TCustomUserLib(owner), m_aliases(std::make_unique<TEPExprList>(this)),
      m_functions(std::make_unique<TEPExprList>(this))
{
}

TEPUserLib::~TEPUserLib()
{
    m_functions.reset();
    m_aliases.reset();
}

void TEPUserLib::setUp(TEvalObj& item)
{
    // The links are read when the item asks, so after SetRegFuncs or SetVariables the items see
    // the new components; an unset link gives null pointers.
    item.EnvironmentSource = [this](TEvalObj::Environment& environment) {
        environment.userLibrary = this;
        environment.variables = m_variables ? &m_variables->VarList() : nullptr;
        environment.functions = m_regFuncs ? &m_regFuncs->FuncList() : nullptr;
        environment.classRegistry = m_regFuncs ? m_regFuncs->RegClasses() : nullptr;
    };
    item.environment().userLibrary = this;
}

void TEPUserLib::SetRegFuncs(TEPRegFuncs* functions)
{
    if (functions == m_regFuncs)
        return;
    if (m_regFuncs) {
        // Items that used the old component are invalidated before the link moves, and its removal
        // notice is dropped.
        m_aliases->InvalidateUsersOf(m_regFuncs);
        m_functions->InvalidateUsersOf(m_regFuncs);
        RemoveFreeNotification(m_regFuncs);
    }
    m_regFuncs = functions;
    // Registers for the component's removal, which Notification turns into unlinking.
    if (functions)
        FreeNotification(functions);
}

void TEPUserLib::SetVariables(TEPVars* variables)
{
    if (variables == m_variables)
        return;
    if (m_variables) {
        m_aliases->InvalidateUsersOf(m_variables);
        m_functions->InvalidateUsersOf(m_variables);
        RemoveFreeNotification(m_variables);
    }
    m_variables = variables;
    if (variables)
        FreeNotification(variables);
}

void TEPUserLib::Notification(TEngineComponent* component, TOperation operation)
{
    TCustomUserLib::Notification(component, operation);
    if (operation != opRemove)
        return;
    if (component == m_regFuncs)
        SetRegFuncs(nullptr);
    if (component == m_variables)
        SetVariables(nullptr);
}

void TEPUserLib::SetIniFile(const QString& fileName)
{
    if (fileName == m_iniFile)
        return;
    m_iniFile = fileName;
    // While the component loads, the file is read later in Loaded.
    if (!Loading())
        LoadFromIniFile(fileName);
}

void TEPUserLib::Loaded()
{
    TCustomUserLib::Loaded();
    try {
        LoadFromIniFile(m_iniFile);
    } catch (const Exception& error) {
        // Errors from the file are shown, not thrown out of Loaded.
        ShowException(error);
    }
}

void TEPUserLib::LoadFromIniFile(const QString& fileName)
{
    // A missing name or a path that is not a file leaves both lists as they are.
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return;
    // One that cannot be read changes nothing either.
    const ::IniFile ini(fileName);
    if (!ini.fileExisted())
        return;
    m_aliases->ClearItems();
    m_functions->ClearItems();
    BeginUpdate();
    // The guard runs EndUpdate even if a section throws, so the count returns and all items are
    // invalidated.
    struct End
    {
        TEPUserLib& library;
        ~End() { library.EndUpdate(); }
    } end{*this};
    m_aliases->LoadFromIni(ini, QStringLiteral("Aliases"));
    m_functions->LoadFromIni(ini, QStringLiteral("Functions"));
}

void TEPUserLib::EndUpdate()
{
    // The count never goes below zero; reaching zero, even from zero, invalidates every item.
    if (m_updateCount > 0)
        --m_updateCount;
    if (m_updateCount == 0)
        InvalidateAll();
}

int TEPUserLib::FindName(std::string_view name, int& listKind) const
{
    // Aliases are searched first, so a name in both lists resolves to the alias.
    int index = m_aliases->IndexOf(name);
    if (index >= 0) {
        listKind = 0;
        return index;
    }
    index = m_functions->IndexOf(name);
    listKind = index >= 0 ? 1 : -1;
    return index;
}

void TEPUserLib::ValidateAll(bool flag)
{
    if (m_updateCount > 0)
        return;
    m_aliases->ValidateAll(flag);
    m_functions->ValidateAll(flag);
}

void TEPUserLib::InvalidateAll()
{
    if (m_updateCount > 0)
        return;
    m_aliases->InvalidateAll();
    m_functions->InvalidateAll();
}

void TEPUserLib::WriteProperties(TPropertyWriter& writer) const
{
    // An empty list is not written, so reading it back leaves that list unchanged.
    if (m_functions->Count() > 0) {
        writer.WriteIdent("UserFuncs");
        m_functions->WriteItems(writer);
    }
    if (m_aliases->Count() > 0) {
        writer.WriteIdent("Aliases");
        m_aliases->WriteItems(writer);
    }
}

void TEPUserLib::ReadProperty(const std::string& name, TPropertyReader& reader)
{
    // Property names match without regard to ASCII case; any other name raises a read error.
    TEPExprList* list = sameWord(name, "UserFuncs") ? m_functions.get()
                        : sameWord(name, "Aliases") ? m_aliases.get()
                                                    : nullptr;
    if (!list)
        throw EReadError("Invalid property value");
    // Nothing compiles while the items come in.
    BeginUpdate();
    struct End
    {
        TEPUserLib& library;
        ~End() { library.EndUpdate(); }
    } end{*this};
    list->ReadItems(reader);
}

TEvalObj* TEPUserLib::findUserFunction(std::string_view name, int& argumentCount) const
{
    const int index = m_functions->IndexOf(name);
    if (index < 0)
        return nullptr;
    // argumentCount is -1 when the function does not compile.
    argumentCount = m_functions->ArgCountAt(index);
    return m_functions->Items(index);
}

std::vector<TEvalObj*> TEPUserLib::aliases() const
{
    std::vector<TEvalObj*> items;
    for (int i = 0; i < m_aliases->Count(); ++i)
        items.push_back(m_aliases->Items(i));
    return items;
}

bool TEPUserLib::isReferenced(const TEvalObj* item) const
{
    return m_aliases->IsReferenced(item) || m_functions->IsReferenced(item);
}

bool TEPUserLib::hasItem(std::string_view name, const TEvalObj* except) const
{
    // except lets an item's own name not count as a clash, for example when it is renamed.
    const int alias = m_aliases->IndexOf(name);
    if (alias >= 0 && m_aliases->Items(alias) != except)
        return true;
    const int function = m_functions->IndexOf(name);
    return function >= 0 && m_functions->Items(function) != except;
}

void TEPUserLib::itemChanged(TEvalObj*) const
{
    if (Loading() || m_updateCount > 0)
        return;
    // A change revalidates every item, unforced; ValidateAll is not const, hence the cast.
    const_cast<TEPUserLib*>(this)->ValidateAll(false);
}

} // namespace expr
