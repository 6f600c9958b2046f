#pragma once

#include "DesignBuilder.h"
#include "DesignFixture.h"
#include "appstate/COrvexGlobal.h"
#include "common/EditorWarnings.h"
#include "common/ScriptedPrompts.h"
#include "design/CComponentEditor.h"
#include "design/CRocketDesignHost.h"
#include "foundation/QzanConfigFile.h"
#include "foundation/UnitConversion.h"
#include "model/CBodyTube.h"
#include "model/COrvexDoc.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QEvent>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

#include <memory>

// A program that records every refresh asked for and broadcasts it, as the main controller does.
class BroadcastingHost : public QObject, public RecordingDesignHost
{
    Q_OBJECT
public:
    void forceRefresh(int nMask) override
    {
        RecordingDesignHost::forceRefresh(nMask);
        emit refresh(nMask);
    }
    QObject *refreshSource() override { return this; }
    void editLighting() override { ++lightingEdits; }

    int lightingEdits = 0;

signals:
    void refresh(int nMask);
};

// Materials of invented names: two for body tubes, one for fins.
inline const QByteArray kEditorMaterials =
    "Name,Units,Density,,,,Rocketry,BT,FS,LL,SC,NC,PC,ST,TR,RG,BH,EB,SL,TC,,,,,,,,Fixed,FixedUnits,FixedValue\n"
    "Kraft paper,kg/m3,700,,,,Y,Y,N,N,N,N,N,N,N,N,N,N,N,N,,,,,,,,None,mm,0\n"
    "Balsa,kg/m3,160,,,,Y,N,Y,N,N,N,N,N,N,N,N,N,N,N,,,,,,,,None,mm,0\n"
    "Phenolic,kg/m3,1250,,,,Y,Y,N,N,N,N,N,N,N,N,N,N,N,N,,,,,,,,None,mm,0\n";

// The program's settings in a folder of the test's own, the user's units in millimetres and grams,
// the motor diameters 18, 24 and 29 mm, the materials above, and a design of an airframe tube (OD 41.6, ID 40, length
// 300 mm) holding an inside tube (OD 24.8, ID 24, length 70 mm) and a nose cone before it.
struct EditorFixture
{
    EditorFixture()
    {
        global = std::make_unique<COrvexGlobal>();
        global->resolvePaths();
        global->userDataFolder = folder.path() + QLatin1Char('/');
        QDir().mkpath(global->userDataFolder + QLatin1String("Data"));
        global->setSettingsFile(QStringLiteral("OrvexSettings.dat"));
        global->readSettings();
        global->lengthUnit = LengthUnit::Millimeter;
        global->massUnit = MassUnit::Gram;
        global->motorDiameters = {180, 240, 290};
        QFile materials(global->dataFilePath(global->databaseName(QStringLiteral("MaterialsDatabase"))));
        if (materials.open(QIODevice::WriteOnly))
            materials.write(kEditorMaterials);
        materials.close();
        global->reopenMaterialsDatabase();
        CRocket &rocket = document.rocket();
        addPart(rocket, rocket.stage3Parts(), PartType::NoseCone, QStringLiteral("Nose"));
        airframe = addTube(rocket, rocket.stage3Parts(), QStringLiteral("Airframe"));
        airframe->setID(40);
        mount = addTube(rocket, airframe->attachedParts(), QStringLiteral("Mount"), true);
        mount->setID(24);
        mount->setXb(200);
        airframe->changeMaterial(QStringLiteral("Kraft paper"), true);
        mount->changeMaterial(QStringLiteral("Phenolic"), true);
        for (CRocketPart *part : {static_cast<CRocketPart *>(airframe), static_cast<CRocketPart *>(mount)}) {
            part->setRecalculate(true);
            part->calculateMass(false);
        }
        rocket.setRecalculate(true);
        rocket.RecalculateData();
    }

    ~EditorFixture()
    {
        editor.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        global.reset();
    }

    // Opens the editor as the design window does.
    template <class Editor, class Part> Editor *open(Part *tube)
    {
        auto *made = new Editor(tube);
        editor.reset(made);
        made->setHost(&host);
        made->findOwningPod();
        made->buildDialog(nullptr);
        made->restoreScreenMetrics();
        made->saveOriginalValues();
        made->loadValues();
        made->setUIFeedback();
        made->takeOpeningSnapshot();
        made->dialog()->show();
        host.refreshes.clear();
        return made;
    }

    template <class T> T *widget(const char *name) const
    {
        return editor->dialog()->findChild<T *>(QString::fromLatin1(name));
    }

    QTemporaryDir folder;
    ScriptedPrompts prompts;
    BroadcastingHost host;
    std::unique_ptr<COrvexGlobal> global;
    COrvexDoc document;
    CBodyTube *airframe = nullptr;
    CBodyTube *mount = nullptr;
    std::unique_ptr<CComponentEditor> editor;
};
