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

// How a dialog's OK reaches accept(): a push button's clicked() or a button box's accepted(),
// connected by name (as a form's generated code connects them) or by the member function.
enum class OkConnection { ButtonByName, ButtonBoxByName, ButtonByFunction, ButtonBoxByFunction };

// A dialog of one number field whose OK is connected to accept() the given way.
struct NumberDialog
{
    explicit NumberDialog(OkConnection connection, double &value)
    {
        auto *layout = new QFormLayout(&dialog);
        field = new QLineEdit(&dialog);
        layout->addRow(QStringLiteral("Pen width:"), field);
        if (connection == OkConnection::ButtonBoxByName || connection == OkConnection::ButtonBoxByFunction) {
            auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
            layout->addRow(box);
            if (connection == OkConnection::ButtonBoxByName)
                QObject::connect(box, SIGNAL(accepted()), &dialog, SLOT(accept()));
            else
                QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
            ok = box->button(QDialogButtonBox::Ok);
        } else {
            ok = new QPushButton(QStringLiteral("OK"), &dialog);
            layout->addRow(ok);
            if (connection == OkConnection::ButtonByName)
                QObject::connect(ok, SIGNAL(clicked()), &dialog, SLOT(accept()));
            else
                QObject::connect(ok, &QAbstractButton::clicked, &dialog, &QDialog::accept);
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

Q_DECLARE_METATYPE(OkConnection)

// A dialog's OK connected to accept(), by name or by function, takes the typed numbers only: a text
// that is no number is refused, naming its field, and the dialog stays open with the value as it was.
class TestAcceptOnlyNumbers : public QObject
{
    Q_OBJECT
private slots:
    void okTakesOnlyNumbers_data()
    {
        QTest::addColumn<OkConnection>("connection");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        const QList<QPair<OkConnection, const char *>> connections{
            {OkConnection::ButtonByName, "a button's clicked() by name"},
            {OkConnection::ButtonBoxByName, "a button box's accepted() by name"},
            {OkConnection::ButtonByFunction, "a button's clicked() by function"},
            {OkConnection::ButtonBoxByFunction, "a button box's accepted() by function"}};
        for (const auto &ok : connections) {
            QTest::addRow("%s, a number", ok.second) << ok.first << "2.5" << true;
            QTest::addRow("%s, letters", ok.second) << ok.first << "abc" << false;
            QTest::addRow("%s, a thousands separator", ok.second) << ok.first << "1,5" << false;
        }
    }
    void okTakesOnlyNumbers()
    {
        QFETCH(OkConnection, connection);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        ScriptedPrompts prompts;
        double value = 0.5;
        NumberDialog form(connection, value);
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
