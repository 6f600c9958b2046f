#pragma once

#include <QString>

#include <cstdint>
#include <variant>

class QzanColor;
class QzanTexture;

// A child list behind an element (kind 5): it has no text form.
struct QzanChildListMember
{
    void *address;
};

// A reference to another object (such as a part's rocket): it gives no text but reports one,
// and takes none.
struct QzanReferenceMember
{
    void *address;
};

// The member behind an element, typed by its text form; monostate for an index outside the table.
using QzanElementMember = std::variant<std::monostate, double *, int32_t *, bool *, QString *, QzanColor *,
                                       QzanTexture *, QzanChildListMember, QzanReferenceMember>;

// The text forms of element values in files, one per member type. Numbers are C-locale text.
namespace QzanElementText {

// The shortest text that reads back to the same value, with "." appended to a text that has
// neither a point nor an exponent: 25 gives "25.", 0.5 "0.5", 1e-05 "1e-05".
QString fromDouble(double value);
// The value of a number text; anything else, or a value that is not finite, leaves value as it was.
// An exponent form with a trailing "." ("1e-05.") reads as the number.
void toDouble(const QString &text, double &value);

QString fromInt(int32_t value);
// A decimal integer text; anything else leaves value as it was.
void toInt(const QString &text, int32_t &value);

QString fromBool(bool value); // "1" or "0"
// True for a decimal integer text that is not 0; any other text ("true" included) is false.
bool toBool(const QString &text);

// The member's text; false, leaving text as it was, when the member gives no text (an empty
// string, a colour without a value, a child list, no member).
bool format(const QzanElementMember &member, QString &text);
// Parses text into the member: 0, or the texture's parse result.
int32_t parse(const QzanElementMember &member, const QString &text);
// Copies the source's value into the target member of the same type; child lists and references
// are not copied.
void assign(const QzanElementMember &target, const QzanElementMember &source);
// Values of the same type equal: doubles within 0.000001, colours and textures by their own
// comparison, the rest exactly. Child lists and references are not compared (true).
bool equal(const QzanElementMember &a, const QzanElementMember &b);
// The member's address; null for no member.
void *address(const QzanElementMember &member);

} // namespace QzanElementText
