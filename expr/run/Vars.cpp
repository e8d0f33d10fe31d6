/*
 * Implements the variables component, which owns a variable list, routes the list's adds through
 * itself and gives each variable a component name built from its own. It also tracks the function
 * registry and user library that expressions compile against. Variables can be filled from the
 * Variables section of an INI file, either when the file name is set or once the component has
 * loaded. That reading happens inside an update, so nothing calculates until the whole section is
 * read. WriteChildren and ReadChildren stream the variables owned by a given root as nested lists
 * of class name, component name and properties.
 */
#include "expr/run/Vars.h"

#include "expr/classes/ExFuncs.h"
#include "expr/run/EvalObj.h"
#include "expr/run/ExPars.h"
#include "expr/run/UserLib.h"
#include "expr/value/PropertyStream.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"

#include <QFileInfo>

namespace expr {

namespace {

constexpr const char* VariablesSection = "Variables";
// Attribute keys of a variable; every other "@" key counts toward its expression lines.
constexpr int AttributeKeys = 8;

// Variable names and values are kept as GBK-encoded bytes.
std::string bytesOf(const QString& text)
{
    return Gbk::encode(text).toStdString();
}

} // namespace

TEPVars::TEPVars(TEngineComponent* owner, TSortedObjList::Duplicates duplicates)
    : TEngineComponent(owner), m_varList(duplicates)
{
    // Links the list back so that its adds go through this component.
    m_varList.m_ownerVars = this;
}

TEPVars::~TEPVars()
{
    // Every variable in the list is freed, whatever its owner.
    ClearVariables();
}

TVariable* TEPVars::AddVariable(TEngineComponent* owner, const std::string& name, const std::string& descr)
{
    // A name already present returns that variable.
    int index = 0;
    if (TVariable* existing = FindVariable(name, index))
        return existing;
    auto variable = std::make_unique<TVariable>(std::string(), owner);
    // This component's name plus the variable name, e.g. Vars1 and Total give Vars1Total; when
    // that is not an identifier or is taken, Vars1Variable1, Vars1Variable2 and so on are tried.
    std::string componentName = this->componentName() + name;
    if (!IsValidIdentifier(componentName) || !IsComponentNameFree(componentName, variable.get(), variable.get())) {
        for (int n = 1;; ++n) {
            componentName = this->componentName() + "Variable" + std::to_string(n);
            if (IsComponentNameFree(componentName, variable.get(), variable.get()))
                break;
        }
    }
    variable->SetName(componentName);
    variable->m_descr = descr;
    // The script name is set apart from the component name and may differ from it.
    variable->m_name = name;
    // Inserted before release, so a throw here frees the new variable.
    InsertVariable(variable.get());
    return variable.release();
}

void TEPVars::InsertVariable(TVariable* variable)
{
    if (!variable)
        return;
    const TVariable* other = m_varList.Find(variable->m_name);
    // An empty or taken script name is replaced by a generated unique one.
    if (variable->m_name.empty() || (other && other != variable))
        variable->m_name = UniqueVariableName(m_varList, variable->m_name, variable->className(), variable);
    // A variable held by another list leaves it first; one already in this list is not added
    // twice.
    if (variable->m_holder && variable->m_holder != &m_varList)
        variable->m_holder->detach(variable);
    if (variable->m_holder != &m_varList)
        m_varList.insert(variable);
    variable->m_ownerVars = this;
}

void TEPVars::RemoveVariable(TVariable* variable)
{
    if (!variable || variable->m_ownerVars != this)
        return;
    // Only detaches; the caller decides whether to free the variable.
    variable->m_ownerVars = nullptr;
    m_varList.detach(variable);
}

void TEPVars::ClearVariables()
{
    while (m_varList.Count() > 0) {
        TVariable* variable = m_varList.At(m_varList.Count() - 1);
        // Removed before deletion, so the destructor neither calls back here nor searches the
        // list.
        RemoveVariable(variable);
        delete variable;
    }
}

void TEPVars::invalidateUsersOf(const TEngineComponent* component)
{
    for (int i = 0; i < m_varList.Count(); ++i) {
        TEvalObj* expression = m_varList.At(i)->Expr();
        // Expressions using anything owned by the component are invalidated before it goes, so
        // none keeps a reference into it.
        if (expression && expression->Link().FindUseOwnedBy(component))
            expression->Invalidate();
    }
}

void TEPVars::SetRegFuncs(TEPRegFuncs* functions)
{
    if (functions == m_regFuncs)
        return;
    if (m_regFuncs) {
        invalidateUsersOf(m_regFuncs);
        RemoveFreeNotification(m_regFuncs);
    }
    m_regFuncs = functions;
    if (functions)
        FreeNotification(functions);
}

void TEPVars::SetUserLib(TCustomUserLib* library)
{
    if (library == m_userLib)
        return;
    if (m_userLib) {
        invalidateUsersOf(m_userLib);
        RemoveFreeNotification(m_userLib);
    }
    m_userLib = library;
    if (library)
        FreeNotification(library);
}

void TEPVars::Notification(TEngineComponent* component, TOperation operation)
{
    TEngineComponent::Notification(component, operation);
    if (operation != opRemove)
        return;
    if (component == m_regFuncs)
        SetRegFuncs(nullptr);
    if (component == m_userLib)
        SetUserLib(nullptr);
}

void TEPVars::SetIniFile(const QString& fileName)
{
    if (fileName == m_iniFile)
        return;
    m_iniFile = fileName;
    // During loading, Loaded reads the file instead.
    if (!Loading())
        LoadFromIniFile(fileName);
}

void TEPVars::Loaded()
{
    TEngineComponent::Loaded();
    try {
        LoadFromIniFile(m_iniFile);
    } catch (const Exception& error) {
        // A read error is shown, not thrown, so loading of the component still completes.
        ShowException(error);
    }
}

void TEPVars::LoadFromIniFile(const QString& fileName)
{
    // An empty name or a path that is not a regular file leaves the variables as they are.
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return;
    // One that cannot be read changes nothing either.
    const ::IniFile ini(fileName);
    if (!ini.fileExisted())
        return;
    // Existing variables go only once the file is known to exist; the update stays open while
    // reading, and closing it resets every variable.
    ClearVariables();
    BeginUpdate();
    struct End
    {
        TEPVars& vars;
        ~End() { vars.EndUpdate(); }
    } end{*this};
    readSection(ini);
}

void TEPVars::readSection(const ::IniFile& ini)
{
    const QString section = QString::fromLatin1(VariablesSection);
    TVariable* current = nullptr;
    std::vector<std::string> gathered;
    int count = 0;
    const auto takeLines = [&]() {
        if (current && !gathered.empty())
            current->SetExpression(gathered);
        gathered.clear();
    };
    for (const QString& key : ini.keyLines(section)) {
        const QString value = ini.readString(section, key);
        // A key without @ starts a new variable, and its value gives the count of that variable's
        // @ keys; if adding fails, the error is dropped and the previous variable stays current.
        if (!key.startsWith(u'@')) {
            takeLines();
            try {
                current = AddVariable(Owner(), bytesOf(key), std::string());
                bool ok = false;
                const int n = value.trimmed().toInt(&ok);
                count = ok ? n : 0;
            } catch (const Exception&) {
            }
            continue;
        }
        if (!current)
            continue;
        const QString name = Gbk::decode(QByteArray::fromStdString(current->VarName()));
        const qsizetype prefix = name.size() + 1;
        // Keys that do not start with @ plus the current name, compared without case, are skipped;
        // for Total, the key @Total.VALUE gives prefix 6 and attribute VALUE.
        if (key.size() < prefix || key.left(prefix).compare(u'@' + name, Qt::CaseInsensitive) != 0)
            continue;
        // The character after the name separates it from the attribute, whatever it is.
        const QString attribute = key.mid(prefix + 1);
        const auto is = [&](const char* word) {
            return attribute.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
        };
        if (is("DESCR")) {
            current->SetDescr(bytesOf(value));
        } else if (is("TYPE")) {
            bool ok = false;
            const int type = value.trimmed().toInt(&ok);
            // Unparsed or out-of-range types are ignored; the field is set directly, so nothing
            // recalculates mid-read.
            if (ok && type >= vvValue && type <= vvOnEvent)
                current->m_valueType = TVarValueType(type);
        } else if (is("VALUE")) {
            const std::string text = bytesOf(value);
            Value cell;
            // Text that does not parse as a value is kept as raw bytes; the cell is written
            // directly, without notices.
            if (!TextToValue(text, cell))
                cell = Value::fromBytes(text);
            *current->Cell() = cell;
        } else if (is("DATASOURCE")) {
            if (!value.isEmpty())
                current->SetDataSource(FindDataSource(Owner(), bytesOf(value)));
        } else if (is("DATAFIELD")) {
            current->SetDataField(bytesOf(value));
        } else if (is("RESULTSOURCE")) {
            if (!value.isEmpty())
                current->SetResultSource(FindDataSource(Owner(), bytesOf(value)));
        } else if (is("RESULTFIELD")) {
            current->SetResultField(bytesOf(value));
        } else if (is("SAVERESULT")) {
            current->m_saveResult = value.trimmed().toInt() != 0;
        } else {
            bool ok = false;
            int k = attribute.toInt(&ok);
            if (!ok)
                k = -1;
            if (k > 0)
                gathered.push_back(bytesOf(value));
            if (k >= count - AttributeKeys)
                takeLines();
        }
    }
    // The last variable's lines are handed over at the end.
    takeLines();
}

void TEPVars::GetChildren(const std::function<void(TVariable*)>& proc, const TEngineComponent* root) const
{
    for (int i = 0; i < m_varList.Count(); ++i) {
        TVariable* variable = m_varList.At(i);
        // Only variables owned by root are visited.
        if (variable->Owner() == root)
            proc(variable);
    }
}

void TEPVars::WriteChildren(TPropertyWriter& writer, const TEngineComponent* root) const
{
    writer.WriteListBegin();
    GetChildren(
        [&](TVariable* variable) {
            writer.WriteIdent(variable->className());
            writer.WriteString(variable->componentName());
            variable->WriteProperties(writer);
            // Closes the entry that the class name opened, the shape ReadChildren reads back.
            writer.WriteListEnd();
        },
        root);
    writer.WriteListEnd();
}

void TEPVars::ReadChildren(TPropertyReader& reader, TEngineComponent* root)
{
    reader.ReadListBegin();
    while (!reader.EndOfList()) {
        if (reader.ReadIdent() != "TVariable")
            throw EReadError("Invalid property value");
        // Held by a unique pointer until complete, so a read error frees the partly read variable.
        auto variable = std::make_unique<TVariable>(std::string(), root);
        variable->SetName(reader.ReadString());
        // Loading keeps the property setters from calculating or saving.
        variable->BeginLoading();
        while (!reader.EndOfList()) {
            const std::string property = reader.ReadIdent();
            variable->ReadProperty(property, reader);
        }
        reader.ReadListEnd();
        // Joins this component, which may rename a taken name, before loading ends and calculation
        // is allowed.
        variable->ReadState(this);
        variable.release()->EndLoading();
    }
    reader.ReadListEnd();
}

} // namespace expr
