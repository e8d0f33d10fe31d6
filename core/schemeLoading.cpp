#include "core/schemeLoading.h"

#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "platform/IntegerText.h"
#include "platform/ProfileLookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <climits>
#include <future>
#include <limits>
#include <sys/mman.h>
#include <unistd.h>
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
    const QString connection = QStringLiteral("SchemeStore-%1").arg(s_nextConnection++);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QSqlQuery query(db);
            query.setForwardOnly(true);
            if (!query.exec(sql)) {
                error = query.lastError().text();
            } else {
                while (query.next())
                    rows.push_back(query.record());
                ok = !query.lastError().isValid();
                if (!ok) {
                    error = query.lastError().text();
                    rows.clear();
                }
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

// The damaged schemes of a file or store that were skipped, each in brackets.
QString skippedText(const QString& source, const QStringList& skipped)
{
    return DamagedSchemeText + source + QStringLiteral(" [") + skipped.join(QStringLiteral("] [")) + QLatin1Char(']');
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
    const bool ok = QDir().mkpath(QFileInfo(path).absolutePath()) && write(path);
    if (ok)
        outcome.migrated = true;
    else
        outcome.writeProblem = WriteFailedText + file;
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

// ASCII letters compared without regard to case, against a lower-case text.
bool sameFolded(QStringView name, QLatin1StringView lower)
{
    if (name.size() != lower.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        char16_t c = name.at(i).unicode();
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c + (u'a' - u'A'));
        if (c != char16_t(lower.at(i).unicode()))
            return false;
    }
    return true;
}

// n of a name "<prefix><n>" as the loader spells it (any ASCII case; decimal, no sign, no leading zero, 1 to
// max); 0 for any other name.
int numberAfter(QStringView name, QLatin1StringView prefix, int max)
{
    if (name.size() <= prefix.size() || name.size() > prefix.size() + 9 || !sameFolded(name.left(prefix.size()), prefix) ||
        name.at(prefix.size()) == u'0')
        return 0;
    int n = 0;
    for (qsizetype i = prefix.size(); i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        if (c < u'0' || c > u'9')
            return 0;
        n = n * 10 + (c - u'0');
    }
    return n <= max ? n : 0;
}

// The lines of a file's bytes, ended by CR, LF or CR LF as the settings-file reads end them.
class ByteLines
{
public:
    ByteLines(const QByteArray& bytes, qsizetype from, qsizetype to) : m_data(bytes.constData()), m_at(from), m_end(to) {}
    // The next line without its line end; at is where it begins.
    bool next(QByteArrayView& line, qsizetype& at)
    {
        if (m_at >= m_end)
            return false;
        at = m_at;
        const char* begin = m_data + m_at;
        const char* end = m_data + m_end;
        const char* p = begin;
        while (p != end && *p != '\r' && *p != '\n')
            ++p;
        line = QByteArrayView(begin, p - begin);
        m_at += p - begin;
        if (p != end) {
            ++m_at;
            if (*p == '\r' && p + 1 != end && p[1] == '\n')
                ++m_at;
        }
        return true;
    }
    // Where the next line begins.
    qsizetype position() const { return m_at; }

private:
    const char* m_data;
    qsizetype m_at;
    qsizetype m_end;
};

// A line's text: most lines are ASCII and are widened into one buffer instead of a new text each.
class LineText
{
public:
    QStringView operator()(QByteArrayView bytes)
    {
        bool ascii = true;
        for (char c : bytes)
            ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        if (!ascii) {
            // Opening the converter costs more than a line: only for a text that needs it.
            if (!m_codec)
                m_codec.emplace();
            m_line = m_codec->decode(bytes);
            return m_line;
        }
        m_line.resize(bytes.size());
        QChar* out = m_line.data();
        for (qsizetype i = 0; i < bytes.size(); ++i)
            out[i] = QLatin1Char(bytes[i]);
        return m_line;
    }

private:
    std::optional<Gbk::Codec> m_codec;
    QString m_line;
};

// Fresh memory written page by page costs a fault per page, which in some virtual machines costs far more than
// filling the page: a large block is mapped in one call before it is filled.
void populate(void* data, size_t size)
{
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + size) & ~(page - 1);
#ifdef MADV_POPULATE_WRITE
    if (end > begin + 16 * page)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#endif
}

QByteArray readPopulated(QFile& file)
{
    const qint64 size = file.size();
    if (size <= 0 || size > qint64(std::numeric_limits<qsizetype>::max() / 2))
        return file.readAll();
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    populate(bytes.data(), size_t(size));
    const qint64 got = file.read(bytes.data(), size);
    bytes.truncate(qsizetype(std::max<qint64>(got, 0)));
    // A file that grew meanwhile: the rest as well.
    if (got == size)
        bytes += file.readAll();
    return bytes;
}

// A line whose first byte after blanks is "[": any other line reads as something else than a section, as a
// lead byte never decodes to an ASCII character.
bool startsSection(QByteArrayView line)
{
    for (char c : line) {
        if (c != ' ' && c != '\t')
            return c == '[';
    }
    return false;
}

// Keys of a scheme by slot: 0 Name, 1 aCount, 2.. aName1.., 2 + MaxZones.. aNo1..; -1 for any other key.
int areaSlotOf(QStringView key)
{
    if (sameFolded(key, QLatin1StringView("name")))
        return 0;
    if (sameFolded(key, QLatin1StringView("acount")))
        return 1;
    if (const int z = numberAfter(key, QLatin1StringView("aname"), MaxZones))
        return 1 + z;
    if (const int z = numberAfter(key, QLatin1StringView("ano"), MaxZones))
        return 1 + MaxZones + z;
    return -1;
}

// What the interval loader looks up in the file, read in one pass by the settings-file reads' rules: the
// first section of each name Area<n> with the first value of each key in it, and the choice. The pass keeps
// the file's bytes and, of each section, where it lies, its name and its zone count; the zones are read when
// a scheme is first used, so that a file of many schemes costs little more than their names.
class AreaFile final : public AreaSchemeSource
{
public:
    explicit AreaFile(const QString& path);

    // Keeps the schemes of the sections Area1, Area2, … up to the first that is missing or has no name or no
    // zone; their number with entry 0.
    int takeSchemes();
    std::optional<QString> idx;

    const QStringList& names() const override { return m_names; }
    ComAreaFilter read(size_t k) const override;

private:
    struct Section
    {
        qsizetype begin = 0; // the line after the section's own
        qsizetype end = 0;   // the next section's line, or the file's end
        QString name;        // the first Name, as read
        int count = 0;       // the first aCount (0 when it is no integer)
        bool named = false;
        bool counted = false;
    };

    QByteArray m_bytes;
    std::vector<Section> m_sections{1}; // in the order met, entry 0 empty
    // n -> section; while the sections come in the order 1, 2, … (as the manager writes them) section n is entry
    // n and the map stays empty.
    bool m_inOrder = true;
    std::unordered_map<int, size_t> m_sectionOf;
    size_t sectionOf(int n) const; // 0: no such section

    // The schemes kept: their sections and names.
    std::vector<size_t> m_kept;
    QStringList m_names;
};

AreaFile::AreaFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    m_bytes = readPopulated(file);
    // Room for as many sections as the file can hold (a scheme takes some 24 bytes at least), capped; memory
    // the sections do not fill is never touched.
    m_sections.reserve(size_t(std::min<qsizetype>(m_bytes.size() / 24 + 2, qsizetype(1) << 22)));
    ByteLines lines(m_bytes, 0, m_bytes.size());
    LineText text;
    QByteArrayView bytes;
    qsizetype at = 0;
    bool usedSeen = false;
    bool inUsed = false;
    size_t current = 0; // 0: no section whose keys are kept
    while (lines.next(bytes, at)) {
        // Only a line that begins with "[" (after blanks) can open a section, whatever bytes follow. Once its
        // section's name and count (or the choice) are found, no other line of the section is looked at.
        if (!startsSection(bytes)) {
            if (current ? m_sections[current].named && m_sections[current].counted : !inUsed || idx)
                continue;
        }
        const QStringView line = text(bytes);
        QStringView name;
        QStringView raw;
        const ProfileLookup::LineKind kind = ProfileLookup::parseLine(line, name, raw);
        if (kind == ProfileLookup::LineKind::Section) {
            if (current)
                m_sections[current].end = at;
            current = 0;
            inUsed = false;
            if (sameFolded(name, QLatin1StringView("used"))) {
                inUsed = !usedSeen;
                usedSeen = true;
            } else if (const int n = numberAfter(name, QLatin1StringView("area"), INT_MAX)) {
                bool fresh = false;
                if (m_inOrder && size_t(n) == m_sections.size()) {
                    fresh = true;
                } else {
                    if (m_inOrder) {
                        m_inOrder = false;
                        for (size_t k = 1; k < m_sections.size(); ++k)
                            m_sectionOf.emplace(int(k), k);
                    }
                    fresh = m_sectionOf.try_emplace(n, m_sections.size()).second;
                }
                if (fresh) {
                    current = m_sections.size();
                    m_sections.emplace_back().begin = lines.position();
                }
            }
            continue;
        }
        if (kind != ProfileLookup::LineKind::Key)
            continue;
        if (inUsed && !idx && sameFolded(name, QLatin1StringView("idx"))) {
            idx = ProfileLookup::valueText(raw);
        } else if (current) {
            Section& section = m_sections[current];
            if (!section.named && sameFolded(name, QLatin1StringView("name"))) {
                section.named = true;
                section.name = ProfileLookup::valueText(raw);
            } else if (!section.counted && sameFolded(name, QLatin1StringView("acount"))) {
                section.counted = true;
                section.count = toIntegerDef(ProfileLookup::valueText(raw), 0);
            }
        }
    }
    if (current)
        m_sections[current].end = m_bytes.size();
}

size_t AreaFile::sectionOf(int n) const
{
    if (m_inOrder)
        return size_t(n) < m_sections.size() ? size_t(n) : 0;
    const auto found = m_sectionOf.find(n);
    return found == m_sectionOf.end() ? 0 : found->second;
}

int AreaFile::takeSchemes()
{
    m_kept.reserve(m_sections.size());
    m_names.reserve(qsizetype(m_sections.size()));
    for (int n = 1;; ++n) {
        const size_t s = sectionOf(n);
        if (s == 0)
            break;
        Section& section = m_sections[s];
        section.name = std::move(section.name).trimmed();
        if (section.name.isEmpty() || section.count <= 0)
            break;
        m_kept.push_back(s);
        m_names.append(section.name);
    }
    return int(m_kept.size()) + 1;
}

ComAreaFilter AreaFile::read(size_t k) const
{
    const Section& section = m_sections[m_kept[k]];
    ComAreaFilter scheme;
    scheme.Name = section.name;
    scheme.aCount = std::min(section.count, MaxZones);
    uint32_t present = 0; // the zone slots found, a bit each
    ByteLines lines(m_bytes, section.begin, section.end);
    LineText text;
    QByteArrayView bytes;
    qsizetype at = 0;
    while (lines.next(bytes, at)) {
        QStringView key;
        QStringView raw;
        if (ProfileLookup::parseLine(text(bytes), key, raw) != ProfileLookup::LineKind::Key)
            continue;
        const int slot = areaSlotOf(key);
        if (slot < 2 || (present >> slot) & 1)
            continue;
        present |= 1u << slot;
        const int z = slot <= 1 + MaxZones ? slot - 1 : slot - 1 - MaxZones;
        if (z > scheme.aCount)
            continue;
        QString value = ProfileLookup::valueText(raw).trimmed();
        if (slot <= 1 + MaxZones)
            scheme.aName[size_t(z - 1)] = std::move(value);
        else
            scheme.aNo[size_t(z - 1)] = std::move(value);
    }
    for (int z = 1; z <= scheme.aCount; ++z) {
        if (!((present >> (1 + z)) & 1))
            scheme.aName[size_t(z - 1)] = numbered(QStringLiteral("A"), z);
    }
    return scheme;
}

} // namespace

struct AreaFilePrefetch::Read
{
    std::shared_ptr<AreaFile> file; // null when there was no file
    int sections = 0;
};

namespace {

std::shared_ptr<AreaFilePrefetch::Read> readAreaFile(const QString& filePath)
{
    auto read = std::make_shared<AreaFilePrefetch::Read>();
    if (QFileInfo::exists(filePath)) {
        read->file = std::make_shared<AreaFile>(filePath);
        read->sections = read->file->takeSchemes();
    }
    return read;
}

} // namespace

AreaFilePrefetch::AreaFilePrefetch(const QString& appDir)
    : m_read(std::async(std::launch::async, readAreaFile, appDir + AreasFile))
{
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
    if (read->file) {
        const int n = read->sections;
        // Every negative choice means the same: the first scheme.
        const int idx = toIntegerDef(read->file->idx.value_or(QString()), -1);
        if (idx < n)
            outcome.used = std::max(idx, -1);
        loaded = AreaSchemeList(std::move(read->file));
    } else if (QFileInfo::exists(storePath)) {
        std::vector<QSqlRecord> rows;
        QString error;
        if (!readOldStore(storePath, SelectAreas, rows, error)) {
            outcome.storeProblem = storeProblemText(OldAreasStore, error);
        } else {
            QStringList skipped;
            for (const QSqlRecord& row : rows) {
                ComAreaFilter scheme;
                scheme.Name = fieldText(row, QStringLiteral("Name"));
                const int count = fieldInt(row, QStringLiteral("AreaCount"));
                // The file cannot hold a nameless scheme or one without zones: its reader would stop there
                // and lose every later scheme. A named one is reported.
                if (scheme.Name.isEmpty() || count < 1) {
                    if (!scheme.Name.isEmpty())
                        skipped << scheme.Name;
                    continue;
                }
                scheme.aCount = std::min(count, MaxZones);
                for (int z = 1; z <= scheme.aCount; ++z) {
                    scheme.aName[z - 1] = fieldText(row, numbered(QStringLiteral("AreaName"), z));
                    scheme.aNo[z - 1] = fieldText(row, numbered(QStringLiteral("AreaNos"), z));
                }
                loaded.push_back(scheme);
                if (fieldInt(row, QStringLiteral("Used")) == 1)
                    outcome.used = int(loaded.size()) - 1;
            }
            if (!skipped.isEmpty())
                outcome.schemeProblem = skippedText(OldAreasStore, skipped);
            const int used = outcome.used;
            writeMigrated(appDir, AreasFile, outcome,
                          [&](const QString& path) { return WriteAreaFile(path, loaded, used); });
        }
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
        const IniFile ini(filePath);
        // Position in the file -> position in the list (0: skipped), for the recorded choice.
        std::vector<int> listed{0};
        QStringList skipped;
        int n = 1;
        for (;; ++n) {
            const QString section = numbered(MatrixSection, n);
            HLTFilter scheme;
            scheme.Name = ini.readString(section, NameKey);
            scheme.ColCount = ini.readInteger(section, QStringLiteral("ColCount"), 0);
            scheme.RowCount = ini.readInteger(section, QStringLiteral("RowCount"), 0);
            if (scheme.Name.isEmpty() || scheme.ColCount < 1 || scheme.RowCount < 1)
                break;
            // Every list of columns or rows is sized by these counts.
            if (!fitsMatrix(scheme)) {
                listed.push_back(0);
                skipped << section;
                continue;
            }
            for (int i = 1; i <= 33; ++i) {
                scheme.Col[i] =
                    placeWithin(ini.readInteger(section, numbered(QStringLiteral("Col"), i), 0), scheme.ColCount);
                scheme.Row[i] =
                    placeWithin(ini.readInteger(section, numbered(QStringLiteral("Row"), i), 0), scheme.RowCount);
            }
            loaded.push_back(scheme);
            listed.push_back(int(loaded.size()) - 1);
        }
        const int idx = ini.readInteger(UsedSection, IdxKey, -1);
        if (idx < n)
            outcome.used = idx < 1 ? std::max(idx, -1) : (listed[size_t(idx)] > 0 ? listed[size_t(idx)] : -1);
        if (!skipped.isEmpty())
            outcome.schemeProblem = skippedText(MatrixFile, skipped);
    } else if (QFileInfo::exists(storePath)) {
        std::vector<QSqlRecord> rows;
        QString error;
        if (!readOldStore(storePath, SelectMatrices, rows, error)) {
            outcome.storeProblem = storeProblemText(OldMatrixStore, error);
        } else {
            QStringList skipped;
            for (const QSqlRecord& row : rows) {
                HLTFilter scheme;
                scheme.Name = fieldText(row, QStringLiteral("Name"));
                scheme.ColCount = fieldInt(row, QStringLiteral("ColCount"));
                scheme.RowCount = fieldInt(row, QStringLiteral("RowCount"));
                // As for intervals: the file reader would end the list at such a scheme, or skip it. A named
                // one is reported, as the file reader reports the schemes it skips.
                if (scheme.Name.isEmpty() || scheme.ColCount < 1 || scheme.RowCount < 1 || !fitsMatrix(scheme)) {
                    if (!scheme.Name.isEmpty())
                        skipped << scheme.Name;
                    continue;
                }
                for (int i = 1; i <= 33; ++i) {
                    scheme.Col[i] = placeWithin(fieldInt(row, numbered(QStringLiteral("C"), i)), scheme.ColCount);
                    scheme.Row[i] = placeWithin(fieldInt(row, numbered(QStringLiteral("R"), i)), scheme.RowCount);
                }
                loaded.push_back(scheme);
                if (fieldInt(row, QStringLiteral("Used")) == 1)
                    outcome.used = int(loaded.size()) - 1;
            }
            if (!skipped.isEmpty())
                outcome.schemeProblem = skippedText(OldMatrixStore, skipped);
            const int used = outcome.used;
            writeMigrated(appDir, MatrixFile, outcome,
                          [&](const QString& path) { return WriteMatrixFile(path, loaded, used); });
        }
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
    const IniFile ini(fromSettings ? settingsPath : filePath);

    outcome.used = ini.readInteger(ExpressionSection, UsedKey, 1);
    for (int k = 1;; ++k) {
        const QString text = ini.readString(ExpressionSection, numbered(QStringLiteral("Exp"), k));
        const QString name = ini.readString(ExpressionSection, numbered(NameKey, k));
        if (text.isEmpty() || name.isEmpty())
            break;
        schemes.ExpressionNames.append(name);
        schemes.Expressions.append(text);
    }
    outcome.found = !schemes.Expressions.isEmpty();
    // A choice beyond the list (or before it) chooses the first expression rather than an item whose
    // position cannot even be computed.
    if (outcome.used < 0 || outcome.used > schemes.Expressions.size())
        outcome.used = 1;

    if (fromSettings && outcome.found) {
        const int used = outcome.used;
        writeMigrated(appDir, ExpressionFile, outcome, [&](const QString& path) {
            return WriteExpressionFile(path, schemes.ExpressionNames, schemes.Expressions, used);
        });
    }
    return outcome;
}

bool WriteAreaFile(const QString& path, const AreaSchemeList& areaSchemes, int used)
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
    return ini.save();
}

bool WriteMatrixFile(const QString& path, const std::vector<HLTFilter>& matrixSchemes, int used)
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
    return ini.save();
}

bool WriteExpressionFile(const QString& path, const QStringList& names, const QStringList& expressions,
                         std::optional<int> used)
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
    return ini.save();
}

} // namespace SchemeLoading
