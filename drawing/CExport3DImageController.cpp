/*
 * Runs the options dialog of the 3-D image export on the global 3-D export options. showDialog
 * sets up the exporter, copies the options, binds the widgets and blocks until the dialog closes;
 * anything but acceptance puts the copy back. Two kinds of shortcut fill fields for the user: a
 * standard size sets width and height through the options, while the resolution buttons only put
 * numbers into the edits. Those numbers reach the options at the next guiToValueAll, at the latest
 * on OK.
 */
#include "drawing/CExport3DImageController.h"

#include "appstate/COrvexGlobal.h"
#include "drawing/CExport3DImageDlg.h"
#include "drawing/ImageExportItems.h"
#include "foundation/widgets/UICheckBoxValue.h"
#include "foundation/widgets/UIComboBoxValue.h"
#include "foundation/widgets/UIEditValue.h"
#include "foundation/widgets/UIStyleButton.h"
#include "view3d/MeshResolution.h"

namespace {

// Extrusion curve, extrusion filter, radial and circumferential resolutions.
const int kLowResolutions[4] = {5, 15, 5, 10};
// Twice the low set: 5, 15, 5, 10 become 10, 30, 10, 20. The position decides which field a number
// goes to, so the order has to match the edits in showResolutions.
const int kMediumResolutions[4] = {10, 30, 10, 20};
// Three times the medium set and six times the low one: the filter resolution goes from 15 to 30
// to 90.
const int kHighResolutions[4] = {30, 90, 30, 60};

void addImageItems(UIComboBoxValue *binder, const QList<ImageExportItems::Item> &items)
{
    for (const ImageExportItems::Item &item : items)
        binder->addItem(item.first, item.second);
}

} // namespace

CExport3DImageController::CExport3DImageController() = default;

CExport3DImageController::~CExport3DImageController()
{
    qDeleteAll(m_binders);
}

int CExport3DImageController::showDialog(QWidget *parent, CRocket *rocket, const QString &inputName)
{
    if (!theOrvexGlobal)
        return 0;
    // CExport3DBase keeps this pointer apart from what Setup receives, and its DoConversion
    // prefers it to the result of rocket().
    m_exporter.setRocket(rocket);
    m_exporter.setDefaultExtension(QStringLiteral(".jpg"));
    if (!m_exporter.Setup(rocket, inputName, QString()))
        return 0;
    CExport3DImageDlg dialog(parent, "3DIMGEXP", true);
    m_dialog = &dialog;
    connect(dialog.buttonOk, &QPushButton::clicked, this, &CExport3DImageController::okClicked);
    connect(dialog.buttonCancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    connect(this, &CExport3DImageController::acceptSettings, &dialog, &QDialog::accept);
    connect(dialog.fileNameBrowse, &QPushButton::clicked, this, &CExport3DImageController::fileBrowseClicked);
    connect(dialog.vtkLowResBtn, &QPushButton::clicked, this, &CExport3DImageController::useLowRes);
    connect(dialog.vtkMedResBtn, &QPushButton::clicked, this, &CExport3DImageController::useMedRes);
    connect(dialog.vtkHighResBtn, &QPushButton::clicked, this, &CExport3DImageController::useHighRes);
    // Taken before the binders can write to the options; a size choice or a browse stores widget
    // values there while the dialog is still open.
    const CRender3DOptions saved = theOrvexGlobal->exportRender3DOptions;
    createBinders();
    showSizeChoice();
    valueToGuiAll(m_binders);
    const int result = dialog.exec();
    if (result != QDialog::Accepted)
        theOrvexGlobal->exportRender3DOptions = saved;
    // Deleted while the dialog and its widgets still exist, then cleared so that the destructor
    // does not delete the same binders again.
    qDeleteAll(m_binders);
    m_binders.clear();
    m_dialog = nullptr;
    return result == QDialog::Accepted ? 1 : 0;
}

void CExport3DImageController::createBinders()
{
    CRender3DOptions &options = theOrvexGlobal->exportRender3DOptions;
    CExport3DImageDlg &d = *m_dialog;
    m_binders << new UIEditValue(this, QStringLiteral("filename"), d.fileNameEdit, m_exporter.outputNameField());
    // The list has no size field of its own in the options: its text is worked out from the stored
    // width and height each time the dialog opens.
    m_sizeText = ImageExportItems::sizeText(options.imageWidth, options.imageHeight);
    auto *sizes = new UIComboBoxValue(this, QStringLiteral("stdSizes"), d.imageSizeCombo, &m_sizeText);
    for (const ImageExportItems::Item &item : ImageExportItems::standardSizes())
        sizes->addItem(item.first, item.first);
    connect(sizes, &UIDataMapBase::valueChanged, this, &CExport3DImageController::sizeChoiceChanged);
    m_binders << sizes;
    m_binders << new UIEditValue(this, QString(), d.roWidthEdit, &options.imageWidth);
    m_binders << new UIEditValue(this, QString(), d.roHeightEdit, &options.imageHeight);
    auto *quality = new UIComboBoxValue(this, QString(), d.roQPercentCombo, &options.quality);
    addImageItems(quality, ImageExportItems::quality());
    auto *depth = new UIComboBoxValue(this, QString(), d.roBitsPerPixelCombo, &options.bitsPerPixel);
    addImageItems(depth, ImageExportItems::bitsPerPixel());
    m_binders << quality << depth;
    m_binders << new UIStyleButton(this, QString(), d.vtkrgbBackgroundBtn, &options.rgbBackground);
    m_binders << new UICheckBoxValue(this, QString(), d.vtkfRenderInternals, &options.renderInternals);
    m_binders << new UICheckBoxValue(this, QString(), d.vtkfUseLODActors, &options.useLODActors);
    // The last argument names the kind of resolution and has to agree with the edit and the option
    // beside it.
    m_binders << bindMeshResolution(this, d.vtknExtrusionCurveResolutionEdit, &options.extrusionCurveResolution,
                                    MeshResolution::Curve)
              << bindMeshResolution(this, d.vtknExtrusionFilterResolutionEdit, &options.extrusionFilterResolution,
                                    MeshResolution::Filter)
              << bindMeshResolution(this, d.vtknRadialResolutionEdit, &options.radialResolution, MeshResolution::Radial)
              << bindMeshResolution(this, d.vtknCircumferentialResolutionEdit, &options.circumferentialResolution,
                                    MeshResolution::Circumferential);
}

// With null outputs presetSize merely answers whether the text names a preset. Width and height
// can be typed only when it does not.
void CExport3DImageController::showSizeChoice()
{
    const bool custom = !ImageExportItems::presetSize(m_sizeText, nullptr, nullptr);
    m_dialog->roWidthEdit->setReadOnly(!custom);
    m_dialog->roHeightEdit->setReadOnly(!custom);
}

// Reads the widgets before applying the preset, so that the old width and height in the edits
// cannot overwrite the new ones and other unsaved edits survive the refresh at the end.
void CExport3DImageController::sizeChoiceChanged()
{
    if (!m_dialog)
        return;
    guiToValueAll(m_binders);
    CRender3DOptions &options = theOrvexGlobal->exportRender3DOptions;
    ImageExportItems::presetSize(m_sizeText, &options.imageWidth, &options.imageHeight);
    showSizeChoice();
    valueToGuiAll(m_binders);
}

// Goes through exportImage because that switches the exporter to image mode first; the mode
// decides which file filters the save dialog offers. Reading the widgets beforehand keeps pending
// edits from being lost in the refresh.
void CExport3DImageController::fileBrowseClicked()
{
    guiToValueAll(m_binders);
    if (m_exporter.exportImage(m_dialog))
        valueToGuiAll(m_binders);
}

// Fills the edits by position and leaves the options alone, so the user can still adjust a number,
// and OK checks it like a typed one. The medium button gives curve 10, filter 30, radial 10 and
// circumferential 20. Taking the array by reference makes the compiler reject a set of another
// length.
void CExport3DImageController::showResolutions(const int (&resolutions)[4])
{
    QLineEdit *const edits[4] = {m_dialog->vtknExtrusionCurveResolutionEdit, m_dialog->vtknExtrusionFilterResolutionEdit,
                                 m_dialog->vtknRadialResolutionEdit, m_dialog->vtknCircumferentialResolutionEdit};
    for (int i = 0; i < 4; ++i)
        edits[i]->setText(QString::number(resolutions[i]));
}

void CExport3DImageController::useLowRes()
{
    showResolutions(kLowResolutions);
}

void CExport3DImageController::useMedRes()
{
    showResolutions(kMediumResolutions);
}

void CExport3DImageController::useHighRes()
{
    showResolutions(kHighResolutions);
}

// The texts are checked before the question about replacing a file, so the user is not asked about
// an export that would be refused anyway. Either return skips acceptSettings and leaves the dialog
// open.
void CExport3DImageController::okClicked()
{
    guiToValueAll(m_binders);
    if (refusesTypedTexts(m_dialog, m_dialog->windowTitle(), m_binders))
        return;
    // A name typed or proposed replaces its file only when the user says so.
    if (!m_exporter.mayReplaceOutput(m_dialog, m_dialog->windowTitle()))
        return;
    emit acceptSettings();
}
