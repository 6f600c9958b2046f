/*
 * Runs the cluster wizard over a pattern server that computes where the copies of a tube go. Page
 * changes, pattern buttons and field edits all lead to updateCluster, which takes the form's
 * values, hands them to the server, has the positions computed and draws the preview on the shown
 * page. run resets the values, binds them to the fields and gives the server its tube before the
 * dialog opens. When the dialog has ended it drops the binders and updates once more, so that the
 * server holds the final values.
 */
#include "design/CClusterWizardController.h"

#include "appstate/COrvexGlobal.h"
#include "foundation/QzanNumberText.h"
#include "foundation/UnitConversion.h"
#include "foundation/UnitKind.h"
#include "foundation/widgets/NumberEntry.h"
#include "foundation/widgets/UIEditValue.h"
#include "foundation/widgets/UIValueWithUnits.h"
#include "model/CRocket.h"
#include "model/CRocketPart.h"
#include "render2d/CRender.h"
#include "svg/widgets/QzanView.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

const char *const kDefaultPrefix = "cluster motor tube";
// Only the title and the base view.
constexpr uint32_t kPreviewBaseItems = 0x202;
constexpr double kLargestRotationDeg = 180;

// The pattern of each button.
struct PatternButton
{
    // Compared with the object name of the pressed button, so it must match the name in the form
    // exactly.
    const char *name;
    int pattern;
};
const PatternButton kPatternButtons[] = {
    {"cluster2Button", 0},  {"clusterButton3a", 1}, {"cluster3bButton", 2}, {"cluster4Button", 3},
    {"cluster5aButton", 4}, {"cluster5bButton", 5}, {"cluster6aButton", 6}, {"cluster6bButton", 7},
    {"clusterNButton", ClusterPatternServer::CustomRing},
};

int userLengthUnit()
{
    return theOrvexGlobal ? theOrvexGlobal->lengthUnit : LengthUnit::Inch;
}

} // namespace

CClusterWizardController::CClusterWizardController(QWidget *parent)
    : CClusterWizardDlg(parent)
    , m_prefix(QString::fromLatin1(kDefaultPrefix))
{
    // QWizard also sends this for the first page as it opens, so a cluster is computed before a
    // pattern is picked. On later pages it draws the preview that was skipped while its page was
    // hidden.
    connect(this, &QWizard::currentIdChanged, this, [this] { updateCluster(); });
    for (QPushButton *button : patternGroup->findChildren<QPushButton *>()) {
        connect(button, &QPushButton::pressed, this,
                [this, button] { patternButtonPressed(button->objectName()); });
    }
    for (QzanView *view : previews()) {
        view->newDocument();
        // A view resized (the wizard fitted to its screen, or by the user) draws its preview anew.
        connect(view, &QzanView::lastSize, this, [this, view] { drawPreview(view); });
    }
}

CClusterWizardController::~CClusterWizardController() = default;

QList<QzanView *> CClusterWizardController::previews() const
{
    return {rocketPreview, rocketPreview_2, rocketPreview_3, rocketPreview_4};
}

int CClusterWizardController::run(CRocketPart *part)
{
    // The defaults are set before valueToGuiAll shows them, so a second run does not start from
    // the choices of the first.
    m_tubeCount = MinTubeCount;
    m_ringRadius = 0;
    m_prefix = QString::fromLatin1(kDefaultPrefix);
    m_rotationDeg = 0;
    bindValues();
    valueToGuiAll(m_binders);

    // A copy, so that the reduced set of base view items stays with the previews and the user's
    // own options keep theirs.
    CRenderOptions options(theOrvexGlobal ? theOrvexGlobal->renderOptions : CRenderOptions());
    options.baseViewItems = kPreviewBaseItems;
    // Made without a rocket: updateCluster sets the server's preview rocket before it draws.
    m_drawing = std::make_unique<CRender>(nullptr, options, userLengthUnit(),
                                          theOrvexGlobal ? theOrvexGlobal->massUnit : MassUnit::Gram);
    m_drawing->setPreview(true);
    int result = 0;
    // Must be cleared before the dialog opens, because updateCluster and drawPreview draw nothing
    // while it is set.
    m_ended = false;
    if (part && part->partType() == PartType::BodyTube) {
        m_server.setTube(part);
        result = runDialog();
    }
    // The binders stay children of the wizard. With the list empty, the last updateCluster leaves
    // radius, prefix and rotation as they were last taken, and showPatternSize skips the two null
    // binders.
    m_binders.clear();
    m_countBinder = nullptr;
    m_radiusBinder = nullptr;
    // The last values taken; no preview is built for a wizard no longer shown.
    m_ended = true;
    updateCluster();
    return result;
}

int CClusterWizardController::runDialog()
{
    return exec();
}

void CClusterWizardController::bindValues()
{
    auto *rotationBinder = new UIValueWithUnits(this, QStringLiteral("Rotation"));
    rotationBinder->setWidgets(rotationLabel, rotationEdit, rotationUnits, rotationDial);
    rotationBinder->setDisplayUnits(AngleUnit::Degree);
    rotationBinder->bindDoubleRange(UnitKind::Angle, &m_rotationDeg, AngleUnit::Degree, -kLargestRotationDeg,
                                    kLargestRotationDeg, nullptr);
    auto *radiusBinder = new UIValueWithUnits(this, QStringLiteral("ClusterRadius"));
    radiusBinder->setWidgets(clusterRadiusLabel, clusterRadiusEdit, clusterRadiusUnits, clusterRadiusSlider);
    radiusBinder->setDisplayUnits(userLengthUnit());
    radiusBinder->bindLength(&m_ringRadius, 0, MaxRadiusMm, nullptr);
    // The radius and count binders are also kept by themselves, because showPatternSize writes
    // just these two back to the form.
    m_radiusBinder = radiusBinder;
    m_countBinder = new UIEditValue(this, QStringLiteral("TubeCount"), tubeCountEdit, &m_tubeCount);
    m_binders = {rotationBinder, radiusBinder, m_countBinder,
                 new UIEditValue(this, QStringLiteral("Prefix"), prefixEdit, &m_prefix)};
}

void CClusterWizardController::patternButtonPressed(const QString &buttonName)
{
    const auto found = std::find_if(std::begin(kPatternButtons), std::end(kPatternButtons),
                                    [&buttonName](const PatternButton &row) { return buttonName == QLatin1String(row.name); });
    // A button without a row in the table changes nothing.
    if (found == std::end(kPatternButtons))
        return;
    m_server.setPattern(found->pattern);
    // Waiting events are delivered here; code they run already sees the new pattern, but its
    // positions are computed only by the call below.
    QCoreApplication::processEvents();
    updateCluster();
    connectEdits();
}

void CClusterWizardController::connectEdits()
{
    // Each press of a pattern button comes here, and connecting again would make one edit update
    // the cluster several times.
    if (m_editsConnected)
        return;
    m_editsConnected = true;
    const auto update = [this] { updateCluster(); };
    // textEdited comes from the user's typing alone, so texts written by the binders start no
    // update. The valueChanged of the dial and the slider below comes for both.
    for (QLineEdit *edit : {rotationEdit, tubeCountEdit, clusterRadiusEdit})
        connect(edit, &QLineEdit::textEdited, this, update);
    connect(rotationDial, &QDial::valueChanged, this, update);
    connect(clusterRadiusSlider, &QSlider::valueChanged, this, update);
    connect(calcMaxRadius, &QPushButton::clicked, this, [this] { useMaximumRadius(); });
    connect(calcMinRadius, &QPushButton::clicked, this, [this] { useMinimumRadius(); });
}

void CClusterWizardController::takeTubeCount()
{
    double typed = 0;
    // Runs after guiToValueAll and replaces the count stored there. A 3 is taken; 2.5 fails
    // because its floor is 2, and 1 lies below the minimum, so both fall back to the count of the
    // ring.
    const bool valid = parseNumberText(tubeCountEdit->text(), typed) && typed == std::floor(typed)
                       && typed >= MinTubeCount && typed <= ClusterPatternServer::MaxTubes;
    m_tubeCount = valid ? int(typed) : m_server.customCount();
}

bool CClusterWizardController::validateCurrentPage()
{
    // The fields of the page hold numbers, and the count lies in its range, or the page stays.
    UIDataMapList shown;
    for (UIDataMapBase *binder : qAsConst(m_binders)) {
        if (currentPage()->isAncestorOf(binder->widget()))
            shown.append(binder);
    }
    guiToValueAll(shown);
    QStringList refusals = textRefusals(shown);
    QWidget *first = firstRefusedField(shown);
    double typed = 0;
    // The range is tested only for an enabled field that holds a number and is not marked yet, so
    // the count gets one message at most.
    if (currentPage()->isAncestorOf(tubeCountEdit) && tubeCountEdit->isEnabled() && !isMarkedRefused(tubeCountEdit)
        && parseNumberText(tubeCountEdit->text(), typed) && (typed < MinTubeCount || typed > ClusterPatternServer::MaxTubes)) {
        refusals << outsideRangeRefusal(fieldName(tubeCountLabel, QString()), tubeCountEdit->text(),
                                        QString::number(MinTubeCount), QString::number(ClusterPatternServer::MaxTubes));
        markRefusedField(tubeCountEdit, refusals.last());
        // The count becomes the first refused field only when no other field was refused before
        // it.
        first = first ? first : tubeCountEdit;
    }
    const QString title = property("caption").toString();
    // The base class is asked only after refuseEntries found nothing to refuse.
    return !refuseEntries(this, title, refusals, first) && CClusterWizardDlg::validateCurrentPage();
}

void CClusterWizardController::updateCluster()
{
    const bool custom = m_server.pattern() == ClusterPatternServer::CustomRing;
    // Only the custom ring takes its size from these fields; a fixed pattern brings its own, shown
    // here by showPatternSize.
    for (QWidget *widget : std::initializer_list<QWidget *>{tubeCountEdit, clusterRadiusUnits, clusterRadiusEdit,
                                                            calcMinRadius, calcMaxRadius})
        widget->setEnabled(custom);
    guiToValueAll(m_binders);
    takeTubeCount();
    if (custom)
        m_server.setCustomRing(m_tubeCount, m_ringRadius);
    // An empty prefix turns the numbered names off and is not handed to the server.
    m_server.setNumberNames(!m_prefix.isEmpty());
    if (!m_prefix.isEmpty())
        m_server.setPrefix(m_prefix);
    m_server.setRotation(m_rotationDeg);
    m_server.computePositions();
    // Has to follow computePositions, because the radius shown is read from the computed tubes.
    if (!custom)
        showPatternSize();
    if (!m_ended)
        m_server.buildPreview();

    if (m_drawing && !m_ended) {
        m_drawing->setRocket(m_server.previewRocket());
        // The cluster in the part holding it is what the preview shows, whatever else it leaves out.
        CRocketPartList kept = m_server.previewTubes();
        if (CRocketPart *holder = m_server.previewHolder())
            kept.prepend(holder);
        m_drawing->setKeptParts(kept);
        for (QzanView *view : previews())
            drawPreview(view);
    }
    const bool fits = m_server.fits();
    firstWarningLabel->setVisible(!fits);
    warningLabel->setVisible(!fits);
    if (QAbstractButton *finish = button(QWizard::FinishButton))
        finish->setEnabled(fits);
}

void CClusterWizardController::drawPreview(QzanView *view)
{
    // Only the shown page's preview: the others are drawn when their page is shown.
    if (!m_drawing || m_ended || !currentPage() || !currentPage()->isAncestorOf(view))
        return;
    // Without a preview rocket the document is left as it is and the view is only redrawn.
    if (m_server.previewRocket()) {
        m_drawing->fitToView(view);
        m_drawing->renderBaseView(false, view->document());
    }
    view->redraw();
}

void CClusterWizardController::showPatternSize()
{
    m_tubeCount = m_server.count();
    m_ringRadius = 0;
    // The tube farthest out gives the radius: distances of 0, 18 and 18 show 18, so a tube in the
    // middle does not lower it.
    for (int i = 0; i < m_server.count(); ++i)
        m_ringRadius = std::max(m_ringRadius, m_server.radialLoc(i));
    // Shown, not chosen: the slider's move is no new radius.
    const QSignalBlocker quiet(clusterRadiusSlider);
    for (UIDataMapBase *binder : {m_countBinder, m_radiusBinder}) {
        if (binder)
            binder->Value_to_GUI();
    }
}

// The ring is computed first with the typed count, so that the server's limits answer for that
// count, and again with the chosen limit as its radius.
void CClusterWizardController::useLimitRadius(bool largest)
{
    guiToValueAll(m_binders);
    takeTubeCount();
    m_server.setCustomRing(m_tubeCount, m_ringRadius);
    m_server.computePositions();
    m_ringRadius = largest ? m_server.maxRadius() : m_server.minRadius();
    m_server.setCustomRing(m_tubeCount, m_ringRadius);
    m_server.computePositions();
    // The fields must show the new radius before updateCluster reads them back, or the old text
    // would replace it.
    valueToGuiAll(m_binders);
    updateCluster();
}

void CClusterWizardController::useMaximumRadius()
{
    useLimitRadius(true);
}

void CClusterWizardController::useMinimumRadius()
{
    useLimitRadius(false);
}
