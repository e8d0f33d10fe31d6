/*
 * Checks how scripts create and use native objects and classes: string lists, lists, collections,
 * memory, file and handle streams, published properties and a form's components, with each failure
 * named by its message. Most slots run text through Scripts, FormScripts or Library and read back
 * variables, shown values or error text. The failure and property slots wire a Library to a
 * TEPRegFuncs and a TestRegistry made with a TEngineComponent as parent. File slots work in a
 * QTemporaryDir and provoke system errors with FileSizeLimit or AtomicFile::InjectedFault, each
 * held only while the failing call runs. Script objects are reached through handles in the
 * process-wide ObjectHandles table.
 */
#include "EngineFixture.h"
#include "FormScripts.h"
#include "ScriptFixture.h"
#include "expr/MainEvaluator.h"
#include "expr/classes/ComponentClasses.h"
#include "expr/classes/ListClasses.h"
#include "expr/classes/StreamClasses.h"
#include "expr/classes/VclClasses.h"
#include "expr/value/EngineResources.h"
#include "expr/value/ObjectHandles.h"
#include "platform/AtomicFile.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestMain.h"
#include "tests/support/fileBytes.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <memory>

using namespace expr;

namespace {

// A font-like object with published properties of each kind.
class Styled : public NativeObject
{
public:
    using NativeObject::NativeObject;
    // The Size and Name accessors of styledClass read and write these fields; style has no
    // accessors, so a script never changes it from 3.
    int32_t size = 10;
    std::string name = "Song";
    int32_t style = 3;
};

const NativeClass& styledClass()
{
    // Built once, on first use, from the class name, its parent, a factory that makes a Styled,
    // and the published properties, each given by a name, a kind, a getter and a setter. Style has
    // null accessors, so reading it gives an empty value and writing it changes nothing.
    static const NativeClass klass{
        "TStyled",
        &RootNativeClass(),
        [](const NativeClass& c) -> NativeObject* { return new Styled(c); },
        {{"Size", PublishedKind::Integer, [](const NativeObject& o) { return Value::fromInt(static_cast<const Styled&>(o).size); },
          [](NativeObject& o, const Value& v) { static_cast<Styled&>(o).size = v.intValue(); }},
         {"Name", PublishedKind::String,
          [](const NativeObject& o) { return Value::fromBytes(static_cast<const Styled&>(o).name); },
          [](NativeObject& o, const Value& v) { static_cast<Styled&>(o).name = toStringBytes(v); }},
         {"Style", PublishedKind::Set, nullptr, nullptr}}};
    return klass;
}

// A stream that records what reaches it and claims a size over 4 GiB.
class RecordingStream : public StreamObject
{
public:
    using StreamObject::StreamObject;
    // Offset of the last seek made from the start (origin 0); seeks from other origins leave it as
    // it was.
    int64_t lastSeek = 0;
    int64_t lastSize = 0;
    int64_t read(std::span<uint8_t>) override { return 0; }
    int64_t write(std::span<const uint8_t> b) override { return int64_t(b.size()); }
    // Origin 2 answers the full size, as a seek to the end would; any other origin answers the
    // last offset from the start.
    int64_t seek(int64_t offset, int origin) override
    {
        if (origin == 0)
            lastSeek = offset;
        return origin == 2 ? size() : lastSeek;
    }
    // 2^32 + 7, so reading the size as 32 bits sees 7 in the low word.
    int64_t size() override { return (int64_t(1) << 32) + 7; }
    // Records the size a script sets, so that a sign-extended -2 can be checked.
    void setSize(int64_t s) override { lastSize = s; }
};

const NativeClass& recordingClass()
{
    // No factory and no members of its own; it only gives the RecordingStream that the code makes
    // directly a class.
    static const NativeClass klass{"TRecording", &StreamClass(), nullptr, {}};
    return klass;
}

// Registers a few members of test classes the failure table needs.
class TestRegistry : public TEPVCLClasses
{
public:
    using TEPVCLClasses::TEPVCLClasses;
    // Each RegisterSignature comes before the method whose routine has that shape, and the unary +
    // turns each capture-less lambda into a plain function pointer.
    void addTestClasses()
    {
        RegisterClass("TStyled", "", &styledClass());
        native::RegisterSignature<5, 5, 5>();
        RegisterMethod("TStyled", "Sum", reinterpret_cast<void*>(+[](void*, int32_t a, int32_t b) { return a + b; }),
                       nullptr, {5, 5}, 5, "");
        // A property of no routines at all, and a constructor entry without one.
        RegisterProperty("TStyled", "Nothing", nullptr, nullptr, nullptr, nullptr, {0}, 5, "");
        // A constructor entry without a routine, which failureTable expects to be refused as not a
        // constructor.
        RegisterConstructor("TStyled", "Make", nullptr, {0}, 6, "");
        native::RegisterSignature<5>();
        // Throws a std::runtime_error, which reaches the script as an invalid object reference.
        RegisterMethod("TStyled", "Boom", reinterpret_cast<void*>(+[](void*) -> int32_t { throw std::runtime_error("x"); }),
                       nullptr, {0}, 5, "");
    }
};

// The script classes that write files, each over the file at path.
enum class ScriptFileWrite { StringList, MemoryStream, FileStreamCreate, FileStreamWrite };

// The file name in dir, where a folder named "folder" stands too.
QString fileBesideAFolder(const QTemporaryDir& dir, const QString& name)
{
    // The folder lets a row aim its file name at a directory by naming it "folder".
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    return dir.filePath(name);
}

// The script of the write over the file %1.
QString scriptFileWrite(ScriptFileWrite kind)
{
    // The whole-file writes save at least 100 bytes, more than the 8-byte FileSizeLimit that
    // fileWriteNamesItsCause sets for its EFBIG rows.
    switch (kind) {
    case ScriptFileWrite::StringList:
        return QStringLiteral("L := [TStringList].Create; X := L.Add(\"") + QString(100, u'l') +
               QStringLiteral("\"); X := L.SaveToFile(\"%1\")");
    case ScriptFileWrite::MemoryStream:
        return QStringLiteral("M := [TMemoryStream].Create; X := M.SetSize(100); X := M.SaveToFile(\"%1\")");
    case ScriptFileWrite::FileStreamCreate:
    // Both file stream kinds run one script: the create rows fail in Create, and the write row
    // fails only in WriteBuffer, after the file exists.
    case ScriptFileWrite::FileStreamWrite:
        return QStringLiteral("F := [TFileStream].Create(\"%1\", 65535); B := AllocMem(100); X := F.WriteBuffer(B, 100); "
                              "X := F.Free");
    }
    return QString();
}

} // namespace

class tst_ObjectCalls : public QObject
{
    Q_OBJECT

private slots:
    void stringListScript()
    {
        Scripts s;
        // Add returns the index of the new line, so the first line is at 0.
        s.evaluate("L := [TStringList].Create; First := L.Add(\"b\"); N := L.Count");
        QCOMPARE(s.variable("First").intValue(), 0);
        QCOMPARE(s.variable("N").intValue(), 1);
        QCOMPARE(s.show("L.ClassName"), QString("TStringList"));
        // Find on a sorted a, c: "b" is not there and would go at 1.
        s.evaluate("X := L.Clear; X := L.Add(\"c\"); X := L.Add(\"a\"); X := L.Sort; i := 7; Found := L.Find(\"b\", i)");
        QCOMPARE(displayOf(s.variable("Found")), QString("False"));
        QCOMPARE(s.variable("i").intValue(), 1);
        QCOMPARE(s.show("L.CommaText"), QString("a,c"));
        // Spaces around items are dropped, and the quoted y z stays one item with its space, so
        // the list gets three lines.
        s.evaluate("L.CommaText := \"x=1, \"\"y z\"\" ,w\"");
        QCOMPARE(s.show("L.Count"), QString("3"));
        // Values finds the line x=1 under the name X whatever the case, and Names gives the part
        // before its "=".
        QCOMPARE(s.show("L.Strings(1) + \"|\" + L.Values(\"X\") + \"|\" + L.Names(0)"), QString("y z|1|x"));
        QCOMPARE(s.show("L.CommaText"), QString("x=1,\"y z\",w"));
        s.evaluate("L.Values(\"x\") := \"9\"; L.Strings(1) := \"q\"");
        // Text ends every line with CRLF, the last line included.
        QCOMPARE(s.show("L.Text"), QString("x=9\r\nq\r\nw\r\n"));
        // Turning Sorted on reorders the lines, and a later Add goes to its sorted place.
        s.evaluate("L.Sorted := True; X := L.Add(\"b\")");
        QCOMPARE(s.show("L.CommaText"), QString("b,q,w,x=9"));
        // Insert at a chosen index fails once the list is sorted.
        QCOMPARE(s.errorOf("L.Insert(0, \"a\")"), QString("Invalid object reference"));
        s.evaluate("L.Free");
        // After Free the handle in L no longer resolves, so a second Free fails.
        QCOMPARE(s.errorOf("L.Free"), QString("Invalid object reference"));
    }

    void stringListFiles()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("lines.txt");
        Scripts s;
        s.evaluate(QString("L := [TStringList].Create; X := L.Add(\"one\"); X := L.Add(\"two\"); X := L.SaveToFile(\"%1\"); "
                           "M := [TStringList].Create; X := M.LoadFromFile(\"%1\"); N := M.Count")
                       .arg(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // SaveToFile ends each line with CRLF.
        QCOMPARE(file.readAll(), QByteArray("one\r\ntwo\r\n"));
        QCOMPARE(s.variable("N").intValue(), 2);
        // The message names the file and adds the system's reason.
        QCOMPARE(s.errorOf(QString("M.LoadFromFile(\"%1\")").arg(dir.filePath("none.txt"))),
                 QString("Cannot open file \"%1\". No such file or directory").arg(dir.filePath("none.txt")));
    }

    // A list's text is GBK bytes; a file an editor saved in UTF-16 ("Unicode", by its mark) gives its text so, its
    // line ends read as characters, not as the bytes inside them (上 is U+4E0A); broken UTF-16 is refused as no file.
    void stringListReadsUtf16_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("lines"); // empty: refused
        const QString text = QStringLiteral("上=一\r\n下\r\nx");
        QTest::newRow("UTF-16LE") << utf16FileBytes(text) << QStringLiteral("上=一|下|x");
        QTest::newRow("UTF-16BE") << utf16FileBytes(text, true) << QStringLiteral("上=一|下|x");
        // Two trailing bytes break the UTF-16, and the load then fails as any failing list method
        // does.
        QTest::newRow("broken") << utf16FileBytes(text) + QByteArray("\x00\xDC", 2) << QString();
    }
    void stringListReadsUtf16()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, lines);
        QTemporaryDir dir;
        const QString path = writeFileBytes(dir.filePath("utf16.txt"), bytes);
        Scripts s;
        const QString load = QString("M := [TStringList].Create; X := M.LoadFromFile(\"%1\")").arg(path);
        if (lines.isEmpty()) {
            QCOMPARE(s.errorOf(load), QString("Invalid object reference"));
            return;
        }
        s.evaluate(load);
        // The lines split at the decoded CR LF, giving 上=一, 下 and x.
        QCOMPARE(s.show("M.Strings(0) + \"|\" + M.Strings(1) + \"|\" + M.Strings(2)"), lines);
        QCOMPARE(s.show("M.Count"), QString("3"));
        // Values looks the name up in the decoded text.
        QCOMPARE(s.show("M.Values(\"上\")"), QStringLiteral("一"));
    }

    // A whole file read into a value is refused once it passes the largest value a run may make, before it is
    // read further: a long file, and a device that never ends.
    void wholeFilesWithinTheLimit_data()
    {
        QTest::addColumn<QString>("script"); // %1: the file
        QTest::addColumn<QString>("file");   // empty: a file of 4 KiB
        QTest::addColumn<QString>("error");
        const QString list = "M := [TStringList].Create; X := M.LoadFromFile(\"%1\")";
        const QString param = "P := [TParam].Create(0, 1); X := P.LoadFromFile(\"%1\", 1)";
        // A list's methods fail as calls on no object, whatever stopped them.
        QTest::newRow("list, long file") << list << "" << "Invalid object reference";
        QTest::newRow("list, endless device") << list << "/dev/zero" << "Invalid object reference";
        QTest::newRow("parameter, long file") << param << "" << "String too long";
        QTest::newRow("parameter, endless device") << param << "/dev/zero" << "String too long";
    }

    void wholeFilesWithinTheLimit()
    {
        QFETCH(QString, script);
        QFETCH(QString, file);
        QFETCH(QString, error);
        QTemporaryDir dir;
        if (file.isEmpty()) {
            file = dir.filePath("long.txt");
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            // 4 KiB of x characters, the file used when a row names no file.
            out.write(QByteArray(4096, 'x'));
        }
        Scripts s;
        // The limits apply only while scope lives; under them both the 4096-byte file and
        // /dev/zero are refused.
        RunLimits limits{1000000, 1024, false};
        RunLimitsScope scope(limits);
        QCOMPARE(s.errorOf(script.arg(file)), error);
    }

    // A file a script class cannot read says why, in the engine's words with the system's, through the member call.
    void fileReadNamesItsCause_data()
    {
        QTest::addColumn<QString>("script"); // %1: the file
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("told");
        const QString missing = QStringLiteral("Cannot open file \"%1\". No such file or directory");
        const QString folder = QStringLiteral("Cannot open file \"%1\". Is a directory");
        const QString list = QStringLiteral("L := [TStringList].Create; X := L.LoadFromFile(\"%1\")");
        const QString stream = QStringLiteral("M := [TMemoryStream].Create; X := M.LoadFromFile(\"%1\")");
        const QString param = QStringLiteral("P := [TParam].Create(0, 1); X := P.LoadFromFile(\"%1\", 1)");
        QTest::newRow("TStringList, missing") << list << QStringLiteral("none.txt") << missing;
        QTest::newRow("TMemoryStream, missing") << stream << QStringLiteral("none.txt") << missing;
        QTest::newRow("TParam, missing") << param << QStringLiteral("none.txt") << missing;
        QTest::newRow("TParam, a folder") << param << QStringLiteral("folder") << folder;
        QTest::newRow("TFileStream.Create, missing")
            << QStringLiteral("F := [TFileStream].Create(\"%1\", 0)") << QStringLiteral("none.txt") << missing;
    }
    void fileReadNamesItsCause()
    {
        QFETCH(QString, script);
        QFETCH(QString, name);
        QFETCH(QString, told);
        QTemporaryDir dir;
        // Rows name either a missing file or the folder that fileBesideAFolder makes.
        const QString path = fileBesideAFolder(dir, name);
        Scripts s;
        s.set->SetFileFuncs(true);
        QCOMPARE(s.errorOf(script.arg(path)), told.arg(path));
    }

    void listsAndCollections()
    {
        Scripts s;
        // Pack drops the 0 and keeps 5 and 7, so the count is 2 and Items(1) is 7.
        s.evaluate("T := [TList].Create; X := T.Add(5); X := T.Add(0); X := T.Add(7); X := T.Pack; C := T.Count; F := T.Items(1)");
        QCOMPARE(s.variable("C").intValue(), 2);
        QCOMPARE(s.variable("F").intValue(), 7);
        // Index 5 is past the end, and a capacity of two billion is refused.
        QCOMPARE(s.errorOf("T.Items(5)"), QString("Invalid object reference"));
        QCOMPARE(s.errorOf("T.Capacity := 2000000000"), QString("Invalid object reference"));
        // Moving B to index 0 pushes A to index 1, while B, added second, keeps ID 1.
        s.evaluate("K := [TCollection].Create([TCollectionItem]); A := K.Add; B := K.Add; B.Index := 0; "
                   "I := A.Index; N := K.Count; ID := B.ID");
        QCOMPARE(s.variable("I").intValue(), 1);
        QCOMPARE(s.variable("N").intValue(), 2);
        QCOMPARE(s.variable("ID").intValue(), 1);
        QVERIFY(toBoolean(s.evaluate("K.FindItemID(1) = B")));
        // Freeing A also removes it from K, which leaves one item.
        s.evaluate("X := A.Free; N := K.Count; X := K.Free");
        QCOMPARE(s.variable("N").intValue(), 1);
        // Freeing the collection took its items along.
        QCOMPARE(s.errorOf("B.ID"), QString("Invalid object reference"));
        // TList is not an item class, so no collection is made with it.
        QCOMPARE(s.errorOf("K2 := [TCollection].Create([TList])"), QString("Invalid class reference"));
    }

    void memoryStreamWithBlocks()
    {
        Scripts s;
        s.set->SetFileFuncs(true);
        // After SetSize(8), a 4-byte write at position 2 moves the position to 6 and leaves the
        // size at 8.
        s.evaluate("M := [TMemoryStream].Create; B := AllocMem(4); X := M.SetSize(8); M.Position := 2; "
                   "X := M.WriteBuffer(B, 4); P := M.Position; S := M.Size");
        QCOMPARE(s.variable("P").intValue(), 6);
        QCOMPARE(s.variable("S").intValue(), 8);
        // Reading past the end of the block, or past the stream's end, is refused.
        QCOMPARE(s.errorOf("M.ReadBuffer(B, 5)"), QString("Invalid object reference"));
        QCOMPARE(s.errorOf("M.Position := 6; X := M.ReadBuffer(B, 4)"), QString("Invalid object reference"));
        // W is a window on the stream's own memory, and the 8-byte read into it fits.
        s.evaluate("W := M.Memory; M.Position := 0; X := M.Read(W, 8)");
        s.evaluate("M.SetSize(100)");
        // The window onto the old bytes went with the resize.
        QCOMPARE(s.errorOf("M.Read(W, 1)"), QString("Invalid object reference"));
        // A position before the start reads nothing: the bytes before the buffer are not the stream's.
        s.evaluate("W := M.Memory; M.Position := -1; N := M.Read(W, 4); P := M.Position");
        QCOMPARE(s.variable("N").intValue(), 0);
        QCOMPARE(s.variable("P").intValue(), -1);
        QCOMPARE(s.errorOf("M.ReadComponent(0)"), QString("ReadComponent is not available on this platform"));
    }

    // Names match by collation, which passes over control characters: the value is what follows the line's
    // own "=", however many bytes the asked name has.
    void valuesFollowTheLinesOwnEquals_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("same bytes") << QByteArray("key=v") << QByteArray("KEY");
        QTest::newRow("longer line name") << QByteArray("key\x01=v") << QByteArray("key");
        QTest::newRow("longer asked name") << QByteArray("key=v") << QByteArray("key\x01\x01\x01\x01");
    }

    void valuesFollowTheLinesOwnEquals()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, name);
        // A bare list with one line; indexOfName gives 0 in every row, and value gives v.
        StringListObject list(StringListClass());
        list.add(line.toStdString());
        QCOMPARE(list.indexOfName(name.toStdString()), 0);
        QCOMPARE(QByteArray::fromStdString(list.value(name.toStdString())), QByteArray("v"));
    }

    void positionsCrossAs32Bits()
    {
        Scripts s;
        // Owned by this code, not by the script, so it is deleted here.
        auto* stream = new RecordingStream(recordingClass());
        s.variables.Add("R")->Cell()->derefMut() = ObjectValue(stream);
        // -1 and -2 reach seek and setSize sign-extended to 64 bits, and Size then reads 2^32 + 7.
        s.evaluate("R.Position := -1; R.Size := -2; Z := R.Size");
        QCOMPARE(stream->lastSeek, int64_t(-1));
        QCOMPARE(stream->lastSize, int64_t(-2));
        // Only the low 32 bits are checked, and they hold 7.
        QCOMPARE(uint32_t(toInt64(s.variable("Z"))), 7u);
        delete stream;
        // Once the object is deleted, R names nothing the engine can resolve.
        QCOMPARE(s.errorOf("R.Size"), QString("Invalid object reference"));
    }

    void fileAndHandleStreams()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("data.bin");
        Scripts s;
        s.set->SetFileFuncs(true);
        // Writes 3 bytes from B and frees the stream, which leaves a 3-byte file.
        s.evaluate(QString("F := [TFileStream].Create(\"%1\", 65535); B := AllocMem(3); X := F.WriteBuffer(B, 3); "
                           "S := F.Size; X := F.Free")
                       .arg(path));
        QCOMPARE(s.variable("S").intValue(), 3);
        QCOMPARE(QFileInfo(path).size(), qint64(3));
        QCOMPARE(s.errorOf(QString("[TFileStream].Create(\"%1\", 0)").arg(dir.filePath("none"))),
                 QString("Cannot open file \"%1\". No such file or directory").arg(dir.filePath("none")));
        // Asking a file stream for its Handle fails with a message about the platform.
        QCOMPARE(s.errorOf(QString("G := [TFileStream].Create(\"%1\", 0); X := G.Handle").arg(path)),
                 QString("Handle is not available on this platform"));
        // Seek(0, 2) goes to the end and answers 3, and the stream reports the same handle it was
        // made with.
        s.evaluate(QString("H := FileOpen(\"%1\", 0); T := [THandleStream].Create(H); E := T.Seek(0, 2); "
                           "X := T.Handle = H; Z := T.Free; Z := FileClose(H)")
                       .arg(path));
        QCOMPARE(s.variable("E").intValue(), 3);
        QVERIFY(toBoolean(s.variable("X")));
        // 12345 is no open handle, so the stream is not made.
        QCOMPARE(s.errorOf("[THandleStream].Create(12345)"), QString("Invalid argument"));
    }

    // A write of a file stream the file system does not take fails the call as it is made, rather than seeming
    // written and being lost when the stream is freed; the same write with room goes through.
    void fileStreamWriteTheDiskRefusesFails()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("data.bin");
        const QString script =
            QString("F := [TFileStream].Create(\"%1\", 65535); B := AllocMem(3); X := F.WriteBuffer(B, 3)").arg(path);
        Scripts s;
        s.set->SetFileFuncs(true);
        {
            // Writes past 2 bytes fail only while limit lives; isSet checks that the limit took
            // hold.
            const FileSizeLimit limit(2);
            QVERIFY(limit.isSet());
            QCOMPARE(s.errorOf(script), QString("Stream write error. File too large"));
        }
        // F was created before its WriteBuffer failed, so it is freed here, after the limit is
        // lifted.
        s.evaluate("X := F.Free");
        s.evaluate(script + "; X := F.Free");
        // With room, the same write leaves a file of 3 bytes.
        QCOMPARE(QFileInfo(path).size(), qint64(3));
    }

    // A file write of a script class that fails says why, in the engine's words with the system's: a missing folder,
    // a full disk, a denied write, a file past the system's size limit.
    void fileWriteNamesItsCause_data()
    {
        QTest::addColumn<ScriptFileWrite>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("stage");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("told");
        // Stage::None: no fault made, the name or the size limit (error EFBIG) fails the write.
        const int none = int(AtomicFile::Stage::None);
        const struct
        {
            const char* name;
            ScriptFileWrite kind;
        } wholeFiles[] = {{"TStringList", ScriptFileWrite::StringList},
                          {"TMemoryStream", ScriptFileWrite::MemoryStream}};
        for (const auto& file : wholeFiles) {
            const QString create = QStringLiteral("Cannot create file \"%1\". ");
            // The folder does not exist, so the create fails with no fault injected.
            QTest::addRow("%s, missing folder", file.name) << file.kind << QStringLiteral("none/x.txt") << none << 0
                                                           << create + QStringLiteral("No such file or directory");
            // An injected fault fails the write stage with ENOSPC here, and the open stage with
            // EACCES in the next row.
            QTest::addRow("%s, full disk", file.name)
                << file.kind << QStringLiteral("x.txt") << int(AtomicFile::Stage::Write) << ENOSPC
                << create + QStringLiteral("No space left on device");
            QTest::addRow("%s, denied", file.name)
                << file.kind << QStringLiteral("x.txt") << int(AtomicFile::Stage::Open) << EACCES
                << create + QStringLiteral("Permission denied");
            QTest::addRow("%s, size limit", file.name)
                << file.kind << QStringLiteral("x.txt") << none << EFBIG << create + QStringLiteral("File too large");
        }
        QTest::newRow("TFileStream.Create, missing folder")
            << ScriptFileWrite::FileStreamCreate << QStringLiteral("none/x.txt") << none << 0
            << QStringLiteral("Cannot create file \"%1\". No such file or directory");
        QTest::newRow("TFileStream.Create, a folder at the name")
            << ScriptFileWrite::FileStreamCreate << QStringLiteral("folder") << none << 0
            << QStringLiteral("Cannot create file \"%1\". Is a directory");
        QTest::newRow("TFileStream.WriteBuffer, size limit")
            << ScriptFileWrite::FileStreamWrite << QStringLiteral("x.txt") << none << EFBIG
            << QStringLiteral("Stream write error. File too large");
    }

    void fileWriteNamesItsCause()
    {
        QFETCH(ScriptFileWrite, kind);
        QFETCH(QString, name);
        QFETCH(int, stage);
        QFETCH(int, error);
        QFETCH(QString, told);
        QTemporaryDir dir;
        const QString path = fileBesideAFolder(dir, name);
        Scripts s;
        s.set->SetFileFuncs(true);
        // shared_ptr<void> holds either guard type and still runs its destructor on reset, which
        // lifts the fault or the limit before the directory is listed.
        std::shared_ptr<void> failing;
        if (AtomicFile::Stage(stage) != AtomicFile::Stage::None)
            failing = std::make_shared<AtomicFile::InjectedFault>(AtomicFile::Stage(stage), error);
        else if (error == EFBIG)
            failing = std::make_shared<FileSizeLimit>(8);
        QCOMPARE(s.errorOf(scriptFileWrite(kind).arg(path)), told.arg(path));
        failing.reset();
        // Failed whole-file writes and failed creates leave no file behind, hidden ones included;
        // only the file stream write row keeps x.txt, which was made before its write failed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 kind == ScriptFileWrite::FileStreamWrite ? QStringList{QStringLiteral("x.txt")} : QStringList());
    }

    // A file a script names in Chinese is the file of that name, for the classes as for the file functions.
    void chineseFileNameIsTheFileOfThatName_data()
    {
        QTest::addColumn<QString>("script");
        QTest::newRow("TStringList") << "L := [TStringList].Create; X := L.Add(\"一\"); X := L.SaveToFile(\"%1\"); "
                                        "X := L.LoadFromFile(\"%1\")";
        QTest::newRow("TMemoryStream") << "M := [TMemoryStream].Create; X := M.SetSize(3); X := M.SaveToFile(\"%1\"); "
                                          "X := M.LoadFromFile(\"%1\")";
        QTest::newRow("TFileStream") << "F := [TFileStream].Create(\"%1\", 65535); X := F.Free; "
                                        "F := [TFileStream].Create(\"%1\", 0); X := F.Free";
    }
    void chineseFileNameIsTheFileOfThatName()
    {
        QFETCH(QString, script);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("结果.txt"));
        Scripts s;
        s.set->SetFileFuncs(true);
        // Every step of the script must succeed.
        QCOMPARE(s.errorOf(script.arg(path)), QString());
        // The directory holds exactly one file, under the Chinese name.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("结果.txt")});
        QVERIFY(toBoolean(s.evaluate(QStringLiteral("FileExists(\"%1\")").arg(path))));
    }

    void abstractClassesRefuseCreation_data()
    {
        QTest::addColumn<QString>("className");
        QTest::newRow("TStream") << "TStream";
        QTest::newRow("TStrings") << "TStrings";
    }

    void abstractClassesRefuseCreation()
    {
        QFETCH(QString, className);
        Scripts s;
        QCOMPARE(s.errorOf("[" + className + "].Create"), QString("Invalid class reference"));
    }

    void failureTable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Z holds 0, which is no object.
        QTest::newRow("no object") << "Z := 0; X := Z.Count" << "Invalid object reference";
        QTest::newRow("no object, write") << "Z := 0; Z.Count := 1" << "Invalid object reference";
        // 123456 was never issued as a handle.
        QTest::newRow("forged handle") << "Z := 123456; X := Z.Count" << "Invalid object reference";
        QTest::newRow("text as class") << "Z := \"x\"; X := Z.Create" << "Invalid class reference";
        // O is an object, not a class reference.
        QTest::newRow("object as class") << "O.Create" << "Invalid class reference";
        QTest::newRow("unknown member") << "O.Nope" << "Invalid object method: TStyled.Nope";
        QTest::newRow("unknown on write") << "O.Nope := 1" << "Invalid object method: TStyled.Nope";
        QTest::newRow("not readable") << "O.Nothing" << "The object property is not readable: TStyled.Nothing";
        QTest::newRow("not writeable") << "O.Nothing := 1" << "The object property is not writeable: TStyled.Nothing";
        QTest::newRow("read-only") << "L := [TStringList].Create; L.Count := 2"
                                   << "The object property is not writeable: TStringList.Count";
        QTest::newRow("index read-only") << "L := [TStringList].Create; L.Names(0) := \"a\""
                                         << "The object property is not writeable: TStringList.Names";
        // Make is registered as a constructor entry without a routine.
        QTest::newRow("not constructor") << "[TStyled].Make" << "The object method is not constructor: TStyled.Make";
        QTest::newRow("no such constructor") << "[TList].Make" << "Invalid object method: TList.Make";
        // Members that need an object fail on a class reference.
        QTest::newRow("method on a class") << "[TStyled].Sum(1, 2)" << "Invalid object reference";
        QTest::newRow("property on a class") << "[TStringList].Count" << "Invalid object reference";
        // Sum takes two arguments.
        QTest::newRow("too many") << "O.Sum(1, 2, 3)" << "Arguments mismatching TStyled.Sum";
        QTest::newRow("too many, write") << "L := [TStringList].Create; L.Strings(0, 1) := \"a\""
                                         << "Arguments mismatching TStringList.Strings";
        QTest::newRow("constructor count") << "[TStringList].Create(1)" << "Arguments mismatching TStringList.Create";
        // The runtime_error from Boom reaches the script as an invalid object reference.
        QTest::newRow("throwing routine") << "O.Boom" << "Invalid object reference";
    }

    void failureTable()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        TEngineComponent form;
        // set and classes take form as their parent, and the Library below points at set's
        // function list and at classes, so scripts see the test classes.
        auto* set = new TEPRegFuncs(&form);
        auto* classes = new TestRegistry(&form);
        classes->addTestClasses();
        set->SetRegClasses(classes);
        Library lib;
        lib.object.environment().functions = &set->FuncList();
        lib.object.environment().classRegistry = classes;
        // A Styled on the stack bound to O, so a script's writes show up in its fields.
        Styled styled(styledClass());
        lib.variables.Add("O")->Cell()->derefMut() = ObjectValue(&styled);
        QCOMPARE(lib.errorOf(text), message);
    }

    void publishedProperties()
    {
        TEngineComponent form;
        auto* set = new TEPRegFuncs(&form);
        auto* classes = new TestRegistry(&form);
        classes->addTestClasses();
        set->SetRegClasses(classes);
        Library lib;
        lib.object.environment().functions = &set->FuncList();
        lib.object.environment().classRegistry = classes;
        Styled styled(styledClass());
        lib.variables.Add("O")->Cell()->derefMut() = ObjectValue(&styled);
        QCOMPARE(displayOf(lib.evaluate("O.Size")), QString("10"));
        QCOMPARE(lib.evaluate("O.Size").type(), uint16_t(varInteger));
        // "14" converts to 14 for the Integer Size, 12 to the text "12" for the String Name, and
        // the write to the set Style changes nothing.
        lib.evaluate("O.Size := \"14\"; O.Name := 12; O.Style := 1");
        QCOMPARE(styled.size, 14);
        QCOMPARE(styled.name, std::string("12"));
        QCOMPARE(styled.style, 3); // a set is neither read nor written
        // Reading a set that has no getter gives an empty value.
        QVERIFY(lib.evaluate("O.Style").isEmpty());
        QCOMPARE(displayOf(lib.evaluate("O.Sum(2, 3)")), QString("5"));
    }

    // A class member answers on a class reference as it does on an object.
    void classNameOfAClassReference_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("list") << "X := [TStringList].ClassName" << "TStringList";
        // Class names match whatever their case, and ClassName gives the registered spelling.
        QTest::newRow("any case") << "X := [tstringlist].ClassName" << "TStringList";
        QTest::newRow("class without members of its own") << "X := [TLabel].ClassName" << "TLabel";
        QTest::newRow("held in a variable") << "C := [EScriptException]; X := C.ClassName" << "EScriptException";
        QTest::newRow("object") << "L := [TStringList].Create; X := L.ClassName" << "TStringList";
    }

    void classNameOfAClassReference()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        Scripts s;
        QCOMPARE(s.errorOf(text), QString());
        QCOMPARE(displayOf(s.variable("X")), name);
    }

    // A member that is no published property and no registered member names, on a form, the component of that
    // name the form owns.
    void formComponentsByName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("error");
        QTest::newRow("owned edit") << "X := F.Edit1 = E" << "1" << "";
        QTest::newRow("any case") << "X := F.EDIT1 = E" << "1" << "";
        QTest::newRow("its members") << "E.Text := \"abc\"; X := F.Edit1.Text" << "abc" << "";
        QTest::newRow("renamed") << "E.Name := \"Other\"; X := F.Other = E" << "1" << "";
        QTest::newRow("old name") << "E.Name := \"Other\"; X := F.Edit1" << "" << "Invalid object method: TForm.Edit1";
        QTest::newRow("freed") << "E.Free; X := F.Edit1" << "" << "Invalid object method: TForm.Edit1";
        // A published property of the form wins over a component of the same name.
        QTest::newRow("published property first") << "C := [TLabel].Create(F); C.Name := \"Caption\"; "
                                                     "F.Caption := \"title\"; X := F.Caption"
                                                  << "title" << "";
        // Only components the form owns directly are found, not those owned by its panel.
        QTest::newRow("owned by a panel of the form") << "X := F.Button1" << "" << "Invalid object method: TForm.Button1";
        QTest::newRow("owner not a form") << "X := P.Button1" << "" << "Invalid object method: TPanel.Button1";
        QTest::newRow("no write") << "F.Edit1 := 0" << "" << "Invalid object method: TForm.Edit1";
    }

    void formComponentsByName()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QString, error);
        FormScripts s;
        // F owns E and P, and P, not F, owns B.
        s.evaluate("F := [TForm].Create([Self]); E := [TEdit].Create(F); E.Name := \"Edit1\"; P := [TPanel].Create(F); "
                   "B := [TButton].Create(P); B.Name := \"Button1\"");
        QCOMPARE(s.errorOf(text), error);
        // Only rows without an error have an X to show.
        if (error.isEmpty())
            QCOMPARE(displayOf(s.variables.Find("X")->value()), shown);
    }

    void findOwnedComponentGivesTheHandle()
    {
        FormScripts s;
        s.evaluate("F := [TForm].Create([Self]); E := [TEdit].Create(F); E.Name := \"Edit1\"");
        NativeObject& form = ObjectOf(s.variables.Find("F")->value());
        Value result = Value::fromInt(5);
        // The name matches whatever its case, and result gets the handle that E holds.
        QVERIFY(FindOwnedComponent(form, "edit1", result));
        QCOMPARE(result.intValue(), s.variables.Find("E")->value().intValue());
        // A miss returns false and sets result to 0.
        QVERIFY(!FindOwnedComponent(form, "Edit2", result));
        QCOMPARE(result.intValue(), 0);
    }

    void memberCallRestoresTheOperation()
    {
        Scripts s;
        s.evaluate("L := [TStringList].Create");
        TParserOperation op;
        Value cell = s.variable("L");
        Value result;
        op.object = &cell;
        op.result = &result;
        // function and handlerData point at s, values that CallMember must put back after the
        // call.
        op.function = &s;
        op.handlerData = &s;
        TEPClassMember* member = nullptr;
        TFuncObj* func = nullptr;
        // Looks up TStringList's Delete, filling member and func.
        QVERIFY(s.classes->FindMember(&StringListClass(), "Delete", -1, 0, member, func));
        // The list is empty, so deleting index 3 throws EListError inside the call.
        Value index = Value::fromInt(3);
        Value* operands[] = {&index};
        op.operands.reset(new Value*[1]{operands[0]});
        op.operandCount = 1;
        QVERIFY_THROWS_EXCEPTION(EListError, CallMember(*func, op, cell));
        // Even after the throw, the operation's object, function and handlerData hold what they
        // held before the call.
        QCOMPARE(op.object, &cell);
        QCOMPARE(op.function, static_cast<void*>(&s));
        QCOMPARE(op.handlerData, static_cast<void*>(&s));
    }

    void scriptObjectsGoWithTheFunctionSet()
    {
        uint32_t handle = 0;
        {
            Scripts s;
            s.evaluate("L := [TStringList].Create");
            // The variable's integer value is the object's handle in ObjectHandles.
            handle = uint32_t(s.variable("L").intValue());
            QVERIFY(ObjectHandles::instance().find(handle, ObjectHandles::Kind::Object));
        }
        // Destroying Scripts freed its objects and removed their handles.
        QVERIFY(!ObjectHandles::instance().find(handle, ObjectHandles::Kind::Object));
    }

    void mainEvaluatorKnowsNoClasses()
    {
        MainEvaluator main;
        // The evaluator's class registry knows TStringList.
        QVERIFY(main.EPVCLClasses1().FindClassRef("TStringList"));
        QCOMPARE(QString::fromStdString(main.EPVCLClasses1().componentName()), QString("EPVCLClasses1"));
        // Its function set has no class registry attached, so a class reference in an expression
        // evaluates to Error!.
        QVERIFY(!main.RegFuncs().RegClasses());
        QCOMPARE(main.EvaluateExpression("[TStringList]"), QString("Error!"));
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_ObjectCalls)
#include "tst_ObjectCalls.moc"
