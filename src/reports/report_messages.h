/*
 * Declares the report texts as constexpr QStringView constants in the base language, grouped by
 * where they appear, together with the function that registers them. Callers translate a constant
 * with TranslateMessage. For texts with %s or %d they then fill the placeholders in order through
 * FormatMessage, as report_export.cpp does with WriteFailed and its file and reason.
 */
#pragma once

#include <QStringView>

namespace mendora {

// A forward declaration is enough, because only a reference appears here.
class TLocales;

// The texts the reports show, in the base language; they pass through the catalogue before
// they are shown.
namespace report_messages {

// One title per ReportKind; the inline constexpr constants are shared by every file that includes
// this header.
inline constexpr QStringView GeneralTitle = u"Звіт за виконаними роботами - загальний";
inline constexpr QStringView ClientTitle = u"Звіт за виконаними роботами - клієнт";
inline constexpr QStringView TechnicianTitle = u"Звіт за виконаними роботами - майстер";
inline constexpr QStringView SimplifiedTitle = u"Звіт за телефонами - спрощений";

// The order columns' headers, in the order the report_field::Order fields begin.
inline constexpr QStringView NumberHeader = u"№";
inline constexpr QStringView ModelHeader = u"Модель";
inline constexpr QStringView ImeiHeader = u"IMEI";
inline constexpr QStringView OwnerHeader = u"Власник";
inline constexpr QStringView PaidHeader = u"Сплачено";
inline constexpr QStringView ToPayHeader = u"До сплати";
inline constexpr QStringView Total = u"Всього";
inline constexpr QStringView WorksTotal = u"Робіт";
inline constexpr QStringView PartsTotal = u"Запчастин";
inline constexpr QStringView Days = u"дн.";

// The labels of the workbook's rows.
inline constexpr QStringView Received = u"Прийнято";
inline constexpr QStringView Issued = u"Видано";
inline constexpr QStringView WorksLabel = u"Роботи";
inline constexpr QStringView PartsLabel = u"Запчастини";

// The command's question and refusals.
inline constexpr QStringView Preparing = u"Підготовка звіту:";
inline constexpr QStringView WithoutHistory = u"Не показувати історію ремонтів";
inline constexpr QStringView NoTechnician = u"Не вибрано майстра для звітності";
inline constexpr QStringView CannotView = u"Неможливо переглянути даний звіт.";
inline constexpr QStringView NoRightsToView = u"У вас недостатньо прав для перегляду звіту.";

// Files.
inline constexpr QStringView WorkbookName = u"Звіт";
inline constexpr QStringView WorkbookFilter = u"Книга Excel";
inline constexpr QStringView HtmlFilter = u"HTML-файл";
inline constexpr QStringView PdfFilter = u"Документ PDF";
// One %s, filled with the file's path.
inline constexpr QStringView Saved = u"Звіт збережено: %s";
inline constexpr QStringView Cancelled = u"Звіт скасовано";
// Two placeholders: the file first, the reason second, the order in which report_export.cpp and
// report_html.cpp pass them.
inline constexpr QStringView WriteFailed = u"Не вдалося записати звіт %s: %s";
inline constexpr QStringView Busy = u"Попередній звіт ще записується";
// The --report command: the file written.
inline constexpr QStringView Written = u"Звіт записано: %s";

// The preview window.
inline constexpr QStringView PreviewTitle = u"Перегляд звіту";
inline constexpr QStringView PrintButton = u"Друк…";
inline constexpr QStringView SavePdfButton = u"Зберегти PDF…";
inline constexpr QStringView CloseButton = u"Закрити";
// The page number first, then the page count.
inline constexpr QStringView PageOf = u"Сторінка %d з %d";
inline constexpr QStringView CancelButton = u"Скасувати";

} // namespace report_messages

// Registers the texts above with the catalogue.
void RegisterReportMessages(TLocales& locales);

} // namespace mendora
