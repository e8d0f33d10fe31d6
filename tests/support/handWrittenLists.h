#pragma once

#include "platform/Gbk.h"

#include <QFile>
#include <QString>
#include <QtTest>

// Hand-written condition files (tests/data/lines) with 号码组合过滤一's list on two lines and a line of another kind
// between or after them, as a table for the windows that read them: the file, the list read, whether it is read
// whole, and the line named as passed over ("第N行（%1）：text", %1 the field; N as in the condition file), empty for
// none.
inline void handWrittenListsData()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<int>("namedLine");
    QTest::addColumn<QString>("namedText");
    QTest::newRow("a # key holding = between the lines")
        << "hash_key_in_list.txt" << "1 2 4 5" << false << 5 << QStringLiteral("6 8 9 10 11 12");
    QTest::newRow("a ; comment behind U+3000")
        << "wide_blank_comment.txt" << "1 2 4 5 9 10 11 12" << false << 4 << QStringLiteral("\u3000;6 8");
    QTest::newRow("U+3000 after the closing quote")
        << "quote_wide_blank.txt" << "1 2 4 5 6 8 9 10 11 12" << true << 0 << QString();
}

inline QString handWrittenListPath(const QString& file)
{
    return QStringLiteral(TAVRIN_TEST_DATA "/lines/") + file;
}

// The same lines as a batch filter file's first condition, written to path: [F1] in place of the section and its
// switch, so that each line stands one line higher.
inline bool writeHandWrittenBatchFile(const QString& file, const QString& path)
{
    QFile in(handWrittenListPath(file));
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QString text = Gbk::decode(in.readAll());
    const QString head = QStringLiteral("[号码组合一]\r\n启用=Yes\r\n");
    if (!text.startsWith(head))
        return false;
    text.replace(0, head.size(), QStringLiteral("[F1]\r\n"));
    QFile out(path);
    const QByteArray bytes = Gbk::encode(text);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}
