/*
 * Returns one shared settings object, created on first call and kept until exit.
 */
#include "settings/application_settings.h"

namespace mendora {

TApplicationSettings& ApplicationSettings()
{
    static TApplicationSettings settings;
    return settings;
}

} // namespace mendora
