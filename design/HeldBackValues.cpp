/*
 * Keeps numbers that an editor's part refuses out of the part, while their fields go on showing
 * them. A call of accept sets the baseline; after a change, admit or store notes the new numbers
 * as held, and settle moves those the part takes into the accepted ones. Between calls the part
 * has the accepted number of each binder in m_held, and refusal reports what is still held. Trials
 * write through the binders into the part itself and validate it, so the order of writes and
 * validations matters.
 */
#include "design/HeldBackValues.h"

#include "foundation/widgets/UIValueWithUnits.h"
#include "model/CRocketPart.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// The groups of held numbers tried at one change, at most: every group of a few numbers is tried,
// of many only the smaller ones.
constexpr int kMostGroupsTried = 4096;

// The messages of the part's checks with the values it holds now.
QStringList refusals(CRocketPart &part)
{
    part.validate();
    QStringList messages;
    for (const CDataChecker::Entry &entry : part.validationErrors().entries())
        messages.append(entry.message);
    return messages;
}

// Calls visit with each group of size items, in the items' order, until it returns true or the
// budget of tries is spent; true when a visit returned true.
bool anyGroup(const QList<UIDataMapBase *> &items, int size, int &budget,
              const std::function<bool(const QList<UIDataMapBase *> &)> &visit)
{
    const int count = items.size();
    std::vector<int> index(size);
    for (int i = 0; i < size; ++i)
        index[i] = i;
    while (budget > 0) {
        --budget;
        QList<UIDataMapBase *> group;
        for (int i : index)
            group.append(items.at(i));
        if (visit(group))
            return true;
        // Finds the rightmost index that can still move up, then lines up those after it right
        // behind: pairs out of 4 items come as 01, 02, 03, 12, 13, 23, and after 23 no index can
        // move.
        int i = size - 1;
        while (i >= 0 && index[i] == count - size + i)
            --i;
        if (i < 0)
            return false;
        ++index[i];
        for (int j = i + 1; j < size; ++j)
            index[j] = index[j - 1] + 1;
    }
    return false;
}

bool outsideRange(const UIDataMapBase *binder)
{
    const auto *value = qobject_cast<const UIValueWithUnits *>(binder);
    return value && value->enteredOutsideRange();
}

} // namespace

void HeldBackValues::accept(const UIDataMapList &binders)
{
    m_held.clear();
    m_accepted.clear();
    m_order.clear();
    for (UIDataMapBase *binder : binders) {
        if (binder->type() != UIDataMapBase::TypeDouble)
            continue;
        m_accepted.insert(binder, binder->doubleValue());
        m_order.append(binder);
    }
    m_opening = m_accepted;
}

void HeldBackValues::nameElement(UIDataMapBase *binder, const QString &element)
{
    m_elements.insert(binder, element);
}

void HeldBackValues::admit(CRocketPart *part, UIDataMapBase *changed)
{
    if (!part)
        return;
    // A binder that accept did not record as a number has no accepted value to go back to, so it
    // is not held; the part is settled all the same.
    if (m_accepted.contains(changed))
        m_held.insert(changed, changed->doubleValue());
    settle(*part);
}

void HeldBackValues::store(CRocketPart *part, const UIDataMapList &binders)
{
    // The numbers before guiToValueAll tell which binders it changed. For a held binder that is
    // the accepted number, so a control still showing the refused one counts as changed and is
    // tried again.
    QHash<UIDataMapBase *, double> before;
    for (UIDataMapBase *binder : qAsConst(m_order))
        before.insert(binder, binder->doubleValue());
    guiToValueAll(binders);
    if (!part)
        return;
    for (auto value = before.cbegin(); value != before.cend(); ++value) {
        if (value.key()->doubleValue() != value.value())
            m_held.insert(value.key(), value.key()->doubleValue());
    }
    settle(*part);
}

void HeldBackValues::settle(CRocketPart &part)
{
    // The order matters: takeIn lets a number through when its message was known before, and
    // holdOwnRefusals then catches it. The last validate makes the part's messages fit the numbers
    // it ends up with.
    takeIn(part);
    holdOwnRefusals(part);
    part.validate();
}

void HeldBackValues::takeIn(CRocketPart &part)
{
    write(acceptedOfHeld());
    // Taken with the accepted numbers back in the part, so that only messages beyond these count
    // against a group.
    const QStringList known = refusals(part);
    // The fewest held numbers the part takes together are accepted, until no group is left that
    // it takes.
    int budget = kMostGroupsTried;
    for (int size = 1; size <= m_held.size() && budget > 0;) {
        QList<UIDataMapBase *> held;
        for (UIDataMapBase *binder : qAsConst(m_order))
            if (m_held.contains(binder))
                held.append(binder);
        const bool taken = anyGroup(held, size, budget, [&](const QList<UIDataMapBase *> &group) {
            return takeGroup(part, group, known);
        });
        // A group taken in may make room for a number refused before, so the search starts again
        // with single ones. Three held numbers that stay refused cost 3 singles, 3 pairs and 1
        // triple, 7 tries.
        size = taken ? 1 : size + 1;
    }
}

bool HeldBackValues::takeGroup(CRocketPart &part, const QList<UIDataMapBase *> &group, const QStringList &known)
{
    for (UIDataMapBase *binder : group)
        binder->setDouble(m_held.value(binder));
    const QStringList now = refusals(part);
    const bool refused = std::any_of(group.cbegin(), group.cend(), outsideRange)
                         || std::any_of(now.cbegin(), now.cend(),
                                        [&known](const QString &message) { return !known.contains(message); });
    for (UIDataMapBase *binder : group) {
        if (refused) {
            binder->setDouble(m_accepted.value(binder));
            continue;
        }
        m_accepted.insert(binder, m_held.take(binder));
    }
    return !refused;
}

void HeldBackValues::holdOwnRefusals(CRocketPart &part)
{
    for (auto element = m_elements.cbegin(); element != m_elements.cend(); ++element) {
        UIDataMapBase *binder = element.key();
        if (!m_accepted.contains(binder) || m_held.contains(binder) || !failsOwnCheck(part, binder))
            continue;
        // If the part held -5 and -7 is typed with the same message, takeIn sees nothing new and
        // accepts -7. Here it becomes held again, and the opening number is both the accepted one
        // and the one in the part.
        m_held.insert(binder, binder->doubleValue());
        m_accepted.insert(binder, m_opening.value(binder));
        binder->setDouble(m_opening.value(binder));
    }
}

bool HeldBackValues::failsOwnCheck(CRocketPart &part, UIDataMapBase *binder) const
{
    const QString element = m_elements.value(binder);
    if (element.isEmpty())
        return false;
    part.validate();
    const QVector<CDataChecker::Entry> &failed = part.validationErrors().entries();
    return std::any_of(failed.cbegin(), failed.cend(),
                       [&element](const CDataChecker::Entry &entry) { return entry.elementName == element; });
}

QStringList HeldBackValues::unnamedRangeRefusals(CRocketPart &part, const UIDataMapList &binders) const
{
    // Reads the messages of the last validate, so refusal has to validate first. A field those
    // messages name already is left out, or it would be reported twice.
    const QVector<CDataChecker::Entry> &failed = part.validationErrors().entries();
    UIDataMapList unnamed;
    for (UIDataMapBase *binder : binders) {
        const QString element = m_elements.value(binder);
        const bool named = std::any_of(failed.cbegin(), failed.cend(), [&element](const CDataChecker::Entry &entry) {
            return !element.isEmpty() && entry.elementName == element;
        });
        if (!named)
            unnamed.append(binder);
    }
    return ::rangeRefusals(unnamed);
}

bool HeldBackValues::refusal(CRocketPart *part, const UIDataMapList &binders, QString &errors)
{
    if (!part)
        return false;
    // All held numbers go in together, so the messages fit what the fields show, and a combination
    // that takeIn did not reach within its budget can still be accepted.
    write(m_held);
    const bool valid = part->validate();
    const QStringList outside = unnamedRangeRefusals(*part, binders);
    if (m_held.isEmpty() && outside.isEmpty())
        return false;
    if (valid && outside.isEmpty()) {
        // Numbers held one by one that the part takes together.
        for (auto held = m_held.cbegin(); held != m_held.cend(); ++held)
            m_accepted.insert(held.key(), held.value());
        m_held.clear();
        return false;
    }
    // As the part's own text: each of its messages ends with a line end.
    QString messages;
    for (const CDataChecker::Entry &entry : part->validationErrors().entries())
        messages += entry.message + QLatin1Char('\n');
    errors = QCoreApplication::translate("CComponentEditor", "Errors detected:\n") + outside.join(QLatin1Char('\n'));
    if (!outside.isEmpty() && !messages.isEmpty())
        errors += QLatin1Char('\n');
    errors += messages;
    // The error text is complete by now; this write and the validate after it replace the messages
    // it was made from.
    write(acceptedOfHeld());
    part->validate();
    return true;
}

QHash<UIDataMapBase *, double> HeldBackValues::acceptedOfHeld() const
{
    QHash<UIDataMapBase *, double> accepted;
    for (auto held = m_held.cbegin(); held != m_held.cend(); ++held)
        accepted.insert(held.key(), m_accepted.value(held.key()));
    return accepted;
}

void HeldBackValues::write(const QHash<UIDataMapBase *, double> &values) const
{
    for (auto value = values.cbegin(); value != values.cend(); ++value)
        value.key()->setDouble(value.value());
}
