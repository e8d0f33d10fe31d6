#include "fuzz/FuzzSupport.h"
#include "platform/Gbk.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzz {

namespace {

// Never destroyed: Qt's own globals may be gone by the time the exit handlers would destroy it.
QCoreApplication* s_application = nullptr;
std::unique_ptr<QTemporaryDir> s_scratch;
// Where libFuzzer started: it keeps a failing input under a path that may be relative to it.
QString s_startFolder;
QStringList s_skipped;

} // namespace

void setUp()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    s_application = new QCoreApplication(argc, argv);
    s_startFolder = QDir::currentPath();
    s_scratch = std::make_unique<QTemporaryDir>();
    if (!s_scratch->isValid()) {
        std::fprintf(stderr, "fuzz: no scratch folder\n");
        std::abort();
    }
    s_skipped = qEnvironmentVariable("TAVRIN_FUZZ_SKIP").split(u',', Qt::SkipEmptyParts);
    for (const QString& property : std::as_const(s_skipped))
        std::fprintf(stderr, "fuzz: property %s is not checked\n", qPrintable(property));
}

InEmptyFolder::InEmptyFolder() : m_previous(QDir::currentPath())
{
    const QString path = scratchPath(QStringLiteral("work"));
    if (!QDir().mkpath(path) || !QDir::setCurrent(path)) {
        std::fprintf(stderr, "fuzz: no working folder\n");
        std::abort();
    }
}

InEmptyFolder::~InEmptyFolder()
{
    QDir::setCurrent(m_previous);
}

bool InEmptyFolder::stillEmpty() const
{
    return QDir::current().isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

QString scratchPath(const QString& name)
{
    return s_scratch->filePath(name);
}

QString writeScratch(const QString& name, const QByteArray& bytes)
{
    const QString path = scratchPath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

bool checking(const char* property)
{
    return !s_skipped.contains(QLatin1String(property));
}

void fail(const char* property, const QString& detail)
{
    std::fprintf(stderr, "\nfuzz: property %s does not hold: %s\n", property, detail.toUtf8().constData());
    // A check inside a working folder of the target's own (InEmptyFolder, a script's folder) keeps the input
    // where libFuzzer was asked to.
    QDir::setCurrent(s_startFolder);
    std::abort();
}

bool writableText(const QString& value)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    if (!value.isEmpty() && (blank(value.front()) || blank(value.back())))
        return false;
    if (value.contains(u'\r') || value.contains(u'\n'))
        return false;
    // Every character a read can give is written whole (GBK, else UTF-8): only a lone half of a pair, which no read
    // gives, has no bytes of its own.
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i].isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate())
            ++i;
        else if (value[i].isSurrogate())
            return false;
    }
    return true;
}

QByteArray heldBytes(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const std::unique_ptr<Gbk::Utf16Device> utf16 = Gbk::Utf16Device::forMarked(buffer);
    return utf16 ? utf16->readAll() : bytes;
}

QList<QByteArray> parts(const QByteArray& input, int count)
{
    static const QByteArray separator("\n====\n");
    QList<QByteArray> out;
    qsizetype start = 0;
    while (out.size() + 1 < count) {
        const qsizetype at = input.indexOf(separator, start);
        if (at < 0)
            break;
        out.append(input.mid(start, at - start));
        start = at + separator.size();
    }
    out.append(input.mid(start));
    while (out.size() < count)
        out.append(QByteArray());
    return out;
}

int32_t Program::number()
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(byte()) << (8 * i);
    return int32_t(v);
}

QByteArray Program::bytes(int count)
{
    const QByteArray out = m_code.mid(m_at, count);
    m_at += out.size();
    return out;
}

} // namespace fuzz
