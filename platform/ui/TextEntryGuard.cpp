#include "platform/ui/TextEntryGuard.h"

#include "platform/DialogService.h"
#include "platform/FieldLimits.h"
#include "platform/ui/LongLineEdit.h"
#include "platform/ui/ShortcutKeys.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QValidator>

#include <limits>

namespace {

const QString GuardName = QStringLiteral("TextEntryGuard");

// A key whose text begins with one is a key the editor acts on itself (Enter, Tab, Backspace, Delete, a shortcut
// with Ctrl) and enters no text of it.
bool isControlCharacter(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7f;
}

// The paste item of an editor's standard menu: named in a memo's, known by its shortcut text in a line edit's
// (its caption is translated).
QAction* pasteActionOf(QMenu* menu)
{
    if (auto* named = menu->findChild<QAction*>(QStringLiteral("edit-paste")))
        return named;
    const QString shortcut = u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction* action : menu->actions()) {
        if (action->text().endsWith(shortcut))
            return action;
    }
    return nullptr;
}

// The line edit's undo takes a text inserted here as a step of its own, as it takes a paste: moving the cursor
// away and back closes the step before (a selection, which the text replaces, closes it already).
void closeUndoStep(QLineEdit* edit)
{
    if (edit->hasSelectedText() || edit->text().isEmpty())
        return;
    if (edit->cursorPosition() > 0) {
        edit->cursorBackward(false);
        edit->cursorForward(false);
    } else {
        edit->cursorForward(false);
        edit->cursorBackward(false);
    }
}

} // namespace

TextEntryGuard::TextEntryGuard(QWidget* editor, const QString& field, const TypedText::Rule& rule,
                               DialogService& dialogs, StatusSink status)
    : QObject(editor), m_editor(editor), m_field(field), m_rule(rule), m_dialogs(dialogs), m_status(std::move(status))
{
    setObjectName(GuardName);
}

TextEntryGuard* TextEntryGuard::guard(QLineEdit* edit, const QString& field, const TypedText::Rule& rule,
                                      DialogService& dialogs, StatusSink status)
{
    auto* g = new TextEntryGuard(edit, field, rule, dialogs, std::move(status));
    g->watchLineEdit(edit);
    return g;
}

TextEntryGuard* TextEntryGuard::guard(QComboBox* box, const QString& field, const TypedText::Rule& rule,
                                      DialogService& dialogs, StatusSink status)
{
    Q_ASSERT(box->lineEdit());
    auto* g = new TextEntryGuard(box, field, rule, dialogs, std::move(status));
    g->m_box = box;
    g->watchLineEdit(box->lineEdit());
    // The list hands its keys, its input method's text and its menu request to the line edit by a direct call,
    // which the line edit's watchers never see: they are taken where they come.
    box->installEventFilter(g);
    return g;
}

TextEntryGuard* TextEntryGuard::guard(QPlainTextEdit* memo, const QString& field, const TypedText::Rule& rule,
                                      DialogService& dialogs, StatusSink status)
{
    auto* g = new TextEntryGuard(memo, field, rule, dialogs, std::move(status));
    g->m_memo = memo;
    memo->installEventFilter(g);
    memo->viewport()->installEventFilter(g);
    return g;
}

TextEntryGuard* TextEntryGuard::guard(LongLineEdit* edit, const QString& field, const TypedText::Rule& rule,
                                      DialogService& dialogs, StatusSink status)
{
    auto* g = new TextEntryGuard(edit, field, rule, dialogs, std::move(status));
    g->m_long = edit;
    edit->installEventFilter(g);
    connect(edit, &LongLineEdit::textChanged, g, &TextEntryGuard::lineEditChanged);
    return g;
}

TextEntryGuard* TextEntryGuard::guard(QWidget* editor, const QString& field, const TypedText::Rule& rule,
                                      DialogService& dialogs, StatusSink status)
{
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        return guard(edit, field, rule, dialogs, std::move(status));
    if (auto* edit = qobject_cast<LongLineEdit*>(editor))
        return guard(edit, field, rule, dialogs, std::move(status));
    if (auto* box = qobject_cast<QComboBox*>(editor); box && box->lineEdit())
        return guard(box, field, rule, dialogs, std::move(status));
    if (auto* memo = qobject_cast<QPlainTextEdit*>(editor))
        return guard(memo, field, rule, dialogs, std::move(status));
    return nullptr;
}

TextEntryGuard* TextEntryGuard::of(const QWidget* editor)
{
    if (!editor)
        return nullptr;
    if (auto* guard = static_cast<TextEntryGuard*>(editor->findChild<QObject*>(GuardName, Qt::FindDirectChildrenOnly)))
        return guard;
    // An editable list's guard sits on the list.
    if (auto* box = qobject_cast<const QComboBox*>(editor->parentWidget()); box && box->lineEdit() == editor)
        return of(box);
    return nullptr;
}

void TextEntryGuard::watchLineEdit(QLineEdit* edit)
{
    m_line = edit;
    // The limit is the rule's, which cuts where a value ends; a longer text the program sets (an earlier
    // version's file) stays whole until the user changes it, unless the field holds no more whatever sets it:
    // then the edit's own length, which bounds every path (an undo, a completion), keeps it to as many characters
    // as the bytes, and a text set longer keeps only its beginning.
    if (m_rule.holdsNoMore && m_rule.maxBytes > 0)
        edit->setMaxLength(int(qMin<qsizetype>(m_rule.maxBytes, std::numeric_limits<int>::max())));
    else if (m_rule.maxBytes > 0)
        edit->setMaxLength(std::numeric_limits<int>::max());
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, &TextEntryGuard::lineEditChanged);
}

qsizetype TextEntryGuard::room() const
{
    if (m_rule.maxBytes <= 0)
        return -1;
    qsizetype kept = 0;
    if (m_line)
        kept = TypedText::gbkBytes(m_line->text()) - TypedText::gbkBytes(m_line->selectedText());
    else if (m_long)
        kept = TypedText::gbkBytes(m_long->text()) - TypedText::gbkBytes(m_long->selectedText());
    else if (m_memo)
        kept = TypedText::gbkBytes(m_memo->toPlainText()) - TypedText::gbkBytes(m_memo->textCursor().selectedText());
    return qMax<qsizetype>(0, m_rule.maxBytes - kept);
}

bool TextEntryGuard::needsHand(const QString& text, bool typed) const
{
    if (m_rule.maxBytes > 0) {
        // Far from the limit the bytes need no counting: no character takes more than two.
        const qsizetype held = m_line   ? m_line->text().size()
                               : m_long ? m_long->text().size()
                               : m_memo ? m_memo->document()->characterCount()
                                        : 0;
        if ((held + text.size()) * 2 > m_rule.maxBytes && TypedText::gbkBytes(text) > room())
            return true;
    }
    if (TypedText::needsTurning(text, m_rule))
        return true;
    // A box of one number says so also of a typed key that would take it out of its range.
    if (m_rule.number && !numberRefusal(text).isEmpty())
        return true;
    // A pasted text the editor's own check refuses is said to be refused; a typed key goes unsaid, as the
    // editor's own rule for keys has it.
    return !typed && refuses(text);
}

QString TextEntryGuard::heldWith(const QString& text, int at, int* cursor) const
{
    if (!m_line && !m_long)
        return QString();
    QString held = m_line ? m_line->text() : m_long->text();
    const bool selected = m_line ? m_line->hasSelectedText() : m_long->hasSelectedText();
    int start = at;
    int length = 0;
    if (at < 0 && selected) {
        start = m_line ? m_line->selectionStart() : m_long->selectionStart();
        length = m_line ? m_line->selectionLength() : m_long->selectionLength();
    } else if (at < 0) {
        start = m_line ? m_line->cursorPosition() : m_long->cursorPosition();
    }
    held.replace(start, length, text);
    if (cursor)
        *cursor = start + int(text.size());
    return held;
}

bool TextEntryGuard::refuses(const QString& text, int at) const
{
    if (m_rule.number && !numberRefusal(text, at).isEmpty())
        return true;
    const QValidator* validator = m_line ? m_line->validator() : nullptr;
    if (!validator)
        return false;
    int cursor = 0;
    QString held = heldWith(text, at, &cursor);
    return validator->validate(held, cursor) == QValidator::Invalid;
}

QString TextEntryGuard::numberRefusal(const QString& text, int at) const
{
    if (!m_rule.number || (!m_line && !m_long))
        return QString();
    // A text the program set that is no number of the range (an earlier version's file, which its load named)
    // stays editable: only an entry that takes a number out of the range is refused.
    if (!TypedText::numberBeginning(m_line ? m_line->text() : m_long->text(), *m_rule.number))
        return QString();
    const QString held = heldWith(text, at);
    if (TypedText::numberBeginning(held, *m_rule.number))
        return QString();
    return TypedText::numberNotTakenMessage(m_field, *m_rule.number, held);
}

bool TextEntryGuard::isOwn(const QObject* source) const
{
    return source && (source == m_line || source == m_memo || (m_memo && source == m_memo->viewport()));
}

void TextEntryGuard::enterText(const QString& text)
{
    enter(text, false);
}

void TextEntryGuard::enter(const QString& text, bool typed)
{
    // A box of one number names its range for a number past it, though the number's characters pass its limit too.
    if (m_rule.number) {
        const QString whole = TypedText::enter(text, m_rule).text;
        if (const QString numberRefused = whole.isEmpty() ? QString() : numberRefusal(whole);
            !numberRefused.isEmpty()) {
            if (typed)
                reportKeyNotTaken(numberRefused);
            else
                reportNotTaken(text, numberRefused);
            return;
        }
    }
    const TypedText::Entered entered = TypedText::enter(text, m_rule, room());
    if (!entered.text.isEmpty() && refuses(entered.text)) {
        const QString numberRefused = numberRefusal(entered.text);
        if (typed && !numberRefused.isEmpty())
            reportKeyNotTaken(numberRefused);
        else
            reportNotTaken(text, numberRefused);
        return;
    }
    if (!entered.text.isEmpty())
        insert(entered.text);
    report(entered);
}

void TextEntryGuard::insert(const QString& text)
{
    if (m_line) {
        closeUndoStep(m_line);
        m_line->insert(text);
        closeUndoStep(m_line);
    } else if (m_long) {
        m_long->pasteText(text);
    } else if (m_memo) {
        m_memo->insertPlainText(text);
    }
}

void TextEntryGuard::report(const TypedText::Entered& entered)
{
    QWidget* window = m_editor ? m_editor->window() : nullptr;
    if (const QString leftOut = TypedText::leftOutMessage(m_field, entered); !leftOut.isEmpty())
        m_dialogs.message(window, TypedText::Caption, leftOut, DialogService::Icon::Warning);
    if (entered.cut) {
        const QString note = TypedText::cutMessage(m_field, m_rule, entered);
        if (m_status)
            m_status(note);
        else
            m_dialogs.message(window, TypedText::Caption, note, DialogService::Icon::Information);
    }
}

void TextEntryGuard::reportNotTaken(const QString& incoming, const QString& numberRefused)
{
    m_dialogs.message(m_editor ? m_editor->window() : nullptr, TypedText::Caption,
                      numberRefused.isEmpty() ? TypedText::notTakenMessage(m_field, incoming, m_rule) : numberRefused,
                      DialogService::Icon::Warning);
}

void TextEntryGuard::reportKeyNotTaken(const QString& numberRefused)
{
    // A key held down or a long number typed on refuses key after key: the status line says so at each, a box
    // would come up once for every key.
    if (m_status) {
        m_status(numberRefused);
        return;
    }
    if (m_keyRefusalShown)
        return;
    m_keyRefusalShown = true;
    m_dialogs.message(m_editor ? m_editor->window() : nullptr, TypedText::Caption, numberRefused,
                      DialogService::Icon::Warning);
}

bool TextEntryGuard::eventFilter(QObject* watched, QEvent* event)
{
    // Only the events that bring text are looked at: an editor being destroyed still sends others (a hide), when
    // it is no longer an editor to look at.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
        break;
    case QEvent::Drop:
    case QEvent::MouseButtonRelease:
        // A list's own mouse opens its items; what is dropped or pasted by the middle button lands on its line edit.
        if (watched == m_box)
            return false;
        break;
    default:
        return false;
    }
    if (m_resending)
        return false;
    const bool readOnly = (m_line && m_line->isReadOnly()) || (m_long && m_long->isReadOnly()) ||
                          (m_memo && m_memo->isReadOnly());
    if (readOnly)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return keyPressed(event);
    case QEvent::InputMethod:
        return inputMethod(watched, event);
    case QEvent::Drop:
        return dropped(watched, event);
    case QEvent::ContextMenu:
        return contextMenu(watched, event);
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection())
            return false;
        if (!needsHand(QGuiApplication::clipboard()->text(QClipboard::Selection), false))
            return false;
        if (m_line) {
            m_line->deselect();
        } else if (m_long) {
            m_long->deselect();
        } else if (m_memo) {
            m_memo->setTextCursor(m_memo->cursorForPosition(mouse->position().toPoint()));
        }
        return paste(QClipboard::Selection);
    }
    default:
        return false;
    }
}

bool TextEntryGuard::paste(QClipboard::Mode mode)
{
    const QString text = QGuiApplication::clipboard()->text(mode);
    if (!needsHand(text, false))
        return false;
    enterText(text);
    return true;
}

bool TextEntryGuard::keyPressed(QEvent* event)
{
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Paste))
        return paste(QClipboard::Clipboard);
    const QString text = key->text();
    if (text.isEmpty() || isControlCharacter(text.front()))
        return false;
    // A shortcut (select all) enters nothing, whatever text its key carries.
    if (m_rule.number && isShortcutKey(*key))
        return false;
    if (!needsHand(text, true))
        return false;
    enter(text, true);
    return true;
}

bool TextEntryGuard::inputMethod(QObject* watched, QEvent* event)
{
    auto* composed = static_cast<QInputMethodEvent*>(event);
    const QString commit = composed->commitString();
    if (commit.isEmpty() || !needsHand(commit, false))
        return false;
    const TypedText::Entered entered = TypedText::enter(commit, m_rule, room());
    const bool notTaken = !entered.text.isEmpty() && refuses(entered.text);
    const QString numberRefused = notTaken ? numberRefusal(entered.text) : QString();
    // The composition ends all the same, with nothing or what the rule takes.
    QInputMethodEvent turned(composed->preeditString(), composed->attributes());
    turned.setCommitString(notTaken ? QString() : entered.text, composed->replacementStart(),
                           composed->replacementLength());
    m_resending = true;
    QCoreApplication::sendEvent(watched, &turned);
    m_resending = false;
    if (notTaken)
        reportNotTaken(commit, numberRefused);
    else
        report(entered);
    return true;
}

bool TextEntryGuard::dropped(QObject* watched, QEvent* event)
{
    auto* drop = static_cast<QDropEvent*>(event);
    const QMimeData* mime = drop->mimeData();
    if (!mime || !mime->hasText() || isOwn(drop->source()) || !needsHand(mime->text(), false))
        return false;
    const TypedText::Entered entered = TypedText::enter(mime->text(), m_rule, room());
    // A long editor's drop is judged where its cursor stands: its boxes of one number are short.
    const int at = m_line ? m_line->cursorPositionAt(drop->position().toPoint()) : -1;
    const bool notTaken = (m_line || m_long) && !entered.text.isEmpty() && refuses(entered.text, at);
    const QString numberRefused = notTaken ? numberRefusal(entered.text, at) : QString();
    if (entered.text.isEmpty() || notTaken) {
        drop->setDropAction(Qt::IgnoreAction);
        drop->accept();
    } else {
        QMimeData turnedText;
        turnedText.setText(entered.text);
        QDropEvent turned(drop->position(), drop->possibleActions(), &turnedText, drop->buttons(), drop->modifiers());
        turned.setDropAction(drop->dropAction());
        m_resending = true;
        QCoreApplication::sendEvent(watched, &turned);
        m_resending = false;
        drop->setDropAction(turned.dropAction());
        drop->setAccepted(turned.isAccepted());
    }
    if (notTaken)
        reportNotTaken(mime->text(), numberRefused);
    else
        report(entered);
    return true;
}

bool TextEntryGuard::contextMenu(QObject* watched, QEvent* event)
{
    // A list's line edit shows no menu of its own and leaves the request to the list, which shows the line edit's.
    QWidget* owner = watched == m_box ? static_cast<QWidget*>(m_box)
                     : m_line         ? static_cast<QWidget*>(m_line)
                     : m_long         ? static_cast<QWidget*>(m_long)
                                      : m_memo;
    if (!owner || owner->contextMenuPolicy() != Qt::DefaultContextMenu)
        return false;
    auto* request = static_cast<QContextMenuEvent*>(event);
    QMenu* menu = m_line   ? m_line->createStandardContextMenu()
                  : m_long ? m_long->createStandardContextMenu()
                           : m_memo->createStandardContextMenu(request->pos());
    if (!menu)
        return false;
    // The menu's own paste would take the clipboard as it is: it enters by the rule instead.
    if (QAction* pasteAction = pasteActionOf(menu)) {
        disconnect(pasteAction, &QAction::triggered, nullptr, nullptr);
        connect(pasteAction, &QAction::triggered, this, [this] {
            if (!paste(QClipboard::Clipboard)) {
                if (m_line)
                    m_line->paste();
                else if (m_long)
                    m_long->paste();
                else if (m_memo)
                    m_memo->paste();
            }
        });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(request->globalPos());
    return true;
}

void TextEntryGuard::lineEditChanged(const QString& text)
{
    // The next refused key begins another typing.
    m_keyRefusalShown = false;
    if (m_turning || (!m_line && !m_long))
        return;
    // What the user enters was taken by the rule as it entered; a text the program sets keeps its characters and
    // has only its line breaks turned.
    QString turned = TypedText::withLineBreaksTurned(text, m_rule);
    if (m_rule.holdsNoMore && m_rule.maxBytes > 0)
        turned = m_rule.isList() ? FieldLimits::beginningOfList(turned, m_rule.maxBytes)
                                 : FieldLimits::beginning(turned, m_rule.maxBytes);
    if (turned == text)
        return;
    const int cursor = m_line ? m_line->cursorPosition() : m_long->cursorPosition();
    m_turning = true;
    if (m_line) {
        m_line->setText(turned);
        m_line->setCursorPosition(qMin<int>(cursor, int(turned.size())));
    } else {
        m_long->setText(turned);
        m_long->setCursorPosition(qMin<int>(cursor, int(turned.size())));
    }
    m_turning = false;
}
