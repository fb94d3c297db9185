#pragma once

#include <functional>
#include <QList>
#include <QString>
#include <QtGlobal>

class QIODevice;

namespace mendora {

class Connection;

struct ImeiPrefixImportResult
{
    int manufacturersAdded = 0;
    int modelsAdded = 0;
    int prefixesAdded = 0;
    int prefixesKnown = 0;
    // The numbers of the lines refused (with ImeiPrefixImportOptions::refuseBadLines).
    QList<int> refusedLines;
    // The import was cancelled through its progress; nothing was written.
    bool cancelled = false;
};

struct ImeiPrefixImportOptions
{
    // A bad line is refused, counted and left out while the good ones go in, instead of
    // stopping the import.
    bool refuseBadLines = false;
    // Told as the lines are written: lines done and lines in all. Returning false cancels the
    // import, and nothing is written.
    std::function<bool(int done, int total)> progress;
};

// The largest prefix file read.
inline constexpr qint64 MaxImportFileBytes = 20 * 1024 * 1024;
// The longest manufacturer and model names the catalogue holds.
inline constexpr int MaxDeviceNameLength = 100;

// Loads an IMEI prefix list into the reference catalogue: a CSV file (UTF-8, comma or
// semicolon separated, optional header line) of six-digit prefix, manufacturer, model.
// Manufacturers and models are matched by name and added when missing; a prefix already
// listed for the same model is skipped. The whole file goes in, or nothing does: a bad line
// stops the import with its line number (unless bad lines are refused, see the options) and
// the database is left as it was.
ImeiPrefixImportResult importImeiPrefixes(Connection& connection, QIODevice& csv,
                                          const ImeiPrefixImportOptions& options = {});

} // namespace mendora
