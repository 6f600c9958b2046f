/*
 * Sets the defaults of the 2-D drawing options and converts them to and from their "|" record.
 * Reading and writing share one visitor, whose sequence alone fixes which part belongs to which
 * field; the member order in the class has no effect on the text. A short text therefore
 * overwrites only the leading fields and leaves the rest at their current values.
 */
#include "appstate/CRenderOptions.h"

#include "appstate/OptionRecordText.h"

namespace {

// The fields in the order of the text form, which differs from the declared order.
template <class Visit>
void visitTextFields(CRenderOptions &o, Visit &&visit)
{
    // The masks are stored as unsigned decimal numbers. The default 1023 is 0x3FF, the ten lowest
    // bits, so StabilityGraph (0x0400) and the higher items start switched off.
    visit(o.sideViewItems);
    visit(o.baseViewItems);
    visit(o.rgbBackground);
    visit(o.rgbHighlight);
    visit(o.rgbNormalText);
    visit(o.rgbDrawing);
    visit(o.rgbBarrowman);
    visit(o.rgbOrvex);
    visit(o.rgbCutout);
    visit(o.renderTextFont);
    visit(o.massUnits);
    visit(o.lengthUnits);
    // Holds part 12. Dropping it would move imageWidth and everything after it one place forward
    // when saved texts are read.
    visit(o.spareFlag);
    visit(o.imageWidth);
    visit(o.imageHeight);
    visit(o.bitsPerPixel);
    visit(o.penWidth);
    visit(o.quality);
    visit(o.rgbSGraphGrid);
    visit(o.rgbSGraphCG);
    visit(o.rgbSGraphXNStable);
    visit(o.rgbSGraphXNUnstable);
    // This and the next field occupy parts 22 and 23 and keep dimensionTextFont at part 24.
    visit(o.rgbSpare1);
    visit(o.rgbSpare2);
    visit(o.dimensionTextFont);
    visit(o.rgbEngine);
    visit(o.enableAntiAlias);
    visit(o.sGraphGridOpacity);
    visit(o.sGraphOpacity);
    visit(o.useDefaultPen);
    // Doubles are written with 6 significant digits, so the default 0.17453293 is saved as
    // "0.174533" and comes back as that slightly different value.
    visit(o.sGraphDeltaAngle);
}

} // namespace

CRenderOptions::CRenderOptions()
    : rgbBackground(QStringLiteral("white")),
      rgbHighlight(QStringLiteral("gray")),
      rgbNormalText(QStringLiteral("black")),
      rgbDrawing(QStringLiteral("black")),
      rgbBarrowman(QStringLiteral("blue")),
      rgbOrvex(QStringLiteral("red")),
      rgbCutout(QStringLiteral("green")),
      rgbEngine(QStringLiteral("lightbrown")),
      penWidth(1.0),
      rgbSGraphGrid(QStringLiteral("black")),
      rgbSGraphCG(QStringLiteral("black")),
      rgbSGraphXNStable(QStringLiteral("green")),
      rgbSGraphXNUnstable(QStringLiteral("red")),
      rgbSpare1(QStringLiteral("green")),
      rgbSpare2(QStringLiteral("green"))
{
    // Both fonts get their defaults through the same parser that later reads them from the record.
    renderTextFont.parse(QStringLiteral("arial,14pt"));
    dimensionTextFont.parse(QStringLiteral("arial,14pt,-,-,-,-,bold"));
}

CRenderOptions::~CRenderOptions() = default;

// Copies every member, the scratch text included.
CRenderOptions &CRenderOptions::copyFrom(const CRenderOptions &other)
{
    *this = other;
    return *this;
}

void CRenderOptions::fromString(const QString &source)
{
    const OptionRecordReader reader(source);
    int field = 0;
    visitTextFields(*this, [&](auto &value) { reader.read(field++, value); });
}

const QString &CRenderOptions::toString()
{
    OptionRecordWriter writer;
    visitTextFields(*this, [&](auto &value) { writer.add(value); });
    // Rebuilt from the fields at each call, so text is out of date after a field changes until
    // toString runs again.
    text = writer.text();
    return text;
}
