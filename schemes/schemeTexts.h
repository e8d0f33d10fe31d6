#pragma once

#include <QString>

// Texts of the scheme managers and the matrix viewer that logic and windows share.
namespace SchemeTexts {

inline const QString NoticeCaption = QStringLiteral("提示");
// How the notices of typed text name the managers' fields.
inline const QString AreaNameField = QStringLiteral("区间方案名称");
inline const QString ZoneNameField = QStringLiteral("第%1区的区间名");
inline const QString ZoneNumbersField = QStringLiteral("第%1区的号码");
inline const QString MatrixNameField = QStringLiteral("矩阵方案名称");
inline const QString ExpressionField = QStringLiteral("表达式");
inline const QString ExpressionNameField = QStringLiteral("表达式名称");
inline const QString AskCaption = QStringLiteral("询问");
inline const QString RemindCaption = QStringLiteral("提醒");
inline const QString CongratsCaption = QStringLiteral("恭喜");

inline const QString EmptyNameMessage = QStringLiteral("方案名不能为空！");
inline const QString DeletedStatus = QStringLiteral("成功从数据库中删除一个方案");

// The interval manager.
inline const QString AreaCaption = QStringLiteral("Tavrin—自定义区间管理(不含蓝球)");
inline const QString AreaDefaultName = QStringLiteral("五行分析");
inline const QString AreaEmptyNameStatus = QStringLiteral("错误：名称不能为空，至少应该输入点东西吧！");
inline const QString ZoneNameEmptyStatus = QStringLiteral("错误：区间名字不能为空。");
inline const QString ZoneListEmptyStatus = QStringLiteral("错误：号码列表框不能为空。");
inline const QString ZoneListNoNumberStatus = QStringLiteral("错误：号码列表框中没有可识别的号码。");
inline const QString AreaOverwriteQuestion = QStringLiteral("方案名已经存在，是否覆盖？");
inline const QString AreaSavedStatus = QStringLiteral("方案保存成功");

// The matrix manager.
inline const QString MatrixCaption = QStringLiteral("Tavrin—自定义行列图(矩阵)管理(不含蓝球)");
inline const QString MatrixDefaultName = QStringLiteral("常规矩阵");
inline const QString MatrixTooFewCellsMessage = QStringLiteral("单元格总数还不足33个，号码肯定不齐，请检查!");
inline const QString MatrixCountsRefused = QStringLiteral("总单元格数还不足33，请重新选择");
inline const QString MatrixCountsRefusedStatus = QStringLiteral("请重新设置行列数");
inline const QString MatrixPlaceStatus = QStringLiteral("单击某个单元格后选择要放在该位置的号码");
inline const QString MatrixSavedMessage = QStringLiteral("方案已经成功保存!");

// The expression manager: a text or name longer than the file keeps (its bytes and the limit are put in), and
// entries the file holds longer than that (the limit, then the names, each in 【…】).
inline const QString ExpressionTooLongMessage =
    QStringLiteral("表达式太长（%1字节），超过了文件能保存的%2字节（GBK），不能保存！");
inline const QString ExpressionNameTooLongMessage =
    QStringLiteral("表达式的名称太长（%1字节），超过了文件能保存的%2字节（GBK），不能保存！");
inline const QString CutExpressionsMessage =
    QStringLiteral("以下表达式超过了文件能保存的%1字节（GBK），读入不全，不能使用，请修改或删除：");

// The texts that frame a name or a number: 〖…〗.
QString deleteQuestion(const QString& name);
QString useQuestion(const QString& name);
QString unplacedNumberMessage(int number);
QString matrixOverwriteQuestion(const QString& name);
QString matrixUndefinedStatus(const QString& name);
QString matrixCountsWrongStatus(const QString& name);
QString matrixNoDistributionStatus(const QString& name);

} // namespace SchemeTexts
