/*
 * Lists the body tubes of three stages and binds a check box straight to each tube's motor mount
 * field. Filling records the present marks and diameters, so ticks can act on the tubes at once
 * and still be undone. Committing therefore has no marks to write and just recalculates the listed
 * tubes. A refill replaces the rows, the binders and the recorded marks together.
 */
#include "design/CMotorMountTable.h"

#include "appwidgets/OrvexImages.h"
#include "foundation/RegularFile.h"
#include "foundation/ShownText.h"
#include "foundation/widgets/UICheckBoxValue.h"
#include "model/CBodyTube.h"
#include "model/CRocket.h"

#include <QCheckBox>
#include <QHeaderView>

namespace {

// Tubes of a stage beyond this number get no row, and so are neither recalculated nor restored.
constexpr int kMostTubesPerStage = 128;

// Stage numbers count from the top; each stage's icon.
struct StageRows
{
    int stageNumber;
    const char *icon;
};
// In the same order as the lists in fillTable, which picks the icon by index.
const StageRows kStageRows[] = {
    {1, ":/images/camera_stages_1.png"},
    {2, ":/images/camera_stages_2.png"},
    {3, ":/images/camera_stages_3.png"},
};

} // namespace

CMotorMountTable::CMotorMountTable(QWidget *parent)
    : QTableWidget(parent)
    , m_headerLabels{tr("Rocket\nstage"), tr("Mark as a\nmotor mount"), tr("Body tube\nname")}
{
    setColumnCount(m_headerLabels.size());
    setHorizontalHeaderLabels(m_headerLabels);
    verticalHeader()->hide();
    setSortingEnabled(false);
    horizontalHeader()->setStretchLastSection(true);
}

CMotorMountTable::~CMotorMountTable()
{
    // The binders are created without a parent, so the table has to delete them itself.
    qDeleteAll(m_markBinders);
}

QList<CBodyTube *> CMotorMountTable::stageTubes(int stageNumber) const
{
    CRocketPartList parts;
    m_rocket->collectStagePartsToList(stageNumber, parts, PartSelection::BodyTubes, true);
    QList<CBodyTube *> tubes;
    for (CRocketPart *part : parts) {
        if (auto *tube = dynamic_cast<CBodyTube *>(part); tube && tubes.size() < kMostTubesPerStage)
            tubes.append(tube);
    }
    return tubes;
}

void CMotorMountTable::fillTable()
{
    if (!m_rocket)
        return;
    initOrvexImages();
    qDeleteAll(m_markBinders);
    m_markBinders.clear();
    m_originalMarks.clear();
    // Two numberings meet here: collecting counts from the top, the members from the bottom, so
    // number 1 fills the stage 3 list and number 3 the stage 1 list.
    m_stage3Tubes = stageTubes(1);
    m_stage2Tubes = stageTubes(2);
    m_stage1Tubes = stageTubes(3);
    const QList<CBodyTube *> *lists[] = {&m_stage3Tubes, &m_stage2Tubes, &m_stage1Tubes};
    // The rows must exist before they are filled, since setItem ignores a row out of range. With
    // 2, 1 and 3 tubes there are 6 rows, and the last stage starts at row 3.
    setRowCount(m_stage3Tubes.size() + m_stage2Tubes.size() + m_stage1Tubes.size());
    int row = 0;
    for (int stage = 0; stage < 3; ++stage) {
        for (CBodyTube *tube : *lists[stage]) {
            // Recorded before the row is bound, so this is the state ahead of any tick.
            m_originalMarks.append({tube, tube->isMotorMount(), tube->motorDia()});
            addTubeRow(row++, kStageRows[stage].icon, tube);
        }
    }
    resizeColumnsToContents();
    resizeRowsToContents();
}

void CMotorMountTable::addTubeRow(int row, const char *icon, CBodyTube *tube)
{
    auto *stageItem = new QTableWidgetItem;
    stageItem->setData(Qt::DecorationRole, resourcePixmap(icon));
    stageItem->setFlags(Qt::ItemIsEnabled);
    setItem(row, 0, stageItem);

    auto *box = new QCheckBox(this);
    auto *binder = new UICheckBoxValue(nullptr, QString(), box,
                                       static_cast<bool *>(tube->elementAddress(tube->elementIndex("IsMotorMount"))));
    // The box shows the mark before the signal is connected, so filling the table can't run
    // fitMotorDiameter.
    binder->Value_to_GUI();
    connect(binder, &UIDataMapBase::valueChanged, this, [this, tube] { fitMotorDiameter(tube); });
    m_markBinders.append(binder);
    setCellWidget(row, 1, box);

    auto *nameItem = new QTableWidgetItem(shownText(tube->name(), TextKind::Plain, ShownLength::Line));
    nameItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    setItem(row, 2, nameItem);
}

void CMotorMountTable::fitMotorDiameter(CBodyTube *tube)
{
    // A diameter other than 0 is kept. Removing the tick leaves a fitted diameter in place; only
    // restoreMarks sets it back to 0.
    if (tube->isMotorMount() && tube->motorDia() == 0)
        tube->setMotorDia(tube->fittingMotorDiameter());
}

void CMotorMountTable::commitMarks()
{
    for (CBodyTube *tube : listedTubes()) {
        tube->setRecalculate(true);
        tube->calculateMass(false);
    }
}

void CMotorMountTable::restoreMarks()
{
    for (const OriginalMark &mark : m_originalMarks) {
        mark.tube->setIsMotorMount(mark.mount);
        mark.tube->setMotorDia(mark.motorDiaMm);
    }
    // The boxes read from the tubes, so they are refreshed after the tubes have their old marks.
    for (UIDataMapBase *binder : m_markBinders)
        binder->Value_to_GUI();
}
