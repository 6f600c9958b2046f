#include "common/TestMain.h"
#include "foundation/widgets/QzanTable.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// A dialog whose OK is its default button, above it a table of one row: a cell with a line edit of
// its own, a cell with an editable choice and a cell of an item the view edits.
struct TableDialog
{
    enum Column { OwnEdit, Choice, Item, ColumnCount };

    explicit TableDialog(bool programsTable)
    {
        table = programsTable ? new QzanTable(&dialog) : new QTableWidget(&dialog);
        table->setColumnCount(ColumnCount);
        table->setRowCount(1);
        edit = new QLineEdit(QStringLiteral("1"));
        QObject::connect(edit, &QLineEdit::editingFinished, [this] { taken = edit->text(); });
        table->setCellWidget(0, OwnEdit, edit);
        choice = new QComboBox;
        choice->setEditable(true);
        choice->addItems({QStringLiteral("3"), QStringLiteral("5")});
        table->setCellWidget(0, Choice, choice);
        table->setItem(0, Item, new QTableWidgetItem(QStringLiteral("2")));
        auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(table);
        layout->addWidget(ok);
        dialog.resize(500, 300);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    }

    // The widget that takes the keys in the column's cell, its text selected.
    QWidget *cellEditor(int column)
    {
        if (column == OwnEdit) {
            edit->setFocus();
            edit->selectAll();
            return edit;
        }
        if (column == Choice) {
            choice->lineEdit()->setFocus();
            choice->lineEdit()->selectAll();
            return choice->lineEdit();
        }
        table->setCurrentCell(0, Item);
        table->editItem(table->item(0, Item));
        QCoreApplication::processEvents();
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (editor)
            editor->selectAll();
        return editor;
    }

    QString cellText(int column) const
    {
        switch (column) {
        case OwnEdit: return taken;
        case Choice: return choice->currentText();
        default: return table->item(0, Item)->text();
        }
    }

    QDialog dialog;
    QTableWidget *table = nullptr;
    QLineEdit *edit = nullptr;
    QComboBox *choice = nullptr;
    QString taken;
};

} // namespace

// Enter in a table's cell takes the cell's value and stays in the table: the window's default button
// never sees it, in the program's tables and in Qt's own. With the table itself in the focus, Enter
// goes on to the window (a list of choices takes it as OK).
class TestTableCellKeys : public QObject
{
    Q_OBJECT
private slots:
    void enterInACellTakesTheCellAndKeepsTheDialogOpen_data()
    {
        QTest::addColumn<bool>("programsTable");
        QTest::addColumn<int>("column");
        for (const bool programs : {true, false}) {
            const char *table = programs ? "the program's table" : "Qt's table";
            QTest::addRow("%s, a line edit of its own", table) << programs << int(TableDialog::OwnEdit);
            QTest::addRow("%s, an editable choice", table) << programs << int(TableDialog::Choice);
            QTest::addRow("%s, an item", table) << programs << int(TableDialog::Item);
        }
    }
    void enterInACellTakesTheCellAndKeepsTheDialogOpen()
    {
        QFETCH(bool, programsTable);
        QFETCH(int, column);
        TableDialog f(programsTable);
        QWidget *editor = f.cellEditor(column);
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("42"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QVERIFY(f.dialog.isVisible());
        QCOMPARE(f.dialog.result(), int(QDialog::Rejected));
        QCOMPARE(f.cellText(column), QStringLiteral("42"));
    }

    void enterOnTheTableItselfReachesTheDialog()
    {
        TableDialog f(true);
        f.table->setFocus();
        f.table->setCurrentCell(0, TableDialog::Item);
        QTest::keyClick(f.table, Qt::Key_Return);
        QVERIFY(!f.dialog.isVisible());
        QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
    }
};

ORVEX_TEST(TestTableCellKeys)
#include "tst_TableCellKeys.moc"
