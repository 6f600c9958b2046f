/*
 * Works out the black powder charge that brings a chosen stretch of body tube to a wanted
 * pressure, and runs the dialog that shows it. OpenDialogue resets the state, checks the design,
 * builds and connects the dialog, and deletes it once it closes. Changes of pressure, pins or
 * region lead to recalculate, which reads the tube and its region from theOrvexGlobal and works in
 * inches and psi. The result unit selectors convert what is shown without a new calculation. The
 * drawing's signals come back to this controller, so a redraw can itself bring new results.
 */
#include "design/cEjectionChargeCalculatorDlgController.h"

#include "appstate/COrvexGlobal.h"
#include "appwidgets/ViewControlButtonBar.h"
#include "design/cEjectionChargeCalculatorDlg.h"
#include "foundation/NumericHelpers.h"
#include "foundation/QzanNumberText.h"
#include "foundation/QzanPromptService.h"
#include "foundation/ShownText.h"
#include "foundation/UnitConversion.h"
#include "foundation/widgets/NumberEntry.h"
#include "model/CBodyTube.h"
#include "model/CRocket.h"
#include "render2d/CRender.h"
#include "svg/widgets/QzanView.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace {

// The ideal-gas charge: 454 g per lbm over R·T = 266 in·lbf/(lbm·°R) × 3307 °R.
constexpr double kGramsPerLbm = 454;
constexpr double kGasConstantTimesTemperature = 879662;
constexpr double kQuarterPi = 0.78539816339745;
constexpr double kMmPerInch = 25.4;
constexpr double kNewtonsPerLbf = 4.44822;
constexpr double kBarPerPsi = 0.0689476;
constexpr double kPsiPerBar = 14.50377;
// The slider's pressures, psi.
constexpr double kLowestPsi = 8;
constexpr double kHighestPsi = 15;
constexpr int kResultDecimals = 3;
// Result selector codes: 3 is centimetres (the length unit's 6); 4 and 5 convert nothing.
constexpr int kInches = 0;
constexpr int kCentimetreItem = 3;
constexpr int kCentimetreUnit = 6;

const char *const kPickText = QT_TRANSLATE_NOOP("cEjectionChargeCalculatorDlgController",
                                                "Click on any bodytube that is to be pressurized. \n Adjust the length "
                                                "to be pressurized by moving either ends of drawn rectangle.");
const char *const kAdjustText = QT_TRANSLATE_NOOP("cEjectionChargeCalculatorDlgController",
                                                  "The drawn rectangle depicts the volume to be pressurized. \n Now, "
                                                  "grab either end of the rectangle to change its dimensions.");
const char *const kNoTubeText =
    QT_TRANSLATE_NOOP("cEjectionChargeCalculatorDlgController", "Please select bodytube to be pressurized.");
const char *const kSelectTip =
    QT_TRANSLATE_NOOP("cEjectionChargeCalculatorDlgController", "Select any BodyTube to be pressurized");

// Cursor and tool tip of the view by the pointer's place over the region.
struct PointerZone
{
    int handle;
    Qt::CursorShape cursor;
    const char *tip;
};
const PointerZone kPointerZones[] = {
    {1, Qt::SizeHorCursor, QT_TRANSLATE_NOOP("cEjectionChargeCalculatorDlgController",
                                             "Click & Drag mouse to adjust the length to be pressurized")},
    {2, Qt::SizeHorCursor, QT_TRANSLATE_NOOP("cEjectionChargeCalculatorDlgController",
                                             "Click & Drag mouse to adjust the length to be pressurized")},
    {3, Qt::SizeFDiagCursor, QT_TRANSLATE_NOOP("cEjectionChargeCalculatorDlgController",
                                               "Click & Drag mouse to adjust the left end")},
    {4, Qt::SizeBDiagCursor, QT_TRANSLATE_NOOP("cEjectionChargeCalculatorDlgController",
                                               "Click & Drag mouse to adjust the right end")},
};

// What the stage selector says of the stages shown.
const char *const kStagesShown[] = {
    QT_TRANSLATE_NOOP("cEjectionChargeCalculatorDlgController", "Currently showing: Sustainer"),
    QT_TRANSLATE_NOOP("cEjectionChargeCalculatorDlgController", "Currently showing: Sustainer and one booster"),
    QT_TRANSLATE_NOOP("cEjectionChargeCalculatorDlgController", "Currently showing: Sustainer and two boosters"),
};

// The number of a text in the form 1250.5; 0 for any other text.
double number(const QString &text)
{
    double value = 0;
    return parseNumberText(text, value) ? value : 0;
}

// Gives six significant digits, in exponent form from 1000000 up: 209.6174 becomes 209.617. Code
// that reads a shown text back gets the rounded number.
QString shown(double value)
{
    return QString::number(value, 'g', 6);
}

// A charge in plain decimals: three of them, and more for a small charge, down to three significant
// digits.
QString shownCharge(double value)
{
    constexpr int kSignificantDigits = 3;
    constexpr int kMostDecimals = 12;
    int decimals = kResultDecimals;
    // For 1.5 the logarithm's floor is 0, which asks for 2 decimals and is raised to 3: 1.500. For
    // 0.00123 it is -3, giving 3 - 1 + 3 = 5 decimals: 0.00123. Zero, negative and non-finite
    // values keep 3 decimals, as their logarithm gives no usable place.
    if (value > 0 && std::isfinite(value))
        decimals = std::clamp(kSignificantDigits - 1 - int(std::floor(std::log10(value))), decimals, kMostDecimals);
    return QString::number(value, 'f', decimals);
}

// Keeps the shared calculator mode on while it lives.
class CalculatorMode
{
public:
    // As a local object of OpenDialogue it ends the mode on every way out, the early return
    // included. It then turns the mode off rather than back to its former value.
    CalculatorMode() { set(true); }
    ~CalculatorMode() { set(false); }
    CalculatorMode(const CalculatorMode &) = delete;
    CalculatorMode &operator=(const CalculatorMode &) = delete;

private:
    static void set(bool on)
    {
        if (theOrvexGlobal)
            theOrvexGlobal->ejectionChargeMode = on;
    }
};

} // namespace

cEjectionChargeCalculatorDlgController::cEjectionChargeCalculatorDlgController()
    : QWidget(nullptr)
{
}

cEjectionChargeCalculatorDlgController::~cEjectionChargeCalculatorDlgController()
{
    // The dialog has no parent that would delete it. Once OpenDialogue is through, the pointer is
    // null and this does nothing.
    delete m_dialog;
}

int cEjectionChargeCalculatorDlgController::OpenDialogue(CRocket *pRocket)
{
    const CalculatorMode mode;
    m_pressureUnit = Psi;
    m_pinType = 0;
    m_pinForce = PinForceLbf[0];
    const int preferred = theOrvexGlobal ? theOrvexGlobal->lengthUnit : kInches;
    // Centimetres are code 6 among the length units but item 3 in the selectors; any other code
    // serves as the item number unchanged.
    m_lengthUnit = m_diameterUnit = m_volumeUnit = preferred == kCentimetreUnit ? kCentimetreItem : preferred;
    m_massUnit = theOrvexGlobal ? theOrvexGlobal->massUnit : MassUnit::Gram;
    m_desiredPressure = 0;
    m_length = 0;
    m_rangeMin = kLowestPsi;
    m_rangeMax = kHighestPsi;
    m_rocket = pRocket;
    // Returns 0, the same as a rejected dialog; nothing has been built yet that would need
    // deleting.
    if (!m_rocket || !checkRocket())
        return 0;

    buildDialog();
    // Connected only after buildDialog has filled the controls, so their opening texts and indexes
    // set off no slot. The first recalculate waits for the view as well, since it sets the view's
    // cursor and tool tip.
    connectControls();
    setupSideView();
    recalculate();
    const int result = runDialog();
    // The view belongs to the dialog's form and goes with it, so its pointer is cleared too; slots
    // that test m_dialog or m_view then leave the controls alone.
    delete m_dialog;
    m_dialog = nullptr;
    m_view = nullptr;
    m_drawing.reset();
    return result;
}

int cEjectionChargeCalculatorDlgController::runDialog()
{
    return m_dialog->exec();
}

bool cEjectionChargeCalculatorDlgController::checkRocket()
{
    // The stages from the top: the sustainer, then the boosters the design has.
    const CRocketPartList *stages[] = {&m_rocket->stage3Parts(), &m_rocket->stage2Parts(), &m_rocket->stage1Parts()};
    // Held to 1 to 3 so that the loop stays inside the array: for a design of 2 stages the
    // sustainer and stage2Parts are checked.
    const int present = std::clamp(int(m_rocket->stageCount()), 1, 3);
    bool everyStageHasTube = true;
    for (int i = 0; i < present; ++i) {
        int tubes = 0;
        m_rocket->countParts(*stages[i], tubes, PartSelection::BodyTubes);
        everyStageHasTube = everyStageHasTube && tubes > 0;
    }
    // A charge needs a tube to pressurize, not a motor mount.
    if (everyStageHasTube)
        return true;
    // Reached only when a stage has no tube. An empty sustainer list is then taken as no design at
    // all, and gets its own message.
    if (m_rocket->stage3Parts().isEmpty())
        QzanPromptService::current()->message(this, QzanPromptService::Warning, tr("Orvex"),
                                              tr("No rocket design has been loaded or created."));
    else
        QzanPromptService::current()->message(
            this, QzanPromptService::Warning, tr("Orvex motor mounts"),
            tr("In order to calculate ejection charge, at least one body tube in each\nrocket stage needs to be "
               "designated as a motor mount.\n\nYour current design contains no body tubes.\n"));
    return false;
}

// --- Building the dialog

void cEjectionChargeCalculatorDlgController::buildDialog()
{
    // Made without a parent, so OpenDialogue or the destructor has to delete it; the validators
    // made below are its children and go with it.
    m_dialog = new cEjectionChargeCalculatorDlg;
    cEjectionChargeCalculatorDlg &d = *m_dialog;
    m_view = d.viewStages1;
    d.ejectCCdesiredIntPressureUnit->setCurrentIndex(Psi);
    m_pressureValidator = new NumberTextValidator(&d);
    m_pressureValidator->setBottom(0);
    d.ejectCCdesiredIntPressureLineEdit->setValidator(m_pressureValidator);
    // The edit opens showing the pressure the results use.
    m_desiredPressure = kLowestPsi;
    // m_pressureShown is the edit's text for as long as that text stands for m_desiredPressure.
    // Both pressureUnitChanged and desIntPressureChanged compare the edit with it, to go on using
    // the unrounded pressure; it is empty while the edit holds a refused text.
    m_pressureShown = shown(kLowestPsi);
    d.ejectCCdesiredIntPressureLineEdit->setText(*m_pressureShown);
    m_valueValidator = new NumberTextValidator(&d);
    m_valueValidator->setBottom(0);
    for (QLineEdit *edit : {d.ejectCCBPreqEdit, d.ejectCCforceOnBHEdit, d.ejectCCBodyTubeDiameterLineEdit,
                            d.ejectCCBodyTubeLenLineEdit, d.ejectCCBodyTubeVolLineEdit}) {
        edit->setReadOnly(true);
        edit->setValidator(m_valueValidator);
    }
    d.ejectCCBodyTubeLenUnit->setCurrentIndex(m_lengthUnit);
    d.ejectCCBodyTubeDiaUnit->setCurrentIndex(m_diameterUnit);
    d.ejectCCBPreqUnit->setCurrentIndex(m_massUnit);
    d.ejectCCBodyTubeVolUnit->setCurrentIndex(m_volumeUnit);
    d.ejectCCbodyTubeSlider->hide();
    d.ejectCCbodyTubeSliderLabel->hide();
    m_instruction = tr(kPickText);
    const bool showText = theOrvexGlobal && theOrvexGlobal->ejectCCShowText;
    d.ejectCCcheckBox->setChecked(showText);
    if (theOrvexGlobal)
        theOrvexGlobal->calculatorPrompt = showText ? m_instruction : QString();
    d.ejectCCPANZOOMcheckBox->setChecked(false);
    d.ejectCCPANZOOMcheckBox->hide();
    d.ejectCCzoomText->hide();
    d.ejectCCShearPinsDiameterComboBox->setEnabled(false);
    // The longer text of a refused pressure takes a second line rather than the results' room.
    d.ejectCCdesiredIntPressureLabel->setWordWrap(true);
}

void cEjectionChargeCalculatorDlgController::connectControls()
{
    cEjectionChargeCalculatorDlg &d = *m_dialog;
    using Self = cEjectionChargeCalculatorDlgController;
    const auto indexChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);
    connect(d.ejectCCdesiredIntPressureSlider, &QSlider::valueChanged, this, &Self::updatePressureTextOnSliderChange);
    // textEdited comes only from typing, textChanged from setText too. So typing moves the slider,
    // text written by the slider or a unit change does not, and each new text, typed or set,
    // reaches desIntPressureChanged.
    connect(d.ejectCCdesiredIntPressureLineEdit, &QLineEdit::textEdited, this, &Self::updatePressureSliderOnTextChange);
    connect(d.ejectCCdesiredIntPressureLineEdit, &QLineEdit::textChanged, this, &Self::desIntPressureChanged);
    connect(d.ejectCCbodyTubeSlider, &QSlider::valueChanged, this, &Self::updateVolumeOfBP);
    connect(d.ejectCCdesiredIntPressureUnit, indexChanged, this, &Self::pressureUnitChanged);
    connect(d.ejectCCBPreqUnit, indexChanged, this, &Self::BlackPowderUnitChanged);
    connect(d.ejectCCBodyTubeLenUnit, indexChanged, this, &Self::selectedBodyTubeLengthUnitChanged);
    connect(d.ejectCCBodyTubeDiaUnit, indexChanged, this, &Self::selectedBodyTubeDiaUnitChanged);
    connect(d.ejectCCBodyTubeVolUnit, indexChanged, this, &Self::volumeUnitChanged);
    connect(d.ejectCCcheckBox, &QCheckBox::clicked, this, &Self::showHideTextToggle);
    connect(d.ejectCCShearPinsDiameterComboBox, indexChanged, this, &Self::shearPinDiameterChanged);
    connect(d.ejectCCNoOfShearPinsSpinBox, QOverload<int>::of(&WholeNumberSpinBox::valueChanged), this,
            &Self::numberOfShearPinsChanged);
    connect(d.ejectCCPANZOOMcheckBox, &QCheckBox::clicked, this, &Self::enablePANZOOM);
}

void cEjectionChargeCalculatorDlgController::setupSideView()
{
    const CRenderOptions &application = theOrvexGlobal ? theOrvexGlobal->renderOptions : CRenderOptions();
    CRenderOptions options(application);
    options.sideViewItems = CRenderOptions::TextBlock | CRenderOptions::Title | CRenderOptions::Icon;
    m_drawing = std::make_unique<CRender>(m_rocket, application, theOrvexGlobal ? theOrvexGlobal->lengthUnit : kInches,
                                          theOrvexGlobal ? theOrvexGlobal->massUnit : MassUnit::Gram);
    m_drawing->setRocket(m_rocket);
    m_drawing->setOptions(options);
    m_view->armDoubleClick();
    m_view->newDocument();

    using Self = cEjectionChargeCalculatorDlgController;
    connect(m_drawing.get(), &CRender::render2DNoPartSelected, this, &Self::partLostFocus);
    connect(m_drawing.get(), &CRender::measuringClicked, this, &Self::partLostFocus);
    connect(m_drawing.get(), &CRender::render2DPartSelected, this, &Self::partSelected);
    connect(m_view, &QzanView::viewClicked, m_drawing.get(), &CRender::viewClicked);
    connect(m_drawing.get(), &CRender::refreshForEjectCC, this, &Self::partLostFocus);
    connect(m_view, &QzanView::dragCompleted, m_drawing.get(), &CRender::dragCompleted);
    connect(m_view, &QzanView::mouseMoved, m_drawing.get(), &CRender::mouseMoved);
    connect(m_view, &QzanView::isMouseTrackingOn, this, &Self::isMouseTrackingOn);
    // Qt runs directly connected slots in the order of their connection, so the drawing learns the
    // new zoom level before handle2DZoom redraws it.
    connect(m_view, &QzanView::zoomLevelChanged, m_drawing.get(), &CRender::ejectCCzoomLevelChanged);
    connect(m_view, &QzanView::zoomLevelChanged, this, &Self::handle2DZoom);
    connect(m_view, &QzanView::lastSize, m_drawing.get(), &CRender::lastSize);
    m_view->setToolTip(shownText(tr(kSelectTip), TextKind::Written, ShownLength::Line));

    ViewControlButtonBar *bar = m_dialog->viewButtonBar;
    bar->setupCombos();
    for (QWidget *hidden : std::initializer_list<QWidget *>{
             bar->cameraController, bar->cameraTrackballToggle, bar->viewOpacityToggle, bar->editLighting,
             bar->viewComboBox, bar->measureButton, bar->measureLabel, bar->measureUnitComboBox, bar->measureHelplabel})
        hidden->hide();
    bar->zoomIn2D->show();
    bar->zoomOut2D->show();
    connect(bar, &ViewControlButtonBar::viewStages1, this, &Self::viewStages1);
    connect(bar, &ViewControlButtonBar::viewStages2, this, &Self::viewStages2);
    connect(bar, &ViewControlButtonBar::viewStages3, this, &Self::viewStages3);
    connect(bar->zoomIn2D, &QAbstractButton::pressed, m_view, &QzanView::ZoomIn);
    connect(bar->zoomOut2D, &QAbstractButton::pressed, m_view, &QzanView::ZoomOut);

    updateStageSelector();
    // Panning starts off: the view gets a Control press, which keeps it from panning a drag. The
    // first redraw comes last, with the stage selector and this state set.
    enablePANZOOM(false);
    redrawSideView();
}

// --- Results

CBodyTube *cEjectionChargeCalculatorDlgController::selectedTube() const
{
    if (!theOrvexGlobal || !m_rocket)
        return nullptr;
    // The tube is looked up by serial number at each call, and no pointer to it is kept between
    // calls. The result is null when none of the three stages has a body tube of that number.
    const int32_t serialNo = int32_t(theOrvexGlobal->pressurizedTubeSerial);
    for (int stage = 1; stage <= 3; ++stage) {
        CRocketPartList tubes;
        m_rocket->collectStagePartsToList(stage, tubes, PartSelection::BodyTubes, true);
        for (CRocketPart *part : std::as_const(tubes)) {
            if (part->serialNo() == serialNo)
                return dynamic_cast<CBodyTube *>(part);
        }
    }
    return nullptr;
}

void cEjectionChargeCalculatorDlgController::showResults(const QString &blackPowder, const QString &force,
                                                         const QString &diameter, const QString &length,
                                                         const QString &volume)
{
    cEjectionChargeCalculatorDlg &d = *m_dialog;
    d.ejectCCBPreqEdit->setText(blackPowder);
    d.ejectCCforceOnBHEdit->setText(force);
    d.ejectCCBodyTubeDiameterLineEdit->setText(diameter);
    d.ejectCCBodyTubeLenLineEdit->setText(length);
    d.ejectCCBodyTubeVolLineEdit->setText(volume);
}

void cEjectionChargeCalculatorDlgController::recalculate()
{
    if (!m_dialog)
        return;
    const CBodyTube *tube = selectedTube();
    const QString none = QStringLiteral("0.0");
    if (!tube) {
        // The charge must go to 0 along with the fields, because BlackPowderUnitChanged makes its
        // text from the stored grams, while the other unit slots work from the text in their
        // field.
        m_blackPowderGrams = 0;
        m_view->setMouseTracking(false);
        m_view->setToolTip(shownText(tr(kSelectTip), TextKind::Written, ShownLength::Line));
        m_instruction = tr(kNoTubeText);
        showResults(none, none, none, none, none);
        return;
    }
    m_view->setMouseTracking(true);
    // From here on theOrvexGlobal needs no test: selectedTube finds a tube only when it exists.
    const int handle = theOrvexGlobal->dragHandle;
    const PointerZone *zone = nullptr;
    for (const PointerZone &candidate : kPointerZones)
        zone = candidate.handle == handle ? &candidate : zone;
    if (zone) {
        m_view->setCursor(zone->cursor);
        m_view->setToolTip(shownText(tr(zone->tip), TextKind::Written, ShownLength::Line));
    } else {
        m_view->setToolTip(tr("Adjust the length to be pressurized by moving either ends of drawn rectangle"));
    }
    m_instruction = tr(kAdjustText);

    // The tube's millimetres become inches: a bore of 50.8 mm is 2 in, and a length of 508 mm at a
    // fraction of 0.5 is 10 in. The area is then 4 × 0.785398 = 3.1416 in² and the volume 31.416
    // in³.
    const double d = tube->id() / kMmPerInch;
    const double L = tube->len() / kMmPerInch * theOrvexGlobal->pressurizedFraction;
    m_area = d * d * kQuarterPi;
    const double V = L * m_area;
    // A pressure of exactly 0 counts as none chosen and becomes the slider's lowest, 8 psi.
    if (m_desiredPressure == 0)
        m_desiredPressure = kLowestPsi;
    m_pinForce = PinForceLbf[m_pinType];
    // Read from the spin box itself, so the count is right even when its slot has not run, as on
    // opening.
    m_pinCount = m_dialog->ejectCCNoOfShearPinsSpinBox->value();
    m_dialog->ejectCCShearPinsDiameterComboBox->setEnabled(m_pinCount >= 1);
    // A tube without a bore holds no charge.
    if (m_area == 0) {
        // This exit must come before the formula, which divides by the area. The stored results go
        // to 0 together with their texts.
        m_blackPowderGrams = m_bulkheadForce = m_diameter = m_length = m_volume = 0;
        showResults(none, none, none, none, none);
        return;
    }
    const double P = m_desiredPressure;
    // The pins' force spread over the bore adds to the pressure: pins that hold 30 lbf together
    // add 30 / 3.1416 = 9.55 psi. Pressure times volume over R·T is the mass in lbm, which 454
    // turns into grams. Without pins, 15 psi in 31.416 in³ takes 15 × 454 × 31.416 / 879662 =
    // 0.243 g.
    m_blackPowderGrams = (m_area * P + m_pinCount * m_pinForce) / m_area * kGramsPerLbm * V / kGasConstantTimesTemperature;
    m_diameter = convertComboLength(kInches, m_diameterUnit, d);
    m_length = convertComboLength(kInches, m_lengthUnit, L);
    m_volume = V;
    // A volume takes the length factor three times: in centimetres 31.416 in³ becomes 31.416 ×
    // 2.54³ = 514.8 cm³.
    for (int i = 0; i < 3; ++i)
        m_volume = convertComboLength(kInches, m_volumeUnit, m_volume);
    // Only the wanted pressure counts here, not the pins: 15 psi on 3.1416 in² is 47.12 lbf, or
    // 209.6 N.
    m_bulkheadForce = m_area * P * kNewtonsPerLbf;
    showResults(chargeText(), shown(m_bulkheadForce), shown(m_diameter), shown(m_length), shown(m_volume));
}

// --- Pressure

double cEjectionChargeCalculatorDlgController::convertPressureWithRange(int from, int to, double value, bool showRange)
{
    // With equal units, or a target outside 0 to Psi, the value comes back as it is.
    double result = value;
    bool hasRange = to >= 0 && to <= Psi;
    if (from != to) {
        double bar = value;
        int unit = from;
        // convertPressure is not given psi here. Psi first becomes bar by a fixed factor, 8 psi
        // being 0.5515808 bar, and a result in psi is made from bar times 14.50377.
        if (from == Psi) {
            bar = value * kBarPerPsi;
            unit = PressureUnit::Bar;
        }
        if (to >= 0 && to < Psi)
            result = convertPressure(bar, unit, to, kResultDecimals);
        else if (to == Psi)
            result = convertPressure(bar, unit, PressureUnit::Bar, kResultDecimals) * kPsiPerBar;
    }
    if (showRange && hasRange) {
        // Both ends of the slider are in range in every unit: 8 and 15 psi as the slider converts them.
        m_pressureUnit = to;
        // These calls pass false for showRange, so the recursion ends after one level. The labels
        // get their texts the way the slider's pressure does, by this conversion and shown(), and
        // desIntPressureChanged reads them back as limits; the slider's two ends therefore pass.
        m_rangeMin = convertPressureWithRange(Psi, to, kLowestPsi, false);
        m_rangeMax = convertPressureWithRange(Psi, to, kHighestPsi, false);
        if (m_dialog) {
            m_dialog->ejectCCminPSIValueLabel->setText(shownText(shown(m_rangeMin),
                                                                 TextKind::Written, ShownLength::Line));
            m_dialog->ejectCCmaxPSIValueLabel->setText(shownText(shown(m_rangeMax),
                                                                 TextKind::Written, ShownLength::Line));
        }
    }
    return result;
}

// Marks the label only. After a refused entry m_desiredPressure and the results stay at the last
// accepted pressure.
void cEjectionChargeCalculatorDlgController::showPressureValid(bool valid)
{
    QLabel *label = m_dialog->ejectCCdesiredIntPressureLabel;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, valid ? Qt::black : Qt::red);
    label->setAutoFillBackground(true);
    label->setPalette(palette);
    label->setText(shownText(valid ? tr("Desired Internal Pressure:")
                                   : tr("Desired Internal Pressure (Enter pressure within valid range):"),
                             TextKind::Written, ShownLength::Line));
}

void cEjectionChargeCalculatorDlgController::pressureUnitChanged(int index)
{
    if (index == m_pressureUnit)
        return;
    QLineEdit *edit = m_dialog->ejectCCdesiredIntPressureLineEdit;
    // The pressure the results use is converted, not its shown text, whose rounding would change it;
    // a text that is not that pressure (out of range) is converted as typed.
    const bool showsPressure = m_pressureShown && *m_pressureShown == edit->text();
    const double value = number(edit->text());
    const int from = m_pressureUnit;
    // The call also writes the new limits into the labels. They must be there before setText
    // below, which sets off desIntPressureChanged and its comparison with them.
    const double converted = showsPressure ? convertPressureWithRange(Psi, index, m_desiredPressure, true)
                                           : convertPressureWithRange(from, index, value, true);
    m_pressureUnit = index;
    // m_pressureShown takes this text before the edit does, so desIntPressureChanged recognises it
    // and keeps the exact pressure. Otherwise 10 psi, shown as 0.689 bar, would be read back as
    // 0.689 × 14.50377 = 9.993 psi.
    const QString text = shown(converted);
    if (showsPressure)
        m_pressureShown = text;
    edit->setText(text);
}

// The edit's text when the slot runs: a slider that wrote its pressure back while the user typed
// has already replaced the typed text.
void cEjectionChargeCalculatorDlgController::desIntPressureChanged(const QString &)
{
    // A text that is not a number in the form 9.5 is refused as one out of range.
    double value = 0;
    const bool isNumber = parseNumberText(m_dialog->ejectCCdesiredIntPressureLineEdit->text(), value);
    const double minimum = number(m_dialog->ejectCCminPSIValueLabel->text());
    const double maximum = number(m_dialog->ejectCCmaxPSIValueLabel->text());
    if (!isNumber || value < minimum || value > maximum) {
        // Emptied so that a unit change now converts the text as typed and not the pressure still
        // in use.
        m_pressureShown.reset();
        showPressureValid(false);
        return;
    }
    showPressureValid(true);
    // The text a unit change showed stands for the pressure already taken.
    if (m_pressureShown == m_dialog->ejectCCdesiredIntPressureLineEdit->text())
        return;
    setPressureFromText(shown(value));
    m_pressureShown = m_dialog->ejectCCdesiredIntPressureLineEdit->text();
}

void cEjectionChargeCalculatorDlgController::setPressureFromText(const QString &text)
{
    const double value = number(text);
    // A unit above 4 is taken as psi already; the others go through bar, so 0.8 bar becomes 0.8 ×
    // 14.50377 = 11.603 psi.
    m_desiredPressure = m_pressureUnit > 4
        ? value
        : convertPressure(value, m_pressureUnit, PressureUnit::Bar, kResultDecimals) * kPsiPerBar;
    recalculate();
}

void cEjectionChargeCalculatorDlgController::updatePressureTextOnSliderChange(int value)
{
    // The slider counts whole psi whatever unit is shown. Its value is turned into text in that
    // unit first, and the number in that text is what the limits are compared with.
    const QString text = shown(convertPressureWithRange(Psi, m_pressureUnit, value, false));
    const double x = number(text);
    if (x < number(m_dialog->ejectCCminPSIValueLabel->text()) || x > number(m_dialog->ejectCCmaxPSIValueLabel->text())) {
        showPressureValid(false);
        return;
    }
    showPressureValid(true);
    // There is no call of recalculate here: a changed text sets off textChanged, and
    // desIntPressureChanged takes the pressure and recalculates.
    m_dialog->ejectCCdesiredIntPressureLineEdit->setText(text);
}

// The slider follows the typed pressure in whole psi, held to its range; it writes nothing back, so
// the edit keeps what is typed.
void cEjectionChargeCalculatorDlgController::updatePressureSliderOnTextChange(const QString &text)
{
    double value = 0;
    if (!parseNumberText(text, value))
        return;
    const double psi = m_pressureUnit > 4
        ? value
        : convertPressure(value, m_pressureUnit, PressureUnit::Bar, kResultDecimals) * kPsiPerBar;
    QSlider *slider = m_dialog->ejectCCdesiredIntPressureSlider;
    // Without the blocker, valueChanged would run updatePressureTextOnSliderChange, which would
    // replace the half-typed text with the slider's whole psi.
    const QSignalBlocker quiet(slider);
    slider->setValue(boundedInt(psi));
}

// --- Result units

double cEjectionChargeCalculatorDlgController::convertComboLength(int from, int to, double value)
{
    // Item 3 is turned into code 6 for the source here and for the target below, so callers may
    // pass either.
    if (from == kCentimetreItem)
        from = kCentimetreUnit;
    if (from == to || to > kCentimetreUnit)
        return value;
    if (to >= LengthUnit::Inch && to <= LengthUnit::Foot)
        return convertLength(value, from, to, -1);
    if (to == kCentimetreItem || to == kCentimetreUnit)
        return convertLength(value, from, kCentimetreUnit, -1);
    return value;
}

void cEjectionChargeCalculatorDlgController::convertResultLength(int index, int &unit, int powers, QWidget *edit)
{
    if (index == unit)
        return;
    const int code = index == kCentimetreItem ? kCentimetreUnit : index;
    auto *lineEdit = static_cast<QLineEdit *>(edit);
    // Starts from the field's text, so the result has that text's six digits until recalculate
    // fills the field from full values. For a volume powers is 3: 514.815 cm³ divided by 2.54
    // three times is 31.4159 in³.
    double value = number(lineEdit->text());
    for (int i = 0; i < powers; ++i)
        value = convertComboLength(unit, code, value);
    lineEdit->setText(shown(value));
    unit = code;
}

void cEjectionChargeCalculatorDlgController::selectedBodyTubeLengthUnitChanged(int index)
{
    convertResultLength(index, m_lengthUnit, 1, m_dialog->ejectCCBodyTubeLenLineEdit);
}

void cEjectionChargeCalculatorDlgController::selectedBodyTubeDiaUnitChanged(int index)
{
    convertResultLength(index, m_diameterUnit, 1, m_dialog->ejectCCBodyTubeDiameterLineEdit);
}

void cEjectionChargeCalculatorDlgController::volumeUnitChanged(int index)
{
    convertResultLength(index, m_volumeUnit, 3, m_dialog->ejectCCBodyTubeVolLineEdit);
}

void cEjectionChargeCalculatorDlgController::BlackPowderUnitChanged(int index)
{
    if (index == m_massUnit)
        return;
    // No recalculation is needed: the text is made again from the stored grams, so switching units
    // back and forth adds no rounding.
    m_massUnit = index;
    m_dialog->ejectCCBPreqEdit->setText(chargeText());
}

QString cEjectionChargeCalculatorDlgController::chargeText() const
{
    // The charge kept in grams is converted whole; only the text is rounded.
    if (m_blackPowderGrams == 0)
        return QStringLiteral("0.0");
    return shownCharge(convertMass(m_blackPowderGrams, MassUnit::Gram, m_massUnit, -1));
}

// --- Pins and the region

void cEjectionChargeCalculatorDlgController::shearPinDiameterChanged(int index)
{
    // recalculate uses m_pinType as an index into PinForceLbf, so a value other than 0 or 1, such
    // as the -1 of a selector without a choice, must not get into it.
    if (index == m_pinType || index < 0 || index > 1)
        return;
    m_pinType = index;
    recalculate();
}

void cEjectionChargeCalculatorDlgController::numberOfShearPinsChanged(int value)
{
    m_pinCount = value;
    recalculate();
}

void cEjectionChargeCalculatorDlgController::updateVolumeOfBP(int value)
{
    if (theOrvexGlobal)
        theOrvexGlobal->pressurizedFraction = value;
    recalculate();
}

// --- Selection, stages and the drawing

void cEjectionChargeCalculatorDlgController::markParts(const CRocketPart *selected)
{
    // The selected part gets highlight 1 and the others 2; without a selection all go back to 0.
    // All three stages are walked, so that no part keeps an old mark.
    for (int stage = 1; stage <= 3; ++stage) {
        CRocketPartList parts;
        m_rocket->collectStagePartsToList(stage, parts, PartSelection::All, true);
        for (CRocketPart *part : std::as_const(parts))
            part->setHighlight(!selected ? 0 : part == selected ? 1 : 2);
    }
}

void cEjectionChargeCalculatorDlgController::partSelected(CRocketPart *pPart, bool)
{
    if (!m_dialog)
        return;
    markParts(pPart);
    const int handle = theOrvexGlobal ? theOrvexGlobal->dragHandle : 0;
    if (handle == 1 || handle == 2) {
        m_view->setCursor(Qt::SizeHorCursor);
        m_view->setToolTip(tr("CLick & Drag mouse to adjust the length to be pressurized"));
    } else {
        m_view->setCursor(Qt::PointingHandCursor);
    }
    // The redraw also leads to the results: the drawing's refreshForEjectCC runs partLostFocus,
    // which recalculates.
    redrawSideView();
}

// Answers a click on no part, a measuring click and the drawing's refresh. It must not redraw:
// refreshForEjectCC can come while renderSideView is running, and a redraw here would start
// another drawing inside that one.
void cEjectionChargeCalculatorDlgController::partLostFocus()
{
    markParts(nullptr);
    recalculate();
}

void cEjectionChargeCalculatorDlgController::isMouseTrackingOn(bool on)
{
    if (m_view)
        m_view->setMouseTracking(on);
    if (theOrvexGlobal)
        theOrvexGlobal->mouseTracking = on;
}

void cEjectionChargeCalculatorDlgController::handle2DZoom()
{
    redrawSideView();
}

void cEjectionChargeCalculatorDlgController::showHideTextToggle(bool on)
{
    if (theOrvexGlobal)
        theOrvexGlobal->ejectCCShowText = on;
    redrawSideView();
}

// Control held keeps the view from panning a drag: released while panning is on.
void cEjectionChargeCalculatorDlgController::enablePANZOOM(bool on)
{
    m_panEnabled = on;
    if (m_view) {
        // sendEvent delivers the event before it returns, so an object on the stack is enough,
        // where postEvent would need one from the heap. The view takes Control as held or released
        // without a key being touched.
        QKeyEvent control(on ? QEvent::KeyRelease : QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier,
                          QStringLiteral("Control"));
        QCoreApplication::sendEvent(m_view, &control);
    }
    if (theOrvexGlobal)
        theOrvexGlobal->panZoomEnabled = on;
}

void cEjectionChargeCalculatorDlgController::selectViewStages(int stages)
{
    // One stage can be shown of any design, 2 or 3 only when the design has that many; otherwise
    // the count stays and the view is just redrawn.
    if (m_rocket->viewStageCountEdit() != stages && (stages == 1 || m_rocket->stageCount() >= stages))
        m_rocket->setViewStageCountEdit(stages);
    redrawSideView();
}

void cEjectionChargeCalculatorDlgController::viewStages1()
{
    selectViewStages(1);
}

void cEjectionChargeCalculatorDlgController::viewStages2()
{
    selectViewStages(2);
}

void cEjectionChargeCalculatorDlgController::viewStages3()
{
    selectViewStages(3);
}

void cEjectionChargeCalculatorDlgController::updateStageSelector()
{
    QComboBox *combo = m_dialog->viewButtonBar->stageViewSelectionCombo;
    const int stages = m_rocket->viewStageCountEdit();
    const int item = combo->findData(stages);
    // A count outside 1 to 3 would index past kStagesShown. Count 2 picks its second text,
    // "Sustainer and one booster", and the picture camera_stages_2.png.
    if (item < 0 || stages < 1 || stages > 3)
        return;
    // Blocked because the selector only follows the design here; the change must not pass for a
    // choice by the user.
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(item);
    combo->setToolTip(shownText(tr("Change the visible stage selection.\n") + tr(kStagesShown[stages - 1]),
                                TextKind::Written, ShownLength::Line));
    combo->setStyleSheet(ViewControlButtonBar::pictureStyle(QStringLiteral("camera_stages_%1.png").arg(stages)));
}

void cEjectionChargeCalculatorDlgController::redrawSideView()
{
    if (!m_dialog || !m_drawing)
        return;
    m_drawing->setStageSelection(m_rocket->viewStageCountEdit());
    // The drawing of a newly chosen tube changes the instruction (through refreshForEjectCC), so the
    // drawing shows the new one once more.
    for (int pass = 0; pass < 2; ++pass) {
        const QString prompt = theOrvexGlobal && theOrvexGlobal->ejectCCShowText ? m_instruction : QString();
        // Pass 0 always draws. Pass 1 draws only if the instruction changed meanwhile, as when
        // kNoTubeText gives way to kAdjustText for the first tube chosen. With two passes as the
        // limit, the drawing's signal cannot keep the loop going.
        if (pass == 1 && (!theOrvexGlobal || theOrvexGlobal->calculatorPrompt == prompt))
            break;
        if (theOrvexGlobal)
            theOrvexGlobal->calculatorPrompt = prompt;
        m_drawing->renderSideView(false, m_view->document());
    }
    const bool zoomed = m_view->zoomFactor() > 1;
    m_dialog->ejectCCPANZOOMcheckBox->setVisible(zoomed);
    m_dialog->ejectCCzoomText->setVisible(zoomed);
    // Set after the drawing, because a refresh during it may have put a resize cursor in place
    // through recalculate.
    if (zoomed && m_dialog->ejectCCPANZOOMcheckBox->isChecked())
        m_view->setCursor(Qt::PointingHandCursor);
    m_view->redraw();
}
