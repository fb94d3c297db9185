#pragma once

#include "settings/application_settings.h"

namespace mendora {

struct ConnectionParams;
class TLoginForm;

// The connection of a server chosen for this run (the command line's, the private instance's)
// as the login window's settings show it.
void ShowConnection(TLoginSettings& settings, const ConnectionParams& params);
// Only the connection boxes: the login name and password the user may have typed while the
// server started stay as they are.
void ShowConnectionBoxes(TLoginForm& form, const TLoginSettings& settings);
bool SameConnection(const TLoginSettings& a, const TLoginSettings& b);
// For the start-up benchmark: with MENDORA_FIRST_WINDOW_MARK set, a line on standard output
// once the first window is on screen.
void MarkFirstWindow();

} // namespace mendora
