/*
 * Supplies one table row for each component editor, and fixtures that put a row's part into a
 * design and open its editor on it. PartEditorFixture takes a row, replaces the materials file,
 * places the part, applies the opening values and recalculates; openEditor then runs the row's
 * maker on that part. ChoiceFixture also writes a clone with the row's record values into the
 * part's class database, so that a pick has a record to find. Values travel as "element=value"
 * texts through setElements. The inner EditorFixture owns the opened editor and destroys it before
 * the document holding the part.
 */
#pragma once

#include "EditorActions.h"
#include "EditorFixture.h"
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
#include "design/CBodyTubeController.h"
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
#include "motors/CPartsDatabase.h"

#include <QStringList>

#include <functional>
#include <memory>

// Every component editor that has a parts database, each on a part of the editor fixture's design.

// The materials of the fixture, cloth for canopies and streamers, and line for shroud lines.
inline const QByteArray kPartMaterials = kEditorMaterials
    + "Sail cloth,kg/m3,1100,,,,Y,N,N,N,N,N,Y,Y,N,N,N,N,N,N,,,,,,,,None,mm,0\n"
      "Braided line,g/mm,0.01,,,,Y,N,N,N,Y,N,N,N,N,N,N,N,N,N,,,,,,,,None,mm,0\n";

// Where the edited part sits in the fixture's design.
enum Place { TheNose, TheAirframe, TheMount, OnTheAirframe, InTheSustainer };

using EditorMaker = std::function<CComponentEditor *(CRocketPart *)>;

// Hides the editor and part types behind one signature, so that a single list can hold makers for
// all the editors.
template <class Editor, class Part> EditorMaker maker()
{
    // The cast is unchecked: the row's place and part type must yield a Part. The new editor
    // belongs to the caller.
    return [](CRocketPart *part) { return new Editor(static_cast<Part *>(part)); };
}

// One editor under test: how to make it, where its part sits, and the values before and after a
// pick.
struct EditorRow
{
    const char *name;
    // Read by placePart just for the two places that add a part; the nose, airframe and mount
    // already exist with their own types.
    int partType;
    Place place;
    EditorMaker make;
    // The part as the design holds it, and the record picked for it: element=value.
    QStringList opening;
    // Applied to a clone of the opened part, so an element left out here keeps its opening value
    // in the record.
    QStringList record;
    // Elements the pick also sets, as typing the record's values would: element=value.
    QStringList typedEffects;
};

// Builds a fresh list on each call, so a caller may change its copy of a row freely.
inline QList<EditorRow> editorRows()
{
    // Rows with an empty opening keep the dimensions the fixture gave the tube. The typed effects
    // follow from the record: the fin set's pivot moves from 30 to 45, half of the root chord as
    // it goes from 60 to 90. The tube fins open with 8 tubes of 12 mm, and at 49.5° each a full
    // circle takes 360 / 49.5 = 7.27, hence 7.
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
         {"Dia=100", "SideCount=0", "ChuteCount=1", "DragCoefficient=0.75", "Thickness=0.05", "ShroudLineCount=6",
          "ShroudLineLen=300", "ShroudLineMaterial=Braided line", "Material=Sail cloth"},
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

// Applies the assignments in list order. A refused one fails the test and leaves this function at
// once, so the later ones are not applied, although the caller carries on.
inline void setElements(CRocketPart &part, const QStringList &assignments)
{
    for (const QString &assignment : assignments) {
        // Only the first "=" separates: "OD=41.6" gives "OD" and "41.6", and a further "=" would
        // stay in the value.
        const QString name = assignment.section(QLatin1Char('='), 0, 0);
        const QString value = assignment.section(QLatin1Char('='), 1);
        // The whole name is compared, so "ShroudLineMaterial" still goes through the ordinary
        // element setter.
        if (name == QLatin1String("Material"))
            part.changeMaterial(value, true);
        else
            QVERIFY2(part.setElementTextByName(name.toLatin1(), value) == 0, qPrintable(assignment));
    }
}

// Reads an element through its text. Text that is not a number comes back as 0, so a 0 alone does
// not prove that the element holds zero.
inline double elementValue(CRocketPart &part, const QString &name)
{
    QString text;
    part.elementTextAt(part.elementIndex(name.toLatin1()), text);
    return text.toDouble();
}

// Returns an existing part for the first three places. The other two add a part named "Edited" on
// every call, so call this once per fixture.
inline CRocketPart *placePart(EditorFixture &f, const EditorRow &row)
{
    CRocket &rocket = f.document.rocket();
    switch (row.place) {
    case TheNose:
        // The nose cone is the first part EditorFixture puts into this stage.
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
    // Reached only by a value outside the enumeration, since each place returns above.
    return nullptr;
}

// Opens the editor as the design window does.
inline CComponentEditor *openEditor(EditorFixture &f, const EditorRow &row, CRocketPart *part)
{
    CComponentEditor *editor = row.make(part);
    // Ownership passes on before any further step, and an editor opened earlier is destroyed here.
    f.editor.reset(editor);
    // From here the steps and their order match EditorFixture::open; keep the two alike when
    // either changes.
    editor->setHost(&f.host);
    editor->findOwningPod();
    editor->buildDialog(nullptr);
    editor->restoreScreenMetrics();
    editor->saveOriginalValues();
    editor->loadValues();
    editor->setUIFeedback();
    editor->takeOpeningSnapshot();
    editor->dialog()->show();
    // Forgets the refreshes recorded while opening, so that a test sees just those caused by its
    // own actions.
    f.host.refreshes.clear();
    return editor;
}

// The row of the editor of that name.
inline EditorRow editorRow(const char *name)
{
    // The list lives only as long as the loop, which is why the row is returned by value.
    for (const EditorRow &row : editorRows()) {
        if (QLatin1String(row.name) == QLatin1String(name))
            return row;
    }
    // An unknown name gives a row with a null name and an empty maker; calling that maker throws
    // std::bad_function_call.
    return {};
}

// The fixture's design with the user's units metric, the materials above and the edited part as
// its row opens it, recalculated.
struct PartEditorFixture
{
    explicit PartEditorFixture(const EditorRow &row)
    {
        f.global->velocityUnit = VelocityUnit::MeterPerSecond;
        f.global->descentRateUnit = VelocityUnit::MeterPerSecond;
        // Overwrites the file EditorFixture wrote. This has to come before the row's values are
        // set, because "Sail cloth" and "Braided line" are in this list alone.
        QFile materials(f.global->dataFilePath(f.global->databaseName(QStringLiteral("MaterialsDatabase"))));
        if (materials.open(QIODevice::WriteOnly))
            materials.write(kPartMaterials);
        // Closing flushes the text to disk before the database is read again.
        materials.close();
        f.global->reopenMaterialsDatabase();
        part = placePart(f, row);
        setElements(*part, row.opening);
        settleDesign();
    }

    // Brings owners, part masses and then the rocket's totals up to date after parts were added or
    // changed.
    void settleDesign()
    {
        CRocket &rocket = f.document.rocket();
        rocket.updateParts(UpdateStep::AssignOwner);
        recalculate(rocket.stage3Parts());
        rocket.setRecalculate(true);
        rocket.RecalculateData();
    }

    // Goes depth first, so attached parts have their masses before the part that carries them.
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

// The part editor's fixture with the part's record in its class database: the part with the row's
// record values, as saved there.
struct ChoiceFixture : PartEditorFixture
{
    explicit ChoiceFixture(const EditorRow &row, const QString &material = QString())
        : PartEditorFixture(row)
    {
        // The clone never joins the design, so the design's part keeps its opening values while
        // the record gets the new ones.
        std::unique_ptr<CRocketPart> picked(part->clone());
        picked->setRocket(&f.document.rocket());
        setElements(*picked, row.record);
        if (!material.isEmpty())
            picked->changeMaterial(material, false);
        // pickRecordWhenAsked looks for the maker by exact text and demands a single match, so
        // this name must occur once in the file.
        picked->setPartMfg(QStringLiteral("Kelderwick"));
        picked->setPartNo(QStringLiteral("KW-1"));
        QString name;
        part->databaseFileName(name);
        const QString path = f.global->dataFilePath(name);
        // Starts the file afresh with a header and no records; it is closed again before the
        // database opens it.
        writeFile(path, "Mfg,PartNo,Desc\n");
        CPartsDatabase database(path);
        picked->writeDatabaseRecord(database);
        database.close();
    }
};
