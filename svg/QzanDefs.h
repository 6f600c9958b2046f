#pragma once

#include "svg/QzanAPI.h"
#include "svg/QzanContainerAttributes.h"
#include "svg/QzanSvgBase.h"
#include "svg/QzanSvgBase_ParseState.h"

#include <cstdint>
#include <memory>

// The "defs" element: holds elements that others refer to by id; it is not drawn itself. Children
// can be created under it through the builder.
class QzanDefs : public QzanSvgBase, public QzanAPI
{
public:
    static const QzanSvgClassInfo staticClassInfo;

    QzanDefs();
    ~QzanDefs() override;

    const QzanSvgClassInfo &classInfo() const override;
    // Texts empty, every other attribute without value (font sizes 0).
    void reset(bool includeBase) override;

    QZAN_CONTAINER_ATTRIBUTES(QZAN_SVG_ACCESSORS)

protected:
    QzanSvgValueRef attributeValue(int32_t index) override;
    std::unique_ptr<QzanSvgBase> newElement() const override;

private:
    QZAN_CONTAINER_ATTRIBUTES(QZAN_SVG_MEMBER)
};

class QzanDefs_ParseState : public QzanSvgBase_ParseState
{
public:
    using QzanSvgBase_ParseState::QzanSvgBase_ParseState;
};
