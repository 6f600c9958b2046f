#pragma once

#include "svg/QzanSvgAttribute.h"

#include <QString>

#include <cstdint>

// The text form, copy, comparison and clearing of attribute members, by member type. The parent
// link and the child list are the element's business: they are neither copied nor compared here.
namespace QzanSvgValue {

// Whether the member has a value to write, and its text. Texts have one when not empty, the bool,
// the parent link and point lists always, typed attributes when set, lists when not empty.
bool text(const QzanSvgValueRef &value, QString &text);
// Parses the text into the member, replacing its value (path data that does not parse stays as
// it was). Only transform lists, path data, point lists, view boxes and positioning lists (whose
// pieces that parse become the items; the last piece's code counts) pass their parser's code on;
// every other member returns 0 whatever its parser says.
int32_t setText(const QzanSvgValueRef &value, const QString &text);
// Copies the source member, with its flags, into the target member of the same type; list items
// are copied.
void assign(const QzanSvgValueRef &target, const QzanSvgValueRef &source);
// Members of the same type equal by their own comparison.
bool equal(const QzanSvgValueRef &a, const QzanSvgValueRef &b);
// Texts empty, bool false, lists empty, typed attributes not set (lengths 0 first).
void clear(const QzanSvgValueRef &value);
// Coordinates and lengths hold 0 (set); every other member is cleared.
void resetToZero(const QzanSvgValueRef &value);
// The member itself, null outside the table.
void *address(const QzanSvgValueRef &value);

} // namespace QzanSvgValue
