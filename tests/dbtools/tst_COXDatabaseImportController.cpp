/*
 * Exercises the database import dialog the way a user meets it: real clicks and typed texts while
 * its modal loop runs, then a look at the values the caller gets back. A test fills an
 * ImportValues, hands a callback to ModalDriver and then calls execDialog, which returns once the
 * callback has clicked OK or Cancel; so the driver has to exist before that call. Messages and
 * folder choices go to ScriptedPrompts, whose answers are set beforehand and whose calls are
 * compared afterwards. The first test opens no modal loop and only inspects the form's widgets.
 */
#include "DatabaseFixture.h"
#include "common/ModalDriver.h"
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"

#include "dbtools/COXDatabaseImportController.h"

#include <QTest>

namespace {

// The values a caller hands to the dialog, as the import command does.
struct ImportValues
{
    // These two texts are also the defaults that browsing maps to folders under the home folder,
    // so the browsing rows below repeat them letter for letter.
    QString from = QStringLiteral("./DataImport");
    QString to = QStringLiteral("./Data");
    QString filter;
    bool onlyNew = true;

    // Joins the four values for one comparison; the bool goes through arg's integer form, so the
    // defaults give "./DataImport|./Data||1", with nothing between the bars for the empty filter.
    QString text() const { return QStringLiteral("%1|%2|%3|%4").arg(from, to, filter).arg(onlyNew); }
};

// One named widget of the form with its class and text ("" for none compared).
struct FormWidget
{
    const char *name;
    const char *className;
    const char *text;
    const char *toolTip;
};

// Line edits stand here with an empty text because textOf reads no edit contents; their tool tips
// are compared all the same.
const FormWidget kFormWidgets[] = {
    {"mergeFromPathLabel", "QLabel", "Merge from path:", ""},
    {"mergeFromPathEdit", "QLineEdit", "", "The database source path."},
    {"mergeFromPathBtn", "QPushButton", "...", "Browse for the Merge from path"},
    {"mergeToPathLabel", "QLabel", "Merge to path:", ""},
    {"mergeToPathEdit", "QLineEdit", "", "The database target path."},
    {"mergeToPathBtn", "QPushButton", "...", "Browse for the Merge to path"},
    {"mfgNameFilterLabel", "QLabel", "Manufacturer name filter:", ""},
    {"mergeMfgNameFilterEdit", "QLineEdit", "", "Filter Regex"},
    {"mergeOnlyImportNewMaterialsCheck", "QCheckBox", "Only import new materials.", "Check to only accept new materials."},
    {"whatsThisBtn", "QToolButton", "", "Enter what's this mode"},
    {"buttonOk", "QPushButton", "&OK", ""},
    {"buttonCancel", "QPushButton", "&Cancel", ""},
};

// Tries the label first, since QLabel is no QAbstractButton; the second cast then covers push
// buttons, tool buttons and check boxes alike.
QString textOf(QWidget *widget)
{
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    return QString();
}

} // namespace

// The dialog of the database import: its form, the filter check, the folder browsing and what it
// hands back to the caller.
class TestCOXDatabaseImportController : public QObject
{
    Q_OBJECT
private slots:
    void theFormHoldsItsWidgets()
    {
        DatabaseFixture f;
        COXDatabaseImportDlg dialog(nullptr, "oxdbimport", true);
        QCOMPARE(dialog.windowTitle(), QString("Orvex database import"));
        QVERIFY(dialog.isSizeGripEnabled());
        for (const FormWidget &expected : kFormWidgets) {
            auto *widget = dialog.findChild<QWidget *>(expected.name);
            // Leaves the test with the widget's name as its message, before the null pointer would
            // be used below.
            QVERIFY2(widget, expected.name);
            QCOMPARE(widget->metaObject()->className(), expected.className);
            QCOMPARE(textOf(widget), QString(expected.text));
            QCOMPARE(widget->toolTip(), QString(expected.toolTip));
        }
        QVERIFY(dialog.buttonOk->isDefault());
        QVERIFY(!dialog.whatsThisBtn->icon().pixmap(16).isNull());
        QVERIFY(dialog.mergeMfgNameFilterEdit->whatsThis().startsWith("<h1>Manufacturer name filter</h1>"));
        QVERIFY(dialog.mergeMfgNameFilterEdit->whatsThis().contains("\\bMy Mfg\\b"));
        QVERIFY(dialog.mergeFromPathEdit->whatsThis().startsWith("<h1>Merge from path</h1>\n<p>This is the location"));
    }

    void theDialogShowsAndReturnsTheValues()
    {
        DatabaseFixture f;
        ScriptedPrompts prompts;
        ImportValues values;
        COXDatabaseImportController import;
        QString shown;
        // The body runs inside execDialog, when import.dialog() points to the open form; what it
        // saw is kept in shown for a comparison after the return.
        ModalDriver driver([&](QDialog &dialog) {
            COXDatabaseImportDlg &form = *import.dialog();
            shown = QStringLiteral("%1|%2|%3|%4")
                        .arg(form.mergeFromPathEdit->text(), form.mergeToPathEdit->text(),
                             form.mergeMfgNameFilterEdit->text())
                        .arg(form.mergeOnlyImportNewMaterialsCheck->isChecked());
            QCOMPARE(dialog.objectName(), QString("oxdbimport"));
            form.resize(560, 210);
            QVERIFY(saveScreenshot(dialog, "database-import"));
            // The target edit is left alone, so the result must mix three changed values with
            // "./Data" as it was handed in.
            form.mergeFromPathEdit->setText("/srv/delivered");
            form.mergeMfgNameFilterEdit->setText("^Acme");
            form.mergeOnlyImportNewMaterialsCheck->setChecked(false);
            QTest::mouseClick(form.buttonOk, Qt::LeftButton);
        });
        QVERIFY(import.execDialog(nullptr, values.from, values.to, values.filter, values.onlyNew));
        QCOMPARE(shown, QString("./DataImport|./Data||1"));
        QCOMPARE(values.text(), QString("/srv/delivered|./Data|^Acme|0"));
        QCOMPARE(prompts.calls().size(), 0);
    }

    void anEmptyFilterIsAccepted()
    {
        DatabaseFixture f;
        ScriptedPrompts prompts;
        ImportValues values;
        // Starts from a filter that is not empty, so that an empty one afterwards proves that the
        // cleared edit was written back.
        values.filter = "old";
        COXDatabaseImportController import;
        ModalDriver driver([&](QDialog &) {
            import.dialog()->mergeMfgNameFilterEdit->clear();
            QTest::mouseClick(import.dialog()->buttonOk, Qt::LeftButton);
        });
        QVERIFY(import.execDialog(nullptr, values.from, values.to, values.filter, values.onlyNew));
        QCOMPARE(values.filter, QString());
        QCOMPARE(prompts.calls().size(), 0);
    }

    // An invalid filter is refused and the dialog stays open; Cancel afterwards leaves the caller's
    // values as they were.
    void anInvalidFilterIsRefused()
    {
        DatabaseFixture f;
        ScriptedPrompts prompts;
        ImportValues values;
        const QString before = values.text();
        COXDatabaseImportController import;
        bool openAfterOk = false;
        ModalDriver driver([&](QDialog &dialog) {
            COXDatabaseImportDlg &form = *import.dialog();
            // A valid change besides the bad filter, to show that Cancel drops the whole form and
            // not just the refused text.
            form.mergeToPathEdit->setText("/srv/elsewhere");
            form.mergeMfgNameFilterEdit->setText("[abc");
            QTest::mouseClick(form.buttonOk, Qt::LeftButton);
            // Has to be read between the two clicks: after OK had its chance to close the dialog
            // and before Cancel does.
            openAfterOk = dialog.isVisible();
            QTest::mouseClick(form.buttonCancel, Qt::LeftButton);
        });
        QVERIFY(!import.execDialog(nullptr, values.from, values.to, values.filter, values.onlyNew));
        QVERIFY(openAfterOk);
        QCOMPARE(prompts.titles(), QStringList{"Database import"});
        QCOMPARE(prompts.texts("message"), QStringList{"The Manufacturer name filter is invalid.\nInvalid text: [abc"});
        QCOMPARE(values.text(), before);
    }

    // Browsing starts in the user data folder for the default texts, elsewhere in the text as it is;
    // a cancelled folder dialog leaves the edit.
    void browsingStartsInTheFolderOfTheEdit_data()
    {
        QTest::addColumn<bool>("to");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("chosen");
        // The home folder is known only once the fixture exists, so the rows write "<home>" and
        // the test puts the real path in its place.
        QTest::newRow("from, default") << false << "./DataImport" << "<home>/DataImport" << "/srv/a";
        QTest::newRow("to, default") << true << "./Data" << "<home>/Data" << "/srv/b";
        // "./Data" is the default of the other edit; in the source edit it counts as an ordinary
        // relative path and is passed on unchanged.
        QTest::newRow("from, other relative") << false << "./Data" << "./Data" << "/srv/c";
        QTest::newRow("to, absolute") << true << "/srv/parts" << "/srv/parts" << "/srv/d";
        // An empty choice tells the test to cancel the folder dialog instead of answering it.
        QTest::newRow("cancelled") << false << "./DataImport" << "<home>/DataImport" << "";
    }
    void browsingStartsInTheFolderOfTheEdit()
    {
        QFETCH(bool, to);
        QFETCH(QString, text);
        QFETCH(QString, start);
        QFETCH(QString, chosen);
        DatabaseFixture f;
        ScriptedPrompts prompts;
        // The answer must be waiting before the click, because the folder is asked for while the
        // click is handled.
        if (chosen.isEmpty())
            prompts.cancel();
        else
            prompts.answer(chosen);
        ImportValues values;
        (to ? values.to : values.from) = text;
        COXDatabaseImportController import;
        QString after;
        ModalDriver driver([&](QDialog &) {
            COXDatabaseImportDlg &form = *import.dialog();
            QTest::mouseClick(to ? form.mergeToPathBtn : form.mergeFromPathBtn, Qt::LeftButton);
            after = (to ? form.mergeToPathEdit : form.mergeFromPathEdit)->text();
            QTest::mouseClick(form.buttonCancel, Qt::LeftButton);
        });
        QVERIFY(!import.execDialog(nullptr, values.from, values.to, values.filter, values.onlyNew));
        QCOMPARE(prompts.texts("existingDirectory"), QStringList{QString(start).replace("<home>", f.home.path())});
        QCOMPARE(prompts.titles(), QStringList{to ? "Choose the target folder for the database files."
                                                  : "Choose the source folder for the database files."});
        QCOMPARE(after, chosen.isEmpty() ? text : chosen);
    }
};

ORVEX_TEST(TestCOXDatabaseImportController)
#include "tst_COXDatabaseImportController.moc"
