/*
 * Edits a mass object whose fields depend on its kind. Choosing a kind runs setUIFeedback, which
 * swaps the visible fields and also writes the override flag into the object. Storing the form
 * copies the location into the override CG. As no binder covers that flag and CG, they are saved
 * and restored here beside the values the base editor handles.
 */
#include "design/CMassObjectController.h"

#include "appstate/OrvexRefresh.h"
#include "components/CMassObject.h"
#include "editors/CMassObjectEditor.h"
#include "foundation/widgets/UIComboBoxValue.h"

#include <QCoreApplication>

namespace {

constexpr double kMassMaxLengthMm = 60 * 25.4;
// Five pounds in grams, 2267.96185.
constexpr double kMaxKnownMassG = 5 * 453.59237;
constexpr int kGeneralMass = 0;

} // namespace

CMassObjectController::CMassObjectController(CMassObject *massObject)
    : CComponentEditor(massObject, QStringLiteral("CMassObject"))
    , m_massObject(massObject)
{
    setHelpTopic("Design_MassObject");
}

CMassObjectController::~CMassObjectController()
{
    // The form must outlive its views, so it is deleted second.
    releaseViews();
    delete m_form;
    m_form = nullptr;
}

bool CMassObjectController::buildDialog(QWidget *parent)
{
    m_form = new CMassObjectEditor(parent, "CMassObject", true);
    setDialog(m_form);
    CComponentEditor::buildDialog(parent);
    connectViews();
    auto *kind = new UIComboBoxValue(this, QStringLiteral("type"), m_form->massTypeCombo, element<int>("TypeCode"));
    // These codes are what typeCode() returns later: 0 has to stay equal to kGeneralMass, or
    // setUIFeedback shows the wrong fields.
    kind->addItem(QCoreApplication::translate("CMassObjectController", "General"), 0);
    kind->addItem(QCoreApplication::translate("CMassObjectController", "Shock cord"), 1);
    addBinder(kind, &CComponentEditor::componentChanged);
    // A change of kind needs this second connection, since the visible fields and the override
    // flag follow the kind.
    connect(kind, &UIDataMapBase::valueChanged, this, &CMassObjectController::setUIFeedback);
    const QString mass = QStringLiteral("mass");
    mapValueWithUnits(mass, QStringLiteral("Len"), 0, kMassMaxLengthMm, false);
    mapValueWithUnits(mass, QStringLiteral("KnownMass"), 0, kMaxKnownMassG, false);
    mapValueWithUnits(QStringLiteral("comp"), QStringLiteral("Xb"), 0, parentLengthMm(true, kMassMaxLengthMm), false);
    handleRefresh(OX::Refresh_All);
    return true;
}

bool CMassObjectController::storeValues()
{
    // The base stores the form first, so xb() below is the location just entered and not the one
    // before it.
    CComponentEditor::storeValues();
    if (m_massObject)
        m_massObject->setKnownCG(m_massObject->xb());
    return true;
}

void CMassObjectController::saveOriginalValues()
{
    CComponentEditor::saveOriginalValues();
    if (!m_massObject)
        return;
    // Taken when the values are saved, because setUIFeedback and storeValues overwrite both later
    // on.
    m_openingUseKnownCG = m_massObject->useKnownCG();
    if (const double *storedCG = element<double>("KnownCG"))
        m_openingKnownCG = *storedCG;
}

void CMassObjectController::restoreOriginalValues()
{
    CComponentEditor::restoreOriginalValues();
    if (!m_massObject)
        return;
    m_massObject->setUseKnownCG(m_openingUseKnownCG);
    // As stored: a conversion there and back would round it.
    if (double *storedCG = element<double>("KnownCG"))
        *storedCG = m_openingKnownCG;
}

void CMassObjectController::setUIFeedback()
{
    CComponentEditor::setUIFeedback();
    if (!m_form || !m_massObject)
        return;
    // A general mass shows the known mass and hides length and material; a shock cord does the
    // reverse.
    const bool general = m_massObject->typeCode() == kGeneralMass;
    for (QWidget *widget : {static_cast<QWidget *>(m_form->massLenLabel), static_cast<QWidget *>(m_form->massLenEdit),
                            static_cast<QWidget *>(m_form->massLenUnits), static_cast<QWidget *>(m_form->massLenSlider),
                            static_cast<QWidget *>(m_form->compMaterialLabel),
                            static_cast<QWidget *>(m_form->compMaterialCombo)})
        widget->setVisible(!general);
    for (QWidget *widget : {static_cast<QWidget *>(m_form->massKnownMassLabel),
                            static_cast<QWidget *>(m_form->massKnownMassEdit),
                            static_cast<QWidget *>(m_form->massKnownMassUnits)})
        widget->setVisible(general);
    // This changes the object, not just the form: the override is on for a general mass and off
    // for a shock cord.
    m_massObject->setUseKnownCG(general);
}
