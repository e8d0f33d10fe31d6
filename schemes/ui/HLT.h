#pragma once

#include <QDialog>

class PanelStatusBar;
class QComboBox;
class QPushButton;
class QTableWidget;
class SchemeHost;

// 自定义行列图(矩阵)管理: places the 33 reds into a grid of rows and columns, keeps the matrix schemes of
// the main window, writes UserSet/Matrix.txt and has the shell reload them; 分布 opens the viewer.
class THLTFrm : public QDialog
{
    Q_OBJECT
public:
    THLTFrm(SchemeHost& host, QWidget* parent);

public slots:
    // Typing in the name box: 使用, 分布 and 删除 follow whether the name is a saved scheme's; the grid stays.
    void CB_HLTSchemeChange();
    // A saved scheme chosen in the name box: its layout replaces the grid.
    void CB_HLTSchemeChosen();
    // Counts with room for the 33 reds resize the grid: a number keeps its cell while the cell is in it.
    void CB_CountChange();
    void ESG_1Click(int row, int col);
    void CB_NosChange(int index);
    void Btn_SaveClick();
    void Btn_DeleteClick();
    void Btn_UsedClick();
    void Btn_AnalysisClick();
    // Every way of closing comes here: the file is written once more.
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildEmptyMatrix();
    void resizeMatrix();
    // The saved scheme the name box names (1-based; 0 none).
    int namedSchemeShown() const;
    void LoadSchemeList();
    bool SaveSchemeFile();
    // The file as SaveSchemeFile writes it: what the user is told when nothing was written, else empty.
    QString writeSchemeFile() const;
    bool reportFailedWrite(const QString& problem);
    // The scheme bearing the name text (1-based; 0 none); an empty name is refused with its message.
    int namedScheme(QString& name);
    void setButtons(bool enabled);
    void setCell(int col, int row, int number);
    void setStatus(const QString& text);
    int rows() const;
    int cols() const;

    SchemeHost& m_host;
    QComboBox* CB_HLTScheme = nullptr;
    QComboBox* CB_RowCount = nullptr;
    QComboBox* CB_ColCount = nullptr;
    QPushButton* Btn_Save = nullptr;
    QPushButton* Btn_Used = nullptr;
    QPushButton* Btn_Analysis = nullptr;
    QPushButton* Btn_Delete = nullptr;
    QTableWidget* ESG_1 = nullptr;
    QComboBox* CB_Nos = nullptr;
    PanelStatusBar* stat_1 = nullptr;
    int EditCol = 0;
    int EditRow = 0;
    bool m_loading = false;
    // The problem of the last write, as the user was told it; empty after a write that succeeded.
    QString m_toldProblem;
    // A command of this window wrote the file (or tried to): only then does the close write it again.
    bool m_wrote = false;
};
