/*
 * Drives script text through the expression engine and checks the system functions it exposes:
 * packing of result codes, calls that only raise a not-available error, message dialogs answered
 * by a fake dialog service, memory blocks managed by scripts, and the process-wide random
 * generator. Most rows go through the fixture helpers compareRun and compareError, which evaluate
 * a text and compare its displayed value or its error text. Dialog tests install the fake as the
 * host's dialog service before evaluating and remove it right after, so later tests see no
 * service. Scripts hold memory blocks as numeric handles, and each memory function checks the
 * handle it is given.
 */
#include "EngineFixture.h"
#include "expr/run/EngineHost.h"
#include "expr/value/ObjectHandles.h"
#include "platform/ProcessRandom.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/TestMain.h"

#include <QtTest>

using namespace expr;

// The system functions: result codes, not-available rows, dialogs against the fake, memory blocks, random
// numbers.
class tst_SystemFunctions : public QObject
{
    Q_OBJECT

private slots:
    // Worked number for the first row: severity 1 sets bit 31, facility 4 lands at bit 16 and up,
    // and code 5 stays in the low bits, giving 0x80040005, which read as a signed 32-bit value is
    // -2147221499. Succeeded gives 0 for that negative code and 1 for 0, and Failed gives the
    // reverse.
    void resultCodes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::newRow("MakeResult") << "MakeResult(1, 4, 5)"
                                    << "-2147221499";
        QTest::newRow("Succeeded") << "Succeeded(MakeResult(1, 4, 5))"
                                   << "0";
        QTest::newRow("Failed") << "Failed(MakeResult(1, 4, 5))"
                                << "1";
        QTest::newRow("ResultFacility") << "ResultFacility(MakeResult(1, 4, 5))"
                                        << "4";
        QTest::newRow("ResultCode") << "ResultCode(MakeResult(1, 4, 5))"
                                    << "5";
        QTest::newRow("ResultSeverity") << "ResultSeverity(MakeResult(1, 4, 5))"
                                        << "1";
        QTest::newRow("Succeeded of 0") << "Succeeded(0)"
                                        << "1";
        // The facility is shifted without first being cut to its width: 65536 shifted left by 16
        // is 2^32, which falls outside 32 bits and leaves only the code 1.
        QTest::newRow("no masking") << "MakeResult(0, 65536, 1)"
                                    << "1";
        // ResultFacility reads 13 bits above the code, so an input with all bits set gives 2^13 -
        // 1 = 8191.
        QTest::newRow("facility is 13 bits") << "ResultFacility(-1)"
                                             << "8191";
    }
    void resultCodes()
    {
        QFETCH(QString, text);
        QFETCH(QString, value);
        compareRun(text, value);
    }

    // Each listed call is known to the engine but raises an error that names the function instead
    // of doing its work on this platform.
    void notAvailable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("CreateComObject") << "CreateComObject(\"{00000000-0000-0000-0000-000000000000}\")"
                                         << "CreateComObject is not available on this platform";
        QTest::newRow("CreateOleObject") << "CreateOleObject(\"Word.Application\")"
                                         << "CreateOleObject is not available on this platform";
        QTest::newRow("CoInitialize") << "CoInitialize(0)"
                                      << "CoInitialize is not available on this platform";
        QTest::newRow("CoUnInitialize") << "CoUnInitialize()"
                                        << "CoUnInitialize is not available on this platform";
        QTest::newRow("GetDir of drive 3") << "GetDir(3)"
                                           << "GetDir is not available on this platform";
    }
    void notAvailable()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        compareError(text, message);
    }

    // flags packs the button set in its low four bits and the icon in the next four, so 0x33 means
    // set 3 (Yes/No/Cancel) with icon 3 (warning). buttons and icon are what the fake must have
    // been shown, answer is its reply, and code is what MessageBox returns for that reply: OK 1,
    // Cancel 2, Abort 3, Retry 4, Ignore 5, Yes 6, No 7.
    void messageBox_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("code");
        using D = DialogService;
        QTest::newRow("OK") << 0 << int(D::Ok) << int(D::Icon::None) << int(D::Ok) << 1;
        QTest::newRow("OK/Cancel, error")
            << 0x11 << int(D::Ok | D::Cancel) << int(D::Icon::Error) << int(D::Cancel) << 2;
        QTest::newRow("Abort/Retry/Ignore, question")
            << 0x22 << int(D::Abort | D::Retry | D::Ignore) << int(D::Icon::Question) << int(D::Abort) << 3;
        QTest::newRow("Yes/No/Cancel, warning")
            << 0x33 << int(D::Yes | D::No | D::Cancel) << int(D::Icon::Warning) << int(D::Yes) << 6;
        QTest::newRow("Yes/No, information")
            << 0x44 << int(D::Yes | D::No) << int(D::Icon::Information) << int(D::No) << 7;
        QTest::newRow("Retry/Cancel") << 5 << int(D::Retry | D::Cancel) << int(D::Icon::None) << int(D::Retry) << 4;
        QTest::newRow("Ignore answered") << 2 << int(D::Abort | D::Retry | D::Ignore) << int(D::Icon::None)
                                         << int(D::Ignore) << 5;
        // A button-set number with no meaning, here 9, falls back to a single OK button.
        QTest::newRow("unknown set is OK") << 9 << int(D::Ok) << int(D::Icon::None) << int(D::Ok) << 1;
    }
    void messageBox()
    {
        QFETCH(int, flags);
        QFETCH(int, buttons);
        QFETCH(int, icon);
        QFETCH(int, answer);
        QFETCH(int, code);
        // The fake is installed before the Library is built and removed before any QCOMPARE, so a
        // failing comparison cannot return with the host still pointing at this stack object.
        FakeDialogService dialogs;
        SetHostDialogs(&dialogs);
        // Queued before evaluation, so the fake replies with this button when the box is shown.
        dialogs.enqueueAnswer(DialogService::Button(answer));
        Library lib;
        const Value v = lib.evaluate(QString("MessageBox(12345, \"正文\", \"标题\", %1)").arg(flags));
        SetHostDialogs(nullptr);
        QCOMPARE(displayOf(v), QString::number(code));
        // Exactly one box per call: the evaluation must show no extra dialog, and the caption and
        // text must arrive unchanged.
        QCOMPARE(dialogs.messages().size(), 1);
        QCOMPARE(dialogs.lastMessage().caption, QString("标题"));
        QCOMPARE(dialogs.lastMessage().text, QString("正文"));
        QCOMPARE(dialogs.lastMessage().buttons, buttons);
        QCOMPARE(int(dialogs.lastMessage().icon), icon);
    }

    // type picks the icon (0 warning, 1 error, 2 information, 3 question, 4 none), and bits is a
    // button mask: 1 Yes, 2 No, 4 OK, 8 Cancel, 16 Abort, 32 Retry, 64 Ignore, 128 All, 256
    // NoToAll, 512 YesToAll, 1024 Help. Help is not among the shown buttons in any row. Replies
    // that MessageBox lacks map to 8 for All, 9 for NoToAll and 10 for YesToAll.
    void messageDlg_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("code");
        using D = DialogService;
        const int toAll = D::Yes | D::No | D::All | D::NoToAll | D::YesToAll;
        const int toAllBits = 1 | 2 | 128 | 256 | 512 | 1024;
        QTest::newRow("warning, All") << 0 << toAllBits << toAll << int(D::Icon::Warning) << int(D::All) << 8;
        QTest::newRow("error, NoToAll") << 1 << toAllBits << toAll << int(D::Icon::Error) << int(D::NoToAll) << 9;
        QTest::newRow("information, YesToAll")
            << 2 << toAllBits << toAll << int(D::Icon::Information) << int(D::YesToAll) << 10;
        QTest::newRow("confirmation, No") << 3 << 3 << int(D::Yes | D::No) << int(D::Icon::Question) << int(D::No) << 7;
        QTest::newRow("none, OK/Cancel") << 4 << (4 | 8) << int(D::Ok | D::Cancel) << int(D::Icon::None)
                                         << int(D::Cancel) << 2;
        QTest::newRow("abort/retry/ignore")
            << 4 << (16 | 32 | 64) << int(D::Abort | D::Retry | D::Ignore) << int(D::Icon::None) << int(D::Retry) << 4;
        // An empty mask, or a mask holding only Help, is shown as a single OK button.
        QTest::newRow("no buttons is OK") << 2 << 0 << int(D::Ok) << int(D::Icon::Information) << int(D::Ok) << 1;
        QTest::newRow("Help alone is OK") << 2 << 1024 << int(D::Ok) << int(D::Icon::Information) << int(D::Ok) << 1;
    }
    void messageDlg()
    {
        QFETCH(int, type);
        QFETCH(int, bits);
        QFETCH(int, buttons);
        QFETCH(int, icon);
        QFETCH(int, answer);
        QFETCH(int, code);
        FakeDialogService dialogs;
        SetHostDialogs(&dialogs);
        dialogs.enqueueAnswer(DialogService::Button(answer));
        Library lib;
        // The caption is not a script argument of MessageDlg, so the fixed default caption is
        // expected. The last argument is 0 in every row.
        const Value v = lib.evaluate(QString("MessageDlg(\"要继续吗？\", %1, %2, 0)").arg(type).arg(bits));
        SetHostDialogs(nullptr);
        QCOMPARE(displayOf(v), QString::number(code));
        QCOMPARE(dialogs.lastMessage().caption, QString("Tavrin"));
        QCOMPARE(dialogs.lastMessage().text, QString("要继续吗？"));
        QCOMPARE(dialogs.lastMessage().buttons, buttons);
        QCOMPARE(int(dialogs.lastMessage().icon), icon);
    }

    // ShowMessage shows one OK box with the default caption. A MessageBox whose caption is the
    // empty string gets that same default caption.
    void showMessageAndNoHost()
    {
        FakeDialogService dialogs;
        SetHostDialogs(&dialogs);
        Library lib;
        lib.evaluate("ShowMessage(\"完成\"); MessageBox(0, \"t\", \"\", 0);");
        SetHostDialogs(nullptr);
        QCOMPARE(dialogs.messages().size(), 2);
        QCOMPARE(dialogs.messages().at(0).caption, QString("Tavrin"));
        QCOMPARE(dialogs.messages().at(0).text, QString("完成"));
        QCOMPARE(dialogs.messages().at(0).buttons, int(DialogService::Ok));
        QCOMPARE(dialogs.messages().at(1).caption, QString("Tavrin"));
        // Without a dialog service the box fails as the system's does: answer 0.
        QCOMPARE(displayOf(lib.evaluate("MessageBox(0, \"t\", \"c\", 1) + MessageDlg(\"t\", 0, 0, 0)")), QString("0"));
    }

    // Scripts see blocks as numbers. AllocMem returns a handle, CompareMem gives 1 when the first
    // n bytes match, and FillChar writes one byte value over n bytes. FreeMem and ReallocMem take
    // the handle as a variable and write back into it.
    void memoryBlocks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::newRow("zeroed") << "p := AllocMem(8); q := AllocMem(8); RESULT := CompareMem(p, q, 8)"
                                << "1";
        // q's first four bytes become 7, so the eight-byte compare gives 0. A zero-length compare
        // has nothing that can differ and gives 1, so the result is "01".
        QTest::newRow("fill and compare") << "p := AllocMem(8); q := AllocMem(8); FillChar(q, 4, 7); "
                                             "RESULT := Concat(CompareMem(p, q, 8), CompareMem(p, q, 0))"
                                          << "01";
        // A real handle is at least 65536 here.
        QTest::newRow("handles are large numbers") << "AllocMem(1) >= 65536"
                                                   << "1";
        // A zero-byte request allocates nothing and yields handle 0.
        QTest::newRow("AllocMem of 0") << "AllocMem(0)"
                                       << "0";
        // ReallocMem keeps the same handle here (p = q is 1) and keeps the first four bytes, which
        // are compared against a fresh block filled the same way.
        QTest::newRow("ReallocMem keeps the bytes")
            << "p := AllocMem(4); FillChar(p, 4, 9); q := p; ReallocMem(p, 8); r := AllocMem(4); FillChar(r, 4, 9); "
               "RESULT := Concat(p = q, CompareMem(p, r, 4))"
            << "11";
        // Handle 0 in the variable makes ReallocMem allocate. Afterwards the block can be written
        // and the variable holds a handle above 0.
        QTest::newRow("ReallocMem of 0 allocates") << "p := 0; ReallocMem(p, 4); FillChar(p, 4, 1); RESULT := p > 0"
                                                   << "1";
        // FreeMem resets the variable it was given to 0; its second argument is 0 here.
        QTest::newRow("FreeMem sets 0") << "p := AllocMem(4); FreeMem(p, 0); RESULT := p"
                                        << "0";
        // A negative or zero count writes nothing and raises no error.
        QTest::newRow("FillChar nothing") << "p := AllocMem(4); FillChar(p, -5, 1); FillChar(p, 0, 1); RESULT := 1"
                                          << "1";
    }
    void memoryBlocks()
    {
        QFETCH(QString, text);
        QFETCH(QString, value);
        compareRun(text, value);
    }

    // Each row names the error a fault must raise. %0 in the last row is the first argument
    // Execute receives, an object handle registered below, which the memory functions must refuse
    // as a block.
    void memoryFaults_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString invalid = "Invalid object reference";
        // A 16-byte block has no 17th byte, and reading 9 bytes from the 8-byte q in the next row
        // is out of range in the same way.
        QTest::newRow("overrun") << "p := AllocMem(16); FillChar(p, 17, 0);"
                                 << "Range check error";
        QTest::newRow("overrun in a compare") << "p := AllocMem(16); q := AllocMem(8); CompareMem(p, q, 9);"
                                              << "Range check error";
        // q still holds the freed handle, so both a write through it and a second free find no
        // block behind it.
        QTest::newRow("use after free") << "p := AllocMem(16); q := p; FreeMem(p, 0); FillChar(q, 1, 0);" << invalid;
        QTest::newRow("free twice") << "p := AllocMem(16); q := p; FreeMem(p, 0); FreeMem(q, 0);" << invalid;
        // A number that AllocMem never returned is not accepted as a block, and that includes one
        // past a real handle.
        QTest::newRow("forged number") << "FillChar(12345, 1, 0)" << invalid;
        QTest::newRow("forged large number") << "FillChar(AllocMem(1) + 1, 1, 0)" << invalid;
        QTest::newRow("negative size") << "AllocMem(-1)"
                                       << "Range check error";
        // A size above the engine's allocation limit fails with Out of memory instead of
        // allocating, both for a new block and for a resize.
        QTest::newRow("over the limit") << "AllocMem(300000000)"
                                        << "Out of memory";
        QTest::newRow("resize over the limit") << "p := AllocMem(1); ReallocMem(p, 300000000);"
                                               << "Out of memory";
        QTest::newRow("object handle as a block") << "FillChar(%0, 1, 0)" << invalid;
    }
    void memoryFaults()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        Library lib;
        int object = 0;
        // A local int registered as a plain object gives a real handle of another kind. It is
        // removed after the catch, so no handle to this stack variable outlives the test, even
        // when the script throws.
        const uint32_t handle = ObjectHandles::instance().add(&object, ObjectHandles::Kind::Object);
        lib.object.SetText(text);
        // error stays empty when nothing is thrown, and the comparison with the expected message
        // then fails.
        QString error;
        try {
            Value result;
            // The handle is passed as argument 0, which the script text reads as %0.
            lib.object.Execute({ObjectHandles::toValue(handle)}, result);
        } catch (const Exception& e) {
            error = e.text();
        }
        ObjectHandles::instance().remove(handle);
        QCOMPARE(error, message);
    }

    // Blocks a script leaves behind go with its function set.
    void leftoverBlocksGoWithTheSet()
    {
        // block keeps only the number; the Library that made it is destroyed at the end of the
        // inner scope.
        Value block;
        {
            Library lib;
            block = lib.evaluate("AllocMem(64)");
            QCOMPARE(displayOf(lib.evaluate(QString("FillChar(%1, 64, 1); RESULT := 1").arg(block.intValue()))),
                     QString("1"));
        }
        // A different Library, evaluated after the first is gone, cannot reach the block through
        // its number.
        Library other;
        QCOMPARE(other.errorOf(QString("FillChar(%1, 1, 0)").arg(block.intValue())),
                 QString("Invalid object reference"));
    }

    // Seeding the process generator makes Random reproducible. The lambda below recomputes the
    // same sequence, so the script's five values and the final seed can both be checked against
    // it.
    void randomFromASetSeed()
    {
        Library lib;
        ProcessRandom::setSeed(12345);
        const Value v = lib.evaluate("Concat(Random(100), \",\", Random(100), \",\", Random(0), \",\", Random(1), "
                                     "\",\", Random(-1))");
        // The generator written out: seed := seed * 134775813 + 1, result the high half of seed * range.
        uint32_t seed = 12345;
        // Each step advances the seed modulo 2^32, and the 64-bit product seed * range shifted
        // right by 32 falls in [0, range). Range 0 and range 1 both give 0. Random(-1) is taken as
        // range 0xFFFFFFFF, and the int32 cast can make that result negative.
        auto next = [&seed](uint32_t range) {
            seed = seed * 134775813u + 1u;
            return int32_t(uint32_t((uint64_t(seed) * range) >> 32));
        };
        QStringList expected;
        for (uint32_t range : {100u, 100u, 0u, 1u, 0xFFFFFFFFu})
            expected << QString::number(next(range));
        QCOMPARE(displayOf(v), expected.join(","));
        // All five calls advance the seed, the zero-range ones included, so the process seed must
        // match the lambda's.
        QCOMPARE(ProcessRandom::seed(), seed);
        QVERIFY(expected.at(0).toInt() >= 0 && expected.at(0).toInt() < 100);
        QCOMPARE(expected.at(2), QString("0"));
        QCOMPARE(expected.at(3), QString("0"));
        // Beyond the seeded run, a thousand calls with range 7 must all fall within 0 to 6.
        for (int i = 0; i < 1000; ++i) {
            const int r = lib.evaluate("Random(7)").intValue();
            QVERIFY(r >= 0 && r < 7);
        }
        // Randomize must run without an error; its effect on the seed is not checked.
        lib.evaluate("Randomize()");
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_SystemFunctions)
#include "tst_SystemFunctions.moc"
