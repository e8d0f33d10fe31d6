#include "core/ui/main.h"

#include "core/onlineUpdate.h"
#include "core/ui/DrawEditorHost.h"
#include "core/ui/PanelStatusBar.h"
#include "core/ui/drawCommands.h"
#include "core/ui/mainTexts.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QToolButton>

// Draw entry, import, export, deletion and the online draw update.

namespace {

// The main window as the draw windows see it.
class MainDrawEditorHost : public QObject, public DrawEditorHost
{
    Q_OBJECT
public:
    explicit MainDrawEditorHost(TMainFrm& frm) : QObject(&frm), m_frm(frm)
    {
        setObjectName(QStringLiteral("DrawEditorHost"));
    }

    QWidget* ownerWindow() override { return &m_frm; }
    QString programFolder() const override { return m_frm.AppDir; }
    DrawStore& drawStore() override { return m_frm.drawStore(); }
    DialogService& dialogs() override { return m_frm.dialogs(); }

    QStringList periodLines() const override
    {
        QStringList lines;
        for (int i = 0; i < m_frm.TermList->count(); ++i)
            lines << m_frm.TermList->item(i)->text();
        return lines;
    }

    QStringList selectedPeriods() const override
    {
        QStringList lines;
        for (int i = 0; i < m_frm.TermList->count(); ++i) {
            if (m_frm.TermList->item(i)->isSelected())
                lines << m_frm.TermList->item(i)->text();
        }
        return lines;
    }

    void reloadDrawHistory() override { m_frm.LoadDrawHistory(); }

    void setStatusText(const QString& text) override
    {
        m_frm.setStatusText(text);
        // Progress texts come while the table is being changed: paint them without processing events.
        m_frm.StatusBar1->panel(0)->repaint();
    }

    void endProgram() override { emit m_frm.programEndRequested(); }

private:
    TMainFrm& m_frm;
};

MainDrawEditorHost& drawEditorHost(TMainFrm& frm)
{
    if (auto* host = frm.findChild<MainDrawEditorHost*>(QStringLiteral("DrawEditorHost"), Qt::FindDirectChildrenOnly))
        return *host;
    return *new MainDrawEditorHost(frm);
}

// Made on first use: the program folder is known only once the window's creation has run.
OnlineDrawUpdate& onlineDrawUpdate(TMainFrm& frm)
{
    if (auto* update = frm.findChild<OnlineDrawUpdate*>(QString(), Qt::FindDirectChildrenOnly))
        return *update;
    auto* update = new OnlineDrawUpdate(frm.drawStore(), frm.dialogs(), frm.AppDir + MainTexts::SettingsFile, &frm);
    update->setDialogParent(&frm);
    MainDrawEditorHost& host = drawEditorHost(frm);
    QObject::connect(update, &OnlineDrawUpdate::statusText, &frm,
                     [&host](const QString& text) { host.setStatusText(text); });
    QObject::connect(update, &OnlineDrawUpdate::drawsStored, &frm, &TMainFrm::LoadDrawHistory);
    QObject::connect(update, &OnlineDrawUpdate::busy, &frm, [](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });
    return *update;
}

} // namespace

void TMainFrm::connectDrawEditHandlers()
{
    const auto bind = [this](QToolButton* button, const char* menuName, void (TMainFrm::*handler)()) {
        connect(button, &QToolButton::clicked, this, handler);
        connect(menuItem(QString::fromLatin1(menuName)), &QAction::triggered, this, handler);
    };
    bind(Btn_Insert, "Menu_BallsInsert", &TMainFrm::Btn_InsertClick);
    bind(Btn_Re, "Menu_BallsModify", &TMainFrm::Btn_ReClick);
    bind(Btn_Del, "Menu_BallsDelete", &TMainFrm::Btn_DelClick);
    bind(BitBtn1, "Menu_BallsImport", &TMainFrm::BitBtn1Click);
    bind(BitBtn2, "Menu_BallsExport", &TMainFrm::BitBtn2Click);
    bind(Btn_OnLine, "Menu_BallsOnLine", &TMainFrm::Btn_OnLineClick);
}

void TMainFrm::Btn_InsertClick()
{
    DrawCommands::openInsertWindow(drawEditorHost(*this));
}

void TMainFrm::Btn_ReClick()
{
    DrawCommands::openModifyWindow(drawEditorHost(*this));
}

void TMainFrm::Btn_DelClick()
{
    DrawCommands::deleteSelectedPeriods(drawEditorHost(*this));
}

void TMainFrm::BitBtn1Click()
{
    DrawCommands::openImportWindow(drawEditorHost(*this));
}

void TMainFrm::BitBtn2Click()
{
    DrawCommands::openExportWindow(drawEditorHost(*this));
}

void TMainFrm::Btn_OnLineClick()
{
    OnlineDrawUpdate& update = onlineDrawUpdate(*this);
    // The run under way answers this request as well.
    if (update.isRunning())
        return;
    update.clearDate();
    Timer2->start(100);
}

void TMainFrm::Timer2Timer()
{
    Timer2->stop();
    onlineDrawUpdate(*this).run(UrlList[0]);
}

#include "mainDrawEdit.moc"
