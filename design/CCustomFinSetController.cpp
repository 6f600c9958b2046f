/*
 * Runs the editor dialog of a fin set whose outline is a closed polygon of points. The same
 * outline lives in three places: workingPoints, the points of the graph paper (which the table
 * also shows), and the part itself. Edits made on the paper are copied to workingPoints and from
 * there to the part by updatePlanPoints; edits that start in workingPoints, such as a new vertex,
 * are drawn with refreshGraph and then written out. An index is taken to mean the same vertex in
 * workingPoints, paper and table, and copying in the wrong direction throws the edit away.
 */
#include "design/CCustomFinSetController.h"

#include "appstate/COrvexGlobal.h"
#include "appstate/OrvexRefresh.h"
#include "components/CCustomFinSet.h"
#include "editors/CCustomFinSetEditor.h"
#include "editors/CCustomFinSetTable.h"
#include "editors/CGPointTable.h"
#include "editors/graphPaperChamfer.h"
#include "editors/graphPaperFinSetStyle.h"
#include "foundation/QzanPromptService.h"
#include "foundation/ShownText.h"
#include "foundation/UnitConversion.h"
#include "foundation/UnitFormat.h"
#include "foundation/UnitNames.h"
#include "foundation/widgets/GraphPaper.h"
#include "foundation/widgets/UIComboBoxValue.h"
#include "foundation/widgets/UIEditValue.h"
#include "foundation/widgets/UIStyleButton.h"
#include "foundation/widgets/UIToggleButtonValue.h"
#include "foundation/widgets/UIValueWithUnits.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSignalBlocker>
#include <QSplitter>
#include <QToolButton>

#include <cmath>

namespace {

constexpr int kSplitterHalf = 10000; // equal halves; larger sizes would overflow their sum
// updatePlanPoints formats this limit into its warning, while the warning in insertVertexAt spells
// it out as 128.
constexpr int kMaxPoints = CCustomFinSet::MaxPlanPoints;
constexpr double kMaxThicknessMm = 50.8;
constexpr double kMaxTabDepthMm = 228.6;
// Also stands in for the chord range when there are no global options.
constexpr double kMaxLengthMm = 1524.0;
constexpr double kMinRadialAngle = -3.1414182070700005; // just short of -180 degrees
// A little above pi, so exactly 180 degrees stays in range.
constexpr double kMaxRadialAngle = 3.14159274;
constexpr double kMinCantAngle = -1.57062183707; // just short of -90 degrees
// A little above half of pi, so exactly 90 degrees stays in range.
constexpr double kMaxCantAngle = 1.57079637;
constexpr double kMinChamferRadiusMm = 0.01;
constexpr double kMaxChamferRadiusMm = 1000;
constexpr int kMaxChamferCount = 50;
constexpr int kDefaultChamferCount = 3;

// The position of a name is the code stored in TipShapeCode, so the order is fixed. bindFinFields
// loops over codes 0 to 3; a further name needs a wider loop there.
const char *const kTipShapes[] = {
    QT_TRANSLATE_NOOP("CCustomFinSetController", "Square"),
    QT_TRANSLATE_NOOP("CCustomFinSetController", "Rounded"),
    QT_TRANSLATE_NOOP("CCustomFinSetController", "Airfoil"),
    QT_TRANSLATE_NOOP("CCustomFinSetController", "Unspecified"),
};

// The context must be the one used in the QT_TRANSLATE_NOOP marks, or the lookup gives back the
// untranslated text.
QString translated(const char *text)
{
    return QCoreApplication::translate("CCustomFinSetController", text);
}

// title may be null, which gives a prompt with an empty title; text may not.
void warn(QObject *parent, const char *title, const char *text)
{
    QzanPromptService::current()->message(parent, QzanPromptService::Warning, title ? translated(title) : QString(),
                                          translated(text));
}

// Distance from C to its perpendicular foot on segment AB; negative when the foot lies off the
// segment or the segment has no length.
double footDistance(const GPoint &a, const GPoint &b, double cx, double cy)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    // Two equal points would otherwise lead to a division by zero below.
    if (lengthSquared <= 0)
        return -1;
    // t is the place of the foot along AB, 0 at A and 1 at B. With A (0, 0), B (10, 0) and C (4,
    // 3), t is 40 / 100 = 0.4, the foot is (4, 0) and the distance 3; with C (12, 3), t is 1.2 and
    // the result is -1.
    const double t = ((cx - a.x) * dx + (cy - a.y) * dy) / lengthSquared;
    if (t < 0 || t > 1)
        return -1;
    return std::hypot(cx - (a.x + t * dx), cy - (a.y + t * dy));
}

QColor colorOf(const QzanColor &colour)
{
    QColor made;
    colour.toQColor(made);
    return made;
}

} // namespace

CCustomFinSetController::CCustomFinSetController(CCustomFinSet *fins)
    : CComponentEditor(fins, QStringLiteral("CustomFinSet"))
    , m_fins(fins)
{
    setHelpTopic("Design_ComplexFinSet");
}

// The point lists hold raw pointers, some made with new in insertVertexAt, and QList does not
// delete what its pointers refer to, so both lists are emptied by hand. Once editorForm is null,
// paper() returns null as well.
CCustomFinSetController::~CCustomFinSetController()
{
    releaseViews();
    delete editorForm;
    editorForm = nullptr;
    CCustomFinSet::deletePoints(workingPoints);
    CCustomFinSet::deletePoints(originalPoints);
}

// Null until buildDialog has made the form, so callers test the result before using it.
GraphPaper *CCustomFinSetController::paper() const
{
    return editorForm ? editorForm->graphPaper1 : nullptr;
}

// workingPoints, the paper and the table hold coordinates in this unit. loadValues and
// writePointsToPart each ask for it anew, so a change of unit between the two would make the same
// numbers count as other lengths; reload the points after such a change.
int CCustomFinSetController::displayUnit() const
{
    return theOrvexGlobal ? theOrvexGlobal->lengthUnit : LengthUnit::Millimeter;
}

bool CCustomFinSetController::buildDialog(QWidget *parent)
{
    editorForm = new CCustomFinSetEditor(parent, "CustomFinSet", true);
    setDialog(editorForm);
    // Paper and point table share the width equally.
    QSplitter *halves = editorForm->graphSplitter;
    // The sizes set the starting ratio, which QSplitter scales to the real width; the equal
    // stretch factors keep the halves even when the dialog is resized.
    halves->setStretchFactor(0, 1);
    halves->setStretchFactor(1, 1);
    halves->setSizes({kSplitterHalf, kSplitterHalf});
    CComponentEditor::buildDialog(parent);
    QString unitName;
    editorForm->graphUnitsLabel->setText(translated("Dimensions are in %1").arg(lengthUnitName(unitName, displayUnit(), true)));
    connectViews();
    bindPaperButtons();
    bindFinFields();
    configureGraphPaper();
    connectPaperAndTable();
    // The two edits are bound to selectedX and selectedY rather than to a point. A typed value
    // reaches the outline through valueChanged and moveSelectedPaperPoint, and a selection reaches
    // the edits through setSelectedIndex.
    curXValue = new UIEditValue(this, QStringLiteral("CurX"), editorForm->finCurXEdit, &selectedX);
    appendBinder(curXValue);
    connect(curXValue, &UIDataMapBase::valueChanged, this, &CCustomFinSetController::selectedPointXChanged);
    curYValue = new UIEditValue(this, QStringLiteral("CurY"), editorForm->finCurYEdit, &selectedY);
    appendBinder(curYValue);
    connect(curYValue, &UIDataMapBase::valueChanged, this, &CCustomFinSetController::selectedPointYChanged);
    clearSelection();
    handleRefresh(OX::Refresh_All);
    return true;
}

// The first four buttons are bound straight to the global options, and their change signal flips
// the matching state of the paper. Since the paper is flipped and not set, it has to start out
// equal to the options; configureGraphPaper sees to that and must keep covering the same four
// settings.
void CCustomFinSetController::bindPaperButtons()
{
    CCustomFinSetEditor *f = editorForm;
    GraphPaper *graph = f->graphPaper1;
    COrvexGlobal *options = theOrvexGlobal;
    // Without global options these buttons have no value to be bound to and stay unconnected; the
    // ones below work regardless.
    if (options) {
        const struct
        {
            const char *name;
            QToolButton *button;
            bool *value;
            void (GraphPaper::*toggle)();
        } toggles[] = {
            {"ShowGrid", f->graphShowGrid, &options->fplanShowGrid, &GraphPaper::toggleShowGrid},
            {"ShowGridLabels", f->graphShowGridLabels, &options->fplanShowGridValues, &GraphPaper::toggleShowGridLabels},
            {"SnapToGrid", f->graphSnapTo, &options->fplanSnapToGrid, &GraphPaper::toggleSnapToGrid},
            {"ShowEndPoints", f->graphShowEndPoints, &options->fplanShowEndPoints, &GraphPaper::toggleShowEndPoints},
        };
        for (const auto &toggle : toggles) {
            auto *binder = new UIToggleButtonValue(this, QString::fromLatin1(toggle.name), toggle.button, toggle.value);
            appendBinder(binder);
            connect(binder, &UIDataMapBase::valueChanged, graph, toggle.toggle);
        }
    }
    // toggleEditMode reads deleteMode and gets no argument, so it depends on the binder having
    // stored the new state before it signals.
    auto *deleting = new UIToggleButtonValue(this, QStringLiteral("DeleteMode"), f->graphDeleteMode, &deleteMode);
    appendBinder(deleting);
    connect(deleting, &UIDataMapBase::valueChanged, this, &CCustomFinSetController::toggleEditMode);
    connect(f->graphChamfer, &QToolButton::clicked, this, &CCustomFinSetController::graphChamfer);
    connect(f->graphPreferences, &QToolButton::clicked, this, &CCustomFinSetController::graphPreferences);
    connect(f->graphUndo, &QToolButton::clicked, this, &CCustomFinSetController::undoLast);
    connect(f->graphZoomIn, &QToolButton::clicked, graph, &GraphPaper::zoomInDefault);
    connect(f->graphZoomOut, &QToolButton::clicked, graph, &GraphPaper::zoomOutDefault);
    connect(f->graphZoomToFit, &QToolButton::clicked, graph, &GraphPaper::ZoomToFit);
    connect(f->graphScale, &QToolButton::clicked, this, &CCustomFinSetController::graphScale);
}

// Binds the form's fields to the part's values, with lengths limited in millimetres and angles in
// radians. The CantPivotPoint step takes binders().last() as the binder just made by
// mapValueWithUnits, so no other binder may be added between the two.
void CCustomFinSetController::bindFinFields()
{
    CCustomFinSetEditor *f = editorForm;
    auto *count = new UIComboBoxValue(this, QStringLiteral("FinCount"), f->finFinCountCombo, element<int>("FinCount"));
    for (int fins = 1; fins <= 8; ++fins)
        count->addItem(QString::number(fins), fins);
    addBinder(count, &CComponentEditor::componentChanged);
    // Fills the mass per fin once at the start; the connection below covers later changes of the
    // total.
    calcFinMass();
    connect(f->compCalcMassEdit, &QLineEdit::textChanged, this, &CCustomFinSetController::calcFinMass);

    const QString comp = QStringLiteral("comp");
    const QString fin = QStringLiteral("fin");
    const CRocketPart *parent = m_fins ? m_fins->parentPart(false) : nullptr;
    // Under an external pod the Xb fields and the location mode are hidden and Xb gets no binder
    // here. Under another parent, or none, Xb is bound with an upper limit from parentLengthMm.
    if (parent && parent->partType() == PartType::ExternalPod) {
        for (QWidget *widget : {static_cast<QWidget *>(f->compXbLabel), static_cast<QWidget *>(f->compXbEdit),
                                static_cast<QWidget *>(f->compXbUnits), static_cast<QWidget *>(f->compXbSlider),
                                static_cast<QWidget *>(f->compLocationModeCombo)})
            widget->hide();
    } else {
        mapValueWithUnits(comp, QStringLiteral("Xb"), 0, parentLengthMm(false, kMaxLengthMm), false);
    }
    const double chordRange = theOrvexGlobal ? theOrvexGlobal->crRange : kMaxLengthMm;
    mapValueWithUnits(fin, QStringLiteral("Thickness"), 0, kMaxThicknessMm, false);
    mapValueWithUnits(fin, QStringLiteral("TabOffset"), 0, chordRange, false);
    mapValueWithUnits(fin, QStringLiteral("TabLength"), 0, chordRange, false);
    mapValueWithUnits(fin, QStringLiteral("TabDepth"), 0, kMaxTabDepthMm, false);
    mapValueWithUnits(comp, QStringLiteral("RadialAngle"), kMinRadialAngle, kMaxRadialAngle, false);
    mapValueWithUnits(fin, QStringLiteral("CantAngle"), kMinCantAngle, kMaxCantAngle, false);
    // The root chord of opening: the outline may be drawn longer since.
    if (mapValueWithUnits(fin, QStringLiteral("CantPivotPoint"), 0, m_fins ? m_fins->rootChord() : 0, false))
        qobject_cast<UIValueWithUnits *>(binders().last())->setRefusesOutsideRange(false);

    auto *tip = new UIComboBoxValue(this, QStringLiteral("TipShape"), f->finTipShapeCodeCombo,
                                    element<int>("TipShapeCode"));
    for (int code = 0; code < 4; ++code)
        tip->addItem(translated(kTipShapes[code]), code);
    addBinder(tip, &CComponentEditor::componentChanged);
    connect(f->calculateFinTab, &QAbstractButton::clicked, this, &CCustomFinSetController::autoCalcTTWFinTab);
}

// Table edits take a detour through this class's own signals: itemChanged calls the pointChanged
// slot, which emits the pointChanged signal with row and numbers, which pointsWindowPointChanged
// applies to the paper. Slot and signal share a name, so the casts are needed to choose the
// overload.
void CCustomFinSetController::connectPaperAndTable()
{
    GraphPaper *graph = paper();
    CGPointTable *table = editorForm->pointTable;
    connect(graph, &GraphPaper::cursorMoved, this, &CCustomFinSetController::graphCursorChanged);
    connect(graph, &GraphPaper::leftClick, this, &CCustomFinSetController::graphLeftClick);
    connect(graph, &GraphPaper::pointMoved, this, &CCustomFinSetController::graphPointMoved);
    connect(graph, &GraphPaper::pointDeleted, this, &CCustomFinSetController::graphPointDeleted);
    connect(graph, &GraphPaper::chamferDone, this, &CCustomFinSetController::updatePlanPoints);
    // Needed for undo to last: it copies the paper's restored points to workingPoints and the
    // part.
    connect(graph, &GraphPaper::undo, this, &CCustomFinSetController::updatePlanPoints);
    connect(graph, &GraphPaper::pointSelected, this, &CCustomFinSetController::graphPointSelected);
    connect(table, &QTableWidget::itemClicked, this, &CCustomFinSetController::currentChanged);
    connect(table, &CGPointTable::pointItemClicked, this, &CCustomFinSetController::currentChanged);
    connect(table, &QTableWidget::itemChanged, this,
            static_cast<void (CCustomFinSetController::*)(QTableWidgetItem *)>(&CCustomFinSetController::pointChanged));
    connect(editorForm->deletePointBtn, &QAbstractButton::pressed, this, &CCustomFinSetController::delClicked);
    connect(this, &CCustomFinSetController::pointSelected, this, &CCustomFinSetController::pointsWindowPointSelected);
    connect(this, static_cast<void (CCustomFinSetController::*)(int, double, double)>(&CCustomFinSetController::pointChanged),
            this, &CCustomFinSetController::pointsWindowPointChanged);
    connect(this, &CCustomFinSetController::pointAdded, this, &CCustomFinSetController::pointsWindowPointAdded);
    connect(this, &CCustomFinSetController::pointDeleted, this, &CCustomFinSetController::pointsWindowPointDeleted);
}

// ---- Model and form ----

void CCustomFinSetController::loadValues()
{
    // Replaces workingPoints with the part's outline, so edits not yet written to the part are
    // lost. Without a form the list is still filled and just the drawing is left out.
    CComponentEditor::loadValues();
    if (m_fins)
        m_fins->pointsInUnits(workingPoints, displayUnit());
    if (editorForm)
        refreshGraph(true);
}

bool CCustomFinSetController::storeValues()
{
    // The outline is written even when the base class reports failure; the result speaks for the
    // base class's fields alone.
    const bool stored = CComponentEditor::storeValues();
    writePointsToPart();
    return stored;
}

void CCustomFinSetController::saveOriginalValues()
{
    // The copy is taken from the part's own list and not from workingPoints, so restoring it
    // involves no unit conversion.
    CComponentEditor::saveOriginalValues();
    if (m_fins)
        CCustomFinSet::copyPoints(m_fins->pointList(), originalPoints);
}

void CCustomFinSetController::restoreOriginalValues()
{
    CComponentEditor::restoreOriginalValues();
    if (!m_fins)
        return;
    // The part is given fresh copies because originalPoints stays with this class, which frees it
    // in the destructor and may need it for another restore.
    QList<GPoint *> copies;
    CCustomFinSet::copyPoints(originalPoints, copies);
    m_fins->adoptPoints(copies);
}

void CCustomFinSetController::writePointsToPart()
{
    if (m_fins)
        m_fins->setPointsInUnits(workingPoints, displayUnit());
}

// ---- The paper ----

bool CCustomFinSetController::configureGraphPaper()
{
    // Brings the paper in line with the options and the part's grid. It runs while the dialog is
    // built and again after the preferences are accepted.
    GraphPaper *graph = paper();
    if (!graph)
        return false;
    if (const COrvexGlobal *options = theOrvexGlobal) {
        graph->setShowXLabels(options->fplanShowGridValues);
        graph->setShowYLabels(options->fplanShowGridValues);
        graph->setShowGrid(options->fplanShowGrid);
        graph->setSnapToGrid(options->fplanSnapToGrid);
        graph->setShowEndPoints(options->fplanShowEndPoints);
        applyStyle();
    }
    graph->setPointsMovable(true);
    graph->setDeleteDirectly(true);
    double xMin = 0;
    double xMax = 0;
    double yMin = 0;
    double yMax = 0;
    // These calls also fill in the bounds by reference, so they must come before setDataBounds.
    // With xMin -10 and xMax 90 the paper is 100 wide; vertically it starts at the root line, y =
    // 0, so yMax is the height. Without a part the bounds and steps stay 0.
    const double gridX = m_fins ? m_fins->gridStepX(xMin, xMax) : 0;
    const double gridY = m_fins ? m_fins->gridStepY(yMin, yMax) : 0;
    graph->setScrollBars(editorForm->horizontalScrollBar, editorForm->verticalScrollBar);
    graph->setDataBounds(xMin, 0, xMax - xMin, yMax);
    graph->setGridSteps(gridX, gridY);
    graph->layoutPaper();
    if (m_fins)
        graph->setSnapSteps(m_fins->snapSizeX(), m_fins->snapSizeY());
    graph->setMode(GraphPaper::SelectMode);
    return true;
}

// Copies the options into a style for the paper. A colour added to the options has no effect on
// the paper until it is copied here too. Without options or paper nothing is changed.
void CCustomFinSetController::applyStyle()
{
    const COrvexGlobal *options = theOrvexGlobal;
    if (!options || !paper())
        return;
    GraphPaperStyle style;
    style.labelFont = options->fplanGridLabelFont;
    style.selectedPointColor = colorOf(options->fplanRgbSelectedPoint);
    style.selectedLineColor = colorOf(options->fplanRgbSelectedLine);
    style.pointColor = colorOf(options->fplanRgbPoint);
    style.lineColor = colorOf(options->fplanRgbLine);
    style.gridColor = colorOf(options->fplanRgbGrid);
    style.backgroundColor = colorOf(options->fplanRgbBackground);
    style.labelTextColor = colorOf(options->fplanRgbGridLabel);
    paper()->setStyle(style);
}

void CCustomFinSetController::attachGraphPaper(GraphPaper *graph)
{
    CGPointTable *table = editorForm->pointTable;
    // Filling the cells would otherwise emit itemChanged and run pointChanged as if the user had
    // typed each value.
    const QSignalBlocker quiet(table);
    table->setPaper(graph);
    table->setupColumns();
    table->fillRows();
}

// Rebuilds the paper from workingPoints, then refills the table. Whatever is on the paper but not
// yet in workingPoints is lost, so paper edits must be copied first; callers also use this on
// purpose to throw away a refused edit.
void CCustomFinSetController::refreshGraph(bool zoomToFit)
{
    GraphPaper *graph = paper();
    if (!graph)
        return;
    const GPoint *selected = graph->selectedPoint();
    const bool hadSelection = selected;
    // The coordinates are kept by value because clearAll drops the points, after which the old
    // pointer must not be used.
    const double keptX = selected ? selected->x : 0;
    const double keptY = selected ? selected->y : 0;
    graph->clearAll();
    // Four points give three lines here, and the line from last to first below closes the outline.
    for (int i = 1; i < workingPoints.size(); ++i)
        graph->addLine(*workingPoints[i - 1], *workingPoints[i]);
    if (!workingPoints.isEmpty())
        graph->addLine(*workingPoints.last(), *workingPoints.first());
    // A reference to the paper's own list, so the locks set through it act on the drawn points.
    // They have to be set again on each rebuild, since the points are new.
    const QList<GPoint *> &placed = graph->points();
    if (!placed.isEmpty()) {
        // The root trailing edge slides along the root line; the root leading edge stays at the origin.
        placed.first()->lockY = true;
        placed.first()->lockedY = 0;
        GPoint *leading = graph->findPoint(workingPoints.last()->x, workingPoints.last()->y);
        leading->lockX = leading->lockY = true;
        leading->lockedX = leading->lockedY = 0;
    }
    if (zoomToFit)
        graph->ZoomToFit();
    // The selection is found again by exact coordinates, which works because the points were
    // copied unchanged. A point that was moved or removed in workingPoints finds no match and is
    // not selected again. If several points share the position, the last one ends up selected.
    if (hadSelection) {
        for (int i = 0; i < placed.size(); ++i) {
            if (placed[i]->x == keptX && placed[i]->y == keptY)
                graph->selectPoint(i);
        }
    }
    graph->refresh(true);
    handleRefresh(OX::Refresh_All);
    // Comes after the rebuild so that the rows are filled from the new points.
    attachGraphPaper(graph);
}

// ---- Selection ----

void CCustomFinSetController::clearSelection()
{
    // The index is reset before the edits are cleared, so a change signal set off by the clearing
    // makes moveSelectedPaperPoint return early instead of moving a point to (0, 0).
    selectedIndex = -1;
    selectedX = 0;
    selectedY = 0;
    if (editorForm) {
        editorForm->finCurXEdit->clear();
        editorForm->finCurYEdit->clear();
    }
}

// Brings table, paper and coordinate edits to the same vertex. An index outside workingPoints,
// such as -1, clears the selection instead. The coordinates come from workingPoints, so after a
// move on the paper this must run once more when the points have been copied.
void CCustomFinSetController::setSelectedIndex(int index)
{
    if (index < 0 || index >= workingPoints.size()) {
        clearSelection();
        return;
    }
    selectedIndex = index;
    selectPoint(index);
    if (GraphPaper *graph = paper())
        graph->selectPoint(index);
    // Set before Value_to_GUI, which shows what these members hold.
    selectedX = workingPoints[index]->x;
    selectedY = workingPoints[index]->y;
    if (curXValue)
        curXValue->Value_to_GUI();
    if (curYValue)
        curYValue->Value_to_GUI();
}

// The index handed in is ignored; the paper's selected point is looked up by its coordinates. When
// two points lie on the same spot, the one with the lower index is taken.
void CCustomFinSetController::graphPointSelected(int)
{
    const GPoint *selected = paper() ? paper()->selectedPoint() : nullptr;
    if (!selected)
        return;
    const QList<GPoint *> &placed = paper()->points();
    for (int i = 0; i < placed.size(); ++i) {
        if (placed[i]->x == selected->x && placed[i]->y == selected->y) {
            setSelectedIndex(i);
            return;
        }
    }
}

void CCustomFinSetController::selectPoint(int row)
{
    CGPointTable *table = editorForm ? editorForm->pointTable : nullptr;
    if (!table)
        return;
    if (table->currentRow() != row) {
        // Keeps a row change made by the program from being reported by the table's signals like
        // one made by the user.
        const QSignalBlocker quiet(table);
        table->setCurrentCell(row, 0);
    }
    table->viewport()->update();
}

void CCustomFinSetController::currentChanged(QTableWidgetItem *item)
{
    // A missing item, or one no longer in a table, is sent as -1, which pointsWindowPointSelected
    // ignores.
    emit pointSelected(item && item->tableWidget() ? item->row() : -1);
}

void CCustomFinSetController::pointsWindowPointSelected(int row)
{
    GraphPaper *graph = paper();
    // The row is checked against both lists, as paper and workingPoints can differ in length while
    // an edit is under way.
    if (!graph || row < 0 || row >= graph->points().size() || row >= workingPoints.size())
        return;
    graph->selectPoint(row);
    setSelectedIndex(row);
}

// ---- Editing the outline ----

bool CCustomFinSetController::insertVertexAt(double x, double y)
{
    // Splits the outline segment nearest to (x, y) with a new vertex. Returns false, after a
    // warning where there is a paper, when the limit is reached or no segment has a perpendicular
    // foot for the point.
    GraphPaper *graph = paper();
    if (!graph)
        return false;
    // A closed outline has as many lines as points, so this refuses the vertex that would go over
    // the limit.
    if (graph->lines().size() >= kMaxPoints) {
        warn(editorForm, QT_TRANSLATE_NOOP("CCustomFinSetController", "Orvex fin plan"),
             QT_TRANSLATE_NOOP("CCustomFinSetController",
                               "There are too many fin plan points in use.\nThere is a limit of 128 points. "
                               "Please delete some plan points and try again."));
        return false;
    }
    int best = -1;
    double bestDistance = 0;
    // The last segment, the root edge, is never split.
    for (int i = 0; i + 1 < workingPoints.size(); ++i) {
        const double distance = footDistance(*workingPoints[i], *workingPoints[i + 1], x, y);
        // Negative distances mean no foot on the segment and are passed over; on a tie the earlier
        // segment wins. For (10, 0), (8, 5), (2, 5), (0, 0) and a click at (5, 6), the first and
        // third segments give -1 and the second gives 1, so best is 1 and the vertex goes in at
        // index 2.
        if (distance >= 0 && (best < 0 || distance < bestDistance)) {
            best = i;
            bestDistance = distance;
        }
    }
    if (best < 0) {
        warn(editorForm, QT_TRANSLATE_NOOP("CCustomFinSetController", "Orvex fin plan"),
             QT_TRANSLATE_NOOP("CCustomFinSetController",
                               "Unable to place new vertex.\nTry clicking closer to the line you wish to divide."));
        return false;
    }
    // Must precede the redraw, or the undo step would already contain the new vertex.
    graph->pushUndo();
    workingPoints.insert(best + 1, new GPoint(x, y));
    refreshGraph(false);
    writePointsToPart();
    componentChanged();
    // Vertices behind the new one have moved up by one, so the old selectedIndex could now name a
    // different point. graphLeftClick selects the new vertex afterwards.
    clearSelection();
    return true;
}

void CCustomFinSetController::graphLeftClick(int button, double x, double y)
{
    if (button != 0 || !insertVertexAt(x, y))
        return;
    GraphPaper *graph = paper();
    if (GPoint *added = graph->findPoint(x, y)) {
        const int index = graph->points().indexOf(added);
        graph->selectPoint(index);
        setSelectedIndex(index);
    }
}

// Counts the points on the paper after the edit, so a triangle is the smallest outline let
// through. On false the callers redraw from workingPoints, which still holds the outline from
// before the edit.
bool CCustomFinSetController::checkMinimumPoints()
{
    if (paper() && paper()->points().size() > 2)
        return true;
    warn(editorForm, QT_TRANSLATE_NOOP("CCustomFinSetController", "Orvex fin plan"),
         QT_TRANSLATE_NOOP("CCustomFinSetController", "The fin plan must contain at least 3 points."));
    return false;
}

void CCustomFinSetController::updatePlanPoints()
{
    GraphPaper *graph = paper();
    if (!graph)
        return;
    const int count = graph->points().size();
    // Exactly kMaxPoints is still accepted. Above that the change is undone on the paper before
    // anything is copied, so the oversized outline does not reach the part.
    if (count > kMaxPoints) {
        QzanPromptService::current()->message(
            editorForm, QzanPromptService::Warning, QString(),
            translated("The number of points allowed is %1. You are attempting %2.").arg(kMaxPoints).arg(count));
        graph->undoLastChange();
        return;
    }
    CCustomFinSet::copyPoints(graph->points(), workingPoints);
    writePointsToPart();
    // hasNoCrossedEdges looks at the part, so the points must have been written first. Crossed
    // lines bring a warning but are kept.
    editorForm->warningLabel->setText(m_fins && !m_fins->hasNoCrossedEdges()
                                          ? translated("WARNING: The plan contains one or more crossed lines.")
                                          : QString());
    refreshPoints();
    componentChanged();
}

// Expects the moved point to be the paper's selected point already, since graphPointSelected
// starts from that.
void CCustomFinSetController::graphPointMoved(int ndx)
{
    graphPointSelected(ndx);
    if (checkMinimumPoints())
        updatePlanPoints();
    else
        refreshGraph(true);
    // The first selection above read workingPoints before the move was copied; this one puts the
    // new coordinates into the edits.
    setSelectedIndex(ndx);
    paper()->refresh(true);
}

void CCustomFinSetController::graphPointDeleted()
{
    if (checkMinimumPoints()) {
        // The copy has to come before the redraw, or refreshGraph would bring the deleted point
        // back. The redraw then sets the locks for what are now the first and last points.
        updatePlanPoints();
        refreshGraph(false);
        clearSelection();
    } else {
        refreshGraph(true);
    }
}

// Deletes a table row's point, then selects whatever holds that row. Deleting row 2 of 5 selects
// the former row 3; deleting the last row leaves nothing selected. With 3 points the deletion is
// refused, the outline is redrawn with all 3, and the same row is selected again.
void CCustomFinSetController::pointsWindowPointDeleted(int row)
{
    GraphPaper *graph = paper();
    if (!graph || row < 0 || row >= graph->points().size())
        return;
    if (!graph->removePoint(graph->points().at(row)))
        return;
    graph->refresh(true);
    graphPointDeleted();
    if (row < graph->points().size()) {
        graph->selectPoint(row);
        setSelectedIndex(row);
    }
}

// Zooms only when the point lies beyond the paper's data area, so small moves leave the view
// alone. A point exactly on the border counts as inside. The caller must have checked that there
// is a paper.
void CCustomFinSetController::fitWhenOutside(double x, double y)
{
    GraphPaper *graph = paper();
    const bool outsideX = x < graph->dataX() || x > graph->dataX() + graph->dataWidth();
    const bool outsideY = y < graph->dataY() || y > graph->dataY() + graph->dataHeight();
    if (!outsideX && !outsideY)
        return;
    graph->fitDataToPoints();
    graph->ZoomToFit();
}

void CCustomFinSetController::pointsWindowPointChanged(int row, double x, double y)
{
    GraphPaper *graph = paper();
    if (!graph || row < 0 || row >= graph->points().size())
        return;
    GPoint *point = graph->points().at(row);
    // An unchanged position ends here, so no empty undo step is recorded.
    if (point->x == x && point->y == y)
        return;
    const bool outside = x < graph->dataX() || x > graph->dataX() + graph->dataWidth() || y < graph->dataY()
                         || y > graph->dataY() + graph->dataHeight();
    // The undo step must be taken while the point is still in its old place. The point must also
    // be selected before graphPointMoved runs, as that works from the paper's selection.
    graph->pushUndo();
    point->setPosition(x, y);
    graph->selectPoint(row);
    graph->refresh(true);
    graphPointMoved(row);
    if (outside) {
        graph->fitDataToPoints();
        graph->ZoomToFit();
    }
    setSelectedIndex(row);
}

void CCustomFinSetController::moveSelectedPaperPoint(double x, double y)
{
    GraphPaper *graph = paper();
    // Both selections are required: the paper's point is what gets moved, and selectedIndex tells
    // graphPointMoved which vertex it was.
    if (!graph || !graph->selectedPoint() || selectedIndex < 0)
        return;
    graph->pushUndo();
    graph->selectedPoint()->setPosition(x, y);
    graph->refresh(true);
    const int index = selectedIndex;
    graphPointMoved(index);
    fitWhenOutside(x, y);
}

void CCustomFinSetController::selectedPointXChanged()
{
    // Both coordinates are passed on, so a change of X keeps the Y of the selected point, and the
    // other way round in selectedPointYChanged.
    moveSelectedPaperPoint(selectedX, selectedY);
}

void CCustomFinSetController::selectedPointYChanged()
{
    moveSelectedPaperPoint(selectedX, selectedY);
}

void CCustomFinSetController::pointChanged(QTableWidgetItem *item)
{
    CGPointTable *table = editorForm ? editorForm->pointTable : nullptr;
    if (!table || !item)
        return;
    const int row = item->row();
    const QTableWidgetItem *xCell = table->item(row, 0);
    const QTableWidgetItem *yCell = table->item(row, 1);
    // A row may lack one of its cells, and then there is no pair to read.
    if (!xCell || !yCell)
        return;
    bool xRead = false;
    bool yRead = false;
    const double x = xCell->text().toDouble(&xRead);
    const double y = yCell->text().toDouble(&yRead);
    setSelectedIndex(row);
    if (x == lastTableX && y == lastTableY)
        return;
    lastTableX = x;
    lastTableY = y;
    if (xRead && yRead) {
        emit pointChanged(row, x, y);
    } else {
        warn(editorForm, QT_TRANSLATE_NOOP("CCustomFinSetController", "Change point"),
             QT_TRANSLATE_NOOP("CCustomFinSetController", "Invalid XY coordinates. Please try again"));
        // Puts the paper's values back over the unreadable text.
        refreshPoints();
    }
}

void CCustomFinSetController::refreshPoints()
{
    if (!editorForm)
        return;
    // Blocked for the same reason as in attachGraphPaper: refilling is not an edit.
    const QSignalBlocker quiet(editorForm->pointTable);
    editorForm->pointTable->fillRows();
}

void CCustomFinSetController::pointsWindowPointAdded(double x, double y)
{
    qDebug("POINTS: new point added ( %f, %f )", x, y);
}

void CCustomFinSetController::addClicked() {}

void CCustomFinSetController::delClicked()
{
    // With no current row this sends -1, which pointsWindowPointDeleted ignores.
    emit pointDeleted(editorForm->pointTable->currentRow());
}

// The redraw takes its points from workingPoints, so the undone outline shows only if the paper's
// undo signal has already run updatePlanPoints. That connection must therefore stay direct; a
// queued one would redraw the old points over the undo.
void CCustomFinSetController::undoLast()
{
    if (GraphPaper *graph = paper())
        graph->undoLastChange();
    refreshGraph(false);
}

void CCustomFinSetController::toggleEditMode()
{
    if (GraphPaper *graph = paper())
        graph->setMode(deleteMode ? GraphPaper::DeleteMode : GraphPaper::SelectMode);
}

// ---- Dialogs and figures ----

void CCustomFinSetController::graphChamfer()
{
    GraphPaper *graph = paper();
    COrvexGlobal *options = theOrvexGlobal;
    if (!graph || !options)
        return;
    if (!graph->selectedPoint()) {
        warn(editorForm, nullptr, QT_TRANSLATE_NOOP("CCustomFinSetController", "There is no point selected to chamfer"));
        return;
    }
    graphPaperChamfer dialog(editorForm, "gpChamferDlg", true);
    dialog.setObjectName(QStringLiteral("gpChamferDlg"));
    auto *radius = new UIValueWithUnits(&dialog, QStringLiteral("chamferRad"));
    radius->setWidgets(dialog.chamferRadiusLabel, dialog.chamferRadiusEdit, dialog.chamferRadiusUnits, nullptr);
    // The binders keep pointers to unit and count, which are locals, so the dialog has to be run
    // inside this function.
    int unit = displayUnit();
    radius->bindLength(&options->fplanLastChamferRadius, 0, 1000000, &unit);
    int count = options->fplanLastChamferCount;
    auto *segments = new UIEditValue(&dialog, QStringLiteral("chamferCnt"), dialog.chamferPointCountEdit, &count);
    const UIDataMapList binders{radius, segments};
    saveOriginalValuesAll(binders);
    valueToGuiAll(binders);
    acceptOnlyNumbers(&dialog, dialog.windowTitle(), binders);
    if (dialog.exec() != QDialog::Accepted) {
        // The radius is bound straight to the global option, so cancelling has to put the old
        // value back.
        restoreOriginalValuesAll(binders);
        return;
    }
    guiToValueAll(binders);
    double &radiusMm = options->fplanLastChamferRadius;
    // The field takes a wider range than is used: 0 becomes 0.01 mm and 5000 becomes 1000 mm. A
    // count of 0 or less becomes 3, and 80 becomes 50. The limited values are what the next
    // chamfer starts from.
    radiusMm = qBound(kMinChamferRadiusMm, radiusMm, kMaxChamferRadiusMm);
    if (count <= 0)
        count = kDefaultChamferCount;
    count = qMin(count, kMaxChamferCount);
    options->fplanLastChamferCount = count;
    // The paper works in the display unit, so 25.4 mm is passed as 1 when that unit is inches. The
    // point limit is not tested here but in updatePlanPoints, which is connected to the paper's
    // chamferDone.
    if (!graph->chamferSelectedPoint(convertLength(radiusMm, LengthUnit::Millimeter, displayUnit(), -1), count))
        return;
    CCustomFinSet::copyPoints(graph->points(), workingPoints);
    writePointsToPart();
    refreshGraph(false);
    componentChanged();
}

// The style buttons are bound directly to the global options and the axis tables to the part, so
// originals are saved before the dialog opens. The dialog's own buttons call the two slots below,
// which store or restore the styles and then close it through closeGraphPreferences.
void CCustomFinSetController::graphPreferences()
{
    COrvexGlobal *options = theOrvexGlobal;
    if (!options || !editorForm)
        return;
    graphPaperFinSetStyle dialog(editorForm, "gpStyleDlg", true);
    dialog.setObjectName(QStringLiteral("gpStyleDlg"));
    connect(dialog.okButton, &QAbstractButton::clicked, this, &CCustomFinSetController::graphPreferencesOK);
    connect(dialog.cancelButton, &QAbstractButton::clicked, this, &CCustomFinSetController::graphPreferencesCancel);
    connect(this, &CCustomFinSetController::closeGraphPreferences, &dialog, &QDialog::done);
    // Kept in a member because the OK and Cancel slots need the list while the dialog runs. Their
    // parent is the controller, so they would outlive the dialog if they were not deleted at the
    // end.
    styleBinders = {
        new UIStyleButton(this, QStringLiteral("GridLabelFont"), dialog.globalGridLabelFont, &options->fplanGridLabelFont),
        new UIStyleButton(this, QStringLiteral("GridLabel"), dialog.globalGridLabelColor, &options->fplanRgbGridLabel),
        new UIStyleButton(this, QStringLiteral("SelectedPoint"), dialog.globalSelectedPointColor,
                          &options->fplanRgbSelectedPoint),
        new UIStyleButton(this, QStringLiteral("SelectedLine"), dialog.globalSelectedLineColor,
                          &options->fplanRgbSelectedLine),
        new UIStyleButton(this, QStringLiteral("Point"), dialog.globalPointColor, &options->fplanRgbPoint),
        new UIStyleButton(this, QStringLiteral("Line"), dialog.globalLineColor, &options->fplanRgbLine),
        new UIStyleButton(this, QStringLiteral("Grid"), dialog.globalGridColor, &options->fplanRgbGrid),
        new UIStyleButton(this, QStringLiteral("Background"), dialog.globalBackgroundColor, &options->fplanRgbBackground),
    };
    CCustomFinSetTable *tables[] = {dialog.finXAxis, dialog.finYAxis};
    dialog.finXAxis->bindXAxis(m_fins);
    dialog.finYAxis->bindYAxis(m_fins);
    saveOriginalValuesAll(styleBinders);
    valueToGuiAll(styleBinders);
    for (CCustomFinSetTable *table : tables) {
        table->saveOriginals();
        table->valuesToCells();
    }
    if (dialog.exec() == QDialog::Accepted) {
        // The cells are stored first because configureGraphPaper then asks the part for its grid
        // and snap steps.
        for (CCustomFinSetTable *table : tables)
            table->cellsToValues();
        applyStyle();
        configureGraphPaper();
        paper()->refresh(true);
    } else {
        // Closing the dialog with Escape does not pass through graphPreferencesCancel, so the
        // styles are restored here as well; after the Cancel button this merely repeats it.
        restoreOriginalValuesAll(styleBinders);
        for (CCustomFinSetTable *table : tables)
            table->restoreOriginals();
    }
    disconnect(this, &CCustomFinSetController::closeGraphPreferences, &dialog, &QDialog::done);
    qDeleteAll(styleBinders);
    styleBinders.clear();
}

void CCustomFinSetController::graphPreferencesOK()
{
    // The values are stored before the signal, because the dialog's exec returns Accepted after it
    // and the paper is then restyled from the options.
    guiToValueAll(styleBinders);
    emit closeGraphPreferences(QDialog::Accepted);
}

void CCustomFinSetController::graphPreferencesCancel()
{
    restoreOriginalValuesAll(styleBinders);
    emit closeGraphPreferences(QDialog::Rejected);
}

void CCustomFinSetController::graphScale()
{
    double factor = 1.0;
    if (!m_fins
        || !QzanPromptService::current()->numberInput(editorForm, translated("Orvex"), translated("Scale factor"),
                                                      factor, 0.0001, 10000.0, 4)
        || factor <= 0)
        return;
    // Form and outline are stored first so that edits still in progress are scaled too and not
    // overwritten by loadValues, which then fetches the scaled values. Cancelling the prompt
    // leaves everything as it was.
    storeValues();
    m_fins->scaleBy(factor);
    loadValues();
    componentChanged();
}

// Shares the total mass shown in the form equally among the fins: 12 over 5 fins gives 2.4, and 10
// over 3 gives 3.33333, at six significant digits. Text that is not a number counts as 0, and a
// fin count below 1 leaves the field empty, which also avoids dividing by zero.
void CCustomFinSetController::calcFinMass()
{
    if (!editorForm || !m_fins)
        return;
    const int count = m_fins->finCount();
    const double total = editorForm->compCalcMassEdit->text().toDouble();
    editorForm->compCalcMassFinEdit->setText(count >= 1 ? QString::number(total / count, 'g', 6) : QString());
}

void CCustomFinSetController::autoCalcTTWFinTab()
{
    if (!m_fins)
        return;
    // As in graphScale, the part must have the form's current values before it works out the tab,
    // and the form is reloaded to show the result.
    storeValues();
    m_fins->applyAutoTabDepth();
    loadValues();
    componentChanged();
}

// The coordinates are those of the paper and so are shown in the display unit.
void CCustomFinSetController::graphCursorChanged(double x, double y)
{
    QString xText;
    QString yText;
    formatNumber(xText, x, 2, false);
    formatNumber(yText, y, 2, false);
    editorForm->graphPointsCurrentXY->setText(shownText(QStringLiteral("(%1, %2)").arg(xText, yText),
                                                        TextKind::Written, ShownLength::Line));
}
