/*
 * Ties a tube's size fields and its motor mount to one dialog. The sizes are bound here, while the
 * work on the mount is handed to m_mount, so the slots mostly decide what has to be told or shown
 * afterwards. A motor that was loaded or unloaded is reported with componentChanged before
 * setUIFeedback brings the motor widgets up to date; a cancelled choice does neither.
 */
#include "design/CTubeEditor.h"

#include "foundation/widgets/UICheckBoxValue.h"
#include "model/CBodyTube.h"

#include <QPushButton>

namespace {

constexpr double kTubeMaxDiameterMm = 24 * 25.4;
constexpr double kTubeMaxLengthMm = 60 * 25.4;

} // namespace

CTubeEditor::CTubeEditor(CBodyTube *tube, const QString &className)
    : CComponentEditor(tube, className)
    , m_tube(tube)
    , m_mount(*this, tube)
{
}

void CTubeEditor::bindTubeSizes()
{
    const QString body = QStringLiteral("body");
    mapValueWithUnits(body, QStringLiteral("OD"), 0, kTubeMaxDiameterMm, false);
    mapValueWithUnits(body, QStringLiteral("ID"), 0, kTubeMaxDiameterMm, false);
    mapValueWithUnits(body, QStringLiteral("Len"), 0, kTubeMaxLengthMm, false);
}

void CTubeEditor::bindMount(QPushButton *load, QPushButton *unload)
{
    UICheckBoxValue *mountBox = m_mount.bindMountBox();
    // Order matters: Qt runs directly connected slots in the order of their connection, so the
    // motor diameter is fitted before the widgets are shown or hidden.
    connect(mountBox, &UIDataMapBase::valueChanged, this, &CTubeEditor::mountStatusChanged);
    connect(mountBox, &UIDataMapBase::valueChanged, this, &CTubeEditor::setUIFeedback);
    m_mount.bindMotorDiameter();
    connect(load, &QPushButton::clicked, this, &CTubeEditor::loadEngine);
    connect(unload, &QPushButton::clicked, this, &CTubeEditor::unloadEngine);
}

void CTubeEditor::saveOriginalValues()
{
    CComponentEditor::saveOriginalValues();
    m_mount.keepLoadout();
}

void CTubeEditor::restoreOriginalValues()
{
    CComponentEditor::restoreOriginalValues();
    m_mount.restoreLoadout();
}

void CTubeEditor::setUIFeedback()
{
    CComponentEditor::setUIFeedback();
    m_mount.showMountWidgets();
}

void CTubeEditor::mountStatusChanged()
{
    m_mount.mountStatusChanged();
}

void CTubeEditor::loadEngine()
{
    if (!m_mount.loadEngine(dialog()))
        return;
    componentChanged();
    setUIFeedback();
}

void CTubeEditor::unloadEngine()
{
    if (!m_mount.unloadEngine())
        return;
    componentChanged();
    setUIFeedback();
}

void CTubeEditor::tubeChanged(int refreshMask)
{
    if (!m_tube)
        return;
    // The mount is asked last, so that it compares the motor diameter as it stands after the
    // recalculation.
    m_tube->setRecalculate(true);
    m_tube->calculateMass(false);
    forceRefresh(refreshMask);
    m_mount.showChangedDiameter();
}
