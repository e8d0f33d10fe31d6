/*
 * Shows HTML text in a popup window and saves it on request. ShowHtml keeps the text in m_html and
 * shows it in a QTextBrowser that never follows links by itself; WB_1LinkClick scrolls to anchors
 * inside the page and hands web addresses to the launcher. The status bar's menu item N1 writes
 * m_html, GBK-encoded, to a file the user picks, but the menu opens only after attachPopupMenu. On
 * the first show FormShow lays the window over the main window.
 */
#include "stats/ui/web.h"

#include "core/Constants.h"
#include "core/writeProblem.h"
#include "core/ui/PanelStatusBar.h"
#include "platform/DialogService.h"
#include "platform/Gbk.h"
#include "platform/Launcher.h"
#include "platform/WebAddress.h"
#include "platform/ui/OwnedWindow.h"

#include <QFileInfo>
#include <QMenu>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString DoneText = QStringLiteral("完成");
const QString SaveCaption = QStringLiteral("报告另存为");
const QString SaveFilter = QStringLiteral("网页 (*.htm *.html);;所有文件 (*)");

} // namespace

// The dialog service and the launcher are kept by reference and must outlive the window.
TwebFrm::TwebFrm(QWidget* owner, DialogService& dialogs, Launcher& launcher)
    : QWidget(owner, Qt::Window), m_dialogs(dialogs), m_launcher(launcher)
{
    setOwnerWindow(this, owner);
    setObjectName(QStringLiteral("webFrm"));
    setWindowTitle(QStringLiteral("网站弹出窗口"));
    WB_1 = new QTextBrowser(this);
    WB_1->setObjectName(QStringLiteral("WB_1"));
    // Links never navigate inside the window: the pages are the program's own texts.
    WB_1->setOpenLinks(false);
    WB_1->setOpenExternalLinks(false);
    StaB_1 = new PanelStatusBar(this, 1);
    StaB_1->setObjectName(QStringLiteral("StaB_1"));
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* N1 = PopupMenu1->addAction(QStringLiteral("报告另存为..."));
    N1->setObjectName(QStringLiteral("N1"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(WB_1, 1);
    layout->addWidget(StaB_1);
    resize(660, 385);

    connect(WB_1, &QTextBrowser::anchorClicked, this, &TwebFrm::WB_1LinkClick);
    connect(N1, &QAction::triggered, this, &TwebFrm::N1Click);
    // Asked for only once a caller attached the menu (a custom context-menu policy).
    connect(StaB_1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(StaB_1->mapToGlobal(at)); });
}

void TwebFrm::ShowHtml(const QString& html)
{
    // m_html keeps the text as it was given, and that text is what N1Click saves.
    m_html = html;
    WB_1->setHtml(html);
    StaB_1->setPanelText(0, DoneText);
}

void TwebFrm::attachPopupMenu()
{
    StaB_1->setContextMenuPolicy(Qt::CustomContextMenu);
}

void TwebFrm::N1Click()
{
    // An empty path means the dialog was cancelled. A name without a suffix gets ".htm": "report"
    // becomes "report.htm", while "a.html" stays as it is. A failed write shows a warning.
    QString path = m_dialogs.saveFileName(this, SaveCaption, QString(), SaveFilter);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".htm");
    if (!Gbk::writeBytes(path, Gbk::encode(m_html)))
        m_dialogs.message(this, Tavrin::ProductName, Tavrin::writeProblemText(path, QString()), DialogService::Icon::Warning);
}

void TwebFrm::WB_1LinkClick(const QUrl& url)
{
    // A link such as "#top" (relative, with a fragment and no path) scrolls inside the page;
    // anything else opens only if isWebAddress accepts it and is otherwise ignored.
    if (url.isRelative() && url.hasFragment() && url.path().isEmpty()) {
        WB_1->scrollToAnchor(url.fragment());
        return;
    }
    if (isWebAddress(url))
        openWebPage(m_launcher, m_dialogs, this, Tavrin::ProductName, url.toString());
}

void TwebFrm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window is placed on its first show only, so a size or position the user gives it later
    // is kept.
    if (!m_placed) {
        m_placed = true;
        FormShow();
    }
}

// Over the main window: its width and left edge, 45 below its top, 110 less high; sizes are the outer frame's.
void TwebFrm::FormShow()
{
    // The main window is the top-level window of the parent; without a parent the window keeps its
    // 660×385 size.
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner)
        return;
    const QRect main = owner->frameGeometry();
    // This window's frame is taken to be as thick as the main window's until the window manager says.
    const QSize frameExtra = main.size() - owner->size();
    // For example, a main frame of 1000×800 around a 984×769 client gives frameExtra 16×31, so the
    // window becomes 984 wide and 800−110−31 = 659 high; neither side goes below 100.
    resize(std::max(main.width() - frameExtra.width(), 100), std::max(main.height() - 110 - frameExtra.height(), 100));
    move(main.left(), main.top() + 45);
}
