#pragma once

#include "betting/cast/MasterStore.h"

#include <QWidget>

class DialogService;
class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;

// Tavrin - 矩阵管理: lists, shows, commits and deletes the formulas of DB/master.db. Not modal; each opening
// makes a new window that frees itself when closed. A window that could not read the formulas when made (the file
// locked by another program or damaged) has said why in a message and is not shown: it frees itself instead.
class TMasterManFrm : public QWidget
{
    Q_OBJECT
public:
    TMasterManFrm(const QString& databasePath, DialogService& dialogs, QWidget* owner);

    void setVisible(bool visible) override;

public slots:
    void ListFormulas();
    void LST_MasterClick();
    void CB_baozhongChange();
    void CB_xuanzhongChange();
    void MEMO_MasterChange();
    void Btn_CommitClick();
    void Btn_DeleteClick();

private:
    // Chooses the key in the three selectors, the 保中 choices rebuilt for its 选中.
    void chooseKey(const MasterKey& key);
    void fillGuaranteed();
    // A failed statement: the store's message, which names the file.
    void storeFailed();
    // Fills the list from the store; when the store cannot be read, the message, and the list and its count stay
    // as they were: emptied, they would say there is no formula.
    bool listFormulas();
    // The status line under the list says why the window does not answer while a statement waits for a lock.
    void showDatabaseWait(bool waiting);

    DialogService& m_dialogs;
    MasterStore Store;
    bool m_unread = false; // the formulas could not be read when the window was made
    QString m_statusBeforeWait;

    QLabel* LB_1 = nullptr;
    QListWidget* LST_Master = nullptr;
    QStatusBar* Stat_2 = nullptr;
    QComboBox* CB_xuanze = nullptr;
    QComboBox* CB_xuanzhong = nullptr;
    QComboBox* CB_baozhong = nullptr;
    QLabel* LB_Hit = nullptr;
    QPushButton* Btn_Delete = nullptr;
    QPushButton* Btn_Commit = nullptr;
    QPlainTextEdit* MEMO_Master = nullptr;
    QStatusBar* Stat_1 = nullptr;
};
