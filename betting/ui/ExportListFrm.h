#pragma once

#include <QDialog>

class BetFilterPage;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// 投注列表自定义导出: a plain save of the bet list or an export in a chosen format. The main window takes
// no input while it is open.
class TExportListFrm : public QDialog
{
    Q_OBJECT
public:
    TExportListFrm(BetFilterPage& page, QWidget* owner);

    // The separator lists show their first entries as text at the start; this chooses those entries.
    void chooseFirstSeparators();

public slots:
    void RadioB_SaveClick();
    void RadioB_ExportClick();
    void Btn_ExportClick();

private:
    BetFilterPage& m_page;
    QRadioButton* RadioB_Save = nullptr;
    QRadioButton* RadioB_Export = nullptr;
    QGroupBox* GroupB_1 = nullptr;
    QComboBox* CB_Rmark = nullptr;
    QComboBox* CB_bmark = nullptr;
    QComboBox* CB_1 = nullptr;
    QCheckBox* ck_1 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* Btn_Export = nullptr;
};
