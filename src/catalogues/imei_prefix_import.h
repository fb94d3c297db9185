#pragma once

#include <QString>

class QIODevice;

namespace mendora {

class Connection;

struct ImeiPrefixImportResult
{
    int manufacturersAdded = 0;
    int modelsAdded = 0;
    int prefixesAdded = 0;
    int prefixesKnown = 0;
};

// Loads an IMEI prefix list into the reference catalogue: a CSV file (UTF-8, comma or
// semicolon separated, optional header line) of six-digit prefix, manufacturer, model.
// Manufacturers and models are matched by name and added when missing; a prefix already
// listed for the same model is skipped. The whole file goes in, or nothing does: any bad
// line stops the import with its line number and the database is left as it was.
ImeiPrefixImportResult importImeiPrefixes(Connection& connection, QIODevice& csv);

} // namespace mendora
