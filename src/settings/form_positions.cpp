#include "settings/form_positions.h"

#include "settings/screen_fit.h"
#include "settings/settings_steps.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace mendora {

void RestoreFormPositions(const SettingsStore& store, const QList<QWidget*>& windows)
{
    for (QWidget* window : windows) {
        window->move(ReadFormPosition(store, window->objectName(), window->pos()));
        // A place stored on a larger or another screen is brought back onto this one.
        const QRect fitted = ClampToWorkArea(window->geometry(), DesktopWorkArea());
        if (fitted != window->geometry())
            window->setGeometry(fitted);
    }
}

QRect DesktopWorkArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace mendora
