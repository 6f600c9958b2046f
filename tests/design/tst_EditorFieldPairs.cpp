/*
 * Drives the part editors through data tables: one test types two numbers that depend on each
 * other, the other types a single number whose partner is missing. Each row builds its own part
 * and editor, types into line edits found by object name, then presses OK. The outcome is read in
 * three places: the part's elements, the texts of the message prompts and the count of
 * changesSaved. The part's starting elements and the length unit must be set before the editor is
 * opened, and the spy attached before OK.
 */
#include "EditorActions.h"
#include "PartEditorRows.h"
#include "common/TestMain.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>

#include <cmath>

namespace {

constexpr double kMmPerInch = 25.4;

// One number to type: the object name of the line edit, the name of the part's element that should
// receive it, and the value. The value is in millimetres even in rows that type inches; the test
// converts it.
struct Typed
{
    QString edit;
    QString element;
    double mm;
};

} // namespace

// Lets Typed be a test data column and be fetched with QFETCH. The macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Typed)

// Two fields whose numbers the part refuses one at a time but takes together (a shoulder's
// diameter and length, a core's, an inside and outside size) are taken as soon as both are typed,
// in either order and in either unit; the editor then closes on OK without a word.
class TestEditorFieldPairs : public QObject
{
    Q_OBJECT
private slots:
    void aPairValidTogetherIsTaken_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QStringList>("opening");
        QTest::addColumn<Typed>("first");
        QTest::addColumn<Typed>("second");
        struct Pair
        {
            const char *name;
            const char *editor;
            // Element texts set on the part before its editor opens, for pairs that need a
            // particular starting state, such as a lug with both sizes 0.
            QStringList opening;
            Typed first;
            Typed second;
        };
        const QList<Pair> pairs{
            {"nose shoulder", "nose cone", {},
             {"noseShoulderODEdit", "ShoulderOD", 40.5}, {"noseShoulderLenEdit", "ShoulderLen", 30}},
            {"nose core", "nose cone", {}, {"noseCoreDiaEdit", "CoreDia", 10}, {"noseCoreLenEdit", "CoreLen", 20}},
            {"transition front shoulder", "transition", {},
             {"transFrontShoulderDiaEdit", "FrontShoulderDia", 40.5},
             {"transFrontShoulderLenEdit", "FrontShoulderLen", 30}},
            {"transition rear shoulder", "transition", {},
             {"transRearShoulderDiaEdit", "RearShoulderDia", 28}, {"transRearShoulderLenEdit", "RearShoulderLen", 20}},
            // A narrower tube: its OD alone is below the ID it has.
            {"body tube sizes", "body tube", {}, {"bodyODEdit", "OD", 30}, {"bodyIDEdit", "ID", 28}},
            {"inside tube sizes", "inside tube", {}, {"bodyODEdit", "OD", 20}, {"bodyIDEdit", "ID", 18}},
            {"launch lug sizes", "launch lug", {}, {"lugODEdit", "OD", 3.5}, {"lugIDEdit", "ID", 3}},
            {"new launch lug", "launch lug", {"OD=0", "ID=0"}, {"lugODEdit", "OD", 6}, {"lugIDEdit", "ID", 5}},
            {"ring sizes", "ring", {"AutoSize=0"}, {"ringODEdit", "OD", 20}, {"ringIDEdit", "ID", 12}},
            {"ring tail sizes", "ring tail", {"Thickness=2"}, {"ringtailODEdit", "OD", 50}, {"ringtailIDEdit", "ID", 48}},
            {"tube fin sizes", "tube fins", {}, {"tubefinODEdit", "OD", 10}, {"tubefinIDEdit", "ID", 9}},
        };
        // Four rows come from each pair: both units times both typing orders. Reversing swaps the
        // two Typed columns, so the test itself just types first, then second.
        for (const Pair &pair : pairs) {
            for (const bool inches : {false, true}) {
                for (const bool reversed : {false, true}) {
                    // The unit must stay last in the tag: the test reads it from there, as there
                    // is no column for it.
                    const QString tag = QStringLiteral("%1, %2, %3")
                                            .arg(QLatin1String(pair.name), reversed ? "second first" : "first first",
                                                 inches ? "in" : "mm");
                    QTest::newRow(qPrintable(tag))
                        << pair.editor << pair.opening << (reversed ? pair.second : pair.first)
                        << (reversed ? pair.first : pair.second);
                }
            }
        }
    }

    void aPairValidTogetherIsTaken()
    {
        QFETCH(QString, editor);
        QFETCH(QStringList, opening);
        QFETCH(Typed, first);
        QFETCH(Typed, second);
        const bool inches = QString::fromLatin1(QTest::currentDataTag()).endsWith(QLatin1String(" in"));
        const EditorRow row = editorRow(qPrintable(editor));
        PartEditorFixture p(row);
        setElements(*p.part, opening);
        p.settleDesign();
        p.f.global->lengthUnit = inches ? LengthUnit::Inch : LengthUnit::Millimeter;
        CComponentEditor *opened = openEditor(p.f, row, p.part);
        QSignalSpy saved(opened, &CComponentEditor::changesSaved);
        // The number as the user types it in the unit shown: inches with four decimals.
        const auto typed = [inches](double mm) {
            // 40.5 mm is typed as "40.5", or in inches as "1.5945" (40.5 / 25.4 = 1.59449).
            return inches ? QString::number(mm / kMmPerInch, 'f', 4) : QString::number(mm);
        };
        // What the part should hold is the typed text converted back, not the table's value:
        // "1.5945" gives 40.5003 mm, which is 0.0003 off 40.5 and would miss the 1e-6 tolerance.
        const auto stored = [&](const Typed &field) {
            return inches ? typed(field.mm).toDouble() * kMmPerInch : field.mm;
        };
        // Nothing is checked between the two entries, since the part may refuse the first until
        // the second is there.
        type(p.f.widget<QLineEdit>(qPrintable(first.edit)), typed(first.mm));
        type(p.f.widget<QLineEdit>(qPrintable(second.edit)), typed(second.mm));
        // Checked before OK is pressed, so the numbers must have reached the part through typing
        // alone.
        for (const Typed &field : {first, second}) {
            const double value = elementValue(*p.part, field.element);
            QVERIFY2(std::fabs(value - stored(field)) < 1e-6,
                     qPrintable(QStringLiteral("%1: %2, typed %3").arg(field.element).arg(value).arg(stored(field))));
        }
        // A single row takes the screenshot. The page holding the typed field is brought to the
        // front first, or the picture could show another tab.
        if (QTest::currentDataTag() == QLatin1String("nose shoulder, second first, in")) {
            auto *tabs = p.f.widget<QTabWidget>("compEditTabs");
            for (int page = 0; page < tabs->count(); ++page)
                if (tabs->widget(page)->isAncestorOf(p.f.widget<QLineEdit>(qPrintable(first.edit))))
                    tabs->setCurrentIndex(page);
            QVERIFY(opened->dialog()->grab().save(screenshotPath(QStringLiteral("NoseShoulderTypedInInches"))));
        }
        opened->okButtonClicked();
        // Joining the messages makes a failure print their text; an empty result means OK raised
        // none.
        QCOMPARE(p.f.prompts.texts("message").join('\n'), QString());
        QCOMPARE(saved.count(), 1);
    }

    // A number the part refuses alone is refused on OK with the reason, naming its field.
    void aLoneNumberIsRefusedWithItsReason_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // The numbers typed in these rows also appear in the pairs above, where they are taken, so
        // the refusal here comes from the missing partner.
        QTest::newRow("shoulder diameter") << "nose cone" << "noseShoulderODEdit" << "40.5"
                                           << "Errors detected:\nThe body shoulder length must be greater than zero.\n";
        QTest::newRow("shoulder length") << "nose cone" << "noseShoulderLenEdit" << "30"
                                         << "Errors detected:\nThe body shoulder Dia. must be greater than zero.\n";
        QTest::newRow("core diameter") << "nose cone" << "noseCoreDiaEdit" << "10"
                                       << "Errors detected:\nIf Core diameter is non zero, you must specify Core "
                                          "length.\n";
        QTest::newRow("rear shoulder length")
            << "transition" << "transRearShoulderLenEdit" << "20"
            << "Errors detected:\nThe rear body shoulder Dia. must be greater than zero.\n";
    }

    void aLoneNumberIsRefusedWithItsReason()
    {
        QFETCH(QString, editor);
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        const EditorRow row = editorRow(qPrintable(editor));
        PartEditorFixture p(row);
        CComponentEditor *opened = openEditor(p.f, row, p.part);
        QSignalSpy saved(opened, &CComponentEditor::changesSaved);
        type(p.f.widget<QLineEdit>(qPrintable(edit)), typed);
        opened->okButtonClicked();
        // value(0) yields an empty string when no message was shown, so a missing refusal fails
        // the comparison instead of indexing an empty list.
        QTEST(p.f.prompts.texts("message").value(0), "message");
        QCOMPARE(saved.count(), 0);
    }
};

ORVEX_TEST(TestEditorFieldPairs)
#include "tst_EditorFieldPairs.moc"
