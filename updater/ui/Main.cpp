/*
 * Builds the updater's window and ties it to an UpdateRun, which does the checking and
 * downloading. The window starts checks, starts the main program and opens web pages. The run's
 * signals fill the status line, the file list, the page view and the progress bar. Construction
 * repairs a stopped install and sets the run's proxy before the run is given this window as the
 * parent of its dialogs. One event filter turns mouse moves into status hints, and closing the
 * window aborts the run.
 */
#include "updater/ui/Main.h"

#include "core/Constants.h"
#include "platform/Launcher.h"
#include "platform/WebAddress.h"
#include "platform/gui/DocumentText.h"
#include "updater/proxyList.h"
#include "updater/updateTexts.h"

#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QNetworkProxy>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

#include <limits>

namespace {

// The window's size is fixed; the strip, picture, page panel and progress bar take fixed parts of
// it, and the file list takes what is left on the right.
constexpr QSize ClientSize(438, 220);
constexpr int LeftStripWidth = 113;
constexpr QSize PictureSize(100, 105);
constexpr int PagePanelHeight = 115;
constexpr int ProgressHeight = 21;

// A document that loads nothing a page refers to: left to itself it reads any local file a page names.
class SealedDocument : public QTextDocument
{
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl&) override { return QVariant(); }
};

// Shows the server's pages as they are, without their pictures or style sheets; a link opens in the system's
// browser (http and https only, the launcher sees to that).
class PageView : public QTextBrowser
{
public:
    explicit PageView(QWidget* parent) : QTextBrowser(parent)
    {
        setDocument(new SealedDocument(this));
        // Links are not followed inside the view; anchorClicked, connected in the window's
        // constructor, sends them to the launcher instead.
        setOpenLinks(false);
        setOpenExternalLinks(false);
    }
    QVariant loadResource(int, const QUrl&) override { return QVariant(); }
};

// The picture that opens the maker's web site.
class PictureLabel : public QLabel
{
public:
    PictureLabel(QWidget* parent, std::function<void()> clicked) : QLabel(parent), m_clicked(std::move(clicked)) {}

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The click counts only when the left button is released over the picture, so pressing and
        // dragging off the picture does nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_clicked();
    }

private:
    std::function<void()> m_clicked;
};

QPixmap updatePicture()
{
    QPixmap picture(PictureSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, PictureSize.height());
    fill.setColorAt(0, QColor(0x3C, 0x8D, 0xDE));
    fill.setColorAt(1, QColor(0x14, 0x4E, 0x9A));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // The square sits 4 pixels in from each edge: 4 + 92 + 4 = 100 wide and 4 + 97 + 4 = 105 high,
    // the picture's size.
    painter.drawRoundedRect(QRectF(4, 4, 92, 97), 14, 14);
    QPainterPath arrow;
    arrow.moveTo(50, 16);
    arrow.lineTo(76, 44);
    arrow.lineTo(60, 44);
    arrow.lineTo(60, 70);
    arrow.lineTo(40, 70);
    arrow.lineTo(40, 44);
    arrow.lineTo(24, 44);
    arrow.closeSubpath();
    painter.setBrush(Qt::white);
    painter.drawPath(arrow);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(15);
    painter.setFont(font);
    painter.drawText(QRectF(4, 74, 92, 24), Qt::AlignCenter, Tavrin::ProductName);
    return picture;
}

int progressValue(qint64 bytes)
{
    // The progress bar holds ints, so larger byte counts are clamped: a total of 3221225472
    // becomes a maximum of 2147483647, and the bar stays full once that many bytes have arrived.
    return int(std::min<qint64>(bytes, std::numeric_limits<int>::max()));
}

QFrame* panel(const QString& name, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    return frame;
}

} // namespace

// The run is a child of the window and is deleted with it. env.dialogs and env.launcher are
// dereferenced here, so neither may be null.
TUpdateMain::TUpdateMain(const UpdateMainEnv& env, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_dialogs(*env.dialogs), m_launcher(*env.launcher), m_run(new UpdateRun(env.setup, *env.dialogs, this))
{
    setObjectName(QStringLiteral("UpdateMain"));
    setWindowTitle(Tavrin::UpdaterCaption);
    setFixedSize(ClientSize);
    setMouseTracking(true);
    // The window, the left strip and both buttons route their events through eventFilter. Mouse
    // tracking makes moves arrive even when no button is pressed.
    installEventFilter(this);

    PN_1 = panel(QStringLiteral("PN_1"), this);
    PN_1->setFixedWidth(LeftStripWidth);
    PN_1->setMouseTracking(true);
    PN_1->installEventFilter(this);
    IMG_Update = new PictureLabel(PN_1, [this] { IMG_UpdateClick(); });
    IMG_Update->setObjectName(QStringLiteral("IMG_Update"));
    IMG_Update->setFixedSize(PictureSize);
    IMG_Update->setPixmap(updatePicture());
    IMG_Update->setCursor(Qt::PointingHandCursor);
    Btn_Check = new QPushButton(QStringLiteral("检查更新"), PN_1);
    Btn_Check->setObjectName(QStringLiteral("Btn_Check"));
    Btn_RunMain = new QPushButton(QStringLiteral("启动主程序"), PN_1);
    Btn_RunMain->setObjectName(QStringLiteral("Btn_RunMain"));
    // The button stays off until the run's mainProgramReady signal turns it on.
    Btn_RunMain->setEnabled(false);
    for (QPushButton* button : {Btn_Check, Btn_RunMain}) {
        button->setMouseTracking(true);
        button->installEventFilter(this);
    }
    auto* strip = new QVBoxLayout(PN_1);
    strip->setContentsMargins(6, 6, 6, 6);
    strip->addWidget(IMG_Update, 0, Qt::AlignHCenter);
    strip->addStretch(1);
    strip->addWidget(Btn_Check);
    strip->addWidget(Btn_RunMain);

    PN_Check = panel(QStringLiteral("PN_Check"), this);
    PN_Check->setFixedHeight(PagePanelHeight);
    PN_Check->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    WebBrowser1 = new PageView(PN_Check);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setFrameStyle(QFrame::NoFrame);
    auto* pageLayout = new QVBoxLayout(PN_Check);
    pageLayout->setContentsMargins(1, 1, 1, 1);
    pageLayout->addWidget(WebBrowser1);

    PN_U = panel(QStringLiteral("PN_U"), this);
    LST_File = new QListWidget(PN_U);
    LST_File->setObjectName(QStringLiteral("LST_File"));
    PB_Down = new QProgressBar(PN_U);
    PB_Down->setObjectName(QStringLiteral("PB_Down"));
    PB_Down->setFixedHeight(ProgressHeight);
    PB_Down->setTextVisible(false);
    // The range is 0 to 100 until a transfer begins and IDHTTP_UpdateWorkBegin sets the maximum
    // from its size.
    PB_Down->setRange(0, 100);
    PB_Down->setValue(0);
    auto* filesLayout = new QVBoxLayout(PN_U);
    filesLayout->setContentsMargins(0, 0, 0, 0);
    filesLayout->setSpacing(0);
    filesLayout->addWidget(LST_File, 1);
    filesLayout->addWidget(PB_Down);

    Stat_1 = new QStatusBar(this);
    Stat_1->setObjectName(QStringLiteral("Stat_1"));
    Stat_1->setSizeGripEnabled(false);
    // The status text lives in this label, not in the status bar's temporary messages; statusText
    // and setStatusText both read and write it.
    m_statusPanel = new QLabel(Stat_1);
    Stat_1->addWidget(m_statusPanel, 1);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(2);
    right->addWidget(PN_Check);
    right->addWidget(PN_U, 1);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(2);
    body->addWidget(PN_1);
    body->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(body, 1);
    layout->addWidget(Stat_1);

    connect(Btn_Check, &QPushButton::clicked, this, &TUpdateMain::Btn_CheckClick);
    connect(Btn_RunMain, &QPushButton::clicked, this, &TUpdateMain::Btn_RunMainClick);
    connect(WebBrowser1, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) {
                // A mail link opens the mail program as before; only a page is offered to be visited by hand.
                if (isWebAddress(url))
                    openWebPage(m_launcher, m_dialogs, this, Tavrin::ProductName, url.toString());
                else
                    m_launcher.openUrl(url.toString());
            });
    connect(m_run, &UpdateRun::statusText, this, &TUpdateMain::setStatusText);
    connect(m_run, &UpdateRun::busy, this, &TUpdateMain::setHourglass);
    connect(m_run, &UpdateRun::fileLinesReset, this, [this](const QStringList& lines) {
        LST_File->clear();
        LST_File->addItems(lines);
    });
    connect(m_run, &UpdateRun::fileLineChanged, this, [this](int index, const QString& line) {
        if (QListWidgetItem* item = LST_File->item(index))
            item->setText(line);
    });
    connect(m_run, &UpdateRun::fileLineSelected, LST_File, [this](int index) { LST_File->setCurrentRow(index); });
    connect(m_run, &UpdateRun::pageLoaded, this, &TUpdateMain::WebBrowser1DownloadComplete);
    connect(m_run, &UpdateRun::transferBegun, this, &TUpdateMain::IDHTTP_UpdateWorkBegin);
    connect(m_run, &UpdateRun::transferProgress, this, &TUpdateMain::IDHTTP_UpdateWork);
    connect(m_run, &UpdateRun::transferEnded, this, &TUpdateMain::IDHTTP_UpdateWorkEnd);
    connect(m_run, &UpdateRun::transferStatus, this, &TUpdateMain::IDHTTP_UpdateStatus);
    connect(m_run, &UpdateRun::mainProgramReady, Btn_RunMain, &QPushButton::setEnabled);
    // Btn_CheckClick turns the button off; once a check has started, only the run's finished
    // signal turns it on again.
    connect(m_run, &UpdateRun::finished, this, [this] { Btn_Check->setEnabled(true); });

    // The boxes of the start (a stopped install's repair) have no window to stand over yet: without a parent
    // they open in the middle of the screen, as the main program's do, not over this hidden window's corner.
    FormCreate();
    m_run->setDialogParent(this);
}

TUpdateMain::~TUpdateMain()
{
    // The override cursor belongs to the whole application and would outlive the window, so a wait
    // cursor still set is restored here.
    setHourglass(false);
}

void TUpdateMain::FormCreate()
{
    // UpdaterDir and ServerVersion are the run's from its creation; an install stopped earlier is dealt with
    // before anything reads the folder; the proxy follows the system's.
    m_run->repairInstall();
    QString host;
    int port = 0;
    GetProxyForScheme(QStringLiteral("http"), host, port);
    // An empty host means the system names no usable http proxy, either because its list is empty
    // or because the entry has no ":". The run then connects directly.
    if (host.isEmpty())
        m_run->setProxy(QNetworkProxy::NoProxy);
    else
        m_run->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, host, quint16(port)));
}

QString TUpdateMain::statusText() const
{
    return m_statusPanel->text();
}

void TUpdateMain::setStatusText(const QString& text)
{
    m_statusPanel->setText(text);
}

void TUpdateMain::setHourglass(bool on)
{
    // Qt stacks override cursors, and each set needs one restore. The flag keeps this window's
    // share of that stack at one at most, however often busy repeats a state.
    if (on == m_hourglass)
        return;
    m_hourglass = on;
    if (on)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void TUpdateMain::Btn_CheckClick()
{
    // Off while the check runs: a second press would start a second check over the same files.
    Btn_Check->setEnabled(false);
    // When start fails, the button comes back only if no check is running; if one is running, its
    // finished signal will turn the button on.
    if (!m_run->start())
        Btn_Check->setEnabled(!m_run->isRunning());
}

void TUpdateMain::Btn_RunMainClick()
{
    // Each of the two main program names is tried in turn. A name whose file is missing, or whose
    // start fails, moves on to the next. The window closes after the first start that succeeds.
    for (const QString& name : {UpdateTexts::MainProgram, UpdateTexts::OtherMainProgram}) {
        const QString program = m_run->UpdaterDir() + name;
        if (!QFile::exists(program))
            continue;
        if (m_launcher.startProgram(program, m_run->UpdaterDir())) {
            close();
            return;
        }
    }
    m_dialogs.message(this, Tavrin::ProductName, UpdateTexts::MainMissingText, DialogService::Icon::Error);
}

void TUpdateMain::IMG_UpdateClick()
{
    openWebPage(m_launcher, m_dialogs, this, Tavrin::ProductName, Tavrin::WebSite);
}

void TUpdateMain::WebBrowser1DownloadComplete(const QByteArray& body, const QByteArray& contentType)
{
    // decode gives the page's text and whether it is HTML; anything else is shown as plain text,
    // so markup in it is not interpreted.
    const DocumentText::Decoded page = DocumentText::decode(body, contentType);
    if (page.html)
        WebBrowser1->setHtml(page.text);
    else
        WebBrowser1->setPlainText(page.text);
}

void TUpdateMain::IDHTTP_UpdateWorkBegin(qint64 total)
{
    // A total of 0 or less, meaning the size is unknown, sets the range to 0 to 0, which makes the
    // bar show a busy indicator instead of a fraction.
    PB_Down->setMaximum(total > 0 ? progressValue(total) : 0);
}

void TUpdateMain::IDHTTP_UpdateWork(qint64 received)
{
    PB_Down->setValue(progressValue(received));
}

void TUpdateMain::IDHTTP_UpdateWorkEnd()
{
    PB_Down->setValue(0);
}

void TUpdateMain::IDHTTP_UpdateStatus(const QString& text)
{
    setStatusText(text);
}

void TUpdateMain::FormMouseMove()
{
    setStatusText(UpdateTexts::WindowStatus);
}

void TUpdateMain::Btn_CheckMouseMove()
{
    setStatusText(UpdateTexts::CheckButtonStatus);
}

void TUpdateMain::Btn_RunMainMouseMove()
{
    setStatusText(UpdateTexts::RunMainButtonStatus);
}

bool TUpdateMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        // Over a disabled run-main button no hint is shown, and the status line keeps its last
        // text.
        if (watched == Btn_Check)
            Btn_CheckMouseMove();
        else if (watched == Btn_RunMain && Btn_RunMain->isEnabled())
            Btn_RunMainMouseMove();
        else if (watched == this || watched == PN_1)
            FormMouseMove();
    }
    // Every event passes on unchanged: the filter only sets the status text and never consumes an
    // event.
    return QWidget::eventFilter(watched, event);
}

void TUpdateMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window is centred only on its first show, so a later show after hiding keeps the window
    // where it was.
    if (m_centred)
        return;
    m_centred = true;
    if (const QScreen* screen = this->screen()) {
        // frameGeometry includes the title bar, so the whole frame, not just the client area, is
        // centred in the screen's available area.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TUpdateMain::closeEvent(QCloseEvent* event)
{
    // The run is aborted before the window closes, so no transfer goes on signalling into it. The
    // cursor is restored here too, whatever the abort reports.
    m_run->abort();
    setHourglass(false);
    QWidget::closeEvent(event);
}
