#include "platform/FolderInstall.h"

#include "platform/AtomicFile.h"
#include "platform/FileReading.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString JournalName = QStringLiteral("update.journal");
const QString FreshJournalName = QStringLiteral("update.journal.new");
const QString LockName = QStringLiteral("update.lock");
// QLockFile's own lock while it removes the lock of a process that ended: a process killed in between leaves it.
const QString LockRemovalName = LockName + QStringLiteral(".rmlock");
const QString SetAsideName = QStringLiteral("update.journal.damaged");
// A journal lists a few files; anything this long is not one.
constexpr qint64 JournalLimit = 16 * 1024 * 1024;
constexpr qsizetype DigestSize = 32;
// Kept from an old file: the access bits, not set-id or sticky bits an update has no reason to carry.
constexpr mode_t AccessBits = 0777;

const char* stateName(InstallJournal::State state)
{
    switch (state) {
    case InstallJournal::State::Staging:
        return "staging";
    case InstallJournal::State::Placing:
        return "placing";
    case InstallJournal::State::Undoing:
        return "undoing";
    }
    return "";
}

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

// The entry itself, a link not followed.
bool entryExists(const QString& path)
{
    struct stat info
    {
    };
    return ::lstat(nativePath(path).constData(), &info) == 0;
}

// A file or link at the path, not a folder: the install never makes a folder at a name it copies to.
bool fileExists(const QString& path)
{
    struct stat info
    {
    };
    return ::lstat(nativePath(path).constData(), &info) == 0 && !S_ISDIR(info.st_mode);
}

mode_t modeFor(const QString& target, mode_t newMode)
{
    struct stat info
    {
    };
    if (::stat(nativePath(target).constData(), &info) == 0)
        return info.st_mode & AccessBits;
    return newMode & AccessBits;
}

// Durability of the renames in a folder; a file system that cannot sync a folder loses nothing else by it.
void syncFolder(const QString& folder)
{
    const int fd = ::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// A fresh file at path with the mode, filled by fill, on disk before it returns true. Anything standing at the
// name fails it and stays. A file it could not complete it removes again.
bool writeFresh(const QString& path, mode_t mode, const std::function<bool(QFile&)>& fill)
{
    const QByteArray name = nativePath(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0)
        return false;
    // On false errno is the failed step's error, as the fill left it for its own step: a caller that knows its fill
    // fails only on the system's refusal may tell it.
    errno = 0;
    QFile out;
    bool ok = out.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle) && fill(out) && out.flush();
    int error = ok ? 0 : errno;
    out.close();
    ok = ok && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    if (!ok && error == 0)
        error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(name.constData());
        errno = error;
    }
    return ok;
}

bool writeBytes(QFile& out, const QByteArray& bytes)
{
    return out.write(bytes) == bytes.size();
}

// The system's error of a lock that could not be taken, as far as QLockFile lets it be known (error: errno as its
// attempt left it); none while another process holds it.
int lockError(const QLockFile& lock, int error)
{
    switch (lock.error()) {
    case QLockFile::PermissionError:
        return error == EROFS ? EROFS : EACCES;
    case QLockFile::UnknownError:
        // The open or the write of the lock's contents failed last: a full disk.
        return error;
    case QLockFile::NoError:
    case QLockFile::LockFailedError:
        break;
    }
    return 0;
}

QByteArray digestOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// A digest as a journal holds it: 64 lower-case hexadecimal digits.
std::optional<QByteArray> digestFromText(const QJsonValue& value)
{
    const QString text = value.toString();
    if (!value.isString() || text.size() != 2 * DigestSize || !std::all_of(text.cbegin(), text.cend(), [](QChar c) {
            return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
        }))
        return std::nullopt;
    return QByteArray::fromHex(text.toLatin1());
}

QString parentOf(const QString& relative)
{
    const qsizetype slash = relative.lastIndexOf(u'/');
    return slash < 0 ? QString() : relative.left(slash);
}

// The usual name, or that name with "." and one of the numbers an install tries: the names it gives a copy.
bool isCopyName(const QString& name, const QString& usual)
{
    if (name == usual)
        return true;
    if (!name.startsWith(usual + u'.'))
        return false;
    const QString number = name.mid(usual.size() + 1);
    bool ok = false;
    const int value = number.toInt(&ok);
    return ok && value >= 1 && value <= FolderInstall::FreeNameTries && number == QString::number(value);
}

// Whether the journal names only what an install can have written: a digest of each new file and of each old
// one, every target with its copy names once and apart from the journal's own names, each copy name beside its
// target, no source among them, and only folders that hold a target.
bool namesOwnWork(const InstallJournal& journal)
{
    const QStringList reserved = FolderInstall::reservedNames();
    QSet<QString> taken(reserved.cbegin(), reserved.cend());
    for (const InstallJournal::Entry& entry : journal.entries) {
        if (entry.newDigest.size() != DigestSize || entry.oldDigest.size() != (entry.hadOld ? DigestSize : 0))
            return false;
        if (!isCopyName(stagingPath(entry), stagingPath(entry.target)) ||
            !isCopyName(keepingPath(entry), keepingPath(entry.target)))
            return false;
        for (const QString& name : {entry.target, stagingPath(entry), keepingPath(entry)}) {
            if (taken.contains(name))
                return false;
            taken.insert(name);
        }
    }
    for (const InstallJournal::Entry& entry : journal.entries) {
        if (taken.contains(entry.source))
            return false;
    }
    return std::all_of(journal.folders.cbegin(), journal.folders.cend(), [&](const QString& folder) {
        return std::any_of(journal.entries.cbegin(), journal.entries.cend(),
                           [&](const auto& entry) { return entry.target.startsWith(folder + u'/'); });
    });
}

} // namespace

bool isPlainRelativePath(const QString& path)
{
    if (path.isEmpty() || path.contains(QChar(0)))
        return false;
    for (const QString& part : path.split(u'/')) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    return true;
}

QString stagingPath(const QString& target)
{
    return target + QStringLiteral(".new");
}

QString keepingPath(const QString& target)
{
    return target + QStringLiteral(".old");
}

QString stagingPath(const InstallJournal::Entry& entry)
{
    return entry.staging.isEmpty() ? stagingPath(entry.target) : entry.staging;
}

QString keepingPath(const InstallJournal::Entry& entry)
{
    return entry.keeping.isEmpty() ? keepingPath(entry.target) : entry.keeping;
}

QByteArray fileSha256(const QString& path)
{
    // Nothing but a plain file is opened: reading a pipe a journal named could wait for ever.
    struct stat info
    {
    };
    if (::stat(nativePath(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return QByteArray();
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return QByteArray();
    return hash.result();
}

QByteArray InstallJournal::toBytes() const
{
    QJsonArray files;
    for (const Entry& entry : entries) {
        QJsonObject file{{QStringLiteral("target"), entry.target}, {QStringLiteral("old"), entry.hadOld}};
        if (!entry.source.isEmpty())
            file.insert(QStringLiteral("source"), entry.source);
        if (!entry.newDigest.isEmpty())
            file.insert(QStringLiteral("newSha256"), QString::fromLatin1(entry.newDigest.toHex()));
        if (!entry.oldDigest.isEmpty())
            file.insert(QStringLiteral("oldSha256"), QString::fromLatin1(entry.oldDigest.toHex()));
        // Only names other than the usual ones are written: a journal without them reads as it always did.
        if (stagingPath(entry) != stagingPath(entry.target))
            file.insert(QStringLiteral("newPath"), entry.staging);
        if (keepingPath(entry) != keepingPath(entry.target))
            file.insert(QStringLiteral("oldPath"), entry.keeping);
        files.append(file);
    }
    const QJsonObject journal{{QStringLiteral("state"), QLatin1String(stateName(state))},
                              {QStringLiteral("files"), files},
                              {QStringLiteral("folders"), QJsonArray::fromStringList(folders)}};
    return QJsonDocument(journal).toJson(QJsonDocument::Indented);
}

std::optional<InstallJournal> InstallJournal::fromBytes(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    InstallJournal journal;
    const QString state = object.value(QStringLiteral("state")).toString();
    if (state == QLatin1String(stateName(State::Staging)))
        journal.state = State::Staging;
    else if (state == QLatin1String(stateName(State::Placing)))
        journal.state = State::Placing;
    else if (state == QLatin1String(stateName(State::Undoing)))
        journal.state = State::Undoing;
    else
        return std::nullopt;
    const QJsonValue files = object.value(QStringLiteral("files"));
    const QJsonValue folders = object.value(QStringLiteral("folders"));
    if (!files.isArray() || !folders.isArray())
        return std::nullopt;
    for (const QJsonValue& value : files.toArray()) {
        const QJsonObject file = value.toObject();
        const QJsonValue target = file.value(QStringLiteral("target"));
        const QJsonValue source = file.value(QStringLiteral("source"));
        const QJsonValue old = file.value(QStringLiteral("old"));
        if (!target.isString() || !isPlainRelativePath(target.toString()) || !old.isBool() ||
            !(source.isUndefined() || (source.isString() && isPlainRelativePath(source.toString()))))
            return std::nullopt;
        InstallJournal::Entry entry;
        entry.target = target.toString();
        entry.source = source.toString();
        entry.hadOld = old.toBool();
        for (const auto& [key, digest] : {std::pair{QStringLiteral("newSha256"), &entry.newDigest},
                                          std::pair{QStringLiteral("oldSha256"), &entry.oldDigest}}) {
            const QJsonValue value = file.value(key);
            if (value.isUndefined())
                continue;
            const std::optional<QByteArray> bytes = digestFromText(value);
            if (!bytes)
                return std::nullopt;
            *digest = *bytes;
        }
        for (const auto& [key, name] : {std::pair{QStringLiteral("newPath"), &entry.staging},
                                        std::pair{QStringLiteral("oldPath"), &entry.keeping}}) {
            const QJsonValue value = file.value(key);
            if (value.isUndefined())
                continue;
            if (!value.isString() || !isPlainRelativePath(value.toString()))
                return std::nullopt;
            *name = value.toString();
        }
        journal.entries.append(entry);
    }
    for (const QJsonValue& value : folders.toArray()) {
        if (!value.isString() || !isPlainRelativePath(value.toString()))
            return std::nullopt;
        journal.folders.append(value.toString());
    }
    return journal;
}

QStringList FolderInstall::reservedNames()
{
    return QStringList{JournalName, FreshJournalName, LockName, LockRemovalName} + setAsideNames();
}

QString FolderInstall::setAsideName()
{
    return SetAsideName;
}

QStringList FolderInstall::setAsideNames()
{
    QStringList names{SetAsideName};
    for (int number = 1; number <= FreeNameTries; ++number)
        names << SetAsideName + u'.' + QString::number(number);
    return names;
}

QStringList FolderInstall::setAsideJournals() const
{
    QStringList present;
    if (m_root.isEmpty())
        return present;
    for (const QString& name : setAsideNames()) {
        if (entryExists(absolute(name)))
            present << name;
    }
    return present;
}

FolderInstall::FolderInstall(const QString& folder)
    : m_folder(QDir::cleanPath(folder)), m_root(QFileInfo(folder).canonicalFilePath())
{
}

FolderInstall::~FolderInstall() = default;

void FolderInstall::interruptAfter(int changes, Interruption how)
{
    m_interruptAfter = changes;
    m_interruption = how;
}

QString FolderInstall::relativePath(const QString& path) const
{
    const QString clean = QDir::cleanPath(path);
    for (const QString& root : {m_root, m_folder}) {
        if (!root.isEmpty() && clean.startsWith(root + u'/'))
            return clean.mid(root.size() + 1);
    }
    return QString();
}

bool FolderInstall::allow()
{
    if (m_stopped)
        return false;
    if (m_interruptAfter >= 0 && m_changes == m_interruptAfter) {
        m_interruptAfter = -1;
        m_stopped = m_interruption == Interruption::Stop;
        errno = EIO;
        return false;
    }
    ++m_changes;
    return true;
}

FolderInstall::Step FolderInstall::failAt(const QString& relative, int error)
{
    if (m_stopped)
        return Step::Stopped;
    // The first failure is what the caller hears of; failures while taking back follow from it.
    if (m_failedPath.isEmpty()) {
        m_failedPath = absolute(relative);
        m_failedError = error;
        m_failedReading = false;
    }
    return Step::Failed;
}

FolderInstall::Step FolderInstall::failReadingAt(const QString& relative, int error)
{
    const bool first = m_failedPath.isEmpty();
    const Step step = failAt(relative, error);
    if (first && step == Step::Failed)
        m_failedReading = true;
    return step;
}

QString FolderInstall::failureText(const QString& writeFailed) const
{
    if (!m_failedReading)
        return withWriteFailureCause(writeFailed, m_failedError, m_failedPath);
    const QString why =
        FileReading::whyUnreadable(m_failedPath, m_failedError == 0 ? QString() : qt_error_string(m_failedError));
    return QStringLiteral("文件无法读取（%1）：").arg(why) + m_failedPath;
}

FolderInstall::Step FolderInstall::rename(const QString& from, const QString& to)
{
    if (!allow() || std::rename(nativePath(absolute(from)).constData(), nativePath(absolute(to)).constData()) != 0)
        return failAt(to, errno);
    return Step::Done;
}

FolderInstall::Step FolderInstall::remove(const QString& relative)
{
    if (!allow() || ::unlink(nativePath(absolute(relative)).constData()) != 0)
        return failAt(relative, errno);
    return Step::Done;
}

FolderInstall::Step FolderInstall::writeJournal(const InstallJournal& journal)
{
    const QByteArray bytes = journal.toBytes();
    // The name is the install's own: what stands there is a journal a stop cut off.
    const QString fresh = absolute(FreshJournalName);
    if (!allow() || (entryExists(fresh) && ::unlink(nativePath(fresh).constData()) != 0) ||
        !writeFresh(fresh, 0644, [&](QFile& out) { return writeBytes(out, bytes); }))
        return failAt(FreshJournalName, errno);
    const Step step = rename(FreshJournalName, JournalName);
    if (step == Step::Done)
        syncFolder(m_root);
    return step;
}

FolderInstall::Step FolderInstall::removeJournal()
{
    for (const QString& name : {FreshJournalName, JournalName}) {
        if (entryExists(absolute(name))) {
            if (const Step step = remove(name); step != Step::Done)
                return step;
        }
    }
    syncFolder(m_root);
    return Step::Done;
}

bool FolderInstall::copyChecked(QFile& out, const QString& source, const QByteArray& digest, CopyFault& fault)
{
    const auto unreadable = [&fault] {
        fault = {CopyFault::Kind::Read, errno};
        return false;
    };
    QFile in(source);
    errno = 0;
    if (!in.open(QIODevice::ReadOnly))
        return unreadable();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    while (!in.atEnd()) {
        errno = 0;
        const QByteArray chunk = in.read(1 << 16);
        if (chunk.isEmpty())
            return unreadable();
        if (out.write(chunk) != chunk.size())
            return false;
        hash.addData(chunk);
    }
    if (hash.result() != digest) {
        fault = {CopyFault::Kind::Unlike, 0};
        return false;
    }
    return true;
}

FolderInstall::Step FolderInstall::failCopy(const QString& copy, const QString& source, const CopyFault& fault)
{
    switch (fault.kind) {
    case CopyFault::Kind::Read:
        return failReadingAt(source, fault.error);
    case CopyFault::Kind::Unlike:
        // A copy unlike its source fails on no error of the system's: no cause is told.
        return failAt(copy);
    case CopyFault::Kind::None:
        break;
    }
    // The copy's own write (errno as writeFresh left it): a full disk, a folder the user may not write.
    return failAt(copy, errno);
}

FolderInstall::Step FolderInstall::stage(const InstallFile& file, const InstallJournal::Entry& entry)
{
    const QString staged = stagingPath(entry);
    const mode_t mode = modeFor(absolute(entry.target), mode_t(file.newMode));
    // A source that changed since the journal took its digest would make a copy no later start could prove.
    CopyFault fault;
    const auto fill = [&](QFile& out) {
        if (file.source.isEmpty())
            return writeBytes(out, file.content);
        return copyChecked(out, absolute(file.source), entry.newDigest, fault);
    };
    if (!allow())
        return failAt(staged, errno);
    if (!writeFresh(absolute(staged), mode, fill))
        return failCopy(staged, file.source, fault);
    return Step::Done;
}

FolderInstall::Step FolderInstall::keepOld(const InstallJournal::Entry& entry)
{
    const QString kept = keepingPath(entry);
    if (!allow())
        return failAt(kept, errno);
    const QByteArray from = nativePath(absolute(entry.target));
    if (::link(from.constData(), nativePath(absolute(kept)).constData()) == 0) {
        // An old file replaced since the journal took its digest would be kept where no later start could prove
        // it the install's: the install stops here instead, and takes the link back itself.
        if (holds(kept, entry.oldDigest))
            return Step::Done;
        ::unlink(nativePath(absolute(kept)).constData());
        return failAt(kept);
    }
    // Something has come to the name since the install chose it: it is not the install's to replace.
    if (errno == EEXIST)
        return failAt(kept, EEXIST);
    // A file system without links gets a copy.
    const QString target = absolute(entry.target);
    CopyFault fault;
    const auto fill = [&](QFile& out) { return copyChecked(out, target, entry.oldDigest, fault); };
    if (!writeFresh(absolute(kept), modeFor(target, 0644), fill))
        return failCopy(kept, entry.target, fault);
    return Step::Done;
}

bool FolderInstall::holds(const QString& relative, const QByteArray& digest) const
{
    return fileExists(absolute(relative)) && fileSha256(absolute(relative)) == digest;
}

bool FolderInstall::matchesFolder(const InstallJournal& journal) const
{
    if (!namesOwnWork(journal))
        return false;
    for (const InstallJournal::Entry& entry : journal.entries) {
        if (!entryMatches(journal.state, entry))
            return false;
        // The install only reads a source, until it removes it.
        if (!entry.source.isEmpty() && entryExists(absolute(entry.source)) && !holds(entry.source, entry.newDigest))
            return false;
    }
    return true;
}

// Whether the target and its copy names stand as the install can have left them in the journal's state.
bool FolderInstall::entryMatches(InstallJournal::State state, const InstallJournal::Entry& entry) const
{
    enum class Copy {
        Absent,
        Own,   // the bytes the journal recorded
        Other, // a file lying there before the install came to it, or anything put there since
    };
    const auto copy = [this](const QString& relative, const QByteArray& digest) {
        if (!entryExists(absolute(relative)))
            return Copy::Absent;
        return holds(relative, digest) ? Copy::Own : Copy::Other;
    };
    const Copy staged = copy(stagingPath(entry), entry.newDigest);
    // Without an old file the keeping name is none of the install's business.
    const Copy kept = entry.hadOld ? copy(keepingPath(entry), entry.oldDigest) : Copy::Absent;
    const bool targetNew = holds(entry.target, entry.newDigest);
    const bool targetOld = entry.hadOld ? holds(entry.target, entry.oldDigest) : !entryExists(absolute(entry.target));
    switch (state) {
    case InstallJournal::State::Staging:
        // No target is touched yet; a copy name may still hold what lay there before the install came to it.
        return targetOld;
    case InstallJournal::State::Placing:
        if (staged == Copy::Own) // not renamed yet: the old file is still kept beside it
            return targetOld && (!entry.hadOld || kept == Copy::Own);
        // Renamed; the old file is kept until every new one is in.
        return staged == Copy::Absent && targetNew && kept != Copy::Other;
    case InstallJournal::State::Undoing:
        // Every copy was made before the first rename; an old file goes back before its copy name is cleared.
        return staged != Copy::Other && kept != Copy::Other &&
               (targetOld || (staged == Copy::Absent && targetNew && (!entry.hadOld || kept == Copy::Own)));
    }
    return false;
}

void FolderInstall::syncTargetFolders(const InstallJournal& journal)
{
    QSet<QString> folders;
    for (const InstallJournal::Entry& entry : journal.entries)
        folders.insert(QFileInfo(absolute(entry.target)).path());
    for (const QString& folder : folders)
        syncFolder(folder);
}

FolderInstall::Step FolderInstall::carryThrough(const InstallJournal& journal)
{
    for (const InstallJournal::Entry& entry : journal.entries) {
        if (holds(stagingPath(entry), entry.newDigest)) {
            if (const Step step = rename(stagingPath(entry), entry.target); step != Step::Done)
                return step;
        }
    }
    return finish(journal);
}

FolderInstall::Step FolderInstall::finish(const InstallJournal& journal)
{
    syncTargetFolders(journal);
    for (const InstallJournal::Entry& entry : journal.entries) {
        const QString kept = keepingPath(entry);
        if (entry.hadOld && holds(kept, entry.oldDigest)) {
            if (const Step step = remove(kept); step != Step::Done)
                return step;
        }
    }
    if (const Step step = removeSources(journal); step != Step::Done)
        return step;
    return removeJournal();
}

FolderInstall::Step FolderInstall::removeSources(const InstallJournal& journal)
{
    // Only a source that still holds the new file: whatever else has come to its name is not the install's.
    for (const InstallJournal::Entry& entry : journal.entries) {
        if (!entry.source.isEmpty() && holds(entry.source, entry.newDigest)) {
            if (const Step step = remove(entry.source); step != Step::Done)
                return step;
        }
    }
    return Step::Done;
}

FolderInstall::Step FolderInstall::takeBack(const InstallJournal& journal, bool withSources)
{
    // While copies are made no target is touched. Of the copy and keeping names only the install's own files go: a
    // file that was lying at such a name before the install came to it stays.
    const bool placing = journal.state != InstallJournal::State::Staging;
    for (qsizetype i = journal.entries.size() - 1; i >= 0; --i) {
        const InstallJournal::Entry& entry = journal.entries[i];
        const QString staged = stagingPath(entry);
        const QString kept = keepingPath(entry);
        const bool keptOwn = entry.hadOld && holds(kept, entry.oldDigest);
        Step step = Step::Done;
        if (placing && keptOwn) {
            step = rename(kept, entry.target);
        } else if (placing && !entry.hadOld && !fileExists(absolute(staged)) && holds(entry.target, entry.newDigest)) {
            // No old file and the copy gone: what stands there is the new file.
            step = remove(entry.target);
        }
        // Renaming one name of a file over another of the same file changes nothing: the second name stays.
        if (step == Step::Done && keptOwn && fileExists(absolute(kept)))
            step = remove(kept);
        if (step == Step::Done && holds(staged, entry.newDigest))
            step = remove(staged);
        if (step != Step::Done)
            return step;
    }
    for (qsizetype i = journal.folders.size() - 1; i >= 0; --i) {
        const QString folder = absolute(journal.folders[i]);
        if (!entryExists(folder))
            continue;
        // A folder that something else has been put into meanwhile stays.
        if (allow())
            ::rmdir(nativePath(folder).constData());
        else if (m_stopped)
            return Step::Stopped;
    }
    if (withSources) {
        if (const Step step = removeSources(journal); step != Step::Done)
            return step;
    }
    syncTargetFolders(journal);
    return removeJournal();
}

FolderInstall::Outcome FolderInstall::undoInstall(InstallJournal& journal)
{
    if (m_stopped)
        return Outcome::Stopped;
    if (journal.state == InstallJournal::State::Placing) {
        // Settled before the first old file goes back, so that a start after a stop goes on taking back.
        journal.state = InstallJournal::State::Undoing;
        if (writeJournal(journal) != Step::Done)
            return m_stopped ? Outcome::Stopped : Outcome::Failed;
    }
    return takeBack(journal, false) == Step::Stopped ? Outcome::Stopped : Outcome::Failed;
}

FolderInstall::Outcome FolderInstall::install(const QList<InstallFile>& files, const std::function<void(int)>& starting)
{
    m_failedPath.clear();
    m_failedError = 0;
    m_failedReading = false;
    m_copyNamesTaken = false;
    if (m_root.isEmpty()) {
        m_failedPath = m_folder;
        m_failedError = ENOENT;
        return Outcome::Failed;
    }
    QLockFile lock(absolute(LockName));
    lock.setStaleLockTime(0);
    errno = 0;
    if (!lock.tryLock(m_lockWaitMs)) {
        m_failedError = lockError(lock, errno);
        m_failedPath = absolute(LockName);
        return Outcome::Failed;
    }
    // A journal a start could not deal with is the only record of its install: it is not written over.
    if (entryExists(absolute(JournalName))) {
        m_failedPath = absolute(JournalName);
        return Outcome::Failed;
    }

    InstallJournal journal;
    const QStringList reserved = reservedNames();
    QSet<QString> taken(reserved.cbegin(), reserved.cend());
    QSet<QString> folders;
    for (const InstallFile& file : files) {
        const QString target = absolute(file.target);
        const QFileInfo info(target);
        const QString names[] = {file.target, stagingPath(file.target), keepingPath(file.target)};
        bool clash = !isPlainRelativePath(file.target) || (!file.source.isEmpty() && !isPlainRelativePath(file.source));
        for (const QString& name : names)
            clash = clash || taken.contains(name);
        // Only a file is replaced: a folder cannot be renamed over, and a link would be replaced, not what it names.
        const bool noFile = (info.exists() || info.isSymLink()) && !info.isFile();
        if (clash || noFile) {
            m_failedPath = target;
            // What stands in the target's place is the cause; a name the list gives twice is none of the system's.
            if (noFile && !clash)
                m_failedError = info.isDir() ? EISDIR : EINVAL;
            return Outcome::Failed;
        }
        for (const QString& name : names)
            taken.insert(name);
        InstallJournal::Entry entry;
        entry.target = file.target;
        entry.source = file.source;
        entry.hadOld = info.exists();
        journal.entries.append(entry);
        QStringList missing;
        for (QString folder = parentOf(file.target); !folder.isEmpty() && !entryExists(absolute(folder));
             folder = parentOf(folder))
            missing.prepend(folder);
        for (const QString& folder : missing) {
            if (!folders.contains(folder)) {
                folders.insert(folder);
                journal.folders.append(folder);
            }
        }
    }
    for (const InstallFile& file : files) {
        if (!file.source.isEmpty() && taken.contains(file.source)) {
            m_failedPath = absolute(file.source);
            return Outcome::Failed;
        }
    }
    // A file at the usual name of a copy or of a kept old file is not the install's (a user's backup, a file of
    // another program): it stays, and the install takes that name with the first free number after it.
    const auto freeName = [&](const QString& usual) -> std::optional<QString> {
        if (!entryExists(absolute(usual)))
            return QString();
        for (int number = 1; number <= FreeNameTries; ++number) {
            const QString name = usual + u'.' + QString::number(number);
            if (!taken.contains(name) && !entryExists(absolute(name))) {
                taken.insert(name);
                return name;
            }
        }
        m_failedPath = absolute(usual);
        m_copyNamesTaken = true;
        return std::nullopt;
    };
    for (InstallJournal::Entry& entry : journal.entries) {
        const std::optional<QString> staging = freeName(stagingPath(entry.target));
        const std::optional<QString> keeping = entry.hadOld ? freeName(keepingPath(entry.target)) : QString();
        if (!staging || !keeping)
            return Outcome::Failed;
        entry.staging = *staging;
        entry.keeping = *keeping;
    }
    // What a later start proves the install's own copies by, before the first change.
    for (qsizetype i = 0; i < files.size(); ++i) {
        InstallJournal::Entry& entry = journal.entries[i];
        const InstallFile& file = files[i];
        entry.newDigest = file.source.isEmpty() ? digestOf(file.content) : fileSha256(absolute(file.source));
        if (entry.hadOld)
            entry.oldDigest = fileSha256(absolute(file.target));
        if (entry.newDigest.isEmpty() || (entry.hadOld && entry.oldDigest.isEmpty())) {
            m_failedPath = absolute(entry.newDigest.isEmpty() ? file.source : file.target);
            m_failedReading = true;
            return Outcome::Failed;
        }
    }

    Step step = writeJournal(journal);
    for (qsizetype i = 0; step == Step::Done && i < journal.folders.size(); ++i) {
        if (!allow() || ::mkdir(nativePath(absolute(journal.folders[i])).constData(), 0777) != 0)
            step = failAt(journal.folders[i], errno);
    }
    for (qsizetype i = 0; step == Step::Done && i < files.size(); ++i) {
        if (starting)
            starting(int(i));
        step = stage(files[i], journal.entries[i]);
        if (step == Step::Done && journal.entries[i].hadOld)
            step = keepOld(journal.entries[i]);
    }
    if (step == Step::Done) {
        journal.state = InstallJournal::State::Placing;
        step = writeJournal(journal);
    }
    for (qsizetype i = 0; step == Step::Done && i < journal.entries.size(); ++i)
        step = rename(stagingPath(journal.entries[i]), journal.entries[i].target);
    if (step != Step::Done)
        return step == Step::Stopped ? Outcome::Stopped : undoInstall(journal);
    // Every file is in place: what finishing leaves undone the next start's recovery finishes.
    return finish(journal) == Step::Stopped ? Outcome::Stopped : Outcome::Installed;
}

FolderInstall::Recovery FolderInstall::recover()
{
    m_failedPath.clear();
    m_failedError = 0;
    m_failedReading = false;
    if (m_root.isEmpty())
        return Recovery::Nothing;
    if (!entryExists(absolute(JournalName)) && !entryExists(absolute(FreshJournalName))) {
        removeEndedLocks();
        return Recovery::Nothing;
    }
    Recovery recovery = Recovery::Nothing;
    {
        QLockFile lock(absolute(LockName));
        lock.setStaleLockTime(0);
        errno = 0;
        if (!lock.tryLock(m_lockWaitMs)) {
            if (lock.error() == QLockFile::LockFailedError)
                return Recovery::Busy;
            m_failedError = lockError(lock, errno);
            m_failedPath = absolute(LockName);
            return Recovery::Failed;
        }
        recovery = recoverLocked();
    }
    // A recovery killed while it took over the lock of an ended process leaves Qt's lock for that removal, which
    // taking the lock again never looks at.
    if (recovery != Recovery::Stopped)
        removeEndedLocks();
    return recovery;
}

FolderInstall::Recovery FolderInstall::recoverLocked()
{
    const auto result = [](Step step, Recovery done) {
        return step == Step::Done ? done : step == Step::Stopped ? Recovery::Stopped : Recovery::Failed;
    };
    // A journal that never took its name was written either before the install's first change, or to replace
    // the one that still tells where the install stands.
    const bool settled = entryExists(absolute(JournalName));
    if (settled && entryExists(absolute(FreshJournalName))) {
        if (const Step step = remove(FreshJournalName); step != Step::Done)
            return result(step, Recovery::TakenBack);
    }
    const QString name = settled ? JournalName : FreshJournalName;
    QFile file(absolute(name));
    // A folder, a pipe or a device in its place is no journal the install wrote (and a pipe would hold the read for
    // ever): it is taken as one whose words are lost, not as one that may be read at a later start.
    const bool opened = FileReading::standsNotRegular(file.fileName()) || FileReading::openRegular(file);
    std::optional<InstallJournal> read;
    if (opened && file.size() <= JournalLimit)
        read = InstallJournal::fromBytes(file.readAll());
    file.close();
    // A crash leaves the folder as the journal says; a journal edited by hand, restored from a backup or brought
    // from another folder may name anything. Followed, it could put back or remove files the install never made.
    if (read && !matchesFolder(*read))
        read.reset();
    if (!read && !settled) // written before the install's first change: nothing else was changed yet
        return result(remove(FreshJournalName), Recovery::TakenBack);
    if (!opened) { // what it says is not known to be lost: it stays for a later start
        m_failedPath = absolute(name);
        m_failedReading = true;
        return Recovery::Failed;
    }
    if (!read) {
        // Cut short, emptied, written over or not borne out by the folder: what it said is lost, and guessing at
        // it could take back or carry through the wrong files. It goes out of the way, kept for whoever looks into
        // the folder, so that starts and installs go on; its new name tells the next update to trust no record of
        // the folder's version.
        // One set aside before holds the record of another install: it is not written over.
        const QStringList names = setAsideNames();
        const auto free = std::find_if(names.cbegin(), names.cend(),
                                       [this](const QString& name) { return !entryExists(absolute(name)); });
        if (free == names.cend()) {
            m_failedPath = absolute(SetAsideName);
            return Recovery::Failed;
        }
        m_setAsideName = *free;
        const Step step = rename(JournalName, m_setAsideName);
        if (step == Step::Done)
            syncFolder(m_root);
        return result(step, Recovery::SetAside);
    }
    InstallJournal journal = *read;
    if (journal.state == InstallJournal::State::Placing) {
        // Once any new file is in place the install is carried through, else taken back: so a program that the
        // install puts in place first never finds itself among files of the other version. A copy that is gone
        // was renamed: the folder showed its target holding the new file.
        const bool placed = std::any_of(journal.entries.cbegin(), journal.entries.cend(), [this](const auto& entry) {
            return !fileExists(absolute(stagingPath(entry)));
        });
        if (placed)
            return result(carryThrough(journal), Recovery::Completed);
        journal.state = InstallJournal::State::Undoing;
        if (const Step step = writeJournal(journal); step != Step::Done)
            return result(step, Recovery::TakenBack);
    }
    return result(takeBack(journal, true), Recovery::TakenBack);
}

void FolderInstall::removeEndedLocks()
{
    // Each through QLockFile: it removes a lock only when the process that holds it has ended, and never one that
    // a live process holds.
    for (const QString& name : {LockName, LockRemovalName}) {
        if (!entryExists(absolute(name)))
            continue;
        QLockFile lock(absolute(name));
        lock.setStaleLockTime(0);
        if (lock.tryLock(0))
            lock.unlock();
    }
}
