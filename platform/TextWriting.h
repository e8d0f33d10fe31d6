#pragma once

#include "platform/Gbk.h"
#include "platform/TextBounds.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Writing the program's text files so that their readers take them whole again. Each reader stops at the first line
// past the bounds of a text file (TextBounds); a write whose bytes would pass them is refused with nothing written,
// as the read would lose what stands from there on.
//
// Every save of a text file the program or the user reads back goes through saveUserText (IniFile::save,
// writeTextLines and the commands that write a text of their own): one place decides the encoding, checks the bytes
// against the bounds, leaves a file that already holds the text alone and writes through AtomicFile.

// The message of a write refused so: the line and the bound, the file last; then, on a line of its own, shorten:
// what the user can shorten.
QString textWriteRefusal(const QString& file, const TextDamage& damage, const QString& shorten = {},
                         const TextBounds& bounds = {});
// The message of a write to a file read only up to its damage that could not be set aside: the lines read, written in
// its place, would lose every line after the damage, so nothing is written while the file stands so.
QString damagedFileWriteRefusal(const QString& file, const TextDamage& damage);

// The bytes a text file is saved as. GBK, as the program has always written, when GBK holds the whole text and the
// program's reader (Gbk::decodeText) gives those bytes back as the same text; else UTF-8 behind a byte order mark,
// which every reader here takes: a character GBK lacks would be written as "?", and GBK bytes that happen to be valid
// UTF-8 (a value beginning 锃, GBK EF AD) would be read back as other characters.
struct SavedText
{
    QByteArray bytes;
    Gbk::Encoding encoding = Gbk::Encoding::Gbk;
    // Written in UTF-8 for the characters GBK lacks (each once, in the order they first stand), or, when empty, for a
    // reading back that gave another text.
    QString lacking;
};
// text with every line end written as CRLF.
SavedText savedTextBytes(const QString& text);
// The same where lines keep the bytes they were read with (IniFile keeps a line of a GBK file as read, broken
// characters and all): gbk is what a save in GBK writes, text (CRLF) what its reading must give back.
SavedText savedTextBytes(const QString& text, QByteArray gbk);
// The text with every line end (CRLF, LF or a lone CR) as CRLF.
QString withCrlf(const QString& text);

struct TextSave
{
    // The file holds the text: it was written, or held it already.
    bool ok = false;
    // False when the file already held these bytes, or bytes its reader gives back as the same lines: a file is not
    // rewritten when nothing in it changed.
    bool written = false;
    // When nothing was written although the write could have been tried: textWriteRefusal. Empty when the file could
    // not be written (Tavrin::writeProblemText tells why).
    QString refusal;
    // What the user is told of a file that had been GBK or UTF-16, or is new, and is now written in UTF-8; only the
    // first time for that file in this run. Empty otherwise.
    QString notice;
};

// Saves a text file of the user's: the text (its line ends written as CRLF) as savedTextBytes encodes it. read: how
// the file's reader found its bytes (Gbk::TextEncoding); nothing for a file the program did not read before it
// writes it (a new one, or one a command replaces whole). shorten: what the user can shorten when the bytes would
// pass the bounds of their reader.
TextSave saveUserText(const QString& path, const QString& text, const std::optional<Gbk::TextEncoding>& read,
                      const QString& shorten = {});
// The same with the bytes made already (text with CRLF line ends).
TextSave saveUserText(const QString& path, const SavedText& saved, const QString& text,
                      const std::optional<Gbk::TextEncoding>& read, const QString& shorten = {});

// Writes every line followed by CRLF through saveUserText, as a file the program did not read. False when the file
// does not hold the lines: refusal, when given, then holds textWriteRefusal with shorten when the bytes would pass the
// bounds, and is empty when the file could not be written.
bool writeTextLines(const QString& path, const QStringList& lines, QString* refusal = nullptr,
                    const QString& shorten = {});

// The same for a file other programs read (the grids' exports): encoded, left alone when unchanged and told as
// saveUserText does, without the bounds of the program's readers. False when the file does not hold the lines.
bool writeExportLines(const QString& path, const QStringList& lines);

// The notices of saveUserText: %1 the characters GBK lacks (TypedText::codePoints, the first few), %2 the file.
inline const QString SavedAsUtf8Text =
    QStringLiteral("文件中有GBK编码无法保存的字符：%1\n为保留这些字符，该文件已改用UTF-8编码保存：%2");
// %1 the file.
inline const QString SavedAsUtf8ReadBackText =
    QStringLiteral("文件中的文字按GBK编码保存后，读回时会成为别的文字，该文件已改用UTF-8编码保存：%1");

// While one lives, saveUserText tells its notices through tell (the window that owns it shows them, caption 提示);
// the one made last counts. Without any a notice is only given back, and the next save of that file gives it again.
// A file is told once a run.
class TextSaveNotices
{
public:
    explicit TextSaveNotices(std::function<void(const QString&)> tell);
    ~TextSaveNotices();
    TextSaveNotices(const TextSaveNotices&) = delete;
    TextSaveNotices& operator=(const TextSaveNotices&) = delete;

private:
    std::function<void(const QString&)> m_tell;
    friend struct TextSaveNoticeList;
};
