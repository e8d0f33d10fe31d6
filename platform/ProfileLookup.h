#pragma once

#include "platform/Gbk.h"
#include "platform/TextBounds.h"

#include <QByteArrayView>
#include <QHash>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

// A text in the settings-file form read once, line by line, for look-ups only, by the rules of IniFile's
// reads: GBK or UTF-8 as the whole file's bytes tell (Gbk::TextEncoding), any line end, section and key names without regard to ASCII case, the first section of a name
// and the first key of a name in it count, values trimmed of blanks and of a matching pair of quotes and held
// to 2047 bytes. Given the keys wanted, it keeps only those, and a line is read as its pieces come, holding
// only its name and what a read gives back of its value: no file takes more memory than twice its longest name
// and the values kept. Lines are read within the bounds of a text file (TextBounds): a file with a line that passes
// them is refused at that line, and nothing is kept (damage()).
// A reader of a file the program writes itself, whose values have no limit, asks for Values::Whole: every value
// it keeps is then held and given back as the file holds it (still trimmed and unquoted), up to
// MaxWholeValueBytes; a value kept costs its text, the blanks around it nothing. A longer value stops the read at
// once, and nothing is kept (longValue()).
// Values::WholeJoined reads whole values as files that earlier versions wrote and people write by hand hold them,
// with a list on several lines: below a key the reader names as a list, up to the next key or section line, a line
// that holds only a list's items and separators (isListLine) goes on with its value, and so does one that closes the
// quote the value opened (the quote may be followed by blanks of either width); blank lines (looksBlank) are passed
// over; every other line is passed over too, as the settings reads pass over it, and named (passedOver()), so that
// a reader can say which lines it did not read. A line is named so below any key kept, list or not, and up to the
// next key kept or section line: a key the read does not keep (one no reader wants, as "#备注=…", or a repeated one)
// ends the value above it but not the naming of the lines below it, which stay under that value, and its own line is
// one of them: a second "号码=7" is dropped, and said to be.
class ProfileLookup
{
public:
    // Whether a reader looks the key up in the section (names folded, see folded()); with an empty key,
    // whether it looks up any key of the section.
    using Wanted = std::function<bool(const QString& section, const QString& key)>;
    enum class Values {
        Held,        // at most MaxValueBytes of each, as the settings reads give them
        Whole,       // each as the file holds it
        WholeJoined, // each as the file holds it, with the lines that continue it
    };

    // A value by the names of its section and key as the file spells them, a long name cut.
    struct ValueName
    {
        QString section;
        QString key;
    };
    // A value a whole read refuses.
    using LongValue = ValueName;

    // All keys are kept without a list of wanted ones; the list must outlive the lookup. maxWholeBytes is the
    // bound of a whole read, other than MaxWholeValueBytes only where a test needs one it can reach, as are other
    // bounds of the lines. lists names the keys whose values are lists, the only ones a WholeJoined read joins
    // lines to (none without it); it must outlive the lookup too.
    explicit ProfileLookup(QIODevice& device, const Wanted* wanted = nullptr, Values values = Values::Held,
                           qsizetype maxWholeBytes = MaxWholeValueBytes, const Wanted* lists = nullptr,
                           const TextBounds& bounds = {});
    // An unreadable file reads as an empty one.
    explicit ProfileLookup(const QString& path, const Wanted* wanted = nullptr, Values values = Values::Held,
                           const Wanted* lists = nullptr);

    // The first line that passes the bounds of a text file, which ended the read: nothing is kept then, and every
    // read gives its default.
    const std::optional<TextDamage>& damage() const { return m_damage; }

    // The bytes are neither UTF-8 nor GBK (Gbk::TextEncoding::readable): they were read as GBK, as IniFile reads
    // them, broken characters and all; or a UTF-16 text's units are broken, and nothing of it is kept. A reader of a
    // file the user chose refuses it by name (FileReading::notTextRefusal with encoding() and notTextLine()).
    bool notText() const { return m_notText; }
    // The line where such bytes break first (Gbk::brokenLine), 0 for a text.
    qint64 notTextLine() const { return m_notTextLine; }
    // The encoding the file was read in.
    Gbk::Encoding encoding() const { return m_encoding; }
    // Whether any key was kept: false for a file that holds none of the keys wanted.
    bool keptAny() const;

    // The value longer than a whole read takes, which ended the read: nothing is kept then, and every read gives
    // its default.
    const std::optional<LongValue>& longValue() const { return m_longValue; }
    // Of a WholeJoined read: the values kept that went on over later lines and were read whole, no line up to the
    // next key kept or section passed over but blank ones, in the file's order. Each such line is joined without the
    // blanks around it behind one blank. The bound counts the joined value.
    const QList<ValueName>& joinedValues() const { return m_joined; }
    // A line below a list that is neither blank nor one of its items, passed over: its number (from 1) and its
    // text without the blanks around it, a long one cut as shownName() cuts it.
    struct PassedLine
    {
        qint64 line = 0;
        QString text;
    };
    // The lines passed over below a value kept, before the next key kept or section: the first PassedLinesKept
    // of them, and how many there were.
    struct PassedOver
    {
        ValueName value;
        QList<PassedLine> lines;
        qint64 count = 0;
    };
    static constexpr qsizetype PassedLinesKept = 20;
    // Of a WholeJoined read: the values kept below which lines were passed over, in the file's order.
    const QList<PassedOver>& passedOver() const { return m_passedOver; }

    QString readString(const QString& section, const QString& key, const QString& def = QString()) const;
    // The default when the key is missing or its value is not an integer (decimal, or $hex / 0x hex) apart from
    // the blanks of either width around it (ProfileLookup::numberText).
    int readInteger(const QString& section, const QString& key, int def) const;

    // The name with ASCII letters in lower case, as names are compared.
    static QString folded(QStringView name);
    // The text without the blanks and tabs around it, as reads trim names and values.
    static QStringView trimmedBlanks(QStringView text);
    static QByteArrayView trimmedBlanks(QByteArrayView bytes);
    // What a read gives for the text after "=": trimmed of blanks and of a matching pair of quotes, held to
    // 2047 bytes.
    static QString valueText(QStringView raw);
    // The same before it is held: the value as the file holds it, which valueText gives only when it fits.
    static QString wholeValueText(QStringView raw);
    // The longest value the reads give, in GBK bytes.
    static constexpr qsizetype MaxValueBytes = 2047;
    // Whether a read gives the value (as wholeValueText gives it) back whole: at most MaxValueBytes in GBK.
    static bool valueFits(const QString& value);
    // The longest value a whole read gives, in the file's bytes without the blanks around it. The longest list a
    // user builds, every pattern of six remainders by 10, is 7 bytes a pattern with its separator (8 with two):
    // at most 8,000,000 bytes for the million of them. A longer value is refused whole, so that a damaged or
    // crafted file costs no more than such a list to read, and its text never reaches an editor.
    static constexpr qsizetype MaxWholeValueBytes = 8'000'000;
    // The message that refuses such a value: the file, the section and the key, and that nothing was changed.
    static QString longValueMessage(const QString& file, const LongValue& value);
    // A name as such a message shows it: a long one cut.
    static QString shownName(QStringView name);
    // A line's parts: the trimmed section name of a "[…]" line, or the trimmed key name and the raw value of a
    // "key=value" line; Other for comments (isCommentLine) and anything else.
    enum class LineKind { Other, Section, Key };
    static LineKind parseLine(QStringView line, QStringView& name, QStringView& rawValue);
    // Whether a line with no "=" goes on with a list above it: it is not blank and holds only ASCII digits and
    // the separators of number lists as people type them (isListSeparator). A note ("# v2 2024-05-01",
    // "备注：第3版") never does, nor does a comment (isCommentLine), which a read passes over first.
    static bool isListLine(QStringView line);
    // Blanks, tabs, ideographic blanks (U+3000, a blank typed in full width) and "," "，" "、" ";" "-" "/".
    static bool isListSeparator(QChar c);
    // A blank of either width: a blank, a tab or an ideographic blank (U+3000).
    static bool isAnyBlank(QChar c);
    // Whether a line is a comment: its first character after any blanks of either width is ";". Every read of the
    // settings form knows a comment by this alone.
    static bool isCommentLine(QStringView line);
    // A value's text inside a matching pair of quotes: the pair is its first and last character apart from blanks
    // of either width, which go with the quotes. The value itself when it has no such pair.
    static QStringView unquoted(QStringView value);
    // A number a file holds (a bound, a count, a setting's number), as every reader of one takes it: the value
    // without the blanks of either width around it, so that "　5", typed with a blank in full width, is 5.
    static QStringView numberText(QStringView value);
    // The quote a value opens and does not close (as unquoted sees quotes); null when there is none.
    static QChar openQuote(QStringView value);
    // Whether a line looks empty: blanks, tabs and ideographic blanks (U+3000) at most. Below a list such a line
    // is passed over without a word.
    static bool looksBlank(QStringView line);

private:
    void read(QIODevice& device);

    const Wanted* m_wanted;
    Values m_values;
    qsizetype m_maxWholeBytes = MaxWholeValueBytes;
    const Wanted* m_lists = nullptr;
    TextBounds m_bounds;
    std::optional<TextDamage> m_damage;
    bool m_notText = false;
    qint64 m_notTextLine = 0;
    Gbk::Encoding m_encoding = Gbk::Encoding::Gbk;
    QHash<QString, QHash<QString, QString>> m_sections;
    std::optional<LongValue> m_longValue;
    QList<ValueName> m_joined;
    QList<PassedOver> m_passedOver;
};
