#pragma once

#include <QString>

class QSqlDatabase;
class QSqlError;

// What a failed statement on an SQLite file tells the user. SQLite's own text ("database or disk is full Unable to
// fetch row") names nothing a user of this program can act on: the failures of the file and the disk that a user
// can mend have the program's words, every other failure keeps SQLite's text.
namespace SqlErrorText {

inline const QString FullText = QStringLiteral("磁盘空间不足，数据无法写入数据库，请清理磁盘后重试。");
inline const QString ReadOnlyText = QStringLiteral("数据库文件只读，无法写入，请检查文件的属性和权限。");
inline const QString WriteText = QStringLiteral("数据库文件写入失败，请检查磁盘空间后重试。");
// A refused write whose cause the system gave (writeFailureCause: a file past its size limit, a quota …).
inline const QString WriteCauseText = QStringLiteral("数据库文件写入失败（%1）。");
inline const QString IoText = QStringLiteral("数据库文件读写出错，请检查磁盘后重试。");
inline const QString DamagedText = QStringLiteral("数据库文件已损坏或不是数据库文件。");
inline const QString CannotOpenText = QStringLiteral("数据库文件无法打开，请检查文件及其所在的文件夹。");

// The error number the system gave the connection's last failed call on its files, 0 when none is known. SQLite tells
// a write past the file-size limit, over a quota or to a failing disk alike (SQLITE_IOERR_WRITE); this tells them
// apart. Read it before another statement runs on the connection.
int systemError(const QSqlDatabase& db);

// The program's words for the failure; empty when it has none. A lock another program holds is
// SqlBusyWait::LockedText. systemError (systemError(db)) names the cause of a refused write.
QString known(const QSqlError& error, int systemError = 0);
// The program's words, else SQLite's text.
QString forUser(const QSqlError& error, int systemError = 0);

} // namespace SqlErrorText
