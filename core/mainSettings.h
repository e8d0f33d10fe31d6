#pragma once

#include "platform/TypedText.h"

#include <QList>
#include <QString>
#include <array>

class IniFile;

// The main window's keys of YarvSet.ini: what the window reads once at start-up and writes when it closes.
// Item indexes stand for the selected line of the window's drop-down lists and radio group.
struct MainSettings
{
    static constexpr int DefaultRedColor1 = 16051967;  // $00F4EEFF
    static constexpr int DefaultRedColor2 = 15915519;  // $00F2D9FF
    static constexpr int DefaultBlueColor1 = 16512219; // $00FBF4DB
    static constexpr int DefaultBlueColor2 = 16702917; // $00FEDDC5

    // Number of lines of each list, so that an index read from the file can be checked.
    static constexpr int FBRedItems = 10;  // CB_FB_Red "2" … "11"
    static constexpr int FBBlueItems = 7;  // CB_FB_Blue "2" … "8"
    static constexpr int FBSTItems = 8;    // RadioG_1
    static constexpr int CTPCItems = 9;    // CB_Line_PointCount "30" … "100", "All"
    static constexpr int FXAreaItems = 10; // CB_analysis_area "2" … "11"
    static constexpr int FXDivRItems = 10; // CB_analysis_div "2" … "11"

    int FBRed = 1;
    int FBBlue = 0;
    int FBST = 0;
    int RedAreaScheme = 0;
    QString FBSS;
    int RedColor1 = DefaultRedColor1;
    int RedColor2 = DefaultRedColor2;
    int BlueColor1 = DefaultBlueColor1;
    int BlueColor2 = DefaultBlueColor2;
    int CTPC = 0;
    QString HotSpan = QStringLiteral("6");        // HC/H1
    QString HotMin = QStringLiteral("2");         // HC/H2
    QString ColdSpan = QStringLiteral("6");       // HC/H3
    QString FrequencyDraws = QStringLiteral("8"); // FT/V; the window's own text when there is no file
    std::array<QString, 9> UrlList;
    QString ExitBoxShow; // empty when there is no file, acts as "0"
    int RedPanelArrangement = 0;
    int FXArea = 6;
    int FXDivR = 6;

    // The values of a first start, without a settings file.
    static MainSettings defaults() { return MainSettings(); }

    // Reads an existing settings file. A colour text that does not convert puts the distribution settings
    // (FB/Red, FB/Blue, FB/ST, FB/SS and the four colours) back to their defaults and sets colorsReset;
    // values read before the colours (FB/SA, CT/PC) stay. An item index outside its list reads as the
    // default, and so does an edit text that is blank; FB/SA reads as 0 unless it is -1 or a position
    // whose successor is an integer.
    static MainSettings read(const IniFile& ini, bool* colorsReset = nullptr);

    // How the notices name the texts typed into the pages' edits.
    static inline const QString OwnOrderField = QStringLiteral("红球分布的自定排列");
    static inline const QString HotSpanField = QStringLiteral("冷热分析中热号的期数");
    static inline const QString HotMinField = QStringLiteral("冷热分析中热号出现的次数");
    static inline const QString ColdSpanField = QStringLiteral("冷热分析中冷号的期数");
    static inline const QString FrequencyDrawsField = QStringLiteral("频次分布图的期数");

    // The texts typed into the pages' edits (FB/SS, HC/H1 … H3, FT/V) with their fields.
    QList<TypedText::FieldText> typedTexts() const;
    // TypedText::KeptAtCloseText naming the typed texts with broken characters (TypedText::brokenCharacters: only a
    // file's broken bytes bring one), which write() leaves as the file holds them; empty when none.
    QString keptAtClose() const;

    // Sets the eighteen keys the window writes at close, in their fixed order; every other key and section
    // of the file stays as it is, and so does a typed text with broken characters. The caller saves the file.
    void write(IniFile& ini) const;
};
