/*
 * Implements the file, folder and drive functions over POSIX calls and Qt paths. Each name from
 * the engine passes through systemName before a system call, and each name handed back passes
 * through engineName, so encoding changes happen only at that boundary. Files opened by FileOpen
 * are held by EngineResources under an integer handle. FileRead, FileWrite, FileSeek, FileGetDate,
 * FileSetDate and FileClose resolve that handle back to a descriptor, so FileOpen has to come
 * first. Failures come back as -1, false, an empty string, an errno value or an exception,
 * depending on the function.
 */
#include "expr/run/EvalObj.h"
#include "expr/run/FunctionRows.h"
#include "expr/value/AnsiText.h"
#include "expr/value/DateTime.h"
#include "expr/value/EngineErrors.h"
#include "expr/value/EngineResources.h"
#include "expr/value/FileBytes.h"
#include "platform/Gbk.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

// Group 7, files, folders and drives, on Linux: names are GBK inside the engine and the file system's
// own encoding outside it; the delimiter is "/" and there are no drives (drive 0 is the current folder).
namespace expr::rows {

namespace {

constexpr char Delimiter = '/';

QByteArray systemName(const std::string& name)
{
    // FileNameOf converts the engine name first; Qt's encodeName then gives the bytes the file
    // system expects.
    return QFile::encodeName(FileNameOf(name));
}

std::string engineName(const QString& name)
{
    return Gbk::encode(name).toStdString();
}

bool statOf(const std::string& name, struct stat& st)
{
    // An empty name fails without a system call. stat follows symbolic links, so a link reports
    // what it points to.
    return !name.empty() && ::stat(systemName(name).constData(), &st) == 0;
}

// A stamp too far out for a DOS date gives 0, as one before 1980 does.
int32_t fileDateOf(time_t seconds)
{
    try {
        // QDateTime::fromSecsSinceEpoch gives local time. An engine Exception raised during the
        // conversion becomes 0 instead of propagating.
        return DateTimeToFileDate(SerialOf(QDateTime::fromSecsSinceEpoch(seconds)));
    } catch (const Exception&) {
        return 0;
    }
}

// 1-based index of the last "." or delimiter, 0 when none.
size_t lastDotOrDelimiter(std::string_view name)
{
    // Both "." and "/" are searched, so a dot in a folder name is not taken for an extension. For
    // "a.b/c" the hit is the slash at index 3, which gives 4.
    const size_t at = name.find_last_of("./");
    return at == std::string_view::npos ? 0 : at + 1;
}

size_t lastDelimiter(std::string_view name)
{
    const size_t at = name.rfind(Delimiter);
    // The result is 1-based like lastDotOrDelimiter, so it is both the length of the folder part
    // and the start of the name. "x/y.txt" gives 2.
    return at == std::string_view::npos ? 0 : at + 1;
}

int32_t nativeAnsiCompareFileName(const std::string& a, const std::string& b)
{
    // Both sides are lower-cased and then compared case-sensitively, and the result is reduced to
    // -1, 0 or 1.
    const int c = ansi::compare(ansi::lowerCase(a), ansi::lowerCase(b), false);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

std::string nativeAnsiLowerCaseFileName(const std::string& s)
{
    return ansi::lowerCase(s);
}

std::string nativeAnsiUpperCaseFileName(const std::string& s)
{
    return ansi::upperCase(s);
}

std::string nativeChangeFileExt(const std::string& name, const std::string& ext)
{
    size_t at = lastDotOrDelimiter(name);
    // Example: "dir/file.txt" gives at = 9 with name[8] = '.', so with ".bak" the result is
    // "dir/file.bak". With no dot, at becomes size + 1, the whole name is kept and ext is
    // appended.
    if (at == 0 || name[at - 1] != '.')
        at = name.size() + 1;
    // The length is checked against the allocation limit before the string is built.
    CheckStringSize(uint64_t(at - 1) + ext.size());
    return name.substr(0, at - 1) + ext;
}

void nativeChDir(const std::string& folder)
{
    // Unlike SetCurrentDir, a failure throws. The message carries the errno, with ENOENT standing
    // for an empty name.
    if (folder.empty() || ::chdir(systemName(folder).constData()) != 0)
        throw EInOutError(std::string(msg::InOutError) + std::to_string(folder.empty() ? ENOENT : errno));
}

bool nativeCreateDir(const std::string& folder)
{
    // The 0777 mode is further narrowed by the process umask.
    return !folder.empty() && ::mkdir(systemName(folder).constData(), 0777) == 0;
}

bool nativeDeleteFile(const std::string& name)
{
    struct stat st;
    // A folder is refused before unlink is tried.
    return statOf(name, st) && !S_ISDIR(st.st_mode) && ::unlink(systemName(name).constData()) == 0;
}

bool nativeDirectoryExists(const std::string& name)
{
    struct stat st;
    return statOf(name, st) && S_ISDIR(st.st_mode);
}

int32_t nativeFileAge(const std::string& name)
{
    struct stat st;
    // Missing entries and folders both give -1. Otherwise the result is the modification time as a
    // DOS stamp.
    if (!statOf(name, st) || S_ISDIR(st.st_mode))
        return -1;
    return fileDateOf(st.st_mtime);
}

bool nativeFileExists(const std::string& name)
{
    struct stat st;
    return statOf(name, st) && !S_ISDIR(st.st_mode);
}

int32_t nativeFileGetAttr(const std::string& name)
{
    struct stat st;
    if (!statOf(name, st))
        return -1;
    // 16 marks a folder and 32 any other entry. 1 is added when the owner lacks write permission,
    // and 2 for a dot name.
    int32_t attributes = S_ISDIR(st.st_mode) ? 16 : 32;
    if (!(st.st_mode & S_IWUSR))
        attributes |= 1;
    std::string_view base = name;
    // Trailing delimiters are stripped so "dir/.cfg/" still yields ".cfg". A lone "/" stays as it
    // is.
    while (base.size() > 1 && base.back() == Delimiter)
        base.remove_suffix(1);
    base = base.substr(lastDelimiter(base));
    // "." fails the size test and ".." is excluded, so neither gets bit 2. ".cfg" does.
    if (base.size() > 1 && base[0] == '.' && base != "..")
        attributes |= 2;
    return attributes;
}

int32_t nativeFileSetAttr(const std::string& name, int32_t attributes)
{
    struct stat st;
    if (name.empty())
        return ENOENT;
    const QByteArray path = systemName(name);
    if (::stat(path.constData(), &st) != 0)
        return errno;
    // Only the permission bits are kept. Bit 1 set clears write for owner, group and others; bit 1
    // clear restores write for the owner only. Other attribute bits have no effect. The result is
    // 0 or the errno.
    mode_t mode = st.st_mode & 07777;
    if (attributes & 1)
        mode &= mode_t(~(S_IWUSR | S_IWGRP | S_IWOTH));
    else
        mode |= S_IWUSR;
    return ::chmod(path.constData(), mode) == 0 ? 0 : errno;
}

int32_t nativeFileOpen(void* table, const std::string& name, int32_t mode)
{
    // The low two bits of mode choose the access: 0 read, 1 write, 2 read-write. For example, mode
    // 0x42 gives O_RDWR, and 3 is refused.
    static const int access[3] = {O_RDONLY, O_WRONLY, O_RDWR};
    // The sharing bits have no counterpart here and are ignored.
    if ((mode & 3) == 3 || name.empty())
        return -1;
    // There is no O_CREAT, so the file must already exist. O_CLOEXEC keeps the descriptor out of
    // child processes.
    const int fd = ::open(systemName(name).constData(), access[mode & 3] | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat st;
    // A folder can be opened read-only, so fstat checks for one and closes the descriptor before
    // returning -1.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    // The descriptor is handed to the table's resources. The handle returned is what the other
    // File functions take.
    return int32_t(EngineResources::ofTable(table).addFile(fd));
}

std::string nativeFileSearch(const std::string& name, const std::string& folders)
{
    // The bare name is tried first, so a relative name resolves against the current folder before
    // any listed folder.
    if (nativeFileExists(name))
        return name;
    size_t start = 0;
    // The test uses <= so the segment after the last ';' is visited, and empty segments are
    // skipped. Example: "a;b" tries "a/name", then "b/name", and gives an empty string when
    // neither exists.
    while (start <= folders.size()) {
        size_t end = folders.find(';', start);
        if (end == std::string::npos)
            end = folders.size();
        std::string folder = folders.substr(start, end - start);
        if (!folder.empty()) {
            if (folder.back() != Delimiter)
                folder += Delimiter;
            const std::string candidate = folder + name;
            if (nativeFileExists(candidate))
                return candidate;
        }
        start = end + 1;
    }
    return {};
}

bool nativeForceDirectories(const std::string& folder)
{
    if (folder.empty())
        return false;
    // mkpath creates every missing level and also returns true when the folder already exists.
    return QDir().mkpath(QFile::decodeName(systemName(folder)));
}

std::string nativeGetCurrentDir()
{
    return engineName(QDir::currentPath());
}

std::string nativeGetDir(int32_t drive)
{
    // Only the low byte of the drive counts, so 256 is drive 0 too. Any other drive throws
    // ENotAvailable.
    if (uint8_t(drive) != 0)
        throw ENotAvailable(std::string("GetDir") + msg::NotAvailableSuffix);
    return nativeGetCurrentDir();
}

bool nativeRemoveDir(const std::string& folder)
{
    return !folder.empty() && ::rmdir(systemName(folder).constData()) == 0;
}

bool nativeRenameFile(const std::string& oldName, const std::string& newName)
{
    if (oldName.empty() || newName.empty())
        return false;
    const QByteArray from = systemName(oldName);
    const QByteArray to = systemName(newName);
    // A rename never replaces a file that is already there.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL or ENOSYS means the no-replace rename is unsupported there, so the code falls through
    // to the check-then-rename below. Any other error fails the call.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    struct stat st;
    // lstat is used so that even a dangling symbolic link at the target counts as an existing
    // name.
    return ::lstat(to.constData(), &st) != 0 && ::rename(from.constData(), to.constData()) == 0;
}

bool nativeSetCurrentDir(const std::string& folder)
{
    return !folder.empty() && ::chdir(systemName(folder).constData()) == 0;
}

std::string nativeExcludeTrailingPathDelimiter(const std::string& s)
{
    // Only one trailing delimiter is removed, so "a//" gives "a/".
    return !s.empty() && s.back() == Delimiter ? s.substr(0, s.size() - 1) : s;
}

std::string nativeIncludeTrailingPathDelimiter(const std::string& s)
{
    // An empty input gives "/".
    return !s.empty() && s.back() == Delimiter ? s : s + Delimiter;
}

std::string nativeExpandFileName(const std::string& name)
{
    if (name.empty())
        return {};
    // The name is decoded from GBK, resolved against the current folder and normalised by
    // cleanPath, which drops "." and ".." parts and any trailing slash. The slash is put back when
    // the input ended with one.
    const QString full =
        QDir::cleanPath(QDir::current().absoluteFilePath(Gbk::decode(QByteArray::fromStdString(name))));
    std::string out = engineName(full);
    if (name.back() == Delimiter && (out.empty() || out.back() != Delimiter))
        out += Delimiter;
    return out;
}

std::string nativeExtractFileDir(const std::string& name)
{
    size_t at = lastDelimiter(name);
    // The final delimiter is dropped unless it is the root or follows another delimiter. "a/b/c"
    // gives "a/b", "/c" gives "/" and "a//c" gives "a//".
    if (at > 1 && name[at - 1] == Delimiter && name[at - 2] != Delimiter)
        --at;
    return name.substr(0, at);
}

std::string nativeExtractFileDrive(const std::string&)
{
    // There are no drives, so the drive part is always empty.
    return {};
}

std::string nativeExtractFileExt(const std::string& name)
{
    const size_t at = lastDotOrDelimiter(name);
    // The extension keeps its dot. "dir/a.tar.gz" gives ".gz", while "d.x/file" gives an empty
    // string because the last hit is a slash.
    return at > 0 && name[at - 1] == '.' ? name.substr(at - 1) : std::string();
}

std::string nativeExtractFileName(const std::string& name)
{
    return name.substr(lastDelimiter(name));
}

std::string nativeExtractFilePath(const std::string& name)
{
    return name.substr(0, lastDelimiter(name));
}

std::vector<std::string> folderParts(const std::string& path)
{
    // Doubled delimiters give empty parts, and a leading "/" gives an empty first part. A trailing
    // delimiter adds no empty tail, so "/a/" gives "" and "a".
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < path.size()) {
        size_t end = path.find(Delimiter, start);
        if (end == std::string::npos)
            end = path.size();
        parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string nativeExtractRelativePath(const std::string& baseName, const std::string& destName)
{
    // Only the folder parts are compared, byte for byte. Each base level past the common prefix
    // adds "../", followed by dest's remaining folders. Example: base "/x/y/f" and dest "/x/z/g"
    // share "" and "x", which gives "../z/g".
    const std::vector<std::string> base = folderParts(nativeExtractFilePath(baseName));
    const std::vector<std::string> dest = folderParts(nativeExtractFilePath(destName));
    size_t common = 0;
    while (common < base.size() && common < dest.size() && base[common] == dest[common])
        ++common;
    std::string out;
    for (size_t i = common; i < base.size(); ++i)
        out += "../";
    for (size_t i = common; i < dest.size(); ++i)
        out += dest[i] + Delimiter;
    CheckStringSize(uint64_t(out.size()) + destName.size());
    return out + nativeExtractFileName(destName);
}

std::string nativeExtractShortPathName(const std::string& name)
{
    struct stat st;
    // An existing name is returned unchanged; otherwise the result is empty.
    return statOf(name, st) ? name : std::string();
}

bool nativeIsPathDelimiter(const std::string& s, int32_t index)
{
    if (index < 1 || size_t(index) > s.size())
        return false;
    // index is 1-based. A "/" that is the trail byte of a multi-byte character does not count.
    return s[size_t(index - 1)] == Delimiter && !ansi::isTrailByte(s, size_t(index - 1));
}

Value diskBytes(int32_t drive, bool free)
{
    struct statvfs st;
    // Only drive 0 (by its low byte) is served, measured on the file system that holds the current
    // folder. Anything else gives -1.
    if (uint8_t(drive) != 0 || ::statvfs(".", &st) != 0)
        return Value::fromDouble(-1);
    // f_bavail counts the blocks free to unprivileged users and is scaled by the fragment size. A
    // double keeps totals above 32 bits.
    const double blocks = free ? double(st.f_bavail) : double(st.f_blocks);
    return Value::fromDouble(blocks * double(st.f_frsize));
}

Value nativeDiskFree(int32_t drive)
{
    return diskBytes(drive, true);
}

Value nativeDiskSize(int32_t drive)
{
    return diskBytes(drive, false);
}

void nativeFileClose(int32_t handle)
{
    EngineResources::closeFile(Value::fromInt(handle));
}

int32_t nativeFileGetDate(int32_t handle)
{
    // A handle that names no FileOpen file gives a negative descriptor.
    const int fd = EngineResources::descriptor(Value::fromInt(handle));
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return -1;
    return fileDateOf(st.st_mtime);
}

// Reads into or writes from the block at the address; -1 for anything but a file of FileOpen or a failure.
int32_t transfer(int32_t handle, int32_t address, int32_t count, bool write)
{
    const int fd = EngineResources::descriptor(Value::fromInt(handle));
    if (fd < 0)
        return -1;
    // EngineResources resolves the address and count to a block. A single read or write is issued,
    // so a short transfer returns fewer bytes than count.
    const std::span<uint8_t> block = EngineResources::bytes(Value::fromInt(address), count);
    ssize_t n = 0;
    // The call is retried only when a signal interrupted it.
    do {
        n = write ? ::write(fd, block.data(), block.size()) : ::read(fd, block.data(), block.size());
    } while (n < 0 && errno == EINTR);
    return n < 0 ? -1 : int32_t(n);
}

int32_t nativeFileRead(int32_t handle, int32_t address, int32_t count)
{
    return transfer(handle, address, count, false);
}

int32_t nativeFileSeek(int32_t handle, int32_t offset, int32_t origin)
{
    // Origins 0, 1 and 2 map to start, current and end. Any other origin gives -1.
    static const int whence[3] = {SEEK_SET, SEEK_CUR, SEEK_END};
    const int fd = EngineResources::descriptor(Value::fromInt(handle));
    if (fd < 0 || origin < 0 || origin > 2)
        return -1;
    const off_t position = ::lseek(fd, off_t(offset), whence[origin]);
    // A position beyond 32 bits cannot be given back.
    return position < 0 || position > INT32_MAX ? -1 : int32_t(position);
}

int32_t nativeFileSetDate(int32_t handle, int32_t age)
{
    const int fd = EngineResources::descriptor(Value::fromInt(handle));
    if (fd < 0)
        return EBADF;
    double serial = 0;
    try {
        // age is a DOS stamp. An invalid one returns EINVAL instead of letting the engine
        // Exception through.
        serial = FileDateToDateTime(age);
    } catch (const Exception&) {
        return EINVAL;
    }
    const QDateTime local = LocalDateTimeOf(serial);
    struct timespec times[2];
    // UTIME_OMIT leaves the access time unchanged. Only the modification time is set, in whole
    // seconds of the stamp read as local time.
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = time_t(local.toSecsSinceEpoch());
    times[1].tv_nsec = 0;
    return ::futimens(fd, times) == 0 ? 0 : errno;
}

int32_t nativeFileWrite(int32_t handle, int32_t address, int32_t count)
{
    return transfer(handle, address, count, true);
}

// These are short aliases for the type codes in the rows below, where the first code is the return
// type.
constexpr uint8_t S = ntAnsiString;
constexpr uint8_t I = ntInteger;
constexpr uint8_t B = ntBoolean;
constexpr uint8_t P = ntPointer;

} // namespace

std::vector<TFuncRegRow> fileRows()
{
    const TFuncCategory c = fct_File;
    // tableNative supplies nativeFileOpen's table pointer, which its type list does not describe.
    // Every other row maps its type codes onto its parameters directly.
    return {
        native<I, S, S>("AnsiCompareFileName", c, "Compares file names based on the current locale",
                        &nativeAnsiCompareFileName),
        native<S, S>("AnsiLowerCaseFileName", c, "Converts a file name to lower case", &nativeAnsiLowerCaseFileName),
        native<S, S>("AnsiUpperCaseFileName", c, "Converts a file name to upper case", &nativeAnsiUpperCaseFileName),
        native<S, S, S>("ChangeFileExt", c, "Changes the extension of a file name", &nativeChangeFileExt),
        native<ntNone, S>("ChDir", c, "Changes the current directory", &nativeChDir),
        native<B, S>("CreateDir", c, "Creates a new directory", &nativeCreateDir),
        native<B, S>("DeleteFile", c, "Deletes a file from disk", &nativeDeleteFile),
        native<B, S>("DirectoryExists", c, "Determines whether a specified directory exists", &nativeDirectoryExists),
        native<I, S>("FileAge", c, "Returns the date-and-time stamp of a specified file", &nativeFileAge),
        native<B, S>("FileExists", c, "Tests if a specified file exists", &nativeFileExists),
        native<I, S>("FileGetAttr", c, "Returns the file attributes of FileName", &nativeFileGetAttr),
        native<I, S, I>("FileSetAttr", c, "Sets the file attributes of a specified file", &nativeFileSetAttr),
        tableNative<I, S, I>("FileOpen", c, "Opens a specified file using a specified access mode", &nativeFileOpen),
        native<S, S, S>("FileSearch", c, "Searches a specified DOS path for a file", &nativeFileSearch),
        native<B, S>("ForceDirectories", c,
                     "Creates all the directories along a directory path if they do not already exist",
                     &nativeForceDirectories),
        native<S>("GetCurrentDir", c, "Returns the name of the current directory", &nativeGetCurrentDir),
        native<S, ntByte>("GetDir", c, "Returns the current directory for a specified drive", &nativeGetDir),
        native<B, S>("RemoveDir", c, "Deletes an existing empty directory", &nativeRemoveDir),
        native<B, S, S>("RenameFile", c, "Changes a file name", &nativeRenameFile),
        native<B, S>("SetCurrentDir", c, "Sets the current directory", &nativeSetCurrentDir),
        native<S, S>("ExcludeTrailingPathDelimiter", c,
                     "Returns a path name after removing any backslash character at the end",
                     &nativeExcludeTrailingPathDelimiter),
        native<S, S>("IncludeTrailingPathDelimiter", c,
                     "Returns a path name after adding a backslash character to the end if it is not already there",
                     &nativeIncludeTrailingPathDelimiter),
        native<S, S>("ExpandFileName", c, "Returns the full path name for a relative file name", &nativeExpandFileName),
        native<S, S>("ExtractFileDir", c, "Extracts the drive and directory parts from FileName",
                     &nativeExtractFileDir),
        native<S, S>("ExtractFileDrive", c, "Returns the drive portion of a file name", &nativeExtractFileDrive),
        native<S, S>("ExtractFileExt", c, "Returns the extension portions of a file name", &nativeExtractFileExt),
        native<S, S>("ExtractFileName", c, "Extracts the name and extension parts of a file name",
                     &nativeExtractFileName),
        native<S, S>("ExtractFilePath", c, "Returns the drive and directory portions of a file name",
                     &nativeExtractFilePath),
        native<S, S, S>("ExtractRelativePath", c, "Returns a relative path name, relative to a specific base directory",
                        &nativeExtractRelativePath),
        native<S, S>("ExtractShortPathName", c, "Converts a file name to the short 8.3 form",
                     &nativeExtractShortPathName),
        native<B, S, I>("IsPathDelimiter", c,
                        "Indicates whether the byte at position Index of a string is the backslash character",
                        &nativeIsPathDelimiter),
        native<ntVariantRef2, ntByte>("DiskFree", c, "Returns the number of free bytes on a specified drive",
                                      &nativeDiskFree),
        native<ntVariantRef2, ntByte>("DiskSize", c, "Returns the size, in bytes, of a specified drive",
                                      &nativeDiskSize),
        native<ntNone, I>("FileClose", c, "Closes a specified file", &nativeFileClose),
        native<I, I>("FileGetDate", c, "Returns a DOS date-time stamp for a specified file", &nativeFileGetDate),
        native<I, I, P, I>("FileRead", c, "Reads a specified number of bytes from a file", &nativeFileRead),
        native<I, I, I, I>("FileSeek", c, "Positions the current file pointer in a previously opened file",
                           &nativeFileSeek),
        native<I, I, I>("FileSetDate", c, "Sets the DOS time stamp for a specified file", &nativeFileSetDate),
        native<I, I, P, I>("FileWrite", c, "Writes the contents of a buffer to the current position in a file",
                           &nativeFileWrite),
    };
}

} // namespace expr::rows
