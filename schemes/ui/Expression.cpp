/*
 * Manages named expressions held in an ExpressionList that is loaded from the app directory and
 * settings path. The user can edit, insert elements, save, delete, clear, reorder, or send one to
 * the main window for analysis. Every change is made in memory first and shown, then written
 * through saveList; when the write does not go through, the copy taken before the change is
 * restored and shown again. If loading is refused, the window stays empty and keeps the reason in
 * m_refusal. Entries the list marks as cut are reported once the window is up and are refused for
 * analysis, and every close reloads the host's expression schemes.
 */
#include "schemes/ui/Expression.h"

#include "core/schemeLoading.h"
#include "core/ui/PanelStatusBar.h"
#include "platform/DialogService.h"
#include "platform/FieldLimits.h"
#include "platform/ProfileLookup.h"
#include "platform/ui/TextEntryGuard.h"
#include "schemes/schemeTexts.h"
#include "schemes/ui/SchemeHost.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace SchemeTexts;

TexpressionFrm::TexpressionFrm(SchemeHost& host, QWidget* parent)
    : QDialog(parent), m_host(host), m_list(host.state().AppDir, host.settingsPath())
{
    setObjectName(QStringLiteral("expressionFrm"));
    setWindowTitle(QStringLiteral("Tavrin—表达式管理"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* moves = new QHBoxLayout;
    const auto tool = [this, moves](const char* name, const QString& caption, const QString& hint) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setToolTip(hint);
        moves->addWidget(b);
        return b;
    };
    connect(tool("SP_Top", QStringLiteral("⇈"), QStringLiteral("把选定的表达式移动到最顶端")), &QToolButton::clicked,
            this, &TexpressionFrm::SP_TopClick);
    connect(tool("SP_UP", QStringLiteral("↑"), QStringLiteral("把选中的表达式向上移动一位")), &QToolButton::clicked,
            this, &TexpressionFrm::SP_UPClick);
    connect(tool("SP_down", QStringLiteral("↓"), QStringLiteral("把选定的表达式向下移动一位")), &QToolButton::clicked,
            this, &TexpressionFrm::SP_downClick);
    connect(tool("SP_Bottom", QStringLiteral("⇊"), QStringLiteral("把选定的表达式移动到最底端")),
            &QToolButton::clicked, this, &TexpressionFrm::SP_BottomClick);
    connect(tool("SP_Clear", QStringLiteral("清"), QStringLiteral("清空所有表达式")), &QToolButton::clicked, this,
            &TexpressionFrm::SP_ClearClick);
    connect(tool("SB_Delete", QStringLiteral("删"), QStringLiteral("删除选定的表达式")), &QToolButton::clicked, this,
            &TexpressionFrm::SB_DeleteClick);

    Ed_Expression = new QLineEdit(this);
    Ed_Expression->setObjectName(QStringLiteral("Ed_Expression"));
    Ed_Name = new QLineEdit(this);
    Ed_Name->setObjectName(QStringLiteral("Ed_Name"));
    // The expression and its name are each one value of Expression.txt: texts of one line; the expression as long
    // as its read gives back, the name a name. A stored name longer than that (an earlier version's) comes into
    // the box whole, so that a save under it overwrites its expression.
    TypedText::Rule valueRule;
    // Limits typed expressions to the largest value a profile lookup reads back.
    valueRule.maxBytes = ProfileLookup::MaxValueBytes;
    TypedText::Rule nameRule = FieldLimits::name();
    nameRule.holdsNoMore = false;
    // Notes from both guards go to the first status panel; the second panel holds the count.
    const auto status = [this](const QString& note) { StatusBar1->setPanelText(0, note); };
    TextEntryGuard::guard(Ed_Expression, SchemeTexts::ExpressionField, valueRule, m_host.dialogs(), status);
    TextEntryGuard::guard(Ed_Name, SchemeTexts::ExpressionNameField, nameRule, m_host.dialogs(), status);
    Btn_OK = new QPushButton(QStringLiteral("用它分析"), this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_OK->setToolTip(QStringLiteral("使用这个表达式进行“号码分析”"));
    Btn_Save = new QPushButton(QStringLiteral("保存"), this);
    Btn_Save->setObjectName(QStringLiteral("Btn_Save"));

    auto* inserts = new QGroupBox(QStringLiteral("插入元素"), this);
    auto* insertGrid = new QGridLayout(inserts);
    insertGrid->setSpacing(2);
    // Each button's lambda keeps a reference into this vector, so the vector must outlive the
    // buttons.
    const std::vector<ExpressionInsert>& list = expressionInserts();
    int at = 0;
    for (const ExpressionInsert& insert : list) {
        auto* b = new QToolButton(inserts);
        b->setText(insert.caption);
        b->setToolTip(insert.hint);
        b->setMinimumWidth(28);
        connect(b, &QToolButton::clicked, this, [this, &insert] { insertText(insert); });
        // Eight buttons per row, filled left to right; the eleventh insert (at = 10) goes to row
        // 1, column 2.
        insertGrid->addWidget(b, at / 8, at % 8);
        ++at;
    }
    auto* clear = new QToolButton(inserts);
    clear->setText(QStringLiteral("清除"));
    connect(clear, &QToolButton::clicked, Ed_Expression, &QLineEdit::clear);
    // The clear button takes the next free cell after the inserts and spans two columns.
    insertGrid->addWidget(clear, at / 8, at % 8, 1, 2);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setPlainText(expressionHelpLines().join(QLatin1Char('\n')));
    QPalette info = Memo1->palette();
    // Gives the read-only help text tooltip colours, setting it apart from the editable fields.
    info.setColor(QPalette::Base, info.color(QPalette::ToolTipBase));
    info.setColor(QPalette::Text, info.color(QPalette::ToolTipText));
    Memo1->setPalette(info);

    StatusBar1 = new PanelStatusBar(this, 2);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->panel(1)->setFixedWidth(125);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("已有表达式"), this));
    left->addWidget(ListBox1, 1);
    left->addLayout(moves);
    auto* expressionLabel = new QLabel(QStringLiteral("表达式"), this);
    QFont bold = expressionLabel->font();
    bold.setBold(true);
    expressionLabel->setFont(bold);
    expressionLabel->setStyleSheet(QStringLiteral("color: #800000"));
    auto* form = new QGridLayout;
    form->addWidget(expressionLabel, 0, 0);
    form->addWidget(Ed_Expression, 0, 1, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("命名为"), this), 1, 0);
    form->addWidget(Ed_Name, 1, 1);
    auto* actions = new QHBoxLayout;
    actions->addWidget(Btn_OK);
    actions->addWidget(Btn_Save);
    form->addLayout(actions, 1, 2);
    auto* right = new QVBoxLayout;
    right->addLayout(form);
    right->addWidget(inserts);
    right->addWidget(Memo1, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 2);
    body->addLayout(right, 5);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 0);
    layout->addLayout(body);
    layout->addWidget(StatusBar1);
    setFixedSize(640, 460);

    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TexpressionFrm::ListBox1DblClick);
    connect(Btn_Save, &QPushButton::clicked, this, &TexpressionFrm::Btn_SaveClick);
    connect(Btn_OK, &QPushButton::clicked, this, &TexpressionFrm::Btn_OKClick);

    // load yields a reason only on failure. The window then returns early, so the list is never
    // shown and no cut-entry warning is scheduled.
    if (std::optional<QString> refusal = m_list.load()) {
        m_refusal = std::move(*refusal);
        return;
    }
    showNames(-1);
    // Once the window is up.
    QTimer::singleShot(0, this, &TexpressionFrm::tellCutEntries);
}

void TexpressionFrm::tellCutEntries()
{
    QString names;
    // Gathers the shown name of each cut entry in 【】 brackets, so one warning lists all of them.
    for (int k = 0; k < m_list.count(); ++k) {
        if (m_list.isCut(k))
            names +=
                QStringLiteral("【") + SchemeLoading::ShownExpressionName(m_list.NameList()[k]) + QStringLiteral("】");
    }
    if (!names.isEmpty()) {
        m_host.dialogs().message(this, NoticeCaption, CutExpressionsMessage.arg(ExpressionList::MaxFileBytes) + names,
                                 DialogService::Icon::Warning);
    }
}

bool TexpressionFrm::fitsFile(const QString& text, const QString& message, QLineEdit* edit)
{
    // Measures the text as it would be written to the file; if that exceeds MaxFileBytes, the
    // message receives the measured size and the limit, in that order.
    const qsizetype bytes = ExpressionList::fileBytes(text);
    if (bytes <= ExpressionList::MaxFileBytes)
        return true;
    m_host.dialogs().message(this, NoticeCaption, message.arg(bytes).arg(ExpressionList::MaxFileBytes),
                             DialogService::Icon::Warning);
    edit->setFocus();
    return false;
}

void TexpressionFrm::showNames(int selected)
{
    ListBox1->clear();
    ListBox1->addItems(m_list.NameList());
    // A selection of −1 or one past the end leaves the list with no current row.
    if (selected >= 0 && selected < ListBox1->count())
        ListBox1->setCurrentRow(selected);
    StatusBar1->setPanelText(1, QStringLiteral("数量：") + QString::number(m_list.count()));
}

void TexpressionFrm::insertText(const ExpressionInsert& insert)
{
    // The text is always appended at the end, whatever the caret position. With "ab", caret 1 and
    // insert "+", the result is "ab+", with the caret at 1, or at 3 when caretToEnd is set.
    const int caret = Ed_Expression->cursorPosition();
    Ed_Expression->setText(Ed_Expression->text() + insert.text);
    Ed_Expression->setCursorPosition(insert.caretToEnd ? int(Ed_Expression->text().size()) : caret);
}

void TexpressionFrm::ListBox1DblClick()
{
    const int row = ListBox1->currentRow();
    // Also guards against a list shown longer than m_list.
    if (row < 0 || row >= m_list.count())
        return;
    Ed_Name->setText(m_list.NameList()[row]);
    Ed_Expression->setText(m_list.ExpressionTexts()[row]);
}

// Callers treat true as a completed write: saveList then keeps the changed list and Btn_OKClick
// goes on. On false, saveList restores the earlier copy and Btn_OKClick stops.
bool TexpressionFrm::reportFailedWrite(const QString& problem)
{
    return reportSchemeWrite(m_host, this, StatusBar1, problem);
}

void TexpressionFrm::saveList(const ExpressionList& before, int row)
{
    // On failure the old list and the row selected before the change come back, so the window
    // matches the file again.
    if (reportFailedWrite(m_list.SaveExpressionFile()))
        return;
    m_list = before;
    showNames(row);
}

void TexpressionFrm::Btn_SaveClick()
{
    // The trimmed texts are the ones checked and stored.
    const QString expression = Ed_Expression->text().trimmed();
    if (expression.isEmpty()) {
        m_host.dialogs().message(this, NoticeCaption, QStringLiteral("表达式未输入，不需要保存！"),
                                 DialogService::Icon::Information);
        Ed_Expression->setFocus();
        return;
    }
    const QString name = Ed_Name->text().trimmed();
    if (name.isEmpty()) {
        m_host.dialogs().message(this, NoticeCaption, QStringLiteral("表达式未命名，不能保存！"),
                                 DialogService::Icon::Warning);
        Ed_Name->setFocus();
        return;
    }
    if (!acceptSavedText(m_host, this, expression, Ed_Expression) || !acceptSavedText(m_host, this, name, Ed_Name))
        return;
    // A read would give the main window another, cut text.
    if (!fitsFile(expression, ExpressionTooLongMessage, Ed_Expression) ||
        !fitsFile(name, ExpressionNameTooLongMessage, Ed_Name))
        return;
    // A negative result means the name is new; an existing name leads to the overwrite question
    // below.
    const int found = m_list.find(name);
    if (found >= 0 &&
        m_host.dialogs().message(this, AskCaption, QStringLiteral("已有同名的表达式存在，是否覆盖？"),
                                 DialogService::Icon::Question,
                                 DialogService::Yes | DialogService::No) != DialogService::Yes) {
        Ed_Name->setFocus();
        return;
    }
    // The row is read before showNames changes the selection, so a failed write can restore it.
    const ExpressionList before = m_list;
    const int row = ListBox1->currentRow();
    m_list.store(found, name, expression);
    // A new entry is selected as the last row, which is where store puts it when found is
    // negative.
    showNames(found >= 0 ? found : m_list.count() - 1);
    saveList(before, row);
}

void TexpressionFrm::SB_DeleteClick()
{
    if (m_host.dialogs().message(this, AskCaption, QStringLiteral("删除选定的表达式，无法恢复！是否继续？"),
                                 DialogService::Icon::Question,
                                 DialogService::Yes | DialogService::No) != DialogService::Yes)
        return;
    // Taken before removing, so a failed write puts the deleted entry back.
    const ExpressionList before = m_list;
    const int row = ListBox1->currentRow();
    m_list.remove(row);
    showNames(-1);
    saveList(before, row);
}

void TexpressionFrm::SP_ClearClick()
{
    if (m_host.dialogs().message(this, AskCaption, QStringLiteral("确定要清空所有表达式？无法恢复的哦！是否继续？"),
                                 DialogService::Icon::Question,
                                 DialogService::Yes | DialogService::No) != DialogService::Yes)
        return;
    const ExpressionList before = m_list;
    const int row = ListBox1->currentRow();
    m_list.clear();
    showNames(-1);
    saveList(before, row);
}

void TexpressionFrm::moveSelected(ExpressionList::Move how)
{
    QString note;
    const ExpressionList before = m_list;
    const int row = ListBox1->currentRow();
    // The note is shown even when the move is refused (to < 0); in that case nothing is written.
    const int to = m_list.move(row, how, note);
    StatusBar1->setPanelText(0, note);
    if (to < 0)
        return;
    showNames(to);
    saveList(before, row);
}

void TexpressionFrm::SP_TopClick()
{
    moveSelected(ExpressionList::Move::Top);
}

void TexpressionFrm::SP_UPClick()
{
    moveSelected(ExpressionList::Move::Up);
}

void TexpressionFrm::SP_downClick()
{
    moveSelected(ExpressionList::Move::Down);
}

void TexpressionFrm::SP_BottomClick()
{
    moveSelected(ExpressionList::Move::Bottom);
}

void TexpressionFrm::Btn_OKClick()
{
    const int row = ListBox1->currentRow();
    // Both an empty list and no selection are refused with the same message.
    if (m_list.count() == 0 || row < 0) {
        m_host.dialogs().message(this, NoticeCaption, QStringLiteral("没有已定义的表达式或者未选中任一表达式！"),
                                 DialogService::Icon::Warning);
        return;
    }
    const QString name = m_list.NameList()[row].trimmed();
    // The main window leaves such an entry out.
    if (m_list.isCut(row)) {
        m_host.dialogs().message(this, NoticeCaption,
                                 CutExpressionsMessage.arg(ExpressionList::MaxFileBytes) + QStringLiteral("【") +
                                     SchemeLoading::ShownExpressionName(name) + QStringLiteral("】"),
                                 DialogService::Icon::Warning);
        return;
    }
    if (m_host.dialogs().message(this, AskCaption, QStringLiteral("确定使用表达式【") + name + QStringLiteral("】进行分析吗？"),
                                 DialogService::Icon::Question,
                                 DialogService::Yes | DialogService::No) != DialogService::Yes)
        return;
    // useExpression takes a 1-based position.
    if (!reportFailedWrite(m_list.useExpression(row + 1)))
        return;
    hide();
    // Reloaded before mapping, so ExpressionListItem sees the list as just written.
    m_host.reloadSchemes(MainState::SchemeKind::Expressions);
    // The main window's lists count only the entries it uses.
    const int item = SchemeLoading::ExpressionListItem(m_host.state().schemes(), row);
    // A negative item means the main window has no entry for this row, so nothing is selected
    // there.
    if (item >= 0)
        m_host.useScheme(MainState::SchemeKind::Expressions, item + 1);
    close();
}

void TexpressionFrm::done(int result)
{
    // Runs however the dialog ends, so the main window's expression list always matches the file
    // after the dialog closes.
    m_host.reloadSchemes(MainState::SchemeKind::Expressions);
    QDialog::done(result);
}
