/*
 * Makes each of the program's secondary windows once, keeps it by name and opens it on demand,
 * with Escape closing every window it made. add stores each window in an owning entry together
 * with the role it needs. open looks the entry up and asks the rights check. On the first opening
 * it centres the window over the main window, then fits it to the work area under it and brings it
 * forward. closeAll closes the windows but keeps their entries, so later opens reuse the same
 * instances.
 */
#include "ui/window_opener.h"

#include "settings/screen_fit.h"
#include "ui/drop_down_placement.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QRect>
#include <QWidget>

namespace mendora {

namespace {

// Filter parented to the window it watches, so it is destroyed along with that window.
class EscapeCloser : public QObject
{
public:
    explicit EscapeCloser(QWidget* window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // m_delivering lets the copy re-sent below pass through untouched; without it sendEvent
        // would reach this filter again and recurse.
        if (watched != m_window || event->type() != QEvent::KeyPress || m_delivering)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
            return false;
        // The window's own Escape first; what it leaves (ignores) closes the window.
        m_delivering = true;
        // Marked accepted before delivery, so the key counts as left only when the window's
        // handler ignores it.
        key->accept();
        QCoreApplication::sendEvent(m_window, key);
        m_delivering = false;
        if (!key->isAccepted() && m_window->isVisible())
            m_window->close();
        key->accept();
        // Returning true with the event accepted keeps the original press from being delivered a
        // second time.
        return true;
    }

private:
    QWidget* m_window;
    bool m_delivering = false;
};

} // namespace

void CloseOnEscape(QWidget* window)
{
    // The property makes repeated calls harmless: a window gets one filter however often it is
    // passed here.
    if (!window || window->property("closesOnEscape").toBool())
        return;
    window->setProperty("closesOnEscape", true);
    new EscapeCloser(window);
}

WindowOpener::WindowOpener(QWidget* mainWindow, RightsCheck mayOpen)
    : QObject(mainWindow), m_mainWindow(mainWindow), m_mayOpen(std::move(mayOpen))
{}

WindowOpener::~WindowOpener() = default;

QWidget* WindowOpener::add(const QString& name, qint64 role, const Factory& factory)
{
    // operator[] creates an empty entry for a new name; for an existing name the window is kept
    // and only the role is replaced.
    Entry& entry = m_entries[name];
    if (!entry.window && factory) {
        entry.window.reset(factory());
        CloseOnEscape(entry.window.get());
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
        // Example: a 400×300 window over a main window centred at (800, 450) moves to (601, 301),
        // since QRect's centre of 0..399 is 199.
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
    // The windows stay owned and made; a later open shows the same instances again.
    for (auto& [name, entry] : m_entries) {
        if (entry.window)
            entry.window->close();
    }
}

} // namespace mendora
