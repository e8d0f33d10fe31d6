/*
 * Turns absolute install items into relative install files for the program folder and hands them
 * all to the folder's journalled install in one call. Each item's target, and its source when it
 * has one, is made relative by the folder first. A new file's mode depends on whether its file
 * name is one of the updater's three program names. If any path cannot be made relative, nothing
 * is installed and that path is reported.
 */
#include "updater/installFiles.h"

#include "updater/updateTexts.h"

#include <QFileInfo>

namespace {

constexpr int NewFileMode = 0644;
constexpr int ProgramMode = 0755;

bool isProgramName(const QString& target)
{
    const QString name = QFileInfo(target).fileName();
    return name == UpdateTexts::MainProgram || name == UpdateTexts::OtherMainProgram ||
           name == UpdateTexts::UpdaterProgram;
}

} // namespace

FolderInstall::Outcome installFiles(FolderInstall& folder, const QList<InstallItem>& items, QString* failedPath,
                                    const std::function<void(int)>& starting)
{
    QList<InstallFile> files;
    for (const InstallItem& item : items) {
        InstallFile file;
        file.target = folder.relativePath(item.target);
        file.source = item.source.isEmpty() ? QString() : folder.relativePath(item.source);
        file.content = item.content;
        file.newMode = isProgramName(item.target) ? ProgramMode : NewFileMode;
        // An empty result from relativePath counts as a path the folder will not take; a source
        // that was given but came back empty fails too.
        if (file.target.isEmpty() || (!item.source.isEmpty() && file.source.isEmpty())) {
            if (failedPath)
                *failedPath = file.target.isEmpty() ? item.target : item.source;
            return FolderInstall::Outcome::Failed;
        }
        files.append(file);
    }
    const FolderInstall::Outcome outcome = folder.install(files, starting);
    if (outcome == FolderInstall::Outcome::Failed && failedPath)
        *failedPath = folder.failedPath();
    return outcome;
}
