#pragma once

#include <QString>

class DialogService;
class QWidget;

// Opens web addresses with the system's handler and starts programs.
class Launcher
{
public:
    virtual ~Launcher() = default;
    // Only http and https addresses (and mailto:) are opened; false for anything else or a failure.
    virtual bool openUrl(const QString& url) = 0;
    // Starts the program at an absolute path without arguments, detached, in workDir.
    virtual bool startProgram(const QString& program, const QString& workDir) = 0;
};

// The words before the address when nothing could open a web page the user asked for.
inline const QString PageNotOpenedText = QStringLiteral("无法打开网页，请在浏览器中访问：");

// Opens a web page the user asked for. A machine without a web browser opens nothing and says so only on the
// error output: the user is then given the address to visit by hand (a warning with that caption). False then.
bool openWebPage(Launcher& launcher, DialogService& dialogs, QWidget* parent, const QString& caption,
                 const QString& url);
