#pragma once

#include "foundation/QzanFontSpec.h"
#include "svg/QzanAPI.h"
#include "svg/QzanContainerAttributes.h"
#include "svg/QzanSvgBase.h"
#include "svg/QzanSvgBase_ParseState.h"

#include <cstdint>
#include <memory>

// The "g" element: groups the parts of a drawing under shared presentation properties. Children are
// created under it through the builder.
class QzanGroup : public QzanSvgBase, public QzanAPI
{
public:
    static const QzanSvgClassInfo staticClassInfo;

    QzanGroup();
    ~QzanGroup() override;

    const QzanSvgClassInfo &classInfo() const override;
    // Texts empty, every other attribute without value (font sizes 0).
    void reset(bool includeBase) override;

    // Family, sizes, stretch, style, variant and weight of the font, with their flags.
    void setFont(const QzanFontSpec &font);

    QZAN_CONTAINER_ATTRIBUTES(QZAN_SVG_ACCESSORS)

protected:
    QzanSvgValueRef attributeValue(int32_t index) override;
    std::unique_ptr<QzanSvgBase> newElement() const override;

private:
    QZAN_CONTAINER_ATTRIBUTES(QZAN_SVG_MEMBER)
};

class QzanGroup_ParseState : public QzanSvgBase_ParseState
{
public:
    using QzanSvgBase_ParseState::QzanSvgBase_ParseState;
};
