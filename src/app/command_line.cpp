/*
 * Keeps the program's command-line options in one table, commandLineOptions(), from which the
 * parser's option list, the --help text and the catalogue registration are all built.
 * parseCommandLine hands the table to QCommandLineParser, then applies the values of the set
 * options in table order through each entry's `apply`, takes the SMS text from the positional
 * arguments, checks the rules between options, and finally builds ConnectionParams when any server
 * value was named. Each refusal is a translated text in CommandLine::error, and parsing stops at
 * the first one. Every help and refusal text is a base text passed through
 * Locales().TranslateMessage, so each must also be listed in RegisterCommandLineTexts.
 */
#include "app/command_line.h"

#include "backup/automatic_backup.h"
#include "data/embedded_server.h"
#include "locale/locales.h"
#include "locale/message_format.h"
#include "settings/program_log.h"
#include "settings/settings_store.h"

#include <QCommandLineParser>

namespace mendora {

namespace {

namespace text {
// The help's frame.
constexpr QStringView Usage = u"Використання: mendora [ПАРАМЕТРИ]";
constexpr QStringView About = u"Mendora — база даних сервісного центру з ремонту мобільних "
                              u"телефонів. Без параметрів відкриває вікно входу.";
constexpr QStringView Options = u"Параметри:";
constexpr QStringView Environment = u"Середовище:";
constexpr QStringView PasswordVariable =
    u"пароль облікового запису сервера (ніколи не в командному рядку)";
constexpr QStringView Files = u"Файли:";
constexpr QStringView SettingsFile = u"налаштування користувача";
constexpr QStringView ServerFolder = u"приватний сервер бази даних";
constexpr QStringView BackupFolder = u"автоматичні резервні копії приватного сервера";
constexpr QStringView LogFile = u"журнал програми: попередження, помилки, резервні копії, "
                                u"оновлення бази";
constexpr QStringView ExitCodes =
    u"Коди завершення: 0 — успіх, 1 — помилка, 2 — неправильний командний рядок.";

// Value names.
constexpr QStringView Server = u"СЕРВЕР";
constexpr QStringView Port = u"ПОРТ";
constexpr QStringView Path = u"ШЛЯХ";
constexpr QStringView Account = u"ОБЛІКОВИЙ_ЗАПИС";
constexpr QStringView Database = u"БАЗА";
constexpr QStringView File = u"ФАЙЛ";
constexpr QStringView Number = u"НОМЕР";
constexpr QStringView Kind = u"ВИД";
constexpr QStringView Format = u"ФОРМАТ";
constexpr QStringView Date = u"ДАТА";
constexpr QStringView Name = u"ІМ'Я";
constexpr QStringView NumberAndText = u"НОМЕР ТЕКСТ";

// Help lines.
constexpr QStringView Help = u"показати цю довідку і завершити роботу";
constexpr QStringView Version = u"показати версію програми і завершити роботу";
constexpr QStringView Host = u"сервер бази даних замість збереженого в налаштуваннях";
constexpr QStringView PortHelp = u"порт сервера бази даних (1–65535)";
constexpr QStringView Socket = u"unix-сокет локального сервера замість сервера і порту";
constexpr QStringView User = u"обліковий запис сервера бази даних";
constexpr QStringView DatabaseHelp = u"база даних замість збереженої в налаштуваннях";
constexpr QStringView Migrate = u"оновити базу даних до версії програми, без вікна";
constexpr QStringView Backup = u"записати резервну копію бази даних у ФАЙЛ";
constexpr QStringView Restore = u"завантажити резервну копію з ФАЙЛУ в нову базу --database";
constexpr QStringView ReplaceExisting = u"разом із --restore: замінити наявну базу даних";
constexpr QStringView ImportPrefixes =
    u"завантажити префікси IMEI з файлу CSV (префікс,виробник,модель)";
constexpr QStringView Document = u"записати документ НОМЕР замовлення --order у PDF-файл --pdf";
constexpr QStringView Order = u"разом із --document: номер документа замовлення";
constexpr QStringView Pdf = u"разом із --document: PDF-файл документа";
constexpr QStringView Report = u"записати звіт ВИД за період --from … --to у файл --output";
constexpr QStringView FormatHelp = u"разом із --report: pdf, xlsx або html";
constexpr QStringView From = u"разом із --report: перший день періоду (РРРР-ММ-ДД)";
constexpr QStringView To = u"разом із --report: останній день періоду (РРРР-ММ-ДД)";
constexpr QStringView Output = u"разом із --report: файл звіту";
constexpr QStringView Technician = u"разом із --report: лише роботи цього майстра";
constexpr QStringView SendSms = u"надіслати SMS з ТЕКСТОМ на НОМЕР";

// Refusals.
constexpr QStringView UnknownOption = u"Невідомий параметр: %s";
constexpr QStringView MissingValue = u"Параметр %s потребує значення";
constexpr QStringView UnexpectedValue = u"Параметр %s не приймає значення";
constexpr QStringView UnexpectedArgument = u"Зайвий аргумент: %s";
constexpr QStringView BadPort = u"Неправильний порт: %s";
constexpr QStringView BadNumber = u"Неправильний номер: %s";
constexpr QStringView BadDate = u"Неправильна дата: %s (очікується РРРР-ММ-ДД)";
constexpr QStringView BadFormat = u"Неправильний формат: %s (pdf, xlsx або html)";
constexpr QStringView NotTogether = u"%s і %s не задаються разом";
constexpr QStringView OnlyWith = u"%s задається лише разом із %s";
constexpr QStringView Needs = u"%s потребує %s";
constexpr QStringView RestoreNeedsDatabase =
    u"--restore потребує --database НАЗВА: нову базу даних, яку буде створено";
constexpr QStringView SmsNeedsText = u"Після --send-sms НОМЕР потрібен текст повідомлення";
constexpr QStringView NotInThisBuild = u"Ця збірка програми не виконує цієї команди";
constexpr QStringView EmptyPeriod = u"Початок періоду %s пізніший за його кінець %s";
} // namespace text

QString tr(QStringView baseText, const QStringList& values = {})
{
    // The base text is translated first and FormatMessage then fills in `values`, so a translation
    // keeps its placeholders for the option names and values.
    return FormatMessage(Locales().TranslateMessage(baseText), values);
}

QString port(CommandLine& line, const QString& value)
{
    bool ok = false;
    // toUInt fails on anything that is not a number, so "abc", "0" and "70000" are all refused
    // with BadPort, while "5432" is stored as the port override.
    const uint number = value.toUInt(&ok);
    if (!ok || number == 0 || number > 65535)
        return tr(text::BadPort, {value});
    line.overrides.Port = static_cast<quint16>(number);
    return {};
}

// A switch or a value of the command line stored into one field.
auto setFlag(bool CommandLine::*field)
{
    // The value is ignored: a switch has no value, and being set is all that counts.
    return [field](CommandLine& line, const QString&) {
        line.*field = true;
        return QString();
    };
}

auto setText(QString CommandLine::*field)
{
    return [field](CommandLine& line, const QString& value) {
        line.*field = value;
        return QString();
    };
}

auto setOverride(std::optional<QString> TServerOverrides::*field)
{
    return [field](CommandLine& line, const QString& value) {
        // Assigning engages the optional even for an empty value, so "--host=" still counts as a
        // named server in parseCommandLine.
        line.overrides.*field = value;
        return QString();
    };
}

DocumentCommandLine& document(CommandLine& line)
{
    // The part is created on its first use, so any one of --document, --order or --pdf engages
    // documentCommand; report() does the same for reportCommand.
    if (!line.documentCommand)
        line.documentCommand.emplace();
    return *line.documentCommand;
}

ReportCommandLine& report(CommandLine& line)
{
    if (!line.reportCommand)
        line.reportCommand.emplace();
    return *line.reportCommand;
}

// A value stored into a field of one command's part of the command line.
template <typename Part> auto setPart(Part& (*part)(CommandLine&), QString Part::*field)
{
    // `part` is document or report, so for example setPart(report, &ReportCommandLine::kind)
    // stores the value into the report part, creating that part if needed.
    return [part, field](CommandLine& line, const QString& value) {
        part(line).*field = value;
        return QString();
    };
}

QString date(QDate& field, const QString& value)
{
    // Only the ISO form YYYY-MM-DD parses; a malformed text or a day that does not exist in its
    // month leaves the field invalid and is refused with BadDate.
    field = QDate::fromString(value, Qt::ISODate);
    return field.isValid() ? QString() : tr(text::BadDate, {value});
}

const CommandLineOption* findOption(const QString& name)
{
    // A linear search of the table; a name such as "h" matches the entry whose names also hold
    // "help".
    for (const CommandLineOption& option : commandLineOptions())
        if (option.names.contains(name))
            return &option;
    return nullptr;
}

QString dashed(const QString& name)
{
    // One-letter names take a single dash, so "h" gives "-h" and "port" gives "--port".
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// The parser says what went wrong in English and for no option of ours in particular: name
// the option, in the interface's language.
QString parseFailure(const QCommandLineParser& parser, const QStringList& arguments)
{
    // An unknown option is named first, taking the first one the parser reports.
    if (!parser.unknownOptionNames().isEmpty())
        return tr(text::UnknownOption, {dashed(parser.unknownOptionNames().constFirst())});
    // The scan starts at 1 because arguments[0] is the program.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // Everything after "--" is positional, so the scan stops there.
        if (argument == QLatin1String("--"))
            break;
        // Positional arguments and a lone "-" are not options and are skipped.
        if (!argument.startsWith(u'-') || argument == QLatin1String("-"))
            continue;
        const QString body = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        // "--port=5432" gives body "port=5432" and name "port"; a form without '=' gives the whole
        // body as the name.
        const QString name = body.section(u'=', 0, 0);
        const CommandLineOption* option = findOption(name);
        // Names outside the table are skipped here, since unknown options were handled above.
        if (!option)
            continue;
        const bool hasValue = body.contains(u'=');
        // A switch written with '=', such as "--help=1", is refused as taking no value.
        if (option->valueName.isEmpty() && hasValue)
            return tr(text::UnexpectedValue, {dashed(name)});
        // An option with a value and no '=' takes the next argument as its value, so the index
        // skips past it; at the end of the list that value is missing.
        if (!option->valueName.isEmpty() && !hasValue && ++i >= arguments.size())
            return tr(text::MissingValue, {dashed(name)});
    }
    // When no case above matches, the parser's own text is returned as it stands.
    return parser.errorText();
}

// The rules between options, once each has its value.
QString combinationFailure(const CommandLine& line, const QCommandLineParser& parser)
{
    const auto given = [&parser](const QString& name) { return parser.isSet(name); };
    // The two commands exclude each other whatever else is given.
    if (given(QStringLiteral("backup")) && given(QStringLiteral("restore")))
        return tr(text::NotTogether, {QStringLiteral("--backup"), QStringLiteral("--restore")});
    // --restore needs a target database named with --database.
    if (given(QStringLiteral("restore")) && !line.overrides.Database)
        return tr(text::RestoreNeedsDatabase);
    for (const CommandLineOption& option : commandLineOptions()) {
        if (option.companionOf.isEmpty())
            continue;
        // The long name is the last entry of `names`, and it is the one the parser is asked about
        // and the help shows.
        const QString& name = option.names.constLast();
        // A companion given alone is refused, for example "--order 7" without "--document".
        if (given(name) && !given(option.companionOf))
            return tr(text::OnlyWith, {dashed(name), dashed(option.companionOf)});
        // A required companion must accompany its command, for example "--report" without
        // "--format" is refused with Needs.
        if (option.required && given(option.companionOf) && !given(name))
            return tr(text::Needs, {dashed(option.companionOf), dashed(name)});
    }
    // This is reached only after the loop has passed, so both required dates were given and parsed
    // as valid; a start after the end is refused.
    if (line.reportCommand && line.reportCommand->from > line.reportCommand->to)
        return tr(text::EmptyPeriod, {line.reportCommand->from.toString(Qt::ISODate),
                                      line.reportCommand->to.toString(Qt::ISODate)});
    return {};
}

// "  --backup ФАЙЛ" for every option, in the current language.
QString optionColumn(const CommandLineOption& option)
{
    QStringList names;
    for (const QString& name : option.names)
        names << dashed(name);
    QString column = QStringLiteral("  ") + names.join(QStringLiteral(", "));
    // The value name is a base text and is translated here, as the help line is.
    if (!option.valueName.isEmpty())
        column += u' ' + tr(option.valueName);
    return column;
}

} // namespace

const QList<CommandLineOption>& commandLineOptions()
{
    using namespace text;
    // The static table is built once on first use; its order is both the --help order and the
    // index parseCommandLine uses to pair each parser option with its entry.
    static const QList<CommandLineOption> options{
        {{"h", "help"}, {}, Help, setFlag(&CommandLine::showHelp)},
        {{"version"}, {}, Version, setFlag(&CommandLine::showVersion)},
        {{"host"}, Server, Host, setOverride(&TServerOverrides::Host)},
        {{"port"}, text::Port, PortHelp, port},
        {{"socket"}, Path, Socket, setOverride(&TServerOverrides::Socket)},
        {{"user"}, Account, User, setOverride(&TServerOverrides::User)},
        {{"database"}, Database, DatabaseHelp, setOverride(&TServerOverrides::Database)},
        {{"migrate"}, {}, Migrate, setFlag(&CommandLine::migrate)},
        {{"backup"}, File, Backup, setText(&CommandLine::backupFile)},
        {{"restore"}, File, Restore, setText(&CommandLine::restoreFile)},
        {{"replace-existing"},
         {},
         ReplaceExisting,
         setFlag(&CommandLine::replaceExisting),
         "restore"},
        {{"import-imei-prefixes"}, File, ImportPrefixes, setText(&CommandLine::imeiPrefixFile)},
        {{"document"},
         Number,
         Document,
         [](CommandLine& line, const QString& value) {
             bool ok = false;
             // The number must parse as an integer above zero, so "0" and "x" are refused with
             // BadNumber.
             document(line).document = value.toInt(&ok);
             return ok && document(line).document > 0 ? QString() : tr(BadNumber, {value});
         }},
        {{"order"},
         Number,
         Order,
         setPart(document, &DocumentCommandLine::order),
         "document",
         true},
        {{"pdf"}, File, Pdf, setPart(document, &DocumentCommandLine::pdfFile), "document", true},
        {{"report"}, Kind, Report, setPart(report, &ReportCommandLine::kind)},
        {{"format"},
         text::Format,
         FormatHelp,
         [](CommandLine& line, const QString& value) {
             // The format is lower-cased before the check and stored that way, so "PDF" is
             // accepted as "pdf".
             report(line).format = value.toLower();
             return QStringList{"pdf", "xlsx", "html"}.contains(report(line).format)
                        ? QString()
                        : tr(BadFormat, {value});
         },
         "report",
         true},
        {{"from"},
         Date,
         From,
         [](CommandLine& line, const QString& value) { return date(report(line).from, value); },
         "report",
         true},
        {{"to"},
         Date,
         To,
         [](CommandLine& line, const QString& value) { return date(report(line).to, value); },
         "report",
         true},
        {{"output"}, File, Output, setPart(report, &ReportCommandLine::outputFile), "report", true},
        {{"technician"},
         Name,
         Technician,
         setPart(report, &ReportCommandLine::technician),
         "report"},
        // The text follows the number as the one argument of its own.
        {{"send-sms"},
         NumberAndText,
         SendSms,
         [](CommandLine& line, const QString& value) {
             // Only the number comes with the option; the text is filled in later from the first
             // positional argument.
             line.smsCommand = SmsCommandLine{value, {}};
             return QString();
         }},
    };
    return options;
}

CommandLine parseCommandLine(const QStringList& arguments, const QString& passwordFromEnvironment)
{
    CommandLine result;
    QCommandLineParser parser;
    QList<QCommandLineOption> parserOptions;
    // The parser gets no description, since --help is built from the table; a non-empty value name
    // tells the parser that the option takes a value.
    for (const CommandLineOption& option : commandLineOptions())
        parserOptions << QCommandLineOption(
            option.names, QString(),
            option.valueName.isEmpty() ? QString() : option.valueName.toString());
    parser.addOptions(parserOptions);
    if (!parser.parse(arguments)) {
        result.error = parseFailure(parser, arguments);
        return result;
    }
    // parserOptions was filled in table order, so index i also selects the matching entry of
    // commandLineOptions().
    for (qsizetype i = 0; i < parserOptions.size(); ++i) {
        const QCommandLineOption& parsed = parserOptions.at(i);
        if (!parser.isSet(parsed))
            continue;
        // A value given twice: the last one counts, as with most programs.
        const QString value =
            parsed.valueName().isEmpty() ? QString() : parser.values(parsed).constLast();
        // Values are applied in table order, not in the order they appear on the command line, and
        // the first refusal ends the parse.
        result.error = commandLineOptions().at(i).apply(result, value);
        if (!result.error.isEmpty())
            return result;
    }
    QStringList positional = parser.positionalArguments();
    // With "--send-sms 123 hello world" the text becomes "hello", and "world" is then refused as
    // an extra argument; a text with spaces has to be passed as one quoted argument.
    if (result.smsCommand) {
        if (positional.isEmpty()) {
            result.error = tr(text::SmsNeedsText);
            return result;
        }
        result.smsCommand->text = positional.takeFirst();
    }
    if (!positional.isEmpty()) {
        result.error = tr(text::UnexpectedArgument, {positional.constFirst()});
        return result;
    }
    // Rules between options run only once every value has been stored and checked on its own.
    result.error = combinationFailure(result, parser);
    if (!result.error.isEmpty())
        return result;

    const TServerOverrides& named = result.overrides;
    // The server is built only when some connection value was named; fields left unnamed keep
    // ConnectionParams' defaults, and the password always comes from the caller-supplied
    // environment value.
    if (named.Host || named.Port || named.User || named.Database || named.Socket) {
        ConnectionParams server;
        server.host = named.Host.value_or(server.host);
        server.port = named.Port.value_or(server.port);
        server.user = named.User.value_or(server.user);
        server.database = named.Database.value_or(server.database);
        server.socket = named.Socket.value_or(server.socket);
        server.password = passwordFromEnvironment;
        result.server = server;
    }
    return result;
}

QString commandNotInThisBuild()
{
    return tr(text::NotInThisBuild);
}

QString commandLineUsage()
{
    return tr(text::Usage);
}

QString commandLineHelp()
{
    // The left column (an option, a variable, a file) and its line of help.
    using Lines = QList<std::pair<QString, QString>>;
    Lines options;
    for (const CommandLineOption& option : commandLineOptions())
        options.append({optionColumn(option), tr(option.help)});
    const Lines environment{{QStringLiteral("  MENDORA_DB_PASSWORD"), tr(text::PasswordVariable)}};
    const Lines files{
        {QStringLiteral("  ") + SettingsStore::defaultFilePath(), tr(text::SettingsFile)},
        {QStringLiteral("  ") + EmbeddedServer::defaultBaseDir(), tr(text::ServerFolder)},
        {QStringLiteral("  ") + AutomaticBackups::defaultFolder(), tr(text::BackupFolder)},
        {QStringLiteral("  ") + ProgramLog::defaultPath(), tr(text::LogFile)}};

    // The width is the longest left column across all three sections, so every help line starts at
    // the same column.
    qsizetype width = 0;
    for (const Lines* section : std::initializer_list<const Lines*>{&options, &environment, &files})
        for (const auto& [left, right] : *section)
            width = std::max(width, left.size());
    QString help = tr(text::Usage) + u'\n' + tr(text::About) + u'\n';
    const auto add = [&](QStringView title, const Lines& lines) {
        help += u'\n' + tr(title) + u'\n';
        for (const auto& [left, right] : lines)
            help += left.leftJustified(width + 2) + right + u'\n';
    };
    add(text::Options, options);
    add(text::Environment, environment);
    add(text::Files, files);
    help += u'\n' + tr(text::ExitCodes) + u'\n';
    return help;
}

void RegisterCommandLineTexts(TLocales& locales)
{
    using namespace text;
    // Every fixed base text passed to tr must be listed here; the options' help lines and value
    // names are registered by the loop below.
    for (const QStringView base : {Usage,
                                   About,
                                   Options,
                                   Environment,
                                   PasswordVariable,
                                   Files,
                                   SettingsFile,
                                   ServerFolder,
                                   BackupFolder,
                                   LogFile,
                                   ExitCodes,
                                   UnknownOption,
                                   MissingValue,
                                   UnexpectedValue,
                                   UnexpectedArgument,
                                   BadPort,
                                   BadNumber,
                                   BadDate,
                                   BadFormat,
                                   NotTogether,
                                   OnlyWith,
                                   Needs,
                                   RestoreNeedsDatabase,
                                   SmsNeedsText,
                                   EmptyPeriod,
                                   NotInThisBuild})
        locales.RegisterMessage(base);
    // Switches have no value name, so only options that take a value register one.
    for (const CommandLineOption& option : commandLineOptions()) {
        locales.RegisterMessage(option.help);
        if (!option.valueName.isEmpty())
            locales.RegisterMessage(option.valueName);
    }
}

} // namespace mendora
