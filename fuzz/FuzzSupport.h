#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// What every fuzz target shares: the application object, a scratch folder of the process, and property
// checks. A broken property prints what broke and aborts, so that libFuzzer keeps the input as a crash.
namespace fuzz {

// Called from LLVMFuzzerInitialize: makes the application object (the SQL driver and the codecs need it) and
// the scratch folder.
void setUp();

// While it lives, the working folder is an empty folder of its own (libFuzzer's own paths may be relative, so
// the folder is left again at once); stillEmpty() tells whether anything was written there.
class InEmptyFolder
{
public:
    InEmptyFolder();
    ~InEmptyFolder();
    InEmptyFolder(const InEmptyFolder&) = delete;
    InEmptyFolder& operator=(const InEmptyFolder&) = delete;
    bool stillEmpty() const;

private:
    QString m_previous;
};

// A path in the scratch folder.
QString scratchPath(const QString& name);
// Writes the bytes to the scratch file of that name and returns its path; aborts when it cannot.
QString writeScratch(const QString& name, const QByteArray& bytes);
QByteArray bytesOf(const uint8_t* data, size_t size);

// A property is checked unless its name is listed in TAVRIN_FUZZ_SKIP (names separated by commas), so that a
// property that is known to fail can be set aside while the others are looked at.
bool checking(const char* property);
[[noreturn]] void fail(const char* property, const QString& detail);

// A value a settings file gives back exactly as written (saveUserText keeps every character): no blanks around it
// (a reader trims them), no line break and no lone half of a pair.
bool writableText(const QString& value);

// The bytes a reader of lines or digits takes of a file: a UTF-16 text's as UTF-8 (Gbk::Utf16Device, a broken unit
// as U+FFFD), every other file's as they stand.
QByteArray heldBytes(const QByteArray& bytes);

// Splits the input into count parts at the byte sequence "\n====\n"; missing parts are empty.
QList<QByteArray> parts(const QByteArray& input, int count);

// The steps of a target's program read from input bytes: a byte, a 32-bit number (little-endian), a run of bytes;
// zeros, and runs cut short, once the bytes are used up.
class Program
{
public:
    explicit Program(const QByteArray& code) : m_code(code) {}
    bool done() const { return m_at >= m_code.size(); }
    uint8_t byte() { return done() ? 0 : uint8_t(m_code[m_at++]); }
    int32_t number();
    QByteArray bytes(int count);

private:
    const QByteArray& m_code;
    qsizetype m_at = 0;
};

} // namespace fuzz

#define FUZZ_CHECK(property, condition, detail)                                                                   \
    do {                                                                                                          \
        if (fuzz::checking(property) && !(condition))                                                             \
            fuzz::fail(property, detail);                                                                         \
    } while (false)

#define FUZZ_SET_UP()                                                                                             \
    extern "C" int LLVMFuzzerInitialize(int*, char***)                                                            \
    {                                                                                                             \
        fuzz::setUp();                                                                                            \
        return 0;                                                                                                 \
    }
