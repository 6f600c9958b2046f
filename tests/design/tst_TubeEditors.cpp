/*
 * Drives the body tube and inside tube editors through their real dialogs and checks what reaches
 * the part, the rocket, the settings and the host. A typical test prepares a part in an
 * EditorFixture, opens a controller on it, types or clicks in the form's widgets, then reads the
 * part and the recorded refreshes and prompts. Scripted answers and modal drivers have to be in
 * place before the click that needs them, because prompts and choosers run inside that click.
 * Tests that start from the design tree use a real CRocketDesignController instead, which creates
 * the editors itself.
 */
#include "EditorActions.h"
#include "EditorFixture.h"
#include "common/EventWaits.h"
#include "common/ModalDriver.h"
#include "common/ShapedText.h"
#include "common/TestMain.h"
#include "dbtools/COXDatabaseTable.h"
#include "dbtools/OXDatabaseSelect.h"
#include "design/CBodyTubeController.h"
#include "design/CInsideTubeController.h"
#include "design/CRocketPartNode.h"
#include "editors/CBodyTubeEditor.h"
#include "editors/CInsideTubeEditor.h"
#include "foundation/QzanTexture.h"
#include "foundation/widgets/StyledButton.h"
#include "foundation/widgets/UIValueWithUnits.h"
#include "motors/CEngine.h"
#include "motors/CEngineDatabase.h"
#include "motors/CEngineSet.h"
#include "simsetup/CEngineTable.h"
#include "simsetup/engineSelectionDlg.h"
#include "svg/QzanSvg.h"
#include "view3d/RktRender3D.h"
#include "view3d/View3DWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QAbstractItemView>
#include <QApplication>
#include <QGuiApplication>
#include <QOpenGLWidget>
#include <QSet>

#include <cmath>
#include <optional>

namespace {

// A loadout of one motor of the maker and code.
CEngineSet loadoutOf(const QString &maker, const QString &code)
{
    CEngineSet loadout;
    loadout.setEngineManufacturer(maker);
    loadout.setEngineCode(code);
    loadout.setEngineCount(1);
    return loadout;
}

// The program's motors: one of the diameter, by an invented maker.
void giveMotors(COrvexGlobal &global, double diameterMm)
{
    // The database is filled first and then moved into the global object, so the local pointer is
    // empty afterwards. A motor chooser opened later finds exactly one motor, Q20-7, whose
    // diameter the caller picks to suit its mount.
    auto motors = std::make_unique<CEngineDatabase>();
    auto *motor = new CEngine;
    motor->setManufacturer(QStringLiteral("Quillon"));
    motor->setCode(QStringLiteral("Q20-7"));
    motor->setDiameter(diameterMm);
    motor->setLength(70);
    motor->setBurnTime(1.5);
    motor->setTotalImpulse(30);
    motor->setAverageThrust(20);
    motor->setDelays({5, 7});
    motors->setEngines({motor});
    global.setEngineDatabase(std::move(motors));
}

// Chooses the motor of the code in the running motor chooser by a double click on its row.
void chooseMotor(QDialog &dialog, const QString &code)
{
    // Runs inside a ModalDriver callback, so a failing QVERIFY returns from this helper alone; the
    // test that started the chooser carries on and has to notice through its own checks that no
    // motor was chosen.
    auto *chooser = qobject_cast<engineSelectionDlg *>(&dialog);
    QVERIFY(chooser);
    CEngineTable *table = chooser->table;
    // Stays -1 when no row carries the code, which the check after the loop turns into a failure.
    // With several matching rows the last one would win.
    int row = -1;
    for (int r = 0; r < table->rowCount(); ++r)
        row = table->item(r, CEngineTable::CodeColumn)->text() == code ? r : row;
    QVERIFY(row >= 0);
    // Item rectangles are dependable once the window is on screen and laid out, so the wait comes
    // before the row is scrolled to and measured.
    QVERIFY(QTest::qWaitForWindowExposed(table->window()));
    table->scrollToItem(table->item(row, 1));
    // visualItemRect() answers in viewport coordinates, which is why the mouse events below go to
    // the viewport and not to the table itself.
    const QPoint at = table->visualItemRect(table->item(row, 1)).center();
    // A Qt item view accepts a double click only on the index that was pressed before it; the
    // single click makes this row that index.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
}

// The design pages with the program's own design controller, whose editors are the real ones.
struct RealDesignPages
{
    // The trailing slash makes the temporary folder a path prefix for the fixture. The controller
    // gets its host before initialise(), and the host learns of the controller once that is done.
    RealDesignPages()
        : f(folder.path() + "/")
        , design(std::make_unique<CRocketDesignController>(f.form.get(), &f.document))
    {
        design->setHost(&f.host);
        design->initialise();
        f.host.controller = design.get();
    }
    ~RealDesignPages()
    {
        // Objects given to deleteLater() are deleted now, while the controller, the form and the
        // document they may refer to still exist. Without a running event loop they would
        // otherwise outlive this object.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The controller goes before the form and the document it was built on. The host's plain
        // pointer to it is cleared straight after, so that it does not dangle while the fixture is
        // torn down.
        design.reset();
        f.host.controller = nullptr;
    }

    // The order of these members matters: the fixture is built from the folder's path and the
    // controller from the fixture's form and document. Destruction runs the other way, so the
    // folder is removed last.
    QTemporaryDir folder;
    DesignFixture f;
    std::unique_ptr<CRocketDesignController> design;
};

} // namespace


// Each test builds its own fixture, so no part, setting or prompt is carried from one to the next.
// A slot with a _data twin runs once for each row the twin adds, again with a new fixture.
class TestTubeEditors : public QObject
{
    Q_OBJECT
private slots:
    // A texture chosen where no texture is looked for (a folder below the design's) is named at once
    // with the name it is looked for by beside the design; one chosen beside the design is taken
    // without a word; one hidden by a file of its name beside the design names the file drawn.
    void aTextureChosenWhereNoneIsLookedForIsNamed_data()
    {
        // The columns are the folder of the chosen file relative to the design's, whether a
        // message is expected, and whether a second file of the same name lies beside the design.
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("named");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("below the design's folder") << QStringLiteral("pictures/") << true << false;
        QTest::newRow("beside the design") << QString() << false << false;
        QTest::newRow("below, a file of its name beside the design") << QStringLiteral("pictures/") << true << true;
    }
    void aTextureChosenWhereNoneIsLookedForIsNamed()
    {
        QFETCH(QString, folder);
        QFETCH(bool, named);
        QFETCH(bool, hidden);
        EditorFixture f;
        // The option and the design's file name are set before the editor opens: the name is what
        // gives the design a folder that "beside the design" can refer to.
        f.global->setOption(OrvexOption::EnableTexture, true);
        f.document.rocket().setFileName(f.folder.filePath(QStringLiteral("design.rkt")));
        QVERIFY(QDir(f.folder.path()).mkpath(QStringLiteral("pictures")));
        const QString chosen = f.folder.filePath(folder + QStringLiteral("nose_art.png"));
        const QString beside = f.folder.filePath(QStringLiteral("nose_art.png"));
        // One file is written for the plain rows and two for the hidden one. The content is plain
        // text and no picture, so the outcome depends on where the files are and not on what they
        // hold.
        for (const QString &path : hidden ? QStringList{chosen, beside} : QStringList{chosen}) {
            QFile picture(path);
            QVERIFY(picture.open(QIODevice::WriteOnly) && picture.write("not read here") > 0);
        }
        f.open<CBodyTubeController>(f.airframe);
        // The answer is queued before the click, since click() returns only after the browse
        // prompt has been answered and the texture taken over.
        f.prompts.answer(chosen);
        auto *browse = f.widget<QPushButton>("compTextureBrowse");
        QVERIFY(browse);
        browse->click();
        // The chosen path is stored in every row, also where a message follows: the message
        // informs and does not undo the choice.
        QCOMPARE(f.airframe->texture().file(), chosen);
        const QStringList messages = f.prompts.texts(QStringLiteral("message"));
        if (!named) {
            QCOMPARE(messages, QStringList());
            return;
        }
        QCOMPARE(messages.size(), 1);
        // With a file of that name beside the design, the message has to name that file as the one
        // drawn and the chosen one as not read. The two paths fill %1 and %2 in this order.
        if (hidden) {
            QCOMPARE(messages.first(), QStringLiteral("The texture drawn is %1, the first file of that name beside the "
                                                      "design or in the folders \"textures\" and \"media\"; %2 is not read.")
                                           .arg(beside, chosen));
            return;
        }
        // With the file in "pictures" alone, the message starts with the chosen path and also has
        // to give the full path beside the design, such as nose_art.png directly in the design's
        // folder. The wording between these pieces is left free.
        QVERIFY2(messages.first().startsWith(QStringLiteral("The texture %1 is not drawn: ").arg(chosen))
                     && messages.first().contains(QStringLiteral("beside the design"))
                     && messages.first().contains(f.folder.filePath(QStringLiteral("nose_art.png"))),
                 qPrintable(messages.first()));
    }

    // Binding logs no warning: the texture origin pair the forms leave out is none of their faults;
    // every element key is known.
    void bindingLogsNoWarning_data()
    {
        QTest::addColumn<bool>("inside");
        QTest::newRow("body tube") << false;
        QTest::newRow("inside tube") << true;
    }
    void bindingLogsNoWarning()
    {
        QFETCH(bool, inside);
        EditorFixture f;
        // Created before the editor is opened, so that warnings logged while the controls are
        // bound are caught too.
        EditorWarnings log;
        if (inside)
            f.open<CInsideTubeController>(f.mount);
        else
            f.open<CBodyTubeController>(f.airframe);
        QCOMPARE(log.warnings, QStringList());
    }

    // Binding gives the shared controls the tool tips and What's This headings of the panels.
    void boundControlsGetTheirHelp_data()
    {
        // Each row names a widget of the form, its exact tool tip and the bold heading its What's
        // This text begins with.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<QString>("heading");
        QTest::newRow("name") << "compNameEdit" << "Component name" << "Component name";
        QTest::newRow("maker") << "compPartMfgEdit" << "Manufacturer name" << "Manufacturer";
        QTest::newRow("part number") << "compPartNoEdit" << "Manufacturers part number." << "Part number";
        QTest::newRow("mass override") << "compUseKnownCGCheck" << "Enable mass override for this component."
                                       << "Enable mass override";
        QTest::newRow("known mass") << "compKnownMassEdit" << "Override mass." << "Mass";
        QTest::newRow("known CG") << "compKnownCGEdit" << "Override CG" << "CG";
        QTest::newRow("2-D colour") << "compColorBtn" << "Change the 2D color." << "2D Color";
        QTest::newRow("ambient") << "compAmbientEdit" << "The intensity of the Ambient color." << "Ambient  intensity";
        QTest::newRow("specular power") << "compSpecularPowerEdit" << "Surface reflectance." << "Specular power";
        QTest::newRow("opacity") << "compOpacityEdit" << "Opacity setting." << "Opacity";
        QTest::newRow("opacity slider") << "compOpacitySlider" << "Opacity setting control." << "Opacity control";
        QTest::newRow("position R") << "compTexturePositionXEdit" << "Texture map R position" << "Texture map R position";
        QTest::newRow("scale slider S") << "compTextureScaleYSlider" << "Texture map R scale" << "Texture map R scale.";
        QTest::newRow("repeat") << "compTextureRepeat" << "Repeat or tile the image." << "Repeat pattern.";
        QTest::newRow("choose") << "chooseFromDatabase" << "Display the database selection dialog."
                                << "Choose from database...";
        QTest::newRow("custom") << "markAsCustom" << "Mark this component as custom." << "Mark as custom";
    }
    void boundControlsGetTheirHelp()
    {
        QFETCH(QString, name);
        QFETCH(QString, toolTip);
        QFETCH(QString, heading);
        EditorFixture f;
        f.open<CBodyTubeController>(f.airframe);
        auto *widget = f.widget<QWidget>(qPrintable(name));
        QVERIFY(widget);
        QCOMPARE(widget->toolTip(), toolTip);
        // The heading is compared character by character, so the two spaces in "Ambient
        // intensity" count as well. The text after the closing tag is not checked.
        QVERIFY2(widget->whatsThis().startsWith("<b>" + heading + "</b>"), qPrintable(widget->whatsThis()));
    }

    // A form without the view stack or the splitter says so in the log and carries on.
    void missingFrameWidgetsAreLogged()
    {
        // The controller is created by hand and its dialog built with buildDialog(), so that the
        // form can be damaged before connectViews() and the screen metrics calls run.
        EditorFixture f;
        CBodyTubeController editor(f.airframe);
        editor.buildDialog(nullptr);
        delete editor.form()->theSplitter->findChild<QStackedWidget *>("mainViewStack");
        // The form's theSplitter member still points to the splitter after this. The later calls
        // report it missing all the same, because they look it up by its object name.
        editor.form()->theSplitter->setObjectName("renamed");
        // Logging starts after the form has been damaged, so the list holds just the warnings of
        // the three calls below.
        EditorWarnings log;
        // The return value -1 stands for the stack that was not found. The two metrics calls
        // return nothing, so the log is the one sign that they gave up.
        QCOMPARE(editor.connectViews(), -1);
        editor.restoreScreenMetrics();
        editor.saveScreenMetrics();
        // The warnings are compared as a whole list, in the order of the calls, and the three
        // messages differ slightly in wording and brackets.
        QCOMPARE(log.warnings, (QStringList{"CComponentEditor::connectViews - Cannot find mainViewStack",
                                            "CComponentEditor::restoreScreenMetrics() - theSplitter child object not found!",
                                            "CComponentEditor::saveScreenMetrics() - theSplitter not found!"}));
    }

    void opensOnTheGeneralPageWithBothPreviews_data()
    {
        QTest::addColumn<bool>("inside");
        QTest::addColumn<QString>("formName");
        QTest::addColumn<QString>("title");
        QTest::newRow("body tube") << false << "CBodyTubeEditor_gui" << "Orvex - Body tube";
        QTest::newRow("inside tube") << true << "CInsideTubeEditor_gui" << "Orvex - Inside tube";
    }
    // Opens each editor on its part of the fixture and checks the state before anything is
    // touched: form, title, modality, first page, the 2-D view in front and the values in the
    // fields.
    void opensOnTheGeneralPageWithBothPreviews()
    {
        QFETCH(bool, inside);
        QFETCH(QString, formName);
        QFETCH(QString, title);
        EditorFixture f;
        // The cast gives both branches of the conditional the common type CComponentEditor; two
        // different controller pointers would not convert to each other.
        CComponentEditor *editor = inside ? static_cast<CComponentEditor *>(f.open<CInsideTubeController>(f.mount))
                                          : f.open<CBodyTubeController>(f.airframe);
        QDialog *dialog = editor->dialog();
        QCOMPARE(dialog->objectName(), formName);
        QCOMPARE(dialog->windowTitle(), title);
        QVERIFY(dialog->isModal());
        QCOMPARE(f.widget<QTabWidget>("compEditTabs")->currentWidget()->objectName(), QString("general"));
        auto *stack = f.widget<QStackedWidget>("mainViewStack");
        QCOMPARE(stack->count(), 3);
        // The page number is asked of the editor, so the order of the pages in the stack may
        // change without breaking this check. The page count of 3 is fixed.
        QCOMPARE(stack->currentIndex(), editor->page2D());
        QCOMPARE(editor->view2D()->objectName(), QString("comp2DView"));
        QVERIFY(editor->view2D()->document());
        // A document with children shows that the 2-D preview has been drawn on opening, not
        // merely created.
        QVERIFY(!editor->view2D()->document()->getChildren().empty());
        // The values are shown in the user's units and the motor row only for a mount.
        QCOMPARE(f.widget<QLineEdit>("bodyLenEdit")->text().toDouble(), inside ? 70.0 : 300.0);
        // isVisibleTo() tells whether the field would show once the dialog does, so the answer
        // does not depend on the dialog already being on screen.
        QVERIFY(!f.widget<QLineEdit>("bodyMotorDiaEdit")->isVisibleTo(dialog));
        QVERIFY(!f.widget<QLabel>("compTextureZLabel")->isVisibleTo(dialog));
        // Gives the event loop time to lay out and paint the dialog before its picture is saved.
        QTest::qWait(50);
        QVERIFY(dialog->grab().save(screenshotPath(formName)));
        // The page is chosen by its position: index 4 is the one saved as the texture picture, so
        // moving tabs in the form changes what that picture shows.
        f.widget<QTabWidget>("compEditTabs")->setCurrentIndex(4);
        QVERIFY(dialog->grab().save(screenshotPath(formName + "_texture")));
    }

    // On the X server the 3-D page is an OpenGL view of the design.
    void threeDPreviewOnScreen()
    {
        // Other platform plugins, such as an offscreen one, skip the test instead of failing it,
        // as does a build or run in which the 3-D widgets are switched off.
        if (QGuiApplication::platformName() != QLatin1String("xcb") || !View3DWidgets::isEnabled())
            QSKIP("OpenGL views need the X server (xvfb-run)");
        EditorFixture f;
        auto *editor = f.open<CBodyTubeController>(f.airframe);
        // The dialog has to be on screen before the switch to 3-D, as an OpenGL widget gets its
        // context and paints when it is shown.
        QVERIFY(QTest::qWaitForWindowExposed(editor->dialog()));
        editor->viewAs_3D();
        auto *stack = f.widget<QStackedWidget>("mainViewStack");
        QCOMPARE(stack->currentIndex(), editor->page3D());
        auto *view = qobject_cast<QOpenGLWidget *>(editor->view3D()->widget());
        QVERIFY(view);
        QTest::qWait(200);
        QVERIFY(editor->dialog()->grab().save(screenshotPath("CBodyTubeEditor_gui_3D")));
        // Reads the rendered frame from the OpenGL widget itself, so the colours counted below
        // come from the 3-D view and not from the frame around it.
        const QImage picture = view->grabFramebuffer();
        QSet<QRgb> colours;
        // Looks at every third pixel in both directions, about a ninth of the picture, which is
        // enough to tell a drawn scene from an empty one and keeps pixel() calls few.
        for (int y = 0; y < picture.height(); y += 3)
            for (int x = 0; x < picture.width(); x += 3)
                colours.insert(picture.pixel(x, y));
        // A view that had only been cleared would give a single colour; a second one shows that
        // something was drawn on the background.
        QVERIFY(colours.size() > 1);
        // The way back is checked too: the 2-D plan view has to bring its page to the front again.
        editor->viewAs_2Dplan();
        QCOMPARE(stack->currentIndex(), editor->page2D());
    }

    // The inside tube's location ends at its parent's length; its angle is bound to the dial.
    void insideTubeLocationAndAngle()
    {
        EditorFixture f;
        f.open<CInsideTubeController>(f.mount);
        QCOMPARE(f.widget<QLineEdit>("compXbEdit")->text().toDouble(), 200.0);
        type(f.widget<QLineEdit>("compRadialAngleEdit"), "90");
        // The field takes degrees and the part keeps radians: 90 degrees is pi/2, written as 2 *
        // atan(1), about 1.5708. The tolerance leaves room for rounding in the text.
        QVERIFY(qAbs(f.mount->radialAngle() - 2 * std::atan(1.0)) < 1e-4);
        // The location slider spans the parent tube's length.
        const UIValueWithUnits *location = nullptr;
        // The binders are told apart by the label they are tied to, since several of them carry
        // values with units. The cast yields null for binders of other kinds, which are passed
        // over.
        for (UIDataMapBase *binder : f.editor->binders()) {
            auto *units = qobject_cast<UIValueWithUnits *>(binder);
            if (units && units->label() == f.widget<QLabel>("compXbLabel"))
                location = units;
        }
        QVERIFY(location);
        // 300 mm is the length of the airframe, the tube that holds the mount, not the mount's own
        // 70 mm.
        QCOMPARE(location->maximum(), 300.0);
    }

    // Follows the whole way from the tree: each tube opens the editor for its kind and closes with
    // OK, then a new inside tube is added and dropped with Escape, which has to leave the
    // airframe's parts as they were.
    void editorsOpenFromTheTreeAndTheAddButtons()
    {
        QTemporaryDir folder;
        DesignFixture f(folder.path() + "/");
        auto *design = new CRocketDesignController(f.form.get(), &f.document);
        // Owns the controller from the start, so a check that fails and returns early still
        // deletes it before the fixture it works on.
        std::unique_ptr<CRocketDesignController> owner(design);
        design->setHost(&f.host);
        design->initialise();
        f.host.controller = design;
        CRocket &rocket = f.rocket();
        CBodyTube *airframe = addTube(rocket, rocket.stage3Parts(), "Airframe");
        // The last argument makes this one an inside tube, and that is what decides which editor
        // the loop below expects for it.
        CBodyTube *mount = addTube(rocket, airframe->attachedParts(), "Mount", true);
        airframe->setID(40);
        mount->setID(24);
        airframe->setMaterial(QString("Kraft paper"));
        mount->setMaterial(QString("Phenolic"));
        design->refreshComponentTree();

        for (CBodyTube *tube : {airframe, mount}) {
            // editSelected() works on the tree's selection, so a node that could not be selected
            // has to stop the test here.
            QVERIFY(design->partTree()->selectNode(0, tube));
            design->editSelected();
            CComponentEditor *editor = design->editor();
            QVERIFY(editor);
            QCOMPARE(editor->dialog()->objectName(),
                     tube == mount ? QString("CInsideTubeEditor_gui") : QString("CBodyTubeEditor_gui"));
            QVERIFY(editor->dialog()->isVisible());
            QCOMPARE(editor->host(), &f.host);
            QTest::mouseClick(editor->dialog()->findChild<QPushButton *>("okButton"), Qt::LeftButton);
            // The editing does not have to be over when the click returns; the wait runs the event
            // loop until the controller reports that the editor is finished.
            QTRY_VERIFY_WITH_TIMEOUT(!design->isEditingComponent(), orvextest::kEventWaitMs);
        }

        // The new inside tube goes into the selected part, so the airframe is selected again after
        // the loop ended on the mount.
        QVERIFY(design->partTree()->selectNode(0, airframe));
        design->addInsideTube();
        auto *added = qobject_cast<CInsideTubeController *>(design->editor());
        QVERIFY(added);
        QVERIFY(added->isNewComponent());
        // The part already exists while its editor is open; the checks look at it before Escape
        // takes it away.
        QVERIFY(static_cast<CBodyTube *>(added->part())->isInsideTube());
        QTest::keyClick(added->dialog(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!design->isEditingComponent(), orvextest::kEventWaitMs);
        // Just the mount is left in the airframe: the abandoned tube has been taken out of the
        // design, not merely hidden.
        QCOMPARE(airframe->attachedParts().size(), 1);
        QCOMPARE(f.host.refreshes.last(), -1);
        // The controller is deleted while the form and the document still exist, and the host's
        // pointer is cleared right after it.
        owner.reset();
        f.host.controller = nullptr;
    }

    // A new tube offers its class database at once when the user wants that and the file exists.
    void newTubeOffersTheDatabase_data()
    {
        QTest::addColumn<bool>("databaseExists");
        QTest::newRow("database") << true;
        QTest::newRow("no database") << false;
    }
    void newTubeOffersTheDatabase()
    {
        QFETCH(bool, databaseExists);
        RealDesignPages pages;
        DesignFixture &f = pages.f;
        CRocketDesignController *design = pages.design.get();
        QDir().mkpath(f.global->dataFilePath(QString()));
        if (databaseExists)
            writeFile(f.global->dataFilePath("BTDATA.CSV"), kTubes);
        CBodyTube *airframe = addTube(f.rocket(), f.rocket().stage3Parts(), "Airframe");
        design->refreshComponentTree();
        QVERIFY(design->partTree()->selectNode(0, airframe));
        QString chooser;
        // Empty in the row without a database. Any chooser that opened there would be unexpected,
        // so no driver waits for it.
        std::optional<ModalDriver> database;
        if (databaseExists) {
            // Set up before addBodyTube(), because the database chooser runs modally inside that
            // call. Rejecting the dialog lets the call go on to the editor.
            database.emplace([&](QDialog &dialog) {
                chooser = dialog.objectName();
                dialog.reject();
            });
        }
        design->addBodyTube();
        QVERIFY(design->isEditingComponent());
        // An empty name means that the callback never ran, which is what the row without a
        // database expects.
        QCOMPARE(chooser, databaseExists ? QString("OXDatabaseSelect_gui") : QString());
        // The editor's dialog is the modal one in front in both rows, so the rejected chooser has
        // closed and the new tube is still being edited.
        QCOMPARE(QApplication::activeModalWidget(), design->editor()->dialog());
        // Sends the editor's own signal for discarded changes, which ends the editing without a
        // button or a question.
        emit design->editor()->changesDiscarded();
    }

    // A double click on a tube that holds parts opens its editor and changes nothing: the tree keeps
    // its state, Cancel asks nothing and the design is as before.
    void openingFromTheTreeChangesNothing_data()
    {
        QTest::addColumn<bool>("expanded");
        QTest::newRow("collapsed tube") << false;
        QTest::newRow("expanded tube") << true;
    }
    void openingFromTheTreeChangesNothing()
    {
        QFETCH(bool, expanded);
        RealDesignPages pages;
        DesignFixture &f = pages.f;
        CRocketDesignController *design = pages.design.get();
        CBodyTube *airframe = addTube(f.rocket(), f.rocket().stage3Parts(), "Airframe");
        // Gives the airframe a child, without which its tree node would have nothing to expand or
        // collapse.
        addTube(f.rocket(), airframe->attachedParts(), "Mount", true);
        // The flag 1 marks the node as expanded and 0 as collapsed. It is set before the tree is
        // refreshed, which takes the state over.
        airframe->setDisplayFlags(expanded ? 1 : 0);
        // The part is recalculated before the copy is taken further down, so that the final
        // comparison is made between settled values.
        f.rocket().updateParts(UpdateStep::Recalculate);
        f.rocket().RecalculateData();
        design->refreshComponentTree();
        f.form->resize(1200, 800);
        f.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
        CRocketPartTree *tree = design->partTree();
        // The design page in front.
        for (QWidget *page = tree; page->parentWidget(); page = page->parentWidget()) {
            // Climbs from the tree to the window and brings the page into view in every stack on
            // the way. This covers tab widgets too, as they keep their pages in a stacked widget.
            if (auto *stack = qobject_cast<QStackedWidget *>(page->parentWidget()))
                stack->setCurrentWidget(page);
        }
        QVERIFY(tree->isVisible());
        QTreeWidgetItem *node = tree->findPartItem(airframe);
        // A node below a collapsed parent has no row and so no rectangle to click; expanding the
        // parent leaves the state of the airframe's own node alone.
        tree->expandItem(node->parent());
        QCOMPARE(node->isExpanded(), expanded);
        std::unique_ptr<CRocketPart> before(airframe->clone());
        const QPoint centre = tree->visualItemRect(node).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, centre);
        // By default a QTreeView toggles a node on a double click. The expansion check after
        // Cancel would fail if that happened here along with opening the editor.
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, centre);
        QVERIFY(design->isEditingComponent());
        QCOMPARE(design->editor()->part(), airframe);
        design->editor()->cancelButtonClicked();
        QCOMPARE(f.prompts.texts("question"), QStringList{});
        QCOMPARE(tree->findPartItem(airframe)->isExpanded(), expanded);
        QVERIFY(!design->isEditingComponent());
        // The display flags are compared apart from isEqual(), since the expanded state they hold
        // is what a double click could most easily alter.
        QCOMPARE(airframe->displayFlags(), before->displayFlags());
        QVERIFY(airframe->isEqual(*before));
    }

    // Cancel, then No: every element as before opening, through changes made in every page.
    void cancelAnsweredNoRestoresEveryElement()
    {
        EditorFixture f;
        // The copy is taken before the editor opens, so that anything opening itself changes in
        // the part would show up as well.
        std::unique_ptr<CRocketPart> before(f.airframe->clone());
        const int locationMode = f.airframe->locationMode();
        auto *editor = f.open<CBodyTubeController>(f.airframe);

        type(f.widget<QLineEdit>("bodyODEdit"), "50");
        type(f.widget<QLineEdit>("bodyIDEdit"), "45");
        type(f.widget<QLineEdit>("bodyLenEdit"), "400");
        choose(f.widget<QComboBox>("compMaterialCombo"), "Phenolic");
        // Choosing a material brings its density along, so Cancel has to restore both. The density
        // is compared once more by itself at the end.
        QCOMPARE(f.airframe->density(), 1250.0);
        // Each colour is queued right before the click that asks for it, so red goes to the 2-D
        // colour and blue to the diffuse one.
        f.prompts.answer(QColor(Qt::red));
        QTest::mouseClick(f.widget<StyledButton>("compColorBtn"), Qt::LeftButton);
        f.prompts.answer(QColor(Qt::blue));
        QTest::mouseClick(f.widget<StyledButton>("compDiffuseColorBtn"), Qt::LeftButton);
        type(f.widget<QLineEdit>("compOpacityEdit"), "0.5");
        type(f.widget<QLineEdit>("compTextureFileEdit"), "/textures/wood.png");
        // setText() does not send editingFinished(), on which the field's value is taken over, so
        // the signal is sent by hand.
        auto *scaleZ = f.widget<QLineEdit>("compTextureScaleZEdit");
        scaleZ->setText("3");
        emit scaleZ->editingFinished();
        QCOMPARE(f.airframe->od(), 50.0);
        QCOMPARE(f.airframe->texture().scale[2], 3.0);
        // Shows that isEqual() does notice these changes; without it the comparison after Cancel
        // could pass without proving anything.
        QVERIFY(!f.airframe->isEqual(*before));

        QSignalSpy discarded(editor, &CComponentEditor::changesDiscarded);
        f.prompts.answer(QzanPromptService::No);
        QTest::mouseClick(f.widget<QPushButton>("cancelButton"), Qt::LeftButton);
        // The end of the editing may come after the click has returned, so the test waits for the
        // signal before it compares the part.
        QTRY_COMPARE_WITH_TIMEOUT(discarded.count(), 1, orvextest::kEventWaitMs);
        QCOMPARE(f.prompts.texts("question"), QStringList{"Save your changes?"});
        // The design window recalculates a discarded part.
        f.airframe->setRecalculate(true);
        f.airframe->calculateMass(false);
        QVERIFY(f.airframe->isEqual(*before));
        QCOMPARE(f.airframe->locationMode(), locationMode);
        QCOMPARE(f.airframe->density(), before->density());
    }

    // The question of Cancel can itself be answered with Cancel. Then neither ending signal is
    // sent, the length of 400 stays in the part and the dialog remains open for more editing.
    void cancelAnsweredCancelKeepsTheDialogAndTheChanges()
    {
        EditorFixture f;
        auto *editor = f.open<CBodyTubeController>(f.airframe);
        type(f.widget<QLineEdit>("bodyLenEdit"), "400");
        QSignalSpy discarded(editor, &CComponentEditor::changesDiscarded);
        QSignalSpy saved(editor, &CComponentEditor::changesSaved);
        f.prompts.answer(QzanPromptService::Cancel);
        editor->cancelButtonClicked();
        // The sum is zero only if both counts are, so one check covers saving and discarding.
        QCOMPARE(discarded.count() + saved.count(), 0);
        QCOMPARE(f.airframe->len(), 400.0);
        QVERIFY(editor->dialog()->isVisible());
    }

    // Nothing changed: no question, the part as it was, also for a "Custom" material.
    void cancelWithNothingChangedAsksNothing_data()
    {
        QTest::addColumn<QString>("material");
        QTest::newRow("named") << "Kraft paper";
        QTest::newRow("custom") << "Custom";
    }
    void cancelWithNothingChangedAsksNothing()
    {
        QFETCH(QString, material);
        EditorFixture f;
        f.airframe->setMaterial(material);
        // Copied after the material has been set and before the editor opens: showing a material
        // the list may not hold must not rewrite it in the part.
        std::unique_ptr<CRocketPart> before(f.airframe->clone());
        auto *editor = f.open<CBodyTubeController>(f.airframe);
        QSignalSpy discarded(editor, &CComponentEditor::changesDiscarded);
        QTest::keyClick(editor->dialog(), Qt::Key_Escape);
        QCOMPARE(discarded.count(), 1);
        // Counts prompts of every kind, not just questions, so that a stray message would fail the
        // test too.
        QCOMPARE(f.prompts.calls().size(), 0);
        QVERIFY(f.airframe->isEqual(*before));
        QCOMPARE(f.airframe->material(), material);
    }

    // OK keeps a material the database does not list, and a custom one, untouched.
    void okKeepsAMaterialTheListLacks_data()
    {
        // The second column is the text the material box shows. "Custom" appears as an empty
        // entry, while an unlisted name is shown as it is.
        QTest::addColumn<QString>("material");
        QTest::addColumn<QString>("shown");
        QTest::newRow("custom") << "Custom" << "";
        QTest::newRow("not listed") << "Carbon weave" << "Carbon weave";
    }
    void okKeepsAMaterialTheListLacks()
    {
        QFETCH(QString, material);
        QFETCH(QString, shown);
        EditorFixture f;
        f.airframe->setMaterial(material);
        auto *editor = f.open<CBodyTubeController>(f.airframe);
        QCOMPARE(f.widget<QComboBox>("compMaterialCombo")->currentText(), shown);
        QSignalSpy saved(editor, &CComponentEditor::changesSaved);
        // Nothing is edited before OK, so a material lost here would have been overwritten by the
        // box's own text, the empty one in the "custom" row.
        editor->okButtonClicked();
        QCOMPARE(saved.count(), 1);
        QCOMPARE(f.airframe->material(), material);
    }

    // Two materials of the catalogue whose names differ only past what a line shows: the list shows
    // each name cut, saying so, and lays out no more; the entry chosen gives the part its material,
    // with that material's density.
    void aMaterialOfALongNameIsChosenByItsEntry_data()
    {
        // Two kinds of length: 20,000 ordinary letters, and one letter followed by 20,000
        // combining accents, which is 20,001 characters that take up hardly any width.
        QTest::addColumn<QString>("stem");
        QTest::newRow("letters") << QString(20000, QLatin1Char('K'));
        QTest::newRow("marks") << QLatin1Char('a') + QString(20000, QChar(0x0301));
    }
    void aMaterialOfALongNameIsChosenByItsEntry()
    {
        QFETCH(QString, stem);
        EditorFixture f;
        const QString pine = stem + QStringLiteral(" pine");
        const QString ash = stem + QStringLiteral(" ash");
        // The rows are appended to the fixture's material database, so the materials already in it
        // stay available and come first in the list.
        QFile materials(f.global->dataFilePath(f.global->databaseName(QStringLiteral("MaterialsDatabase"))));
        QVERIFY(materials.open(QIODevice::Append));
        for (const auto &[name, density] : {std::pair{pine, 450}, std::pair{ash, 690}})
            materials.write(name.toUtf8() + ",kg/m3," + QByteArray::number(density)
                            + ",,,,Y,Y,N,N,N,N,N,N,N,N,N,N,N,N,,,,,,,,None,mm,0\n");
        // Closing writes out what is still buffered, so that the reopened database finds both
        // rows.
        materials.close();
        f.global->reopenMaterialsDatabase();
        // Counting starts before the editor is opened, so text laid out while the dialog is built
        // is included.
        const shaped::Count shaped(400000);
        f.open<CBodyTubeController>(f.airframe);
        auto *combo = f.widget<QComboBox>("compMaterialCombo");
        // The list: the empty entry, the two short names, then the long ones in the file's order.
        QCOMPARE(combo->count(), 5);
        const QString note = QStringLiteral("(cut: the whole text holds %1 characters)");
        for (int entry : {3, 4}) {
            // The note gives the uncut length: " pine" adds 5 characters and " ash" 4. With the
            // letters that is 20005 for entry 3 and 20004 for entry 4; with the marks, whose stem
            // has 20001 characters, it is one more each.
            QVERIFY2(combo->itemText(entry).endsWith(note.arg(stem.size() + (entry == 3 ? 5 : 4))),
                     qPrintable(combo->itemText(entry).right(60)));
            QVERIFY(combo->itemData(entry, Qt::ToolTipRole).toString().contains(note.arg(stem.size() + (entry == 3 ? 5 : 4))));
        }
        // setCurrentIndex() does not send activated(), which a QComboBox keeps for choices made by
        // the user, so the signal follows by hand as if the entry had been clicked.
        combo->setCurrentIndex(4);
        emit combo->activated(4);
        // The lengths are compared with QCOMPARE and the names with QVERIFY, which does not print
        // its operands; a mismatch would otherwise put two names of 20,000 characters in the log.
        QCOMPARE(f.airframe->material().size(), ash.size());
        QVERIFY(f.airframe->material() == ash);
        QCOMPARE(f.airframe->density(), 690.0);
        QVERIFY(f.editor->dialog()->grab().save(screenshotPath(QStringLiteral("CBodyTubeEditor-cut-material-") + QTest::currentDataTag())));
        // The popup is opened as well because it lays out the entries again in a window of its
        // own, and that work has to stay within the limits below.
        combo->showPopup();
        QVERIFY(QTest::qWaitForWindowExposed(combo->view()->window()));
        QVERIFY(combo->view()->window()->grab().save(screenshotPath(QStringLiteral("material-list-cut-names-") + QTest::currentDataTag())));
        combo->hidePopup();
        // The list's window is activated and left while the editor is there.
        QCoreApplication::processEvents();
        // A single name has over 20,000 characters, so one laid out uncut would break the limit of
        // 1100 at once. The limit on the sum catches cut names that are laid out too often.
        QVERIFY2(shaped.longest() <= 1100, qPrintable(QString::number(shaped.longest())));
        QVERIFY2(shaped.characters() < 200000, qPrintable(QString::number(shaped.characters())));
    }

    // Takes one part through a refused OK and then an accepted one. The refused OK shows the
    // errors, saves nothing and leaves the button usable; the accepted one also stores the
    // window's place and pane sizes.
    void okOnAnInvalidPartShowsItsErrorsAndStaysOpen()
    {
        EditorFixture f;
        auto *editor = f.open<CBodyTubeController>(f.airframe);
        QSignalSpy saved(editor, &CComponentEditor::changesSaved);
        type(f.widget<QLineEdit>("bodyIDEdit"), "60"); // wider than the tube
        auto *ok = f.widget<QPushButton>("okButton");
        QTest::mouseClick(ok, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(f.prompts.calls().size(), 1, orvextest::kEventWaitMs);
        const ScriptedPrompts::Call &call = f.prompts.calls().first();
        QCOMPARE(call.title, QString("Orvex component errors"));
        QVERIFY2(call.text.startsWith("Errors detected:"), qPrintable(call.text));
        QVERIFY(ok->isEnabled());
        QCOMPARE(saved.count(), 0);
        // The pane sizes are written by a successful OK; their absence shows that the refused one
        // stopped before saving anything.
        QVERIFY(!f.global->settings()->keys("ApplicationScreens").contains("CBodyTubeTopPanel"));

        // An ID of 40 fits the tube again, so the same button now ends the editing with
        // changesSaved.
        type(f.widget<QLineEdit>("bodyIDEdit"), "40");
        QTest::mouseClick(ok, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(saved.count(), 1, orvextest::kEventWaitMs);
        QVERIFY(f.host.refreshes.contains(0x0FFFFFFF));
        QString geometry;
        QVERIFY(f.global->settings()->getString("ApplicationScreens", "CBodyTube", QString(), geometry));
        const QWidget *dialog = editor->dialog();
        // The geometry is stored as one text of position and size, for example "100,80,640,480"
        // for a dialog 640 wide and 480 high at 100,80.
        QCOMPARE(geometry, QString("%1,%2,%3,%4").arg(dialog->x()).arg(dialog->y()).arg(dialog->width()).arg(dialog->height()));
        // Starts at -1, which differs from the default of 0 passed below, so a value that was
        // never filled in cannot be taken for a stored one.
        int top = -1;
        QVERIFY(f.global->settings()->getInt("ApplicationScreens", "CBodyTubeTopPanel", 0, top));
        QCOMPARE(top, editor->form()->theSplitter->sizes().first());
    }

    // A number the tube's checks refuse stays in its field but out of the design: the tube and the
    // rocket keep their sizes and masses until a change makes it acceptable, and OK refuses it.
    void refusedNumbersStayOutOfTheDesign()
    {
        EditorFixture f;
        f.open<CBodyTubeController>(f.airframe);
        CRocket &rocket = f.document.rocket();
        // Both masses are taken before any typing and serve as the reference while the refused
        // numbers sit in their fields.
        const double tubeG = f.airframe->mass(MassUnit::Gram);
        const double rocketG = rocket.calculatedMass(1, MassUnit::Gram);
        QVERIFY(tubeG > 0);
        type(f.widget<QLineEdit>("bodyIDEdit"), "60"); // wider than the tube
        QCOMPARE(f.widget<QLineEdit>("bodyIDEdit")->text(), QStringLiteral("60"));
        // Field and part differ on purpose at this point: the field shows 60 and the part still
        // has 40, so its mass and the rocket's do not move either.
        QCOMPARE(f.airframe->id(), 40.0);
        QCOMPARE(f.airframe->mass(MassUnit::Gram), tubeG);
        QCOMPARE(rocket.calculatedMass(1, MassUnit::Gram), rocketG);
        type(f.widget<QLineEdit>("bodyLenEdit"), "0");
        QCOMPARE(f.airframe->len(), 300.0);
        // OK checks the numbers held in the fields too. The part itself is valid, yet both
        // messages have to appear, one for the ID of 60 and one for the length of 0.
        QTest::mouseClick(f.widget<QPushButton>("okButton"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(f.prompts.calls().size(), 1, orvextest::kEventWaitMs);
        QVERIFY2(f.prompts.calls().first().text.contains("The OD must be greater than the ID.")
                     && f.prompts.calls().first().text.contains("The length must be greater than zero."),
                 qPrintable(f.prompts.calls().first().text));
        QCOMPARE(f.airframe->id(), 40.0);
        QCOMPARE(f.airframe->len(), 300.0);
        // A wider tube takes the held ID with it; the length of 0 stays out.
        type(f.widget<QLineEdit>("bodyODEdit"), "70");
        // With an OD of 70 the held ID of 60 has become acceptable and enters the part in the same
        // change. The length of 0 is refused whatever the diameters are, so 300 stays.
        QCOMPARE(f.airframe->od(), 70.0);
        QCOMPARE(f.airframe->id(), 60.0);
        QCOMPARE(f.airframe->len(), 300.0);
        QVERIFY(f.airframe->mass(MassUnit::Gram) > 0);
    }

    // Without saved pane sizes each pane gets half the splitter; two zeros leave the form's sizes.
    void splitterPanesWithoutSavedSizes()
    {
        EditorFixture f;
        CBodyTubeController first(f.airframe);
        first.buildDialog(nullptr);
        QSplitter *splitter = first.form()->theSplitter;
        // An odd height, so that the halves are not whole numbers (200.5 each). The two panes and
        // the handle between them must still fit into the 401 pixels.
        splitter->resize(200, 401);
        first.restoreScreenMetrics();
        QCOMPARE(splitter->sizes().first() + splitter->handleWidth() + splitter->sizes().last() <= 401, true);

        // Zeros stored for both panes are a different case from nothing stored: applied as sizes
        // they would collapse the panes, so they have to be passed over.
        f.global->settings()->setInt("ApplicationScreens", "CBodyTubeTopPanel", 0);
        f.global->settings()->setInt("ApplicationScreens", "CBodyTubeBotPanel", 0);
        CBodyTubeController second(f.airframe);
        second.buildDialog(nullptr);
        // Read after buildDialog() and before the restore, so these are the sizes that come from
        // the form alone.
        const QList<int> formSizes = second.form()->theSplitter->sizes();
        second.restoreScreenMetrics();
        QCOMPARE(second.form()->theSplitter->sizes(), formSizes);
    }

    // The unit is set before the editor opens. A typed 2 then means inches, and the part receives
    // 2 * 25.4 = 50.8 mm.
    void lengthsTypedInTheUsersUnit()
    {
        EditorFixture f;
        f.global->lengthUnit = LengthUnit::Inch;
        f.open<CBodyTubeController>(f.airframe);
        type(f.widget<QLineEdit>("bodyODEdit"), "2"); // wider than the ID of 40 mm
        QCOMPARE(f.airframe->od(), 50.8);
    }

    // The fitting motor diameter: the largest listed one not above ID + 0.22 mm, else the smallest.
    void mountGetsTheFittingMotorDiameter_data()
    {
        QTest::addColumn<QList<int>>("diameters");
        QTest::addColumn<double>("innerDiameter");
        QTest::addColumn<double>("motorDiameter");
        // The list is in tenths of a millimetre. An ID of 24.8 allows up to 25.02, which gives
        // 24.0; 28.8 allows 29.02, so 29.0 still fits. An ID of 10 fits none and gets the
        // smallest, 18.0, and an empty list gives 0.
        const QList<int> listed{180, 240, 290};
        QTest::newRow("24.8") << listed << 24.8 << 24.0;
        QTest::newRow("10") << listed << 10.0 << 18.0;
        QTest::newRow("40") << listed << 40.0 << 29.0;
        QTest::newRow("28.8 within the allowance") << listed << 28.8 << 29.0;
        QTest::newRow("no motors") << QList<int>{} << 24.8 << 0.0;
    }
    void mountGetsTheFittingMotorDiameter()
    {
        QFETCH(QList<int>, diameters);
        QFETCH(double, innerDiameter);
        QFETCH(double, motorDiameter);
        EditorFixture f;
        // Inches are set so that a diameter shown in the user's unit would be noticed: 24.0 mm
        // would read as about 0.94.
        f.global->lengthUnit = LengthUnit::Inch;
        f.global->motorDiameters = diameters;
        // The ID is set on the part before opening, as the diameter is worked out from it when the
        // box is ticked.
        f.airframe->setID(innerDiameter);
        f.open<CBodyTubeController>(f.airframe);
        auto *mountBox = f.widget<QCheckBox>("bodyIsMotorMount");
        mountBox->click();
        QVERIFY(f.airframe->isMotorMount());
        QCOMPARE(f.airframe->motorDia(), motorDiameter);
        // Shown in millimetres whatever the user's unit, and not typed.
        auto *edit = f.widget<QLineEdit>("bodyMotorDiaEdit");
        QVERIFY(edit->isVisibleTo(f.editor->dialog()));
        QVERIFY(!edit->isEnabled());
        QCOMPARE(edit->text().toDouble(), motorDiameter);
        // The box writes without the recalculation and refresh of a change.
        QCOMPARE(f.host.refreshes, QList<int>{});
        // Unticking hides the field but keeps the diameter in the part.
        mountBox->click();
        QVERIFY(!edit->isVisibleTo(f.editor->dialog()));
        QCOMPARE(f.airframe->motorDia(), motorDiameter);
    }

    // Unload keeps the loadout aside; a second Unload finds nothing and keeps the cache.
    void unloadKeepsTheCachedLoadout()
    {
        EditorFixture f;
        // The part has to be a mount carrying a motor before the editor opens, as the Unload
        // button is enabled by that.
        f.airframe->setIsMotorMount(true);
        CEngineSet loadout;
        loadout.setEngineManufacturer(QStringLiteral("Quillon"));
        loadout.setEngineCode(QStringLiteral("Q12-5"));
        loadout.setEngineCount(1);
        f.airframe->setEngineSet(loadout);
        QVERIFY(f.airframe->hasMotor());
        f.open<CBodyTubeController>(f.airframe);
        auto *unload = f.widget<QPushButton>("bodyUnloadEngine");
        QVERIFY(unload->isEnabled());
        unload->click();
        QVERIFY(!f.airframe->hasMotor());
        // The unloaded motor is moved to the cached loadout, from where it can still be had.
        QVERIFY(f.airframe->cachedEngineSet()->hasEngine());
        QCOMPARE(f.host.refreshes, QList<int>{0x349});
        QVERIFY(!unload->isEnabled());
        // click() does nothing on a disabled button, so the slot is called by name. This reaches
        // the case of an Unload with nothing loaded.
        f.editor->metaObject()->invokeMethod(f.editor.get(), "unloadEngine");
        QVERIFY(f.airframe->cachedEngineSet()->hasEngine());
        // Still the one refresh of the first Unload: the second call returned without asking for
        // another.
        QCOMPARE(f.host.refreshes, QList<int>{0x349});
    }

    // Cancel, then No, after Unload or Load: the mount's loadout and the loadout it keeps aside are
    // put back as they were when the editor opened, in both tube editors.
    void cancelAnsweredNoPutsBackTheLoadout_data()
    {
        QTest::addColumn<bool>("insideTube");
        QTest::addColumn<QStringList>("actions");
        // Builds six rows, three action lists for each of the two editors. The printf-style
        // addRow() puts the editor's name into the row's title.
        for (const bool inside : {false, true}) {
            const char *editor = inside ? "inside tube" : "body tube";
            QTest::addRow("%s, after Unload", editor) << inside << QStringList{"unload"};
            QTest::addRow("%s, after Load", editor) << inside << QStringList{"load"};
            QTest::addRow("%s, after Unload and Load", editor) << inside << QStringList{"unload", "load"};
        }
    }
    void cancelAnsweredNoPutsBackTheLoadout()
    {
        QFETCH(bool, insideTube);
        QFETCH(QStringList, actions);
        EditorFixture f;
        CBodyTube *tube = insideTube ? f.mount : f.airframe;
        tube->setIsMotorMount(true);
        // The mount and the one motor on offer get the same diameter, so the motor chosen later
        // fits the mount.
        tube->setMotorDia(tube->fittingMotorDiameter());
        giveMotors(*f.global, tube->motorDia());
        // Mounted and cached loadouts carry different codes, L18-5 and L9-3, so a restore that
        // swapped them or filled both from one would be caught.
        tube->setEngineSet(loadoutOf(QStringLiteral("Lindel"), QStringLiteral("L18-5")));
        tube->setCachedEngineSet(loadoutOf(QStringLiteral("Lindel"), QStringLiteral("L9-3")));
        // Real copies, not pointers: the mount's own sets are changed by the actions and could not
        // serve as the reference.
        const CEngineSet loadout(*tube->engineSet());
        const CEngineSet cached(*tube->cachedEngineSet());
        CComponentEditor *editor = insideTube ? static_cast<CComponentEditor *>(f.open<CInsideTubeController>(tube))
                                              : f.open<CBodyTubeController>(tube);
        for (const QString &action : actions) {
            // Lives for one pass of the loop. It is filled for "load" alone, before the click that
            // runs the chooser, and is gone before the next action.
            std::optional<ModalDriver> chooser;
            if (action == "load")
                chooser.emplace([](QDialog &dialog) { chooseMotor(dialog, QStringLiteral("Q20-7")); });
            f.widget<QPushButton>(action == "load" ? "bodyLoadEngine" : "bodyUnloadEngine")->click();
        }
        // The last action decides: after "load" the chosen Q20-7 is mounted, after "unload"
        // nothing is. This makes sure there is something to restore before Cancel.
        QCOMPARE(tube->engineSet()->engineCode(), QString(actions.last() == "load" ? "Q20-7" : ""));

        QSignalSpy discarded(editor, &CComponentEditor::changesDiscarded);
        f.prompts.answer(QzanPromptService::No);
        QTest::mouseClick(f.widget<QPushButton>("cancelButton"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(discarded.count(), 1, orvextest::kEventWaitMs);
        QCOMPARE(f.prompts.texts("question"), QStringList{"Save your changes?"});
        QVERIFY2(tube->engineSet()->equals(loadout), qPrintable(tube->engineSet()->engineCode()));
        QVERIFY2(tube->cachedEngineSet()->equals(cached), qPrintable(tube->cachedEngineSet()->engineCode()));
    }

    // "Load an engine..." runs the motor chooser on the editor's dialog; a cancelled choice changes
    // nothing and asks for no refresh.
    void cancelledMotorChoiceChangesNothing()
    {
        // The mount starts without a motor, so one that slipped in despite the rejected chooser
        // would show in hasMotor().
        EditorFixture f;
        f.airframe->setIsMotorMount(true);
        f.airframe->setMotorDia(29);
        auto *editor = f.open<CBodyTubeController>(f.airframe);
        QObject *chooserParent = nullptr;
        ModalDriver driver([&](QDialog &dialog) {
            // The parent is only noted here and compared after the click, where a failing check
            // ends the test itself and not just the callback.
            chooserParent = dialog.parent();
            dialog.reject();
        });
        QTest::mouseClick(f.widget<QPushButton>("bodyLoadEngine"), Qt::LeftButton);
        QCOMPARE(chooserParent, editor->dialog());
        QVERIFY(!f.airframe->hasMotor());
        QCOMPARE(f.host.refreshes, QList<int>{});
    }

    // The refreshes the program is asked for, by what changed.
    void refreshMasks_data()
    {
        // The masks are the exact list of refreshes one edit causes. For the same length field the
        // inside tube asks for 0x49 where the body tube asks for 0x349, without the bits 0x300. A
        // name adds one refreshName signal to the usual mask.
        QTest::addColumn<bool>("inside");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("masks");
        QTest::addColumn<int>("nameRefreshes");
        QTest::newRow("body tube value") << false << "bodyLenEdit" << "310" << QList<int>{0x349} << 0;
        QTest::newRow("inside tube value") << true << "bodyLenEdit" << "80" << QList<int>{0x49} << 0;
        QTest::newRow("colour intensity") << false << "compDiffuseEdit" << "0.3" << QList<int>{3} << 0;
        QTest::newRow("name") << false << "compNameEdit" << "Upper airframe" << QList<int>{0x349} << 1;
    }
    void refreshMasks()
    {
        QFETCH(bool, inside);
        QFETCH(QString, edit);
        QFETCH(QString, text);
        QFETCH(QList<int>, masks);
        QFETCH(int, nameRefreshes);
        EditorFixture f;
        // The intensities take text in the full colour model.
        f.airframe->setSimpleColorModel(false);
        f.mount->setSimpleColorModel(false);
        CComponentEditor *editor = inside ? static_cast<CComponentEditor *>(f.open<CInsideTubeController>(f.mount))
                                          : f.open<CBodyTubeController>(f.airframe);
        QSignalSpy names(editor, &CComponentEditor::refreshName);
        // A disabled field would ignore the typing and the mismatch in the masks would be hard to
        // explain, so this is ruled out first.
        QVERIFY(f.widget<QLineEdit>(qPrintable(edit))->isEnabled());
        type(f.widget<QLineEdit>(qPrintable(edit)), text);
        QCOMPARE(f.host.refreshes, masks);
        QCOMPARE(names.count(), nameRefreshes);
    }

    // OK and Cancel that arrive while a refresh processes events are handled after it, from the event
    // loop.
    void okAndCancelWaitForTheRefresh_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::newRow("OK") << "okButtonClicked";
        QTest::newRow("Cancel") << "cancelButtonClicked";
    }
    void okAndCancelWaitForTheRefresh()
    {
        QFETCH(QString, slot);
        EditorFixture f;
        auto *editor = f.open<CBodyTubeController>(f.airframe);
        // Collects, for each ending signal, whether the editor was still refreshing at that
        // moment. Its length is also the number of endings.
        QList<bool> refreshingAtTheEnd;
        for (auto signal : {&CComponentEditor::changesSaved, &CComponentEditor::changesDiscarded})
            connect(editor, signal, [&] { refreshingAtTheEnd << editor->isRefreshing(); });
        // Queued, so the call waits in the event queue until handleRefresh() processes events and
        // then arrives in the middle of the refresh.
        QMetaObject::invokeMethod(editor, qPrintable(slot), Qt::QueuedConnection);
        editor->handleRefresh(1);
        // Checked right after the refresh returns: the call that came in during it must have been
        // put off, not carried out.
        QVERIFY(refreshingAtTheEnd.isEmpty());
        // Exactly one entry, and false: the editing ended once, and at a time when no refresh was
        // running.
        QTRY_COMPARE_WITH_TIMEOUT(refreshingAtTheEnd, QList<bool>{false}, 5000);
    }

    // A booster's part raises the editor's stage count to its stage when it opens; Cancel puts the
    // design's count back with the part, OK keeps it.
    void boosterPartShowsItsStage_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("Cancel") << false;
        QTest::newRow("OK") << true;
    }
    void boosterPartShowsItsStage()
    {
        QFETCH(bool, ok);
        EditorFixture f;
        CRocket &rocket = f.document.rocket();
        // The rocket has two stages of which the editor's view shows one, so a part of the second
        // stage would not be seen without raising the count.
        rocket.setStageCount(2);
        rocket.setViewStageCountEdit(1);
        CBodyTube *booster = addTube(rocket, rocket.stage2Parts(), "Booster");
        booster->setID(40);
        booster->changeMaterial(QStringLiteral("Kraft paper"), true);
        CComponentEditor *editor = f.open<CBodyTubeController>(booster);
        QCOMPARE(rocket.viewStageCountEdit(), 2);
        QSignalSpy ended(editor, ok ? &CComponentEditor::changesSaved : &CComponentEditor::changesDiscarded);
        if (ok)
            editor->okButtonClicked();
        else
            editor->cancelButtonClicked();
        QCOMPARE(ended.count(), 1);
        // Raising the count is not a change to the part, so Cancel asks nothing, although the
        // rocket's view count did change.
        QCOMPARE(f.prompts.texts("question"), QStringList());
        QCOMPARE(rocket.viewStageCountEdit(), ok ? 2 : 1);
    }

    // A new location reference keeps the tube where it is: Xb is measured anew.
    void locationReferenceKeepsThePlace()
    {
        EditorFixture f;
        f.open<CInsideTubeController>(f.mount);
        choose(f.widget<QComboBox>("compLocationModeCombo"), "From the base of the owning part.");
        QCOMPARE(f.mount->locationMode(), int(LocationMode::FromParentBase));
        // 200 mm behind the front of a 300 mm tube, the 70 mm tube ends 30 mm before its base.
        QVERIFY(qAbs(f.mount->xb() - (300.0 - 200.0 - 70.0)) < 1e-6);
        // The field follows the new reference too, and shows the 30 mm now measured from the base.
        QCOMPARE(f.widget<QLineEdit>("compXbEdit")->text().toDouble(), f.mount->xb());
    }

    // On a rocket of two stages, asking for three has to do nothing, while asking for two sends a
    // refresh and sets the count. The base view then shows that a change of view type sends a
    // refresh of its own.
    void stageViewsBeyondTheRocketSendNothing()
    {
        EditorFixture f;
        f.document.rocket().setStageCount(2);
        auto *editor = f.open<CBodyTubeController>(f.airframe);
        QSignalSpy refreshes(editor, &CComponentEditor::refresh);
        editor->viewStages3();
        QCOMPARE(refreshes.count(), 0);
        editor->viewStages2();
        QCOMPARE(refreshes.count(), 1);
        QCOMPARE(f.document.rocket().viewStageCountEdit(), 2);
        editor->viewAs_2Dbase();
        QCOMPARE(f.document.rocket().viewTypeEdit(), 1);
        QCOMPARE(refreshes.count(), 2);
        // The signal's argument for a change of view is 1, read from the last of the two refreshes
        // recorded.
        QCOMPARE(refreshes.last().first().toInt(), 1);
    }

    void helpTopicFollowsThePage_data()
    {
        QTest::addColumn<bool>("inside");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("topic");
        QTest::newRow("general") << false << "general" << "design_bodytube";
        QTest::newRow("colour") << false << "color" << "Design_color";
        QTest::newRow("texture") << false << "texture" << "Design_texture";
        QTest::newRow("inside tube") << true << "database" << "Design_InsideTube";
    }
    void helpTopicFollowsThePage()
    {
        QFETCH(bool, inside);
        QFETCH(QString, page);
        QFETCH(QString, topic);
        EditorFixture f;
        // Used as a statement for the sake of open() alone; the cast is there because both
        // branches of a conditional need a common type.
        inside ? static_cast<CComponentEditor *>(f.open<CInsideTubeController>(f.mount))
               : f.open<CBodyTubeController>(f.airframe);
        auto *tabs = f.widget<QTabWidget>("compEditTabs");
        // Pages are found by object name, so the order of the tabs plays no part in the topic that
        // is expected.
        tabs->setCurrentWidget(tabs->findChild<QWidget *>(page));
        QTest::mouseClick(f.widget<QPushButton>("helpButton"), Qt::LeftButton);
        QCOMPARE(f.host.helpTopics, QStringList{topic});
    }

    // Goes through the colour switches in order. With the simple model off, a single colour locks
    // the ambient colour button but leaves the intensities open; with the simple model on, the
    // specular intensity and the single colour box are locked as well.
    void simpleColourModelDisablesTheOwnColours()
    {
        EditorFixture f;
        f.open<CBodyTubeController>(f.airframe);
        // The box is set to off first, so that ticking it further down is a real change and sends
        // its signal.
        f.widget<QCheckBox>("compSimpleColorModel")->setChecked(false);
        f.widget<QCheckBox>("compUseSingleColor")->setChecked(true);
        QVERIFY(!f.widget<StyledButton>("compAmbientColorBtn")->isEnabled());
        QVERIFY(f.widget<QLineEdit>("compSpecularEdit")->isEnabled());
        f.widget<QCheckBox>("compSimpleColorModel")->setChecked(true);
        QVERIFY(!f.widget<QLineEdit>("compSpecularEdit")->isEnabled());
        QVERIFY(!f.widget<QCheckBox>("compUseSingleColor")->isEnabled());
        f.widget<QCheckBox>("compUseKnownCGCheck")->setChecked(true);
        QCOMPARE(f.widget<QLabel>("massOverrideNotice")->text(), QString("NOTE: Mass override is ON."));
    }

    void textureFileChosenFromTheBrowser()
    {
        EditorFixture f;
        auto *editor = f.open<CBodyTubeController>(f.airframe);
        // The capital extension is deliberate input: isJpeg() has to recognise it, and the path
        // has to be stored with its case unchanged.
        f.prompts.answer(QStringLiteral("/media/pictures/birch.JPG"));
        QTest::mouseClick(f.widget<QPushButton>("compTextureBrowse"), Qt::LeftButton);
        QCOMPARE(f.airframe->texture().file(), QString("/media/pictures/birch.JPG"));
        QVERIFY(f.airframe->texture().isJpeg());
        QCOMPARE(f.widget<QLineEdit>("compTextureFileEdit")->text(), QString("/media/pictures/birch.JPG"));
        QString folder;
        f.global->settings()->getString("UI", "LastTexturePath", QString(), folder);
        // The folder is remembered without the file name, from the path that was chosen.
        QCOMPARE(folder, QString("/media/pictures"));
        // The second browse is cancelled and must leave the texture chosen first in place, not
        // clear it.
        f.prompts.cancel();
        QTest::mouseClick(f.widget<QPushButton>("compTextureBrowse"), Qt::LeftButton);
        QCOMPARE(f.airframe->texture().file(), QString("/media/pictures/birch.JPG"));
        Q_UNUSED(editor);
    }

    // Choosing a record of the class database fills the sizes and the material.
    void chooseFromDatabaseFillsTheTube_data()
    {
        QTest::addColumn<QString>("maker");
        QTest::addColumn<double>("id");
        QTest::addColumn<double>("od");
        QTest::addColumn<double>("length");
        QTest::addColumn<QString>("material");
        QTest::newRow("millimetres") << "Bravo Rockets" << 24.1 << 25.4 << 457.0 << "Kraft paper";
        // The record in inches is converted to millimetres: 0.95 becomes 24.13, 1 becomes 25.4 and
        // 18 becomes 457.2.
        QTest::newRow("inches") << "Delta Works" << 0.95 * 25.4 << 25.4 << 18 * 25.4 << "Phenolic";
    }
    void chooseFromDatabaseFillsTheTube()
    {
        QFETCH(QString, maker);
        QFETCH(double, id);
        QFETCH(double, od);
        QFETCH(double, length);
        QFETCH(QString, material);
        EditorFixture f;
        // The database file is written before the editor opens and the button is clicked, so the
        // chooser has records to show.
        writeFile(f.global->dataFilePath("BTDATA.CSV"), kTubes);
        auto *editor = f.open<CBodyTubeController>(f.airframe);
        QSignalSpy chosen(editor, &CComponentEditor::databaseChoiceMade);
        // Runs while the chooser is open inside the click below. A check failing here leaves the
        // callback, not the test; the signal count after the click then shows that nothing was
        // chosen.
        ModalDriver driver([&](QDialog &dialog) {
            QCOMPARE(dialog.parent(), editor->dialog());
            auto *table = dialog.findChild<COXDatabaseTable *>();
            // The row is found by the maker's full name, which has to occur once in the table, so
            // that the double click is sure to hit the intended record.
            const QList<QTableWidgetItem *> found = table->findItems(maker, Qt::MatchExactly);
            QCOMPARE(found.size(), 1);
            const QPoint centre = table->visualItemRect(found.first()).center();
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
            QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centre);
        });
        QTest::mouseClick(f.widget<QPushButton>("chooseFromDatabase"), Qt::LeftButton);
        QCOMPARE(chosen.count(), 1);
        // The sizes pass through text and, for one record, a unit conversion, so they are compared
        // with a small tolerance.
        QVERIFY(qAbs(f.airframe->id() - id) < 1e-4);
        QVERIFY(qAbs(f.airframe->od() - od) < 1e-4);
        QVERIFY(qAbs(f.airframe->len() - length) < 1e-4);
        QCOMPARE(f.airframe->material(), material);
        QCOMPARE(f.airframe->partMfg(), maker);
        QCOMPARE(f.widget<QLineEdit>("compPartMfgEdit")->text(), maker);
    }

    // Marking a part as custom replaces the maker by "Custom" and empties the part number, in the
    // part and in the maker's field. It asks for no refresh.
    void markAsCustomClearsTheCatalogueFields()
    {
        EditorFixture f;
        f.airframe->setPartMfg(QString("Bravo Rockets"));
        f.airframe->setPartNo(QString("BR-2"));
        f.open<CBodyTubeController>(f.airframe);
        QTest::mouseClick(f.widget<QPushButton>("markAsCustom"), Qt::LeftButton);
        QCOMPARE(f.airframe->partMfg(), QString("Custom"));
        QCOMPARE(f.airframe->partNo(), QString());
        QCOMPARE(f.widget<QLineEdit>("compPartMfgEdit")->text(), QString("Custom"));
        QCOMPARE(f.host.refreshes, QList<int>{});
    }
};

// The moc output is included below because the class with Q_OBJECT is defined in this .cpp;
// without it the class's meta-object code would be missing when linking.
ORVEX_TEST(TestTubeEditors)
#include "tst_TubeEditors.moc"
