#pragma once

#include "betting/cast/casting.h"

#include <QObject>

class BetFilterPage;
class PageHost;
class QButtonGroup;
class QFrame;
class QPushButton;
class ShrinkRunner;

// The casting of the bet page: the frame Panel24 with Btn_Cast, the bet types RG_CastType and Btn_Master,
// the choice windows of the bankers, the matrix formulas and the injection, and the formula manager. The
// page puts the buttons of the other panels on the same frame.
class CastPanel : public QObject
{
    Q_OBJECT
public:
    // Makes Panel24 with Btn_Master at its foot; buildCastButton and buildCastTypeGroup make the rest.
    CastPanel(PageHost& host, BetFilterPage& page);

    QFrame* frame() const { return Panel24; }
    void buildCastButton();
    void buildCastTypeGroup();
    // A button of another panel on Panel24, disabled; the page places it.
    QPushButton* addButton(const char* name, const QString& caption);
    // The runner of the shrunk bet types, which the list's shrink shares.
    void setShrinkRunner(ShrinkRunner* runner) { Runner = runner; }
    // The widths of a small screen.
    void narrow();
    // Every cast ends here, also one that produced no bet: its message, then castFinished.
    void finishCast(const CastOutcome& outcome);

signals:
    // The cast's list replaces the page's.
    void castFinished(const CastOutcome& outcome);

public slots:
    void Btn_CastClick();
    void Btn_MasterClick();
    // Btn_Cast follows the picks while no shrink runs.
    void selectionCounted(bool castable);

private:
    bool shrinkRunning() const;
    void openBankerWindow(const CastPicks& picked);
    void openMatrixWindow(const CastPicks& picked);
    void openInjectionWindow(const CastPicks& picked);
    void openMasterDownloadPage();
    QString masterDatabasePath() const;
    QString masterFolderText() const;

    PageHost& m_host;
    BetFilterPage& m_page;
    QFrame* Panel24 = nullptr;
    QPushButton* Btn_Master = nullptr;
    QPushButton* Btn_Cast = nullptr;
    QButtonGroup* CastTypes = nullptr; // the items of RG_CastType by ItemIndex
    bool CastBusy = false;             // a choice window of the cast is open
    ShrinkRunner* Runner = nullptr;
};
