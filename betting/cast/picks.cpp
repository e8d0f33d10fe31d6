/*
 * Handles the picked red and blue sets: counting and pricing them, panel looks and positions,
 * quick-pick toggles, typed input, and saving or loading a selection file. Loading goes through
 * SelectionReader, which requires the red header first, then takes numbers and switches to blue at
 * the blue header. readSelectionLines feeds it whole lines. readSelectionFile streams decoded
 * pieces through SelectionLineScan, so only a line's head and number are kept. applySelectionRead
 * then replaces the picks unless the file was unreadable or began wrongly.
 */
#include "betting/cast/picks.h"

#include "betting/betTexts.h"
#include "core/metrics.h"
#include "core/numberList.h"
#include "platform/FileReading.h"
#include "platform/Gbk.h"
#include "platform/TextWriting.h"
#include "platform/VclColor.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

constexpr int PickedRedBackground = 0x00C4C4FF;
constexpr int PickedBlueBackground = 0x00FFD9B3;

int toggleIndex(QuickPick kind)
{
    Q_ASSERT(kind != QuickPick::Invert);
    // Each kind other than Invert indexes its toggle by its enum value.
    return int(kind);
}

} // namespace

NumberSet allNumbers(BallColour colour)
{
    NumberSet set;
    for (int n = 1; n <= ballMax(colour); ++n)
        set.set(n);
    return set;
}

QList<int> numbersOf(const NumberSet& set)
{
    QList<int> numbers;
    // Index 0 is never reported, and the numbers come out ascending.
    for (int n = 1; n < int(set.size()); ++n)
        if (set.test(n))
            numbers.append(n);
    return numbers;
}

SelectionCount selectionCount(int reds, int blues)
{
    SelectionCount count;
    if (reds < 6 || blues < 1)
        return count;
    qint64 combinations = 1;
    // For 7 reds the steps give 7, 21, 35, 35, 21, 7. With 2 blues, that makes 14 bets and 28
    // yuan.
    for (int i = 0; i < 6; ++i)
        combinations = combinations * (reds - i) / (i + 1); // exact at every step: a product of i+1 consecutive
    count.castable = true;
    count.bets = blues * combinations;
    count.yuan = 2 * count.bets;
    return count;
}

QString selectionInfoText(int reds, int blues)
{
    const SelectionCount count = selectionCount(reds, blues);
    const QString head = QStringLiteral("红球 %1 个　　蓝球 %2 个　　").arg(reds).arg(blues);
    if (!count.castable)
        return head + QStringLiteral("不足以组成1注　　『投注』按钮不可用");
    return head + QStringLiteral("可组成 %1 注　　需投入 %2 元").arg(count.bets).arg(count.yuan);
}

QString selectionMemoText(const NumberSet& set)
{
    QStringList parts;
    // Each number is written as two digits and joined with blanks, for example "03 17".
    for (int n : numbersOf(set))
        parts.append(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
    return parts.join(u' ');
}

BallPanelLook ballPanelLook(BallColour colour, bool picked)
{
    if (!picked)
        return {VclColor::clWindowText, false, VclColor::clBtnFace, 8};
    if (colour == BallColour::Red)
        return {VclColor::clRed, true, PickedRedBackground, 10};
    return {VclColor::clBlue, true, PickedBlueBackground, 10};
}

QString ballPanelCaption(int number)
{
    return QString::number(number);
}

QString ballPanelHint(BallColour colour, int number)
{
    return (colour == BallColour::Red ? BetTexts::RedPanelHint : BetTexts::BluePanelHint) + QString::number(number);
}

QPoint bluePanelPosition(int k)
{
    // k is 1-based, with four panels per column. For example, k=5 starts the second column at (55,
    // 20).
    return {20 + 35 * ((k - 1) / 4), 20 + 32 * ((k - 1) % 4)};
}

const std::array<RedPanelLayout, 5> RedPanelLayouts = {{
    {"N7x51", "排列一( 5 x 7 )", 7, 20, 20, 26, 38},
    {"N7x52", "排列二( 6 x 6 )", 6, 20, 16, 22, 45},
    {"N7x53", "排列三( 5 x 8 )", 8, 20, 20, 26, 30},
    {"N4x101", "排列四( 4 x 10 )", 10, 20, 20, 30, 26},
    {"N3x111", "排列五( 3 x 11 )", 11, 10, 30, 35, 25},
}};

const RedPanelLayout& redPanelLayout(int layout)
{
    // Any layout outside 1..4 falls back to layout 0.
    return RedPanelLayouts[layout >= 1 && layout <= 4 ? layout : 0];
}

QPoint redPanelPosition(int layout, int k)
{
    const RedPanelLayout& l = redPanelLayout(layout);
    // k is 1-based. Panels fill a row of perRow before starting the next one.
    const int column = (k - 1) % l.perRow;
    const int row = (k - 1) / l.perRow;
    return {l.left + column * l.columnStep, l.top + row * l.rowStep};
}

const std::array<QuickPickPanel, 12> QuickPickPanels = {{
    {"PN_SR_O", "奇", BallColour::Red, QuickPick::Odd},
    {"PN_SR_E", "偶", BallColour::Red, QuickPick::Even},
    {"PN_SR_P", "质", BallColour::Red, QuickPick::Prime},
    {"PN_SR_NP", "合", BallColour::Red, QuickPick::NotPrime},
    {"PN_SR_All", "全", BallColour::Red, QuickPick::All},
    {"PN_SR_RE", "反", BallColour::Red, QuickPick::Invert},
    {"PN_SB_O", "奇", BallColour::Blue, QuickPick::Odd},
    {"PN_SB_E", "偶", BallColour::Blue, QuickPick::Even},
    {"PN_SB_P", "质", BallColour::Blue, QuickPick::Prime},
    {"PN_SB_NP", "合", BallColour::Blue, QuickPick::NotPrime},
    {"PN_SB_All", "全", BallColour::Blue, QuickPick::All},
    {"PN_SB_RE", "反", BallColour::Blue, QuickPick::Invert},
}};

NumberSet quickPickNumbers(BallColour colour, QuickPick kind)
{
    NumberSet set;
    for (int n = 1; n <= ballMax(colour); ++n) {
        bool in = false;
        switch (kind) {
        case QuickPick::Odd:
            in = n % 2 == 1;
            break;
        case QuickPick::Even:
            in = n % 2 == 0;
            break;
        case QuickPick::Prime:
            in = IsPrimeNumber(n);
            break;
        case QuickPick::NotPrime:
            in = !IsPrimeNumber(n);
            break;
        // All and Invert both select the whole range. quickPickClick handles Invert itself with
        // allNumbers.
        case QuickPick::All:
        case QuickPick::Invert:
            in = true;
            break;
        }
        set.set(n, in);
    }
    return set;
}

bool& QuickPickToggles::of(BallColour colour, QuickPick kind)
{
    return (colour == BallColour::Red ? red : blue)[toggleIndex(kind)];
}

bool QuickPickToggles::isOn(BallColour colour, QuickPick kind) const
{
    return (colour == BallColour::Red ? red : blue)[toggleIndex(kind)];
}

void quickPickClick(Picks& picks, QuickPickToggles& toggles, BallColour colour, QuickPick kind)
{
    NumberSet& set = picks.of(colour);
    // Invert flips every number and never touches the toggles.
    if (kind == QuickPick::Invert) {
        set ^= allNumbers(colour);
        return;
    }
    bool& on = toggles.of(colour, kind);
    const NumberSet group = quickPickNumbers(colour, kind);
    // The toggle alternates per colour and kind: the first click adds the group and the next
    // removes it, whatever the set holds in between.
    if (on)
        set &= ~group;
    else
        set |= group;
    on = !on;
}

bool applyTypedNumbers(Picks& picks, BallColour colour, const QString& memoText)
{
    QString text = memoText;
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    // Line breaks become blanks so the memo parses as one list.
    const MyStrToInt numbers = ParseNumberList(text, ballMax(colour), 1);
    // If nothing parses, the picks stay as they were. Otherwise the set is replaced rather than
    // extended.
    if (numbers.Count == 0)
        return false;
    NumberSet& set = picks.of(colour);
    set.reset();
    for (int n : numbers.Items)
        set.set(n);
    return true;
}

QStringList selectionFileLines(const Picks& picks)
{
    // This is the layout SelectionReader expects: red header, reds, blue header, blues.
    QStringList lines{BetTexts::SelectionRedHeader};
    for (int n : numbersOf(picks.reds))
        lines.append(QString::number(n));
    lines.append(BetTexts::SelectionBlueHeader);
    for (int n : numbersOf(picks.blues))
        lines.append(QString::number(n));
    return lines;
}

bool writeSelectionFile(const QString& path, const Picks& picks)
{
    return writeTextLines(path, selectionFileLines(picks));
}

QString SelectionFileRead::message() const
{
    switch (status) {
    case Status::Ok:
        return {};
    case Status::WrongFirstLine:
        return BetTexts::SelectionWrongFormat + u'\n' + BetTexts::SelectionNotPicks + QDir::toNativeSeparators(path);
    case Status::BadLine:
        // The damage details are added only when the stream was cut off, not when a line was
        // merely wrong.
        return damage ? BetTexts::SelectionBadLine + u'\n' + textDamageText(*damage) : BetTexts::SelectionBadLine;
    case Status::Unreadable:
        return refusal;
    }
    return {};
}

namespace {

// Takes the lines of a selection file one by one; false once the read is decided.
class SelectionReader
{
public:
    bool take(const QString& line)
    {
        bool ok = false;
        // A line that is not a number passes 0, which only a header text can survive.
        const int n = line.trimmed().toInt(&ok);
        return take(line, ok ? n : 0);
    }
    // A line's text as far as a header could reach, and the number the line holds (0 when it holds none).
    bool take(QStringView head, int number)
    {
        if (m_first) {
            m_first = false;
            // The first line decides the whole read and must be the red header.
            if (head != BetTexts::SelectionRedHeader) {
                m_read.status = SelectionFileRead::Status::WrongFirstLine;
                return false;
            }
            return true;
        }
        // After the blue header, later numbers are checked against the blue range and stored as
        // blues.
        if (head == BetTexts::SelectionBlueHeader) {
            m_colour = BallColour::Blue;
            return true;
        }
        // A number without a panel of its colour stops the load like any other line that is not a number.
        if (number < 1 || number > ballMax(m_colour)) {
            m_read.status = SelectionFileRead::Status::BadLine;
            return false;
        }
        m_read.picks.of(m_colour).set(number);
        return true;
    }
    // The read stopped at a line past the bounds of a text file.
    void damaged(const TextDamage& damage)
    {
        // Damage before any line changes nothing, and result() then reports WrongFirstLine.
        if (m_first)
            return;
        m_read.status = SelectionFileRead::Status::BadLine;
        m_read.damage = damage;
    }
    SelectionFileRead result()
    {
        // A file that gave no line at all counts as one whose first line is wrong.
        if (m_first)
            m_read.status = SelectionFileRead::Status::WrongFirstLine;
        return m_read;
    }

private:
    SelectionFileRead m_read;
    BallColour m_colour = BallColour::Red;
    bool m_first = true;
};

// A line read character by character as it comes, holding only what decides it: its first characters, as far
// as a header reaches, and the number it holds as trimming and converting the whole line would find it (blanks
// around, an optional sign, ASCII digits). The conversion ends at a NUL character: what stands before it counts
// with ASCII blanks only after the digits, and what follows it does not count.
class SelectionLineScan
{
public:
    void take(QStringView text)
    {
        // The head keeps at most HeadChars+1 characters. A longer line therefore never equals a
        // header.
        if (m_head.size() <= HeadChars)
            m_head += text.first(std::min(text.size(), HeadChars + 1 - m_head.size()));
        for (const QChar c : text)
            step(c);
    }
    QStringView head() const { return m_head; }
    // The number, 0 when the line holds none or one outside 1 to 99.
    int number() const
    {
        // Lead, Sign and Bad mean no complete number was seen. Those stages, and a minus sign,
        // give 0.
        const bool whole = m_stage == Stage::Digits || m_stage == Stage::Trail || m_stage == Stage::Ended;
        return whole && !m_negative ? m_value : 0;
    }
    void clear() { *this = SelectionLineScan(); }

private:
    static constexpr qsizetype HeadChars = 8; // more than either header has
    enum class Stage { Lead, Sign, Digits, Trail, Ended, Bad };
    static bool isAsciiBlank(QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
    void step(QChar c)
    {
        const bool digit = c >= u'0' && c <= u'9';
        // A NUL ends the conversion. Digits right before it, or only ASCII blanks after the
        // digits, count. For example, "12" then NUL then "x" gives 12, while "12" with an
        // ideographic space and then NUL gives 0.
        if (c.isNull() && m_stage != Stage::Bad && m_stage != Stage::Ended) {
            const bool number = m_stage == Stage::Digits || (m_stage == Stage::Trail && m_asciiTrail);
            m_stage = number ? Stage::Ended : Stage::Bad;
            return;
        }
        switch (m_stage) {
        case Stage::Lead:
            if (c.isSpace())
                return;
            if (c == u'+' || c == u'-') {
                m_negative = c == u'-';
                m_stage = Stage::Sign;
                return;
            }
            m_stage = digit ? Stage::Digits : Stage::Bad;
            break;
        case Stage::Sign:
            m_stage = digit ? Stage::Digits : Stage::Bad;
            break;
        case Stage::Digits:
            if (!digit) {
                // The first non-digit after the digits must be a blank. Otherwise the whole line
                // is no number.
                m_stage = c.isSpace() ? Stage::Trail : Stage::Bad;
                m_asciiTrail = isAsciiBlank(c);
            }
            break;
        case Stage::Trail:
            if (!c.isSpace())
                m_stage = Stage::Bad;
            m_asciiTrail = m_asciiTrail && isAsciiBlank(c);
            return;
        case Stage::Ended:
        case Stage::Bad:
            return;
        }
        // The value is capped at 100 so that long runs of digits cannot overflow.
        if (m_stage == Stage::Digits && digit)
            m_value = std::min(m_value * 10 + (c.unicode() - u'0'), 100);
    }

    QString m_head;
    Stage m_stage = Stage::Lead;
    bool m_negative = false;
    bool m_asciiTrail = true; // every blank after the digits so far is an ASCII one
    int m_value = 0;
};

} // namespace

SelectionFileRead readSelectionLines(const QStringList& lines)
{
    SelectionReader reader;
    for (const QString& line : lines) {
        // The read stops at the first line that decides it, either a wrong first line or a bad
        // number.
        if (!reader.take(line))
            break;
    }
    return reader.result();
}

bool applySelectionRead(const SelectionFileRead& read, Picks& picks)
{
    // A BadLine read still applies: the numbers read before the bad line replace the picks.
    if (read.status == SelectionFileRead::Status::WrongFirstLine ||
        read.status == SelectionFileRead::Status::Unreadable)
        return false;
    picks = read.picks;
    return true;
}

SelectionFileRead readSelectionFile(const QString& path)
{
    // Line by line, each line as its pieces come, within the bounds of a text file: little memory and time.
    SelectionReader reader;
    QFile file(path);
    SelectionFileRead unreadable;
    unreadable.status = SelectionFileRead::Status::Unreadable;
    unreadable.path = path;
    if (!FileReading::openForReading(file, &unreadable.refusal))
        return unreadable;
    // The encoding is decided on the whole file first; the lines are then read past the byte order mark.
    Gbk::TextEncoding encoding;
    // The encoding is judged on the whole file before any line is handed on.
    if (!Gbk::detectEncoding(file, encoding)) {
        unreadable.refusal = FileReading::refusal(file);
        return unreadable;
    }
    if (!encoding.readable) {
        qint64 broken = 0;
        unreadable.refusal = Gbk::brokenLine(file, broken)
                                 ? FileReading::notTextRefusal(path, encoding.encoding, broken)
                                 : FileReading::refusal(file);
        return unreadable;
    }
    Gbk::LineReader lines(file);
    lines.readAs(encoding);
    Gbk::PieceDecoder codec(encoding.encoding);
    SelectionLineScan line;
    QByteArrayView piece;
    bool lineEnds = false;
    // Pieces are decoded as they come. At each line end the decoder is flushed, the line is
    // decided, and the scan restarts empty.
    while (lines.nextPiece(piece, lineEnds)) {
        line.take(codec.decode(piece));
        if (!lineEnds)
            continue;
        line.take(codec.finish());
        if (!reader.take(line.head(), line.number()))
            break;
        line.clear();
    }
    // A device error replaces whatever was read with an unreadable result.
    if (file.error() != QFileDevice::NoError) {
        unreadable.refusal = FileReading::refusal(file);
        return unreadable;
    }
    if (lines.damage())
        reader.damaged(*lines.damage());
    SelectionFileRead read = reader.result();
    read.path = path;
    return read;
}

QString withTxtSuffix(const QString& fileName)
{
    // The check ignores case, so "a.TXT" is kept as it is.
    if (fileName.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        return fileName;
    return fileName + QLatin1String(".txt");
}

MatrixDistribution matrixDistributionCheck(qint64 betCount)
{
    // The checks run in order: no bets, then over the limit, then over the quiet count, which asks
    // first.
    if (betCount == 0)
        return MatrixDistribution::Nothing;
    if (betCount > MatrixDistributionLimit)
        return MatrixDistribution::TooLarge;
    return betCount > MatrixDistributionQuiet ? MatrixDistribution::Ask : MatrixDistribution::Open;
}

int matrixDistributionScheme(int storedIndex, int schemeCount)
{
    // No schemes gives 0. A stored index outside 1..count falls back to 1.
    if (schemeCount <= 0)
        return 0;
    return storedIndex >= 1 && storedIndex <= schemeCount ? storedIndex : 1;
}
