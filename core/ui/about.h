#pragma once

#include <QDialog>

class ClickLabel;
class DialogService;
class Launcher;
class QLabel;
class QPushButton;

// The about box: product name, version and the support contacts. It blocks the main window while open
// and frees itself when closed.
class TaboutFrm : public QDialog
{
    Q_OBJECT
public:
    TaboutFrm(QWidget* mainWindow, Launcher& launcher, DialogService& dialogs);

    QLabel* LB_Name = nullptr;
    ClickLabel* LB_Ver = nullptr;
    QLabel* LB_Support = nullptr;
    ClickLabel* LB_Mail = nullptr;
    ClickLabel* LB_QQ = nullptr;
    QPushButton* Btn_OK = nullptr;

public slots:
    void Btn_OKClick();
    void LB_VerClick();
    void LB_MailClick();
    void LB_QQClick();

private:
    Launcher& m_launcher;
    DialogService& m_dialogs;
};
