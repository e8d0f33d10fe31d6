#pragma once

#include <QString>

#include <utility>
#include <vector>

// The text of an editor of one line with its cursor, its selection and its steps to undo, for texts of any length
// (a list of a million values): an edit costs what it changes, and one copy of the text while another holder
// shares it; nothing passes over the whole text but a move by words across it.
// Steps go as a line editor's do: keys typed in a row are one step (with the selection they replace, or one a
// backspace or delete took away just before), as are backspaces or deletes in a row (with the selection they
// first took away); a move of the cursor ends a step; what enters whole (a paste, a drop) is a step of its own.
class EditableLine
{
public:
    enum class Entry {
        Typed, // joins the typing step before it
        Whole  // a step of its own
    };

    const QString& text() const { return m_text; }
    // Counts the changes of the text: equal counts, equal texts.
    quint64 revision() const { return m_revision; }
    // A new text, the cursor after its end and nothing to undo.
    void setText(const QString& text);

    int cursor() const { return m_cursor; }
    int anchor() const { return m_anchor; }
    bool hasSelection() const { return m_cursor != m_anchor; }
    int selectionStart() const { return qMin(m_cursor, m_anchor); }
    int selectionEnd() const { return qMax(m_cursor, m_anchor); }
    QString selectedText() const;

    // The cursor to position (held inside the text); select keeps the selection's other end where it was.
    void moveCursor(int position, bool select);
    // A selection of length characters from start; a negative length ends at start with the cursor in front.
    void setSelection(int start, int length);
    void selectAll();
    void deselect() { m_anchor = m_cursor; }

    // The text in place of the selection, or at the cursor.
    void insert(const QString& text, Entry entry = Entry::Typed);
    // The selection, else the character before the cursor (a pair of surrogates whole).
    void backspace();
    // The selection, else the character after the cursor (with the marks that go with it).
    void del();

    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_steps.size(); }
    void undo();
    void redo();
    // The next edit starts a step of its own.
    void closeStep() { m_open = false; }

    // The places a cursor stops at next to position: after or before the character there (its marks with it), or
    // by words as a line editor moves (separators and blanks skipped).
    int nextCharacter(int position) const;
    int previousCharacter(int position) const;
    int nextWord(int position) const;
    int previousWord(int position) const;
    // The word at position as a double click selects it: its start and its end without the blanks after it.
    std::pair<int, int> wordAt(int position) const;

private:
    enum class Kind { Typed, Backspace, Delete, Whole };
    // A replacement at position. An applied step keeps what it removed and the length of what it inserted (the
    // text holds that), an undone one the reverse, so that no step copies what the text holds.
    struct Step
    {
        Kind kind = Kind::Whole;
        int position = 0;
        QString removed;
        int removedLength = 0;
        QString inserted;
        int insertedLength = 0;
        int cursorBefore = 0;
        int anchorBefore = 0;
    };

    // The last step, while the next edit of its kind may join it.
    Step* openStep(Kind kind);
    // The last step, while it has taken away a selection and nothing else.
    Step* openSelectionRemoval();
    void replace(int position, int length, const QString& text);
    void removeSelection(Kind kind);
    void push(Kind kind, int position, int removedLength, int insertedLength);
    bool atWordSeparator(int position) const;

    QString m_text;
    quint64 m_revision = 0;
    int m_cursor = 0;
    int m_anchor = 0;
    std::vector<Step> m_steps;
    size_t m_done = 0;
    bool m_open = false;
};
