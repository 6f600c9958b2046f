#pragma once

#include "foundation/QzanElementSpecTable.h"
#include "foundation/QzanElementTable.h"
#include "foundation/QzanElementText.h"
#include "foundation/QzanErrors.h"

#include <QLatin1String>

#include <array>
#include <cstddef>
#include <utility>
#include <type_traits>

// The element-table operations of a class, written once from what the class declares: its static
// table Derived::specTable() (continuing Base's table), its element name Derived::kXmlName, and the
// member behind each of its own elements, Derived::ownMember(index) with index counted over the
// whole table (none outside the own elements). Indices below the base count go to Base. Base is
// QzanElementTable for a class whose table starts its own; such a class has no child lists unless
// it overrides writeChildren and writeChildrenB.
//
//     class CThing : public QzanElementTableOf<CThing>
//     {
//         ...
//     private:
//         friend ElementTable; // reaches the private ownMember
//         QzanElementMember ownMember(int index) const; // ownEntry(members, index) of its members
//
// A class of many elements may also declare ownMembers(), all its own members at once in table
// order (a std::array), and name itself as OwnMembersClass: copies and comparisons then ask for each
// member once, not for the whole table per element. A class of many elements keeps its members in a
// QzanMemberTable instead of an array formed per call: ownEntry(table, index) then forms only the
// member asked for, as a file's reader and writer ask for one element at a time. A class whose
// members are not all its own data members (members of members, counts behind a call) picks from a
// static table of accessors instead (ownEntry over MemberAccessor).
//
// A class overrides an operation only for elements that are no plain member (a list, an array) and
// calls ElementTable's operation for the rest.
template <class Derived, class Base = QzanElementTable>
class QzanElementTableOf : public Base
{
public:
    using Base::Base;

    int elementCount() const override { return Derived::specTable().count(); }
    int elementIndex(const QByteArray &name) const override { return Derived::specTable().indexOf(name); }
    const char *elementName(int index) const override { return Derived::specTable().name(index); }
    int elementKind(int index) const override { return Derived::specTable().kind(index); }
    int elementType(int index) const override { return Derived::specTable().type(index); }

    bool elementTextAt(int index, QString &text) const override
    {
        if constexpr (kContinuesBase) {
            if (index < baseCount())
                return Base::elementTextAt(index, text);
        }
        return QzanElementText::format(derived().ownMember(index), text);
    }

    int32_t setElementTextAt(int index, const QString &text) override
    {
        if constexpr (kContinuesBase) {
            if (index < baseCount())
                return Base::setElementTextAt(index, text);
        }
        return QzanElementText::parse(derived().ownMember(index), text);
    }

    void *elementAddress(int index) override
    {
        if constexpr (kContinuesBase) {
            if (index < baseCount())
                return Base::elementAddress(index);
        }
        return QzanElementText::address(derived().ownMember(index));
    }

    int32_t writeXml(QzanXmlFile &file) const override
    {
        return this->writeObject(file, QLatin1String(Derived::kXmlName));
    }

    int32_t writeXmlB(QzanXmlStream &stream) const override
    {
        return this->writeObject(stream, QLatin1String(Derived::kXmlName));
    }

    int32_t writeChildren(QzanXmlFile &file) const override
    {
        if constexpr (kContinuesBase)
            return Base::writeChildren(file);
        else
            return QzanResult::Ok;
    }

    int32_t writeChildrenB(QzanXmlStream &stream) const override
    {
        if constexpr (kContinuesBase)
            return Base::writeChildrenB(stream);
        else
            return QzanResult::Ok;
    }

protected:
    using ElementTable = QzanElementTableOf;

    // For ownMember: the entry of members (one per own element, in table order) behind an index
    // counted over the whole table; none outside the own elements.
    template <std::size_t N>
    static QzanElementMember ownEntry(const QzanElementMember (&members)[N], int index)
    {
        const int own = index - baseCount();
        return own >= 0 && own < static_cast<int>(N) ? members[own] : QzanElementMember();
    }

    // An own element's member, got from the object; null for an element without a plain member.
    using MemberAccessor = QzanElementMember (*)(Derived *);

    // For ownMember: the member the accessor of an index counted over the whole table gives (one
    // accessor per own element, in table order); none outside the own elements.
    template <std::size_t N>
    static QzanElementMember ownEntry(const MemberAccessor (&accessors)[N], Derived *object, int index)
    {
        const int own = index - baseCount();
        return own >= 0 && own < static_cast<int>(N) && accessors[own] ? accessors[own](object)
                                                                         : QzanElementMember();
    }

    // The same for the QzanMemberTable of the own members. The table hands out writable addresses;
    // the const operations only read through them.
    template <class Table>
    QzanElementMember ownEntry(const Table &table, int index) const
    {
        return table.at(const_cast<Derived &>(derived()), index - baseCount());
    }

    // Copies the values of the own elements into target; child lists and references are not copied.
    void copyOwnElements(Derived &target) const
    {
        if constexpr (DeclaresOwnMembers<Derived>::value) {
            const auto from = derived().ownMembers();
            const auto to = target.ownMembers();
            for (std::size_t i = 0; i < from.size(); ++i)
                QzanElementText::assign(to[i], from[i]);
        } else {
            for (int i = baseCount(); i < Derived::specTable().count(); ++i)
                QzanElementText::assign(target.ownMember(i), derived().ownMember(i));
        }
    }

    // Every own element equal in both, as QzanElementText::equal compares them.
    bool ownElementsEqual(const Derived &other) const
    {
        if constexpr (DeclaresOwnMembers<Derived>::value) {
            const auto mine = derived().ownMembers();
            const auto others = other.ownMembers();
            for (std::size_t i = 0; i < mine.size(); ++i) {
                if (!QzanElementText::equal(mine[i], others[i]))
                    return false;
            }
            return true;
        } else {
            for (int i = baseCount(); i < Derived::specTable().count(); ++i) {
                if (!QzanElementText::equal(derived().ownMember(i), other.ownMember(i)))
                    return false;
            }
            return true;
        }
    }

    // The same for the array of ownMembers.
    template <std::size_t N>
    static QzanElementMember ownEntry(const std::array<QzanElementMember, N> &members, int index)
    {
        const int own = index - baseCount();
        return own >= 0 && own < static_cast<int>(N) ? members[std::size_t(own)] : QzanElementMember();
    }

private:
    static constexpr bool kContinuesBase = !std::is_same_v<Base, QzanElementTable>;

    // Whether T itself declares ownMembers, not a base it continues: it names itself as OwnMembersClass.
    template <class T, class = void> struct DeclaresOwnMembers : std::false_type
    {
    };
    template <class T>
    struct DeclaresOwnMembers<T, std::void_t<typename T::OwnMembersClass>>
        : std::is_same<typename T::OwnMembersClass, T>
    {
    };

    static int baseCount() { return Derived::specTable().baseCount(); }
    const Derived &derived() const { return static_cast<const Derived &>(*this); }
};
