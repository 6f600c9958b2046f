/*
 * Edits a trapezoidal or elliptical fin set through binders that tie the form's widgets to values
 * in the part. Edits to coupled values (root chord, span, sweep length and sweep angle) first run
 * a slot that updates the dependent value in the part, then reload the form and report the change
 * once. The part's sweep mode decides which of sweep length and angle is kept and which is
 * derived. Other edits report the change directly, and setUIFeedback shows or hides rows to suit
 * the planform and tip shape.
 */
#include "design/CFinSetController.h"

#include "appstate/COrvexGlobal.h"
#include "appstate/OrvexRefresh.h"
#include "components/CFinSet.h"
#include "editors/CFinSetEditor.h"
#include "foundation/KeywordNames.h"
#include "foundation/QzanPromptService.h"
#include "foundation/UnitConversion.h"
#include "foundation/UnitKind.h"
#include "foundation/widgets/UICheckBoxValue.h"
#include "foundation/widgets/UIComboBoxValue.h"
#include "foundation/widgets/UIValueWithUnits.h"
#include "model/CRocketPart.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>

namespace {

constexpr double kDefaultLimitMm = 48 * 25.4;
constexpr double kMaxLocationMm = 60 * 25.4;
constexpr double kMaxThicknessMm = 2 * 25.4;
constexpr double kMaxTabDepthMm = 9 * 25.4;
constexpr double kMaxSweepAngle = 1.57079637;
constexpr double kMinCantAngle = -1.57062183707; // just short of -90 degrees
constexpr double kMinRadialAngle = -3.1414182070700005; // just short of -180 degrees
constexpr double kMaxRadialAngle = 3.14159274;
constexpr double kLocMaxThickLow = 0.15;
constexpr double kLocMaxThickHigh = 0.5;
// Lies a little above the upper limit, so that a value of 0.5 that picked up a rounding error is
// still accepted.
constexpr double kLocMaxThickRefused = 0.501;
constexpr double kLocMaxThickDefault = 0.25;

QString translated(const char *text)
{
    return QCoreApplication::translate("CFinSetController", text);
}

// Takes a pointer to member so that one function serves each range setting. A setting of zero or
// less, or no global object, gives 48 * 25.4 = 1219.2 mm.
double limitMm(double COrvexGlobal::*setting)
{
    return theOrvexGlobal && theOrvexGlobal->*setting > 0 ? theOrvexGlobal->*setting : kDefaultLimitMm;
}

} // namespace

CFinSetController::CFinSetController(CFinSet *fins)
    : CComponentEditor(fins, QStringLiteral("CFinSet"))
{
    setHelpTopic("Design_SimpleFinSet");
}

CFinSetController::~CFinSetController()
{
    // The views are released while the form's widgets still exist; the form is deleted after that.
    releaseViews();
    delete m_form;
    m_form = nullptr;
}

// The cast holds because the constructor accepts nothing but a CFinSet. A null part stays null,
// which is why the slots test the result.
CFinSet *CFinSetController::fins() const
{
    return static_cast<CFinSet *>(part());
}

bool CFinSetController::buildDialog(QWidget *parent)
{
    m_form = new CFinSetEditor(parent, "CFinSet", true);
    setDialog(m_form);
    CComponentEditor::buildDialog(parent);
    connectViews();
    QList<QPair<QString, int>> counts;
    for (int count = 1; count <= 8; ++count)
        counts.append({QString::number(count), count});
    bindCombo(QStringLiteral("FinCount"), m_form->finFinCountCombo, "FinCount", counts);
    calcFinMass();
    // The mass of one fin is worked out from the text of the total, so it is recalculated whenever
    // that text changes.
    connect(m_form->compCalcMassEdit, &QLineEdit::textChanged, this, &CFinSetController::calcFinMass);
    bindCombo(QStringLiteral("FinShape"), m_form->finShapeCombo, "ShapeCode",
              {{translated("Trapezoidal"), 0}, {translated("Elliptical"), 1}});
    // Used with both signs for the sweep length, so the tip can be swept forward as well as back;
    // the sweep angle likewise runs to either side of zero.
    const double sweepLimit = limitMm(&COrvexGlobal::xrRange);
    mapCoupled("RootChord", 0, limitMm(&COrvexGlobal::crRange), &CFinSetController::CalcPivotPt);
    mapValueWithUnits(QStringLiteral("fin"), QStringLiteral("TipChord"), 0, limitMm(&COrvexGlobal::ctRange), false);
    mapCoupled("SemiSpan", 0, limitMm(&COrvexGlobal::sRange), &CFinSetController::CalcSweepForSpan);
    mapCoupled("SweepDistance", -sweepLimit, sweepLimit, &CFinSetController::CalcXa);
    mapCoupled("SweepAngle", -kMaxSweepAngle, kMaxSweepAngle, &CFinSetController::CalcXr);
    bindLocation();
    mapValueWithUnits(QStringLiteral("fin"), QStringLiteral("Thickness"), 0, kMaxThicknessMm, false);
    bindCombo(QStringLiteral("TipShape"), m_form->finTipShapeCodeCombo, "TipShapeCode",
              {{translated("Square"), 0}, {translated("Rounded"), 1}, {translated("Airfoil"), 2}, {translated("Unspecified"), 3}});
    bindLocMaxThick();
    bindConstThickness();
    const double rootLimit = limitMm(&COrvexGlobal::crRange);
    mapValueWithUnits(QStringLiteral("fin"), QStringLiteral("TabOffset"), 0, rootLimit, false);
    mapValueWithUnits(QStringLiteral("fin"), QStringLiteral("TabLength"), 0, rootLimit, false);
    mapValueWithUnits(QStringLiteral("fin"), QStringLiteral("TabDepth"), 0, kMaxTabDepthMm, false);
    connect(m_form->calculateFinTab, &QPushButton::clicked, this, &CFinSetController::autoCalcTTWFinTab);
    mapValueWithUnits(QStringLiteral("comp"), QStringLiteral("RadialAngle"), kMinRadialAngle, kMaxRadialAngle, false);
    mapValueWithUnits(QStringLiteral("fin"), QStringLiteral("CantAngle"), kMinCantAngle, kMaxSweepAngle, false);
    // The upper end of this range is the root chord at opening. The binder is remembered so that
    // pivotAtHalfRoot can give it a new range when the chord changes.
    if (mapValueWithUnits(QStringLiteral("fin"), QStringLiteral("CantPivotPoint"), 0, fins()->rootChord(), false))
        m_pivotBinder = qobject_cast<UIValueWithUnits *>(binders().last());
    handleRefresh(OX::Refresh_All);
    return true;
}

// The early return matters: binders().last() is this key's binder only after a successful mapping,
// and without the return another field's binder would be rewired.
template <class Slot> void CFinSetController::mapCoupled(const char *key, double minimum, double maximum, Slot slot)
{
    if (!mapValueWithUnits(QStringLiteral("fin"), QLatin1String(key), minimum, maximum, false))
        return;
    // The slot recalculates once the coupled value is set too.
    UIDataMapBase *binder = binders().last();
    // Left connected, componentChanged would run before the slot, while the dependent value is
    // still the old one, and then again at the end of the slot.
    disconnect(binder, &UIDataMapBase::valueChanged, this, &CComponentEditor::componentChanged);
    connect(binder, &UIDataMapBase::valueChanged, this, slot);
}

void CFinSetController::bindCombo(const QString &name, QComboBox *combo, const char *key,
                                  const QList<QPair<QString, int>> &items)
{
    auto *binder = new UIComboBoxValue(this, name, combo, element<int>(key));
    for (const auto &item : items)
        binder->addIntItem(item.first, item.second);
    connect(binder, &UIDataMapBase::valueChanged, this, &CFinSetController::componentChanged);
    // The fin count decides no row's visibility, so it skips setUIFeedback; the planform and tip
    // shape do decide it. The test is on the binder name, not on the element key.
    if (name != QLatin1String("FinCount"))
        connect(binder, &UIDataMapBase::valueChanged, this, &CFinSetController::setUIFeedback);
    appendBinder(binder);
}

void CFinSetController::bindLocation()
{
    const CRocketPart *parent = part()->parentPart(false);
    // On a pod the location along the parent is not offered: its row is hidden and no binder is
    // made for it, so this editor does not bind Xb.
    if (parent && parent->partType() == PartType::ExternalPod) {
        for (QWidget *widget : std::initializer_list<QWidget *>{m_form->compXbLabel, m_form->compXbEdit, m_form->compXbUnits,
                                                                m_form->compXbSlider, m_form->compLocationModeCombo})
            widget->hide();
        return;
    }
    mapValueWithUnits(QStringLiteral("comp"), QStringLiteral("Xb"), 0, parentLengthMm(false, kMaxLocationMm), false);
}

void CFinSetController::bindLocMaxThick()
{
    auto *label = find<QLabel>("finLocMaxThick");
    auto *slider = find<QSlider>("finLocMaxThickSlider");
    auto *edit = find<QLineEdit>("finLocMaxThickEdit");
    // The row is bound as a whole or not at all; if one of the three widgets is missing, the value
    // in the part is left alone.
    if (!label || !slider || !edit)
        return;
    edit->setWhatsThis(translated("<h1>Location of Max Thickness</h1>\n<p>This determines the percentage of total root "
                                  "chord length maximum thickness location from the tip of the fin. The range of values "
                                  "is between 0.1 and 0.9</p>"));
    edit->setToolTip(translated("Percentage of Total Root Chord Length for setting the Location of max thickness."));
    slider->setWhatsThis(translated("<h1>Control for location of max thickness </h1>\n<p>Slide this control from left "
                                    "to right in order to change the location of maximum thickness for this aerofoil "
                                    "fin.</p>"));
    slider->setToolTip(translated("Location of max thickness can be set from 15% to 50% of Total Root Chord Length"));
    auto *binder = new UIValueWithUnits(this, QStringLiteral("finLocMaxThickLevel"));
    binder->setWidgets(label, edit, nullptr, slider);
    // A fraction shown as stored: stored and shown in the same unit.
    binder->setDisplayUnits(LengthUnit::Inch);
    binder->bindDoubleRange(UnitKind::FineLength, element<double>("LocMaxThick"), LengthUnit::Inch, kLocMaxThickLow,
                            kLocMaxThickHigh, nullptr);
    // Must be connected first. Qt calls slots in the order they were connected, so a refused value
    // has already been replaced by 0.25 when componentChanged and setUIFeedback run.
    connect(binder, &UIDataMapBase::valueChanged, this, &CFinSetController::ValidateLocationOfMaxThickness);
    connect(binder, &UIDataMapBase::valueChanged, this, &CFinSetController::componentChanged);
    connect(binder, &UIDataMapBase::valueChanged, this, &CFinSetController::setUIFeedback);
    appendBinder(binder);
}

void CFinSetController::bindConstThickness()
{
    auto *check = find<QCheckBox>("UseConstThickness");
    if (!check) {
        reportWarning("mapFinData", "UseConstThickness check box not found.");
        return;
    }
    check->setWhatsThis(translated("<h1>Set constant thickness for fin over span</h1>\n<p>When enabled this checkbox, it "
                                   "will set constant thickness for fin over the span<br>\nWhen disabled, it will set "
                                   "the proportional thickness to the tip of fin as per the tip chord length<br>\n</p>"));
    check->setToolTip(translated("Enable constant thickess for fin"));
    auto *binder = new UICheckBoxValue(this, QStringLiteral("UseConstThick"), check, element<bool>("UseConstThickness"));
    appendBinder(binder);
    connect(binder, &UIDataMapBase::valueChanged, this, &CFinSetController::componentChanged);
    connect(binder, &UIDataMapBase::valueChanged, this, &CFinSetController::setUIFeedback);
}

void CFinSetController::saveOriginalValues()
{
    CComponentEditor::saveOriginalValues();
    if (fins())
        m_openingSweepMode = fins()->sweepMode();
}

void CFinSetController::restoreOriginalValues()
{
    CComponentEditor::restoreOriginalValues();
    // Without this, a cancelled edit could leave the mode switched from length to angle, and the
    // next change of span would then keep the wrong one of the two.
    if (fins())
        fins()->setSweepMode(m_openingSweepMode);
}

void CFinSetController::setUIFeedback()
{
    CComponentEditor::setUIFeedback();
    CFinSet *edited = fins();
    if (!m_form || !edited)
        return;
    const int planform = edited->shapeCode();
    // Any other planform code leaves these rows as they are. An elliptical fin has no tip chord or
    // sweep to enter, so their rows are hidden.
    if (planform == 0 || planform == 1) {
        const bool trapezoidal = planform == 0;
        for (QWidget *widget : std::initializer_list<QWidget *>{
                 m_form->finTipChordLabel, m_form->finTipChordEdit, m_form->finTipChordUnits, m_form->finTipChordSlider,
                 m_form->finSweepDistanceLabel, m_form->finSweepDistanceEdit, m_form->finSweepDistanceUnits,
                 m_form->finSweepDistanceSlider, m_form->finSweepAngleLabel, m_form->finSweepAngleEdit,
                 m_form->finSweepAngleUnits, m_form->finSweepAngleSlider})
            widget->setVisible(trapezoidal);
    }
    const bool airfoil = edited->tipShapeCode() == 2;
    m_form->UseConstThickness->setVisible(airfoil);
    m_form->UseConstThicknessLabel->setVisible(airfoil);
    // The location row needs both an airfoil section and a trapezoidal planform. An elliptical
    // airfoil fin therefore shows the constant thickness box but not the location.
    const bool located = airfoil && planform == 0;
    m_form->finLocMaxThick->setVisible(located);
    m_form->finLocMaxThickEdit->setVisible(located);
    m_form->finLocMaxThickSlider->setVisible(located);
}

void CFinSetController::ValidateLocationOfMaxThickness()
{
    CFinSet *edited = fins();
    if (!edited)
        return;
    const double location = edited->locMaxThick();
    // Accepts 0.15 up to but not including 0.501. A value of 0.6 falls through: the field and the
    // part both get 0.25 and the user is told.
    if (location >= kLocMaxThickLow && location < kLocMaxThickRefused)
        return;
    // This text and kLocMaxThickDefault state the same number and must be changed together, or the
    // field and the part would disagree.
    m_form->finLocMaxThickEdit->setText(QStringLiteral("0.25"));
    edited->setLocMaxThick(kLocMaxThickDefault);
    QzanPromptService::current()->message(nullptr, QzanPromptService::Critical, translated("Invalid Input"),
                                          translated("The location of Maximum thickness must be between 0.15 to 0.5"));
}

void CFinSetController::autoCalcTTWFinTab()
{
    CFinSet *edited = fins();
    if (!edited)
        return;
    // The form goes into the part first, so that the tab depth is found from what is on screen;
    // the reload afterwards shows the new depth.
    storeValues();
    edited->applyAutoTabDepth();
    loadValues();
    componentChanged();
}

void CFinSetController::CalcXr()
{
    // Tested before the mode is set, so a sender that is held back cannot switch the sweep to
    // being given by its angle. CalcXa does the same for the length.
    if (!fins() || senderHeldBack())
        return;
    fins()->setSweepMode(MeasureType::Angle);
    CalcSweepForSpan();
}

void CFinSetController::CalcXa()
{
    if (!fins() || senderHeldBack())
        return;
    fins()->setSweepMode(MeasureType::Distance);
    CalcSweepForSpan();
}

void CFinSetController::CalcSweepForSpan()
{
    CFinSet *edited = fins();
    if (!edited || senderHeldBack())
        return;
    // In angle mode a new span keeps the angle and updates the length; in any other mode the
    // length is kept and the angle is updated. CalcXr and CalcXa set the mode first, so the value
    // just typed is the one that survives.
    if (edited->sweepMode() == MeasureType::Angle)
        edited->updateSweepDistance();
    else
        edited->updateSweepAngle();
    loadValues();
    componentChanged();
}

// A pivot typed earlier is overwritten, since each change of the root chord moves the pivot back
// to the middle.
void CFinSetController::CalcPivotPt()
{
    if (!fins() || senderHeldBack())
        return;
    pivotAtHalfRoot();
    loadValues();
    componentChanged();
}

// Callers must have checked that there is a fin set. With a root chord of 200 mm the range becomes
// 0 to 200 and the pivot 100. The range is widened or narrowed before the pivot is set. Without a
// binder the pivot is still set in the part.
void CFinSetController::pivotAtHalfRoot()
{
    CFinSet *edited = fins();
    // The one pivot binder takes the new range, so Cancel still puts back the pivot of opening.
    if (m_pivotBinder)
        m_pivotBinder->bindLength(element<double>("CantPivotPoint"), 0, edited->rootChord(), nullptr);
    edited->setCantPivotPoint(edited->rootChord() * 0.5);
}

// Changes the part alone; unlike CalcPivotPt it neither reloads the form nor reports a change.
void CFinSetController::recalculateAfterDatabaseChoice()
{
    if (fins())
        pivotAtHalfRoot();
}

void CFinSetController::SetLocMaxThick(double location)
{
    if (!fins())
        return;
    fins()->setLocMaxThick(location);
    loadValues();
    componentChanged();
}

void CFinSetController::calcFinMass()
{
    CFinSet *edited = fins();
    if (!m_form || !edited)
        return;
    const int count = edited->finCount();
    // Works on the number as displayed, so the result is in the same unit as the total. Text that
    // is not a number counts as 0.
    const double total = m_form->compCalcMassEdit->text().toDouble();
    // A total of 100 over 3 fins shows 33.3333, six significant digits. A count below 1 empties
    // the field, which also avoids dividing by zero.
    m_form->compCalcMassFinEdit->setText(count >= 1 ? QString::number(total / count, 'g', 6) : QString());
}
