#pragma once

#include "foundation/widgets/UIDataMapBase.h"

#include <QHash>
#include <QList>
#include <QString>

class CRocketPart;

// Numbers typed into an editor that the part's own checks refuse (an ID past the OD, a length of 0,
// a negative mass override) or that lie outside the range their field states: they stay in their
// fields but out of the part, so the design never shows what they would make of it. A later change
// that makes them acceptable takes them in, alone or together with other held numbers (a
// shoulder's diameter and length); OK refuses those still held, naming each.
class HeldBackValues
{
public:
    // The values the part holds now are the accepted ones; nothing is held.
    void accept(const UIDataMapList &binders);
    // The binder shows the part's element of that name: a number that fails a check of that element
    // is held back, even when the number before it failed the check too.
    void nameElement(UIDataMapBase *binder, const QString &element);
    // After the binder wrote its value into the part: every held number that the part takes without
    // failing a check it passed before, and inside its field's range, is accepted, alone or with
    // others; the others go back out of the part. Then a number that fails a check of its own
    // element (a negative mass override, typed while the override was on or off) is held, and the
    // part gets the number it had when the editor opened.
    void admit(CRocketPart *part, UIDataMapBase *changed);
    // Every binder writes its control into the part; each number that changed is admitted as a
    // typed one.
    void store(CRocketPart *part, const UIDataMapList &binders);
    // Whether the binder's number is held back: the part did not take it.
    bool holds(UIDataMapBase *binder) const { return m_held.contains(binder); }
    bool holdsAny() const { return !m_held.isEmpty(); }
    // While numbers are held, or a number entered outside its range is in the part: what OK refuses,
    // each field named with its reason, into errors, the part left with the accepted numbers, and
    // true. Held numbers that the part takes all together are accepted then, and false.
    bool refusal(CRocketPart *part, const UIDataMapList &binders, QString &errors);

private:
    void write(const QHash<UIDataMapBase *, double> &values) const;
    // The accepted numbers of the held binders.
    QHash<UIDataMapBase *, double> acceptedOfHeld() const;
    // Whether the part, as it is now, fails a check of the binder's own element.
    bool failsOwnCheck(CRocketPart &part, UIDataMapBase *binder) const;
    void settle(CRocketPart &part);
    void takeIn(CRocketPart &part);
    // Writes the group's held numbers: kept when the part gets no message beyond the known ones and
    // each lies inside its field's range, else the accepted ones go back.
    bool takeGroup(CRocketPart &part, const QList<UIDataMapBase *> &group, const QStringList &known);
    void holdOwnRefusals(CRocketPart &part);
    // The range refusals of the binders, but of those whose element the part's own messages name.
    QStringList unnamedRangeRefusals(CRocketPart &part, const UIDataMapList &binders) const;

    QHash<UIDataMapBase *, double> m_opening;
    QHash<UIDataMapBase *, double> m_accepted;
    QHash<UIDataMapBase *, double> m_held;
    QHash<UIDataMapBase *, QString> m_elements;
    // The number binders in the form's order: held numbers are tried in it.
    QList<UIDataMapBase *> m_order;
};
