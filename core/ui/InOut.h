#pragma once

#include <QElapsedTimer>
#include <QWidget>

class DrawEditorHost;
class PanelStatusBar;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The window 开奖号码导入/导出: draw text lines loaded from a file, edited and imported, or the draw table
// written out as such lines, edited and exported.
class TInOutFrm : public QWidget
{
    Q_OBJECT
public:
    // Created hidden, owned by the host's window and deleted when closed; the opening handler sets the
    // hint and the buttons.
    explicit TInOutFrm(DrawEditorHost& host);

    QPlainTextEdit* Memo1 = nullptr;
    QLabel* LB_Hint = nullptr;
    QPushButton* Btn_SelectFile = nullptr;
    QPushButton* Btn_Inport = nullptr;
    QPushButton* Btn_Export = nullptr;
    PanelStatusBar* StatusBar1 = nullptr;

    QString statusText() const;

public slots:
    void Btn_SelectFileClick();
    void Btn_InportClick();
    void Btn_ExportClick();

protected:
    // Btn_SelectFileMouseMove, Btn_InportMouseMove, Btn_ExportMouseMove.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    // Shows a progress text, repainting at most every few milliseconds so a long import stays fast.
    void showProgress(const QString& text);
    void setStatus(const QString& text);

    DrawEditorHost& m_host;
    QElapsedTimer m_lastPaint;
    bool m_centred = false;
};
