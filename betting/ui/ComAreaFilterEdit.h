#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QFrame;
class QLabel;
class QListWidget;
class QToolButton;

// The pick-list window (TComAreaFilterEditFrm): a check list with quick-tick buttons whose "X" writes the
// ticked items back to the editor of its target mode and closes it. It never blocks the main window, so
// several may be open at once; each is freed when it closes.
class TComAreaFilterEditFrm : public QWidget
{
    Q_OBJECT
public:
    explicit TComAreaFilterEditFrm(QWidget* owner);

    // 0: the batch number-combination filter window; 1 to 5: the spacing edits ed_filter_dis1 .. 5.
    int EditMode = 0;
    // The target in mode 0: (0, 0) the number edit ED_ComArea, (0, 1) the count edit ED_Count, any other pair
    // the cell (column, row) of the condition grid ESG_1.
    int TargetCol = 0;
    int TargetRow = 0;

    void setPanelCaption(const QString& caption);
    // Refills CheckListBox1 with the items, ticked as given.
    void setItems(const QStringList& items, const QList<bool>& ticks);

signals:
    // SpeedButton1Click: the ticked items' texts joined by single blanks, for the editor of mode.
    void written(int mode, const QString& text);

public slots:
    void SpeedButton1Click();

private:
    void quickTick(const QString& button);
    QStringList itemTexts() const;
    QList<bool> ticks() const;

    QFrame* Panel1 = nullptr;
    QLabel* PanelCaption = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QListWidget* CheckListBox1 = nullptr;
};
