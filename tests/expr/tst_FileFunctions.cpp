/*
 * Runs the script file functions through a Library in one temporary folder and checks their
 * results against the real file system. Scripts are built from absolute paths made by at and
 * quoted, so only the tests that change the process's current folder depend on it, and cleanup
 * restores that folder after each test. Some tests carry a handle or a memory block from one
 * evaluate call to the next in a declared variable. The checks cover non-ASCII names, which
 * numbers count as handles, closing handles together with the Library, attributes, file dates,
 * renaming and folders.
 */
#include "EngineFixture.h"
#include "expr/value/DateTime.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace expr;

namespace {

// On failure, QVERIFY here leaves only this helper, so the calling test carries on and fails at
// its own later checks.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened reads as a marker text, so a missing file never compares equal to
// expected content, even when the expected content is empty.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Counts this process's open descriptors by listing /proc/self/fd, so it works only where that
// folder exists; the tests compare only differences between calls.
int openDescriptors()
{
    return int(QDir("/proc/self/fd").entryList(QDir::Files | QDir::System).size());
}

} // namespace

// The file functions in a temporary folder. Names in scripts are GBK; on disk they are the file system's
// UTF-8.
class tst_FileFunctions : public QObject
{
    Q_OBJECT

private:
    // One folder serves the whole test object, and files made by one test are still there in the
    // next, so each test uses its own file names.
    QTemporaryDir m_dir;
    // The folder the process started in; cleanup restores it after every test.
    QString m_home;

    QString at(const QString& name) const { return m_dir.path() + "/" + name; }
    // Wraps the absolute path in double quotes so it can be pasted into a script as a string
    // literal.
    QString quoted(const QString& name) const { return "\"" + at(name) + "\""; }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_home = QDir::currentPath();
    }
    // SetCurrentDir and ChDir change the current folder of the whole process. Without this reset,
    // relative names and GetDir(0) in later tests would resolve inside an earlier test's
    // subfolder.
    void cleanup() { QDir::setCurrent(m_home); }

    // CreateDir returns 1, and stat on the UTF-8 bytes of the path proves the folder reached disk
    // under that name. FileSearch skips the missing first entry of its semicolon list and finds
    // the file in the second. After SetCurrentDir, relative names expand against the new folder.
    // ExtractShortPathName returns the name of an existing file and an empty text for a missing
    // one.
    void namesCrossTheBoundary()
    {
        Library lib;
        QCOMPARE(displayOf(lib.evaluate("CreateDir(" + quoted("新建文件夹") + ")")), QString("1"));
        QVERIFY(QFileInfo(at("新建文件夹")).isDir());
        struct stat st;
        QCOMPARE(::stat(at("新建文件夹").toUtf8().constData(), &st), 0);
        writeFile(at("新建文件夹/数据.txt"), "abc");
        QCOMPARE(displayOf(lib.evaluate("FileSearch(\"数据.txt\", \"/nonexistent;" + at("新建文件夹") + "\")")),
                 at("新建文件夹/数据.txt"));
        QCOMPARE(displayOf(lib.evaluate("FileExists(" + quoted("新建文件夹/数据.txt") + ")")), QString("1"));
        QCOMPARE(displayOf(lib.evaluate("SetCurrentDir(" + quoted("新建文件夹") + ")")), QString("1"));
        QCOMPARE(displayOf(lib.evaluate("GetCurrentDir()")), QDir::currentPath());
        QVERIFY(QDir::currentPath().endsWith("新建文件夹"));
        QCOMPARE(displayOf(lib.evaluate("ExpandFileName(\"数据.txt\")")), at("新建文件夹/数据.txt"));
        QCOMPARE(displayOf(lib.evaluate("GetDir(0)")), QDir::currentPath());
        QCOMPARE(displayOf(lib.evaluate("ExtractShortPathName(\"数据.txt\")")), QString("数据.txt"));
        QCOMPARE(displayOf(lib.evaluate("ExtractShortPathName(\"无.txt\")")), QString());
    }

    // Open, write from a block, seek, read into another block, close.
    void openWriteSeekReadClose()
    {
        // The file exists and is empty before FileOpen, so the script starts from zero bytes.
        writeFile(at("块.bin"), QByteArray());
        Library lib;
        // h and q are declared so they keep their values into the later evaluate call; the
        // script's other names are used only within this one script.
        lib.variables.Add("h");
        lib.variables.Add("q");
        const QString script = "h := FileOpen(" + quoted("块.bin") +
                               ", 2 + 64); p := AllocMem(8); FillChar(p, 8, 65); n := FileWrite(h, p, 8); "
                               "s := FileSeek(h, 2, 0); q := AllocMem(8); r := FileRead(h, q, 8); "
                               "e := FileSeek(h, 0, 2); FileClose(h); RESULT := Concat(n, \",\", s, \",\", r, \",\", "
                               "e, \",\", CompareMem(p, q, 6), \",\", CompareMem(p, q, 7))";
        // Trace: 8 bytes of value 65 are written and the write returns 8. Seeking to offset 2 from
        // the start returns 2. Reading 8 bytes gets only the 6 that are left. Seeking to the end
        // returns 8. The first 6 bytes of p and q match, but the seventh byte of q was never read
        // into, so comparing 7 bytes gives 0.
        QCOMPARE(displayOf(lib.evaluate(script)), QString("8,2,6,8,1,0"));
        QCOMPARE(readFile(at("块.bin")), QByteArray("AAAAAAAA"));
        // The handle is gone once closed.
        QCOMPARE(displayOf(lib.evaluate("FileRead(h, q, 1)")), QString("-1"));
    }

    void notFilesOfThisEngine()
    {
        Library lib;
        lib.variables.Add("h");
        lib.variables.Add("p");
        // 1 is standard output: not a handle of the file functions.
        QCOMPARE(displayOf(lib.evaluate("p := AllocMem(4); RESULT := FileWrite(1, p, 1)")), QString("-1"));
        // Closing numbers that are not engine handles must leave the process's descriptors open,
        // which fcntl then confirms for 1 and 2.
        lib.evaluate("FileClose(1); FileClose(2); FileClose(0);");
        QVERIFY(::fcntl(1, F_GETFD) != -1);
        QVERIFY(::fcntl(2, F_GETFD) != -1);
        // A memory block is no file, and a file no memory block.
        QCOMPARE(displayOf(lib.evaluate("FileRead(p, p, 1)")), QString("-1"));
        QCOMPARE(displayOf(lib.evaluate("FileSeek(12345, 0, 0)")), QString("-1"));
        QCOMPARE(displayOf(lib.evaluate("FileGetDate(-1)")), QString("-1"));
        writeFile(at("x.bin"), "12345");
        lib.evaluate("h := FileOpen(" + quoted("x.bin") + ", 0)");
        // With a real handle open for reading, the buffer is checked before any read. Passing the
        // handle itself or an arbitrary number as the buffer is refused as an invalid object
        // reference. A count past the 4-byte block, or below zero, is a range error. Buffer 0 with
        // a count of 0 reads nothing and returns 0.
        QCOMPARE(lib.errorOf("FileRead(h, h, 1)"), QString("Invalid object reference"));
        QCOMPARE(lib.errorOf("FileRead(h, 12345, 1)"), QString("Invalid object reference"));
        QCOMPARE(lib.errorOf("FileRead(h, p, 5)"), QString("Range check error"));
        QCOMPARE(lib.errorOf("FileRead(h, p, -1)"), QString("Range check error"));
        QCOMPARE(displayOf(lib.evaluate("FileRead(h, 0, 0)")), QString("0"));
        QCOMPARE(displayOf(lib.evaluate("FileWrite(h, p, 4)")), QString("-1")); // opened for reading
        // An origin of 3 is refused with -1. Setting the date through a handle opened for reading
        // returns 22 instead of raising an error.
        QCOMPARE(displayOf(lib.evaluate("FileSeek(h, 0, 3)")), QString("-1"));
        QCOMPARE(displayOf(lib.evaluate("FileSetDate(h, 0)")), QString("22"));
    }

    // Three FileOpen calls in one script raise the process's descriptor count by three, even
    // though h keeps only the last handle. Destroying the Library at the end of the block closes
    // all three.
    void openedFilesCloseWithTheSet()
    {
        writeFile(at("y.bin"), "1");
        const int before = openDescriptors();
        {
            Library lib;
            lib.evaluate("FOR i := 1 TO 3 DO h := FileOpen(" + quoted("y.bin") + ", 0);");
            QCOMPARE(openDescriptors(), before + 3);
        }
        QCOMPARE(openDescriptors(), before);
    }

    // Each row is a script and the text its result must display. The path rows are purely textual.
    // The extension comes only from the last name, so a dot in a folder name gives none. A
    // Windows-style drive is not recognised. IsPathDelimiter counts from 1, so index 2 of "a/b" is
    // the slash and index 4 lies past the end. ExcludeTrailingPathDelimiter removes a single
    // delimiter. Drives 1 and 3 give -1, while drive 0 stands for the current folder.
    void edgeCases_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::newRow("FileAge of a missing file") << "FileAge(\"/nonexistent/a\")"
                                                   << "-1";
        QTest::newRow("FileOpen of a missing file") << "FileOpen(\"/nonexistent/a\", 0)"
                                                    << "-1";
        QTest::newRow("FileOpen of a folder") << "FileOpen(\"/\", 0)"
                                              << "-1";
        QTest::newRow("FileOpen mode 3") << "FileOpen(\"/dev/null\", 3)"
                                         << "-1";
        QTest::newRow("DeleteFile of a missing file") << "DeleteFile(\"/nonexistent/a\")"
                                                      << "0";
        QTest::newRow("FileGetAttr of a missing file") << "FileGetAttr(\"/nonexistent/a\")"
                                                       << "-1";
        QTest::newRow("FileSetAttr of a missing file") << "FileSetAttr(\"/nonexistent/a\", 0)"
                                                       << "2";
        QTest::newRow("FileExists of a folder") << "FileExists(\"/\")"
                                                << "0";
        QTest::newRow("DirectoryExists") << "DirectoryExists(\"/\")"
                                         << "1";
        QTest::newRow("ExtractFileExt without a dot") << "ExtractFileExt(\"/a.b/c\")"
                                                      << "";
        QTest::newRow("ExtractFileExt") << "ExtractFileExt(\"/a/c.tar.gz\")"
                                        << ".gz";
        QTest::newRow("ChangeFileExt appends") << "ChangeFileExt(\"/a.b/c\", \".txt\")"
                                               << "/a.b/c.txt";
        QTest::newRow("ChangeFileExt replaces") << "ChangeFileExt(\"c.doc\", \".txt\")"
                                                << "c.txt";
        QTest::newRow("ExtractFileDir") << "ExtractFileDir(\"/a/b.txt\")"
                                        << "/a";
        QTest::newRow("ExtractFileDir of the root") << "ExtractFileDir(\"/a\")"
                                                    << "/";
        QTest::newRow("ExtractFileDir without a folder") << "ExtractFileDir(\"a\")"
                                                         << "";
        QTest::newRow("ExtractFileDrive") << "ExtractFileDrive(\"/a/b\")"
                                          << "";
        QTest::newRow("ExtractFileDrive of a Windows name") << "ExtractFileDrive(\"C:\\a\")"
                                                            << "";
        QTest::newRow("ExtractFileName") << "ExtractFileName(\"/a/b.txt\")"
                                         << "b.txt";
        QTest::newRow("ExtractFilePath") << "ExtractFilePath(\"/a/b.txt\")"
                                         << "/a/";
        QTest::newRow("ExtractRelativePath") << "ExtractRelativePath(\"/a/b/c.txt\", \"/a/d/e.txt\")"
                                             << "../d/e.txt";
        QTest::newRow("ExtractRelativePath same folder") << "ExtractRelativePath(\"/a/c.txt\", \"/a/e.txt\")"
                                                         << "e.txt";
        QTest::newRow("IncludeTrailingPathDelimiter") << "IncludeTrailingPathDelimiter(\"/a\")"
                                                      << "/a/";
        QTest::newRow("IncludeTrailingPathDelimiter kept") << "IncludeTrailingPathDelimiter(\"/a/\")"
                                                           << "/a/";
        QTest::newRow("ExcludeTrailingPathDelimiter") << "ExcludeTrailingPathDelimiter(\"/a//\")"
                                                      << "/a/";
        QTest::newRow("IsPathDelimiter") << "IsPathDelimiter(\"a/b\", 2)"
                                         << "1";
        QTest::newRow("IsPathDelimiter outside") << "IsPathDelimiter(\"a/b\", 4)"
                                                 << "0";
        QTest::newRow("AnsiCompareFileName") << "AnsiCompareFileName(\"ABC.txt\", \"abc.TXT\")"
                                             << "0";
        QTest::newRow("AnsiCompareFileName order") << "AnsiCompareFileName(\"a\", \"B\")"
                                                   << "-1";
        QTest::newRow("AnsiUpperCaseFileName") << "AnsiUpperCaseFileName(\"ａb.txt\")"
                                               << "ＡB.TXT";
        QTest::newRow("DiskSize of drive 3") << "DiskSize(3)"
                                             << "-1";
        QTest::newRow("DiskFree of drive 1") << "DiskFree(1)"
                                             << "-1";
        QTest::newRow("DiskFree of the current folder") << "DiskFree(0) > 0"
                                                        << "1";
        QTest::newRow("DiskSize of the current folder") << "DiskSize(0) >= DiskFree(0)"
                                                        << "1";
        QTest::newRow("ForceDirectories of nothing") << "ForceDirectories(\"\")"
                                                     << "0";
        QTest::newRow("RemoveDir of a missing folder") << "RemoveDir(\"/nonexistent/a\")"
                                                       << "0";
    }
    // compareRun is given the row's script and its expected text.
    void edgeCases()
    {
        QFETCH(QString, text);
        QFETCH(QString, value);
        compareRun(text, value);
    }

    // A plain file reads 32, a name starting with a dot reads 34, and the folder reads 16. Setting
    // 1 + 2 + 16 on the file reads back as 33, so of the three bits set only 1 is kept, and the
    // owner's write permission is cleared. Setting 0 brings the value back to 32.
    void attributes()
    {
        writeFile(at("attr.txt"), "a");
        writeFile(at(".hidden"), "a");
        Library lib;
        QCOMPARE(displayOf(lib.evaluate("FileGetAttr(" + quoted("attr.txt") + ")")), QString("32"));
        QCOMPARE(displayOf(lib.evaluate("FileGetAttr(" + quoted(".hidden") + ")")), QString("34"));
        QCOMPARE(displayOf(lib.evaluate("FileGetAttr(\"" + m_dir.path() + "\")")), QString("16"));
        QCOMPARE(displayOf(lib.evaluate("FileSetAttr(" + quoted("attr.txt") + ", 1 + 2 + 16)")), QString("0"));
        QCOMPARE(displayOf(lib.evaluate("FileGetAttr(" + quoted("attr.txt") + ")")), QString("33"));
        QVERIFY(!(QFile::permissions(at("attr.txt")) & QFileDevice::WriteOwner));
        QCOMPARE(displayOf(lib.evaluate("FileSetAttr(" + quoted("attr.txt") + ", 0)")), QString("0"));
        QCOMPARE(displayOf(lib.evaluate("FileGetAttr(" + quoted("attr.txt") + ")")), QString("32"));
    }

    // The expected FileAge is the file's own modification time passed through the same
    // DateTimeToFileDate the script calls, so the check does not depend on when the test runs.
    void datesOfFiles()
    {
        writeFile(at("stamp.txt"), "a");
        Library lib;
        lib.variables.Add("h");
        const QDateTime modified = QFileInfo(at("stamp.txt")).lastModified();
        const int32_t expected = DateTimeToFileDate(SerialOf(modified));
        QCOMPARE(lib.evaluate("FileAge(" + quoted("stamp.txt") + ")").intValue(), expected);
        const QString stamp = "DateTimeToFileDate(ENCODEDATE(2001, 2, 3) + EncodeTime(4, 5, 6, 0))";
        QCOMPARE(displayOf(lib.evaluate("h := FileOpen(" + quoted("stamp.txt") + ", 2); RESULT := FileSetDate(h, " +
                                        stamp + ")")),
                 QString("0"));
        // A true equality evaluates to 1, which as a currency is 10000 ten-thousandths.
        QCOMPARE(lib.evaluate("RESULT := FileGetDate(h) = " + stamp).currencyScaled(), int64_t(10000));
        lib.evaluate("FileClose(h)");
        // Qt reads the new stamp back as local time, and after closing, FileAge matches the same
        // stamp.
        QCOMPARE(QFileInfo(at("stamp.txt")).lastModified(), QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
        QCOMPARE(lib.evaluate("FileAge(" + quoted("stamp.txt") + ") = " + stamp).currencyScaled(), int64_t(10000));
    }

    // RenameFile onto an existing name returns 0 and leaves the target's content alone. RenameFile
    // to a free name moves the file and returns 1.
    void renameNeverReplaces()
    {
        writeFile(at("old.txt"), "old");
        writeFile(at("taken.txt"), "taken");
        Library lib;
        QCOMPARE(displayOf(lib.evaluate("RenameFile(" + quoted("old.txt") + ", " + quoted("taken.txt") + ")")),
                 QString("0"));
        QCOMPARE(readFile(at("taken.txt")), QByteArray("taken"));
        QCOMPARE(displayOf(lib.evaluate("RenameFile(" + quoted("old.txt") + ", " + quoted("新.txt") + ")")),
                 QString("1"));
        QCOMPARE(readFile(at("新.txt")), QByteArray("old"));
        QCOMPARE(displayOf(lib.evaluate("DeleteFile(" + quoted("新.txt") + ")")), QString("1"));
        QVERIFY(!QFile::exists(at("新.txt")));
    }

    // ForceDirectories makes every missing level. RemoveDir refuses a non-empty folder with 0 and
    // removes the empty leaf with 1. ChDir moves the process's current folder. Unlike the
    // functions that return a status, a failing ChDir and GetDir of drive 3 raise errors, and
    // their texts are compared.
    void foldersAndTheCurrentFolder()
    {
        Library lib;
        QCOMPARE(displayOf(lib.evaluate("ForceDirectories(" + quoted("a/b/c") + ")")), QString("1"));
        QVERIFY(QFileInfo(at("a/b/c")).isDir());
        QCOMPARE(displayOf(lib.evaluate("RemoveDir(" + quoted("a") + ")")), QString("0"));
        QCOMPARE(displayOf(lib.evaluate("RemoveDir(" + quoted("a/b/c") + ")")), QString("1"));
        lib.evaluate("ChDir(" + quoted("a") + ")");
        QCOMPARE(QDir::currentPath(), at("a"));
        QCOMPARE(lib.errorOf("ChDir(\"/nonexistent/a\")"), QString("I/O error 2"));
        QCOMPARE(lib.errorOf("GetDir(3)"), QString("GetDir is not available on this platform"));
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_FileFunctions)
#include "tst_FileFunctions.moc"
