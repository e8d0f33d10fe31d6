#pragma once

#include "core/ui/MainPage.h"

#include <memory>

class ChartView;
class ExtStringGrid;
class QCheckBox;
class QComboBox;
class QFrame;
class RadioGroup;
struct FrequencyCounts;

// The page 号码概率: how often each red or blue number was drawn over a range, as bars and as a table.
class ProbabilityPage : public MainPage
{
    Q_OBJECT
public:
    explicit ProbabilityPage(PageHost& host);

    void historyReloaded() override;

    // RedCountRecords and BlueCountRecords of the last count.
    std::shared_ptr<const FrequencyCounts> countRecords() const { return CountRecords; }

public slots:
    bool CountFrequencies(int Start, int End);
    void CB_glStarTermChange();
    void LB_HMGL_10Click(int Tag);
    void RG_zxTypeClick();
    void ck_Rate3DClick();
    void ck_RateTitleClick();
    void ck_RateValueClick();
    void ck_RateLengClick();
    void ck_RateDataClick();
    void ESG_RateKeyDown(QKeyEvent* event);
    void ESG_RateMouseEnter();
    void ESG_RateMouseLeave();

protected:
    void buildContent() override;

private:
    std::shared_ptr<const FrequencyCounts> CountRecords;

    QComboBox* CB_glStarTerm = nullptr;
    QComboBox* CB_glEndTerm = nullptr;
    RadioGroup* RG_zxType = nullptr;
    RadioGroup* Radio_G_RateSortType = nullptr;
    QCheckBox* ck_Rate3D = nullptr;
    QCheckBox* ck_RateTitle = nullptr;
    QCheckBox* ck_RateValue = nullptr;
    QCheckBox* ck_RateLeng = nullptr;
    QCheckBox* ck_RateData = nullptr;
    QFrame* PN_RateData = nullptr;
    ExtStringGrid* ESG_Rate = nullptr;
    ChartView* CT_zxRate = nullptr;
};
