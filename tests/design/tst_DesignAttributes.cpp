/*
 * Checks the binding between the design form's widgets and the rocket's elements in both
 * directions. A row of the first test edits one widget by name, then reads the element straight
 * from the rocket's memory and compares the refreshes the host recorded. The other tests compare
 * the combo texts, refresh the widgets from values set on the rocket, and try an edit after the
 * binders are deleted. Every test function builds its own DesignFixture, so no row sees the edits
 * of another.
 */
#include "DesignFixture.h"
#include "common/TestMain.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <cmath>

namespace {

// How the test edits a widget.
enum Edit { TypeText, ChooseEntry, Toggle };

// The rocket's value of an element, as the type the test expects.
QVariant elementValue(CRocket &rocket, const QString &element, QMetaType::Type type)
{
    // The address comes back untyped, so the type passed in has to be the one the element is
    // stored as; the casts below check nothing. A double element asked for as Int would give four
    // of its bytes as a number.
    void *address = rocket.elementAddress(rocket.elementIndex(element.toLatin1()));
    switch (type) {
    case QMetaType::Double: return *static_cast<double *>(address);
    case QMetaType::Int: return *static_cast<int32_t *>(address);
    case QMetaType::Bool: return *static_cast<bool *>(address);
    // Every type not named above is read as a QString, so a row expecting, say, a float needs a
    // case of its own first.
    default: return *static_cast<QString *>(address);
    }
}

} // namespace

class TestDesignAttributes : public QObject
{
    Q_OBJECT
private slots:
    // Each edit goes into the rocket; attributes the views show refresh them with 0x41, the others
    // wait for the next refresh. Lengths show in inches and masses in grams (the preferences).
    void anEditGoesIntoTheRocket_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<int>("edit");
        // What the input means depends on the edit: the text typed, the index of the combo entry,
        // or nothing for a toggle.
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("element");
        // The type held in the variant also selects how the element is read and compared, so a
        // double element needs 120.0 here and not 120.
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<bool>("refreshes");

        QTest::newRow("name") << "rocket_Name_edit" << int(TypeText) << "Test Dart 7" << "Name"
                              << QVariant(QString("Test Dart 7")) << true;
        // Entries 1 and 2 are stored as their own index. The first entry is not: index 0 goes with
        // the value 4.
        QTest::newRow("CP method") << "rocket_cpcalc_combo" << int(ChooseEntry) << "1" << "CPCalcFlags"
                                   << QVariant(1) << true;
        QTest::newRow("cutout CP method") << "rocket_cpcalc_combo" << int(ChooseEntry) << "2" << "CPCalcFlags"
                                          << QVariant(2) << true;
        QTest::newRow("static margin reference") << "rocket_staticmarginref_combo" << int(ChooseEntry) << "2"
                                                 << "StaticMarginRef" << QVariant(2) << true;
        // The rocket keeps lengths in millimetres: 2 typed as inches has to arrive as 2 * 25.4 =
        // 50.8.
        QTest::newRow("user reference diameter") << "rocket_userrefdiameter_edit" << int(TypeText) << "2"
                                                 << "UserRefDiameter" << QVariant(2 * 25.4) << true;
        QTest::newRow("side marker") << "rocket_SideMarkerHeight_edit" << int(TypeText) << "1"
                                     << "SideMarkerHeight" << QVariant(25.4) << true;
        QTest::newRow("side dimension") << "rocket_SideDimensionHeight_edit" << int(TypeText) << "0.5"
                                        << "SideDimensionHeight" << QVariant(12.7) << true;
        QTest::newRow("base marker") << "rocket_BaseMarkerHeight_edit" << int(TypeText) << "3"
                                     << "BaseMarkerHeight" << QVariant(76.2) << true;
        QTest::newRow("base dimension") << "rocket_BaseDimensionHeight_edit" << int(TypeText) << "0.25"
                                        << "BaseDimensionHeight" << QVariant(6.35) << true;
        // A click only inverts the box, so the expected value depends on the state the box had
        // before it: this row ends at false, the known masses row at true.
        QTest::newRow("fixed Cd switch") << "rocket_calculatecd" << int(Toggle) << "" << "CalculateCD"
                                         << QVariant(false) << false;
        QTest::newRow("fixed Cd 1") << "rocket_fixedcd1_edit" << int(TypeText) << "0.55" << "FixedCd"
                                    << QVariant(0.55) << false;
        QTest::newRow("fixed Cd 2") << "rocket_fixedcd2_edit" << int(TypeText) << "0.61" << "FixedCd2"
                                    << QVariant(0.61) << false;
        QTest::newRow("fixed Cd 3") << "rocket_fixedcd3_edit" << int(TypeText) << "0.67" << "FixedCd3"
                                    << QVariant(0.67) << false;
        // Masses are shown in the unit they are stored in, so the number typed is the number
        // expected, unlike the CG rows below, where 10 inches become 254.
        QTest::newRow("stage 1 mass") << "rocket_stage1mass_edit" << int(TypeText) << "120" << "Stage1Mass"
                                      << QVariant(120.0) << true;
        QTest::newRow("stage 2 mass") << "rocket_stage2mass_edit" << int(TypeText) << "85.5" << "Stage2Mass"
                                      << QVariant(85.5) << true;
        QTest::newRow("stage 3 mass") << "rocket_stage3mass_edit" << int(TypeText) << "310" << "Stage3Mass"
                                      << QVariant(310.0) << true;
        QTest::newRow("stage 3 CG") << "rocket_stage3cg_edit" << int(TypeText) << "10" << "Stage3CG"
                                    << QVariant(254.0) << true;
        QTest::newRow("stage 32 CG") << "rocket_stage32cg_edit" << int(TypeText) << "20" << "Stage32CG"
                                     << QVariant(508.0) << true;
        QTest::newRow("stage 321 CG") << "rocket_stage321cg_edit" << int(TypeText) << "30" << "Stage321CG"
                                      << QVariant(762.0) << true;
        QTest::newRow("stage 2 CG alone") << "rocket_stage2cgalone_edit" << int(TypeText) << "4"
                                          << "Stage2CGAlone" << QVariant(101.6) << true;
        QTest::newRow("stage 1 CG alone") << "rocket_stage1cgalone_edit" << int(TypeText) << "5"
                                          << "Stage1CGAlone" << QVariant(127.0) << true;
        QTest::newRow("fixed Cd 2 alone") << "rocket_fixedcd2alone_edit" << int(TypeText) << "0.9"
                                          << "FixedCd2Alone" << QVariant(0.9) << false;
        QTest::newRow("fixed Cd 3 alone") << "rocket_fixedcd3alone_edit" << int(TypeText) << "0.85"
                                          << "FixedCd3Alone" << QVariant(0.85) << false;
        QTest::newRow("known masses") << "rocket_useknownmass" << int(Toggle) << "" << "UseKnownMass"
                                      << QVariant(true) << true;
    }
    void anEditGoesIntoTheRocket()
    {
        QFETCH(QString, widget);
        QFETCH(int, edit);
        QFETCH(QString, input);
        QFETCH(QString, element);
        QFETCH(QVariant, expected);
        QFETCH(bool, refreshes);

        DesignFixture f;
        // Fills the widgets from the rocket before the edit, so a toggle starts from the rocket's
        // value. The host must not record this as a refresh, or the rows expecting an empty list
        // would fail.
        f.controller->refreshBoundValues();
        switch (edit) {
        case TypeText: {
            auto *line = f.form->findChild<QLineEdit *>(widget);
            QVERIFY(line);
            line->setText(input);
            // setText does not emit editingFinished; Qt does that on Enter or when the focus
            // leaves, so the test emits it to end the edit as a user would.
            emit line->editingFinished();
            break;
        }
        case ChooseEntry: {
            auto *combo = f.form->findChild<QComboBox *>(widget);
            QVERIFY(combo);
            // The index is set first, so that a handler of activated finds the new entry current.
            // Setting it from code does not emit activated, which Qt keeps for a user's choice.
            combo->setCurrentIndex(input.toInt());
            emit combo->activated(input.toInt());
            break;
        }
        case Toggle: {
            auto *box = f.form->findChild<QAbstractButton *>(widget);
            QVERIFY(box);
            // click() changes the state and emits the signals itself, so nothing has to be emitted
            // by hand here.
            box->click();
            break;
        }
        }

        const QVariant value = elementValue(f.rocket(), element, QMetaType::Type(expected.type()));
        // Converted lengths need not match the literal to the last bit (3 * 25.4 against 76.2),
        // hence the tolerance. The other types are compared exactly, as variants.
        if (expected.type() == QVariant::Double)
            QVERIFY2(std::abs(value.toDouble() - expected.toDouble()) < 1e-9, qPrintable(value.toString()));
        else
            QCOMPARE(value, expected);
        // Comparing the whole list also catches a second refresh for one edit, not just a missing
        // one.
        QCOMPARE(f.host.refreshes, refreshes ? QList<int>{0x41} : QList<int>());
    }

    // The combos offer the texts of the design page in their order.
    void theCombosListTheirChoices_data()
    {
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("CP method") << "rocket_cpcalc_combo"
                                   << QStringList{"Use the orvex stability equations in 2D drawings.",
                                                  "Use the Barrowman stability equations in 2D drawings.",
                                                  "Use the cardboard cutout method in 2D drawings."};
        QTest::newRow("stages") << "rocket_stages_combo"
                                << QStringList{"Single stage rocket.", "Two stage rocket.", "Three stage rocket."};
        QTest::newRow("static margin") << "rocket_staticmarginref_combo"
                                       << QStringList{"The nose cone base diameter.", "The maximum frontal diameter.",
                                                      "The user reference diameter below."};
    }
    void theCombosListTheirChoices()
    {
        QFETCH(QString, combo);
        QFETCH(QStringList, items);
        DesignFixture f;
        auto *box = f.form->findChild<QComboBox *>(combo);
        QStringList shown;
        for (int item = 0; item < box->count(); ++item)
            shown << box->itemText(item);
        // The position of a text matters as much as its wording, because the binding works with
        // the index of the entry. No refresh runs in this test, so the texts have to be there once
        // the fixture is built.
        QCOMPARE(shown, items);
    }

    // A design read into the rocket shows its values; the orvex method (4) is the first entry.
    void refreshingShowsTheDesignsValues()
    {
        DesignFixture f;
        CRocket &rocket = f.rocket();
        rocket.setName(QString("Test Dart 7"));
        rocket.setCpCalcFlags(4);
        // The entry shown is the count less one: two stages give index 1.
        rocket.setStageCount(2);
        rocket.setStage2Mass(42.5);
        // 50.8 mm is shown as 50.8 / 25.4 = 2 inches.
        rocket.setSideMarkerHeight(50.8);
        f.controller->refreshBoundValues();
        QCOMPARE(f.form->findChild<QLineEdit *>("rocket_Name_edit")->text(), QString("Test Dart 7"));
        QCOMPARE(f.form->findChild<QComboBox *>("rocket_cpcalc_combo")->currentIndex(), 0);
        QCOMPARE(f.form->findChild<QComboBox *>("rocket_stages_combo")->currentIndex(), 1);
        // The text is compared as a number, so the count of decimals shown is left open.
        QCOMPARE(f.form->findChild<QLineEdit *>("rocket_stage2mass_edit")->text().toDouble(), 42.5);
        QCOMPARE(f.form->findChild<QLineEdit *>("rocket_SideMarkerHeight_edit")->text().toDouble(), 2.0);
    }

    // deleteBoundValues leaves the widgets unbound: an edit changes nothing.
    void deletedBindersWriteNothing()
    {
        DesignFixture f;
        f.controller->deleteBoundValues();
        QVERIFY(f.controller->boundValues().isEmpty());
        auto *line = f.form->findChild<QLineEdit *>("rocket_Name_edit");
        // The same two steps as a TypeText edit, which with live binders would store the name and
        // refresh the views with 0x41.
        line->setText("changed");
        emit line->editingFinished();
        // The name of the fixture's rocket was never set, so an empty name shows that nothing was
        // written.
        QVERIFY(f.rocket().name().isEmpty());
        QVERIFY(f.host.refreshes.isEmpty());
    }
};

// The class has Q_OBJECT in a .cpp file, so the moc output is included below, after the class
// definition it needs.
ORVEX_TEST(TestDesignAttributes)
#include "tst_DesignAttributes.moc"
