#pragma once

#include "platform/Gbk.h"
#include "platform/TextBounds.h"

#include <QString>

#include <optional>

class QFile;
class QFileDevice;

// A file the user chooses is refused before anything changes when it cannot be read, in the same words by every
// reader: that it could not be read, why, that nothing was changed, and the file last (a long path wraps onto
// lines of its own).
namespace FileReading {

// Why, as the refusal says it.
inline const QString Missing = QStringLiteral("文件不存在");
inline const QString DanglingLink = QStringLiteral("链接指向的文件不存在");
inline const QString Folder = QStringLiteral("所选的是文件夹，不是文件");
// A pipe, a device or a socket: what opening one would do is wait for a writer, read without end or fail.
inline const QString NotRegular = QStringLiteral("所选的是设备或管道，不是普通文件");
inline const QString NoPermission = QStringLiteral("没有读取权限");
// Bytes that are neither UTF-8 nor GBK (Gbk::TextEncoding::readable): read, they would stand as broken characters.
inline const QString NotText = QStringLiteral("既不是UTF-8也不是GBK编码的文本");
// A text with a UTF-16 byte order mark whose units are broken (a lone surrogate, a byte left over at the end).
inline const QString NotUtf16 = QStringLiteral("不是有效的UTF-16编码的文本");
// Why such bytes are refused, the line where they break first named (Gbk::brokenLine): "第3行既不是UTF-8也不是GBK编码
// 的文本", or NotUtf16 for a UTF-16 text.
QString notTextWhy(Gbk::Encoding encoding, qint64 line);
// The refusal of a file that holds such bytes: refusalText with notTextWhy.
QString notTextRefusal(const QString& path, Gbk::Encoding encoding, qint64 line);
// When the file looks readable and the system gave no words of its own (it changed between the read and the look).
inline const QString ReadError = QStringLiteral("读取时出错");

// Why the file at path cannot be read, as the file stands now: one of the reasons above, else systemText (the
// system's words for the failed open or read), else the system's words for what the look found.
QString whyUnreadable(const QString& path, const QString& systemText = QString());
// "文件无法读取（why），未作任何改动：" and the path.
QString refusalText(const QString& path, const QString& why);
// The refusal for a file whose open or read failed, with why as the file now shows it.
QString refusal(const QFileDevice& file);
QString refusal(const QString& path);
// What stands at the path of one of the program's own files that is no regular file.
inline const QString NotRegularFile = QStringLiteral("不是普通文件（是文件夹、设备或管道）");
// Whether something stands at the path (a link followed) that is no regular file: a folder, a pipe, a device.
bool standsNotRegular(const QString& path);
// Opens the file (named already) for reading when it is a regular file, as openForReading does, without words: the
// readers of the program's own files, which take a file that cannot be read for a missing one.
bool openRegular(QFile& file);
// The program's own file that is a folder, a pipe or a device: the start goes on without it, and it is not written.
QString ownFileNotRegularText(const QString& path);
// The refusal of a write over such a file: it would replace the pipe or device, or wait for a reader.
QString notRegularWriteRefusal(const QString& path);
// Opens the file (named already) for reading; false, with its refusal in *refusalText when given, when it cannot.
// Only a regular file is opened (a link is followed): anything else is refused before it is opened, as opening a
// pipe waits for a writer and a device reads without end.
bool openForReading(QFile& file, QString* refusalText = nullptr);
// The bytes of a text file, read within the bounds of a text file (Gbk::readTextBytes): up to its first line past
// them, which *damage names when given; false, with its refusal in *refusalText when given, when it cannot be
// opened or read, or when the bytes read are neither UTF-8 nor GBK nor whole UTF-16 (notTextRefusal).
// Gbk::decodeText gives their text.
bool readAll(const QString& path, QByteArray& bytes, QString* refusalText = nullptr,
             std::optional<TextDamage>* damage = nullptr);
// "文件大于<maxBytes>字节，超出可载入的上限，未作任何改动：" and the path.
QString tooLargeText(const QString& path, qint64 maxBytes);
// readAll for a reader that holds at most maxBytes: a larger file is refused (tooLargeText) by its size before a
// byte of it is read, and one that gives more than maxBytes as it is read (a file that grew since, or one whose size
// the system does not tell) once those bytes are in, so that no file costs more than maxBytes.
bool readAllWithin(const QString& path, qint64 maxBytes, QByteArray& bytes, QString* refusalText = nullptr,
                   std::optional<TextDamage>* damage = nullptr);

} // namespace FileReading
