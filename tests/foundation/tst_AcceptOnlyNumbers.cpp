#include "common/NumberFields.h"
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "foundation/widgets/UIEditValue.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// A dialog of one number field whose OK is connected to accept() by name, as a form's generated code
// connects it: a push button's clicked(), or a button box's accepted().
struct NumberDialog
{
    explicit NumberDialog(bool buttonBox, double &value)
    {
        auto *layout = new QFormLayout(&dialog);
        field = new QLineEdit(&dialog);
        layout->addRow(QStringLiteral("Pen width:"), field);
        if (buttonBox) {
            auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
            layout->addRow(box);
            QObject::connect(box, SIGNAL(accepted()), &dialog, SLOT(accept()));
            ok = box->button(QDialogButtonBox::Ok);
        } else {
            ok = new QPushButton(QStringLiteral("OK"), &dialog);
            layout->addRow(ok);
            QObject::connect(ok, SIGNAL(clicked()), &dialog, SLOT(accept()));
        }
        binders << new UIEditValue(&dialog, QString(), field, &value);
        valueToGuiAll(binders);
        acceptOnlyNumbers(&dialog, QStringLiteral("Pens"), binders);
    }

    QDialog dialog;
    QLineEdit *field = nullptr;
    QAbstractButton *ok = nullptr;
    UIDataMapList binders;
};

} // namespace

// A dialog's OK connected to accept() by name takes the typed numbers only: a text that is no number
// is refused, naming its field, and the dialog stays open with the value as it was.
class TestAcceptOnlyNumbers : public QObject
{
    Q_OBJECT
private slots:
    void okTakesOnlyNumbers_data()
    {
        QTest::addColumn<bool>("buttonBox");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        for (const bool box : {false, true}) {
            const char *ok = box ? "a button box's accepted()" : "a button's clicked()";
            QTest::addRow("%s, a number", ok) << box << "2.5" << true;
            QTest::addRow("%s, letters", ok) << box << "abc" << false;
            QTest::addRow("%s, a thousands separator", ok) << box << "1,5" << false;
        }
    }
    void okTakesOnlyNumbers()
    {
        QFETCH(bool, buttonBox);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        ScriptedPrompts prompts;
        double value = 0.5;
        NumberDialog form(buttonBox, value);
        form.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form.dialog));
        typeKeys(form.field, typed);
        QTest::mouseClick(form.ok, Qt::LeftButton);
        QCOMPARE(form.dialog.result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(form.dialog.isVisible(), !accepted);
        if (accepted) {
            QCOMPARE(value, typed.toDouble());
            QVERIFY(prompts.texts("message").isEmpty());
            return;
        }
        QCOMPARE(value, 0.5);
        QCOMPARE(prompts.texts("message").size(), 1);
        QVERIFY2(refusesText(prompts.texts("message").first(), typed)
                     && prompts.texts("message").first().contains("Pen width: "),
                 qPrintable(prompts.texts("message").first()));
    }
};

ORVEX_TEST(TestAcceptOnlyNumbers)
#include "tst_AcceptOnlyNumbers.moc"
