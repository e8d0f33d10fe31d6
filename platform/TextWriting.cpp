#include "platform/TextWriting.h"

#include "platform/AtomicFile.h"
#include "platform/TypedText.h"

#include <QFileInfo>
#include <QSet>
#include <QStringEncoder>

#include <mutex>
#include <vector>

QString textWriteRefusal(const QString& file, const TextDamage& damage, const QString& shorten,
                         const TextBounds& bounds)
{
    const QString text = textSaveRefusal(damage, QString(), bounds) + QStringLiteral("：") + file;
    return shorten.isEmpty() ? text : text + u'\n' + shorten;
}

QString damagedFileWriteRefusal(const QString& file, const TextDamage& damage)
{
    return textDamageText(damage) +
           QStringLiteral("，只读入了此前的内容，而原文件无法另存，写入将丢失此后的内容，未予写入：") + file;
}

namespace {

bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// Past the line end at i (CRLF, LF or a lone CR).
qsizetype pastLineEnd(QStringView text, qsizetype i)
{
    if (text.at(i) == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
        return i + 2;
    return i + 1;
}

// The text without its final line end, which makes no line of its own (Gbk::splitLines).
QStringView withoutFinalLineEnd(QStringView text)
{
    if (text.endsWith(u'\n'))
        text.chop(text.endsWith(QLatin1String("\r\n")) ? 2 : 1);
    else if (text.endsWith(u'\r'))
        text.chop(1);
    return text;
}

// Whether the texts hold the same lines, whatever their line ends: what every reader here takes of them.
bool sameLines(QStringView a, QStringView b)
{
    a = withoutFinalLineEnd(a);
    b = withoutFinalLineEnd(b);
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const bool endA = isLineEnd(a.at(i));
        if (endA != isLineEnd(b.at(j)))
            return false;
        if (endA) {
            i = pastLineEnd(a, i);
            j = pastLineEnd(b, j);
            continue;
        }
        if (a.at(i) != b.at(j))
            return false;
        ++i;
        ++j;
    }
    return i == a.size() && j == b.size();
}

// A notice names a few characters: a Korean text lacks hundreds.
constexpr int ShownLacking = 5;

QString lackingShown(const QString& lacking)
{
    qsizetype end = 0;
    for (int n = 0; n < ShownLacking && end < lacking.size(); ++n)
        end += lacking.at(end).isHighSurrogate() && end + 1 < lacking.size() ? 2 : 1;
    QString shown = TypedText::codePoints(QStringView(lacking).first(end));
    if (end < lacking.size())
        shown += QStringLiteral("等");
    return shown;
}

QString noticeText(const QString& path, const SavedText& saved)
{
    return saved.lacking.isEmpty() ? SavedAsUtf8ReadBackText.arg(path)
                                   : SavedAsUtf8Text.arg(lackingShown(saved.lacking), path);
}

} // namespace

struct TextSaveNoticeList
{
    std::mutex mutex;
    std::vector<TextSaveNotices*> notices; // the last one counts
    QSet<QString> told;                    // absolute paths

    static TextSaveNoticeList& instance()
    {
        static TextSaveNoticeList list;
        return list;
    }

    // The notice's sink, or nothing; the file counts as told once a sink has it.
    std::function<void(const QString&)> take(const QString& path)
    {
        const std::lock_guard lock(mutex);
        const QString key = QFileInfo(path).absoluteFilePath();
        if (notices.empty() || told.contains(key))
            return {};
        told.insert(key);
        return notices.back()->m_tell;
    }

    bool wasTold(const QString& path)
    {
        const std::lock_guard lock(mutex);
        return told.contains(QFileInfo(path).absoluteFilePath());
    }
};

TextSaveNotices::TextSaveNotices(std::function<void(const QString&)> tell) : m_tell(std::move(tell))
{
    TextSaveNoticeList& list = TextSaveNoticeList::instance();
    const std::lock_guard lock(list.mutex);
    list.notices.push_back(this);
}

TextSaveNotices::~TextSaveNotices()
{
    TextSaveNoticeList& list = TextSaveNoticeList::instance();
    const std::lock_guard lock(list.mutex);
    std::erase(list.notices, this);
}

QString withCrlf(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size();) {
        if (isLineEnd(text.at(i))) {
            out += QLatin1String("\r\n");
            i = pastLineEnd(text, i);
        } else {
            // Up to the next line end at once: most texts are long runs between short ends.
            qsizetype end = i + 1;
            while (end < text.size() && !isLineEnd(text.at(end)))
                ++end;
            out += QStringView(text).sliced(i, end - i);
            i = end;
        }
    }
    return out;
}

SavedText savedTextBytes(const QString& text)
{
    return savedTextBytes(text, Gbk::encode(text));
}

SavedText savedTextBytes(const QString& text, QByteArray gbk)
{
    // The reader decides the encoding on the whole bytes: GBK that passes for UTF-8, or begins with the bytes of a
    // byte order mark, reads as another text; so does a character GBK lacks, written as "?".
    if (Gbk::decodeText(gbk) == text)
        return SavedText{std::move(gbk), Gbk::Encoding::Gbk, QString()};
    QStringEncoder toUtf8(QStringConverter::Utf8, QStringConverter::Flag::WriteBom);
    SavedText saved{toUtf8(text), Gbk::Encoding::Utf8, Gbk::unencodable(text)};
    return saved;
}

TextSave saveUserText(const QString& path, const QString& text, const std::optional<Gbk::TextEncoding>& read,
                      const QString& shorten)
{
    const QString crlf = withCrlf(text);
    return saveUserText(path, savedTextBytes(crlf), crlf, read, shorten);
}

namespace {

TextSave saveText(const QString& path, const SavedText& saved, const QString& text,
                  const std::optional<Gbk::TextEncoding>& read, bool withinBounds, const QString& shorten)
{
    TextSave save;
    if (const std::optional<TextDamage> past = withinBounds ? findTextDamage(saved.bytes) : std::nullopt) {
        save.refusal = textWriteRefusal(path, *past, shorten);
        return save;
    }
    // What the file holds now, whoever wrote it: its bytes, else its lines as its reader gives them.
    QByteArray held;
    std::optional<TextDamage> heldDamage;
    if (Gbk::readTextBytes(path, held, &heldDamage) && !heldDamage &&
        (held == saved.bytes || sameLines(Gbk::decodeText(held), text))) {
        save.ok = true;
        return save;
    }
    if (!writeFileAtomically(path, saved.bytes))
        return save;
    save.ok = true;
    save.written = true;
    // A file an editor saved in UTF-16 changes its encoding as a GBK one does: only one read as UTF-8 stays so.
    const bool wasUtf8 = read && read->encoding == Gbk::Encoding::Utf8;
    if (saved.encoding == Gbk::Encoding::Utf8 && !wasUtf8) {
        TextSaveNoticeList& list = TextSaveNoticeList::instance();
        if (const auto tell = list.take(path)) {
            save.notice = noticeText(path, saved);
            tell(save.notice);
        } else if (!list.wasTold(path)) {
            save.notice = noticeText(path, saved);
        }
    }
    return save;
}

QString joinedLines(const QStringList& lines)
{
    QString text;
    if (!lines.isEmpty())
        text = lines.join(u'\n') + u'\n';
    return withCrlf(text);
}

} // namespace

TextSave saveUserText(const QString& path, const SavedText& saved, const QString& text,
                      const std::optional<Gbk::TextEncoding>& read, const QString& shorten)
{
    return saveText(path, saved, text, read, true, shorten);
}

bool writeExportLines(const QString& path, const QStringList& lines)
{
    const QString text = joinedLines(lines);
    return saveText(path, savedTextBytes(text), text, std::nullopt, false, QString()).ok;
}

bool writeTextLines(const QString& path, const QStringList& lines, QString* refusal, const QString& shorten)
{
    if (refusal)
        refusal->clear();
    const QString text = joinedLines(lines);
    const TextSave save = saveUserText(path, savedTextBytes(text), text, std::nullopt, shorten);
    if (refusal)
        *refusal = save.refusal;
    return save.ok;
}
