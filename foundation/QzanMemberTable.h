#pragma once

#include "foundation/QzanElementText.h"

#include <array>
#include <cstddef>
#include <tuple>
#include <utility>

// A child list or a reference among the members of a QzanMemberTable (kinds that have no text).
template <class Pointer>
struct QzanChildListPointer
{
    Pointer pointer;
};
template <class Pointer>
QzanChildListPointer(Pointer) -> QzanChildListPointer<Pointer>;

template <class Pointer>
struct QzanReferencePointer
{
    Pointer pointer;
};
template <class Pointer>
QzanReferencePointer(Pointer) -> QzanReferencePointer<Pointer>;

// The members of T behind its own elements, as pointers to members in table order. Bound to an
// object it gives the member of one element without forming the others (a file's reader and
// writer ask for one element at a time), or all of them at once. Made in a nested class of T, which
// reaches T's private members:
//
//     struct CThing::Members
//     {
//         static constexpr auto table = qzanMemberTable<CThing>(&CThing::m_length, &CThing::m_name,
//                                                               QzanReferencePointer{&CThing::m_owner});
//     };
template <class T, class... Pointers>
class QzanMemberTable
{
public:
    static constexpr std::size_t kSize = sizeof...(Pointers);

    constexpr explicit QzanMemberTable(Pointers... pointers)
        : m_pointers(pointers...)
    {
    }

    // The member behind own element index; none outside the table.
    QzanElementMember at(T &object, int index) const
    {
        return index >= 0 && std::size_t(index) < kSize ? atIndex(object, std::size_t(index), Indices()) : QzanElementMember();
    }

    std::array<QzanElementMember, kSize> all(T &object) const { return allOf(object, Indices()); }

private:
    using Indices = std::index_sequence_for<Pointers...>;
    using Binder = QzanElementMember (*)(const QzanMemberTable &, T &);

    template <class Member>
    static QzanElementMember bind(T &object, Member T::*pointer)
    {
        return &(object.*pointer);
    }
    template <class Pointer>
    static QzanElementMember bind(T &object, QzanChildListPointer<Pointer> list)
    {
        return QzanChildListMember{&(object.*list.pointer)};
    }
    template <class Pointer>
    static QzanElementMember bind(T &object, QzanReferencePointer<Pointer> reference)
    {
        return QzanReferenceMember{&(object.*reference.pointer)};
    }

    template <std::size_t I>
    static QzanElementMember bindAt(const QzanMemberTable &table, T &object)
    {
        return bind(object, std::get<I>(table.m_pointers));
    }

    template <std::size_t... I>
    QzanElementMember atIndex(T &object, std::size_t index, std::index_sequence<I...>) const
    {
        static constexpr Binder binders[] = {&bindAt<I>...};
        return binders[index](*this, object);
    }

    template <std::size_t... I>
    std::array<QzanElementMember, kSize> allOf(T &object, std::index_sequence<I...>) const
    {
        return {bind(object, std::get<I>(m_pointers))...};
    }

    std::tuple<Pointers...> m_pointers;
};

template <class T, class... Pointers>
constexpr QzanMemberTable<T, Pointers...> qzanMemberTable(Pointers... pointers)
{
    return QzanMemberTable<T, Pointers...>(pointers...);
}
