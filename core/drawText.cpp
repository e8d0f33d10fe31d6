#include "core/drawText.h"

#include "platform/Gbk.h"

#include <algorithm>
#include <array>

namespace {

// 0-based start of every field: period, red 1 … red 6, blue.
constexpr std::array<int, 8> FieldStart{0, 8, 11, 14, 17, 20, 23, 26};
// 0-based columns between the fields: ":" and the six "-".
constexpr std::array<int, 7> SeparatorColumn{7, 10, 13, 16, 19, 22, 25};
// The column after the blue.
constexpr int LineEnd = 28;

// The draw goes on past the blue: a digit right after it, or anything but a blank, or a number after blanks.
// A note after a blank is no part of the draw.
bool runsOn(const QString& line)
{
    if (line.size() <= LineEnd)
        return false;
    if (!line[LineEnd].isSpace())
        return true;
    for (qsizetype i = LineEnd + 1; i < line.size(); ++i) {
        if (!line[i].isSpace())
            return line[i].isDigit();
    }
    return false;
}

} // namespace

QString formatDrawLine(const DrawRecord& draw)
{
    QString line = QString::number(draw[0]) + QLatin1Char(':');
    for (int i = 1; i <= 7; ++i) {
        if (i > 1)
            line += QLatin1Char('-');
        line += QStringLiteral("%1").arg(draw[i], 2, 10, QLatin1Char('0'));
    }
    return line;
}

std::optional<DrawRecord> parseDrawLine(const QString& line)
{
    // A line cut inside the blue still reads its first figure as a blue, and a draw whose separator columns hold
    // digits or that runs on is another draw than its columns give: "…-05-0607" would read as red 6 and blue 07.
    if (line.size() < LineEnd || runsOn(line))
        return std::nullopt;
    for (int column : SeparatorColumn) {
        if (line[column].isDigit())
            return std::nullopt;
    }
    DrawRecord draw{};
    for (int i = 0; i < 8; ++i) {
        const QStringView field = QStringView(line).mid(FieldStart[i], DrawLineFigures[i]);
        // A number fills its columns up to the last: a blank may pad it in front, but one after it ("1 " of a
        // blue cut to one figure) leaves it short.
        if (field.back() < u'0' || field.back() > u'9')
            return std::nullopt;
        bool ok = false;
        draw[i] = field.toInt(&ok, 10);
        if (!ok)
            return std::nullopt;
    }
    return draw;
}

DrawCheck CheckEnteredDraw(DrawRecord& draw)
{
    for (int p = 1; p <= 6; ++p) {
        if (draw[p] < 1 || draw[p] > 33)
            return DrawCheck::RedOutOfRange;
    }
    if (draw[7] < 1 || draw[7] > 16)
        return DrawCheck::BlueOutOfRange;
    std::sort(draw.begin() + 1, draw.begin() + 7);
    if (std::adjacent_find(draw.begin() + 1, draw.begin() + 7) != draw.begin() + 7)
        return DrawCheck::RedRepeated;
    if (draw[0] < 1000000 || draw[0] > 9999999)
        return DrawCheck::BadPeriod;
    return DrawCheck::Ok;
}

QString drawCheckMessage(DrawCheck result)
{
    switch (result) {
    case DrawCheck::Ok:
        return QString();
    case DrawCheck::RedOutOfRange:
        return QStringLiteral("未先给开奖号码赋值!");
    case DrawCheck::BlueOutOfRange:
        return QStringLiteral("蓝色球的号码超出范围!");
    case DrawCheck::RedRepeated:
        return QStringLiteral("红色球的号码中有重复!");
    case DrawCheck::BadPeriod:
        return QStringLiteral("期号必须是7位数字!");
    }
    return QString();
}

bool readDrawTextFile(const QString& path, std::vector<DrawRecord>& draws, QString* error)
{
    draws.clear();
    QStringList lines;
    std::optional<TextDamage> damage;
    if (!Gbk::readLines(path, lines, &damage) || damage) {
        if (error)
            *error = damage ? QStringLiteral("%1:%2: line past the bounds of a text file").arg(path).arg(damage->line)
                            : QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    draws.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        std::optional<DrawRecord> draw = parseDrawLine(lines[i]);
        const DrawCheck check = draw ? CheckEnteredDraw(*draw) : DrawCheck::Ok;
        if (!draw || check != DrawCheck::Ok) {
            if (error) {
                const QString reason = draw ? drawCheckMessage(check) : QStringLiteral("not a draw text line");
                *error = QStringLiteral("%1:%2: %3: \"%4\"").arg(path).arg(i + 1).arg(reason, lines[i]);
            }
            draws.clear();
            return false;
        }
        draws.push_back(*draw);
    }
    return true;
}
