// The updater's readers of the server's information page, of the system's proxy list, of the install journal
// a start reads (a damaged one is refused whole) and of the record of a check's downloads.
#include "fuzz/FuzzSupport.h"
#include "platform/FolderInstall.h"
#include "updater/downloadRecord.h"
#include "updater/proxyList.h"
#include "updater/updateInfo.h"
#include "updater/versionRule.h"

FUZZ_SET_UP()

namespace {

int sign(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzz::bytesOf(data, size);
    const UpdateInfo info = readUpdateInfo(input);
    for (const UpdateFile& file : info.files) {
        FUZZ_CHECK("update-file-name", !file.name.isEmpty(), QString::fromUtf8(input));
        FUZZ_CHECK("update-file-size", file.size >= -1, QString::number(file.size));
        // An accepted target stays under the program folder.
        const QString target = relativeTarget(file);
        if (!target.isEmpty()) {
            FUZZ_CHECK("update-target", !target.startsWith(u'/') && !target.contains(u'\\') && !target.contains(u':'),
                       target);
            FUZZ_CHECK("update-target", !target.split(u'/').contains(QStringLiteral("..")), target);
        }
    }

    // A journal names only paths inside the folder, holds whole digests, and reads back as written.
    if (const std::optional<InstallJournal> journal = InstallJournal::fromBytes(input)) {
        for (const InstallJournal::Entry& entry : journal->entries) {
            FUZZ_CHECK("journal-path", isPlainRelativePath(entry.target), entry.target);
            FUZZ_CHECK("journal-path", entry.source.isEmpty() || isPlainRelativePath(entry.source), entry.source);
            for (const QString& copy : {stagingPath(entry), keepingPath(entry)})
                FUZZ_CHECK("journal-path", isPlainRelativePath(copy), copy);
            for (const QByteArray& digest : {entry.newDigest, entry.oldDigest})
                FUZZ_CHECK("journal-digest", digest.isEmpty() || digest.size() == 32,
                           QString::fromLatin1(digest.toHex()));
        }
        for (const QString& folder : journal->folders)
            FUZZ_CHECK("journal-path", isPlainRelativePath(folder), folder);
        const std::optional<InstallJournal> again = InstallJournal::fromBytes(journal->toBytes());
        FUZZ_CHECK("journal-round-trip",
                   again && again->state == journal->state && again->folders == journal->folders &&
                       again->toBytes() == journal->toBytes(),
                   QString::fromUtf8(input));
    }

    // A record names nothing but temp and plain names in it, whatever its lines say.
    for (const QString& path : DownloadRecord::pathsIn(input)) {
        const QString name = path.mid(QStringLiteral("temp/").size());
        FUZZ_CHECK("record-path", path.startsWith(QStringLiteral("temp/")), path);
        FUZZ_CHECK("record-path", name.isEmpty() || isPlainName(name), path);
    }

    // The parts of the input also serve as two version texts and as a proxy list with its scheme.
    const QList<QByteArray> texts = fuzz::parts(input, 2);
    const QString a = QString::fromUtf8(texts[0]);
    const QString b = QString::fromUtf8(texts[1]);
    FUZZ_CHECK("version-order", compareVersions(a, a) == 0, a);
    FUZZ_CHECK("version-order", sign(compareVersions(a, b)) == -sign(compareVersions(b, a)), a + u'|' + b);

    QString host;
    int port = -1;
    proxyFromList(a, b, host, port);
    FUZZ_CHECK("proxy-port", port >= 0 && port <= 65535, QString::number(port));
    return 0;
}
