#pragma once

#include <QObject>
#include <QPointer>

class QAbstractItemView;
class QTimer;

namespace mendora {

// Repaints a view once a minute, so that texts drawn from the clock (the time left to a
// deadline) stay current; the rows are not read again.
class MinuteRepaint : public QObject
{
    Q_OBJECT

public:
    static constexpr int Interval = 60 * 1000;

    explicit MinuteRepaint(QAbstractItemView* view);

    QTimer* timer() const { return m_timer; }
    void repaint();

private:
    QPointer<QAbstractItemView> m_view;
    QTimer* m_timer;
};

} // namespace mendora
