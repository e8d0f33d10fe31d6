#pragma once

#include "core/Constants.h"

#include <QString>

// The updater's own texts and file keys.
namespace UpdateTexts {

inline const QString Unknown = QStringLiteral("[未知]");

inline const QString VersionFile = QStringLiteral("update.ini");
inline const QString SettingsFile = QStringLiteral("YarvSet.ini");
inline const QString TempFolder = QStringLiteral("temp");
inline const QString InfoSection = QStringLiteral("程序信息");
inline const QString VersionKey = QStringLiteral("版本");
inline const QString ListSection = QStringLiteral("更新列表");
inline const QString FolderSection = QStringLiteral("所在目录");
inline const QString LocalNameSection = QStringLiteral("本地文件");
inline const QString DigestSection = QStringLiteral("文件校验");
inline const QString SizeSection = QStringLiteral("文件大小");
inline const QString UrlsSection = QStringLiteral("URLs");
inline const QString BaseKey = QStringLiteral("U10");
inline const QString InfoPage = QStringLiteral("Uinfo.html");
inline const QString NotesPage = QStringLiteral("Update.html");

inline const QString MainProgram = QStringLiteral("Tavrin");
inline const QString OtherMainProgram = QStringLiteral("Morvane");
inline const QString UpdaterProgram = QStringLiteral("YarvUpdate");

inline const QString NoVersionText = QStringLiteral("未检测到您使用的软件当前的版本号！\n\n请先运行主程序，谢谢！");
inline const QString LatestText = QStringLiteral("您正在使用最新版本的软件！感谢支持《Tavrin》！");
inline const QString CannotUpdateHead = QStringLiteral("抱歉，无法更新！");
inline const QString CannotUpdateText =
    CannotUpdateHead + QStringLiteral("请稍后再试或直接到网站下载最新版的软件。\n\n网址：") + Tavrin::DownloadPage;
inline const QString DownloadErrorStatus = QStringLiteral("下载更新文件时遇到错误!");
inline const QString DownloadErrorText =
    DownloadErrorStatus +
    QStringLiteral("\n如果确定您的网络连接没问题，可能是服务器故障!\n"
                   "请与作者联系，对于您使用的不便我深感抱歉!\n\n联系:") +
    Tavrin::MessengerPage + QStringLiteral("  E-mail:") + Tavrin::SupportMail.mid(QStringLiteral("mailto:").size());
inline const QString MainRunningText = QStringLiteral("主程序正在运行,请先退出……");
inline const QString MainMissingText = QStringLiteral("主程序已经被更改，无法完成调用，请重新安装!");

// The downloads failed on the program folder's disk, not on the network or the server: failure says what failed
// and why, the file last ("文件无法写入（磁盘空间已满）：…").
inline QString localDownloadErrorText(const QString& failure)
{
    return DownloadErrorStatus + u'\n' + failure;
}

// The install could not write or read a file of the program folder: failure as above.
inline QString localInstallErrorText(const QString& failure)
{
    return CannotUpdateHead + u'\n' + failure;
}

// A journal that could not be read, set aside at path.
inline QString journalSetAsideText(const QString& path)
{
    return QStringLiteral("上次更新没有完成，其记录文件已损坏，无法据此恢复，已改名为：") + path +
           QStringLiteral("\n\n程序文件可能新旧混杂！请点击“检查更新”，将按更新列表逐个校验，并下载更新不符的文件。");
}

// Every name an install may give a copy of target is taken: usual (target + ".new" or ".old") and usual + ".1" up to
// usual + "." + tries.
inline QString copyNamesTakenText(const QString& target, const QString& usual, int tries)
{
    const QString usualName = usual.mid(usual.lastIndexOf(u'/') + 1);
    return CannotUpdateHead + QStringLiteral("更新文件 ") + target +
           QStringLiteral(" 时须在其旁另存一份，但以下名称都已被占用：\n") + usual + u'\n' + usual +
           QStringLiteral(".1 至 ") + usualName + u'.' + QString::number(tries) +
           QStringLiteral("\n\n请将其中不再需要的文件移走或删除，然后再点击“检查更新”。");
}

inline const QString CheckingStatus = QStringLiteral("正在检查更新信息……");
inline const QString InfoLoadedStatus = QStringLiteral("成功下载信息文件，正在分析……");
inline const QString DownloadStartStatus = QStringLiteral("开始下载更新文件……");
inline const QString DownloadingStatus = QStringLiteral("正在下载……");
inline const QString InstallStartStatus = QStringLiteral("开始执行更新……");
inline const QString InstallingStatus = QStringLiteral("正在更新……");
inline const QString InstalledStatus = QStringLiteral("更新完成,请运行程序!");
// The install failed: the status line says so, not the file it was at.
inline const QString InstallErrorStatus = QStringLiteral("执行更新时遇到错误!");
inline const QString NoUpdateStatus = QStringLiteral("更新完成！");
inline const QString WindowStatus = QStringLiteral("《Tavrin》在线更新程序！");
inline const QString CheckButtonStatus = QStringLiteral("检查软件是否有更新版本……");
inline const QString RunMainButtonStatus = QStringLiteral("启动主程序应用更新……");

// The state words of the file list's lines, each followed by a tab and the file's name.
inline const QString WaitingLine = QStringLiteral("等待下载...");
inline const QString DownloadingLine = QStringLiteral("正在下载...");
inline const QString DownloadedLine = QStringLiteral("成功下载...");
inline const QString FailedLine = QStringLiteral("下载错误...");
// A file that already stands at its target as the list gives it, after a journal was set aside.
inline const QString InPlaceLine = QStringLiteral("无需下载...");

// "下载文件" + name + "时遇到错误!"
inline QString fileErrorStatus(const QString& name)
{
    return QStringLiteral("下载文件") + name + QStringLiteral("时遇到错误!");
}

inline QString fileLine(const QString& state, const QString& name)
{
    return state + u'\t' + name;
}

} // namespace UpdateTexts
