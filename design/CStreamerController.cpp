/*
 * Binds a streamer's values to its form and works out the descent rate again after an edit. A
 * change of count, size, folding or drag coefficient makes its binder emit valueChanged, which
 * runs recalculateDescentRate(). The box for the automatic coefficient goes through
 * autoCalcCdChanged(), which does the same and then locks or frees the coefficient field.
 * recommendStreamer() works the other way and sets the strip's size from the mass it carries.
 */
#include "design/CStreamerController.h"

#include "appstate/OrvexRefresh.h"
#include "components/CStreamer.h"
#include "design/CCountEditValue.h"
#include "editors/CStreamerEditor.h"
#include "foundation/widgets/UICheckBoxValue.h"
#include "foundation/widgets/UIEditValue.h"
#include "model/CRocket.h"

#include <QCoreApplication>
#include <QPushButton>

#include <cmath>

namespace {

// 60 inches, 1524 mm.
constexpr double kMaxSizeMm = 60 * 25.4;
constexpr double kStreamerMaxThicknessMm = 1000000;
constexpr double kMaxDescentRateMs = 300;
// The recommended strip: width² = 850 mm²/g × mass / 10, length ten widths.
constexpr double kWidthSquarePerGram = 850.0 / 10;
constexpr double kLengthPerWidth = 10;

} // namespace

CStreamerController::CStreamerController(CStreamer *streamer)
    : CComponentEditor(streamer, QStringLiteral("CStreamer"))
    , m_streamer(streamer)
{
    setHelpTopic("Design_Streamer");
}

CStreamerController::~CStreamerController()
{
    // The binders refer to widgets of the form, so the views are released before the form is
    // deleted.
    releaseViews();
    delete m_form;
    m_form = nullptr;
}

void CStreamerController::addOwnBinder(UIDataMapBase *binder, void (CStreamerController::*slot)())
{
    appendBinder(binder);
    connect(binder, &UIDataMapBase::valueChanged, this, slot);
}

bool CStreamerController::buildDialog(QWidget *parent)
{
    m_form = new CStreamerEditor(parent, "CStreamer", true);
    setDialog(m_form);
    CComponentEditor::buildDialog(parent);
    connectViews();
    addOwnBinder(new CCountEditValue(this, QStringLiteral("count"), m_form->strStreamerCountEdit,
                                     element<int>("StreamerCount"),
                                     QCoreApplication::translate("CStreamerController",
                                                                 "The number of streamers must be a whole number of 1 or more.")),
                 &CStreamerController::recalculateDescentRate);
    const auto recalculates = [this](const char *key, double max, bool fine) {
        // A successful mapping appends its binder, which makes last() the one just created. After
        // a failed one, last() would be another field's binder, so nothing is connected.
        if (mapValueWithUnits(QStringLiteral("str"), QString::fromLatin1(key), 0, max, fine))
            connect(binders().last(), &UIDataMapBase::valueChanged, this, &CStreamerController::recalculateDescentRate);
    };
    recalculates("Len", kMaxSizeMm, false);
    recalculates("Width", kMaxSizeMm, false);
    recalculates("Thickness", kStreamerMaxThicknessMm, true);
    addOwnBinder(new UICheckBoxValue(this, QStringLiteral("folded"), m_form->strIsFoldedCheck, element<bool>("IsFolded")),
                 &CStreamerController::recalculateDescentRate);
    addOwnBinder(new UICheckBoxValue(this, QStringLiteral("autocalc"), m_form->strAutoCalcCd, element<bool>("AutoCalcCd")),
                 &CStreamerController::autoCalcCdChanged);
    addOwnBinder(new UIEditValue(this, QStringLiteral("cd"), m_form->strCdEdit, element<double>("DragCoefficient")),
                 &CStreamerController::recalculateDescentRate);
    connect(m_form->strRecommendBtn, &QPushButton::clicked, this, &CStreamerController::recommendStreamer);
    mapValueWithUnits(QStringLiteral("comp"), QStringLiteral("Xb"), 0, parentLengthMm(true, kMaxSizeMm), false);
    mapValueWithUnits(QStringLiteral("str"), QStringLiteral("DescentRate"), 0, kMaxDescentRateMs, false);
    // Comes last so that the first refresh finds the binders and connections in place.
    handleRefresh(OX::Refresh_All);
    return true;
}

void CStreamerController::recalculateDescentRate()
{
    if (!m_streamer || senderHeldBack())
        return;
    loadValues();
    m_streamer->calculateDescentRate();
    componentChanged();
    // Shows the rate just calculated, which the DescentRate field is bound to.
    loadValues();
}

void CStreamerController::autoCalcCdChanged()
{
    recalculateDescentRate();
    if (m_streamer && m_streamer->autoCalcCd()) {
        storeValues();
        componentChanged();
        loadValues();
    }
    // Runs whether the box was ticked or cleared, because the coefficient field's lock depends on
    // both states.
    setUIFeedback();
}

void CStreamerController::setUIFeedback()
{
    CComponentEditor::setUIFeedback();
    if (m_form && m_streamer)
        m_form->strCdEdit->setReadOnly(m_streamer->autoCalcCd());
}

void CStreamerController::recommendStreamer()
{
    const CRocket *rocket = m_streamer ? m_streamer->rocket() : nullptr;
    if (!rocket)
        return;
    // Puts pending entries into the streamer before its values are used; the loadValues() below
    // would otherwise replace them on the form.
    storeValues();
    double cgMm = 0;
    double massG = 0;
    rocket->massAndCGCarriedBy(m_streamer, cgMm, massG);
    // For 40 g, 85 × 40 = 3400 and the width is about 58.3 mm, the length about 583 mm. A negative
    // mass counts as 0 and gives a strip of size 0.
    const double widthMm = std::sqrt(kWidthSquarePerGram * std::max(massG, 0.0));
    // A count of 0 is raised to 1; another count stays and has no part in the size.
    if (m_streamer->streamerCount() == 0)
        m_streamer->setStreamerCount(1);
    m_streamer->setLen(kLengthPerWidth * widthMm);
    m_streamer->setWidth(widthMm);
    loadValues();
    componentChanged();
}
