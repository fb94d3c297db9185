#pragma once

#include <QObject>

namespace mendora {

class TIdleLogout;

// Sees every key press, key release and mouse movement of the program (installed on the
// application object) and tells the idle logout about it. It never consumes an event.
class TActivityFilter : public QObject
{
    Q_OBJECT

public:
    TActivityFilter(TIdleLogout& idle, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TIdleLogout& m_idle;
};

} // namespace mendora
