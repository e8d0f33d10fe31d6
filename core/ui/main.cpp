#include "core/ui/main.h"

#include "Version.h"
#include "core/Constants.h"
#include "core/mainSettings.h"
#include "core/schemeLoading.h"
#include "core/ui/PanelStatusBar.h"
#include "core/ui/mainTexts.h"
#include "core/writeProblem.h"
#include "platform/AppDir.h"
#include "platform/DialogService.h"
#include "platform/FileReading.h"
#include "platform/FolderInstall.h"
#include "platform/IniFile.h"
#include "platform/TextWriting.h"
#include "platform/TypedText.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

std::unique_ptr<TMainFrm> TMainFrm::create(const MainFrmEnv& env)
{
    Q_ASSERT(env.dialogs && env.launcher);
    // An install the updater was stopped in is taken back or carried through before any file is read.
    FolderInstall install(env.appDir);
    const FolderInstall::Recovery recovery = install.recover();
    if (recovery == FolderInstall::Recovery::Failed) {
        env.dialogs->message(nullptr, Tavrin::ProductName, install.failureText(MainTexts::WriteFailed),
                             DialogService::Icon::Warning, DialogService::Ok);
    } else if (recovery == FolderInstall::Recovery::SetAside) {
        env.dialogs->message(nullptr, Tavrin::ProductName, MainTexts::updateJournalSetAside(install.setAsidePath()),
                             DialogService::Icon::Warning, DialogService::Ok);
    }
    // The draw table is read on a worker thread while the window and its pages are built.
    auto prefetch = std::make_unique<HistoryPrefetch>(AppDir::withTrailingSlash(env.appDir) + MainTexts::DrawDatabase);
    // So are the interval schemes, whose file may hold very many.
    auto areaPrefetch = std::make_unique<SchemeLoading::AreaFilePrefetch>(AppDir::withTrailingSlash(env.appDir));
    std::unique_ptr<TMainFrm> frm(new TMainFrm(env));
    frm->m_historyPrefetch = std::move(prefetch);
    frm->m_areaPrefetch = std::move(areaPrefetch);
    if (env.addPages)
        env.addPages(*frm);
    if (!frm->FormCreate())
        return nullptr;
    frm->m_creating = false;
    // Import, entry, deletion and the online update wait for another program's lock on this thread: the
    // window keeps painting meanwhile, and takes no input until the wait ends.
    frm->m_drawStore.setBusyBreath([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    frm->m_drawStore.setBusyNotice([f = frm.get()](bool waiting) { f->showDatabaseWait(waiting); });
    return frm;
}

TMainFrm::TMainFrm(const MainFrmEnv& env)
    : m_programFolder(env.appDir), m_dialogs(env.dialogs), m_launcher(env.launcher), m_limitClock(env.limitClock),
      m_screenSize(env.screenSize), m_areaSchemesWhenRead(env.areaSchemesWhenRead)
{
    setObjectName(QStringLiteral("MainFrm"));
    setWindowTitle(Tavrin::MainWindowCaption);
    resize(1011, 704);
    // The design's outer minimum of 1000 × 740 less the title bar: Qt sizes leave the frame out.
    setMinimumSize(1000, 704);

    StatusBar1 = new PanelStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(StatusBar1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(200000);
    Timer1->start();
    connect(Timer1, &QTimer::timeout, this, &TMainFrm::Timer1Timer);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(100);
    Timer2->setSingleShot(true);
    connect(Timer2, &QTimer::timeout, this, &TMainFrm::Timer2Timer);
    Timer_Filter = new QTimer(this);
    Timer_Filter->setObjectName(QStringLiteral("Timer_Filter"));
    Timer_Filter->setInterval(30000);

    buildMenus();
    PageCtr_Main = new QTabWidget(this);
    PageCtr_Main->setObjectName(QStringLiteral("PageCtr_Main"));
    setCentralWidget(PageCtr_Main);
    // A page that put its refresh off catches up as soon as it becomes the shown tab.
    connect(PageCtr_Main, &QTabWidget::currentChanged, this, [this](int index) {
        if (auto* page = qobject_cast<MainPage*>(PageCtr_Main->widget(index)))
            page->ensureFresh();
    });

    connectCoreHandlers();
    connect(&m_state, &MainState::shownDrawChanged, this, &TMainFrm::showNextTermItems);

    // Above the window whose command wrote the file, once the write is done on a worker's thread.
    m_textSaveNotices = std::make_unique<TextSaveNotices>([this](const QString& text) {
        QMetaObject::invokeMethod(this, [this, text] {
            QWidget* active = QApplication::activeWindow();
            m_dialogs->message(m_creating ? nullptr : (active ? active : this), TypedText::Caption, text,
                               DialogService::Icon::Information, DialogService::Ok);
        });
    });
}

TMainFrm::~TMainFrm()
{
    // Hidden while the shell is whole: the pages take down their status texts when hidden and report to it.
    hide();
    // Nothing loads into a window being taken down.
    m_state.setSchemesPending({});
}

void TMainFrm::addPage(MainPage* page)
{
    Q_ASSERT(m_creating);
    PageCtr_Main->addTab(page, page->caption());
    m_pages.push_back(page);
    // Pages refresh in the order they were registered; once the program is ending no page refreshes.
    connect(&m_state, &MainState::historyReloaded, page, [this, page] {
        if (!m_ended)
            page->historyChanged(PageCtr_Main->currentWidget() == page);
    });
    for (const PageMenuCommand& command : page->menuCommands()) {
        connect(menuItem(command.item), &QAction::triggered, page, [page, run = command.run] {
            page->ensureFresh();
            run();
        });
    }
}

void TMainFrm::showNextTermItems()
{
    for (int p = 1; p <= 6; ++p)
        Menu_NextTermRed[p]->setText(QString::number(m_state.ShownDraw[p - 1]));
    Menu_NextTermBlue->setText(QString::number(m_state.ShownDraw[6]));
}

QString TMainFrm::GetVersionText()
{
    return QStringLiteral(TAVRIN_VERSION_TEXT);
}

QString TMainFrm::statusText() const
{
    return StatusBar1->panelText(0);
}

void TMainFrm::setStatusText(const QString& text)
{
    StatusBar1->setPanelText(0, text);
}

void TMainFrm::repaintStatus()
{
    StatusBar1->panel(0)->repaint();
}

bool TMainFrm::FormCreate()
{
    m_state.StartingUp = 1;
    applyHintDuration();

    m_state.AppDir = AppDir::withTrailingSlash(m_programFolder);
    const QString& appDir = m_state.AppDir;

    QRect screen(QPoint(0, 0), m_screenSize);
    if (m_screenSize.isEmpty()) {
        const QScreen* s = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        screen = s ? s->geometry() : QRect(0, 0, 1024, 768);
    }
    applyScreenLayout(screen);

    m_state.schemesForLoading().Expressions.clear();
    m_state.schemesForLoading().ExpressionNames.clear();
    m_state.schemesForLoading().ExpressionEntries.clear();
    m_state.RedColor1 = MainSettings::DefaultRedColor1;
    m_state.RedColor2 = MainSettings::DefaultRedColor2;
    m_state.BlueColor1 = MainSettings::DefaultBlueColor1;
    m_state.BlueColor2 = MainSettings::DefaultBlueColor2;
    m_state.UrlList.fill(QString());

    IniFile settings(appDir + MainTexts::SettingsFile);
    if (settings.notRegular())
        ownFileNotRegular(settings.path());
    if (settings.damage())
        setDamagedFileAside(settings);
    if (settings.fileExisted())
        applySettings(MainSettings::read(settings));
    else
        applySettings(MainSettings::defaults());

    LoadExpressions();
    LoadMatrixSchemes();
    if (m_areaSchemesWhenRead && m_areaPrefetch)
        awaitAreaSchemes();
    else
        LoadAreaSchemes();

    m_state.ShownDraw.fill(0);
    m_state.ShownPeriod = 0;

    writeVersionFile();

    const QString dbPath = appDir + MainTexts::DrawDatabase;
    if (!QFileInfo::exists(dbPath)) {
        endProgram(MainTexts::IncompleteInstall, Tavrin::ProductName);
        return false;
    }
    if (!m_drawStore.openForStart(dbPath)) {
        endProgram(drawStoreFailureText(), Tavrin::ProductName);
        return false;
    }

    m_state.EntryDraw.fill(0);

    PageCtr_Main->setCurrentIndex(0);
    for (MainPage* page : m_pages)
        page->startUp();

    LoadDrawHistory();
    if (m_ended)
        return false;

    for (MainPage* page : m_pages)
        page->startUpFinished();

    FormResize();
    return true;
}

void TMainFrm::applyHintDuration()
{
    const auto widgets = findChildren<QWidget*>();
    for (QWidget* w : widgets)
        w->setToolTipDuration(MainWindowHintMs);
}

void TMainFrm::applyScreenLayout(const QRect& screen)
{
    m_smallScreen = screen.width() < 1000 || screen.height() < 700;
    if (m_smallScreen) {
        TabS_BetFilter = new QWidget;
        TabS_BetFilter->setObjectName(QStringLiteral("TabS_BetFilter"));
        auto* layout = new QHBoxLayout(TabS_BetFilter);
        layout->setContentsMargins(2, 2, 2, 2);
        for (MainPage* page : m_pages)
            page->moveToSmallScreenPage(TabS_BetFilter);
        PageCtr_Main->addTab(TabS_BetFilter, MainTexts::BetAndFilterPage);
        PageCtr_Main->setTabText(0, MainTexts::PickAndDrawPage);
        setStatusText(MainTexts::SmallScreenHint);
        // The design's minimum would not fit on such a screen.
        setMinimumSize(0, 0);
        // Fits the screen also where no window manager carries out the maximising.
        resize(qMin(width(), screen.width()), qMin(height(), screen.height()));
        setWindowState(windowState() | Qt::WindowMaximized);
    } else if (screen.width() <= 1024 || screen.height() <= 768) {
        setWindowState(windowState() | Qt::WindowMaximized);
    } else {
        setMinimumSize(1024, 733);
        resize(1024, 733);
        move(screen.x() + (screen.width() - width()) / 2, screen.y() + (screen.height() - height()) / 2);
    }
}

void TMainFrm::writeVersionFile()
{
    IniFile ini(m_state.AppDir + MainTexts::VersionFile);
    // Said once: its save would only refuse again.
    if (ini.notRegular()) {
        ownFileNotRegular(ini.path());
        return;
    }
    if (ini.damage())
        setDamagedFileAside(ini);
    // An entry that is right already is not written again: the write waits for the disk.
    if (ini.readString(MainTexts::VersionSection, MainTexts::VersionKey) == GetVersionText())
        return;
    ini.writeString(MainTexts::VersionSection, MainTexts::VersionKey, GetVersionText());
    // The updater compares this entry with the server's. A folder that cannot be written must not stop the
    // program from starting, but the user is told: the status line would be overwritten before it is seen.
    if (!ini.save(Tavrin::ShortenSettingsText)) {
        m_dialogs->message(nullptr, Tavrin::ProductName, Tavrin::writeProblemText(ini.path(), ini.refusal()),
                           DialogService::Icon::Warning, DialogService::Ok);
    }
}

void TMainFrm::setDamagedFileAside(IniFile& read)
{
    // The start goes on with what was read; the file is kept whole, and no save of this run writes over it.
    const std::optional<QString> aside = read.setDamagedFileAside();
    m_dialogs->message(nullptr, Tavrin::ProductName, damagedFileSetAsideText(read.path(), *read.damage(), aside),
                       DialogService::Icon::Warning, DialogService::Ok);
}

void TMainFrm::ownFileNotRegular(const QString& path)
{
    m_dialogs->message(nullptr, Tavrin::ProductName, FileReading::ownFileNotRegularText(path),
                       DialogService::Icon::Warning, DialogService::Ok);
}

void TMainFrm::endProgram(const QString& text, const QString& caption)
{
    m_dialogs->message(m_creating ? nullptr : this, caption, text, DialogService::Icon::Warning, DialogService::Ok);
    if (m_ended)
        return;
    m_ended = true;
    if (!m_creating)
        emit programEndRequested();
}

void TMainFrm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TMainFrm::FormShow()
{
    for (MainPage* page : m_pages)
        page->windowShown();
    Timer2->start();
    m_state.StartingUp = 0;
}

void TMainFrm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (!m_creating)
        FormResize();
}

void TMainFrm::FormResize()
{
    const QSize frame = frameGeometry().size();
    for (MainPage* page : m_pages)
        page->windowResized(frame);
    // On a small screen the advice to change the resolution stays: the general advice would replace it at
    // once and it would never be seen.
    setStatusText(m_smallScreen ? MainTexts::SmallScreenHint : MainTexts::MaximiseHint);
}

void TMainFrm::keyPressEvent(QKeyEvent* event)
{
    // Only keys the window gets while it holds the focus itself: keys that a control passed on are not the
    // window's.
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || focus == this) {
        event->ignore();
        FormKeyDown(event);
        if (event->isAccepted())
            return;
    }
    QMainWindow::keyPressEvent(event);
}

void TMainFrm::FormKeyDown(QKeyEvent* event)
{
    for (MainPage* page : m_pages) {
        event->ignore();
        page->windowKeyDown(event);
        if (event->isAccepted())
            return;
    }
}

void TMainFrm::closeEvent(QCloseEvent* event)
{
    if (m_ended) {
        event->accept();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

bool TMainFrm::FormCloseQuery()
{
    if (m_state.ExitBoxShow == QLatin1String("1"))
        return true;
    // 取消 closes the program and asks never again: a user backing out with Escape or the box's close button
    // keeps the program running, as with 否.
    const DialogService::Button answer =
        m_dialogs->message(this, MainTexts::ExitCaption, MainTexts::ExitQuestion, DialogService::Icon::Question,
                           DialogService::Yes | DialogService::No | DialogService::Cancel, DialogService::No);
    if (answer == DialogService::No)
        return false;
    if (answer == DialogService::Cancel)
        m_state.ExitBoxShow = QStringLiteral("1");
    return true;
}

void TMainFrm::FormClose()
{
    const MainSettings settings = collectSettings();
    IniFile ini(m_state.AppDir + MainTexts::SettingsFile);
    settings.write(ini);
    if (!ini.save(Tavrin::ShortenSettingsText)) {
        m_dialogs->message(this, Tavrin::ProductName, Tavrin::writeProblemText(ini.path(), ini.refusal()),
                           DialogService::Icon::Warning, DialogService::Ok);
        return;
    }
    // Every other setting is written; a text that could not be is named.
    if (const QString kept = settings.keptAtClose(); !kept.isEmpty())
        m_dialogs->message(this, TypedText::Caption, kept, DialogService::Icon::Warning, DialogService::Ok);
}

void TMainFrm::Timer1Timer()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
