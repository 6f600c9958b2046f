/*
 * Opens the cluster wizard from the components page, walks its pages and checks what it leaves in
 * the design, its previews and its messages. A test builds a ClusterDesign and hands runWizard a
 * script that works on the open wizard and ends it by Finish or by reject(). What the design
 * became is compared after runWizard returns, and so are values the script collected through its
 * captures. Scripts find their place by page id: the pattern is chosen on page 1, one Next after
 * the introduction, and Finish is tried on page 4. The pattern buttons are driven through press(),
 * and the pictures are judged by colour in checkPreview().
 */
#include "DesignBuilder.h"
#include "DesignFixture.h"
#include "EditorActions.h"
#include "common/ModalDriver.h"
#include "common/PixelBoxes.h"
#include "common/TestMain.h"
#include "design/CClusterWizardController.h"
#include "render2d/CRender.h"
#include "svg/widgets/QzanView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>
#include <set>

namespace {

// A design of a nose and an airframe (ID 100 mm) holding an inside tube of OD 24 mm with a mass
// object in it, and a fin set after it.
struct ClusterDesign : DesignFixture
{
    // Both are set in the constructor and point at parts held in the rocket's own lists.
    CBodyTube *airframe = nullptr;
    CBodyTube *motorTube = nullptr;

    // Makes five parts: two at stage level, two in the airframe and one in the motor tube. The
    // tests that count parts or serial numbers build on these figures, so a part added here
    // changes their sums.
    ClusterDesign()
    {
        addPart(rocket(), rocket().stage3Parts(), PartType::NoseCone, QStringLiteral("Nose"));
        airframe = addTube(rocket(), rocket().stage3Parts(), QStringLiteral("Airframe"));
        // The bore leaves ample room for the patterns: four 24 mm tubes on a ring of 16.97 mm
        // reach 28.97 mm from the axis, well within the 50 mm there are.
        airframe->setOD(101);
        airframe->setID(100);
        motorTube = addTube(rocket(), airframe->attachedParts(), QStringLiteral("Motor tube"), true);
        motorTube->setOD(24);
        motorTube->setID(23);
        addPart(rocket(), motorTube->attachedParts(), PartType::MassObject, QStringLiteral("Igniter wire"));
        // The fins follow the motor tube, so a test can tell tubes appended at the end of the list
        // from tubes inserted beside the first one.
        addFins(rocket(), airframe->attachedParts(), QStringLiteral("Fins"), 3);
        // Comes after the last insertion; a test that inserts more parts has to run this step
        // again.
        rocket().updateParts(UpdateStep::AssignOwner);
    }
};

// Emits pressed() itself instead of clicking, so only what is connected to that signal runs, and
// released() and clicked() stay silent. A missing button fails the test, but QVERIFY returns from
// this helper only and the calling script goes on.
void press(QWizard &wizard, const char *buttonName)
{
    auto *button = wizard.findChild<QPushButton *>(QString::fromLatin1(buttonName));
    QVERIFY(button);
    emit button->pressed();
}

void shoot(QWizard &wizard, const QString &name)
{
    // The short wait runs the event loop, so pending layout and paint events are handled before
    // the page is grabbed.
    QTest::qWait(20);
    QVERIFY(wizard.grab().save(screenshotPath(name)));
}

// Runs the wizard from the components page on the selected part with the script inside.
void runWizard(ClusterDesign &f, CRocketPart *part, const std::function<void(QWizard &)> &script)
{
    // The click below carries no part, so the selection has to be made first.
    f.select(part);
    bool shown = false;
    // Has to exist before the click: the dialog is modal, and click() returns only once the script
    // has ended the wizard.
    ModalDriver driver([&](QDialog &dialog) {
        auto *wizard = qobject_cast<QWizard *>(&dialog);
        QVERIFY(wizard);
        // Set before the script runs, so that a check failing inside the script is not reported as
        // a wizard that never opened.
        shown = true;
        script(*wizard);
    });
    f.form->findChild<QAbstractButton *>("comp_clusterwizard")->click();
    // Without this a click that opens nothing would pass, as the checks inside the script would
    // simply not run.
    QVERIFY(shown);
}

// Gives the parts and the parts attached to them the colour.
void paintParts(const CRocketPartList &parts, const QzanColor &color)
{
    for (CRocketPart *part : parts) {
        part->setColor(color);
        paintParts(part->attachedParts(), color);
    }
}

// Checks the preview shown: the cluster (blue) in its airframe (green) whole in the middle of the
// view, and nothing black or grey, such as a text block or an icon, drawn with it.
void checkPreview(QWizard &wizard, const QString &name)
{
    using namespace pixelboxes;
    QzanView *shown = nullptr;
    // The search returns the views of all pages; pages other than the current one are hidden,
    // which leaves the view wanted here.
    for (QzanView *view : wizard.findChildren<QzanView *>())
        if (view->isVisible())
            shown = view;
    QVERIFY2(shown, qPrintable(name));
    const QImage image = shown->grab().toImage();
    QVERIFY(image.save(screenshotPath(name)));
    // One box round both colours, so the airframe and the cluster are measured together. The
    // caller must have painted the design green beforehand.
    const QRect rocketBox = boxOf(image, [](QRgb c) { return greenish(c) || bluish(c); });
    // Blue is looked for separately, since the green airframe alone would already give a box that
    // is not empty.
    QVERIFY2(!boxOf(image, bluish).isEmpty(), qPrintable(name + QStringLiteral(": no cluster")));
    const QRect view(QPoint(0, 0), image.size());
    // A box that touches the outermost pixels counts as cut: in an image 400 pixels wide it has to
    // lie within columns 1 to 398.
    QVERIFY2(view.adjusted(1, 1, -1, -1).contains(rocketBox),
             qPrintable(QStringLiteral("%1: the rocket %2 cut by the view's edge").arg(name, describe(rocketBox))));
    // The base view sits 2 mm right of the middle of its box: 2 % of this rocket's span.
    const QPointF offMiddle = QRectF(rocketBox).center() - QRectF(view).center();
    // The slack is 2 pixels each way, with 3 % of the rocket's width added on the right for the
    // base view's shift. A rocket 300 pixels wide may thus sit from 2 pixels left to 11 pixels
    // right of the middle.
    QVERIFY2(offMiddle.x() >= -2 && offMiddle.x() <= 0.03 * rocketBox.width() + 2 && std::abs(offMiddle.y()) <= 2,
             qPrintable(QStringLiteral("%1: the rocket %2 off the middle").arg(name, describe(rocketBox))));
    // Inside the view's frame.
    const QRect dark = boxOf(image.copy(view.adjusted(1, 1, -1, -1)), [](QRgb c) {
        // Dark means a grey value under 200 with channels less than 40 apart. A mid grey of 128,
        // 128, 128 is caught; the green 0, 192, 0 has a spread of 192 and passes, and white is too
        // light to count.
        return qGray(c) < 200 && std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)}) < 40;
    });
    QVERIFY2(dark.isEmpty(), qPrintable(QStringLiteral("%1: something dark at %2").arg(name, describe(dark))));
}

} // namespace

// Each test builds its own ClusterDesign, so no design carries over from one to the next. The
// logging rules and the message handler that finishingBuildsNoPreview() changes belong to the
// whole process and are put back there.
class TestClusterWizard : public QObject
{
    Q_OBJECT

private slots:
    void fourTubesMakeTheCluster()
    {
        ClusterDesign f;
        // Drops what building the design may have recorded, so the last comparison sees the
        // wizard's refreshes alone.
        f.host.refreshes.clear();
        runWizard(f, f.motorTube, [](QWizard &wizard) {
            wizard.next();
            press(wizard, "cluster4Button");
            // Going by the page id keeps the test free of how many Next steps lie between the
            // pattern and the last page.
            while (wizard.currentId() < 4)
                wizard.next();
            QVERIFY(wizard.button(QWizard::FinishButton)->isEnabled());
            wizard.button(QWizard::FinishButton)->click();
        });
        const CRocketPartList &held = f.airframe->attachedParts();
        QCOMPARE(held.size(), 5);
        // The selected tube stays in place as the same object and becomes tube 1. The three new
        // ones come after the fins, which is why the tubes are read from places 0, 2, 3 and 4.
        QCOMPARE(held[0], static_cast<CRocketPart *>(f.motorTube));
        QCOMPARE(held[1]->name(), QStringLiteral("Fins"));
        const QStringList names{QStringLiteral("cluster motor tube 1"), QStringLiteral("cluster motor tube 2"),
                                QStringLiteral("cluster motor tube 3"), QStringLiteral("cluster motor tube 4")};
        const CRocketPart *tubes[] = {held[0], held[2], held[3], held[4]};
        // Neighbouring tubes touch, so their centres are 24 mm apart: 24 / (2 sin 45°) = 16.97 mm
        // from the axis.
        const double r4 = 24 / (2 * std::sin(3.14159265358979 / 4));
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(tubes[i]->name(), names[i]);
            QCOMPARE(tubes[i]->attachedParts().size(), 1);
            QVERIFY(std::fabs(tubes[i]->radialLoc() - r4) < 1e-3);
            // Angles are in radians, a quarter turn apart from tube to tube: 0, 1.571, 3.142 and
            // 4.712.
            QVERIFY(std::fabs(tubes[i]->radialAngle() - i * 3.14159265358979 / 2) < 1e-4);
        }
        QList<int> serials;
        collectSerials(f.rocket().stage3Parts(), serials);
        // Two parts at stage level, five in the airframe and one mass object in each of the four
        // tubes make 11. All serial numbers must differ, so the copied tubes and their contents
        // may not keep those of the original.
        QCOMPARE(serials.size(), 2 + 5 + 4);
        const std::set<int> unique(serials.begin(), serials.end());
        QCOMPARE(int(unique.size()), serials.size());
        // The whole cluster is announced by a single refresh, not by one for each tube.
        QCOMPARE(f.host.refreshes, QList<int>{-1});
    }

    // Finish with no pattern chosen (the tube alone, as the preview shows it) adds nothing and
    // says so.
    void finishWithoutAPatternSaysNothingIsAdded()
    {
        ClusterDesign f;
        // Cloned before the wizard opens, so that isEqual() compares with the untouched design.
        std::unique_ptr<CRocket> before(f.rocket().clone());
        f.host.refreshes.clear();
        runWizard(f, f.motorTube, [](QWizard &wizard) {
            while (wizard.currentId() < 4)
                wizard.next();
            // Finish is offered even without a pattern; the message checked below is what tells
            // the user that nothing happens.
            QVERIFY(wizard.button(QWizard::FinishButton)->isEnabled());
            wizard.button(QWizard::FinishButton)->click();
        });
        QCOMPARE(f.prompts.texts("message"),
                 QStringList{QStringLiteral("Nothing is added: no cluster pattern was chosen.")});
        QVERIFY(f.rocket().isEqual(*before));
        QCOMPARE(f.host.refreshes, QList<int>{});
    }

    // On a 1024 x 768 screen (a framed window of 1000 x 700) the introduction is read whole: its
    // lines wrap within the page rather than run past its right edge.
    void theIntroductionIsReadWholeOnASmallScreen()
    {
        ClusterDesign f;
        runWizard(f, f.motorTube, [](QWizard &wizard) {
            wizard.resize(1000, 700);
            QApplication::processEvents();
            auto *label = wizard.findChild<QLabel *>(QStringLiteral("textLabel1"));
            QVERIFY(label && label->isVisible());
            // A resize cannot go below a widget's minimum size, so a page that demands more room
            // would leave the wizard wider than asked.
            QVERIFY2(wizard.width() <= 1000, qPrintable(QString::number(wizard.width())));
            // The size hint of a wrapping label assumes a width of its own choosing, so the height
            // is asked for the width the label really has. A label that does not wrap needs its
            // full size hint.
            const QSize needed = label->wordWrap()
                                     ? QSize(label->minimumSizeHint().width(), label->heightForWidth(label->width()))
                                     : label->sizeHint();
            QVERIFY2(needed.width() <= label->width() && needed.height() <= label->height(),
                     qPrintable(QStringLiteral("%1 x %2 in %3 x %4")
                                    .arg(needed.width()).arg(needed.height()).arg(label->width()).arg(label->height())));
            shoot(wizard, QStringLiteral("CClusterWizardDlg-introduction-1000x700"));
            wizard.reject();
        });
    }

    void cancelAfterPreviewsLeavesTheDesign()
    {
        ClusterDesign f;
        std::unique_ptr<CRocket> before(f.rocket().clone());
        f.host.refreshes.clear();
        runWizard(f, f.motorTube, [](QWizard &wizard) {
            wizard.next();
            // Several patterns are tried in turn, so tubes left behind by any one of the previews
            // would make the design differ from the clone.
            for (const char *button : {"cluster2Button", "cluster6bButton", "clusterNButton", "cluster5aButton"})
                press(wizard, button);
            wizard.next();
            wizard.next();
            wizard.reject();
        });
        QVERIFY(f.rocket().isEqual(*before));
        QCOMPARE(f.host.refreshes, QList<int>{});
    }

    // The custom ring keeps its count while the typed one lies outside 2..128 or is no number; the
    // text stays as typed and Next refuses it, naming the field, on the same page.
    void customCountIsRefusedOutsideItsRange()
    {
        ClusterDesign f;
        // The controller is the wizard itself, so this pointer is used only inside the script; the
        // lists carry the results out.
        CClusterWizardController *seen = nullptr;
        QList<int> counts;
        QStringList refusals;
        runWizard(f, f.motorTube, [&](QWizard &wizard) {
            seen = dynamic_cast<CClusterWizardController *>(&wizard);
            QVERIFY(seen);
            wizard.next();
            press(wizard, "clusterNButton");
            wizard.next();
            const int page = wizard.currentId();
            auto *edit = wizard.findChild<QLineEdit *>("tubeCountEdit");
            QVERIFY(edit->isEnabled());
            // The valid 5 comes first and sets the count; 0, 1, 129 and x must then leave it
            // alone, which gives five readings of 5.
            for (const char *typed : {"5", "0", "1", "129", "x"}) {
                edit->setText(QString::fromLatin1(typed));
                // setText() does not emit textEdited(), which QLineEdit keeps for typing, so the
                // signal is sent by hand.
                emit edit->textEdited(edit->text());
                counts << seen->server().count();
            }
            // Leaving the field must not put the last valid count back over what was typed.
            emit edit->editingFinished();
            QCOMPARE(edit->text(), QStringLiteral("x"));
            // Each bad text is tried with Next: the page has to stay, and the newest message is
            // kept for comparison after the wizard has closed.
            for (const char *typed : {"x", "129", "1"}) {
                edit->setText(QString::fromLatin1(typed));
                emit edit->textEdited(edit->text());
                wizard.next();
                QCOMPARE(wizard.currentId(), page);
                refusals << f.prompts.texts("message").last();
            }
            // A valid count frees the page again, so an earlier refusal does not linger.
            edit->setText(QStringLiteral("5"));
            emit edit->textEdited(edit->text());
            wizard.next();
            QVERIFY(wizard.currentId() != page);
            wizard.reject();
        });
        QCOMPARE(counts, QList<int>({5, 5, 5, 5, 5}));
        QCOMPARE(refusals, QStringList({"Errors detected:\nThe number of tubes in the cluster: \"x\" is not a number "
                                        "(numbers are written as 1250.5, with a point and without thousands separators).",
                                        "Errors detected:\nThe number of tubes in the cluster: 129 is outside its range "
                                        "(2 to 128).",
                                        "Errors detected:\nThe number of tubes in the cluster: 1 is outside its range "
                                        "(2 to 128)."}));
    }

    void warningsShowWhenTheClusterDoesNotFit()
    {
        ClusterDesign f;
        // Just too narrow: three touching tubes have their centres at 24 / (2 sin 60°) = 13.856 mm
        // and reach 25.856 mm, so they need a bore of 51.713 mm.
        f.airframe->setID(51.7);
        runWizard(f, f.motorTube, [&](QWizard &wizard) {
            wizard.next();
            press(wizard, "clusterButton3a");
            while (wizard.currentId() < 4)
                wizard.next();
            QVERIFY(!wizard.findChild<QLabel *>("warningLabel")->isHidden());
            // The misfit also blocks Finish, not only shows the label.
            QVERIFY(!wizard.button(QWizard::FinishButton)->isEnabled());
            shoot(wizard, QStringLiteral("CClusterWizardDlg-5-final-warning"));
            wizard.reject();
        });
    }

    // The previews draw neither a text block nor an icon: the cluster fills each preview whole,
    // at the wizard's first size and after it was made smaller.
    void previewsShowTheClusterWholeAndAlone()
    {
        ClusterDesign f;
        const QzanColor green(QStringLiteral("#00c000"));
        paintParts(f.rocket().stage3Parts(), green);
        runWizard(f, f.motorTube, [&](QWizard &wizard) {
            auto &controller = static_cast<CClusterWizardController &>(wizard);
            QVERIFY(controller.drawing());
            CRenderOptions options = controller.drawing()->options();
            // With the parts and both of these colours green, checkPreview() can take dark or grey
            // pixels for something other than the rocket.
            options.rgbDrawing = options.rgbHighlight = green;
            controller.drawing()->setOptions(options);
            wizard.next();
            press(wizard, "cluster6aButton");
            for (const QSize &size : {QSize(1440, 720), QSize(900, 560)}) {
                wizard.resize(size);
                QApplication::processEvents();
                const QString wide = QStringLiteral("CClusterWizardDlg-preview-%1").arg(size.width());
                // Does nothing for the first size, which starts on the pattern page; for the
                // second it returns there from the final page.
                while (wizard.currentId() > 1)
                    wizard.back();
                checkPreview(wizard, wide + QStringLiteral("-pattern"));
                // Pressed only once the pattern page has been checked, so the three pages that
                // follow show the custom ring.
                press(wizard, "clusterNButton");
                for (const char *page : {"-custom-ring", "-names", "-final"}) {
                    wizard.next();
                    QApplication::processEvents();
                    checkPreview(wizard, wide + QLatin1String(page));
                }
            }
            wizard.reject();
        });
    }

    // The ring page after a pattern shows what the pattern makes: its tubes and the radius of the
    // ring their centres lie on (R_n = D / (2 sin(180°/n)) for a ring of n tubes of diameter D),
    // greyed, as only the custom ring takes them.
    void theRingPageShowsWhatThePatternMakes_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("tubes");
        QTest::addColumn<double>("radiusMm");
        const double pi = 3.14159265358979;
        // The expected radii for 24 mm tubes: two touch at 12 mm, three in a triangle lie at
        // 13.856 mm, and the outer ones of three in a line are a full diameter from the middle.
        // Four lie at 16.971 mm and six at 24 / (2 sin 30°) = 24 mm.
        QTest::newRow("two in line") << "cluster2Button" << 2 << 12.0;
        QTest::newRow("three in a triangle") << "clusterButton3a" << 3 << 24 / (2 * std::sin(pi / 3));
        QTest::newRow("three in a line") << "cluster3bButton" << 3 << 24.0;
        QTest::newRow("four in a square") << "cluster4Button" << 4 << 24 / (2 * std::sin(pi / 4));
        QTest::newRow("six round a centre") << "cluster6aButton" << 6 << 24.0;
    }
    void theRingPageShowsWhatThePatternMakes()
    {
        QFETCH(QString, button);
        QFETCH(int, tubes);
        QFETCH(double, radiusMm);
        ClusterDesign f;
        // Set before the wizard opens, so the radius in the field can be compared with the
        // millimetres of the row directly.
        f.global->lengthUnit = LengthUnit::Millimeter;
        runWizard(f, f.motorTube, [&](QWizard &wizard) {
            wizard.next();
            press(wizard, qPrintable(button));
            wizard.next();
            auto *count = wizard.findChild<QLineEdit *>("tubeCountEdit");
            auto *radius = wizard.findChild<QLineEdit *>("clusterRadiusEdit");
            QCOMPARE(count->text(), QString::number(tubes));
            // The tolerance allows for a text rounded to two decimals: 13.856 written as 13.86 is
            // less than 0.004 off.
            QVERIFY2(std::abs(radius->text().toDouble() - radiusMm) < 0.005, qPrintable(radius->text()));
            QVERIFY(!count->isEnabled());
            QVERIFY(!radius->isEnabled());
            if (button == QLatin1String("clusterButton3a"))
                shoot(wizard, QStringLiteral("CClusterWizardDlg-3-ring-after-three"));
            // The custom ring starts from what was shown and can be set again.
            wizard.back();
            press(wizard, "clusterNButton");
            wizard.next();
            QVERIFY(count->isEnabled());
            QCOMPARE(count->text(), QString::number(tubes));
            wizard.reject();
        });
    }

    void notABodyTubeShowsNothing()
    {
        // The controller is used directly and no ModalDriver is set up, since run() must refuse
        // the fin set and return 0 without opening a dialog.
        ClusterDesign f;
        CClusterWizardController wizard;
        CRocketPart *fins = f.airframe->attachedParts().last();
        QCOMPARE(wizard.run(fins), 0);
        QVERIFY(!wizard.isVisible());
    }

    // A design past what a preview draws: the preview draws the bound, the cluster first, and says
    // so in red.
    void aLargeDesignsPreviewShowsTheClusterAndTheBound()
    {
        ClusterDesign f;
        const int fillers = CRender::MostPreviewParts + 20;
        // The fillers go in at place 1, between the nose and the airframe. This pushes the cluster
        // to the end of the list, past the bound, where drawing in list order would leave it out.
        for (int n = 1; n <= fillers; ++n)
            f.rocket().stage3Parts().insert(1, f.rocket().createPart(PartType::BodyTube, true));
        f.rocket().updateParts(UpdateStep::AssignOwner);
        // The five parts of ClusterDesign come on top of the fillers.
        const int parts = fillers + 5;
        runWizard(f, f.motorTube, [&](QWizard &wizard) {
            auto *controller = dynamic_cast<CClusterWizardController *>(&wizard);
            QVERIFY(controller);
            wizard.next();
            press(wizard, "cluster4Button");
            const CRender &drawing = *controller->drawing();
            // The copy of the design holds the three more tubes of the cluster, each with its part.
            QCOMPARE(drawing.shownPartCount(), parts + 3 * 2);
            QCOMPARE(drawing.drawnPartCount(), CRender::MostPreviewParts);
            QCOMPARE(drawing.partsLeftOutText(),
                     QStringLiteral("The preview shows %1 of the %2 parts of the design: it draws at most %1.")
                         .arg(CRender::MostPreviewParts)
                         .arg(parts + 6));
            QzanView *shown = nullptr;
            for (QzanView *view : wizard.findChildren<QzanView *>())
                shown = view->isVisible() ? view : shown;
            QVERIFY(shown);
            const QImage image = shown->grab().toImage();
            QVERIFY(image.save(screenshotPath(QStringLiteral("CClusterWizardDlg-past-the-preview-bound"))));
            using namespace pixelboxes;
            QVERIFY2(!boxOf(image, bluish).isEmpty(), "no cluster");
            // Strong red with little green and blue: neither the blue cluster nor grey text fits
            // this, so a hit is the note.
            QVERIFY2(!boxOf(image, [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80; }).isEmpty(),
                     "no red note");
            wizard.reject();
        });
    }

    // Finish adds the cluster without building another preview: no copy of the design is
    // recalculated once the wizard is done.
    void finishingBuildsNoPreview()
    {
        ClusterDesign f;
        // Static because the message handler below is a lambda without captures, as a plain
        // function pointer requires, and can reach only static variables.
        static int recalculations = 0;
        recalculations = 0;
        // The count is taken from debug messages of this category, which would not reach the
        // handler while the category is off.
        QLoggingCategory::setFilterRules(QStringLiteral("orvex.model.recalculation.debug=true"));
        static QtMessageHandler previous = nullptr;
        runWizard(f, f.motorTube, [](QWizard &wizard) {
            wizard.next();
            press(wizard, "cluster4Button");
            while (wizard.currentId() < 4)
                wizard.next();
            // Installed only on the last page, after the previews of the earlier pages were built,
            // so that just the work done by Finish is counted. Matching messages are swallowed and
            // the others go on to the former handler.
            previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
                if (text.startsWith(QLatin1String("CRocket::RecalculateData()")))
                    ++recalculations;
                else if (previous)
                    previous(type, context, text);
            });
            wizard.button(QWizard::FinishButton)->click();
        });
        // Handler and rules are restored before the comparisons, because a failing QCOMPARE leaves
        // the test at once. If the script never reached the installation, previous is null and
        // Qt's default handler returns.
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
        // Shows that Finish really added the three tubes, so a count of 0 does not come from a
        // wizard that did nothing.
        QCOMPARE(f.airframe->attachedParts().size(), 5);
        QCOMPARE(recalculations, 0);
    }

    void screenshotsOfEveryPage()
    {
        ClusterDesign f;
        runWizard(f, f.motorTube, [](QWizard &wizard) {
            QCOMPARE(wizard.objectName(), QStringLiteral("CClusterWizardDlg_gui"));
            QCOMPARE(wizard.property("caption").toString(), QStringLiteral("Orvex cluster wizard"));
            shoot(wizard, QStringLiteral("CClusterWizardDlg-1-introduction"));
            wizard.next();
            press(wizard, "cluster6aButton");
            shoot(wizard, QStringLiteral("CClusterWizardDlg-2-pattern"));
            // The custom ring replaces the pattern after its picture was taken, so the next page
            // is shot with its fields open for input.
            press(wizard, "clusterNButton");
            wizard.next();
            shoot(wizard, QStringLiteral("CClusterWizardDlg-3-custom-ring"));
            wizard.next();
            shoot(wizard, QStringLiteral("CClusterWizardDlg-4-names"));
            wizard.next();
            shoot(wizard, QStringLiteral("CClusterWizardDlg-5-final"));
            wizard.reject();
        });
    }
};

// The Q_OBJECT class is defined in this source file, so the moc output has to be included after
// it.
ORVEX_TEST(TestClusterWizard)
#include "tst_ClusterWizard.moc"
