#include "ui/window_opener.h"

#include "settings/screen_fit.h"
#include "ui/drop_down_placement.h"

#include <QRect>
#include <QWidget>

namespace mendora {

WindowOpener::WindowOpener(QWidget* mainWindow, RightsCheck mayOpen)
    : QObject(mainWindow), m_mainWindow(mainWindow), m_mayOpen(std::move(mayOpen))
{}

WindowOpener::~WindowOpener() = default;

QWidget* WindowOpener::add(const QString& name, qint64 role, const Factory& factory)
{
    Entry& entry = m_entries[name];
    if (!entry.window && factory) {
        entry.window.reset(factory());
        entry.window->setObjectName(
            entry.window->objectName().isEmpty() ? name : entry.window->objectName());
    }
    entry.role = role;
    return entry.window.get();
}

QWidget* WindowOpener::window(const QString& name) const
{
    const auto found = m_entries.find(name);
    return found == m_entries.end() ? nullptr : found->second.window.get();
}

qint64 WindowOpener::role(const QString& name) const
{
    const auto found = m_entries.find(name);
    return found == m_entries.end() ? 0 : found->second.role;
}

QWidget* WindowOpener::open(const QString& name)
{
    const auto found = m_entries.find(name);
    if (found == m_entries.end() || !found->second.window)
        return nullptr;
    Entry& entry = found->second;
    if (m_mayOpen && !m_mayOpen(entry.role))
        return nullptr;
    QWidget* window = entry.window.get();
    // The first time over the middle of the main window; later where it was left.
    if (!entry.placed && m_mainWindow) {
        QRect place(QPoint(), window->size());
        place.moveCenter(m_mainWindow->frameGeometry().center());
        window->move(place.topLeft());
        entry.placed = true;
    }
    // Wherever it was left or grown, it opens whole on the screen under it.
    const QRect fitted =
        ClampToWorkArea(window->geometry(), WorkAreaAt(window->geometry().center()));
    if (fitted != window->geometry())
        window->setGeometry(fitted);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void WindowOpener::closeAll()
{
    for (auto& [name, entry] : m_entries) {
        if (entry.window)
            entry.window->close();
    }
}

} // namespace mendora
