#pragma once

#include <QWidget>

class DialogService;
class Launcher;
class PanelStatusBar;
class QMenu;
class QTextBrowser;
class QUrl;

// The program's browser window for pages it wrote itself: owned by the main window and laid over it, not
// blocking it. The page runs no scripts and loads nothing from outside; a web address clicked in it opens in
// the system's browser. Closing only hides it; it is freed with the main window.
class TwebFrm : public QWidget
{
    Q_OBJECT
public:
    TwebFrm(QWidget* owner, DialogService& dialogs, Launcher& launcher);

    // The page to show; the window keeps its text for 报告另存为.... Shows nothing by itself.
    void ShowHtml(const QString& html);
    const QString& html() const { return m_html; }
    // Right-clicks on the status bar offer PopupMenu1 (报告另存为...).
    void attachPopupMenu();

public slots:
    void N1Click();
    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void WB_1LinkClick(const QUrl& url);

    DialogService& m_dialogs;
    Launcher& m_launcher;
    QTextBrowser* WB_1 = nullptr;
    PanelStatusBar* StaB_1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QString m_html;
    bool m_placed = false;
};
