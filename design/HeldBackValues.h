#pragma once

#include "foundation/widgets/UIDataMapBase.h"

#include <QHash>
#include <QString>

class CRocketPart;

// Numbers typed into an editor that the part's own checks refuse (an ID past the OD, a length of 0,
// a negative mass override): they stay in their fields but out of the part, so the design never
// shows what they would make of it. A later change that makes them acceptable takes them in; OK
// writes them for its check to refuse.
class HeldBackValues
{
public:
    // The values the part holds now are the accepted ones; nothing is held.
    void accept(const UIDataMapList &binders);
    // The binder shows the part's element of that name: a number that fails a check of that element
    // is held back, even when the number before it failed the check too.
    void nameElement(UIDataMapBase *binder, const QString &element);
    // After the binder wrote its value into the part: every held number that the part takes without
    // failing a check it passed before is accepted; the others go back out of the part. Then a
    // number that fails a check of its own element (a negative mass override, typed while the
    // override was on or off) is held, and the part gets the number it had when the editor opened.
    void admit(CRocketPart *part, UIDataMapBase *changed);
    // While numbers are held: the part's messages with them (OK's refusal) into errors, the part
    // left with the accepted ones, and true.
    bool refusal(CRocketPart *part, QString &errors) const;

private:
    void write(const QHash<UIDataMapBase *, double> &values) const;
    // The accepted numbers of the held binders.
    QHash<UIDataMapBase *, double> acceptedOfHeld() const;
    // Whether the part, as it is now, fails a check of the binder's own element.
    bool failsOwnCheck(CRocketPart &part, UIDataMapBase *binder) const;
    void takeIn(CRocketPart &part);
    void holdOwnRefusals(CRocketPart &part);

    QHash<UIDataMapBase *, double> m_opening;
    QHash<UIDataMapBase *, double> m_accepted;
    QHash<UIDataMapBase *, double> m_held;
    QHash<UIDataMapBase *, QString> m_elements;
};
