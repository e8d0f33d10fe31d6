#pragma once

#include "core/DrawRecord.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

class DialogService;
class DrawStore;
class LimitClock;
class LimitTimer;
class QNetworkAccessManager;
class QNetworkReply;
class QWidget;

// The daily online draw update: fetches the results page, shows the draws that are new or changed, stores
// them after the user agrees and asks the host to reload the history. Everything runs on the UI thread and
// asynchronously: the main window stays usable while the page is awaited, and a second run cannot start
// while one is under way.
class OnlineDrawUpdate : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultTimeLimitMs = 15000;
    // The results page is a few kilobytes; a larger answer is no page.
    static constexpr qint64 MaxPageBytes = 1024 * 1024;
    // The most of the answer the reply keeps before it is read; what follows waits in the network meanwhile.
    static constexpr qint64 ReadBufferSize = 64 * 1024;

    // settingsPath: YarvSet.ini, whose section Update key Date records the last run that got a valid page and
    // refused nothing of it.
    OnlineDrawUpdate(DrawStore& store, DialogService& dialogs, const QString& settingsPath, QObject* parent = nullptr);
    ~OnlineDrawUpdate() override;

    void setDialogParent(QWidget* parent) { m_dialogParent = parent; }
    void setTimeLimit(int milliseconds) { m_timeLimitMs = milliseconds; }
    int timeLimit() const { return m_timeLimitMs; }
    // The clock of the time limit; the event loop's timers without one (tests move one by hand).
    void setClock(LimitClock* clock);
    void setToday(std::function<QDate()> today) { m_today = std::move(today); }

    bool isRunning() const { return m_running; }
    // The most bytes of the last run's answer the update kept at once: whatever a server sends, no more than the
    // cap. What the network thread buffers before the page is read is bounded by the reply's read buffer, which
    // Qt keeps only roughly on a loaded machine; the benchmark measures it.
    qint64 largestKept() const { return m_largestKept; }

    // One update run. Ends at once (emitting finished) when Update/Date holds today's date; else fetches
    // the page under resultsBase (settings U1; the built-in address when blank). False, doing nothing, when
    // a run is already under way.
    bool run(const QString& resultsBase);
    // An update on request: empties Update/Date at once, and the next run does not stop at the date even
    // when the settings file cannot be written (then false, after a message).
    bool clearDate();

    // Today's date as the settings file holds it (the system's short date format).
    static QString dateText(const QDate& date);
    // resultsBase + "his311.html", or the built-in page when resultsBase is blank; invalid unless the address
    // is http or https.
    static QUrl resultsPageUrl(const QString& resultsBase);
    // The page as text: bytes decoded from GBK, markup (if any) reduced to its text with line breaks.
    static QString pageText(const QByteArray& body);
    // More than three lines and the marker "chck=".
    static bool isValidPage(const QString& text, const QStringList& lines);
    // The first of the three header lines of a valid page that reads as a draw (the page lacks a header
    // line); -1 when none does.
    static qsizetype drawInHeader(const QStringList& lines);
    // A draw line of the page that the update offers: one not stored as it stands.
    struct OfferedDraw
    {
        QString line;                     // as the page has it, trimmed
        std::optional<DrawRecord> draw;   // its numbers; empty when the line cannot be read
        std::optional<DrawRecord> stored; // the stored draw of its period, which it changes; empty when new
    };
    // The page's draw lines (after the three header lines), trimmed, blank lines left out, in page order,
    // without those whose numbers equal the stored draw of their period: the page may write a draw with any
    // separators and figures, and its reds in any order.
    static std::vector<OfferedDraw> offeredDraws(const QStringList& drawLines, const std::vector<DrawRecord>& stored);
    // Every run of ASCII digits of the line in order: period, six reds, blue; then the draw check, which sorts
    // the reds. False when the line has other than eight numbers, a number with other figures than the draw
    // text line gives it (seven for the period, two for a ball), or fails the check.
    static bool readDrawLine(const QString& line, DrawRecord& draw);
    // Two draw lines of the page, trimmed, that give one period other numbers: the page does not say which
    // draw is right.
    struct PeriodConflict
    {
        QString first;
        QString second;
    };
    // The first such pair in page order, lines that cannot be read left out; empty when the page has none.
    static std::optional<PeriodConflict> periodConflict(const QStringList& drawLines);
    // The text of the Yes/No question: each line as the page has it (cut when long, as a refusal cuts it), a
    // change followed by the stored numbers it replaces.
    static QString questionText(const std::vector<OfferedDraw>& draws);
    // The refusal of a broken list, naming the line (cut when long) after what was wrong with it.
    static QString listErrorText(const QString& what, const QString& line);
    // The refusal of a page that gives one period two draws, naming both lines (cut when long).
    static QString periodConflictText(const PeriodConflict& conflict);

signals:
    void statusText(const QString& text);
    // True while the page is awaited; not reset when the wait ends by the time limit.
    void waitingForPage(bool waiting);
    // True while draws are stored and the history is reloaded (the hourglass).
    void busy(bool busy);
    // New draws are stored: the host reloads the draw history and every view now.
    void drawsStored();
    void finished();

private:
    void onReadyRead();
    // Moves what the reply holds into the page, a piece at a time. False once the page would pass its cap: the
    // piece that would is not kept.
    bool takeArrived();
    void onReplyFinished();
    // Ends a run whose answer is no page, the transfer dropped, as a broken transfer ends.
    void endWithoutPage();
    void dropReply();
    void onTimeLimit();
    // Stores the new and changed draws among the page's draw lines. False when a line was refused or the store
    // failed: the page is then not taken in and the date stays, so that the next start tries again.
    bool applyDrawLines(const QStringList& drawLines);
    void writeDate(const QString& value);
    void finish();
    QString today() const;

    DrawStore& m_store;
    DialogService& m_dialogs;
    QString m_settingsPath;
    QWidget* m_dialogParent = nullptr;
    int m_timeLimitMs = DefaultTimeLimitMs;
    std::function<QDate()> m_today;
    bool m_running = false;
    bool m_requested = false;
    QNetworkAccessManager* m_network = nullptr;
    LimitTimer* m_limit = nullptr;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_page; // the answer's body read so far
    qint64 m_largestKept = 0;
};
