/*
 * Holds a fixed constexpr table of Windows locale identifiers and the lookups over it. FindLocale
 * scans the table for an identifier. LocaleEnglishName cuts a row's English name down to its first
 * word, or formats an unknown identifier in hexadecimal. LanguageMenuText joins a language's own
 * name with that word for the menu. Lookups use only the identifier, so the shared short codes of
 * some rows do not matter to anything here.
 */
#include "locale/locale_table.h"

#include <algorithm>
#include <array>

namespace mendora {

namespace {

// The Windows locale identifiers with their English names and short codes. Some rows share
// a short code (the two Norwegian, Serbian, Azeri and Uzbek rows).
constexpr std::array<TLocaleTableRow, 133> localeTable{{
    {u"Afrikaans", u"af", 1078},
    {u"Albanian", u"sq", 1052},
    {u"Arabic - United Arab Emirates", u"ar-ae", 14337},
    {u"Arabic - Bahrain", u"ar-bh", 15361},
    {u"Arabic - Algeria", u"ar-dz", 5121},
    {u"Arabic - Egypt", u"ar-eg", 3073},
    {u"Arabic - Iraq", u"ar-iq", 2049},
    {u"Arabic - Jordan", u"ar-jo", 11265},
    {u"Arabic - Kuwait", u"ar-kw", 13313},
    {u"Arabic - Lebanon", u"ar-lb", 12289},
    {u"Arabic - Libya", u"ar-ly", 4097},
    {u"Arabic - Morocco", u"ar-ma", 6145},
    {u"Arabic - Oman", u"ar-om", 8193},
    {u"Arabic - Qatar", u"ar-qa", 16385},
    {u"Arabic - Saudi Arabia", u"ar-sa", 1025},
    {u"Arabic - Syria", u"ar-sy", 10241},
    {u"Arabic - Tunisia", u"ar-tn", 7169},
    {u"Arabic - Yemen", u"ar-ye", 9217},
    {u"Armenian", u"hy", 1067},
    {u"Azeri - Latin", u"az-az", 1068},
    {u"Azeri - Cyrillic", u"az-az", 2092},
    {u"Basque", u"eu", 1069},
    {u"Belarusian", u"be", 1059},
    {u"Bulgarian", u"bg", 1026},
    {u"Catalan", u"ca", 1027},
    {u"Chinese - China", u"zh-cn", 2052},
    {u"Chinese - Hong Kong SAR", u"zh-hk", 3076},
    {u"Chinese - Macau SAR", u"zh-mo", 5124},
    {u"Chinese - Singapore", u"zh-sg", 4100},
    {u"Chinese - Taiwan", u"zh-tw", 1028},
    {u"Croatian", u"hr", 1050},
    {u"Czech", u"cs", 1029},
    {u"Danish", u"da", 1030},
    {u"Dutch - Netherlands", u"nl-nl", 1043},
    {u"Dutch - Belgium", u"nl-be", 2067},
    {u"English - Australia", u"en-au", 3081},
    {u"English - Belize", u"en-bz", 10249},
    {u"English - Canada", u"en-ca", 4105},
    {u"English - Caribbean", u"en-cb", 9225},
    {u"English - Ireland", u"en-ie", 6153},
    {u"English - Jamaica", u"en-jm", 8201},
    {u"English - New Zealand", u"en-nz", 5129},
    {u"English - Philippines", u"en-ph", 13321},
    {u"English - Southern Africa", u"en-za", 7177},
    {u"English - Trinidad", u"en-tt", 11273},
    {u"English - Great Britain", u"en-gb", 2057},
    {u"English - United States", u"en-us", 1033},
    {u"Estonian", u"et", 1061},
    {u"Farsi - Persian", u"fa", 1065},
    {u"Finnish", u"fi", 1035},
    {u"Faroese", u"fo", 1080},
    {u"French - France", u"fr-fr", 1036},
    {u"French - Belgium", u"fr-be", 2060},
    {u"French - Canada", u"fr-ca", 3084},
    {u"French - Luxembourg", u"fr-lu", 5132},
    {u"French - Switzerland", u"fr-ch", 4108},
    {u"Gaelic - Ireland", u"gd-ie", 2108},
    {u"Gaelic - Scotland", u"gd", 1084},
    {u"German - Germany", u"de-de", 1031},
    {u"German - Austria", u"de-at", 3079},
    {u"German - Liechtenstein", u"de-li", 5127},
    {u"German - Luxembourg", u"de-lu", 4103},
    {u"German - Switzerland", u"de-ch", 2055},
    {u"Greek", u"el", 1032},
    {u"Hebrew", u"he", 1037},
    {u"Hindi", u"hi", 1081},
    {u"Hungarian", u"hu", 1038},
    {u"Icelandic", u"is", 1039},
    {u"Indonesian", u"id", 1057},
    {u"Italian - Italy", u"it-it", 1040},
    {u"Italian - Switzerland", u"it-ch", 2064},
    {u"Japanese", u"ja", 1041},
    {u"Korean", u"ko", 1042},
    {u"Latvian", u"lv", 1062},
    {u"Lithuanian", u"lt", 1063},
    {u"FYRO Macedonia", u"mk", 1071},
    {u"Malay - Malaysia", u"ms-my", 1086},
    {u"Malay - Brunei", u"ms-bn", 2110},
    {u"Maltese", u"mt", 1082},
    {u"Marathi", u"mr", 1102},
    {u"Norwegian - Bokmål", u"no-no", 1044},
    {u"Norwegian - Nynorsk", u"no-no", 2068},
    {u"Polish", u"pl", 1045},
    {u"Portuguese - Portugal", u"pt-pt", 2070},
    {u"Portuguese - Brazil", u"pt-br", 1046},
    {u"Raeto-Romance", u"rm", 1047},
    {u"Romanian - Romania", u"ro", 1048},
    {u"Romanian - Moldova", u"ro-mo", 2072},
    {u"Russian", u"ru", 1049},
    {u"Russian - Moldova", u"ru-mo", 2073},
    {u"Sanskrit", u"sa", 1103},
    {u"Serbian - Cyrillic", u"sr-sp", 3098},
    {u"Serbian - Latin", u"sr-sp", 2074},
    {u"Setswana", u"tn", 1074},
    {u"Slovenian", u"sl", 1060},
    {u"Slovak", u"sk", 1051},
    {u"Sorbian", u"sb", 1070},
    {u"Spanish - Spain (Traditional)", u"es-es", 1034},
    {u"Spanish - Argentina", u"es-ar", 11274},
    {u"Spanish - Bolivia", u"es-bo", 16394},
    {u"Spanish - Chile", u"es-cl", 13322},
    {u"Spanish - Colombia", u"es-co", 9226},
    {u"Spanish - Costa Rica", u"es-cr", 5130},
    {u"Spanish - Dominican Republic", u"es-do", 7178},
    {u"Spanish - Ecuador", u"es-ec", 12298},
    {u"Spanish - Guatemala", u"es-gt", 4106},
    {u"Spanish - Honduras", u"es-hn", 18442},
    {u"Spanish - Mexico", u"es-mx", 2058},
    {u"Spanish - Nicaragua", u"es-ni", 19466},
    {u"Spanish - Panama", u"es-pa", 6154},
    {u"Spanish - Peru", u"es-pe", 10250},
    {u"Spanish - Puerto Rico", u"es-pr", 20490},
    {u"Spanish - Paraguay", u"es-py", 15370},
    {u"Spanish - El Salvador", u"es-sv", 17418},
    {u"Spanish - Uruguay", u"es-uy", 14346},
    {u"Spanish - Venezuela", u"es-ve", 8202},
    {u"Southern Sotho", u"st", 1072},
    {u"Swahili", u"sw", 1089},
    {u"Swedish - Sweden", u"sv-se", 1053},
    {u"Swedish - Finland", u"sv-fi", 2077},
    {u"Tamil", u"ta", 1097},
    {u"Tatar", u"tt", 1092},
    {u"Thai", u"th", 1054},
    {u"Turkish", u"tr", 1055},
    {u"Tsonga", u"ts", 1073},
    {u"Ukrainian", u"uk", 1058},
    {u"Urdu", u"ur", 1056},
    {u"Uzbek - Cyrillic", u"uz-uz", 2115},
    {u"Uzbek - Latin", u"uz-uz", 1091},
    {u"Vietnamese", u"vi", 1066},
    {u"Xhosa", u"xh", 1076},
    {u"Yiddish", u"yi", 1085},
    {u"Zulu", u"zu", 1077},
}};

} // namespace

// The span views static storage, so it stays valid for the whole program. Its rows follow the
// table's order, not identifier order, so callers must scan it rather than binary-search it.
std::span<const TLocaleTableRow> LocaleTable()
{
    return localeTable;
}

const TLocaleTableRow* FindLocale(std::int32_t lcid)
{
    // This is a linear scan of all 133 rows at worst. It stops at the first row whose identifier
    // matches.
    const auto row = std::find_if(localeTable.begin(), localeTable.end(),
                                  [lcid](const TLocaleTableRow& r) { return r.LCID == lcid; });
    return row == localeTable.end() ? nullptr : &*row;
}

QString LocaleEnglishName(std::int32_t lcid)
{
    const TLocaleTableRow* row = FindLocale(lcid);
    // An unknown identifier is padded to at least four upper-case hexadecimal digits: 9999 gives
    // "270F", and 70000 gives "11170".
    if (!row)
        return QStringLiteral("%1").arg(lcid, 4, 16, QLatin1Char('0')).toUpper();
    const QStringView name = row->EnglishName;
    // Keeps everything before the first space: "English - United States" becomes "English",
    // "Norwegian - Bokmål" becomes "Norwegian", and "FYRO Macedonia" becomes "FYRO". A name with
    // no space is returned whole.
    const qsizetype space = name.indexOf(u' ');
    return (space < 0 ? name : name.left(space)).toString();
}

QString LanguageMenuText(const TLocaleName& language)
{
    // Example: {1049, "Русский"} gives "Русский (Russian)". The two-argument arg fills both places
    // in one pass, so a language name that contains "%2" is not substituted a second time.
    return QStringLiteral("%1 (%2)").arg(language.Text, LocaleEnglishName(language.LCID));
}

} // namespace mendora
