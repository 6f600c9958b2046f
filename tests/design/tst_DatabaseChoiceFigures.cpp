#include "EditorActions.h"
#include "EditorFixture.h"
#include "RecoveryFormulas.h"
#include "common/TestMain.h"
#include "components/CCustomFinSet.h"
#include "components/CLaunchLug.h"
#include "components/CMassObject.h"
#include "components/CNoseCone.h"
#include "components/CParachute.h"
#include "components/CRing.h"
#include "components/CRingTail.h"
#include "components/CStreamer.h"
#include "components/CTransition.h"
#include "components/CTubeFinSet.h"
#include "design/CCustomFinSetController.h"
#include "design/CFinSetController.h"
#include "design/CInsideTubeController.h"
#include "design/CLaunchLugController.h"
#include "design/CMassObjectController.h"
#include "design/CNoseConeController.h"
#include "design/CParachuteController.h"
#include "design/CRingController.h"
#include "design/CRingTailController.h"
#include "design/CStreamerController.h"
#include "design/CTransitionController.h"
#include "design/CTubeFinSetController.h"
#include "design/CBodyTubeController.h"
#include "motors/CPartsDatabase.h"

#include <QLineEdit>
#include <QMap>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace RecoveryFormulas;

namespace {

// The materials of the fixture, and cloth for canopies and streamers.
const QByteArray kMaterials = kEditorMaterials
    + "Sail cloth,kg/m3,1100,,,,Y,N,N,N,N,N,Y,Y,N,N,N,N,N,N,,,,,,,,None,mm,0\n";

// Where the edited part sits in the fixture's design.
enum Place { TheNose, TheAirframe, TheMount, OnTheAirframe, InTheSustainer };

using EditorMaker = std::function<CComponentEditor *(CRocketPart *)>;

template <class Editor, class Part> EditorMaker maker()
{
    return [](CRocketPart *part) { return new Editor(static_cast<Part *>(part)); };
}

struct EditorRow
{
    const char *name;
    int partType;
    Place place;
    EditorMaker make;
    // The part as the design holds it, and the record picked for it: element=value.
    QStringList opening;
    QStringList record;
    // Elements the pick also sets, as typing the record's values would: element=value.
    QStringList typedEffects;
};

QList<EditorRow> editorRows()
{
    return {
        {"nose cone", PartType::NoseCone, TheNose, maker<CNoseConeController, CNoseCone>(),
         {"Len=100", "BaseDia=41.6", "Material=Balsa"},
         {"Len=180", "BaseDia=41.6", "ShoulderLen=30", "ShoulderOD=40", "Material=Balsa"}, {}},
        {"body tube", PartType::BodyTube, TheAirframe, maker<CBodyTubeController, CBodyTube>(), {},
         {"OD=41.6", "ID=40.5", "Len=450", "Material=Phenolic"}, {}},
        {"inside tube", PartType::BodyTube, TheMount, maker<CInsideTubeController, CBodyTube>(), {},
         {"OD=30", "ID=29", "Len=120", "Material=Kraft paper"}, {}},
        {"transition", PartType::Transition, InTheSustainer, maker<CTransitionController, CTransition>(),
         {"FrontDia=41.6", "RearDia=30", "Len=40", "Material=Balsa"},
         {"FrontDia=41.6", "RearDia=55", "Len=70", "Material=Balsa"}, {}},
        {"fin set", PartType::FinSet, OnTheAirframe, maker<CFinSetController, CFinSet>(),
         {"FinCount=3", "RootChord=60", "TipChord=30", "SemiSpan=40", "Thickness=2", "CantPivotPoint=30",
          "Material=Balsa"},
         {"FinCount=3", "RootChord=90", "TipChord=40", "SemiSpan=60", "Thickness=3", "Material=Balsa"},
         {"CantPivotPoint=45"}},
        {"custom fin set", PartType::CustomFinSet, OnTheAirframe, maker<CCustomFinSetController, CCustomFinSet>(),
         {"FinCount=3", "Thickness=2", "Material=Balsa"}, {"FinCount=4", "Thickness=4", "Material=Balsa"}, {}},
        {"tube fins", PartType::TubeFinSet, OnTheAirframe, maker<CTubeFinSetController, CTubeFinSet>(),
         {"OD=12", "ID=11", "Len=60", "TubeCount=8", "Material=Kraft paper"},
         // Tubes of 30 mm round a body of 41.6 mm: each takes 2·asin(15/35.8) = 49.5°, so 7 fit.
         {"OD=30", "ID=28", "Len=80", "Material=Kraft paper"}, {"TubeCount=7"}},
        {"ring tail", PartType::RingTail, OnTheAirframe, maker<CRingTailController, CRingTail>(),
         {"OD=60", "ID=58", "Len=30", "Material=Balsa"}, {"OD=80", "ID=76", "Len=50", "Material=Balsa"}, {}},
        {"launch lug", PartType::LaunchLug, OnTheAirframe, maker<CLaunchLugController, CLaunchLug>(),
         {"OD=5", "ID=4", "Len=30", "Material=Kraft paper"}, {"OD=9", "ID=8", "Len=80", "Material=Kraft paper"}, {}},
        {"ring", PartType::Ring, OnTheAirframe, maker<CRingController, CRing>(),
         {"OD=40", "ID=24.8", "Len=3", "Material=Balsa"}, {"OD=40", "ID=24.8", "Len=12", "Material=Phenolic"}, {}},
        {"mass object", PartType::MassObject, OnTheAirframe, maker<CMassObjectController, CMassObject>(),
         {"UseKnownCG=1", "KnownMass=5"}, {"UseKnownCG=1", "KnownMass=45", "KnownCG=10"}, {}},
        {"parachute", PartType::Parachute, OnTheAirframe, maker<CParachuteController, CParachute>(),
         {"Dia=100", "SideCount=0", "ChuteCount=1", "DragCoefficient=0.75", "Thickness=0.05", "Material=Sail cloth"},
         {"Dia=457.2", "SideCount=0", "ChuteCount=1", "DragCoefficient=0.8", "Thickness=0.05", "ShroudLineCount=8",
          "ShroudLineLen=450", "Material=Sail cloth"},
         {}},
        {"streamer", PartType::Streamer, OnTheAirframe, maker<CStreamerController, CStreamer>(),
         {"Len=300", "Width=30", "Thickness=0.05", "StreamerCount=1", "DragCoefficient=0.4", "Material=Sail cloth"},
         {"Len=1000", "Width=100", "Thickness=0.05", "StreamerCount=1", "DragCoefficient=0.4",
          "Material=Sail cloth"},
         {}},
    };
}

void setElements(CRocketPart &part, const QStringList &assignments)
{
    for (const QString &assignment : assignments) {
        const QString name = assignment.section(QLatin1Char('='), 0, 0);
        const QString value = assignment.section(QLatin1Char('='), 1);
        if (name == QLatin1String("Material"))
            part.changeMaterial(value, true);
        else
            QVERIFY2(part.setElementTextByName(name.toLatin1(), value) == 0, qPrintable(assignment));
    }
}

double elementValue(CRocketPart &part, const QString &name)
{
    QString text;
    part.elementTextAt(part.elementIndex(name.toLatin1()), text);
    return text.toDouble();
}

CRocketPart *placePart(EditorFixture &f, const EditorRow &row)
{
    CRocket &rocket = f.document.rocket();
    switch (row.place) {
    case TheNose:
        return rocket.stage3Parts().first();
    case TheAirframe:
        return f.airframe;
    case TheMount:
        return f.mount;
    case OnTheAirframe:
        return addPart(rocket, f.airframe->attachedParts(), row.partType, QStringLiteral("Edited"));
    case InTheSustainer:
        return addPart(rocket, rocket.stage3Parts(), row.partType, QStringLiteral("Edited"));
    }
    return nullptr;
}

// Opens the editor as the design window does.
CComponentEditor *openEditor(EditorFixture &f, const EditorRow &row, CRocketPart *part)
{
    CComponentEditor *editor = row.make(part);
    f.editor.reset(editor);
    editor->setHost(&f.host);
    editor->findOwningPod();
    editor->buildDialog(nullptr);
    editor->restoreScreenMetrics();
    editor->saveOriginalValues();
    editor->loadValues();
    editor->setUIFeedback();
    editor->takeOpeningSnapshot();
    editor->dialog()->show();
    f.host.refreshes.clear();
    return editor;
}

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

// The editor's fixture with the user's units metric and the materials above; the edited part as
// its row opens it; its record in the class database.
struct ChoiceFixture
{
    explicit ChoiceFixture(const EditorRow &row)
    {
        f.global->velocityUnit = VelocityUnit::MeterPerSecond;
        f.global->descentRateUnit = VelocityUnit::MeterPerSecond;
        QFile materials(f.global->dataFilePath(f.global->databaseName(QStringLiteral("MaterialsDatabase"))));
        if (materials.open(QIODevice::WriteOnly))
            materials.write(kMaterials);
        materials.close();
        f.global->reopenMaterialsDatabase();
        part = placePart(f, row);
        setElements(*part, row.opening);
        settleDesign();
        // The record: the part with the row's values, as saved into its class database.
        std::unique_ptr<CRocketPart> picked(part->clone());
        picked->setRocket(&f.document.rocket());
        setElements(*picked, row.record);
        picked->setPartMfg(QStringLiteral("Kelderwick"));
        picked->setPartNo(QStringLiteral("KW-1"));
        QString name;
        part->databaseFileName(name);
        const QString path = f.global->dataFilePath(name);
        writeFile(path, "Mfg,PartNo,Desc\n");
        CPartsDatabase database(path);
        picked->writeDatabaseRecord(database);
        database.close();
    }

    void settleDesign()
    {
        CRocket &rocket = f.document.rocket();
        rocket.updateParts(UpdateStep::AssignOwner);
        recalculate(rocket.stage3Parts());
        rocket.setRecalculate(true);
        rocket.RecalculateData();
    }

    static void recalculate(const CRocketPartList &list)
    {
        for (CRocketPart *part : list) {
            recalculate(part->attachedParts());
            part->setRecalculate(true);
            part->calculateMass(false);
        }
    }

    EditorFixture f;
    CRocketPart *part = nullptr;
};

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
        const EditorRow editorRow = editorRows().at(row);
        ChoiceFixture c(editorRow);
        CComponentEditor *editor = openEditor(c.f, editorRow, c.part);
        const QMap<QString, QString> before = shownTexts(*editor);
        {
            ModalDriver pick = pickRecordWhenAsked(QStringLiteral("Kelderwick"));
            editor->dialog()->findChild<QPushButton *>(QStringLiteral("chooseFromDatabase"))->click();
        }
        QCOMPARE(c.part->partMfg(), QStringLiteral("Kelderwick"));
        // The previews are rebuilt for the new part.
        QVERIFY(std::any_of(c.f.host.refreshes.cbegin(), c.f.host.refreshes.cend(), [](int mask) { return mask & 0x1; }));
        for (const QString &effect : editorRow.typedEffects) {
            const double expected = effect.section(QLatin1Char('='), 1).toDouble();
            QCOMPARE(elementValue(*c.part, effect.section(QLatin1Char('='), 0, 0)), expected);
        }
        const QMap<QString, QString> picked = shownTexts(*editor);
        QVERIFY(picked != before);
        if (row == 0)
            QVERIFY(editor->dialog()->grab().save(screenshotPath(QStringLiteral("DatabaseChoice-%1").arg(editorRow.name))));

        // The editor opened again on the part computes its figures afresh.
        c.f.editor.reset();
        CComponentEditor *reopened = openEditor(c.f, editorRow, c.part);
        const QMap<QString, QString> again = shownTexts(*reopened);
        for (auto shown = again.cbegin(); shown != again.cend(); ++shown)
            QVERIFY2(picked.value(shown.key()) == shown.value(),
                     qPrintable(QStringLiteral("%1 shows %2 after the pick, %3 on reopening")
                                    .arg(shown.key(), picked.value(shown.key()), shown.value())));
    }

    // The parachute of an 18 in record: the descent mass is the mass of the sustainer's parts with
    // the picked canopy, and the rate that of the drag equation for it.
    void pickedParachuteDescendsAtTheRateOfItsCanopy()
    {
        const EditorRow editorRow = editorRows().at(11);
        QCOMPARE(editorRow.partType, int(PartType::Parachute));
        ChoiceFixture c(editorRow);
        CComponentEditor *editor = openEditor(c.f, editorRow, c.part);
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
