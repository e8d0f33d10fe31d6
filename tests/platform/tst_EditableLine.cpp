/*
 * Drives EditableLine through scripted keystrokes, pastes, moves and undo/redo, then checks its
 * text, cursor, anchor and redo state, so each row pins down how edits are grouped into undo
 * steps. Further tests check three things: whole pasted texts keep their shared buffer through
 * undo and redo; character and word moves stop at the right places around values, commas,
 * combining marks and surrogate pairs; and a double click selects the right span. Each row builds
 * a fresh line, so no state passes between rows.
 */
#include "platform/EditableLine.h"
#include "tests/support/TestMain.h"

#include <QtTest>

class tst_EditableLine : public QObject
{
    Q_OBJECT

private slots:
    void stepsUndoAsALineEditsDo_data();
    void stepsUndoAsALineEditsDo();
    void wholeTextsAreSharedNotCopied();
    void cursorStopsAtCharactersAndWords_data();
    void cursorStopsAtCharactersAndWords();
    void doubleClickWord_data();
    void doubleClickWord();
};

namespace {

// Runs a script of blank-separated actions: tX types X a character at a time, pX pastes X whole, b a backspace,
// d a delete, u undo, r redo, mN moves the cursor to N, sN moves it there keeping the selection's other end, a
// selects all.
void run(EditableLine& line, const QString& script)
{
    // Empty parts are skipped, so every action has at least its letter and front() is never taken
    // on an empty string; the rest of the action is its argument.
    for (const QString& action : script.split(u' ', Qt::SkipEmptyParts)) {
        const QString argument = action.mid(1);
        switch (action.front().unicode()) {
        case 't':
            // Typing goes by code point, so an emoji arrives as one insert of two UTF-16 units, as
            // a key press would deliver it.
            for (const char32_t c : argument.toUcs4())
                line.insert(QString::fromUcs4(&c, 1));
            break;
        case 'p':
            line.insert(argument, EditableLine::Entry::Whole);
            break;
        case 'b':
            line.backspace();
            break;
        case 'd':
            line.del();
            break;
        case 'u':
            line.undo();
            break;
        case 'r':
            line.redo();
            break;
        case 'm':
            line.moveCursor(argument.toInt(), false);
            break;
        case 's':
            line.moveCursor(argument.toInt(), true);
            break;
        case 'a':
            line.selectAll();
            break;
        default:
            // An unknown letter fails the row; QFAIL returns from run, so the remaining actions
            // are not played.
            QFAIL(qPrintable(action));
        }
    }
}

} // namespace

void tst_EditableLine::stepsUndoAsALineEditsDo_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<bool>("canRedo");
    QTest::newRow("keys in a row are one step") << "tabc u"
                                                << "" << 0 << 0 << true;
    QTest::newRow("a move ends the step") << "tab m0 m2 tc u"
                                          << "ab" << 2 << 2 << true;
    QTest::newRow("backspaces in a row") << "tabcd b b u"
                                         << "abcd" << 4 << 4 << true;
    QTest::newRow("typing, then backspaces") << "tabc b b u u"
                                             << "" << 0 << 0 << true;
    QTest::newRow("deletes in a row") << "tabcd m0 d d u"
                                      << "abcd" << 0 << 0 << true;
    // s1 moves the cursor to 1 with the anchor left at 3, selecting bc; undo restores that
    // selection, so the replacement and the Y after it form one step.
    QTest::newRow("typing over a selection") << "tabc s1 tX tY u"
                                             << "abc" << 1 << 3 << true;
    QTest::newRow("backspaces after a selection") << "tabcd s1 b b u"
                                                  << "abcd" << 1 << 4 << true;
    QTest::newRow("typing after a selection backspaced") << "tabcd s1 b tX tY u"
                                                         << "abcd" << 1 << 4 << true;
    QTest::newRow("typing after a selection deleted") << "tabcd s1 d tX u"
                                                      << "abcd" << 1 << 4 << true;
    // Here the backspace first removes the selection cd, then a second backspace takes b; the X
    // after that opens a new step, so one undo leaves just a with the cursor at 1.
    QTest::newRow("typing after a selection and a backspace") << "tabcd s2 b b tX u"
                                                              << "a" << 1 << 1 << true;
    QTest::newRow("a paste is a step of its own") << "ta pXY tb u"
                                                  << "aXY" << 3 << 3 << true;
    QTest::newRow("and undoes apart from the keys before") << "ta pXY tb u u"
                                                           << "a" << 1 << 1 << true;
    QTest::newRow("redo") << "ta pXY tb u u r r"
                          << "aXYb" << 4 << 4 << false;
    QTest::newRow("an edit after undo drops the redo") << "tab u tc r"
                                                       << "c" << 1 << 1 << false;
    // Select all leaves the cursor at the end and the anchor at 0, and undo brings that selection
    // back: cursor 3, anchor 0.
    QTest::newRow("all selected and deleted") << "tabc a d u"
                                              << "abc" << 3 << 0 << true;
    QTest::newRow("a pair of surrogates goes whole") << "ta🎯 b"
                                                     << "a" << 1 << 1 << false;
    QTest::newRow("a delete takes the marks with the letter") << "te\u0301x m0 d"
                                                              << "x" << 0 << 0 << false;
    QTest::newRow("nothing to undo") << "u r"
                                     << "" << 0 << 0 << false;
}

void tst_EditableLine::stepsUndoAsALineEditsDo()
{
    QFETCH(QString, script);
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(int, anchor);
    QFETCH(bool, canRedo);
    EditableLine line;
    run(line, script);
    QCOMPARE(line.text(), text);
    QCOMPARE(line.cursor(), cursor);
    QCOMPARE(line.anchor(), anchor);
    QCOMPARE(line.canRedo(), canRedo);
}

// A list of a million values held once: pasted into an empty editor, taken out by undo and back by redo, it is
// never copied.
void tst_EditableLine::wholeTextsAreSharedNotCopied()
{
    const QString list = QStringLiteral("000000 000001 000002").repeated(1000);
    EditableLine line;
    line.insert(list, EditableLine::Entry::Whole);
    // Equal data pointers show that the line holds the caller's buffer itself: 20000 characters,
    // never copied on paste, redo or an undone delete.
    QCOMPARE(line.text().constData(), list.constData());
    line.undo();
    QVERIFY(line.text().isEmpty());
    line.redo();
    QCOMPARE(line.text().constData(), list.constData());
    line.selectAll();
    line.del();
    line.undo();
    QCOMPARE(line.text().constData(), list.constData());
    QCOMPARE(line.selectedText(), list);

    // A new text starts with nothing to undo.
    line.setText(QStringLiteral("1 2"));
    QVERIFY(!line.canUndo());
    QCOMPARE(line.cursor(), 3);
}

void tst_EditableLine::cursorStopsAtCharactersAndWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("nextCharacter");
    QTest::addColumn<int>("previousCharacter");
    QTest::addColumn<int>("nextWord");
    QTest::addColumn<int>("previousWord");
    // In this list index 2 is a blank, 6 the comma, 8 and 9 the two blanks, 10 the last value and
    // 11 the end; every row below refers to these positions.
    const QString list = QStringLiteral("12 345,6  7");
    QTest::newRow("start") << list << 0 << 1 << 0 << 3 << 0;
    QTest::newRow("in a value") << list << 4 << 5 << 3 << 6 << 3;
    // A comma is a word stop of its own: from 6 the next word begins just after it at 7, and back
    // from it the value 345 starts at 3.
    QTest::newRow("at a comma") << list << 6 << 7 << 5 << 7 << 3;
    QTest::newRow("after the comma") << list << 7 << 8 << 6 << 10 << 6;
    QTest::newRow("between blanks") << list << 9 << 10 << 8 << 10 << 7;
    QTest::newRow("end") << list << 11 << 11 << 10 << 11 << 10;
    QTest::newRow("a letter with its mark") << QStringLiteral("e\u0301x") << 0 << 2 << 0 << 3 << 0;
    QTest::newRow("after the mark") << QStringLiteral("e\u0301x") << 2 << 3 << 0 << 3 << 0;
    // The surrogate pair counts as one character, 1 to 3, and the whole a🎯b is one word, 0 to 4.
    QTest::newRow("a pair of surrogates") << QStringLiteral("a🎯b") << 1 << 3 << 0 << 4 << 0;
    // Unlike the ASCII comma, the full-width comma at 1 is not a word stop here: the next word
    // from 0 is the end, 3.
    QTest::newRow("Chinese commas") << QStringLiteral("5，7") << 0 << 1 << 0 << 3 << 0;
}

void tst_EditableLine::cursorStopsAtCharactersAndWords()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    EditableLine line;
    line.setText(text);
    QTEST(line.nextCharacter(from), "nextCharacter");
    QTEST(line.previousCharacter(from), "previousCharacter");
    QTEST(line.nextWord(from), "nextWord");
    QTEST(line.previousWord(from), "previousWord");
}

void tst_EditableLine::doubleClickWord_data()
{
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::newRow("a value") << 4 << 3 << 6;
    QTest::newRow("its last digit") << 5 << 3 << 6;
    QTest::newRow("a comma") << 6 << 6 << 7;
    // Index 8 is the blank right after 6, and the double click takes that value, 7 to 8, rather
    // than the blank.
    QTest::newRow("a blank after a value") << 8 << 7 << 8;
    QTest::newRow("the last value") << 10 << 10 << 11;
}

void tst_EditableLine::doubleClickWord()
{
    QFETCH(int, at);
    EditableLine line;
    line.setText(QStringLiteral("12 345,6  7"));
    const auto [start, end] = line.wordAt(at);
    QTEST(start, "start");
    QTEST(end, "end");
}

TAVRIN_TEST_GUILESS_MAIN(tst_EditableLine)
#include "tst_EditableLine.moc"
