#pragma once

#include "expr/value/NativeObject.h"

#include <QFile>
#include <memory>
#include <span>
#include <vector>

// Byte streams scripts drive: over a file handle of the file functions, over a named file, over memory.
// Positions and sizes are 64-bit here; the bindings carry them as 32-bit values.
namespace expr {

const NativeClass& StreamClass();
const NativeClass& HandleStreamClass();
const NativeClass& FileStreamClass();
const NativeClass& MemoryStreamClass();

class StreamObject : public NativeObject
{
public:
    using NativeObject::NativeObject;
    virtual int64_t read(std::span<uint8_t> buffer) = 0;
    virtual int64_t write(std::span<const uint8_t> buffer) = 0;
    // origin 0 start, 1 current position, 2 end; the new position.
    virtual int64_t seek(int64_t offset, int origin) = 0;
    virtual int64_t size();
    virtual void setSize(int64_t size) = 0;

    int64_t position() { return seek(0, 1); }
    void setPosition(int64_t position) { seek(position, 0); }
    // Why the last write or size change took less than asked, as the system said (an errno); 0 when it said nothing.
    virtual int writeError() const { return 0; }
    // The whole count or "Stream read error" / "Stream write error" (with the system's cause of a write's failure).
    void readBuffer(std::span<uint8_t> buffer);
    void writeBuffer(std::span<const uint8_t> buffer);
    // count bytes of the source from its position (0: the whole source from its start); the count copied.
    int64_t copyFrom(StreamObject& source, int64_t count);
};

// A stream over a file handle of the file functions; the handle stays the script's to close.
class HandleStreamObject : public StreamObject
{
public:
    using StreamObject::StreamObject;
    int descriptor = -1;
    int32_t scriptHandle = 0;
    int64_t read(std::span<uint8_t> buffer) override;
    int64_t write(std::span<const uint8_t> buffer) override;
    int64_t seek(int64_t offset, int origin) override;
    void setSize(int64_t size) override;
    int writeError() const override { return m_writeError; }

protected:
    int m_writeError = 0;
};

class FileStreamObject : public HandleStreamObject
{
public:
    using HandleStreamObject::HandleStreamObject;
    // mode: 0xFFFF creates, else the low bits open for reading (0), writing (1) or both (2).
    void open(const std::string& path, uint16_t mode);
    int64_t read(std::span<uint8_t> buffer) override;
    int64_t write(std::span<const uint8_t> buffer) override;
    int64_t seek(int64_t offset, int origin) override;
    int64_t size() override;
    void setSize(int64_t size) override;

private:
    QFile m_file;
};

class MemoryStreamObject : public StreamObject
{
public:
    using StreamObject::StreamObject;
    ~MemoryStreamObject() override;
    int64_t read(std::span<uint8_t> buffer) override;
    int64_t write(std::span<const uint8_t> buffer) override;
    int64_t seek(int64_t offset, int origin) override;
    int64_t size() override { return int64_t(m_bytes.size()); }
    void setSize(int64_t size) override;
    void clear();
    void loadFromStream(StreamObject& source);
    void saveToStream(StreamObject& target);
    void loadFromFile(const std::string& path);
    void saveToFile(const std::string& path);
    // A handle viewing the bytes; stale once they are resized or gone (0 for no bytes).
    uint32_t memory();

private:
    void closeWindow();
    std::vector<uint8_t> m_bytes;
    int64_t m_position = 0;
    uint32_t m_window = 0;
};

} // namespace expr
