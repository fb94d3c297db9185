#pragma once

#include <functional>
#include <map>
#include <memory>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace mendora {

// Escape closes the window: once the window's own Escape (a window that cancels something of
// its own first, or leaves its caller's box focused) has not taken the key. Keys taken by a
// control inside the window (a grid's editor) never reach it.
void CloseOnEscape(QWidget* window);

// Opens the program's windows from the main window: each window is made once by its
// factory (Escape closing it), checked against the user's rights whenever it is opened, placed over
// the middle of the main window the first time, then shown, raised and activated; at log-out every
// window it opened closes.
class WindowOpener : public QObject
{
    Q_OBJECT

public:
    using Factory = std::function<QWidget*()>;
    // Whether the user may open a window that needs `role`; it tells the user when not.
    using RightsCheck = std::function<bool(qint64 role)>;

    WindowOpener(QWidget* mainWindow, RightsCheck mayOpen);
    ~WindowOpener() override;

    // Makes the window now (windows are made at start-up, before the language is applied,
    // so that their texts are translated with everyone else's).
    QWidget* add(const QString& name, qint64 role, const Factory& factory);
    // Opens a window added before; null when the user may not or there is none.
    QWidget* open(const QString& name);
    QWidget* window(const QString& name) const;
    qint64 role(const QString& name) const;
    // At log-out.
    void closeAll();

private:
    struct Entry
    {
        std::unique_ptr<QWidget> window;
        qint64 role = 0;
        bool placed = false;
    };
    QWidget* m_mainWindow;
    RightsCheck m_mayOpen;
    std::map<QString, Entry> m_entries;
};

} // namespace mendora
