/*
 * Converts the 3-D options to and from their "|" record. One visitor names the fields in order,
 * and both reading and writing run through it, so part k of the text is the same field in both
 * directions.
 */
#include "appstate/CRender3DOptions.h"

#include "appstate/OptionRecordText.h"

namespace {

// The fields in the order of the text form.
template <class Visit>
void visitTextFields(CRender3DOptions &o, Visit &&visit)
{
    // The position is the storage format: a field inserted here or in the middle would shift the
    // later parts of texts already saved.
    visit(o.renderInternals);
    visit(o.extrusionCurveResolution);
    visit(o.extrusionFilterResolution);
    visit(o.radialResolution);
    visit(o.circumferentialResolution);
    visit(o.rgbBackground);
    visit(o.useLODActors);
    visit(o.imageWidth);
    visit(o.imageHeight);
    visit(o.bitsPerPixel);
    visit(o.quality);
    visit(o.rgbEngineColor);
    visit(o.autoAdjustCamera);
}

} // namespace

CRender3DOptions::CRender3DOptions()
    : rgbBackground(QStringLiteral("zellightblue")), rgbEngineColor(QStringLiteral("lightbrown"))
{
}

CRender3DOptions &CRender3DOptions::copyFrom(const CRender3DOptions &other)
{
    *this = other;
    return *this;
}

void CRender3DOptions::fromString(const QString &source)
{
    const OptionRecordReader reader(source);
    int field = 0;
    // Parts are numbered from 0 as the visitor advances. "1|7" sets renderInternals to true and
    // extrusionCurveResolution to 7 and leaves the other fields as they were.
    visitTextFields(*this, [&](auto &value) { reader.read(field++, value); });
}

const QString &CRender3DOptions::toString()
{
    OptionRecordWriter writer;
    visitTextFields(*this, [&](auto &value) { writer.add(value); });
    // The result is a reference to this member, so the next toString or a copy into this object
    // changes what an earlier caller still refers to.
    text = writer.text();
    return text;
}
