#include "common/LanguageSetting.h"
#include "common/OutsideTools.h"
#include "common/TestMain.h"
#include "foundation/widgets/NumberItemEditors.h"

#include <QApplication>
#include <QComboBox>
#include <QTableWidget>
#include <QTest>

namespace {

// A one-cell table holding the data, shown, its cell being edited.
struct EditedCell
{
    QTableWidget table{1, 1};
    QTableWidgetItem *cell = new QTableWidgetItem;

    explicit EditedCell(const QVariant &data)
    {
        cell->setData(Qt::EditRole, data);
        table.setItem(0, 0, cell);
        table.resize(360, 120);
        table.setColumnWidth(0, 200);
        table.show();
        if (QTest::qWaitForWindowExposed(&table)) {
            QApplication::setActiveWindow(&table);
            table.editItem(cell);
        }
    }

    QWidget *editor() const { return QApplication::focusWidget(); }
};

} // namespace

// A cell of a view holding a number is edited in the form 1250.5 whatever the language: the text the
// cell shows for editing reads back to its number, a number typed is read as parseNumberText reads it
// and keeps the cell's type, and a text that is no number of the cell's kind is not taken. Qt's own
// editors are spin boxes that show 0.00123 as "0.00" and read "1.5" under German as 15.
class TestNumberItemEditors : public QObject
{
    Q_OBJECT
private slots:
    void aCellsNumberIsEditedAsWritten_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QVariant>("data");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed"); // null: Enter on the text as shown
        QTest::addColumn<QVariant>("stored"); // invalid: refused, the editor stays open
        for (const char *language : {"C", "de_DE.UTF-8"}) {
            QTest::addRow("decimal 1.5 %s", language) << language << QVariant(2.25) << "2.25" << "1.5" << QVariant(1.5);
            QTest::addRow("decimal 1e-3 %s", language) << language << QVariant(2.25) << "2.25" << "1e-3"
                                                        << QVariant(0.001);
            QTest::addRow("decimal 1,5 %s", language) << language << QVariant(2.25) << "2.25" << "1,5" << QVariant();
            QTest::addRow("decimal 1 000 %s", language) << language << QVariant(2.25) << "2.25" << "1 000"
                                                         << QVariant();
            QTest::addRow("decimal kept whole %s", language) << language << QVariant(0.00123) << "0.00123"
                                                              << QString() << QVariant(0.00123);
            QTest::addRow("whole 7 %s", language) << language << QVariant(3) << "3" << "7" << QVariant(7);
            QTest::addRow("whole -4 %s", language) << language << QVariant(3) << "3" << "-4" << QVariant(-4);
            QTest::addRow("whole 2.5 %s", language) << language << QVariant(3) << "3" << "2.5" << QVariant();
            QTest::addRow("unsigned 12 %s", language) << language << QVariant(3u) << "3" << "12" << QVariant(12u);
        }
    }
    void aCellsNumberIsEditedAsWritten()
    {
        QFETCH(QString, language);
        QFETCH(QVariant, data);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(QVariant, stored);
        SET_LANGUAGE_OR_SKIP(setting, LC_ALL, qPrintable(language));
        EditedCell edited(data);
        auto *editor = qobject_cast<NumberItemEdit *>(edited.editor());
        QVERIFY2(editor, edited.editor() ? edited.editor()->metaObject()->className() : "no editor");
        QCOMPARE(editor->text(), shown);
        if (!typed.isNull()) {
            editor->selectAll();
            QTest::keyClicks(editor, typed);
        }
        QTest::keyClick(editor, Qt::Key_Return);
        // The view takes the number and closes the editor at its next event.
        QCoreApplication::processEvents();
        const QVariant cell = edited.cell->data(Qt::EditRole);
        if (stored.isValid()) {
            QCOMPARE(cell, stored);
            QCOMPARE(cell.userType(), data.userType());
        } else {
            QCOMPARE(edited.editor(), static_cast<QWidget *>(editor));
            QCOMPARE(editor->text(), typed);
            QCOMPARE(cell, data);
        }
    }

    // Other data keeps Qt's editors: a text a line edit, a truth a box of true and false.
    void otherDataKeepsQtsEditors()
    {
        {
            EditedCell text(QStringLiteral("Body tube"));
            QVERIFY(qobject_cast<QLineEdit *>(text.editor()));
            QVERIFY(!qobject_cast<NumberItemEdit *>(text.editor()));
        }
        EditedCell truth(true);
        QVERIFY(qobject_cast<QComboBox *>(truth.editor()));
    }

    void screenshotOfAnEditedCell()
    {
        SET_LANGUAGE_OR_SKIP(setting, LC_ALL, "de_DE.UTF-8");
        EditedCell edited(1250.5);
        QVERIFY(qobject_cast<NumberItemEdit *>(edited.editor()));
        QVERIFY(orvextest::saveScreenshot(edited.table.grab().toImage(), QStringLiteral("number-item-edit.png")));
    }
};

ORVEX_TEST(TestNumberItemEditors)
#include "tst_NumberItemEditors.moc"
