/*
 * Drives an expression scripting engine's form and control classes against real Qt widgets
 * rendered offscreen, checking that script writes appear on widgets and that user edits on widgets
 * read back in the script. Each test builds a fresh FormWindowScripts, evaluates script text, then
 * inspects the widget behind a script variable through ui::WidgetOf. The per-test init and cleanup
 * install and remove the script widget layer, so no widget state or main window carries over
 * between tests. Tests that replace application-wide services (dialogs, the override cursor, the
 * main window) restore them before returning, because later tests share the same QApplication.
 */
#include "expr/classes/ClassRegistry.h"
#include "expr/classes/ExFuncs.h"
#include "expr/classes/VclClasses.h"
#include "expr/run/EngineHost.h"
#include "expr/run/ExPars.h"
#include "expr/ui/GraphicBindings.h"
#include "expr/ui/GraphicClasses.h"
#include "expr/ui/ScriptWidgets.h"
#include "expr/value/VariantOps.h"
#include "platform/Gbk.h"
#include "tests/expr/FormScripts.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <thread>

using namespace expr;

namespace {

// The script window of the tests with access to its controls' widgets.
struct FormWindowScripts : FormScripts
{
    // Looks the variable up in the script's variable list and casts its object to a control. An
    // unknown name dereferences a null result, and a non-control object makes dynamic_cast throw
    // std::bad_cast, so callers pass only variables they assigned controls to.
    ControlObject& control(const char* variable)
    {
        return dynamic_cast<ControlObject&>(ObjectOf(variables.Find(variable)->value()));
    }
    // qobject_cast yields null when the widget is not of type W, so a wrong type in a test shows
    // up as a null dereference rather than a silent mismatch.
    template <class W> W* widget(const char* variable) { return qobject_cast<W*>(ui::WidgetOf(control(variable))); }
    // The colour a control's widget shows at a point, as the window library's integer.
    int shown(const char* variable, int x, int y)
    {
        // Renders the widget into an image with grab(), so it works offscreen without the window
        // being on a real screen, then converts the pixel to the integer form script colour
        // properties use.
        return ColorOfPixel(ui::WidgetOf(control(variable))->grab().toImage().pixel(x, y));
    }
    // Evaluates the text and takes its integer value; used for object results, where any nonzero
    // value means an object came back.
    int number(const QString& text) { return evaluate(text).intValue(); }
};

// These are compared against shown(), so they use the same integer layout as script colours:
// Brush.Color := 255 shows as RedColour and 16711680 as Blue.
constexpr int RedColour = 0x0000FF;
constexpr int Green = 0x00FF00;
constexpr int Blue = 0xFF0000;

} // namespace

// Script-made forms and controls with their widgets (offscreen): properties set and read back agree with the
// widgets, the user's edits reach the script, owners free what they own, modal windows end by their result.
class tst_ScriptForms : public QObject
{
    Q_OBJECT

private slots:
    // Runs once for the whole class; the graphic classes must be registered before any script
    // names TFont, TShape or TImage.
    void initTestCase() { InstallGraphicClasses(); }
    // Installs with no main window; only applicationHostPaths installs one, for its Terminate
    // check.
    void init() { ui::InstallScriptWidgets(nullptr); }
    void cleanup() { ui::UninstallScriptWidgets(); }

    void formWithStandardControls()
    {
        FormWindowScripts s;
        s.evaluate("F := [TForm].Create([Self]); F.Name := \"Dlg\"; F.Caption := \"标题\"; F.SetBounds(10, 20, 400, 300)");
        s.evaluate("L := [TLabel].Create(F); L.Parent := F; L.Caption := \"名称\"; L.SetBounds(5, 5, 80, 20)");
        s.evaluate("E := [TEdit].Create(F); E.Parent := F; E.Name := \"Edit1\"; E.Text := \"abc\"; E.MaxLength := 5");
        s.evaluate("B := [TButton].Create(F); B.Parent := F; B.Caption := \"确定\"; B.Enabled := False");
        s.evaluate("C := [TCheckBox].Create(F); C.Parent := F; C.Checked := True; C.Caption := \"选\"");
        s.evaluate("K := [TComboBox].Create(F); K.Parent := F; X := K.Items.Add(\"一\"); X := K.Items.Add(\"二\"); K.ItemIndex := 1");
        s.evaluate("Y := [TListBox].Create(F); Y.Parent := F; X := Y.Items.Add(\"a\"); X := Y.Items.Add(\"b\"); Y.ItemIndex := 0");
        s.evaluate("M := [TMemo].Create(F); M.Parent := F; X := M.Lines.Add(\"first\"); X := M.Lines.Add(\"第二\")");
        s.evaluate("R := [TRadioGroup].Create(F); R.Parent := F; R.Caption := \"组\"; X := R.Items.Add(\"甲\"); "
                   "X := R.Items.Add(\"乙\"); R.ItemIndex := 1; F.Show");

        // F was created with [Self] as owner and shown by F.Show, so its widget must be a visible
        // top-level window.
        QWidget* window = ui::WidgetOf(s.control("F"));
        QVERIFY(window && window->isWindow() && window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("标题"));
        QCOMPARE(window->geometry().size(), QSize(400, 300));
        QCOMPARE(s.widget<QLabel>("L")->text(), QStringLiteral("名称"));
        QCOMPARE(s.widget<QLabel>("L")->parentWidget(), window);
        QCOMPARE(s.widget<QLineEdit>("E")->text(), QStringLiteral("abc"));
        QCOMPARE(s.widget<QLineEdit>("E")->objectName(), QStringLiteral("Edit1"));
        QCOMPARE(s.widget<QLineEdit>("E")->maxLength(), 5);
        QVERIFY(!s.widget<QPushButton>("B")->isEnabled());
        QCOMPARE(s.widget<QPushButton>("B")->text(), QStringLiteral("确定"));
        QVERIFY(s.widget<QCheckBox>("C")->isChecked());
        QCOMPARE(s.widget<QComboBox>("K")->count(), 2);
        QCOMPARE(s.widget<QComboBox>("K")->currentText(), QStringLiteral("二"));
        QCOMPARE(s.widget<QListWidget>("Y")->currentRow(), 0);
        // Two Lines.Add calls become two lines of the plain text joined by a single newline.
        QCOMPARE(s.widget<QPlainTextEdit>("M")->toPlainText(), QStringLiteral("first\n第二"));
        auto* group = s.widget<QGroupBox>("R");
        QCOMPARE(group->title(), QStringLiteral("组"));
        // The radio group names its buttons by index, so ItemIndex := 1 must check "item1".
        QVERIFY(group->findChild<QRadioButton*>("item1")->isChecked());

        // The user's edits reach the script.
        QTest::keyClicks(s.widget<QLineEdit>("E"), "de");
        // keyClicks appends at the cursor, which sits after the existing "abc", so the script
        // reads "abcde".
        QCOMPARE(s.show("E.Text"), QString("abcde"));
        s.widget<QCheckBox>("C")->click();
        QCOMPARE(s.show("C.Checked"), QString("False"));
        s.widget<QListWidget>("Y")->setCurrentRow(1);
        QCOMPARE(s.show("Y.ItemIndex"), QString("1"));
        group->findChild<QRadioButton*>("item0")->click();
        QCOMPARE(s.show("R.ItemIndex"), QString("0"));
        s.widget<QPlainTextEdit>("M")->setPlainText("x\ny");
        QCOMPARE(s.show("M.Lines.Count"), QString("2"));
        // Script reads agree: the text in bytes, the window's parts by name.
        QCOMPARE(s.show("M.GetTextLen"), QString("6"));
        QCOMPARE(s.errorOf("M.Lines.Free"), QString("Invalid object reference"));
        QCOMPARE(s.show("F.FindComponent(\"Edit1\") = E"), QString("1"));
        // Eight controls have F as Parent (L, E, B, C, K, Y, M, R); the count covers parented
        // controls only, not F itself.
        QCOMPARE(s.show("F.ControlCount"), QString("8"));
        // Dlg is F's Name and Edit1 is E's Name, so the bracketed path resolves form then
        // component by name.
        QCOMPARE(s.show("[Dlg.Edit1].Text"), QString("abcde"));
        s.evaluate("E.Hide");
        QVERIFY(!s.widget<QLineEdit>("E")->isVisible());
        // Hide makes the widget invisible, and Showing reports that as 0.
        QCOMPARE(s.show("E.Showing"), QString("0"));
    }

    // Fonts, brushes, pens, pictures and the form's canvas are objects the script changes in place; the widgets
    // follow.
    void graphicPropertiesReachTheWidgets()
    {
        FormWindowScripts s;
        s.evaluate("F := [TForm].Create(0); L := [TLabel].Create(F); L.Parent := F; L.Caption := \"字\"; "
                   "N := L.Font; N.Size := 14; N.Color := 255; N.Name := \"Sans\"");
        QCOMPARE(s.show("L.Font.Size"), QString("14"));
        QCOMPARE(s.show("L.Font = N"), QString("1"));
        QLabel* label = s.widget<QLabel>("L");
        // Both checked sizes match rounding size × 96 / 72: 14 → 18.67 → 19 here, and 20 → 26.67 →
        // 27 below.
        QCOMPARE(label->font().pixelSize(), 19);
        // Colour 255 is the same value that paints as RedColour in paintedControls, and here it
        // reaches the label's text palette as Qt red.
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::red));
        // A write copies the given font's settings; the control keeps its own.
        s.evaluate("M := [TFont].Create; M.Size := 20; L.Font := M");
        QCOMPARE(s.show("L.Font.Size"), QString("20"));
        QCOMPARE(s.show("L.Font = M"), QString("0"));
        QCOMPARE(label->font().pixelSize(), 27);
        // M can be freed because L.Font copied its settings rather than keeping M.
        s.evaluate("M.Free");
        // A font the script frees is made afresh when next asked for.
        s.evaluate("N.Free");
        // Freeing the font the control handed out does not leave a dead reference; the next read
        // builds a new one with default size 9.
        QCOMPARE(s.show("L.Font.Size"), QString("9"));
        QCOMPARE(s.errorOf("L.Font := 0"), QString("Invalid object reference"));
        // The window's own font; the application's icon and the screen's fonts.
        QVERIFY(s.number("[Self].Font") != 0);
        QVERIFY(s.number("[Application].Icon") != 0);
        // The application always has an icon object (nonzero), but no picture is loaded into it.
        QCOMPARE(s.show("[Application].Icon.Empty"), QString("1"));
        s.evaluate("M := [TFont].Create; M.Size := 11; [Screen].HintFont := M");
        QCOMPARE(s.show("[Screen].HintFont.Size"), QString("11"));
        // The hint font is set from M by copy as well, so M can be freed.
        s.evaluate("M.Free; F.Free");
    }

    void paintedControls()
    {
        FormWindowScripts s;
        s.evaluate("F := [TForm].Create(0); F.SetBounds(0, 0, 120, 90); F.Color := 16777215; "
                   "K := [TShape].Create(F); K.Parent := F; K.SetBounds(0, 0, 40, 30); "
                   "K.Brush.Color := 255; K.Pen.Color := 16711680; K.Pen.Width := 3");
        QCOMPARE(s.show("K.Brush.Color"), QString("255"));
        // With a 3-pixel pen, columns 0, 1 and 2 at the left edge are pen-coloured and column 3
        // starts the brush, so (2,15) is Blue and (3,15) is RedColour. The corners (0,0) and
        // (39,29) lie on the border.
        QCOMPARE(s.shown("K", 20, 15), RedColour);
        QCOMPARE(s.shown("K", 0, 0), Blue);
        QCOMPARE(s.shown("K", 2, 15), Blue);
        QCOMPARE(s.shown("K", 3, 15), RedColour);
        QCOMPARE(s.shown("K", 39, 29), Blue);
        // A clear pen: the brush fills the whole control.
        s.evaluate("K.Pen.Style := 5");
        QCOMPARE(s.shown("K", 0, 0), RedColour);

        // An image shows its picture's graphic at the top left: painted by its canvas, then loaded from a file.
        s.evaluate("G := [TImage].Create(F); G.Parent := F; G.SetBounds(50, 0, 20, 20); B := G.Picture.Bitmap; "
                   "B.Width := 10; B.Height := 10; C := B.Canvas; C.Brush.Color := 65280; C.Pen.Style := 5; "
                   "X := C.Rectangle(0, 0, 10, 10)");
        // The bitmap is 10×10 and filled by the rectangle with no pen, so (5,5) in the image's
        // top-left corner is the brush colour.
        QCOMPARE(s.shown("G", 5, 5), Green);
        QTemporaryDir dir;
        QImage blue(8, 6, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        const QString path = dir.filePath("blue.png");
        QVERIFY(blue.save(path));
        s.evaluate(QString("X := G.Picture.LoadFromFile(\"%1\")").arg(path));
        QCOMPARE(s.show("G.Picture.Width"), QString("8"));
        // The loaded 8×6 file replaces the painted bitmap, and (3,3) falls inside it.
        QCOMPARE(s.shown("G", 3, 3), Blue);
        // A file that does not load leaves the picture as it was.
        QVERIFY(!s.errorOf(QString("X := G.Picture.LoadFromFile(\"%1\")").arg(dir.filePath("none.png"))).isEmpty());
        QCOMPARE(s.shown("G", 3, 3), Blue);

        // The form's canvas paints its background image, which keeps the window's colour elsewhere.
        s.evaluate("C := F.Canvas; C.Brush.Color := 255; X := C.Rectangle(80, 40, 100, 60); X := C.TextOut(0, 60, \"字\")");
        // (90,50) lies inside the rectangle from (80,40) to (100,60), so the canvas reads the
        // brush colour back.
        QCOMPARE(s.show("C.Pixels(90, 50)"), QString("255"));
        QVERIFY(s.number("C.TextWidth(\"字\")") > 0);
        QCOMPARE(s.shown("F", 90, 50), RedColour);
        // (110,80) is outside everything painted, so it shows the form's Color, which was set to
        // 16777215.
        QCOMPARE(s.shown("F", 110, 80), 0xFFFFFF);
        // A wider window: what was painted stays, the new part is the window's colour.
        s.evaluate("F.Width := 160");
        // Resizing keeps the same canvas object; its image is enlarged rather than replaced.
        QCOMPARE(s.show("F.Canvas = C"), QString("1"));
        QCOMPARE(s.show("C.Pixels(90, 50)"), QString("255"));
        // x = 150 is beyond the old width of 120, in the newly added part.
        QCOMPARE(s.show("C.Pixels(150, 10)"), QString("16777215"));
        s.evaluate("F.Free");
        // The canvas belongs to the form, so freeing F leaves C as a dead reference.
        QCOMPARE(s.errorOf("C.Pixels(90, 50)"), QString("Invalid object reference"));
    }

    void edgeCases()
    {
        FormWindowScripts s;
        s.evaluate("E := [TEdit].Create([Self]); E.Text := \"abc\"");
        QCOMPARE(s.show("E.GetTextBuf"), QString("abc"));
        s.evaluate("E.Text := \"\"");
        // An empty text gives an empty buffer, not an error.
        QCOMPARE(s.show("E.GetTextBuf"), QString(""));
        QCOMPARE(s.show("[Self].Broadcast(48, 0, 0)"), QString("0"));
        s.evaluate("[Screen].Cursor := -11");
        QCOMPARE(s.show("[Screen].Cursor"), QString("-11"));
        // A nonzero cursor puts an override cursor on the whole application (see
        // applicationHostPaths), so it is reset before later tests run.
        s.evaluate("[Screen].Cursor := 0");
        // A label made with the window as its owner belongs to it; its caption is the published property.
        s.evaluate("L := [TLabel].Create([Self]); L.Caption := \"x\"");
        QCOMPARE(s.show("L.Owner = [Self]"), QString("1"));
        QCOMPARE(s.show("L.ClassName"), QString("TLabel"));
        QCOMPARE(s.show("[Self].FindComponent(\"none\")"), QString("0"));
        // FindComponent returns 0 for a missing name; using that 0 as an object raises the
        // dead-reference error.
        QCOMPARE(s.errorOf("X := [Self].FindComponent(\"none\"); Y := X.Name"), QString("Invalid object reference"));
        QCOMPARE(s.show("E.DrawTextBiDiModeFlags(37)"), QString("37"));
        // HandleAllocated reports 1 even though E was never shown.
        QCOMPARE(s.show("E.HandleAllocated"), QString("1"));
        QCOMPARE(s.show("[Screen].DataModuleCount"), QString("0"));
        QCOMPARE(s.show("[Application].HelpJump(\"x\")"), QString("0"));
    }

    void ownersFreeWhatTheyOwn()
    {
        FormWindowScripts s;
        s.evaluate("F := [TForm].Create(0); E := [TEdit].Create(F); E.Parent := F; P := [TPanel].Create(F); "
                   "B := [TButton].Create(P); B.Parent := P");
        // The QPointer goes null when Qt deletes the widget, which proves freeing the form
        // destroys child widgets, not just script objects.
        QPointer<QWidget> edit = ui::WidgetOf(s.control("E"));
        s.evaluate("F.Free");
        QCOMPARE(s.errorOf("E.Text"), QString("Invalid object reference"));
        // B is owned by P, which is owned by F, so freeing F reaches two levels down.
        QCOMPARE(s.errorOf("B.Caption"), QString("Invalid object reference"));
        QVERIFY(!edit);
        // DestroyComponents frees the owned ones and keeps the owner.
        s.evaluate("F := [TForm].Create(0); E := [TEdit].Create(F); F.DestroyComponents");
        QCOMPARE(s.errorOf("E.Text"), QString("Invalid object reference"));
        QCOMPARE(s.show("F.ComponentCount"), QString("0"));
        // A widget Qt destroys takes its control with it.
        s.evaluate("E := [TEdit].Create(F); E.Parent := F");
        delete ui::WidgetOf(s.control("E"));
        // QTRY_COMPARE polls while processing events, because the control learns of the widget's
        // deletion through Qt and may be invalidated only after events run.
        QTRY_COMPARE(s.errorOf("E.Text"), QString("Invalid object reference"));
        s.evaluate("F.Free");
    }

    void showModalEndsByModalResult()
    {
        FormWindowScripts s;
        s.evaluate("F := [TForm].Create(0); B := [TButton].Create(F); B.Parent := F; B.ModalResult := 1");
        QPointer<QPushButton> button = s.widget<QPushButton>("B");
        // ShowModal blocks in its own event loop, so the click is queued as a zero-delay timer
        // that fires inside that loop. Tying the timer to the button's context cancels it if the
        // button is gone.
        QTimer::singleShot(0, button, [button] { button->click(); });
        QCOMPARE(s.show("F.ShowModal"), QString("1"));
        // Ending the modal loop also hides the window, which is why the same F can be shown
        // modally again.
        QVERIFY(!ui::WidgetOf(s.control("F"))->isVisible());
        // Closing the window cancels.
        QWidget* window = ui::WidgetOf(s.control("F"));
        QTimer::singleShot(0, window, [window] { window->close(); });
        // Closing the window rather than pressing a button gives 2, not the button's 1.
        QCOMPARE(s.show("F.ShowModal"), QString("2"));
        // Release frees the window once events run.
        s.evaluate("F.Release");
        // Release does not free immediately; the form stays usable until events are processed,
        // which QTRY_COMPARE does.
        QTRY_COMPARE(s.errorOf("F.Caption"), QString("Invalid object reference"));
    }

    void applicationThroughTheHost()
    {
        FormWindowScripts s;
        FakeDialogService dialogs;
        dialogs.enqueueAnswer(DialogService::Yes);
        SetHostDialogs(&dialogs);
        // The fake answers Yes, and the script sees that answer as 6; the fake records exactly one
        // message.
        QCOMPARE(s.show("[Application].MessageBox(\"问\", \"题\", 4)"), QString("6"));
        QCOMPARE(dialogs.messages().size(), 1);
        // dialogs lives on this stack frame, so the host is detached before it goes out of scope.
        SetHostDialogs(nullptr);
        QVERIFY(s.show("[Screen].Fonts.Count").toInt() > 0);
        QVERIFY(s.show("[Screen].Width").toInt() > 0);
        s.evaluate("F := [TForm].Create(0); F.Name := \"Second\"");
        // At least one form, since F was just created; other windows may also count.
        QVERIFY(s.show("[Screen].FormCount").toInt() >= 1);
        s.evaluate("F.Free");
    }

    // Errors through the dialog service, events handled once, the main window closed by its normal path, the
    // screen cursor as a Qt shape.
    void applicationHostPaths()
    {
        FormWindowScripts s;
        FakeDialogService dialogs;
        SetHostDialogs(&dialogs);
        s.evaluate("E := [Exception].Create(\"坏了\"); X := [Application].ShowException(E)");
        QCOMPARE(dialogs.lastMessage().text, QStringLiteral("坏了"));
        s.evaluate("E.Message := \"又坏了\"; X := [Application].HandleException(E)");
        // Both ShowException and HandleException go through the dialog service, one message each.
        QCOMPARE(dialogs.messages().size(), 2);
        QCOMPARE(dialogs.lastMessage().text, QStringLiteral("又坏了"));
        s.evaluate("E.Free");
        SetHostDialogs(nullptr);

        bool ran = false;
        QTimer::singleShot(0, [&ran] { ran = true; });
        // ProcessMessages runs pending events, so the zero-delay timer fires during the evaluation
        // and sets ran.
        s.evaluate("X := [Application].ProcessMessages");
        QVERIFY(ran);

        s.evaluate("[Screen].Cursor := -11");
        // A missing override cursor counts as the arrow, so the comparison fails cleanly rather
        // than dereferencing null.
        QCOMPARE(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor,
                 Qt::WaitCursor);
        s.evaluate("[Screen].Cursor := 0");
        QVERIFY(!QApplication::overrideCursor());

        QWidget main;
        main.show();
        // The local widget becomes the main window only for this test; cleanup uninstalls it
        // before main is destroyed.
        ui::InstallScriptWidgets(&main);
        s.evaluate("X := [Application].Terminate");
        // Terminate closes the installed main window, which hides it, and sets Terminated.
        QVERIFY(!main.isVisible());
        QCOMPARE(s.show("[Application].Terminated"), QString("1"));
    }

    // Published properties of the controls by the kind table: integers, strings and objects read and written,
    // sets and events read as Empty and ignore writes.
    void publishedControlProperties_data()
    {
        QTest::addColumn<QString>("klass");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("read");
        QTest::newRow("Tag") << "TButton" << "Tag" << "7" << "7";
        QTest::newRow("Hint") << "TEdit" << "Hint" << "\"提示\"" << "提示";
        QTest::newRow("ShowHint") << "TEdit" << "ShowHint" << "True" << "True";
        QTest::newRow("Cursor") << "TPanel" << "Cursor" << "-21" << "-21";
        QTest::newRow("Color") << "TPanel" << "Color" << "255" << "255";
        QTest::newRow("ReadOnly") << "TMemo" << "ReadOnly" << "True" << "True";
        QTest::newRow("MaxLength") << "TEdit" << "MaxLength" << "3" << "3";
        QTest::newRow("EditMask") << "TMaskEdit" << "EditMask" << "\"000;1;_\"" << "000;1;_";
        QTest::newRow("Interval") << "TTimer" << "Interval" << "250" << "250";
        QTest::newRow("Shape") << "TShape" << "Shape" << "4" << "4";
        // Sets and events accept the write without error but read back as Empty, shown as an empty
        // string.
        QTest::newRow("Anchors is a set") << "TButton" << "Anchors" << "3" << "";
        QTest::newRow("OnClick is an event") << "TButton" << "OnClick" << "1" << "";
        QTest::newRow("Visible") << "TLabel" << "Visible" << "False" << "False";
    }

    void publishedControlProperties()
    {
        QFETCH(QString, klass);
        QFETCH(QString, property);
        QFETCH(QString, written);
        QFETCH(QString, read);
        FormWindowScripts s;
        // Each row creates its own P owned by the window and writes the property in the same
        // evaluation.
        s.evaluate(QString("P := [%1].Create([Self]); P.%2 := %3").arg(klass, property, written));
        QCOMPARE(s.show("P." + property), read);
        // An empty display could also come from an empty string, so Empty rows check that the
        // value itself is empty.
        if (read.isEmpty())
            QVERIFY(s.evaluate("P." + property).isEmpty());
    }

    // Components belong to the interface thread: a script elsewhere cannot make or drive one.
    void componentsOnlyOnTheInterfaceThread()
    {
        FormWindowScripts s;
        s.evaluate("E := [TEdit].Create([Self])");
        // The worker reuses this exact value, so it drives a control made on the interface thread.
        const Value edit = s.variables.Find("E")->value();
        QString made, driven;
        std::thread worker([&] {
            // A function set and registry of the worker's own, as each filter worker has.
            TEngineComponent owner;
            auto* set = new TEPRegFuncs(&owner);
            auto* classes = new TEPVCLClasses(&owner);
            set->SetRegClasses(classes);
            TVarsList variables;
            // K shares the main thread's edit object; X receives the results of the attempted
            // calls.
            variables.Add("K")->Cell()->derefMut() = edit;
            variables.Add("X");
            TEvalObj object;
            object.environment().functions = &set->FuncList();
            object.environment().classRegistry = classes;
            object.environment().variables = &variables;
            // Returns the engine exception's text, or an empty string when evaluation succeeds.
            auto errorOf = [&object](const char* text) {
                try {
                    object.SetText(text);
                    object.Evaluate();
                } catch (const Exception& e) {
                    return e.text();
                }
                return QString();
            };
            made = errorOf("X := [TEdit].Create(0)");
            driven = errorOf("X := K.SetBounds(1, 2, 3, 4)");
            object.Invalidate();
        });
        worker.join();
        QCOMPARE(made, QString("Components can be used only on the interface thread"));
        // Driving an existing control fails with the same message as creating one, so neither path
        // reaches a widget off the interface thread.
        QCOMPARE(driven, made);
        // E.Left stays 0, showing the refused SetBounds changed nothing.
        QCOMPARE(s.show("E.Left"), QString("0"));
    }
};

TAVRIN_TEST_MAIN(tst_ScriptForms)
#include "tst_ScriptForms.moc"
