#pragma once

#include <QList>
#include <QRect>

class QWidget;

namespace mendora {

class SettingsStore;

// Moves each window to its preset position in the store, found under the window's object
// name, or leaves it where it is.
void RestoreFormPositions(const SettingsStore& store, const QList<QWidget*>& windows);

// The primary screen's area not covered by task bars.
QRect DesktopWorkArea();

} // namespace mendora
