/*
 * Fixed texts and file names that the main window's shell shows or opens, gathered in one
 * namespace. Each is an inline const QString, so every translation unit that includes this header
 * shares one object instead of a copy. LockedDatabase, DatabaseWait and WriteFailed take their
 * texts from DrawStore, SqlBusyWait and the constants header, so each of those messages reads the
 * same wherever it appears. updateJournalSetAside is the only text built at run time: it puts a
 * path between two fixed sentences.
 */
#pragma once

#include "core/Constants.h"
#include "core/DrawStore.h"
#include "platform/SqlBusyWait.h"

#include <QString>

// Texts and file names of the main window's shell.
namespace MainTexts {

// Joined straight onto the application directory with no separator added, as in appDir +
// SettingsFile.
inline const QString SettingsFile = QStringLiteral("YarvSet.ini");
inline const QString VersionFile = QStringLiteral("update.ini");
inline const QString VersionSection = QStringLiteral("程序信息");
inline const QString VersionKey = QStringLiteral("版本");
// A relative path with a forward slash, which Qt file classes accept on every platform.
inline const QString DrawDatabase = QStringLiteral("DB/ball.db");
inline const QString UpdaterProgram = QStringLiteral("YarvUpdate");

inline const QString IncompleteInstall = QStringLiteral("程序结构不完整,请重新安装!");
inline const QString BadDatabase = QStringLiteral("数据库有误，请重新安装!");
// %1 is filled through QString::arg, for example with the period number of the row that failed to
// read.
inline const QString BadDrawRow = QStringLiteral("（期号 %1）"); // after BadDatabase
// An alias of the store's own text, so the lock message is the same whether the store or the shell
// shows it.
inline const QString LockedDatabase = DrawStore::LockedText;
inline const QString DatabaseWait = SqlBusyWait::WaitingText;
inline const QString BrokenInstall = QStringLiteral("程序结构已被破坏，请重新安装！");
// The journal of an update that could not be read, set aside at path.
inline QString updateJournalSetAside(const QString& path)
{
    // The path is put in as given, between a sentence that names the set-aside file and the steps
    // that follow it.
    return QStringLiteral("上次在线更新没有完成，其记录文件已损坏，无法据此恢复，已改名为：") + path +
           QStringLiteral("\n\n程序文件可能新旧混杂！请运行在线更新程序并点击“检查更新”，将按更新列表逐个校验，"
                          "并下载更新不符的文件。");
}
inline const QString HintCaption = QStringLiteral("提示");
inline const QString WriteFailed = Tavrin::WriteFailedText;

inline const QString ExitCaption = QStringLiteral("退出确认");
// The embedded newlines give one line per answer, and the empty line separates the question from
// the answers.
inline const QString ExitQuestion = QStringLiteral("是否退出《Tavrin》软件？\n"
                                                   "\n"
                                                   "【  是  】——直接退出软件\n"
                                                   "【  否  】——继续使用软件\n"
                                                   "【取消】——退出且不再弹出这个对话框！");

inline const QString SmallScreenHint =
    QStringLiteral("推荐调整屏幕分辨率至1024*768再使用本程序，否则某些数据可能无法正常显示!");
inline const QString MaximiseHint = QStringLiteral("建议在1024*768的分辨率下最大化使用!");
inline const QString BetAndFilterPage = QStringLiteral("投注&过滤");
inline const QString PickAndDrawPage = QStringLiteral("选号&开奖号码");

inline const QString RedBallHint = QStringLiteral("红色球号码：");
inline const QString BlueBallHint = QStringLiteral("蓝色球号码：");
inline const QString TermListHint = QStringLiteral("双击某个期号查看开奖数据");
inline const QString TermNoDesign = QStringLiteral("第　　期");

inline const QString CountRowTitle = QStringLiteral("次数：");
inline const QString ShareRowTitle = QStringLiteral("概率：");

} // namespace MainTexts
