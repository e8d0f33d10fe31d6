/*
 * Tests TParserScanner, which splits script lines into tokens: NextToken returns the next
 * separator or keyword, trimmedFragment gives the text before it, and StatementText rebuilds the
 * statement scanned so far. Start must come before NextToken and can be called again to scan new
 * lines. Rows cover keywords, tabs, and strings and brace comments spanning lines, as well as an
 * unterminated string.
 */
#include "expr/parse/ParserScanner.h"
#include "expr/value/EngineErrors.h"
#include "tests/support/TestMain.h"

#include <QtTest>

using namespace expr;

class tst_ParserScanner : public QObject
{
    Q_OBJECT

private slots:
    void tokensAndFragments()
    {
        TParserScanner s;
        // The // comment on the first line and { c } on the second are dropped; the second line
        // has no semicolon, so scanning ends with tkEndOfText and "2" as the fragment.
        s.Start({"x := 1; // note", "y := 2 { c }"});
        QCOMPARE(int(s.NextToken()), int(TParserScanner::tkAssign));
        QCOMPARE(s.trimmedFragment(), std::string("x"));
        QCOMPARE(s.TokenText(), std::string(":="));
        // tokenColumn counts from 0: := starts at column 2 of "x := 1; // note".
        QCOMPARE(s.tokenColumn(), 2);
        QCOMPARE(int(s.NextToken()), int(TParserScanner::tkSemicolon));
        QCOMPARE(s.trimmedFragment(), std::string("1"));
        // StatementText puts one blank between tokens; later, with false, it gives the text of
        // both lines, until ResetStatement clears it.
        QCOMPARE(s.StatementText(true), std::string("x := 1 ;"));
        QCOMPARE(int(s.NextToken()), int(TParserScanner::tkAssign));
        QCOMPARE(s.trimmedFragment(), std::string("y"));
        // lineIndex counts from 0 and stands at 2, past the last line, once the end is reached,
        // where tokenColumn is 0.
        QCOMPARE(s.lineIndex(), 1);
        QCOMPARE(int(s.NextToken()), int(TParserScanner::tkEndOfText));
        QCOMPARE(s.trimmedFragment(), std::string("2"));
        QCOMPARE(s.lineIndex(), 2);
        QCOMPARE(s.tokenColumn(), 0);
        QCOMPARE(s.StatementText(false), std::string("x := 1 ; y := 2"));
        s.ResetStatement();
        QCOMPARE(s.StatementText(false), std::string());
    }

    void keywords_data()
    {
        QTest::addColumn<QString>("line");
        // token is the numeric token kind, FOR as 4 through EXCEPT as 20, and 17 where no keyword
        // follows the fragment; fragment is the trimmed text before the token.
        QTest::addColumn<int>("token");
        QTest::addColumn<QString>("fragment");
        QTest::newRow("FOR") << "for i" << 4 << "";
        QTest::newRow("TO") << "1 to 5" << 5 << "1";
        QTest::newRow("DOWNTO") << "a DownTo b" << 6 << "a";
        QTest::newRow("DO") << "x do" << 7 << "x";
        QTest::newRow("BEGIN") << "begin" << 8 << "";
        QTest::newRow("END") << "a end" << 9 << "a";
        QTest::newRow("WHILE") << "while" << 10 << "";
        QTest::newRow("REPEAT") << "repeat" << 11 << "";
        QTest::newRow("UNTIL") << "until" << 12 << "";
        QTest::newRow("BREAK") << "break" << 13 << "";
        QTest::newRow("IF") << "if" << 14 << "";
        QTest::newRow("THEN") << "a>1 then" << 15 << "a>1";
        QTest::newRow("ELSE") << "else" << 16 << "";
        QTest::newRow("TRY") << "try" << 18 << "";
        QTest::newRow("FINALLY") << "finally" << 19 << "";
        QTest::newRow("EXCEPT") << "except" << 20 << "";
        // Keywords match whole words regardless of case (DownTo): ENDX is not END, END inside
        // double quotes is skipped, and single quotes start no string, so 'a end' stops at end.
        QTest::newRow("word containing a keyword") << "ENDX + 1" << 17 << "ENDX + 1";
        QTest::newRow("keyword in a string") << "\"END;\" + x" << 17 << "\"END;\" + x";
        QTest::newRow("single quotes are no string") << "'a end'" << 9 << "'a";
        // Tabs become blanks, and a lone colon is plain text, since only := is a token.
        QTest::newRow("tab") << "\ta\tb" << 17 << "a b";
        QTest::newRow("colon alone") << "a : b" << 17 << "a : b";
    }
    void keywords()
    {
        QFETCH(QString, line);
        QFETCH(int, token);
        QFETCH(QString, fragment);
        TParserScanner s;
        s.Start({line.toStdString()});
        QCOMPARE(int(s.NextToken()), token);
        QCOMPARE(QString::fromStdString(s.trimmedFragment()), fragment);
    }

    // Lines lent to the scanner are read where they stand: a tab it turns into a blank goes into a copy of its
    // own, and the lender's lines, the compiled object's source, stay as they were.
    void lentLinesStayAsTheyWere()
    {
        const std::vector<std::string> lines{"x\t:= 1;", "\ty := \"\t\";"};
        const std::vector<std::string> before = lines;
        TParserScanner s;
        s.Start(lines);
        QCOMPARE(int(s.NextToken()), int(TParserScanner::tkAssign));
        QCOMPARE(s.trimmedFragment(), std::string("x"));
        QCOMPARE(int(s.NextToken()), int(TParserScanner::tkSemicolon));
        QCOMPARE(int(s.NextToken()), int(TParserScanner::tkAssign));
        QCOMPARE(s.trimmedFragment(), std::string("y"));
        QCOMPARE(int(s.NextToken()), int(TParserScanner::tkSemicolon));
        // The tab inside the quoted string is kept in the fragment.
        QCOMPARE(s.trimmedFragment(), std::string("\"\t\""));
        QCOMPARE(lines, before);
    }

    void stringAcrossLines()
    {
        TParserScanner s;
        // A string left open at a line end goes on to the next line, joined by one blank: "a and
        // b" give "a b".
        s.Start({"x := \"a", "b\";"});
        s.NextToken();
        QCOMPARE(int(s.NextToken()), int(TParserScanner::tkSemicolon));
        QCOMPARE(s.trimmedFragment(), std::string("\"a b\""));
    }

    void braceCommentAcrossLines()
    {
        TParserScanner s;
        // A brace comment can span lines and leaves blanks where it was, giving "a   + b"; an
        // unclosed brace runs to the end of the text without an error.
        s.Start({"a { one", "two } + b"});
        QCOMPARE(int(s.NextToken()), int(TParserScanner::tkEndOfText));
        QCOMPARE(s.trimmedFragment(), std::string("a   + b"));
        s.Start({"a { never closed"});
        QCOMPARE(int(s.NextToken()), int(TParserScanner::tkEndOfText));
        QCOMPARE(s.trimmedFragment(), std::string("a"));
    }

    void unterminatedString()
    {
        TParserScanner s;
        // This string never closes, so scanning throws ESyntaxError before a second token comes
        // back.
        s.Start({"x := \"abc", "def"});
        try {
            s.NextToken();
            s.NextToken();
            QFAIL("no error");
        } catch (const ESyntaxError& e) {
            QCOMPARE(e.text(), QString("The string exceeds the end of the script. Expression: "));
        }
    }

    void noLines()
    {
        TParserScanner s;
        s.Start({});
        QCOMPARE(int(s.NextToken()), int(TParserScanner::tkEndOfText));
        QCOMPARE(s.lineIndex(), 0);
        QCOMPARE(s.StatementText(false), std::string());
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_ParserScanner)
#include "tst_ParserScanner.moc"
