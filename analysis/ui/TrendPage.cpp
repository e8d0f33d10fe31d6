#include "analysis/ui/TrendPage.h"

#include "core/MainState.h"
#include "core/mainSettings.h"
#include "core/ui/AlignedPanel.h"
#include "platform/Rounding.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

TrendPage::TrendPage(PageHost& host) : MainPage(host, QStringLiteral("TabS_Main4"), QStringLiteral("号码趋势"))
{
    CB_Line_PointCount = new QComboBox(this);
    CB_Line_PointCount->setObjectName(QStringLiteral("CB_Line_PointCount"));
    for (int points = 30; points <= 100; points += 10)
        CB_Line_PointCount->addItem(QString::number(points));
    CB_Line_PointCount->addItem(QStringLiteral("All"));
    CB_Line_PointCount->setCurrentIndex(0);

    PN_LineTop = new AlignedPanel(this);
    PN_LineTop->setObjectName(QStringLiteral("PN_LineTop"));
    auto* lower = new QWidget(this);
    lower->setObjectName(QStringLiteral("PN_LineBottom"));
    lower->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto* options = new QHBoxLayout;
    options->addWidget(CB_Line_PointCount);
    options->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(options);
    layout->addWidget(PN_LineTop);
    layout->addWidget(lower, 1);
}

void TrendPage::applySettings(const MainSettings& s)
{
    CB_Line_PointCount->setCurrentIndex(s.CTPC);
}

void TrendPage::collectSettings(MainSettings& s) const
{
    s.CTPC = CB_Line_PointCount->currentIndex();
}

void TrendPage::windowResized(const QSize& frame)
{
    PN_LineTop->setPreferredHeight(Round((frame.height() - 120) * 2 / 3.0));
}

void TrendPage::historyReloaded()
{
    if (!state().history().empty())
        BuildTrendCharts();
}

void TrendPage::BuildTrendCharts() {}
