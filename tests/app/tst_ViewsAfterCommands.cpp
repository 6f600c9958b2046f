#include "ControllerFixture.h"

#include "appstate/OrvexRefresh.h"
#include "common/EventCount.h"
#include "common/ModalDriver.h"
#include "common/SvgAsText.h"
#include "common/TreeAsSeen.h"
#include "dbtools/OXDatabaseSelect.h"
#include "design/CClusterWizardController.h"
#include "design/CComponentEditor.h"
#include "design/CRocketDesignController.h"
#include "design/CRocketPartNode.h"
#include "design/CRocketPartTree.h"
#include "foundation/widgets/QzanDialogPrompts.h"
#include "mainwindow/applicationSettingsDlg.h"
#include "model/CBodyTube.h"
#include "model/CRocket.h"
#include "model/PartTreeWalk.h"
#include "motors/CEngineDatabase.h"
#include "motors/CEngineSet.h"
#include "render2d/CRender.h"
#include "results/CSimulationTable.h"
#include "simulation/CSimulation.h"
#include "simulation/SimulationDefinition.h"
#include "sim6dof/RegisterFlightEngine.h"
#include "svg/QzanPainterPlayer.h"
#include "svg/QzanPath.h"
#include "svg/QzanSvg.h"
#include "svg/widgets/QzanView.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHash>
#include <QDialogButtonBox>
#include <QHoverEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWizard>

#include <array>
#include <functional>
#include <memory>

namespace {

QString viewsSourceData()
{
    return QStringLiteral(ORVEX_TEST_SOURCE "/../../data/");
}

// The shipped example the commands run on, unless a row names a test design.
const QString kExample = QStringLiteral("dual_deploy_high_power.rkt");
// A row's design named with this folder first is a shipped example, not a test design.
const QString kExamplesFolder = QStringLiteral("examples/");

// Runs what is waiting: posted events, deferred deletes and the timers due.
void settle()
{
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Counts the paint events of the application's 2-D views by their object names.
class ViewPaints : public QObject
{
public:
    ViewPaints() { qApp->installEventFilter(this); }
    int of(const char *view) const { return m_paints.value(QLatin1String(view)); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<QzanView *>(watched))
            ++m_paints[watched->objectName()];
        return false;
    }

private:
    QHash<QString, int> m_paints;
};

// The program with the shipped materials (and, for the commands that need them, motors) and its user data in a folder of its own (no
// parts catalogue, so that a new part asks for no choice), the design open (the shipped dual deploy
// example, or a test design) and the window showing the component tree with every node expanded,
// masses in grams, lengths in millimetres.
struct TreeFixture : ControllerFixture
{
    explicit TreeFixture(const char *testDesign = nullptr)
    {
        global->userDataFolder = home.path() + QLatin1Char('/');
        QDir().mkpath(home.filePath(QStringLiteral("Data")));
        QDir().mkpath(home.filePath(QStringLiteral("sim_output")));
        QFile::copy(viewsSourceData() + QStringLiteral("MATERIAL.CSV"), home.filePath(QStringLiteral("Data/MATERIAL.CSV")));
        registerFlightEngine();
        start();
        global->setOption(OrvexOption::PromptOnDelete, false);
        global->massUnit = MassUnit::Gram;
        global->lengthUnit = LengthUnit::Millimeter;
        global->showMassesInCompTree = true;
        global->reopenMaterialsDatabase();
        OrvexMainWindow &shown = window();
        shown.resize(1280, 1000);
        shown.mainTabForm->setCurrentWidget(shown.findChild<QWidget *>(QStringLiteral("components")));
        shown.show();
        QApplication::setActiveWindow(&shown);
        controller->fileRead(designPath(testDesign));
        // Every node expanded by the user, and the tree tall and wide enough to show them all.
        tree().setMinimumSize(520, 640);
        tree().expandAll();
        settle();
    }

    static QString designPath(const char *testDesign)
    {
        const QString name = QLatin1String(testDesign);
        if (!testDesign)
            return viewsSourceData() + kExamplesFolder + kExample;
        return name.startsWith(kExamplesFolder) ? viewsSourceData() + name : ControllerFixture::design(name);
    }

    CRocketDesignController &design() { return *controller->designController(); }
    CRocketPartTree &tree() { return *window().rocket_comp_tree; }
    QzanView &view2D() { return *window().findChild<QzanView *>(QStringLiteral("view2DWidget")); }
    CRender &drawing() { return *controller->render2D(); }

    CRocketPart *part(const QString &name)
    {
        CRocketPart *found = nullptr;
        for (const CRocketPartList *list : {&rocket().stage3Parts(), &rocket().stage2Parts(), &rocket().stage1Parts()})
            found = found ? found : parttree::findNamed<CRocketPart>(*list, name);
        return found;
    }
    // The part's node becomes current, as a click on it makes it.
    void select(const QString &name)
    {
        CRocketPart *found = part(name);
        QVERIFY2(found, qPrintable(name));
        QVERIFY(tree().selectNode(0, found));
        settle();
    }
    void click(const char *button)
    {
        auto *found = window().findChild<QAbstractButton *>(QLatin1String(button));
        QVERIFY2(found && found->isEnabled(), button);
        found->click();
        settle();
    }
    void trigger(const char *action)
    {
        auto *found = window().findChild<QAction *>(QLatin1String(action));
        QVERIFY2(found, action);
        found->trigger();
        settle();
    }
    // The entry of the selection's context menu.
    void contextMenu(const QString &entry)
    {
        std::unique_ptr<QMenu> menu(design().buildContextMenu());
        for (QAction *action : menu->actions()) {
            if (action->text() == entry) {
                action->trigger();
                settle();
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("No entry %1").arg(entry)));
    }
    // The component tree has the keyboard focus, as the Edit menu's clipboard commands ask: the window
    // active, as a click on the tree makes it.
    void focusTree()
    {
        QApplication::setActiveWindow(&window());
        tree().setFocus(Qt::MouseFocusReason);
        settle();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(&tree()));
    }
    // The open editor's widget of that name.
    template <class T> T *editorWidget(const char *name)
    {
        CComponentEditor *editor = design().editor();
        T *found = editor && editor->dialog() ? editor->dialog()->findChild<T *>(QLatin1String(name)) : nullptr;
        if (!found)
            qWarning("The editor has no %s", name);
        return found;
    }
    // Types the text into the open editor's field and leaves it with Tab.
    void type(const char *field, const QString &text)
    {
        auto *edit = editorWidget<QLineEdit>(field);
        QVERIFY(edit);
        edit->setFocus();
        edit->selectAll();
        edit->insert(text);
        emit edit->editingFinished();
        settle();
    }
    // The part's mass overridden in its open editor: the box ticked and the mass typed.
    void overrideMass(const QString &grams)
    {
        auto *check = editorWidget<QCheckBox>("compUseKnownCGCheck");
        QVERIFY(check);
        check->click();
        settle();
        type("compKnownMassEdit", grams);
    }
    // OK of the open editor, which closes it.
    void okEditor()
    {
        auto *ok = editorWidget<QPushButton>("okButton");
        QVERIFY(ok);
        ok->click();
        settle();
        QVERIFY2(!design().isEditingComponent(), qPrintable(prompts.texts(QStringLiteral("message")).join('\n')));
    }
    // The editor of the part opened, as a double click on its node opens it.
    void edit(const QString &name)
    {
        select(name);
        design().editSelected();
        settle();
        QVERIFY(design().isEditingComponent());
    }
    // A click in the 2-D view at the middle of the part's outline as the view last painted it.
    void clickIn2DView(const QString &name)
    {
        CRocketPart *found = part(name);
        QVERIFY2(found, qPrintable(name));
        const QList<QzanPath *> outlines = drawing().partOutlines().value(found);
        QVERIFY2(!outlines.isEmpty() && outlines.first()->getParent(), qPrintable(name));
        const QzanPathPoints &points = outlines.first()->cachedPoints();
        QPolygonF outline;
        for (int i = 0; i < points.count && i < points.points.size(); ++i)
            outline << outlines.first()->getParent()->runtimeMatrix().map(QPointF(points.points[i]));
        QTest::mouseClick(&view2D(), Qt::LeftButton, {}, outline.boundingRect().center().toPoint());
        settle();
    }
    // The motors of the example's simulation in the design (Simulation > Load engines).
    void loadEngines()
    {
        auto motors = std::make_unique<CEngineDatabase>();
        motors->loadFolder(viewsSourceData(), nullptr);
        global->setEngineDatabase(std::move(motors));
        auto *simulation = dynamic_cast<CSimulation *>(controller->document()->simulations().value(0));
        QVERIFY(simulation);
        window().simulation_list->selectSimulation(simulation);
        trigger("simulationLoad_enginesAction");
        QVERIFY(rocket().anyMotorLoaded());
    }
    // The shipped catalogues in the user's data, for the commands that edit them.
    void copyCatalogues()
    {
        for (const QFileInfo &file : QDir(viewsSourceData()).entryInfoList({QStringLiteral("*.CSV")}, QDir::Files))
            QFile::copy(file.filePath(), home.filePath(QStringLiteral("Data/") + file.fileName()));
    }

    // From now on the refresh broadcasts, the part masses computed, the compositions of the 2-D
    // drawing and the paints of the main 2-D view are counted.
    void countRefreshes()
    {
        refreshes = std::make_unique<QSignalSpy>(controller.get(), SIGNAL(refresh(int)));
        massesBefore = rocket().partMassComputations();
        recalculationsBefore = rocket().dataRecalculations();
        compositionsBefore = drawing().compositionCount();
        CComponentEditor *editor = design().editor();
        editorDrawingBefore = editor ? editor->drawing2D() : nullptr;
        editorCompositionsBefore = editorDrawingBefore ? editorDrawingBefore->compositionCount() : 0;
        viewPaints = std::make_unique<ViewPaints>();
        expansionLookupsBefore = tree().expansionLookupCount();
    }
    qint64 compositions() { return drawing().compositionCount() - compositionsBefore; }
    // The compositions of the open editor's drawing since the counting started.
    qint64 editorCompositions()
    {
        CComponentEditor *editor = design().editor();
        const CRender *drawing = editor ? editor->drawing2D() : nullptr;
        if (!drawing)
            return 0;
        return drawing->compositionCount() - (drawing == editorDrawingBefore ? editorCompositionsBefore : 0);
    }
    qint64 massesComputed() { return rocket().partMassComputations() - massesBefore; }
    qint64 recalculations() { return rocket().dataRecalculations() - recalculationsBefore; }
    // What the cluster wizard's copy of the design had computed when the wizard showed.
    void countPreview(const CRocket &copy)
    {
        previewMasses = copy.partMassComputations();
        previewRecalculations = copy.dataRecalculations();
        previewParts = int(partsOf(copy).size());
    }
    // The design's parts, stage by stage, depth first.
    static QList<const CRocketPart *> partsOf(const CRocket &design)
    {
        QList<const CRocketPart *> parts;
        for (const CRocketPartList *list : {&design.stage3Parts(), &design.stage2Parts(), &design.stage1Parts()})
            parttree::forEach(*list, [&parts](const CRocketPart *part) { parts << part; });
        return parts;
    }
    // The broadcasts counted that redraw the views.
    int redraws() const
    {
        int count = 0;
        for (const QList<QVariant> &broadcast : *refreshes)
            count += broadcast.value(0).toInt() & (OX::Refresh_Redraw | OX::Refresh_LightRedraw) ? 1 : 0;
        return count;
    }

    QTemporaryDir home;
    std::unique_ptr<QSignalSpy> refreshes;
    qint64 massesBefore = 0;
    qint64 recalculationsBefore = 0;
    qint64 previewMasses = -1;
    qint64 previewRecalculations = 0;
    int previewParts = 0;
    qint64 compositionsBefore = 0;
    const CRender *editorDrawingBefore = nullptr;
    qint64 editorCompositionsBefore = 0;
    std::unique_ptr<ViewPaints> viewPaints;
    int expansionLookupsBefore = 0;
};

using TreeCommand = std::function<void(TreeFixture &)>;

struct CommandRow
{
    const char *name;
    TreeCommand run;
    // Of tests/data/designs, or a shipped example named with kExamplesFolder first; the shipped
    // dual deploy example when null.
    const char *testDesign = nullptr;
};

// The next modal dialog is closed as its Cancel or Close closes it.
ModalDriver closeWhenShown()
{
    return ModalDriver([](QDialog &dialog) { dialog.reject(); });
}

// The menu's action with the dialog it opens closed again.
TreeCommand dialogCommand(const char *action)
{
    return [action](TreeFixture &f) {
        ModalDriver driver = closeWhenShown();
        f.trigger(action);
    };
}

// An existing part's editor, its mass overridden, then OK.
TreeCommand overriddenInEditor(const char *part)
{
    return [part](TreeFixture &f) {
        f.edit(QString::fromLatin1(part));
        f.overrideMass(QStringLiteral("123.4"));
        f.okEditor();
    };
}

// An existing part's editor, a size typed, then OK.
TreeCommand typedInEditor(const char *part, const char *field, const char *text)
{
    return [=](TreeFixture &f) {
        f.edit(QString::fromLatin1(part));
        f.type(field, QString::fromLatin1(text));
        f.okEditor();
    };
}

// A part added by the button with the part selected, its editor then closed with OK.
TreeCommand added(const char *selected, const char *button)
{
    return [=](TreeFixture &f) {
        f.select(QString::fromLatin1(selected));
        f.click(button);
        QVERIFY(f.design().isEditingComponent());
        f.okEditor();
    };
}

// The same with the first part of the shipped catalogue chosen as the editor opens.
TreeCommand addedFromCatalogue(const char *selected, const char *button)
{
    return [=](TreeFixture &f) {
        f.copyCatalogues();
        f.select(QString::fromLatin1(selected));
        {
            ModalDriver driver = ModalDriver::on<OXDatabaseSelect>([](OXDatabaseSelect &chooser) {
                QTableWidget *table = chooser.table;
                QVERIFY(table->rowCount() > 0);
                const QPoint centre = table->visualItemRect(table->item(0, 0)).center();
                QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
                QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centre);
            });
            f.click(button);
        }
        settle();
        QVERIFY(f.design().isEditingComponent());
        f.okEditor();
    };
}

const CommandRow kSelections[] = {
    {"Tree click", [](TreeFixture &f) { f.select(QStringLiteral("Payload tube")); }},
    {"Tree click on another part",
     [](TreeFixture &f) {
         f.select(QStringLiteral("Payload tube"));
         f.select(QStringLiteral("Main parachute"));
     }},
    {"2-D view click on a part", [](TreeFixture &f) { f.clickIn2DView(QStringLiteral("Payload tube")); }},
    {"2-D view click on nothing",
     [](TreeFixture &f) {
         f.select(QStringLiteral("Payload tube"));
         QTest::mouseClick(&f.view2D(), Qt::LeftButton, {}, QPoint(2, f.view2D().height() - 2));
         settle();
     }},
    {"Zoom in",
     [](TreeFixture &f) {
         f.view2D().ZoomIn();
         f.view2D().ZoomIn();
         settle();
     }},
    {"Top view", [](TreeFixture &f) { f.trigger("view2DtopAction"); }},
    {"Base view", [](TreeFixture &f) { f.trigger("view2DbaseAction"); }},
};

// The engines loaded, then unloaded; and loaded again after that.
void unloadEngines(TreeFixture &f)
{
    f.loadEngines();
    f.trigger("rocket_UnloadEngines_Action");
}

void reloadEngines(TreeFixture &f)
{
    unloadEngines(f);
    f.trigger("rocket_ReloadEngines_Action");
}

const CommandRow kRocketMenu[] = {
    {"Parts list", dialogCommand("rocketParts_listAction")},
    {"CD analysis", dialogCommand("rocketCD_Action")},
    {"Stability analysis", dialogCommand("rocketStability_analysisAction")},
    {"Unload engines", unloadEngines},
    {"Reload engines", reloadEngines},
    {"Scale by factor 2",
     [](TreeFixture &f) {
         f.prompts.answer(2.0);
         f.trigger("rocket_scale_ByScaleFactor_Action");
     }},
    {"Scale by factor 0.4",
     [](TreeFixture &f) {
         f.prompts.answer(0.4);
         f.trigger("rocket_scale_ByScaleFactor_Action");
     }},
    {"Scale by body tubes",
     [](TreeFixture &f) {
         f.copyCatalogues();
         ModalDriver driver = closeWhenShown();
         f.trigger("rocket_scale_ByBodyTubes_Action");
     }},
    {"Ejection charge calculator", dialogCommand("actionEjection_Charge_Calculator")},
    // The main view composed again while the calculator is open, for a size of its own.
    {"Ejection charge calculator, the view resized meanwhile",
     [](TreeFixture &f) {
         ModalDriver driver([&f](QDialog &dialog) {
             QzanView &view = f.view2D();
             const QSize size = view.size();
             for (const QSize &next : {size - QSize(100, 0), size})
                 view.resize(next);
             dialog.reject();
         });
         f.trigger("actionEjection_Charge_Calculator");
     }},
    {"Guide settings",
     [](TreeFixture &f) {
         ModalDriver driver([](QDialog &dialog) {
             dialog.findChild<QComboBox *>(QStringLiteral("guideTypeSideCombo"))->setCurrentIndex(1);
             dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
         });
         f.trigger("rocket_GuideSettings_Action");
     }},
};

// Rocket > Edit database with the shipped catalogues in the user's data, the dialog closed again.
TreeCommand catalogueCommand(const char *action)
{
    return [action](TreeFixture &f) {
        f.copyCatalogues();
        dialogCommand(action)(f);
    };
}

const CommandRow kMaterialAndTubeCatalogues[] = {
    {"Materials", catalogueCommand("rocketMaterialsAction")},
    {"Body tubes", catalogueCommand("rocketEditBody_tubesAction")},
    {"Centering rings", catalogueCommand("rocketEditCentering_ringsAction")},
    {"Bulkheads", catalogueCommand("rocketEditBulkheadsAction")},
    {"Engine blocks", catalogueCommand("rocketEditEngine_blocksAction")},
    {"Launch lugs", catalogueCommand("rocketEditLaunch_lugsAction")},
    {"Fin sets", catalogueCommand("rocketEditFin_sets_SimpleAction")},
    {"Nose cones", catalogueCommand("rocketEditNose_conesAction")},
};

const CommandRow kOtherCatalogues[] = {
    {"Parachutes", catalogueCommand("rocketEditParachutesAction")},
    {"Ring tails", catalogueCommand("rocketEditRing_tailsAction")},
    {"Sleeves", catalogueCommand("rocketEditSleevesAction")},
    {"Streamers", catalogueCommand("rocketEditStreamersAction")},
    {"Transitions", catalogueCommand("rocketEditTransitionsAction")},
    {"Tube couplers", catalogueCommand("rocketEditTube_couplersAction")},
    {"Tube fins", catalogueCommand("rocketEditTube_finsAction")},
};

const CommandRow kEditMenu[] = {
    {"Edit cut",
     [](TreeFixture &f) {
         f.select(QStringLiteral("Main harness"));
         f.focusTree();
         f.trigger("editCutAction");
     }},
    {"Edit copy",
     [](TreeFixture &f) {
         f.select(QStringLiteral("Main harness"));
         f.focusTree();
         f.trigger("editCopyAction");
     }},
    {"Edit paste",
     [](TreeFixture &f) {
         f.select(QStringLiteral("Main parachute"));
         f.focusTree();
         f.trigger("editCopyAction");
         f.select(QStringLiteral("Booster tube"));
         f.focusTree();
         f.trigger("editPasteAction");
     }},
    {"Edit undo", [](TreeFixture &f) { f.trigger("editUndoAction"); }},
    {"Edit redo", [](TreeFixture &f) { f.trigger("editRedoAction"); }},
    {"Preferences english units",
     [](TreeFixture &f) {
         ModalDriver driver = ModalDriver::on<applicationSettingsDlg>([](applicationSettingsDlg &dialog) {
             dialog.unitsDefaultEnglish->click();
             dialog.buttonOk->click();
         });
         f.trigger("editPreferencesAction");
         QCOMPARE(f.global->massUnit, int(MassUnit::Ounce));
     }},
    {"Preferences masses not in the tree",
     [](TreeFixture &f) {
         ModalDriver driver = ModalDriver::on<applicationSettingsDlg>([](applicationSettingsDlg &dialog) {
             dialog.unitShowingMassInCompTree->setChecked(false);
             dialog.buttonOk->click();
         });
         f.trigger("editPreferencesAction");
         QVERIFY(!f.global->showMassesInCompTree);
     }},
};

const CommandRow kTreeMenu[] = {
    {"Tree cut",
     [](TreeFixture &f) {
         f.select(QStringLiteral("Drogue parachute"));
         f.contextMenu(QStringLiteral("Cut"));
     }},
    {"Tree copy",
     [](TreeFixture &f) {
         f.select(QStringLiteral("Drogue parachute"));
         f.contextMenu(QStringLiteral("Copy"));
     }},
    {"Tree paste",
     [](TreeFixture &f) {
         f.select(QStringLiteral("Payload tube"));
         f.contextMenu(QStringLiteral("Copy"));
         f.select(QStringLiteral("Booster tube"));
         f.contextMenu(QStringLiteral("Paste"));
     }},
    {"Tree cut, then pasted elsewhere",
     [](TreeFixture &f) {
         f.select(QStringLiteral("Drogue harness"));
         f.contextMenu(QStringLiteral("Cut"));
         f.select(QStringLiteral("Payload tube"));
         f.contextMenu(QStringLiteral("Paste"));
     }},
    {"Tree delete",
     [](TreeFixture &f) {
         f.select(QStringLiteral("Motor mount"));
         f.contextMenu(QStringLiteral("Delete"));
     }},
    {"Tree show hide",
     [](TreeFixture &f) {
         f.select(QStringLiteral("Electronics bay"));
         f.contextMenu(QStringLiteral("Show/hide"));
     }},
};

const CommandRow kDesignPages[] = {
    {"Move up",
     [](TreeFixture &f) {
         f.select(QStringLiteral("Fins"));
         f.click("comp_moveup");
     }},
    {"Move down",
     [](TreeFixture &f) {
         f.select(QStringLiteral("Fins"));
         f.click("comp_movedown");
     }},
    {"Delete button",
     [](TreeFixture &f) {
         f.select(QStringLiteral("Payload tube"));
         f.click("comp_delete");
     }},
    {"Split fins",
     [](TreeFixture &f) {
         f.select(QStringLiteral("Fins"));
         f.prompts.answer(QzanPromptService::Yes);
         f.click("comp_split");
     }},
    {"Cluster wizard",
     [](TreeFixture &f) {
         // A 38 mm mount, so that two fit into the booster tube.
         auto *mount = static_cast<CBodyTube *>(f.part(QStringLiteral("Motor mount")));
         mount->setOD(40);
         mount->setID(38.4);
         f.controller->forceRefresh(0x41);
         f.select(QStringLiteral("Motor mount"));
         ModalDriver driver = ModalDriver::on<QWizard>([](QWizard &wizard) {
             wizard.next();
             emit wizard.findChild<QPushButton *>(QStringLiteral("cluster2Button"))->pressed();
             settle();
             while (wizard.currentId() < wizard.pageIds().last())
                 wizard.next();
             QVERIFY(wizard.button(QWizard::FinishButton)->isEnabled());
             wizard.button(QWizard::FinishButton)->click();
         });
         f.click("comp_clusterwizard");
         QVERIFY(f.part(QStringLiteral("cluster motor tube 2")));
     }},
    {"Two stages",
     [](TreeFixture &f) {
         auto *stages = f.window().findChild<QComboBox *>(QStringLiteral("rocket_stages_combo"));
         stages->setCurrentIndex(1);
         emit stages->activated(1);
         settle();
     }},
    {"Known mass switched on",
     [](TreeFixture &f) {
         f.window().findChild<QCheckBox *>(QStringLiteral("rocket_useknownmass"))->click();
         settle();
     }},
    {"Design name typed",
     [](TreeFixture &f) {
         auto *name = f.window().findChild<QLineEdit *>(QStringLiteral("rocket_Name_edit"));
         name->setText(QStringLiteral("Renamed"));
         emit name->editingFinished();
         settle();
     }},
    {"Simulation load engines", [](TreeFixture &f) { f.loadEngines(); }},
    {"File reload engines",
     [](TreeFixture &f) {
         ModalDriver driver([](QDialog &dialog) { dialog.accept(); });
         f.trigger("fileReloadEnginesAction");
     }},
};

const CommandRow kEditorOverrides[] = {
    {"Nose cone overridden", overriddenInEditor("Nose cone")},
    {"Payload tube overridden", overriddenInEditor("Payload tube")},
    {"Motor mount overridden", overriddenInEditor("Motor mount")},
    {"Fins overridden", overriddenInEditor("Fins")},
    {"Centering ring overridden", overriddenInEditor("Centering ring")},
    {"Ring tail overridden", overriddenInEditor("Ring tail"), "three_stage_pod_ring_tail.rkt"},
    {"Tube fins overridden", overriddenInEditor("Tube fins"), "tube_fins.rkt"},
    {"Swept fins overridden", overriddenInEditor("Swept fins"), "custom_fins_tab.rkt"},
};

const CommandRow kEditorSizes[] = {
    {"Main harness mass", typedInEditor("Main harness", "massKnownMassEdit", "150")},
    {"Booster tube diameter", typedInEditor("Booster tube", "bodyODEdit", "110")},
    {"Motor mount diameter", typedInEditor("Motor mount", "bodyODEdit", "60")},
    {"Booster tube length", typedInEditor("Booster tube", "bodyLenEdit", "900")},
    {"Payload tube diameter, then cancelled",
     [](TreeFixture &f) {
         f.edit(QStringLiteral("Payload tube"));
         f.type("bodyODEdit", QStringLiteral("110"));
         f.prompts.answer(QzanPromptService::No);
         f.editorWidget<QPushButton>("cancelButton")->click();
         settle();
         QVERIFY(!f.design().isEditingComponent());
     }},
    {"Motor mount overridden while open",
     [](TreeFixture &f) {
         f.edit(QStringLiteral("Motor mount"));
         f.overrideMass(QStringLiteral("77"));
     }},
    {"Pod moved out", typedInEditor("Strap-on pod", "compRadialLocEdit", "80"), "three_stage_pod_ring_tail.rkt"},
    {"Payload tube renamed", typedInEditor("Payload tube", "compNameEdit", "Upper airframe")},
};

const CommandRow kAddedOuterParts[] = {
    {"Body tube", addedFromCatalogue("Payload tube", "comp_bodytube")},
    {"Transition", addedFromCatalogue("Payload tube", "comp_transition")},
    {"Inside tube", addedFromCatalogue("Payload tube", "comp_insidetube")},
    {"Fin set", addedFromCatalogue("Payload tube", "comp_finset")},
    {"Launch lug", addedFromCatalogue("Payload tube", "comp_launchlug")},
};

const CommandRow kAddedGroups[] = {
    {"External pod", added("Payload tube", "comp_externalpod")},
    {"Sub-assembly",
     [](TreeFixture &f) {
         f.prompts.answer(QzanPromptService::Yes);
         added("Payload tube", "comp_subassembly")(f);
     }},
    {"Ring tail, then cancelled",
     [](TreeFixture &f) {
         f.select(QStringLiteral("Payload tube"));
         f.click("comp_ringtail");
         f.prompts.answer(QzanPromptService::No);
         f.editorWidget<QPushButton>("cancelButton")->click();
         settle();
         QVERIFY(!f.design().isEditingComponent());
     }},
};

const CommandRow kAddedInnerParts[] = {
    {"Centering ring", addedFromCatalogue("Motor mount", "comp_centeringring")},
    {"Bulkhead", addedFromCatalogue("Payload tube", "comp_bulkhead")},
    {"Engine block", addedFromCatalogue("Motor mount", "comp_engineblock")},
    {"Tube coupler", addedFromCatalogue("Payload tube", "comp_tubecoupler")},
};

const CommandRow kAddedRecoveryAndMasses[] = {
    {"Mass object", addedFromCatalogue("Payload tube", "comp_massobject")},
    {"Parachute", addedFromCatalogue("Payload tube", "comp_parachute")},
    {"Streamer", addedFromCatalogue("Payload tube", "comp_streamer")},
};

// A click on the part's node, as the user makes it; a double click opens its editor.
void clickNode(TreeFixture &f, const CRocketPart *part, bool twice)
{
    QTreeWidgetItem *node = f.tree().findPartItem(part);
    QVERIFY(node);
    f.tree().scrollToItem(node);
    const QPoint centre = f.tree().visualItemRect(node).center();
    QTest::mouseClick(f.tree().viewport(), Qt::LeftButton, {}, centre);
    if (twice)
        QTest::mouseDClick(f.tree().viewport(), Qt::LeftButton, {}, centre);
    settle();
}

// Another part's node clicked, then the part's editor opened by a double click on its node and
// closed with OK, or with Cancel after its name was changed, the changes discarded.
TreeCommand editorEnded(const char *part, bool ok)
{
    return [=](TreeFixture &f) {
        const QList<const CRocketPart *> parts = TreeFixture::partsOf(f.rocket());
        CRocketPart *edited = f.part(QString::fromLatin1(part));
        QVERIFY(edited);
        clickNode(f, parts.first() == edited ? parts.last() : parts.first(), false);
        clickNode(f, edited, true);
        QVERIFY(f.design().isEditingComponent());
        if (ok) {
            f.okEditor();
            return;
        }
        f.type("compNameEdit", QStringLiteral("renamed"));
        f.prompts.answer(QzanPromptService::No);
        f.editorWidget<QPushButton>("cancelButton")->click();
        settle();
        QVERIFY(!f.design().isEditingComponent());
        QCOMPARE(edited->name(), QString::fromLatin1(part));
    };
}

const char *const kPodDesign = "three_stage_pod_ring_tail.rkt";

// OK and Cancel of the editor of a part of each kind.
const CommandRow kEditorEnds[] = {
    {"Nose cone OK", editorEnded("Nose cone", true)},
    {"Nose cone Cancel", editorEnded("Nose cone", false)},
    {"Body tube OK", editorEnded("Payload tube", true)},
    {"Body tube Cancel", editorEnded("Payload tube", false)},
    {"Inside tube OK", editorEnded("Motor mount", true)},
    {"Inside tube Cancel", editorEnded("Motor mount", false)},
    {"Transition OK", editorEnded("Boattail", true), "two_stage_boattail.rkt"},
    {"Transition Cancel", editorEnded("Boattail", false), "two_stage_boattail.rkt"},
    {"Fin set OK", editorEnded("Fins", true)},
    {"Fin set Cancel", editorEnded("Fins", false)},
    {"Custom fin set OK", editorEnded("Swept fins", true), "custom_fins_tab.rkt"},
    {"Custom fin set Cancel", editorEnded("Swept fins", false), "custom_fins_tab.rkt"},
    {"Tube fins OK", editorEnded("Tube fins", true), "tube_fins.rkt"},
    {"Tube fins Cancel", editorEnded("Tube fins", false), "tube_fins.rkt"},
    {"Ring tail OK", editorEnded("Ring tail", true), kPodDesign},
    {"Ring tail Cancel", editorEnded("Ring tail", false), kPodDesign},
    {"Launch lug OK", editorEnded("Launch lug", true), "examples/starter_single_stage.rkt"},
    {"Launch lug Cancel", editorEnded("Launch lug", false), "examples/starter_single_stage.rkt"},
    {"Centering ring OK", editorEnded("Centering ring", true)},
    {"Centering ring Cancel", editorEnded("Centering ring", false)},
    {"Parachute OK", editorEnded("Main parachute", true)},
    {"Parachute Cancel", editorEnded("Main parachute", false)},
    {"Mass object OK", editorEnded("Main harness", true)},
    {"Mass object Cancel", editorEnded("Main harness", false)},
    {"External pod OK", editorEnded("Strap-on pod", true), kPodDesign},
    {"External pod Cancel", editorEnded("Strap-on pod", false), kPodDesign},
    {"Pod's nose cone OK", editorEnded("Pod nose", true), kPodDesign},
    {"Pod's nose cone Cancel", editorEnded("Pod nose", false), kPodDesign},
};

const char *const kTwoStages = "examples/two_stage.rkt";

// The part cut with the tree's focus by the Edit menu.
TreeCommand cutByMenu(const char *part)
{
    return [part](TreeFixture &f) {
        f.select(QString::fromLatin1(part));
        f.focusTree();
        f.trigger("editCutAction");
        QVERIFY(!f.part(QString::fromLatin1(part)));
    };
}

// The part deleted, with the question answered Yes.
TreeCommand deletedAfterQuestion(const char *part)
{
    return [part](TreeFixture &f) {
        f.global->setOption(OrvexOption::PromptOnDelete, true);
        f.select(QString::fromLatin1(part));
        f.prompts.answer(QzanPromptService::Yes);
        f.click("comp_delete");
        QVERIFY(!f.part(QString::fromLatin1(part)));
    };
}

// The first and the last part of each stage's list of the two-stage example cut or deleted.
const CommandRow kStageEnds[] = {
    {"Sustainer's first part cut", cutByMenu("Nose cone"), kTwoStages},
    {"Sustainer's first part deleted", deletedAfterQuestion("Nose cone"), kTwoStages},
    {"Sustainer's last part cut", cutByMenu("Sustainer tube"), kTwoStages},
    {"Sustainer's last part deleted", deletedAfterQuestion("Sustainer tube"), kTwoStages},
    {"Booster's first part cut", cutByMenu("Booster tube"), kTwoStages},
    {"Booster's first part deleted", deletedAfterQuestion("Booster tube"), kTwoStages},
    {"Sustainer's first part cut in the tree's menu",
     [](TreeFixture &f) {
         f.select(QStringLiteral("Nose cone"));
         f.contextMenu(QStringLiteral("Cut"));
     },
     kTwoStages},
};


// The design's own element as File > Save writes it: its values and parts, without the recovery
// events its parachutes and streamers take, which a cut drops as a delete does.
QByteArray savedParts(TreeFixture &f)
{
    const QString path = f.home.filePath(QStringLiteral("saved.rkt"));
    QString errorText;
    if (f.controller->document()->saveFile(path, errorText) != 0) {
        qWarning().noquote() << errorText;
        return QByteArray();
    }
    QFile file(path);
    QByteArray saved = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const int start = saved.indexOf("<RocketDesign>");
    const int end = saved.indexOf("</RocketDesign>");
    if (start < 0 || end < start)
        return QByteArray();
    saved = saved.mid(start, end - start);
    const int events = saved.indexOf("<SimulationEventList>");
    const QByteArray eventsEnd("</SimulationEventList>");
    const int eventsEnds = saved.indexOf(eventsEnd);
    if (events >= 0 && eventsEnds > events)
        saved.remove(events, eventsEnds + eventsEnd.size() - events);
    return saved;
}

// The parts of the design of that name.
int partsNamed(const CRocket &design, const QString &name)
{
    int count = 0;
    for (const CRocketPart *part : TreeFixture::partsOf(design))
        count += part->name() == name ? 1 : 0;
    return count;
}

// The part selected, then moved down to the end of its holder's list, where a paste puts such a part.
TreeCommand movedLast(const char *part)
{
    return [part](TreeFixture &f) {
        f.select(QString::fromLatin1(part));
        CRocketPart *found = f.part(QString::fromLatin1(part));
        QVERIFY(found);
        const CRocketPartList &list = f.rocket().parentOf(found, false)->attachedParts();
        while (list.last() != found) {
            const int index = list.indexOf(found);
            f.click("comp_movedown");
            QCOMPARE(list.indexOf(found), index + 1);
        }
    };
}

TreeCommand selected(const char *part)
{
    return [part](TreeFixture &f) { f.select(QString::fromLatin1(part)); };
}

// A part of a kind that no shipped design holds, taken from the shipped catalogue and added last to
// the part with the button, and so selected.
TreeCommand addedLast(const char *holder, const char *button)
{
    return [=](TreeFixture &f) {
        addedFromCatalogue(holder, button)(f);
        const auto *node = static_cast<CRocketPartNode *>(f.tree().currentItem());
        QVERIFY(node && node->part());
        QCOMPARE(f.part(QString::fromLatin1(holder))->attachedParts().last(), node->part());
    };
}

// A sub-assembly added with the sustainer's node selected, first in its list, and so selected.
void addedSubAssembly(TreeFixture &f)
{
    QVERIFY(f.tree().selectNode(1));
    settle();
    f.prompts.answer(QzanPromptService::Yes);
    f.click("comp_subassembly");
    QVERIFY(f.design().isEditingComponent());
    f.okEditor();
    const auto *node = static_cast<CRocketPartNode *>(f.tree().currentItem());
    QVERIFY(node && node->part());
    QCOMPARE(node->part()->partType(), int(PartType::SubAssembly));
    QCOMPARE(f.rocket().stage3Parts().first(), node->part());
}

// A part of a stage or of each kind made ready to be cut (selected), in a shipped example or a test
// design; it is the first part of its stage or the last of its holder's list, where a paste puts it.
struct CutRow
{
    const char *name;
    const char *design;
    TreeCommand select;
};

const char *const kDualDeploy = "examples/dual_deploy_high_power.rkt";
const char *const kStarter = "examples/starter_single_stage.rkt";

const CutRow kCutRows[] = {
    {"dual deploy's nose cone", kDualDeploy, selected("Nose cone")},
    {"starter's nose cone", kStarter, selected("Nose cone")},
    {"two-stage sustainer's nose cone", kTwoStages, selected("Nose cone")},
    {"two-stage booster's tube", kTwoStages, selected("Booster tube")},
    {"transition", "two_stage_boattail.rkt", selected("Boattail")},
    {"inside tube", kTwoStages, selected("Booster mount")},
    {"fin set", kStarter, movedLast("Fins")},
    {"custom fin set", "custom_fins_tab.rkt", movedLast("Swept fins")},
    {"tube fins", "tube_fins.rkt", movedLast("Tube fins")},
    {"ring tail", "three_stage_pod_ring_tail.rkt", movedLast("Ring tail")},
    {"launch lug", kStarter, movedLast("Launch lug")},
    {"centering ring", kDualDeploy, movedLast("Centering ring")},
    {"parachute", kTwoStages, selected("Parachute")},
    {"mass object", kDualDeploy, selected("Main harness")},
    {"external pod", "three_stage_pod_ring_tail.rkt", selected("Strap-on pod")},
    {"pod's nose cone", "three_stage_pod_ring_tail.rkt", selected("Pod nose")},
    {"streamer", kStarter, addedLast("Body tube", "comp_streamer")},
    {"sub-assembly", kStarter, addedSubAssembly},
};

// A user's action, the views redrawn once for it, and the most parts the 2-D view composes anew for
// it (the others kept, moved or restyled; -1: any). Each row starts counting as the action starts.
struct ActionRow
{
    const char *name;
    TreeCommand run;
    int mostComposed;
    // The view's frame (place, scale, text block) stays, so only the parts changed are painted again.
    bool paintsOnlyWhereChanged = false;
};

// The chooser offered as a new part's editor opens, and its OK with the first part of the catalogue.
void chooserOk(TreeFixture &f, const char *selected, const char *button)
{
    f.copyCatalogues();
    f.select(QString::fromLatin1(selected));
    {
        ModalDriver driver = ModalDriver::on<OXDatabaseSelect>([&f](OXDatabaseSelect &chooser) {
            QVERIFY(chooser.table->rowCount() > 0);
            emit chooser.table->itemClicked(chooser.table->item(0, 0));
            f.countRefreshes();
            chooser.okButton->click();
        });
        f.click(button);
    }
    settle();
    QVERIFY(f.design().isEditingComponent());
}

const ActionRow kActions[] = {
    {"Tree click",
     [](TreeFixture &f) {
         f.countRefreshes();
         f.select(QStringLiteral("Payload tube"));
     },
     2, true},
    {"2-D view click",
     [](TreeFixture &f) {
         f.countRefreshes();
         f.clickIn2DView(QStringLiteral("Payload tube"));
     },
     2, true},
    {"Tab after a length",
     [](TreeFixture &f) {
         f.edit(QStringLiteral("Payload tube"));
         f.countRefreshes();
         f.type("bodyLenEdit", QStringLiteral("700"));
     },
     1},
    {"Editor OK",
     [](TreeFixture &f) {
         f.edit(QStringLiteral("Payload tube"));
         f.type("bodyLenEdit", QStringLiteral("700"));
         f.countRefreshes();
         f.okEditor();
     },
     1},
    {"Chooser OK", [](TreeFixture &f) { chooserOk(f, "Payload tube", "comp_bodytube"); }, 2},
    {"Add",
     [](TreeFixture &f) {
         f.select(QStringLiteral("Payload tube"));
         f.countRefreshes();
         f.click("comp_bodytube");
         QVERIFY(f.design().isEditingComponent());
     },
     1, true},
    {"Delete",
     [](TreeFixture &f) {
         f.select(QStringLiteral("Main parachute"));
         f.countRefreshes();
         f.click("comp_delete");
     },
     0, true},
    {"Paste",
     [](TreeFixture &f) {
         f.select(QStringLiteral("Main parachute"));
         f.contextMenu(QStringLiteral("Copy"));
         f.select(QStringLiteral("Booster tube"));
         f.countRefreshes();
         f.contextMenu(QStringLiteral("Paste"));
     },
     1},
    {"Scale",
     [](TreeFixture &f) {
         f.prompts.answer(2.0);
         f.countRefreshes();
         f.trigger("rocket_scale_ByScaleFactor_Action");
     },
     -1},
    {"Editor Cancel",
     [](TreeFixture &f) {
         f.edit(QStringLiteral("Payload tube"));
         f.type("bodyLenEdit", QStringLiteral("700"));
         f.prompts.answer(QzanPromptService::No);
         f.countRefreshes();
         f.editorWidget<QPushButton>("cancelButton")->click();
         settle();
         QVERIFY(!f.design().isEditingComponent());
     },
     1},
    {"Move up",
     [](TreeFixture &f) {
         f.select(QStringLiteral("Fins"));
         f.countRefreshes();
         f.click("comp_moveup");
     },
     0, true},
    {"Show hide",
     [](TreeFixture &f) {
         f.select(QStringLiteral("Electronics bay"));
         f.countRefreshes();
         f.contextMenu(QStringLiteral("Show/hide"));
     },
     -1},
    {"Split fins",
     [](TreeFixture &f) {
         f.select(QStringLiteral("Fins"));
         f.prompts.answer(QzanPromptService::Yes);
         f.countRefreshes();
         f.click("comp_split");
     },
     -1, true},
    {"Cluster wizard Finish",
     [](TreeFixture &f) {
         auto *mount = static_cast<CBodyTube *>(f.part(QStringLiteral("Motor mount")));
         mount->setOD(40);
         mount->setID(38.4);
         f.controller->forceRefresh(0x41);
         f.select(QStringLiteral("Motor mount"));
         ModalDriver driver = ModalDriver::on<QWizard>([&f](QWizard &wizard) {
             wizard.next();
             emit wizard.findChild<QPushButton *>(QStringLiteral("cluster2Button"))->pressed();
             settle();
             while (wizard.currentId() < wizard.pageIds().last())
                 wizard.next();
             f.countRefreshes();
             wizard.button(QWizard::FinishButton)->click();
         });
         f.click("comp_clusterwizard");
         QVERIFY(f.part(QStringLiteral("cluster motor tube 2")));
     },
     3},
};

// The length of the tube typed and Tab pressed in its editor.
TreeCommand lengthTabbed(const char *tube, const char *length)
{
    return [=](TreeFixture &f) {
        f.edit(QString::fromLatin1(tube));
        f.countRefreshes();
        f.type("bodyLenEdit", QString::fromLatin1(length));
    };
}

// OK of the tube's editor after a length typed.
TreeCommand okAfterLength(const char *tube, const char *length)
{
    return [=](TreeFixture &f) {
        f.edit(QString::fromLatin1(tube));
        f.type("bodyLenEdit", QString::fromLatin1(length));
        f.countRefreshes();
        f.okEditor();
    };
}

// Actions that change parts, in designs with rings, parachutes and a pod that lays out its contents.
const CommandRow kMassActions[] = {
    {"Tab after a length", lengthTabbed("Payload tube", "700")},
    {"Editor OK", okAfterLength("Payload tube", "700")},
    {"Chooser OK", [](TreeFixture &f) { chooserOk(f, "Payload tube", "comp_bodytube"); }},
    {"Tab after a length beside a pod", lengthTabbed("Sustainer tube", "300"), "three_stage_pod_ring_tail.rkt"},
    {"Editor OK beside a pod", okAfterLength("Sustainer tube", "300"), "three_stage_pod_ring_tail.rkt"},
    {"Chooser OK beside a pod", [](TreeFixture &f) { chooserOk(f, "Sustainer tube", "comp_bodytube"); },
     "three_stage_pod_ring_tail.rkt"},
    {"Delete beside a pod",
     [](TreeFixture &f) {
         f.select(QStringLiteral("Parachute"));
         f.countRefreshes();
         f.click("comp_delete");
     },
     "three_stage_pod_ring_tail.rkt"},
};

// A body tube added after the payload tube, its sizes typed, then OK of its editor.
void addOk(TreeFixture &f)
{
    f.select(QStringLiteral("Payload tube"));
    f.click("comp_bodytube");
    QVERIFY(f.design().isEditingComponent());
    f.type("bodyODEdit", QStringLiteral("41.6"));
    f.type("bodyIDEdit", QStringLiteral("40.6"));
    f.type("bodyLenEdit", QStringLiteral("300"));
    auto *material = f.editorWidget<QComboBox>("compMaterialCombo");
    QVERIFY(material && material->count() > 1);
    material->setCurrentIndex(1);
    emit material->activated(1);
    settle();
    f.countRefreshes();
    f.okEditor();
}

// Steps that change one part with an editor open or closing, and the openings of an editor.
const CommandRow kEditorSteps[] = {
    {"Tab after a length", lengthTabbed("Payload tube", "700")},
    {"Editor OK", okAfterLength("Payload tube", "700")},
    {"Chooser OK", [](TreeFixture &f) { chooserOk(f, "Payload tube", "comp_bodytube"); }},
    {"Add OK", addOk},
    {"Add click",
     [](TreeFixture &f) {
         f.select(QStringLiteral("Payload tube"));
         f.countRefreshes();
         f.click("comp_bodytube");
         QVERIFY(f.design().isEditingComponent());
     }},
    {"Edit",
     [](TreeFixture &f) {
         f.select(QStringLiteral("Payload tube"));
         f.countRefreshes();
         f.click("comp_edit");
         QVERIFY(f.design().isEditingComponent());
     }},
    {"Double click",
     [](TreeFixture &f) {
         f.select(QStringLiteral("Payload tube"));
         f.countRefreshes();
         emit f.tree().itemDoubleClicked(f.tree().currentItem(), 0);
         settle();
         QVERIFY(f.design().isEditingComponent());
     }},
};

// The cluster wizard on the example's motor mount, widened to hold two tubes: counted from the click
// that opens it, Cancel as it shows; or counted from Finish after the pattern of two.
void clusterWizard(TreeFixture &f, bool finish)
{
    auto *mount = static_cast<CBodyTube *>(f.part(QStringLiteral("Motor mount")));
    QVERIFY(mount);
    mount->setOD(40);
    mount->setID(38.4);
    f.controller->forceRefresh(OX::Refresh_RocketChanged);
    f.select(QStringLiteral("Motor mount"));
    settle();
    if (!finish)
        f.countRefreshes();
    ModalDriver driver = ModalDriver::on<QWizard>([&f, finish](QWizard &wizard) {
        if (!finish) {
            auto *cluster = dynamic_cast<CClusterWizardController *>(&wizard);
            QVERIFY(cluster && cluster->server().previewRocket());
            f.countPreview(*cluster->server().previewRocket());
            wizard.reject();
            return;
        }
        wizard.next();
        emit wizard.findChild<QPushButton *>(QStringLiteral("cluster2Button"))->pressed();
        settle();
        while (wizard.currentId() < wizard.pageIds().last())
            wizard.next();
        f.countRefreshes();
        wizard.button(QWizard::FinishButton)->click();
    });
    f.click("comp_clusterwizard");
    QCOMPARE(bool(f.part(QStringLiteral("cluster motor tube 2"))), finish);
}

// Rocket > Scale > By scale factor.
TreeCommand scaled(double factor)
{
    return [factor](TreeFixture &f) {
        f.prompts.answer(factor);
        f.countRefreshes();
        f.trigger("rocket_scale_ByScaleFactor_Action");
    };
}

// The commands that change the design as a whole or add, remove or change parts.
const CommandRow kDesignCommands[] = {
    {"Scale up", scaled(2.0)},
    {"Scale down", scaled(0.5)},
    {"Cluster wizard opening", [](TreeFixture &f) { clusterWizard(f, false); }},
    {"Cluster wizard Finish", [](TreeFixture &f) { clusterWizard(f, true); }},
    {"Add click",
     [](TreeFixture &f) {
         f.select(QStringLiteral("Payload tube"));
         f.countRefreshes();
         f.click("comp_bodytube");
         QVERIFY(f.design().isEditingComponent());
     }},
    {"Add OK", addOk},
    {"Delete",
     [](TreeFixture &f) {
         f.select(QStringLiteral("Main parachute"));
         f.countRefreshes();
         f.click("comp_delete");
         QVERIFY(!f.part(QStringLiteral("Main parachute")));
     }},
    {"Paste",
     [](TreeFixture &f) {
         f.select(QStringLiteral("Main parachute"));
         f.contextMenu(QStringLiteral("Copy"));
         f.select(QStringLiteral("Booster tube"));
         f.countRefreshes();
         f.contextMenu(QStringLiteral("Paste"));
     }},
    {"Editor OK", okAfterLength("Payload tube", "700")},
};

// The row of kDesignCommands of that name.
int designCommandRow(const char *name)
{
    const auto found = std::find_if(std::begin(kDesignCommands), std::end(kDesignCommands),
                                    [&](const CommandRow &row) { return qstrcmp(row.name, name) == 0; });
    Q_ASSERT(found != std::end(kDesignCommands));
    return int(found - std::begin(kDesignCommands));
}

// The commands that change every part, or add parts, and recalculate the design with the refresh
// after them.
const CommandRow kRecalculatingCommands[] = {
    {"Scale up", scaled(2.0)},
    {"Scale down", scaled(0.5)},
    {"Cluster wizard Finish", [](TreeFixture &f) { clusterWizard(f, true); }},
};

template <typename Row, size_t N> void addRows(const Row (&rows)[N])
{
    QTest::addColumn<int>("row");
    for (size_t row = 0; row < N; ++row)
        QTest::newRow(rows[row].name) << int(row);
}

// The tree, node by node with its texts, tips, pictures, expansion and current node, and as drawn,
// is the tree built anew from the design; the tree as shown goes to the screenshots folder.
void compareWithTreeBuiltAnew(TreeFixture &f, const QString &command)
{
    settle();
    const QStringList shown = treeAsSeen(f.tree());
    const QImage shownPicture = f.tree().grab().toImage();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    QString name = QStringLiteral("tree-after-") + command;
    name.replace(QLatin1Char(' '), QLatin1Char('-'));
    QVERIFY(shownPicture.save(QStringLiteral("%1/%2.png").arg(folder, name)));

    f.tree().clear();
    f.design().refreshComponentTree();
    settle();
    const QStringList builtAnew = treeAsSeen(f.tree());
    for (int node = 0; node < qMin(shown.size(), builtAnew.size()); ++node)
        QCOMPARE(shown[node], builtAnew[node]);
    QCOMPARE(shown.size(), builtAnew.size());
    QVERIFY(shownPicture == f.tree().grab().toImage());
}

// The document painted as the view paints it: on white, in the view's font.
QImage painted(QzanSvg &root, const QWidget &view)
{
    QImage image(view.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(view.font());
    QzanPainterPlayer player;
    player.setPainter(&painter);
    player.paintElement(&root, DrawingPaintBound);
    player.setPainter(nullptr);
    return image;
}

// The pixels in which two pictures of one size differ; all of the larger when the sizes differ.
int differingPixels(const QImage &one, const QImage &other)
{
    if (one.size() != other.size())
        return std::max(one.width() * one.height(), other.width() * other.height());
    const QImage a = one.convertToFormat(QImage::Format_RGB32);
    const QImage b = other.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *lineA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lineB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            count += lineA[x] != lineB[x] ? 1 : 0;
    }
    return count;
}

// What the screen shows of the view, as the window last painted it there, is the picture: a view that
// was not painted again after its drawing changed shows the drawing before. The part of the view on
// the screen is compared and goes to the screenshots folder.
void compareScreenWithPicture(QWidget &view, const QImage &picture, const QString &name)
{
    const QPoint at = view.mapTo(view.window(), QPoint(0, 0));
    const QImage onScreen = view.screen()
                                ->grabWindow(view.window()->winId(), at.x(), at.y(), view.width(), view.height())
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
    QVERIFY(!onScreen.isNull() && onScreen.width() > 0 && onScreen.height() > 0);
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QVERIFY(onScreen.save(QStringLiteral("%1/%2-on-screen.png").arg(folder, name)));
    QCOMPARE(differingPixels(onScreen, picture.copy(0, 0, onScreen.width(), onScreen.height())), 0);
}

// The main window's 2-D view, its document and its picture, is the one a drawing composed anew from
// the design shows: the same options, units, selection, view and zoom; its picture goes to the
// screenshots folder.
void compareWithDrawingComposedAnew(TreeFixture &f, const QString &command)
{
    settle();
    const int viewType = f.rocket().viewType();
    if (viewType != OX::ViewSide && viewType != OX::ViewTop && viewType != OX::ViewBase)
        return;
    QzanView &view = f.view2D();
    const QImage shownPicture = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QString name = QStringLiteral("drawing-after-") + command;
    name.replace(QLatin1Char(' '), QLatin1Char('-'));
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    QVERIFY(shownPicture.save(QStringLiteral("%1/%2.png").arg(folder, name)));

    const CRender &shown = f.drawing();
    CRender anew(&f.rocket(), shown.options(), shown.lengthUnit(), shown.massUnit());
    anew.setObjectName(shown.objectName());
    anew.setKeepsParts(true);
    anew.fitToView(&view);
    anew.addPartsToSelection(shown.selectedParts(), false);
    QzanSvg root;
    root.setCurrentscale(view.document()->getCurrentscale());
    root.setCurrentxtranslate(view.document()->getCurrentxtranslate());
    root.setCurrentytranslate(view.document()->getCurrentytranslate());
    if (viewType == OX::ViewBase)
        anew.renderBaseView(false, &root);
    else if (viewType == OX::ViewTop)
        anew.renderTopView(false, &root);
    else
        anew.renderSideView(false, &root);
    // Painted as the view painted its document (the player collapses the white space of texts).
    const QImage anewPicture = painted(root, view);
    compareSvgText(*view.document(), root);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(view.document()->equalsContent(root));
    QCOMPARE(shown.drawnPartCount(), anew.drawnPartCount());
    QCOMPARE(differingPixels(shownPicture, anewPicture), 0);
    compareScreenWithPicture(view, anewPicture, name);
}

// The part of the tree's current node, or none for a stage node: the 2-D view draws it selected, when
// it draws it at all, and no other part; the parts are counted from the groups the drawing keeps.
void compareSelectionWithTree(TreeFixture &f)
{
    settle();
    const int viewType = f.rocket().viewType();
    if (viewType != OX::ViewSide && viewType != OX::ViewTop && viewType != OX::ViewBase)
        return;
    const auto *node = static_cast<CRocketPartNode *>(f.tree().currentItem());
    CRocketPart *selected = node ? node->part() : nullptr;
    const CRender &drawing = f.drawing();
    const auto named = [](const CRocketPart *part) {
        return QStringLiteral("%1 (%2)").arg(part->name()).arg(part->serialNo());
    };
    QStringList inTree;
    if (selected && (drawing.partOutlines().contains(selected) || drawing.partCircles().contains(selected)))
        inTree << named(selected);
    QStringList drawnSelected;
    for (const CRocketPart *part : drawing.partsDrawnSelected())
        drawnSelected << named(part);
    drawnSelected.sort();
    QCOMPARE(drawnSelected, inTree);
}

// The row's command run on the open example, then the 2-D view's selection compared with the tree's,
// the 2-D view with the drawing composed anew and the tree with the tree built anew.
template <size_t N> void runAndCompare(const CommandRow (&rows)[N])
{
    QFETCH(int, row);
    TreeFixture f(rows[row].testDesign);
    QCOMPARE(f.controller->lastFileResult(), 0);
    rows[row].run(f);
    if (!QTest::currentTestFailed())
        compareSelectionWithTree(f);
    if (!QTest::currentTestFailed())
        compareWithDrawingComposedAnew(f, QString::fromLatin1(rows[row].name));
    if (!QTest::currentTestFailed())
        compareWithTreeBuiltAnew(f, QString::fromLatin1(rows[row].name));
}

// The engines loaded, unloaded and loaded again, and a loaded mount deleted.
const CommandRow kLoadouts[] = {
    {"Engines loaded", [](TreeFixture &f) { f.loadEngines(); }},
    {"Engines unloaded", unloadEngines},
    {"Engines reloaded", reloadEngines},
    {"Loaded mount deleted",
     [](TreeFixture &f) {
         f.loadEngines();
         f.select(QStringLiteral("Motor mount"));
         f.click("comp_delete");
         QVERIFY(!f.part(QStringLiteral("Motor mount")));
     }},
};

// The motors of the design's mounts that hold one, found by a walk of its parts.
QStringList loadedMotors(const CRocket &design)
{
    QStringList motors;
    for (const CRocketPartList *list : {&design.stage3Parts(), &design.stage2Parts(), &design.stage1Parts()}) {
        parttree::forEach(*list, [&motors](const CRocketPart *part) {
            const auto *mount = dynamic_cast<const CBodyTube *>(part);
            if (mount && mount->isMotorMount() && mount->hasMotor() && !mount->removed()) {
                QString motor;
                mount->engineSet()->describe(motor, false);
                motors << motor;
            }
        });
    }
    return motors;
}

} // namespace

// After every command that changes the design or the selection the component tree shows it as a tree
// built anew from it would, masses, texts, tips and pictures included, and the 2-D view as a drawing
// composed anew would, drawing selected the part the tree selects and no other.
class TestViewsAfterCommands : public QObject
{
    Q_OBJECT
private slots:
    void selections_data() { addRows(kSelections); }
    void selections() { runAndCompare(kSelections); }

    // A user's action redraws the views once, and the 2-D view composes anew only the parts the action
    // changed (a click on a part restyles the groups of the parts selected before and now).
    void anActionRedrawsOnceAndComposesWhatItChanged_data() { addRows(kActions); }
    void anActionRedrawsOnceAndComposesWhatItChanged()
    {
        QFETCH(int, row);
        TreeFixture f;
        kActions[row].run(f);
        settle();
        QVERIFY(f.refreshes);
        QCOMPARE(f.redraws(), 1);
        if (kActions[row].mostComposed >= 0)
            QVERIFY2(f.drawing().composedPartCount() <= kActions[row].mostComposed,
                     qPrintable(QString::number(f.drawing().composedPartCount())));
        compareWithDrawingComposedAnew(f, QString::fromLatin1(kActions[row].name));
    }
    // An action asks the tree's view for the expansion only of the few nodes it made, moved or gave
    // other children, not of every node of the design once per refresh of the tree.
    void anActionLooksUpTheExpansionOfTheNodesItPlacedOnly_data() { addRows(kActions); }
    void anActionLooksUpTheExpansionOfTheNodesItPlacedOnly()
    {
        QFETCH(int, row);
        TreeFixture f;
        kActions[row].run(f);
        settle();
        QVERIFY(f.refreshes);
        const int lookups = f.tree().expansionLookupCount() - f.expansionLookupsBefore;
        // At most the nodes of the fin sets split, with the node holding them; a sync of every node
        // would look up each of the example's 12 to 16 nodes.
        const int nodes = int(TreeFixture::partsOf(f.rocket()).size());
        QVERIFY2(lookups <= 4, qPrintable(QStringLiteral("%1 look-ups of %2 nodes").arg(lookups).arg(nodes)));
    }

    // An action that restyles or changes some parts and leaves the view's frame paints the view again
    // only where they are, over the picture kept of the rest: fewer elements than a paint of the whole
    // drawing; and after every action the view shows what such a paint shows, pixel for pixel.
    void anActionPaintsAgainOnlyWhereItChanged_data() { addRows(kActions); }
    void anActionPaintsAgainOnlyWhereItChanged()
    {
        QFETCH(int, row);
        TreeFixture f;
        QzanView &view = f.view2D();
        view.grab();
        const qint64 whole = view.player().elementsDrawn();
        QVERIFY(whole > 0);
        kActions[row].run(f);
        settle();
        view.grab();
        if (kActions[row].paintsOnlyWhereChanged)
            QVERIFY2(view.player().elementsDrawn() < whole, qPrintable(QString::number(view.player().elementsDrawn())));
        compareWithDrawingComposedAnew(f, QStringLiteral("paint of the region of ") + QString::fromLatin1(kActions[row].name));
    }

    // An action that changes parts computes each part's mass at most once, and every mass and CG after
    // it is that of the design computed anew.
    void anActionComputesEachPartsMassOnce_data() { addRows(kMassActions); }
    void anActionComputesEachPartsMassOnce()
    {
        QFETCH(int, row);
        TreeFixture f(kMassActions[row].testDesign);
        kMassActions[row].run(f);
        settle();
        QVERIFY(f.refreshes);
        const QList<const CRocketPart *> parts = TreeFixture::partsOf(f.rocket());
        QVERIFY2(f.massesComputed() <= parts.size(),
                 qPrintable(QStringLiteral("%1 masses of %2 parts").arg(f.massesComputed()).arg(parts.size())));

        std::unique_ptr<CRocket> fresh(f.rocket().clone());
        fresh->updateParts(UpdateStep::AssignOwner);
        fresh->updateParts(UpdateStep::Recalculate);
        const QList<const CRocketPart *> freshParts = TreeFixture::partsOf(*fresh);
        QCOMPARE(parts.size(), freshParts.size());
        for (int i = 0; i < parts.size(); ++i) {
            QCOMPARE(parts[i]->calcMass(), freshParts[i]->calcMass());
            QCOMPARE(parts[i]->calcCG(), freshParts[i]->calcCG());
        }
        for (int stages = 1; stages <= 3; ++stages) {
            QCOMPARE(f.rocket().calculatedMass(stages), fresh->calculatedMass(stages));
            QCOMPARE(f.rocket().calculatedCG(stages), fresh->calculatedCG(stages));
        }
    }

    // A command computes each part's mass at most once, recalculates the design at most once and
    // composes the main 2-D drawing at most once; the cluster wizard's copy of the design, as the
    // wizard shows, has computed each of its parts' masses and itself at most once.
    void aCommandUpdatesEachPartOnceAndComposesOnce_data() { addRows(kDesignCommands); }
    void aCommandUpdatesEachPartOnceAndComposesOnce()
    {
        QFETCH(int, row);
        TreeFixture f;
        kDesignCommands[row].run(f);
        settle();
        QVERIFY(f.refreshes);
        const int parts = int(TreeFixture::partsOf(f.rocket()).size());
        QVERIFY2(f.massesComputed() <= parts,
                 qPrintable(QStringLiteral("%1 masses of %2 parts").arg(f.massesComputed()).arg(parts)));
        QVERIFY2(f.recalculations() <= 1, qPrintable(QString::number(f.recalculations())));
        QVERIFY2(f.compositions() <= 1, qPrintable(QString::number(f.compositions())));
        if (f.previewMasses >= 0) {
            QVERIFY2(f.previewMasses <= f.previewParts,
                     qPrintable(QStringLiteral("%1 masses of %2 parts").arg(f.previewMasses).arg(f.previewParts)));
            QVERIFY2(f.previewRecalculations <= 1, qPrintable(QString::number(f.previewRecalculations)));
        }
        compareWithDrawingComposedAnew(f, QString::fromLatin1(kDesignCommands[row].name));
    }

    // After a command the window's design holds nothing left to recalculate, and every part's mass,
    // CG, station and CP and the design's figures are those of its file read again and recalculated.
    void aCommandLeavesTheFiguresOfTheDesignReadAgain_data() { addRows(kRecalculatingCommands); }
    void aCommandLeavesTheFiguresOfTheDesignReadAgain()
    {
        QFETCH(int, row);
        TreeFixture f;
        kRecalculatingCommands[row].run(f);
        settle();
        QVERIFY(f.refreshes);
        CRocket &shown = f.rocket();
        QVERIFY(!shown.recalculate());
        QVERIFY(!shown.partsChanged());
        const QString saved = f.home.filePath(QStringLiteral("saved.rkt"));
        QString errorText;
        QCOMPARE(f.controller->document()->saveFile(saved, errorText), 0);
        COrvexDoc reread;
        QCOMPARE(reread.openFile(saved, errorText), 0);
        CRocket &fresh = reread.rocket();
        fresh.setRecalculate(true);
        fresh.updateParts(UpdateStep::Recalculate);

        const QList<const CRocketPart *> parts = TreeFixture::partsOf(shown);
        const QList<const CRocketPart *> freshParts = TreeFixture::partsOf(fresh);
        QCOMPARE(parts.size(), freshParts.size());
        for (int i = 0; i < parts.size(); ++i) {
            const CRocketPart &part = *parts[i];
            const CRocketPart &expected = *freshParts[i];
            QCOMPARE(part.name(), expected.name());
            QCOMPARE(part.calcMass(), expected.calcMass());
            QCOMPARE(part.calcCG(), expected.calcCG());
            QCOMPARE(part.station(), expected.station());
            QCOMPARE(part.barrowmanXN(), expected.barrowmanXN());
            QCOMPARE(part.barrowmanCNa(), expected.barrowmanCNa());
            QCOMPARE(part.orvexXN(), expected.orvexXN());
            QCOMPARE(part.orvexCNa(), expected.orvexCNa());
        }
        QCOMPARE(shown.stageCount(), fresh.stageCount());
        for (int stages = 1; stages <= fresh.stageCount(); ++stages) {
            QCOMPARE(shown.calculatedMass(stages), fresh.calculatedMass(stages));
            QCOMPARE(shown.calculatedCG(stages), fresh.calculatedCG(stages));
            QCOMPARE(shown.barrowmanXN(stages), fresh.barrowmanXN(stages));
            QCOMPARE(shown.barrowmanCNa(stages), fresh.barrowmanCNa(stages));
            QCOMPARE(shown.orvexXN(stages), fresh.orvexXN(stages));
            QCOMPARE(shown.orvexCNa(stages), fresh.orvexCNa(stages));
            QCOMPARE(shown.cutoutCPLocation(stages), fresh.cutoutCPLocation(stages));
        }
    }

    // Opening a design computes each of its parts' masses once: the read recalculates it, and the
    // refresh of the views after it computes none again.
    void openingADesignComputesEachPartsMassOnce()
    {
        TreeFixture f;
        // The example's units changed by the fixture are not saved.
        f.prompts.answer(QzanPromptService::No);
        f.countRefreshes();
        f.controller->fileRead(TreeFixture::designPath("three_stage_pod_ring_tail.rkt"));
        settle();
        QCOMPARE(f.controller->lastFileResult(), 0);
        QVERIFY(f.part(QStringLiteral("Sustainer tube")));
        const int parts = int(TreeFixture::partsOf(f.rocket()).size());
        QVERIFY2(f.massesComputed() <= parts,
                 qPrintable(QStringLiteral("%1 masses of %2 parts").arg(f.massesComputed()).arg(parts)));
        QVERIFY2(f.compositions() <= 1, qPrintable(QString::number(f.compositions())));
        compareWithDrawingComposedAnew(f, QStringLiteral("the design opened"));
    }

    // A command that adds, removes or moves a part or two changes the design's figures with them: the
    // view paints again only the parts changed, the heading and the bands of the CG and CP markers,
    // and shows what the drawing composed and painted anew shows.
    void aCommandOnAFewPartsPaintsOnlyWhatItChanged_data()
    {
        QTest::addColumn<int>("row");
        for (const char *name : {"Cluster wizard Finish", "Delete", "Paste"})
            QTest::newRow(name) << designCommandRow(name);
    }
    void aCommandOnAFewPartsPaintsOnlyWhatItChanged()
    {
        QFETCH(int, row);
        TreeFixture f;
        kDesignCommands[row].run(f);
        settle();
        QVERIFY(f.refreshes);
        QVERIFY(!f.drawing().damagedWhole());
        qint64 damaged = 0;
        for (const QRect &rect : f.drawing().damagedRegion())
            damaged += qint64(rect.width()) * rect.height();
        const qint64 view = qint64(f.view2D().width()) * f.view2D().height();
        QVERIFY2(damaged > 0 && damaged < view, qPrintable(QStringLiteral("%1 of %2 pixels").arg(damaged).arg(view)));
        compareWithDrawingComposedAnew(f, QStringLiteral("partial ") + QString::fromLatin1(kDesignCommands[row].name));
    }

    // A command that moves the CG under markers drawn many pixels wide paints the whole width of the
    // marker where it was and where it is: the view shows what the drawing composed anew shows.
    // Without a heading (no text block, no icon) as with one.
    void aMovedWideMarkerLeavesNothingBehind_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("heading");
        for (const bool heading : {true, false}) {
            for (const char *name : {"Delete", "Paste"})
                QTest::addRow("%s%s", name, heading ? "" : " without a heading") << designCommandRow(name) << heading;
        }
    }
    void aMovedWideMarkerLeavesNothingBehind()
    {
        QFETCH(int, row);
        QFETCH(bool, heading);
        TreeFixture f;
        if (!heading) {
            CRenderOptions options = f.drawing().options();
            options.sideViewItems &= ~uint32_t(CRenderOptions::TextBlock | CRenderOptions::Icon);
            f.drawing().setOptions(options);
        }
        f.rocket().setSideMarkerHeight(300);
        f.controller->redraw2DView();
        settle();
        QzanView &view = f.view2D();
        view.grab();
        const double cgBeforeMm = f.rocket().calculatedCG(f.rocket().stageCount());
        kDesignCommands[row].run(f);
        settle();
        view.grab();
        if (heading)
            QVERIFY(!f.drawing().damagedWhole());
        // The CG moves: the marker reaches 150 mm to each side of it, many pixels beyond the move.
        const double movedMm = std::abs(f.rocket().calculatedCG(f.rocket().stageCount()) - cgBeforeMm);
        QVERIFY2(movedMm > 5, qPrintable(QString::number(movedMm)));
        compareWithDrawingComposedAnew(f, QStringLiteral("wide markers after ") + QString::fromLatin1(QTest::currentDataTag()));
    }

    // The bands a command paints are those of the markers the view shows, however wide the markers
    // were before: the same region as in a view that always had the narrow markers.
    void narrowedMarkersArePaintedNarrow()
    {
        const auto deleteAfter = [](const QVector<double> &markerHeightsMm) {
            TreeFixture f;
            for (const double heightMm : markerHeightsMm) {
                f.rocket().setSideMarkerHeight(heightMm);
                f.controller->redraw2DView();
                settle();
                f.view2D().grab();
            }
            kDesignCommands[designCommandRow("Delete")].run(f);
            settle();
            f.view2D().grab();
            compareWithDrawingComposedAnew(f, QStringLiteral("narrowed markers"));
            return std::make_pair(f.drawing().damagedWhole(), f.drawing().damagedRegion());
        };
        const auto narrowed = deleteAfter({300, 20});
        const auto alwaysNarrow = deleteAfter({20});
        QVERIFY(!narrowed.first && !alwaysNarrow.first);
        QCOMPARE(narrowed.second, alwaysNarrow.second);
    }

    // A command after refreshes that changed nothing in the view, so painted nothing, paints where the
    // command changed the view.
    void aCommandAfterRefreshesThatChangedNothingPaintsWhereItChanged_data()
    {
        QTest::addColumn<int>("row");
        for (const char *name : {"Delete", "Paste"})
            QTest::newRow(name) << designCommandRow(name);
    }
    void aCommandAfterRefreshesThatChangedNothingPaintsWhereItChanged()
    {
        QFETCH(int, row);
        TreeFixture f;
        f.view2D().grab();
        for (int refresh = 0; refresh < 2; ++refresh) {
            f.controller->redraw2DView();
            settle();
            f.view2D().grab();
            QVERIFY(!f.drawing().damagedWhole());
            QVERIFY(f.drawing().damagedRegion().isEmpty());
        }
        kDesignCommands[row].run(f);
        settle();
        f.view2D().grab();
        QVERIFY(!f.drawing().damagedWhole());
        compareWithDrawingComposedAnew(f, QStringLiteral("after refreshes ") + QString::fromLatin1(kDesignCommands[row].name));
    }

    // A step that changes a part composes the main 2-D drawing at most once and the drawing of an
    // editor open after it once, and paints the main view and the editor's view at most once each.
    void aStepComposesAndPaintsTheMainViewOnce_data() { addRows(kEditorSteps); }
    void aStepComposesAndPaintsTheMainViewOnce()
    {
        QFETCH(int, row);
        TreeFixture f;
        kEditorSteps[row].run(f);
        settle();
        QVERIFY(f.viewPaints);
        QVERIFY2(f.compositions() <= 1, qPrintable(QString::number(f.compositions())));
        QVERIFY2(f.viewPaints->of("view2DWidget") <= 1, qPrintable(QString::number(f.viewPaints->of("view2DWidget"))));
        // An editor open after the step shows its part, composed and painted once.
        if (f.design().isEditingComponent()) {
            QCOMPARE(f.editorCompositions(), qint64(1));
            QCOMPARE(f.viewPaints->of("comp2DView"), 1);
        }
        QVERIFY2(f.viewPaints->of("comp2DView") <= 1, qPrintable(QString::number(f.viewPaints->of("comp2DView"))));
        compareWithDrawingComposedAnew(f, QStringLiteral("one composition of ") + QString::fromLatin1(kEditorSteps[row].name));
    }

    // A step in a part's editor paints the editor's own 2-D view once, also when the text of the
    // part's calculated mass changes the dialog's layout and so the view's size.
    void aStepPaintsTheEditorsViewOnce_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("a tube's length") << QStringLiteral("Payload tube") << QStringLiteral("bodyLenEdit") << QStringLiteral("700");
        QTest::newRow("a tube's diameter") << QStringLiteral("Payload tube") << QStringLiteral("bodyODEdit") << QStringLiteral("110");
        QTest::newRow("a mass") << QStringLiteral("Main harness") << QStringLiteral("massKnownMassEdit") << QStringLiteral("150");
    }
    void aStepPaintsTheEditorsViewOnce()
    {
        QFETCH(QString, part);
        QFETCH(QString, field);
        QFETCH(QString, text);
        TreeFixture f;
        f.edit(part);
        QzanView *view = f.design().editor()->view2D();
        QVERIFY(view && view->isVisible());
        const orvextest::EventCount paints(view, QEvent::Paint);
        f.type(field.toLatin1().constData(), text);
        QCOMPARE(paints.count, 1);
    }

    // A part cut with the Edit menu, its question answered Yes, pastes back with Edit > Paste where the
    // tree then stands (the stage of the stage's first or last part), also when the pointer passed over
    // the 2-D view on its way from the question to the menu, which gives the view the focus.
    void aCutPartPastesBack_data()
    {
        QTest::addColumn<bool>("overTheView");
        QTest::addColumn<QString>("part");
        // The stage as its node counts it: 1 the sustainer, 2 the booster.
        QTest::addColumn<int>("stage");
        QTest::addColumn<int>("index");
        for (const bool overTheView : {false, true}) {
            const char *way = overTheView ? ", the pointer over the view" : "";
            QTest::addRow("sustainer's nose cone%s", way) << overTheView << QStringLiteral("Nose cone") << 1 << 0;
            QTest::addRow("sustainer's tube%s", way) << overTheView << QStringLiteral("Sustainer tube") << 1 << 1;
            QTest::addRow("booster's tube%s", way) << overTheView << QStringLiteral("Booster tube") << 2 << 0;
        }
    }
    void aCutPartPastesBack()
    {
        QFETCH(bool, overTheView);
        QFETCH(QString, part);
        QFETCH(int, stage);
        QFETCH(int, index);
        TreeFixture f(kTwoStages);
        f.global->setOption(OrvexOption::PromptOnDelete, true);
        const int partsBefore = f.rocket().stagePartsByNumber(stage).size();
        f.select(part);
        f.focusTree();
        f.prompts.answer(QzanPromptService::Yes);
        f.trigger("editCutAction");
        QVERIFY(!f.part(part));
        if (overTheView) {
            QHoverEvent hover(QEvent::HoverMove, QPointF(20, 20), QPointF(19, 19));
            QCoreApplication::sendEvent(&f.view2D(), &hover);
            settle();
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(&f.view2D()));
        }
        f.trigger("editPasteAction");
        QCOMPARE(f.prompts.texts(QStringLiteral("message")), QStringList());
        const CRocketPartList &list = f.rocket().stagePartsByNumber(stage);
        QCOMPARE(list.size(), partsBefore);
        QCOMPARE(list.at(index)->name(), part);
        compareSelectionWithTree(f);
        compareWithDrawingComposedAnew(f, QStringLiteral("paste back of ") + part);
    }

    // A part cut with Edit > Cut, the program's own question answered Yes, comes back with Edit >
    // Paste where the tree then stands, once the question's box closed: the design's parts save as
    // they did before the cut.
    void aCutPartPastesBackAsItWas_data()
    {
        QTest::addColumn<int>("row");
        for (size_t row = 0; row < std::size(kCutRows); ++row)
            QTest::newRow(kCutRows[row].name) << int(row);
    }
    void aCutPartPastesBackAsItWas()
    {
        QFETCH(int, row);
        const CutRow &cut = kCutRows[row];
        TreeFixture f(cut.design);
        QCOMPARE(f.controller->lastFileResult(), 0);
        cut.select(f);
        const auto *node = static_cast<CRocketPartNode *>(f.tree().currentItem());
        QVERIFY(node && node->part());
        const QString name = node->part()->name();
        const int namedBefore = partsNamed(f.rocket(), name);
        const QByteArray before = savedParts(f);
        QVERIFY(!before.isEmpty());
        f.global->setOption(OrvexOption::PromptOnDelete, true);
        f.focusTree();
        QzanDialogPrompts dialogs;
        QzanPromptService *scripted = QzanPromptService::install(&dialogs);
        {
            ModalDriver driver = ModalDriver::on<QMessageBox>([](QMessageBox &box) {
                QCOMPARE(box.windowTitle(), QStringLiteral("Orvex - Confirm delete"));
                box.button(QMessageBox::Yes)->click();
            });
            f.trigger("editCutAction");
        }
        settle();
        QzanPromptService::install(scripted);
        QCOMPARE(partsNamed(f.rocket(), name), namedBefore - 1);
        f.trigger("editPasteAction");
        QCOMPARE(f.prompts.texts(QStringLiteral("message")), QStringList());
        QCOMPARE(partsNamed(f.rocket(), name), namedBefore);
        QCOMPARE(savedParts(f), before);
        compareSelectionWithTree(f);
        if (!QTest::currentTestFailed())
            compareWithTreeBuiltAnew(f, QStringLiteral("paste back of the ") + QString::fromLatin1(cut.name));
    }

    // The Edit menu's Cut, Copy and Paste go to the design tree only while it has the focus: with the
    // design's name field focused, a part selected in the tree and a part on the clipboard, the design
    // and the clipboard stay as they were.
    void clipboardCommandsLeaveTheTreeWhileATextFieldHasTheFocus_data()
    {
        QTest::addColumn<QByteArray>("action");
        QTest::newRow("cut") << QByteArray("editCutAction");
        QTest::newRow("copy") << QByteArray("editCopyAction");
        QTest::newRow("paste") << QByteArray("editPasteAction");
    }
    void clipboardCommandsLeaveTheTreeWhileATextFieldHasTheFocus()
    {
        QFETCH(QByteArray, action);
        TreeFixture f;
        f.select(QStringLiteral("Main parachute"));
        f.focusTree();
        f.trigger("editCopyAction");
        const QString clipboard = QApplication::clipboard()->text();
        QVERIFY(clipboard.contains(QLatin1String("Main parachute")));
        f.select(QStringLiteral("Booster tube"));
        const QByteArray before = savedParts(f);
        QVERIFY(!before.isEmpty());
        auto *name = f.window().findChild<QLineEdit *>(QStringLiteral("rocket_Name_edit"));
        QVERIFY(name);
        f.window().mainTabForm->setCurrentWidget(f.window().findChild<QWidget *>(QStringLiteral("design")));
        name->setFocus(Qt::MouseFocusReason);
        settle();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(name));
        f.trigger(action.constData());
        QCOMPARE(savedParts(f), before);
        QCOMPARE(QApplication::clipboard()->text(), clipboard);
        QVERIFY(f.part(QStringLiteral("Booster tube")));
    }

    // A part of the starter, its motors loaded, cut with Edit > Cut and pasted back on the tube it was
    // cut from, comes back at its place in the tube's list, and a mount with its motor: the rocket
    // weighs, balances and is as stable as before the cut, the mount holds the loadout the simulation
    // names for it, and Reload engines keeps it.
    void aCutPartPastesBackToItsPlaceWithItsMotor_data()
    {
        QTest::addColumn<QString>("part");
        QTest::newRow("motor mount") << QStringLiteral("Motor mount");
        QTest::newRow("launch lug") << QStringLiteral("Launch lug");
        QTest::newRow("fins") << QStringLiteral("Fins");
    }
    void aCutPartPastesBackToItsPlaceWithItsMotor()
    {
        QFETCH(QString, part);
        TreeFixture f(kStarter);
        f.loadEngines();
        CRocket &design = f.rocket();
        const auto figures = [&design] {
            const double cg = design.calculatedCG(1);
            const double margin = (design.barrowmanXN(1) - cg) / design.staticMarginReferenceDiameter(LengthUnit::Millimeter);
            return std::array<double, 3>{design.calculatedMass(1), cg, margin};
        };
        const std::array<double, 3> before = figures();
        const QStringList motorsBefore = loadedMotors(design);
        QCOMPARE(motorsBefore.size(), 1);
        CRocketPart *tube = f.part(QStringLiteral("Body tube"));
        const int index = tube->attachedParts().indexOf(f.part(part));
        QVERIFY(index >= 0 && index < tube->attachedParts().size() - 1);

        f.select(part);
        f.focusTree();
        f.trigger("editCutAction");
        QVERIFY(!f.part(part));
        f.select(QStringLiteral("Body tube"));
        f.focusTree();
        f.trigger("editPasteAction");

        CRocketPart *pasted = f.part(part);
        QVERIFY(pasted);
        QCOMPARE(tube->attachedParts().indexOf(pasted), index);
        const std::array<double, 3> after = figures();
        for (int figure = 0; figure < 3; ++figure)
            QVERIFY2(qAbs(after[figure] - before[figure]) <= 1e-9 * qAbs(before[figure]),
                     qPrintable(QStringLiteral("%1: %2 before, %3 after").arg(figure).arg(before[figure]).arg(after[figure])));
        QCOMPARE(loadedMotors(design), motorsBefore);
        auto *simulation = dynamic_cast<CSimulation *>(f.controller->document()->simulations().value(0));
        QVERIFY(simulation);
        const CEngineSet *named = simulation->definition().engineSetsOfStage(2).value(0);
        QVERIFY(named && named->hasEngine());
        const auto *mount = dynamic_cast<const CBodyTube *>(design.findBySerialNo(named->mountSerialNo()));
        QVERIFY(mount && mount->hasMotor());
        QCOMPARE(mount->engineSet()->engine().code(), named->engine().code());
        f.trigger("rocket_ReloadEngines_Action");
        QCOMPARE(loadedMotors(design), motorsBefore);
        const QString shown = QString::fromUtf8(svgText(*f.view2D().document()));
        QVERIFY(!shown.contains(QStringLiteral("Shown without engines.")));
    }

    // The 2-D view's text block names the motors a walk of the design finds loaded, or says it is
    // shown without engines, after the commands that load, unload or delete them.
    void theLoadoutLineFollowsTheMotors_data() { addRows(kLoadouts); }
    void theLoadoutLineFollowsTheMotors()
    {
        QFETCH(int, row);
        TreeFixture f;
        kLoadouts[row].run(f);
        settle();
        const QStringList motors = loadedMotors(f.rocket());
        const QString shown = QString::fromUtf8(svgText(*f.view2D().document()));
        QCOMPARE(shown.contains(QStringLiteral("Shown without engines.")), motors.isEmpty());
        QCOMPARE(shown.contains(QStringLiteral("Engines: ")), !motors.isEmpty());
        for (const QString &motor : motors)
            QVERIFY2(shown.contains(motor), qPrintable(motor));
        compareWithDrawingComposedAnew(f, QString::fromLatin1(kLoadouts[row].name));
    }

    // A design opens with the loadout of its last simulation in its mounts, as it was shown when it
    // was saved: the 2-D view names the motors, not "Shown without engines."
    void aDesignOpensWithItsLastLoadout()
    {
        TreeFixture f;
        settle();
        const QList<CSimulation *> simulations = f.controller->designSimulations();
        QVERIFY(!simulations.isEmpty());
        QStringList expected;
        for (int stage = 0; stage < 3; ++stage)
            for (const CEngineSet *loadout : simulations.last()->definition().engineSetsOfStage(stage))
                if (loadout->hasEngine()) {
                    QString motor;
                    loadout->describe(motor, false);
                    expected << motor;
                }
        QVERIFY(!expected.isEmpty());
        QStringList loaded = loadedMotors(f.rocket());
        loaded.sort();
        expected.sort();
        QCOMPARE(loaded, expected);
        const QString shown = QString::fromUtf8(svgText(*f.view2D().document()));
        QVERIFY(!shown.contains(QStringLiteral("Shown without engines.")));
        for (const QString &motor : expected)
            QVERIFY2(shown.contains(motor), qPrintable(motor));
    }

    void rocketMenu_data() { addRows(kRocketMenu); }
    void rocketMenu() { runAndCompare(kRocketMenu); }
    void materialAndTubeCatalogues_data() { addRows(kMaterialAndTubeCatalogues); }
    void materialAndTubeCatalogues() { runAndCompare(kMaterialAndTubeCatalogues); }
    void otherCatalogues_data() { addRows(kOtherCatalogues); }
    void otherCatalogues() { runAndCompare(kOtherCatalogues); }
    void editMenu_data() { addRows(kEditMenu); }
    void editMenu() { runAndCompare(kEditMenu); }
    void treeMenu_data() { addRows(kTreeMenu); }
    void treeMenu() { runAndCompare(kTreeMenu); }
    void designPages_data() { addRows(kDesignPages); }
    void designPages() { runAndCompare(kDesignPages); }
    void editorOverrides_data() { addRows(kEditorOverrides); }
    void editorOverrides() { runAndCompare(kEditorOverrides); }
    void editorEnds_data() { addRows(kEditorEnds); }
    void editorEnds() { runAndCompare(kEditorEnds); }
    void editorSizes_data() { addRows(kEditorSizes); }
    void editorSizes() { runAndCompare(kEditorSizes); }
    void addedOuterParts_data() { addRows(kAddedOuterParts); }
    void addedOuterParts() { runAndCompare(kAddedOuterParts); }
    void addedGroups_data() { addRows(kAddedGroups); }
    void addedGroups() { runAndCompare(kAddedGroups); }
    void addedInnerParts_data() { addRows(kAddedInnerParts); }
    void addedInnerParts() { runAndCompare(kAddedInnerParts); }
    void addedRecoveryAndMasses_data() { addRows(kAddedRecoveryAndMasses); }
    void addedRecoveryAndMasses() { runAndCompare(kAddedRecoveryAndMasses); }
    void stageEnds_data() { addRows(kStageEnds); }
    void stageEnds() { runAndCompare(kStageEnds); }
};

ORVEX_TEST(TestViewsAfterCommands)
#include "tst_ViewsAfterCommands.moc"
