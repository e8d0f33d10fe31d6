/*
 * Keeps the expression manager's names and texts in two lists that every edit changes at the same
 * index, so entry k always pairs Name k+1 with Exp k+1 of the file. load() fills both lists from
 * the expression file, or from the settings file while the expression file does not exist. Edits
 * then run in memory, and SaveExpressionFile() or useExpression() write every entry back, always
 * to the expression file in the application folder, together with "Used", the 1-based entry
 * chosen. The manager's insert buttons and help text are built here as fixed lists.
 */
#include "schemes/expression/ExpressionList.h"

#include "core/schemeLoading.h"
#include "core/writeProblem.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

namespace {

// The section that holds every key this file reads.
const QString Section = QStringLiteral("Expression");

} // namespace

ExpressionList::ExpressionList(QString appDir, QString settingsPath)
    : m_appDir(std::move(appDir)), m_settingsPath(std::move(settingsPath))
{
}

QString ExpressionList::readPath() const
{
    // The settings file is read only while the expression file is missing, and write() always
    // targets the expression file, so after the first save the expression file is the one read.
    const QString path = m_appDir + SchemeLoading::ExpressionFile;
    return QFileInfo::exists(path) ? path : m_settingsPath;
}

std::optional<QString> ExpressionList::load()
{
    // The lists are cleared first, so a damaged file leaves them empty rather than holding the
    // previous load.
    m_names.clear();
    m_expressions.clear();
    const IniFile ini(readPath());
    if (ini.damage())
        return textDamageRefusal(ini.path(), *ini.damage());
    // The loop has no fixed bound: it ends only at a pair with an empty member, or at a refusal.
    for (int k = 1;; ++k) {
        const QString textKey = QStringLiteral("Exp%1").arg(k);
        const QString nameKey = QStringLiteral("Name%1").arg(k);
        const std::optional<QString> text = ini.readWholeString(Section, textKey);
        const std::optional<QString> name = ini.readWholeString(Section, nameKey);
        // An empty member ends the list even when the other member is present. This test comes
        // before the nullopt test, so a pair with one empty and one unreadable member ends the
        // list without a refusal.
        if ((text && text->isEmpty()) || (name && name->isEmpty()))
            break;
        // The lists are emptied so that a later save cannot write shortened entries. When both
        // members are nullopt, the message names the text key.
        if (!text || !name) {
            m_names.clear();
            m_expressions.clear();
            return ProfileLookup::longValueMessage(ini.path(), {Section, text ? nameKey : textKey});
        }
        m_names << *name;
        m_expressions << *text;
    }
    return std::nullopt;
}

bool ExpressionList::isCut(int position) const
{
    // An out-of-range position counts as not cut. An entry is cut when either its name or its text
    // is longer than a read gives back.
    return position >= 0 && position < count() &&
           (!ProfileLookup::valueFits(m_names[position]) || !ProfileLookup::valueFits(m_expressions[position]));
}

qsizetype ExpressionList::fileBytes(const QString& text)
{
    return profileValueBytes(text);
}

int ExpressionList::find(const QString& name) const
{
    // Names are scanned in list order, so of two names that differ only in letter case the first
    // wins; store() treats the -1 of no match as an append.
    for (qsizetype i = 0; i < m_names.size(); ++i)
        if (m_names[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void ExpressionList::store(int position, const QString& name, const QString& expression)
{
    // Any position outside the list, -1 included, appends, and nothing here checks for a duplicate
    // name.
    if (position >= 0 && position < count()) {
        m_names[position] = name;
        m_expressions[position] = expression;
    } else {
        m_names << name;
        m_expressions << expression;
    }
}

void ExpressionList::remove(int position)
{
    if (position < 0 || position >= count())
        return;
    m_names.removeAt(position);
    m_expressions.removeAt(position);
}

void ExpressionList::clear()
{
    m_names.clear();
    m_expressions.clear();
}

int ExpressionList::move(int position, Move how, QString& note)
{
    // The note is cleared first, so the caller can show it whenever the result is -1.
    note.clear();
    if (position < 0 || position >= count()) {
        note = QStringLiteral("提示：未选中任何表达式！");
        return -1;
    }
    int to = position;
    // Top and Up refuse at the first entry and Down refuses at the last, each with its own note.
    // Bottom has no such check: moving the last entry to the bottom returns count()-1 as a
    // success.
    switch (how) {
    case Move::Top:
        if (position == 0) {
            note = QStringLiteral("已经在最上立端了！");
            return -1;
        }
        to = 0;
        break;
    case Move::Up:
        if (position == 0) {
            note = QStringLiteral("至顶了，无法再向上移动！");
            return -1;
        }
        to = position - 1;
        break;
    case Move::Down:
        if (position == count() - 1) {
            note = QStringLiteral("至底了，无法再向下移动！");
            return -1;
        }
        to = position + 1;
        break;
    case Move::Bottom:
        to = count() - 1;
        break;
    }
    // Both lists move by the same indices, which keeps each name beside its text; moving 3 to 0 in
    // [a,b,c,d] gives [d,a,b,c].
    m_names.move(position, to);
    m_expressions.move(position, to);
    return to;
}

QString ExpressionList::write(const int* used) const
{
    const QString path = m_appDir + SchemeLoading::ExpressionFile;
    // The folder is made first; if that fails, the problem text carries no detail from the writer.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return Tavrin::writeProblemText(path, QString());
    QStringList names;
    QStringList texts;
    // Only the written copy is trimmed; the lists in memory keep their blanks until the next load.
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        names << m_names[i].trimmed();
        texts << m_expressions[i].trimmed();
    }
    // A null pointer leaves "Used" out of the file; otherwise the pointed-to number is passed on
    // unchecked.
    const std::optional<int> choice = used != nullptr ? std::optional<int>(*used) : std::nullopt;
    QString refusal;
    return SchemeLoading::WriteExpressionFile(path, names, texts, choice, &refusal)
               ? QString()
               : Tavrin::writeProblemText(path, refusal);
}

QString ExpressionList::SaveExpressionFile() const
{
    // The earlier choice is read by name from the file as it stands now. Example: with Used=2 and
    // Name2 "A" in the file, and "A" now first in the list, the save writes Used=1.
    const IniFile before(readPath());
    const int used = before.readInteger(Section, QStringLiteral("Used"), 0);
    const QString chosen = before.readWholeString(Section, QStringLiteral("Name%1").arg(used)).value_or(QString());
    int position = 0;
    if (!chosen.isEmpty()) {
        // The match is case-sensitive and the loop does not stop at the first hit, so among equal
        // names the last is chosen. When nothing matches, position stays 0 and the choice is
        // dropped.
        for (qsizetype i = 0; i < m_names.size(); ++i)
            if (m_names[i] == chosen)
                position = int(i) + 1;
    }
    return write(position > 0 ? &position : nullptr);
}

QString ExpressionList::useExpression(int position) const
{
    // The position is written as given, 1-based, with no range check.
    return write(&position);
}

const std::vector<ExpressionInsert>& expressionInserts()
{
    // Built once on the first call and shared afterwards: 23 buttons in this order, namely period,
    // AC, six reds, blue, six red omissions, the blue omission, and then seven operators.
    static const std::vector<ExpressionInsert> inserts = [] {
        // Only these first two buttons leave the caret where it is.
        std::vector<ExpressionInsert> list{
            {QStringLiteral("期号"), QString(), QStringLiteral("<T>"), false},
            {QStringLiteral("AC"), QStringLiteral("插入<AC>代表AC值"), QStringLiteral("<AC>"), false},
        };
        const QStringList order{QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
                                QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六")};
        const QString reds = QStringLiteral("①②③④⑤⑥");
        // Each red caption is one character taken from reds, so every button inserts the same
        // symbol it shows.
        for (int i = 0; i < 6; ++i)
            list.push_back({reds.mid(i, 1), QStringLiteral("红球") + order[i], reds.mid(i, 1), true});
        list.push_back({QStringLiteral("○"), QStringLiteral("蓝球"), QStringLiteral("○"), true});
        const QString omissions = QStringLiteral("⑴⑵⑶⑷⑸⑹");
        for (int i = 0; i < 6; ++i) {
            list.push_back({omissions.mid(i, 1), QStringLiteral("红球") + order[i] + QStringLiteral("的遗漏值"),
                            omissions.mid(i, 1), true});
        }
        list.push_back({QStringLiteral("★"), QStringLiteral("蓝球的遗漏值"), QStringLiteral("★"), true});
        const QStringList operators{QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"),
                                    QStringLiteral("/"), QStringLiteral("%"), QStringLiteral("("),
                                    QStringLiteral(")")};
        const QStringList hints{QStringLiteral("加"), QStringLiteral("减"), QStringLiteral("乘"),
                                QStringLiteral("除"), QStringLiteral("取余"), QString(), QString()};
        // hints has one entry per operator, and both parentheses have empty hints.
        for (qsizetype i = 0; i < operators.size(); ++i)
            list.push_back({operators[i], hints[i], operators[i], true});
        return list;
    }();
    return inserts;
}

QStringList expressionHelpLines()
{
    // Each indent level is one ideographic space, U+3000, so the lines align under full-width
    // text.
    const auto indent = [](int count, const QString& text) { return QString(count, QChar(0x3000)) + text; };
    QStringList lines{
        indent(0, QStringLiteral("说明")),
        indent(1, QStringLiteral("1、用法说明。")),
        indent(2, QStringLiteral("⑴、开奖信息表示:")),
        indent(4, QStringLiteral("期号:<T>")),
        indent(4, QStringLiteral("AC值:<AC>")),
        indent(4, QStringLiteral("红球:①～⑥")),
        indent(4, QStringLiteral("红球遗漏值:⑴～⑹")),
        indent(4, QStringLiteral("蓝球:○")),
        indent(4, QStringLiteral("蓝球遗漏值:★；")),
        indent(2, QStringLiteral("⑵、表示式不用输入“=”号；")),
        indent(2, QStringLiteral("⑶、选中表达式后按“使用”直接在主界面")),
        indent(0, QStringLiteral("分析。")),
        indent(1, QStringLiteral("2、运算符")),
        indent(2, QStringLiteral("⑴、四则运算加:+　减:-　乘:*　除:/；")),
        indent(2, QStringLiteral("⑵、支持用括号“()”改变运算优先级；")),
        indent(2, QStringLiteral("⑶、其他运算符，如取余:%　乘方:^　")),
        indent(0, QStringLiteral("阶乘:!等。")),
        indent(1, QStringLiteral("3、函数")),
        indent(2, QStringLiteral("可使用常用的数学函数，如：")),
    };
    const QStringList functions{
        QStringLiteral("PI：圆周率。"),       QStringLiteral("Sqr()：平方。"),
        QStringLiteral("Sqrt()：平方根。"),   QStringLiteral("Int()/Trunc()：取整。"),
        QStringLiteral("Round()：四舍五入。"), QStringLiteral("Abs()：绝对值。"),
        QStringLiteral("Frac()：取小数部分。"), QStringLiteral("Sin()：正玄。"),
        QStringLiteral("Cos()：余玄。"),      QStringLiteral("Tan()：正切。"),
        QStringLiteral("ArcSin()：反正玄。"), QStringLiteral("ArcCos()：反余玄。"),
        QStringLiteral("ArcTan()：反正切。"), QStringLiteral("Ln()：自然对数。"),
        QStringLiteral("Log2()：以2为低的对数。"), QStringLiteral("Log10()：以10为低的对数。"),
    };
    // Every function line sits at level 3, one level below its heading.
    for (const QString& f : functions)
        lines << indent(3, f);
    return lines;
}
