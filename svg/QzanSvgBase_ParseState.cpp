/*
 * Turns one XML element into one object of the SVG tree. Text for names the element's dictionary
 * knows is stored through setValue, while createChildState looks a name up in a table of
 * factories, each of which appends a new element to the children and returns the state that fills
 * it. States borrow their elements and the tree owns them, so XML nesting becomes tree nesting.
 * Names and texts that cannot be stored are reported to the manager.
 */
#include "svg/QzanSvgBase_ParseState.h"

#include "foundation/QzanErrors.h"
#include "foundation/QzanXml_ParseManager_Base.h"
#include "svg/QzanCircle.h"
#include "svg/QzanClipPath.h"
#include "svg/QzanDefs.h"
#include "svg/QzanEllipse.h"
#include "svg/QzanGroup.h"
#include "svg/QzanImage.h"
#include "svg/QzanLine.h"
#include "svg/QzanLinearGradient.h"
#include "svg/QzanMarker.h"
#include "svg/QzanPath.h"
#include "svg/QzanPolygon.h"
#include "svg/QzanPolyline.h"
#include "svg/QzanRadialGradient.h"
#include "svg/QzanRect.h"
#include "svg/QzanStop.h"
#include "svg/QzanSvg.h"
#include "svg/QzanSvgBase.h"
#include "svg/QzanSymbol.h"
#include "svg/QzanText.h"
#include "svg/QzanTextPath.h"
#include "svg/QzanTref.h"
#include "svg/QzanTspan.h"
#include "svg/QzanUse.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>

namespace {

using StateFactory = std::unique_ptr<QzanXml_ParseState_Base> (*)(const QString &name, QzanSvgBase *parent,
                                                                   QzanXml_ParseManager_Base *manager);

// A new element appended to the parent's children, and the state that fills it.
template <typename Element, typename State>
std::unique_ptr<QzanXml_ParseState_Base> makeChild(const QString &name, QzanSvgBase *parent,
                                                   QzanXml_ParseManager_Base *manager)
{
    // The plain pointer is taken before the move, which leaves the unique pointer empty. The state
    // gets only this borrowed pointer, so the child has to stay in the parent's list while the
    // state is in use.
    auto element = std::make_unique<Element>();
    Element *child = element.get();
    parent->getChildren().push_back(std::move(element));
    return std::make_unique<State>(name, child, manager);
}

// One row ties an element name to the factory for its class and state; a name without a row is
// skipped by createChildState.
struct ChildElement
{
    const char *name;
    StateFactory create;
};

// The element names a reader knows, in the order they are tested.
const ChildElement kChildElements[] = {
    {"svg", &makeChild<QzanSvg, QzanSvg_ParseState>},
    {"defs", &makeChild<QzanDefs, QzanDefs_ParseState>},
    {"use", &makeChild<QzanUse, QzanUse_ParseState>},
    {"g", &makeChild<QzanGroup, QzanGroup_ParseState>},
    {"symbol", &makeChild<QzanSymbol, QzanSymbol_ParseState>},
    {"marker", &makeChild<QzanMarker, QzanMarker_ParseState>},
    {"stop", &makeChild<QzanStop, QzanStop_ParseState>},
    {"linearGradient", &makeChild<QzanLinearGradient, QzanLinearGradient_ParseState>},
    {"radialGradient", &makeChild<QzanRadialGradient, QzanRadialGradient_ParseState>},
    {"rect", &makeChild<QzanRect, QzanRect_ParseState>},
    {"circle", &makeChild<QzanCircle, QzanCircle_ParseState>},
    {"ellipse", &makeChild<QzanEllipse, QzanEllipse_ParseState>},
    {"line", &makeChild<QzanLine, QzanLine_ParseState>},
    {"polyline", &makeChild<QzanPolyline, QzanPolyline_ParseState>},
    {"polygon", &makeChild<QzanPolygon, QzanPolygon_ParseState>},
    {"path", &makeChild<QzanPath, QzanPath_ParseState>},
    {"tspan", &makeChild<QzanTspan, QzanTspan_ParseState>},
    {"tref", &makeChild<QzanTref, QzanTref_ParseState>},
    {"text", &makeChild<QzanText, QzanText_ParseState>},
    {"textPath", &makeChild<QzanTextPath, QzanTextPath_ParseState>},
    {"clipPath", &makeChild<QzanClipPath, QzanClipPath_ParseState>},
    {"image", &makeChild<QzanImage, QzanImage_ParseState>},
};

} // namespace

// The element is borrowed and must not be null: the methods use it without a check.
QzanSvgBase_ParseState::QzanSvgBase_ParseState(const QString &elementName, QzanSvgBase *element,
                                               QzanXml_ParseManager_Base *manager)
    : QzanXml_ParseState_Base(elementName, manager), m_element(element)
{
}

QzanSvgBase_ParseState::~QzanSvgBase_ParseState() = default;

bool QzanSvgBase_ParseState::isValueElement(const QString &name)
{
    // The name decides, not the markup: a child named "style" matches entry 4 of the base
    // attributes and so holds a value. The kind test keeps the child list, which is also an entry,
    // from being taken for one.
    const int32_t index = m_element->attributeIndex(name.toUtf8().constData());
    return index >= 0 && m_element->attributeKind(index) != QzanSvgAttributeKind::ChildList;
}

std::unique_ptr<QzanXml_ParseState_Base> QzanSvgBase_ParseState::createChildState(const QString &name)
{
    // The comparison is exact, so "linearGradient" finds its row and "lineargradient" does not.
    const auto found = std::find_if(std::begin(kChildElements), std::end(kChildElements),
                                    [&name](const ChildElement &child) { return name == QLatin1String(child.name); });
    if (found == std::end(kChildElements))
        return std::make_unique<QzanXml_FlushUnknownElement>(name, manager());
    return found->create(name, m_element, manager());
}

bool QzanSvgBase_ParseState::setValue(const QString &name, const QString &text)
{
    int32_t index = -1;
    // The element's own name marks its character data. A negative index means this class keeps no
    // text, so the data, such as white space between children, is dropped and still counts as
    // success.
    if (name == elementName()) {
        index = m_element->rawTextAttributeIndex();
        if (index < 0)
            return true;
    } else {
        index = m_element->attributeIndex(name.toUtf8().constData());
        if (index < 0) {
            manager()->addError(QCoreApplication::translate("QObject", "Unknown element %1 for class %2.")
                                    .arg(name, QLatin1String(m_element->classInfo().className)),
                                QzanResult::UnknownElement);
            return false;
        }
    }
    // Success does not prove the text was well formed: most attributes report no syntax error,
    // while a transform that does not parse is recorded here with its name and text.
    if (m_element->setAttributeTextAt(index, text) != QzanResult::Ok) {
        manager()->addElementError(name, text, QzanResult::ElementParse);
        return false;
    }
    return true;
}

bool QzanSvgBase_ParseState::endElement(const QString &)
{
    // Nothing is left to finish, since values are stored as they arrive and children are attached
    // when created.
    return true;
}
