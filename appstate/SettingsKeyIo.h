/*
 * Moves values between the settings file and an owner object, driven by a table of keys. For each
 * key the section and name are resolved, then std::visit picks the typed reader or writer from the
 * type of the member pointer. Reading also hands over the default from the table, while writing
 * ignores it. The array overloads only work out the table's bounds and forward to the pointer
 * versions.
 */
#pragma once

#include "appstate/COrvexGlobal.h"
#include "appstate/SettingsKeyTable.h"

#include <iterator>
#include <unordered_map>
#include <variant>

// Reading and writing a table of settings keys through the typed readers and writers.
namespace settingskeys {

// The text of a table's name or default, converted once: the tables' texts are literals, and the
// program reads and writes every key of them at each start and end.
inline const QString &latin1(const char *text)
{
    // The key is the pointer, not the characters, so only texts that live unchanged for the whole
    // run may be passed; a reused buffer would return its earlier text. The map is shared and has
    // no lock, so calls must not overlap across threads.
    static std::unordered_map<const char *, QString> converted;
    auto found = converted.find(text);
    if (found == converted.end())
        found = converted.emplace(text, QString::fromLatin1(text)).first;
    // References to elements of an unordered_map survive later insertions, so the caller may hold
    // several results at once.
    return found->second;
}

// Joins the call operators of several lambdas into one object for std::visit. A member type added
// to SettingMember without a matching lambda in both visits does not compile.
template <class... F>
struct Overloaded : F...
{
    using F::operator()...;
};
// Lets the lambda types be deduced from the braces, since they cannot be written out.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

template <class Owner>
void readKeys(COrvexGlobal &global, const SettingKey<Owner> *begin, const SettingKey<Owner> *end, Owner &owner,
              const QString &ownSection = QString())
{
    for (const SettingKey<Owner> *k = begin; k != end; ++k) {
        const QString section = k->section ? latin1(k->section) : ownSection;
        const QString key = latin1(k->key);
        const QString fallback = latin1(k->defaultText);
        // Defaults are parsed by member type. For a bool only the exact text "true" gives true;
        // for an integer "12" gives 12, but "1.5" does not parse and gives 0. Rectangles and
        // render options get no default from the table.
        std::visit(Overloaded{
                       [&](QString Owner::*m) { global.readString(section, key, fallback, owner.*m); },
                       [&](bool Owner::*m) { global.readBool(section, key, fallback == QLatin1String("true"), owner.*m); },
                       [&](int32_t Owner::*m) { global.readInt(section, key, fallback.toInt(), owner.*m); },
                       [&](double Owner::*m) { global.readDouble(section, key, fallback.toDouble(), owner.*m, k->digits); },
                       [&](QzanColor Owner::*m) { global.readColor(section, key, fallback, owner.*m); },
                       [&](QFont Owner::*m) { global.readFont(section, key, fallback, owner.*m); },
                       [&](QRect Owner::*m) { global.readRect(section, key, owner.*m); },
                       [&](CRenderOptions Owner::*m) { global.readRenderOptions(section, key, owner.*m); },
                       [&](CRender3DOptions Owner::*m) { global.read3DOptions(section, key, owner.*m); },
                   },
                   k->member);
    }
}

template <class Owner>
void writeKeys(COrvexGlobal &global, const SettingKey<Owner> *begin, const SettingKey<Owner> *end, Owner &owner,
               const QString &ownSection = QString())
{
    // The writer is called for each key, even when the value equals its default.
    for (const SettingKey<Owner> *k = begin; k != end; ++k) {
        const QString section = k->section ? latin1(k->section) : ownSection;
        const QString key = latin1(k->key);
        // These branches must mirror those in readKeys, including the digits passed for a double,
        // so that a written value is read back by the matching reader.
        std::visit(Overloaded{
                       [&](QString Owner::*m) { global.writeString(section, key, owner.*m); },
                       [&](bool Owner::*m) { global.writeBool(section, key, owner.*m); },
                       [&](int32_t Owner::*m) { global.writeInt(section, key, owner.*m); },
                       [&](double Owner::*m) { global.writeDouble(section, key, owner.*m, k->digits); },
                       [&](QzanColor Owner::*m) { global.writeColor(section, key, owner.*m); },
                       [&](QFont Owner::*m) { global.writeFont(section, key, owner.*m); },
                       [&](QRect Owner::*m) { global.writeRect(section, key, owner.*m); },
                       [&](CRenderOptions Owner::*m) { global.writeRenderOptions(section, key, owner.*m); },
                       [&](CRender3DOptions Owner::*m) { global.write3DOptions(section, key, owner.*m); },
                   },
                   k->member);
    }
}

// A key without a section of its own lives in ownSection.
template <class Owner, std::size_t N>
void readKeys(COrvexGlobal &global, const SettingKey<Owner> (&keys)[N], Owner &owner,
              const QString &ownSection = QString())
{
    readKeys(global, std::begin(keys), std::end(keys), owner, ownSection);
}

template <class Owner, std::size_t N>
void writeKeys(COrvexGlobal &global, const SettingKey<Owner> (&keys)[N], Owner &owner,
               const QString &ownSection = QString())
{
    writeKeys(global, std::begin(keys), std::end(keys), owner, ownSection);
}

} // namespace settingskeys
