#pragma once

#include <QString>
#include <QStringView>

namespace mendora {

class CataloguesModule;
class Connection;
class QuestionService;

namespace messages {
// The questions before a delete in the device picker; the place holds the quoted names.
inline constexpr QStringView DeleteDeviceTypeQuestion = u"Видалити тип пристрою %s?";
inline constexpr QStringView DeleteDeviceBrandQuestion = u"Видалити бренд %s?";
inline constexpr QStringView DeleteModelGroupQuestion = u"Видалити групу моделей %s?";
inline constexpr QStringView DeleteDeviceModelQuestion = u"Видалити модель %s?";
// The add-to-catalogue button of the order card reports what it added.
inline constexpr QStringView DeviceAdded = u"Додано: %s";
// Another desk held the catalogue too long while this one wanted to add to it.
inline constexpr QStringView DeviceCatalogueBusy =
    u"Каталог пристроїв зараз змінює інше робоче місце; спробуйте ще раз";
} // namespace messages

// The catalogue's messages above, for the catalogue's registration.
void RegisterDeviceCatalogueMessages();

// The row of the device catalogue that EnsureDeviceNode found or made; id -1 when it did
// nothing (an empty name or a parent that was itself skipped).
struct DeviceNode
{
    qint64 id = -1;
    bool inserted = false;
};

// Finds a catalogue row by its name alone, in the whole table whatever its parent, and makes
// it under `parentId` when there is none. Names stay unique in practice because nothing else
// adds to the catalogue. It runs in one transaction under the catalogue's lock, so that two
// desks adding the same name at once add it once.
DeviceNode EnsureDeviceNode(Connection& connection, qint64 parentId, const QString& name);

// Makes sure that the type, the brand under it and the model under the brand exist (each found
// by name, see EnsureDeviceNode): true when at least one row was added. An empty type does
// nothing; an empty brand skips the model too; an empty model ensures type and brand only.
// One transaction under the catalogue's lock.
bool EnsureDevicePath(Connection& connection, const QString& type, const QString& brand,
                      const QString& model);

// The parts of an order's device name (brand and model joined by one space): the text before
// the first space (the whole text without a space; nothing is trimmed, so a text that starts
// with a space has an empty brand) and the text after it (empty without a space).
QString DeviceBrandPart(const QString& deviceName);
QString DeviceModelPart(const QString& deviceName);
// Brand and model joined by one space, an empty part left out.
QString JoinDeviceName(const QString& brand, const QString& model);
// Whether the order card offers its add-to-catalogue button for these texts: type, brand
// part and model part all non-empty.
bool OffersAddToCatalogue(const QString& type, const QString& deviceName);

// A text in single quotes, a single quote inside doubled, as the questions show names.
QString QuotedName(const QString& text);

// The four lists of the device picker, each of which can lose its current entry.
enum class DeviceLevel
{
    Type,
    Brand,
    Group,
    Model
};

// The names of the current rows of the type, brand and model lists, and the current group.
struct DeviceChoice
{
    QString type;
    QString brand;
    QString model;
    QString group;
};
DeviceChoice CurrentDeviceChoice(const CataloguesModule& catalogues);

// Deletes the current entry of one list after asking (warning, Yes and No): a type alone (its
// brands and models stay in the table, out of reach of the lists), a brand with its models, a
// letter group (every model of the brand whose name starts with either case of the letter),
// a model. An empty list, an answer other than Yes or an id that is not a positive number
// deletes nothing. The list is read again after a delete (after a model's delete, the letter
// groups too, since a group goes with its last model). True when the statements ran.
bool DeleteCurrentDeviceEntry(CataloguesModule& catalogues, DeviceLevel level,
                              QuestionService& questions);

} // namespace mendora
