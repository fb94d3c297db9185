/*
 * Gathers what a printed document needs from the order, repair-cycle, work and spare-part lists:
 * the current order and cycle as records looked up without case, each work with its guarantee
 * days, each part's name, and the client group's name fetched by its id. The lists come either
 * from open windows, which PrepareDocumentLists readies and CheckDocumentFields checks, or from
 * read-only datasets that ReadOrderDocument opens for one document number. ExampleDocumentData
 * builds the same structure from fixed and translated values, without a database.
 */
#include "documents/document_data.h"

#include "data/connection.h"
#include "data/dataset.h"
#include "data/money.h"
#include "documents/document_kinds.h"
#include "documents/document_messages.h"
#include "locale/locales.h"
#include "ui/question_service.h"

#include <QDate>
#include <QDateTime>

namespace mendora {

namespace {

QString translated(QStringView text)
{
    return Locales().TranslateMessage(text);
}

void openIfClosed(Dataset* list)
{
    // Lists that are already open are left alone and keep their current row.
    if (list && !list->isOpen())
        list->open();
}

DocumentRecord currentRecord(const Dataset* list)
{
    DocumentRecord record;
    // The record returned here has present false and no cells, so every cell lookup on it gives
    // null.
    if (!list || !list->isOpen() || list->isEmpty() || list->currentRow() < 0)
        return record;
    record.present = true;
    for (int field = 0; field < list->fieldCount(); ++field) {
        const FieldInfo& info = list->fieldInfo(field);
        // Each field of the current row is stored under its lower-cased name, and float fields are
        // marked as numbers.
        record.set(info.name, list->value(field), info.kind == FieldKind::Float);
    }
    return record;
}

QString clientGroupName(const DocumentRecord& order, Connection& connection)
{
    const DocumentRecord::Cell* group = order.cell(QStringLiteral("clntstate"));
    // No order or no group cell gives an empty name, with no query run.
    if (!order.present || !group)
        return {};
    bool whole = false;
    // The text is trimmed first, so "7 " gives id 7. Text that is not a whole number, such as an
    // empty value, queries id 0 instead of failing.
    const qlonglong id = group->value.toString().trimmed().toLongLong(&whole);
    const QByteArray name =
        connection.queryValue(QStringLiteral("select name from clientscategorys where id = :id"),
                              {{QStringLiteral("id"), whole ? id : 0}});
    return connection.decode(name);
}

} // namespace

const DocumentRecord::Cell* DocumentRecord::cell(const QString& column) const
{
    // Keys are stored lower-cased by set, so "ClntState" and "clntstate" find the same cell.
    const auto found = cells.constFind(column.toLower());
    return found == cells.constEnd() ? nullptr : &found.value();
}

void DocumentRecord::set(const QString& column, const QVariant& value, bool isNumber)
{
    // A second set for the same column replaces the first cell.
    cells.insert(column.toLower(), Cell{value, isNumber});
}

void PrepareDocumentLists(const DocumentKind& kind, const DocumentDatasets& lists)
{
    // AsTheyAre leaves every list untouched. Any other kind moves the cycles list to its last row,
    // and LastCycleDetails also opens the works and parts lists.
    if (kind.lists == DocumentLists::AsTheyAre)
        return;
    openIfClosed(lists.cycles);
    if (lists.cycles)
        lists.cycles->last();
    if (kind.lists == DocumentLists::LastCycleDetails) {
        openIfClosed(lists.works);
        openIfClosed(lists.parts);
    }
}

QStringList MissingReceiptFields(const DocumentDatasets& lists)
{
    using namespace document_messages;
    QStringList missing;
    // A list that is missing or closed counts as an empty field, so its messages are listed too.
    const auto empty = [](const Dataset* list, const char* column) {
        return !list || !list->isOpen() ||
               list->text(QString::fromLatin1(column)).trimmed().isEmpty();
    };
    if (empty(lists.orders, "client"))
        missing << translated(NoClient);
    if (empty(lists.orders, "devicename"))
        missing << translated(NoModel);
    if (empty(lists.orders, "imei"))
        missing << translated(NoImei);
    // Faults are checked on the last cycle, so the cycles list is opened and moved there. Anything
    // else showing that list moves with it.
    openIfClosed(lists.cycles);
    if (lists.cycles)
        lists.cycles->last();
    if (empty(lists.cycles, "faults"))
        missing << translated(NoFaults);
    return missing;
}

bool CheckDocumentFields(const DocumentKind& kind, const DocumentDatasets& lists,
                         QuestionService& questions)
{
    // Kinds that do not check fields always pass.
    if (!kind.checksFields)
        return true;
    const QStringList missing = MissingReceiptFields(lists);
    if (missing.isEmpty())
        return true;
    // For example, two missing fields give the heading, two lines starting with " - ", a blank
    // line and the question. Only Yes lets the document go on.
    QString text = translated(document_messages::ProblemsFound) + u'\n';
    for (const QString& line : missing)
        text += QStringLiteral(" - ") + line + u'\n';
    text += u'\n' + translated(document_messages::ContinueQuestion);
    return questions.ask(text, MessageKind::Warning, YesNoButtons) == MessageResult::Yes;
}

DocumentData CollectDocumentData(const DocumentDatasets& lists, Connection& connection)
{
    DocumentData data;
    data.order = currentRecord(lists.orders);
    data.cycle = currentRecord(lists.cycles);
    data.clientGroup = clientGroupName(data.order, connection);
    // Walked by row, so the windows that show the lists do not follow.
    if (const Dataset* works = lists.works; works && works->isOpen()) {
        const int text = works->fieldIndex(QStringLiteral("works"));
        const int days = works->fieldIndex(QStringLiteral("guarantytherm"));
        // A missing column gives empty text or an empty value for each row instead of skipping
        // rows, so there is still one entry per work.
        for (int row = 0; row < works->recordCount(); ++row)
            data.works.append({text >= 0 ? works->textAt(row, text) : QString(),
                               days >= 0 ? works->valueAt(row, days) : QVariant()});
    }
    if (const Dataset* parts = lists.parts; parts && parts->isOpen()) {
        const int name = parts->fieldIndex(QStringLiteral("sparepartname"));
        for (int row = 0; row < parts->recordCount(); ++row)
            data.parts.append(name >= 0 ? parts->textAt(row, name) : QString());
    }
    return data;
}

std::optional<DocumentData> ReadOrderDocument(Connection& connection, qint64 documentNumber)
{
    // The datasets live only for this call; the returned data holds values taken from them.
    Dataset orders(connection);
    orders.setReadOnly(true);
    orders.setSql(QStringLiteral("select * from maindatabase where docnum = :docnum"));
    orders.setParameter(QStringLiteral("docnum"), documentNumber);
    orders.open();
    // When no order has this number, the result is nullopt rather than empty data.
    if (orders.isEmpty())
        return std::nullopt;
    const QVariant orderId = orders.value(QStringLiteral("id"));

    Dataset cycles(connection);
    cycles.setReadOnly(true);
    cycles.setSql(
        QStringLiteral("select * from mobilefaults where idmobilerepair = :id order by id"));
    cycles.setParameter(QStringLiteral("id"), orderId);
    cycles.open();
    // Cycles are ordered by id, so the last row is the newest cycle, and the document describes
    // that one.
    cycles.last();
    // With no cycle, id 0 is used to select works and parts.
    const QVariant cycleId = cycles.isEmpty() ? QVariant(0) : cycles.value(QStringLiteral("id"));

    Dataset works(connection);
    works.setReadOnly(true);
    works.setSql(
        QStringLiteral("select * from mobileworks where idmobilefaults = :id order by id"));
    works.setParameter(QStringLiteral("id"), cycleId);
    works.open();

    Dataset parts(connection);
    parts.setReadOnly(true);
    // The left join keeps a part that has no matching row in the names table; its name is then
    // null.
    parts.setSql(QStringLiteral(
        "select p.id, n.name as sparepartname, p.count, p.cost, p.costtotal\n"
        "from mobilespareparts p left join sparepartsnames n on n.id = p.idsparepartname\n"
        "where p.idmobilefaults = :id order by p.id"));
    parts.setParameter(QStringLiteral("id"), cycleId);
    parts.open();

    // The works and parts lists hold every row of the chosen cycle, and CollectDocumentData walks
    // all of them.
    return CollectDocumentData({&orders, &cycles, &works, &parts}, connection);
}

DocumentData ExampleDocumentData()
{
    using namespace document_messages;
    const auto tr = [](QStringView text) { return Locales().TranslateMessage(text); };
    DocumentData data;
    // Dates are set relative to today, for example a term three days ahead and an issue date two
    // days ahead.
    const QDate today = QDate::currentDate();
    data.order.present = true;
    data.order.set(QStringLiteral("docnum"), qlonglong(1024));
    data.order.set(QStringLiteral("client"), tr(ExampleClient));
    data.order.set(QStringLiteral("contacts"), QStringLiteral("+380 67 123 45 67"));
    data.order.set(QStringLiteral("clntstate"), qlonglong(0));
    data.order.set(QStringLiteral("devicetype"), tr(ExampleDeviceType));
    data.order.set(QStringLiteral("devicename"), QStringLiteral("Samsung Galaxy A52"));
    data.order.set(QStringLiteral("imei"), QStringLiteral("356938035643809"));
    data.order.set(QStringLiteral("bserial"), QStringLiteral("EB-BA525ABY"));
    data.order.set(QStringLiteral("chserial"), QString());
    data.order.set(QStringLiteral("kimemorycardserial"), QString());
    data.order.set(QStringLiteral("mobilekit"), qlonglong(1 + 2 + 16));
    data.order.set(QStringLiteral("stateextended"), qlonglong(0));
    data.order.set(QStringLiteral("dateterm"), today.addDays(3));
    data.order.set(QStringLiteral("timeterm"), QTime(18, 0));
    data.cycle.present = true;
    data.cycle.set(QStringLiteral("datereceive"), today);
    data.cycle.set(QStringLiteral("dateissue"), today.addDays(2));
    data.cycle.set(QStringLiteral("faults"),
                   tr(ExampleFaultCharging) + u'\n' + tr(ExampleFaultGlass));
    data.cycle.set(QStringLiteral("memos"), tr(ExampleMemos));
    // Money values are marked as numbers, as float columns are when the data comes from a dataset.
    data.cycle.set(QStringLiteral("costaproxim"), QVariant::fromValue(Money::fromHryvnias(1500)),
                   true);
    data.cycle.set(QStringLiteral("costrepair"), QVariant::fromValue(Money::fromKopecks(145050)),
                   true);
    data.cycle.set(QStringLiteral("costservice"), QVariant::fromValue(Money::fromHryvnias(10)),
                   true);
    data.cycle.set(QStringLiteral("stateextended"), qlonglong(0));
    // Each work pairs its text with a number of guarantee days, the same shape CollectDocumentData
    // builds from "guarantytherm".
    data.works = {{tr(ExampleWorkConnector), qlonglong(90)}, {tr(ExampleWorkGlass), qlonglong(30)}};
    data.parts = {tr(ExamplePartConnector), tr(ExamplePartGlass)};
    return data;
}

} // namespace mendora
