#include "core/ui/main.h"

#include "Version.h"
#include "core/Constants.h"
#include "core/mainSettings.h"
#include "core/ui/AlignedPanel.h"
#include "core/ui/BallPanel.h"
#include "core/ui/PanelStatusBar.h"
#include "core/ui/mainSchemes.h"
#include "core/ui/mainTexts.h"
#include "platform/AppDir.h"
#include "platform/DialogService.h"
#include "platform/IniFile.h"
#include "platform/Rounding.h"
#include "platform/VclColor.h"

#include "platform/ui/ExtStringGrid.h"
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Colours of the companionship grids, as the window library's colour integers.
constexpr int FollowOddColumnColor = 14941691;
constexpr int FollowEvenColumnColor = 13171703;
constexpr int FollowSortMiddleColor = 11598323;

} // namespace

std::unique_ptr<TMainFrm> TMainFrm::create(const MainFrmEnv& env)
{
    Q_ASSERT(env.dialogs && env.launcher);
    std::unique_ptr<TMainFrm> frm(new TMainFrm(env));
    if (!frm->FormCreate())
        return nullptr;
    frm->m_creating = false;
    return frm;
}

TMainFrm::TMainFrm(const MainFrmEnv& env)
    : m_programFolder(env.appDir), m_dialogs(env.dialogs), m_launcher(env.launcher), m_screenSize(env.screenSize)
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
    buildPages();
    createSchemeSelectors(*this);

    connectCoreHandlers();
    connectDrawEditHandlers();
    connectBettingHandlers();
    connectSchemeHandlers();
    connectAnalysisHandlers();
    connectStatsHandlers();
}

TMainFrm::~TMainFrm() = default;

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

bool TMainFrm::FormCreate()
{
    StartingUp = 1;
    applyHintDuration();

    AppDir = AppDir::withTrailingSlash(m_programFolder);

    QRect screen(QPoint(0, 0), m_screenSize);
    if (m_screenSize.isEmpty()) {
        const QScreen* s = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        screen = s ? s->geometry() : QRect(0, 0, 1024, 768);
    }
    applyScreenLayout(screen);

    Schemes.Expressions.clear();
    Schemes.ExpressionNames.clear();
    RedColor1 = MainSettings::DefaultRedColor1;
    RedColor2 = MainSettings::DefaultRedColor2;
    BlueColor1 = MainSettings::DefaultBlueColor1;
    BlueColor2 = MainSettings::DefaultBlueColor2;
    UrlList.fill(QString());

    const IniFile settings(AppDir + MainTexts::SettingsFile);
    if (settings.fileExisted())
        applySettings(MainSettings::read(settings));
    else
        applySettings(MainSettings::defaults());

    showGridColors();

    LoadExpressions();
    LoadMatrixSchemes();
    LoadAreaSchemes();
    BuildPasteMenus();

    ShownDraw.fill(0);
    ShownPeriod = 0;

    writeVersionFile();

    const QString dbPath = AppDir + MainTexts::DrawDatabase;
    if (!QFileInfo::exists(dbPath)) {
        endProgram(MainTexts::IncompleteInstall, Tavrin::ProductName);
        return false;
    }
    if (!m_drawStore.openForStart(dbPath)) {
        endProgram(MainTexts::BadDatabase, Tavrin::ProductName);
        return false;
    }

    EntryDraw.fill(0);

    for (QTabWidget* pages : {PageCtrl_Analysis, PageCtr_Main, PageCtrl_Link, PageCtrl_blue, PageCtrl_Filter})
        pages->setCurrentIndex(0);

    createBallPanels();

    LoadDrawHistory();
    if (m_ended)
        return false;

    BetList.clear();

    if (ESG_Detail->rowCount() > 1)
        ESG_Detail->setCurrentCell(0, ESG_Detail->rowCount() - 1);

    FormResize();
    return true;
}

void TMainFrm::applyHintDuration()
{
    const auto widgets = findChildren<QWidget*>();
    for (QWidget* w : widgets)
        w->setToolTipDuration(5000);
}

void TMainFrm::applyScreenLayout(const QRect& screen)
{
    m_smallScreen = screen.width() < 1000 || screen.height() < 700;
    if (m_smallScreen) {
        TabS_BetFilter = new QWidget;
        TabS_BetFilter->setObjectName(QStringLiteral("TabS_BetFilter"));
        auto* layout = new QHBoxLayout(TabS_BetFilter);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->addWidget(Panel16);
        layout->addWidget(PN_Filter, 1);
        PageCtr_Main->addTab(TabS_BetFilter, MainTexts::BetAndFilterPage);
        PageCtr_Main->setTabText(0, MainTexts::PickAndDrawPage);
        Panel24->setFixedWidth(100);
        Panel16->setFixedWidth(170);
        Btn_Master->setFixedWidth(100);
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

void TMainFrm::showGridColors()
{
    const auto paint = [](QWidget* panel, int color) {
        panel->setAutoFillBackground(true);
        QPalette p = panel->palette();
        p.setColor(QPalette::Window, VclColor::toQColor(color));
        panel->setPalette(p);
    };
    paint(PN_RedFB_Color1, RedColor1);
    paint(PN_RedFB_Color2, RedColor2);
    paint(PN_BlueFB_Color1, BlueColor1);
    paint(PN_BlueFB_Color2, BlueColor2);
}

void TMainFrm::writeVersionFile()
{
    IniFile ini(AppDir + MainTexts::VersionFile);
    ini.writeString(MainTexts::VersionSection, MainTexts::VersionKey, GetVersionText());
    // The updater compares this entry with the server's. A folder that cannot be written must not stop the
    // program from starting, but the user is told: the status line would be overwritten before it is seen.
    if (!ini.save()) {
        m_dialogs->message(nullptr, Tavrin::ProductName, MainTexts::WriteFailed + ini.path(),
                           DialogService::Icon::Warning, DialogService::Ok);
    }
}

void TMainFrm::createBallPanels()
{
    for (int n = 1; n <= 33; ++n) {
        auto* panel = new BallPanel(n, 1, GB_RedBalls);
        panel->setObjectName(QStringLiteral("RedBall%1").arg(n));
        panel->setToolTip(MainTexts::RedBallHint + QString::number(n));
        panel->setToolTipDuration(5000);
        panel->resize(23, 22);
        connect(panel, &BallPanel::clicked, this, [this, panel] { BallPanelClick(panel); });
        RedBallPanels[n] = panel;
    }
    ArrangeRedBallPanels(RedPanelArrangement);

    static constexpr int BlueLefts[4] = {20, 55, 90, 125};
    for (int n = 1; n <= 16; ++n) {
        auto* panel = new BallPanel(n, 2, GB_BlueBalls);
        panel->setObjectName(QStringLiteral("BlueBall%1").arg(n));
        panel->setToolTip(MainTexts::BlueBallHint + QString::number(n));
        panel->setToolTipDuration(5000);
        panel->setGeometry(BlueLefts[(n - 1) / 4], 20 + 32 * ((n - 1) % 4), 23, 22);
        connect(panel, &BallPanel::clicked, this, [this, panel] { BallPanelClick(panel); });
        panel->show();
        BlueBallPanels[n] = panel;
    }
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
    const int h = PN_BlueClientLeft->height();
    PN_BlueClientLeft->setPreferredWidth(Round(PN_BlueClient->width() / 2.0));
    PN_BlueK->setPreferredHeight(Round(h / 3.0));
    PN_BluePrime->setPreferredHeight(Round(h / 3.0));
    PN_BlueRightBottom->setPreferredHeight(Round(h / 4.0));
    PN_BlueRightTop->setPreferredHeight(Round(h / 2.0));
    PN_BlueRightTopTop->setPreferredHeight(Round(h / 4.0));

    ESG_Follow->setRowCount(67);
    ESG_Follow->setColCount(35);
    ESG_FollowSort->setRowCount(3);
    ESG_FollowSort->setColCount(35);
    ESG_Follow->clearMerges();
    ESG_FollowSort->clearMerges();
    for (int k = 1; k <= 33; ++k) {
        const int col = k + 1;
        ESG_Follow->setTitle(col, QString::number(k));
        ESG_Follow->setColumnColor(col,
                                   VclColor::toQColor(col % 2 == 1 ? FollowOddColumnColor : FollowEvenColumnColor));
        ESG_FollowSort->setColumnColor(
            col, VclColor::toQColor(k >= 12 && k <= 22 ? FollowSortMiddleColor : FollowOddColumnColor));
        ESG_Follow->mergeCells(0, 2 * k - 1, 1, 2);
        ESG_Follow->setCells(0, 2 * k - 1, QString::number(k));
        ESG_Follow->setCells(0, 2 * k, QString::number(k));
        ESG_Follow->setCells(1, 2 * k - 1, MainTexts::CountRowTitle);
        ESG_Follow->setCells(1, 2 * k, MainTexts::ShareRowTitle);
    }
    ESG_FollowSort->mergeCells(0, 1, 1, 2);
    ESG_FollowSort->setCells(1, 1, MainTexts::CountRowTitle);
    ESG_FollowSort->setCells(1, 2, MainTexts::ShareRowTitle);

    Timer2->start();
    StartingUp = 0;
}

void TMainFrm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (!m_creating)
        FormResize();
}

void TMainFrm::FormResize()
{
    const int w = frameGeometry().width();
    const int h = frameGeometry().height();
    PN_BlueClientLeft->setPreferredWidth(Round((w - 30) / 2.0));
    PN_BlueK->setPreferredHeight(Round((h - 200) / 3.0));
    PN_BluePrime->setPreferredHeight(Round((h - 200) / 3.0));
    PN_BlueRightBottom->setPreferredHeight(Round((h - 200) / 4.0));
    PN_BlueRightTop->setPreferredHeight(Round((h - 200) / 2.0));
    PN_BlueRightTopTop->setPreferredHeight(Round((h - 200) / 4.0));
    PN_LineTop->setPreferredHeight(Round((h - 120) * 2 / 3.0));
    // On a small screen the advice to change the resolution stays: the general advice would replace it at
    // once and it would never be seen.
    setStatusText(m_smallScreen ? MainTexts::SmallScreenHint : MainTexts::MaximiseHint);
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
    if (ExitBoxShow == QLatin1String("1"))
        return true;
    const DialogService::Button answer =
        m_dialogs->message(this, MainTexts::ExitCaption, MainTexts::ExitQuestion, DialogService::Icon::Question,
                           DialogService::Yes | DialogService::No | DialogService::Cancel);
    if (answer == DialogService::No)
        return false;
    if (answer == DialogService::Cancel)
        ExitBoxShow = QStringLiteral("1");
    return true;
}

void TMainFrm::FormClose()
{
    IniFile ini(AppDir + MainTexts::SettingsFile);
    collectSettings().write(ini);
    if (!ini.save()) {
        m_dialogs->message(this, Tavrin::ProductName, MainTexts::WriteFailed + ini.path(), DialogService::Icon::Warning,
                           DialogService::Ok);
    }
}

void TMainFrm::Timer1Timer()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
