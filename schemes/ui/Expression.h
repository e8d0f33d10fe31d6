#pragma once

#include "schemes/expression/ExpressionList.h"

#include <QDialog>

class PanelStatusBar;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class SchemeHost;

// 表达式管理: composes, names, orders and deletes the user's expressions (UserSet/Expression.txt) and puts
// one to use in the number-analysis tab. The expressions are not checked here.
class TexpressionFrm : public QDialog
{
    Q_OBJECT
public:
    TexpressionFrm(SchemeHost& host, QWidget* parent);
    // The message refusing the file, when a value of it is too long to read whole; empty when it was read. The
    // window is then not shown: saving its empty lists would replace every entry of the file.
    const QString& refusal() const { return m_refusal; }

public slots:
    void ListBox1DblClick();
    void Btn_SaveClick();
    void SB_DeleteClick();
    void SP_ClearClick();
    void SP_TopClick();
    void SP_UPClick();
    void SP_downClick();
    void SP_BottomClick();
    void Btn_OKClick();
    void done(int result) override;

private:
    void showNames(int selected);
    void moveSelected(ExpressionList::Move how);
    bool reportFailedWrite(const QString& problem);
    // Writes the list; a failed write is told and the list shown as the file still holds it (before, row chosen).
    void saveList(const ExpressionList& before, int row);
    void insertText(const ExpressionInsert& insert);
    // Names the entries the file holds longer than a read gives.
    void tellCutEntries();
    // False, with the message (its bytes and the limit put in) and the focus on edit, when the text is longer
    // than the file keeps.
    bool fitsFile(const QString& text, const QString& message, QLineEdit* edit);

    SchemeHost& m_host;
    ExpressionList m_list;
    QString m_refusal;
    QListWidget* ListBox1 = nullptr;
    QLineEdit* Ed_Name = nullptr;
    QLineEdit* Ed_Expression = nullptr;
    QPushButton* Btn_Save = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    PanelStatusBar* StatusBar1 = nullptr;
};
