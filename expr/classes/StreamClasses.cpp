/*
 * Implements the native stream objects: file-handle streams over POSIX calls, named-file streams
 * over QFile, and memory streams over a byte vector. The base class builds size, readBuffer,
 * writeBuffer and copyFrom on the subclasses' read, write, seek and setSize. A write records why
 * it fell short in m_writeError, and writeBuffer reads that right after the write, so the two
 * calls must stay in that order. A memory stream can hand out a window onto its bytes, and it
 * closes that window before anything that may move or free them.
 */
#include "expr/classes/StreamClasses.h"

#include "expr/run/EvalObj.h"
#include "expr/value/EngineErrors.h"
#include "expr/value/EngineResources.h"
#include "expr/value/FileBytes.h"
#include "platform/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace expr {

namespace {

// The factory stored in a NativeClass, building the object type that class stands for.
template <class T> NativeObject* make(const NativeClass& klass)
{
    return new T(klass);
}

// When the system gave a cause, the error is a file error carrying it; when it did not, it is a
// plain in/out error.
[[noreturn]] void streamError(const char* text, int error = 0)
{
    if (error != 0)
        throw EFileError(WithSystemCause(text, error));
    throw EInOutError(text);
}

} // namespace

const NativeClass& StreamClass()
{
    // TStream has no factory, so scripts cannot create it directly. Each class is built on first
    // use, with its parent as the link.
    static const NativeClass klass{"TStream", &RootNativeClass(), nullptr, {}};
    return klass;
}

const NativeClass& HandleStreamClass()
{
    static const NativeClass klass{"THandleStream", &StreamClass(), &make<HandleStreamObject>, {}};
    return klass;
}

const NativeClass& FileStreamClass()
{
    static const NativeClass klass{"TFileStream", &HandleStreamClass(), &make<FileStreamObject>, {}};
    return klass;
}

const NativeClass& MemoryStreamClass()
{
    static const NativeClass klass{"TMemoryStream", &StreamClass(), &make<MemoryStreamObject>, {}};
    return klass;
}

int64_t StreamObject::size()
{
    // Saves the position, seeks to the end to learn the size, then goes back. This takes three
    // seeks, so subclasses that know their size override it.
    const int64_t here = seek(0, 1);
    const int64_t end = seek(0, 2);
    seek(here, 0);
    return end;
}

void StreamObject::readBuffer(std::span<uint8_t> buffer)
{
    // Any short read is an error, with no system cause.
    if (read(buffer) != int64_t(buffer.size()))
        streamError(msg::StreamReadError);
}

void StreamObject::writeBuffer(std::span<const uint8_t> buffer)
{
    // writeError() must be read right after the write that set it.
    if (write(buffer) != int64_t(buffer.size()))
        streamError(msg::StreamWriteError, writeError());
}

int64_t StreamObject::copyFrom(StreamObject& source, int64_t count)
{
    if (count == 0) {
        // A count of 0 means the whole source: it is rewound first, so the size is the number of
        // bytes to copy.
        source.setPosition(0);
        count = source.size();
    }
    const int64_t total = count;
    // The chunk is at most 0xF000 bytes. For example, 100000 bytes go as 61440 and then 38560; 10
    // bytes use a 10-byte chunk.
    std::vector<uint8_t> chunk(size_t(std::min<int64_t>(count, 0xF000)));
    while (count > 0) {
        const auto n = size_t(std::min<int64_t>(count, int64_t(chunk.size())));
        source.readBuffer(std::span<uint8_t>(chunk.data(), n));
        writeBuffer(std::span<const uint8_t>(chunk.data(), n));
        count -= int64_t(n);
    }
    return total;
}

int64_t HandleStreamObject::read(std::span<uint8_t> buffer)
{
    // A single read may return fewer bytes than asked; a failure reads as 0, which readBuffer then
    // reports as a short read.
    const ssize_t n = ::read(descriptor, buffer.data(), buffer.size());
    return n < 0 ? 0 : n;
}

int64_t HandleStreamObject::write(std::span<const uint8_t> buffer)
{
    // A write that stops short (at the file-size limit, on a full disk) is tried on until the system says why.
    m_writeError = 0;
    size_t done = 0;
    while (done < buffer.size()) {
        // An interrupted call wrote nothing and is simply tried again.
        const ssize_t n = ::write(descriptor, buffer.data() + done, buffer.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of 0 bytes gives no errno, so writeError stays 0 and the error goes out
            // without a system cause.
            m_writeError = n < 0 ? errno : 0;
            break;
        }
        done += size_t(n);
    }
    return int64_t(done);
}

int64_t HandleStreamObject::seek(int64_t offset, int origin)
{
    // Any origin other than 1 or 2 counts as from the start.
    const int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    // A failing lseek returns -1, which goes back to the caller as the position.
    return ::lseek(descriptor, off_t(offset), whence);
}

void HandleStreamObject::setSize(int64_t size)
{
    // A negative size is rejected before ftruncate, with no system cause.
    if (size < 0)
        streamError(msg::StreamWriteError);
    if (::ftruncate(descriptor, off_t(size)) != 0)
        streamError(msg::StreamWriteError, errno);
}

void FileStreamObject::open(const std::string& path, uint16_t mode)
{
    m_file.setFileName(FileNameOf(path));
    QIODevice::OpenMode how;
    // 0xFFFF creates the file or empties it. Otherwise only the low two bits count: 1 writes an
    // existing file, 2 reads and writes one, and 0 or 3 open it read-only.
    if (mode == 0xFFFF)
        how = QIODevice::ReadWrite | QIODevice::Truncate;
    else if ((mode & 3) == 1)
        how = QIODevice::WriteOnly | QIODevice::ExistingOnly;
    else if ((mode & 3) == 2)
        how = QIODevice::ReadWrite | QIODevice::ExistingOnly;
    else
        how = QIODevice::ReadOnly;
    // Each write goes to the file as it is made: a buffered one would report its bytes written and lose them when
    // the buffer cannot be flushed (a full disk), with no script to tell.
    errno = 0;
    // errno is cleared beforehand so the failure text carries only what this open set.
    if (!m_file.open(how | QIODevice::Unbuffered))
        throw EFileError(FileFailureText(mode == 0xFFFF ? msg::CannotCreateFile : msg::CannotOpenFile, path, errno));
}

int64_t FileStreamObject::read(std::span<uint8_t> buffer)
{
    const qint64 n = m_file.read(reinterpret_cast<char*>(buffer.data()), qint64(buffer.size()));
    return n < 0 ? 0 : n;
}

int64_t FileStreamObject::write(std::span<const uint8_t> buffer)
{
    m_writeError = 0;
    qint64 done = 0;
    while (done < qint64(buffer.size())) {
        // Cleared each pass, so m_writeError reflects only the call that failed.
        errno = 0;
        const char* from = reinterpret_cast<const char*>(buffer.data()) + done;
        const qint64 n = m_file.write(from, qint64(buffer.size()) - done);
        if (n <= 0) {
            m_writeError = errno;
            break;
        }
        done += n;
    }
    return done;
}

int64_t FileStreamObject::seek(int64_t offset, int origin)
{
    const int64_t base = origin == 1 ? m_file.pos() : origin == 2 ? m_file.size() : 0;
    const int64_t target = base + offset;
    // A target before the start, or one QFile refuses, leaves the position where it was and
    // returns it. For example, at position 10, seek(-20, 1) aims at -10 and returns 10.
    if (target < 0 || !m_file.seek(target))
        return m_file.pos();
    return target;
}

int64_t FileStreamObject::size()
{
    // The size comes from QFile directly, without the base class's three seeks.
    return m_file.size();
}

void FileStreamObject::setSize(int64_t size)
{
    if (size < 0)
        streamError(msg::StreamWriteError);
    errno = 0;
    if (!m_file.resize(size))
        streamError(msg::StreamWriteError, errno);
}

MemoryStreamObject::~MemoryStreamObject()
{
    // A window still open onto the bytes must close before the vector goes.
    closeWindow();
}

void MemoryStreamObject::closeWindow()
{
    if (m_window)
        EngineResources::closeWindow(m_window);
    // Reset to 0 so a second call, such as clear followed by the destructor, closes nothing twice.
    m_window = 0;
}

uint32_t MemoryStreamObject::memory()
{
    if (m_bytes.empty())
        return 0;
    // The window is opened lazily and reused until a resize or clear closes it.
    if (!m_window)
        m_window = EngineResources::openWindow(std::span<uint8_t>(m_bytes));
    return m_window;
}

int64_t MemoryStreamObject::read(std::span<uint8_t> buffer)
{
    // A position before the start (a script may seek there) reads nothing rather than bytes before the buffer.
    if (m_position < 0)
        return 0;
    // A position past the end gives 0 available. For example, with 10 bytes, position 8 and a
    // 5-byte buffer, 2 bytes are read and the position becomes 10.
    const int64_t available = std::max<int64_t>(0, int64_t(m_bytes.size()) - m_position);
    const int64_t n = std::min<int64_t>(available, int64_t(buffer.size()));
    if (n > 0)
        std::copy_n(m_bytes.begin() + m_position, n, buffer.begin());
    m_position += n;
    return n;
}

int64_t MemoryStreamObject::write(std::span<const uint8_t> buffer)
{
    if (buffer.empty() || m_position < 0)
        return 0;
    const int64_t end = m_position + int64_t(buffer.size());
    // Writing past the end grows the vector and zero-fills any gap. For example, with 4 bytes at
    // position 6, a 3-byte write gives 9 bytes, with bytes 4 and 5 set to zero.
    if (end > int64_t(m_bytes.size()))
        setSize(end);
    std::copy(buffer.begin(), buffer.end(), m_bytes.begin() + m_position);
    m_position = end;
    return int64_t(buffer.size());
}

int64_t MemoryStreamObject::seek(int64_t offset, int origin)
{
    const int64_t base = origin == 1 ? m_position : origin == 2 ? int64_t(m_bytes.size()) : 0;
    // Not clamped, so the position may lie before the start or past the end; read and write handle
    // both.
    m_position = base + offset;
    return m_position;
}

void MemoryStreamObject::setSize(int64_t size)
{
    if (size < 0)
        throw EMathError(msg::RangeCheck);
    // The size is checked against the block limit before any memory is touched.
    CheckBlockSize(uint64_t(size));
    // The bytes may move: a window onto them must not outlive that.
    closeWindow();
    m_bytes.resize(size_t(size), 0);
    // Shrinking pulls the position back to the new end; growing leaves it alone.
    m_position = std::min(m_position, size);
}

void MemoryStreamObject::clear()
{
    closeWindow();
    m_bytes.clear();
    // Frees the storage itself, not just the contents.
    m_bytes.shrink_to_fit();
    m_position = 0;
}

void MemoryStreamObject::loadFromStream(StreamObject& source)
{
    // The whole source is loaded from its start, whatever its position was. A short read throws,
    // leaving this stream already resized.
    source.setPosition(0);
    const int64_t count = source.size();
    setSize(count);
    if (count > 0)
        source.readBuffer(std::span<uint8_t>(m_bytes));
    m_position = 0;
}

void MemoryStreamObject::saveToStream(StreamObject& target)
{
    // Writes at the target's current position; this stream's own position is left unchanged.
    if (!m_bytes.empty())
        target.writeBuffer(std::span<const uint8_t>(m_bytes));
}

void MemoryStreamObject::loadFromFile(const std::string& path)
{
    QFile file(FileNameOf(path));
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        throw EFileError(FileFailureText(msg::CannotOpenFile, path, errno));
    // The stream is sized to the file first, so the read fills it exactly; an empty file leaves it
    // empty and skips the read.
    setSize(file.size());
    if (!m_bytes.empty() && file.read(reinterpret_cast<char*>(m_bytes.data()), qint64(m_bytes.size())) !=
                                qint64(m_bytes.size()))
        streamError(msg::StreamReadError);
    m_position = 0;
}

void MemoryStreamObject::saveToFile(const std::string& path)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(m_bytes.data()), qsizetype(m_bytes.size()));
    // Saving goes through an atomic write, so a failure leaves any existing file as it was. Its
    // error comes from the atomic file's last failure, not errno.
    if (!writeFileAtomically(FileNameOf(path), bytes))
        throw EFileError(FileFailureText(msg::CannotCreateFile, path, AtomicFile::lastFailure().error));
}

} // namespace expr
