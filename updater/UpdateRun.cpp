#include "updater/UpdateRun.h"

#include "platform/AppDir.h"
#include "platform/AtomicFile.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "platform/LimitTimer.h"
#include "platform/SingleInstance.h"
#include "platform/gui/DocumentText.h"
#include "updater/Transfer.h"
#include "updater/downloadRecord.h"
#include "updater/installFiles.h"
#include "updater/updateTexts.h"
#include "updater/versionRule.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

UpdateRun::UpdateRun(const UpdateSetup& setup, DialogService& dialogs, QObject* parent)
    : QObject(parent), m_setup(setup), m_dialogs(dialogs), m_dir(AppDir::withTrailingSlash(setup.programDir)),
      m_network(new QNetworkAccessManager(this))
{
    if (!m_setup.mainProgramRunning)
        m_setup.mainProgramRunning = [] { return SingleInstance::isRunning(Tavrin::MainWindowCaption); };
    m_network->setObjectName(QStringLiteral("IDHTTP_Update"));
    m_network->setProxy(QNetworkProxy::NoProxy);
    m_state.ServerVersion = UpdateTexts::Unknown;
}

UpdateRun::~UpdateRun() = default;

void UpdateRun::setProxy(const QNetworkProxy& proxy)
{
    m_network->setProxy(proxy);
}

QString UpdateRun::tempPath(const QString& name) const
{
    return path(UpdateTexts::TempFolder + u'/' + name);
}

Transfer* UpdateRun::newTransfer(const QUrl& url, qint64 bodyLimit)
{
    auto* transfer = new Transfer(*m_network, url, this);
    transfer->setClock(m_setup.clock);
    transfer->setStallTime(m_setup.stallMs);
    transfer->setBodyLimit(bodyLimit);
    // Its own time, and no more than what is left of the check's: one that has run out fails at once.
    const qint64 checkLeft = m_setup.checkDeadlineMs - (limitNow(m_setup.clock) - m_checkStart);
    transfer->setDeadline(int(std::clamp<qint64>(checkLeft, 1, m_setup.fileDeadlineMs)));
    return transfer;
}

QString UpdateRun::localVersion() const
{
    const IniFile ini(path(UpdateTexts::VersionFile));
    const QString version = ini.readString(UpdateTexts::InfoSection, UpdateTexts::VersionKey).trimmed();
    return version.isEmpty() ? UpdateTexts::Unknown : version;
}

QString UpdateRun::updateBaseSetting() const
{
    const IniFile settings(path(UpdateTexts::SettingsFile));
    const QString base = settings.readString(UpdateTexts::UrlsSection, UpdateTexts::BaseKey).trimmed();
    return base.isEmpty() ? m_setup.updateBase : base;
}

void UpdateRun::message(const QString& text, DialogService::Icon icon)
{
    m_dialogs.message(m_dialogParent, Tavrin::ProductName, text, icon);
}

void UpdateRun::repairInstall()
{
    FolderInstall folder(m_dir);
    const FolderInstall::Recovery recovery = folder.recover();
    if (recovery == FolderInstall::Recovery::Failed)
        message(folder.failureText(Tavrin::WriteFailedText), DialogService::Icon::Warning);
    else if (recovery == FolderInstall::Recovery::SetAside)
        message(UpdateTexts::journalSetAsideText(folder.setAsidePath()), DialogService::Icon::Warning);
    // Only this program downloads, and only one of it runs: what the record names is a killed check's. While the
    // main program's start holds the folder for its recovery, the downloads wait for the next start.
    if (recovery != FolderInstall::Recovery::Busy)
        DownloadRecord::discard(m_dir);
}

bool UpdateRun::start()
{
    if (m_running)
        return false;
    m_running = true;
    m_serverText.clear();
    m_inPlace.clear();
    m_repairing = false;
    m_failed = false;
    m_localFailure.clear();
    m_state.LocalVersion = localVersion();
    if (m_state.LocalVersion == UpdateTexts::Unknown) {
        message(UpdateTexts::NoVersionText, DialogService::Icon::Warning);
        end();
        return true;
    }
    m_pageBase = updateBaseSetting();
    m_busy = true;
    emit busy(true);
    emit statusText(UpdateTexts::CheckingStatus);
    m_state.InfoPagePending = true;
    // An address that is not http or https is never fetched: the transfer fails at once.
    m_checkStart = limitNow(m_setup.clock);
    m_info = newTransfer(pageAddress(m_pageBase, UpdateTexts::InfoPage), InfoPageLimit);
    connect(m_info, &Transfer::finished, this, &UpdateRun::onInfoPage);
    m_info->start();
    return true;
}

void UpdateRun::onInfoPage()
{
    Transfer* info = m_info;
    m_info = nullptr;
    info->deleteLater();
    m_state.InfoPagePending = false;
    if (!info->succeeded()) {
        emit transferStatus(info->errorText());
        noUpdate();
        return;
    }
    emit pageLoaded(info->body(), info->contentType());
    // The page's text as update.ini will hold it once the files are in, and read from exactly those bytes: the
    // new version is recorded only when the install is complete.
    const QStringList lines = Gbk::splitLines(DocumentText::visibleText(info->body(), info->contentType()));
    for (const QString& line : lines)
        m_serverText += Gbk::encode(line) + "\r\n";
    emit statusText(UpdateTexts::InfoLoadedStatus);
    const UpdateInfo updateInfo = readUpdateInfo(m_serverText);
    m_state.ServerVersion = updateInfo.version;
    m_state.UpdateFiles = updateInfo.files;
    // Every entry is judged before anything is fetched.
    m_targets = planTargets(m_state.UpdateFiles, m_dir);
    // After a journal that could not be read the folder may hold files of both versions, and update.ini, which
    // the main program rewrites at its start, may name either: the files themselves are compared with the list.
    m_repairing = m_state.ServerVersion != UpdateTexts::Unknown && !FolderInstall(m_dir).setAsideJournals().isEmpty();
    m_inPlace = m_repairing ? filesInPlace() : QList<bool>(m_state.UpdateFiles.size(), false);
    const bool allInPlace = std::all_of(m_inPlace.cbegin(), m_inPlace.cend(), [](bool inPlace) { return inPlace; });
    if (!offersUpdate(m_state.ServerVersion, m_state.LocalVersion) && !(m_repairing && !allInPlace)) {
        if (m_repairing)
            endRepair();
        noUpdate();
        return;
    }
    fetchNotes();
    QStringList fileLines;
    for (qsizetype i = 0; i < m_state.UpdateFiles.size(); ++i)
        fileLines << UpdateTexts::fileLine(m_inPlace[i] ? UpdateTexts::InPlaceLine : UpdateTexts::WaitingLine,
                                           m_state.UpdateFiles[i].name);
    emit fileLinesReset(fileLines);
    emit statusText(UpdateTexts::DownloadStartStatus);
    if (!QFileInfo::exists(path(UpdateTexts::TempFolder))) {
        const QString temp = path(UpdateTexts::TempFolder);
        if (!record(UpdateTexts::TempFolder + u'/') || !madeFolder(temp)) {
            afterDownloads();
            return;
        }
    }
    m_index = 0;
    nextDownload();
}

bool UpdateRun::madeFolder(const QString& folder)
{
    if (::mkdir(QFile::encodeName(folder).constData(), 0777) == 0)
        return true;
    failedLocally(errno, folder);
    return false;
}

void UpdateRun::failedLocally(int error, const QString& fileName)
{
    const QString failure = withWriteFailureCause(Tavrin::WriteFailedText, error, fileName);
    emit transferStatus(failure);
    // The first is what stopped the downloads.
    if (m_localFailure.isEmpty())
        m_localFailure = failure;
    m_failed = true;
}

QList<bool> UpdateRun::filesInPlace() const
{
    QList<bool> inPlace;
    for (qsizetype i = 0; i < m_state.UpdateFiles.size(); ++i) {
        inPlace.append(!m_targets[i].isEmpty() && QFileInfo(m_targets[i]).isFile() &&
                       fileSha256(m_targets[i]).toHex() == m_state.UpdateFiles[i].digest.toLatin1().toLower());
    }
    return inPlace;
}

void UpdateRun::endRepair()
{
    // Every listed file is the list's: the folder is of one version again. The install whose journal was lost may
    // have left copies at the names beside a target, but only a journal tells those from a user's backup of the
    // same bytes: they stay, costing only space, and a later install takes the numbered names beside them. Every
    // journal set aside asked for this check, however many.
    for (const QString& name : FolderInstall(m_dir).setAsideJournals())
        QFile::remove(path(name));
}

bool UpdateRun::record(const QString& relative)
{
    int error = 0;
    if (DownloadRecord::add(m_dir, relative, &error))
        return true;
    // Nothing is made that a start after a kill would not find to remove.
    failedLocally(error, path(DownloadRecord::FileName));
    return false;
}

void UpdateRun::fetchNotes()
{
    if (m_notes) {
        m_notes->abort();
        m_notes->deleteLater();
    }
    auto* notes = newTransfer(pageAddress(m_pageBase, UpdateTexts::NotesPage), InfoPageLimit);
    m_notes = notes;
    connect(notes, &Transfer::finished, this, [this, notes] {
        notes->deleteLater();
        if (notes->succeeded())
            emit pageLoaded(notes->body(), notes->contentType());
    });
    notes->start();
}

void UpdateRun::nextDownload()
{
    for (; m_index < m_state.UpdateFiles.size(); ++m_index) {
        const QString& name = m_state.UpdateFiles[m_index].name;
        emit fileLineSelected(m_index);
        if (m_inPlace[m_index])
            continue;
        if (m_targets.value(m_index).isEmpty()) {
            // A refused entry is never fetched: it fails like a file that did not arrive.
            fileFailed(m_index);
            continue;
        }
        emit statusText(UpdateTexts::DownloadingStatus + name);
        if (!record(UpdateTexts::TempFolder + u'/' + name))
            break;
        // What a failed run left at the name goes first; what cannot go is told as the cause, not the name taken.
        if (::unlink(QFile::encodeName(tempPath(name)).constData()) != 0 && errno != ENOENT) {
            failedLocally(errno, tempPath(name));
            break;
        }
        emit fileLineChanged(m_index, UpdateTexts::fileLine(UpdateTexts::DownloadingLine, name));
        DownloadToFile(fileAddress(m_setup.updateBase, name), tempPath(name));
        return;
    }
    afterDownloads();
}

void UpdateRun::DownloadToFile(const QUrl& url, const QString& fileName)
{
    m_file.setFileName(fileName);
    // A fresh file: whatever stood at the name was removed, and nothing may have taken its place since. Unbuffered,
    // so that a write the disk refuses fails with its own error, not a later flush.
    errno = 0;
    const bool opened = m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered);
    const int openError = errno;
    // A file may not be larger than the list says, or than the cap when it gives no size.
    const qint64 size = m_state.UpdateFiles[m_index].size;
    m_download = newTransfer(url, size >= 0 ? size : m_setup.fileSizeCap);
    if (opened)
        m_download->setSink(&m_file);
    connect(m_download, &Transfer::begun, this, &UpdateRun::transferBegun);
    connect(m_download, &Transfer::progress, this, &UpdateRun::transferProgress);
    connect(m_download, &Transfer::finished, this, &UpdateRun::onFileDone);
    if (opened) {
        m_download->start();
    } else {
        m_download->deleteLater();
        m_download = nullptr;
        failedLocally(openError, fileName);
        afterDownloads();
    }
}

void UpdateRun::onFileDone()
{
    Transfer* download = m_download;
    m_download = nullptr;
    download->deleteLater();
    errno = 0;
    const bool written = m_file.flush();
    const int flushError = written ? 0 : errno;
    m_file.close();
    emit transferEnded();
    if (!download->succeeded() || !written) {
        const QString fileName = m_file.fileName();
        if (download->sinkFailed())
            failedLocally(download->sinkError(), fileName);
        else if (download->succeeded())
            failedLocally(flushError, fileName);
        else
            emit transferStatus(download->errorText());
        m_failed = true;
        afterDownloads();
        return;
    }
    const UpdateFile& file = m_state.UpdateFiles[m_index];
    QFile saved(tempPath(file.name));
    // The digest of the bytes as they went to the file: the file is not read again.
    if (saved.exists() && download->sinkDigest().toHex() == file.digest.toLatin1().toLower()) {
        emit fileLineChanged(m_index, UpdateTexts::fileLine(UpdateTexts::DownloadedLine, file.name));
    } else {
        // Not the file the list describes: it must not stay where a later step could take it for one.
        saved.remove();
        fileFailed(m_index);
    }
    ++m_index;
    nextDownload();
}

void UpdateRun::fileFailed(int index)
{
    const QString& name = m_state.UpdateFiles[index].name;
    emit statusText(UpdateTexts::fileErrorStatus(name));
    emit fileLineChanged(index, UpdateTexts::fileLine(UpdateTexts::FailedLine, name));
    m_failed = true;
}

void UpdateRun::afterDownloads()
{
    if (m_failed) {
        // A disk that refused a write is no fault of the network's or the server's: the box says what it refused.
        message(m_localFailure.isEmpty() ? UpdateTexts::DownloadErrorText
                                         : UpdateTexts::localDownloadErrorText(m_localFailure),
                DialogService::Icon::Warning);
        emit statusText(UpdateTexts::DownloadErrorStatus);
        discardDownloads();
        end();
        return;
    }
    emit statusText(UpdateTexts::InstallStartStatus);
    while (m_setup.mainProgramRunning())
        message(UpdateTexts::MainRunningText, DialogService::Icon::Warning);
    install();
}

void UpdateRun::install()
{
    // The main program goes in first: a start after a stop carries the install through exactly when some new
    // file is in place, so a main program started then is always of the version the folder is brought to.
    QList<qsizetype> order;
    for (qsizetype i = 0; i < m_state.UpdateFiles.size(); ++i) {
        if (!m_inPlace[i])
            order.append(i);
    }
    std::stable_partition(order.begin(), order.end(), [this](qsizetype i) {
        const QString name = QFileInfo(m_targets[i]).fileName();
        return name == UpdateTexts::MainProgram || name == UpdateTexts::OtherMainProgram;
    });
    QList<InstallItem> items;
    for (qsizetype i : order)
        items.append({tempPath(m_state.UpdateFiles[i].name), m_targets[i], {}});
    items.append({QString(), path(UpdateTexts::VersionFile), m_serverText});
    FolderInstall folder(m_dir);
    if (m_setup.installStop >= 0)
        folder.interruptAfter(m_setup.installStop, FolderInstall::Interruption::Stop);
    const FolderInstall::Outcome outcome = installFiles(folder, items, nullptr, [this, &order](int index) {
        if (index < order.size())
            emit statusText(UpdateTexts::InstallingStatus + m_state.UpdateFiles[order[index]].name);
    });
    if (outcome == FolderInstall::Outcome::Installed) {
        DownloadRecord::forget(m_dir);
        if (m_repairing)
            endRepair();
        emit statusText(UpdateTexts::InstalledStatus);
        emit mainProgramReady(true);
    } else if (outcome == FolderInstall::Outcome::Failed) {
        // The status line no longer names the file the install was at.
        emit statusText(UpdateTexts::InstallErrorStatus);
        // Waiting does not free a name the user's files hold: they are named, and what to do about them. Nor does
        // it make room on a full disk or let a read-only folder be written: the file is named, and the cause.
        if (folder.copyNamesTaken()) {
            const QString usual = folder.failedPath();
            message(UpdateTexts::copyNamesTakenText(usual.left(usual.lastIndexOf(u'.')), usual,
                                                    FolderInstall::FreeNameTries),
                    DialogService::Icon::Warning);
        } else if (folder.failedError() != 0 || folder.failedReading()) {
            message(UpdateTexts::localInstallErrorText(folder.failureText(Tavrin::WriteFailedText)),
                    DialogService::Icon::Warning);
        } else {
            message(UpdateTexts::CannotUpdateText, DialogService::Icon::Warning);
        }
        discardDownloads();
        emit mainProgramReady(false);
    }
    end();
}

void UpdateRun::noUpdate()
{
    if (m_state.ServerVersion != UpdateTexts::Unknown &&
        compareVersions(m_state.ServerVersion, m_state.LocalVersion) == 0)
        message(UpdateTexts::LatestText, DialogService::Icon::Information);
    else
        message(UpdateTexts::CannotUpdateText, DialogService::Icon::Warning);
    if (m_busy) {
        m_busy = false;
        emit busy(false);
    }
    emit statusText(UpdateTexts::NoUpdateStatus);
    end();
}

void UpdateRun::discardDownloads()
{
    DownloadRecord::discard(m_dir);
}

void UpdateRun::end()
{
    m_running = false;
    if (m_busy) {
        m_busy = false;
        emit busy(false);
    }
    emit finished();
}

void UpdateRun::abort()
{
    if (m_notes) {
        m_notes->abort();
        m_notes->deleteLater();
    }
    if (!m_running)
        return;
    for (Transfer* transfer : {m_info.data(), m_download.data()}) {
        if (transfer) {
            transfer->abort();
            transfer->deleteLater();
        }
    }
    m_info = nullptr;
    m_download = nullptr;
    m_state.InfoPagePending = false;
    if (m_file.isOpen())
        m_file.close();
    discardDownloads();
    end();
}
