/*
 * Lets the user choose what to print and writes the choice to the application's options and to the
 * parts' template flags. showDialog drives it: bindDialog collects the template parts, creates the
 * binders, saves the values as they stand and loads the form, then exec waits for OK or Cancel.
 * Binders carry the single options, colours, sizes and part flags, while the group boxes, the
 * simulation choice and the PDF switch are copied by hand in loadSelections and collectSelections.
 * The binders and m_dialog are valid only while the dialog runs, but the chosen parts stay for the
 * caller afterwards.
 */
#include "drawing/CPrintSelectionController.h"

#include "appstate/COrvexGlobal.h"
#include "components/CRing.h"
#include "drawing/CPrintSelectionDialog.h"
#include "foundation/widgets/UICheckBoxValue.h"
#include "foundation/widgets/UIComboBoxValue.h"
#include "foundation/widgets/UIStyleButton.h"
#include "foundation/widgets/UIValueWithUnits.h"
#include "foundation/widgets/WholeText.h"
#include "model/CRocket.h"

#include <QCheckBox>
#include <QWhatsThis>

namespace {

const char kHelpPage[] = "Printing_PrintingOptions";

// Translates at the moment of the call, so the tables below can hold plain source texts as
// constants. The context name must equal the one in their QT_TRANSLATE_NOOP marks, or no
// translation is found.
QString printText(const char *text)
{
    return QCoreApplication::translate("CPrintSelectionController", text);
}

// Indexed by the ring's usageCode, so the order must follow those codes: 0 gives "Centering ring"
// and 4 gives "Tube coupler".
const char *const kRingKinds[] = {
    QT_TRANSLATE_NOOP("CPrintSelectionController", "Centering ring"),
    QT_TRANSLATE_NOOP("CPrintSelectionController", "Bulkhead"),
    QT_TRANSLATE_NOOP("CPrintSelectionController", "Engine block"),
    QT_TRANSLATE_NOOP("CPrintSelectionController", "Sleeve"),
    QT_TRANSLATE_NOOP("CPrintSelectionController", "Tube coupler"),
};

struct PartKind
{
    int32_t partType;
    // Null when the text depends on the part itself, as for rings, where partKindText looks up the
    // usage.
    const char *text;
    // The option collectSelections turns on when such a part is chosen, or -1 for none.
    int templateOption;
};

// Rows may share an option: both fin set types turn on PrintTempFins. kindOf stops at the first
// matching row, so a second row for the same part type would have no effect.
const PartKind kPartKinds[] = {
    {PartType::NoseCone, QT_TRANSLATE_NOOP("CPrintSelectionController", "Nose cone"), OrvexOption::PrintTempNose},
    {PartType::FinSet, QT_TRANSLATE_NOOP("CPrintSelectionController", "Fin"), OrvexOption::PrintTempFins},
    {PartType::CustomFinSet, QT_TRANSLATE_NOOP("CPrintSelectionController", "Fin"), OrvexOption::PrintTempFins},
    {PartType::Transition, QT_TRANSLATE_NOOP("CPrintSelectionController", "Transition"), OrvexOption::PrintTempTans},
    {PartType::Ring, nullptr, OrvexOption::PrintTempRings},
    // Kinds whose template has no option of its own here.
    {PartType::BodyTube, QT_TRANSLATE_NOOP("CPrintSelectionController", "Body tube"), -1},
    {PartType::RingTail, QT_TRANSLATE_NOOP("CPrintSelectionController", "Ring tail"), -1},
};

const PartKind *kindOf(const CRocketPart &part)
{
    for (const PartKind &kind : kPartKinds) {
        if (kind.partType == part.partType())
            return &kind;
    }
    // A part type without a row gets an empty type text and turns on no template option.
    return nullptr;
}

const char *const kFontSizes[] = {"x-small", "small", "medium", "large", "x-large", "xx-large"};

} // namespace

CPrintSelectionController::CPrintSelectionController(QWidget *parent) : QWidget(parent)
{
}

CPrintSelectionController::~CPrintSelectionController() = default;

QString CPrintSelectionController::partKindText(const CRocketPart &part)
{
    const PartKind *kind = kindOf(part);
    if (!kind)
        return QString();
    if (kind->text)
        return printText(kind->text);
    const auto *ring = dynamic_cast<const CRing *>(&part);
    // A part that is not a CRing gets -1, which fails the range test below just as a usage of 5 or
    // more does. Both give an empty text instead of a read outside the table.
    const int usage = ring ? ring->usageCode() : -1;
    return usage >= 0 && usage < int(std::size(kRingKinds)) ? printText(kRingKinds[usage]) : QString();
}

int CPrintSelectionController::showDialog(QWidget *parent, CRocket *rocket)
{
    CPrintSelectionDialog dialog(parent, "printselection", true);
    // bindDialog and the slots reach the form through m_dialog, so it is set before binding. The
    // dialog lives on the stack, which is why the pointer is cleared again before returning.
    m_dialog = &dialog;
    bindDialog(rocket);
    // Cancel, Escape and the close box: every value the binders wrote goes back.
    connect(&dialog, &QDialog::rejected, this, [this] {
        // The part flags must be back at their saved values first, because the chosen parts are
        // then read from those flags and not from the check boxes.
        restoreOriginalValuesAll(m_binders);
        m_chosenParts.clear();
        for (CRocketPart *part : qAsConst(m_templateParts))
            if (part->produceTemplate())
                m_chosenParts << part;
    });
    // A rejection runs the handler above inside exec, while the binders it needs still exist. They
    // are deleted afterwards, but before the dialog whose widgets they are bound to goes out of
    // scope.
    const int result = dialog.exec();
    qDeleteAll(m_binders);
    m_binders.clear();
    m_dialog = nullptr;
    return result == QDialog::Accepted ? 1 : 0;
}

// Expects m_dialog to be set and m_binders to be empty, since binders are only appended here. Qt
// drops the connections when the dialog is destroyed, so showing the controller again does not
// make a slot run twice.
void CPrintSelectionController::bindDialog(CRocket *rocket)
{
    CPrintSelectionDialog &d = *m_dialog;
    connect(d.buttonCancel, &QPushButton::clicked, &d, &QDialog::reject);
    connect(d.buttonOk, &QPushButton::clicked, this, &CPrintSelectionController::okClicked);
    // OK is not wired straight to accept: okClicked emits this signal only after the typed fields
    // have passed.
    connect(this, &CPrintSelectionController::printSelectionsComplete, &d, &QDialog::accept);
    connect(d.whatsThisBtn, &QPushButton::clicked, this, &CPrintSelectionController::whatsThis);
    connect(d.buttonHelp, &QPushButton::clicked, this, &CPrintSelectionController::showHelp);
    connect(d.templateTable, &QTableWidget::cellPressed, this, &CPrintSelectionController::updateTemplates);
    m_templateParts.clear();
    if (rocket) {
        // Goes from the highest stage, at most 3, down to 1, so a rocket with two stages lists the
        // parts of stage 2 before those of stage 1. Without a rocket the table stays empty.
        for (int stage = std::min(rocket->stageCount(), 3); stage >= 1; --stage)
            rocket->collectStagePartsToList(stage, m_templateParts, PartSelection::StructuralParts, false);
    }
    // The order matters: both calls add binders, the originals can be saved only once all of them
    // exist, and loading comes last so that Cancel returns to the values from before the dialog
    // touched them.
    createOptionBinders();
    fillTemplateTable();
    saveOriginalValuesAll(m_binders);
    loadSelections();
}

void CPrintSelectionController::createOptionBinders()
{
    COrvexGlobal &global = *theOrvexGlobal;
    CPrintSelectionDialog &d = *m_dialog;
    const struct
    {
        QAbstractButton *box;
        int option;
        const char *name;
    } boxes[] = {
        {d.printRecSims, OrvexOption::PrintRecSims, ""},
        {d.printRocketPartsListCheck, OrvexOption::PrintRocketPartsList, "plist"},
        {d.printSimSummaryCheck, OrvexOption::PrintSimSummary, ""},
        {d.printSimDetailsCheck, OrvexOption::PrintSimDetails, ""},
        {d.printSimGraphs, OrvexOption::PrintSimGraphs, ""},
        {d.printRocketSideViewCheck, OrvexOption::PrintDrawingSide, ""},
        {d.printRocketBaseViewCheck, OrvexOption::PrintDrawingBase, ""},
        {d.printRocketTopViewCheck, OrvexOption::PrintDrawingTop, ""},
        {d.printFinsCheck, OrvexOption::PrintPlacementDrawingFins, ""},
        {d.printLaunchLugsCheck, OrvexOption::PrintPlacementDrawingLaunchLugs, ""},
        {d.printPodsCheck, OrvexOption::PrintPlacementDrawingPods, ""},
        {d.printRingTailsCheck, OrvexOption::PrintPlacementDrawingTubeFinsAndRingTails, ""},
        {d.printTubeFinsCheck, OrvexOption::PrintPlacementDrawingTubeFinsAndRingTails, ""},
    };
    for (const auto &entry : boxes)
        m_binders << new UICheckBoxValue(this, QLatin1String(entry.name), entry.box, global.optionRef(entry.option));
    // One option for ring tails and tube fins: each box shows what the other set.
    connect(d.printRingTailsCheck, &QCheckBox::toggled, d.printTubeFinsCheck, &QCheckBox::setChecked);
    // The two connections do not chase each other for ever, because setChecked emits toggled only
    // when the state really changes. Keeping the boxes equal also matters when values are written,
    // as both binders write the same option.
    connect(d.printTubeFinsCheck, &QCheckBox::toggled, d.printRingTailsCheck, &QCheckBox::setChecked);

    m_binders << new UIStyleButton(this, QString(), d.rgbTemplateOutline, &global.templateOutlineColor);
    m_binders << new UIStyleButton(this, QString(), d.rgbTemplateFill, &global.templateFillColor);
    m_binders << new UIStyleButton(this, QString(), d.rgbTemplateRegistration, &global.templateRegistrationColor);
    m_binders << new UIStyleButton(this, QString(), d.rgbTemplateHoleFill, &global.templateHoleFillColor);

    auto *registration = new UIValueWithUnits(this, QStringLiteral("registrationMetric"));
    registration->setWidgets(d.dTemplateRegistrationSizeLabel, d.dTemplateRegistrationSizeEdit,
                             d.dTemplateRegistrationSizeUnits, nullptr);
    registration->bindLength(&global.templateRegistrationSize, 0, 3048, &global.lengthUnit);
    auto *margin = new UIValueWithUnits(this, QStringLiteral("margin"));
    margin->setWidgets(d.margineSizeLabel, d.marginSizeEdit, d.marginSizeUnits, nullptr);
    margin->bindLength(&global.marginSize, 0, 254, &global.lengthUnit);
    // An empty size matches none of the entries added below. The default is stored before the
    // originals are saved, so it is also what Cancel puts back.
    if (global.tableFontSize.isEmpty())
        global.tableFontSize = QStringLiteral("medium");
    auto *fontSize = new UIComboBoxValue(this, QStringLiteral("tableFontSize"), d.tableFontSize, &global.tableFontSize);
    for (const char *size : kFontSizes)
        fontSize->addItem(QLatin1String(size), QLatin1String(size));
    auto *defaultPen = new UICheckBoxValue(this, QStringLiteral("defpen"), d.printUseDefaultPen,
                                           &global.printRenderOptions.useDefaultPen);
    auto *lineWidth = new UIValueWithUnits(this, QStringLiteral("printLineSize"));
    lineWidth->setWidgets(d.printLineWidthLabel, d.printLineWidthEdit, d.printLineWidthUnits, nullptr);
    lineWidth->bindSvgLength(&global.printRenderOptions.penWidth);
    m_binders << registration << margin << fontSize << defaultPen << lineWidth;
}

void CPrintSelectionController::fillTemplateTable()
{
    QTableWidget *table = m_dialog->templateTable;
    table->setRowCount(m_templateParts.size());
    table->setColumnCount(3);
    table->setHorizontalHeaderLabels({printText("Print"), printText("Component\nname"), printText("Component\ntype")});
    for (int row = 0; row < m_templateParts.size(); ++row) {
        CRocketPart *part = m_templateParts[row];
        auto *box = new QCheckBox;
        // The table takes ownership of the box here, as it does of the items set below. Nothing
        // else has to delete them.
        table->setCellWidget(row, 0, box);
        connect(box, &QCheckBox::stateChanged, this, &CPrintSelectionController::partChanged);
        // Bound to the part's own flag, so writing the binders changes the design directly, and
        // Cancel relies on the saved value to undo it.
        m_binders << new UICheckBoxValue(this, QString(), box, part->produceTemplateRef());
        // A part's name of the file is shown kept to a line's bound.
        auto *nameCell = new QTableWidgetItem;
        WholeText::show(*nameCell, part->name(), ShownLength::Line);
        table->setItem(row, 1, nameCell);
        table->setItem(row, 2, new QTableWidgetItem(partKindText(*part)));
    }
    table->resizeColumnsToContents();
}

QCheckBox *CPrintSelectionController::printBox(int row) const
{
    return qobject_cast<QCheckBox *>(m_dialog->templateTable->cellWidget(row, 0));
}

void CPrintSelectionController::loadSelections()
{
    valueToGuiAll(m_binders);
    // This hook runs when the bound widgets are filled but the group boxes below are not yet set.
    afterValueToGui();
    const COrvexGlobal &global = *theOrvexGlobal;
    CPrintSelectionDialog &d = *m_dialog;
    // These boxes have no binder. Another one of this sort needs a line here and its counterpart
    // in collectSelections, or its state is not kept.
    d.printRocketGroup->setChecked(global.option(OrvexOption::PrintRocket));
    d.printRocketDrawingsGroup->setChecked(global.option(OrvexOption::PrintRocketDrawing));
    d.printFinPlacementGuideGroup->setChecked(global.option(OrvexOption::PrintFinPlacementGuideGroup));
    d.printRocketTemplatesGroup->setChecked(global.option(OrvexOption::PrintRocketTemplates));
    d.printSimulationsGroup->setChecked(global.option(OrvexOption::PrintSimulations));
    (global.option(OrvexOption::PrintSimAll) ? d.printSimAll : d.printSimSelected)->setChecked(true);
    d.printPDF->setChecked(global.option(OrvexOption::PrintPDF));
    // Loading a box that already has the right state emits no stateChanged, so the chosen parts
    // are rebuilt once explicitly.
    partChanged(0);
}

void CPrintSelectionController::collectSelections()
{
    // Must come first, since the template options further down are worked out from the part flags
    // written here.
    guiToValueAll(m_binders);
    afterGuiToValue();
    COrvexGlobal &global = *theOrvexGlobal;
    CPrintSelectionDialog &d = *m_dialog;
    global.setOption(OrvexOption::PrintRocket, d.printRocketGroup->isChecked());
    global.setOption(OrvexOption::PrintRocketDrawing, d.printRocketDrawingsGroup->isChecked());
    global.setOption(OrvexOption::PrintFinPlacementGuideGroup, d.printFinPlacementGuideGroup->isChecked());
    global.setOption(OrvexOption::PrintRocketTemplates, d.printRocketTemplatesGroup->isChecked());
    global.setOption(OrvexOption::PrintSimulations, d.printSimulationsGroup->isChecked());
    global.setOption(OrvexOption::PrintSimAll, d.printSimAll->isChecked());
    global.setOption(OrvexOption::PrintPDF, d.printPDF->isChecked());
    global.setOption(OrvexOption::PrintRecSims, d.printRecSims->isChecked());
    // All four are cleared and then only turned on, so one chosen part is enough for its kind.
    // With two rings of which one is checked, PrintTempRings ends true whichever comes first.
    for (const int option : {OrvexOption::PrintTempNose, OrvexOption::PrintTempFins, OrvexOption::PrintTempRings,
                             OrvexOption::PrintTempTans})
        global.setOption(option, false);
    for (const CRocketPart *part : qAsConst(m_templateParts)) {
        const PartKind *kind = kindOf(*part);
        if (kind && kind->templateOption >= 0 && part->produceTemplate())
            global.setOption(kind->templateOption, true);
    }
}

// Rebuilds the whole list from the boxes, ignoring the state passed in, so the chosen parts keep
// the order of the rows. It reads the table through m_dialog and may be called only while the
// dialog is open.
void CPrintSelectionController::partChanged(int)
{
    m_chosenParts.clear();
    for (int row = 0; row < m_templateParts.size(); ++row) {
        const QCheckBox *box = printBox(row);
        if (box && box->isChecked())
            m_chosenParts << m_templateParts[row];
    }
}

void CPrintSelectionController::updateTemplates(int row, int column)
{
    QTableWidgetItem *item = column == 0 ? m_dialog->templateTable->item(row, 0) : nullptr;
    if (!item || !(item->flags() & Qt::ItemIsUserCheckable))
        return;
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    partChanged(0);
}

void CPrintSelectionController::okClicked()
{
    // A size that is not a number keeps the dialog open, its field named.
    guiToValueAll(m_binders);
    if (refusesTypedTexts(m_dialog, m_dialog->windowTitle(), m_binders))
        return;
    collectSelections();
    // Emitted last because it closes the dialog: by then the options, part flags and chosen parts
    // are final for whoever called showDialog.
    emit printSelectionsComplete();
}

void CPrintSelectionController::whatsThis()
{
    QWhatsThis::enterWhatsThisMode();
}

void CPrintSelectionController::showHelp()
{
    if (m_help)
        m_help(QLatin1String(kHelpPage));
}
