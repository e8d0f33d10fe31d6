#include "core/ui/InOut.h"
#include "platform/ui/WindowPlacement.h"

#include "core/Constants.h"
#include "core/drawEditing.h"
#include "core/ui/DrawEditorHost.h"
#include "core/ui/PanelStatusBar.h"
#include "core/ui/mainTexts.h"
#include "core/writeProblem.h"
#include "platform/DialogService.h"
#include "platform/FieldLimits.h"
#include "platform/FileReading.h"
#include "platform/Gbk.h"
#include "platform/TextWriting.h"
#include "platform/TypedText.h"
#include "platform/ui/OwnedWindow.h"
#include "platform/ui/TextEntryGuard.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Repaints of the progress text during a long import are spaced this far apart.
constexpr qint64 ProgressPaintMs = 50;

// How the notices name the text area.
const QString InOutTextField = QStringLiteral("开奖号码导入/导出的文字");
// What to shorten when the export would pass the bounds of 导入's read.
const QString ExportShorten = QStringLiteral("请删减文字后再导出。");

} // namespace

TInOutFrm::TInOutFrm(DrawEditorHost& host)
    : QWidget(host.ownerWindow(), Qt::Window | Qt::MSWindowsFixedSizeDialogHint), m_host(host)
{
    setOwnerWindow(this, host.ownerWindow());
    setObjectName(QStringLiteral("InOutFrm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("开奖号码导入/导出"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(8, 8, 8, 0);
    outer->addLayout(body);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setFixedSize(260, 320);
    TextEntryGuard::guard(Memo1, InOutTextField, FieldLimits::drawLines(), host.dialogs());
    body->addWidget(Memo1);

    auto* side = new QVBoxLayout;
    body->addLayout(side);
    LB_Hint = new QLabel(this);
    LB_Hint->setObjectName(QStringLiteral("LB_Hint"));
    LB_Hint->setWordWrap(true);
    LB_Hint->setFixedWidth(150);
    LB_Hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    side->addWidget(LB_Hint, 1);
    const auto newButton = [this, side](const QString& name, const QString& text) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(name);
        button->setMouseTracking(true);
        button->installEventFilter(this);
        side->addWidget(button);
        return button;
    };
    Btn_SelectFile = newButton(QStringLiteral("Btn_SelectFile"), QStringLiteral("选择文件"));
    Btn_Inport = newButton(QStringLiteral("Btn_Inport"), QStringLiteral("导入"));
    Btn_Export = newButton(QStringLiteral("Btn_Export"), QStringLiteral("导出"));

    StatusBar1 = new PanelStatusBar(this, 1);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    outer->addWidget(StatusBar1);

    connect(Btn_SelectFile, &QPushButton::clicked, this, &TInOutFrm::Btn_SelectFileClick);
    connect(Btn_Inport, &QPushButton::clicked, this, &TInOutFrm::Btn_InportClick);
    connect(Btn_Export, &QPushButton::clicked, this, &TInOutFrm::Btn_ExportClick);
    setFixedSize(sizeHint());
    FormCreate();
}

void TInOutFrm::FormCreate()
{
    StatusBar1->setPanelText(0, QString());
}

QString TInOutFrm::statusText() const
{
    return StatusBar1->panelText(0);
}

void TInOutFrm::setStatus(const QString& text)
{
    StatusBar1->setPanelText(0, text);
}

void TInOutFrm::showProgress(const QString& text)
{
    setStatus(text);
    // Only a repaint, no event processing: nothing else may reach the draw table while the import runs.
    if (!m_lastPaint.isValid() || m_lastPaint.elapsed() >= ProgressPaintMs) {
        StatusBar1->panel(0)->repaint();
        m_lastPaint.start();
    }
}

void TInOutFrm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_centred)
        return;
    m_centred = true;
    centreOnScreen(this);
}

bool TInOutFrm::eventFilter(QObject* watched, QEvent* event)
{
    // A disabled button takes no mouse input, so it shows no hint either.
    if (event->type() == QEvent::MouseMove && static_cast<QWidget*>(watched)->isEnabled()) {
        if (watched == Btn_SelectFile)
            setStatus(QStringLiteral("打开历史开奖记录文件!"));
        else if (watched == Btn_Inport)
            setStatus(QStringLiteral("执行导入操作"));
        else if (watched == Btn_Export)
            setStatus(QStringLiteral("执行导出操作"));
    }
    return QWidget::eventFilter(watched, event);
}

void TInOutFrm::Btn_SelectFileClick()
{
    DialogService& dialogs = m_host.dialogs();
    const QString name = dialogs.openFileName(this, QString(), QString(), QStringLiteral("文本文件|*.txt"));
    if (name.isEmpty())
        return;
    QByteArray bytes;
    QString refusal;
    std::optional<TextDamage> damage;
    // The text area holds no more than its limit: a larger file is refused before it is read, which a file of
    // tens of MB would otherwise cost seconds and a gigabyte in the text area's layout.
    if (!FileReading::readAllWithin(name, FieldLimits::DrawLinesBytes, bytes, &refusal, &damage)) {
        dialogs.message(this, Tavrin::ProductName, refusal, DialogService::Icon::Error);
        return;
    }
    QString text;
    if (!DrawEditing::applyImportFileLines(Gbk::splitLines(Gbk::decodeText(bytes)), text)) {
        // The text area keeps what it holds, and 导入 what it was.
        dialogs.message(this, Tavrin::ProductName, DrawEditing::ImportNothingReadText + QDir::toNativeSeparators(name),
                        DialogService::Icon::Error);
        return;
    }
    Memo1->setPlainText(text);
    Btn_Inport->setEnabled(true);
    // The lines before the damage stand in the text area, where the user sees what will be imported.
    if (damage)
        dialogs.message(this, Tavrin::ProductName, textDamageReadUpTo(name, *damage), DialogService::Icon::Warning);
}

void TInOutFrm::Btn_InportClick()
{
    setStatus(QStringLiteral("开始导入开奖数据..."));
    StatusBar1->panel(0)->repaint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The text area's lines as the user sees them: a final line end makes no extra empty line.
    const QStringList lines = Gbk::splitLines(Memo1->toPlainText());
    const DrawEditing::ImportResult result =
        DrawEditing::importDrawLines(m_host.drawStore(), lines, [this](const QString& text) { showProgress(text); });
    QApplication::restoreOverrideCursor();

    DialogService& dialogs = m_host.dialogs();
    if (result.complete()) {
        setStatus(QStringLiteral("导入完成!"));
        m_host.reloadDrawHistory();
        return;
    }
    // The line is not at fault when the store refused it: its own error says what happened.
    if (!result.databaseError.isEmpty()) {
        dialogs.message(this, Tavrin::ProductName, result.databaseError, DialogService::Icon::Error);
        setStatus(DrawEditing::ImportStoreFailedText);
        return;
    }
    if (!result.checkMessage.isEmpty())
        dialogs.message(this, Tavrin::ProductName, result.checkMessage, DialogService::Icon::Error);
    dialogs.message(this, Tavrin::ProductName, DrawEditing::importLineMessage(result.failedLine),
                    DialogService::Icon::Error);
    setStatus(DrawEditing::importStoppedText(result));
    // The lines before the bad one are stored: the history must show them.
    if (result.storedLines > 0)
        m_host.reloadDrawHistory();
}

void TInOutFrm::Btn_ExportClick()
{
    DialogService& dialogs = m_host.dialogs();
    // Typed, a character GBK lacks does not enter, and one a file gave is written in UTF-8; one that stands for a
    // file's broken bytes would be written as another text.
    const QString text = Memo1->toPlainText();
    if (const QString refusal = TypedText::saveRefusal(InOutTextField, text); !refusal.isEmpty()) {
        dialogs.message(this, TypedText::Caption, refusal, DialogService::Icon::Warning);
        Memo1->setFocus();
        return;
    }
    const QString name = dialogs.saveFileName(this, QString(), QString(), QStringLiteral("文本文件(*.txt)|*.TXT"));
    if (name.isEmpty())
        return;
    const QString path = DrawEditing::withTxtExtension(name);
    // The export alone overwrites an existing file without asking.
    // 导入 reads the file back: one its read would stop in is not written.
    if (QString refusal; !writeTextLines(path, Gbk::splitLines(text), &refusal, ExportShorten)) {
        dialogs.message(this, Tavrin::ProductName, Tavrin::writeProblemText(path, refusal),
                        refusal.isEmpty() ? DialogService::Icon::Error : DialogService::Icon::Warning);
        return;
    }
    setStatus(QStringLiteral("成功导出至") + name);
}
