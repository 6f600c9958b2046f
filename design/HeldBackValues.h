#pragma once

#include "foundation/widgets/UIDataMapBase.h"

#include <QHash>

class CRocketPart;

// Numbers typed into an editor that the part's own checks refuse (an ID past the OD, a length of 0):
// they stay in their fields but out of the part, so the design never shows what they would make of
// it. A later change that makes them acceptable takes them in; OK writes them for its check to
// refuse.
class HeldBackValues
{
public:
    // The values the part holds now are the accepted ones; nothing is held.
    void accept(const UIDataMapList &binders);
    // After the binder wrote its number into the part: every held number that the part takes
    // without failing a check it passed before is accepted; the others go back out of the part.
    void admit(CRocketPart *part, UIDataMapBase *changed);
    // While numbers are held: the part's messages with them (OK's refusal) into errors, the part
    // left with the accepted ones, and true.
    bool refusal(CRocketPart *part, QString &errors) const;

private:
    void write(const QHash<UIDataMapBase *, double> &values) const;
    // The accepted numbers of the held binders.
    QHash<UIDataMapBase *, double> acceptedOfHeld() const;

    QHash<UIDataMapBase *, double> m_accepted;
    QHash<UIDataMapBase *, double> m_held;
};
