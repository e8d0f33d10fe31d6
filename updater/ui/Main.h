#pragma once

#include "updater/UpdateRun.h"

#include <QWidget>

class Launcher;
class QFrame;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTextBrowser;

// What the updater's window needs from its surroundings; tests give a temporary folder, a local server and
// fakes.
struct UpdateMainEnv
{
    UpdateSetup setup;
    DialogService* dialogs = nullptr;
    Launcher* launcher = nullptr;
};

// The updater's one window: the picture and the two buttons on the left, the server's page above the list
// of files and the download's progress on the right, the status line below.
class TUpdateMain : public QWidget
{
    Q_OBJECT
public:
    explicit TUpdateMain(const UpdateMainEnv& env, QWidget* parent = nullptr);
    ~TUpdateMain() override;

    const UpdateRun& run() const { return *m_run; }
    QString statusText() const;

    void Btn_CheckClick();
    void Btn_RunMainClick();
    void IMG_UpdateClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void WebBrowser1DownloadComplete(const QByteArray& body, const QByteArray& contentType);
    void IDHTTP_UpdateWorkBegin(qint64 total);
    void IDHTTP_UpdateWork(qint64 received);
    void IDHTTP_UpdateWorkEnd();
    void IDHTTP_UpdateStatus(const QString& text);
    void FormMouseMove();
    void Btn_CheckMouseMove();
    void Btn_RunMainMouseMove();
    void setStatusText(const QString& text);
    void setHourglass(bool on);

    DialogService& m_dialogs;
    Launcher& m_launcher;
    UpdateRun* m_run = nullptr;
    bool m_hourglass = false;
    bool m_centred = false;

    QFrame* PN_1 = nullptr;
    QLabel* IMG_Update = nullptr;
    QPushButton* Btn_Check = nullptr;
    QPushButton* Btn_RunMain = nullptr;
    QFrame* PN_Check = nullptr;
    QTextBrowser* WebBrowser1 = nullptr;
    QFrame* PN_U = nullptr;
    QListWidget* LST_File = nullptr;
    QProgressBar* PB_Down = nullptr;
    QStatusBar* Stat_1 = nullptr;
    QLabel* m_statusPanel = nullptr;
};
