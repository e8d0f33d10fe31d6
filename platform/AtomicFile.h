#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// A file replaced whole or not at all. The bytes go to a fresh file beside the old one, which takes the old file's
// place only once every write, the flush and the sync to disk succeeded; on any failure the fresh file is removed
// and the old one stands byte for byte. Every step's result is checked: a short write kept in a buffer and lost at
// the end must never pass for a saved file (a full disk fails only the last write of a small file).
//
// A link at the path is followed: its target is replaced, the link stays. The fresh file takes the old file's
// permissions, or those a new file gets. An old file this process may not write (the user made it read-only) is
// refused at the open, as an open for writing would be, and stays as it is. A fresh file that a save cut short left
// beside the target is removed by the next save of that target; one another process is saving is left alone.
class AtomicFile
{
public:
    enum class Stage { None, Open, Write, Flush, Commit };
    struct Failure
    {
        Stage stage = Stage::None;
        int error = 0;
        QString path; // as the writer named it
    };

    explicit AtomicFile(const QString& path);
    ~AtomicFile(); // cancels what was not committed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool open();
    bool write(QByteArrayView bytes);
    bool write(const char* data, qint64 size) { return write(QByteArrayView(data, size)); }
    // Writes what is buffered, syncs, and puts the file in the old one's place. False, with the old file kept, when
    // any step of the file's life failed.
    bool commit();
    void cancel();

    const QString& path() const { return m_path; }
    const Failure& failure() const { return m_failure; }

    // The last failure of a write on this thread, reset as each write opens: what a caller that got false from a
    // writer of several layers tells the user.
    static const Failure& lastFailure();

    // Makes every write of this process fail at the stage with the error while it lives, as a full disk would: the
    // tests' way to the paths a real failure takes.
    class InjectedFault
    {
    public:
        InjectedFault(Stage stage, int error);
        ~InjectedFault();
        InjectedFault(const InjectedFault&) = delete;
        InjectedFault& operator=(const InjectedFault&) = delete;
    };

private:
    bool fail(Stage stage, int error);
    bool writeOut();

    QString m_path;
    QByteArray m_target; // the file replaced, links followed
    QByteArray m_fresh;  // the fresh file beside it
    QByteArray m_buffer;
    int m_fd = -1;
    bool m_committed = false;
    Failure m_failure;
};

// The error the system would refuse this process an open for writing of the file at path with (EACCES for a file
// the user made read-only, EROFS on a read-only mount …): what AtomicFile refuses to replace. 0 when it would take
// it, or no plain file stands there.
int writeRefusedError(const QString& path);

// Writes the bytes at path through AtomicFile. False when the old file was kept.
bool writeFileAtomically(const QString& path, QByteArrayView bytes);

// Why a write failed, in the user's words: for the errors a user can mend (a full disk, a file past the system's
// size, no permission, a missing folder …) our own text, else the system's.
QString writeFailureCause(int error);

// The cause of the last failed write of this thread when it was at path, else empty.
QString lastWriteFailureCause(const QString& path);

// text, a message ending in "：" before the file's name, with the cause of the last failed write at path put before
// its colon ("文件无法写入（磁盘空间已满）：" path); text and the name alone when there is no such cause. The name
// shown is path when none is given.
QString withWriteFailureCause(const QString& text, const QString& path, const QString& shown = QString());

// text, a message ending in "：" before the file's name, with the cause of error put before its colon, and name;
// text and name alone when error is 0 (no cause known). For writers that are no AtomicFile (an append, a download).
QString withWriteFailureCause(const QString& text, int error, const QString& name);
