/*
 * Drives the DOPEN, DCLOSE, DFIRST, DLAST, DPRIOR, DNEXT, DBOF and DEOF script functions against a
 * fake three-record set that the host resolver recognizes. run compiles a Library script and
 * passes two object handles as %0 and %1: the fake set and an int that is no data set. init
 * registers both handles and installs a resolver that recognizes only the fake set, and cleanup
 * removes both again. The tests check that navigation reaches the set, that other objects and 0
 * are left alone without writing a result, and that numbers naming no registered object are
 * refused.
 */
#include "EngineFixture.h"
#include "expr/run/EngineHost.h"
#include "expr/value/ObjectHandles.h"
#include "tests/support/TestMain.h"

#include <QtTest>

using namespace expr;

namespace {

// A data set of three records.
class FakeDataSet : public DataSetNavigation
{
public:
    QStringList calls;
    // The cursor runs from 0 to 2; Prior and Next clamp at the ends instead of moving past them.
    int record = 0;
    bool open = false;

    void Open() override
    {
        calls << "Open";
        open = true;
    }
    void Close() override
    {
        calls << "Close";
        open = false;
    }
    void First() override { record = 0; }
    void Last() override { record = 2; }
    void Prior() override { record = std::max(record - 1, 0); }
    void Next() override { record = std::min(record + 1, 2); }
    bool Bof() const override { return record == 0; }
    // Eof is true on the last record itself, not only past it, unlike a real set.
    bool Eof() const override { return record == 2; }
};

} // namespace

// The data-set functions against a data set the host resolves, an object that is none, 0 and forged numbers.
class tst_DataSetFunctions : public QObject
{
    Q_OBJECT

private:
    FakeDataSet m_dataSet;
    int m_other = 0;
    uint32_t m_dataSetHandle = 0;
    uint32_t m_otherHandle = 0;

    Value run(const QString& text)
    {
        Library lib;
        lib.object.SetText(text);
        Value result;
        // The handles become the script's %0 and %1 arguments, in that order.
        lib.object.Execute({ObjectHandles::toValue(m_dataSetHandle), ObjectHandles::toValue(m_otherHandle)}, result);
        return result;
    }

private slots:
    void init()
    {
        // Resetting the set clears the call log and the cursor, so each test starts on record 0
        // with nothing recorded.
        m_dataSet = FakeDataSet();
        m_dataSetHandle = ObjectHandles::instance().add(&m_dataSet, ObjectHandles::Kind::Object);
        m_otherHandle = ObjectHandles::instance().add(&m_other, ObjectHandles::Kind::Object);
        // The resolver maps only the fake set's address to a navigation interface; every other
        // registered object, such as m_other, resolves to nullptr.
        SetDataSetResolver(
            [this](void* object) -> DataSetNavigation* { return object == &m_dataSet ? &m_dataSet : nullptr; });
    }
    void cleanup()
    {
        SetDataSetResolver({});
        ObjectHandles::instance().remove(m_dataSetHandle);
        ObjectHandles::instance().remove(m_otherHandle);
    }

    void navigates()
    {
        // After DOPEN the cursor is on record 0: Bof 1 and Eof 0 combine to 1 * 10 + 0 = 10.
        QCOMPARE(displayOf(run("DOPEN(%0); RESULT := DBOF(%0) * 10 + DEOF(%0)")), QString("10"));
        // Three DNEXT calls from record 0 stop at record 2, which the fake treats as Eof.
        QCOMPARE(displayOf(run("DNEXT(%0); DNEXT(%0); DNEXT(%0); RESULT := DEOF(%0)")), QString("1"));
        QCOMPARE(m_dataSet.record, 2);
        // From record 2, DPRIOR moves to record 1, where neither end holds, so the sum is 0.
        QCOMPARE(displayOf(run("DPRIOR(%0); RESULT := DBOF(%0) * 10 + DEOF(%0)")), QString("0"));
        QCOMPARE(displayOf(run("DFIRST(%0); RESULT := DBOF(%0)")), QString("1"));
        QCOMPARE(displayOf(run("DLAST(%0); DCLOSE(%0); RESULT := DEOF(%0)")), QString("1"));
        // Only Open and Close log a call; the moves in between change the record only.
        QCOMPARE(m_dataSet.calls, (QStringList{"Open", "Close"}));
    }

    // 0 and objects that are no data sets: nothing happens and no result is written.
    void leavesOtherObjectsAlone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("DNEXT of 0") << "x := 7; DNEXT(0); RESULT := x";
        QTest::newRow("DNEXT of another object") << "x := 7; DNEXT(%1); RESULT := x";
        QTest::newRow("DBOF of another object leaves the result") << "x := 7; x := DBOF(%1); RESULT := x";
        QTest::newRow("DEOF of 0 leaves the result") << "x := 7; x := DEOF(0); RESULT := x";
    }
    void leavesOtherObjectsAlone()
    {
        QFETCH(QString, text);
        // x keeps 7 because the call neither changes x nor lets the failing read assign to it.
        QCOMPARE(displayOf(run(text)), QString("7"));
        QCOMPARE(m_dataSet.record, 0);
        QVERIFY(m_dataSet.calls.isEmpty());
    }

    void refusesNumbersThatNameNoObject()
    {
        Library lib;
        QCOMPARE(lib.errorOf("DNEXT(12345)"), QString("Invalid object reference"));
        // An AllocMem pointer is a number but no registered handle, so it is refused like 12345.
        QCOMPARE(lib.errorOf("DBOF(AllocMem(1))"), QString("Invalid object reference"));
        // Without a resolver no object is a data set.
        SetDataSetResolver({});
        // With the resolver cleared, even the registered fake set counts as no data set and x
        // keeps 7.
        QCOMPARE(displayOf(run("x := 7; x := DBOF(%0); RESULT := x")), QString("7"));
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_DataSetFunctions)
#include "tst_DataSetFunctions.moc"
