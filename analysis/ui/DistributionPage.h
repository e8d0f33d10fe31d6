#pragma once

#include "core/MainState.h"
#include "core/mainSettings.h"
#include "core/ui/MainPage.h"

#include <optional>
#include <utility>

class ClickLabel;
class OmissionDetailOpener;
class ExtStringGrid;
class QCheckBox;
class QComboBox;
class QLineEdit;
class RadioGroup;

// The page 红球分布: the column order, zones and colours of the red distribution grid, and the grid with its
// selection row.
class DistributionPage : public MainPage
{
    Q_OBJECT
public:
    explicit DistributionPage(PageHost& host);

    void applySettings(const MainSettings& settings) override;
    void collectSettings(MainSettings& settings) const override;
    void historyReloaded() override;

    // Where the grid's double click opens the omission history of a ball; none until it is given.
    void setOmissionDetailOpener(OmissionDetailOpener* opener) { m_omissionDetail = opener; }

public slots:
    void FillRedDistributionGrid();
    // False when the order of that item of RadioG_1 cannot be built; RedColumnOrder then stays as it was.
    bool BuildRedColumnOrder(int Scheme);
    void MarkRedGridCell(int Flag, int Number, int Row);
    void RadioG_1Click();
    void ed_redfb_SelfSortKeyPress(); // Enter in the edit
    void CB_FB_RedChange();
    void CB_redfb_SelfareaChange();
    void PN_RedFB_Color1Click();
    void PN_RedFB_Color2Click();
    void RedGridCellClick(int ACol, int ARow);
    void RedGridDblClick();
    void CK_DisAppearClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool refreshWhenShown() const override { return true; }
    void buildContent() override;
    bool refreshNeedsSizes() const override { return true; }

private:
    // The selection row marked again from the picked reds.
    void markSelectionRow();
    void fillSchemeList(MainState::SchemeKind kind);
    // The interval schemes were loaded: the order 方案 keeps its scheme by name, or takes the first scheme when
    // the name is gone, and a grid in that order is built again in what the list shows.
    void areaSchemesLoaded();
    void rememberOrderScheme();
    // Notes the order kept from the settings or the scheme the last load took away.
    void sayKeptOrder();
    // The edit and the scheme list that go with an order.
    void showOrderControls(int order);
    // At start-up, or when the schemes were loaded again: an order that cannot be built gives way to 自然 for
    // this run, without a warning; true when it did.
    bool fallBackFromUnbuildableOrder();

    // The order that could not be built at start-up or after a load of the schemes, kept for the settings until
    // the user picks an order; -1 when none.
    int m_keptOrder = -1;
    // What to say of the order 方案 whose scheme a load of the schemes took away, and of what took its place;
    // empty when nothing.
    QString m_goneOrderScheme;
    // The position (RedAreaScheme) and name of the scheme of the order 方案 as last loaded or chosen; none when
    // RedAreaScheme names no loaded scheme.
    std::optional<std::pair<int, QString>> m_orderScheme;
    bool m_filledOnce = false;
    // Given before the controls were made.
    std::optional<MainSettings> m_settings;
    bool m_areasLoaded = false;

    OmissionDetailOpener* m_omissionDetail = nullptr;

    RadioGroup* RadioG_1 = nullptr;
    QLineEdit* ed_redfb_SelfSort = nullptr;
    QComboBox* CB_redfb_Selfarea = nullptr;
    QComboBox* CB_FB_Red = nullptr;
    ClickLabel* PN_RedFB_Color1 = nullptr;
    ClickLabel* PN_RedFB_Color2 = nullptr;
    QCheckBox* CK_DisAppear = nullptr;
    ExtStringGrid* RedGrid = nullptr;
};
