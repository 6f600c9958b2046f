/*
 * Keeps an ordered list of transform items and converts it between SVG text and one composed
 * matrix. Parsing splits the text into tokens, gathers the numbers after a name and hands them to
 * append, where makeItem checks the count and builds the matching subclass. Items from append,
 * appendTranslate and cloneInto pass through appendItem, which sets the value flag; clear empties
 * the list and drops the flag. toMatrix goes by that flag and not by the number of items.
 */
#include "svg/QzanTransforms.h"

#include "foundation/QzanErrors.h"
#include "foundation/QzanNumberText.h"

#include <QRegularExpression>
#include <QStringList>

#include <array>

namespace {

// The number of values a kind takes from its text: fewest and most.
struct ValueCounts
{
    // Reaching the maximum ends an item at once; the minimum is enough only at the last token or
    // before a token that is no number.
    int minimum;
    int maximum;
};

// Indexed by kind.
const ValueCounts kValueCounts[] = {{0, 0}, {6, 6}, {1, 2}, {1, 2}, {1, 3}, {1, 1}, {1, 1}};

// The array must hold count values. The result is null for a count the kind does not take, such as
// rotate with 2, and for Unknown or a kind outside the enum.
std::unique_ptr<QzanTransformListItem> makeItem(int32_t kind, const double *v, int32_t count)
{
    switch (kind) {
    case QzanTransformListItem::Matrix:
        if (count == 6)
            return std::make_unique<QzanTransformMatrix>(v[0], v[1], v[2], v[3], v[4], v[5]);
        break;
    case QzanTransformListItem::Translate:
        if (count == 1 || count == 2)
            return std::make_unique<QzanTransformTranslate>(v[0], count == 2 ? v[1] : 0);
        break;
    case QzanTransformListItem::Scale:
        // A single factor serves both axes, so scale(2) becomes (2,2), whereas a missing ty of
        // translate becomes 0.
        if (count == 1 || count == 2)
            return std::make_unique<QzanTransformScale>(v[0], count == 2 ? v[1] : v[0]);
        break;
    case QzanTransformListItem::Rotate:
        if (count == 1)
            return std::make_unique<QzanTransformRotate>(v[0]);
        if (count == 3)
            return std::make_unique<QzanTransformRotate>(v[0], v[1], v[2]);
        break;
    case QzanTransformListItem::SkewX:
        if (count == 1)
            return std::make_unique<QzanTransformSkewX>(v[0]);
        break;
    case QzanTransformListItem::SkewY:
        if (count == 1)
            return std::make_unique<QzanTransformSkewY>(v[0]);
        break;
    default:
        break;
    }
    return nullptr;
}

} // namespace

QzanTransforms::QzanTransforms() = default;

QzanTransforms::~QzanTransforms() = default;

// The items are held by unique_ptr, so each is duplicated through its virtual copy, which keeps
// its subclass.
QzanTransforms::QzanTransforms(const QzanTransforms &other) : QzanBaseAttribute(other)
{
    for (const auto &item : other.m_items)
        m_items.push_back(item->copy());
}

QzanTransforms &QzanTransforms::operator=(const QzanTransforms &other)
{
    if (this != &other) {
        // The deep copy is complete before anything here changes, so an exception while copying
        // the items leaves this list as it was.
        QzanTransforms copy(other);
        QzanBaseAttribute::operator=(copy);
        m_items = std::move(copy.m_items);
    }
    return *this;
}

QzanBaseAttribute *QzanTransforms::cloneInto(QzanBaseAttribute *target) const
{
    QzanTransforms *list = nullptr;
    if (!target)
        list = new QzanTransforms;
    else if (!(list = dynamic_cast<QzanTransforms *>(target)))
        return nullptr;
    // Without the snapshot, cloning a list into itself would grow m_items while the loop walks it.
    // With it, a list of 2 items ends with 4.
    const QzanTransforms copies(*this); // the target may be this list
    for (const auto &item : copies.m_items)
        list->appendItem(item->copy());
    return list;
}

void QzanTransforms::clear()
{
    m_items.clear();
    setValueSet(false);
}

// Goes through the virtual parse, so an override of parse serves this entry as well.
int32_t QzanTransforms::parseCString(const char *text)
{
    return parse(QString::fromUtf8(text));
}

int32_t QzanTransforms::parse(const QString &text)
{
    clear();
    // Brackets are plain separators like commas and white space: "translate(10,20)" and "translate
    // 10 20" give the same three tokens.
    static const QRegularExpression separators(QStringLiteral("[\\s(),]+"));
    const QStringList tokens = text.split(separators, Qt::SkipEmptyParts);

    int32_t result = QzanResult::Ok;
    bool expectName = true;
    int32_t kind = QzanTransformListItem::Unknown;
    int count = 0;
    std::array<double, QzanTransformListItem::ValueCount> values{};
    for (int i = 0; i < tokens.size();) {
        const QString &token = tokens.at(i);
        const bool lastToken = i == tokens.size() - 1;
        if (expectName) {
            kind = QzanTransformListItem::kindOfName(token);
            if (kind == QzanTransformListItem::Unknown)
                return QzanResult::UnknownTransform;
            count = 0;
            expectName = false;
            ++i;
            continue;
        }
        const ValueCounts &counts = kValueCounts[kind];
        double number = 0;
        // Once a failure is recorded no further number is read. The count then stays below the
        // minimum, so the remaining tokens are skipped one by one in the next branch.
        if (result == QzanResult::Ok && parseNumberText(token, number)) {
            values[count++] = number;
            // At the maximum the item closes without looking ahead, so in "skewX(10,20)" the 20 is
            // read as a name and parsing ends with UnknownTransform.
            if (count == counts.maximum || (count == counts.minimum && lastToken)) {
                append(kind, values.data(), count);
                expectName = true;
            }
            ++i;
        } else if (count < counts.minimum) {
            result = QzanResult::NotEnoughParameters;
            ++i;
        } else {
            // The item ends here; the token is read again as the next name.
            append(kind, values.data(), count);
            // The index stays where it is: in "translate(10) rotate(45)" the token rotate first
            // closes the translate and then, on the next pass, opens the rotation.
            expectName = true;
        }
    }
    return result;
}

bool QzanTransforms::equals(const QzanTransforms &other) const
{
    if (m_items.size() != other.m_items.size())
        return false;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (!m_items[i]->equals(*other.m_items[i]))
            return false;
    }
    return true;
}

std::optional<QTransform> QzanTransforms::toMatrix() const
{
    if (!hasValue())
        return std::nullopt;
    // Starts from the identity, which is also the result for a set list without items. Each later
    // item is multiplied on the left and so acts earlier: translate(10,20) scale(2) takes (1,1) to
    // (2,2) and then to (12,22).
    QTransform matrix;
    for (const auto &item : m_items)
        matrix = item->toTransform() * matrix;
    return matrix;
}

int32_t QzanTransforms::format(QString &text) const
{
    QStringList texts;
    for (const auto &item : m_items)
        texts.append(item->format());
    text = texts.join(QLatin1Char(' '));
    return QzanResult::Ok;
}

// The result is Ok even when makeItem refuses the count; only the item list shows whether
// something was added.
int32_t QzanTransforms::append(int32_t kind, const double *values, int32_t count)
{
    if (std::unique_ptr<QzanTransformListItem> item = makeItem(kind, values, count))
        appendItem(std::move(item));
    return QzanResult::Ok;
}

int32_t QzanTransforms::appendTranslate(double tx, double ty)
{
    appendItem(std::make_unique<QzanTransformTranslate>(tx, ty));
    return QzanResult::Ok;
}

// The item must not be null, since the loops over the list dereference it unchecked. Setting the
// flag here gives toMatrix a value as soon as one item is in.
void QzanTransforms::appendItem(std::unique_ptr<QzanTransformListItem> item)
{
    m_items.push_back(std::move(item));
    setValueSet(true);
}
