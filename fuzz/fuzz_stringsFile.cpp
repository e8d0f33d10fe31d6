// A text file a script loads into a string list (LoadFromFile): GBK bytes, any line ends, any content, or UTF-16
// by its mark, whose text the list takes in GBK. The list's other text forms (Text, CommaText, Values, the sorted
// search) then work over what was read.
#include "expr/classes/ListClasses.h"
#include "expr/value/EngineErrors.h"
#include "fuzz/FuzzSupport.h"
#include "platform/Gbk.h"

#include <QFile>

#include <string>
#include <vector>

FUZZ_SET_UP()

namespace {

std::vector<std::string> linesOf(const expr::StringsObject& list)
{
    std::vector<std::string> lines;
    for (int32_t i = 0; i < list.count(); ++i)
        lines.push_back(list.get(i));
    return lines;
}

QString shown(const std::string& text)
{
    return QString::fromLatin1(QByteArray::fromStdString(text).toHex());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QString path = fuzz::writeScratch(QStringLiteral("lines.txt"), bytes);
    expr::StringListObject list(expr::StringListClass());
    // A UTF-16 file (by its mark) gives its text in GBK, and broken UTF-16 is refused; any other bytes stand.
    const Gbk::TextEncoding encoding = Gbk::detectEncoding(bytes);
    try {
        list.loadFromFile(path.toStdString());
    } catch (const expr::Exception& e) {
        if (!Gbk::isUtf16(encoding.encoding) || encoding.readable)
            fuzz::fail("load", e.text());
        return 0;
    }
    FUZZ_CHECK("load", !Gbk::isUtf16(encoding.encoding) || encoding.readable, QStringLiteral("broken UTF-16 loaded"));
    const std::vector<std::string> lines = linesOf(list);
    if (Gbk::isUtf16(encoding.encoding)) {
        expr::StringListObject text(expr::StringListClass());
        const QByteArray gbk = Gbk::encode(Gbk::decodeText(bytes));
        text.setText(std::string(gbk.constData(), size_t(gbk.size())));
        FUZZ_CHECK("utf16-text", linesOf(text) == lines, shown(list.text()));
    }

    // No line keeps a line break; the text reads back as the same lines, and so does a saved file.
    for (const std::string& line : lines)
        FUZZ_CHECK("no-line-break", line.find_first_of("\r\n") == std::string::npos, shown(line));
    {
        expr::StringListObject again(expr::StringListClass());
        again.setText(list.text());
        FUZZ_CHECK("text-round-trip", linesOf(again) == lines, shown(list.text()));
        const QString copy = fuzz::scratchPath(QStringLiteral("saved.txt"));
        list.saveToFile(copy.toStdString());
        // (Saved bytes that begin with a UTF-16 mark load as UTF-16.)
        if (!Gbk::utf16Mark(QByteArray::fromStdString(list.text()))) {
            expr::StringListObject reloaded(expr::StringListClass());
            reloaded.loadFromFile(copy.toStdString());
            FUZZ_CHECK("file-round-trip", linesOf(reloaded) == lines, shown(list.text()));
        }
        QFile::remove(copy);
    }

    // CommaText quotes what needs it: every list of non-empty lines reads back whole.
    bool anyEmpty = false;
    for (const std::string& line : lines)
        anyEmpty = anyEmpty || line.empty();
    if (!anyEmpty) {
        expr::StringListObject again(expr::StringListClass());
        again.setCommaText(list.commaText());
        FUZZ_CHECK("comma-text-round-trip", linesOf(again) == lines, shown(list.commaText()));
    }

    // Values[name] is the text after the "=" of the first line whose name matches, whatever the name's bytes.
    for (int32_t i = 0; i < list.count() && i < 32; ++i) {
        const std::string name = list.name(i);
        if (name.empty())
            continue;
        const int32_t first = list.indexOfName(name);
        FUZZ_CHECK("name-found", first >= 0 && first <= i, shown(name));
        if (first < 0)
            continue;
        const std::string& line = list.get(first);
        const std::string expected = line.substr(line.find('=') + 1);
        try {
            FUZZ_CHECK("value-of-name", list.value(name) == expected, shown(line) + " / " + shown(name));
        } catch (const std::exception&) {
            fuzz::fail("value-of-name", shown(line) + " / " + shown(name));
        }
    }

    // Sorted, every line is found again by the binary search.
    list.sort();
    for (int32_t i = 0; i < list.count() && i < 64; ++i) {
        int32_t index = -1;
        const std::string line = list.get(i);
        FUZZ_CHECK("sorted-find", list.find(line, index) && index >= 0 && index < list.count(), shown(line));
    }
    QFile::remove(path);
    return 0;
}
