#pragma once

#include <QObject>

class QSocketNotifier;

namespace mendora {

// Turns SIGTERM, SIGINT and SIGHUP into a normal quit of the event loop, so that the
// program still saves its state and stops its private database server when the desktop
// session ends or the terminal is closed.
class QuitOnSignals : public QObject
{
    Q_OBJECT

public:
    explicit QuitOnSignals(QObject* parent = nullptr);
    ~QuitOnSignals() override;

private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace mendora
