// The engine's file functions driven by a script: a file of the input's bytes opened, written, read, sought and
// closed, folders made and removed, files renamed, deleted and marked, all under names inside a folder of their
// own (the script's working folder), each step checked against a plain model of the open file and against the
// file system; and the functions that take names apart, on any text. Every error is the engine's own.
#include "expr/value/EngineResources.h"
#include "fuzz/EngineScripts.h"
#include "fuzz/FuzzSupport.h"
#include "platform/Gbk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

FUZZ_SET_UP()

namespace {

// The names the script uses: files and folders the box starts with, and names it does not hold yet. None leaves
// the box: no absolute name, no "..".
const char* const Names[] = {"a.txt", "b.dat", "sub", "sub/c", "新.txt", "sub/新", "x", "sub/x"};

QString nameOf(fuzz::Program& program)
{
    return QString::fromUtf8(Names[program.byte() % std::size(Names)]);
}

QString quoted(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// The most bytes of a file the model holds.
constexpr int64_t ModelledBytes = int64_t(1) << 20;

// The open file as the script should see it.
struct OpenFile
{
    int mode = 0; // 0 read, 1 write, 2 both
    QByteArray bytes;
    int64_t position = 0;
    // False once a write went far past the end: the file then has a hole too large to keep here.
    bool modelled = true;
    bool reads() const { return mode != 1; }
    bool writes() const { return mode != 0; }
};

QString state(const std::optional<OpenFile>& file)
{
    if (!file)
        return QStringLiteral("no file open");
    return QStringLiteral("mode %1 size %2 position %3").arg(file->mode).arg(file->bytes.size()).arg(file->position);
}

// The functions that take names apart and put them together, on any text: the parts put together again give
// the name, and a name made longer than a run may hold is refused.
void nameParts(fuzz::EngineScripts& lib, const QByteArray& text, const QByteArray& other)
{
    lib.cell("t") = expr::Value::fromBytes(text.toStdString());
    lib.cell("u") = expr::Value::fromBytes(other.toStdString());
    const std::string t = text.toStdString();
    const QString shown = QString::fromLatin1(text.toPercentEncoding());
    FUZZ_CHECK("name-parts", lib.bytes(QStringLiteral("ExtractFilePath(t) + ExtractFileName(t)")) == t, shown);
    const std::string ext = lib.bytes(QStringLiteral("ExtractFileExt(t)"));
    FUZZ_CHECK("name-parts", t.ends_with(ext), shown);
    FUZZ_CHECK("name-parts", lib.bytes(QStringLiteral("ChangeFileExt(t, ExtractFileExt(t))")) == t, shown);
    FUZZ_CHECK("name-parts", t.starts_with(lib.bytes(QStringLiteral("ExtractFileDir(t)"))), shown);
    const std::string with = lib.bytes(QStringLiteral("IncludeTrailingPathDelimiter(t)"));
    FUZZ_CHECK("name-parts", with.starts_with(t) && with.ends_with('/'), shown);
    if (!t.ends_with('/'))
        FUZZ_CHECK("name-parts",
                   lib.bytes(QStringLiteral("ExcludeTrailingPathDelimiter(IncludeTrailingPathDelimiter(t))")) == t,
                   shown);
    for (int i = 0; i <= int(t.size()) + 1 && i < 8; ++i)
        lib.run(QStringLiteral("IsPathDelimiter(t, %1)").arg(i));
    for (const char* text :
         {"ChangeFileExt(t, u)", "ExtractRelativePath(t, u)", "ExtractRelativePath(u, t)", "AnsiCompareFileName(t, u)",
          "AnsiLowerCaseFileName(t)", "AnsiUpperCaseFileName(u)", "ExtractFileDrive(t)"})
        lib.run(QLatin1String(text));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<QByteArray> parts = fuzz::parts(fuzz::bytesOf(data, size), 3);
    // The box: the script's working folder, made afresh with the input's file in it.
    const QString box = fuzz::scratchPath(QStringLiteral("box"));
    QDir(box).removeRecursively();
    QDir().mkpath(box + QStringLiteral("/sub"));
    const QString home = QDir::currentPath();
    QDir::setCurrent(box);
    const auto put = [&](const QString& name, const QByteArray& bytes) {
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            fuzz::fail("file-functions", QStringLiteral("cannot write ") + name);
    };
    put(QStringLiteral("a.txt"), parts[0]);
    put(QStringLiteral("b.dat"), QByteArray());
    put(QStringLiteral("sub/c"), QByteArrayLiteral("xyz"));
    put(QStringLiteral("新.txt"), parts[0].left(16));

    {
        // Made once: the function table takes longer to make than many steps. A step frees the blocks it makes,
        // and the file left open is closed at the end.
        static fuzz::EngineScripts lib({"h", "p", "r", "t", "u"}, false);
        for (const char* name : {"h", "p", "r"})
            lib.cell(name) = expr::Value();
        std::optional<OpenFile> open;
        fuzz::Program program(parts[1]);
        int steps = 0;
        try {
            while (!program.done() && ++steps <= 48) {
                const uint8_t op = program.byte() % 10;
                const QString at = QStringLiteral("op %1 step %2, %3").arg(op).arg(steps).arg(state(open));
                switch (op) {
                case 0: { // FileOpen: a file of the box, by its access mode; a folder or a missing name is none
                    const QString name = nameOf(program);
                    const int mode = program.byte();
                    if (open)
                        lib.run(QStringLiteral("FileClose(h)"));
                    open.reset();
                    const int handle =
                        lib.number(QStringLiteral("h := FileOpen(%1, %2); RESULT := h").arg(quoted(name)).arg(mode));
                    const QFileInfo info(name);
                    const bool writable = (mode & 3) == 0 || info.isWritable();
                    const bool opens = (mode & 3) != 3 && info.isFile() && writable;
                    if (writable)
                        FUZZ_CHECK("file-open", (handle != -1) == opens, at + QStringLiteral(" ") + name);
                    if (handle != -1) {
                        QFile file(name);
                        file.open(QIODevice::ReadOnly);
                        const bool modelled = file.size() <= ModelledBytes;
                        open = OpenFile{mode & 3, modelled ? file.readAll() : QByteArray(), 0, modelled};
                    }
                    break;
                }
                case 1: { // FileWrite from a block of the program's bytes
                    const int count = 1 + program.byte() % 64;
                    const QByteArray bytes = program.bytes(count).leftJustified(count, '\0');
                    lib.run(QStringLiteral("p := AllocMem(%1)").arg(count));
                    const std::span<uint8_t> block = expr::EngineResources::bytes(lib.cell("p"), count);
                    std::copy(bytes.begin(), bytes.end(), block.begin());
                    const int written =
                        lib.number(QStringLiteral("r := FileWrite(h, p, %1); FreeMem(p, 0); RESULT := r").arg(count));
                    if (!open || !open->writes()) {
                        FUZZ_CHECK("file-write", written == -1, at);
                        break;
                    }
                    FUZZ_CHECK("file-write", written == count, at);
                    const int64_t end = open->position + count;
                    if (end > ModelledBytes)
                        open->modelled = false;
                    if (!open->modelled) {
                        open->position = end;
                        break;
                    }
                    if (end > open->bytes.size())
                        open->bytes.resize(qsizetype(end), '\0');
                    std::copy(bytes.begin(), bytes.end(), open->bytes.begin() + open->position);
                    open->position = end;
                    break;
                }
                case 2: { // FileRead into a block: never more than asked, never more than the block holds
                    const int count = program.number() & 0x3FFF;
                    // A block one byte short, when it can be made.
                    const int room = program.byte() % 2 && count > 1 ? count - 1 : count;
                    lib.run(QStringLiteral("p := AllocMem(%1)").arg(room));
                    QString error;
                    int got = -2;
                    try {
                        got = lib.number(QStringLiteral("FileRead(h, p, %1)").arg(count));
                    } catch (const expr::Exception& e) {
                        error = e.text();
                    }
                    if (count > room && open) {
                        FUZZ_CHECK("file-read-bound", error == QLatin1String("Range check error"), at + error);
                    } else if (!open || !open->reads()) {
                        FUZZ_CHECK("file-read", got == -1, at);
                    } else if (!open->modelled) {
                        FUZZ_CHECK("file-read", got >= 0 && got <= count, at);
                        open->position += std::max(got, 0);
                    } else {
                        const int64_t left = std::max<int64_t>(open->bytes.size() - open->position, 0);
                        const int expected = int(std::min<int64_t>(count, left));
                        FUZZ_CHECK("file-read", got == expected, at + QStringLiteral(" read %1").arg(got));
                        if (got == expected && expected > 0) {
                            const std::span<uint8_t> block = expr::EngineResources::bytes(lib.cell("p"), expected);
                            const QByteArray read(reinterpret_cast<const char*>(block.data()), qsizetype(block.size()));
                            FUZZ_CHECK("file-read", read == open->bytes.mid(qsizetype(open->position), expected), at);
                        }
                        open->position += std::max(got, 0);
                    }
                    lib.run(QStringLiteral("FreeMem(p, 0)"));
                    break;
                }
                case 3: { // FileSeek from the start, the position or the end
                    const int32_t offset = program.number();
                    const int origin = program.byte() % 4;
                    const int result = lib.number(QStringLiteral("FileSeek(h, %1, %2)").arg(offset).arg(origin));
                    if (!open || origin == 3) {
                        FUZZ_CHECK("file-seek", result == -1, at);
                        break;
                    }
                    // Past the model's end the position is not followed.
                    if (!open->modelled)
                        break;
                    const int64_t base = origin == 0 ? 0 : origin == 1 ? open->position : open->bytes.size();
                    const int64_t wanted = base + offset;
                    if (wanted < 0) {
                        FUZZ_CHECK("file-seek", result == -1, at);
                        break;
                    }
                    // A position past 32 bits is taken but cannot be told.
                    open->position = wanted;
                    FUZZ_CHECK("file-seek", result == (wanted > INT32_MAX ? -1 : int(wanted)), at);
                    break;
                }
                case 4: // FileClose: the handle goes
                    lib.run(QStringLiteral("FileClose(h)"));
                    FUZZ_CHECK("file-close", lib.number(QStringLiteral("FileRead(h, 0, 0)")) == -1, at);
                    open.reset();
                    break;
                case 5: { // Folders: made, made with their parents, removed
                    const QString name = nameOf(program);
                    // Looked at before the script changes anything.
                    const QFileInfo before(name);
                    const bool existed = before.exists();
                    const bool file = before.isFile();
                    const bool emptyFolder =
                        before.isDir() && QDir(name).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
                    const bool parent = QFileInfo(before.absolutePath()).isDir();
                    const int kind = program.byte() % 3;
                    if (kind == 0)
                        FUZZ_CHECK("file-folders",
                                   lib.truth(QStringLiteral("CreateDir(%1)").arg(quoted(name))) == (!existed && parent),
                                   at + name);
                    else if (kind == 1)
                        FUZZ_CHECK("file-folders",
                                   lib.truth(QStringLiteral("ForceDirectories(%1)").arg(quoted(name))) != file,
                                   at + name);
                    else
                        FUZZ_CHECK("file-folders",
                                   lib.truth(QStringLiteral("RemoveDir(%1)").arg(quoted(name))) == emptyFolder,
                                   at + name);
                    FUZZ_CHECK("file-folders",
                               lib.truth(QStringLiteral("DirectoryExists(%1)").arg(quoted(name))) ==
                                   QFileInfo(name).isDir(),
                               at + name);
                    break;
                }
                case 6: { // DeleteFile: files only
                    const QString name = nameOf(program);
                    const bool file = QFileInfo(name).isFile();
                    FUZZ_CHECK("file-delete", lib.truth(QStringLiteral("DeleteFile(%1)").arg(quoted(name))) == file,
                               at + name);
                    FUZZ_CHECK("file-delete", !lib.truth(QStringLiteral("FileExists(%1)").arg(quoted(name))),
                               at + name);
                    break;
                }
                case 7: { // RenameFile never replaces what stands at the new name
                    const QString from = nameOf(program);
                    const QString to = nameOf(program);
                    const bool taken = QFileInfo::exists(to);
                    const bool there = QFileInfo::exists(from);
                    // What stands there, told by its size and its first bytes.
                    const auto seen = [](const QString& name) {
                        QFile file(name);
                        if (!QFileInfo(name).isFile() || !file.open(QIODevice::ReadOnly))
                            return QByteArray();
                        return QByteArray::number(file.size()) + ':' + file.read(ModelledBytes);
                    };
                    const QByteArray kept = seen(to);
                    const bool renamed = lib.truth(QStringLiteral("RenameFile(%1, %2)").arg(quoted(from), quoted(to)));
                    if (taken && from != to) {
                        FUZZ_CHECK("file-rename", !renamed, at + from + QStringLiteral(" > ") + to);
                        FUZZ_CHECK("file-rename", QFileInfo::exists(from) == there, at + from);
                        FUZZ_CHECK("file-rename", seen(to) == kept, at + to);
                    }
                    break;
                }
                case 8: { // Attributes: a folder, a file, read-only
                    const QString name = nameOf(program);
                    const int wanted = program.byte();
                    lib.run(QStringLiteral("FileSetAttr(%1, %2)").arg(quoted(name)).arg(wanted));
                    const int attributes = lib.number(QStringLiteral("FileGetAttr(%1)").arg(quoted(name)));
                    const QFileInfo info(name);
                    if (!info.exists()) {
                        FUZZ_CHECK("file-attributes", attributes == -1, at + name);
                        break;
                    }
                    FUZZ_CHECK("file-attributes", ((attributes & 16) != 0) == info.isDir(), at + name);
                    FUZZ_CHECK("file-attributes", (attributes & 1) == (wanted & 1), at + name);
                    // Every file and folder stays writable for the next steps and for the box's removal.
                    QFile::setPermissions(name, QFile::permissions(name) | QFileDevice::WriteOwner);
                    break;
                }
                default: { // The working folder: into a folder of the box and back, and names made full
                    const QString name = nameOf(program);
                    const bool into = lib.truth(QStringLiteral("SetCurrentDir(%1)").arg(quoted(name)));
                    FUZZ_CHECK("file-folders", into == QFileInfo(box + QLatin1Char('/') + name).isDir(), at + name);
                    lib.run(QStringLiteral("GetCurrentDir()"));
                    lib.run(QStringLiteral("ExpandFileName(%1)").arg(quoted(name)));
                    lib.run(QStringLiteral("FileSearch(%1, \"sub;.\")").arg(quoted(name)));
                    QDir::setCurrent(box);
                    break;
                }
                }
            }
            if (open)
                lib.run(QStringLiteral("FileClose(h)"));
            nameParts(lib, parts[2], parts[1].left(32));
        } catch (const expr::Exception& e) {
            fuzz::fail("file-functions", QStringLiteral("an engine error: ") + e.text());
        }
    }
    QDir::setCurrent(home);
    // libFuzzer ends without removing the scratch folder: nothing of the box stays behind.
    QDir(box).removeRecursively();
    return 0;
}
