/*
 * Converts the member behind a table element to text and back, and copies, compares and locates
 * it. A member is a variant, mostly of pointers into the object, and each operation visits it with
 * a handler for every alternative, so a new alternative has to be considered in all of them.
 * Number text that cannot be read leaves the old number in place and is not reported.
 */
#include "foundation/QzanElementText.h"

#include "foundation/NumericHelpers.h"
#include "foundation/QzanColor.h"
#include "foundation/QzanErrors.h"
#include "foundation/QzanTexture.h"

#include <QLocale>

#include <cmath>

namespace {

// Gathers the call operators of several lambdas in one overload set, so that std::visit picks the
// handler by the alternative's type. The using line is needed because operators inherited from
// different bases would make the call ambiguous.
template <class... Handlers> struct Overloaded : Handlers...
{
    using Handlers::operator()...;
};
// Lets Overloaded{...} work out its handler types from the lambdas given.
template <class... Handlers> Overloaded(Handlers...) -> Overloaded<Handlers...>;

// Applies to doubles alone; integers, flags and strings compare exactly through the template
// below.
constexpr double kEqualTolerance = 0.000001;

template <typename T> bool sameValue(const T *a, const T *b)
{
    return *a == *b;
}

bool sameValue(const double *a, const double *b)
{
    return nearlyEqual(*a, *b, kEqualTolerance);
}

bool sameValue(const QzanColor *a, const QzanColor *b)
{
    return a->equalsColor(*b);
}

bool sameValue(const QzanTexture *a, const QzanTexture *b)
{
    return a->isEqual(*b);
}

bool hasExponent(const QString &text)
{
    return text.contains(QLatin1Char('e')) || text.contains(QLatin1Char('E'));
}

// fromDouble's text put into the text's own room, which then serves the next number: a text given
// again takes no new memory for the point of a whole number.
void setDoubleText(double value, QString &text)
{
    const QString shortest = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // truncate keeps the buffer, where clear would release it.
    text.truncate(0);
    text += shortest;
    // A finite whole number gets a trailing point: 3 becomes "3.", while "2.5" and "1e+20" stay as
    // they are.
    if (std::isfinite(value) && !text.contains(QLatin1Char('.')) && !hasExponent(text))
        text += QLatin1Char('.');
}

} // namespace

namespace QzanElementText {

QString fromDouble(double value)
{
    QString text;
    setDoubleText(value, text);
    return text;
}

void toDouble(const QString &text, double &value)
{
    bool ok = false;
    double number = text.toDouble(&ok);
    // QString refuses a point after an exponent, so "1e+06." fails at first and is read again as
    // "1e+06".
    if (!ok && text.endsWith(QLatin1Char('.')) && hasExponent(text))
        number = text.chopped(1).toDouble(&ok);
    // QString reads "inf" and "nan" as numbers; the finite test keeps them out of the member.
    if (ok && std::isfinite(number))
        value = number;
}

QString fromInt(int32_t value)
{
    return QString::number(value);
}

void toInt(const QString &text, int32_t &value)
{
    bool ok = false;
    // A fraction, a trailing point or a number beyond 32 bits fails the conversion, and the old
    // value stays.
    const int32_t number = text.toInt(&ok, 10);
    if (ok)
        value = number;
}

QString fromBool(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

bool toBool(const QString &text)
{
    // Text that is no integer converts to 0, so "true" and an empty text both give false, unlike
    // numbers, which keep their old value.
    return text.toInt(nullptr, 10) != 0;
}

bool format(const QzanElementMember &member, QString &text)
{
    // Numbers first: most elements of a file are numbers, and a visit costs more than the test.
    if (double *const *number = std::get_if<double *>(&member)) {
        setDoubleText(**number, text);
        return true;
    }
    return std::visit(Overloaded{
                          [](std::monostate) { return false; },
                          [&text](double *value) {
                              text = fromDouble(*value);
                              return true;
                          },
                          [&text](int32_t *value) {
                              text = fromInt(*value);
                              return true;
                          },
                          [&text](bool *value) {
                              text = fromBool(*value);
                              return true;
                          },
                          [&text](QString *value) {
                              // An empty string counts as no text, so writeSequence leaves its
                              // attribute or element out.
                              if (value->isEmpty())
                                  return false;
                              text = *value;
                              return true;
                          },
                          [&text](QzanColor *value) { return value->hasValue() && value->formatText(text); },
                          [&text](QzanTexture *value) {
                              value->toString(text);
                              return true;
                          },
                          [](QzanChildListMember) { return false; },
                          [&text](QzanReferenceMember) {
                              text.clear();
                              return true;
                          },
                      },
                      member);
}

int32_t parse(const QzanElementMember &member, const QString &text)
{
    // Numbers first, as in format.
    if (double *const *number = std::get_if<double *>(&member)) {
        toDouble(text, **number);
        return QzanResult::Ok;
    }
    // Only a texture passes on a result of its own; the other handlers give Ok whatever the text.
    // The casts give all handlers one return type, as std::visit requires.
    return std::visit(Overloaded{
                          [](std::monostate) { return int32_t(QzanResult::Ok); },
                          [&text](double *value) {
                              toDouble(text, *value);
                              return int32_t(QzanResult::Ok);
                          },
                          [&text](int32_t *value) {
                              toInt(text, *value);
                              return int32_t(QzanResult::Ok);
                          },
                          [&text](bool *value) {
                              *value = toBool(text);
                              return int32_t(QzanResult::Ok);
                          },
                          [&text](QString *value) {
                              *value = text;
                              return int32_t(QzanResult::Ok);
                          },
                          [&text](QzanColor *value) {
                              value->parse(text);
                              return int32_t(QzanResult::Ok);
                          },
                          [&text](QzanTexture *value) { return value->fromString(text); },
                          [](QzanChildListMember) { return int32_t(QzanResult::Ok); },
                          [](QzanReferenceMember) { return int32_t(QzanResult::Ok); },
                      },
                      member);
}

void assign(const QzanElementMember &target, const QzanElementMember &source)
{
    // std::get throws when the source holds another alternative, so members of different types are
    // left alone here.
    if (target.index() != source.index())
        return;
    std::visit(Overloaded{
                   [](std::monostate) {},
                   [](QzanChildListMember) {},
                   [](QzanReferenceMember) {},
                   [&source](auto *value) { *value = *std::get<decltype(value)>(source); },
               },
               target);
}

bool equal(const QzanElementMember &a, const QzanElementMember &b)
{
    if (a.index() != b.index())
        return false;
    // Numbers first, as in format.
    if (double *const *number = std::get_if<double *>(&a))
        return sameValue(*number, *std::get_if<double *>(&b));
    // Child lists and references count as equal without a look at them, so a class holding them
    // has to compare them itself.
    return std::visit(Overloaded{
                          [](std::monostate) { return true; },
                          [](QzanChildListMember) { return true; },
                          [](QzanReferenceMember) { return true; },
                          [&b](auto *value) { return sameValue(value, std::get<decltype(value)>(b)); },
                      },
                      a);
}

void *address(const QzanElementMember &member)
{
    // The written return types matter: nullptr and the typed pointers would otherwise give the
    // handlers different types.
    return std::visit(Overloaded{
                          [](std::monostate) -> void * { return nullptr; },
                          [](QzanChildListMember list) { return list.address; },
                          [](QzanReferenceMember reference) { return reference.address; },
                          [](auto *value) -> void * { return value; },
                      },
                      member);
}

} // namespace QzanElementText
