/*
 * Takes one form through the life of an editor: open, apply untouched, edit, apply, cancel and
 * show again. Binders tie the controls to the fields of a plain struct and are handled as one
 * list: valueToGuiAll fills the controls, guiToValueAll writes them back, and
 * restoreOriginalValuesAll puts the saved values back. saveOriginalValuesAll has to run before the
 * first edit, since the restore and anyValueModified go by what it saved. Edits arrive as key
 * presses and mouse clicks, so the controls' own signals take part.
 */
#include "FormDriver.h"
#include "common/NumericCheck.h"
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "foundation/widgets/QzanTable.h"
#include "foundation/widgets/QzanToggleButton.h"
#include "foundation/widgets/UICheckBoxValue.h"
#include "foundation/widgets/UIComboBoxValue.h"
#include "foundation/widgets/UIEditValue.h"
#include "foundation/widgets/UIStyleButton.h"
#include "foundation/widgets/UITableEditValue.h"
#include "foundation/widgets/UIToggleButtonValue.h"
#include "foundation/widgets/UIValueWithUnits.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QSlider>
#include <QTest>

using formdriver::chooseByKeys;
using formdriver::typeInto;

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kMetresPerFoot = 0.3048;

// The values a component editor would edit.
struct Model
{
    double lengthMm = 254;
    int finish = 2;
    int options = 5;
    QString name = "Alpha";
    // Needs three decimals while its edit shows two, so the text "0.13" is not the value; an
    // untouched Apply has something to lose here.
    double opacity = 0.125;
    QzanColor color;
    double windMetres = 1;
    bool showGrid = false;
    int lengthUnit = LengthUnit::Inch;
};

// A form with one control of every binder kind, bound to a model.
class Form : public QWidget
{
public:
    // Builds the controls first and the binders after, because each binder takes its control and
    // the address of a model field. The model must therefore outlive the use of the binders.
    explicit Form(Model &model)
    {
        auto *layout = new QFormLayout(this);
        auto *lengthLabel = new QLabel("Length", this);
        lengthEdit = new QLineEdit(this);
        lengthUnits = new QComboBox(this);
        lengthSlider = new QSlider(Qt::Horizontal, this);
        lengthSlider->setObjectName("compLengthSlider");
        finishCombo = new QComboBox(this);
        optionCheck = new QCheckBox("Option", this);
        nameEdit = new QLineEdit(this);
        opacityEdit = new QLineEdit(this);
        colorButton = new StyledButton(this);
        table = new QzanTable(this);
        table->setColumnCount(1);
        table->setRowCount(1);
        // Created without a parent, since setCellWidget() hands it to the table; it is left out of
        // the rows added below for the same reason.
        windEdit = new QLineEdit;
        table->setCellWidget(0, 0, windEdit);
        gridToggle = new QzanToggleButton(this);
        layout->addRow(lengthLabel, lengthEdit);
        for (QWidget *widget : std::initializer_list<QWidget *>{lengthUnits, lengthSlider, finishCombo, optionCheck,
                                                                nameEdit, opacityEdit, colorButton, table, gridToggle})
            layout->addRow(widget);

        auto *length = new UIValueWithUnits(this, "Length");
        length->setWidgets(lengthLabel, lengthEdit, lengthUnits, lengthSlider);
        length->bindLength(&model.lengthMm, 0, 1000, &model.lengthUnit);
        auto *finish = new UIComboBoxValue(this, "FinishCode", finishCombo, &model.finish);
        // count() is read before the item goes in, so each item's number is its index: Polished 0,
        // Gloss 1, Matt 2, Unfinished 3. The model's 2 therefore shows Matt.
        for (const char *text : {"Polished", "Gloss", "Matt", "Unfinished"})
            finish->addIntItem(text, finishCombo->count());
        auto *wind = new UITableEditValue(nullptr, &model.windMetres, this, windEdit);
        // The field stays in metres and the edit shows feet: 1 m reads 3.28, and 10 typed comes
        // back as 3.048 m.
        wind->setUnitKind(UnitKind::Distance, LengthUnit::Meter, LengthUnit::Foot);
        table->setItem(0, 0, wind);
        // The check box stands for the bit of value 4 in options: 5 is 4 + 1, so it opens checked,
        // and unchecking it must leave 1.
        binders << length << finish << new UICheckBoxValue(this, "Option", optionCheck, &model.options, 4)
                << new UIEditValue(this, "Name", nameEdit, &model.name)
                << new UIEditValue(this, "Opacity", opacityEdit, &model.opacity)
                << new UIStyleButton(this, "Color", colorButton, &model.color) << wind
                << new UIToggleButtonValue(this, "ShowGrid", gridToggle, &model.showGrid);
    }

    UIDataMapList binders;
    QLineEdit *lengthEdit;
    QComboBox *lengthUnits;
    QSlider *lengthSlider;
    QComboBox *finishCombo;
    QCheckBox *optionCheck;
    QLineEdit *nameEdit;
    QLineEdit *opacityEdit;
    StyledButton *colorButton;
    QzanTable *table;
    QLineEdit *windEdit;
    QzanToggleButton *gridToggle;
};

// Compares every field with the values the test starts from: Model's defaults and the colour
// #336699 that the test sets. A failed QCOMPARE returns from this helper only; the test is marked
// failed but the caller goes on.
void verifyOriginal(const Model &model)
{
    QCOMPARE(model.lengthMm, 254.0);
    QCOMPARE(model.finish, 2);
    QCOMPARE(model.options, 5);
    QCOMPARE(model.name, QString("Alpha"));
    QCOMPARE(model.opacity, 0.125);
    QCOMPARE(model.color.toString(QzanColor::StyleHex), QString("#336699"));
    QCOMPARE(model.windMetres, 1.0);
    QCOMPARE(model.showGrid, false);
    QCOMPARE(model.lengthUnit, int(LengthUnit::Inch));
}

} // namespace

class TestBinderForm : public QObject
{
    Q_OBJECT
private slots:
    void openApplyCancel()
    {
        ScriptedPrompts prompts;
        Model model;
        model.color.parse("#336699");
        Form form(model);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        // Opening: values to the form, originals saved.
        QVERIFY(valueToGuiAll(form.binders));
        QVERIFY(saveOriginalValuesAll(form.binders));
        QCOMPARE(form.lengthEdit->text(), QString("10.0000")); // 254 mm = 10 in
        QCOMPARE(form.lengthUnits->currentText(), QString("In."));
        QCOMPARE(form.lengthSlider->value(), 80); // 10 in / 0.125 in
        QCOMPARE(form.finishCombo->currentText(), QString("Matt"));
        QVERIFY(form.optionCheck->isChecked());
        QCOMPARE(form.nameEdit->text(), QString("Alpha"));
        QCOMPARE(form.opacityEdit->text(), QString("0.13"));
        QCOMPARE(form.colorButton->zanColor().toString(QzanColor::StyleHex), QString("#336699"));
        QCOMPARE(form.windEdit->text(), QString::number(1 / kMetresPerFoot, 'f', 2));
        QVERIFY(!anyValueModified(form.binders));

        // Apply without touching anything: nothing changes, not even by rounding.
        QVERIFY(guiToValueAll(form.binders));
        // A binder that parsed its own text back would turn the opacity 0.125 into 0.13 and the
        // wind of 1 m into 3.28 ft, about 0.9997 m.
        verifyOriginal(model);
        QVERIFY(!anyValueModified(form.binders));

        // The user edits every control.
        chooseByKeys(form.lengthUnits, 1);
        QCOMPARE(form.lengthEdit->text(), QString("254.00"));
        typeInto(form.lengthEdit, "300");
        chooseByKeys(form.finishCombo, 0);
        QTest::keyClick(form.optionCheck, Qt::Key_Space);
        typeInto(form.nameEdit, "Beta");
        typeInto(form.opacityEdit, "0.5");
        // The answer is queued before the click, because the click opens the colour prompt that
        // takes it.
        prompts.answer(QColor(0xFF, 0x80, 0x00));
        QTest::mouseClick(form.colorButton, Qt::LeftButton);
        typeInto(form.windEdit, "10");
        QTest::mouseClick(form.gridToggle, Qt::LeftButton);

        // Apply.
        QVERIFY(guiToValueAll(form.binders));
        QCOMPARE(model.lengthMm, 300.0);
        QCOMPARE(model.lengthUnit, int(LengthUnit::Millimeter));
        QCOMPARE(model.finish, 0);
        QCOMPARE(model.options, 1);
        QCOMPARE(model.name, QString("Beta"));
        QCOMPARE(model.opacity, 0.5);
        QCOMPARE(model.color.toString(QzanColor::StyleHex), QString("#FF8000"));
        QVERIFY_RELATIVE(model.windMetres, 10 * kMetresPerFoot, 1e-6);
        QVERIFY(model.showGrid);
        // Asked one by one as well, since anyValueModified() needs only one changed binder to be
        // true; the class name in the message tells which one failed.
        for (UIDataMapBase *binder : form.binders)
            QVERIFY2(binder->isModified(), binder->metaObject()->className());
        QVERIFY(anyValueModified(form.binders));

        // Cancel: the values from before the edits, twice over.
        QVERIFY(restoreOriginalValuesAll(form.binders));
        verifyOriginal(model);
        QVERIFY(!anyValueModified(form.binders));
        // Changed in the model and not through a control, as the comparison is between field and
        // saved value. The second restore shows that the first did not use the saved values up.
        model.name = "Gamma";
        QVERIFY(anyValueModified(form.binders));
        QVERIFY(restoreOriginalValuesAll(form.binders));
        verifyOriginal(model);

        // Shown again, the form holds the original values.
        QVERIFY(valueToGuiAll(form.binders));
        QCOMPARE(form.lengthEdit->text(), QString("10.0000"));
        QCOMPARE(form.finishCombo->currentText(), QString("Matt"));
        QVERIFY(form.optionCheck->isChecked());
        QCOMPARE(form.opacityEdit->text(), QString("0.13"));
        QCOMPARE(form.colorButton->zanColor().toString(QzanColor::StyleHex), QString("#336699"));
        QCOMPARE(form.windEdit->text(), QString::number(1 / kMetresPerFoot, 'f', 2));
        QVERIFY_RELATIVE(model.lengthMm, 10 * kMmPerInch, 1e-12);
    }
};

ORVEX_TEST(TestBinderForm)
#include "tst_BinderForm.moc"
