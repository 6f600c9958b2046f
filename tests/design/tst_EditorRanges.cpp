#include "EditorActions.h"
#include "ElementComparison.h"
#include "PartEditorRows.h"
#include "common/LanguageSetting.h"
#include "common/NumberFields.h"
#include "common/TestMain.h"

#include <QLineEdit>
#include <QSignalSpy>

// A number typed outside the range a component editor states for its field stays out of the part
// while it is typed and is refused on OK, with the field and the number named, and the editor stays
// open until it is mended; a number inside, a location beyond its parent and a stored number the
// user left alone are taken.
class TestEditorRanges : public QObject
{
    Q_OBJECT
private slots:
    void okRefusesTypedNumbersOutsideTheirRange_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<int>("lengthUnit");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("mended");
        const int mm = LengthUnit::Millimeter;
        const int in = LengthUnit::Inch;
        // Lengths shown in mm with 2 decimals, in inches with 4; speeds in m/s with 4; masses in g with 3.
        // A nose's length starts at 0.01 mm.
        QTest::newRow("nose length of 37629 mm")
            << "nose cone" << mm << "" << "noseLenEdit" << "37629"
            << "Length: 37629.00 mm is outside its range (0.01 to 1524.00 mm)." << "150";
        QTest::newRow("nose length at the end of its range") << "nose cone" << mm << "" << "noseLenEdit" << "1524" << "" << "";
        // 60 in is 1524 mm.
        QTest::newRow("nose length of 60 in") << "nose cone" << in << "" << "noseLenEdit" << "60" << "" << "";
        QTest::newRow("nose length of 61 in")
            << "nose cone" << in << "" << "noseLenEdit" << "61"
            << "Length: 61.0000 In. is outside its range (0.0004 to 60.0000 In.)." << "5";
        QTest::newRow("body tube OD past 24 in")
            << "body tube" << mm << "" << "bodyODEdit" << "700" << "OD: 700.00 mm is outside its range (0.00 to 609.60 mm)." << "45";
        // The part's own check keeps a length of 0 or less out of the part: its message refuses it.
        QTest::newRow("negative lug length")
            << "launch lug" << mm << "" << "lugLenEdit" << "-5" << "The length must be greater than zero.\n" << "40";
        QTest::newRow("lug length past 60 in")
            << "launch lug" << mm << "" << "lugLenEdit" << "1600" << "Length: 1600.00 mm is outside its range (0.00 to 1524.00 mm)." << "40";
        QTest::newRow("transition length") << "transition" << mm << "" << "transLenEdit" << "1600"
                                           << "Length: 1600.00 mm is outside its range (0.00 to 1524.00 mm)." << "50";
        QTest::newRow("descent rate past 300 m/s")
            << "parachute" << mm << "" << "chuteDescentRateEdit" << "400"
            << "Descent rate: 400.0000 m/s is outside its range (0.0000 to 300.0000 m/s)." << "5";
        // 5 lb is 2267.96185 g.
        QTest::newRow("mass object past 5 lb")
            << "mass object" << mm << "" << "massKnownMassEdit" << "2500"
            << "Mass: 2500.000 g is outside its range (0.000 to 2267.962 g)." << "100";
        QTest::newRow("location beyond the 300 mm airframe") << "launch lug" << mm << "" << "compXbEdit" << "450" << "" << "";
        QTest::newRow("a stored length left alone") << "nose cone" << mm << "Len=2000" << "" << "" << "" << "";
        QTest::newRow("a stored length typed again")
            << "nose cone" << mm << "Len=2000" << "noseLenEdit" << "2000.5"
            << "Length: 2000.50 mm is outside its range (0.01 to 1524.00 mm)." << "150";
    }
    void okRefusesTypedNumbersOutsideTheirRange()
    {
        QFETCH(QString, editor);
        QFETCH(int, lengthUnit);
        QFETCH(QString, stored);
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, mended);
        const EditorRow row = editorRow(qPrintable(editor));
        PartEditorFixture p(row);
        p.f.global->lengthUnit = lengthUnit;
        if (!stored.isEmpty()) {
            setElements(*p.part, {stored});
            p.settleDesign();
        }
        CComponentEditor *opened = openEditor(p.f, row, p.part);
        QSignalSpy saved(opened, &CComponentEditor::changesSaved);
        const QStringList before = elementTexts(*p.part);
        if (!edit.isEmpty())
            type(p.f.widget<QLineEdit>(qPrintable(edit)), typed);
        // The design never shows a refused number: the part keeps what it held.
        if (!refusal.isEmpty()) {
            QCOMPARE(p.f.widget<QLineEdit>(qPrintable(edit))->text(), typed);
            QCOMPARE(elementDifference(*p.part, before), QString());
        }
        opened->okButtonClicked();
        if (refusal.isEmpty()) {
            QCOMPARE(p.f.prompts.texts("message"), QStringList{});
            QCOMPARE(saved.count(), 1);
            return;
        }
        QCOMPARE(p.f.prompts.texts("message"), QStringList{"Errors detected:\n" + refusal});
        QCOMPARE(saved.count(), 0);
        if (QTest::currentDataTag() == QLatin1String("nose length of 37629 mm"))
            QVERIFY(opened->dialog()->grab().save(screenshotPath(QStringLiteral("EditorRangeRefused"))));
        // Mended, it is taken.
        type(p.f.widget<QLineEdit>(qPrintable(edit)), mended);
        opened->okButtonClicked();
        QCOMPARE(p.f.prompts.texts("message"), QStringList{"Errors detected:\n" + refusal});
        QCOMPARE(saved.count(), 1);
    }

    // A part's opacity takes 0 to 1 as every opacity does: a number outside is refused on OK, naming
    // the field and the range, and the editor stays open.
    void okRefusesAnOpacityOutsideZeroToOne_data()
    {
        QTest::addColumn<QString>("typed");
        for (const QString &text : kOpacitiesOutsideTheRange)
            QTest::addRow("%s", qPrintable(text)) << text;
    }
    void okRefusesAnOpacityOutsideZeroToOne()
    {
        QFETCH(QString, typed);
        const EditorRow row = editorRow("body tube");
        PartEditorFixture p(row);
        CComponentEditor *opened = openEditor(p.f, row, p.part);
        QSignalSpy saved(opened, &CComponentEditor::changesSaved);
        type(p.f.widget<QLineEdit>("compOpacityEdit"), typed);
        opened->okButtonClicked();
        QCOMPARE(p.f.prompts.texts("message"),
                 QStringList{"Errors detected:\nOpacity: " + typed + " is outside its range (0 to 1)."});
        QCOMPARE(saved.count(), 0);
        type(p.f.widget<QLineEdit>("compOpacityEdit"), QStringLiteral("0.5"));
        opened->okButtonClicked();
        QCOMPARE(saved.count(), 1);
        QCOMPARE(p.part->opacity(), 0.5);
    }

    // Under every language setting a field takes a number only in the form 1250.5: any other text is
    // refused on OK, naming the field and the text, marked in the field, and the part keeps its value.
    void okRefusesATextThatIsNotANumber_data()
    {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("storedMm");
        for (const char *language : {"C", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
            for (const char *text : {"25,4", "1,250", "12,5", "1.250,5", "abc"})
                QTest::addRow("%s %s", text, language) << QByteArray(language) << QString::fromLatin1(text) << -1.0;
            QTest::addRow("9.5 %s", language) << QByteArray(language) << "9.5" << 9.5;
            QTest::addRow("12 %s", language) << QByteArray(language) << "12" << 12.0;
        }
    }
    void okRefusesATextThatIsNotANumber()
    {
        QFETCH(QByteArray, language);
        QFETCH(QString, typed);
        QFETCH(double, storedMm);
        SET_LANGUAGE_OR_SKIP(setting, LC_ALL, language.constData());
        const EditorRow row = editorRow("nose cone");
        PartEditorFixture p(row);
        CComponentEditor *opened = openEditor(p.f, row, p.part);
        QSignalSpy saved(opened, &CComponentEditor::changesSaved);
        auto *edit = p.f.widget<QLineEdit>("noseLenEdit");
        type(edit, typed);
        QCOMPARE(edit->text(), typed);
        opened->okButtonClicked();
        if (storedMm > 0) {
            QCOMPARE(p.f.prompts.texts("message"), QStringList{});
            QCOMPARE(saved.count(), 1);
            QCOMPARE(static_cast<CNoseCone *>(p.part)->len(), storedMm);
            return;
        }
        const QString refusal = QStringLiteral("Length: \"%1\" is not a number (numbers are written as 1250.5, with "
                                               "a point and without thousands separators).").arg(typed);
        QCOMPARE(p.f.prompts.texts("message"), QStringList{"Errors detected:\n" + refusal});
        QCOMPARE(saved.count(), 0);
        QCOMPARE(static_cast<CNoseCone *>(p.part)->len(), 100.0);
        QCOMPARE(edit->text(), typed);
        QCOMPARE(edit->toolTip(), refusal);
        if (QTest::currentDataTag() == QLatin1String("12,5 de_DE.UTF-8"))
            QVERIFY(opened->dialog()->grab().save(screenshotPath(QStringLiteral("EditorTextRefused"))));
        // Mended, it is taken and the mark goes.
        type(edit, QStringLiteral("150"));
        opened->okButtonClicked();
        QCOMPARE(saved.count(), 1);
        QCOMPARE(static_cast<CNoseCone *>(p.part)->len(), 150.0);
        QCOMPARE(edit->toolTip(), QString());
    }

    // A number typed and left in the edit without leaving it is refused the same.
    void okRefusesANumberStillInTheEdit()
    {
        const EditorRow row = editorRow("nose cone");
        PartEditorFixture p(row);
        CComponentEditor *opened = openEditor(p.f, row, p.part);
        QSignalSpy saved(opened, &CComponentEditor::changesSaved);
        p.f.widget<QLineEdit>("noseLenEdit")->setText(QStringLiteral("37629"));
        opened->okButtonClicked();
        QCOMPARE(p.f.prompts.texts("message"),
                 QStringList{"Errors detected:\nLength: 37629.00 mm is outside its range (0.01 to 1524.00 mm)."});
        QCOMPARE(saved.count(), 0);
    }

    // Cancel puts the opening number back: nothing typed remains to refuse.
    void cancelForgetsTheTypedNumber()
    {
        const EditorRow row = editorRow("nose cone");
        PartEditorFixture p(row);
        CComponentEditor *opened = openEditor(p.f, row, p.part);
        type(p.f.widget<QLineEdit>("noseLenEdit"), QStringLiteral("37629"));
        p.f.prompts.answer(int(QzanPromptService::No));
        opened->cancelButtonClicked();
        QCOMPARE(static_cast<CNoseCone *>(p.part)->len(), 100.0);
        QCOMPARE(p.f.prompts.texts("message"), QStringList{});
    }
};

ORVEX_TEST(TestEditorRanges)
#include "tst_EditorRanges.moc"
