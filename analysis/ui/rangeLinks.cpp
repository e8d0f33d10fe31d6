/*
 * Creates the link-style range shortcuts as ClickLabels, connects their clicks by object name, and
 * applies a resolved range to a pair of period lists. addRangeLinks must run before
 * connectRangeLinks, because connectRangeLinks looks the labels up under parent.
 */
#include "analysis/ui/rangeLinks.h"

#include "core/ui/ClickLabel.h"

#include "analysis/rangeShortcut.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QSignalBlocker>

namespace {

// Tag 1000 means the end period's year and tag 0 means all draws. Any other tag is a count, so 50
// produces "统计范围：50期（已选定的结束期不变）".
QString rangeHint(int tag)
{
    if (tag == 1000)
        return QStringLiteral("统计范围：全年（结束期所在的年份）");
    if (tag == 0)
        return QStringLiteral("统计范围：全部");
    return QStringLiteral("统计范围：") + QString::number(tag) + QStringLiteral("期（已选定的结束期不变）");
}

} // namespace

void addRangeLinks(QBoxLayout* layout, QWidget* parent, std::span<const RangeLink> links)
{
    for (const RangeLink& link : links) {
        auto* label = new ClickLabel(QString::fromUtf8(link.caption), parent);
        // connectRangeLinks searches for this object name, so it must match the entry in the
        // table.
        label->setObjectName(QString::fromLatin1(link.name));
        label->setTag(link.tag);
        label->setToolTip(rangeHint(link.tag));
        label->setCursor(Qt::PointingHandCursor);
        label->setStyleSheet(QStringLiteral("color: #0000FF; text-decoration: underline;"));
        layout->addWidget(label);
    }
}

void connectRangeLinks(QWidget* parent, std::span<const RangeLink> links, const std::function<void(int)>& handler)
{
    for (const RangeLink& link : links) {
        // findChild searches all of parent's descendants. A link with no label is skipped
        // silently.
        auto* label = parent->findChild<ClickLabel*>(QString::fromLatin1(link.name));
        if (!label)
            continue;
        // The tag is read when the label is clicked. Using parent as the context object drops the
        // connection when parent is destroyed.
        QObject::connect(label, &ClickLabel::clicked, parent, [label, handler] { handler(label->tag()); });
    }
}

void selectRangeShortcut(int tag, QComboBox* start, QComboBox* end, const std::vector<DrawRecord>& draws)
{
    // The range is resolved relative to the end list's current selection.
    const DrawRange range = ResolveRangeShortcut(tag, end->currentIndex(), draws);
    // An invalid range, or an end beyond either list, leaves both selections unchanged.
    if (!range.valid() || range.end >= start->count() || range.end >= end->count())
        return;
    // Both lists are blocked, so the caller must start any refresh itself.
    const QSignalBlocker startBlocker(start);
    const QSignalBlocker endBlocker(end);
    start->setCurrentIndex(range.start);
    end->setCurrentIndex(range.end);
}
