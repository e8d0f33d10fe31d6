#pragma once

#include <QByteArray>
#include <QString>

#include <string>

class QFile;

// Whole files read into a value of the engine: a string, or a block (a list's text, a picture's bytes).
namespace expr {

enum class FileValue { String, Block };

// The file a script names: engine strings are GBK, as every file function and class takes them.
QString FileNameOf(const std::string& name);

// The bytes of an opened file up to its end, refused before they would pass the largest value the engine makes
// (AllocationLimit()): a string with "String too long", a block with "Out of memory". Read as the file gives
// them, not as its size says: a device or a pipe tells none and may never end. False when a read fails (the bytes
// hold what came before).
bool ReadWholeFile(QFile& file, FileValue kind, QByteArray& bytes);

} // namespace expr
