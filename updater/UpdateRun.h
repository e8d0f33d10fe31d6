#pragma once

#include "core/Constants.h"
#include "platform/DialogService.h"
#include "updater/updateInfo.h"

#include <QFile>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class LimitClock;
class QNetworkAccessManager;
class QNetworkProxy;
class QWidget;
class Transfer;

// What a check works with; tests give a temporary folder, a local server, a clock of their own and a probe.
struct UpdateSetup
{
    QString programDir;                       // UpdaterDir: the program folder, with or without a trailing "/"
    QString updateBase = Tavrin::UpdateBase;  // the built-in base: default of U10, and where files come from
    int stallMs = 30000;                      // a transfer without data this long fails
    int fileDeadlineMs = 10 * 60 * 1000;      // every page and file is whole within this time or fails
    int checkDeadlineMs = 30 * 60 * 1000;     // and all of them within this time of the check's start
    qint64 fileSizeCap = 256 * 1024 * 1024;   // the most a file may have that the list gives no size for
    std::function<bool()> mainProgramRunning; // empty: whether the main window's instance lock is held
    int installStop = -1; // tests: the install ends as if the program were killed after this many changes
    LimitClock* clock = nullptr; // tests: the clock of the stall time and the deadlines; the real time without one
};

// The state a check leaves behind for the window and the next check.
struct UpdateState
{
    QString LocalVersion;
    QString ServerVersion;
    bool InfoPagePending = false;
    QList<UpdateFile> UpdateFiles;
};

// One update check at a time, driven by the transfers' signals: reads the local version, fetches the
// information page, compares, fetches the release notes without waiting, downloads the listed files into
// temp, waits for the main program to end and installs all files or none, update.ini with the server's text
// last of all. After an install whose journal could not be read, the folder's version is not trusted: every
// listed file is checked against its digest, and those that differ are fetched and installed. Messages go
// through the dialog service; what the window shows goes out as signals.
class UpdateRun : public QObject
{
    Q_OBJECT
public:
    // The information page is a short INI text; anything longer is not one.
    static constexpr qint64 InfoPageLimit = 1024 * 1024;

    UpdateRun(const UpdateSetup& setup, DialogService& dialogs, QObject* parent = nullptr);
    ~UpdateRun() override;

    void setDialogParent(QWidget* parent) { m_dialogParent = parent; }
    // The proxy of every request; no proxy unless set.
    void setProxy(const QNetworkProxy& proxy);
    // The program folder with a trailing "/".
    const QString& UpdaterDir() const { return m_dir; }
    const UpdateState& state() const { return m_state; }
    bool isRunning() const { return m_running; }

    // Takes back or carries through an install that was stopped, before anything else reads the folder; a
    // folder that cannot be brought back to one version is reported, and so is a journal that had to be set
    // aside. The downloads of a check that was killed are removed.
    void repairInstall();
    // Starts a check; false, doing nothing, while one runs.
    bool start();
    // Ends a running check at once (the window closes): requests are aborted. Never called while files are
    // installed: that happens within one call.
    void abort();

signals:
    void statusText(const QString& text);
    // The hourglass: true from the start of the fetch, false on every way out.
    void busy(bool busy);
    void fileLinesReset(const QStringList& lines);
    void fileLineChanged(int index, const QString& line);
    void fileLineSelected(int index);
    // A page to show: the information page, then the release notes.
    void pageLoaded(const QByteArray& body, const QByteArray& contentType);
    // A file download's size (0 when not announced), the bytes so far, its end.
    void transferBegun(qint64 total);
    void transferProgress(qint64 received);
    void transferEnded();
    // The error of a failed transfer.
    void transferStatus(const QString& text);
    // The main program may be started: every file is in place.
    void mainProgramReady(bool ready);
    void finished();

private:
    QString localVersion() const;
    QString updateBaseSetting() const;
    void onInfoPage();
    void fetchNotes();
    // Whether each listed file already stands at its target with the digest the list gives.
    QList<bool> filesInPlace() const;
    // The folder matches the list after a journal was set aside.
    void endRepair();
    bool record(const QString& relative);
    bool madeFolder(const QString& folder);
    // A write to the program folder's disk failed with error at fileName: the downloads end, and their box says so.
    void failedLocally(int error, const QString& fileName);
    void nextDownload();
    void DownloadToFile(const QUrl& url, const QString& fileName);
    void onFileDone();
    void fileFailed(int index);
    void afterDownloads();
    void install();
    void noUpdate();
    // A check that installs nothing leaves the program folder as it found it.
    void discardDownloads();
    void message(const QString& text, DialogService::Icon icon);
    void end();
    QString path(const QString& relative) const { return m_dir + relative; }
    QString tempPath(const QString& name) const;
    Transfer* newTransfer(const QUrl& url, qint64 bodyLimit);

    UpdateSetup m_setup;
    DialogService& m_dialogs;
    QWidget* m_dialogParent = nullptr;
    QString m_dir;
    QNetworkAccessManager* m_network = nullptr;
    UpdateState m_state;
    bool m_running = false;
    bool m_busy = false;
    QByteArray m_serverText; // the information page's text, update.ini once the files are in
    QString m_pageBase;      // the base of this check's pages
    QStringList m_targets;   // absolute target per listed file, empty when refused
    QList<bool> m_inPlace;   // per listed file: neither fetched nor installed, its target is that file already
    bool m_repairing = false; // the folder's version is not trusted: a journal was set aside
    int m_index = 0;         // the file being downloaded
    bool m_failed = false;
    QString m_localFailure; // the first write the disk refused this check, in the user's words
    qint64 m_checkStart = 0; // on the setup's clock
    QPointer<Transfer> m_info;
    QPointer<Transfer> m_notes;
    QPointer<Transfer> m_download;
    QFile m_file;
};
