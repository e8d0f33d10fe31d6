#pragma once

#include <QDialog>
#include <QStringList>

#include <vector>

class BetFilterPage;
class ExtStringGrid;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QRadioButton;

// 红球统计: how often each red number occurs in the bet list or in a bet-list file, by number and by count.
// It leaves the main window usable.
class TRedBallCountFrm : public QDialog
{
    Q_OBJECT
public:
    TRedBallCountFrm(BetFilterPage& page, QWidget* owner);

public slots:
    void RadioButton1Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void ExtStringGrid2FixedCellClick(int col, int row);
    void ExtStringGrid2KeyDown(QKeyEvent* event);

private:
    ExtStringGrid* countGrid(const QString& name);
    static void showGrid(ExtStringGrid* grid, const std::vector<QStringList>& rows);

    BetFilterPage& m_page;
    std::vector<QStringList> m_sorted; // the cells of ExtStringGrid2, title row included
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    ExtStringGrid* ExtStringGrid1 = nullptr;
    ExtStringGrid* ExtStringGrid2 = nullptr;
};
