/*
 * Keeps the shared device catalogue table, where types, brands and models are rows linked by
 * idparent, and serves the device picker and the order card. Additions go through EnsureDeviceNode
 * or EnsureDevicePath, which take a named server lock, open a transaction and find or insert each
 * name with a locking read. The same code splits and joins an order's device name and quotes names
 * for the questions. It also deletes the current entry of one picker list after asking, then
 * re-reads the lists that changed.
 */
#include "catalogues/device_catalogue.h"

#include "catalogues/catalogues_module.h"
#include "data/connection.h"
#include "data/data_module.h"
#include "data/database_error.h"
#include "data/dataset.h"
#include "data/transaction.h"
#include "locale/locales.h"
#include "locale/message_format.h"
#include "ui/question_service.h"

namespace mendora {

namespace {

// Every desk that adds to the device catalogue takes this lock of the server first, named
// after the database, so that two desks adding the same new name at once add it once. Older
// desks do not know it; they still write as before.
class DeviceCatalogueLock
{
public:
    // GET_LOCK waits up to 20 seconds and yields 1 only when it got the lock; a timeout or an
    // error gives another value and the constructor throws, so the callers never open their
    // transaction without the lock.
    explicit DeviceCatalogueLock(Connection& connection) : m_connection(connection)
    {
        if (m_connection.queryValue(QStringLiteral("SELECT GET_LOCK(CONCAT('mendora.devicename.', "
                                                   "IFNULL(DATABASE(), '')), :seconds)"),
                                    {{QStringLiteral("seconds"), 20}}) != "1")
            throw DatabaseError(Locales().TranslateMessage(messages::DeviceCatalogueBusy));
    }
    // Each caller declares its Transaction after the lock, so that object is destroyed first and
    // the lock is released after it.
    ~DeviceCatalogueLock()
    {
        try {
            m_connection.queryValue("SELECT RELEASE_LOCK(CONCAT('mendora.devicename.', "
                                    "IFNULL(DATABASE(), '')))");
        } catch (const DatabaseError&) {
            // The server lets the lock go with the session in any case.
        }
    }
    DeviceCatalogueLock(const DeviceCatalogueLock&) = delete;
    DeviceCatalogueLock& operator=(const DeviceCatalogueLock&) = delete;

private:
    Connection& m_connection;
};

// EnsureDeviceNode inside a transaction and the lock that the caller holds. The lookup is a
// locking read: it sees what other desks committed even inside an older transaction, and
// holds the found row until the commit.
DeviceNode ensureNode(Connection& connection, qint64 parentId, const QString& name)
{
    // A parent of -1 means the level above was skipped, so an empty brand also leaves the model
    // out; the result then has id -1 and inserted false.
    if (name.isEmpty() || parentId == -1)
        return {};
    // The name is matched across the whole table whatever its parent; when several rows share it,
    // the lowest id wins.
    const QByteArray found = connection.queryValue(
        QStringLiteral("SELECT id FROM devicename WHERE ( name = :name ) ORDER BY id LIMIT 1 "
                       "FOR UPDATE"),
        {{QStringLiteral("name"), name}});
    if (!found.isNull())
        return {found.toLongLong(), false};
    connection.execute(
        QStringLiteral("INSERT INTO devicename (idparent, name) VALUES (:parent, :name)"),
        {{QStringLiteral("parent"), parentId}, {QStringLiteral("name"), name}});
    return {static_cast<qint64>(connection.lastInsertId()), true};
}

// The id of the current row of a list; 0 when it is no positive number.
qint64 positiveId(const Dataset* list, const QString& field)
{
    // Example: " 42 " gives 42, while "0", "-3" or an empty text give 0, which the callers take as
    // nothing to delete.
    bool isNumber = false;
    const qint64 id = list->text(field).trimmed().toLongLong(&isNumber);
    return isNumber && id > 0 ? id : 0;
}

QString nameOf(const Dataset* list, const QString& field)
{
    // A closed or empty list gives an empty name rather than a field of no row.
    return list && list->isOpen() && !list->isEmpty() ? list->text(field) : QString();
}

} // namespace

void RegisterDeviceCatalogueMessages()
{
    using namespace messages;
    for (const QStringView text :
         {DeleteDeviceTypeQuestion, DeleteDeviceBrandQuestion, DeleteModelGroupQuestion,
          DeleteDeviceModelQuestion, DeviceAdded, DeviceCatalogueBusy})
        Locales().RegisterMessage(text);
}

DeviceNode EnsureDeviceNode(Connection& connection, qint64 parentId, const QString& name)
{
    // Checked before the lock, so an empty name or a skipped parent costs no trip to the server.
    if (name.isEmpty() || parentId == -1)
        return {};
    DeviceCatalogueLock lock(connection);
    Transaction transaction(connection);
    const DeviceNode node = ensureNode(connection, parentId, name);
    transaction.commit();
    return node;
}

bool EnsureDevicePath(Connection& connection, const QString& type, const QString& brand,
                      const QString& model)
{
    if (type.isEmpty())
        return false;
    DeviceCatalogueLock lock(connection);
    Transaction transaction(connection);
    // Types sit under parent 0. Example: type "Phone" is found as id 5, brand "Acme" is inserted
    // under 5, and an empty model returns id -1; the result is true because the brand was added.
    const DeviceNode typeNode = ensureNode(connection, 0, type);
    const DeviceNode brandNode = ensureNode(connection, typeNode.id, brand);
    const DeviceNode modelNode = ensureNode(connection, brandNode.id, model);
    transaction.commit();
    return typeNode.inserted || brandNode.inserted || modelNode.inserted;
}

QString DeviceBrandPart(const QString& deviceName)
{
    // Example: "Acme X 2" gives brand "Acme" and model "X 2"; " X" gives an empty brand and model
    // "X".
    const qsizetype space = deviceName.indexOf(u' ');
    return space < 0 ? deviceName : deviceName.left(space);
}

QString DeviceModelPart(const QString& deviceName)
{
    const qsizetype space = deviceName.indexOf(u' ');
    return space < 0 ? QString() : deviceName.mid(space + 1);
}

QString JoinDeviceName(const QString& brand, const QString& model)
{
    if (brand.isEmpty())
        return model;
    if (model.isEmpty())
        return brand;
    return brand + u' ' + model;
}

bool OffersAddToCatalogue(const QString& type, const QString& deviceName)
{
    return !type.isEmpty() && !DeviceBrandPart(deviceName).isEmpty() &&
           !DeviceModelPart(deviceName).isEmpty();
}

QString QuotedName(const QString& text)
{
    // Example: O'Neil becomes 'O''Neil' in its outer quotes.
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

DeviceChoice CurrentDeviceChoice(const CataloguesModule& catalogues)
{
    const QString name = QStringLiteral("name");
    return {nameOf(catalogues.deviceTypes(), name), nameOf(catalogues.brands(), name),
            nameOf(catalogues.models(), name),
            nameOf(catalogues.modelGroups(), QStringLiteral("devicebrandgroup"))};
}

bool DeleteCurrentDeviceEntry(CataloguesModule& catalogues, DeviceLevel level,
                              QuestionService& questions)
{
    // Read before any delete, while every list still shows the entry that the question names.
    const DeviceChoice choice = CurrentDeviceChoice(catalogues);
    const QString id = QStringLiteral("id");
    Dataset* list = nullptr;
    QStringView question;
    QString named;
    switch (level) {
    case DeviceLevel::Type:
        list = catalogues.deviceTypes();
        question = messages::DeleteDeviceTypeQuestion;
        named = choice.type;
        break;
    case DeviceLevel::Brand:
        list = catalogues.brands();
        question = messages::DeleteDeviceBrandQuestion;
        named = choice.type + u' ' + choice.brand;
        break;
    case DeviceLevel::Group:
        list = catalogues.modelGroups();
        question = messages::DeleteModelGroupQuestion;
        // The question names the whole path, for example type, brand and letter: "Phone Acme A".
        named = choice.type + u' ' + choice.brand + u' ' + choice.group;
        break;
    case DeviceLevel::Model:
        list = catalogues.models();
        question = messages::DeleteDeviceModelQuestion;
        named = choice.type + u' ' + choice.brand + u' ' + choice.model;
        break;
    }
    // Checked after the switch, so a level that set no list also deletes nothing.
    if (!list || !list->isOpen() || list->isEmpty())
        return false;
    const QString text = FormatMessage(Locales().TranslateMessage(question), {QuotedName(named)});
    // Any answer but Yes stops here, before any statement runs.
    if (questions.ask(text, MessageKind::Warning, YesNoButtons) != MessageResult::Yes)
        return false;

    Connection& connection = catalogues.dm().connection();
    switch (level) {
    case DeviceLevel::Type:
    case DeviceLevel::Model: {
        // Only the one row with the current id goes, in a single statement without a transaction.
        const qint64 rowId = positiveId(list, id);
        if (rowId == 0)
            return false;
        connection.execute(QStringLiteral("DELETE FROM devicename WHERE ( id = :id )"),
                           {{id, rowId}});
        break;
    }
    case DeviceLevel::Brand: {
        const qint64 brandId = positiveId(list, id);
        if (brandId == 0)
            return false;
        // The brand's direct children and then the brand itself are deleted in one transaction,
        // committed only after both statements ran.
        Transaction transaction(connection);
        connection.execute(QStringLiteral("DELETE FROM devicename WHERE ( idparent = :id )"),
                           {{id, brandId}});
        connection.execute(QStringLiteral("DELETE FROM devicename WHERE ( id = :id )"),
                           {{id, brandId}});
        transaction.commit();
        break;
    }
    case DeviceLevel::Group: {
        // A group row has no id of its own; its idgroup column carries the brand's id. Example:
        // brand 12 and letter "a" delete every model under 12 whose name starts with "a" or "A".
        const qint64 brandId = positiveId(list, QStringLiteral("idgroup"));
        if (brandId == 0)
            return false;
        connection.execute(QStringLiteral("DELETE FROM devicename WHERE ( idparent = :id ) AND "
                                          "( UPPER( LEFT( name, 1 ) ) = UPPER( :letter ) )"),
                           {{id, brandId}, {QStringLiteral("letter"), choice.group}});
        break;
    }
    }
    // The list of the deleted entry is read again; the lists below it follow it. A model's
    // letter group goes with its last model, so the groups are read again too.
    if (level == DeviceLevel::Model)
        catalogues.modelGroups()->refresh();
    list->refresh();
    return true;
}

} // namespace mendora
