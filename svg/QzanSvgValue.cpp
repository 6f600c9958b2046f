/*
 * Converts attribute members to and from text, and copies, compares and clears them, without the
 * caller knowing their types. A reference is a variant of member pointers, and the operations
 * visit it with a set of lambdas: some for named types that need their own handling and mostly a
 * generic one for the rest. Operations on two members visit one and fetch the other with std::get,
 * so both must hold the same alternative. The empty alternative stands for no member and is
 * accepted throughout.
 */
#include "svg/QzanSvgValue.h"

#include "foundation/QzanColor.h"
#include "foundation/QzanCoordinate.h"
#include "foundation/QzanErrors.h"
#include "foundation/QzanKeywordAttributes.h"
#include "foundation/QzanNumber.h"
#include "svg/Qzan2DPointArray.h"
#include "svg/QzanPathData.h"
#include "svg/QzanPreserveAspectRatio.h"
#include "svg/QzanQuadBase.h"
#include "svg/QzanSvgBase.h"
#include "svg/QzanTransforms.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

// Joins several lambdas into one callable for std::visit by inheriting their call operators. A
// lambda for an exact pointer type wins over the generic auto one, so a type newly added to the
// variant falls into the auto branch unless it gets a lambda of its own.
template <typename... Ts> struct Overloaded : Ts...
{
    using Ts::operator()...;
};
// C++17 needs this guide to deduce the base list from the lambdas in the braces.
template <typename... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

// The text of a typed attribute that has a value.
template <typename Attribute> bool formattedText(const Attribute *attribute, QString &text)
{
    // Formatted into a local string first, so the caller's text stays as it was when there is no
    // value or the format fails.
    QString formatted;
    if (!attribute->hasValue() || attribute->format(formatted) != QzanResult::Ok)
        return false;
    text = formatted;
    return true;
}

QString dashText(const QzanDashArray &dashes)
{
    // The dashes 5 and 3 give "5,3", without a space; parseDashes reads this form back.
    QStringList parts;
    for (const int32_t dash : dashes)
        parts.append(QString::number(dash));
    return parts.join(QLatin1Char(','));
}

// Every part between commas, empty ones included; a part that is no integer gives 0.
QzanDashArray parseDashes(const QString &text)
{
    // "5, x,,3" gives 5, 0, 0, 3: a bad or missing part keeps its place, so the dashes after it do
    // not move up. Empty text still has one part and gives a single 0.
    QzanDashArray dashes;
    for (const QString &part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int32_t dash = part.trimmed().toInt(&ok);
        dashes.push_back(ok ? dash : 0);
    }
    return dashes;
}

bool isTrue(const QString &text)
{
    // Only a whole number other than 0 counts as true: " 1 " and "-1" do, while a word such as
    // "true" does not parse and reads as false.
    bool ok = false;
    return text.trimmed().toInt(&ok) != 0 && ok;
}

// Clears the value-set flag of a typed attribute, keeping its value.
void unset(QzanBaseAttribute *attribute)
{
    attribute->setValueSet(false);
}

// Takes lengths too, as QzanLength derives from QzanCoordinate. The flag must go down last:
// setValue marks the attribute as set, which resetToZero relies on, so the other order would leave
// a cleared length with a value of 0.
void unsetLength(QzanCoordinate *coordinate)
{
    coordinate->setValue(0);
    coordinate->setValueSet(false);
}

// One overload per item type lets equalLists compare by each type's own rule. For a length the
// QzanLength overload is the closer match and wins over this one.
bool equalItems(const QzanCoordinate &a, const QzanCoordinate &b)
{
    return a.equalsCoordinate(b);
}

bool equalItems(const QzanLength &a, const QzanLength &b)
{
    return a.equalsLength(b);
}

bool equalItems(const QzanNumber &a, const QzanNumber &b)
{
    return a.equalsValue(b);
}

// Each item's text followed by one space.
template <typename Item> bool listText(const QzanSvgItemList<Item> &list, QString &text)
{
    // An empty list counts as having no value, and text is left alone.
    if (list.empty())
        return false;
    // Two items that format as "1" and "2" give "1 2 ", with the trailing space; parseList skips
    // the empty piece behind it.
    QString joined;
    for (const auto &item : list) {
        QString itemText;
        item->format(itemText);
        joined += itemText + QLatin1Char(' ');
    }
    text = joined;
    return true;
}

// The pieces between spaces and commas (empty ones skipped) that parse become the items; the result
// is the last piece's.
template <typename Item> int32_t parseList(QzanSvgItemList<Item> &list, const QString &text)
{
    // Compiled once per item type, then shared by later calls. It matches just a space or a comma,
    // so "10,20 30" has three pieces, while a tab or line feed stays inside its piece.
    static const QRegularExpression separators(QStringLiteral("[ ,]"));
    // The old items go before anything is parsed, so they are lost even when no new piece parses.
    // Text without pieces leaves the list empty and returns Ok.
    list.clear();
    int32_t result = QzanResult::Ok;
    for (const QString &piece : text.split(separators, Qt::SkipEmptyParts)) {
        auto item = std::make_unique<Item>();
        // Overwritten for each piece: with x as a piece that does not parse, "1 x 2" returns Ok
        // and "1 2 x" returns the code for x, though both leave the same two items.
        result = item->parse(piece);
        if (result == QzanResult::Ok)
            list.push_back(std::move(item));
    }
    return result;
}

template <typename Item> void copyList(QzanSvgItemList<Item> &target, const QzanSvgItemList<Item> &source)
{
    // The items are owned through unique pointers, so each is copied into a new object. Building
    // the copy aside before replacing the target keeps a list intact when it is copied onto
    // itself.
    QzanSvgItemList<Item> copy;
    for (const auto &item : source)
        copy.push_back(std::make_unique<Item>(*item));
    target = std::move(copy);
}

template <typename Item> bool equalLists(const QzanSvgItemList<Item> &a, const QzanSvgItemList<Item> &b)
{
    // The form with both end iterators also returns false for lists of different length. Items are
    // compared by value and in order, not by pointer.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto &x, const auto &y) { return equalItems(*x, *y); });
}

} // namespace

namespace QzanSvgValue {

// A true result does not mean that text was written: the parent link reports true and leaves it
// untouched.
bool text(const QzanSvgValueRef &value, QString &text)
{
    return std::visit(
        Overloaded{
            [](std::monostate) { return false; },
            [&text](QString *member) {
                if (member->isEmpty())
                    return false;
                text = *member;
                return true;
            },
            [&text](bool *member) {
                text = *member ? QStringLiteral("1") : QStringLiteral("0");
                return true;
            },
            [](QzanSvgBase **) { return true; },
            [](QzanSvgChildList *) { return false; },
            [&text](QzanColor *member) {
                // Colours have their own SVG formatter, which reports success as a bool and not as
                // a result code, so the generic branch does not fit them.
                QString formatted;
                if (!member->hasValue() || !member->formatSvgText(formatted))
                    return false;
                text = formatted;
                return true;
            },
            [&text](QzanDashArray *member) {
                if (member->empty())
                    return false;
                text = dashText(*member);
                return true;
            },
            [&text](Qzan2DPointArray *member) { return member->format(text) == QzanResult::Ok; },
            [&text](QzanCoordinateList *member) { return listText(*member, text); },
            [&text](QzanLengthList *member) { return listText(*member, text); },
            [&text](QzanNumberList *member) { return listText(*member, text); },
            [&text](auto *member) { return formattedText(member, text); },
        },
        value);
}

int32_t setText(const QzanSvgValueRef &value, const QString &text)
{
    // std::visit needs the same return type from all branches, hence the int32_t conversions.
    return std::visit(Overloaded{
                          [](std::monostate) { return int32_t(QzanResult::Ok); },
                          [&text](QString *member) {
                              *member = text;
                              return int32_t(QzanResult::Ok);
                          },
                          [&text](bool *member) {
                              *member = isTrue(text);
                              return int32_t(QzanResult::Ok);
                          },
                          [](QzanSvgBase **) { return int32_t(QzanResult::Ok); },
                          [](QzanSvgChildList *) { return int32_t(QzanResult::Ok); },
                          [&text](QzanDashArray *member) {
                              *member = parseDashes(text);
                              return int32_t(QzanResult::Ok);
                          },
                          [&text](QzanTransforms *member) { return member->parse(text); },
                          [&text](QzanPathData *member) {
                              // Parsed aside and copied over only on success, so a path that fails
                              // to parse leaves the old one in place.
                              QzanPathData parsed;
                              const int32_t result = parsed.parse(text);
                              if (result == QzanResult::Ok)
                                  *member = parsed;
                              return result;
                          },
                          [&text](Qzan2DPointArray *member) { return member->parse(text); },
                          [&text](QzanQuadBase *member) { return member->parse(text); },
                          [&text](QzanCoordinateList *member) { return parseList(*member, text); },
                          [&text](QzanLengthList *member) { return parseList(*member, text); },
                          [&text](QzanNumberList *member) { return parseList(*member, text); },
                          [&text](auto *member) {
                              // The parser's code is dropped, so a caller cannot learn from the
                              // result that the text was refused.
                              member->parse(text);
                              return int32_t(QzanResult::Ok);
                          },
                      },
                      value);
}

// Both references must hold the same member type: std::get throws std::bad_variant_access
// otherwise. For an empty target, a parent link or a child list the source is not looked at.
void assign(const QzanSvgValueRef &target, const QzanSvgValueRef &source)
{
    std::visit(Overloaded{
                   [](std::monostate) {},
                   [](QzanSvgBase **) {},
                   [](QzanSvgChildList *) {},
                   [&source](QzanCoordinateList *member) {
                       // Lists of unique pointers cannot be copy-assigned as the generic branch
                       // does it, so the three list types go through copyList.
                       copyList(*member, *std::get<QzanCoordinateList *>(source));
                   },
                   [&source](QzanLengthList *member) { copyList(*member, *std::get<QzanLengthList *>(source)); },
                   [&source](QzanNumberList *member) { copyList(*member, *std::get<QzanNumberList *>(source)); },
                   [&source](auto *member) {
                       using Member = std::remove_pointer_t<decltype(member)>;
                       *member = *std::get<Member *>(source);
                   },
               },
               target);
}

bool equal(const QzanSvgValueRef &a, const QzanSvgValueRef &b)
{
    // Different member types are unequal. This check also keeps the std::get calls below from
    // throwing.
    if (a.index() != b.index())
        return false;
    // Parent links and child lists count as equal whatever they hold, so they never make two
    // elements differ.
    return std::visit(
        Overloaded{
            [](std::monostate) { return true; },
            [](QzanSvgBase **) { return true; },
            [](QzanSvgChildList *) { return true; },
            [&b](QString *member) { return *member == *std::get<QString *>(b); },
            [&b](bool *member) { return *member == *std::get<bool *>(b); },
            [&b](QzanDashArray *member) { return *member == *std::get<QzanDashArray *>(b); },
            [&b](QzanColor *member) { return member->equalsColor(*std::get<QzanColor *>(b)); },
            [&b](QzanKeywordAttribute *member) { return member->equalsEnum(*std::get<QzanKeywordAttribute *>(b)); },
            [&b](QzanPreserveAspectRatio *member) {
                return member->equalsEnum(*std::get<QzanPreserveAspectRatio *>(b));
            },
            [&b](QzanRangedNumber *member) { return member->equalsValue(*std::get<QzanRangedNumber *>(b)); },
            [&b](QzanCoordinate *member) { return member->equalsCoordinate(*std::get<QzanCoordinate *>(b)); },
            [&b](QzanLength *member) { return member->equalsLength(*std::get<QzanLength *>(b)); },
            [&b](QzanNumber *member) { return member->equalsValue(*std::get<QzanNumber *>(b)); },
            [&b](QzanCoordinateList *member) { return equalLists(*member, *std::get<QzanCoordinateList *>(b)); },
            [&b](QzanLengthList *member) { return equalLists(*member, *std::get<QzanLengthList *>(b)); },
            [&b](QzanNumberList *member) { return equalLists(*member, *std::get<QzanNumberList *>(b)); },
            [&b](auto *member) {
                using Member = std::remove_pointer_t<decltype(member)>;
                // Reached by the types without a lambda above; they must offer an equals method.
                return member->equals(*std::get<Member *>(b));
            },
        },
        a);
}

void clear(const QzanSvgValueRef &value)
{
    // Clearing the parent link only forgets the pointer, while clearing a child list destroys the
    // children it owns, so pointers to them become invalid. Types in the last branch keep their
    // value and lose just the flag.
    std::visit(Overloaded{
                   [](std::monostate) {},
                   [](QString *member) { member->clear(); },
                   [](bool *member) { *member = false; },
                   [](QzanSvgBase **member) { *member = nullptr; },
                   [](QzanSvgChildList *member) { member->clear(); },
                   [](QzanDashArray *member) { member->clear(); },
                   [](QzanTransforms *member) { member->clear(); },
                   [](QzanPathData *member) { member->clearItems(); },
                   [](Qzan2DPointArray *member) { member->clear(); },
                   [](QzanCoordinateList *member) { member->clear(); },
                   [](QzanLengthList *member) { member->clear(); },
                   [](QzanNumberList *member) { member->clear(); },
                   [](QzanCoordinate *member) { unsetLength(member); },
                   [](QzanLength *member) { unsetLength(member); },
                   [](auto *member) { unset(member); },
               },
               value);
}

void resetToZero(const QzanSvgValueRef &value)
{
    // Unlike clear, this leaves a coordinate or length marked as set, so its 0 counts as a value.
    // The generic branch hands the whole reference on, the empty one included.
    std::visit(Overloaded{
                   [](QzanCoordinate *member) { member->setValue(0); },
                   [](QzanLength *member) { member->setValue(0); },
                   [&value](auto) { clear(value); },
               },
               value);
}

void *address(const QzanSvgValueRef &value)
{
    // The explicit return types give both lambdas the same result type. The pointer loses its type
    // here and may be cast back only to the type the variant held.
    return std::visit(Overloaded{
                          [](std::monostate) -> void * { return nullptr; },
                          [](auto *member) -> void * { return member; },
                      },
                      value);
}

} // namespace QzanSvgValue
