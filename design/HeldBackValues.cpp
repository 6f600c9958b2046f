#include "design/HeldBackValues.h"

#include "model/CRocketPart.h"

#include <QStringList>

#include <algorithm>

namespace {

// The messages of the part's checks with the values it holds now.
QStringList refusals(CRocketPart &part)
{
    part.validate();
    QStringList messages;
    for (const CDataChecker::Entry &entry : part.validationErrors().entries())
        messages.append(entry.message);
    return messages;
}

} // namespace

void HeldBackValues::accept(const UIDataMapList &binders)
{
    m_held.clear();
    m_accepted.clear();
    for (UIDataMapBase *binder : binders)
        if (binder->type() == UIDataMapBase::TypeDouble)
            m_accepted.insert(binder, binder->doubleValue());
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
    if (m_accepted.contains(changed))
        m_held.insert(changed, changed->doubleValue());
    takeIn(*part);
    holdOwnRefusals(*part);
    part->validate();
}

void HeldBackValues::takeIn(CRocketPart &part)
{
    write(acceptedOfHeld());
    const QStringList known = refusals(part);
    // Each held number that the part now takes is accepted, until none is left that it takes.
    bool taken = true;
    while (taken) {
        taken = false;
        for (auto held = m_held.begin(); held != m_held.end();) {
            held.key()->setDouble(held.value());
            const QStringList now = refusals(part);
            const bool refused =
                std::any_of(now.cbegin(), now.cend(), [&known](const QString &message) { return !known.contains(message); });
            if (refused) {
                held.key()->setDouble(m_accepted.value(held.key()));
                ++held;
                continue;
            }
            m_accepted.insert(held.key(), held.value());
            held = m_held.erase(held);
            taken = true;
        }
    }
}

void HeldBackValues::holdOwnRefusals(CRocketPart &part)
{
    for (auto element = m_elements.cbegin(); element != m_elements.cend(); ++element) {
        UIDataMapBase *binder = element.key();
        if (!m_accepted.contains(binder) || m_held.contains(binder) || !failsOwnCheck(part, binder))
            continue;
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

bool HeldBackValues::refusal(CRocketPart *part, QString &errors) const
{
    if (!part || m_held.isEmpty())
        return false;
    write(m_held);
    part->validate();
    part->validationErrorText(errors);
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
