#pragma once

#include <QEvent>
#include <QObject>

namespace orvextest {

// Counts the events of one type an object receives while the counter lives.
class EventCount : public QObject
{
public:
    EventCount(QObject *watched, QEvent::Type type) : m_type(type) { watched->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == m_type ? 1 : 0;
        return false;
    }

private:
    QEvent::Type m_type;
};

} // namespace orvextest
