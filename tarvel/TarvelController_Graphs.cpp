/*
 * Draws the working motor's points as thrust, mass and CG curves, and turns mouse actions on those
 * graphs back into changes of the motor. For drawing, updateThrustGraph redraws the thrust paper,
 * then refills the data table and redraws the other two papers from the same points. For editing,
 * an event is converted from the graph's unit to the stored one, checked against bounds and shared
 * times, and only then applied, after which the views are refreshed. Points hold seconds, newtons,
 * grams and millimetres; the unit members matter just for display and at the conversions. The
 * table dialog adds and deletes points through the same methods as the thrust graph.
 */
#include "tarvel/TarvelController.h"

#include "foundation/UnitConversion.h"
#include "foundation/UnitFormat.h"
#include "foundation/UnitNames.h"
#include "foundation/widgets/GraphPaper.h"
#include "foundation/widgets/GraphPaperStyle.h"
#include "foundation/widgets/UICheckBoxValue.h"
#include "motors/CEngine.h"
#include "tarvel/MainScreen.h"
#include "tarvel/ThrustDataDialog.h"

#include <QPointF>
#include <QVector>

#include <algorithm>
#include <cmath>

// The thrust, propellant mass and CG curves of the working motor on the main window's graph papers,
// and what the mouse does to them.

namespace {

// One axis of a graph: its end and grid settings.
struct GraphAxis
{
    // In the graph's unit. fitAxis may replace it, so it is the true end of the axis only after
    // that call.
    double maximum;
    double step;    // above 0: the step to use; otherwise a nice step for the divisions
    int divisions;
    bool fixed;     // the axis ends at divisions × step
};

// The grid step of the axis; a fixed axis is lengthened to its divisions.
double fitAxis(GraphAxis &axis)
{
    // A fixed axis ends at divisions times step whatever its maximum was: 5 divisions of 0.5 end
    // it at 2.5. The caller's axis is changed, so a shared axis must be passed as a copy.
    const double step = axis.step > 0 ? axis.step : niceGridStep(axis.maximum, axis.divisions);
    if (axis.fixed)
        axis.maximum = axis.divisions * step;
    return step;
}

// The axes of the motor's graphs in the graphs' units: 0 time, 1 thrust, 2 propellant mass, 3 CG.
GraphAxis motorAxis(const CEngine &engine, int axis, int thrustUnit, int massUnit, int cgUnit)
{
    switch (axis) {
    case 0:
        // A motor without a burn time still gets a time axis from its temporary one: 0 and 3 give
        // an end of 3.
        return {std::max(engine.burnTime(), engine.tempBurnTime()), engine.timeStep(), engine.timeDivisions(),
                engine.timeFixed()};
    case 1: {
        // Both peaks are compared in newtons, so a single conversion to the graph's unit is
        // enough.
        const double peakN =
            std::max(engine.peakThrustIn(ForceUnit::Newton), engine.tempPeakThrustIn(ForceUnit::Newton));
        return {convertForce(peakN, ForceUnit::Newton, thrustUnit, -1), engine.thrustStep(), engine.thrustDivisions(),
                engine.thrustFixed()};
    }
    case 2:
        // The axis reaches to the whole propellant mass, not to the largest mass found among the
        // points.
        return {engine.propellantMassIn(massUnit), engine.massStep(), engine.massDivisions(), engine.massFixed()};
    default:
        // The CG axis spans the motor's length, so a point's height shows where along the motor
        // its CG lies.
        return {engine.lengthIn(cgUnit), engine.cgStep(), engine.cgDivisions(), engine.cgFixed()};
    }
}

// What drawCurve needs for one paper. The points must already be in the units of the two axes,
// since nothing is converted while drawing.
struct CurveGraph
{
    QString title;
    QString yLabel;
    GraphAxis x;
    GraphAxis y;
    QVector<QPointF> points;
    // Set for the thrust curve; for mass and CG it is off while the motor calculates that curve
    // itself.
    bool showEndPoints;
};

// The decimals that tell the grid labels of a step apart: those of the step itself, at most four.
int labelDecimals(double step)
{
    // Multiplies by ten until the step is whole: 0.25 becomes 2.5, then 25, which gives 2
    // decimals. A step such as 1/3 never gets whole and stops at 4. The tolerance absorbs the
    // rounding error of binary fractions.
    int decimals = 0;
    for (double scaled = step; decimals < 4; ++decimals, scaled *= 10) {
        if (std::abs(scaled - std::round(scaled)) < 1e-6 * std::max(1.0, scaled))
            break;
    }
    return decimals;
}

// Draws the curve as lines from point to point on a paper reaching from (0, 0) to the axes' ends.
void drawCurve(GraphPaper *paper, CurveGraph graph, const GraphPaperStyle *style, bool rebuild)
{
    // The graph is taken by value because fitAxis changes its axes below. Without a style the
    // paper keeps the one it has.
    paper->clearAll();
    if (style)
        paper->setStyle(*style);
    paper->setMode(GraphPaper::SelectMode);
    paper->setEqualScale(false);
    paper->setClosed(false);
    paper->setReusePoints(false);
    paper->setTitle(graph.title);
    paper->setXAxisLabel(QCoreApplication::translate("TarvelController", "Seconds"));
    paper->setYAxisLabel(graph.yLabel);
    paper->setShowEndPoints(graph.showEndPoints);
    // Both axes are fitted before the data bounds are set: a fixed axis gets its final end here,
    // and the grid steps have to belong to that same end.
    const double xStep = fitAxis(graph.x);
    const double yStep = fitAxis(graph.y);
    paper->addPointsAt(graph.points);
    paper->rebuildLines();
    // The bounds come from the axes and not from the points, so the view does not follow the
    // extent of the curve.
    paper->setDataBounds(0, 0, graph.x.maximum, graph.y.maximum);
    paper->viewAllData();
    paper->setGridSteps(xStep, yStep);
    paper->setXLabelDecimals(labelDecimals(xStep));
    paper->setYLabelDecimals(labelDecimals(yStep));
    paper->setShowXLabels(true);
    paper->setShowYLabels(true);
    paper->refresh(rebuild);
}

} // namespace

// The full redraw, which the unit and automatic-calculation handlers also use. It writes to the
// motor when the CG is automatic, so it is more than a display call.
void TarvelController::updateThrustGraph(bool rebuild)
{
    if (!m_workingEngine || !m_thrustGraph)
        return;
    CEngine &engine = *m_workingEngine;
    // The two limits are what checkThrustGraphLimits tests. The time limit ignores the temporary
    // burn time, while the thrust limit includes the temporary peak. Both are taken before
    // drawCurve fits its axes, so the end of a fixed axis does not enter them.
    m_graphTimeLimit = engine.burnTime();
    const GraphAxis thrust = motorAxis(engine, 1, m_thrustGraphUnit, m_massCurveUnit, m_cgCurveUnit);
    m_graphThrustLimit = thrust.maximum;
    // An automatic CG lies at half the motor's length for all points: a length of 100 gives 50.
    // This must come before the table and the CG graph are filled, as both read it from the
    // points. It also means that a CG set by hand lasts only once the automatic flag is off.
    if (engine.autoCalcCG()) {
        for (CEngineDataPoint *point : engine.points())
            point->setCG(engine.lengthIn() * 0.5);
    }
    QString maker;
    engine.manufacturerName(maker);
    QString unitName;
    CurveGraph graph{tr("Thrust curve for %1 %2").arg(maker, engine.code()),
                     forceUnitName(unitName, m_thrustGraphUnit, true),
                     motorAxis(engine, 0, m_thrustGraphUnit, m_massCurveUnit, m_cgCurveUnit),
                     thrust,
                     {},
                     true};
    for (const CEngineDataPoint *point : engine.points())
        graph.points.append(QPointF(point->time(), point->thrust(m_thrustGraphUnit)));
    drawCurve(m_thrustGraph, graph, m_graphStyle.get(), rebuild);
    // The table and the other graphs are updated from here, so callers need just this one call
    // after a change.
    fillThrustDataTables();
    updateMassAndCgGraphs();
}

void TarvelController::updateMassAndCgGraphs()
{
    // Without a motor the papers keep what they show.
    if (!m_workingEngine || !m_mainWindow)
        return;
    const CEngine &engine = *m_workingEngine;
    QString maker;
    engine.manufacturerName(maker);
    // One time axis serves both curves; each CurveGraph holds its own copy, so fitting one leaves
    // the other alone.
    const GraphAxis time = motorAxis(engine, 0, m_thrustGraphUnit, m_massCurveUnit, m_cgCurveUnit);
    QString massName;
    CurveGraph mass{tr("Propellant mass curve for %1 %2").arg(maker, engine.code()),
                    massUnitName(massName, m_massCurveUnit, true),
                    time,
                    motorAxis(engine, 2, m_thrustGraphUnit, m_massCurveUnit, m_cgCurveUnit),
                    {},
                    !engine.autoCalcMass()};
    QString cgName;
    CurveGraph cg{tr("CG location curve for %1 %2").arg(maker, engine.code()),
                  lengthUnitName(cgName, m_cgCurveUnit, true),
                  time,
                  motorAxis(engine, 3, m_thrustGraphUnit, m_massCurveUnit, m_cgCurveUnit),
                  {},
                  !engine.autoCalcCG()};
    for (const CEngineDataPoint *point : engine.points()) {
        mass.points.append(QPointF(point->time(), point->mass(m_massCurveUnit)));
        cg.points.append(QPointF(point->time(), point->cg(m_cgCurveUnit)));
    }
    drawCurve(m_mainWindow->m_massCurveGraph, mass, m_graphStyle.get(), true);
    drawCurve(m_mainWindow->m_cgCurveGraph, cg, m_graphStyle.get(), true);
}

bool TarvelController::checkThrustGraphLimits(bool warn)
{
    // Refuses only if neither limit is above 0 and warn is set. One positive limit is enough: a
    // burn time of 0 with a peak of 50 passes. With warn off the answer is true whatever the
    // limits are.
    if (m_graphTimeLimit > 0 || m_graphThrustLimit > 0 || !warn)
        return true;
    QzanPromptService::current()->message(
        m_mainWindow, QzanPromptService::Warning, tr("Tarvel"),
        tr("The thrust curve graph currently has no burn time or peak thrust range specified.\n Change Engine burn "
           "time and Peak thrust and then push the \"Set new graph limits\" button."));
    return false;
}

void TarvelController::HandleGraphPaperEvents(int nNotificationCode)
{
    if (!m_thrustGraph)
        return;
    const GPoint &mouse = m_thrustGraph->mousePoint();
    // The cursor holds seconds and newtons whatever unit the graph shows, so its values can go to
    // the motor unconverted.
    const auto takeCursor = [&]() {
        m_thrustCursor[0] = mouse.x;
        m_thrustCursor[1] = convertForce(mouse.y, m_thrustGraphUnit, ForceUnit::Newton, -1);
    };
    switch (nNotificationCode) {
    case GraphPaper::CursorMoved:
        takeCursor();
        break;
    case GraphPaper::PointMoved: {
        // A click that selected a point moved nothing; a drag moves it only along the axes the
        // pointer moved along, the other coordinate kept as the motor holds it.
        const Qt::Orientations axes = m_thrustGraph->draggedAxes();
        // The index refers to the motor's points, as the paper was filled from them in the same
        // order. A missing motor or point ends the case below.
        const int index = m_thrustGraph->hitIndex();
        const CEngineDataPoint *point = m_workingEngine ? m_workingEngine->pointAt(index) : nullptr;
        const GPoint *shown = m_thrustGraph->hitPoint();
        if (!axes || !point || !shown)
            break;
        takeCursor();
        if (!(axes & Qt::Horizontal))
            m_thrustCursor[0] = point->time();
        if (!(axes & Qt::Vertical))
            m_thrustCursor[1] = point->thrust();
        // The position is given in the graph's units, unlike m_thrustCursor, because it is
        // compared with the paper's points. It has to be set before the refresh that adds the
        // points anew, or the dragged point would lose its selection.
        m_thrustGraph->selectWhenAdded(axes & Qt::Horizontal ? mouse.x : shown->x,
                                       axes & Qt::Vertical ? mouse.y : shown->y);
        // The first point stays at (0, 0); a move refused leaves the curve, and the graph shows it again.
        if (index <= 0 || refusedOutOfBounds(MotorBounds::Quantity::PointTime, m_thrustCursor[0])
            || refusedOutOfBounds(MotorBounds::Quantity::PointThrust, m_thrustCursor[1])
            || refusedSharedTime(m_thrustCursor[0], index, thrustGraphTimeApart())) {
            // Redrawing from the unchanged motor puts the dragged point back. The point's own
            // index was passed to refusedSharedTime, so a purely vertical drag does not collide
            // with itself.
            updateThrustGraph(true);
            break;
        }
        // Reached only after the checks have passed, so a refused drag leaves the motor as it was.
        storeEngineEdits();
        m_workingEngine->setPoint(index, m_thrustCursor[0], m_thrustCursor[1]);
        refreshPanes();
        syncFileEntry();
        break;
    }
    case GraphPaper::PointDeleted:
        // An invalid index, or that of an end point, is turned down by deleteThrustPoint.
        deleteThrustPoint(m_thrustGraph->selectedIndex());
        break;
    case GraphPaper::DoubleClick:
        takeCursor();
        // The skip index of -1 matches no point, since the new one has no place in the curve yet.
        // The gap used here is wider than the exact test repeated in addThrustPoint, which keeps a
        // double click on an existing point from adding a neighbour.
        if (checkThrustGraphLimits(true) && !refusedSharedTime(m_thrustCursor[0], -1, thrustGraphTimeApart())) {
            m_thrustGraph->selectWhenAdded(mouse.x, mouse.y);
            addThrustPoint(m_thrustCursor[0], m_thrustCursor[1]);
        }
        break;
    default:
        break;
    }
}

void TarvelController::curveGraphEvent(int code, bool cg)
{
    if (!m_mainWindow)
        return;
    GraphPaper *paper = cg ? m_mainWindow->m_cgCurveGraph : m_mainWindow->m_massCurveGraph;
    double *cursor = cg ? m_cgCursor : m_massCursor;
    // The paper shows the curve in its unit; points hold grams or millimetres.
    const double shown = paper->mousePoint().y;
    // Converted up front because both the cursor display and the edit need the stored unit.
    const double stored = cg ? convertLength(shown, m_cgCurveUnit, LengthUnit::Millimeter, -1)
                             : convertMass(shown, m_massCurveUnit, MassUnit::Gram, -1);
    // While the paper has no data area its coordinates mean nothing, so the cursor values stay as
    // they were.
    if (code == GraphPaper::CursorMoved && paper->dataWidth() > 0 && paper->dataHeight() > 0) {
        cursor[0] = paper->mousePoint().x;
        cursor[1] = stored;
    } else if (code == GraphPaper::PointMoved && (paper->draggedAxes() & Qt::Vertical)) {
        // Only a drag along the value changes the point's value.
        cursor[1] = stored;
        // Only the value is passed on, not the time: a point's time is shared by all three curves
        // and is moved on the thrust graph.
        setPointValue(paper->hitIndex(), stored, cg);
    }
}

void TarvelController::massGraphPaperEvent(int code)
{
    curveGraphEvent(code, false);
}

void TarvelController::cgGraphPaperEvent(int code)
{
    curveGraphEvent(code, true);
}

// Adds one point in stored units, or creates the first curve with this point as its peak. Returns
// false, with the motor unchanged, when a check refuses it.
bool TarvelController::addThrustPoint(double timeS, double thrustN)
{
    if (!m_workingEngine)
        return false;
    CEngine &engine = *m_workingEngine;
    if (refusedOutOfBounds(MotorBounds::Quantity::PointTime, timeS)
        || refusedOutOfBounds(MotorBounds::Quantity::PointThrust, thrustN) || refusedSharedTime(timeS, -1, 0))
        return false;
    // A point, or the three of a first simple curve.
    const int added = engine.points().isEmpty() ? 3 : 1;
    // The total is the count after the change: 12 points ask for 1 more and 13 in all, an empty
    // motor for 3 and 3.
    if (!admitsMotors(0, added, engine.points().size() + added))
        return false;
    if (!engine.points().isEmpty()) {
        // An empty motor needs no such test for a time of 0: refusedSharedTime assumes a start at
        // 0 there and has already refused it.
        if (timeS <= 0) {
            QzanPromptService::current()->message(
                m_thrustDataDialog.data(), QzanPromptService::Information, tr("Invalid data - Tarvel"),
                tr("The time value must be greater than zero and the thrust value must not be negative."));
            return false;
        }
        storeEngineEdits();
        // Mass and CG start at 0; thrustDataAdd fills them in afterwards for curves that are not
        // automatic.
        engine.addPoint(timeS, thrustN, 0, 0);
    } else {
        storeEngineEdits();
        // Must choose the same end as refusedSharedTime does, otherwise the peak could fall on the
        // end point unnoticed.
        const double end = engine.burnTime() > 0 ? engine.burnTime() : engine.tempBurnTime();
        engine.createSimpleCurve(timeS, thrustN, end);
    }
    refreshPanes();
    syncFileEntry();
    return true;
}

// Returns true after telling the user that the time is taken. The point at index skip is left out,
// so that a moved point is not compared with itself.
bool TarvelController::refusedSharedTime(double timeS, int skip, double apartS)
{
    if (!m_workingEngine)
        return false;
    const CEngine &engine = *m_workingEngine;
    QVector<double> times;
    for (const CEngineDataPoint *point : engine.points())
        times.append(point->time());
    // An empty motor is tested against the ends its first curve would get: a burn time of 2 gives
    // 0 and 2, so a peak at 2 is refused.
    if (times.isEmpty())
        times = {0, engine.burnTime() > 0 ? engine.burnTime() : engine.tempBurnTime()};
    for (int i = 0; i < times.size(); ++i) {
        // A distance equal to apartS still counts as shared. With 0 only equal times clash; with
        // 0.005 a point at 1.004 clashes with one at 1.000.
        if (i == skip || std::abs(times.at(i) - timeS) > apartS)
            continue;
        QzanPromptService::current()->message(
            m_thrustDataDialog ? static_cast<QObject *>(m_thrustDataDialog.data()) : m_mainWindow,
            QzanPromptService::Information, tr("Invalid data - Tarvel"),
            tr("A point of the curve is at %1 s already: two points cannot share one time.").arg(times.at(i)));
        return true;
    }
    return false;
}

double TarvelController::thrustGraphTimeApart() const
{
    // Turns half a unit on the paper into seconds: a scale of 100 gives 0.005. Without a graph or
    // a scale the result is 0, and only equal times are refused.
    return m_thrustGraph && m_thrustGraph->scaleX() > 0 ? 0.5 / m_thrustGraph->scaleX() : 0;
}

bool TarvelController::deleteThrustPoint(int index)
{
    if (!m_workingEngine || index < 0 || index >= m_workingEngine->points().size())
        return false;
    // Keeping both ends also keeps at least two points: of three points only index 1 can go.
    if (index == 0 || index == m_workingEngine->points().size() - 1) {
        QzanPromptService::current()->message(
            m_thrustDataDialog ? static_cast<QObject *>(m_thrustDataDialog.data()) : m_mainWindow,
            QzanPromptService::Information, tr("Invalid data - Tarvel"),
            tr("The first and the last point of a thrust curve cannot be deleted: the curve starts and ends "
               "with them."));
        return false;
    }
    storeEngineEdits();
    m_workingEngine->removePoint(index);
    refreshPanes();
    syncFileEntry();
    return true;
}

bool TarvelController::setMassPoint(int index, double grams)
{
    return setPointValue(index, grams, false);
}

bool TarvelController::setCgPoint(int index, double millimetres)
{
    return setPointValue(index, millimetres, true);
}

// Sets a mass in grams or a CG in millimetres. Returns false for a missing motor or point, a value
// out of bounds, a No from the user, or a refusal by the motor.
bool TarvelController::setPointValue(int index, double value, bool cg)
{
    if (!m_workingEngine || !m_workingEngine->pointAt(index)
        || refusedOutOfBounds(cg ? MotorBounds::Quantity::PointCg : MotorBounds::Quantity::PointMass, value))
        return false;
    CEngine &engine = *m_workingEngine;
    const bool automatic = cg ? engine.autoCalcCG() : engine.autoCalcMass();
    // The automatic flag has to go before the value is set; otherwise the redraw would overwrite a
    // CG with half the motor's length again.
    if (automatic) {
        const QString title = cg ? tr("Modify CG data? - Tarvel") : tr("Modify mass data? - Tarvel");
        const QString text =
            cg ? tr("You have attempted to change the CG / time curve for the %1 engine.\nAutomatic calculation of "
                    "the CG / time curve will be turned off.\nIs this your intent?")
               : tr("You have attempted to change the propellant mass / time curve for the %1 engine.\nAutomatic "
                    "calculation of the mass / time curve will be turned off.\nIs this your intent?");
        if (QzanPromptService::current()->question(nullptr, title, text.arg(engine.code()),
                                                   QzanPromptService::Yes | QzanPromptService::No,
                                                   QzanPromptService::No)
            != QzanPromptService::Yes) {
            // The paper may still show the dragged point, so the curves are redrawn from the
            // unchanged motor.
            updateMassAndCgGraphs();
            return false;
        }
        if (cg) {
            engine.setAutoCalcCG(false);
            // The flag was changed in the motor directly, so its binder has to bring the control
            // into line.
            m_autoCgBinder->Value_to_GUI();
        } else {
            engine.setAutoCalcMass(false);
            m_autoMassBinder->Value_to_GUI();
        }
    }
    const bool set = cg ? engine.setPointCG(index, value) : engine.setPointMass(index, value);
    if (set) {
        storeEngineEdits();
        updateThrustGraph(true);
    }
    return set;
}

void TarvelController::setThrustDataColumnEditable(int column, bool editable)
{
    if (!m_thrustDataDialog)
        return;
    QTableWidget *table = m_thrustDataDialog->m_DataList;
    for (int row = 0; row < table->rowCount(); ++row) {
        // Changing flags also makes the table report the item as changed; thrustDataCellEdited
        // ignores that, as the text is still the one shown. Cells without an item are skipped.
        if (QTableWidgetItem *item = table->item(row, column))
            item->setFlags(editable ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
    }
}

void TarvelController::autoCalcMassChanged()
{
    // Column 2 is the mass column of the data table. Needs a working motor.
    setThrustDataColumnEditable(2, !m_workingEngine->autoCalcMass());
    // Switching to automatic recalculates the masses at once; switching it off keeps the present
    // ones as the start for edits by hand.
    if (m_workingEngine->autoCalcMass())
        m_workingEngine->computeDerivedValues();
    updateThrustGraph(true);
}

double TarvelController::axisStepInUse(int axis) const
{
    if (!m_workingEngine)
        return 0;
    // Works on a local copy, so the step is found without touching the graph. It takes the axis
    // numbers of motorAxis.
    GraphAxis shown = motorAxis(*m_workingEngine, axis, m_thrustGraphUnit, m_massCurveUnit, m_cgCurveUnit);
    return fitAxis(shown);
}

void TarvelController::motorMassChanged()
{
    // The mass fraction, and an automatic mass curve, follow the masses at once.
    m_workingEngine->computeDerivedValues();
    // Comes after the calculation so that the controls show the new derived values.
    valueToGuiAll(m_binders);
    updateThrustGraph(true);
}

void TarvelController::autoCalcCGChanged()
{
    // Column 3 is the CG column. No calculation is needed here, because updateThrustGraph places
    // an automatic CG itself.
    setThrustDataColumnEditable(3, !m_workingEngine->autoCalcCG());
    updateThrustGraph(true);
}

void TarvelController::graphUnitsChanged(int unit)
{
    m_thrustGraphUnit = unit;
    updateThrustGraph(true);
}

void TarvelController::massCurveUnitsChanged()
{
    // The redraw reads m_massCurveUnit, which must hold the new unit by now. The full update is
    // used because the table's header and cells show that unit too.
    updateThrustGraph(true);
}

void TarvelController::cgCurveUnitsChanged()
{
    // As with the mass unit, m_cgCurveUnit has to be set before this call.
    updateThrustGraph(true);
}
