/*
 * Turns editor text, import lines and period lists into draws and runs them against a DrawStore.
 * The entry check stops at the first bad field and names its editor. storeDraw chooses update or
 * insert from a find. Import and delete each run in one transaction that ends in a commit or a
 * rollback, and text helpers build the messages and the export lines.
 */
#include "core/drawEditing.h"

#include "core/Constants.h"
#include "core/DrawStore.h"
#include "core/drawText.h"

#include <QSet>

#include <algorithm>

namespace DrawEditing {

namespace {

bool isAsciiDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// A number editor's value; 0 (outside every range) for text that is not ASCII digits.
int fieldNumber(const QString& text)
{
    // More than nine digits could overflow int, so that text gives 0 too: "0000000005" is refused
    // even though its value is 5.
    if (!isAsciiDigits(text) || text.size() > 9)
        return 0;
    return text.toInt();
}

} // namespace

std::optional<int> numberFromText(const QString& text)
{
    // Same rule as fieldNumber, but empty instead of 0, so text that is not a number can be told
    // apart from text that reads as 0.
    if (!isAsciiDigits(text) || text.size() > 9)
        return std::nullopt;
    return text.toInt();
}

EntryFieldCheck checkEntryFields(const EntryFields& fields)
{
    // The third field carries the product name only for the period and empty-field errors; the
    // ball errors carry an empty string.
    const QString product = Tavrin::ProductName;
    // A pasted period with other characters is as incomplete as a short one.
    if (fields[0].size() != 7 || !isAsciiDigits(fields[0]))
        return {0, QStringLiteral("期号有误，请输入完整!例如2005001"), product};
    for (int i = 1; i <= 7; ++i) {
        if (fields[i].isEmpty())
            return {i, QStringLiteral("开奖号码不能为空!"), product};
    }
    // The editors are compared as text, so "05" and "5" pass here and are caught by the draw check.
    for (int i = 1; i <= 4; ++i) {
        // With i up to 4, the pairs cover every red pair except 5 and 6, which is checked on its
        // own so that its message names both balls.
        for (int j = i + 1; j <= 6; ++j) {
            if (fields[i] == fields[j])
                return {i, QStringLiteral("红球%1与后续红球重复，请检查!").arg(i), QString()};
        }
    }
    if (fields[5] == fields[6])
        return {6, QStringLiteral("红球5与红球6重复，请检查!"), QString()};
    // The blue is checked before the reds, so a draw that is wrong in both points at editor 7.
    const int blue = fieldNumber(fields[7]);
    if (blue < 1 || blue > 16)
        return {7, QStringLiteral("蓝色球超出1—16，请检查!"), QString()};
    for (int i = 1; i <= 6; ++i) {
        const int red = fieldNumber(fields[i]);
        if (red < 1 || red > 33)
            return {i, QStringLiteral("红球%1超出1—33，请检查!").arg(i), QString()};
    }
    return {};
}

DrawRecord entryDraw(const EntryFields& fields)
{
    // Index 0 is the period, 1 to 6 the reds and 7 the blue; any field that is not digits becomes
    // 0.
    DrawRecord draw{};
    for (int i = 0; i < 8; ++i)
        draw[i] = fieldNumber(fields[i]);
    return draw;
}

StoreOutcome storeDraw(DrawStore& store, const DrawRecord& draw)
{
    DrawRecord stored{};
    if (store.find(draw[0], stored))
        return store.update(draw) ? StoreOutcome::Updated : StoreOutcome::Failed;
    // A false from find with an empty lastError means the period is absent, so the draw is
    // inserted; a false with an error means find failed.
    if (!store.lastError().isEmpty())
        return StoreOutcome::Failed;
    return store.insert(draw) ? StoreOutcome::Inserted : StoreOutcome::Failed;
}

ImportResult importDrawLines(DrawStore& store, const QStringList& lines, const StatusCallback& status)
{
    ImportResult result;
    // One transaction for speed; a line that stops the import still leaves the lines before it stored.
    if (!store.transaction()) {
        result.databaseError = store.lastError();
        return result;
    }
    int done = 0;
    QSet<int> periods;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNumber = int(i) + 1;
        // A bad or refused line breaks out of the loop, and the lines before it are still
        // committed; a store failure rolls everything back instead.
        std::optional<DrawRecord> draw = parseDrawLine(lines[i]);
        if (!draw) {
            result.failedLine = lineNumber;
            break;
        }
        const DrawCheck check = CheckEnteredDraw(*draw);
        if (check != DrawCheck::Ok) {
            result.failedLine = lineNumber;
            result.checkMessage = drawCheckMessage(check);
            break;
        }
        if (status)
            status(QStringLiteral("正在导入第%1期的开奖数据...").arg((*draw)[0]));
        if (storeDraw(store, *draw) == StoreOutcome::Failed) {
            // A store that refuses (locked, read-only) keeps nothing of the import.
            result.failedLine = lineNumber;
            result.databaseError = store.lastError();
            store.rollback();
            return result;
        }
        ++done;
        // Periods are counted in a set: a file that lists one period twice counts two stored lines
        // but only one draw.
        periods.insert((*draw)[0]);
    }
    // When the commit fails, the work is rolled back and the stored counts are never set.
    if (!store.commit()) {
        result.databaseError = store.lastError();
        store.rollback();
        return result;
    }
    result.storedLines = done;
    result.storedDraws = int(periods.size());
    return result;
}

bool applyImportFileLines(const QStringList& lines, QString& text)
{
    // A file of blank lines only gives false and leaves text untouched.
    if (std::all_of(lines.begin(), lines.end(), [](const QString& line) { return line.trimmed().isEmpty(); }))
        return false;
    text = lines.join(QLatin1Char('\n'));
    return true;
}

QString importLineMessage(int line)
{
    return QStringLiteral("第%1行记录的格式不正确!\n正确格式为每行一期开奖数据。\n"
                          "例如：第2004088期，红球02、10、19、22、24、32，蓝球14，写作：2004088:02-10-19-22-24-32-14")
        .arg(line);
}

QString importStoppedText(const ImportResult& result)
{
    // With storedDraws 3 the tail is the after-text filled with 3; with 0 it is the at-first text.
    return ImportStoppedText +
           (result.storedDraws > 0 ? ImportStoppedAfterText.arg(result.storedDraws) : ImportStoppedAtFirstText);
}

bool exportDrawLines(DrawStore& store, QStringList& lines)
{
    lines.clear();
    std::vector<DrawRecord> draws;
    if (!store.all(draws))
        return false;
    lines.reserve(qsizetype(draws.size()));
    for (const DrawRecord& draw : draws)
        lines.append(formatDrawLine(draw));
    return true;
}

QString withTxtExtension(const QString& fileName)
{
    // Case is ignored: "a.TXT" stays as it is, and "a" becomes "a.txt".
    if (fileName.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        return fileName;
    return fileName + QLatin1String(".txt");
}

bool deletePeriods(DrawStore& store, const QStringList& periods, const StatusCallback& status, QString* error)
{
    // The error is taken before a rollback, which clears it.
    const auto fail = [&store, error]() {
        if (error)
            *error = store.lastError();
        store.rollback();
        return false;
    };
    if (!store.transaction())
        return fail();
    for (const QString& line : periods) {
        if (status)
            status(QStringLiteral("正在删除第%1期的开奖数据...").arg(line));
        const std::optional<int> period = numberFromText(line);
        DrawRecord stored{};
        // A line that is not digits, or that finds no row, is skipped; only a find that fails with
        // an error ends the whole delete.
        if (!period || !store.find(*period, stored)) {
            // A line that names no stored period deletes nothing, as a statement on it would.
            if (store.lastError().isEmpty())
                continue;
            return fail();
        }
        if (!store.remove(*period))
            return fail();
    }
    // A failed commit also goes through fail, so error receives its text and the transaction is
    // rolled back.
    return store.commit() || fail();
}

} // namespace DrawEditing
