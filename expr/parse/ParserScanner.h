#pragma once

#include <string>
#include <vector>

// Cuts a script into statement fragments and keywords. Keywords are found anywhere outside double-quoted
// strings and comments ("//" to the line end, "{" to "}"); single quotes are no strings to it.
namespace expr {

class TParserScanner
{
public:
    enum Token : unsigned char {
        tkNone = 1,
        tkAssign = 2,
        tkSemicolon = 3,
        tkFor = 4,
        tkTo = 5,
        tkDownto = 6,
        tkDo = 7,
        tkBegin = 8,
        tkEnd = 9,
        tkWhile = 10,
        tkRepeat = 11,
        tkUntil = 12,
        tkBreak = 13,
        tkIf = 14,
        tkThen = 15,
        tkElse = 16,
        tkEndOfText = 17,
        tkTry = 18,
        tkFinally = 19,
        tkExcept = 20,
    };

    TParserScanner() = default;
    TParserScanner(const TParserScanner&) = delete;
    TParserScanner& operator=(const TParserScanner&) = delete;

    // The lines are read where they are, and must stay unchanged until the scan ends.
    void Start(const std::vector<std::string>& lines);
    // The lines become the scanner's own.
    void Start(std::vector<std::string>&& lines);
    unsigned char NextToken();
    std::string TokenText() const;
    std::string StatementText(bool withToken) const;
    void ResetStatement();

    unsigned char token() const { return m_token; }
    int lineIndex() const { return m_lineIndex; }
    int tokenColumn() const { return m_tokenColumn; }
    const std::string& fragment() const { return m_fragment; }
    const std::string& trimmedFragment() const { return m_trimmedFragment; }
    const std::string& currentLine() const { return lineAt(m_lineIndex); }

private:
    void appendPiece(int startLine, int startColumn, int endLine, int endColumn);
    const std::string& lineAt(int index) const
    {
        return index < int(m_lines->size()) ? (*m_lines)[size_t(index)] : m_emptyText;
    }
    void restart();
    // Turns the tab at the place into a blank, in the scanner's own copy of the lines.
    void blankTab(int index, int column);
    static void appendWithBlank(std::string& target, const std::string& text);

    // The lines scanned: the caller's, until a tab is turned into a blank in a copy of the scanner's own. Most
    // texts have no tab, and a long one is then never copied.
    const std::vector<std::string>* m_lines = &m_ownLines;
    std::vector<std::string> m_ownLines;
    std::string m_emptyText;
    std::string m_fragment;
    std::string m_statementText;
    std::string m_lastToken;
    unsigned char m_token = tkNone;
    int m_tokenLength = 0;
    int m_lineIndex = 0;
    int m_tokenColumn = 0;
    std::string m_trimmedFragment;
};

} // namespace expr
