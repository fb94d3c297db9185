#pragma once

#include <QString>

namespace mendora {

// Whether the MySQL client library can be used, and which file it is.
struct TClientLibrary
{
    bool Available = false;
    // The file name of the library, as the status text names it when it is missing.
    QString Name;
};

// Checks once, at start-up on the interface thread, the client library that the program
// connects through; a connection attempt is not started without it. It also initialises
// the library there, before any worker thread opens a connection.
TClientLibrary CheckClientLibrary();

// The process-wide answer: checked on the first call, which start-up makes on the interface
// thread.
const TClientLibrary& ClientLibrary();

// The same check for a named library file (loaded through the dynamic loader).
TClientLibrary CheckClientLibrary(const QString& fileName);

} // namespace mendora
