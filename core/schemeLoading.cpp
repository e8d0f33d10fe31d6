#include "core/schemeLoading.h"

#include "platform/AtomicFile.h"
#include "platform/FileReading.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "platform/IntegerText.h"
#include "platform/ProfileLookup.h"
#include "platform/ProfileScan.h"
#include "platform/SqlConnections.h"
#include "platform/SqlErrorText.h"
#include "platform/largeBlocks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <algorithm>
#include <array>
#include <bitset>
#include <atomic>
#include <climits>
#include <future>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace SchemeLoading {

namespace {

const QString AreaSection = QStringLiteral("Area");
const QString MatrixSection = QStringLiteral("matrix");
const QString UsedSection = QStringLiteral("Used");
const QString IdxKey = QStringLiteral("idx");
const QString ExpressionSection = QStringLiteral("Expression");
const QString UsedKey = QStringLiteral("Used");
const QString NameKey = QStringLiteral("Name");

// Fixed statements: nothing of the user's input goes into them.
const QString SelectAreas = QStringLiteral("select * from Areas order by Name");
const QString SelectMatrices = QStringLiteral("select * from HLTs order by Name");

std::atomic<quint64> s_nextConnection{0};

QString numbered(const QString& base, int n)
{
    return base + QString::number(n);
}

int fieldIndex(const QSqlRecord& record, const QString& name)
{
    return record.indexOf(name);
}

QString fieldText(const QSqlRecord& record, const QString& name)
{
    const int i = fieldIndex(record, name);
    return i < 0 ? QString() : record.value(i).toString().trimmed();
}

// 0 for a value that is no integer or does not fit in one.
int fieldInt(const QSqlRecord& record, const QString& name)
{
    const int i = fieldIndex(record, name);
    if (i < 0)
        return 0;
    bool ok = false;
    const qlonglong value = record.value(i).toLongLong(&ok);
    return ok && value >= INT_MIN && value <= INT_MAX ? int(value) : 0;
}

// Reads every row of a fixed query from an SQLite file opened read-only. False with the driver's error when
// the file is no database, lacks the table or breaks off while being read; no row is returned then.
bool readOldStore(const QString& path, const QString& sql, std::vector<QSqlRecord>& rows, QString& error)
{
    rows.clear();
    // SQLite would wait on a pipe for ever.
    if (FileReading::standsNotRegular(path)) {
        error = FileReading::NotRegularFile;
        return false;
    }
    const QString connection = QStringLiteral("SchemeStore-%1").arg(s_nextConnection++);
    bool ok = false;
    {
        QSqlDatabase db = SqlConnections::add(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            error = SqlErrorText::forUser(db.lastError());
        } else {
            QSqlQuery query(db);
            query.setForwardOnly(true);
            if (!query.exec(sql)) {
                error = SqlErrorText::forUser(query.lastError());
            } else {
                while (query.next())
                    rows.push_back(query.record());
                ok = !query.lastError().isValid();
                if (!ok) {
                    error = SqlErrorText::forUser(query.lastError());
                    rows.clear();
                }
            }
        }
        db.close();
    }
    SqlConnections::remove(connection);
    return ok;
}

// The damaged schemes of a file or store that were skipped, each in brackets.
QString skippedText(const QString& source, const QStringList& skipped)
{
    return DamagedSchemeText + source + QStringLiteral(" [") + skipped.join(QStringLiteral("] [")) + QLatin1Char(']');
}

// The schemes of a file skipped for values too long to read whole, each as "[section] key".
QString longValuesText(const QString& source, const QStringList& values)
{
    return LongSchemeValueText.arg(ProfileLookup::MaxWholeValueBytes) + source + QLatin1Char(' ') +
           values.join(QLatin1Char(' '));
}

bool saveSchemeFile(IniFile& ini, QString* refusal)
{
    const bool saved = ini.save(ShortenSchemesText);
    if (refusal)
        *refusal = ini.refusal();
    return saved;
}

// Sets a file read up to its damage aside (its lines read put back in its place) and says so.
QString setDamagedFileAsideText(const QString& path, const TextDamage& damage)
{
    return damagedFileSetAsideText(path, damage, setDamagedFileAside(path, damage.offset));
}

QString storeProblemText(const QString& store, const QString& error)
{
    QString text = StoreUnreadableText + store;
    if (!error.trimmed().isEmpty())
        text += QStringLiteral(" (") + error.trimmed() + QLatin1Char(')');
    return text;
}

// Creates UserSet when missing and writes the migrated file; the outcome records a failure.
template <typename Write>
void writeMigrated(const QString& appDir, const QString& file, LoadOutcome& outcome, Write write)
{
    const QString path = appDir + file;
    QString refusal;
    const bool ok = QDir().mkpath(QFileInfo(path).absolutePath()) && write(path, &refusal);
    if (ok)
        outcome.migrated = true;
    else
        outcome.writeProblem = refusal.isEmpty() ? withWriteFailureCause(WriteFailedText, path, file) : refusal;
}

// Reads the schemes of an old store into loaded (after what it holds) and writes them as the new file. readRow
// gives the scheme of a row, or nothing for a row the file could not hold: its name, when it has one, goes into
// skipped and is reported. The row marked Used becomes the outcome's choice.
template <typename List, typename ReadRow, typename Write>
void migrateOldStore(const QString& appDir, const QString& store, const QString& select, const QString& file,
                     List& loaded, LoadOutcome& outcome, ReadRow readRow, Write write)
{
    std::vector<QSqlRecord> rows;
    QString error;
    if (!readOldStore(appDir + store, select, rows, error)) {
        outcome.storeProblem = storeProblemText(store, error);
        return;
    }
    QStringList skipped;
    for (const QSqlRecord& row : rows) {
        auto scheme = readRow(row, skipped);
        if (!scheme)
            continue;
        loaded.push_back(std::move(*scheme));
        if (fieldInt(row, QStringLiteral("Used")) == 1)
            outcome.used = int(loaded.size()) - 1;
    }
    if (!skipped.isEmpty())
        outcome.schemeProblem = skippedText(store, skipped);
    const int used = outcome.used;
    writeMigrated(appDir, file, outcome,
                  [&](const QString& path, QString* refusal) { return write(path, loaded, used, refusal); });
}

bool fitsMatrix(const HLTFilter& scheme)
{
    return scheme.ColCount <= MaxMatrixLines && scheme.RowCount <= MaxMatrixLines;
}

// A column or row outside the grid cannot be drawn or counted: such a number counts as not placed.
int placeWithin(int value, int count)
{
    return value >= 1 && value <= count ? value : 0;
}

// Sections numbered n = 1, 2, … by their names, the first section of each n kept as a record. While they come in
// the order 1, 2, … (as the managers write them) section n is entry n and no map is kept.
template <typename Record> class NumberedSections
{
public:
    // Room for as many sections as a file of that size can hold when each takes at least that many bytes,
    // capped; memory the sections do not fill is never touched.
    void reserveFor(qsizetype bytes, qsizetype bytesEach)
    {
        m_records.reserve(size_t(std::min<qsizetype>(bytes / bytesEach + 2, qsizetype(1) << 22)));
        adviseLargeBlock(m_records.data(), m_records.capacity() * sizeof(Record));
    }
    // The entry of a section n met for the first time; 0 when section n came before.
    size_t open(int n)
    {
        if (m_inOrder && size_t(n) == m_records.size()) {
            m_records.emplace_back();
            return m_records.size() - 1;
        }
        if (m_inOrder) {
            m_inOrder = false;
            for (size_t k = 1; k < m_records.size(); ++k)
                m_entryOf.emplace(int(k), k);
        }
        if (!m_entryOf.try_emplace(n, m_records.size()).second)
            return 0;
        m_records.emplace_back();
        return m_records.size() - 1;
    }
    // The entry of section n; 0 when there is none.
    size_t find(int n) const
    {
        if (m_inOrder)
            return size_t(n) < m_records.size() ? size_t(n) : 0;
        const auto found = m_entryOf.find(n);
        return found == m_entryOf.end() ? 0 : found->second;
    }
    // The sections kept, entry 0 included.
    size_t size() const { return m_records.size(); }
    Record& operator[](size_t entry) { return m_records[entry]; }
    const Record& operator[](size_t entry) const { return m_records[entry]; }

private:
    std::vector<Record> m_records{1}; // in the order met, entry 0 empty
    bool m_inOrder = true;
    std::unordered_map<int, size_t> m_entryOf;
};

// A value of digits alone as readInteger reads it, without making its text; other values through the text.
int integerValue(ProfileScan::LineParser& parser, QByteArrayView raw, int def)
{
    qsizetype begin = 0;
    qsizetype end = raw.size();
    while (begin < end && (raw[begin] == ' ' || raw[begin] == '\t'))
        ++begin;
    while (end > begin && (raw[end - 1] == ' ' || raw[end - 1] == '\t'))
        --end;
    if (end > begin && end - begin <= 9) {
        int n = 0;
        qsizetype i = begin;
        for (; i < end && raw[i] >= '0' && raw[i] <= '9'; ++i)
            n = n * 10 + (raw[i] - '0');
        if (i == end)
            return n;
    }
    return toIntegerDef(ProfileLookup::numberText(parser.value()), def);
}

// Keys of a scheme by slot: 0 Name, 1 aCount, 2.. aName1.., 2 + MaxZones.. aNo1..; -1 for any other key.
int areaSlotOf(QByteArrayView key)
{
    if (ProfileScan::sameFolded(key, QLatin1StringView("name")))
        return 0;
    if (ProfileScan::sameFolded(key, QLatin1StringView("acount")))
        return 1;
    if (const int z = ProfileScan::numberAfter(key, QLatin1StringView("aname"), MaxZones))
        return 1 + z;
    if (const int z = ProfileScan::numberAfter(key, QLatin1StringView("ano"), MaxZones))
        return 1 + MaxZones + z;
    return -1;
}

// The zone keys of a scheme's lines from begin to end, as the scheme reads them: the first key of each slot, for
// zones 1 to zones. visit(slot, zone) sees each, with the key's line in parser, and ends the walk by returning
// true. The slots met, a bit each.
template <class Visit>
uint32_t walkZones(const QByteArray& bytes, qsizetype begin, qsizetype end, int zones, ProfileScan::LineParser& parser,
                   Visit visit)
{
    uint32_t present = 0;
    ProfileScan::Lines lines(bytes, begin, end);
    QByteArrayView line;
    qsizetype at = 0;
    while (lines.next(line, at)) {
        if (parser.parse(line) != ProfileScan::Kind::Key)
            continue;
        const int slot = areaSlotOf(parser.name());
        if (slot < 2 || (present >> slot) & 1)
            continue;
        present |= 1u << slot;
        const int z = slot <= 1 + MaxZones ? slot - 1 : slot - 1 - MaxZones;
        if (z <= zones && visit(slot, z))
            break;
    }
    return present;
}

// What the interval loader looks up in the file, read in one pass by the settings-file reads' rules: the
// first section of each name Area<n> with the first value of each key in it, and the choice. Names and zones are
// read whole, also beyond what a settings read gives: the managers write them whole, and a name read cut would be
// written back cut by the next save. The pass keeps the file's bytes and, of each section, where it lies, where
// its name stands and its zone count; the zones are read when a scheme is first used, so that a file of many
// schemes costs little more than their names.
class AreaFile final : public AreaSchemeSource
{
public:
    explicit AreaFile(ProfileScan::FileBytes read);

    // Keeps the schemes of the sections Area1, Area2, … up to the first that is missing or has no name or no
    // zone, but for those with a value too long to read whole; the number of sections met with entry 0.
    int takeSchemes();
    std::optional<QString> idx;
    // Section n's place in the schemes kept (0: skipped), from entry 0.
    std::vector<int> listed{0};
    // The values that skipped their schemes: "[Area<n>] key" each.
    QStringList longValues;

    const QStringList& names() const override { return m_names; }
    ComAreaFilter read(size_t k) const override;

private:
    struct Section
    {
        qsizetype begin = 0;   // the line after the section's own
        qsizetype end = 0;     // the next section's line, or the file's end
        qsizetype nameAt = -1; // the line of the first Name; -1 when there is none
        int count = 0;         // the first aCount (0 when it is no integer)
        bool counted = false;
        bool longLine = false; // a key line may hold a value too long to read whole
    };
    QString nameOf(const Section& section, ProfileScan::LineParser& parser) const;
    // The key of the first value the scheme reads that is too long to read whole; empty when there is none.
    QString longKeyOf(const Section& section, ProfileScan::LineParser& parser) const;

    QByteArray m_bytes;
    Gbk::Encoding m_encoding; // of the bytes
    NumberedSections<Section> m_sections;
    // The schemes kept: their sections and names.
    std::vector<size_t> m_kept;
    QStringList m_names;
};

AreaFile::AreaFile(ProfileScan::FileBytes read) : m_bytes(std::move(read.bytes)), m_encoding(read.encoding)
{
    // A scheme takes some 24 bytes at least.
    m_sections.reserveFor(m_bytes.size(), 24);
    ProfileScan::Lines lines(m_bytes);
    ProfileScan::LineParser parser(m_encoding);
    QByteArrayView line;
    qsizetype at = 0;
    bool usedSeen = false;
    bool inUsed = false;
    size_t current = 0; // 0: no section whose keys are kept
    while (lines.next(line, at)) {
        const ProfileScan::Kind kind = parser.parse(line);
        if (kind == ProfileScan::Kind::Section || kind == ProfileScan::Kind::Foreign) {
            if (current)
                m_sections[current].end = at;
            current = 0;
            inUsed = false;
            if (kind == ProfileScan::Kind::Foreign)
                continue;
            const QByteArrayView name = parser.name();
            if (ProfileScan::sameFolded(name, QLatin1StringView("used"))) {
                inUsed = !usedSeen;
                usedSeen = true;
            } else if (const int n = ProfileScan::numberAfter(name, QLatin1StringView("area"), INT_MAX)) {
                current = m_sections.open(n);
                if (current)
                    m_sections[current].begin = lines.position();
            }
            continue;
        }
        if (kind != ProfileScan::Kind::Key)
            continue;
        const QByteArrayView name = parser.name();
        if (current && line.size() > ProfileLookup::MaxWholeValueBytes)
            m_sections[current].longLine = true;
        if (inUsed && !idx && ProfileScan::sameFolded(name, QLatin1StringView("idx"))) {
            idx = parser.value();
        } else if (current) {
            Section& section = m_sections[current];
            if (section.nameAt < 0 && ProfileScan::sameFolded(name, QLatin1StringView("name"))) {
                section.nameAt = at;
            } else if (!section.counted && ProfileScan::sameFolded(name, QLatin1StringView("acount"))) {
                section.counted = true;
                section.count = integerValue(parser, line.sliced(line.indexOf('=') + 1), 0);
            }
        }
    }
    if (current)
        m_sections[current].end = m_bytes.size();
}

QString AreaFile::nameOf(const Section& section, ProfileScan::LineParser& parser) const
{
    if (section.nameAt < 0)
        return QString();
    ProfileScan::Lines lines(m_bytes, section.nameAt, m_bytes.size());
    QByteArrayView line;
    qsizetype at = 0;
    if (!lines.next(line, at) || parser.parse(line) != ProfileScan::Kind::Key)
        return QString();
    // A scheme whose name is too long is not kept (longKeyOf).
    return parser.wholeValue().value_or(QString());
}

QString AreaFile::longKeyOf(const Section& section, ProfileScan::LineParser& parser) const
{
    if (!section.longLine)
        return QString();
    QByteArrayView line;
    qsizetype at = 0;
    if (section.nameAt >= 0) {
        ProfileScan::Lines nameLine(m_bytes, section.nameAt, m_bytes.size());
        if (nameLine.next(line, at) && parser.parse(line) == ProfileScan::Kind::Key &&
            parser.valueBytes() > ProfileLookup::MaxWholeValueBytes)
            return QString::fromLatin1(parser.name());
    }
    // The zones as read() reads them.
    QString key;
    walkZones(m_bytes, section.begin, section.end, std::min(section.count, MaxZones), parser, [&](int, int) {
        if (parser.valueBytes() <= ProfileLookup::MaxWholeValueBytes)
            return false;
        key = QString::fromLatin1(parser.name());
        return true;
    });
    return key;
}

int AreaFile::takeSchemes()
{
    m_kept.reserve(m_sections.size());
    listed.reserve(m_sections.size());
    m_names.reserve(qsizetype(m_sections.size()));
    adviseLargeBlock(m_names.data(), size_t(m_names.capacity()) * sizeof(QString));
    ProfileScan::LineParser parser(m_encoding);
    int n = 1;
    for (;; ++n) {
        const size_t s = m_sections.find(n);
        if (s == 0)
            break;
        const Section& section = m_sections[s];
        if (section.count <= 0)
            break;
        if (const QString key = longKeyOf(section, parser); !key.isEmpty()) {
            listed.push_back(0);
            longValues << QStringLiteral("[%1] %2").arg(numbered(AreaSection, n), key);
            continue;
        }
        const QString name = nameOf(section, parser).trimmed();
        if (name.isEmpty())
            break;
        m_kept.push_back(s);
        m_names.append(name);
        listed.push_back(int(m_kept.size()));
    }
    return n;
}

ComAreaFilter AreaFile::read(size_t k) const
{
    const Section& section = m_sections[m_kept[k]];
    ComAreaFilter scheme;
    scheme.Name = m_names[qsizetype(k)];
    scheme.aCount = std::min(section.count, MaxZones);
    ProfileScan::LineParser parser(m_encoding);
    const uint32_t present =
        walkZones(m_bytes, section.begin, section.end, scheme.aCount, parser, [&](int slot, int z) {
            QString value = parser.wholeValue().value_or(QString()).trimmed();
            if (slot <= 1 + MaxZones)
                scheme.aName[size_t(z - 1)] = std::move(value);
            else
                scheme.aNo[size_t(z - 1)] = std::move(value);
            return false;
        });
    for (int z = 1; z <= scheme.aCount; ++z) {
        if (!((present >> (1 + z)) & 1))
            scheme.aName[size_t(z - 1)] = numbered(QStringLiteral("A"), z);
    }
    return scheme;
}

// Keys of a matrix by slot: 0 Name, 1 ColCount, 2 RowCount, 3.. Col1..Col33, 3 + 33.. Row1..Row33; -1 for any
// other key.
int matrixSlotOf(QByteArrayView key)
{
    if (ProfileScan::sameFolded(key, QLatin1StringView("name")))
        return 0;
    if (ProfileScan::sameFolded(key, QLatin1StringView("colcount")))
        return 1;
    if (ProfileScan::sameFolded(key, QLatin1StringView("rowcount")))
        return 2;
    if (const int i = ProfileScan::numberAfter(key, QLatin1StringView("col"), 33))
        return 2 + i;
    if (const int i = ProfileScan::numberAfter(key, QLatin1StringView("row"), 33))
        return 2 + 33 + i;
    return -1;
}
constexpr int MatrixSlots = 3 + 2 * 33;

// What the matrix loader looks up in the file, read in one pass by the settings-file reads' rules: the first
// section of each name matrix<n> with the first value of each key in it, and the choice. The name is read whole,
// as for intervals.
struct MatrixFileRead
{
    struct Section
    {
        HLTFilter scheme; // columns and rows as read, not yet checked against the counts
        std::bitset<MatrixSlots> present;
        QString longKey; // the name's key when the name is too long to read whole
    };
    NumberedSections<Section> sections;
    int idx = -1;

    explicit MatrixFileRead(const ProfileScan::FileBytes& read)
    {
        const QByteArray& bytes = read.bytes;
        // A matrix takes some 400 bytes at least.
        sections.reserveFor(bytes.size(), 400);
        ProfileScan::Lines lines(bytes);
        ProfileScan::LineParser parser(read.encoding);
        QByteArrayView line;
        qsizetype at = 0;
        bool usedSeen = false;
        bool inUsed = false;
        bool idxSeen = false;
        size_t current = 0;
        while (lines.next(line, at)) {
            const ProfileScan::Kind kind = parser.parse(line);
            if (kind == ProfileScan::Kind::Section || kind == ProfileScan::Kind::Foreign) {
                current = 0;
                inUsed = false;
                if (kind == ProfileScan::Kind::Foreign)
                    continue;
                const QByteArrayView name = parser.name();
                if (ProfileScan::sameFolded(name, QLatin1StringView("used"))) {
                    inUsed = !usedSeen;
                    usedSeen = true;
                } else if (const int n = ProfileScan::numberAfter(name, QLatin1StringView("matrix"), INT_MAX)) {
                    current = sections.open(n);
                }
                continue;
            }
            if (kind != ProfileScan::Kind::Key)
                continue;
            const QByteArrayView raw = line.sliced(line.indexOf('=') + 1);
            if (inUsed) {
                if (!idxSeen && ProfileScan::sameFolded(parser.name(), QLatin1StringView("idx"))) {
                    idxSeen = true;
                    idx = integerValue(parser, raw, -1);
                }
                continue;
            }
            if (!current)
                continue;
            const int slot = matrixSlotOf(parser.name());
            Section& section = sections[current];
            if (slot < 0 || section.present.test(size_t(slot)))
                continue;
            section.present.set(size_t(slot));
            HLTFilter& scheme = section.scheme;
            if (slot == 0) {
                if (std::optional<QString> name = parser.wholeValue())
                    scheme.Name = std::move(*name);
                else
                    section.longKey = QString::fromLatin1(parser.name());
            } else if (slot == 1)
                scheme.ColCount = integerValue(parser, raw, 0);
            else if (slot == 2)
                scheme.RowCount = integerValue(parser, raw, 0);
            else if (slot <= 2 + 33)
                scheme.Col[size_t(slot - 2)] = integerValue(parser, raw, 0);
            else
                scheme.Row[size_t(slot - 2 - 33)] = integerValue(parser, raw, 0);
        }
    }
};

// What the expression loader looks up in a file, read in one pass by the settings-file reads' rules: in the
// first section "Expression", the first Exp<k> and Name<k> of each k, and the choice "Used".
class ExpressionFileRead
{
public:
    explicit ExpressionFileRead(const ProfileScan::FileBytes& read);

    std::optional<int> used;
    // As many expressions as the file can give at most.
    qsizetype count() const { return qsizetype(m_lines.size()); }
    // Expression k and its name, whole (also when longer than a read gives); empty texts when a key is missing,
    // nothing when one is too long to read whole.
    std::optional<QString> expression(int k) { return value(k, 0); }
    std::optional<QString> name(int k) { return value(k, 1); }

private:
    using Lines = std::array<qsizetype, 2>; // where the Exp<k> and Name<k> lines begin; -1: none
    std::optional<QString> value(int k, int which);

    const QByteArray& m_bytes;
    ProfileScan::LineParser m_parser;
    // Entry k: in a vector while k is at most the number of such keys met (as in a file written in order),
    // others in a map.
    std::vector<Lines> m_lines;
    std::unordered_map<int, Lines> m_farLines;
};

ExpressionFileRead::ExpressionFileRead(const ProfileScan::FileBytes& read)
    : m_bytes(read.bytes), m_parser(read.encoding)
{
    const QByteArray& bytes = m_bytes;
    // Two keys of some 8 bytes at least each.
    m_lines.reserve(size_t(std::min<qsizetype>(bytes.size() / 16 + 2, qsizetype(1) << 22)));
    ProfileScan::Lines lines(bytes);
    QByteArrayView line;
    qsizetype at = 0;
    bool seen = false;
    bool inside = false;
    size_t keys = 0; // Exp<k> and Name<k> lines met: no k beyond can be part of the list
    while (lines.next(line, at)) {
        const ProfileScan::Kind kind = m_parser.parse(line);
        if (kind == ProfileScan::Kind::Section || kind == ProfileScan::Kind::Foreign) {
            if (inside)
                break; // only the first section of the name counts
            inside = !seen && kind == ProfileScan::Kind::Section &&
                     ProfileScan::sameFolded(m_parser.name(), QLatin1StringView("expression"));
            seen = inside;
            continue;
        }
        if (kind != ProfileScan::Kind::Key || !inside)
            continue;
        const QByteArrayView name = m_parser.name();
        int which = 0;
        int k = ProfileScan::numberAfter(name, QLatin1StringView("exp"), INT_MAX);
        if (!k) {
            which = 1;
            k = ProfileScan::numberAfter(name, QLatin1StringView("name"), INT_MAX);
        }
        if (!k) {
            if (!used && ProfileScan::sameFolded(name, QLatin1StringView("used")))
                used = integerValue(m_parser, line.sliced(line.indexOf('=') + 1), 1);
            continue;
        }
        ++keys;
        Lines* entry = nullptr;
        if (size_t(k) < m_lines.size()) {
            entry = &m_lines[size_t(k)];
        } else if (size_t(k) <= keys) {
            const size_t from = m_lines.size();
            m_lines.resize(size_t(k) + 1, Lines{-1, -1});
            // Keys met before their number fitted in the vector move into it.
            for (size_t j = from; j < m_lines.size() && !m_farLines.empty(); ++j) {
                if (const auto found = m_farLines.find(int(j)); found != m_farLines.end()) {
                    m_lines[j] = found->second;
                    m_farLines.erase(found);
                }
            }
            entry = &m_lines[size_t(k)];
        } else {
            entry = &m_farLines.try_emplace(k, Lines{-1, -1}).first->second;
        }
        if ((*entry)[size_t(which)] < 0)
            (*entry)[size_t(which)] = at;
    }
}

std::optional<QString> ExpressionFileRead::value(int k, int which)
{
    qsizetype at = -1;
    if (size_t(k) < m_lines.size()) {
        at = m_lines[size_t(k)][size_t(which)];
    } else if (const auto found = m_farLines.find(k); found != m_farLines.end()) {
        at = found->second[size_t(which)];
    }
    if (at < 0)
        return QString();
    ProfileScan::Lines lines(m_bytes, at, m_bytes.size());
    QByteArrayView line;
    if (!lines.next(line, at) || m_parser.parse(line) != ProfileScan::Kind::Key)
        return QString();
    return m_parser.wholeValue();
}
} // namespace

struct AreaFilePrefetch::Read
{
    bool fileRead = false; // false when there was no file
    bool notRegular = false; // a folder, a pipe or a device stands in its place: read as an empty file
    std::optional<TextDamage> damage;
    int sections = 0;
    std::vector<int> listed; // AreaFile::listed
    QStringList longValues;
    std::optional<QString> idx;
    // The list over the file, made by the reader as well: a list of many schemes is much fresh memory.
    AreaSchemeList schemes;
};

namespace {

std::shared_ptr<AreaFilePrefetch::Read> readAreaFile(const QString& filePath)
{
    auto read = std::make_shared<AreaFilePrefetch::Read>();
    if (QFileInfo::exists(filePath)) {
        read->notRegular = FileReading::standsNotRegular(filePath);
        auto file = std::make_shared<AreaFile>(
            ProfileScan::readFile(filePath, &read->damage).value_or(ProfileScan::FileBytes()));
        read->fileRead = true;
        read->sections = file->takeSchemes();
        read->listed = std::move(file->listed);
        read->longValues = std::move(file->longValues);
        read->idx = file->idx;
        read->schemes = AreaSchemeList(std::move(file));
    }
    return read;
}

} // namespace

AreaFilePrefetch::AreaFilePrefetch(const QString& appDir)
    : m_read(std::async(std::launch::async, &AreaFilePrefetch::readAndTell, this, appDir + AreasFile))
{
}

std::shared_ptr<AreaFilePrefetch::Read> AreaFilePrefetch::readAndTell(const QString& filePath)
{
    std::shared_ptr<Read> read = readAreaFile(filePath);
    std::function<void()> done;
    {
        const std::lock_guard lock(m_mutex);
        m_isRead = true;
        done = std::move(m_whenRead);
    }
    if (done)
        done();
    return read;
}

void AreaFilePrefetch::whenRead(std::function<void()> done)
{
    {
        const std::lock_guard lock(m_mutex);
        if (!m_isRead) {
            m_whenRead = std::move(done);
            return;
        }
    }
    if (done)
        done();
}

AreaFilePrefetch::~AreaFilePrefetch()
{
    if (m_read.valid())
        m_read.wait();
}

std::shared_ptr<AreaFilePrefetch::Read> AreaFilePrefetch::take()
{
    return m_read.valid() ? m_read.get() : nullptr;
}

LoadOutcome LoadAreaSchemes(const QString& appDir, UserSchemes& schemes, AreaFilePrefetch* prefetch)
{
    LoadOutcome outcome;
    AreaSchemeList loaded;
    const QString filePath = appDir + AreasFile;
    const QString storePath = appDir + OldAreasStore;

    std::shared_ptr<AreaFilePrefetch::Read> read = prefetch ? prefetch->take() : nullptr;
    if (!read)
        read = readAreaFile(filePath);
    if (read->notRegular)
        outcome.fileProblem = FileReading::ownFileNotRegularText(filePath);
    if (read->damage)
        outcome.fileProblem = setDamagedFileAsideText(filePath, *read->damage);
    if (read->fileRead) {
        const int n = read->sections;
        // Every negative choice means the same: the first scheme; so does the choice of a scheme skipped.
        const int idx = toIntegerDef(read->idx.value_or(QString()), -1);
        if (idx < n)
            outcome.used =
                idx < 1 ? std::max(idx, -1) : (read->listed[size_t(idx)] > 0 ? read->listed[size_t(idx)] : -1);
        if (!read->longValues.isEmpty())
            outcome.schemeProblem = longValuesText(AreasFile, read->longValues);
        loaded = std::move(read->schemes);
    } else if (QFileInfo::exists(storePath)) {
        auto readRow = [](const QSqlRecord& row, QStringList& skipped) -> std::optional<ComAreaFilter> {
            ComAreaFilter scheme;
            scheme.Name = fieldText(row, QStringLiteral("Name"));
            const int count = fieldInt(row, QStringLiteral("AreaCount"));
            // The file cannot hold a nameless scheme or one without zones: its reader would stop there and
            // lose every later scheme.
            if (scheme.Name.isEmpty() || count < 1) {
                if (!scheme.Name.isEmpty())
                    skipped << scheme.Name;
                return std::nullopt;
            }
            scheme.aCount = std::min(count, MaxZones);
            for (int z = 1; z <= scheme.aCount; ++z) {
                scheme.aName[z - 1] = fieldText(row, numbered(QStringLiteral("AreaName"), z));
                scheme.aNo[z - 1] = fieldText(row, numbered(QStringLiteral("AreaNos"), z));
            }
            return scheme;
        };
        migrateOldStore(appDir, OldAreasStore, SelectAreas, AreasFile, loaded, outcome, readRow, WriteAreaFile);
    }

    outcome.found = loaded.size() > 1;
    schemes.AreaSchemes = std::move(loaded);
    return outcome;
}

LoadOutcome LoadMatrixSchemes(const QString& appDir, UserSchemes& schemes)
{
    LoadOutcome outcome;
    std::vector<HLTFilter> loaded(1);
    const QString filePath = appDir + MatrixFile;
    const QString storePath = appDir + OldMatrixStore;

    if (QFileInfo::exists(filePath)) {
        std::optional<TextDamage> damage;
        MatrixFileRead file(ProfileScan::readFile(filePath, &damage).value_or(ProfileScan::FileBytes()));
        if (FileReading::standsNotRegular(filePath))
            outcome.fileProblem = FileReading::ownFileNotRegularText(filePath);
        if (damage)
            outcome.fileProblem = setDamagedFileAsideText(filePath, *damage);
        loaded.reserve(file.sections.size());
        // Position in the file -> position in the list (0: skipped), for the recorded choice.
        std::vector<int> listed{0};
        QStringList skipped;
        QStringList longValues;
        int n = 1;
        for (;; ++n) {
            const size_t s = file.sections.find(n);
            if (s == 0)
                break;
            HLTFilter scheme = std::move(file.sections[s].scheme);
            if (scheme.ColCount < 1 || scheme.RowCount < 1)
                break;
            if (const QString& key = file.sections[s].longKey; !key.isEmpty()) {
                listed.push_back(0);
                longValues << QStringLiteral("[%1] %2").arg(numbered(MatrixSection, n), key);
                continue;
            }
            if (scheme.Name.isEmpty())
                break;
            // Every list of columns or rows is sized by these counts.
            if (!fitsMatrix(scheme)) {
                listed.push_back(0);
                skipped << numbered(MatrixSection, n);
                continue;
            }
            for (int i = 1; i <= 33; ++i) {
                scheme.Col[i] = placeWithin(scheme.Col[i], scheme.ColCount);
                scheme.Row[i] = placeWithin(scheme.Row[i], scheme.RowCount);
            }
            loaded.push_back(std::move(scheme));
            listed.push_back(int(loaded.size()) - 1);
        }
        const int idx = file.idx;
        if (idx < n)
            outcome.used = idx < 1 ? std::max(idx, -1) : (listed[size_t(idx)] > 0 ? listed[size_t(idx)] : -1);
        QStringList problems;
        if (!skipped.isEmpty())
            problems << skippedText(MatrixFile, skipped);
        if (!longValues.isEmpty())
            problems << longValuesText(MatrixFile, longValues);
        outcome.schemeProblem = problems.join(QStringLiteral("；"));
    } else if (QFileInfo::exists(storePath)) {
        auto readRow = [](const QSqlRecord& row, QStringList& skipped) -> std::optional<HLTFilter> {
            HLTFilter scheme;
            scheme.Name = fieldText(row, QStringLiteral("Name"));
            scheme.ColCount = fieldInt(row, QStringLiteral("ColCount"));
            scheme.RowCount = fieldInt(row, QStringLiteral("RowCount"));
            // As for intervals: the file reader would end the list at such a scheme, or skip it.
            if (scheme.Name.isEmpty() || scheme.ColCount < 1 || scheme.RowCount < 1 || !fitsMatrix(scheme)) {
                if (!scheme.Name.isEmpty())
                    skipped << scheme.Name;
                return std::nullopt;
            }
            for (int i = 1; i <= 33; ++i) {
                scheme.Col[i] = placeWithin(fieldInt(row, numbered(QStringLiteral("C"), i)), scheme.ColCount);
                scheme.Row[i] = placeWithin(fieldInt(row, numbered(QStringLiteral("R"), i)), scheme.RowCount);
            }
            return scheme;
        };
        migrateOldStore(appDir, OldMatrixStore, SelectMatrices, MatrixFile, loaded, outcome, readRow,
                        WriteMatrixFile);
    }

    outcome.found = loaded.size() > 1;
    schemes.MatrixSchemes = std::move(loaded);
    return outcome;
}

LoadOutcome LoadExpressions(const QString& appDir, const QString& settingsPath, UserSchemes& schemes)
{
    LoadOutcome outcome;
    schemes.ExpressionNames.clear();
    schemes.Expressions.clear();

    const QString filePath = appDir + ExpressionFile;
    const bool fromSettings = !QFileInfo::exists(filePath);
    std::optional<TextDamage> damage;
    const QString readPath = fromSettings ? settingsPath : filePath;
    const ProfileScan::FileBytes read = ProfileScan::readFile(readPath, &damage).value_or(ProfileScan::FileBytes());
    // A damaged settings file is set aside and named by the settings' own read, once; so is one that is no file.
    if (damage && !fromSettings)
        outcome.fileProblem = setDamagedFileAsideText(readPath, *damage);
    if (!fromSettings && FileReading::standsNotRegular(readPath))
        outcome.fileProblem = FileReading::ownFileNotRegularText(readPath);
    ExpressionFileRead file(read);

    schemes.ExpressionEntries.clear();
    schemes.ExpressionNames.reserve(file.count());
    schemes.Expressions.reserve(file.count());
    schemes.ExpressionEntries.reserve(size_t(file.count()));
    // An entry a read cannot give whole would be evaluated as another text: it is left out and named. The file
    // moved from the settings gets every entry whole, so that none of the user's texts is lost or cut there.
    QStringList cut;
    QStringList allNames;
    QStringList allExpressions;
    bool tooLong = false; // an entry too long to read whole, which cannot be written out whole either
    int entries = 0;
    for (int k = 1;; ++k) {
        const std::optional<QString> wholeText = file.expression(k);
        const std::optional<QString> wholeName = file.name(k);
        if ((wholeText && wholeText->isEmpty()) || (wholeName && wholeName->isEmpty()))
            break;
        ++entries;
        if (!wholeText || !wholeName) {
            tooLong = true;
            cut.append(wholeName ? ShownExpressionName(*wholeName) : QStringLiteral("Name%1").arg(k));
            continue;
        }
        const QString& text = *wholeText;
        const QString& name = *wholeName;
        if (fromSettings) {
            allNames.append(name);
            allExpressions.append(text);
        }
        if (!ProfileLookup::valueFits(text) || !ProfileLookup::valueFits(name)) {
            cut.append(ShownExpressionName(name));
            continue;
        }
        schemes.ExpressionNames.append(name);
        schemes.Expressions.append(text);
        schemes.ExpressionEntries.push_back(k - 1);
    }
    outcome.found = !schemes.Expressions.isEmpty();
    if (!cut.isEmpty()) {
        const QString source = fromSettings ? QFileInfo(settingsPath).fileName() : ExpressionFile;
        outcome.schemeProblem = CutExpressionText.arg(ProfileLookup::MaxValueBytes) + source + QStringLiteral(" [") +
                                cut.join(QStringLiteral("] [")) + QLatin1Char(']');
    }
    // A choice beyond the entries (or before them) chooses the first expression rather than an item whose
    // position cannot even be computed; so does the choice of an entry left out.
    int used = file.used.value_or(1);
    if (used < 0 || used > entries)
        used = 1;
    outcome.used = used;
    if (used > 0) {
        const int item = ExpressionListItem(schemes, used - 1);
        outcome.used = item >= 0 ? item + 1 : 1;
    }

    // The settings file keeps its section: with an entry it cannot write whole, nothing is moved; nor from a file
    // read only up to its damage, whose later entries the new file would lose for good.
    if (fromSettings && entries > 0 && !tooLong && !damage) {
        writeMigrated(appDir, ExpressionFile, outcome, [&](const QString& path, QString* refusal) {
            return WriteExpressionFile(path, allNames, allExpressions, used, refusal);
        });
    }
    return outcome;
}

QString ShownExpressionName(const QString& name)
{
    constexpr qsizetype Shown = 40;
    return name.size() > Shown ? name.left(Shown) + QChar(0x2026) : name;
}

int ExpressionFileItem(const UserSchemes& schemes, int item)
{
    if (schemes.ExpressionEntries.size() != size_t(schemes.Expressions.size()) || item < 0 ||
        item >= schemes.Expressions.size())
        return item;
    return schemes.ExpressionEntries[size_t(item)];
}

int ExpressionListItem(const UserSchemes& schemes, int place)
{
    const std::vector<int>& entries = schemes.ExpressionEntries;
    if (entries.size() != size_t(schemes.Expressions.size()))
        return place >= 0 && place < schemes.Expressions.size() ? place : -1;
    const auto found = std::find(entries.begin(), entries.end(), place);
    return found == entries.end() ? -1 : int(found - entries.begin());
}

bool WriteAreaFile(const QString& path, const AreaSchemeList& areaSchemes, int used, QString* refusal)
{
    IniFile ini(path);
    ini.eraseAllSections();
    for (size_t n = 1; n < areaSchemes.size(); ++n) {
        const ComAreaFilter& scheme = areaSchemes[n];
        const QString section = numbered(AreaSection, int(n));
        const int count = std::clamp(scheme.aCount, 0, MaxZones);
        ini.writeString(section, NameKey, scheme.Name);
        ini.writeInteger(section, QStringLiteral("aCount"), count);
        for (int z = 1; z <= count; ++z) {
            ini.writeString(section, numbered(QStringLiteral("aName"), z), scheme.aName[z - 1]);
            ini.writeString(section, numbered(QStringLiteral("aNo"), z), scheme.aNo[z - 1]);
        }
    }
    ini.writeInteger(UsedSection, IdxKey, used);
    return saveSchemeFile(ini, refusal);
}

bool WriteMatrixFile(const QString& path, const std::vector<HLTFilter>& matrixSchemes, int used, QString* refusal)
{
    IniFile ini(path);
    ini.eraseAllSections();
    for (size_t n = 1; n < matrixSchemes.size(); ++n) {
        const HLTFilter& scheme = matrixSchemes[n];
        const QString section = numbered(MatrixSection, int(n));
        ini.writeString(section, NameKey, scheme.Name);
        ini.writeInteger(section, QStringLiteral("ColCount"), scheme.ColCount);
        ini.writeInteger(section, QStringLiteral("RowCount"), scheme.RowCount);
        for (int i = 1; i <= 33; ++i) {
            ini.writeInteger(section, numbered(QStringLiteral("Col"), i), scheme.Col[i]);
            ini.writeInteger(section, numbered(QStringLiteral("Row"), i), scheme.Row[i]);
        }
    }
    ini.writeInteger(UsedSection, IdxKey, used);
    return saveSchemeFile(ini, refusal);
}

bool WriteExpressionFile(const QString& path, const QStringList& names, const QStringList& expressions,
                         std::optional<int> used, QString* refusal)
{
    Q_ASSERT(names.size() == expressions.size());
    IniFile ini(path);
    ini.eraseAllSections();
    const qsizetype count = std::min(names.size(), expressions.size());
    for (qsizetype k = 0; k < count; ++k) {
        ini.writeString(ExpressionSection, numbered(QStringLiteral("Exp"), int(k + 1)), expressions[k]);
        ini.writeString(ExpressionSection, numbered(NameKey, int(k + 1)), names[k]);
    }
    if (used)
        ini.writeInteger(ExpressionSection, UsedKey, *used);
    return saveSchemeFile(ini, refusal);
}

} // namespace SchemeLoading
