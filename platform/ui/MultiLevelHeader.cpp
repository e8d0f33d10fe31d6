#include "platform/ui/MultiLevelHeader.h"

#include "platform/ui/ExtGridModel.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <numeric>

MultiLevelHeader::MultiLevelHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    connect(this, &QHeaderView::sectionClicked, this, &MultiLevelHeader::titleClicked);
    connect(this, &QHeaderView::sectionResized, this, &MultiLevelHeader::heightsMayChange);
    connect(this, &QHeaderView::sectionCountChanged, this, &MultiLevelHeader::heightsMayChange);
}

void MultiLevelHeader::setGridModel(ExtGridModel* model)
{
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_model) {
        connect(m_model, &QAbstractItemModel::headerDataChanged, this, &MultiLevelHeader::titlesChanged);
        connect(m_model, &QAbstractItemModel::columnsInserted, this, &MultiLevelHeader::titlesChanged);
        connect(m_model, &QAbstractItemModel::columnsRemoved, this, &MultiLevelHeader::titlesChanged);
        connect(m_model, &QAbstractItemModel::modelReset, this, &MultiLevelHeader::titlesChanged);
        connect(m_model, &ExtGridModel::columnVisibilityChanged, this, &MultiLevelHeader::titlesChanged);
    }
    titlesChanged();
}

void MultiLevelHeader::setMultiLevel(bool on)
{
    if (m_multiLevel == on)
        return;
    m_multiLevel = on;
    titlesChanged();
}

void MultiLevelHeader::setTitleHeight(int pixels)
{
    m_titleHeight = std::max(0, pixels);
    m_heightsDirty = true;
    recountHeights();
}

QStringList MultiLevelHeader::splitTitle(const QString& title)
{
    return title.split(QLatin1Char('|'));
}

bool MultiLevelHeader::sharesLevel(const QStringList& a, const QStringList& b, int level)
{
    if (level < 0 || a.size() <= level + 1 || b.size() <= level + 1)
        return false;
    for (int k = 0; k <= level; ++k) {
        if (a[k] != b[k])
            return false;
    }
    return true;
}

namespace {

// Walks from col to both sides over shown columns while neighbours share the level.
template <typename Levels, typename Shown>
std::pair<int, int> runOf(int count, int col, int level, Levels levelsOf, Shown shown)
{
    if (col < 0 || col >= count || !shown(col))
        return {col, col};
    const QStringList own = levelsOf(col);
    int first = col;
    QStringList edge = own;
    for (int c = col - 1; c >= 0; --c) {
        if (!shown(c))
            continue;
        QStringList next = levelsOf(c);
        if (!MultiLevelHeader::sharesLevel(next, edge, level))
            break;
        first = c;
        edge = std::move(next);
    }
    int last = col;
    edge = own;
    for (int c = col + 1; c < count; ++c) {
        if (!shown(c))
            continue;
        QStringList next = levelsOf(c);
        if (!MultiLevelHeader::sharesLevel(edge, next, level))
            break;
        last = c;
        edge = std::move(next);
    }
    return {first, last};
}

} // namespace

std::pair<int, int> MultiLevelHeader::mergedRun(const std::vector<QStringList>& titles, const std::vector<bool>& shown,
                                                int col, int level)
{
    return runOf(
        static_cast<int>(titles.size()), col, level, [&](int c) { return titles[c]; },
        [&](int c) { return bool(shown[c]); });
}

QStringList MultiLevelHeader::levelsOf(int col) const
{
    if (!m_model)
        return {model() ? model()->headerData(col, Qt::Horizontal).toString() : QString()};
    if (!m_multiLevel)
        return {m_model->cells(col, 0)};
    return m_model->titleLevels(col);
}

int MultiLevelHeader::levelCount() const
{
    if (m_levelsDirty) {
        int levels = 1;
        if (m_model && m_multiLevel) {
            // Over the model's shown columns, so that the header of the fixed columns gets the same height.
            for (int c = 0; c < m_model->colCount(); ++c) {
                if (m_model->columnVisible(c))
                    levels = std::max(levels, static_cast<int>(m_model->titleLevels(c).size()));
            }
        }
        m_levels = levels;
        m_levelsDirty = false;
    }
    return m_levels;
}

// A group of columns shown one by one reports each of them: the levels are counted once, when next needed.
void MultiLevelHeader::titlesChanged()
{
    m_levelsDirty = true;
    heightsMayChange();
    viewport()->update();
}

void MultiLevelHeader::setTextInset(int pixels)
{
    if (pixels == m_textInset)
        return;
    m_textInset = pixels;
    viewport()->update();
}

void MultiLevelHeader::followHeights(MultiLevelHeader* leader)
{
    if (m_leader)
        disconnect(m_leader, nullptr, this, nullptr);
    m_leader = leader;
    if (m_leader) {
        connect(m_leader, &MultiLevelHeader::levelHeightsChanged, this, [this] {
            updateGeometry();
            emit geometriesChanged();
            viewport()->update();
        });
    }
    updateGeometry();
    emit geometriesChanged();
}

void MultiLevelHeader::changeEvent(QEvent* event)
{
    QHeaderView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_textHeights.clear();
        m_ownHeights.clear();
        heightsMayChange();
    }
}

void MultiLevelHeader::heightsMayChange()
{
    m_heightsDirty = true;
    if (m_recountQueued)
        return;
    m_recountQueued = true;
    QTimer::singleShot(0, this, &MultiLevelHeader::recountHeights);
}

void MultiLevelHeader::recountHeights()
{
    m_recountQueued = false;
    const std::vector<int> heights = levelHeights();
    if (heights == m_reportedHeights)
        return;
    m_reportedHeights = heights;
    updateGeometry();
    emit geometriesChanged();
    emit levelHeightsChanged();
    viewport()->update();
}

std::vector<int> MultiLevelHeader::levelHeights() const
{
    if (m_leader)
        return m_leader->levelHeights();
    if (m_heightsDirty) {
        m_heights = neededHeights();
        m_heightsDirty = false;
    }
    return m_heights;
}

std::vector<int> MultiLevelHeader::neededHeights() const
{
    const int depth = std::max(1, levelCount());
    const QFontMetrics metrics(font());
    // Many widths of a title come and go with the columns shown; the cache is not let grow without end.
    if (m_textHeights.size() > 4096)
        m_textHeights.clear();
    // A text's height in a cell of the given width, broken into lines where the cell is too narrow.
    const auto textHeight = [this, &metrics](const QString& text, int width) {
        if (text.isEmpty())
            return 0;
        width = std::max(1, width - 2);
        auto known = m_textHeights.constFind({text, width});
        if (known == m_textHeights.cend()) {
            const QRect box(0, 0, width, 1 << 20);
            known = m_textHeights.insert({text, width},
                                         metrics.boundingRect(box, Qt::AlignCenter | Qt::TextWordWrap, text).height());
        }
        return *known + 4;
    };
    std::vector<int> heights(std::size_t(depth), metrics.height() + 4);
    // The shown columns with their titles and widths; each is read once, as every level walks them all.
    struct Shown
    {
        const QStringList* levels = nullptr;
        int col = 0;
        int width = 0;
        int shared = 0; // the leading levels it shares with the next shown column as headings (sharesLevel)
    };
    std::vector<Shown> shown;
    const int columns = count();
    shown.reserve(std::size_t(columns));
    // The model keeps its titles split; other titles are split here, and kept while the heights are counted.
    const bool split = m_model && m_multiLevel;
    std::vector<QStringList> unsplit;
    unsplit.reserve(split ? 0 : std::size_t(columns));
    for (int c = 0; c < columns; ++c) {
        if (isSectionHidden(c))
            continue;
        const QStringList* levels = split ? &m_model->titleLevels(c) : &unsplit.emplace_back(levelsOf(c));
        if (!levels->isEmpty())
            shown.push_back({levels, c, sectionSize(c), 0});
    }
    for (std::size_t k = 0; k + 1 < shown.size(); ++k) {
        const QStringList& a = *shown[k].levels;
        const QStringList& b = *shown[k + 1].levels;
        const qsizetype headings = std::min(a.size(), b.size()) - 1;
        int shared = 0;
        while (shared < headings && a[shared] == b[shared])
            ++shared;
        shown[k].shared = shared;
    }
    // The headings above the columns' own titles, one merged run at a time.
    for (int level = 0; level + 1 < depth; ++level) {
        std::size_t k = 0;
        while (k < shown.size()) {
            if (shown[k].levels->size() <= level + 1) {
                ++k;
                continue;
            }
            int width = shown[k].width;
            std::size_t next = k + 1;
            for (; next < shown.size() && shown[next - 1].shared > level; ++next)
                width += shown[next].width;
            heights[std::size_t(level)] =
                std::max(heights[std::size_t(level)], textHeight(shown[k].levels->at(level), width));
            k = next;
        }
    }
    // A column's own title reaches down to the bottom: the lowest level grows where the title needs more.
    m_ownHeights.resize(std::size_t(columns));
    for (const Shown& column : shown) {
        const int own = std::min(static_cast<int>(column.levels->size()), depth) - 1;
        // Most titles keep their text and width from one count to the next. The copy kept of a title holds its
        // characters, so a title at the same address is the same text.
        const QString& title = column.levels->last();
        OwnTitleHeight& known = m_ownHeights[std::size_t(column.col)];
        if (known.width != column.width || known.text.constData() != title.constData() ||
            known.text.size() != title.size())
            known = {title, column.width, textHeight(title, column.width)};
        const int needed = known.height;
        const int room = std::accumulate(heights.begin() + own, heights.end(), 0);
        if (needed > room)
            heights.back() += needed - room;
    }
    const int total = std::accumulate(heights.begin(), heights.end(), 0);
    if (m_titleHeight > total) {
        const int extra = m_titleHeight - total;
        for (int k = 0; k < depth; ++k)
            heights[std::size_t(k)] += extra / depth + (k == depth - 1 ? extra % depth : 0);
    }
    return heights;
}

QSize MultiLevelHeader::sizeHint() const
{
    // The view reads only the height of a title row. The base class would measure the texts of up to 200
    // titles, again after every column added, resized or hidden.
    const std::vector<int> heights = levelHeights();
    return {length(), std::accumulate(heights.begin(), heights.end(), 0)};
}

std::pair<int, int> MultiLevelHeader::runAt(int col, int level) const
{
    return runOf(
        count(), col, level, [this](int c) { return levelsOf(c); }, [this](int c) { return !isSectionHidden(c); });
}

bool MultiLevelHeader::runGoesBeyond(int col, int level) const
{
    if (!m_model || col >= m_model->colCount())
        return false;
    const auto whole = runOf(
        m_model->colCount(), col, level, [this](int c) { return levelsOf(c); },
        [this](int c) { return m_model->columnVisible(c); });
    return whole.second > runAt(col, level).second;
}

std::pair<int, int> MultiLevelHeader::textSpan(int left, int right, int shownLeft, int shownRight, int textWidth)
{
    if (shownRight - shownLeft >= textWidth)
        return {shownLeft, shownRight};
    const int width = std::min(textWidth, right - left);
    const int first = std::clamp(shownLeft + (shownRight - shownLeft - width) / 2, left, right - width);
    return {first, first + width};
}

QFont MultiLevelHeader::levelFont(int col, int level, int levelCount) const
{
    QFont font = this->font();
    // The column's own title cell may carry a look of its own.
    if (level == levelCount - 1 && m_model && m_model->hasCellFont(col, 0))
        font.setBold(m_model->cellBold(col, 0));
    return font;
}

MultiLevelHeader::LevelPlace MultiLevelHeader::placeLevel(int col, int level, const QStringList& levels,
                                                          const QRect& sectionRect, const QFont& font) const
{
    const std::vector<int> heights = levelHeights();
    const int depth = static_cast<int>(heights.size());
    const int total = std::max(1, std::accumulate(heights.begin(), heights.end(), 0));
    const int height = sectionRect.height();
    auto levelTop = [&](int k) {
        const int above = std::accumulate(heights.begin(), heights.begin() + std::min(k, depth), 0);
        return sectionRect.top() + (height * above + total / 2) / total;
    };
    const bool lastLevel = level == static_cast<int>(levels.size()) - 1;
    const int top = levelTop(level);
    const int bottom = lastLevel ? sectionRect.bottom() + 1 : levelTop(level + 1);
    int left = sectionRect.left();
    int right = sectionRect.right() + 1;
    if (!lastLevel) {
        const auto [first, last] = runAt(col, level);
        left = sectionViewportPosition(first);
        right = sectionViewportPosition(last) + sectionSize(last);
    }
    LevelPlace place;
    place.cell = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    // A wide merged heading keeps its text inside the part that is on screen, beside the fixed columns.
    const int shownLeft = std::max(left, lastLevel ? 0 : std::min(m_textInset, right - 1));
    const int shownRight = std::min(right, viewport()->width());
    std::pair<int, int> span{shownLeft, shownRight};
    if (shownLeft > left || shownRight < right) {
        const QString& text = levels[level];
        // The room of the text's lines: one pixel on each side as the text is drawn, and one more, since a line
        // that fills its room exactly is broken.
        constexpr int Room = 3;
        int needed = int(std::ceil(QFontMetricsF(font).horizontalAdvance(text))) + Room;
        if (needed > shownRight - shownLeft) {
            // Too wide for one line in its whole cell: the lines it has there.
            if (needed > right - left) {
                const QRect box(0, 0, std::max(1, right - left - 2), 1 << 20);
                needed = QFontMetrics(font).boundingRect(box, Qt::AlignCenter | Qt::TextWordWrap, text).width() + Room;
            }
            span = textSpan(left, right, shownLeft, shownRight, needed);
        }
    }
    place.text = QRect(QPoint(span.first, top), QPoint(span.second - 1, bottom - 1)).adjusted(1, 0, -1, 0);
    return place;
}

QRect MultiLevelHeader::titleTextRect(int col, int level) const
{
    const QStringList levels = levelsOf(col);
    if (level < 0 || level >= levels.size())
        return {};
    const QRect section(sectionViewportPosition(col), 0, sectionSize(col), viewport()->height());
    return placeLevel(col, level, levels, section, levelFont(col, level, int(levels.size()))).text;
}

void MultiLevelHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    painter->save();
    painter->setClipRect(rect, Qt::IntersectClip);
    const QStringList levels = levelsOf(logicalIndex);
    const QColor face = palette().color(QPalette::Button);
    const QColor line = palette().color(QPalette::Mid);
    const int shownLevels = static_cast<int>(levels.size());

    for (int k = 0; k < shownLevels; ++k) {
        const bool lastLevel = k == shownLevels - 1;
        QColor background = face;
        QColor textColor = palette().color(QPalette::ButtonText);
        if (lastLevel && m_model) {
            if (m_model->hasCellColor(logicalIndex, 0))
                background = m_model->cellColor(logicalIndex, 0);
            if (m_model->hasCellFont(logicalIndex, 0)) {
                const QColor own = m_model->cellFontColor(logicalIndex, 0);
                if (own.isValid())
                    textColor = own;
            }
        }
        const QFont font = levelFont(logicalIndex, k, shownLevels);
        const LevelPlace place = placeLevel(logicalIndex, k, levels, rect, font);
        painter->fillRect(place.cell, background);
        painter->setPen(line);
        painter->drawLine(place.cell.topRight(), place.cell.bottomRight());
        painter->drawLine(place.cell.bottomLeft(), place.cell.bottomRight());
        // The grid's own header writes a heading that goes on beyond the fixed columns.
        if (!lastLevel && m_leader && runGoesBeyond(logicalIndex, k))
            continue;
        painter->setPen(textColor);
        painter->setFont(font);
        painter->drawText(place.text, Qt::AlignCenter | Qt::TextWordWrap, levels[k]);
    }
    painter->restore();
}
