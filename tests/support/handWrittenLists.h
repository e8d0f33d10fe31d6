#pragma once

#include "betting/filter/conditionFile.h"
#include "platform/Gbk.h"

#include <QFile>
#include <QString>
#include <QtTest>

// Hand-written condition files (tests/data/lines) with 号码组合过滤一's list on two lines and a line of another kind
// between or after them, as a table for the windows that read them: the file, the list read, whether it is read
// whole, and the lines named as passed over, by their numbers in the condition file and their texts, none for none.
inline void handWrittenListsData()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QList<int>>("namedLines");
    QTest::addColumn<QStringList>("namedTexts");
    // A key no reader wants, or a repeated one, ends the list: its own line is named with the line below it.
    QTest::newRow("a # key holding = between the lines")
        << "hash_key_in_list.txt" << "1 2 4 5" << false << QList<int>{4, 5}
        << QStringList{QStringLiteral("#备注=去掉7"), QStringLiteral("6 8 9 10 11 12")};
    QTest::newRow("a repeated key between the lines")
        << "repeated_key_in_list.txt" << "1 2 4 5" << false << QList<int>{4, 5}
        << QStringList{QStringLiteral("号码=7"), QStringLiteral("6 8 9 10 11 12")};
    QTest::newRow("a ; comment behind U+3000")
        << "wide_blank_comment.txt" << "1 2 4 5 9 10 11 12" << false << QList<int>{4}
        << QStringList{QStringLiteral("\u3000;6 8")};
    QTest::newRow("U+3000 after the closing quote")
        << "quote_wide_blank.txt" << "1 2 4 5 6 8 9 10 11 12" << true << QList<int>() << QStringList();
}

// The warning that names those lines under the field, each number shifted by shift (a batch file's lines stand one
// higher).
inline QString handWrittenWarning(const QList<int>& lines, const QStringList& texts, const QString& field,
                                  int shift = 0)
{
    QString warning = ConditionTexts::PassedOver;
    for (qsizetype i = 0; i < lines.size(); ++i)
        warning += u'\n' + ConditionTexts::PassedLine.arg(lines.at(i) + shift).arg(field, texts.at(i));
    return warning;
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
