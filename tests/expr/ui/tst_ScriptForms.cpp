#include "tests/expr/FormScripts.h"
#include "tests/support/FakeDialogService.h"
#include "expr/ClassRegistry.h"
#include "expr/EngineHost.h"
#include "expr/ExFuncs.h"
#include "expr/ExPars.h"
#include "expr/VariantOps.h"
#include "expr/VclClasses.h"
#include "expr/ui/ScriptWidgets.h"
#include "platform/Gbk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using namespace expr;

namespace {

// The script window of the tests with access to its controls' widgets.
struct Scripts : FormScripts
{
    ControlObject& control(const char* variable)
    {
        return dynamic_cast<ControlObject&>(ObjectOf(variables.Find(variable)->value()));
    }
    template <class W> W* widget(const char* variable) { return qobject_cast<W*>(ui::WidgetOf(control(variable))); }
};

} // namespace

// Script-made forms and controls with their widgets (offscreen): properties set and read back agree with the
// widgets, the user's edits reach the script, owners free what they own, modal windows end by their result.
class tst_ScriptForms : public QObject
{
    Q_OBJECT

private slots:
    void init() { ui::InstallScriptWidgets(nullptr); }
    void cleanup() { ui::UninstallScriptWidgets(); }

    void formWithStandardControls()
    {
        Scripts s;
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
        QCOMPARE(s.widget<QPlainTextEdit>("M")->toPlainText(), QStringLiteral("first\n第二"));
        auto* group = s.widget<QGroupBox>("R");
        QCOMPARE(group->title(), QStringLiteral("组"));
        QVERIFY(group->findChild<QRadioButton*>("item1")->isChecked());

        // The user's edits reach the script.
        QTest::keyClicks(s.widget<QLineEdit>("E"), "de");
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
        QCOMPARE(s.show("F.ControlCount"), QString("8"));
        QCOMPARE(s.show("[Dlg.Edit1].Text"), QString("abcde"));
        s.evaluate("E.Hide");
        QVERIFY(!s.widget<QLineEdit>("E")->isVisible());
        QCOMPARE(s.show("E.Showing"), QString("0"));
    }

    void edgeCases()
    {
        Scripts s;
        s.evaluate("E := [TEdit].Create([Self]); E.Text := \"abc\"");
        QCOMPARE(s.show("E.GetTextBuf"), QString("abc"));
        s.evaluate("E.Text := \"\"");
        QCOMPARE(s.show("E.GetTextBuf"), QString(""));
        QCOMPARE(s.show("[Self].Broadcast(48, 0, 0)"), QString("0"));
        s.evaluate("[Screen].Cursor := -11");
        QCOMPARE(s.show("[Screen].Cursor"), QString("-11"));
        s.evaluate("[Screen].Cursor := 0");
        // A label made with the window as its owner belongs to it; its caption is the published property.
        s.evaluate("L := [TLabel].Create([Self]); L.Caption := \"x\"");
        QCOMPARE(s.show("L.Owner = [Self]"), QString("1"));
        QCOMPARE(s.show("L.ClassName"), QString("TLabel"));
        QCOMPARE(s.show("[Self].FindComponent(\"none\")"), QString("0"));
        QCOMPARE(s.errorOf("X := [Self].FindComponent(\"none\"); Y := X.Name"), QString("Invalid object reference"));
        QCOMPARE(s.show("E.DrawTextBiDiModeFlags(37)"), QString("37"));
        QCOMPARE(s.show("E.HandleAllocated"), QString("1"));
        QCOMPARE(s.show("[Screen].DataModuleCount"), QString("0"));
        QCOMPARE(s.show("[Application].HelpJump(\"x\")"), QString("0"));
    }

    void ownersFreeWhatTheyOwn()
    {
        Scripts s;
        s.evaluate("F := [TForm].Create(0); E := [TEdit].Create(F); E.Parent := F; P := [TPanel].Create(F); "
                   "B := [TButton].Create(P); B.Parent := P");
        QPointer<QWidget> edit = ui::WidgetOf(s.control("E"));
        s.evaluate("F.Free");
        QCOMPARE(s.errorOf("E.Text"), QString("Invalid object reference"));
        QCOMPARE(s.errorOf("B.Caption"), QString("Invalid object reference"));
        QVERIFY(!edit);
        // DestroyComponents frees the owned ones and keeps the owner.
        s.evaluate("F := [TForm].Create(0); E := [TEdit].Create(F); F.DestroyComponents");
        QCOMPARE(s.errorOf("E.Text"), QString("Invalid object reference"));
        QCOMPARE(s.show("F.ComponentCount"), QString("0"));
        // A widget Qt destroys takes its control with it.
        s.evaluate("E := [TEdit].Create(F); E.Parent := F");
        delete ui::WidgetOf(s.control("E"));
        QTRY_COMPARE(s.errorOf("E.Text"), QString("Invalid object reference"));
        s.evaluate("F.Free");
    }

    void showModalEndsByModalResult()
    {
        Scripts s;
        s.evaluate("F := [TForm].Create(0); B := [TButton].Create(F); B.Parent := F; B.ModalResult := 1");
        QPointer<QPushButton> button = s.widget<QPushButton>("B");
        QTimer::singleShot(0, button, [button] { button->click(); });
        QCOMPARE(s.show("F.ShowModal"), QString("1"));
        QVERIFY(!ui::WidgetOf(s.control("F"))->isVisible());
        // Closing the window cancels.
        QWidget* window = ui::WidgetOf(s.control("F"));
        QTimer::singleShot(0, window, [window] { window->close(); });
        QCOMPARE(s.show("F.ShowModal"), QString("2"));
        // Release frees the window once events run.
        s.evaluate("F.Release");
        QTRY_COMPARE(s.errorOf("F.Caption"), QString("Invalid object reference"));
    }

    void applicationThroughTheHost()
    {
        Scripts s;
        FakeDialogService dialogs;
        dialogs.enqueueAnswer(DialogService::Yes);
        SetHostDialogs(&dialogs);
        QCOMPARE(s.show("[Application].MessageBox(\"问\", \"题\", 4)"), QString("6"));
        QCOMPARE(dialogs.messages().size(), 1);
        SetHostDialogs(nullptr);
        QVERIFY(s.show("[Screen].Fonts.Count").toInt() > 0);
        QVERIFY(s.show("[Screen].Width").toInt() > 0);
        s.evaluate("F := [TForm].Create(0); F.Name := \"Second\"");
        QVERIFY(s.show("[Screen].FormCount").toInt() >= 1);
        s.evaluate("F.Free");
    }
};

QTEST_MAIN(tst_ScriptForms)
#include "tst_ScriptForms.moc"
