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
#include <sys/mman.h>
#include <unistd.h>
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

// What the interval loader looks up in the file, read in one pass by the settings-file reads' rules: the
// first section of each name Area<n> with the first value of each key in it, and the choice. The schemes are
// read straight into their records, so that a file of many schemes costs little more than the schemes
// themselves.
class AreaFile
{
public:
    explicit AreaFile(const QString& path);

    // The schemes of the sections Area1, Area2, … up to the first that is missing or has no name or no zone,
    // with entry 0 empty.
    std::vector<ComAreaFilter> takeSchemes(int& sectionsRead);
    std::optional<QString> idx;

private:
    // Keys by slot: 0 Name, 1 aCount, 2.. aName1.., 2 + MaxZones.. aNo1..
    static int slotOf(QStringView key);
    void put(size_t record, int slot, QStringView raw);

    std::vector<ComAreaFilter> m_records{1}; // in the order met, entry 0 empty
    std::vector<uint32_t> m_present{0};      // the slots found, a bit each
    std::vector<int> m_counts{0}; // aCount as read (0 when it is no integer)
    // n -> record; while the sections come in the order 1, 2, … (as the manager writes them) record n is section
    // n and the map stays empty.
    bool m_inOrder = true;
    std::unordered_map<int, size_t> m_recordOf;
    size_t recordOf(int n) const; // 0: no such section
};

AreaFile::AreaFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Room for as many schemes as the file can hold (a scheme takes some 24 bytes at least), so that the
    // records are never moved while they are read; memory the schemes do not fill is never touched.
    const size_t room = size_t(std::min<qint64>(file.size() / 24 + 2, qint64(1) << 20));
    m_records.reserve(room);
    // The records of many schemes fill a large block page by page: in large pages that costs a fault per 2 MB
    // instead of one per 4 KB, which with 100,000 schemes is most of the time they take.
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(m_records.data()) + page - 1) & ~(page - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(m_records.data() + room) & ~(page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    m_present.reserve(room);
    m_counts.reserve(room);
    Gbk::LineReader lines(file);
    Gbk::Codec codec;
    QByteArray bytes;
    QString line;
    bool usedSeen = false;
    bool inUsed = false;
    size_t current = 0; // 0: no section whose keys are kept
    while (lines.next(bytes)) {
        // Most lines are ASCII: they are widened into one buffer instead of a new text each.
        bool ascii = true;
        for (char c : std::as_const(bytes))
            ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        if (ascii) {
            line.resize(bytes.size());
            for (qsizetype i = 0; i < bytes.size(); ++i)
                line[i] = QLatin1Char(bytes.at(i));
        } else {
            line = codec.decode(bytes);
        }
        QStringView name;
        QStringView raw;
        const ProfileLookup::LineKind kind = ProfileLookup::parseLine(line, name, raw);
        if (kind == ProfileLookup::LineKind::Section) {
            current = 0;
            inUsed = false;
            if (sameFolded(name, QLatin1StringView("used"))) {
                inUsed = !usedSeen;
                usedSeen = true;
            } else if (const int n = numberAfter(name, QLatin1StringView("area"), INT_MAX)) {
                bool fresh = false;
                if (m_inOrder && size_t(n) == m_records.size()) {
                    fresh = true;
                } else {
                    if (m_inOrder) {
                        m_inOrder = false;
                        for (size_t k = 1; k < m_records.size(); ++k)
                            m_recordOf.emplace(int(k), k);
                    }
                    fresh = m_recordOf.try_emplace(n, m_records.size()).second;
                }
                if (fresh) {
                    current = m_records.size();
                    m_records.emplace_back();
                    m_present.push_back(0);
                    m_counts.push_back(0);
                }
            }
            continue;
        }
        if (kind != ProfileLookup::LineKind::Key)
            continue;
        if (inUsed && !idx && sameFolded(name, QLatin1StringView("idx")))
            idx = ProfileLookup::valueText(raw);
        else if (current)
            put(current, slotOf(name), raw);
    }
}

size_t AreaFile::recordOf(int n) const
{
    if (m_inOrder)
        return size_t(n) < m_records.size() ? size_t(n) : 0;
    const auto found = m_recordOf.find(n);
    return found == m_recordOf.end() ? 0 : found->second;
}

int AreaFile::slotOf(QStringView key)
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

void AreaFile::put(size_t record, int slot, QStringView raw)
{
    if (slot < 0 || (m_present[record] >> slot) & 1)
        return;
    m_present[record] |= 1u << slot;
    ComAreaFilter& scheme = m_records[record];
    QString value = ProfileLookup::valueText(raw);
    if (slot == 0)
        scheme.Name = std::move(value);
    else if (slot == 1)
        m_counts[record] = toIntegerDef(value, 0);
    else if (slot <= 1 + MaxZones)
        scheme.aName[size_t(slot - 2)] = std::move(value);
    else
        scheme.aNo[size_t(slot - 2 - MaxZones)] = std::move(value);
}

std::vector<ComAreaFilter> AreaFile::takeSchemes(int& sectionsRead)
{
    // The sections that make schemes, and whether each stands at its own place in the records.
    std::vector<size_t> order{0};
    bool inPlace = true;
    for (int n = 1;; ++n) {
        const size_t r = recordOf(n);
        if (r == 0)
            break;
        if (m_records[r].Name.trimmed().isEmpty() || m_counts[r] <= 0)
            break;
        order.push_back(r);
        inPlace = inPlace && r == size_t(n);
    }
    sectionsRead = int(order.size());
    std::vector<ComAreaFilter> schemes;
    if (inPlace) {
        schemes = std::move(m_records);
        schemes.resize(order.size());
    } else {
        schemes.resize(order.size());
        for (size_t n = 1; n < order.size(); ++n)
            schemes[n] = std::move(m_records[order[n]]);
    }
    for (size_t n = 1; n < order.size(); ++n) {
        const size_t r = order[n];
        ComAreaFilter& scheme = schemes[n];
        scheme.Name = scheme.Name.trimmed();
        scheme.aCount = std::min(m_counts[r], MaxZones);
        for (int z = 1; z <= MaxZones; ++z) {
            QString& zoneName = scheme.aName[size_t(z - 1)];
            QString& zoneNumbers = scheme.aNo[size_t(z - 1)];
            if (z > scheme.aCount) {
                zoneName.clear();
                zoneNumbers.clear();
                continue;
            }
            zoneName = (m_present[r] >> (1 + z)) & 1 ? zoneName.trimmed() : numbered(QStringLiteral("A"), z);
            zoneNumbers = zoneNumbers.trimmed();
        }
    }
    return schemes;
}

} // namespace

LoadOutcome LoadAreaSchemes(const QString& appDir, UserSchemes& schemes)
{
    LoadOutcome outcome;
    std::vector<ComAreaFilter> loaded(1);
    const QString filePath = appDir + AreasFile;
    const QString storePath = appDir + OldAreasStore;

    if (QFileInfo::exists(filePath)) {
        AreaFile file(filePath);
        int n = 0;
        loaded = file.takeSchemes(n);
        // Every negative choice means the same: the first scheme.
        const int idx = toIntegerDef(file.idx.value_or(QString()), -1);
        if (idx < n)
            outcome.used = std::max(idx, -1);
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

bool WriteAreaFile(const QString& path, const std::vector<ComAreaFilter>& areaSchemes, int used)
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
