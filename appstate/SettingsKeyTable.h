#pragma once

#include "appstate/CRender3DOptions.h"
#include "appstate/CRenderOptions.h"
#include "foundation/QzanColor.h"

#include <QFont>
#include <QRect>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <variant>

// The member of Owner that a settings key fills; its type decides the reader and writer.
template <class Owner>
using SettingMember = std::variant<QString Owner::*, bool Owner::*, int32_t Owner::*, double Owner::*,
                                   QzanColor Owner::*, QFont Owner::*, QRect Owner::*, CRenderOptions Owner::*,
                                   CRender3DOptions Owner::*>;

// One key of the settings file: where it lives, its default in text (a colour name or form, a font
// family, "true"/"false", a number) and the member it fills.
template <class Owner>
struct SettingKey
{
    const char *section; // null: the section the table is read with (a launch site's)
    const char *key;
    const char *defaultText;
    SettingMember<Owner> member;
    int digits = 6; // significant digits of a double
};

// A table of keys of one owner.
template <class Owner>
struct SettingKeys
{
    const SettingKey<Owner> *keys;
    std::size_t count;

    const SettingKey<Owner> *begin() const { return keys; }
    const SettingKey<Owner> *end() const { return keys + count; }
};

template <class Owner, std::size_t N>
constexpr SettingKeys<Owner> settingKeys(const SettingKey<Owner> (&keys)[N])
{
    return {keys, N};
}

// One entry of the boolean option table in section "Options".
struct OptionKey
{
    int index;
    const char *key;
    bool defaultValue;
};

