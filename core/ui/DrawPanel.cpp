/*
 * Builds the 开奖号码 group: a period label, six red and one blue ball picture, seven command buttons
 * and the period list. These are wired to the draw commands and to the page host's shared state.
 * The panel also serves the draw entry and import/export windows as their host, passing folder,
 * store, dialogs, status and program end on to the page host. Choosing a period (a double-click,
 * or the latest after a reload) records it as the shown draw and loads its ball pictures. A
 * picture that fails to load ends the program as a broken installation. Scrolling to the current
 * period is put off until the list has a height.
 */
#include "core/ui/DrawPanel.h"

#include "core/MainState.h"
#include "core/ui/ClickLabel.h"
#include "core/ui/StatsWindowOpener.h"
#include "core/ui/drawCommands.h"
#include "core/ui/mainTexts.h"
#include "platform/gui/BallPictures.h"

#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

// The command buttons carry fixed pictures, the toolkit's own, whatever the desktop's icon theme: looking
// them up in the theme first costs several milliseconds at start-up. Of the sizes a picture comes in only
// those the screens show it at are read: the one an icon holding all of them would pick, the smallest not
// smaller than the shown size in device pixels, else the largest. An image missing from a toolkit build
// falls back to the style's icon.
QIcon commandIcon(const QStyle* style, QStyle::StandardPixmap standard, QLatin1StringView image, int shownSize)
{
    // Pictures are looked up in the toolkit's resources under the name "<image>-<size>.png".
    const auto path = [image](int size) {
        return QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png").arg(image).arg(size);
    };
    std::vector<int> sizes;
    // Only the sizes this build holds are kept, in ascending order, so the search below finds the
    // smallest fitting size first.
    for (int size : {16, 24, 32, 128}) {
        if (QFile::exists(path(size)))
            sizes.push_back(size);
    }
    if (sizes.empty())
        return style->standardIcon(standard);
    // Example: a shown size of 16 on a screen with ratio 1.5 needs 24 pixels, so 24 is read; at
    // ratio 3 it needs 48, and 128 is the first size that fits.
    std::vector<int> shown;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const qreal needed = shownSize * screen->devicePixelRatio();
        const auto fits = std::find_if(sizes.begin(), sizes.end(), [needed](int size) { return size >= needed; });
        const int size = fits != sizes.end() ? *fits : sizes.back();
        // Screens with the same ratio give the same size, which is added only once.
        if (std::find(shown.begin(), shown.end(), size) == shown.end())
            shown.push_back(size);
    }
    QIcon icon;
    for (int size : shown)
        icon.addFile(path(size), QSize(size, size));
    return icon;
}

} // namespace

DrawPanel::DrawPanel(PageHost& host, QWidget* parent) : QGroupBox(QStringLiteral("开奖号码"), parent), m_host(host)
{
    setObjectName(QStringLiteral("PN_Draw"));
    // Four 48-pixel balls with three 2-pixel gaps take 198 pixels, which fit in the fixed width of
    // 210 together with the 4-pixel margins.
    setFixedWidth(210);
    LB_termNo = new QLabel(MainTexts::TermNoDesign, this);
    LB_termNo->setObjectName(QStringLiteral("LB_termNo"));
    LB_termNo->setAlignment(Qt::AlignCenter);
    QFont termFont = LB_termNo->font();
    termFont.setBold(true);
    termFont.setPointSize(termFont.pointSize() + 2);
    LB_termNo->setFont(termFont);

    // Four reds above, the last two reds and the blue centred below, all at one spacing.
    auto* balls = new QVBoxLayout;
    balls->setSpacing(2);
    // Each row gets a stretch before its balls and another after them (added below), so the balls
    // sit in the middle.
    QHBoxLayout* ballRows[2] = {new QHBoxLayout, new QHBoxLayout};
    for (QHBoxLayout* row : ballRows) {
        row->setSpacing(2);
        row->addStretch();
        balls->addLayout(row);
    }
    const auto picture = [this](const QString& name) {
        auto* label = new ClickLabel(this);
        label->setObjectName(name);
        label->setFixedSize(48, 48);
        label->setCursor(Qt::PointingHandCursor);
        return label;
    };
    for (int p = 1; p <= 6; ++p) {
        Rball[p] = picture(QStringLiteral("Rball%1").arg(p));
        // Positions 1 to 4 go on the top row, and 5 and 6 on the bottom row ahead of the blue.
        ballRows[p <= 4 ? 0 : 1]->addWidget(Rball[p]);
        connect(Rball[p], &ClickLabel::clicked, this, [this, p] { RballClick(p); });
    }
    BBall = picture(QStringLiteral("BBall"));
    ballRows[1]->addWidget(BBall);
    // The blue reports position 7 to RballClick, after the six reds.
    connect(BBall, &ClickLabel::clicked, this, [this] { RballClick(7); });
    for (QHBoxLayout* row : ballRows)
        row->addStretch();

    const auto button = [this](const QString& name, const QString& hint, QStyle::StandardPixmap icon,
                               QLatin1StringView image) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setToolTip(hint);
        // The icon is built for the button's own icon size, so only the picture sizes the screens
        // need are read.
        b->setIcon(commandIcon(style(), icon, image, b->iconSize().width()));
        b->setAutoRaise(true);
        return b;
    };
    Btn_Insert = button(QStringLiteral("Btn_Insert"), QStringLiteral("添加开奖号码"), QStyle::SP_FileIcon,
                        QLatin1StringView("file"));
    Btn_Re = button(QStringLiteral("Btn_Re"), QStringLiteral("修改选定期开奖号码"), QStyle::SP_FileDialogDetailedView,
                    QLatin1StringView("viewdetailed"));
    Btn_Del = button(QStringLiteral("Btn_Del"), QStringLiteral("删除选定期"), QStyle::SP_TrashIcon,
                     QLatin1StringView("trash"));
    Btn_Update = button(QStringLiteral("Btn_Update"), QStringLiteral("刷新列表"), QStyle::SP_BrowserReload,
                        QLatin1StringView("refresh"));
    BitBtn1 = button(QStringLiteral("BitBtn1"), QStringLiteral("导入开奖号码"), QStyle::SP_DialogOpenButton,
                     QLatin1StringView("standardbutton-open"));
    BitBtn2 = button(QStringLiteral("BitBtn2"), QStringLiteral("导出开奖号码"), QStyle::SP_DialogSaveButton,
                     QLatin1StringView("standardbutton-save"));
    Btn_OnLine = button(QStringLiteral("Btn_OnLine"), QStringLiteral("在线更新开奖号码"), QStyle::SP_DriveNetIcon,
                        QLatin1StringView("networkdrive"));
    auto* commands = new QHBoxLayout;
    commands->setSpacing(0);
    for (QToolButton* b : {Btn_Insert, Btn_Re, Btn_Del, Btn_Update, BitBtn1, BitBtn2, Btn_OnLine})
        commands->addWidget(b);
    commands->addStretch();

    TermList = new QListWidget(this);
    TermList->setObjectName(QStringLiteral("TermList"));
    TermList->setToolTip(MainTexts::TermListHint);
    // With extended selection several periods can be selected at once, and selectedPeriods reports
    // all of them.
    TermList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TermList->setUniformItemSizes(true);
    // The filter watches Show and Resize events, so a scroll asked for before the list had a
    // height can be carried out later.
    TermList->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(LB_termNo);
    layout->addLayout(balls);
    layout->addLayout(commands);
    layout->addWidget(TermList, 1);

    connect(Btn_Update, &QToolButton::clicked, this, &DrawPanel::Btn_UpdateClick);
    connect(TermList, &QListWidget::itemDoubleClicked, this, &DrawPanel::TermListDblClick);
    // Every change of the current row is copied into the shared state's TermListLine.
    connect(TermList, &QListWidget::currentRowChanged, this, [this](int row) { m_host.state().TermListLine = row; });
    connect(Btn_Insert, &QToolButton::clicked, this, &DrawPanel::Btn_InsertClick);
    connect(Btn_Re, &QToolButton::clicked, this, &DrawPanel::Btn_ReClick);
    connect(Btn_Del, &QToolButton::clicked, this, &DrawPanel::Btn_DelClick);
    connect(BitBtn1, &QToolButton::clicked, this, &DrawPanel::BitBtn1Click);
    connect(BitBtn2, &QToolButton::clicked, this, &DrawPanel::BitBtn2Click);
    connect(Btn_OnLine, &QToolButton::clicked, this, &DrawPanel::Btn_OnLineClick);
}

QList<PageMenuCommand> DrawPanel::menuCommands()
{
    // Each menu item runs the same slot as its button, so the menu and the toolbar behave alike.
    return {{QStringLiteral("Menu_BallsInsert"), [this] { Btn_InsertClick(); }},
            {QStringLiteral("Menu_BallsModify"), [this] { Btn_ReClick(); }},
            {QStringLiteral("Menu_BallsDelete"), [this] { Btn_DelClick(); }},
            {QStringLiteral("Menu_BallsImport"), [this] { BitBtn1Click(); }},
            {QStringLiteral("Menu_BallsExport"), [this] { BitBtn2Click(); }},
            {QStringLiteral("Menu_BallsOnLine"), [this] { Btn_OnLineClick(); }}};
}

void DrawPanel::historyReloaded()
{
    // TermListDblClick reads history entry i for row i, so the period texts must come in history
    // order.
    TermList->clear();
    TermList->addItems(m_host.state().periodTexts());
    if (!m_host.state().history().empty()) {
        // With draws present, the last row is selected and shown just as a double-click would show
        // it.
        Btn_UpdateClick();
        return;
    }
    // No draw left to show: the panel and the shown draw are emptied until the first draw comes.
    MainState& state = m_host.state();
    state.ShownDraw.fill(0);
    state.ShownPeriod = 0;
    LB_termNo->setText(MainTexts::TermNoDesign);
    for (int p = 1; p <= 6; ++p)
        Rball[p]->clear();
    BBall->clear();
}

void DrawPanel::TermListDblClick()
{
    MainState& state = m_host.state();
    const DrawHistoryData& history = state.history();
    const int i = TermList->currentRow();
    // Nothing happens when there is no current row (-1) or when the row lies beyond the history.
    if (i < 0 || i >= history.count())
        return;
    const QString line = TermList->item(i)->text();
    const DrawRecord& draw = history.DrawHistory[std::size_t(i)];

    LB_termNo->setText(QStringLiteral("第") + line + QStringLiteral("期"));
    // Entries 1 to 7 of the record (six reds, then the blue) become shown[0] to shown[6]; entry 0
    // is not copied.
    std::array<int, 7> shown{};
    for (int p = 0; p < 7; ++p)
        shown[std::size_t(p)] = draw[std::size_t(p) + 1];
    // The period is the line's text read as an integer; QString::toInt gives 0 for a line that is
    // not a plain number.
    state.setShownDraw(line.toInt(), shown);

    // Only numbers that have a picture are looked up; any other shows the blank ball.
    const QString balls = state.AppDir + QStringLiteral("balls/");
    // Example: red 7 gives balls/r7.bmp and blue 16 gives balls/b16.bmp; a red of 0 or 34 gives
    // balls/red.bmp.
    const auto pictureFile = [&balls](const char* prefix, int number, int highest, const char* blank) {
        return number >= 1 && number <= highest
                   ? balls + QLatin1String(prefix) + QString::number(number) + QStringLiteral(".bmp")
                   : balls + QLatin1String(blank);
    };
    QPixmap picture;
    for (int p = 1; p <= 6; ++p) {
        // A red picture that fails ends the program at once. The balls set before it keep the new
        // draw, and the blue is not touched.
        if (!loadBallPicture(picture, pictureFile("r", draw[std::size_t(p)], 33, "red.bmp"))) {
            m_host.endProgram(MainTexts::BrokenInstall, MainTexts::HintCaption);
            return;
        }
        Rball[p]->setPixmap(picture);
    }
    if (!loadBallPicture(picture, pictureFile("b", draw[7], 16, "blue.bmp"))) {
        m_host.endProgram(MainTexts::BrokenInstall, MainTexts::HintCaption);
        return;
    }
    BBall->setPixmap(picture);
}

void DrawPanel::Btn_UpdateClick()
{
    if (TermList->count() == 0)
        return;
    // The latest draw is the last row. The Select flag adds that row to the selection without
    // clearing rows already selected.
    TermList->setCurrentRow(TermList->count() - 1, QItemSelectionModel::Select);
    // The pending flag lets the event filter try the scroll again when the list cannot scroll yet.
    m_scrollPending = true;
    scrollToCurrentPeriod();
    TermListDblClick();
}

void DrawPanel::scrollToCurrentPeriod()
{
    // A list not yet shown has no height: scrolling then would leave its first lines in view.
    if (!m_scrollPending || !TermList->isVisible() || TermList->viewport()->height() <= 0)
        return;
    // The flag is cleared before scrolling, so each request scrolls only once.
    m_scrollPending = false;
    if (TermList->currentItem())
        TermList->scrollToItem(TermList->currentItem());
}

bool DrawPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TermList && m_scrollPending && (event->type() == QEvent::Show || event->type() == QEvent::Resize))
        QTimer::singleShot(0, this, &DrawPanel::scrollToCurrentPeriod);
    return QGroupBox::eventFilter(watched, event);
}

void DrawPanel::Btn_InsertClick()
{
    DrawCommands::openInsertWindow(*this);
}

void DrawPanel::Btn_ReClick()
{
    DrawCommands::openModifyWindow(*this);
}

void DrawPanel::Btn_DelClick()
{
    DrawCommands::deleteSelectedPeriods(*this);
}

void DrawPanel::BitBtn1Click()
{
    DrawCommands::openImportWindow(*this);
}

void DrawPanel::BitBtn2Click()
{
    DrawCommands::openExportWindow(*this);
}

void DrawPanel::Btn_OnLineClick()
{
    m_host.startOnlineUpdate();
}

void DrawPanel::RballClick(int position)
{
    // Without an opener, clicks on the pictures are ignored. Position 3 opens Menu_NextTermRed3,
    // and position 7 opens Menu_NextTermBlue.
    if (m_statsWindows != nullptr)
        m_statsWindows->openStatsWindow(position == 7 ? QStringLiteral("Menu_NextTermBlue")
                                                      : QStringLiteral("Menu_NextTermRed%1").arg(position));
}

QWidget* DrawPanel::ownerWindow()
{
    return m_host.ownerWindow();
}

QString DrawPanel::programFolder() const
{
    return m_host.state().AppDir;
}

DrawStore& DrawPanel::drawStore()
{
    return m_host.drawStore();
}

DialogService& DrawPanel::dialogs()
{
    return m_host.dialogs();
}

QStringList DrawPanel::periodLines() const
{
    // Lines come in list order, which is history order.
    QStringList lines;
    for (int i = 0; i < TermList->count(); ++i)
        lines << TermList->item(i)->text();
    return lines;
}

QStringList DrawPanel::selectedPeriods() const
{
    QStringList lines;
    // Selected lines are collected in list order, whatever order they were selected in.
    for (int i = 0; i < TermList->count(); ++i) {
        if (TermList->item(i)->isSelected())
            lines << TermList->item(i)->text();
    }
    return lines;
}

void DrawPanel::reloadDrawHistory()
{
    m_host.reloadDrawHistory();
}

void DrawPanel::setStatusText(const QString& text)
{
    m_host.setStatusText(text);
    // Progress texts come while the table is being changed: paint them without processing events.
    m_host.repaintStatus();
}

void DrawPanel::endProgram()
{
    // No message is passed here, unlike the picture failure in TermListDblClick: under the
    // DrawEditorHost contract the draw windows have shown theirs already.
    m_host.requestProgramEnd();
}
