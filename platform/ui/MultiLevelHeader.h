#pragma once

#include <QHash>
#include <QHeaderView>
#include <QStringList>
#include <utility>
#include <vector>

class ExtGridModel;

// The title row of the string grid. A title "A|B|C" is drawn as stacked levels A over B over C; the leading
// levels that neighbouring shown columns share are drawn as one cell, and a column's last level reaches down
// to the bottom of the row.
class MultiLevelHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit MultiLevelHeader(QWidget* parent = nullptr);

    void setGridModel(ExtGridModel* model);
    void setMultiLevel(bool on);
    bool multiLevel() const { return m_multiLevel; }
    // 0: as high as the levels need.
    void setTitleHeight(int pixels);
    int titleHeight() const { return m_titleHeight; }
    int levelCount() const;
    // Width at the left edge covered by other drawing (the fixed columns); merged texts are centred beside it.
    void setTextInset(int pixels);
    // The header of a grid's fixed columns takes its level heights from the grid's own header, and leaves the
    // text of a heading that goes on beyond the fixed columns to that header.
    void followHeights(MultiLevelHeader* leader);
    // The height of each level, top first: as high as the level's texts need at their cells' widths, wrapped
    // where a cell is narrow; together at least the set title height, the extra shared among the levels.
    std::vector<int> levelHeights() const;
    QSize sizeHint() const override;

    // Pure helpers behind the drawing.
    static QStringList splitTitle(const QString& title);
    // Whether two titles share the heading level (a level above each title's last one).
    static bool sharesLevel(const QStringList& a, const QStringList& b, int level);
    // The run [first, last] of shown columns drawn as one cell with col at the level; col alone when the
    // level is col's last one or col is not shown.
    static std::pair<int, int> mergedRun(const std::vector<QStringList>& titles, const std::vector<bool>& shown,
                                         int col, int level);
    // The columns [first, last) of a text needing textWidth in a cell [left, right) of which [shownLeft,
    // shownRight) is on screen: the shown part when the text fits there, else the text's width as near the
    // shown part's middle as the cell allows, so that a text partly scrolled away keeps its lines.
    static std::pair<int, int> textSpan(int left, int right, int shownLeft, int shownRight, int textWidth);
    // Where the text of col's title level is drawn, in the header's coordinates; for tests.
    QRect titleTextRect(int col, int level) const;

signals:
    void titleClicked(int col);
    void levelHeightsChanged();

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void changeEvent(QEvent* event) override;

private:
    QStringList levelsOf(int col) const;
    struct LevelPlace
    {
        QRect cell;
        QRect text;
    };
    // The cell of col's title level within the section drawn at sectionRect, and where its text goes.
    LevelPlace placeLevel(int col, int level, const QStringList& levels, const QRect& sectionRect,
                          const QFont& font) const;
    QFont levelFont(int col, int level, int levelCount) const;
    std::pair<int, int> runAt(int col, int level) const;
    // Whether the heading of col at the level goes on into columns this header does not show.
    bool runGoesBeyond(int col, int level) const;
    void titlesChanged();
    std::vector<int> neededHeights() const;
    // Sizes and titles change in bursts (a grid fits each column in turn): the heights are counted once after.
    void heightsMayChange();
    void recountHeights();

    ExtGridModel* m_model = nullptr;
    bool m_multiLevel = true;
    int m_titleHeight = 0;
    mutable int m_levels = 1;
    mutable bool m_levelsDirty = true;
    int m_textInset = 0;
    MultiLevelHeader* m_leader = nullptr;
    mutable std::vector<int> m_heights;
    mutable bool m_heightsDirty = true;
    // Wrapped title heights by text and width: every column added or hidden measures all titles again.
    mutable QHash<std::pair<QString, int>, int> m_textHeights;
    // Per column: its own title's height at the width it was last counted at.
    struct OwnTitleHeight
    {
        QString text;
        int width = -1;
        int height = 0;
    };
    mutable std::vector<OwnTitleHeight> m_ownHeights;
    bool m_recountQueued = false;
    std::vector<int> m_reportedHeights;
};
