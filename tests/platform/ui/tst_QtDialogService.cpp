/*
 * Drives QtDialogService's message boxes and open dialog through a live event loop and checks what
 * a user would meet: filter conversion, captions, icons, button sets, the answer each press or
 * Escape yields, the answer a caller names for a dismissal, how addresses and paths wrap, the
 * width a caption needs, Chinese button texts and file dialog columns. Each modal test first arms
 * whenBoxShown, then calls the blocking service method. The timer callback runs inside the box's
 * own loop, fills a SeenBox snapshot and dismisses the box. The assertions run after the call
 * returns.
 */
#include "platform/ui/QtDialogService.h"
#include "platform/ui/QtTranslation.h"
#include "tests/support/TestMain.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>
#include <QtTest>
#include <functional>

class tst_QtDialogService : public QObject
{
    Q_OBJECT

private:
    // Snapshot of the box's visible state, taken inside the modal loop so it can be compared once
    // the blocking call has returned; the defaults stay if no box was ever seen.
    struct SeenBox
    {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    };

    // Acts on the message box as soon as its loop runs; retries until the box is up.
    static void whenBoxShown(SeenBox& seen, const std::function<void(QMessageBox*)>& act)
    {
        // A zero-delay timer fires only when control reaches an event loop, which here is the
        // modal loop the service starts. seen is captured by reference, so the caller's SeenBox
        // must outlive the box; act is captured by value.
        QTimer::singleShot(0, qApp, [&seen, act] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Until the box is the active modal widget, the callback rearms another zero-delay
            // timer rather than failing.
            if (!box) {
                whenBoxShown(seen, act);
                return;
            }
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.icon = box->icon();
            seen.buttons = box->standardButtons();
            // defaultButton() returns a push button; standardButton maps it back to its enum so
            // rows can compare it, e.g. QMessageBox::Yes for a yes/no/cancel box.
            seen.defaultButton = box->defaultButton() ? box->standardButton(box->defaultButton())
                                                      : QMessageBox::NoButton;
            // The snapshot is taken first because act clicks, closes or escapes the box.
            act(box);
        });
    }

    // The lines a box's text stands in: laid out as its label lays out a plain text at the label's width.
    static QStringList shownLines(const QLabel* label)
    {
        QTextDocument document;
        document.setDefaultFont(label->font());
        document.setDocumentMargin(0);
        QTextOption option = document.defaultTextOption();
        // Mirrors the label's wrap mode, so a run with no word boundary is split anywhere rather
        // than running past the edge; the path test detects exactly such a split.
        option.setWrapMode(label->wordWrap() ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
        document.setDefaultTextOption(option);
        document.setPlainText(label->text());
        // Content width less the margin on both sides and any positive indent; a negative indent
        // counts as none. E.g. contents 300, margin 0, indent -1 gives 300.
        document.setTextWidth(label->contentsRect().width() - 2 * label->margin() - std::max(0, label->indent()));
        document.documentLayout()->documentSize(); // lays the lines out
        QStringList lines;
        // Each block is one paragraph between newlines; each of its layout lines is one visual
        // row, cut out of the block's text by start and length.
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            const QTextLayout* layout = block.layout();
            for (int i = 0; i < layout->lineCount(); ++i)
                lines << block.text().mid(layout->lineAt(i).textStart(), layout->lineAt(i).textLength());
        }
        return lines;
    }

private slots:
    // VCL filters alternate description and pattern with '|' and put ';' between patterns; Qt
    // filters read "desc (pat pat)" joined by ";;". Rows fix the edge cases: blanks are trimmed, a
    // description already holding its patterns (case ignored) stays as it is, a lone pattern
    // becomes its own description, a trailing bar is ignored and a pair with an empty pattern is
    // dropped.
    void qtFileFilter_data()
    {
        QTest::addColumn<QString>("vcl");
        QTest::addColumn<QString>("qt");
        QTest::newRow("one") << "文本文件|*.txt" << "文本文件 (*.txt)";
        QTest::newRow("two") << "文本文件|*.txt|所有文件|*.*" << "文本文件 (*.txt);;所有文件 (*.*)";
        QTest::newRow("several patterns") << "表格|*.xls;*.txt" << "表格 (*.xls *.txt)";
        QTest::newRow("blanks around patterns") << "表格| *.xls ; *.txt " << "表格 (*.xls *.txt)";
        QTest::newRow("description with its pattern") << "Text(*.txt)|*.txt" << "Text(*.txt)";
        QTest::newRow("description with its pattern, other case") << "文本文件(*.txt)|*.TXT" << "文本文件(*.txt)";
        QTest::newRow("description with its patterns") << "表格(*.xls *.txt)|*.XLS;*.TXT" << "表格(*.xls *.txt)";
        QTest::newRow("description with other pattern") << "Text(*.txt)|*.csv" << "Text(*.txt) (*.csv)";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("lone pattern") << "*.txt" << "*.txt (*.txt)";
        QTest::newRow("trailing bar") << "文本文件|*.txt|" << "文本文件 (*.txt)";
        QTest::newRow("pair without pattern skipped") << "文本文件||所有文件|*.*" << "所有文件 (*.*)";
    }
    void qtFileFilter()
    {
        QFETCH(QString, vcl);
        QFETCH(QString, qt);
        // The :: is needed: inside this member, the unqualified name would find the slot of the
        // same name first.
        QCOMPARE(::qtFileFilter(vcl), qt);
    }

    // Each DialogService icon pairs with the QMessageBox icon the box must carry; ints keep the
    // columns to a built-in type.
    void messageShowsCaptionTextAndIcon_data()
    {
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("qtIcon");
        QTest::newRow("none") << int(DialogService::Icon::None) << int(QMessageBox::NoIcon);
        QTest::newRow("information") << int(DialogService::Icon::Information) << int(QMessageBox::Information);
        QTest::newRow("warning") << int(DialogService::Icon::Warning) << int(QMessageBox::Warning);
        QTest::newRow("error") << int(DialogService::Icon::Error) << int(QMessageBox::Critical);
        QTest::newRow("question") << int(DialogService::Icon::Question) << int(QMessageBox::Question);
    }
    void messageShowsCaptionTextAndIcon()
    {
        QFETCH(int, icon);
        QFETCH(int, qtIcon);
        QtDialogService service;
        SeenBox seen;
        // Armed before message() because message() blocks until the box is dismissed; Ok is the
        // only button offered.
        whenBoxShown(seen, [](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
        // No buttons argument is passed, so the check on seen.buttons expects Ok alone as the
        // default set.
        const auto answer = service.message(nullptr, QStringLiteral("Tavrin"), QStringLiteral("退出确认"),
                                            DialogService::Icon(icon));
        QCOMPARE(answer, DialogService::Ok);
        QCOMPARE(seen.title, QStringLiteral("Tavrin"));
        QCOMPARE(seen.text, QStringLiteral("退出确认"));
        QCOMPARE(int(seen.icon), qtIcon);
        QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    // Rows give the DialogService set, the Qt set it maps to, the default Qt marks, the press and
    // the answer returned. Escape answers Cancel when it is offered, No in a yes/no set and Ok in
    // a lone-Ok box; the default is Yes, Ok, Retry or Abort as each row shows.
    void messageButtons_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("qtButtons");
        QTest::addColumn<int>("qtDefault");
        QTest::addColumn<int>("press");  // a standard button, or 0 to press Escape
        QTest::addColumn<int>("answer");
        const int yesNoCancel = DialogService::Yes | DialogService::No | DialogService::Cancel;
        const int qtYesNoCancel = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        QTest::newRow("yes of yes/no/cancel") << yesNoCancel << qtYesNoCancel << int(QMessageBox::Yes)
                                              << int(QMessageBox::Yes) << int(DialogService::Yes);
        QTest::newRow("no of yes/no/cancel") << yesNoCancel << qtYesNoCancel << int(QMessageBox::Yes)
                                             << int(QMessageBox::No) << int(DialogService::No);
        QTest::newRow("escape of yes/no/cancel") << yesNoCancel << qtYesNoCancel << int(QMessageBox::Yes) << 0
                                                 << int(DialogService::Cancel);
        QTest::newRow("escape of yes/no") << (DialogService::Yes | DialogService::No)
                                          << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::Yes) << 0
                                          << int(DialogService::No);
        QTest::newRow("cancel of ok/cancel") << (DialogService::Ok | DialogService::Cancel)
                                             << int(QMessageBox::Ok | QMessageBox::Cancel) << int(QMessageBox::Ok)
                                             << int(QMessageBox::Cancel) << int(DialogService::Cancel);
        QTest::newRow("escape of ok") << int(DialogService::Ok) << int(QMessageBox::Ok) << int(QMessageBox::Ok) << 0
                                      << int(DialogService::Ok);
        QTest::newRow("retry of retry/cancel") << (DialogService::Retry | DialogService::Cancel)
                                               << int(QMessageBox::Retry | QMessageBox::Cancel)
                                               << int(QMessageBox::Retry) << int(QMessageBox::Retry)
                                               << int(DialogService::Retry);
        const int ari = DialogService::Abort | DialogService::Retry | DialogService::Ignore;
        QTest::newRow("ignore of abort/retry/ignore")
            << ari << int(QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore) << int(QMessageBox::Abort)
            << int(QMessageBox::Ignore) << int(DialogService::Ignore);
        // DialogService::All has no Qt counterpart and is shown as SaveAll, so pressing SaveAll
        // must answer All.
        const int toAll = DialogService::Yes | DialogService::No | DialogService::All | DialogService::NoToAll |
                          DialogService::YesToAll;
        const int qtToAll =
            QMessageBox::Yes | QMessageBox::No | QMessageBox::SaveAll | QMessageBox::NoToAll | QMessageBox::YesToAll;
        QTest::newRow("all of the to-all set") << toAll << qtToAll << int(QMessageBox::Yes)
                                               << int(QMessageBox::SaveAll) << int(DialogService::All);
        QTest::newRow("no to all") << toAll << qtToAll << int(QMessageBox::Yes) << int(QMessageBox::NoToAll)
                                   << int(DialogService::NoToAll);
        QTest::newRow("yes to all") << toAll << qtToAll << int(QMessageBox::Yes) << int(QMessageBox::YesToAll)
                                    << int(DialogService::YesToAll);
        // This set has no Cancel, so Escape answers No.
        QTest::newRow("escape of the to-all set") << toAll << qtToAll << int(QMessageBox::Yes) << 0
                                                  << int(DialogService::No);
    }

    // Qt has no plain "All" button: the one standing for it says so in Chinese, as do the other to-all buttons.
    void toAllButtonsInChinese()
    {
        QtDialogService service;
        SeenBox seen;
        QStringList shown;
        whenBoxShown(seen, [&shown](QMessageBox* box) {
            for (const QMessageBox::StandardButton button :
                 {QMessageBox::SaveAll, QMessageBox::NoToAll, QMessageBox::YesToAll})
                shown.append(box->button(button)->text());
            // Escape only dismisses the box; its answer is not checked here.
            QTest::keyClick(box, Qt::Key_Escape);
        });
        // No Qt translation is installed in this test, so these three texts must come from the
        // service itself.
        service.message(nullptr, QStringLiteral("Tavrin"), QStringLiteral("?"), DialogService::Icon::Question,
                        DialogService::All | DialogService::NoToAll | DialogService::YesToAll);
        QCOMPARE(shown, (QStringList{"全部", "全部否", "全部是"}));
    }
    void messageButtons()
    {
        QFETCH(int, buttons);
        QFETCH(int, qtButtons);
        QFETCH(int, qtDefault);
        QFETCH(int, press);
        QFETCH(int, answer);
        QtDialogService service;
        SeenBox seen;
        // press 0 stands for Escape; any other value is the standard button to click. press is
        // captured by value because the callback runs later.
        whenBoxShown(seen, [press](QMessageBox* box) {
            if (press)
                box->button(QMessageBox::StandardButton(press))->click();
            else
                QTest::keyClick(box, Qt::Key_Escape);
        });
        const auto result = service.message(nullptr, QStringLiteral("Tavrin"), QStringLiteral("?"),
                                            DialogService::Icon::Question, buttons);
        QCOMPARE(int(result), answer);
        QCOMPARE(int(seen.buttons), qtButtons);
        // A box without a default would record NoButton, which no row expects.
        QCOMPARE(int(seen.defaultButton), qtDefault);
    }

    // A question whose Cancel does something for good names the answer of a box closed without a press;
    // the buttons keep their own answers and the default.
    void closeAnswerNamedByTheAsker_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("closeAnswer");
        QTest::addColumn<int>("press"); // a standard button; 0 to press Escape, -1 to close the box's window
        QTest::addColumn<int>("answer");
        const int yesNoCancel = DialogService::Yes | DialogService::No | DialogService::Cancel;
        // With closeAnswer No, both Escape and closing the window answer No instead of Cancel.
        QTest::newRow("escape") << yesNoCancel << int(DialogService::No) << 0 << int(DialogService::No);
        QTest::newRow("closed") << yesNoCancel << int(DialogService::No) << -1 << int(DialogService::No);
        QTest::newRow("cancel pressed") << yesNoCancel << int(DialogService::No) << int(QMessageBox::Cancel)
                                        << int(DialogService::Cancel);
        // Return goes to the focused widget, the default Yes button, so it answers Yes whatever
        // closeAnswer says.
        QTest::newRow("enter") << yesNoCancel << int(DialogService::No) << int(Qt::Key_Return)
                               << int(DialogService::Yes);
        // When the set holds no No, the close answer is not used and Escape answers the offered
        // Cancel.
        QTest::newRow("not offered") << (DialogService::Ok | DialogService::Cancel) << int(DialogService::No) << 0
                                     << int(DialogService::Cancel);
    }
    void closeAnswerNamedByTheAsker()
    {
        QFETCH(int, buttons);
        QFETCH(int, closeAnswer);
        QFETCH(int, press);
        QFETCH(int, answer);
        QtDialogService service;
        SeenBox seen;
        whenBoxShown(seen, [press](QMessageBox* box) {
            // Return is sent to the focus widget, not the box, so that it reaches the button
            // holding the focus.
            if (press == 0)
                QTest::keyClick(box, Qt::Key_Escape);
            else if (press == -1)
                box->close();
            else if (press == Qt::Key_Return)
                QTest::keyClick(box->focusWidget(), Qt::Key_Return);
            else
                box->button(QMessageBox::StandardButton(press))->click();
        });
        // closeAnswer is the last argument: the answer for a box dismissed without a button press.
        const auto result = service.message(nullptr, QStringLiteral("退出确认"), QStringLiteral("?"),
                                            DialogService::Icon::Question, buttons, DialogService::Button(closeAnswer));
        QCOMPARE(int(result), answer);
    }

    // An address or a path is never broken across lines: one after other words starts a line of its own, and
    // the box is wide enough for it. The text can be selected and copied; the default button keeps the focus.
    void addressesAndPathsStayWhole_data()
    {
        // shown is the text the box must hold: a newline is put before an address or path that
        // follows other words, replacing a blank if one precedes it. Nothing changes when the path
        // already starts its own line or the slashes sit between words and figures.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("whole"); // the address or path; empty when the text holds none
        const QString help = QStringLiteral("http://www.tavrin.example/help/index.html");
        QTest::newRow("address after words") << QStringLiteral("无法打开网页，请在浏览器中访问：") + help
                                             << QStringLiteral("无法打开网页，请在浏览器中访问：\n") + help << help;
        const QString journal = QStringLiteral("/home/tavrin/我的程序/彩票分析工具/Tavrin/update.journal.damaged");
        const QString rest = QStringLiteral("\n\n程序文件可能新旧混杂！请点击“检查更新”，将按更新列表逐个校验，"
                                            "并下载更新不符的文件。");
        QTest::newRow("path in a long message")
            << QStringLiteral("上次更新没有完成，其记录文件已损坏，无法据此恢复，已改名为：") + journal + rest
            << QStringLiteral("上次更新没有完成，其记录文件已损坏，无法据此恢复，已改名为：\n") + journal + rest
            << journal;
        const QString deep = QStringLiteral("/home/tavrin/programs/lottery/analysis/Tavrin/UserSet/backup/b.txt");
        QTest::newRow("path wider than a usual box")
            << QStringLiteral("写入失败：") + deep << QStringLiteral("写入失败：\n") + deep << deep;
        QTest::newRow("path amid words, blank before it")
            << QStringLiteral("文件 /tmp/tavrin/a.txt 无法写入") << QStringLiteral("文件\n/tmp/tavrin/a.txt 无法写入")
            << QStringLiteral("/tmp/tavrin/a.txt");
        QTest::newRow("path on its own line")
            << QStringLiteral("已改名为：\n/tmp/tavrin/a.txt") << QStringLiteral("已改名为：\n/tmp/tavrin/a.txt")
            << QStringLiteral("/tmp/tavrin/a.txt");
        QTest::newRow("file in the program folder")
            << QStringLiteral("表达式超过了文件能保存的2047字节（GBK），读入不全，已跳过：UserSet/Expression.txt [长式]")
            << QStringLiteral("表达式超过了文件能保存的2047字节（GBK），读入不全，已跳过：\nUserSet/Expression.txt [长式]")
            << QStringLiteral("UserSet/Expression.txt");
        // Slashes between words and figures do not form a path, so nothing moves and whole is
        // empty, which skips the one-line check.
        QTest::newRow("slashes between words and figures")
            << QStringLiteral("红/蓝/紫 共 1/2/3 组，比值 1/2.5") << QStringLiteral("红/蓝/紫 共 1/2/3 组，比值 1/2.5")
            << QString();
    }
    void addressesAndPathsStayWhole()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QString, whole);
        QtDialogService service;
        SeenBox seen;
        QStringList lines;
        Qt::TextInteractionFlags flags;
        QWidget* focused = nullptr;
        QAbstractButton* defaultButton = nullptr;
        QString copied;
        whenBoxShown(seen, [&](QMessageBox* box) {
            // qt_msgbox_label is the object name QMessageBox gives its text label.
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            lines = shownLines(label);
            flags = label->textInteractionFlags();
            focused = box->focusWidget();
            defaultButton = box->defaultButton();
            // Cleared first so that the copied text can only come from this box.
            QApplication::clipboard()->clear();
            // Ctrl+A then Ctrl+C copy only if the label's text is selectable by keyboard.
            QTest::keyClick(label, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
            copied = QApplication::clipboard()->text();
            box->button(QMessageBox::Ok)->click();
        });
        service.message(nullptr, QStringLiteral("Tavrin"), text, DialogService::Icon::Warning);
        // seen.text already holds the inserted newlines, so the service changes the text itself,
        // not just its layout.
        QCOMPARE(seen.text, shown);
        QVERIFY(flags.testFlag(Qt::TextSelectableByMouse));
        QVERIFY(flags.testFlag(Qt::TextSelectableByKeyboard));
        // The copy must equal the shown text, newlines included.
        QCOMPARE(copied, shown);
        QVERIFY(focused && focused == defaultButton);
        if (!whole.isEmpty()) {
            // On failure, the laid-out lines joined by " | " show where the path was broken.
            QVERIFY2(
                std::any_of(lines.cbegin(), lines.cend(), [&](const QString& line) { return line.contains(whole); }),
                qPrintable(lines.join(QStringLiteral(" | "))));
        }
    }

    // However short the message, the box leaves its title bar room for the whole caption beside the window's
    // icon and buttons.
    void boxAsWideAsItsCaption_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::newRow("short message") << QStringLiteral("Tavrin") << QStringLiteral("提交成功!");
        QTest::newRow("long caption") << QStringLiteral("Tavrin—过滤条件验证") << QStringLiteral("完成");
    }
    void boxAsWideAsItsCaption()
    {
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QtDialogService service;
        SeenBox seen;
        int width = 0;
        whenBoxShown(seen, [&width](QMessageBox* box) {
            width = box->width();
            box->button(QMessageBox::Ok)->click();
        });
        service.message(nullptr, caption, text, DialogService::Icon::Information);
        // Bold application font as the title font. E.g. with a 17 px high font the check asks for
        // the caption's advance plus 5 × 25 = 125 px.
        QFont bold = QApplication::font();
        bold.setBold(true);
        const QFontMetrics title(bold);
        // The icon and three buttons of a title bar, each about as wide as the bar is high, and the gaps.
        QVERIFY2(width >= title.horizontalAdvance(caption) + 5 * (title.height() + 8),
                 qPrintable(QString::number(width)));
    }

    // Under a window manager's frame the box needs room for its caption in the manager's own title bar, whose font
    // may be of another family than the box's (openbox draws its titles in "sans", bold, 8 points, whatever the
    // program's language). Openbox's default frame is 1 px at the sides with a title bar of 19 px above, where the
    // icon, the three buttons, their gaps and the caption's margins take 112 px beside the caption (a box of 143 px
    // cut "Tavrin" to "Ta…n"; one of 150 px showed it whole). A frame without a bar asks for nothing.
    void captionRoomUnderATitleBar_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("family"); // of the box's font; empty: the program's
        for (const QString& family : {QString(), QStringLiteral("WenQuanYi Micro Hei")}) {
            const QByteArray font = family.isEmpty() ? "own font" : "Chinese font";
            QTest::addRow("product name, %s", font.constData()) << QStringLiteral("Tavrin") << family;
            QTest::addRow("window and product, %s", font.constData())
                << QStringLiteral("Tavrin—过滤条件验证") << family;
            QTest::addRow("chinese, %s", font.constData()) << QStringLiteral("过滤条件验证结果") << family;
        }
    }
    void captionRoomUnderATitleBar()
    {
        QFETCH(QString, caption);
        QFETCH(QString, family);
        // The box's own font, or with the row's family set in it to try a Chinese font.
        QFont font = QApplication::font("QMessageBox");
        if (!family.isEmpty())
            font.setFamily(family);
        int openbox = 0;
        // The title may be drawn in Sans or in the family the box's font resolves to, so the wider
        // bold 8-point advance plus 112 px is required; e.g. a 60 px caption needs 172. This
        // loop's family hides the fetched one.
        for (const QString& family : {QStringLiteral("Sans"), QFontInfo(font).family()}) {
            QFont title(family);
            title.setBold(true);
            title.setPointSizeF(8);
            openbox = std::max(openbox, QFontMetrics(title).horizontalAdvance(caption) + 112);
        }
        // QMargins(1, 20, 1, 1) is openbox's frame: 1 px sides, a 19 px bar plus a 1 px border on
        // top. Frames of 2 px all round or none have no bar and must give 0.
        const int width = captionWindowWidth(caption, QMargins(1, 20, 1, 1), font);
        QVERIFY2(width >= openbox, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(openbox)));
        QCOMPARE(captionWindowWidth(caption, QMargins(2, 2, 2, 2), font), 0);
        QCOMPARE(captionWindowWidth(caption, QMargins(), font), 0);
    }

    void standardButtonsInChinese_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QStringList>("texts"); // in the box's order of standard buttons; empty: any Chinese
        QTest::newRow("yes/no/cancel") << (DialogService::Yes | DialogService::No | DialogService::Cancel)
                                       << QStringList{"是", "否", "取消"};
        QTest::newRow("ok/cancel") << (DialogService::Ok | DialogService::Cancel) << QStringList{"确定", "取消"};
        // Empty texts are only checked to contain a Chinese character.
        QTest::newRow("abort/retry/ignore")
            << (DialogService::Abort | DialogService::Retry | DialogService::Ignore) << QStringList{"", "", ""};
    }
    void standardButtonsInChinese()
    {
        QFETCH(int, buttons);
        QFETCH(QStringList, texts);
        QTranslator translator;
        // The expected texts come from Qt's Chinese translation, so without it the test is skipped
        // rather than failed.
        if (!installQtTranslation(translator))
            QSKIP("Qt's Chinese translation is not installed");
        QtDialogService service;
        SeenBox seen;
        QStringList shown;
        whenBoxShown(seen, [&shown](QMessageBox* box) {
            // Read in this fixed order, matching the order of texts, and skipping buttons the box
            // lacks.
            for (const QMessageBox::StandardButton button :
                 {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No, QMessageBox::Abort, QMessageBox::Retry,
                  QMessageBox::Ignore, QMessageBox::Cancel}) {
                if (const QAbstractButton* b = box->button(button))
                    shown.append(b->text());
            }
            QTest::keyClick(box, Qt::Key_Escape);
        });
        service.message(nullptr, QStringLiteral("Tavrin"), QStringLiteral("?"), DialogService::Icon::Question,
                        buttons);
        // Removed as soon as the box is gone, before any check can leave the slot early.
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(shown.size(), texts.size());
        for (qsizetype i = 0; i < texts.size(); ++i) {
            if (!texts.at(i).isEmpty()) {
                QCOMPARE(shown.at(i), texts.at(i));
            } else {
                const QString text = shown.at(i);
                // 0x4E00 is where the CJK Unified Ideographs block begins; any character at or
                // above it counts as Chinese here.
                QVERIFY2(std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x4E00; }),
                         qPrintable(text));
            }
        }
    }

    // The open dialog shows its size, type and date columns whole, beside the names, and names a folder's
    // type in Chinese.
    void fileDialogColumnsWhole()
    {
        QTranslator translator;
        // The columns are checked either way; only the folder-type check needs the translation.
        const bool chinese = installQtTranslation(translator);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // A folder and a file make the two rows the poll waits for.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("投注列表")));
        QFile file(folder.filePath(QStringLiteral("a long name of a bet list file.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("01-02-03-04-05-06+07\r\n") > 0);
        file.close();

        QStringList cut;
        QString folderType;
        bool looked = false;
        QSize lastSize;
        int steady = 0;
        QTimer poll;
        // openFileName runs its own modal loop, so a repeating 10 ms timer started before the call
        // finds the dialog from inside it.
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            auto* tree = dialog ? dialog->findChild<QTreeView*>(QStringLiteral("treeView")) : nullptr;
            auto* model = dialog ? dialog->findChild<QFileSystemModel*>() : nullptr;
            if (!tree || !model)
                return;
            const QModelIndex root = model->index(folder.path());
            // QFileSystemModel fills folders in the background; the poll waits until both entries
            // are listed and nothing more is pending.
            if (model->rowCount(root) < 2 || model->canFetchMore(root))
                return;
            // The entries are in: looked at once the dialog has fitted itself to them and holds its size.
            const QSize size(dialog->width(), tree->header()->length());
            // Five unchanged polls in a row, about 50 ms, count as settled.
            steady = size == lastSize ? steady + 1 : 0;
            lastSize = size;
            if (steady < 5)
                return;
            poll.stop();
            looked = true;
            QHeaderView* header = tree->header();
            // A header longer than the viewport means the columns together need scrolling.
            if (header->length() > tree->viewport()->width())
                cut << QStringLiteral("<wider than the view>");
            // Column 0 holds the names and may be cut; every other column is resized to its
            // contents and counts as cut if it grows.
            for (int c = 1; c < header->count(); ++c) {
                const int shown = header->sectionSize(c);
                tree->resizeColumnToContents(c);
                if (header->sectionSize(c) > shown)
                    cut << model->headerData(c, Qt::Horizontal).toString();
            }
            // Column 2 of QFileSystemModel is the type.
            folderType = model->data(model->index(folder.filePath(QStringLiteral("投注列表")), 2)).toString();
            // Rejecting makes openFileName return an empty name, as the comparison below expects.
            dialog->reject();
        });
        poll.start();
        QtDialogService service;
        QCOMPARE(service.openFileName(nullptr, QStringLiteral("打开"), folder.path(), QStringLiteral("文本文件|*.txt")),
                 QString());
        // Guards against the checks passing with nothing measured.
        QVERIFY(looked);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char(','))));
        if (chinese)
            QCOMPARE(folderType, QStringLiteral("文件夹"));
    }
};

// The .moc include follows because the Q_OBJECT class is declared in this .cpp, not in a header.
TAVRIN_TEST_MAIN(tst_QtDialogService)
#include "tst_QtDialogService.moc"
