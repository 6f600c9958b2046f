#pragma once

#include "foundation/QzanElementTableOf.h"
#include "model/CRocketPart.h"
#include "model/CRocketPart_ParseState.h"

#include <QCoreApplication>

// A component's element table over its direct base (CRocketPart, or the component it extends),
// with clone and isEqual carried over the own elements. The component declares specTable()
// (continuing Base::specTable()), kXmlName, kClassName and a private ownMember(index) with
// `friend ElementTable;`; its constructors initialise CRocketPartOf(rocket):
//
//     class CLaunchLug : public CRocketPartOf<CLaunchLug>
//     class CCustomFinSet : public CRocketPartOf<CCustomFinSet, CFinSet>
//     using CLaunchLug_ParseState = CRocketPartOf_ParseState<CLaunchLug>;
//
// A component whose values are not all plain members overrides clone or isEqual, calls
// CRocketPartOf's and then copies or compares the rest.
template <class Derived, class Base = CRocketPart>
class CRocketPartOf : public QzanElementTableOf<Derived, Base>
{
public:
    using QzanElementTableOf<Derived, Base>::QzanElementTableOf;

    // Into a new Derived when no target is given: the base's values, then the own elements when the
    // target is a Derived.
    CRocketPart *clone(CRocketPart *target = nullptr) const override
    {
        if (!target)
            target = new Derived;
        Base::clone(target);
        if (auto *same = dynamic_cast<Derived *>(target))
            this->copyOwnElements(*same);
        return target;
    }

    // The other part is a Derived of the same part type, equal in the base's and the own elements.
    bool isEqual(const CRocketPart &other) const override
    {
        const auto *same = dynamic_cast<const Derived *>(&other);
        return same && same->partType() == this->partType() && Base::isEqual(other)
            && this->ownElementsEqual(*same);
    }

protected:
    // Text in the component's translation context, its class name.
    static QString tr(const char *text) { return QCoreApplication::translate(Derived::kClassName, text); }
};

// The parse state of a component: CRocketPart_ParseState with the component's element name and
// the class name (Part::kClassName) its messages give.
template <class Part>
class CRocketPartOf_ParseState : public CRocketPart_ParseState
{
public:
    CRocketPartOf_ParseState(const QString &elementName, Part *part, QzanXml_ParseManager_Base *manager)
        : CRocketPart_ParseState(elementName, part, manager, Part::kXmlName, Part::kClassName)
    {
    }
};
