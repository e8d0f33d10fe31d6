/*
 * Decodes fetched page bytes to text, choosing the encoding in this order: a UTF-8 byte order
 * mark, then a charset in the Content-Type, then a charset in the first 4096 body bytes unless the
 * type is text/plain. When none of these applies, it falls back to Gbk::decode. decode also
 * decides whether the text is HTML, and visibleText renders HTML through QTextDocument into plain
 * text.
 */
#include "platform/gui/DocumentText.h"

#include "platform/Gbk.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextDocument>

namespace {

// A page declares its charset near its start; browsers look no further either.
constexpr qsizetype MetaScanBytes = 4096;

// Finds the first charset=name, quotes optional, in any case; Latin-1 maps each byte to one
// character, so raw body bytes can be scanned. Example: text/html; charset="UTF-8" gives utf-8.
QByteArray charsetParameter(const QByteArray& text)
{
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9._:-]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = charset.match(QString::fromLatin1(text));
    return match.hasMatch() ? match.captured(1).toLatin1().toLower() : QByteArray();
}

// The labels browsers read as GBK: pages that say gb2312 are GBK in practice.
bool isGbkLabel(const QByteArray& name)
{
    // Exact comparison; callers pass a name already lowercased by charsetParameter.
    static const QByteArray labels[] = {"gbk", "gb2312", "gb_2312", "gb_2312-80", "x-gbk", "chinese", "csgb2312"};
    for (const QByteArray& label : labels) {
        if (name == label)
            return true;
    }
    return false;
}

QString decodeAs(const QByteArray& name, const QByteArray& body)
{
    // An empty, GBK-family or unrecognised name falls through to Gbk::decode. Stateless decodes
    // the whole body as one piece.
    if (!name.isEmpty() && !isGbkLabel(name)) {
        QStringDecoder decoder(name.constData(), QStringConverter::Flag::Stateless);
        if (decoder.isValid())
            return decoder(body);
    }
    return Gbk::decode(body);
}

} // namespace

namespace DocumentText {

Decoded decode(const QByteArray& body, const QByteArray& contentType)
{
    Decoded decoded;
    const QByteArray type = contentType.trimmed().toLower();
    // A byte order mark overrides any declared charset, and its three bytes are dropped from the
    // text.
    if (body.startsWith("\xEF\xBB\xBF")) {
        decoded.text = QString::fromUtf8(body.mid(3));
    } else {
        QByteArray name = charsetParameter(type);
        // The body is searched only when the header names no charset, and never for text/plain.
        if (name.isEmpty() && !type.startsWith("text/plain"))
            name = charsetParameter(body.left(MetaScanBytes));
        decoded.text = decodeAs(name, body);
    }
    // With no header at all, mightBeRichText guesses from the decoded text. With a header, only
    // text/html and application/xhtml count as HTML.
    if (type.isEmpty())
        decoded.html = Qt::mightBeRichText(decoded.text);
    else
        decoded.html = type.startsWith("text/html") || type.startsWith("application/xhtml");
    return decoded;
}

QString visibleText(const QByteArray& body, const QByteArray& contentType)
{
    const Decoded decoded = decode(body, contentType);
    // Non-HTML text is returned as decoded, without QTextDocument.
    if (!decoded.html)
        return decoded.text;
    QTextDocument document;
    document.setHtml(decoded.text);
    return document.toPlainText();
}

} // namespace DocumentText
