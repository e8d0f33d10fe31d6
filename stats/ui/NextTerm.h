#pragma once

#include "stats/nextTerm/nextTermCounts.h"

#include <QWidget>

#include <memory>

class DialogService;
class QComboBox;
class QFrame;
class QLabel;
struct DrawHistoryData;

// 智能统计: what the draws after each occurrence of one number of the shown draw brought, from a start period
// chosen in the window to the shown draw. Owned by the main window, not blocking it; closing only hides it.
// It counts on the history it was opened with.
class TNextTermFrm : public QWidget
{
    Q_OBJECT
public:
    // number: a red (kind RedKind) or blue (BlueKind) of the draw of endPeriod.
    TNextTermFrm(QWidget* owner, std::shared_ptr<const DrawHistoryData> history, DialogService& dialogs, int number,
                 int kind, int endPeriod);

    // Counts from the stored period StartPeriod (chosen in CB_StartTerm) to EndPeriod.
    void CountFollowers(int Number, int Kind, int StartPeriod);
    const FollowerCounts& counts() const { return m_counts; }

public slots:
    void FormShow();
    void ShowFollowerStats();
    void Label54Click(int tag);
    void Panel1DblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();

    std::shared_ptr<const DrawHistoryData> m_history;
    DialogService& m_dialogs;
    int Kind = 0;
    int Number = 0;
    int EndPeriod = 0;
    FollowerCounts m_counts;
    QFrame* Panel1 = nullptr;
    QLabel* LB_Title = nullptr;
    QLabel* LB_Detail = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* LB_EndTerm = nullptr;
    QComboBox* CB_StartTerm = nullptr;
    bool m_shown = false;
};
