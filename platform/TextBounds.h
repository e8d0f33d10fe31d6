#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// How much of a text file the program reads. A crash can leave a file with a tail of zeros, and a damaged or crafted
// file may hold one endless line or endless short ones: every reader of the program's text files stops at the first
// line that passes one of these bounds, counting its bytes as they come, so that no file costs more than a few
// hundred MB and a few seconds, however large it is.
struct TextBounds
{
    // The longest line, its line end not counted: a key and "=" before a value as long as a whole read takes
    // (ProfileLookup::MaxWholeValueBytes, 8,000,000 bytes), with room to spare.
    static constexpr qint64 MaxLineBytes = qint64(8) << 20;
    // The most bytes of a file, line ends counted: some nine times the longest list a user builds (all 1,000,000
    // patterns of six remainders by 10, some 7 MB), a few hundred times the settings and scheme files users keep.
    static constexpr qint64 MaxFileBytes = qint64(64) << 20;
    // The most lines of a file: nearly twice those of a matrix scheme file of 10 MB (1.1 million), whose short
    // lines the settings reader holds each on its own.
    static constexpr qint64 MaxFileLines = 2'000'000;

    qint64 lineBytes = MaxLineBytes;
    qint64 fileBytes = MaxFileBytes;
    qint64 fileLines = MaxFileLines;
};

// Where a read stopped: the first line that passes a bound. The lines before it are read whole.
struct TextDamage
{
    enum class Kind {
        LongLine,  // the line is longer than TextBounds::lineBytes
        LargeFile, // the line passes TextBounds::fileBytes of the file (its line end counts with it)
        ManyLines, // the line is past TextBounds::fileLines
        NotText,   // the line of a UTF-16 text holds a broken unit (Gbk::LineReader): no encoding reads it
    };
    Kind kind = Kind::LongLine;
    qint64 line = 0;   // 1-based
    qint64 offset = 0; // where the line begins: the bytes before it are whole lines

    bool operator==(const TextDamage&) const = default;
};

// The first line of the bytes that passes a bound, the lines split as Gbk::splitLines splits them (CR, LF or CR LF);
// what a reader taking them as they come finds. The bytes may be only the file's first TextBounds::fileBytes + 1:
// past them a file is damaged anyway, and the damage lies within them.
std::optional<TextDamage> findTextDamage(QByteArrayView bytes, const TextBounds& bounds = {});

// The byte of the damaged line that passes its bound: a reader taking bytes one by one reads no further.
qint64 textDamageByte(const TextDamage& damage, const TextBounds& bounds = {});

// The same, and the bytes cut to the whole lines before the damage.
std::optional<TextDamage> cutAtTextDamage(QByteArray& bytes, const TextBounds& bounds = {});

// What passed which bound, for a message: "第12行长于8388608字节".
QString textDamageText(const TextDamage& damage, const TextBounds& bounds = {});
// The message of a reader that refuses such a file and changes nothing: the line and the file, the file last.
QString textDamageRefusal(const QString& file, const TextDamage& damage);
// The message of a reader that takes the lines before the damage: the line and the file, the file last.
QString textDamageReadUpTo(const QString& file, const TextDamage& damage);
// The message of a save whose bytes would be damaged to their reader: nothing is written. where, when given, names
// what the damaged line holds in the user's words.
QString textSaveRefusal(const TextDamage& damage, const QString& where = {}, const TextBounds& bounds = {});

// Sets a damaged file aside under a name no file holds yet (<path>.damaged, then <path>.damaged.1 … .999) and puts
// its first goodBytes, the whole lines read before the damage, back at the path: the program goes on with what it
// read, and no later save writes over a byte of the user's. The name it now has; nothing when it could not be moved,
// and then the file stays as it was.
std::optional<QString> setDamagedFileAside(const QString& path, qint64 goodBytes);
// The message of a start over such a file: the line, that what stood before it was read, and where the file is.
QString damagedFileSetAsideText(const QString& file, const TextDamage& damage, const std::optional<QString>& aside);
