#pragma once

#include "core/DrawHistory.h"
#include "core/SchemeRecords.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <bitset>
#include <functional>
#include <memory>
#include <utility>

// What the main window's pages share: the draw history, the picked balls, the loaded schemes, the colours
// and orders of the distribution grids and the settings values. Pages read it and refresh themselves on its
// signals; only the shell replaces the history and the schemes.
class MainState : public QObject
{
    Q_OBJECT
public:
    enum class SchemeKind { Expressions, Matrices, Areas };

    explicit MainState(QObject* parent = nullptr);

    // The history of the last load; a worker keeps the snapshot it started with.
    const DrawHistoryData& history() const { return *m_history; }
    std::shared_ptr<const DrawHistoryData> historySnapshot() const { return m_history; }
    void setHistory(std::shared_ptr<const DrawHistoryData> history);
    // The period of every draw as text, in history order: the lines of the period list and range lists.
    const QStringList& periodTexts() const { return m_periodTexts; }

    // Picked numbers: reds 1 … 33, blues 1 … 16 (bit 0 unused).
    const std::bitset<34>& pickedReds() const { return m_pickedReds; }
    const std::bitset<17>& pickedBlues() const { return m_pickedBlues; }
    bool isRedPicked(int n) const { return n >= 1 && n <= 33 && m_pickedReds.test(std::size_t(n)); }
    bool isBluePicked(int n) const { return n >= 1 && n <= 16 && m_pickedBlues.test(std::size_t(n)); }
    void setRedPicked(int n, bool picked);
    void setBluePicked(int n, bool picked);
    // The whole pick set at once: one picksChanged when anything changed (bit 0 is ignored).
    void setPicks(const std::bitset<34>& reds, const std::bitset<17>& blues);

    const UserSchemes& schemes() const
    {
        settleSchemes();
        return Schemes;
    }
    // The loaders fill Schemes in place and then announce what they loaded: used is the loader's position
    // of the scheme to choose, found whether the store held any.
    UserSchemes& schemesForLoading()
    {
        settleSchemes();
        return Schemes;
    }
    void announceSchemes(SchemeKind kind, int used, bool found);
    // A load still running when the window was shown: the first look at the schemes (on the main thread)
    // calls finish, which completes the load and announces it, so no one sees the schemes before it. An empty
    // function: none pending.
    void setSchemesPending(std::function<void()> finish) { m_pendingSchemes = std::move(finish); }

    // The draw shown in the panel 开奖号码.
    void setShownDraw(int period, const std::array<int, 7>& draw);

    // Values the shell and several pages share.
    QString AppDir; // ends with "/"
    int StartingUp = 1;
    std::array<QString, 9> UrlList;
    QString ExitBoxShow;
    int RedPanelArrangement = 0;
    int RedAreaScheme = 0;
    int RedColor1 = 0;
    int RedColor2 = 0;
    int BlueColor1 = 0;
    int BlueColor2 = 0;
    std::array<int, 7> ShownDraw{}; // the draw of the panel 开奖号码: [0..5] reds, [6] blue
    int ShownPeriod = 0;
    int TermListLine = -1; // the current line of the period list TermList (a draw index), -1 for none
    std::array<int, 7> EntryDraw{};       // the draw being entered: [0..5] reds, [6] blue
    std::array<int, 34> RedColumnOrder{}; // the red number of each column 1..33 of RedGrid

signals:
    void historyReloaded();
    void picksChanged();
    void schemesReloaded(MainState::SchemeKind kind, int used, bool found);
    void shownDrawChanged();

private:
    void settleSchemes() const
    {
        if (m_pendingSchemes)
            std::exchange(m_pendingSchemes, nullptr)();
    }

    UserSchemes Schemes; // AreaSchemes, MatrixSchemes, Expressions, ExpressionNames
    mutable std::function<void()> m_pendingSchemes;
    std::shared_ptr<const DrawHistoryData> m_history;
    QStringList m_periodTexts;
    std::bitset<34> m_pickedReds;
    std::bitset<17> m_pickedBlues;
};
