#pragma once

#include "core/DrawHistory.h"

#include <QWidget>

#include <memory>

class DialogService;
class ExtStringGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct UserSchemes;
struct VerificationResult;

// Tavrin—过滤条件验证: would the conditions of a saved file have kept a past draw? A window of its own that
// stays on top and leaves the main window usable. It keeps the history it was opened with, so its period
// list and the draws it checks stay paired whatever is reloaded meanwhile; the schemes are read at each run.
class TFilterchkFrm : public QWidget
{
    Q_OBJECT
public:
    TFilterchkFrm(std::shared_ptr<const DrawHistoryData> history, const UserSchemes& schemes, DialogService& dialogs);

public slots:
    void ComboBox1Change();
    void BitBtn1Click();
    void BitBtn2Click();

private:
    void FormCreate();
    void SetupResultGrid();
    void showRows(const VerificationResult& result);
    void showEveryColumn();

    std::shared_ptr<const DrawHistoryData> m_history;
    const UserSchemes& m_schemes;
    DialogService& m_dialogs;
    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLabel* LB_Red = nullptr;
    QLabel* LB_Blue = nullptr;
    ExtStringGrid* ExtStringGrid1 = nullptr;
    QLabel* LB_Result = nullptr;
};
