/*
 * Reads the server's update list from INI text and turns each listed file into a target path
 * inside the program folder. Names, folders and local names are first checked as text: plain
 * names, relative parts and a 64-character hex digest. The resulting paths are then resolved on
 * disk through links, so no target leaves the folder. planTargets keeps files from sharing a path,
 * or its staging and keeping copies, with each other or with paths the update itself uses. Page
 * and file addresses are built from a base address.
 */
#include "updater/updateInfo.h"

#include "platform/FolderInstall.h"
#include "platform/IniFile.h"
#include "platform/WebAddress.h"
#include "updater/downloadRecord.h"
#include "updater/updateTexts.h"

#include <QFileInfo>
#include <QSet>

namespace {

constexpr qsizetype DigestLength = 64;

QString fileKey(int n)
{
    return QStringLiteral("File") + QString::number(n);
}

bool isDigest(const QString& text)
{
    if (text.size() != DigestLength)
        return false;
    for (QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    }
    return true;
}

qint64 sizeValue(const QString& text)
{
    // Only decimal digits count: "", "+5", "-1" and "1e3" all give -1, and so does a number too
    // large for qint64.
    if (text.isEmpty())
        return -1;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return -1;
    }
    bool ok = false;
    const qint64 size = text.toLongLong(&ok);
    return ok ? size : -1;
}

// The parts of a relative path, "\" read as "/", empty and "." parts dropped; false when the path is
// absolute or has a ".." part or a ":" (a drive, or a file's stream where the page was written).
bool relativeParts(const QString& path, QStringList& parts)
{
    QString text = path;
    text.replace(u'\\', u'/');
    if (text.startsWith(u'/') || text.contains(u':'))
        return false;
    for (const QString& part : text.split(u'/')) {
        if (part == QLatin1String(".."))
            return false;
        if (!part.isEmpty() && part != QLatin1String("."))
            parts.append(part);
    }
    return true;
}

bool isInside(const QString& path, const QString& root)
{
    return path.startsWith(root) && path.size() > root.size() && path[root.size()] == u'/';
}

// root + relative with every link on the way followed; empty when a link cannot be followed or the path
// leaves root. Parts below the first missing one are taken as they stand: nothing is there to follow.
QString resolvedInside(const QString& root, const QString& relative)
{
    QString current = root;
    const QStringList parts = relative.split(u'/');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString next = current + u'/' + parts[i];
        const QFileInfo info(next);
        // A link is replaced by the canonical path of its end, with every link in that path
        // followed. A broken link gives an empty path, so no target.
        if (info.isSymLink()) {
            current = info.canonicalFilePath();
            if (current.isEmpty())
                return QString();
        } else if (info.exists()) {
            current = next;
        } else {
            // With root "/p", relative "a/b/c" and only "/p/a" existing, current becomes
            // "/p/a/b/c" and the loop stops.
            current = next + (i + 1 < parts.size() ? u'/' + parts.mid(i + 1).join(u'/') : QString());
            break;
        }
        // This is checked after every step, so a link leading out of root rejects the path even if
        // a later link would lead back in.
        if (current != root && !isInside(current, root))
            return QString();
    }
    return isInside(current, root) ? current : QString();
}

} // namespace

UpdateInfo readUpdateInfo(const QByteArray& iniBytes)
{
    const IniFile ini = IniFile::fromBytes(iniBytes);
    UpdateInfo info;
    info.version = ini.readString(UpdateTexts::InfoSection, UpdateTexts::VersionKey, UpdateTexts::Unknown);
    // Keys run File1, File2 and so on. Reading stops at the first number with no list entry, so a
    // gap ends the list.
    for (int n = 1;; ++n) {
        UpdateFile file;
        file.name = ini.readString(UpdateTexts::ListSection, fileKey(n));
        if (file.name.isEmpty())
            break;
        file.folder = ini.readString(UpdateTexts::FolderSection, fileKey(n));
        file.localName = ini.readString(UpdateTexts::LocalNameSection, fileKey(n));
        file.digest = ini.readString(UpdateTexts::DigestSection, fileKey(n));
        file.size = sizeValue(ini.readString(UpdateTexts::SizeSection, fileKey(n)));
        info.files.append(file);
    }
    return info;
}

QUrl pageAddress(const QString& base, const QString& page)
{
    QString address = base.trimmed();
    if (!address.endsWith(u'/'))
        address += u'/';
    const QUrl url(address + page, QUrl::StrictMode);
    return isWebAddress(url) ? url : QUrl();
}

QUrl fileAddress(const QString& base, const QString& name)
{
    QUrl url(pageAddress(base, QString()));
    if (url.isValid())
        url.setPath(url.path() + name);
    return url;
}

bool isPlainName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name) {
        // Slashes of either kind, colons and control characters are refused, so a plain name is
        // always a single path part.
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    return true;
}

QString relativeTarget(const UpdateFile& file)
{
    if (!isPlainName(file.name) || !isDigest(file.digest))
        return QString();
    QStringList parts;
    if (!relativeParts(file.folder, parts))
        return QString();
    // Without a local name, the file keeps its server name inside the folder. A local name may
    // hold folders of its own, which are appended after the folder's parts.
    if (file.localName.isEmpty()) {
        parts.append(file.name);
    } else {
        QString local = file.localName;
        local.replace(u'\\', u'/');
        // The last part names the file: a local name that ends in a folder names none.
        if (local.endsWith(u'/') || local == QLatin1String(".") || local.endsWith(QLatin1String("/.")))
            return QString();
        if (!relativeParts(local, parts))
            return QString();
    }
    return parts.join(u'/');
}

QStringList planTargets(const QList<UpdateFile>& files, const QString& programDir)
{
    QStringList targets;
    // canonicalFilePath is empty when the program folder does not exist; in that case nothing is
    // reserved and every target is empty.
    const QString root = QFileInfo(programDir).canonicalFilePath();
    // Paths no target may take: every download in temp, what the install writes or keeps for itself, and each
    // accepted target with its two copies.
    QSet<QString> taken;
    if (!root.isEmpty()) {
        for (const UpdateFile& file : files) {
            if (isPlainName(file.name))
                taken.insert(resolvedInside(root, UpdateTexts::TempFolder + u'/' + file.name));
        }
        const QString versionFile = resolvedInside(root, UpdateTexts::VersionFile);
        for (const QString& path : {versionFile, stagingPath(versionFile), keepingPath(versionFile)})
            taken.insert(path);
        for (const QString& name : FolderInstall::reservedNames())
            taken.insert(resolvedInside(root, name));
        taken.insert(resolvedInside(root, DownloadRecord::FileName));
    }
    for (const UpdateFile& file : files) {
        const QString relative = relativeTarget(file);
        QString target = root.isEmpty() || relative.isEmpty() ? QString() : resolvedInside(root, relative);
        if (!target.isEmpty()) {
            // A target is refused when it, or its staging or keeping copy, is already taken. When
            // two files name the same target, the first keeps it and the second gets an empty
            // entry.
            const QString paths[] = {target, stagingPath(target), keepingPath(target)};
            for (const QString& path : paths) {
                if (taken.contains(path))
                    target.clear();
            }
            if (!target.isEmpty()) {
                for (const QString& path : paths)
                    taken.insert(path);
            }
        }
        // An entry is appended for every file, empty or not, so targets[i] always belongs to
        // files[i].
        targets.append(target);
    }
    return targets;
}
