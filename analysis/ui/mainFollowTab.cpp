#include "core/ui/main.h"

#include "platform/ui/ExtStringGrid.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// The tab 号码伴随: the range and the companionship grids.

void TMainFrm::buildFollowTab(QWidget* page)
{
    CB_FollowStart = new QComboBox(page);
    CB_FollowStart->setObjectName(QStringLiteral("CB_FollowStart"));
    CB_FollowEnd = new QComboBox(page);
    CB_FollowEnd->setObjectName(QStringLiteral("CB_FollowEnd"));
    ESG_Follow = new ExtStringGrid(page);
    ESG_Follow->setObjectName(QStringLiteral("ESG_Follow"));
    ESG_FollowSort = new ExtStringGrid(page);
    ESG_FollowSort->setObjectName(QStringLiteral("ESG_FollowSort"));
    ESG_FollowSort->setMaximumHeight(110);

    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(QStringLiteral("起始"), page));
    range->addWidget(CB_FollowStart);
    range->addWidget(new QLabel(QStringLiteral("结束"), page));
    range->addWidget(CB_FollowEnd);
    range->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(range);
    layout->addWidget(ESG_Follow, 1);
    layout->addWidget(ESG_FollowSort);
}
