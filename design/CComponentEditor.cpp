// CComponentEditor: life cycle, dialog wiring, preview pages, refresh, OK, Cancel, Help and the
// dialog's remembered geometry.

#include "design/CComponentEditor.h"

#include "appstate/COrvexGlobal.h"
#include "appstate/OrvexRefresh.h"
#include "appwidgets/ViewControlButtonBar.h"
#include "design/CRocketDesignHost.h"
#include "editors/CComponentEditorDlg.h"
#include "foundation/QzanConfigFile.h"
#include "foundation/QzanPromptService.h"
#include "foundation/QzanTexture.h"
#include "foundation/ShownText.h"
#include "foundation/UnitConversion.h"
#include "foundation/widgets/UIValueWithUnits.h"
#include "model/CRocket.h"
#include "model/CRocketPart.h"
#include "motors/CPartsDatabase.h"
#include "render2d/CRender.h"
#include "svg/widgets/QzanView.h"
#include "view3d/RktRender3D.h"
#include "view3d/View3DWidgets.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QWhatsThis>
#include <QtDebug>

#include <utility>

namespace {

// A bit of the refresh mask: the mass is shown anew and the current view is built again.
constexpr int kRebuild = 0x1;
// Looked at only when kRebuild is not set. In 3D it refreshes the display attributes alone, while
// a 2D view is composed again.
constexpr int kRedisplay = 0x2;
// Contains the kRebuild bit (0x40 | 0x1), so handleRefresh takes this mask as a rebuild.
constexpr int kPartChanged = 0x41;
const char *const kScreensSection = "ApplicationScreens";
// The help topics of the colour and texture pages, shared by every editor.
const char kColorHelpTopic[] = "Design_color";
const char kTextureHelpTopic[] = "Design_texture";

// Editor view types of the rocket's ViewTypeEdit.
enum ViewType { SideView = 0, BaseView = 1, View3D = 2, TopView = 3 };

QString translated(const char *text)
{
    return QCoreApplication::translate("CComponentEditor", text);
}

// Looks the part up by its serial number, not by its address.
bool listHolds(const CRocket &rocket, const CRocketPartList &list, const CRocketPart *part)
{
    return rocket.findBySerialNoInList(list, part->serialNo()) != nullptr;
}

// The texts stand in index order, so two lists taken from one part are equal as long as no
// element's text has changed. partChangedSinceOpening relies on this.
QStringList elementTexts(CRocketPart &part)
{
    QStringList texts;
    for (int index = 0; index < part.elementCount(); ++index) {
        QString text;
        part.elementTextAt(index, text);
        texts << text;
    }
    return texts;
}

} // namespace

// The pane keys are built from the class name, so each kind of editor remembers its own layout:
// CBodyTube gives CBodyTubeTopPanel and CBodyTubeBotPanel.
CComponentEditor::CComponentEditor(CRocketPart *part, const QString &className, QWidget *parent)
    : QWidget(parent)
    , m_part(part)
    , m_className(className)
    , m_topPaneKey(className + QLatin1String("TopPanel"))
    , m_bottomPaneKey(className + QLatin1String("BotPanel"))
    , m_helpTopic(QStringLiteral("design_componentscreens"))
{
}

CComponentEditor::~CComponentEditor()
{
    // A derived editor that deletes its own form releases the views earlier; this second call then
    // finds nothing left to release.
    releaseViews();
    if (theOrvexGlobal)
        theOrvexGlobal->materialDatabase.close();
}

void CComponentEditor::releaseViews()
{
    m_view3D.reset();
    m_render2D.reset();
    // Only forgotten, not deleted: the view is a child of the view stack and goes with it.
    m_view2D = nullptr;
    closeClassDatabase();
}

void CComponentEditor::closeClassDatabase()
{
    if (m_classDatabase)
        m_classDatabase->close();
    m_classDatabase.reset();
}

// Tests just the one parent that parentPart returns. For a part whose parent is no pod, both
// members keep the values they had.
void CComponentEditor::findOwningPod()
{
    CRocketPart *parent = m_part ? m_part->parentPart(false) : nullptr;
    if (parent && parent->partType() == PartType::ExternalPod) {
        m_partOfExternalPod = true;
        m_owningPod = parent;
    }
}

// The dialog must be set before this runs, as the controls are looked up in it. Forms differ, so a
// control that is not found is skipped.
bool CComponentEditor::buildDialog(QWidget *)
{
    // Done before the views are connected and refreshed, so that their first drawing already
    // includes the edited part's stage.
    showEditedStage();
    if (auto *form = qobject_cast<CComponentEditorDlg *>(m_dialog.data())) {
        connect(form, &CComponentEditorDlg::acceptRequested, this, &CComponentEditor::okButtonClicked);
        connect(form, &CComponentEditorDlg::rejectRequested, this, &CComponentEditor::cancelButtonClicked);
    }
    // Queued, so the dialog's accept runs from the event loop after the click has been fully
    // handled. Cancel does the same with reject.
    if (auto *ok = find<QPushButton>("okButton"))
        connect(ok, &QPushButton::clicked, m_dialog, &QDialog::accept, Qt::QueuedConnection);
    if (auto *cancel = find<QPushButton>("cancelButton"))
        connect(cancel, &QPushButton::clicked, m_dialog, &QDialog::reject, Qt::QueuedConnection);
    if (auto *help = find<QPushButton>("helpButton"))
        connect(help, &QPushButton::clicked, this, &CComponentEditor::helpButtonClicked);
    if (auto *whatsThis = find<QToolButton>("whatsThisButton"))
        connect(whatsThis, &QToolButton::clicked, this, &CComponentEditor::whatsThisClicked);
    if (auto *exportButton = find<QPushButton>("exportTemplateButton")) {
        // The button is hidden when the option is off, and also when there is no global state to
        // ask.
        if (theOrvexGlobal && theOrvexGlobal->option(OrvexOption::AllowTemplateExport))
            connect(exportButton, &QPushButton::clicked, this, &CComponentEditor::exportTemplateClicked);
        else
            exportButton->hide();
    }
    struct DatabaseButton
    {
        const char *name;
        const char *toolTip;
        const char *whatsThis;
        void (CComponentEditor::*slot)();
    };
    static const DatabaseButton kDatabaseButtons[] = {
        {"chooseFromDatabase", "Display the database selection dialog.",
         "<b>Choose from database...</b><p>Shows a list of all the components of this type stored in the "
         "database, so that you can choose one.</p>",
         &CComponentEditor::chooseFromDatabase},
        {"saveToDatabase", "Save this component in the database.",
         "<b>Save to database...</b><p>Shows the standard save to database screen, where you save this "
         "component's specifications.</p>",
         &CComponentEditor::saveToDatabase},
        {"markAsCustom", "Mark this component as custom.",
         "<b>Mark as custom</b><p>Sets the Manufacturer field to \"Custom\" and clears the Part number and "
         "Part description.</p>",
         &CComponentEditor::markAsCustom},
    };
    for (const DatabaseButton &row : kDatabaseButtons) {
        if (auto *button = find<QPushButton>(row.name)) {
            button->setWhatsThis(shownText(translated(row.whatsThis),
                                           TextKind::Document, ShownLength::MessageDocument));
            button->setToolTip(shownText(translated(row.toolTip), TextKind::Written, ShownLength::Line));
            connect(button, &QPushButton::clicked, this, row.slot);
        }
    }
    m_tabs = find<QTabWidget>("compEditTabs");
    if (m_tabs)
        m_tabs->setCurrentIndex(0);
    mapPartID();
    mapColorData();
    mapTextureData();
    mapMaterial();
    mapMassData();
    mapFinshCode();
    mapLocationMode();
    return true;
}

// Raises the number of stages the editor shows until the edited part is among them, and never
// lowers it. In a three-stage rocket showing 1 stage, a part of stage2Parts raises the count to 2
// and one of stage1Parts to 3. A part of stage3Parts needs no change.
void CComponentEditor::showEditedStage()
{
    CRocket *rocket = m_part ? m_part->rocket() : nullptr;
    if (!rocket)
        return;
    const int count = rocket->viewStageCountEdit();
    // Noted before the count is raised, so that restoreOriginalValues can put it back on Cancel.
    m_openingStageCountEdit = count;
    if (listHolds(*rocket, rocket->stage3Parts(), m_part))
        return;
    if (rocket->stageCount() >= 2 && listHolds(*rocket, rocket->stage2Parts(), m_part)) {
        if (count < 2)
            rocket->setViewStageCountEdit(2);
    } else if (rocket->stageCount() == 3 && listHolds(*rocket, rocket->stage1Parts(), m_part)) {
        if (count < 3)
            rocket->setViewStageCountEdit(3);
    }
}

// Builds the 3D page, the 2D renderer with its view, and the connections between them. A form
// without mainViewStack gives -1, and handleRefresh then draws nothing, because it needs the
// stack.
int CComponentEditor::connectViews()
{
    m_viewStack = find<QStackedWidget>("mainViewStack");
    if (!m_viewStack) {
        reportWarning("connectViews", "Cannot find mainViewStack");
        return -1;
    }
    CRocket *rocket = m_part ? m_part->rocket() : nullptr;
    m_view3D = std::make_unique<RktRender3D>(m_dialog, RktRender3D::TextureBytesPerDraw);
    m_view3D->setRocket(rocket);
    m_view3D->setEditorMode(true);
    m_view3D->setMainWindow(m_dialog);
    // When 3D is disabled or cannot attach to the stack, an empty page takes its place, so that
    // m_page3D still names a page that handleRefresh can switch to.
    if (!View3DWidgets::isEnabled() || !m_view3D->connectToWidgetStack(m_viewStack, &m_page3D)) {
        auto *plainPage = new QWidget(m_viewStack);
        plainPage->setObjectName(QStringLiteral("comp3DView"));
        m_page3D = m_viewStack->addWidget(plainPage);
    }
    m_viewStack->widget(m_page3D)->hide();

    m_viewBar = find<ViewControlButtonBar>("viewButtonBar");
    if (m_viewBar) {
        m_viewBar->setupCombos();
        // The connections are collected so that dropViewConnections can cut them when editing
        // ends, while the editor and its dialog still exist.
        m_viewConnections
            << connect(m_viewBar, &ViewControlButtonBar::viewAs_2Dplan, this, &CComponentEditor::viewAs_2Dplan)
            << connect(m_viewBar, &ViewControlButtonBar::viewAs_2Dtop, this, &CComponentEditor::viewAs_2Dtop)
            << connect(m_viewBar, &ViewControlButtonBar::viewAs_2Dbase, this, &CComponentEditor::viewAs_2Dbase)
            << connect(m_viewBar, &ViewControlButtonBar::viewAs_3D, this, &CComponentEditor::viewAs_3D)
            << connect(m_viewBar, &ViewControlButtonBar::viewStages1, this, &CComponentEditor::viewStages1)
            << connect(m_viewBar, &ViewControlButtonBar::viewStages2, this, &CComponentEditor::viewStages2)
            << connect(m_viewBar, &ViewControlButtonBar::viewStages3, this, &CComponentEditor::viewStages3)
            << connect(m_viewBar->cameraController, &QToolButton::clicked, m_view3D.get(),
                       &RktRender3D::showCameraController)
            << connect(m_viewBar->editLighting, &QToolButton::clicked, this, [this] {
                   if (m_host)
                       m_host->editLighting();
               });
        m_view3D->setControlButtons(m_viewBar->cameraTrackballToggle, m_viewBar->viewOpacityToggle);
    }

    const CRenderOptions options = theOrvexGlobal ? theOrvexGlobal->renderOptions : CRenderOptions();
    m_render2D = std::make_unique<CRender>(rocket, options, theOrvexGlobal ? theOrvexGlobal->lengthUnit : 0,
                                           theOrvexGlobal ? theOrvexGlobal->massUnit : 2);
    m_render2D->setObjectName(QStringLiteral("compEditor"));
    m_render2D->setPreview(true);
    // Each change composes again only the parts it changed.
    m_render2D->setKeepsParts(true);
    // A sub-assembly is represented by the parts attached to it, so these are selected in its
    // place.
    if (m_part && m_part->partType() == PartType::SubAssembly)
        m_render2D->addPartsToSelection(m_part->attachedParts(), false);
    else
        m_render2D->selectPart(m_part);

    m_view2D = new QzanView(m_viewStack, "comp2DView");
    m_view2D->setObjectName(QStringLiteral("comp2DView"));
    m_view2D->setFocusPolicy(Qt::StrongFocus);
    m_page2D = m_viewStack->addWidget(m_view2D);
    m_view2D->newDocument();
    // The filter waits for the dialog's Show event, which composes a drawing that rebuild2D put
    // off.
    if (m_dialog)
        m_dialog->installEventFilter(this);

    QString databaseName;
    if (m_part)
        m_part->databaseFileName(databaseName);
    // A part that names no database file, or a missing global state, gives an empty path, and
    // m_classDatabase stays null.
    const QString path = databaseName.isEmpty() || !theOrvexGlobal ? QString()
                                                                    : theOrvexGlobal->dataFilePath(databaseName);
    if (!path.isEmpty())
        m_classDatabase = std::make_unique<CPartsDatabase>(path);

    m_viewConnections << connect(this, &CComponentEditor::refresh, this, &CComponentEditor::handleRefresh);
    // The source is known only as a QObject, so the connection goes by name and is checked at run
    // time: the source must have a signal refresh(int).
    if (QObject *source = m_host ? m_host->refreshSource() : nullptr)
        m_viewConnections << connect(source, SIGNAL(refresh(int)), this, SLOT(handleRefresh(int)));
    // The drawing is laid out for the view's size.
    m_viewConnections << connect(m_view2D, &QzanView::lastSize, this, [this] {
        // Nothing has been composed yet, or the 3D page is on top, so there is no drawing to lay
        // out anew.
        if (m_lastBuilt2D < 0 || m_viewStack->currentIndex() != m_page2D)
            return;
        // Composing here would nest in the running refresh; the flag makes handleRefresh add
        // another pass for the new size.
        if (m_refreshing)
            m_resizedInRefresh = true;
        else
            rebuild2D(m_lastBuilt2D);
    });
    if (m_viewBar) {
        m_viewConnections << connect(m_viewBar->zoomIn2D, &QToolButton::pressed, m_view2D, &QzanView::ZoomIn)
                          << connect(m_viewBar->zoomOut2D, &QToolButton::pressed, m_view2D, &QzanView::ZoomOut);
    }
    return 0;
}

int CComponentEditor::disconnectViews()
{
    dropViewConnections();
    return 0;
}

void CComponentEditor::dropViewConnections()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_viewConnections))
        disconnect(connection);
    m_viewConnections.clear();
}

void CComponentEditor::reportWarning(const char *function, const char *message)
{
    qWarning().noquote() << QStringLiteral("CComponentEditor::%1 - %2")
                                .arg(QString::fromLatin1(function), QString::fromLatin1(message));
}

// Goes through the host alone, so an editor without a host refreshes nothing here.
void CComponentEditor::forceRefresh(int nMask)
{
    if (m_host)
        m_host->forceRefresh(nMask);
}

// Gives null when there is no part or the key is unknown, which the negative index stands for;
// callers have to test for it.
void *CComponentEditor::elementAddress(const char *key) const
{
    const int index = m_part ? m_part->elementIndex(QByteArray(key)) : -1;
    return index >= 0 ? m_part->elementAddress(index) : nullptr;
}

// The fallback is returned when the part has no parent.
double CComponentEditor::parentLengthMm(bool skipSubAssemblies, double fallbackMm) const
{
    const CRocketPart *parent = m_part ? m_part->parentPart(skipSubAssemblies) : nullptr;
    return parent ? parent->axialLength(LengthUnit::Millimeter) : fallbackMm;
}

// --- Values

void CComponentEditor::loadValues()
{
    if (m_part)
        m_boundLocationMode = m_part->locationMode();
    valueToGuiAll(m_binders);
    m_heldBack.accept(m_binders);
}

bool CComponentEditor::storeValues()
{
    // A number stored as it stands in its field is admitted as a typed one.
    m_heldBack.store(m_part, m_binders);
    // The result says nothing about refused numbers: saveChanges finds those through
    // m_heldBack.refusal.
    return true;
}

void CComponentEditor::saveOriginalValues()
{
    saveOriginalValuesAll(m_binders);
    // Filled by position, so the order of the four values has to follow the fields of the struct.
    if (m_part)
        m_originalMaterial = {m_part->density(), m_part->densityType(), m_part->knownDimType(), m_part->knownDim()};
}

// Puts the part back to its state at opening. The binders go first; the values that no binder
// restores completely are then written straight to the part.
void CComponentEditor::restoreOriginalValues()
{
    restoreOriginalValuesAll(m_binders);
    m_heldBack.accept(m_binders);
    if (!m_part)
        return;
    m_part->setLocationMode(m_openingLocationMode);
    // The stages the editor's views showed, raised to a booster part's stage as it opened.
    if (CRocket *rocket = m_part->rocket(); rocket && m_openingStageCountEdit > 0)
        rocket->setViewStageCountEdit(m_openingStageCountEdit);
    // The material's look-up wrote these next to the bound Material.
    m_part->setDensity(m_originalMaterial.density);
    m_part->setDensityType(m_originalMaterial.densityType);
    m_part->setKnownDimType(m_originalMaterial.knownDimType);
    m_part->setKnownDim(m_originalMaterial.knownDim);
    // The image type is worked out from the texture as the binders have restored it, so this step
    // has to come after them.
    QzanTexture texture = m_part->texture();
    texture.detectImageType();
    m_part->setTexture(texture);
}

// Records what the part looked like once the dialog was filled, as the measure for
// partChangedSinceOpening. Without a part no snapshot is taken, and the binders' own flags decide.
void CComponentEditor::takeOpeningSnapshot()
{
    if (!m_part)
        return;
    m_openingSnapshot = elementTexts(*m_part);
    // Binders already marked as modified at this point were changed by the opening, not by the
    // user, and are listed to be left out later.
    m_modifiedAtOpening.clear();
    for (const UIDataMapBase *binder : m_binders) {
        if (binder->isModified())
            m_modifiedAtOpening.append(binder);
    }
    m_snapshotTaken = true;
}

bool CComponentEditor::partChangedSinceOpening() const
{
    // A number held back is in its field, not in the part: a change all the same.
    if (m_heldBack.holdsAny())
        return true;
    if (!m_snapshotTaken || !m_part)
        return anyValueModified(m_binders);
    // Also finds changes written to the part without a binder. An element set back to its opening
    // value compares equal again.
    if (elementTexts(*m_part) != m_openingSnapshot)
        return true;
    // A value the opening itself wrote counts only through the snapshot.
    for (const UIDataMapBase *binder : m_binders) {
        if (binder->isModified() && !m_modifiedAtOpening.contains(binder))
            return true;
    }
    return false;
}

void CComponentEditor::componentChanged()
{
    if (!m_part)
        return;
    m_part->setRecalculate(true);
    // Calculated before the refresh is sent, so that whoever answers it reads the new mass.
    m_part->calculateMass(false);
    forceRefresh(kPartChanged);
}

// --- Views

void CComponentEditor::setEditorViewType(int type)
{
    CRocket *rocket = m_part ? m_part->rocket() : nullptr;
    // Choosing the type already in use ends here and starts no rebuild.
    if (!rocket || rocket->viewTypeEdit() == type)
        return;
    const int old = rocket->viewTypeEdit();
    rocket->setViewTypeEdit(type);
    // Leaving the 3D view hides the camera dialog and notes whether it was open; coming back to 3D
    // opens it again only in that case.
    if (m_view3D && old == View3D) {
        m_cameraWasShowing = m_view3D->isCameraDialogVisible();
        m_view3D->hideCameraController();
    } else if (m_view3D && type == View3D && m_cameraWasShowing) {
        m_view3D->showCameraController();
    }
    // Arrives in handleRefresh through the connection made by connectViews.
    emit refresh(kRebuild);
}

void CComponentEditor::setEditorStageCount(int count)
{
    CRocket *rocket = m_part ? m_part->rocket() : nullptr;
    // A count the rocket does not have is ignored: asking for 3 in a two-stage rocket leaves the
    // view as it is.
    if (!rocket || rocket->viewStageCountEdit() == count || rocket->stageCount() < count)
        return;
    rocket->setViewStageCountEdit(count);
    emit refresh(kRebuild);
}

void CComponentEditor::viewAs_2Dplan()
{
    setEditorViewType(SideView);
}

void CComponentEditor::viewAs_2Dtop()
{
    setEditorViewType(TopView);
}

void CComponentEditor::viewAs_2Dbase()
{
    setEditorViewType(BaseView);
}

void CComponentEditor::viewAs_3D()
{
    setEditorViewType(View3D);
}

void CComponentEditor::viewStages1()
{
    setEditorStageCount(1);
}

void CComponentEditor::viewStages2()
{
    setEditorStageCount(2);
}

void CComponentEditor::viewStages3()
{
    setEditorStageCount(3);
}

// Composes the 2D drawing for one view type at the view's present size. Any type other than base
// or top is drawn from the side.
void CComponentEditor::rebuild2D(int viewType)
{
    if (m_ended || !m_render2D || !m_view2D)
        return;
    // A hidden view is composed as its dialog shows, once, for the size it shows at.
    if (!m_view2D->isVisible()) {
        // Only the latest type asked for is kept; composeDue2D hands it back on the dialog's Show
        // event.
        m_due2D = viewType;
        return;
    }
    m_due2D = -1;
    if (CRocket *rocket = m_part ? m_part->rocket() : nullptr)
        rocket->RecalculateData();
    // The document is composed again in place, so that the drawing keeps the groups of its parts.
    QzanSvg *document = m_view2D->document() ? m_view2D->document() : m_view2D->newDocument();
    m_render2D->fitToView(m_view2D);
    if (viewType == BaseView)
        m_render2D->renderBaseView(true, document);
    else if (viewType == TopView)
        m_render2D->renderTopView(true, document);
    else
        m_render2D->renderSideView(true, document);
    // Kept for a later resize, which repeats this type, and for handleRefresh, which compares it
    // with the type now wanted.
    m_lastBuilt2D = viewType;
    m_view2D->redraw();
}

// Recalculates only when the form shows a calculated mass, because rebuild2D recalculates the
// rocket itself before drawing.
void CComponentEditor::showCalculatedMass(CRocket &rocket)
{
    if (!m_calcMassBinder)
        return;
    rocket.RecalculateData();
    m_calcMassBinder->Value_to_GUI();
}

void CComponentEditor::settleBefore2D()
{
    // The dialog lays itself out for its new texts and values first, so that the view is composed
    // and painted once, for its final size: a resize meanwhile asks for no composition of its own.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Resizes noted up to this point are covered by the composition that follows, so they must not
    // ask for another.
    m_resizedInRefresh = false;
}

void CComponentEditor::composeDue2D()
{
    // The dialog's Show comes once every child shows with its size; the layouts that showing asked
    // for settle first.
    settleBefore2D();
    rebuild2D(m_due2D);
}

bool CComponentEditor::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: the dialog's own events pass here while it is destroyed.
    if (event->type() == QEvent::Show && m_due2D >= 0 && watched == m_dialog)
        composeDue2D();
    // The filter only watches: the Show event goes on to the dialog as usual.
    return QWidget::eventFilter(watched, event);
}

// Handles refreshes one at a time. Masks that arrive during a pass are joined and served by one
// further pass: 0x2 and then 0x1 become 0x3, which counts as a rebuild.
void CComponentEditor::handleRefresh(int nMask)
{
    // processEvents below may deliver more refreshes, OK or Cancel: they wait for this one.
    if (m_refreshing) {
        m_pendingMask |= nMask;
        return;
    }
    if (m_ended)
        return;
    // Counts as an operation until the method returns, so an OK or Cancel delivered meanwhile is
    // noted and does not end the editor in the middle of a pass.
    const Operation refreshing(*this);
    m_refreshing = true;
    CRocket *rocket = m_part ? m_part->rocket() : nullptr;
    // Taking the pending mask also empties it, so the loop stops after the first pass that brought
    // no new request.
    for (int mask = nMask; mask != 0 && rocket && m_viewStack && !m_ended; mask = std::exchange(m_pendingMask, 0)) {
        const int type = rocket->viewTypeEdit();
        if (type == View3D) {
            if (m_viewStack->currentIndex() != m_page3D) {
                m_viewStack->setCurrentIndex(m_page3D);
                // The scene may be out of date after the time spent on the 2D page, so switching
                // to 3D rebuilds it whatever the mask asked for.
                mask |= kRebuild;
            }
        } else {
            if (m_viewStack->currentIndex() != m_page2D)
                m_viewStack->setCurrentIndex(m_page2D);
            // A change to or from the base view, or no drawing so far, needs a new composition
            // even when the mask has neither bit set.
            if ((type == BaseView) != (m_lastBuilt2D == BaseView) || m_lastBuilt2D < 0)
                mask |= kRebuild;
        }
        const bool has3DWidget = m_view3D && m_view3D->widget();
        bool compose2D = false;
        // The & binds tighter than the &&, so this tests the bit first and the view type second.
        if (mask & kRebuild && type == View3D) {
            // The plain page that stands in for 3D has no scene to regenerate; the mass is still
            // shown.
            if (has3DWidget)
                m_view3D->regenerateScene(true);
            if (m_calcMassBinder)
                m_calcMassBinder->Value_to_GUI();
        } else if (mask & kRebuild) {
            // The mass is written before the composition, so that a layout changed by the new text
            // has settled when the view is measured.
            showCalculatedMass(*rocket);
            compose2D = true;
        } else if (mask & kRedisplay) {
            if (type == View3D) {
                if (has3DWidget)
                    m_view3D->refreshDisplayAttributes();
            } else {
                compose2D = true;
            }
        }
        if (m_viewBar) {
            m_viewBar->refreshState(rocket, true);
            m_viewBar->measureUnitComboBox->hide();
        }
        if (compose2D) {
            settleBefore2D();
            rebuild2D(type);
        }
        QCoreApplication::processEvents();
        // A view resized after its composition is composed again for its new size.
        if (std::exchange(m_resizedInRefresh, false))
            m_pendingMask |= kRebuild;
    }
    m_pendingMask = 0;
    m_refreshing = false;
}

// --- OK, Cancel, Help

CComponentEditor::Operation::Operation(CComponentEditor &editor)
    : m_editor(&editor)
{
    // A count and not a flag, because operations nest: the refresh that saveChanges sends can run
    // handleRefresh inside the OK operation.
    ++editor.m_operations;
}

CComponentEditor::Operation::~Operation()
{
    CComponentEditor *editor = m_editor;
    // The count is lowered within this test, so its place before the other conditions matters.
    // Only the outermost operation goes on, and only when an OK or Cancel was noted and the editor
    // has not ended.
    if (!editor || --editor->m_operations > 0 || editor->m_pendingEnd == PendingEnd::None || editor->m_ended)
        return;
    // Taken once whatever called the operation has returned too.
    QMetaObject::invokeMethod(editor, [editor] { editor->takePendingEnd(); }, Qt::QueuedConnection);
}

// Tells okButtonClicked and cancelButtonClicked whether they may go ahead.
bool CComponentEditor::mayEndNow(PendingEnd end)
{
    if (m_ended)
        return false;
    if (m_operations > 0) {
        // The first request wins: OK and then Cancel pressed during a refresh leave OK noted.
        if (m_pendingEnd == PendingEnd::None)
            m_pendingEnd = end;
        return false;
    }
    if (m_pendingEnd == PendingEnd::None)
        return true;
    // An end that came earlier goes first; this one comes after it.
    takePendingEnd();
    return false;
}

void CComponentEditor::takePendingEnd()
{
    // A request that comes due while another operation runs stays noted; the end of that operation
    // schedules it again.
    if (m_operations > 0 || m_ended)
        return;
    // Cleared before the handler is called. Otherwise mayEndNow would find the request still
    // pending and call this method again without end.
    const PendingEnd pending = std::exchange(m_pendingEnd, PendingEnd::None);
    if (pending == PendingEnd::Ok)
        okButtonClicked();
    else if (pending == PendingEnd::Cancel)
        cancelButtonClicked();
}

void CComponentEditor::end(bool saved)
{
    // Set before anything else, so that refreshes, compositions and further OK or Cancel requests
    // raised by the signals below are turned away.
    m_ended = true;
    m_pendingEnd = PendingEnd::None;
    disconnectViews();
    emit editorClosing();
    if (saved)
        emit changesSaved();
    else
        emit changesDiscarded();
}

// Ends the editor without its closing signals. The part keeps its present values, as nothing is
// stored or restored.
void CComponentEditor::abandon()
{
    m_ended = true;
    m_pendingEnd = PendingEnd::None;
    disconnectViews();
}

void CComponentEditor::okButtonClicked()
{
    if (!mayEndNow(PendingEnd::Ok))
        return;
    // While this lasts, a second OK or Cancel, for instance one arriving during the message box,
    // is only noted.
    const Operation ending(*this);
    saveChanges();
}

// Shared by OK and by the Yes answer on Cancel. It ends the editor only when no text or number is
// refused and the part validates; otherwise the dialog stays open with its entries.
void CComponentEditor::saveChanges()
{
    auto *ok = find<QPushButton>("okButton");
    // Disabled during the save, so that a second click starts nothing. Both ways out that keep the
    // dialog open enable it again.
    if (ok)
        ok->setEnabled(false);
    qDebug() << "CComponentEditor::okButtonClicked";
    // A text still in its field is taken as leaving the field takes it: the part recalculates.
    takeUntakenTexts(m_binders);
    storeValues();
    // A text that is not a number is refused, named with its field.
    if (refusesTypedTexts(m_dialog, translated("Orvex component errors"), m_binders)) {
        if (ok)
            ok->setEnabled(true);
        return;
    }
    QString errors;
    // Numbers held back or typed outside their range are refused, each field named with its reason
    // (the part keeps what it accepted).
    if (!m_heldBack.refusal(m_part, m_binders, errors)) {
        // Sent before validate, as the part already holds the stored values and the views should
        // show them even if it is then refused.
        emit refreshName();
        forceRefresh(OX::Refresh_All);
        if (m_part && m_part->validate()) {
            // Saved while the dialog is still open; Cancel does not come through here and leaves
            // the remembered layout alone.
            saveScreenMetrics();
            end(true);
            return;
        }
        if (m_part)
            m_part->validationErrorText(errors);
    }
    // Reached after a refused number as well as after a failed validate; the text holds the
    // reasons of whichever it was.
    QzanPromptService::current()->message(nullptr, QzanPromptService::Critical, translated("Orvex component errors"),
                                          errors);
    if (ok)
        ok->setEnabled(true);
}

void CComponentEditor::cancelButtonClicked()
{
    if (!mayEndNow(PendingEnd::Cancel))
        return;
    const Operation ending(*this);
    qDebug() << "CComponentEditor::cancelButtonClicked";
    // Escape and the window's close button end here with the focus still in a field: as with the
    // Cancel button, what was typed is taken first and the focus leaves the fields, so that nothing
    // is taken once the part is restored and the dialog closes.
    takeUntakenTexts(m_binders);
    if (auto *cancel = find<QPushButton>("cancelButton"))
        cancel->setFocus(Qt::OtherFocusReason);
    // A text the part refused is a change all the same.
    if (anyUntakenText(m_binders) || partChangedSinceOpening()) {
        const auto answer = QzanPromptService::current()->question(
            m_dialog, translated("Orvex - Editor"), translated("Save your changes?"),
            QzanPromptService::Yes | QzanPromptService::No | QzanPromptService::Cancel, QzanPromptService::Yes);
        // Takes the same path as OK, so refused entries leave the dialog open here too.
        if (answer == QzanPromptService::Yes) {
            saveChanges();
            return;
        }
        // Cancel in the question returns to the editor with nothing restored.
        if (answer != QzanPromptService::No)
            return;
    }
    // Also undoes what the opening itself wrote.
    restoreOriginalValues();
    end(false);
}

void CComponentEditor::helpButtonClicked()
{
    QString page = m_helpTopic;
    QWidget *current = m_tabs ? m_tabs->currentWidget() : nullptr;
    // The test for null is needed: without tabs the current page is null and would equal a colour
    // page that was never set.
    if (current && current == m_colorPage)
        page = QLatin1String(kColorHelpTopic);
    else if (current && current == m_texturePage)
        page = QLatin1String(kTextureHelpTopic);
    if (m_host)
        m_host->showHelpPage(page);
}

void CComponentEditor::whatsThisClicked()
{
    QWhatsThis::enterWhatsThisMode();
}

// --- Screen metrics

void CComponentEditor::saveScreenMetrics()
{
    auto *splitter = find<QSplitter>("theSplitter");
    // Without the splitter nothing is saved, the window's place and size included.
    if (!splitter) {
        reportWarning("saveScreenMetrics()", "theSplitter not found!");
        return;
    }
    saveSplitterMetrics(splitter);
}

void CComponentEditor::saveSplitterMetrics(QSplitter *splitter)
{
    QzanConfigFile *settings = theOrvexGlobal ? theOrvexGlobal->settings() : nullptr;
    const QList<int> sizes = splitter->sizes();
    // Tested before first and last are used, which need a list that is not empty.
    if (!settings || !m_dialog || sizes.isEmpty())
        return;
    settings->setInt(QLatin1String(kScreensSection), m_topPaneKey, sizes.first());
    settings->setInt(QLatin1String(kScreensSection), m_bottomPaneKey, sizes.last());
    settings->setWindowGeometry(m_className, m_dialog->pos(), m_dialog->size());
}

void CComponentEditor::restoreScreenMetrics()
{
    auto *splitter = find<QSplitter>("theSplitter");
    if (!splitter) {
        reportWarning("restoreScreenMetrics()", "theSplitter child object not found!");
        return;
    }
    restoreSplitterMetrics(splitter);
}

void CComponentEditor::restoreSplitterMetrics(QSplitter *splitter)
{
    QzanConfigFile *settings = theOrvexGlobal ? theOrvexGlobal->settings() : nullptr;
    if (!settings || !m_dialog)
        return;
    QPoint position;
    QSize size;
    // The window gets its size before the panes get theirs, because the splitter shares out the
    // height it has.
    if (settings->getWindowGeometry(m_className, position, size)) {
        m_dialog->move(position);
        m_dialog->resize(size);
    }
    int top = 0;
    int bottom = 0;
    // The result tells a missing key from a stored 0, which the value alone could not do.
    const bool hasTop = settings->getInt(QLatin1String(kScreensSection), m_topPaneKey, 0, top);
    const bool hasBottom = settings->getInt(QLatin1String(kScreensSection), m_bottomPaneKey, 0, bottom);
    if (hasTop && hasBottom) {
        // Two stored zeros give no proportion to restore, so the splitter keeps its own division.
        if (top > 0 || bottom > 0)
            splitter->setSizes({top, bottom});
    } else {
        // Also taken when only one of the keys exists. A height of 601 gives 300 and 300, and
        // QSplitter shares out the remaining pixel.
        const int half = splitter->height() / 2;
        splitter->setSizes({half, half});
    }
}
