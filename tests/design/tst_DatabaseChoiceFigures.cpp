#include "EditorActions.h"
#include "PartEditorRows.h"
#include "RecoveryFormulas.h"
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "motors/CPartsDatabase.h"

#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace RecoveryFormulas;

namespace {

// Every text the dialog shows in a line edit, by the edit's name.
QMap<QString, QString> shownTexts(const CComponentEditor &editor)
{
    QMap<QString, QString> texts;
    for (const QLineEdit *edit : editor.dialog()->findChildren<QLineEdit *>()) {
        if (!edit->objectName().isEmpty() && !edit->objectName().startsWith(QLatin1String("qt_")))
            texts.insert(edit->objectName(), edit->text());
    }
    return texts;
}

// The mass carried by the sustainer's parts, summed part by part.
double massOfParts(const CRocketPartList &list)
{
    double grams = 0;
    for (const CRocketPart *part : list)
        grams += part->mass(MassUnit::Gram) + massOfParts(part->attachedParts());
    return grams;
}

} // namespace

// "Select from database" fills an editor as typing the record's values would: every figure it
// shows (mass, descent mass and rate, the values derived from the ones taken) is that of the record,
// the same as when the editor is opened again on the part, and the previews are redrawn.
class TestDatabaseChoiceFigures : public QObject
{
    Q_OBJECT
private slots:
    void pickedRecordShowsItsFigures_data()
    {
        QTest::addColumn<int>("row");
        const QList<EditorRow> rows = editorRows();
        for (int i = 0; i < rows.size(); ++i)
            QTest::newRow(rows[i].name) << i;
    }
    void pickedRecordShowsItsFigures()
    {
        QFETCH(int, row);
        const EditorRow edited = editorRows().at(row);
        ChoiceFixture c(edited);
        CComponentEditor *editor = openEditor(c.f, edited, c.part);
        const QMap<QString, QString> before = shownTexts(*editor);
        {
            ModalDriver pick = pickRecordWhenAsked(QStringLiteral("Kelderwick"));
            editor->dialog()->findChild<QPushButton *>(QStringLiteral("chooseFromDatabase"))->click();
        }
        QCOMPARE(c.part->partMfg(), QStringLiteral("Kelderwick"));
        // The previews are rebuilt for the new part.
        QVERIFY(std::any_of(c.f.host.refreshes.cbegin(), c.f.host.refreshes.cend(), [](int mask) { return mask & 0x1; }));
        for (const QString &effect : edited.typedEffects) {
            const double expected = effect.section(QLatin1Char('='), 1).toDouble();
            QCOMPARE(elementValue(*c.part, effect.section(QLatin1Char('='), 0, 0)), expected);
        }
        const QMap<QString, QString> picked = shownTexts(*editor);
        QVERIFY(picked != before);
        if (row == 0)
            QVERIFY(editor->dialog()->grab().save(screenshotPath(QStringLiteral("DatabaseChoice-%1").arg(edited.name))));

        // The editor opened again on the part computes its figures afresh.
        c.f.editor.reset();
        CComponentEditor *reopened = openEditor(c.f, edited, c.part);
        const QMap<QString, QString> again = shownTexts(*reopened);
        for (auto shown = again.cbegin(); shown != again.cend(); ++shown)
            QVERIFY2(picked.value(shown.key()) == shown.value(),
                     qPrintable(QStringLiteral("%1 shows %2 after the pick, %3 on reopening")
                                    .arg(shown.key(), picked.value(shown.key()), shown.value())));
    }

    // A record whose material no catalogue holds is not taken, and its material is named: the editor
    // would compute the part's mass with the density of the material before it. So for every part
    // kind whose record names a material.
    void aPartOfAMaterialNoCatalogueHoldsIsNotTaken_data()
    {
        QTest::addColumn<int>("row");
        const QList<EditorRow> rows = editorRows();
        for (int i = 0; i < rows.size(); ++i) {
            if (!rows[i].record.filter(QRegularExpression(QStringLiteral("^Material="))).isEmpty())
                QTest::newRow(rows[i].name) << i;
        }
    }
    void aPartOfAMaterialNoCatalogueHoldsIsNotTaken()
    {
        QFETCH(int, row);
        const EditorRow edited = editorRows().at(row);
        ChoiceFixture c(edited, QStringLiteral("Unobtainium"));
        CComponentEditor *editor = openEditor(c.f, edited, c.part);
        const QString material = c.part->material();
        const double grams = c.part->mass(MassUnit::Gram);
        const QMap<QString, QString> before = shownTexts(*editor);
        ScriptedPrompts prompts;
        {
            ModalDriver pick = pickRecordWhenAsked(QStringLiteral("Kelderwick"));
            editor->dialog()->findChild<QPushButton *>(QStringLiteral("chooseFromDatabase"))->click();
        }
        QCOMPARE(prompts.texts("message"),
                 QStringList{"The part Kelderwick KW-1 names the material \"Unobtainium\", which no material catalogue "
                             "holds, so it was not taken.\nAdd the material with Rocket > Edit database > Materials, "
                             "or choose another part."});
        QVERIFY(c.part->partMfg() != QStringLiteral("Kelderwick"));
        QCOMPARE(c.part->material(), material);
        QCOMPARE(c.part->mass(MassUnit::Gram), grams);
        QCOMPARE(shownTexts(*editor), before);
        if (QLatin1String(edited.name) != QLatin1String("body tube"))
            return;
        QMessageBox box(QMessageBox::Warning, prompts.titles().value(0), prompts.texts("message").value(0));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY(box.grab().save(screenshotPath(QStringLiteral("DatabaseChoice-unknown-material"))));
    }

    // The parachute of an 18 in record: the descent mass is the mass of the sustainer's parts with
    // the picked canopy, and the rate that of the drag equation for it.
    void pickedParachuteDescendsAtTheRateOfItsCanopy()
    {
        const EditorRow edited = editorRow("parachute");
        ChoiceFixture c(edited);
        CComponentEditor *editor = openEditor(c.f, edited, c.part);
        {
            ModalDriver pick = pickRecordWhenAsked(QStringLiteral("Kelderwick"));
            editor->dialog()->findChild<QPushButton *>(QStringLiteral("chooseFromDatabase"))->click();
        }
        auto *chute = static_cast<CParachute *>(c.part);
        QCOMPARE(chute->dia(), 457.2);
        const double grams = massOfParts(c.f.document.rocket().stage3Parts());
        const double rate = descentRateMs(grams, 0.8, kPi * 0.4572 * 0.4572 / 4);
        QVERIFY2(std::abs(chute->calcDescentMass() - grams) < 1e-6 * grams,
                 qPrintable(QString::number(chute->calcDescentMass(), 'f', 6)));
        QVERIFY2(std::abs(chute->descentRate() - rate) < 1e-6 * rate, qPrintable(QString::number(chute->descentRate())));
        const auto shown = [&](const char *name) { return c.f.widget<QLineEdit>(name)->text().toDouble(); };
        QVERIFY2(std::abs(shown("chuteDescentRateEdit") - rate) < 1e-3, qPrintable(QString::number(rate, 'f', 4)));
        QVERIFY(std::abs(shown("chuteCalcDescentMassEdit") - grams) < 1e-2);
        QVERIFY(editor->dialog()->grab().save(screenshotPath(QStringLiteral("DatabaseChoice-parachute"))));
    }
};

ORVEX_TEST(TestDatabaseChoiceFigures)
#include "tst_DatabaseChoiceFigures.moc"
