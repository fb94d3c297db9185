/*
 * Builds fake computers in temporary folders, each with a database server service unit, option
 * files and data folders. It then checks what server discovery reads from them. Option files are
 * merged as the server reads them, so version groups, loose options, later groups and a
 * --defaults-file on the service command line all count. From the data folders found, only the
 * matching database folders are listed, each name once. Without a service unit nothing is found.
 * Without any datadir option the server's compiled-in folder is used, and a private instance's
 * data folder is added after the others.
 */
#include "settings/server_discovery.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace mendora;

namespace {

// Parent folders are made first. A failed open ends only this helper, through ASSERT_TRUE.
void write(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A computer in a folder: a service unit, option files and a data folder.
struct Computer
{
    QTemporaryDir root;
    ServerLocations where;

    // All locations point into the temporary root, with etc/my.cnf listed before etc/mysql/my.cnf.
    Computer()
    {
        where.serviceUnits = {root.filePath("lib/systemd/system/mariadb.service")};
        where.optionFiles = {root.filePath("etc/my.cnf"), root.filePath("etc/mysql/my.cnf")};
    }
    QString path(const char* relative) const { return root.filePath(QString::fromUtf8(relative)); }
    void service(const QByteArray& execStart)
    {
        write(path("lib/systemd/system/mariadb.service"),
              "[Unit]\nDescription=MariaDB\n[Service]\nExecStart=" + execStart + "\n");
    }
    // Creates two folders that are expected in the listing, two that are not, and a plain file.
    // This shows the listing skips other names and non-folders.
    void dataFolders(const char* dataDir)
    {
        for (const char* name : {"servicecenter", "ServiceCenter_test", "mysql", "service"})
            QDir().mkpath(path(dataDir) + u'/' + QString::fromUtf8(name));
        write(path(dataDir) + QStringLiteral("/servicecenter.bak"), "not a folder");
    }
};

// The listing order is not part of what is checked, so both sides are compared sorted.
QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

TEST(ServerDiscovery, TheDataFolderFromTheOptionFilesListsServiceCenterFolders)
{
    Computer pc;
    pc.dataFolders("var/lib/mysql");
    pc.service("/usr/sbin/mariadbd $MYSQLD_OPTS");
    // The datadir comes only from the included 50-server.cnf, while the socket option comes from
    // the main file.
    write(pc.path("etc/mysql/my.cnf"), "[client-server]\nsocket = /run/mysqld/mysqld.sock\n"
                                       "!includedir " +
                                           pc.path("etc/mysql/conf.d").toUtf8() + "\n");
    write(pc.path("etc/mysql/conf.d/50-server.cnf"),
          "[mysqld]\nuser = mysql\ndatadir = " + pc.path("var/lib/mysql").toUtf8() + "\n");
    TMySQLConfig config;
    config.Load(pc.where);
    ASSERT_NE(config.Find(QStringLiteral("datadir")), nullptr);
    // The lookup by DATADIR finds the key written as datadir, so option names are matched
    // regardless of case.
    EXPECT_EQ(config.Find(QStringLiteral("DATADIR"))->Value, pc.path("var/lib/mysql"));
    EXPECT_EQ(sorted(LocalServiceCenterDatabases(pc.where)),
              QStringList({"ServiceCenter_test", "servicecenter"}));
    EXPECT_EQ(ServerOption(ServiceOptionFiles(pc.where), QStringLiteral("socket")),
              QStringLiteral("/run/mysqld/mysqld.sock"));
}

TEST(ServerDiscovery, SlashesAndQuotesOfTheDataFolderListTheSameFolders)
{
    Computer pc;
    pc.dataFolders("data");
    pc.service("/usr/sbin/mariadbd");
    const QByteArray plain = pc.path("data").toUtf8();
    QByteArray doubled = plain;
    doubled.replace("/data", "//data");
    for (const QByteArray& written :
         {plain, plain + "/", doubled + "//", "\"" + plain + "/\"", "'" + plain + "'"}) {
        SCOPED_TRACE(written.toStdString());
        write(pc.path("etc/my.cnf"), "[mysqld]\ndatadir=" + written + "\n");
        EXPECT_EQ(sorted(LocalServiceCenterDatabases(pc.where)),
                  QStringList({"ServiceCenter_test", "servicecenter"}));
    }
}

TEST(ServerDiscovery, WhatFindsNothing)
{
    {
        // No server service at all, though an option file names a data folder.
        Computer pc;
        pc.dataFolders("data");
        write(pc.path("etc/my.cnf"), "[mysqld]\ndatadir=" + pc.path("data").toUtf8() + "\n");
        TMySQLConfig config;
        config.Load(pc.where);
        EXPECT_EQ(config.Find(QStringLiteral("DataDir")), nullptr);
        // Without a service unit nothing is listed, though an option file names an existing data
        // folder.
        EXPECT_TRUE(LocalServiceCenterDatabases(pc.where).isEmpty());
    }
    {
        // Option files without a datadir (one in a client group only), or none at all: the
        // folder the server was built with, not the client's.
        Computer pc;
        pc.dataFolders("data");
        pc.service("/usr/sbin/mariadbd");
        TMySQLConfig config;
        config.Load(pc.where);
        // With no option files, and again with a datadir only in the client group, the value falls
        // back to the compiled-in folder.
        EXPECT_EQ(config.Values(QStringLiteral("DataDir")), QStringList{CompiledInDataDir()});
        write(pc.path("etc/my.cnf"),
              "[client]\ndatadir=" + pc.path("data").toUtf8() + "\n[mysqld]\nport=3306\n");
        config.Load(pc.where);
        EXPECT_EQ(config.Values(QStringLiteral("DataDir")), QStringList{CompiledInDataDir()});
    }
    {
        // A data folder that does not exist.
        Computer pc;
        pc.service("/usr/sbin/mariadbd");
        write(pc.path("etc/my.cnf"), "[mysqld]\ndatadir=" + pc.path("gone").toUtf8() + "\n");
        EXPECT_TRUE(LocalServiceCenterDatabases(pc.where).isEmpty());
    }
    // An empty data folder path lists nothing.
    EXPECT_TRUE(DatabaseFolders(QString()).isEmpty());
}

TEST(ServerDiscovery, AServiceCommandLineNamingAnOptionFileReplacesTheUsualOnes)
{
    Computer pc;
    pc.dataFolders("shop data");
    // This datadir points nowhere and is expected to be ignored, because the service names its own
    // option file.
    write(pc.path("etc/my.cnf"), "[mysqld]\ndatadir=/nowhere\n");
    write(pc.path("opt/shop.cnf"),
          "[mariadbd]\ndata-dir-ignored=1\ndatadir=\"" + pc.path("shop data").toUtf8() + "\"\n");
    pc.service("/usr/sbin/mariadbd --defaults-file=\"" + pc.path("opt/shop.cnf").toUtf8() + "\"");
    EXPECT_EQ(sorted(LocalServiceCenterDatabases(pc.where)),
              QStringList({"ServiceCenter_test", "servicecenter"}));

    // The option name matches in any case, surrounding quotes are removed, and a command without
    // the option gives an empty string.
    EXPECT_EQ(DefaultsFileOf(QStringLiteral("mysqld --DEFAULTS-FILE=/etc/a.cnf --port=1")),
              QStringLiteral("/etc/a.cnf"));
    EXPECT_EQ(DefaultsFileOf(QStringLiteral("mysqld --defaults-file=\"/etc/my shop.cnf\" x")),
              QStringLiteral("/etc/my shop.cnf"));
    EXPECT_EQ(DefaultsFileOf(QStringLiteral("mysqld --port=1")), QString());
}

TEST(ServerDiscovery, VersionGroupsAndLooseOptionsAreReadAsTheServerReadsThem)
{
    Computer pc;
    const QString file = pc.path("etc/my.cnf");
    struct Case
    {
        const char* name;
        QByteArray options;
        const char* datadir;
    };
    // With version 10.11, the mariadb-10.11 and mysqld-10.11 groups are read but mariadb-10.6 is
    // not. A loose- or loose_ prefix counts as the option itself, and a value in a later group
    // overrides an earlier one.
    const Case cases[] = {
        {"the server's version group", "[mariadb-10.11]\ndatadir=/srv/a\n", "/srv/a"},
        {"the old name's version group", "[mysqld-10.11]\ndatadir=/srv/b\n", "/srv/b"},
        {"another version's group", "[mariadb-10.6]\ndatadir=/srv/c\n", ""},
        {"a loose option", "[mysqld]\nloose-datadir=/srv/d\n", "/srv/d"},
        {"a loose option with underscores", "[server]\nloose_data_dir=/x\nloose_datadir=/srv/e\n",
         "/srv/e"},
        {"the later group wins", "[mysqld]\ndatadir=/srv/f\n[mariadb-10.11]\ndatadir=/srv/g\n",
         "/srv/g"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(file, c.options);
        EXPECT_EQ(ServerOption({file}, QStringLiteral("datadir"), QStringLiteral("10.11")),
                  QString::fromUtf8(c.datadir));
    }
    // Where the options of a server are added: its included folders, in reading order.
    write(file, "!includedir /etc/mysql/conf.d/\n!includedir " +
                    pc.path("etc/mariadb.conf.d").toUtf8() + "\n");
    // Included folders come back as written, trailing slash kept, in file order.
    EXPECT_EQ(IncludedOptionFolders({file}),
              QStringList({"/etc/mysql/conf.d/", pc.path("etc/mariadb.conf.d")}));
    // The program's own version is read from the installed server.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+$"))
                    .match(InstalledServerVersion())
                    .hasMatch())
        << InstalledServerVersion().toStdString();
}

TEST(ServerDiscovery, ThePrivateInstanceIsListedTooAndEachNameOnce)
{
    Computer pc;
    pc.dataFolders("var/lib/mysql");
    pc.dataFolders("private/data");
    QDir().mkpath(pc.path("private/data/servicecenter_copy"));
    pc.service("/usr/sbin/mariadbd");
    write(pc.path("etc/my.cnf"), "[server]\ndatadir=" + pc.path("var/lib/mysql").toUtf8() + "\n");
    // The private instance's data folder is the data subfolder of this path.
    pc.where.privateInstance = pc.path("private");
    TMySQLConfig config;
    config.Load(pc.where);
    // The private data folder comes after the option-file datadir.
    EXPECT_EQ(config.Values(QStringLiteral("DataDir")),
              QStringList({pc.path("var/lib/mysql"), pc.path("private/data")}));
    // Both data folders hold servicecenter and ServiceCenter_test, yet each name appears once,
    // alongside the private-only servicecenter_copy.
    EXPECT_EQ(sorted(LocalServiceCenterDatabases(pc.where)),
              QStringList({"ServiceCenter_test", "servicecenter", "servicecenter_copy"}));
}

} // namespace
