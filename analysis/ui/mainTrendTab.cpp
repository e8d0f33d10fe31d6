/*
 * Builds the 号码趋势 tab: a point-count list above PN_LineTop, and an expanding lower panel that
 * takes the remaining height.
 */
#include "core/ui/AlignedPanel.h"
#include "core/ui/main.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

// The tab 号码趋势: the ball and attribute choices, the value chart in PN_LineTop and the attribute chart.

void TMainFrm::buildTrendTab(QWidget* page)
{
    CB_Line_PointCount = new QComboBox(page);
    CB_Line_PointCount->setObjectName(QStringLiteral("CB_Line_PointCount"));
    // Adds 30, 40, … 100 (eight items) followed by "All", so index 0 means 30 points.
    for (int points = 30; points <= 100; points += 10)
        CB_Line_PointCount->addItem(QString::number(points));
    CB_Line_PointCount->addItem(QStringLiteral("All"));
    CB_Line_PointCount->setCurrentIndex(0);

    PN_LineTop = new AlignedPanel(page);
    PN_LineTop->setObjectName(QStringLiteral("PN_LineTop"));
    auto* lower = new QWidget(page);
    lower->setObjectName(QStringLiteral("PN_LineBottom"));
    // The lower panel expands with stretch 1; PN_LineTop keeps its own size.
    lower->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto* options = new QHBoxLayout;
    options->addWidget(CB_Line_PointCount);
    options->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(options);
    layout->addWidget(PN_LineTop);
    layout->addWidget(lower, 1);
}
