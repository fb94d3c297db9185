#pragma once

namespace mendora {

// The four reports over the listed orders.
enum class ReportKind
{
    General = 1,    // "За виконаними роботами" › "Загальний"
    Client = 2,     // › "Клієнт"
    Technician = 3, // › "Майстер": the orders the chosen technician worked on
    Simplified = 4, // "Спрощений": order rows only
};

// Where a report goes from the menu.
enum class ReportOutput
{
    Preview = 1,
    Excel = 2,
    Html = 3,
};

// The files a report is written to.
enum class ReportFormat
{
    Pdf,
    Xlsx,
    Html,
};

// The rows of a report, nested in this order: an order, then per repair cycle the cycle,
// its works and its fitted parts.
enum class BandKind
{
    Order,
    Cycle,
    Work,
    Part,
};

// The fields of each row kind, as the rows hold their texts.
namespace report_field {
enum Order
{
    DocNum,
    DeviceName,
    Imei,
    Client,
    Payed,
    Cost3,
    Contacts,
    OrderFieldCount
};
enum Cycle
{
    TimeReceive,
    DateReceive,
    DateIssue,
    CostRepair,
    CostPayed,
    Faults,
    Technician,
    CycleFieldCount
};
enum Work
{
    DateRepair,
    CostWorks,
    Works,
    GuaranteeDays,
    WorkJobber,
    WorkFieldCount
};
enum Part
{
    DateInstall,
    CostTotal,
    Count,
    PartName,
    PartJobber,
    PartFieldCount
};
} // namespace report_field

} // namespace mendora
