#include "core/mainSettings.h"
#include "core/ui/RadioGroup.h"
#include "core/ui/main.h"

#include <QComboBox>
#include <QLineEdit>

// The window side of the settings file: controls and fields from MainSettings at start-up, and back at close.

void TMainFrm::applySettings(const MainSettings& s)
{
    CB_FB_Red->setCurrentIndex(s.FBRed);
    CB_FB_Blue->setCurrentIndex(s.FBBlue);
    RadioG_1->setItemIndex(s.FBST);
    RedAreaScheme = s.RedAreaScheme;
    // The column order's companion controls follow the order that was finally read.
    const bool selfSort = s.FBST == 4;
    const bool selfArea = s.FBST == 5;
    ed_redfb_SelfSort->setVisible(selfSort);
    ed_redfb_SelfSort->setEnabled(selfSort);
    CB_redfb_Selfarea->setVisible(selfArea);
    CB_redfb_Selfarea->setEnabled(selfArea);
    CB_FB_Red->setEnabled(!selfArea);
    CB_Line_PointCount->setCurrentIndex(s.CTPC);
    ed_redfb_SelfSort->setText(s.FBSS);
    RedColor1 = s.RedColor1;
    RedColor2 = s.RedColor2;
    BlueColor1 = s.BlueColor1;
    BlueColor2 = s.BlueColor2;

    ED_analysis_hot1->setText(s.HotSpan);
    ED_analysis_hot2->setText(s.HotMin);
    ED_analysis_hot3->setText(s.ColdSpan);
    ed_analysis_frq->setText(s.FrequencyDraws);

    UrlList = s.UrlList;
    ExitBoxShow = s.ExitBoxShow;
    RedPanelArrangement = s.RedPanelArrangement;
    CB_analysis_area->setCurrentIndex(s.FXArea);
    CB_analysis_div->setCurrentIndex(s.FXDivR);
}

MainSettings TMainFrm::collectSettings() const
{
    MainSettings s;
    s.FBRed = CB_FB_Red->currentIndex();
    s.FBBlue = CB_FB_Blue->currentIndex();
    s.FBST = RadioG_1->itemIndex();
    s.FBSS = ed_redfb_SelfSort->text();
    s.RedAreaScheme = RedAreaScheme;
    s.RedColor1 = RedColor1;
    s.RedColor2 = RedColor2;
    s.BlueColor1 = BlueColor1;
    s.BlueColor2 = BlueColor2;
    s.HotSpan = ED_analysis_hot1->text();
    s.HotMin = ED_analysis_hot2->text();
    s.ColdSpan = ED_analysis_hot3->text();
    s.FrequencyDraws = ed_analysis_frq->text();
    s.CTPC = CB_Line_PointCount->currentIndex();
    s.UrlList = UrlList;
    s.ExitBoxShow = ExitBoxShow;
    s.RedPanelArrangement = RedPanelArrangement;
    s.FXArea = CB_analysis_area->currentIndex();
    s.FXDivR = CB_analysis_div->currentIndex();
    return s;
}
