/*
 * A single-line text editor widget that lays out and measures only the stretch of text it shows,
 * so that very long lines stay responsive. The text, cursor, anchor, selection and undo steps live
 * in m_line. Each edit takes a State snapshot, changes m_line, then passes the snapshot to
 * changed(), which compares it with m_line to emit signals, scrolls through keepCursorShown() and
 * repaints. m_first is the first shown character: painting, hit-testing and cursor rectangles all
 * lay out a Piece of about one character per pixel of width from there. An input method's
 * uncommitted text is kept apart in m_preedit and spliced into those layouts at the cursor.
 */
#include "platform/ui/LongLineEdit.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextCharFormat>

namespace {

// A line edit's room between its frame's contents and its text.
constexpr int HorizontalMargin = 2;
// Added above and below the font's height in both size hints.
constexpr int VerticalMargin = 1;
// How much text on either side of the cursor an input method is told of.
constexpr int SurroundingReach = 512;

// The characters as a line edit shows them: control characters and line separators as blanks, so that no font
// draws a box for them.
QString shownCharacters(QStringView text)
{
    // Each character is replaced one for one, so an index into the shown string is the same index
    // into m_line's text; laidOut and xOf rely on that.
    QString shown = text.toString();
    for (QChar& c : shown) {
        const char16_t u = c.unicode();
        // Tab is kept as it is; every other code below 0x20, and both separators, become a space.
        if ((u < 0x20 && u != u'\t') || u == QChar::LineSeparator || u == QChar::ParagraphSeparator)
            c = u' ';
    }
    // For example, "a\nb" comes back as "a b", still three characters long.
    return shown;
}

// The text of a key that enters as typed: printable, not a shortcut with Ctrl.
bool isTypedText(const QKeyEvent* event)
{
    // With key compression on, the text can hold several characters; only the first decides.
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.front();
    // Format characters pass before the Ctrl test, so they are entered even when typed with Ctrl.
    if (c.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // The test is for equality, so Ctrl with Alt matches neither value and goes on to the
    // character tests.
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    // A lone surrogate is not printable; a high surrogate counts only when its low half follows in
    // the same text.
    return c.isPrint() || c.category() == QChar::Other_PrivateUse ||
           (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

// The keys a line edit keeps from the window's shortcuts.
bool keepsFromShortcuts(const QKeyEvent* key, bool readOnly)
{
    using K = QKeySequence;
    // Moving and selecting keys are kept even when read-only, since they change nothing.
    for (K::StandardKey moving :
         {K::Copy, K::MoveToNextWord, K::MoveToPreviousWord, K::MoveToStartOfLine, K::MoveToEndOfLine,
          K::MoveToStartOfDocument, K::MoveToEndOfDocument, K::SelectNextWord, K::SelectPreviousWord,
          K::SelectStartOfLine, K::SelectEndOfLine, K::SelectStartOfBlock, K::SelectEndOfBlock,
          K::SelectStartOfDocument, K::SelectAll, K::SelectEndOfDocument}) {
        if (key->matches(moving))
            return true;
    }
    // Editing keys go to the window's shortcuts when the text is read-only.
    for (K::StandardKey editing : {K::Paste, K::Cut, K::Redo, K::Undo, K::DeleteCompleteLine}) {
        if (key->matches(editing))
            return !readOnly;
    }
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    // Any other combination with Ctrl, Alt or Meta is left to the shortcuts.
    if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier && modifiers != Qt::KeypadModifier)
        return false;
    // Qt key codes below Key_Escape are character keys, so plain or shifted characters stay here
    // while the text can be edited.
    if (key->key() < Qt::Key_Escape)
        return !readOnly;
    switch (key->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        return !readOnly;
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
        return true;
    default:
        return false;
    }
}

// Whether the keys are the platform's of Windows, where an arrow moves from the cursor of a selection, not to its
// end: only that key table redoes with Ctrl+Y.
bool windowsKeys()
{
    // Computed once, at the first call, from the platform's key bindings.
    static const bool windows =
        QKeySequence::keyBindings(QKeySequence::Redo).contains(QKeySequence(Qt::CTRL | Qt::Key_Y));
    return windows;
}

// A menu item's text with its shortcut, as a line edit's menu shows it.
QString menuText(const char* text, QKeySequence::StandardKey key = QKeySequence::UnknownKey)
{
    // Looked up in QLineEdit's translation context, so a translation loaded for that context names
    // these items.
    QString shown = QCoreApplication::translate("QLineEdit", text);
    if (key != QKeySequence::UnknownKey && QGuiApplication::styleHints()->showShortcutsInContextMenus())
        shown += u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
    return shown;
}

} // namespace

// The focus, input method, size and cursor settings make the widget act as a line edit inside
// layouts and styles.
LongLineEdit::LongLineEdit(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
    setBackgroundRole(QPalette::Base);
    // With key compression, several typed keys can come as one event; keyPressEvent inserts its
    // whole text at once.
    setAttribute(Qt::WA_KeyCompression);
    setAcceptDrops(true);
    setAttribute(Qt::WA_MacShowFocusRect);
    setCursor(Qt::IBeamCursor);
}

LongLineEdit::~LongLineEdit() = default;

// Every change goes through here: the caller takes state() before changing m_line and passes
// edited as true when the user changed the text, which adds textEdited.
void LongLineEdit::changed(const State& before, bool edited)
{
    if (m_line.revision() != before.revision) {
        // A handle of the text, which a receiver that sets another text leaves whole for the next.
        const QString text = m_line.text();
        if (edited)
            emit textEdited(text);
        emit textChanged(text);
    }
    // The selection is compared as a span, whatever its direction. For example, cursor 5 with
    // anchor 2 is the span 2..5; after selectAll on "abcdef" it is 0..6, so selectionChanged is
    // emitted. A cursor that moves with no selection before or after emits nothing here.
    const bool hadSelection = before.cursor != before.anchor;
    if ((hadSelection || m_line.hasSelection()) && (qMin(before.cursor, before.anchor) != m_line.selectionStart() ||
                                                    qMax(before.cursor, before.anchor) != m_line.selectionEnd()))
        emit selectionChanged();
    if (m_line.cursor() != before.cursor)
        emit cursorPositionChanged(before.cursor, m_line.cursor());
    // Scrolled at once, as the cursor went: a paint may come only after several moves.
    keepCursorShown();
    update();
    updateMicroFocus();
}

void LongLineEdit::setText(const QString& text)
{
    // The preedit is dropped below, so the input method is reset to drop its copy too.
    if (hasFocus())
        QGuiApplication::inputMethod()->reset();
    m_preedit.clear();
    State before = state();
    // Setting the same text still goes to m_line, but the revision is copied into before so that
    // textChanged is not emitted.
    const bool same = text == m_line.text();
    m_line.setText(text);
    if (same)
        before.revision = m_line.revision();
    changed(before, false);
}

// Clearing deletes the whole selection between two closeStep calls rather than calling setText,
// and emits textChanged but not textEdited.
void LongLineEdit::clear()
{
    if (hasFocus())
        QGuiApplication::inputMethod()->reset();
    const State before = state();
    m_line.closeStep();
    m_line.selectAll();
    m_line.del();
    m_line.closeStep();
    changed(before, false);
}

void LongLineEdit::insert(const QString& text)
{
    const State before = state();
    // Typed is used for keys and input method commits; Whole, in pasteText, for the clipboard and
    // drops.
    m_line.insert(text, EditableLine::Entry::Typed);
    changed(before, true);
}

void LongLineEdit::pasteText(const QString& text)
{
    const State before = state();
    m_line.insert(text, EditableLine::Entry::Whole);
    changed(before, true);
}

void LongLineEdit::moveCursor(int position, bool mark)
{
    const State before = state();
    m_line.moveCursor(position, mark);
    changed(before, false);
}

void LongLineEdit::setCursorPosition(int position)
{
    // A position past the end is ignored and a negative one becomes 0: with ten characters, 12
    // does nothing and -3 moves to 0.
    if (position <= m_line.text().size())
        moveCursor(qMax(0, position), false);
}

void LongLineEdit::setSelection(int start, int length)
{
    // Only the start is checked; the length goes to m_line as given.
    if (start < 0 || start > m_line.text().size())
        return;
    const State before = state();
    m_line.setSelection(start, length);
    changed(before, false);
}

void LongLineEdit::selectAll()
{
    const State before = state();
    m_line.selectAll();
    changed(before, false);
}

void LongLineEdit::deselect()
{
    const State before = state();
    m_line.deselect();
    changed(before, false);
}

void LongLineEdit::home(bool mark)
{
    moveCursor(0, mark);
}

void LongLineEdit::end(bool mark)
{
    moveCursor(int(m_line.text().size()), mark);
}

void LongLineEdit::cursorForward(bool mark, int steps)
{
    // Each step goes through nextCharacter or previousCharacter from the position before it;
    // negative steps go backwards, which is how cursorBackward works.
    int position = m_line.cursor();
    for (; steps > 0; --steps)
        position = m_line.nextCharacter(position);
    for (; steps < 0; ++steps)
        position = m_line.previousCharacter(position);
    moveCursor(position, mark);
}

void LongLineEdit::cursorBackward(bool mark, int steps)
{
    cursorForward(mark, -steps);
}

void LongLineEdit::cursorWordForward(bool mark)
{
    moveCursor(m_line.nextWord(m_line.cursor()), mark);
}

void LongLineEdit::cursorWordBackward(bool mark)
{
    moveCursor(m_line.previousWord(m_line.cursor()), mark);
}

void LongLineEdit::backspace()
{
    const State before = state();
    m_line.backspace();
    changed(before, true);
}

void LongLineEdit::del()
{
    const State before = state();
    m_line.del();
    changed(before, true);
}

void LongLineEdit::undo()
{
    if (hasFocus())
        QGuiApplication::inputMethod()->reset();
    const State before = state();
    m_line.undo();
    changed(before, true);
}

void LongLineEdit::redo()
{
    if (hasFocus())
        QGuiApplication::inputMethod()->reset();
    const State before = state();
    m_line.redo();
    changed(before, true);
}

void LongLineEdit::cut()
{
    // Without a selection nothing is copied and nothing deleted.
    if (!m_line.hasSelection())
        return;
    copy();
    del();
}

void LongLineEdit::copy() const
{
    if (m_line.hasSelection())
        QGuiApplication::clipboard()->setText(m_line.selectedText());
}

void LongLineEdit::paste()
{
    paste(QClipboard::Clipboard);
}

void LongLineEdit::paste(QClipboard::Mode mode)
{
    const QString clip = QGuiApplication::clipboard()->text(mode);
    // An empty clipboard still replaces a selection, which deletes it; with no selection, there is
    // nothing to do.
    if (!clip.isEmpty() || m_line.hasSelection())
        pasteText(clip);
}

void LongLineEdit::copySelectionForMiddleButton() const
{
    // Only where the platform has a selection clipboard, for pasting with the middle button.
    if (m_line.hasSelection() && QGuiApplication::clipboard()->supportsSelection())
        QGuiApplication::clipboard()->setText(m_line.selectedText(), QClipboard::Selection);
}

void LongLineEdit::setReadOnly(bool readOnly)
{
    if (m_readOnly == readOnly)
        return;
    m_readOnly = readOnly;
    // Read-only text takes no input method, shows the arrow cursor and has no Mac focus rectangle.
    setAttribute(Qt::WA_MacShowFocusRect, !readOnly);
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    setCursor(readOnly ? Qt::ArrowCursor : Qt::IBeamCursor);
    // startBlinking sets m_blinkOn from m_readOnly, so a text made read-only stops showing its
    // cursor.
    if (hasFocus())
        startBlinking();
    update();
}

QMenu* LongLineEdit::createStandardContextMenu()
{
    auto* menu = new QMenu(this);
    // The actions' object names double as theme icon names, looked up in the lambda below.
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    const auto add = [menu](const char* text, QKeySequence::StandardKey key, const char* name, bool enabled) {
        QAction* action = menu->addAction(menuText(text, key));
        action->setObjectName(QLatin1String(name));
        if (const QIcon icon = QIcon::fromTheme(action->objectName()); !icon.isNull())
            action->setIcon(icon);
        action->setEnabled(enabled);
        return action;
    };
    const bool selected = m_line.hasSelection();
    if (!m_readOnly) {
        connect(add("&Undo", QKeySequence::Undo, "edit-undo", isUndoAvailable()), &QAction::triggered, this,
                &LongLineEdit::undo);
        connect(add("&Redo", QKeySequence::Redo, "edit-redo", isRedoAvailable()), &QAction::triggered, this,
                &LongLineEdit::redo);
        menu->addSeparator();
        connect(add("Cu&t", QKeySequence::Cut, "edit-cut", selected), &QAction::triggered, this, &LongLineEdit::cut);
    }
    connect(add("&Copy", QKeySequence::Copy, "edit-copy", selected), &QAction::triggered, this, &LongLineEdit::copy);
    if (!m_readOnly) {
        connect(add("&Paste", QKeySequence::Paste, "edit-paste", !QGuiApplication::clipboard()->text().isEmpty()),
                &QAction::triggered, this, qOverload<>(&LongLineEdit::paste));
        // Delete removes the selection between two closeStep calls, as clear() does, but emits
        // textEdited.
        connect(add("Delete", QKeySequence::UnknownKey, "edit-delete", selected), &QAction::triggered, this, [this] {
            const State before = state();
            m_line.closeStep();
            m_line.del();
            m_line.closeStep();
            changed(before, true);
        });
    }
    menu->addSeparator();
    // Select All is disabled when the text is empty or already wholly selected.
    const bool all = m_line.selectionStart() == 0 && m_line.selectionEnd() == m_line.text().size();
    connect(add("Select All", QKeySequence::SelectAll, "edit-select-all", !m_line.text().isEmpty() && !all),
            &QAction::triggered, this, &LongLineEdit::selectAll);
    return menu;
}

void LongLineEdit::initStyleOption(QStyleOptionFrame* option) const
{
    option->initFrom(this);
    // The frame is drawn within contentsRect, so contents margins set on the widget are left
    // outside it.
    option->rect = contentsRect();
    option->lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, option, this);
    option->midLineWidth = 0;
    option->state |= QStyle::State_Sunken;
    if (m_readOnly)
        option->state |= QStyle::State_ReadOnly;
    option->features = QStyleOptionFrame::None;
}

QRect LongLineEdit::contentsArea() const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    return style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
}

QRect LongLineEdit::lineArea() const
{
    const QRect area = contentsArea();
    const int height = fontMetrics().height();
    // One font-height row, centred in the contents; the +1 puts an odd leftover pixel above. For
    // example, a height of 21 with a 16-pixel font starts the row 3 pixels down.
    const int top = area.y() + (area.height() - height + 1) / 2;
    return QRect(area.x() + HorizontalMargin, top, area.width() - 2 * HorizontalMargin, height);
}

QSize LongLineEdit::sizeHint() const
{
    ensurePolished();
    const QFontMetrics fm(font());
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    const int h = qMax(fm.height(), qMax(14, iconSize - 2)) + 2 * VerticalMargin;
    // Room for seventeen 'x': with a 7-pixel 'x' the width is 7 * 17 + 4 = 123 before the style
    // adds its frame.
    const int w = fm.horizontalAdvance(u'x') * 17 + 2 * HorizontalMargin;
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(w, h), this);
}

QSize LongLineEdit::minimumSizeHint() const
{
    ensurePolished();
    const QFontMetrics fm = fontMetrics();
    // The font's leading is used for the vertical room when it is larger than the margins.
    const int h = fm.height() + qMax(2 * VerticalMargin, fm.leading());
    const int w = fm.maxWidth() + 2 * HorizontalMargin;
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(w, h), this);
}

LongLineEdit::Piece LongLineEdit::laidOut(int first, int end, bool withPreedit) const
{
    Piece piece;
    piece.first = first;
    piece.end = end;
    // Only the characters in [first, end) are laid out; the widget is passed as the paint device
    // so that metrics match its screen.
    piece.layout = std::make_unique<QTextLayout>(shownCharacters(QStringView(m_line.text()).sliced(first, end - first)),
                                                 font(), const_cast<LongLineEdit*>(this));
    QTextOption option;
    // Trailing spaces count in the width, so the cursor after spaces moves right as they are
    // typed.
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    option.setTextDirection(Qt::LeftToRight);
    piece.layout->setTextOption(option);
    const int cursor = m_line.cursor();
    // The preedit is spliced in only when the cursor lies within the piece; otherwise preeditAt
    // keeps Piece's default, and a negative value means no preedit to xOf and paintEvent.
    if (withPreedit && !m_preedit.isEmpty() && cursor >= first && cursor <= end) {
        piece.preeditAt = cursor - first;
        piece.layout->setPreeditArea(piece.preeditAt, m_preedit);
        QList<QTextLayout::FormatRange> formats = m_preeditFormats;
        // The input method's formats are relative to its own text, so they are shifted to where it
        // stands in the piece.
        for (QTextLayout::FormatRange& range : formats)
            range.start += piece.preeditAt;
        piece.layout->setFormats(formats);
    }
    piece.layout->beginLayout();
    // A single line with no width set, so nothing is wrapped.
    piece.line = piece.layout->createLine();
    piece.layout->endLayout();
    return piece;
}

namespace {

// The x of a position of the text in a piece laid out from first, where an input method's text of preeditLength
// stands at preeditAt (the cursor, inside it at preeditCursor).
qreal xOf(const QTextLine& line, int first, int preeditAt, int preeditLength, int preeditCursor, int position)
{
    // Positions after the preedit point are pushed past its text; at that point, the cursor inside
    // it counts. For example, with first 100, a two-character preedit at 3 and position 105, the
    // layout position is 5 + 2 = 7.
    int at = position - first;
    if (preeditAt >= 0 && at > preeditAt)
        at += preeditLength;
    else if (preeditAt >= 0 && at == preeditAt)
        at += preeditCursor;
    return line.cursorToX(at);
}

} // namespace

// Returns the smallest start from which the text up to end fits in width pixels.
int LongLineEdit::firstFitting(int end, int width) const
{
    // No character is narrower than a pixel: the first that fits stands at most width + 1 before the end.
    int start = qMax(0, end - width - 1);
    const QString& text = m_line.text();
    // Starting on the low half of a pair would lay out a broken character, so the start steps back
    // onto its high half.
    if (start > 0 && text.at(start).isLowSurrogate() && text.at(start - 1).isHighSurrogate())
        --start;
    const Piece piece = laidOut(start, end, true);
    const int preeditLength = int(m_preedit.size());
    const auto x = [&](int position) {
        return xOf(piece.line, start, piece.preeditAt, preeditLength, m_preeditCursor, position);
    };
    const qreal endX = x(end);
    // x rises with the position: the first position whose distance to the end fits.
    int low = start;
    int high = end;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        // The distance must fit within width - 1, leaving a pixel for the cursor at end.
        if (endX - x(middle) <= width - 1)
            high = middle;
        else
            low = middle + 1;
    }
    // The result never falls between the halves of a surrogate pair.
    if (low > 0 && low < text.size() && text.at(low).isLowSurrogate() && text.at(low - 1).isHighSurrogate())
        ++low;
    return low;
}

// Const, but it moves m_first; positionAt, cursorArea, shownText and paintEvent each call it first
// so that they lay out from the same place.
void LongLineEdit::keepCursorShown() const
{
    const int size = int(m_line.text().size());
    const int width = lineArea().width();
    const int cursor = m_line.cursor();
    m_first = qBound(0, m_first, size);
    // A cursor before m_first scrolls the view left so that it becomes the first shown character.
    if (width <= 0 || cursor < m_first) {
        m_first = qMin(m_first, cursor);
        return;
    }
    // More than width characters cannot fit, as no character is narrower than a pixel, so only
    // then is the layout measured.
    if (cursor - m_first <= width) {
        const Piece piece = laidOut(m_first, cursor, true);
        const qreal x = xOf(piece.line, m_first, piece.preeditAt, int(m_preedit.size()), m_preeditCursor, cursor);
        if (x < width) {
            // A text longer than the line leaves no room after its end.
            if (m_first > 0 && size - m_first <= width) {
                const Piece rest = laidOut(m_first, size, true);
                if (rest.line.naturalTextWidth() + 1 < width)
                    m_first = firstFitting(size, width);
            }
            return;
        }
    }
    // The cursor is past the right edge: the view scrolls so that it stands at the edge.
    m_first = firstFitting(cursor, width);
}

int LongLineEdit::positionAt(qreal x) const
{
    keepCursorShown();
    const QRect line = lineArea();
    // width + 1 characters from m_first always cover the line, as each is at least a pixel wide.
    const int end = qMin(int(m_line.text().size()), m_first + qMax(0, line.width()) + 1);
    // Without the preedit, so that a click maps to a position in m_line's text.
    const Piece piece = laidOut(m_first, end, false);
    return m_first + piece.line.xToCursor(x - line.left());
}

QRect LongLineEdit::cursorArea(int position) const
{
    keepCursorShown();
    const QRect line = lineArea();
    qreal x = 0;
    // Past width characters the cursor cannot be inside the line, so it is put at the right edge
    // without a layout; before m_first it is put at the left.
    if (position > m_first && position - m_first <= line.width()) {
        const Piece piece = laidOut(m_first, position, true);
        x = xOf(piece.line, m_first, piece.preeditAt, int(m_preedit.size()), m_preeditCursor, position);
    } else if (position > m_first) {
        x = line.width();
    }
    const int cursorWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    // Five pixels either side of the cursor's x, so that an update covers the cursor as it is
    // drawn.
    return QRect(line.left() + qRound(x) - 5, line.top(), cursorWidth + 9, line.height() + 1);
}

QString LongLineEdit::shownText() const
{
    keepCursorShown();
    const QRect line = lineArea();
    const int end = qMin(int(m_line.text().size()), m_first + qMax(0, line.width()) + 1);
    const Piece piece = laidOut(m_first, end, false);
    // CursorOnCharacter gives the character under the right edge, which is included even when cut
    // in half.
    const int last = piece.line.xToCursor(line.width(), QTextLine::CursorOnCharacter);
    return m_line.text().mid(m_first, qMin(end, m_first + last + 1) - m_first);
}

bool LongLineEdit::cursorShown() const
{
    if (!m_blinkOn || m_readOnly || !hasFocus() || (m_preeditHidesCursor && !m_preedit.isEmpty()))
        return false;
    if (!m_line.hasSelection())
        return true;
    QStyleOptionFrame option;
    initStyleOption(&option);
    // With a selection the cursor shows only if the style asks for it.
    return style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected, &option, this);
}

void LongLineEdit::startBlinking()
{
    m_blinkTimer.stop();
    m_blinkOn = hasFocus() && isEnabled() && !m_readOnly;
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    // A flash time below 2, such as 0, leaves the cursor on without blinking; 1000 toggles it
    // every 500 ms.
    if (m_blinkOn && flashTime >= 2)
        m_blinkTimer.start(flashTime / 2, this);
    update();
}

void LongLineEdit::stopBlinking()
{
    m_blinkTimer.stop();
    m_blinkOn = false;
    update();
}

void LongLineEdit::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_blinkTimer.timerId()) {
        m_blinkOn = !m_blinkOn;
        // Only the cursor's rectangle is repainted at each blink.
        update(cursorArea(m_line.cursor()));
    } else if (event->timerId() == m_tripleClickTimer.timerId()) {
        // The triple-click window is over; mousePressEvent checks only whether this timer is
        // active.
        m_tripleClickTimer.stop();
    } else {
        QWidget::timerEvent(event);
    }
}

void LongLineEdit::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect area = contentsArea();
    painter.setClipRect(area);
    const QRect line = lineArea();
    keepCursorShown();
    const int end = qMin(int(m_line.text().size()), m_first + qMax(0, line.width()) + 1);
    const Piece piece = laidOut(m_first, end, true);
    // The base line stays where the font puts it, whatever the characters shown.
    const QPoint topLeft = line.topLeft() - QPoint(0, qRound(piece.line.ascent()) - fontMetrics().ascent());
    QList<QTextLayout::FormatRange> selections;
    // The selection is cut to the piece; range.start counts from the piece's first character.
    const int selectionStart = qMax(m_line.selectionStart(), piece.first);
    const int selectionEnd = qMin(m_line.selectionEnd(), piece.end);
    if (m_line.hasSelection() && selectionStart < selectionEnd) {
        const QPalette colours = palette();
        QTextLayout::FormatRange range;
        range.start = selectionStart - piece.first;
        range.length = selectionEnd - selectionStart;
        range.format.setBackground(colours.brush(QPalette::Highlight));
        range.format.setForeground(colours.brush(QPalette::HighlightedText));
        selections.append(range);
    }
    painter.setPen(palette().text().color());
    piece.layout->draw(&painter, topLeft, selections, area);
    const int cursor = m_line.cursor();
    if (cursorShown() && cursor >= piece.first && cursor <= piece.end) {
        // Inside a preedit the cursor is drawn at the input method's cursor, not at the preedit's
        // start.
        const int at = cursor - piece.first + (piece.preeditAt >= 0 ? m_preeditCursor : 0);
        piece.layout->drawCursor(&painter, topLeft, at, style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, this));
    }
}

bool LongLineEdit::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override delivers the key to keyPressEvent instead of firing a shortcut.
        if (keepsFromShortcuts(key, m_readOnly))
            key->accept();
    }
    return QWidget::event(event);
}

void LongLineEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return) {
        emit returnPressed();
        emit editingFinished();
        // Ignored after the signals so that the key still goes to the parent.
        event->ignore();
        return;
    }
    const bool editable = !m_readOnly;
    const int size = int(m_line.text().size());
    bool known = true;
    // Standard keys come before the typed-text test, so a binding such as Ctrl+A never inserts a
    // character.
    if (event == QKeySequence::Undo) {
        if (editable)
            undo();
    } else if (event == QKeySequence::Redo) {
        if (editable)
            redo();
    } else if (event == QKeySequence::SelectAll) {
        selectAll();
    } else if (event == QKeySequence::Copy) {
        copy();
    } else if (event == QKeySequence::Paste) {
        if (editable) {
            // Ctrl+Shift+Insert pastes from the selection clipboard where the platform has one.
            const bool selection = event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                                   event->key() == Qt::Key_Insert && QGuiApplication::clipboard()->supportsSelection();
            paste(selection ? QClipboard::Selection : QClipboard::Clipboard);
        }
    } else if (event == QKeySequence::Cut) {
        if (editable)
            cut();
    } else if (event == QKeySequence::DeleteEndOfLine) {
        if (editable) {
            // The rest of the line is selected, copied to the clipboard, then deleted.
            setSelection(m_line.cursor(), size - m_line.cursor());
            copy();
            del();
        }
    } else if (event == QKeySequence::MoveToStartOfLine || event == QKeySequence::MoveToStartOfBlock) {
        home(false);
    } else if (event == QKeySequence::MoveToEndOfLine || event == QKeySequence::MoveToEndOfBlock) {
        end(false);
    } else if (event == QKeySequence::SelectStartOfLine || event == QKeySequence::SelectStartOfBlock) {
        home(true);
    } else if (event == QKeySequence::SelectEndOfLine || event == QKeySequence::SelectEndOfBlock) {
        end(true);
    } else if (event == QKeySequence::MoveToNextChar) {
        // Outside Windows, an arrow with a selection goes to its end and drops it; on Windows it
        // steps from the cursor.
        if (m_line.hasSelection() && !windowsKeys())
            moveCursor(m_line.selectionEnd(), false);
        else
            cursorForward(false);
    } else if (event == QKeySequence::SelectNextChar) {
        cursorForward(true);
    } else if (event == QKeySequence::MoveToPreviousChar) {
        if (m_line.hasSelection() && !windowsKeys())
            moveCursor(m_line.selectionStart(), false);
        else
            cursorBackward(false);
    } else if (event == QKeySequence::SelectPreviousChar) {
        cursorBackward(true);
    } else if (event == QKeySequence::MoveToNextWord) {
        cursorWordForward(false);
    } else if (event == QKeySequence::MoveToPreviousWord) {
        cursorWordBackward(false);
    } else if (event == QKeySequence::SelectNextWord) {
        cursorWordForward(true);
    } else if (event == QKeySequence::SelectPreviousWord) {
        cursorWordBackward(true);
    } else if (event == QKeySequence::Delete) {
        if (editable)
            del();
    } else if (event == QKeySequence::DeleteEndOfWord || event == QKeySequence::DeleteStartOfWord) {
        if (editable) {
            // Without a selection, the word is selected first; with one, only the selection is
            // deleted.
            if (!m_line.hasSelection()) {
                if (event == QKeySequence::DeleteEndOfWord)
                    cursorWordForward(true);
                else
                    cursorWordBackward(true);
            }
            if (m_line.hasSelection())
                del();
        }
    } else if (event == QKeySequence::DeleteCompleteLine) {
        if (editable) {
            setSelection(0, size);
            copy();
            del();
        }
    } else if (event->key() == Qt::Key_Backspace) {
        // Ctrl+Backspace deletes back to the start of the word.
        if (editable && (event->modifiers() & Qt::ControlModifier)) {
            cursorWordBackward(true);
            del();
        } else if (editable) {
            backspace();
        }
    } else {
        known = false;
    }
    // An unknown key inserts its text only when the text is editable and the key is typed.
    if (!known && editable && isTypedText(event)) {
        insert(event->text());
        startBlinking();
        event->accept();
        return;
    }
    if (!known) {
        event->ignore();
        return;
    }
    // After a known key, any selection is copied for the middle button.
    copySelectionForMiddleButton();
    startBlinking();
    event->accept();
}

void LongLineEdit::mousePressEvent(QMouseEvent* event)
{
    // The right button is left to contextMenuEvent.
    if (event->button() == Qt::RightButton)
        return;
    const QPoint at = event->position().toPoint();
    // A press within the double-click interval and drag distance of a double click selects the
    // whole text.
    if (m_tripleClickTimer.isActive() && (at - m_tripleClickAt).manhattanLength() < QApplication::startDragDistance()) {
        selectAll();
        return;
    }
    // Shift extends the selection to the press instead of moving the anchor.
    moveCursor(positionAt(at.x()), event->modifiers() & Qt::ShiftModifier);
    startBlinking();
}

void LongLineEdit::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        moveCursor(positionAt(event->position().x()), true);
}

void LongLineEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (!QGuiApplication::clipboard()->supportsSelection())
        return;
    if (event->button() == Qt::LeftButton) {
        copySelectionForMiddleButton();
    } else if (!m_readOnly && event->button() == Qt::MiddleButton) {
        deselect();
        // The selection is dropped first, so the pasted text goes in at the cursor and replaces
        // nothing.
        paste(QClipboard::Selection);
    }
}

void LongLineEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Both moves go into a single change, so the signals describe the word's selection only once.
    const auto [start, end] = m_line.wordAt(positionAt(event->position().x()));
    const State before = state();
    m_line.moveCursor(start, false);
    m_line.moveCursor(end, true);
    changed(before, false);
    m_tripleClickAt = event->position().toPoint();
    // Opens the window in which a third press counts as a triple click.
    m_tripleClickTimer.start(QApplication::doubleClickInterval(), this);
}

void LongLineEdit::focusInEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    // Reaching the field by Tab or a shortcut selects its text, unless a selection is already
    // there.
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason) &&
        !m_line.hasSelection())
        selectAll();
    startBlinking();
    QWidget::focusInEvent(event);
}

void LongLineEdit::focusOutEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    if (!m_preedit.isEmpty())
        QGuiApplication::inputMethod()->commit();
    // A popup, such as this widget's context menu, or a change of window keeps the selection.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        deselect();
    stopBlinking();
    if (reason != Qt::PopupFocusReason)
        emit editingFinished();
    QWidget::focusOutEvent(event);
}

void LongLineEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (m_readOnly) {
        event->ignore();
        return;
    }
    const State before = state();
    const int size = int(m_line.text().size());
    // Whether this event changes the text: a commit, a new preedit or a replacement.
    const bool entering =
        !event->commitString().isEmpty() || event->preeditString() != m_preedit || event->replacementLength() > 0;
    if (event->replacementLength() > 0) {
        // The replacement is relative to the cursor: with the cursor at 10, start -3 and length 3
        // select 7..10, which the commit then replaces.
        const int start = qBound(0, m_line.cursor() + event->replacementStart(), size);
        m_line.setSelection(start, qMin(event->replacementLength(), size - start));
    }
    // An empty commit still runs when entering with a selection, so the selection is deleted.
    if (!event->commitString().isEmpty() || (entering && m_line.hasSelection()))
        m_line.insert(event->commitString(), EditableLine::Entry::Typed);
    m_preedit = event->preeditString();
    // Unless a Cursor attribute says otherwise, the cursor stands at the preedit's end.
    m_preeditCursor = int(m_preedit.size());
    m_preeditHidesCursor = false;
    m_preeditFormats.clear();
    // Selection attributes count from the start of the surrounding text sent by inputMethodQuery.
    const int surrounding = qMax(0, m_line.cursor() - SurroundingReach);
    for (const QInputMethodEvent::Attribute& a : event->attributes()) {
        if (a.type == QInputMethodEvent::Cursor) {
            m_preeditCursor = a.start;
            // A Cursor attribute of length 0 hides the cursor during the preedit.
            m_preeditHidesCursor = a.length == 0;
        } else if (a.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = qvariant_cast<QTextFormat>(a.value).toCharFormat();
            if (format.isValid())
                m_preeditFormats.append({a.start, a.length, format});
        } else if (a.type == QInputMethodEvent::Selection) {
            m_line.setSelection(surrounding + a.start, a.length);
        }
    }
    changed(before, true);
}

QVariant LongLineEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const int cursor = m_line.cursor();
    // Positions are given relative to a window of SurroundingReach characters either side: with
    // the cursor at 2000, the window starts at 1488 and ImCursorPosition is 512.
    const int start = qMax(0, cursor - SurroundingReach);
    const int end = qMin(int(m_line.text().size()), cursor + SurroundingReach);
    switch (query) {
    case Qt::ImEnabled:
        return isEnabled() && !m_readOnly;
    case Qt::ImCursorRectangle:
        return cursorArea(cursor);
    case Qt::ImAnchorRectangle:
        return cursorArea(m_line.anchor());
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return cursor - start;
    case Qt::ImAnchorPosition:
        // An anchor outside the window is clamped to its edge.
        return qBound(start, m_line.anchor(), end) - start;
    case Qt::ImSurroundingText:
        // Around the cursor only: an input method is not sent megabytes at each key.
        return m_line.text().mid(start, end - start);
    case Qt::ImCurrentSelection:
        return m_line.text().mid(qBound(start, m_line.selectionStart(), end),
                                 qBound(start, m_line.selectionEnd(), end) -
                                     qBound(start, m_line.selectionStart(), end));
    case Qt::ImHints:
        return int(inputMethodHints());
    case Qt::ImReadOnly:
        return m_readOnly;
    default:
        return QWidget::inputMethodQuery(query);
    }
}

void LongLineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    if (QMenu* menu = createStandardContextMenu()) {
        // The menu deletes itself once closed, so nothing keeps it.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }
}

void LongLineEdit::dragEnterEvent(QDragEnterEvent* event)
{
    dragMoveEvent(event);
}

void LongLineEdit::dragMoveEvent(QDragMoveEvent* event)
{
    // Only drags with plain text are accepted, and none while read-only.
    if (m_readOnly || !event->mimeData()->hasFormat(QStringLiteral("text/plain")))
        return;
    event->acceptProposedAction();
    // The cursor follows the drag and is forced on, to show where the text would drop.
    moveCursor(positionAt(event->position().x()), false);
    m_blinkOn = true;
    update();
}

void LongLineEdit::dragLeaveEvent(QDragLeaveEvent*)
{
    // The cursor shown while dragging is hidden again unless the widget has focus.
    if (!hasFocus())
        m_blinkOn = false;
    update();
}

void LongLineEdit::dropEvent(QDropEvent* event)
{
    const QString text = event->mimeData()->text();
    // An empty text is accepted; only a missing text, or read-only, refuses the drop.
    if (text.isNull() || m_readOnly) {
        event->ignore();
        update();
        return;
    }
    moveCursor(positionAt(event->position().x()), false);
    event->acceptProposedAction();
    // The text goes in at the drop point as a paste; any selection there is replaced.
    pasteText(text);
    if (!hasFocus())
        m_blinkOn = false;
}

void LongLineEdit::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::EnabledChange:
        // A disabled field stops blinking; enabled again with focus, it restarts.
        if (!isEnabled())
            stopBlinking();
        else if (hasFocus())
            startBlinking();
        break;
    case QEvent::FontChange:
    case QEvent::StyleChange:
        // Both size hints depend on the font and the style, so the layout asks for them again.
        updateGeometry();
        update();
        break;
    case QEvent::ActivationChange:
        update();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}
