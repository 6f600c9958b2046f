// The texts of the drawing: the block with the title and the data lines, the icon and the message
// for a design without parts.

#include "render2d/CRender.h"

#include "appstate/COrvexGlobal.h"
#include "foundation/ShownText.h"
#include "foundation/UnitConversion.h"
#include "foundation/UnitFormat.h"
#include "foundation/UnitNames.h"
#include "model/CBodyTube.h"
#include "model/CRocket.h"
#include "motors/CEngineSet.h"
#include "svg/QzanGroup.h"
#include "svg/QzanImage.h"
#include "svg/QzanSvg.h"
#include "svg/QzanText.h"

#include <algorithm>

namespace {

// The text's position in its document: at the left edge, one line down.
QzanCoordinate textLeft()
{
    return QzanCoordinate(0);
}

QzanCoordinate textTop()
{
    return QzanCoordinate(1, QzanCoordinate::UnitEm);
}

// A text element at the top left of the group, one span per line.
void addTextLines(QzanGroup &group, const QString &text)
{
    QzanText *element = group.createText();
    element->getX().push_back(std::make_unique<QzanCoordinate>(textLeft()));
    element->getY().push_back(std::make_unique<QzanCoordinate>(textTop()));
    element->setTextAt(textLeft(), textTop(), text, false);
}

} // namespace

void CRender::setIcon(const QString &path, const QzanLength &x, const QzanLength &y, const QzanLength &height,
                      const QzanLength &width)
{
    m_iconPath = path;
    m_iconX = x;
    m_iconY = y;
    m_iconHeight = height;
    m_iconWidth = width;
}

// The title as given, or the design's name as its file gives it, cut once: kept to a line's bound
// with its note (so that the player, which keeps each line of a document to that bound, shows it as
// it is) and to the view's width.
QString CRender::titleLine(const QStringList &linesBelow) const
{
    QString title;
    if (!m_titleText.isEmpty())
        title = m_titleText;
    else if (theOrvexGlobal && theOrvexGlobal->ejectionChargeMode)
        title = theOrvexGlobal->calculatorPrompt;
    else if (m_rocket)
        title = m_rocket->name();
    const int whole = int(title.size());
    QString kept = shownText(title, TextKind::Plain, ShownLength::Line);
    if (kept.size() > ShownLength::Line.characters) {
        const TextBound withNote{ShownLength::Line.characters - int(cutNote(whole).size()), ShownLength::MarksPerLetter};
        kept = shownText(title, TextKind::Plain, withNote);
    }
    return titleCutToView(kept, whole, linesBelow);
}

QString CRender::dimensionLine() const
{
    const int unit = m_options.lengthUnits;
    QString unitName;
    lengthUnitName(unitName, unit, false);
    const QString unitText = QLatin1Char(' ') + unitName;
    QString length;
    QString diameter;
    QString span;
    formatLength(length, m_rocketLength, LengthUnit::Millimeter, unit, QString(), false);
    formatLength(diameter, m_rocket->maxDiaWithoutFins(), LengthUnit::Millimeter, unit, QString(), false);
    formatLength(span, m_diameterExtent, LengthUnit::Millimeter, unit, QString(), false);
    return tr("Length: %1 %2 , Diameter: %3 %4 , Span diameter: %5 %6")
        .arg(length, unitText, diameter, unitText, span, unitText);
}

QString CRender::massLine() const
{
    const int unit = m_options.massUnits;
    QString unitName;
    massUnitName(unitName, unit, false);
    QString total;
    QString shown;
    formatMass(total, m_rocket->calculatedMass(m_rocket->stageCount()), MassUnit::Gram, unit, QString(), false);
    formatMass(shown, m_rocket->calculatedMass(stagesToDraw()), MassUnit::Gram, unit, QString(), false);
    QString line = tr("Mass %1 %2 , Selected stage mass %3 %4").arg(total, unitName, shown, unitName);
    if (m_rocket->useKnownMass())
        line += tr(" (User specified)");
    return line;
}

// "Engines: " and, per stage shown from the top, the motors of its mounts in brackets; the mounts
// found in one walk of the design per composition.
QString CRender::loadoutLine() const
{
    const auto loaded = [](const CRocketPart *part) {
        const auto *mount = dynamic_cast<const CBodyTube *>(part);
        return mount && mount->hasMotor();
    };
    CRocketPartList mounts[3];
    bool anyLoaded = false;
    for (int stage = 1; stage <= 3; ++stage) {
        m_rocket->motorMountsOfStage(stage, mounts[stage - 1]);
        anyLoaded = anyLoaded || std::any_of(mounts[stage - 1].begin(), mounts[stage - 1].end(), loaded);
    }
    if (!anyLoaded)
        return tr("Shown without engines.");
    QString line = tr("Engines: ");
    for (int stage = 1; stage <= stagesToDraw(); ++stage) {
        QString piece;
        for (const CRocketPart *part : std::as_const(mounts[stage - 1])) {
            if (loaded(part)) {
                QString motor;
                static_cast<const CBodyTube *>(part)->engineSet()->describe(motor, false);
                piece += shownText(motor, TextKind::Plain, ShownLength::Line) + QStringLiteral(", ");
            }
        }
        if (!piece.isEmpty()) {
            piece.chop(2);
            line += QLatin1Char('[') + piece + QLatin1Char(']');
        }
    }
    return line;
}

void CRender::composeTextBlock(QString &text)
{
    // The lines under the title first: a title cut to the view leaves the drawing the room they leave.
    QStringList lines;
    if (m_rocket) {
        const uint32_t items = viewItems();
        QString stability;
        stabilityText(stability);
        lines = QStringList{
            items & CRenderOptions::Dimensions ? dimensionLine() : QString(),
            items & CRenderOptions::Mass ? massLine() : QString(),
            stability,
            items & CRenderOptions::Loadout ? loadoutLine() : QString(),
        };
        lines.removeAll(QString());
    }
    // The preview's note of parts left out follows the block (headerText).
    const QString leftOut = partsLeftOutText();
    text = titleLine(leftOut.isEmpty() ? lines : lines + QStringList{leftOut});
    for (const QString &line : std::as_const(lines))
        text += QLatin1Char('\n') + line;
}

QString CRender::headerText()
{
    QString text;
    if (viewItems() & CRenderOptions::TextBlock)
        composeTextBlock(text);
    // A preview that left parts out says so in red, as the last line.
    const QString leftOut = partsLeftOutText();
    if (!leftOut.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + leftOut;
    return text;
}

void CRender::drawHeader()
{
    if (!m_currentSvg)
        return;
    const QString text = headerText();
    const QString leftOut = partsLeftOutText();
    m_headerText = text;
    m_partGroup = m_currentSvg->createNamedGroup(QStringLiteral("header"));
    m_partGroup->setFont(m_options.renderTextFont);
    m_partGroup->setStroke(m_options.rgbNormalText);
    m_partGroup->setFill(m_options.rgbNormalText);
    addTextLines(*m_partGroup, text);
    if (!leftOut.isEmpty() && !m_partGroup->getChildren().empty()) {
        auto &spans = m_partGroup->getChildren().back()->getChildren();
        if (!spans.empty()) {
            const QzanColor red(QStringLiteral("red"));
            spans.back()->setFill(red);
            spans.back()->setStroke(red);
        }
    }
    m_partGroup->getTransform().appendTranslate(3, 0);
}

void CRender::drawIcon()
{
    if (m_iconPath.isEmpty() || !m_currentSvg)
        return;
    m_partGroup = m_currentSvg->createNamedGroup(QStringLiteral("icon"));
    if (!m_partGroup)
        return;
    QzanImage *image = m_partGroup->createImage(m_iconPath, 0, 0, 0, 0);
    image->setX(m_iconX);
    image->setY(m_iconY);
    image->setWidth(m_iconWidth);
    image->setHeight(m_iconHeight);
}

void CRender::drawNoRocket()
{
    if (!m_currentSvg)
        return;
    m_partGroup = m_currentSvg->createNamedGroup(QStringLiteral("norocket"));
    m_partGroup->setFont(m_options.renderTextFont);
    m_partGroup->setStroke(m_options.rgbNormalText);
    m_partGroup->setFill(m_options.rgbNormalText);
    addTextLines(*m_partGroup, tr("There is no rocket defined."));
}
