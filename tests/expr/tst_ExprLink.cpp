/*
 * Checks the dependency links between expression nodes: each TExprLink keeps a Uses list and a
 * UsedBy list, and every operation tested here must change both sides together. Node pairs a Named
 * owner with the link that points at it, and the owner's name appears in circular-reference
 * messages. The tests cover refused cycles, duplicate and null uses, detaching before
 * invalidation, re-entry guards on notices and their reset after an exception, detaching on
 * destruction, and the component and validation hooks.
 */
#include "expr/parse/ExprLink.h"
#include "expr/value/EngineErrors.h"
#include "tests/support/TestMain.h"

#include <QtTest>
#include <memory>

using namespace expr;

namespace {

// Minimal LinkOwner that reports a fixed name, which the link uses in error texts and in
// OwnerName.
struct Named : LinkOwner
{
    explicit Named(std::string n) : name(std::move(n)) {}
    std::string linkOwnerName() const override { return name; }
    std::string name;
};

struct Node
{
    // owner is declared before link, so it is constructed first and the pointer handed to the link
    // refers to a live object; swapping the two members would pass a pointer to an unconstructed
    // owner.
    explicit Node(const std::string& name) : owner(name), link(&owner) {}
    Named owner;
    TExprLink link;
};

// Linear search, which is enough for the few entries these graphs hold.
bool holds(const std::vector<TExprLink*>& list, const TExprLink* link)
{
    return std::find(list.begin(), list.end(), link) != list.end();
}

} // namespace

class tst_ExprLink : public QObject
{
    Q_OBJECT

private slots:
    // X uses Y and Y uses Z, so Z using X would close a loop, and the message names X. After the
    // refusal, neither side of the attempted edge has changed. A link using itself is refused the
    // same way.
    void cycleIsRefusedAndGraphUnchanged()
    {
        Node x("X"), y("Y"), z("Z");
        x.link.AddUse(&y.link);
        y.link.AddUse(&z.link);
        try {
            z.link.AddUse(&x.link);
            QFAIL("no error");
        } catch (const EMathParserError& e) {
            QCOMPARE(e.text(), QString("Circular reference: X"));
        }
        QVERIFY(z.link.Uses().empty());
        QVERIFY(x.link.UsedBy().empty());
        QCOMPARE(x.link.Uses().size(), size_t(1));
        QCOMPARE(y.link.UsedBy().size(), size_t(1));
        try {
            x.link.AddUse(&x.link);
            QFAIL("no error");
        } catch (const EMathParserError& e) {
            QCOMPARE(e.text(), QString("Circular reference: X"));
        }
        QCOMPARE(x.link.Uses().size(), size_t(1));
    }

    // A second AddUse of the same link is ignored, and so is a null link, so each pair is stored
    // once. Removing from either end clears both lists: RemoveUse on the user, or RemoveUser on
    // the used link.
    void useAddedOnce()
    {
        Node a("A"), b("B");
        a.link.AddUse(&b.link);
        a.link.AddUse(&b.link);
        a.link.AddUse(nullptr);
        QCOMPARE(a.link.Uses().size(), size_t(1));
        QCOMPARE(b.link.UsedBy().size(), size_t(1));
        a.link.RemoveUse(&b.link);
        QVERIFY(a.link.Uses().empty() && b.link.UsedBy().empty());
        a.link.AddUse(&b.link);
        b.link.RemoveUser(&a.link);
        QVERIFY(a.link.Uses().empty() && b.link.UsedBy().empty());
    }

    // Each user is taken out of a's UsedBy before its callback runs, which is why b's callback
    // already sees itself gone. Both callbacks still run, and afterwards no edge from a remains.
    void invalidateUsersDetachesFirst()
    {
        Node a("A"), b("B"), c("C");
        b.link.AddUse(&a.link);
        c.link.AddUse(&a.link);
        int invalidated = 0;
        b.link.OnInvalidate = [&]() {
            ++invalidated;
            QVERIFY(!holds(a.link.UsedBy(), &b.link));
        };
        c.link.OnInvalidate = [&]() { ++invalidated; };
        a.link.InvalidateUsers();
        QCOMPARE(invalidated, 2);
        QVERIFY(a.link.UsedBy().empty());
        QVERIFY(b.link.Uses().empty());
    }

    // The notice that a sends again from inside b's handler reaches b while b is still handling
    // the first one, so it is dropped and b hears it only once. Unlike invalidation, notices leave
    // the edge in place.
    void noticeStopsAtItsGuard()
    {
        Node a("A"), b("B");
        b.link.AddUse(&a.link);
        int heard = 0;
        b.link.OnValuesChanged = [&]() {
            ++heard;
            a.link.NotifyValuesChanged(); // comes back to b while b still handles it
        };
        a.link.NotifyValuesChanged();
        QCOMPARE(heard, 1);
        QCOMPARE(b.link.Uses().size(), size_t(1)); // notices do not detach

        int recalculated = 0;
        // A Recalculate started from inside OnRecalculate is likewise stopped by the guard instead
        // of recursing.
        b.link.OnRecalculate = [&]() {
            ++recalculated;
            b.link.Recalculate();
        };
        a.link.NotifyRecalculate();
        QCOMPARE(recalculated, 1);
    }

    // The callback throws both times. The second call reaches it only if the guard set by the
    // first call was cleared while the exception passed through Invalidate.
    void guardResetWhenCallbackRaises()
    {
        Node a("A"), b("B");
        b.link.AddUse(&a.link);
        int calls = 0;
        b.link.OnInvalidate = [&]() {
            ++calls;
            throw EMathParserError("boom");
        };
        QVERIFY_THROWS_EXCEPTION(EMathParserError, b.link.Invalidate());
        QVERIFY_THROWS_EXCEPTION(EMathParserError, b.link.Invalidate());
        QCOMPARE(calls, 2);
    }

    // Destroying the middle node removes it from a's UsedBy and from c's Uses, and it also
    // invalidates c, so neither neighbour keeps a pointer to the freed link.
    void destroyedOwnerLeavesNoReference()
    {
        Node a("A"), c("C");
        auto middle = std::make_unique<Node>("M");
        middle->link.AddUse(&a.link);
        c.link.AddUse(&middle->link);
        bool cInvalidated = false;
        c.link.OnInvalidate = [&]() { cInvalidated = true; };
        const TExprLink* gone = &middle->link;
        middle.reset();
        QVERIFY(!holds(a.link.UsedBy(), gone));
        QVERIFY(!holds(c.link.Uses(), gone));
        QVERIFY(cInvalidated);
    }

    // Unlink clears both directions of b. DropUses clears only c's uses, and it takes c out of the
    // UsedBy list of each link c used.
    void unlinkAndDropUses()
    {
        Node a("A"), b("B"), c("C");
        b.link.AddUse(&a.link);
        c.link.AddUse(&b.link);
        b.link.Unlink();
        QVERIFY(b.link.Uses().empty() && b.link.UsedBy().empty());
        QVERIFY(a.link.UsedBy().empty() && c.link.Uses().empty());
        c.link.AddUse(&a.link);
        c.link.AddUse(&b.link);
        c.link.DropUses();
        QVERIFY(c.link.Uses().empty() && a.link.UsedBy().empty() && b.link.UsedBy().empty());
    }

    // FindUseOwnedBy picks the use whose GetComponent returns the given pointer, and a null
    // pointer matches nothing. A link without GetComponent belongs to no component, and a link
    // without CanValidate may validate. A link made with a null owner gives an empty name.
    void componentsAndValidation()
    {
        Node a("A"), b("B"), c("C");
        int componentOne = 0;
        int componentTwo = 0;
        b.link.GetComponent = [&]() -> const void* { return &componentOne; };
        c.link.GetComponent = [&]() -> const void* { return &componentTwo; };
        a.link.AddUse(&b.link);
        a.link.AddUse(&c.link);
        QCOMPARE(a.link.FindUseOwnedBy(&componentTwo), &c.link);
        QCOMPARE(a.link.FindUseOwnedBy(nullptr), nullptr);
        QCOMPARE(a.link.ComponentOf(), nullptr);
        QVERIFY(a.link.MayValidate());
        a.link.CanValidate = []() { return false; };
        QVERIFY(!a.link.MayValidate());
        QCOMPARE(a.link.OwnerName(), std::string("A"));
        TExprLink orphan(nullptr);
        QCOMPARE(orphan.OwnerName(), std::string());
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_ExprLink)
#include "tst_ExprLink.moc"
