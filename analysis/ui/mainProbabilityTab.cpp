#include "core/ui/main.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// The tab 号码概率: the range of draws counted and the count chart.

void TMainFrm::buildProbabilityTab(QWidget* page)
{
    CB_glStarTerm = new QComboBox(page);
    CB_glStarTerm->setObjectName(QStringLiteral("CB_glStarTerm"));
    CB_glEndTerm = new QComboBox(page);
    CB_glEndTerm->setObjectName(QStringLiteral("CB_glEndTerm"));

    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(QStringLiteral("起始"), page));
    range->addWidget(CB_glStarTerm);
    range->addWidget(new QLabel(QStringLiteral("结束"), page));
    range->addWidget(CB_glEndTerm);
    range->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(range);
    layout->addStretch();
}
