#include "platform/TextWriting.h"

#include "platform/Gbk.h"

QString textWriteRefusal(const QString& file, const TextDamage& damage, const QString& shorten,
                         const TextBounds& bounds)
{
    const QString text = textSaveRefusal(damage, QString(), bounds) + QStringLiteral("：") + file;
    return shorten.isEmpty() ? text : text + u'\n' + shorten;
}

QString damagedFileWriteRefusal(const QString& file, const TextDamage& damage)
{
    return textDamageText(damage) +
           QStringLiteral("，只读入了此前的内容，而原文件无法另存，写入将丢失此后的内容，未予写入：") + file;
}

bool writeTextLines(const QString& path, const QStringList& lines, QString* refusal, const QString& shorten)
{
    if (refusal)
        refusal->clear();
    QString text;
    if (!lines.isEmpty())
        text = lines.join(u'\n') + u'\n';
    // Every line end inside a line too becomes CRLF, as Gbk::writeText writes it.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    const QByteArray bytes = Gbk::encode(text);
    if (const std::optional<TextDamage> past = findTextDamage(bytes)) {
        if (refusal)
            *refusal = textWriteRefusal(path, *past, shorten);
        return false;
    }
    return Gbk::writeBytes(path, bytes);
}
