#include "settings/program_data.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace mendora;

namespace {

void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

} // namespace

// The same program finds its translations and templates wherever it was put.
TEST(ProgramData, FindsTheDataOfEachPlaceTheProgramStandsIn)
{
    QTemporaryDir root;
    const auto at = [&root](const char* path) { return root.filePath(QString::fromUtf8(path)); };
    // The install wizard's folder: the tree of `cmake --install`, the chosen language's
    // templates next to the program.
    touch(at("wizard/bin/mendora"));
    touch(at("wizard/share/mendora/Locale/settings.xml"));
    touch(at("wizard/bin/Templates/document_01.html"));
    // An installed prefix.
    touch(at("usr/bin/mendora"));
    touch(at("usr/share/mendora/Locale/settings.xml"));
    touch(at("usr/share/mendora/Templates/0x0409/document_01.html"));
    // The build tree, with the translations copied next to the program, and its source.
    touch(at("build/src/mendora"));
    touch(at("build/src/Locale/settings.xml"));
    touch(at("source/resources/Locale/settings.xml"));
    touch(at("source/resources/Templates/0x0409/document_01.html"));

    const QString build = at("build");
    const QString resources = at("source/resources");
    struct Case
    {
        const char* programFolder;
        const char* locale;
        QStringList templates;
    };
    const Case cases[] = {
        {"wizard/bin", "wizard/bin/../share/mendora/Locale/settings.xml", {"wizard/bin/Templates"}},
        {"usr/bin",
         "usr/bin/../share/mendora/Locale/settings.xml",
         {"usr/share/mendora/Templates/0x0409"}},
        {"build/src", "build/src/Locale/settings.xml", {"source/resources/Templates/0x0409"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.programFolder);
        const ProgramData data(at(c.programFolder), build, resources);
        EXPECT_EQ(QFileInfo(data.localeFile()).canonicalFilePath(),
                  QFileInfo(at(c.locale)).canonicalFilePath());
        QStringList expected;
        for (const QString& folder : c.templates)
            expected << QFileInfo(root.filePath(folder)).canonicalFilePath();
        EXPECT_EQ(data.templateFolders(QStringLiteral("0x0409")), expected);
    }

    // A program outside the build tree never reads the sources, even when they are there.
    const ProgramData installed(at("usr/bin"), build, resources);
    EXPECT_FALSE(installed.folders().contains(QFileInfo(resources).canonicalFilePath()));
    // Nothing anywhere: no file rather than a wrong one.
    const ProgramData bare(at("nowhere/bin"), build, resources);
    EXPECT_TRUE(bare.localeFile().isEmpty());
    EXPECT_TRUE(bare.templateFolders(QStringLiteral("0x0422")).isEmpty());
}

TEST(ProgramData, KnowsTheFolderOfTheRunningExecutable)
{
    EXPECT_EQ(ProgramData::executableFolder(), QCoreApplication::applicationDirPath());
}
