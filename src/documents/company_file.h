#pragma once

#include <QString>

namespace mendora {

// The service centre's own details, from the section "Company Information" of the company
// file (Mendora.ini in the program folder). A missing file, section or key reads as empty.
struct CompanyInformation
{
    QString status;
    QString name;
    QString address;
    QString phones;
    QString timetable;
};

CompanyInformation ReadCompanyInformation(const QString& path);
// The company file of a program folder.
QString CompanyFilePath(const QString& programFolder);

} // namespace mendora
