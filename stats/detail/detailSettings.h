#pragma once

#include <QString>

class IniFile;

// The settings of the integer-series detail window in YarvSet.ini, sections "MyPos" and "Next". A missing
// key, or a value the control cannot take (an item index out of its list, a colour text that is no colour),
// gives the default.
struct DetailIntegerSettings
{
    // "MyPos"
    int Top = 0;
    int Left = 0;
    int Width = 0;
    int Height = 0;
    // "Next", the series' pages
    bool SelfY1 = false;
    bool ShowAVG = false;
    QString SelfLX = QStringLiteral("1");
    QString SelfDX = QStringLiteral("10");
    QString SelfYS = QStringLiteral("5");
    QString SelfQJ = QStringLiteral("3");
    QString SelfZD;
    int SelfAIdx = 0;
    QString SelfLineQS = QStringLiteral("30");
    int SelfSort = 0;
    QString SelfBarQS = QStringLiteral("30");
    bool SelfBar3D = false;
    bool SelfBarTimer = false;
    // the next values' pages
    bool NextY1 = false;
    bool NextShowAVG = false;
    bool SelfYL = false;
    int SelfColor1 = 0x00C9FEEA;
    int SelfColor2 = 0x00F2FDDF;
    int SelfSortType = 0;
    QString NextLX = QStringLiteral("1");
    QString NextDX = QStringLiteral("10");
    QString NextYS = QStringLiteral("5");
    QString NextQJ = QStringLiteral("3");
    QString NextZD;
    int NextAIdx = 0;
    QString NextLineQS = QStringLiteral("30");
    int NextSort = 0;
    QString NextBarQS = QStringLiteral("30");
    bool NextBar3D = false;
    bool NextBarTimer = false;
    int PageIdx1 = 0;
    int PageIdx2 = 0;

    bool operator==(const DetailIntegerSettings&) const = default;
};

inline const QString DetailPosSection = QStringLiteral("MyPos");
inline const QString DetailNextSection = QStringLiteral("Next");


// Reads every key in the order the window applies them.
DetailIntegerSettings ReadDetailIntegerSettings(const IniFile& ini);
// Writes every key in the window's save order; other sections and keys stay as they are, and so does a text with
// broken characters (TypedText::brokenCharacters: a file's broken bytes bring one; typed, they do not enter).
void WriteDetailIntegerSettings(IniFile& ini, const DetailIntegerSettings& settings);
// Writes into the file at path; false when nothing was written, refusal then getting IniFile::refusal (empty when
// the file could not be written).
bool SaveDetailIntegerSettings(const QString& path, const DetailIntegerSettings& settings, QString* refusal = nullptr);

// Saved bounds are used only when top and left are above 0 and width and height above 100; otherwise the
// window is centred on the main window.
bool DetailBoundsUsable(const DetailIntegerSettings& settings);
