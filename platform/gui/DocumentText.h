#pragma once

#include <QByteArray>
#include <QString>

// A fetched page as a browser reads it: the bytes decoded by the charset the server or the page declares
// (GBK, the system's code page, when neither does or the name is unknown), and the text it shows.
// Needs a QGuiApplication: the rich-text reader uses the font system.
namespace DocumentText {

struct Decoded
{
    QString text;
    bool html = false; // declared as HTML, or undeclared and looking like markup
};

// contentType: the Content-Type header as sent, empty when there was none.
Decoded decode(const QByteArray& body, const QByteArray& contentType);
// The visible text: markup, head, scripts and styles left out, paragraphs and <br> as line ends.
QString visibleText(const QByteArray& body, const QByteArray& contentType);

} // namespace DocumentText
