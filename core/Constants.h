#pragma once

#include <QString>

// Fixed names and addresses of the program. Every web address lives under the maker's host.
namespace Tavrin {

inline const QString ProductName = QStringLiteral("Tavrin");
inline const QString WebHost = QStringLiteral("www.tavrin.example");
inline const QString MainWindowCaption = ProductName + QStringLiteral(" - ") + WebHost;
inline const QString UpdaterCaption = QStringLiteral("Tavrin - 在线更新");

inline const QString WebSite = QStringLiteral("http://www.tavrin.example/");
inline const QString DownloadPage = QStringLiteral("http://www.tavrin.example/download.html");
inline const QString HelpPage = QStringLiteral("http://www.tavrin.example/help/index.html");
inline const QString ForumPage = QStringLiteral("http://www.tavrin.example/bbs/");
inline const QString ForecastPage = QStringLiteral("http://www.tavrin.example/forecast.html");
inline const QString UpdateHistoryPage = QStringLiteral("http://www.tavrin.example/history.html");
inline const QString DefaultUpdatePage = QStringLiteral("http://www.tavrin.example/update.html");
inline const QString SupportMail = QStringLiteral("mailto:support@tavrin.example");
inline const QString MessengerPage = QStringLiteral("http://www.tavrin.example/contact.html");
// Every failed write of a file is reported with these words and the path.
inline const QString WriteFailedText = QStringLiteral("文件无法写入：");

// The updater's pages and files. Over https, so that what it installs comes from the maker's server.
inline const QString UpdateBase = QStringLiteral("https://www.tavrin.example/update/");

inline const QString DefaultResultsBase = QStringLiteral("http://www.tavrin.example/kj/");

} // namespace Tavrin
