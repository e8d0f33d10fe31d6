#pragma once

#include "platform/FolderInstall.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// A file an update puts in place, and where; both absolute, inside the program folder.
struct InstallItem
{
    QString source; // empty: content is written
    QString target;
    QByteArray content;
};

// Puts every file in place, or none, through the journalled install of the program folder: each copy gets the
// target's permissions (a new file 0644, a program of the folder 0755), missing folders are made, and once all
// are in the sources go. A failure takes everything back and leaves the sources. failedPath (when given) names
// the path that failed; starting (when given) is told the index of each item as its copy is made.
FolderInstall::Outcome installFiles(FolderInstall& folder, const QList<InstallItem>& items,
                                    QString* failedPath = nullptr, const std::function<void(int)>& starting = {});
