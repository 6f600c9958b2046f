#pragma once

#include "app/global/COrvexGlobal.h"
#include "common/ScriptedPrompts.h"
#include "design/CComponentEditor.h"
#include "design/CRocketDesignController.h"
#include "design/CRocketDesignHost.h"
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
    void forceRefresh(int nMask) override { refreshes.append(nMask); }
    void showHelpPage(const QString &topic) override { helpTopics.append(topic); }
    QWidget *mainWindow() override { return window; }
    void leave3DViewForEditor() override { ++leftFor3D; }
    void restore3DViewAfterEditor() override { ++restoredFrom3D; }

    QList<int> refreshes;
    QStringList helpTopics;
    QWidget *window = nullptr;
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
    }

    ~DesignFixture()
    {
        controller.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        form.reset();
        global.reset();
    }

    CRocket &rocket() { return document.rocket(); }

    ScriptedPrompts prompts;
    RecordingDesignHost host;
    std::unique_ptr<COrvexGlobal> global;
    COrvexDoc document;
    std::unique_ptr<MainForm> form;
    std::unique_ptr<TestDesignController> controller;
};
