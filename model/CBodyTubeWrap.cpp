// CBodyTube: the placement-guide wrap, a paper strip wrapped around the tube that marks the angles
// at which its fins, tube fins, launch lug, ring tail and external pods go.

#include "model/CBodyTube.h"

#include "foundation/QzanNumber.h"
#include "model/CDesignSettings.h"
#include "svg/QzanGroup.h"
#include "svg/QzanPath.h"
#include "svg/QzanSvg.h"
#include "svg/QzanText.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

const char *const kBandGroupId = "New Group";
const char *const kBandPathId = "New points";
const char *const kPlanGroupId = "FinPlanPoints";
const char *const kPlanPathId = "Plan points";

// The strip: 3 inches wide, as long as the circumference with 0.9 % allowance.
constexpr double kStripWidthInches = 3;
constexpr double kStripLengthPerOD = 3.169866987472108;
constexpr double kTwoPi = 6.2831853071796;
// Arrow length and half-width, and the depth of the overlap band, per strip width.
constexpr double kArrowLength = 0.05;
constexpr double kArrowHalfWidth = 0.02;
constexpr double kOverlapDepth = 0.125;
constexpr double kBandOpacity = 0.2;
// Labels of marks closer than this (drawing units) are moved apart.
constexpr float kSameMarkDistance = 0.1f;

// One kind of guide line: the part types it marks, the print option that draws it, whether it
// marks each fin (else one mark) and whether its line is drawn over another label.
struct GuideKind
{
    int32_t types;
    int option;
    bool markPerFin;
    bool alwaysDrawLine;
};

const GuideKind kGuides[] = {
    {PartType::FinSet | PartType::CustomFinSet, OrvexOption::PrintPlacementDrawingFins, true, true},
    {PartType::LaunchLug, OrvexOption::PrintPlacementDrawingLaunchLugs, false, false},
    {PartType::ExternalPod, OrvexOption::PrintPlacementDrawingPods, false, false},
    {PartType::TubeFinSet, OrvexOption::PrintPlacementDrawingTubeFinsAndRingTails, true, true},
    {PartType::RingTail, OrvexOption::PrintPlacementDrawingTubeFinsAndRingTails, false, false},
};

// Parts that count for the strip even with every placement option cleared.
constexpr int32_t kAlwaysCountingTypes =
    PartType::FinSet | PartType::CustomFinSet | PartType::LaunchLug | PartType::ExternalPod;

bool optionSet(int index)
{
    return theDesignSettings && theDesignSettings->option(index);
}

bool anyPlacementOption()
{
    return std::any_of(std::begin(kGuides), std::end(kGuides),
                       [](const GuideKind &guide) { return optionSet(guide.option); });
}

const GuideKind *guideOf(const CRocketPart *part)
{
    for (const GuideKind &guide : kGuides) {
        if (part->partType() & guide.types)
            return &guide;
    }
    return nullptr;
}

QzanColor outlineColor()
{
    return theDesignSettings ? theDesignSettings->templateOutlineColor : QzanColor(QStringLiteral("black"));
}

QzanColor fillColor()
{
    return theDesignSettings ? theDesignSettings->templateFillColor : QzanColor(QStringLiteral("gray"));
}

// The strip in drawing units: x across it (0 to W), y along it (0 to H) from the overlap edge.
class WrapDrawing
{
public:
    WrapDrawing(QzanSvg &page, double width, double length)
        : W(width), H(length), A(kArrowLength * width), B(kArrowHalfWidth * width), G(kOverlapDepth * width)
    {
        QzanGroup *bandGroup = page.createNamedGroup(QLatin1String(kBandGroupId));
        bandGroup->setStroke(outlineColor());
        bandGroup->setFill(fillColor());
        QzanRangedNumber opacity;
        opacity.setValue(kBandOpacity);
        bandGroup->setFillOpacity(opacity);
        bandGroup->getStrokeWidth().setValueSet(false);
        m_band = bandGroup->createNamedPath(QLatin1String(kBandPathId));

        m_group = page.createNamedGroup(QLatin1String(kPlanGroupId));
        m_group->setStroke(outlineColor());
        m_plan = m_group->createNamedPath(QLatin1String(kPlanPathId));
        // The lines only: a filled outline would black out the strip and its labels.
        m_plan->setFill(QzanColor(QStringLiteral("none")));
    }

    // The outline of the strip, the overlap band and its caption.
    void drawStrip()
    {
        m_plan->moveTo(0, H, true);
        m_plan->lineTo(W, H, true);
        m_plan->lineTo(W, 0, true);
        m_plan->moveTo(W, 0, true);
        m_plan->lineTo(W, -G, true);
        m_plan->lineTo(0, -G, true);
        m_plan->moveTo(W, -G, true);
        m_plan->moveTo(W, 0, true);

        m_band->moveTo(W, 0, true);
        m_band->lineTo(W, -G, true);
        m_band->lineTo(0, -G, true);
        m_band->lineTo(0, 0, true);
        m_band->closePath();
        addText(W / 2.3, -0.5 * G, QCoreApplication::translate("CBodyTube", "OVERLAP"));

        m_plan->lineTo(0, 0, true);
        m_plan->lineTo(0, H, true);
        m_plan->moveTo(0, 0, true);
        m_plan->moveTo(W, 0, true);
        m_plan->moveTo(W, H, true);
        m_plan->moveTo(0, H, true);
    }

    // The marks of a part at its radial angle, count marks evenly spaced around the tube.
    void placeMarks(const CRocketPart &part, int count, bool alwaysDrawLine)
    {
        if (count <= 0 || !(H > 0))
            return;
        double angle = part.radialAngle();
        if (angle < 0)
            angle += kTwoPi;
        const double spacing = H / count;
        double y = std::fmod(angle * H / kTwoPi, H);
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                y = std::fmod(y + spacing, H);
            const QString label =
                count > 1 ? QStringLiteral("%1 - %2").arg(part.name()).arg(i + 1) : part.name();
            const int slot = labelSlot(y);
            addLabel(y, slot, label);
            m_placed.append({y, slot});
            if (alwaysDrawLine || slot == 0)
                drawGuideLine(y);
        }
    }

    void finish()
    {
        m_plan->moveTo(0, H, true);
        m_plan->closePath();
    }

private:
    struct PlacedMark
    {
        double y;
        int slot;
    };

    // Each placed mark at the same place moves the label one slot on, up to the last.
    int labelSlot(double y) const
    {
        int slot = 0;
        for (const PlacedMark &mark : m_placed) {
            if (std::fabs(static_cast<float>(y - mark.y)) < kSameMarkDistance && mark.slot < 3)
                slot = mark.slot + 1;
        }
        return slot;
    }

    // Slots 0 and 2 above the line, 1 and 3 below it; 2 and 3 further across the strip.
    void addLabel(double y, int slot, const QString &label)
    {
        const double x = slot < 2 ? 0.1 * W : 0.4 * W;
        addText(x, slot % 2 == 0 ? y - B : y + 2 * B, label);
    }

    // Texts one arrow half-width high: a line's text, moved down by its height, stands on y + B.
    void addText(double x, double y, const QString &text)
    {
        QzanText *element = m_group->createText();
        element->setFontSize(B);
        element->setText(x, y, text);
    }

    // A line across the strip with an arrow head at each edge.
    void drawGuideLine(double y)
    {
        m_plan->moveTo(0, y, true);
        m_plan->lineTo(A, y + B, true);
        m_plan->lineTo(A / 1.3, y, true);
        m_plan->lineTo(W - A / 1.3, y, true);
        m_plan->lineTo(W - A, y + B, true);
        m_plan->lineTo(W, y, true);
        m_plan->lineTo(W - A, y - B, true);
        m_plan->lineTo(W - A / 1.3, y, true);
        m_plan->moveTo(A / 1.3, y, true);
        m_plan->lineTo(A, y - B, true);
        m_plan->lineTo(0, y, true);
    }

    const double W;
    const double H;
    const double A;
    const double B;
    const double G;
    QzanPath *m_band = nullptr;
    QzanGroup *m_group = nullptr;
    QzanPath *m_plan = nullptr;
    QList<PlacedMark> m_placed;
};

} // namespace

std::unique_ptr<QzanSvg> CBodyTube::createTemplateSvg()
{
    std::unique_ptr<QzanSvg> page = CRocketPart::createTemplateSvg();
    if (!page)
        return page;
    const int unit = oxTemplateUnits();
    const double k = templateUnitMultiplier();
    const double stripWidth = convertLength(kStripWidthInches, LengthUnit::Inch, unit, -1);
    const double stripLength = od(unit) * kStripLengthPerOD;
    const double bandDepth = kOverlapDepth * stripWidth;
    // The page holds the overlap band beyond the strip's y = 0 edge, so that it is printed too.
    page->setX(0, templateUnits());
    page->setY(0, templateUnits());
    page->setWidth(stripWidth, templateUnits());
    page->setHeight(stripLength + bandDepth, templateUnits());
    page->setViewbox(0, -bandDepth * k, stripWidth * k, (stripLength + bandDepth) * k);

    WrapDrawing wrap(*page, stripWidth * k, stripLength * k);
    const bool everyPartCounts = anyPlacementOption();
    bool stripDrawn = false;
    for (const CRocketPart *part : attachedParts()) {
        if (!everyPartCounts && !(part->partType() & kAlwaysCountingTypes))
            continue;
        if (!stripDrawn) {
            wrap.drawStrip();
            stripDrawn = true;
        }
        const GuideKind *guide = guideOf(part);
        if (!guide || !optionSet(guide->option))
            continue;
        const int count = guide->markPerFin ? part->finCount() : 1;
        wrap.placeMarks(*part, count, guide->alwaysDrawLine);
    }
    wrap.finish();
    return page;
}
