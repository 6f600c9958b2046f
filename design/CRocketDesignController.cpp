// CRocketDesignController: construction, the binding of the design pages and the button states.

#include "design/CRocketDesignController.h"

#include "appstate/COrvexGlobal.h"
#include "appstate/OrvexRefresh.h"
#include "design/CComponentEditor.h"
#include "design/CRocketDesignHost.h"
#include "design/CRocketPartDefaults.h"
#include "design/CRocketPartNode.h"
#include "design/CRocketPartTree.h"
#include "foundation/widgets/UICheckBoxValue.h"
#include "foundation/widgets/UIComboBoxValue.h"
#include "foundation/widgets/UIEditValue.h"
#include "foundation/widgets/UIValueWithUnits.h"
#include "model/COrvexDoc.h"
#include "model/CRocket.h"

#include <QAbstractButton>
#include <QDebug>
#include <QFile>
#include <QLabel>
#include <QTabWidget>

namespace {

// How a design attribute is shown.
enum class Shown { Text, Combo, Length, Mass, Check, Number };
// What an edit of the attribute sets off.
enum class Reaction { None, DesignChanged, ProCdChanged };

// One row of a combo box. The value is what the rocket's element holds, not the row's position,
// and the text is kept untranslated until the box is filled.
struct ComboItem
{
    const char *text;
    int value;
};

// Values do not follow the row order: the first row stores 4, the second 1 and the third 2. Rows
// can be moved freely, but a changed value would alter what the element means.
const ComboItem kCPCalcItems[] = {{QT_TRANSLATE_NOOP("CRocketDesignController",
                                                     "Use the orvex stability equations in 2D drawings."),
                                   4},
                                  {QT_TRANSLATE_NOOP("CRocketDesignController",
                                                     "Use the Barrowman stability equations in 2D drawings."),
                                   1},
                                  {QT_TRANSLATE_NOOP("CRocketDesignController",
                                                     "Use the cardboard cutout method in 2D drawings."),
                                   2}};
const ComboItem kStageItems[] = {{QT_TRANSLATE_NOOP("CRocketDesignController", "Single stage rocket."), 1},
                                 {QT_TRANSLATE_NOOP("CRocketDesignController", "Two stage rocket."), 2},
                                 {QT_TRANSLATE_NOOP("CRocketDesignController", "Three stage rocket."), 3}};
const ComboItem kStaticMarginItems[] = {
    {QT_TRANSLATE_NOOP("CRocketDesignController", "The nose cone base diameter."), 0},
    {QT_TRANSLATE_NOOP("CRocketDesignController", "The maximum frontal diameter."), 1},
    {QT_TRANSLATE_NOOP("CRocketDesignController", "The user reference diameter below."), 2}};

// A view of one of the static item tables above. Rows that are not combo boxes keep the empty
// default, so the loop that adds items would run zero times for them.
struct ComboItems
{
    const ComboItem *items = nullptr;
    int count = 0;
};

// The count is deduced from the array, so a table can grow without a number to update elsewhere.
template <int N> constexpr ComboItems itemsOf(const ComboItem (&items)[N])
{
    return {items, N};
}

// One design attribute: the binder's key, its widget (a value with units has "_label", "_edit"
// and "_units" after the name), the rocket element and what an edit sets off.
struct AttributeBinding
{
    const char *key;
    Shown shown;
    const char *widget;
    int element;
    // None means that the binder itself sets nothing off. The stage count and known mass rows use
    // it because initialise connects their widgets to slots of their own.
    Reaction reaction;
    ComboItems items = {};
};

// Made before the coefficient grids, in this order.
const AttributeBinding kAttributesBeforeGrids[] = {
    {"name", Shown::Text, "rocket_Name_edit", RocketElement::Name, Reaction::DesignChanged},
    {"CPCalc", Shown::Combo, "rocket_cpcalc_combo", RocketElement::CPCalcFlags, Reaction::DesignChanged,
     itemsOf(kCPCalcItems)},
    {"Stages", Shown::Combo, "rocket_stages_combo", RocketElement::StageCount, Reaction::None, itemsOf(kStageItems)},
    {"SMRef", Shown::Combo, "rocket_staticmarginref_combo", RocketElement::StaticMarginRef, Reaction::DesignChanged,
     itemsOf(kStaticMarginItems)},
    {"SMUserRef", Shown::Length, "rocket_userrefdiameter", RocketElement::UserRefDiameter, Reaction::DesignChanged},
    {"SideMarkerSize", Shown::Length, "rocket_SideMarkerHeight", RocketElement::SideMarkerHeight,
     Reaction::DesignChanged},
    {"SideDimensionSize", Shown::Length, "rocket_SideDimensionHeight", RocketElement::SideDimensionHeight,
     Reaction::DesignChanged},
    {"BaseMarkerSize", Shown::Length, "rocket_BaseMarkerHeight", RocketElement::BaseMarkerHeight,
     Reaction::DesignChanged},
    {"BaseDimensionSize", Shown::Length, "rocket_BaseDimensionHeight", RocketElement::BaseDimensionHeight,
     Reaction::DesignChanged},
    {"calccd", Shown::Check, "rocket_calculatecd", RocketElement::CalculateCD, Reaction::None},
    {"procalccd", Shown::Check, "rocket_procalculatecd", RocketElement::ProCalculateCD, Reaction::ProCdChanged},
    {"Fixedcd1", Shown::Number, "rocket_fixedcd1_edit", RocketElement::FixedCd, Reaction::None},
    {"Fixedcd2", Shown::Number, "rocket_fixedcd2_edit", RocketElement::FixedCd2, Reaction::None},
    {"Fixedcd3", Shown::Number, "rocket_fixedcd3_edit", RocketElement::FixedCd3, Reaction::None},
};

// Made after the coefficient grids, in this order.
const AttributeBinding kAttributesAfterGrids[] = {
    {"useknownmass", Shown::Check, "rocket_useknownmass", RocketElement::UseKnownMass, Reaction::None},
    {"stage1mass", Shown::Mass, "rocket_stage1mass", RocketElement::Stage1Mass, Reaction::DesignChanged},
    {"stage2mass", Shown::Mass, "rocket_stage2mass", RocketElement::Stage2Mass, Reaction::DesignChanged},
    {"stage3mass", Shown::Mass, "rocket_stage3mass", RocketElement::Stage3Mass, Reaction::DesignChanged},
    {"stage3cg", Shown::Length, "rocket_stage3cg", RocketElement::Stage3CG, Reaction::DesignChanged},
    {"stage32cg", Shown::Length, "rocket_stage32cg", RocketElement::Stage32CG, Reaction::DesignChanged},
    {"stage321cg", Shown::Length, "rocket_stage321cg", RocketElement::Stage321CG, Reaction::DesignChanged},
    {"stage2cgalone", Shown::Length, "rocket_stage2cgalone", RocketElement::Stage2CGAlone, Reaction::DesignChanged},
    {"stage1cgalone", Shown::Length, "rocket_stage1cgalone", RocketElement::Stage1CGAlone, Reaction::DesignChanged},
    {"fixedcd2alone", Shown::Number, "rocket_fixedcd2alone_edit", RocketElement::FixedCd2Alone, Reaction::None},
    {"fixedcd3alone", Shown::Number, "rocket_fixedcd3alone_edit", RocketElement::FixedCd3Alone, Reaction::None},
};

// Lengths (mm) and masses (g) of the design pages range over this.
constexpr double kAttributeMaximum = 1000000;

// The buttons of the components page and the action that enables each.
struct ActionButton
{
    int32_t action;
    const char *button;
};

// An action may appear in several rows: AddFins switches four buttons, for fins, custom fins, ring
// tail and tube fins. A new button needs a row here to follow the selection.
const ActionButton kActionButtons[] = {
    {SelectionAction::AddNoseCone, "comp_nosecone"},
    {SelectionAction::AddBodyTube, "comp_bodytube"},
    {SelectionAction::AddTransition, "comp_transition"},
    {SelectionAction::AddFins, "comp_finset"},
    {SelectionAction::AddFins, "comp_customfinset"},
    {SelectionAction::AddFins, "comp_ringtail"},
    {SelectionAction::AddFins, "comp_tubefinset"},
    {SelectionAction::AddLaunchLug, "comp_launchlug"},
    {SelectionAction::Edit, "comp_edit"},
    {SelectionAction::Delete, "comp_delete"},
    {SelectionAction::MoveUp, "comp_moveup"},
    {SelectionAction::MoveDown, "comp_movedown"},
    {SelectionAction::AddInsideTube, "comp_insidetube"},
    {SelectionAction::AddCenteringRing, "comp_centeringring"},
    {SelectionAction::AddBulkhead, "comp_bulkhead"},
    {SelectionAction::AddEngineBlock, "comp_engineblock"},
    {SelectionAction::AddSleeve, "comp_sleeve"},
    {SelectionAction::AddMassObject, "comp_massobject"},
    {SelectionAction::AddParachute, "comp_parachute"},
    {SelectionAction::AddStreamer, "comp_streamer"},
    {SelectionAction::AddTubeCoupler, "comp_tubecoupler"},
    {SelectionAction::AddSubAssembly, "comp_subassembly"},
    {SelectionAction::ClusterWizard, "comp_clusterwizard"},
    {SelectionAction::AddExternalPod, "comp_externalpod"},
    {SelectionAction::Split, "comp_split"},
};

// The pages of the stage combinations "32" and "321" of the two coefficient tab widgets.
struct StagePage
{
    const char *tabWidget;
    const char *page;
    // The page is enabled from this stage count upwards: with two stages "32" is open and "321" is
    // not, with three both are.
    int leastStageCount;
};

const StagePage kStagePages[] = {
    {"cdTabWidget", "cdTabPage32", 2},
    {"cdTabWidget", "cdTabPage321", 3},
    {"cnaTabWidget", "cnaTabPage32", 2},
    {"cnaTabWidget", "cnaTabPage321", 3},
};

// Inches apply when there are no global settings, while masses fall back to grams.
int preferredLengthUnit()
{
    return theOrvexGlobal ? theOrvexGlobal->lengthUnit : LengthUnit::Inch;
}

int preferredMassUnit()
{
    return theOrvexGlobal ? theOrvexGlobal->massUnit : MassUnit::Gram;
}

// The context has to equal the one in the QT_TRANSLATE_NOOP marks of the item tables, or the
// translations would not be found.
QString designTranslated(const char *text)
{
    return QCoreApplication::translate("CRocketDesignController", text);
}

} // namespace

// Only stores the pointers; nothing is bound or connected until initialise runs. The main window
// is kept apart from the parent because the design pages' widgets are searched for under it.
CRocketDesignController::CRocketDesignController(QWidget *mainWindow, COrvexDoc *document, QWidget *parent)
    : QWidget(parent)
    , m_mainWindow(mainWindow)
    , m_document(document)
{
}

CRocketDesignController::~CRocketDesignController()
{
    delete m_editor;
}

// Null without a document, so callers test the result before they use it.
CRocket *CRocketDesignController::rocket() const
{
    return m_document ? &m_document->rocket() : nullptr;
}

CRocketPartTree *CRocketDesignController::partTree() const
{
    return widget<CRocketPartTree>("rocket_comp_tree");
}

// Connects the tree and buttons, binds the design pages and loads the part defaults. It should run
// once per controller: a second run would add a second set of connections and binders, and only
// the part defaults are guarded against that. The widgets must already exist, since a missing one
// is skipped and not looked for again here.
void CRocketDesignController::initialise()
{
    if (CRocketPartTree *tree = partTree()) {
        tree->setDesignController(this);
        connect(tree, &QTreeWidget::itemExpanded, this, &CRocketDesignController::nodeExpanded);
        connect(tree, &QTreeWidget::itemCollapsed, this, &CRocketDesignController::nodeCollapsed);
        connect(tree, &CRocketPartTree::stateChanged, this, &CRocketDesignController::stateChanged);
        connect(tree, &QTreeWidget::itemDoubleClicked, this, &CRocketDesignController::nodeDoubleClicked);
        connect(tree, &CRocketPartTree::displayContextMenu, this, &CRocketDesignController::nodeContextMenu);
    }
    connect(this, &CRocketDesignController::componentTreeChanged, this, &CRocketDesignController::postDropProcess);
    connectButtons();
    refreshUIFeedback();
    // The activated signal comes only from a choice by the user, so setting the box from the
    // rocket's value does not count as a change of stages.
    if (auto *stages = widget<QComboBox>("rocket_stages_combo"))
        connect(stages, QOverload<int>::of(&QComboBox::activated), this, &CRocketDesignController::stageCountChanged);
    // Unlike activated, toggled also fires when code changes the check state, so the slot must
    // cope with a value the rocket already has.
    if (auto *useKnownMass = widget<QAbstractButton>("rocket_useknownmass"))
        connect(useKnownMass, &QAbstractButton::toggled, this, &CRocketDesignController::useKnownMassChanged);
    if (CRocketPartTree *tree = partTree())
        connect(tree, &CRocketPartTree::editSelected, this, &CRocketDesignController::nodeDoubleClicked);
    bindDesignAttributes();
    if (!m_partDefaults) {
        m_partDefaults = std::make_unique<CRocketPartDefaults>();
        const QString name = QString::fromLatin1(CRocketPartDefaults::kFileName);
        const QString dataFolder = theOrvexGlobal ? theOrvexGlobal->userDataFolder : QString();
        const QString installRoot = theOrvexGlobal ? theOrvexGlobal->installRoot : QString();
        // The user's copy is named first and the installed one second. Folder and file name are
        // joined without a separator, so one of them has to supply it; without global settings
        // both paths are the bare file name.
        m_partDefaults->load(dataFolder + name, installRoot + name);
    }
}

// Creates one binder for each table row, with the coefficient grids between the two tables, and
// appends the rows' binders to m_binders in that order. The binders hold addresses inside the
// rocket, so they have to be deleted before that rocket goes away. Without a rocket nothing is
// bound.
void CRocketDesignController::bindDesignAttributes()
{
    CRocket *design = rocket();
    if (!design)
        return;
    const auto bind = [this, design](const AttributeBinding &row) {
        // The address is untyped, and the row's shown field alone decides the cast below: Text
        // means QString, Number, Length and Mass mean double, Check means bool and Combo means
        // int. A row that pairs an element with the wrong kind still compiles, but reads and
        // writes memory as the wrong type.
        void *value = design->elementAddress(row.element);
        const QString key = QString::fromLatin1(row.key);
        const QString name = QString::fromLatin1(row.widget);
        UIDataMapBase *binder = nullptr;
        switch (row.shown) {
        case Shown::Text:
            binder = new UIEditValue(this, key, widget<QLineEdit>(row.widget), static_cast<QString *>(value));
            break;
        case Shown::Number:
            binder = new UIEditValue(this, key, widget<QLineEdit>(row.widget), static_cast<double *>(value));
            break;
        case Shown::Check:
            binder = new UICheckBoxValue(this, key, widget<QAbstractButton>(row.widget), static_cast<bool *>(value));
            break;
        case Shown::Combo: {
            auto *combo = new UIComboBoxValue(this, key, widget<QComboBox>(row.widget), static_cast<int *>(value));
            for (int item = 0; item < row.items.count; ++item)
                combo->addIntItem(designTranslated(row.items.items[item].text), row.items.items[item].value);
            // This is a second pointer to a binder that m_binders also holds, so it must not be
            // deleted through this member.
            if (row.element == RocketElement::StageCount)
                m_stageCountBinder = combo;
            binder = combo;
            break;
        }
        case Shown::Length:
        case Shown::Mass: {
            auto *units = new UIValueWithUnits(this, key);
            // A value with units is spread over three widgets: "rocket_stage1mass" leads to
            // "rocket_stage1mass_label", "rocket_stage1mass_edit" and "rocket_stage1mass_units".
            units->setWidgets(m_mainWindow->findChild<QWidget *>(name + QLatin1String("_label")),
                              m_mainWindow->findChild<QLineEdit *>(name + QLatin1String("_edit")),
                              m_mainWindow->findChild<QComboBox *>(name + QLatin1String("_units")), nullptr);
            if (row.shown == Shown::Length) {
                units->setDisplayUnits(preferredLengthUnit());
                units->bindLength(static_cast<double *>(value), 0, kAttributeMaximum, nullptr);
            } else {
                units->setDisplayUnits(preferredMassUnit());
                units->bindMass(static_cast<double *>(value), 0, kAttributeMaximum, nullptr);
            }
            binder = units;
            break;
        }
        }
        m_binders.append(binder);
        // Rows with Reaction::None match neither branch and stay unconnected.
        if (row.reaction == Reaction::DesignChanged)
            connect(binder, &UIDataMapBase::valueChanged, this, &CRocketDesignController::rocketDesignChanged);
        else if (row.reaction == Reaction::ProCdChanged)
            connect(binder, &UIDataMapBase::valueChanged, this, &CRocketDesignController::calculateProCDChanged);
    };
    for (const AttributeBinding &row : kAttributesBeforeGrids)
        bind(row);
    for (Coefficient coefficient : {Coefficient::Cd, Coefficient::Cb, Coefficient::CNa, Coefficient::CP})
        bindCoefficientGrids(coefficient);
    for (const AttributeBinding &row : kAttributesAfterGrids)
        bind(row);
}

bool CRocketDesignController::refusesUntakenEntries(const QString &title)
{
    // Texts not yet taken are handled first, so that the check below judges the entries in their
    // final state. The message belongs to the host's main window when there is a host, otherwise
    // to the one given on construction.
    takeUntakenTexts(m_binders);
    return refusesTypedTexts(m_host ? m_host->mainWindow() : m_mainWindow, title, m_binders);
}

void CRocketDesignController::refreshBoundValues()
{
    valueToGuiAll(m_binders);
}

void CRocketDesignController::deleteBoundValues()
{
    qDeleteAll(m_binders);
    // qDeleteAll frees the binders but leaves their pointers in the list, so the list is emptied
    // at once, and the stage count pointer, which led to one of them, is reset too.
    m_binders.clear();
    m_stageCountBinder = nullptr;
}

void CRocketDesignController::handleRefresh(int nMask)
{
    // Masks add up across calls: 0x40 followed by 0x1 leaves 0x41.
    m_refreshedWith |= nMask;
    // Any change of the design may change what a node shows (a mass, a name, a picture), whatever
    // the command says it changed: the tree compares every node with its part.
    if (OX::changesDesign(nMask))
        refreshComponentTree();
    if (nMask & 0x1) {
        const int stages = rocket() ? rocket()->stageCount() : 1;
        // Combinations are numbered from 0 and go up to the stage count, at most three: a
        // two-stage rocket refreshes 0 and 1. Without a rocket only combination 0 is refreshed.
        for (int combination = 0; combination < 3 && combination < stages; ++combination)
            refreshGridRows(combination);
    }
}

void CRocketDesignController::rocketDesignChanged()
{
    // Every binder is stored, not just the one that changed, so the refresh that follows works
    // from all the current entries.
    guiToValueAll(m_binders);
    // 0x41 includes the 0x1 bit, which handleRefresh tests before it refreshes the coefficient
    // grids.
    if (m_host)
        m_host->forceRefresh(0x41);
}

void CRocketDesignController::useKnownMassChanged(bool fUseKnownMass)
{
    // The flag is set here directly, so it is in the rocket before the refresh, whether or not the
    // check box's binder has stored it yet.
    if (CRocket *design = rocket())
        design->setUseKnownMass(fUseKnownMass);
    if (m_host)
        m_host->forceRefresh(0x41);
}

void CRocketDesignController::stateChanged()
{
    CRocketPartTree *tree = partTree();
    // The cast is unchecked, so the tree may hold only CRocketPartNode items. A null tree or no
    // current item gives a null node.
    CRocketPartNode *node = tree ? static_cast<CRocketPartNode *>(tree->currentItem()) : nullptr;
    if (node) {
        analyseSelection(SelInfo, node);
    } else {
        // With nothing selected, node and part are cleared so that no pointer to a former
        // selection remains, and the empty mask leaves no action to offer.
        SelInfo.node = nullptr;
        SelInfo.part = nullptr;
        SelInfo.actionMask = 0;
    }
    refreshUIFeedback();
    // The numbering runs from the top: stage 3 is logged as "booster1", stage 2 as "booster2" and
    // any other number as "sustainer".
    const char *stage = SelInfo.stageNumber == 3 ? "booster1" : SelInfo.stageNumber == 2 ? "booster2" : "sustainer";
    qDebug().noquote() << QString::asprintf("stateChanged: mask = %08X for %s\n", unsigned(SelInfo.actionMask), stage);
}

// Sets each button from the action mask in SelInfo, so SelInfo has to be up to date before the
// call, as stateChanged ensures. Buttons not found in the window are passed over.
void CRocketDesignController::refreshUIFeedback()
{
    for (const ActionButton &row : kActionButtons) {
        if (auto *button = widget<QAbstractButton>(row.button))
            button->setEnabled(SelInfo.allows(row.action));
    }
    refreshStageCountFeedback();
}

void CRocketDesignController::refreshStageCountFeedback()
{
    const CRocket *design = rocket();
    const int stages = design ? design->stageCount() : 0;
    // Without a rocket the count is 0, and that or any count above 3 leaves the tabs as they are.
    if (stages < 1 || stages > 3)
        return;
    for (const StagePage &row : kStagePages) {
        auto *tabs = widget<QTabWidget>(row.tabWidget);
        auto *page = widget<QWidget>(row.page);
        // indexOf gives -1 for a page that is not in this tab widget, and such a page is skipped.
        // Pages are disabled rather than removed, so they keep their index when the stage count
        // changes.
        if (tabs && page && tabs->indexOf(page) >= 0)
            tabs->setTabEnabled(tabs->indexOf(page), stages >= row.leastStageCount);
    }
}
