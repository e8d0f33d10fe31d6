#pragma once

#include "core/SchemeRecords.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// Reading the user's interval, matrix and expression schemes from their files under UserSet, and moving
// them there from the older stores (two SQLite files and the settings file) on the first run after an
// older version. Paths are relative to the program folder, which is passed with a trailing "/".
namespace SchemeLoading {

inline const QString AreasFile = QStringLiteral("UserSet/Areas.txt");
inline const QString MatrixFile = QStringLiteral("UserSet/Matrix.txt");
inline const QString ExpressionFile = QStringLiteral("UserSet/Expression.txt");
inline const QString OldAreasStore = QStringLiteral("DB/SelfAreas.db");
inline const QString OldMatrixStore = QStringLiteral("DB/SelfHLTs.db");

// Status texts of the faults a load can meet; the file or store concerned is appended.
inline const QString StoreUnreadableText = QStringLiteral("旧方案库无法读取，未导入：");
inline const QString WriteFailedText = QStringLiteral("方案文件写入失败：");
// What to shorten when a scheme file would pass the bounds of its reader.
inline const QString ShortenSchemesText = QStringLiteral("请删去不再使用的方案，或缩短较长的方案。");
// A scheme that cannot be loaded (a grid no 33 reds can fill; in an older store also a matrix or interval
// scheme without a usable count): the file or store and the sections or names skipped are appended.
inline const QString DamagedSchemeText = QStringLiteral("方案数据有误，已跳过：");
// Schemes with a value longer than a whole read takes (%1 bytes) are skipped, as damaged ones are: the file and
// the section and key of each such value are appended.
inline const QString LongSchemeValueText = QStringLiteral("方案中的值长于%1字节，未予读入，已跳过：");
// Expressions whose text or name the file holds longer than a read gives (%1 bytes) are not used cut: they are
// left out, and the file and their names are appended.
inline const QString CutExpressionText = QStringLiteral("表达式超过了文件能保存的%1字节（GBK），读入不全，已跳过：");

// The zones a scheme record holds; a hand-edited count above this reads the first ten zones.
constexpr int MaxZones = 10;
// A matrix of the 33 reds uses at most 33 columns and 33 rows.
constexpr int MaxMatrixLines = 33;

struct LoadOutcome
{
    bool found = false;    // at least one scheme (expression) was loaded
    int used = -1;         // the recorded choice: "idx" (1-based; 0 = none, other values = first) or "Used"
    bool migrated = false; // the new file was written from an older store
    QString storeProblem;  // an older store that could not be read (then treated as missing)
    QString writeProblem;  // the new file could not be written (the schemes stay loaded)
    QString schemeProblem; // damaged schemes that were skipped (the others are loaded)
    // A file with a line past the bounds of a text file: the schemes before it are loaded, and the file was set
    // aside whole with those lines put back in its place (setDamagedFileAside), so that no save loses the rest.
    QString fileProblem;
};

// Reads UserSet/Areas.txt on a worker thread of its own, for the program's start: the window is built while
// the file is read. Waits for the reader when destroyed.
class AreaFilePrefetch
{
public:
    explicit AreaFilePrefetch(const QString& appDir);
    ~AreaFilePrefetch();
    AreaFilePrefetch(const AreaFilePrefetch&) = delete;
    AreaFilePrefetch& operator=(const AreaFilePrefetch&) = delete;

    struct Read;
    // What was read; waits for the reader. Only the first call gives it.
    std::shared_ptr<Read> take();
    // Calls done once the file is read: at once on the caller's thread when it is read already, else on the
    // reader's thread as it ends. The last call's done counts.
    void whenRead(std::function<void()> done);

private:
    std::shared_ptr<Read> readAndTell(const QString& filePath);

    std::mutex m_mutex;
    bool m_isRead = false;
    std::function<void()> m_whenRead;
    std::future<std::shared_ptr<Read>> m_read; // started last: the reader uses the members above
};

// Fills schemes.AreaSchemes (entry 0 empty) from UserSet/Areas.txt, else from DB/SelfAreas.db, which is
// then written out as UserSet/Areas.txt. Without either, no scheme is loaded. Names, zone names and number lists
// are read whole, up to ProfileLookup::MaxWholeValueBytes: a scheme with a longer one is skipped (schemeProblem)
// and a choice of it chooses the first scheme. A prefetch of the same folder gives the file as it read it, once; later
// loads read the file again.
LoadOutcome LoadAreaSchemes(const QString& appDir, UserSchemes& schemes, AreaFilePrefetch* prefetch = nullptr);

// Fills schemes.MatrixSchemes (entry 0 empty) from UserSet/Matrix.txt, else from DB/SelfHLTs.db, which is
// then written out as UserSet/Matrix.txt. Names are read whole, up to ProfileLookup::MaxWholeValueBytes: a scheme
// with a longer one is skipped as a damaged one is. A column or row outside the
// scheme's grid reads as 0 (not placed).
// A scheme with more than 33 columns or rows is skipped (schemeProblem); the choice follows the schemes
// that remain.
LoadOutcome LoadMatrixSchemes(const QString& appDir, UserSchemes& schemes);

// Fills schemes.ExpressionNames and schemes.Expressions from UserSet/Expression.txt, else from the section
// "Expression" of the settings file; expressions read from the settings file are written out as
// UserSet/Expression.txt (the settings file keeps its section). used defaults to 1. An entry whose text or name
// is longer than a read gives is left out of the lists (schemeProblem names it; a choice of it chooses the first
// expression) and written out whole; used is the position in the lists. One longer than
// ProfileLookup::MaxWholeValueBytes is not read at all, and then nothing is written out. A settings file read only
// up to its damage gives the entries before it and is not written out; its damage is not named here, as the
// settings' own read sets the file aside and names it.
LoadOutcome LoadExpressions(const QString& appDir, const QString& settingsPath, UserSchemes& schemes);
// A name as the messages about such entries show it: a long one is cut after 40 characters.
QString ShownExpressionName(const QString& name);
// The place (0-based) among the file's entries of expression item (0-based) of the loaded lists; other items as
// they are.
int ExpressionFileItem(const UserSchemes& schemes, int item);
// The item (0-based) of the loaded lists read from the file's entry at place (0-based); -1 when the lists left it
// out or it is no entry.
int ExpressionListItem(const UserSchemes& schemes, int place);

// Write a whole scheme file in the order the managers use: every scheme of the list (entry 0 of the arrays
// is skipped), then the choice. Earlier content of the file is dropped. False when nothing was written; refusal, when
// given, then gets IniFile::refusal: a file read up to its damage and not set aside, or one that would pass the
// bounds of its reader (with ShortenSchemesText), is not written.
bool WriteAreaFile(const QString& path, const AreaSchemeList& areaSchemes, int used, QString* refusal = nullptr);
bool WriteMatrixFile(const QString& path, const std::vector<HLTFilter>& matrixSchemes, int used,
                     QString* refusal = nullptr);
// Without a value for used the file gets no "Used" key.
bool WriteExpressionFile(const QString& path, const QStringList& names, const QStringList& expressions,
                         std::optional<int> used, QString* refusal = nullptr);

} // namespace SchemeLoading
