/*
 * Runs the options dialog of the 2-D image export and leaves the accepted settings in the global
 * options. showDialog prepares the exporter, copies the options, has createBinders tie widgets to
 * fields, and then blocks in the dialog while the slots run. The binders work directly on the
 * global export options, so the copy taken beforehand is what makes Cancel possible. The size list
 * is bound to a text member instead, which sizeChoiceChanged turns into width and height. The text
 * block bits and the choice of view have no binder and are carried over by hand.
 */
#include "drawing/CExport2DImageController.h"

#include "appstate/COrvexGlobal.h"
#include "drawing/CExport2DImageDlg.h"
#include "drawing/ImageExportItems.h"
#include "foundation/widgets/UICheckBoxValue.h"
#include "foundation/widgets/UIComboBoxValue.h"
#include "foundation/widgets/UIEditValue.h"
#include "foundation/widgets/UIStyleButton.h"
#include "foundation/widgets/UIValueWithUnits.h"

namespace {

// Ties one check box of the form to the bit it switches. side picks the mask: true for
// sideViewItems, false for baseViewItems.
struct MaskBit
{
    // An object name in the form, looked up at run time by findChild, which gives null for a name
    // the form lacks. Renaming the widget means renaming it here too; the compiler does not notice
    // a mismatch.
    const char *widget;
    const char *key;
    bool side;
    uint32_t bit;
};

// Title, dimensions, mass, loadout and stability data come twice with the same key and bit; widget
// and side tell the rows apart. Ticking roBaseRenderMass thus sets Mass in baseViewItems and
// leaves sideViewItems alone.
const MaskBit kMaskBits[] = {
    {"roSideRenderTitle", "RenderTitle", true, CRenderOptions::Title},
    {"roSideRenderDimensions", "RenderDimensions", true, CRenderOptions::Dimensions},
    {"roSideRenderMass", "RenderMass", true, CRenderOptions::Mass},
    {"roSideRenderLoadout", "RenderLoadout", true, CRenderOptions::Loadout},
    {"roSideRenderStabilityData", "RenderStabilityData", true, CRenderOptions::StabilityData},
    {"roBaseRenderTitle", "RenderTitle", false, CRenderOptions::Title},
    {"roBaseRenderDimensions", "RenderDimensions", false, CRenderOptions::Dimensions},
    {"roBaseRenderMass", "RenderMass", false, CRenderOptions::Mass},
    {"roBaseRenderLoadout", "RenderLoadout", false, CRenderOptions::Loadout},
    {"roBaseRenderStabilityData", "RenderStabilityData", false, CRenderOptions::StabilityData},
    {"roRenderCPMarker", "RenderCPMarker", true, CRenderOptions::CPMarker},
    {"roRenderCP90Marker", "RengerCP90Marker", true, CRenderOptions::CP90Marker},
    {"roRenderCGMarker", "RenderCGMarker", true, CRenderOptions::CGMarker},
    {"roRenderSGraph", "RenderSGraph", false, CRenderOptions::StabilityGraph},
    {"roRenderSGraphGrid", "RenderSGraphGrid", false, CRenderOptions::StabilityGraphGrid},
};

struct ColourButton
{
    const char *widget;
    // A pointer to member lets the table stay constant: createBinders joins it to the live options
    // object to get the address of the field.
    QzanColor CRenderOptions::*colour;
};

const ColourButton kColours[] = {
    {"rorgbBackgroundBtn", &CRenderOptions::rgbBackground},
    {"rorgbNormalTextBtn", &CRenderOptions::rgbNormalText},
    {"rorgbDrawingBtn", &CRenderOptions::rgbDrawing},
    {"rorgbBarrowmanBtn", &CRenderOptions::rgbBarrowman},
    {"rorgbOrvexBtn", &CRenderOptions::rgbOrvex},
    {"rorgbCutoutBtn", &CRenderOptions::rgbCutout},
    {"rorgbSGraphGridBtn", &CRenderOptions::rgbSGraphGrid},
    {"rorgbSGraphCGBtn", &CRenderOptions::rgbSGraphCG},
    {"rorgbSGraphXNStableBtn", &CRenderOptions::rgbSGraphXNStable},
    {"rorgbSGraphXNUnstableBtn", &CRenderOptions::rgbSGraphXNUnstable},
};

// Kept apart from the colours because a pointer to a QzanFontSpec member is a different type.
const struct
{
    const char *widget;
    QzanFontSpec CRenderOptions::*font;
} kFonts[] = {{"roRenderTextFontBtn", &CRenderOptions::renderTextFont},
              {"roDimensionTextFontBtn", &CRenderOptions::dimensionTextFont}};

void addItems(UIComboBoxValue *binder, const QList<ImageExportItems::Item> &items)
{
    for (const ImageExportItems::Item &item : items)
        binder->addItem(item.first, item.second);
}

} // namespace

CExport2DImageController::CExport2DImageController() = default;

CExport2DImageController::~CExport2DImageController()
{
    qDeleteAll(m_binders);
}

int CExport2DImageController::showDialog(QWidget *parent, CRocket *rocket, const QString &inputName)
{
    if (!theOrvexGlobal)
        return 0;
    m_exporter.setDefaultExtension(QStringLiteral(".jpg"));
    // No binder exists yet and no option has changed, so leaving here needs no undoing.
    if (!m_exporter.Setup(rocket, inputName, QString()))
        return 0;
    CExport2DImageDlg dialog(parent, "exp2dimg", true);
    m_dialog = &dialog;
    // Copied before the binders exist, because choosing a size or browsing for a file already
    // writes widget values into the global options, long before OK.
    const CRenderOptions savedOptions = theOrvexGlobal->exportRenderOptions;
    const bool savedBaseView = theOrvexGlobal->exportBaseView;
    createBinders();
    showSizeChoice();
    (theOrvexGlobal->exportBaseView ? dialog.baseViewRadio : dialog.sideViewRadio)->setChecked(true);
    // The tick of a heading group has no binder: it is set here from the TextBlock bit and read
    // back in okClicked.
    dialog.roSideViewHeadingGroup->setChecked(savedOptions.sideViewItems & CRenderOptions::TextBlock);
    dialog.roBaseViewHeadingGroup->setChecked(savedOptions.baseViewItems & CRenderOptions::TextBlock);
    valueToGuiAll(m_binders);
    connect(dialog.buttonOk, &QPushButton::clicked, this, &CExport2DImageController::okClicked);
    connect(dialog.buttonCancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    connect(dialog.fileNameBrowse, &QPushButton::clicked, this, &CExport2DImageController::fileBrowseClicked);
    // The dialog is a local object, so Qt drops this connection with it and a later showDialog
    // does not meet the old one.
    connect(this, &CExport2DImageController::acceptSettings, &dialog, &QDialog::accept);
    const int result = dialog.exec();
    if (result != QDialog::Accepted) {
        theOrvexGlobal->exportRenderOptions = savedOptions;
        theOrvexGlobal->exportBaseView = savedBaseView;
    }
    // The binders refer to widgets of the local dialog, so they go before it does. The clear is
    // needed too: qDeleteAll leaves the dead pointers in the list, and the destructor would delete
    // them again.
    qDeleteAll(m_binders);
    m_binders.clear();
    m_dialog = nullptr;
    return result == QDialog::Accepted ? 1 : 0;
}

// Needs m_dialog to be set. The binders are handed addresses of fields in the global options, the
// exporter and this object; the widgets get their contents afterwards, from valueToGuiAll in
// showDialog.
void CExport2DImageController::createBinders()
{
    CRenderOptions &options = theOrvexGlobal->exportRenderOptions;
    CExport2DImageDlg &d = *m_dialog;
    m_binders << new UIEditValue(this, QStringLiteral("filename"), d.fileNameEdit, m_exporter.outputNameField());
    m_sizeText = ImageExportItems::sizeText(options.imageWidth, options.imageHeight);
    auto *sizes = new UIComboBoxValue(this, QStringLiteral("stdSizes"), d.imageSizeCombo, &m_sizeText);
    // The first part of the item is passed twice because this list is bound to a text, m_sizeText.
    // The lists filled by addItems are bound to option fields and pass the second part as the
    // value.
    for (const ImageExportItems::Item &item : ImageExportItems::standardSizes())
        sizes->addItem(item.first, item.first);
    connect(sizes, &UIDataMapBase::valueChanged, this, &CExport2DImageController::sizeChoiceChanged);
    m_binders << sizes;
    m_binders << new UIEditValue(this, QString(), d.roWidthEdit, &options.imageWidth);
    m_binders << new UIEditValue(this, QString(), d.roHeightEdit, &options.imageHeight);
    auto *depth = new UIComboBoxValue(this, QString(), d.roBitsPerPixelCombo, &options.bitsPerPixel);
    addItems(depth, ImageExportItems::bitsPerPixel());
    auto *quality = new UIComboBoxValue(this, QString(), d.roQPercentCombo, &options.quality);
    addItems(quality, ImageExportItems::quality());
    m_binders << depth << quality;
    for (const MaskBit &row : kMaskBits) {
        // The masks are unsigned while the binder takes an int pointer. The signed and unsigned
        // forms of one integer type may share storage, so the cast holds where int has 32 bits.
        uint32_t *mask = row.side ? &options.sideViewItems : &options.baseViewItems;
        m_binders << new UICheckBoxValue(this, QLatin1String(row.key),
                                         d.findChild<QAbstractButton *>(QLatin1String(row.widget)),
                                         reinterpret_cast<int *>(mask), int(row.bit));
    }
    m_binders << new UICheckBoxValue(this, QStringLiteral("UseDefaultPen"), d.roUseDefaultPen, &options.useDefaultPen);
    auto *pen = new UIValueWithUnits(this, QStringLiteral("roPenWidth"));
    pen->setWidgets(d.roPenWidthLabel, d.roPenWidthEdit, d.roPenWidthUnits, nullptr);
    pen->bindSvgLength(&options.penWidth);
    m_binders << pen;
    for (const ColourButton &row : kColours)
        m_binders << new UIStyleButton(this, QString(), d.findChild<StyledButton *>(QLatin1String(row.widget)),
                                       &(options.*row.colour));
    for (const auto &row : kFonts)
        m_binders << new UIStyleButton(this, QString(), d.findChild<StyledButton *>(QLatin1String(row.widget)),
                                       &(options.*row.font));
    for (const auto &[edit, opacity] : {std::pair(d.roSGraphGridOpacityEdit, &options.sGraphGridOpacity),
                                         std::pair(d.roSGraphOpacityEdit, &options.sGraphOpacity)}) {
        auto *binder = new UIEditValue(this, QString(), edit, opacity);
        binder->acceptOpacities();
        m_binders << binder;
    }
}

void CExport2DImageController::showSizeChoice()
{
    // A preset's size takes no typing, and looks so: a field that looked writable would let a number
    // be typed that the preset then ignores.
    const bool custom = !ImageExportItems::presetSize(m_sizeText, nullptr, nullptr);
    for (QLineEdit *edit : {m_dialog->roWidthEdit, m_dialog->roHeightEdit}) {
        edit->setReadOnly(!custom);
        edit->setEnabled(custom);
    }
}

// The order matters. Reading the widgets first brings in the new size text and keeps what was
// typed elsewhere; the preset then overwrites width and height; the final refresh shows them.
// Refreshing before reading would put old values over the typed ones.
void CExport2DImageController::sizeChoiceChanged()
{
    if (!m_dialog)
        return;
    guiToValueAll(m_binders);
    CRenderOptions &options = theOrvexGlobal->exportRenderOptions;
    ImageExportItems::presetSize(m_sizeText, &options.imageWidth, &options.imageHeight);
    showSizeChoice();
    valueToGuiAll(m_binders);
}

// The widgets are read first so that the refresh after a chosen file does not undo edits made
// since the last read. When no file is chosen, the fields are left as they stand.
void CExport2DImageController::fileBrowseClicked()
{
    guiToValueAll(m_binders);
    if (m_exporter.selectOutputFile(m_dialog))
        valueToGuiAll(m_binders);
}

// Returning before acceptSettings keeps the dialog open, so the user can correct a text or the
// name. The bound options have been written by then, but Cancel still restores them from the copy
// in showDialog.
void CExport2DImageController::okClicked()
{
    guiToValueAll(m_binders);
    if (refusesTypedTexts(m_dialog, m_dialog->windowTitle(), m_binders))
        return;
    // A name typed or proposed replaces its file only when the user says so.
    if (!m_exporter.mayReplaceOutput(m_dialog, m_dialog->windowTitle()))
        return;
    CRenderOptions &options = theOrvexGlobal->exportRenderOptions;
    // Changes the one bit and keeps the others. If the bit were 0x10, a mask of 0x13 would become
    // 0x03 when off, and 0x03 would become 0x13 when on.
    const auto setTextBlock = [](uint32_t &mask, bool on) {
        mask = on ? mask | CRenderOptions::TextBlock : mask & ~uint32_t(CRenderOptions::TextBlock);
    };
    setTextBlock(options.sideViewItems, m_dialog->roSideViewHeadingGroup->isChecked());
    setTextBlock(options.baseViewItems, m_dialog->roBaseViewHeadingGroup->isChecked());
    theOrvexGlobal->exportBaseView = m_dialog->baseViewRadio->isChecked();
    emit acceptSettings();
}
