/*
 * The window where one draw is typed by hand, checked and stored in the draw table. create runs
 * the private constructor to build the widgets, then FormCreate to load the blank red and blue
 * ball pictures; if either picture fails to load, the window is deleted and the program ended.
 * Typing a period looks it up in the store and fills the seven number fields with that draw, and
 * each number field's change swaps its label to the matching numbered picture. An event filter on
 * every line edit admits only digits. m_storedNumbers remembers the numbers as the store last gave
 * them, so a period edit clears only those and never what the user typed.
 */
#include "core/ui/InsertModify.h"
#include "platform/ui/WindowPlacement.h"

#include "core/Constants.h"
#include "core/DrawStore.h"
#include "core/drawEditing.h"
#include "core/drawText.h"
#include "core/ui/DrawEditorHost.h"
#include "core/ui/mainTexts.h"
#include "platform/DialogService.h"
#include "platform/gui/BallPictures.h"
#include "platform/ui/OwnedWindow.h"
#include "platform/ui/ShortcutKeys.h"

#include <QFile>
#include <QGridLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

namespace {

// Side of each ball picture in pixels; the number edits are given the same width so each sits
// above its picture.
constexpr int PictureSize = 48;

// A fixed-size label that scales any pixmap it is given to fill its square.
QLabel* newPicture(const QString& name, QWidget* parent)
{
    auto* picture = new QLabel(parent);
    picture->setObjectName(name);
    picture->setFixedSize(PictureSize, PictureSize);
    picture->setScaledContents(true);
    return picture;
}

} // namespace

// Only create makes windows, because the constructor is private; a window whose pictures fail is
// deleted before anyone sees it.
TInsertModifyFrm* TInsertModifyFrm::create(DrawEditorHost& host)
{
    auto* frm = new TInsertModifyFrm(host);
    if (!frm->FormCreate()) {
        delete frm;
        host.dialogs().message(host.ownerWindow(), Tavrin::ProductName, MainTexts::IncompleteInstall,
                               DialogService::Icon::Warning);
        host.endProgram();
        return nullptr;
    }
    return frm;
}

TInsertModifyFrm::TInsertModifyFrm(DrawEditorHost& host)
    : QWidget(host.ownerWindow(), Qt::Window | Qt::MSWindowsFixedSizeDialogHint), m_host(host)
{
    setOwnerWindow(this, host.ownerWindow());
    setObjectName(QStringLiteral("InsertModifyFrm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("开奖号码添加/修改"));

    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(6);

    // Installing the window as each editor's event filter is what lets eventFilter screen their
    // keys; maxLength is 7 for the period and 2 for each number.
    const auto newEdit = [this](const QString& name, int maxLength) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setMaxLength(maxLength);
        edit->setInputMethodHints(Qt::ImhDigitsOnly);
        edit->installEventFilter(this);
        return edit;
    };

    grid->addWidget(new QLabel(QStringLiteral("期号："), this), 0, 0);
    ED_termNo = newEdit(QStringLiteral("ED_termNo"), 7);
    grid->addWidget(ED_termNo, 0, 1, 1, 3);

    grid->addWidget(new QLabel(QStringLiteral("开奖红球："), this), 1, 0, 1, 6);
    grid->addWidget(new QLabel(QStringLiteral("开奖蓝球："), this), 1, 6);
    // Only indices 1 to 6 are filled, so element 0 of ED_Red and RedBall stays null; red p goes in
    // grid column p - 1.
    for (int p = 1; p <= 6; ++p) {
        ED_Red[p] = newEdit(QStringLiteral("ED_Red%1").arg(p), 2);
        ED_Red[p]->setFixedWidth(PictureSize);
        RedBall[p] = newPicture(QStringLiteral("RedBall%1").arg(p), this);
        grid->addWidget(ED_Red[p], 2, p - 1);
        grid->addWidget(RedBall[p], 3, p - 1);
    }
    ED_Blue = newEdit(QStringLiteral("ED_Blue"), 2);
    ED_Blue->setFixedWidth(PictureSize);
    BlueBall = newPicture(QStringLiteral("BlueBall"), this);
    grid->addWidget(ED_Blue, 2, 6);
    grid->addWidget(BlueBall, 3, 6);

    Btn_Commit = new QPushButton(QStringLiteral("提交"), this);
    Btn_Commit->setObjectName(QStringLiteral("Btn_Commit"));
    grid->addWidget(Btn_Commit, 4, 5, 1, 2);

    // The six red slots differ only in the position they pass on to showRedPicture.
    connect(ED_termNo, &QLineEdit::textChanged, this, &TInsertModifyFrm::ED_termNoChange);
    connect(ED_Red[1], &QLineEdit::textChanged, this, &TInsertModifyFrm::ED_Red1Change);
    connect(ED_Red[2], &QLineEdit::textChanged, this, &TInsertModifyFrm::ED_Red2Change);
    connect(ED_Red[3], &QLineEdit::textChanged, this, &TInsertModifyFrm::ED_Red3Change);
    connect(ED_Red[4], &QLineEdit::textChanged, this, &TInsertModifyFrm::ED_Red4Change);
    connect(ED_Red[5], &QLineEdit::textChanged, this, &TInsertModifyFrm::ED_Red5Change);
    connect(ED_Red[6], &QLineEdit::textChanged, this, &TInsertModifyFrm::ED_Red6Change);
    connect(ED_Blue, &QLineEdit::textChanged, this, &TInsertModifyFrm::ED_BlueChange);
    connect(Btn_Commit, &QPushButton::clicked, this, &TInsertModifyFrm::Btn_CommitClick);
    // Taken after every widget is in the grid, so the fixed size fits them all.
    setFixedSize(sizeHint());
}

bool TInsertModifyFrm::FormCreate()
{
    // Both pictures must load before any label is set; on failure the labels stay empty and create
    // ends the program.
    const QString balls = m_host.programFolder() + QStringLiteral("balls/");
    QPixmap red;
    QPixmap blue;
    if (!loadBallPicture(red, balls + QStringLiteral("red.bmp")) ||
        !loadBallPicture(blue, balls + QStringLiteral("blue.bmp")))
        return false;
    for (int p = 1; p <= 6; ++p)
        RedBall[p]->setPixmap(red);
    BlueBall->setPixmap(blue);
    return true;
}

void TInsertModifyFrm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_centred)
        return;
    m_centred = true;
    centreOnScreen(this);
}

bool TInsertModifyFrm::eventFilter(QObject* watched, QEvent* event)
{
    // Widgets other than line edits pass through untouched.
    if (!qobject_cast<QLineEdit*>(watched))
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Keys without a character (arrows, Delete, Home, Tab navigation) never reached the old key filter;
        // some platforms give Delete the text U+007F.
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ||
            key->key() == Qt::Key_Delete || text.isEmpty() || isShortcutKey(*key))
            return false;
        // Returning true drops the key, so typing "a" is swallowed while "5" reaches the editor.
        return !(text.size() == 1 && text[0] >= u'0' && text[0] <= u'9');
    }
    // A committed input-method string is refused whole if any character is not a digit; "12a" puts
    // nothing in.
    if (event->type() == QEvent::InputMethod) {
        const QString text = static_cast<QInputMethodEvent*>(event)->commitString();
        for (QChar c : text) {
            if (c < u'0' || c > u'9')
                return true;
        }
    }
    return false;
}

void TInsertModifyFrm::ED_termNoChange()
{
    // Empty or non-numeric text yields no period and goes straight to the clearing branch.
    const std::optional<int> period = DrawEditing::numberFromText(ED_termNo->text());
    DrawRecord draw{};
    if (period && m_host.drawStore().find(*period, draw)) {
        // Fields 1 to 7 are the six reds and then the blue, indexed the same way as the draw
        // record.
        for (int i = 1; i <= 7; ++i)
            fieldEdit(i)->setText(QString::number(draw[i]));
        m_storedNumbers = numberTexts();
        return;
    }
    // Numbers the user typed stay while the period is mended digit by digit; only a stored draw's numbers, still
    // as the store gave them, leave with their period.
    if (numberTexts() == m_storedNumbers) {
        // For example, after a stored draw fills the fields, typing another period digit finds no
        // draw; the numbers still equal m_storedNumbers, so they are cleared. If one of them had
        // been edited, all of them stay.
        for (int i = 1; i <= 7; ++i)
            fieldEdit(i)->clear();
        m_storedNumbers = {};
    }
}

std::array<QString, 7> TInsertModifyFrm::numberTexts() const
{
    // Slot i - 1 holds field i, so the array runs from the first red to the blue.
    std::array<QString, 7> texts;
    for (int i = 1; i <= 7; ++i)
        texts[size_t(i - 1)] = fieldEdit(i)->text();
    return texts;
}

QLineEdit* TInsertModifyFrm::fieldEdit(int field) const
{
    // Field 0 is the period, 1 to 6 are the reds and 7 is the blue.
    if (field == 0)
        return ED_termNo;
    return field == 7 ? ED_Blue : ED_Red[field];
}

void TInsertModifyFrm::showNumberPicture(QLineEdit* edit, QLabel* picture, const QString& prefix, const QString& blank)
{
    const QString balls = m_host.programFolder() + QStringLiteral("balls/");
    // The blank picture is used when the text is not a number or no numbered file exists; red "7"
    // looks for balls/r7.bmp.
    QString file = balls + blank;
    if (const std::optional<int> n = DrawEditing::numberFromText(edit->text())) {
        const QString numbered = balls + prefix + QString::number(*n) + QStringLiteral(".bmp");
        if (QFile::exists(numbered))
            file = numbered;
    }
    QPixmap pixmap;
    // When the load fails, the label keeps the picture it had.
    if (loadBallPicture(pixmap, file))
        picture->setPixmap(pixmap);
}

void TInsertModifyFrm::showRedPicture(int position)
{
    showNumberPicture(ED_Red[position], RedBall[position], QStringLiteral("r"), QStringLiteral("red.bmp"));
}

void TInsertModifyFrm::ED_BlueChange()
{
    showNumberPicture(ED_Blue, BlueBall, QStringLiteral("b"), QStringLiteral("blue.bmp"));
}

void TInsertModifyFrm::Btn_CommitClick()
{
    DialogService& dialogs = m_host.dialogs();
    DrawEditing::EntryFields fields;
    // Eight texts in fieldEdit order: the period first, then the seven numbers.
    for (int i = 0; i < 8; ++i)
        fields[i] = fieldEdit(i)->text();
    const DrawEditing::EntryFieldCheck check = DrawEditing::checkEntryFields(fields);
    // A non-negative field names the offending editor, which then takes the focus.
    if (check.field >= 0) {
        dialogs.message(this, check.caption, check.message, DialogService::Icon::Error);
        fieldEdit(check.field)->setFocus();
        return;
    }

    DrawRecord draw = DrawEditing::entryDraw(fields);
    // A draw that fails the check never reaches the table.
    const DrawCheck drawCheck = CheckEnteredDraw(draw);
    if (drawCheck != DrawCheck::Ok) {
        dialogs.message(this, Tavrin::ProductName, drawCheckMessage(drawCheck), DialogService::Icon::Error);
        // A bad period focuses the period editor; any other failure focuses the first red.
        fieldEdit(drawCheck == DrawCheck::BadPeriod ? 0 : 1)->setFocus();
        return;
    }
    // The red editors are rewritten from the draw, so they show exactly the numbers being stored,
    // and numberTexts below reads them in that form.
    for (int p = 1; p <= 6; ++p)
        ED_Red[p]->setText(QString::number(draw[p]));

    DrawStore& store = m_host.drawStore();
    // Only Failed stops the commit; every other outcome counts as stored.
    if (DrawEditing::storeDraw(store, draw) == DrawEditing::StoreOutcome::Failed) {
        dialogs.message(this, Tavrin::ProductName, store.lastError(), DialogService::Icon::Error);
        return;
    }
    // The committed numbers then clear on a period change, just like a draw that was looked up.
    m_storedNumbers = numberTexts();
    dialogs.message(this, Tavrin::ProductName, QStringLiteral("提交成功!"), DialogService::Icon::Information);
    // Reloading makes every page show the new or changed draw.
    m_host.reloadDrawHistory();
}
