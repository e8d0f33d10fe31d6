#pragma once

#include <QDialog>
#include <array>

struct ComAreaFilter;
class PanelStatusBar;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class SchemeHost;

// 自定义区间管理: edits the interval schemes of the main window, writes UserSet/Areas.txt and has the
// shell reload them; 使用 puts one to use in the number-analysis tab.
class TComAreaFrm : public QDialog
{
    Q_OBJECT
public:
    TComAreaFrm(SchemeHost& host, QWidget* parent);

    static constexpr int ZoneRows = 10;

public slots:
    // Typing in the name box: 使用 and 删除 follow whether the name is a saved scheme's; the rows stay.
    void CB_AreaSchemeChange();
    // A saved scheme chosen in the name box: its zones replace the rows.
    void CB_AreaSchemeChosen();
    // The rows shown follow 区数; their texts and the name stay.
    void CB_1Change();
    void Btn_SaveClick();
    void Btn_DeleteClick();
    void Btn_OKClick();
    void PickZoneNumbers(int tag);

    // Every way of closing comes here: the file is written once more.
    void done(int result) override;

private:
    void ShowZoneRows(int count);
    void showScheme(const ComAreaFilter& scheme);
    void LoadSchemeList();
    // False (and the failure reported) when the file could not be written.
    bool SaveSchemeFile();
    // The file as SaveSchemeFile writes it: what the user is told when nothing was written, else empty.
    QString writeSchemeFile() const;
    bool reportFailedWrite(const QString& problem);
    // The scheme bearing the name text (1-based; 0 none); an empty name is refused with its message.
    int namedScheme(QString& name);
    void setStatus(const QString& text);
    void setUsable(bool usable);
    int zoneCount() const;

    SchemeHost& m_host;
    QComboBox* CB_AreaScheme = nullptr;
    QComboBox* CB_1 = nullptr;
    QPushButton* Btn_Save = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Delete = nullptr;
    PanelStatusBar* StatB_1 = nullptr;
    std::array<QLineEdit*, ZoneRows> ZoneNameEdits{};
    std::array<QLineEdit*, ZoneRows> ZoneNumberEdits{};
    std::array<QToolButton*, ZoneRows> ZonePickButtons{};
    bool m_loading = false;
    // The problem of the last write, as the user was told it; empty after a write that succeeded.
    QString m_toldProblem;
    // A command of this window wrote the file (or tried to): only then does the close write it again.
    bool m_wrote = false;
};
