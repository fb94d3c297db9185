#pragma once

#include <QList>
#include <QStringView>

namespace mendora {

class TLocales;

// The texts the documents show or put into a document, in the base language; they pass
// through the catalogue before they are used.
namespace document_messages {

// The captions of the four documents.
inline constexpr QStringView Receipt = u"Документ про прийом";
inline constexpr QStringView WorkGuarantee = u"Гарантія на роботу";
inline constexpr QStringView WorksAct = u"Акт виконаних робіт";
inline constexpr QStringView RegularClientReceipt = u"Документ про прийом для постійного клієнта";

// The required-field check of the receipt.
inline constexpr QStringView NoClient = u"не заповнено поле 'клієнт'";
inline constexpr QStringView NoModel = u"не заповнено поле 'модель'";
inline constexpr QStringView NoImei = u"не заповнено поле 'IMEI'";
inline constexpr QStringView NoFaults = u"не заповнено поле 'несправності'";
inline constexpr QStringView ProblemsFound =
    u"В процесі підготовки документу виявлені наступні помилки:";
inline constexpr QStringView ContinueQuestion = u"Продовжити виконання підготовки документу?";

// Words put into a document.
inline constexpr QStringView WarrantyService = u"гарантійне обслуговування";
inline constexpr QStringView DeadlineUntil = u"термін виконання до ";
inline constexpr QStringView Days = u"дн.";
inline constexpr QStringView Battery = u"батарея ";
inline constexpr QStringView BackCover = u"задня кришка";
inline constexpr QStringView MemoryCard = u"карта пам'яті ";
inline constexpr QStringView Charger = u"зарядний пристрій ";

// The document window.
inline constexpr QStringView NoPrinter =
    u"Принтер за замовчуванням не знайдено. Збережіть документ у PDF або налаштуйте принтер.";
inline constexpr QStringView PdfFailed = u"Не вдалося зберегти PDF у файл %s";
inline constexpr QStringView PdfSaved = u"Документ збережено у файл %s";
inline constexpr QStringView PdfFilter = u"Документи PDF (*.pdf)";

} // namespace document_messages

// Every text above.
const QList<QStringView>& DocumentMessages();
void RegisterDocumentMessages(TLocales& locales);

} // namespace mendora
