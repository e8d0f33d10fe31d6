#pragma once

#include "core/MainState.h"
#include "core/ui/MainPage.h"

class ExtStringGrid;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

// The page 号码分析: the range, the option pages 基本, 高级 and 蓝球, and the analysis grid ESG_Detail.
class NumberAnalysisPage : public MainPage
{
    Q_OBJECT
public:
    explicit NumberAnalysisPage(PageHost& host);

    void applySettings(const MainSettings& settings) override;
    void collectSettings(MainSettings& settings) const override;
    void startUp() override;
    void startUpFinished() override;
    void historyReloaded() override;

public slots:
    void CB_Analysis_StartChange();
    void ck_Analysis_frqClick();
    void ESG_DetailKeyDown(QKeyEvent* event);
    void ESG_DetailMouseEnter();
    void ESG_DetailMouseLeave();

private:
    void fillSchemeLists(MainState::SchemeKind kind, int used);

    QComboBox* CB_Analysis_Start = nullptr;
    QComboBox* CB_Analysis_end = nullptr;
    QTabWidget* PageCtrl_Analysis = nullptr;
    QCheckBox* ck_Analysis_frq = nullptr;
    QLineEdit* ed_analysis_frq = nullptr;
    QLineEdit* ED_analysis_hot1 = nullptr;
    QLineEdit* ED_analysis_hot2 = nullptr;
    QLineEdit* ED_analysis_hot3 = nullptr;
    QComboBox* CB_analysis_area = nullptr;
    QComboBox* CB_analysis_div = nullptr;
    QComboBox* CB_Analysis_ComArea = nullptr;
    QComboBox* CB_Analysis_SelfHLT = nullptr;
    QComboBox* CB_Analysis_Expression = nullptr;
    ExtStringGrid* ESG_Detail = nullptr;
};
