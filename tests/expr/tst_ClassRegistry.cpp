/*
 * Checks the class registry of the expression layer: how a member is found from a native class,
 * how a failed registration is reported and what it leaves behind, and whether the built-in table
 * agrees with a hand-kept list. Each test builds its own TEPVCLClasses or TEPCustomRegClasses. A
 * lookup walks the native class's own parent chain, not the parents given at registration.
 * FindMember takes a native class, a name, a member index or -1, and an access kind, and fills in
 * the found member and the function to run; findMember turns a name into that index. Each
 * registration below is preceded by native::RegisterSignature for the codes it uses.
 */
#include "BindingTable.h"
#include "expr/classes/ListClasses.h"
#include "expr/classes/StreamClasses.h"
#include "expr/classes/VclClasses.h"
#include "tests/support/TestMain.h"

#include <QFile>
#include <QtTest>
#include <map>

using namespace expr;

namespace {

// Native classes of the layer by name, for lookups that start from an object's class.
const NativeClass* nativeNamed(const QString& name)
{
    // Built once, on the first call. at() throws std::out_of_range for a name that is not in the
    // map, so a data row naming any other class fails the test instead of passing a null class on.
    static const std::map<QString, const NativeClass*> classes{
        {"TObject", &RootNativeClass()},          {"TStrings", &StringsClass()},
        {"TStringList", &StringListClass()},      {"TList", &ListClass()},
        {"TStream", &StreamClass()},              {"THandleStream", &HandleStreamClass()},
        {"TFileStream", &FileStreamClass()},      {"TMemoryStream", &MemoryStreamClass()},
        {"TCollection", &CollectionClass()},      {"TCollectionItem", &CollectionItemClass()},
    };
    return classes.at(name);
}

// A native class the registry does not know, below TStringList.
const NativeClass& unregisteredList()
{
    // Its parent is StringListClass(), so its native ancestry runs TSortedNames, TStringList,
    // TStrings and on upward. That chain is what ClassDepth and FindMember walk in
    // lookupByNativeAncestryOnly.
    static const NativeClass klass{"TSortedNames", &StringListClass(), nullptr, {}};
    return klass;
}

// Do-nothing routines whose addresses are registered as members. The tests only look members up
// and never run them.
void emptyRoutine(void*) {}
void setterRoutine(void*, const std::string&, Value&) {}

QString text(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

class tst_ClassRegistry : public QObject
{
    Q_OBJECT

private slots:
    // Columns: the native class to search from, the member name, the access kind, the class whose
    // member must be found, and the kind of member expected. The rows use kind 0 for reads and
    // calls, 1 for writes and 2 for constructors.
    void findMember_data()
    {
        QTest::addColumn<QString>("objectClass");
        QTest::addColumn<QString>("member");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("owner"); // empty: not found
        QTest::addColumn<QString>("memberClass");

        // Names match in any case. CREATE finds the root's constructor, and add finds
        // TStringList's own Add before the Add that TStrings also has.
        QTest::newRow("create in any case") << "TStringList" << "CREATE" << 2 << "TObject" << "constructor";
        QTest::newRow("base member at depth 1") << "TStringList" << "AddObject" << 0 << "TStrings" << "method";
        QTest::newRow("subclass's own wins") << "TStringList" << "add" << 0 << "TStringList" << "method";
        QTest::newRow("base only for the base") << "TStrings" << "Add" << 0 << "TStrings" << "method";
        // A kind that does not fit the member fails: writing a method, constructing from a
        // property, calling a constructor with kind 0. A read-only property is still found for
        // writing.
        QTest::newRow("write a method") << "TStringList" << "Sort" << 1 << "" << "";
        QTest::newRow("write read-only") << "TStringList" << "Count" << 1 << "TStrings" << "property";
        QTest::newRow("create on a read") << "TStringList" << "Count" << 2 << "" << "";
        QTest::newRow("call a constructor") << "TFileStream" << "Create" << 0 << "" << "";
        // The constructor search stops at the nearest class that has one. TFileStream has its own,
        // while TMemoryStream has none and so reaches TObject's.
        QTest::newRow("nearest constructor") << "TFileStream" << "Create" << 2 << "TFileStream" << "constructor";
        QTest::newRow("root constructor") << "TMemoryStream" << "Create" << 2 << "TObject" << "constructor";
        // TList is not below TStrings, so TStrings' CommaText is out of its reach.
        QTest::newRow("other branch") << "TList" << "CommaText" << 0 << "" << "";
        QTest::newRow("unknown name") << "TList" << "Nothing" << 0 << "" << "";
        QTest::newRow("handler method") << "TStringList" << "find" << 0 << "TStringList" << "method";
    }

    void findMember()
    {
        QFETCH(QString, objectClass);
        QFETCH(QString, member);
        QFETCH(int, kind);
        QFETCH(QString, owner);
        QFETCH(QString, memberClass);
        TEPVCLClasses registry;
        TEPClassMember* found = nullptr;
        TFuncObj* func = nullptr;
        // Index -1 makes FindMember search by name. When the search fails, both out pointers must
        // stay null.
        const bool ok = registry.FindMember(nativeNamed(objectClass), member.toStdString(), -1, kind, found, func);
        QCOMPARE(ok, !owner.isEmpty());
        if (!ok) {
            QVERIFY(!found && !func);
            return;
        }
        QCOMPARE(text(found->Owner()->Name()), owner);
        // The label comes from the member's dynamic type: constructor is checked first, then
        // property, and anything else counts as a method.
        const QString actual = dynamic_cast<TEPClassConstructor*>(found) ? "constructor"
                               : dynamic_cast<TEPClassProp*>(found)      ? "property"
                                                                         : "method";
        QCOMPARE(actual, memberClass);
        // For a property, the function handed back is its getter on a read (kind 0) and its setter
        // otherwise, so the caller can run func without asking which one it got.
        if (auto* prop = dynamic_cast<TEPClassProp*>(found))
            QCOMPARE(func, kind == 0 ? &prop->Getter() : &prop->Setter());
        // Read-only: found for writing, but with nothing to run.
        if (kind == 1 && member == "Count")
            QVERIFY(!func->IsAssigned());
        // With the compiler's member index the walk gives the same answer.
        bool isConstructor = false;
        // The index that findMember gives for the name must lead FindMember to the same member the
        // search by name found. The second call also overwrites func.
        const int index = registry.findMember(member.toStdString(), isConstructor);
        TEPClassMember* again = nullptr;
        QVERIFY(registry.FindMember(nativeNamed(objectClass), member.toStdString(), index, kind, again, func));
        QCOMPARE(again, found);
    }

    void lookupByNativeAncestryOnly()
    {
        TEPVCLClasses registry;
        TEPClassMember* member = nullptr;
        TFuncObj* func = nullptr;
        // An unregistered native class still reaches the members of its registered ancestors.
        QVERIFY(registry.FindMember(&unregisteredList(), "Sort", -1, 0, member, func));
        QCOMPARE(text(member->Owner()->Name()), QString("TStringList"));
        int depth = 0;
        // ClassDepth counts parent steps along native ancestry and ignores case. From
        // TSortedNames, TStringList is 1 step away and TStrings is 2.
        QVERIFY(TEPCustomRegClasses::ClassDepth(&unregisteredList(), "tstrings", depth));
        QCOMPARE(depth, 2);
        // When the name is not an ancestor, ClassDepth returns false and sets depth to -1.
        QVERIFY(!TEPCustomRegClasses::ClassDepth(&ListClass(), "TStrings", depth));
        QCOMPARE(depth, -1);
        // A registration's parent link takes no part: a class hung under TList still serves string lists.
        TEPCustomRegClasses other;
        other.RegisterClass("TStrings", "TObject", &StringsClass());
        other.RegisterClass("TList", "", &ListClass());
        // TStringList is registered under TList here. Yet BeginUpdate, registered on TStrings, is
        // still found from StringListClass() and not from ListClass().
        other.RegisterClass("TStringList", "TList", &StringListClass());
        native::RegisterSignature<0>();
        other.RegisterMethod("TStrings", "BeginUpdate", reinterpret_cast<void*>(&emptyRoutine), nullptr, {0}, 0, "");
        QVERIFY(other.FindMember(&StringListClass(), "BeginUpdate", -1, 0, member, func));
        QVERIFY(!other.FindMember(&ListClass(), "BeginUpdate", -1, 0, member, func));
        // An empty parent name hangs the class directly under the registry's root class.
        QCOMPARE(other.Classes().FindClass("TList")->Parent(), other.RootClass());
        // FindClassRef maps a registered name, in any case, back to its native class. It gives
        // null for an unknown name.
        QCOMPARE(other.FindClassRef("tstringlist"), &StringListClass());
        QVERIFY(!other.FindClassRef("TNothing"));
    }

    // A lookup answers from the members registered at the time, also when the same call ran before.
    void lookupsFollowRegistrations()
    {
        TEPCustomRegClasses registry;
        registry.RegisterClass("TStrings", "", &StringsClass());
        registry.RegisterClass("TStringList", "TStrings", &StringListClass());
        native::RegisterSignature<0>();
        registry.RegisterMethod("TStrings", "Clear", reinterpret_cast<void*>(&emptyRoutine), nullptr, {0}, 0, "");
        bool isConstructor = false;
        // The index is taken once and reused by every lookup in ownerOfClear, including those made
        // after the registrations change.
        const int index = registry.findMember("Clear", isConstructor);
        const auto ownerOfClear = [&]() -> QString {
            TEPClassMember* member = nullptr;
            TFuncObj* func = nullptr;
            if (!registry.FindMember(&StringListClass(), "Clear", index, 0, member, func))
                return "none";
            return text(member->Owner()->Name());
        };
        QCOMPARE(ownerOfClear(), QString("TStrings"));
        // The newest of a name goes in front, where the compiled index points.
        registry.RegisterMethod("TStringList", "Clear", reinterpret_cast<void*>(&emptyRoutine), nullptr, {0}, 0, "");
        // Registering a second Clear leaves the index of the name unchanged: the new entry takes
        // the front place and the older one moves behind it.
        QCOMPARE(registry.findMember("Clear", isConstructor), index);
        QCOMPARE(ownerOfClear(), QString("TStringList"));
        // Deleting a class object takes its members out of the lookup, so the same index now leads
        // back to TStrings' Clear.
        delete registry.Classes().FindClass("TStringList");
        QCOMPARE(ownerOfClear(), QString("TStrings"));
        // With TStrings deleted too, no Clear is left, so even a search by name fails.
        delete registry.Classes().FindClass("TStrings");
        TEPClassMember* member = nullptr;
        TFuncObj* func = nullptr;
        QVERIFY(!registry.FindMember(&StringListClass(), "Clear", -1, 0, member, func));
    }

    void registrationFailures_data()
    {
        // step picks the registration to attempt; message is the exact text of the exception it
        // must raise.
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("message");
        // Class names collide in any case, and the message repeats the spelling that was passed
        // in.
        QTest::newRow("class taken in another case") << 0 << "Class already exists: tstringlist";
        QTest::newRow("parent missing") << 1 << "Parent class does not exist: TNothing";
        QTest::newRow("class missing for a member") << 2 << "Class does not exist: TNothing";
        // handle clashes with a member that THandleStream already has, whatever kind that member
        // is.
        QTest::newRow("member taken, any kind") << 3 << "A class method with this name already exists: handle";
        // Only this last case raises an exception that is not an EParserError.
        QTest::newRow("bad type list") << 4 << "Invalid parameter types in registered function: Broken";
    }

    void registrationFailures()
    {
        QFETCH(int, step);
        QFETCH(QString, message);
        TEPVCLClasses registry;
        // Counts taken before the attempt. They must be unchanged after the throw, so a failed
        // registration leaves no class or member half-added.
        const int classes = registry.Classes().Count();
        const int members = registry.AllMembers().Count();
        const int streamMembers = registry.Classes().FindClass("THandleStream")->Members().Count();
        try {
            switch (step) {
            case 0:
                registry.RegisterClass("tstringlist", "TStrings", &StringListClass());
                break;
            case 1:
                registry.RegisterClass("TOther", "TNothing", &RootNativeClass());
                break;
            case 2:
                registry.RegisterMethod("TNothing", "Go", reinterpret_cast<void*>(&emptyRoutine), nullptr, {0}, 0, "");
                break;
            case 3:
                registry.RegisterMethod("THandleStream", "handle", reinterpret_cast<void*>(&emptyRoutine), nullptr,
                                        {0}, 0, "");
                break;
            default:
                registry.RegisterMethod("THandleStream", "Broken", reinterpret_cast<void*>(&emptyRoutine), nullptr,
                                        {5, 0}, 0, "");
                break;
            }
            // Reached only if the registration above returned normally.
            QFAIL("no error");
        } catch (const Exception& e) {
            QCOMPARE(e.text(), message);
            QCOMPARE(bool(dynamic_cast<const EParserError*>(&e)), step < 4);
        }
        QCOMPARE(registry.Classes().Count(), classes);
        QCOMPARE(registry.AllMembers().Count(), members);
        QCOMPARE(registry.Classes().FindClass("THandleStream")->Members().Count(), streamMembers);
        // Exception and every class of the table whose parent is the root.
        const auto rootChildren = std::count_if(VclBindingTable().begin(), VclBindingTable().end(),
                                                [](const bind::Class& c) { return std::string(c.parent) == "TObject"; });
        // The root has one child for each table class whose parent is TObject, plus Exception. A
        // failed class registration adds no child.
        QCOMPARE(registry.RootClass()->Children().size(), size_t(rootChildren + 1));
    }

    void propertyAnswers()
    {
        TEPCustomRegClasses registry;
        registry.RegisterClass("TGrid", "", &ListClass());
        // Index codes 5, 5 and code 6: a getter of two parameters, a setter of three.
        native::RegisterSignature<6, 5, 5>();
        native::RegisterSignature<0, 5, 5, 6>();
        // The unary plus turns each captureless lambda into a plain function pointer, which can
        // then be cast to void*.
        auto getter = +[](void*, int32_t, int32_t) { return uint32_t(0); };
        auto setter = +[](void*, int32_t, int32_t, int32_t) {};
        registry.RegisterProperty("TGrid", "Cells", reinterpret_cast<void*>(getter), nullptr,
                                  reinterpret_cast<void*>(setter), nullptr, {5, 5}, 6, "");
        auto* cells = dynamic_cast<TEPClassProp*>(registry.Classes().FindClass("TGrid")->Members().Member(0));
        // The setter's codes are the index codes followed by the value's code 6. ParamCount counts
        // only the two index parameters, and ResultType is the value's code.
        QCOMPARE(cells->Getter().ParamTypes(), (std::vector<uint8_t>{5, 5}));
        QCOMPARE(cells->Setter().ParamTypes(), (std::vector<uint8_t>{5, 5, 6}));
        QCOMPARE(cells->ParamCount(), 2);
        QCOMPARE(cells->ResultType(), uint8_t(6));
        // Only a setter of codes 11, 12: one index parameter, the value's code as the result.
        native::RegisterSignature<0, 11, 12>();
        // The getter pointers are null here, so Getter() stays unassigned.
        registry.RegisterProperty("TGrid", "Named", nullptr, nullptr, reinterpret_cast<void*>(&setterRoutine), nullptr,
                                  {11}, 12, "");
        auto* named = dynamic_cast<TEPClassProp*>(registry.Classes().FindClass("TGrid")->Members().Member(1));
        QVERIFY(!named->Getter().IsAssigned());
        QCOMPARE(named->ParamCount(), 1);
        // With no getter, ParamType(1) gives 12, the setter's second code, and ResultType gives
        // the same 12.
        QCOMPARE(named->ParamType(1), uint8_t(12));
        QCOMPARE(named->ResultType(), uint8_t(12));
        // A handler method: its count, each argument a variant.
        const TEPClassMember* find = nullptr;
        TFuncObj* func = nullptr;
        TEPVCLClasses vcl;
        TEPClassMember* m = nullptr;
        // A separate TEPVCLClasses supplies TStringList's Find, which the custom registry above
        // does not have.
        QVERIFY(vcl.FindMember(&StringListClass(), "Find", -1, 0, m, func));
        find = m;
        QCOMPARE(find->ParamCount(), 2);
        QCOMPARE(find->ParamType(1), uint8_t(9));
        QCOMPARE(find->ResultType(), uint8_t(0));
    }

    void sameNamedMembersNewestFirst()
    {
        TEPVCLClasses registry;
        int index = 0;
        // Find gives the position of the first entry named Add in AllMembers. The loop below reads
        // on from there for as long as the name stays Add.
        QVERIFY(registry.AllMembers().Find("Add", index));
        // TList, TStrings, TStringList, TCollection, TFields and TLookupList register Add in that order: the newest
        // comes first.
        QStringList owners;
        for (int i = index; i < registry.AllMembers().Count() && registry.AllMembers().Get(i).name == "Add"; ++i)
            owners << text(registry.AllMembers().Member(i)->Owner()->Name());
        QCOMPARE(owners, (QStringList{"TLookupList", "TFields", "TCollection", "TStringList", "TStrings", "TList"}));
        bool isConstructor = true;
        // findMember ignores case and returns that same first position. It clears isConstructor,
        // which was set to true beforehand so the change can be seen.
        QCOMPARE(registry.findMember("add", isConstructor), index);
        QVERIFY(!isConstructor);
        QVERIFY(registry.findMember("create", isConstructor) >= 0);
        QVERIFY(isConstructor);
        // An unknown name gives -1.
        QCOMPARE(registry.findMember("NoSuchMember", isConstructor), -1);
    }

    void clearingFreesEverything()
    {
        TEPVCLClasses registry;
        QVERIFY(registry.AllMembers().Count() > 0);
        // ClearClasses drops the root class as well as every registered class and member.
        registry.ClearClasses();
        QVERIFY(!registry.RootClass());
        QCOMPARE(registry.Classes().Count(), 0);
        QCOMPARE(registry.AllMembers().Count(), 0);
    }

    // The table as transcribed by hand in tests/data/bindings.txt: classes, parents, kinds, codes, read-only.
    // The painting classes join only when the painting layer hands them in (tests/expr/ui checks them).
    void tableMatchesTheClassLists()
    {
        // The expected lines come from the hand-kept list. They are compared class by class with
        // lines built from the live registry.
        const BindingLines want = ExpectedBindings();
        TEPVCLClasses registry;
        const BindingLines have = RegisteredBindings(registry);
        static const QStringList painting{"TFont", "TBrush", "TPen", "TCanvas", "TGraphic", "TPicture", "TBitmap", "TIcon",
                                          "TMetafile"};
        int missingMembers = 0;
        for (const auto& [klass, list] : want.byClass) {
            // Section 1 is the key's second space-separated word, which is taken as the class
            // name.
            const QString name = klass.section(' ', 1, 1);
            // A class that is listed but not registered must be one of the painting classes. Its
            // members are counted so the totals below can still be checked.
            if (!have.byClass.count(klass)) {
                QVERIFY2(painting.contains(name), qPrintable("missing " + klass));
                missingMembers += int(list.size());
                continue;
            }
            QCOMPARE(have.byClass.at(klass), list);
        }
        // The reverse check: nothing may be registered that the lists lack.
        for (const auto& [klass, list] : have.byClass)
            QVERIFY2(want.byClass.count(klass), qPrintable("not in the lists: " + klass));
        // With 74 classes listed and the 9 painting classes left out, the registry holds 65
        // classes. The member total shrinks by the painting classes' members in the same way.
        QCOMPARE(registry.Classes().Count(), want.classes - int(painting.size()));
        QCOMPARE(have.members, want.members - missingMembers);
        QCOMPARE(registry.AllMembers().Count(), have.members);
        // The list file's own totals are pinned, so a line dropped from or added to the list is
        // caught even when the registry matches it.
        QCOMPARE(want.classes, 74);
        QCOMPARE(want.members, 566);
    }
};

// The .moc include is needed because the class with Q_OBJECT is declared in this .cpp file.
TAVRIN_TEST_GUILESS_MAIN(tst_ClassRegistry)
#include "tst_ClassRegistry.moc"
