/*
 * Edits one studio light through a modal form whose fields are bound straight to the kit's own
 * storage, so there is no working copy. run() builds the dialog, its help pages and the binders,
 * has the binders note the kit's values and fill the form, and then blocks in exec(). The OK and
 * Cancel slots answer with signals that close the dialog, after which run() settles the kit by the
 * dialog's result. Dialog, kit pointer and binders are members shared by these steps, so the order
 * inside run() matters.
 */
#include "view3d/QzanLightKitEditController.h"

#include "foundation/ShownText.h"
#include "foundation/widgets/UICheckBoxValue.h"
#include "foundation/widgets/UIEditValue.h"
#include "view3d/QzanLightDialogs.h"
#include "view3d/QzanLightKit.h"

#include <QWhatsThis>

namespace {

// The number fields of the form and the elements of the kit they edit, in binding order.
struct KitField
{
    // Object name of a line edit in the form. createBinders() looks it up at run time, so renaming
    // the widget means changing the string here as well; the compiler does not notice a mismatch.
    const char *edit;
    const char *element;
};
// Fill, back and head have a ratio to the key light where the key light has an intensity, and the
// head light has no angles. With the name and the switch, which createBinders() binds separately,
// the 14 rows make 16 binders.
const KitField kKitFields[] = {
    {"keyIntensityEdit", "key-intensity"}, {"keyWarmthEdit", "key-warmth"},
    {"keyAzimuthEdit", "key-azimuth"},     {"keyElevationEdit", "key-elevation"},
    {"keyToFillEdit", "key-to-fill-ratio"}, {"fillWarmthEdit", "fill-warmth"},
    {"fillAzimuthEdit", "fill-azimuth"},   {"fillElevationEdit", "fill-elevation"},
    {"keyToBackEdit", "key-to-back-ratio"}, {"backWarmthEdit", "back-warmth"},
    {"backAzimuthEdit", "back-azimuth"},   {"backElevationEdit", "back-elevation"},
    {"keyToHeadEdit", "key-to-head-ratio"}, {"headWarmthEdit", "head-warmth"},
};

template <typename T>
T *elementOf(QzanLightKit &kit, const char *element)
{
    // The cast checks nothing: T has to be the type the kit stores for the element, here QString
    // for the name, bool for the switch and double for the rows of kKitFields.
    return static_cast<T *>(kit.elementAddress(kit.elementIndex(QByteArray(element))));
}

} // namespace

int QzanLightKitEditController::run(QWidget *parent, QzanLightKit *kit)
{
    if (!kit)
        return 0;
    m_dialog = new QzanLightKitEditDlg(parent, "lkedlg", true);
    setHelpTexts();
    connect(m_dialog->buttonOk, &QPushButton::clicked, this, &QzanLightKitEditController::saveChanges);
    connect(m_dialog->buttonCancel, &QPushButton::clicked, this, &QzanLightKitEditController::discardChanges);
    // OK is routed through saveChanges(), which can hold the dialog open by not emitting
    // closeAccept.
    connect(this, &QzanLightKitEditController::closeAccept, m_dialog.data(), &QDialog::accept);
    connect(this, &QzanLightKitEditController::closeReject, m_dialog.data(), &QDialog::reject);
    connect(m_dialog->whatsThisButton, &QToolButton::clicked, this, &QzanLightKitEditController::whatsThis);
    m_kit = kit;
    createBinders();
    // The originals have to be noted before anything writes to the kit, because every ending other
    // than OK puts them back.
    saveOriginalValuesAll(m_binders);
    valueToGuiAll(m_binders);
    const int result = m_dialog->exec();
    // Decided by the result and not by the button, so Escape or closing the window also ends in a
    // restore. After Cancel the restore simply runs a second time with the same originals.
    if (result == QDialog::Accepted)
        guiToValueAll(m_binders);
    else
        restoreOriginalValuesAll(m_binders);
    // The QPointer becomes null with the deletion, so dialog() returns null from here on and
    // setHelpTexts() does nothing until the next run.
    delete m_dialog.data();
    return result;
}

void QzanLightKitEditController::createBinders()
{
    // A second run on the same controller still finds the binders of the previous dialog here.
    // qDeleteAll frees the objects but leaves their pointers in the list, hence the clear().
    qDeleteAll(m_binders);
    m_binders.clear();
    m_binders << new UIEditValue(this, QString(), m_dialog->nameEdit, elementOf<QString>(*m_kit, "name"));
    m_binders << new UICheckBoxValue(this, QString(), m_dialog->switchCheck, elementOf<bool>(*m_kit, "switch"));
    for (const KitField &field : kKitFields) {
        auto *edit = m_dialog->findChild<QLineEdit *>(QLatin1String(field.edit));
        m_binders << new UIEditValue(this, QString(), edit, elementOf<double>(*m_kit, field.element));
    }
}

void QzanLightKitEditController::setHelpTexts()
{
    if (!m_dialog)
        return;
    // The placeholder stands in four places, and each page replaces all of them in its own copy.
    // The example in the text works out as 0.5 / 2 = 0.25.
    const QString ratio = tr("<h1>Key to %1 ratio</h1>\n<p>This is the ratio of key light intensity to the %1 light "
                             "intensity. For example, if the key light intensity is 0.5 and the key to %1 ratio is 2, "
                             "then the %1 light intensity will be 0.25.</p>");
    const QString angle = tr(
        "<p>Studio lights are placed by angles only. The elevation (latitude) and the azimuth (longitude) are "
        "given in degrees relative to the camera, and the lights always shine on the camera's focal point. An "
        "elevation of 0 and an azimuth of 0 put a light at the camera (a headlight); an elevation of 90 puts it "
        "above the focal point, shining down. Negative azimuths move a light clockwise seen from above, positive "
        "ones counter-clockwise. An elevation of 45 with an azimuth of -20 is above and in front of the object, "
        "shining slightly from the left. Azimuths beyond 90 or -90 degrees are behind the model seen from "
        "above.</p>");
    const QString warmth = tr(
        "<p>The color of a light is given as its warmth, modelled on incandescent sources such as light bulbs "
        "and sunlight. The warmth runs from 0.0 to 1.0: 0 gives a cold blue light, 0.5 a neutral white and 1.0 "
        "a deep sunset red.</p>");
    const QString overview = tr(
        "<p>A studio light is a set of five lights. The key light is the main light, usually overhead at about "
        "45 degrees and a little to the side, and at least twice as bright as all other lights together. The "
        "fill light stands opposite the key light on the camera's side, the headlight at the camera, and two "
        "back lights left and right behind the object. The fill, back and head intensities are ratios of the "
        "key intensity, so the key intensity sets the brightness of the whole set.</p>");
    Ui_QzanLightKitEditDlg_gui &form = *m_dialog;
    // Text of the dialog itself, which Qt shows for widgets that have no page of their own.
    m_dialog->setWhatsThis(shownText(overview, TextKind::Document, ShownLength::MessageDocument));
    form.nameEdit->setWhatsThis(tr("<h1>Name</h1<p>This is the name of the studio light set. This name is displayed "
                                   "on the light manager screen.</p>"));
    form.keyIntensityEdit->setWhatsThis(tr("<h1>Key light intensity</h1><p>This is the intensity setting of primary "
                                           "light in this set.<br>Values range from 0.0 (Off) to 1.0 (Full on)</p>"));
    // The shared angle and warmth paragraphs are translated once and inserted into the already
    // translated page, so their text does not recur in each page's translation.
    const struct
    {
        QLineEdit *edit;
        QString page;
    } pages[] = {
        {form.keyElevationEdit, tr("<h1>Key light elevation</h1>%1").arg(angle)},
        {form.keyAzimuthEdit, tr("<h1>Key light azimuth</h1>%1").arg(angle)},
        {form.keyWarmthEdit, tr("<h1>Key light warmth</h1>%1").arg(warmth)},
        {form.backWarmthEdit, tr("<h1>Back light warmth</h1>%1").arg(warmth)},
        {form.backElevationEdit,
         tr("<h1>Back light elevation</h1><p>This is the elevation angle for one of the back lights. A second light "
            "is created on the opposite side of the model</p>%1")
             .arg(angle)},
        {form.backAzimuthEdit,
         tr("<h1>Back light azimuth</h1><p>This is the azimuth angle for one of the back lights. A second light is "
            "created on the opposite side of the model</p>%1")
             .arg(angle)},
        {form.keyToBackEdit, QString(ratio).replace(QLatin1String("%1"), tr("Back"))},
        {form.fillAzimuthEdit, tr("<h1>Fill light azimuth</h1>%1").arg(angle)},
        {form.fillElevationEdit, tr("<h1>Fill light elevation</h1>%1").arg(angle)},
        {form.fillWarmthEdit, tr("<h1>Fill light warmth</h1>%1").arg(warmth)},
        {form.keyToFillEdit, QString(ratio).replace(QLatin1String("%1"), tr("Fill"))},
        {form.headWarmthEdit, tr("<h1>Head light warmth</h1>%1").arg(warmth)},
        {form.keyToHeadEdit, QString(ratio).replace(QLatin1String("%1"), tr("Head"))},
    };
    for (const auto &entry : pages)
        entry.edit->setWhatsThis(shownText(entry.page, TextKind::Document, ShownLength::MessageDocument));
}

void QzanLightKitEditController::saveChanges()
{
    // The typed values go into the kit before the check. If the check refuses, closeAccept is not
    // emitted and the dialog stays open; a later Cancel still brings back the originals noted in
    // run().
    guiToValueAll(m_binders);
    if (refusesTypedTexts(m_dialog, m_dialog ? m_dialog->windowTitle() : QString(), m_binders))
        return;
    emit closeAccept();
}

void QzanLightKitEditController::discardChanges()
{
    restoreOriginalValuesAll(m_binders);
    emit closeReject();
}

void QzanLightKitEditController::whatsThis()
{
    // In this Qt mode the next click shows the clicked widget's help page instead of operating the
    // widget.
    QWhatsThis::enterWhatsThisMode();
}

QzanLightKitEditDlg *QzanLightKitEditController::dialog() const
{
    return m_dialog;
}
