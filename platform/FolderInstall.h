#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QFile;

// A file an install puts in place. Paths are relative to the folder, "/" separated, without "." or ".." parts.
struct InstallFile
{
    QString target;
    QString source;     // the file copied in, removed once every file is in; empty: content is written
    QByteArray content; // the bytes of a file without a source
    int newMode = 0644; // the mode of a target that does not exist yet; an existing target keeps its own
};

// What an install records in the folder before its first change and whenever its direction is settled: all a
// later start needs to take the install back or carry it through.
struct InstallJournal
{
    enum class State {
        Staging, // new copies and keeping links are being made beside the targets: nothing is in place yet
        Placing, // every copy is made; they are being renamed over their targets
        Undoing, // the old files are being put back
    };
    struct Entry
    {
        QString target;
        QString source;       // empty when the install wrote the content itself
        bool hadOld = false;  // an old file stood at the target; it is kept at keepingPath(entry) until the end
        QByteArray newDigest; // SHA-256 of the new file, so that a later start knows the install's own copy
        QByteArray oldDigest; // SHA-256 of the old file, when there was one
        // Where the new copy is made and the old file kept, when a file of someone else's stood at the usual
        // name as the install began; empty: stagingPath(target), keepingPath(target).
        QString staging;
        QString keeping;
    };

    State state = State::Staging;
    QList<Entry> entries;
    QStringList folders; // made by the install, each after its parent

    QByteArray toBytes() const;
    // Empty when the bytes are not a journal, or when a path in it is not a plain relative one. A journal of an
    // older install has no digests: it reads, but proves nothing in the folder.
    static std::optional<InstallJournal> fromBytes(const QByteArray& bytes);
};

// A relative path whose every part is a name: not empty, not absolute, without empty, "." or ".." parts.
bool isPlainRelativePath(const QString& path);

// The usual name of a target's new copy while it is put in place, and of its old file until all are in.
QString stagingPath(const QString& target);
QString keepingPath(const QString& target);
// The names an entry's install uses for them: the usual ones unless the journal records others.
QString stagingPath(const InstallJournal::Entry& entry);
QString keepingPath(const InstallJournal::Entry& entry);

// The SHA-256 of the plain file at path (a link followed); empty when there is none, it is no plain file or it
// cannot be read.
QByteArray fileSha256(const QString& path);

// Puts files in place in a folder all together. At every instant each target is wholly old or wholly new (a
// new copy is renamed over it, its old file kept under a second name until the end), and a journal in the
// folder, written before the first change, lets recover() bring a folder whose install was stopped at any point
// back to all old files, or, once any new file is in place, on to all new ones. Both programs recover at their
// start; a lock in the folder keeps a recovery away from an install that is running. Nothing but the targets is
// replaced: where a file already stands at the usual name of a copy or of a kept old file (a user's backup), the
// install takes a name no file holds and records it in the journal. A recovery touches only what the folder
// proves to be the install's own work: a new copy or a kept old file whose digest is the journal's, a target
// that holds the new file. A journal that cannot be read (cut short, emptied, written over), or that the
// folder does not bear out (edited, restored from a backup, copied from another folder), is never followed: it
// is set aside under setAsideName() or a numbered one, and the folder may then hold files of both versions until an
// update has checked every file it lists.
class FolderInstall
{
public:
    enum class Outcome {
        Installed, // every file is in place (cleaning up may be left to the next recovery)
        Failed,    // nothing changed, or every change was taken back (failedPath() names what failed)
        Stopped,   // tests: interrupted as if the process had ended
    };
    enum class Recovery {
        Nothing,   // no install was left unfinished
        Completed, // the stopped install was carried through
        TakenBack, // the old files are back
        Busy,      // a running install holds the folder
        Failed,    // the folder could not be brought back to one version; failedPath() names what failed
        SetAside,  // the journal could not be read, or the folder does not bear it out: it is at setAsidePath() now,
                   // and nothing else was changed
        Stopped,   // tests: interrupted as if the process had ended
    };
    enum class Interruption {
        Stop, // the process ends before the change
        Fail, // the change fails, as a disk that cannot be written fails it (EIO)
    };

    // The numbered names an install tries for a copy whose usual name is taken: the usual one with ".1" … ".999".
    static constexpr int FreeNameTries = 999;

    // The names an install reserves in the folder for its journal and its lock, and those of journals set aside.
    static QStringList reservedNames();
    // The name of a journal that could not be read. It stays until an update has brought every file it lists to
    // its version, which is what its presence asks for. A second one takes the first of the numbered names
    // (".1" … ".999") that no file holds, so that no record is written over.
    static QString setAsideName();
    // setAsideName() and its numbered names.
    static QStringList setAsideNames();
    // The journals set aside in the folder, by their names.
    QStringList setAsideJournals() const;

    explicit FolderInstall(const QString& folder);
    ~FolderInstall();
    FolderInstall(const FolderInstall&) = delete;
    FolderInstall& operator=(const FolderInstall&) = delete;

    // How long a start waits for an install that is running; tests shorten it.
    void setLockWait(int milliseconds) { m_lockWaitMs = milliseconds; }
    // Tests: the change after this many is interrupted (counted over everything this object does).
    void interruptAfter(int changes, Interruption how);
    // The changes made to the folder so far.
    int changes() const { return m_changes; }
    // The absolute path of what failed.
    const QString& failedPath() const { return m_failedPath; }
    // The system's error of the change at failedPath() that failed; 0 when the failure had none (a lock another
    // process holds, a copy unlike its source).
    int failedError() const { return m_failedError; }
    // What failed was reading failedPath() (a source or an old file to copy, a journal), not writing it.
    bool failedReading() const { return m_failedReading; }
    // The failure in the user's words, the path last: writeFailed (a text ending in "：") with the cause of a failed
    // write, as withWriteFailureCause tells it, or that the file could not be read and why.
    QString failureText(const QString& writeFailed) const;
    // The install failed because a copy's usual name (failedPath()) and every numbered one were taken.
    bool copyNamesTaken() const { return m_copyNamesTaken; }
    // The absolute path the last recovery set a journal that could not be read aside at.
    QString setAsidePath() const { return absolute(m_setAsideName); }
    // The path relative to the folder (given as the folder was, or with links resolved); empty when outside.
    QString relativePath(const QString& path) const;

    // starting (when given) is told the index of each file before its copy is made. Every source and old file is
    // read first, for the journal's digests: one that cannot be read fails the install before any change. A
    // failure takes back every change but leaves the sources.
    Outcome install(const QList<InstallFile>& files, const std::function<void(int)>& starting = {});
    // Takes back or carries through an install that was stopped; it removes the sources that still hold the new
    // files in either case. A lock file of a process that ended, and the one Qt takes while it removes such a
    // lock, are removed as well. Writes nothing else when no install was left.
    Recovery recover();

private:
    enum class Step {
        Done,
        Failed,
        Stopped,
    };
    QString absolute(const QString& relative) const { return m_root + u'/' + relative; }
    // A file at the relative path with exactly the bytes of the digest.
    bool holds(const QString& relative, const QByteArray& digest) const;
    bool matchesFolder(const InstallJournal& journal) const;
    bool entryMatches(InstallJournal::State state, const InstallJournal::Entry& entry) const;
    bool allow();
    // Why a copy was not made where its own write did not fail: the file copied could not be read (with the
    // system's error), or its bytes were not those the journal records, which no error of the system's explains.
    struct CopyFault
    {
        enum class Kind { None, Read, Unlike };
        Kind kind = Kind::None;
        int error = 0;
    };
    // Copies the file at source into out; the copy fails unless its bytes have the digest. False with no fault:
    // writing failed, errno as the write left it.
    static bool copyChecked(QFile& out, const QString& source, const QByteArray& digest, CopyFault& fault);
    Step failAt(const QString& relative, int error = 0);
    Step failReadingAt(const QString& relative, int error = 0);
    Step failCopy(const QString& copy, const QString& source, const CopyFault& fault);
    Step writeJournal(const InstallJournal& journal);
    Step removeJournal();
    Step rename(const QString& from, const QString& to);
    Step remove(const QString& relative);
    Step stage(const InstallFile& file, const InstallJournal::Entry& entry);
    Step keepOld(const InstallJournal::Entry& entry);
    void syncTargetFolders(const InstallJournal& journal);
    Step carryThrough(const InstallJournal& journal);
    Step removeSources(const InstallJournal& journal);
    Step takeBack(const InstallJournal& journal, bool withSources);
    Step finish(const InstallJournal& journal);
    Outcome undoInstall(InstallJournal& journal);
    Recovery recoverLocked();
    void removeEndedLocks();

    QString m_folder; // as given, without a trailing "/"
    QString m_root;   // the folder, links resolved; empty when it does not exist
    int m_lockWaitMs = 30000;
    int m_changes = 0;
    int m_interruptAfter = -1;
    Interruption m_interruption = Interruption::Stop;
    bool m_stopped = false;
    QString m_failedPath;
    int m_failedError = 0;
    bool m_failedReading = false;
    bool m_copyNamesTaken = false;
    QString m_setAsideName = setAsideName();
};
