/*
 * Keeps one line's text with its cursor, anchor and undo steps. insert, backspace and del either
 * extend the open last step or push a new one, and then call replace, which changes the text and
 * counts the revision. m_done splits the steps into applied ones before it and undone ones after
 * it, and undo and redo move that split by one step. m_open says whether the next edit may join
 * the last step: each edit sets it, and any move of the cursor clears it.
 */
#include "platform/EditableLine.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// How far around a position the marks that belong to its character are looked for.
constexpr int GraphemeWindow = 64;

} // namespace

void EditableLine::setText(const QString& text)
{
    m_text = text;
    ++m_revision;
    m_cursor = m_anchor = int(m_text.size());
    // The steps hold positions in the old text, so none of them can stay.
    m_steps.clear();
    m_done = 0;
    m_open = false;
}

QString EditableLine::selectedText() const
{
    return m_text.mid(selectionStart(), selectionEnd() - selectionStart());
}

void EditableLine::moveCursor(int position, bool select)
{
    position = qBound(0, position, int(m_text.size()));
    // A call that leaves the cursor where it was keeps the step open, so typing can go on after
    // it.
    if (position != m_cursor)
        m_open = false;
    m_cursor = position;
    if (!select)
        m_anchor = position;
}

void EditableLine::setSelection(int start, int length)
{
    const int size = int(m_text.size());
    start = qBound(0, start, size);
    // Summed in 64 bits so that a length near the int limit cannot overflow: start 5 and length -8
    // in a text of 10 give end 0, the selection 0..5 with the cursor at 0.
    const int end = int(std::clamp<qint64>(qint64(start) + length, 0, size));
    if (end != m_cursor)
        m_open = false;
    m_anchor = start;
    m_cursor = end;
}

void EditableLine::selectAll()
{
    setSelection(0, int(m_text.size()));
}

EditableLine::Step* EditableLine::openStep(Kind kind)
{
    // The last step joins only while the cursor has not moved since, a step exists, none is
    // undone, and it is of this kind.
    if (!m_open || m_done == 0 || m_done != m_steps.size() || m_steps.back().kind != kind)
        return nullptr;
    return &m_steps.back();
}

EditableLine::Step* EditableLine::openSelectionRemoval()
{
    // A removal of either kind qualifies; the check below keeps it only while it holds exactly the
    // selection, inserted nothing, and the cursor still stands where it removed.
    Step* step = openStep(Kind::Backspace);
    if (!step)
        step = openStep(Kind::Delete);
    // A run of backspaces or deletes holds more than the selection it started with.
    if (!step || step->insertedLength != 0 || step->position != m_cursor || step->cursorBefore == step->anchorBefore ||
        step->removed.size() != qAbs(step->cursorBefore - step->anchorBefore))
        return nullptr;
    return step;
}

void EditableLine::push(Kind kind, int position, int removedLength, int insertedLength)
{
    // A new edit drops every undone step, so redo ends here.
    m_steps.erase(m_steps.begin() + qsizetype(m_done), m_steps.end());
    Step step;
    step.kind = kind;
    step.position = position;
    // Taken from the text before it changes, so every caller pushes before it calls replace.
    step.removed = m_text.mid(position, removedLength);
    step.insertedLength = insertedLength;
    step.cursorBefore = m_cursor;
    step.anchorBefore = m_anchor;
    m_steps.push_back(std::move(step));
    m_done = m_steps.size();
}

void EditableLine::replace(int position, int length, const QString& text)
{
    // A whole text replaced is shared, not copied: a paste into an empty editor holds the pasted text itself.
    if (position == 0 && length == m_text.size())
        m_text = text;
    else
        m_text.replace(position, length, text);
    ++m_revision;
}

void EditableLine::insert(const QString& text, Entry entry)
{
    const Kind kind = entry == Entry::Typed ? Kind::Typed : Kind::Whole;
    const int start = selectionStart();
    const int removedLength = selectionEnd() - start;
    // No selection and no text is no edit: no step, no revision.
    if (removedLength == 0 && text.isEmpty())
        return;
    Step* typing = removedLength == 0 ? openStep(Kind::Typed) : nullptr;
    Step* removal = removedLength == 0 && kind == Kind::Typed && !typing ? openSelectionRemoval() : nullptr;
    // The run must end at the cursor: typing "ab" at 3 leaves a step at 3 of length 2, and the
    // next key joins it only with the cursor at 5.
    if (kind == Kind::Typed && typing && typing->position + typing->insertedLength == m_cursor) {
        typing->insertedLength += int(text.size());
    } else if (removal) {
        // Keys typed right after a selection was taken away go with it, as if typed over it.
        removal->kind = Kind::Typed;
        removal->insertedLength = int(text.size());
    } else {
        push(kind, start, removedLength, int(text.size()));
    }
    replace(start, removedLength, text);
    m_cursor = m_anchor = start + int(text.size());
    // A whole entry closes the step, so the next key starts one of its own.
    m_open = kind == Kind::Typed;
}

void EditableLine::removeSelection(Kind kind)
{
    const int start = selectionStart();
    const int length = selectionEnd() - start;
    // Always a new step; m_open lets keys typed next join it through openSelectionRemoval.
    push(kind, start, length, 0);
    replace(start, length, QString());
    m_cursor = m_anchor = start;
    m_open = true;
}

void EditableLine::backspace()
{
    if (hasSelection()) {
        removeSelection(Kind::Backspace);
        return;
    }
    if (m_cursor == 0)
        return;
    // Only a surrogate pair goes whole; marks before the cursor go one unit at a time, unlike del.
    const bool pair =
        m_cursor >= 2 && m_text.at(m_cursor - 1).isLowSurrogate() && m_text.at(m_cursor - 2).isHighSurrogate();
    const int at = m_cursor - (pair ? 2 : 1);
    Step* run = openStep(Kind::Backspace);
    // With the cursor at 6 the step sits at 5; the next backspace, at 5, prepends the character at
    // 4 and moves the step to 4.
    if (run && run->insertedLength == 0 && run->position == m_cursor) {
        run->removed.prepend(m_text.mid(at, m_cursor - at));
        run->position = at;
    } else {
        push(Kind::Backspace, at, m_cursor - at, 0);
    }
    replace(at, m_cursor - at, QString());
    m_cursor = m_anchor = at;
    m_open = true;
}

void EditableLine::del()
{
    if (hasSelection()) {
        removeSelection(Kind::Delete);
        return;
    }
    const int end = nextCharacter(m_cursor);
    if (end == m_cursor)
        return;
    Step* run = openStep(Kind::Delete);
    // The cursor stays put, so a run of deletes keeps its position and appends.
    if (run && run->insertedLength == 0 && run->position == m_cursor)
        run->removed.append(m_text.mid(m_cursor, end - m_cursor));
    else
        push(Kind::Delete, m_cursor, end - m_cursor, 0);
    replace(m_cursor, end - m_cursor, QString());
    m_anchor = m_cursor;
    m_open = true;
}

void EditableLine::undo()
{
    if (!canUndo())
        return;
    Step& step = m_steps[--m_done];
    // The step changes what it holds: the inserted text is copied out before removed goes back
    // into the text, then removed is cleared, so neither side is held twice.
    step.inserted = m_text.mid(step.position, step.insertedLength);
    step.removedLength = int(step.removed.size());
    replace(step.position, step.insertedLength, step.removed);
    step.removed.clear();
    m_cursor = step.cursorBefore;
    m_anchor = step.anchorBefore;
    m_open = false;
}

void EditableLine::redo()
{
    if (!canRedo())
        return;
    Step& step = m_steps[m_done++];
    // The mirror of undo: removed is read before the inserted text replaces it.
    step.removed = m_text.mid(step.position, step.removedLength);
    step.insertedLength = int(step.inserted.size());
    replace(step.position, step.removedLength, step.inserted);
    step.inserted.clear();
    // Redo puts the cursor after the inserted text rather than back on the earlier selection.
    m_cursor = m_anchor = step.position + step.insertedLength;
    m_open = false;
}

int EditableLine::nextCharacter(int position) const
{
    const int size = int(m_text.size());
    if (position >= size)
        return size;
    // The finder sees at most GraphemeWindow units, so a longer cluster ends at the window's edge.
    const int end = qMin(size, position + GraphemeWindow);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, m_text.constData() + position, end - position);
    const qsizetype next = finder.toNextBoundary();
    // Without a boundary the move is one unit, so it always advances.
    return next > 0 ? position + int(next) : position + 1;
}

int EditableLine::previousCharacter(int position) const
{
    if (position <= 0)
        return 0;
    const int start = qMax(0, position - GraphemeWindow);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, m_text.constData() + start, position - start);
    finder.toEnd();
    // Searched back from the window's end; -1 falls back to one unit.
    const qsizetype previous = finder.toPreviousBoundary();
    return previous >= 0 ? start + int(previous) : position - 1;
}

bool EditableLine::atWordSeparator(int position) const
{
    static const QString separators = QStringLiteral(".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\");
    // position must lie inside the text; each caller checks it first.
    return separators.contains(m_text.at(position));
}

int EditableLine::nextWord(int position) const
{
    const int size = int(m_text.size());
    if (position < 0 || position >= size)
        return qBound(0, position, size);
    // A run of separators counts as a word of its own, and blanks after either kind are skipped:
    // in "a.b" from 0 it stops at 1, then at 2.
    if (atWordSeparator(position)) {
        while (position < size && atWordSeparator(position))
            ++position;
    } else {
        while (position < size && !m_text.at(position).isSpace() && !atWordSeparator(position))
            ++position;
    }
    while (position < size && m_text.at(position).isSpace())
        ++position;
    return position;
}

int EditableLine::previousWord(int position) const
{
    const int size = int(m_text.size());
    if (position <= 0 || position > size)
        return qBound(0, position, size);
    // Blanks before position are skipped first, then one run of separators or of word characters.
    while (position > 0 && m_text.at(position - 1).isSpace())
        --position;
    if (position > 0 && atWordSeparator(position - 1)) {
        while (position > 0 && atWordSeparator(position - 1))
            --position;
    } else {
        while (position > 0 && !m_text.at(position - 1).isSpace() && !atWordSeparator(position - 1))
            --position;
    }
    return position;
}

std::pair<int, int> EditableLine::wordAt(int position) const
{
    // Searching back from just after position finds the start of the word holding it: in "ab cd"
    // at 3, next is 4, start 3, end 5.
    const int next = qMin(position + 1, int(m_text.size()));
    const int start = previousWord(next);
    int end = nextWord(start);
    // Trimming stops at position: in "ab  cd" at 3 the word is 0..3.
    while (end > position && end > start && m_text.at(end - 1).isSpace())
        --end;
    return {start, end};
}
