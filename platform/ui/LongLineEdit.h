#pragma once

#include "platform/EditableLine.h"

#include <QBasicTimer>
#include <QClipboard>
#include <QList>
#include <QPoint>
#include <QString>
#include <QTextLayout>
#include <QWidget>

#include <memory>

class QMenu;
class QStyleOptionFrame;

// An editor of one line for texts of any length (a list of a million values pasted whole): it looks, sizes and
// takes keys, the mouse, the clipboard, drops and input methods as a line edit does, with the same steps to undo,
// but lays out only the characters it shows, so that a key, a click or the blinking cursor costs the same over 7 MB
// as over a short list, and End shows the text's real end. Its functions and signals are a line edit's of the same
// names.
class LongLineEdit : public QWidget
{
    Q_OBJECT

public:
    explicit LongLineEdit(QWidget* parent = nullptr);
    ~LongLineEdit() override;

    QString text() const { return m_line.text(); }
    // The text, the cursor after its end and nothing to undo; textChanged when it differs.
    void setText(const QString& text);
    // The whole text removed as a step to undo.
    void clear();
    // The text in place of the selection, as typed.
    void insert(const QString& text);
    // The text in place of the selection as a step of its own to undo: what a paste does.
    void pasteText(const QString& text);

    int cursorPosition() const { return m_line.cursor(); }
    void setCursorPosition(int position);
    bool hasSelectedText() const { return m_line.hasSelection(); }
    QString selectedText() const { return m_line.selectedText(); }
    int selectionStart() const { return m_line.hasSelection() ? m_line.selectionStart() : -1; }
    int selectionLength() const { return m_line.selectionEnd() - m_line.selectionStart(); }
    void setSelection(int start, int length);
    void selectAll();
    void deselect();

    void home(bool mark);
    void end(bool mark);
    void cursorForward(bool mark, int steps = 1);
    void cursorBackward(bool mark, int steps = 1);
    void cursorWordForward(bool mark);
    void cursorWordBackward(bool mark);
    void backspace();
    void del();

    bool isUndoAvailable() const { return !m_readOnly && m_line.canUndo(); }
    bool isRedoAvailable() const { return !m_readOnly && m_line.canRedo(); }
    void undo();
    void redo();
    void cut();
    void copy() const;
    void paste();

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);

    // A line edit's menu: 撤销, 重做, 剪切, 复制, 粘贴, 删除, 全选, each named after its theme icon ("edit-paste").
    QMenu* createStandardContextMenu();

    // The characters the editor shows now, from the first it paints to the last (also in part).
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    void textChanged(const QString& text);
    void textEdited(const QString& text);
    void cursorPositionChanged(int oldPosition, int newPosition);
    void selectionChanged();
    void returnPressed();
    void editingFinished();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // What an action may change, taken before it.
    struct State
    {
        quint64 revision = 0;
        int cursor = 0;
        int anchor = 0;
    };
    // A part of the text laid out on one line: the characters first..end, an input method's text at the cursor.
    struct Piece
    {
        int first = 0;
        int end = 0;
        int preeditAt = -1; // where the input method's text stands in the piece, -1 without one
        std::unique_ptr<QTextLayout> layout;
        QTextLine line;
    };

    State state() const { return {m_line.revision(), m_line.cursor(), m_line.anchor()}; }
    // Emits what changed since before, as a line edit does, and shows it.
    void changed(const State& before, bool edited);
    void moveCursor(int position, bool mark);
    void paste(QClipboard::Mode mode);
    void copySelectionForMiddleButton() const;

    void initStyleOption(QStyleOptionFrame* option) const;
    QRect contentsArea() const;
    QRect lineArea() const;
    Piece laidOut(int first, int end, bool withPreedit) const;
    // The first character to show so that the text from it up to end fills the line at most.
    int firstFitting(int end, int width) const;
    // Scrolls, by whole characters, as a line edit scrolls by pixels: the cursor shown, no room left after the
    // text's end while it is longer than the line.
    void keepCursorShown() const;
    int positionAt(qreal x) const;
    QRect cursorArea(int position) const;
    bool cursorShown() const;
    void startBlinking();
    void stopBlinking();

    EditableLine m_line;
    bool m_readOnly = false;
    mutable int m_first = 0; // the first character shown
    QString m_preedit;
    int m_preeditCursor = 0;
    bool m_preeditHidesCursor = false;
    QList<QTextLayout::FormatRange> m_preeditFormats;
    QBasicTimer m_blinkTimer;
    bool m_blinkOn = false;
    QBasicTimer m_tripleClickTimer;
    QPoint m_tripleClickAt;
};
