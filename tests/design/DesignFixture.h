#pragma once

#include "appstate/COrvexGlobal.h"
#include "common/ScriptedPrompts.h"
#include "design/CComponentEditor.h"
#include "design/CRocketDesignController.h"
#include "design/CRocketDesignHost.h"
#include "design/CRocketPartTree.h"
#include "mainwindow/MainForm.h"
#include "model/COrvexDoc.h"
#include "model/CRocket.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QList>
#include <QStringList>

#include <memory>

// The program around the design pages, recording what they ask of it.
class RecordingDesignHost : public CRocketDesignHost
{
public:
    // Recorded, then passed to the design controller as the program's broadcast does.
    void forceRefresh(int nMask) override
    {
        refreshes.append(nMask);
        if (controller)
            controller->handleRefresh(nMask);
    }
    void showHelpPage(const QString &topic) override { helpTopics.append(topic); }
    QWidget *mainWindow() override { return window; }
    void leave3DViewForEditor() override { ++leftFor3D; }
    void restore3DViewAfterEditor() override { ++restoredFrom3D; }

    QList<int> refreshes;
    QStringList helpTopics;
    QWidget *window = nullptr;
    CRocketDesignController *controller = nullptr;
    int leftFor3D = 0;
    int restoredFrom3D = 0;
};

// An editor that shows an empty dialog and ends when the test says so.
class TestDoubleEditor : public CComponentEditor
{
public:
    explicit TestDoubleEditor(CRocketPart *part)
        : CComponentEditor(part, QStringLiteral("TestDouble"))
    {
    }
    ~TestDoubleEditor() override { delete dialog(); }

    bool buildDialog(QWidget *parent) override
    {
        setDialog(new QDialog(parent));
        return true;
    }
};

// A design controller whose editors are test doubles.
class TestDesignController : public CRocketDesignController
{
public:
    using CRocketDesignController::CRocketDesignController;

protected:
    CComponentEditor *makeEditor(CRocketPart *part) override { return new TestDoubleEditor(part); }
};

// The main window's form, one design, the recording host and an initialised design controller, with
// the user data folder in a folder of the test's own.
struct DesignFixture
{
    explicit DesignFixture(const QString &dataFolder = QString())
    {
        global = std::make_unique<COrvexGlobal>();
        global->resolvePaths();
        if (!dataFolder.isEmpty())
            global->userDataFolder = dataFolder;
        QDir().mkpath(global->userDataFolder);
        form = std::make_unique<MainForm>();
        host.window = form.get();
        controller = std::make_unique<TestDesignController>(form.get(), &document);
        controller->setHost(&host);
        controller->initialise();
        host.controller = controller.get();
    }

    ~DesignFixture()
    {
        host.controller = nullptr;
        controller.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        form.reset();
        global.reset();
    }

    CRocket &rocket() { return document.rocket(); }
    CRocketPartTree &tree() { return *controller->partTree(); }

    // Rebuilds the tree and makes the part's node (the stage node of the number for none) current.
    void select(CRocketPart *part, int stage = 1)
    {
        controller->refreshComponentTree();
        if (part)
            tree().selectNode(0, part);
        else
            tree().selectNode(stage);
    }

    // Closes the open editor with OK.
    void saveEditor()
    {
        if (CComponentEditor *editor = controller->editor())
            emit editor->changesSaved();
    }

    ScriptedPrompts prompts;
    RecordingDesignHost host;
    std::unique_ptr<COrvexGlobal> global;
    COrvexDoc document;
    std::unique_ptr<MainForm> form;
    std::unique_ptr<TestDesignController> controller;
};

// One of the design controller's commands that add a part, as a value of a test's table.
using AddCommand = void (CRocketDesignController::*)();
Q_DECLARE_METATYPE(AddCommand)
