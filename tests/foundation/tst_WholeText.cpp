#include "common/TestMain.h"
#include "foundation/widgets/WholeText.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidgetItem>
#include <QTest>

namespace {

// A bound of ten characters: a maker's name of a file past it is shown cut.
constexpr TextBound kTen{10, ShownLength::MarksPerLetter};

const QString kLong = QStringLiteral("Pellworth Aerospace Supplies of Lower Brindle");
const QString kShort = QStringLiteral("Quillon");

void addTextRows()
{
    QTest::addColumn<QString>("whole");
    QTest::newRow("past the bound") << kLong;
    QTest::newRow("within the bound") << kShort;
}

} // namespace

// A box's entry, a cell and a field show a long text cut and give it back whole to whoever reads
// them; a text within the bound is shown and given as it is.
class TestWholeText : public QObject
{
    Q_OBJECT
private slots:
    void aBoxGivesItsEntriesWhole_data() { addTextRows(); }
    void aBoxGivesItsEntriesWhole()
    {
        QFETCH(QString, whole);
        for (const bool editable : {false, true}) {
            QComboBox box;
            box.setEditable(editable);
            WholeText::addItem(box, QStringLiteral("Ardent"), kTen);
            WholeText::addItem(box, whole, kTen);
            box.setCurrentIndex(1);
            QCOMPARE(box.itemText(1) == whole, whole.size() <= 10);
            QCOMPARE(WholeText::itemText(box, 1), whole);
            QCOMPARE(WholeText::currentText(box), whole);
            QCOMPARE(WholeText::findText(box, whole), 1);
            QCOMPARE(WholeText::itemText(box, 0), QStringLiteral("Ardent"));
        }
    }

    void aCellGivesItsTextWhole_data() { addTextRows(); }
    void aCellGivesItsTextWhole()
    {
        QFETCH(QString, whole);
        QTableWidgetItem cell;
        WholeText::show(cell, whole, kTen);
        QCOMPARE(cell.text() == whole, whole.size() <= 10);
        QCOMPARE(WholeText::of(&cell), whole);
        // Shown again within the bound, the cell gives its new text.
        WholeText::show(cell, kShort, kTen);
        QCOMPARE(WholeText::of(&cell), kShort);
        QCOMPARE(WholeText::of(static_cast<const QTableWidgetItem *>(nullptr)), QString());
    }

    void aFieldGivesItsTextWholeUntilItIsTyped_data() { addTextRows(); }
    void aFieldGivesItsTextWholeUntilItIsTyped()
    {
        QFETCH(QString, whole);
        QLineEdit field;
        WholeText::show(field, whole, kTen);
        QCOMPARE(field.text() == whole, whole.size() <= 10);
        QCOMPARE(WholeText::of(field), whole);
        field.setText(QStringLiteral("Typed"));
        QCOMPARE(WholeText::of(field), QStringLiteral("Typed"));
    }
};

ORVEX_TEST(TestWholeText)
#include "tst_WholeText.moc"
