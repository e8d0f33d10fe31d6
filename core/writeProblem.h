#pragma once

#include "core/Constants.h"
#include "platform/AtomicFile.h"

#include <QString>

namespace Tavrin {

// A write that wrote nothing as the user is told it: the writer's refusal (IniFile::refusal, writeTextLines), else
// WriteFailedText and the path, with why the write failed when it did fail there ("文件无法写入（磁盘空间已满）：…").
inline QString writeProblemText(const QString& path, const QString& refusal)
{
    return refusal.isEmpty() ? withWriteFailureCause(WriteFailedText, path) : refusal;
}

// What to shorten when a settings file would pass the bounds of its reader: the program's own keys are few.
inline const QString ShortenSettingsText = QStringLiteral("请删去该文件中不再使用的节和行。");

} // namespace Tavrin
