#pragma once

#include <QList>
#include <QString>

#include <functional>

// A downloaded file and the place it goes; both absolute.
struct InstallItem
{
    QString source;
    QString target;
};

// Puts every file in place, or none. Each is first copied beside its target (stagingPath) with the target's
// permissions (a new file gets 0644, a program of the folder 0755), missing folders made on the way; then
// each renamed over its target while the old file is kept (keepingPath). Once all are in, the kept files
// and the sources go. On any failure everything done is undone: old files back, copies and made folders
// removed, the sources left. failedPath (when given) names the path that failed; starting (when given) is
// told the index of each item as its copy is made.
bool installFiles(const QList<InstallItem>& items, QString* failedPath = nullptr,
                  const std::function<void(int)>& starting = {});
