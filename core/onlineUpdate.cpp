#include "core/onlineUpdate.h"

#include "core/Constants.h"
#include "core/DrawStore.h"
#include "core/drawText.h"
#include "core/writeProblem.h"
#include "platform/DialogService.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "platform/LimitTimer.h"
#include "platform/QuotedValue.h"
#include "platform/WebAddress.h"

#include <QHash>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <utility>

namespace {

const QString UpdateSection = QStringLiteral("Update");
const QString DateKey = QStringLiteral("Date");
const QString PageName = QStringLiteral("his311.html");
const QString ListErrorText = QStringLiteral("开奖号码列表格式错误，请重新执行更新！");
const QString PageUnavailableText = QStringLiteral("开奖页面获取失败，请稍后再试！");
const QString UnreadableLineText = QStringLiteral("无法读取的一行：");
const QString DrawInHeaderText = QStringLiteral("应为标题的一行：");
const QString PeriodConflictText = QStringLiteral("期号相同而号码不同的两行：");

QString decodeEntities(QString text)
{
    static const QRegularExpression numeric(QStringLiteral("&#(x?)([0-9A-Fa-f]{1,6});"));
    QString out;
    qsizetype last = 0;
    auto it = numeric.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        bool ok = false;
        const uint code = m.captured(2).toUInt(&ok, m.captured(1).isEmpty() ? 10 : 16);
        if (ok && code > 0 && code <= 0x10FFFF)
            out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    out.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    out.replace(QLatin1String("&lt;"), QLatin1String("<"));
    out.replace(QLatin1String("&gt;"), QLatin1String(">"));
    out.replace(QLatin1String("&quot;"), QLatin1String("\""));
    out.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return out;
}

struct MarkupTag
{
    QLatin1String name;     // the element of a hidden block, lower case
    bool hidden = false;    // opens a script, style or head block
    bool lineBreak = false; // ends a line: <br>, and the end of a paragraph, division, row, item, heading
};

bool isNameChar(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// What a tag (the text between "<" and ">") means for the page's text.
MarkupTag markupTag(QStringView inner)
{
    static const QLatin1String hiddenNames[] = {QLatin1String("script"), QLatin1String("style"), QLatin1String("head")};
    static const QLatin1String endNames[] = {QLatin1String("p"),  QLatin1String("div"), QLatin1String("tr"),
                                             QLatin1String("li"), QLatin1String("h1"),  QLatin1String("h2"),
                                             QLatin1String("h3"), QLatin1String("h4"),  QLatin1String("h5"),
                                             QLatin1String("h6"), QLatin1String("pre")};
    MarkupTag tag;
    // A hidden block opens right at "<"; a line break may have blanks before its name.
    qsizetype p = 0;
    const bool leadingBlank = p < inner.size() && inner[p].isSpace();
    while (p < inner.size() && inner[p].isSpace())
        ++p;
    const bool closing = p < inner.size() && inner[p] == u'/';
    if (closing)
        ++p;
    qsizetype end = p;
    while (end < inner.size() && isNameChar(inner[end]))
        ++end;
    const QStringView name = inner.mid(p, end - p);
    if (!closing && !leadingBlank) {
        for (const QLatin1String& hidden : hiddenNames) {
            if (name.compare(hidden, Qt::CaseInsensitive) == 0) {
                tag.name = hidden;
                tag.hidden = true;
                return tag;
            }
        }
    }
    if (!closing) {
        tag.lineBreak = name.compare(QLatin1String("br"), Qt::CaseInsensitive) == 0;
        return tag;
    }
    for (const QLatin1String& endName : endNames) {
        if (name.compare(endName, Qt::CaseInsensitive) == 0)
            tag.lineBreak = true;
    }
    return tag;
}

// A reply without a transfer error, with HTTP status 200 and no shorter than its declared length.
bool isCompleteReply(QNetworkReply& reply, const QByteArray& body)
{
    if (reply.error() != QNetworkReply::NoError)
        return false;
    if (reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        return false;
    // A compressed body is longer once unpacked, so its declared length says nothing about what arrived.
    const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed().toLower();
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    if ((encoding.isEmpty() || encoding == "identity") && length.isValid() && body.size() < length.toLongLong())
        return false;
    return true;
}

// Every run of ASCII digits of the line in order, as decimal integers, into draw: period, six reds, blue, and into
// figures (when given) how many digits each has. How many the line holds, counted up to nine (the start of a
// ninth ends the reading); 0 when one of the first eight has more than seven digits.
int readNumbers(const QString& line, DrawRecord& draw, std::array<int, 8>* figures = nullptr)
{
    int count = 0;
    const QString trimmed = line.trimmed();
    qsizetype i = 0;
    while (i < trimmed.size()) {
        if (trimmed[i] < u'0' || trimmed[i] > u'9') {
            ++i;
            continue;
        }
        if (count == 8)
            return 9;
        qint64 value = 0;
        const qsizetype start = i;
        while (i < trimmed.size() && trimmed[i] >= u'0' && trimmed[i] <= u'9') {
            value = value * 10 + (trimmed[i].unicode() - u'0');
            if (value > 9999999)
                return 0;
            ++i;
        }
        if (figures)
            (*figures)[size_t(count)] = int(i - start);
        draw[count++] = int(value);
    }
    return count;
}

// A page line as a message shows it: a page line can be as long as the page.
QString shownLine(const QString& line)
{
    return quotedValue(line);
}

} // namespace

OnlineDrawUpdate::OnlineDrawUpdate(DrawStore& store, DialogService& dialogs, const QString& settingsPath,
                                   QObject* parent)
    : QObject(parent), m_store(store), m_dialogs(dialogs), m_settingsPath(settingsPath),
      m_network(new QNetworkAccessManager(this)), m_limit(new LimitTimer(this))
{
    connect(m_limit, &LimitTimer::timeout, this, &OnlineDrawUpdate::onTimeLimit);
}

OnlineDrawUpdate::~OnlineDrawUpdate()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void OnlineDrawUpdate::setClock(LimitClock* clock)
{
    m_limit->setClock(clock);
}

QString OnlineDrawUpdate::dateText(const QDate& date)
{
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

QString OnlineDrawUpdate::today() const
{
    return dateText(m_today ? m_today() : QDate::currentDate());
}

QUrl OnlineDrawUpdate::resultsPageUrl(const QString& resultsBase)
{
    const QString base = resultsBase.trimmed().isEmpty() ? Tavrin::DefaultResultsBase : resultsBase;
    const QUrl url(base + PageName, QUrl::StrictMode);
    return isWebAddress(url) ? url : QUrl();
}

QString OnlineDrawUpdate::pageText(const QByteArray& body)
{
    const QString text = Gbk::decode(body);
    if (!text.contains(QLatin1Char('<')))
        return text;
    // The text a browser shows: scripts and styles dropped, line-breaking elements turned into line ends.
    // One pass, each character looked at a bounded number of times: a page without closing tags must not
    // make the search start again at every opening one.
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype open = text.indexOf(QLatin1Char('<'), i);
        if (open < 0) {
            out += QStringView(text).mid(i);
            break;
        }
        out += QStringView(text).mid(i, open - i);
        const qsizetype close = text.indexOf(QLatin1Char('>'), open + 1);
        if (close < 0) {
            // No tag ends any more: the rest is text as it stands.
            out += QStringView(text).mid(open);
            break;
        }
        const MarkupTag tag = markupTag(QStringView(text).mid(open + 1, close - open - 1));
        i = close + 1;
        if (tag.hidden) {
            // Up to the matching closing tag; an element left open hides the rest of the page.
            const qsizetype end = text.indexOf(QLatin1String("</") + tag.name, i, Qt::CaseInsensitive);
            const qsizetype endClose = end < 0 ? -1 : text.indexOf(QLatin1Char('>'), end + 2 + tag.name.size());
            if (endClose < 0)
                break;
            i = endClose + 1;
        } else if (tag.lineBreak) {
            out += QLatin1Char('\n');
        }
    }
    return decodeEntities(out);
}

bool OnlineDrawUpdate::isValidPage(const QString& text, const QStringList& lines)
{
    return lines.size() > 3 && text.contains(QLatin1String("chck="));
}

qsizetype OnlineDrawUpdate::drawInHeader(const QStringList& lines)
{
    for (qsizetype i = 0; i < std::min<qsizetype>(3, lines.size()); ++i) {
        // A draw line with a number too many is a draw line all the same: skipped as a heading, it would be lost.
        DrawRecord draw{};
        if (readNumbers(lines[i], draw) >= 8 && CheckEnteredDraw(draw) == DrawCheck::Ok)
            return i;
    }
    return -1;
}

std::vector<OnlineDrawUpdate::OfferedDraw> OnlineDrawUpdate::offeredDraws(const QStringList& drawLines,
                                                                          const std::vector<DrawRecord>& stored)
{
    QHash<int, DrawRecord> byPeriod;
    byPeriod.reserve(qsizetype(stored.size()));
    for (const DrawRecord& draw : stored)
        byPeriod.insert(draw[0], draw);
    std::vector<OfferedDraw> offered;
    for (const QString& line : drawLines) {
        OfferedDraw page{line.trimmed(), std::nullopt, std::nullopt};
        // A blank line is no draw; reading it would stop the whole update.
        if (page.line.isEmpty())
            continue;
        DrawRecord draw{};
        if (readDrawLine(page.line, draw)) {
            page.draw = draw;
            const auto known = byPeriod.constFind(draw[0]);
            if (known != byPeriod.cend()) {
                if (*known == draw)
                    continue;
                page.stored = *known;
            }
        }
        offered.push_back(std::move(page));
    }
    return offered;
}

bool OnlineDrawUpdate::readDrawLine(const QString& line, DrawRecord& draw)
{
    // A page cut inside its last number still holds eight numbers when the cut falls in the blue ("…-33-1" of
    // "…-33-16"): only the figures of the line's format tell a whole draw from a cut one.
    std::array<int, 8> figures{};
    if (readNumbers(line, draw, &figures) != 8 || figures != DrawLineFigures)
        return false;
    // The reds are stored sorted, as an entered or imported draw is.
    return CheckEnteredDraw(draw) == DrawCheck::Ok;
}

std::optional<OnlineDrawUpdate::PeriodConflict> OnlineDrawUpdate::periodConflict(const QStringList& drawLines)
{
    struct Seen
    {
        DrawRecord draw;
        QString line;
    };
    QHash<int, Seen> byPeriod;
    for (const QString& pageLine : drawLines) {
        const QString line = pageLine.trimmed();
        DrawRecord draw{};
        if (!readDrawLine(line, draw))
            continue;
        const auto seen = byPeriod.constFind(draw[0]);
        if (seen == byPeriod.cend())
            byPeriod.insert(draw[0], Seen{draw, line});
        else if (seen->draw != draw)
            return PeriodConflict{seen->line, line};
    }
    return std::nullopt;
}

QString OnlineDrawUpdate::questionText(const std::vector<OfferedDraw>& draws)
{
    QStringList lines;
    for (const OfferedDraw& draw : draws) {
        if (lines.size() == 10)
            break;
        if (!draw.stored) {
            lines.append(shownLine(draw.line));
            continue;
        }
        // The stored numbers without their period, which the line begins with: short enough for one line.
        const QString storedNumbers = formatDrawLine(*draw.stored).section(QLatin1Char(':'), 1);
        lines.append(shownLine(draw.line) + QStringLiteral("（替换已存的") + storedNumbers + QStringLiteral("）"));
    }
    const QString text = QStringLiteral("检测到以下号码更新：\n\n") + lines.join(QLatin1Char('\n'));
    return draws.size() <= 10 ? text : text + QStringLiteral("\n………………");
}

QString OnlineDrawUpdate::listErrorText(const QString& what, const QString& line)
{
    return ListErrorText + QLatin1Char('\n') + what + shownLine(line);
}

QString OnlineDrawUpdate::periodConflictText(const PeriodConflict& conflict)
{
    return ListErrorText + QLatin1Char('\n') + PeriodConflictText + QLatin1Char('\n') + shownLine(conflict.first) +
           QLatin1Char('\n') + shownLine(conflict.second);
}

bool OnlineDrawUpdate::clearDate()
{
    m_requested = true;
    IniFile ini(m_settingsPath);
    ini.writeString(UpdateSection, DateKey, QString());
    if (ini.save(Tavrin::ShortenSettingsText))
        return true;
    m_dialogs.message(m_dialogParent, Tavrin::ProductName, Tavrin::writeProblemText(m_settingsPath, ini.refusal()),
                      DialogService::Icon::Warning);
    return false;
}

void OnlineDrawUpdate::writeDate(const QString& value)
{
    IniFile ini(m_settingsPath);
    ini.writeString(UpdateSection, DateKey, value);
    if (!ini.save(Tavrin::ShortenSettingsText))
        m_dialogs.message(m_dialogParent, Tavrin::ProductName, Tavrin::writeProblemText(m_settingsPath, ini.refusal()),
                          DialogService::Icon::Warning);
}

bool OnlineDrawUpdate::run(const QString& resultsBase)
{
    if (m_running)
        return false;
    m_running = true;
    const bool requested = std::exchange(m_requested, false);
    if (!requested && IniFile(m_settingsPath).readString(UpdateSection, DateKey) == today()) {
        finish();
        return true;
    }
    const QUrl url = resultsPageUrl(resultsBase);
    emit waitingForPage(true);
    if (!url.isValid()) {
        // An address the program may not fetch is treated like a server that does not answer.
        onTimeLimit();
        return true;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    m_page.clear();
    m_largestKept = 0;
    m_reply = m_network->get(request);
    // Without a bound the network thread reads as fast as the answer comes, into a buffer of the reply that only
    // the end of the transfer empties: a page that never ends would take all memory before any check of its size.
    m_reply->setReadBufferSize(ReadBufferSize);
    connect(m_reply, &QNetworkReply::readyRead, this, &OnlineDrawUpdate::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &OnlineDrawUpdate::onReplyFinished);
    m_limit->start(m_timeLimitMs);
    return true;
}

void OnlineDrawUpdate::onReadyRead()
{
    // A page beyond any results page is not read further: the transfer is dropped, which counts as no page.
    if (!takeArrived())
        endWithoutPage();
}

bool OnlineDrawUpdate::takeArrived()
{
    while (m_reply && m_reply->bytesAvailable() > 0) {
        const QByteArray piece = m_reply->read(ReadBufferSize);
        if (piece.isEmpty())
            break;
        if (m_page.size() + piece.size() > MaxPageBytes)
            return false;
        m_page += piece;
        m_largestKept = std::max<qint64>(m_largestKept, m_page.size());
    }
    return true;
}

void OnlineDrawUpdate::endWithoutPage()
{
    m_limit->stop();
    dropReply();
    m_page = QByteArray();
    emit waitingForPage(false);
    emit statusText(PageUnavailableText);
    finish();
}

void OnlineDrawUpdate::dropReply()
{
    if (QNetworkReply* reply = m_reply) {
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void OnlineDrawUpdate::onTimeLimit()
{
    dropReply();
    m_page = QByteArray();
    m_dialogs.message(m_dialogParent, QStringLiteral("提示"),
                      QStringLiteral("服务器暂时无法响应你的更新请求，请稍后再试！"), DialogService::Icon::Warning);
    finish();
}

void OnlineDrawUpdate::onReplyFinished()
{
    if (!m_reply)
        return;
    if (!takeArrived()) {
        endWithoutPage();
        return;
    }
    m_limit->stop();
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    reply->deleteLater();
    const QByteArray body = std::exchange(m_page, QByteArray());
    emit waitingForPage(false);
    // A transfer that failed or broke off is no page: lines that happen to parse in a partial body would be
    // stored as draws, and the date would stop the retry.
    if (!isCompleteReply(*reply, body)) {
        emit statusText(PageUnavailableText);
        finish();
        return;
    }
    const QString text = pageText(body);
    QStringList lines = Gbk::splitLines(text);
    if (isValidPage(text, lines)) {
        if (const qsizetype header = drawInHeader(lines); header >= 0) {
            // Skipping it would leave a gap in the history that no later page fills.
            emit statusText(ListErrorText);
            m_dialogs.message(m_dialogParent, Tavrin::ProductName, listErrorText(DrawInHeaderText, lines[header]),
                              DialogService::Icon::Warning);
            finish();
            return;
        }
        lines.remove(0, 3);
        if (const std::optional<PeriodConflict> conflict = periodConflict(lines)) {
            // Storing either would be a guess.
            emit statusText(ListErrorText);
            m_dialogs.message(m_dialogParent, Tavrin::ProductName, periodConflictText(*conflict),
                              DialogService::Icon::Warning);
            finish();
            return;
        }
        if (applyDrawLines(lines))
            writeDate(today());
    }
    finish();
}

bool OnlineDrawUpdate::applyDrawLines(const QStringList& drawLines)
{
    std::vector<DrawRecord> stored;
    if (!m_store.all(stored)) {
        m_dialogs.message(m_dialogParent, Tavrin::ProductName, m_store.lastError(), DialogService::Icon::Warning);
        return false;
    }
    const std::vector<OfferedDraw> offered = offeredDraws(drawLines, stored);
    if (offered.empty()) {
        emit statusText(QStringLiteral("没有可以更新的开奖号码了！"));
        return true;
    }
    // Every line is read before the question: asked about a line, the user must not meet its refusal after Yes.
    // A line that cannot be read refuses the whole page, so that a broken list stores nothing.
    for (const OfferedDraw& draw : offered) {
        if (!draw.draw) {
            emit statusText(ListErrorText);
            m_dialogs.message(m_dialogParent, Tavrin::ProductName, listErrorText(UnreadableLineText, draw.line),
                              DialogService::Icon::Warning);
            return false;
        }
    }
    const DialogService::Button answer =
        m_dialogs.message(m_dialogParent, QStringLiteral("号码更新"), questionText(offered),
                          DialogService::Icon::Question, DialogService::Yes | DialogService::No);
    if (answer != DialogService::Yes)
        return true;
    emit statusText(QStringLiteral("开始更新号码...请稍候"));
    emit busy(true);
    std::vector<DrawRecord> draws;
    draws.reserve(offered.size());
    for (const OfferedDraw& draw : offered)
        draws.push_back(*draw.draw);
    // A changed period is replaced inside the same transaction as the rest, so a failure loses no stored draw.
    // The page was not taken in: the next start must try again.
    if (!m_store.storeMany(draws)) {
        // The lines are fine: the store's own error says what happened.
        emit busy(false);
        emit statusText(m_store.lastError());
        m_dialogs.message(m_dialogParent, Tavrin::ProductName, m_store.lastError(), DialogService::Icon::Warning);
        return false;
    }
    emit statusText(QStringLiteral("开奖号码已经入库……开奖更新各项分析数据，请稍候！"));
    emit drawsStored();
    emit busy(false);
    emit statusText(QStringLiteral("开奖号码更新完毕！"));
    return true;
}

void OnlineDrawUpdate::finish()
{
    m_running = false;
    emit finished();
}
