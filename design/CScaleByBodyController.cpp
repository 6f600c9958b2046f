/*
 * Walks the stages of a rocket, files each body tube, tube fin set and ring tail under the first
 * size group it matches, and shows the groups in a modal dialog. exec() sets the order: dialog and
 * tube database, collectTubes(), updateDisplay(), then the click signals. A row of the tube list
 * is the index of its group in m_sizeGroups, which currentGroup() relies on for both click
 * handlers. A double click stores a database tube in the group and redraws the list.
 */
#include "design/CScaleByBodyController.h"

#include "appstate/COrvexGlobal.h"
#include "dbtools/COXDatabaseTable.h"
#include "dbtools/OXDatabaseSelectController.h"
#include "design/CScaleByBodyData.h"
#include "design/CScaleByBodyDlg.h"
#include "foundation/ShownText.h"
#include "foundation/UnitConversion.h"
#include "model/CBodyTube.h"
#include "model/CRocket.h"
#include "motors/CPartsDatabase.h"
#include "motors/PartRecordLayouts.h"

#include <QListWidget>
#include <QScopedValueRollback>

namespace {

constexpr int kDiameterDecimals = 4;

// The stage numbers a design of that many stages has, from the top.
int stageNumbersOf(const CRocket &rocket)
{
    // A design reporting 0 stages is still searched at stage 1, and one reporting 5 is searched up
    // to stage 3.
    return std::clamp(rocket.stageCount(), 1, 3);
}

// What the usage list calls a part of a size.
QString kindOf(const CRocketPart &part)
{
    switch (part.partType()) {
    case PartType::BodyTube:
        return part.isInsideTube() ? CScaleByBodyController::tr("Inside tube") : CScaleByBodyController::tr("Body tube");
    case PartType::TubeFinSet:
        return CScaleByBodyController::tr("Tube fins");
    case PartType::RingTail:
        return CScaleByBodyController::tr("Ring tail");
    default:
        // collectTubes() admits only the three types above, so the parts it gathers do not end
        // here.
        return QString();
    }
}

QString number(double value)
{
    // Six significant digits without trailing zeros: 24.80 shows as 24.8 and 123.4567 as 123.457.
    return QString::number(value, 'g');
}

} // namespace

// Constructor and destructor are defined here, where CPartsDatabase and CScaleByBodyData are
// complete; the unique_ptr members cannot destroy types the header only forward-declares.
CScaleByBodyController::CScaleByBodyController() = default;

CScaleByBodyController::~CScaleByBodyController() = default;

bool CScaleByBodyController::exec(QWidget *parent, CRocket *rocket)
{
    m_rocket = rocket;
    std::unique_ptr<CScaleByBodyDlg> dialog(new CScaleByBodyDlg(parent));
    // Declared after dialog and so destroyed before it: m_dialog has its previous value back by
    // the time the dialog is deleted.
    QScopedValueRollback<CScaleByBodyDlg *> running(m_dialog, dialog.get());
    m_tubeDatabase = std::make_unique<CPartsDatabase>(bodyTubeDatabasePath());
    collectTubes();
    updateDisplay();
    connect(dialog->tubeList, &QListWidget::itemDoubleClicked, this, &CScaleByBodyController::tubeDoubleClicked);
    connect(dialog->tubeList, &QListWidget::itemClicked, this, &CScaleByBodyController::tubeClicked);
    runDialog();
    m_tubeDatabase.reset();
    return false;
}

int CScaleByBodyController::runDialog()
{
    return m_dialog->exec();
}

QString CScaleByBodyController::bodyTubeDatabasePath() const
{
    const QString name = theOrvexGlobal ? theOrvexGlobal->databaseName(QStringLiteral("BodyTubeDatabase")) : QString();
    // A missing theOrvexGlobal leaves the name empty, so the pointer is used here only when it is
    // set.
    return name.isEmpty() ? QString() : theOrvexGlobal->dataFilePath(name);
}

void CScaleByBodyController::collectTubes()
{
    if (!m_rocket)
        return;
    // Both lists are rebuilt together, so a second call does not enter a part twice.
    m_parts.clear();
    m_sizeGroups.clear();
    for (int stageNumber = 1; stageNumber <= stageNumbersOf(*m_rocket); ++stageNumber) {
        for (int selection : {int(PartSelection::BodyTubes), int(PartSelection::FinSets)}) {
            CRocketPartList found;
            m_rocket->collectStagePartsToList(stageNumber, found, selection, true);
            for (CRocketPart *part : found) {
                const int type = part->partType();
                // Only types whose size CScaleByBodyData reads may pass; others would keep
                // diameters of 0 and fall into one common group.
                if (type != PartType::BodyTube && type != PartType::TubeFinSet && type != PartType::RingTail)
                    continue;
                m_parts.append(part);
                addToSizeGroup(part);
            }
        }
    }
}

bool CScaleByBodyController::addToSizeGroup(CRocketPart *part)
{
    // The new group already holds the part. It is dropped when an existing group matches and
    // becomes the group itself otherwise.
    auto size = std::make_unique<CScaleByBodyData>(part);
    for (const auto &group : m_sizeGroups) {
        // The comparison is with the size of the group's first part. With equal IDs and ODs of
        // 24.000, 24.008 and 24.016 mm, the third opens a new group although it is within 0.01 mm
        // of the second.
        if (group->sameSize(*size)) {
            group->parts.push_back(part);
            return false;
        }
    }
    m_sizeGroups.push_back(std::move(size));
    return true;
}

void CScaleByBodyController::updateDisplay()
{
    if (!m_dialog)
        return;
    // Clearing the list loses the current row, so it is read first and set again at the end. On
    // the first fill it is -1, which selects nothing.
    const int row = m_dialog->tubeList->currentRow();
    m_dialog->tubeList->clear();
    m_dialog->scaleCombo->clear();
    for (const auto &group : m_sizeGroups) {
        // Makers and part numbers of the catalogue, kept to a line's bound each.
        const auto named = [](const QString &name) { return shownText(name, TextKind::Plain, ShownLength::Line); };
        QString text = group->mfg.isEmpty() ? tr("Unknown manufacturer ")
                                            : named(group->mfg) + QLatin1Char(' ') + named(group->partNo) + QLatin1Char(' ');
        text += tr("OD: %1\n").arg(number(group->od));
        if (!group->newMfg.isEmpty())
            text += QStringLiteral("   Replace with: ") + named(group->newMfg) + QLatin1Char(' ') + named(group->newPartNo) +
                    QLatin1Char(' ') + tr("OD: %1, Scale: %2").arg(number(group->newOd), number(group->scale));
        m_dialog->tubeList->addItem(text);
    }
    m_dialog->tubeList->setCurrentRow(row);
}

CScaleByBodyData *CScaleByBodyController::currentGroup() const
{
    const int row = m_dialog ? m_dialog->tubeList->currentRow() : -1;
    return row >= 0 && row < int(m_sizeGroups.size()) ? m_sizeGroups[size_t(row)].get() : nullptr;
}

void CScaleByBodyController::tubeClicked(QListWidgetItem *)
{
    if (!m_dialog)
        return;
    m_dialog->usageList->clear();
    const CScaleByBodyData *group = currentGroup();
    if (!group)
        return;
    for (const CRocketPart *part : group->parts)
        m_dialog->usageList->addItem(tr("%1 - Name: %2").arg(kindOf(*part), part->name()));
}

void CScaleByBodyController::tubeDoubleClicked(QListWidgetItem *)
{
    CScaleByBodyData *group = currentGroup();
    if (!group || !m_tubeDatabase)
        return;
    OXDatabaseSelectController chooser(m_dialog, "ChooseBodyTube", true);
    chooser.hideOption();
    chooser.dialog()->table->setPartsDatabase(m_tubeDatabase.get());
    chooser.dialog()->table->buildColumns();
    chooser.dialog()->table->setSortingEnabled(true);
    // The chooser counts rows from 0 and the database records from 1, so row 0 reads record 1. A
    // cancelled choice or a failed read keeps the group's earlier replacement.
    if (chooser.execDialog() != 1 || !m_tubeDatabase->ReadRecord(chooser.selection() + 1, true))
        return;
    QString mfg;
    QString partNo;
    double idMm = 0;
    double odMm = 0;
    m_tubeDatabase->fieldText(PartRecord::Manufacturer, mfg);
    m_tubeDatabase->fieldText(PartRecord::PartNumber, partNo);
    m_tubeDatabase->dimensionValue(BodyTubeRecord::LengthUnits, BodyTubeRecord::InnerDiameter, idMm, kDiameterDecimals,
                                   LengthUnit::Millimeter);
    m_tubeDatabase->dimensionValue(BodyTubeRecord::LengthUnits, BodyTubeRecord::OuterDiameter, odMm, kDiameterDecimals,
                                   LengthUnit::Millimeter);
    group->setReplacement(mfg, partNo, idMm, odMm);
    updateDisplay();
}
