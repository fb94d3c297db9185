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
inline constexpr QStringView ProblemsFound = u"Під час підготовки документа виявлено такі помилки:";
inline constexpr QStringView ContinueQuestion = u"Продовжити виконання підготовки документа?";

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

// The --document command: the number asked for; the template's path; the server and database,
// then the order's number; the document's caption, then the order's number; the PDF file.
inline constexpr QStringView NoSuchDocument =
    u"Документа %s немає: документи мають номери від 1 до 4";
inline constexpr QStringView NoTemplate = u"%s: шаблону немає";
inline constexpr QStringView NoSuchOrder = u"%s: замовлення № %s немає";
inline constexpr QStringView DocumentOfOrder = u"%s, замовлення № %s";
inline constexpr QStringView NotShownForPrinting = u"Документ не вдалося показати для друку";
inline constexpr QStringView PdfNotWritten = u"%s: PDF не записано";

// The made-up order that shows what a template gives.
inline constexpr QStringView ExampleClient = u"Петренко Олена Іванівна";
inline constexpr QStringView ExampleDeviceType = u"Мобільний телефон";
inline constexpr QStringView ExampleFaultCharging = u"Не заряджається";
inline constexpr QStringView ExampleFaultGlass = u"Розбите скло";
inline constexpr QStringView ExampleMemos = u"Подряпини на корпусі";
inline constexpr QStringView ExampleWorkConnector = u"Заміна роз'єму живлення";
inline constexpr QStringView ExampleWorkGlass = u"Заміна захисного скла";
inline constexpr QStringView ExamplePartConnector = u"Роз'єм живлення USB-C";
inline constexpr QStringView ExamplePartGlass = u"Скло дисплея";

} // namespace document_messages

// Every text above.
const QList<QStringView>& DocumentMessages();
void RegisterDocumentMessages(TLocales& locales);

} // namespace mendora
