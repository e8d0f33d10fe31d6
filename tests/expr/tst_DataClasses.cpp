/*
 * Runs form scripts against a SQLite file that is rebuilt with three rows before each test, and
 * checks what data sets, fields, bookmarks, parameters, data sources and component references do.
 * The checks look both at script results and at the file itself. Each test builds its own
 * FormScripts and drives it through evaluate, show and errorOf. rowsInFile opens a separate
 * connection, so writes made by scripts are confirmed from outside the scripts. init recreates the
 * table and points the host data folder at the temporary directory, and cleanupTestCase clears
 * that folder setting; Recording and the TVariable calls in saveResultOnBothKindsOfSet reach the
 * classes without a script.
 */
#include "FormScripts.h"
#include "expr/MainEvaluator.h"
#include "expr/classes/DataClasses.h"
#include "expr/classes/VclClasses.h"
#include "expr/run/EngineHost.h"
#include "expr/run/ExPars.h"
#include "platform/Gbk.h"
#include "tests/support/TestMain.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace expr;

namespace {

// A data set that records what AppendRecord hands it.
class Recording : public DataSetObject
{
public:
    using DataSetObject::DataSetObject;
    // Holds only the values of the latest AppendRecord call; each call replaces what an earlier
    // one left here.
    std::vector<Value> appended;
    void appendRecord(const std::vector<Value>& values) override { appended = values; }
};

} // namespace

// Data sets over a database file of the DB folder, through scripts: navigation, fields, searches, bookmarks, edits
// that reach the file, read-only SQL sets and their parameters; references to components and data fields.
class tst_DataClasses : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Counts rows of balls straight from the file, optionally filtered by a raw SQL condition such
    // as "\"红球1\" = 9", and returns -1 when the query yields no row.
    int64_t rowsInFile(const QString& where = QString())
    {
        // The connection name carries this object's address, so it cannot clash with the "make"
        // connection that init uses.
        const QString name = QStringLiteral("check-") + QString::number(quintptr(this));
        int64_t count = -1;
        {
            // The database and query live in this inner block so both are gone before
            // removeDatabase runs; Qt warns about a connection still in use if handles outlive
            // that call.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(m_dir.filePath("draws.db"));
            db.open();
            QSqlQuery q(db);
            // An empty condition counts the whole table; otherwise the text is pasted after WHERE
            // unchanged.
            q.exec("SELECT COUNT(*) FROM balls" + (where.isEmpty() ? QString() : " WHERE " + where));
            if (q.next())
                count = q.value(0).toLongLong();
        }
        // Removing the connection after every count keeps later calls from finding a stale
        // connection under the same name.
        QSqlDatabase::removeDatabase(name);
        return count;
    }

private slots:
    void init()
    {
        // QtTest calls init before every test function, so deleting the file makes every test
        // start from the same three rows, whatever earlier tests edited, appended or deleted.
        QFile::remove(m_dir.filePath("draws.db"));
        const QString name = QStringLiteral("make");
        {
            // Column names are quoted because they are not plain ASCII identifiers; the query in
            // rowsInFile quotes them the same way.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(m_dir.filePath("draws.db"));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE balls (\"期号\" INTEGER PRIMARY KEY, \"红球1\" INTEGER, "
                                          "\"日期\" DATETIME, \"备注\" TEXT)")));
            // Row order fixes the expectations below: RecNo 1 holds 2024001 with 红球1 3 and note
            // Alpha, RecNo 2 holds 2024002 with beta, and RecNo 3 holds 2024003 with 第三.
            QVERIFY(q.exec(QStringLiteral("INSERT INTO balls VALUES (2024001, 3, '2024-01-02 00:00:00.000', 'Alpha'), "
                                          "(2024002, 7, '2024-01-04 00:00:00.000', 'beta'), "
                                          "(2024003, 11, '2024-01-07 00:00:00.000', '第三')")));
        }
        QSqlDatabase::removeDatabase(name);
        // Scripts resolve DatabaseName "draws.db" against this folder, which is why bare file
        // names work in every test.
        SetHostDataFolder(m_dir.path());
    }

    void cleanupTestCase() { SetHostDataFolder(QString()); }

    void navigationAndFields()
    {
        FormScripts s;
        // Every test opens the table the same way: create with the form as owner, then set
        // DatabaseName and TableName, then Open.
        s.evaluate("Q := [TTavrinQuery].Create([Self]); Q.DatabaseName := \"draws.db\"; Q.TableName := \"balls\"; Q.Open");
        QCOMPARE(s.show("Q.RecordCount"), QString("3"));
        // After Open the cursor sits on the first record, so Bof is already true.
        QCOMPARE(s.show("Q.Bof"), QString("1"));
        QCOMPARE(s.show("Q.FieldByName(\"期号\").AsInteger"), QString("2024001"));
        s.evaluate("Q.Next; Q.Next");
        QCOMPARE(s.show("Q.FieldByName(\"备注\").AsString"), QString("第三"));
        QCOMPARE(s.show("Q.Eof"), QString("0"));
        s.evaluate("Q.Next");
        // Eof turns true only after a Next past the last record, and RecNo stays at 3 instead of
        // moving beyond the count.
        QCOMPARE(s.show("Q.Eof"), QString("1"));
        QCOMPARE(s.show("Q.RecNo"), QString("3"));
        s.evaluate("Q.First");
        QCOMPARE(s.show("Q.RecNo"), QString("1"));
        QCOMPARE(s.show("Q.FieldCount"), QString("4"));
        QCOMPARE(s.show("Q.FieldByName(\"期号\").DataType"), QString::number(ftInteger));
        QCOMPARE(s.show("Q.FieldByName(\"日期\").DataType"), QString::number(ftDateTime));
        // FieldNo counts from 1: 红球1 is the second column, so it answers 2.
        QCOMPARE(s.show("Q.Fields.FieldByName(\"红球1\").FieldNo"), QString("2"));
        QCOMPARE(s.show("Q.FindField(\"none\")"), QString("0"));
        // FindField answers 0 for an unknown name, but FieldByName raises an error.
        QCOMPARE(s.errorOf("Q.FieldByName(\"none\")"), QString("Invalid object reference"));
        // A field of the set is the set's: Free is refused.
        QCOMPARE(s.errorOf("F := Q.FieldByName(\"期号\"); F.Free"), QString("Invalid object reference"));
        // The refused Free leaves the field usable.
        QCOMPARE(s.show("Q.FieldByName(\"期号\").AsInteger"), QString("2024001"));
        // The set's own lists are the set's too.
        QCOMPARE(s.errorOf("Q.Fields.Free"), QString("Invalid object reference"));
        // FieldValues with a ";" list gives an array of values.
        const Value both = s.evaluate("Q.FieldValues(\"期号;红球1\")");
        QVERIFY(both.isArray());
        // Index 1 is the value of 红球1 on the first record, which is 3.
        QCOMPARE(toInt32(both.arrayData()->items.at(1)), 3);
        // Freeing the owner stales the set and its fields.
        s.evaluate("F := Q.FieldByName(\"期号\"); Q.Free");
        QCOMPARE(s.errorOf("F.AsInteger"), QString("Invalid object reference"));
    }

    // options is passed to Locate as a number; the rows show that 1 drops case and 2 accepts a
    // leading part of the text. An empty found means no match is expected.
    void searchesAndBookmarks_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("values");
        QTest::addColumn<int>("options");
        QTest::addColumn<QString>("found");
        QTest::newRow("number") << "期号" << "2024002" << 0 << "2024002";
        QTest::newRow("case differs") << "备注" << "\"ALPHA\"" << 0 << "";
        QTest::newRow("without case") << "备注" << "\"ALPHA\"" << 1 << "2024001";
        QTest::newRow("partial") << "备注" << "\"be\"" << 2 << "2024002";
        QTest::newRow("not partial") << "备注" << "\"be\"" << 0 << "";
        // Two keys joined by ";" take their values as one array, in key order.
        QTest::newRow("two keys") << "期号;红球1" << "VarArrayOf(2024003, 11)" << 0 << "2024003";
    }

    void searchesAndBookmarks()
    {
        QFETCH(QString, keys);
        QFETCH(QString, values);
        QFETCH(int, options);
        QFETCH(QString, found);
        FormScripts s;
        s.evaluate("Q := [TTavrinQuery].Create([Self]); Q.DatabaseName := \"draws.db\"; Q.TableName := \"balls\"; Q.Open");
        // The two-argument arg fills %1 and %2 first, then the chained arg fills %3 with the
        // options.
        const QString locate = QString("Q.Locate(\"%1\", %2, %3)").arg(keys, values).arg(options);
        QCOMPARE(s.show(locate), QString(found.isEmpty() ? "0" : "1"));
        if (!found.isEmpty())
            QCOMPARE(s.show("Q.FieldByName(\"期号\").AsInteger"), found);
        // Lookup leaves the cursor where it is and answers Null when nothing matches.
        s.evaluate("Q.Last");
        // Lookup takes no options, so a row that matched only through options 1 or 2 finds nothing
        // here; for example "ALPHA" with options 1 still gives Null.
        QCOMPARE(s.show(QString("VarIsNull(Q.Lookup(\"%1\", %2, \"期号\"))").arg(keys, values)),
                 QString(found.isEmpty() || options ? "1" : "0"));
        // Lookup was run after Last, so RecNo staying 3 shows that it did not move the cursor.
        QCOMPARE(s.show("Q.RecNo"), QString("3"));
    }

    void bookmarks()
    {
        FormScripts s;
        s.evaluate("Q := [TTavrinQuery].Create([Self]); Q.DatabaseName := \"draws.db\"; Q.TableName := \"balls\"; Q.Open; "
                   "Q.Next; B := Q.GetBookmark; Q.Last; C := Q.GetBookmark");
        // B was taken on record 2 and C on record 3, so comparing B with C gives -1.
        QCOMPARE(s.show("Q.CompareBookmarks(B, C)"), QString("-1"));
        QCOMPARE(s.show("Q.BookmarkValid(B)"), QString("1"));
        s.evaluate("Q.GotoBookmark(B)");
        QCOMPARE(s.show("Q.RecNo"), QString("2"));
        s.evaluate("Q.FreeBookmark(B)");
        QCOMPARE(s.errorOf("Q.GotoBookmark(B)"), QString("Invalid object reference"));
        // The bookmark string moves too.
        s.evaluate("X := Q.Bookmark; Q.First; Q.Bookmark := X");
        QCOMPARE(s.show("Q.RecNo"), QString("2"));
        // A bookmark the script keeps goes with its set.
        s.evaluate("Q.Free");
        QCOMPARE(s.errorOf("C.Free"), QString("Invalid object reference"));
    }

    void editsReachTheFile()
    {
        FormScripts s;
        s.evaluate("Q := [TTavrinQuery].Create([Self]); Q.DatabaseName := \"draws.db\"; Q.TableName := \"balls\"; Q.Open");
        // Edit, field assignment, then Post is the order in which a change reaches the file; the
        // count of rows with 9 proves the first record was written.
        s.evaluate("Q.Edit; Q.FieldByName(\"红球1\").AsInteger := 9; Q.Post");
        QCOMPARE(rowsInFile(QStringLiteral("\"红球1\" = 9")), int64_t(1));
        // A date written as a date reads back as the same date, also from the file.
        s.evaluate("Q.Edit; Q.FieldByName(\"日期\").AsDateTime := StrToDate(\"2025/3/4\") + EncodeTime(5, 6, 7, 0); Q.Post");
        // VarType must answer 7 for the field read back, which the date reads give here.
        QCOMPARE(s.show("VarType(Q.FieldByName(\"日期\").AsDateTime)"), QString("7"));
        QCOMPARE(s.show("Q.FieldByName(\"日期\").AsDateTime = StrToDate(\"2025/3/4\") + EncodeTime(5, 6, 7, 0)"), QString("1"));
        // Closing and reopening reads the value back from the file, not from the set's copy of the
        // record.
        s.evaluate("Q.Close; Q.Open");
        QCOMPARE(s.show("FormatDateTime(\"yyyy-mm-dd hh:nn:ss\", Q.FieldByName(\"日期\").AsDateTime)"),
                 QString("2025-03-04 05:06:07"));
        // AppendRecord takes values in column order, with Null for the date.
        s.evaluate("Q.AppendRecord(2024009, 5, Null, \"新\")");
        QCOMPARE(rowsInFile(QStringLiteral("\"期号\" = 2024009 AND \"备注\" = '新'")), int64_t(1));
        s.evaluate("Q.Locate(\"期号\", 2024002, 0); Q.Delete");
        QCOMPARE(rowsInFile(QStringLiteral("\"期号\" = 2024002")), int64_t(0));
        // Three rows, plus the appended one, minus the deleted one, leaves three records.
        QCOMPARE(s.show("Q.RecordCount"), QString("3"));
        // A refused write leaves the set in edit mode and reports the driver's error.
        s.evaluate("Q.First; Q.Edit; Q.FieldByName(\"期号\").AsInteger := 2024003");
        QCOMPARE(s.errorOf("Q.Post"), QString("Invalid object reference"));
        QCOMPARE(s.show("Q.State"), QString::number(dsEdit));
        s.evaluate("Q.Cancel");
        // After Cancel the file still has three rows, so the refused change never landed.
        QCOMPARE(rowsInFile(), int64_t(3));
    }

    void tableNameAndDatabaseChecked_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("table");
        QTest::newRow("unknown table") << "draws.db" << "nosuch";
        // The row keeps the quote as backslash-quote; the test turns it into a doubled quote
        // before placing it inside the script string.
        QTest::newRow("table with quote") << "draws.db" << "balls\\\" --";
        // A path that climbs out of the data folder is refused like an unknown table.
        QTest::newRow("outside the folder") << "../draws.db" << "balls";
        QTest::newRow("missing file") << "none.db" << "balls";
    }

    void tableNameAndDatabaseChecked()
    {
        QFETCH(QString, database);
        QFETCH(QString, table);
        FormScripts s;
        s.evaluate(QString("Q := [TTavrinQuery].Create([Self]); Q.DatabaseName := \"%1\"").arg(database));
        s.evaluate(QString("Q.TableName := \"%1\"").arg(QString(table).replace("\\\"", "\"\"")));
        // Every row fails at Open with the same message and leaves the set inactive.
        QCOMPARE(s.errorOf("Q.Open"), QString("Invalid object reference"));
        QCOMPARE(s.show("Q.Active"), QString("False"));
        // A failed Open on a missing file must not create that file in the data folder.
        QVERIFY(!QFile::exists(m_dir.filePath("none.db")));
    }

    void sqlSetsReadAndRefuseEdits()
    {
        FormScripts s;
        // The parameter names :note and :id in the SQL text create two entries in Params, which is
        // why Count is 2 before any value is set.
        s.evaluate("Q := [TTavrinQuery].Create([Self]); Q.DatabaseName := \"draws.db\"; "
                   "Q.SQL.Text := \"SELECT * FROM balls WHERE 备注 = :note OR 期号 = :id\"");
        QCOMPARE(s.show("Q.Params.Count"), QString("2"));
        // A value that looks like SQL stays a value.
        s.evaluate("Q.Params.ParamByName(\"note\").AsString := \"'; DROP TABLE balls; --\"; "
                   "Q.Params.ParamByName(\"id\").AsInteger := 2024002; Q.Open");
        QCOMPARE(s.show("Q.RecordCount"), QString("1"));
        QCOMPARE(s.show("Q.FieldByName(\"期号\").AsInteger"), QString("2024002"));
        QCOMPARE(s.show("Q.CanModify"), QString("0"));
        QCOMPARE(s.errorOf("Q.Edit"), QString("Invalid object reference"));
        QCOMPARE(s.errorOf("Q.Delete"), QString("Invalid object reference"));
        QCOMPARE(rowsInFile(), int64_t(3));
        // Whatever the text says, an SQL set only reads.
        s.evaluate("Q.Close; Q.SQL.Text := \"DELETE FROM balls\"");
        QVERIFY(!s.errorOf("Q.Open").isEmpty());
        QCOMPARE(rowsInFile(), int64_t(3));
    }

    void parseSqlWithAndWithoutCreate()
    {
        FormScripts s;
        // CreateParam adds one parameter named keep, so the list starts with one entry.
        s.evaluate("P := [TParams].Create; X := P.CreateParam(1, \"keep\", 1)");
        // With False, each :name outside quotes becomes ?, the quoted ':no' is left as text, and
        // the list keeps its single keep entry.
        QCOMPARE(s.show("P.ParseSQL(\"SELECT * FROM t WHERE a = :甲 AND b = ':no' AND c = :c2\", False)"),
                 QString("SELECT * FROM t WHERE a = ? AND b = ':no' AND c = ?"));
        QCOMPARE(s.show("P.Count"), QString("1"));
        // With True, the list is rebuilt from the text: 甲 and c2 replace keep, which FindParam no
        // longer finds.
        s.evaluate("X := P.ParseSQL(\"SELECT :甲, :c2\", True)");
        QCOMPARE(s.show("P.Count"), QString("2"));
        QCOMPARE(s.show("P.Items(0).Name"), QString("甲"));
        QCOMPARE(s.show("P.FindParam(\"keep\")"), QString("0"));
    }

    void appendRecordHandsValuesInOrder()
    {
        FormScripts s;
        // The Recording is built on the data set class and handed to the form as owner, then
        // exposed to the script as the variable R.
        auto* recording = new Recording(DataSetClass());
        s.form->insertOwned(*recording);
        s.variables.Find("R")->SetValue(ObjectValue(recording));
        s.evaluate("R.AppendRecord(1, \"two\", 3.5)");
        // Three script arguments arrive as three values, in order and with their own types: an
        // integer, a string and a real.
        QCOMPARE(recording->appended.size(), size_t(3));
        QCOMPARE(toInt32(recording->appended[0]), 1);
        QCOMPARE(toStringBytes(recording->appended[1]), std::string("two"));
        QCOMPARE(toReal(recording->appended[2]), 3.5);
    }

    void navigationFunctionsOnRealSet()
    {
        FormScripts s;
        s.evaluate("Q := [TTavrinQuery].Create([Self]); Q.DatabaseName := \"draws.db\"; Q.TableName := \"balls\"");
        // DOPEN opens a set whose TableName was set without Open, then DLAST moves to the last
        // record, so DEOF answers 1.
        s.evaluate("X := DOPEN(Q); X := DLAST(Q)");
        QCOMPARE(s.show("DEOF(Q)"), QString("1"));
        s.evaluate("X := DFIRST(Q)");
        QCOMPARE(s.show("DBOF(Q)"), QString("1"));
        s.evaluate("X := DNEXT(Q)");
        QCOMPARE(s.show("Q.RecNo"), QString("2"));
        s.evaluate("X := DCLOSE(Q)");
        QCOMPARE(s.show("Q.Active"), QString("False"));
    }

    void references()
    {
        FormScripts s;
        QCOMPARE(s.show("[Self].Name"), QString("Form1"));
        // [Form1] and [Self] name the same form, so comparing them gives 1.
        QCOMPARE(s.show("[Form1] = [Self]"), QString("1"));
        s.evaluate("E := [TEdit].Create([Self]); E.Name := \"Edit1\"; E.Text := \"abc\"");
        // A component is reachable both by its bare name and qualified by its form name.
        QCOMPARE(s.show("[Form1.Edit1].Text"), QString("abc"));
        QCOMPARE(s.show("[Edit1].GetTextLen"), QString("3"));
        QCOMPARE(s.show("[Application].ClassName"), QString("TApplication"));
        QCOMPARE(s.show("[Screen].ClassName"), QString("TScreen"));
        QCOMPARE(s.show("[TStringList].Create.ClassName"), QString("TStringList"));
        // TTavrinQuery accepts 0 as owner.
        QCOMPARE(s.show("[TTavrinQuery].Create(0).ClassName"), QString("TTavrinQuery"));
        // An unknown bracket name is an error naming that name.
        QCOMPARE(s.errorOf("[NoSuch].Name"), QString("Wrong component: NoSuch"));
        // A second application or screen is refused, and the program's own objects cannot be freed.
        QCOMPARE(s.errorOf("[TApplication].Create(0)"), QString("Invalid class reference"));
        QCOMPARE(s.errorOf("[TScreen].Create(0)"), QString("Invalid class reference"));
        QCOMPARE(s.errorOf("[Application].Free"), QString("Invalid object reference"));
        QCOMPARE(s.errorOf("[Screen].Free"), QString("Invalid object reference"));
        QCOMPARE(s.errorOf("[Self].Free"), QString("Invalid object reference"));
    }

    void dataFieldReferences()
    {
        FormScripts s;
        s.evaluate("Q := [TTavrinQuery].Create([Self]); Q.DatabaseName := \"draws.db\"; Q.TableName := \"balls\"; Q.Open; "
                   "S := [TDataSource].Create([Self]); S.Name := \"DataSource1\"; S.DataSet := Q");
        // A bracket with a data source name followed by a field name reads that field on the
        // current record of the linked set.
        QCOMPARE(s.show("[DataSource1].期号"), QString("2024001"));
        // The field variable follows its data link when the set moves.
        s.object.SetText("X := DNEXT(Q); Y := [DataSource1].期号");
        s.object.Evaluate();
        QCOMPARE(displayOf(s.variables.Find("Y")->value()), QString("2024002"));
        s.object.Evaluate();
        QCOMPARE(displayOf(s.variables.Find("Y")->value()), QString("2024003"));
        QCOMPARE(s.show("[Form1.DataSource1].备注"), QString("第三"));
        // No such field: the text is no field reference, and the bracket alone names the source.
        QCOMPARE(s.errorOf("[DataSource1].nosuch"), QString("Invalid object method: TDataSource.nosuch"));
        // A component that is no data source.
        s.evaluate("E := [TEdit].Create([Self]); E.Name := \"Edit1\"");
        // The macro checks the exception type only; the try block below runs the call again to
        // check its message.
        QVERIFY_THROWS_EXCEPTION(EMathParserError, FindDataSource(s.form, "Edit1"));
        try {
            FindDataSource(s.form, "Edit1");
        } catch (const Exception& e) {
            QCOMPARE(e.text(), QString("Wrong DataSource component: Edit1"));
        }
        // FindDataSetField expects the field name as GBK-encoded bytes, not as UTF-8.
        const std::string name = Gbk::encode(QStringLiteral("期号")).toStdString();
        QVERIFY(FindDataSetField(s.form, "DataSource1", name));
        // A component that is no data source gives a false result here instead of the exception
        // FindDataSource raises.
        QVERIFY(!FindDataSetField(s.form, "Edit1", name));
    }

    void saveResultOnBothKindsOfSet()
    {
        FormScripts s;
        s.evaluate("Q := [TTavrinQuery].Create([Self]); Q.DatabaseName := \"draws.db\"; Q.TableName := \"balls\"; Q.Open; "
                   "S := [TDataSource].Create([Self]); S.DataSet := Q; "
                   "R := [TTavrinQuery].Create([Self]); R.DatabaseName := \"draws.db\"; R.SQL.Text := \"SELECT * FROM balls\"; "
                   "R.Open; P := [TDataSource].Create([Self]); P.DataSet := R");
        // S is linked to the table set and P to the SQL set; the test works with their data source
        // objects directly.
        auto* table = &Instance<DataSourceObject>(&ObjectOf(s.variables.Find("S")->value()));
        auto* sql = &Instance<DataSourceObject>(&ObjectOf(s.variables.Find("P")->value()));
        TVariable saved("Total");
        saved.SetValue(Value::fromInt(21));
        saved.SetResultSource(table);
        saved.SetResultField(Gbk::encode(QStringLiteral("红球1")).toStdString());
        // Value, source and field are set before SetSaveResult(true); at that call the value 21
        // goes into the current record and the table set is left in edit mode.
        saved.SetSaveResult(true);
        QCOMPARE(s.show("Q.State"), QString::number(dsEdit));
        QCOMPARE(s.show("Q.FieldByName(\"红球1\").AsInteger"), QString("21"));
        // The saved value stays in the set until the script posts it; only then is it counted in
        // the file.
        s.evaluate("Q.Post");
        QCOMPARE(rowsInFile(QStringLiteral("\"红球1\" = 21")), int64_t(1));
        // A read-only set refuses edit mode: nothing is written, and the value counts as saved.
        TVariable refused("Other");
        refused.SetValue(Value::fromInt(33));
        refused.SetResultSource(sql);
        refused.SetResultField(Gbk::encode(QStringLiteral("红球1")).toStdString());
        refused.SetSaveResult(true);
        // The read-only set refuses edit mode, yet Saved is true, and R keeps 3 on its first
        // record.
        QVERIFY(refused.Saved());
        QCOMPARE(s.show("R.State"), QString::number(dsBrowse));
        QCOMPARE(s.show("R.FieldByName(\"红球1\").AsInteger"), QString("3"));
    }

    // A blob stream holds the field's bytes; a lookup list answers by key; a data-aware control keeps its source
    // and field.
    void blobStreamsLookupListsAndDataAwareControls()
    {
        FormScripts s;
        s.evaluate("Q := [TTavrinQuery].Create([Self]); Q.DatabaseName := \"draws.db\"; Q.TableName := \"balls\"; Q.Open; "
                   "B := Q.CreateBlobStream(Q.FieldByName(\"备注\"), 0)");
        // The first record's note is "Alpha", five bytes long, and mode 0 gives a stream of that
        // size.
        QCOMPARE(s.show("B.Size"), QString("5"));
        s.evaluate("B.Free; X := Q.Last; B := Q.CreateBlobStream(Q.FieldByName(\"备注\"), 1)");
        // With mode 1 on the last record the stream reports size 0, although that record's note is
        // not empty.
        QCOMPARE(s.show("B.Size"), QString("0"));
        s.evaluate("B.Free; L := [TLookupList].Create; X := L.Add(1, \"一\"); X := L.Add(2, \"二\")");
        QCOMPARE(s.show("L.ValueOfKey(2)"), QString("二"));
        // A key that was never added gives Null instead of an error.
        QVERIFY(s.evaluate("L.ValueOfKey(3)").isNull());
        s.evaluate("L.Free; S := [TDataSource].Create([Self]); S.DataSet := Q; E := [TDBEdit].Create([Self]); "
                   "E.DataSource := S; E.DataField := \"期号\"");
        // The field name is kept as given, and the data source reads back as the same object S.
        QCOMPARE(s.show("E.DataField"), QString("期号"));
        QCOMPARE(s.show("E.DataSource = S"), QString("1"));
    }

    void notAvailableMembers_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("message");
        QTest::newRow("ComObject") << "[Self].ComObject" << "ComObject";
        QTest::newRow("Perform") << "[Self].Perform(1, 2, 3)" << "Perform";
        QTest::newRow("Handle") << "[Self].Handle" << "Handle";
        QTest::newRow("ParentWindow") << "[Self].ParentWindow" << "ParentWindow";
        QTest::newRow("ClientHandle") << "[Self].ClientHandle" << "ClientHandle";
        QTest::newRow("Print") << "[Self].Print" << "Print";
        QTest::newRow("ActiveOleControl") << "[Self].ActiveOleControl" << "ActiveOleControl";
        QTest::newRow("OleFormObject") << "[Self].OleFormObject" << "OleFormObject";
        QTest::newRow("Cursors") << "[Screen].Cursors(1)" << "Cursors";
        QTest::newRow("DefaultKbLayout") << "[Screen].DefaultKbLayout" << "DefaultKbLayout";
        QTest::newRow("Filtered") << "Q := [TTavrinQuery].Create([Self]); Q.Filter := \"a = 1\"; Q.Filtered := True"
                                  << "Filtered";
    }

    void notAvailableMembers()
    {
        QFETCH(QString, script);
        QFETCH(QString, message);
        FormScripts s;
        // Every row fails with its member name followed by the same suffix, whether it is a
        // property, a method or a property assignment.
        QCOMPARE(s.errorOf(script), message + " is not available on this platform");
    }

    void mainProfileKnowsNoComponents()
    {
        MainEvaluator evaluator;
        // Outside a form, bracket references resolve to nothing, and the evaluator returns its
        // error text for each of them.
        QCOMPARE(evaluator.EvaluateExpression("[Self]"), QString(EvaluationErrorText));
        QCOMPARE(evaluator.EvaluateExpression("[TStringList]"), QString(EvaluationErrorText));
        QCOMPARE(evaluator.EvaluateExpression("[TTavrinQuery]"), QString(EvaluationErrorText));
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_DataClasses)
#include "tst_DataClasses.moc"
