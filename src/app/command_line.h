#pragma once

#include "data/connection_params.h"

#include <functional>
#include <optional>
#include <QDate>
#include <QList>
#include <QStringList>
#include <QStringView>

namespace mendora {

class TLocales;

// Connection values named on the command line; each replaces the stored one.
struct TServerOverrides
{
    std::optional<QString> Host;
    std::optional<quint16> Port;
    std::optional<QString> User;
    std::optional<QString> Database;
    // A unix socket of the server, instead of host and port.
    std::optional<QString> Socket = std::nullopt;
};

// --document N --order DOCNUM --pdf FILE: a document of an order, written to a PDF file.
struct DocumentCommandLine
{
    int document = 0;
    QString order;
    QString pdfFile;
};

// --report KIND --format pdf|xlsx|html --from DATE --to DATE --output FILE [--technician NAME]
struct ReportCommandLine
{
    QString kind;
    QString format;
    QDate from;
    QDate to;
    QString outputFile;
    QString technician;
};

// --send-sms NUMBER TEXT
struct SmsCommandLine
{
    QString number;
    QString text;
};

// What the command line asks of the program.
struct CommandLine
{
    // Set when the user named a server; otherwise the program runs its private instance.
    std::optional<ConnectionParams> server;
    // The same values one by one, for the commands that start from the stored settings.
    TServerOverrides overrides;
    bool showHelp = false;
    bool showVersion = false;
    // A CSV file of IMEI prefixes to load into the catalogue, without opening a window.
    QString imeiPrefixFile;
    // Bring the database of the stored connection settings up to date, without a window.
    bool migrate = false;
    // Write a backup of the database of the stored connection settings into this file.
    QString backupFile;
    // Load this backup into the new database named by --database.
    QString restoreFile;
    // The second confirmation for --restore: the named database exists and is replaced.
    bool replaceExisting = false;
    std::optional<DocumentCommandLine> documentCommand;
    std::optional<ReportCommandLine> reportCommand;
    std::optional<SmsCommandLine> smsCommand;
    // Why the command line is refused, in the current language; empty when it is not.
    QString error;
};

// One option of the command line, as --help shows it and the parser reads it. Adding an
// option is one entry in commandLineOptions() (and its field in CommandLine, its help line in
// the catalogue and the man page).
struct CommandLineOption
{
    // "help" gives --help, "h" gives -h.
    QStringList names;
    // The value's name in --help (a base text of the catalogue); empty for a switch.
    QStringView valueName;
    // The help line (a base text of the catalogue).
    QStringView help;
    // Stores the value; returns why it is refused (translated), or nothing.
    std::function<QString(CommandLine& line, const QString& value)> apply;
    // An option that only completes another ("order" completes "document"): given alone it is
    // refused, and when `required` the other is refused without it.
    QString companionOf = {};
    bool required = false;
};

// Every option, in the order --help lists them.
const QList<CommandLineOption>& commandLineOptions();

// Reads the command line (arguments[0] is the program). The password of a named server comes
// from the environment variable MENDORA_DB_PASSWORD, never from the command line, where other
// users could read it.
CommandLine parseCommandLine(const QStringList& arguments, const QString& passwordFromEnvironment);

// What --help prints: the usage line, every option with its help line, the environment, the
// files the program uses and its exit codes, in the current language.
QString commandLineHelp();
// The usage line alone, printed after the reason of a refused command line.
QString commandLineUsage();

// Said by a command that this build of the program does not carry out.
QString commandNotInThisBuild();

// Registers the texts of the help and of the refusals with the catalogue.
void RegisterCommandLineTexts(TLocales& locales);

// How the program ends: done, failed (the reason on standard error), or a command line it
// cannot read.
namespace exit_codes {
inline constexpr int Success = 0;
inline constexpr int Failure = 1;
inline constexpr int Usage = 2;
} // namespace exit_codes

} // namespace mendora
