/*
 * Splits script lines into statements by finding keywords, ":=" and ";". Each NextToken call
 * resumes just after the previous token. It skips double-quoted strings, comments, tabs, words
 * that are not keywords and any other characters, and collects that skipped source into the
 * fragment. It stops at the next keyword, assignment, semicolon or end of text. Text for the
 * running statement builds up across calls until ResetStatement clears it. Start must come first,
 * because it sets both the lines that are read and the position.
 */
#include "expr/parse/ParserScanner.h"

#include "expr/value/EngineErrors.h"
#include "expr/value/parstype.h"

namespace expr {

namespace {

// One entry of the keyword table: the upper-case spelling and the token code NextToken returns for
// it.
struct Keyword
{
    const char* text;
    unsigned char code;
};
constexpr Keyword Keywords[] = {
    {"FOR", TParserScanner::tkFor},       {"TO", TParserScanner::tkTo},         {"DOWNTO", TParserScanner::tkDownto},
    {"DO", TParserScanner::tkDo},         {"BEGIN", TParserScanner::tkBegin},   {"END", TParserScanner::tkEnd},
    {"WHILE", TParserScanner::tkWhile},   {"REPEAT", TParserScanner::tkRepeat}, {"UNTIL", TParserScanner::tkUntil},
    {"BREAK", TParserScanner::tkBreak},   {"IF", TParserScanner::tkIf},         {"THEN", TParserScanner::tkThen},
    {"ELSE", TParserScanner::tkElse},     {"TRY", TParserScanner::tkTry},       {"FINALLY", TParserScanner::tkFinally},
    {"EXCEPT", TParserScanner::tkExcept},
};

// Only the first character of a word is tested here; IsWordChar decides where the word goes on.
// Every byte from 0xC0 up also counts as a word start.
bool startsWord(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0xC0;
}

} // namespace

void TParserScanner::Start(const std::vector<std::string>& lines)
{
    // Own lines from an earlier scan are dropped, so the scan reads only the caller's vector until
    // a tab forces a copy.
    m_ownLines.clear();
    m_lines = &lines;
    restart();
}

void TParserScanner::Start(std::vector<std::string>&& lines)
{
    m_ownLines = std::move(lines);
    m_lines = &m_ownLines;
    restart();
}

void TParserScanner::restart()
{
    m_lineIndex = 0;
    m_tokenColumn = 0;
    m_tokenLength = 0;
    m_token = tkNone;
    m_statementText.clear();
    m_lastToken.clear();
    m_fragment.clear();
    m_trimmedFragment.clear();
}

void TParserScanner::blankTab(int index, int column)
{
    // The copy is made on the first tab only. After that, m_lines already points at m_ownLines,
    // and later tabs are written straight into it.
    if (m_lines != &m_ownLines) {
        m_ownLines = *m_lines;
        m_lines = &m_ownLines;
    }
    m_ownLines[size_t(index)][size_t(column)] = ' ';
}

void TParserScanner::appendWithBlank(std::string& target, const std::string& text)
{
    if (!target.empty() && !text.empty())
        target += ' ';
    target += text;
}

void TParserScanner::appendPiece(int startLine, int startColumn, int endLine, int endColumn)
{
    if (startLine == endLine && startColumn >= endColumn)
        return;
    std::string piece;
    if (startLine == endLine) {
        piece = lineAt(startLine).substr(size_t(startColumn), size_t(endColumn - startColumn));
    } else {
        const std::string& first = lineAt(startLine);
        piece = size_t(startColumn) < first.size() ? first.substr(size_t(startColumn)) : std::string();
        for (int l = startLine + 1; l < endLine; ++l)
            piece += ' ' + lineAt(l);
        piece += ' ' + lineAt(endLine).substr(0, size_t(endColumn));
    }
    m_fragment += ' ';
    m_fragment += piece;
}

unsigned char TParserScanner::NextToken()
{
    // The token returned by the previous call becomes part of the statement text only now, so the
    // order of the statement text follows the source.
    appendWithBlank(m_statementText, m_lastToken);
    m_fragment.clear();
    m_trimmedFragment.clear();

    const int lineCount = int(m_lines->size());
    // Resumes right after the last token. At end of text the line index equals the line count, so
    // lineAt yields the empty text.
    int pos = m_tokenColumn + m_tokenLength;
    int startLine = m_lineIndex;
    int startColumn = pos;
    int tokenStart = 0;
    int tokenLength = 0;
    unsigned char token = tkNone;

    // Moves to the next line and restarts the pending piece there. Past the last line it sets
    // tkEndOfText and returns false, which ends the while loop.
    auto toNextLine = [&]() {
        ++m_lineIndex;
        pos = 0;
        startLine = m_lineIndex;
        startColumn = 0;
        if (m_lineIndex < lineCount)
            return true;
        m_lineIndex = lineCount;
        token = tkEndOfText;
        tokenStart = 0;
        tokenLength = 0;
        return false;
    };

    while (token == tkNone) {
        // Read afresh at every step: a tab turned into a blank moves the lines to the scanner's own copy.
        const std::string& line = lineAt(m_lineIndex);
        const int length = int(line.size());
        if (pos >= length) {
            appendPiece(startLine, startColumn, m_lineIndex, length);
            toNextLine();
            continue;
        }
        const unsigned char c = (unsigned char)line[size_t(pos)];
        if (c == '\t') {
            blankTab(m_lineIndex, pos);
            ++pos;
        } else if (c == '"') {
            ++pos;
            while (true) {
                const std::string& cur = lineAt(m_lineIndex);
                const size_t close = cur.find('"', size_t(pos));
                if (close != std::string::npos) {
                    pos = int(close) + 1;
                    break;
                }
                ++m_lineIndex;
                pos = 0;
                if (m_lineIndex >= lineCount) {
                    m_lineIndex = lineCount;
                    throw ESyntaxError(std::string(msg::StringExceedsScript) + msg::ExpressionSuffix + m_emptyText);
                }
            }
        } else if (c == '/' && pos + 1 < length && line[size_t(pos) + 1] == '/') {
            // The text before "//" is kept, and the rest of the line is dropped along with it.
            appendPiece(startLine, startColumn, m_lineIndex, pos);
            toNextLine();
        } else if (c == ':' && pos + 1 < length && line[size_t(pos) + 1] == '=') {
            token = tkAssign;
            tokenStart = pos;
            tokenLength = 2;
        } else if (c == ';') {
            token = tkSemicolon;
            tokenStart = pos;
            tokenLength = 1;
        } else if (startsWord(c)) {
            int end = pos + 1;
            while (end < length && IsWordChar((unsigned char)line[size_t(end)]))
                ++end;
            const std::string_view word(line.data() + pos, size_t(end - pos));
            for (const Keyword& k : Keywords) {
                if (sameTextAscii(word, k.text)) {
                    token = k.code;
                    tokenStart = pos;
                    tokenLength = end - pos;
                    break;
                }
            }
            pos = end;
        } else if (c == '{') {
            appendPiece(startLine, startColumn, m_lineIndex, pos);
            ++pos;
            while (true) {
                const std::string& cur = lineAt(m_lineIndex);
                const size_t close = cur.find('}', size_t(pos));
                if (close != std::string::npos) {
                    pos = int(close) + 1;
                    startLine = m_lineIndex;
                    startColumn = pos;
                    break;
                }
                if (!toNextLine())
                    break;
            }
        } else {
            ++pos;
        }
    }

    m_token = token;
    m_tokenColumn = tokenStart;
    m_tokenLength = tokenLength;
    // Closes the fragment at the token's start. At end of text the start and end are both column 0
    // of the missing line, so nothing is added.
    appendPiece(startLine, startColumn, m_lineIndex, m_tokenColumn);
    m_trimmedFragment = m_fragment;
    TrimBlanks(m_trimmedFragment);
    // Saved here and added to the statement text by the next call.
    m_lastToken = lineAt(m_lineIndex).substr(size_t(m_tokenColumn), size_t(m_tokenLength));
    appendWithBlank(m_statementText, m_trimmedFragment);
    return m_token;
}

std::string TParserScanner::TokenText() const
{
    const std::string& line = currentLine();
    // At end of text the current line is the empty text, so the token text is empty too.
    if (size_t(m_tokenColumn) >= line.size())
        return {};
    return line.substr(size_t(m_tokenColumn), size_t(m_tokenLength));
}

std::string TParserScanner::StatementText(bool withToken) const
{
    std::string text = m_statementText;
    TrimBlanks(text);
    if (withToken) {
        text += ' ';
        text += TokenText();
    }
    return text;
}

// Dropping the last token as well keeps the token just returned out of the next statement's text.
void TParserScanner::ResetStatement()
{
    m_statementText.clear();
    m_lastToken.clear();
}

} // namespace expr
