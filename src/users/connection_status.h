#pragma once

#include "data/connection_params.h"

#include <QString>

namespace mendora {

class TLocales;

// The connection state the login window's status label shows, by code.
enum TConnectionStatus
{
    StatusAttempt = 0,   // argument: the server host
    StatusConnected = 1, // argument: host\database (see ConnectedStatusArgument)
    StatusNotConnected = 2,
    StatusOpeningProfile = 3,
    StatusProfileFailed = 4,
    StatusClientLibraryMissing = 5, // argument: the file name of the missing library
};

// The status text in the catalogue's current language.
QString ConnectionStatusText(const TLocales& locales, int code, const QString& argument = {});

// A status text made from the base text of a code (as the data module tells the main window of
// a connection, e.g. "З'єднано з localhost"), in the catalogue's current language with the same
// argument; any other text as the catalogue translates it.
QString TranslateStatusText(const TLocales& locales, const QString& baseText);

// "localhost\servicecenter"
QString ConnectedStatusArgument(const ConnectionParams& params);

} // namespace mendora
