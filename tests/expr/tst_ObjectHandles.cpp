/*
 * Checks that expression evaluation and the shared ObjectHandles table accept only handles the
 * table issued, of the right kind and still live. The first test passes a bare integer as an
 * object argument and expects a parse error. The second registers an object and a class, checks
 * lookups by kind, rejects text and double values, and shows a removed handle failing. The table
 * is a process-wide singleton, so this test removes each handle it adds.
 */
#include "EngineFixture.h"
#include "expr/value/ObjectHandles.h"
#include "tests/support/TestMain.h"

#include <QtTest>

using namespace expr;

class tst_ObjectHandles : public QObject
{
    Q_OBJECT

private slots:
    // An integer that no object was given is refused, never followed as an address.
    void forgedIntegerAsObject()
    {
        EngineFixture engine;
        engine.object.SetText("%0.Caption");
        Value result;
        try {
            engine.object.Execute({Value::fromInt(0x12345678)}, result);
            QFAIL("no error");
        } catch (const EMathParserError& e) {
            QCOMPARE(e.text(), QString("Invalid object reference"));
        }
        QCOMPARE(engine.object.ErrorRow(), 2);
        QCOMPARE(engine.object.ErrorColumn(), 1);
        QVERIFY_THROWS_EXCEPTION(EMathParserError, engine.evaluate("x.Caption"));
    }

    void liveStaleAndWrongKind()
    {
        ObjectHandles& table = ObjectHandles::instance();
        int object = 0;
        int klass = 0;
        // Addresses of locals serve only as identities and are removed before the locals go out of
        // scope.
        const uint32_t h = table.add(&object, ObjectHandles::Kind::Object);
        const uint32_t c = table.add(&klass, ObjectHandles::Kind::Class);
        QVERIFY(h != 0 && c != 0 && h != c);
        QCOMPARE(table.object(ObjectHandles::toValue(h)), static_cast<void*>(&object));
        QCOMPARE(table.classRef(ObjectHandles::toValue(c)), static_cast<void*>(&klass));
        try {
            table.classRef(ObjectHandles::toValue(h));
            QFAIL("no error");
        } catch (const EMathParserError& e) {
            QCOMPARE(e.text(), QString("Invalid class reference"));
        }
        QVERIFY_THROWS_EXCEPTION(EMathParserError, table.object(ObjectHandles::toValue(c)));
        QVERIFY_THROWS_EXCEPTION(EMathParserError, table.object(Value::fromText("1")));
        // Even the right number is refused as a double, so the value's type counts, not just its
        // numeric content.
        QVERIFY_THROWS_EXCEPTION(EMathParserError, table.object(Value::fromDouble(h)));
        // A member call on a live object passes the check; once removed the handle is stale.
        EngineFixture engine;
        engine.object.SetText("%0.Caption");
        Value result;
        engine.object.Execute({ObjectHandles::toValue(h)}, result);
        table.remove(h);
        // The same handle value now fails, so lookup checks that the handle is live.
        QVERIFY_THROWS_EXCEPTION(EMathParserError, engine.object.Execute({ObjectHandles::toValue(h)}, result));
        const uint32_t next = table.add(&object, ObjectHandles::Kind::Object);
        QVERIFY(next != h); // handles are not reused
        // Clearing both leftovers keeps the singleton free of pointers to these locals for later
        // tests.
        table.remove(next);
        table.remove(c);
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_ObjectHandles)
#include "tst_ObjectHandles.moc"
