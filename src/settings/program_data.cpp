/*
 * Lists the program's existing data folders in a fixed order and looks files up in them. The order
 * is the executable's folder, then the installed share folder, then the source resources, which
 * count only when the executable sits inside the build tree. find, companyFile and templateFolders
 * all use that order, and the first match wins.
 */
#include "settings/program_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace mendora {

namespace {

QString canonical(const QString& folder)
{
    // canonicalFilePath is empty for a path that does not exist, so such a path is only cleaned.
    const QString path = QFileInfo(folder).canonicalFilePath();
    return path.isEmpty() ? QDir::cleanPath(folder) : path;
}

bool isDirectory(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

ProgramData::ProgramData(QString programFolder, QString buildTree, QString sourceResources)
    : m_programFolder(std::move(programFolder)), m_buildTree(std::move(buildTree)),
      m_sourceResources(std::move(sourceResources))
{}

QString ProgramData::executableFolder()
{
    // Resolves the /proc/self/exe link, which names the running executable on Linux.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

QString ProgramData::defaultBuildTree()
{
#ifdef MENDORA_BUILD_TREE
    return QStringLiteral(MENDORA_BUILD_TREE);
#else
    return {};
#endif
}

QString ProgramData::defaultSourceResources()
{
#ifdef MENDORA_SOURCE_RESOURCES
    return QStringLiteral(MENDORA_SOURCE_RESOURCES);
#else
    return {};
#endif
}

bool ProgramData::runsFromBuildTree() const
{
    if (m_buildTree.isEmpty() || m_sourceResources.isEmpty())
        return false;
    // The trailing slash keeps a sibling such as /src/build-old from matching the tree /src/build.
    const QString tree = canonical(m_buildTree) + u'/';
    return (canonical(m_programFolder) + u'/').startsWith(tree);
}

QStringList ProgramData::folders() const
{
    QStringList found;
    for (const QString& folder :
         {m_programFolder, m_programFolder + QStringLiteral("/../share/mendora"),
          runsFromBuildTree() ? m_sourceResources : QString()}) {
        // Folders are compared in canonical form, so the same folder reached by two paths is
        // listed once.
        if (isDirectory(folder) && !found.contains(canonical(folder)))
            found << canonical(folder);
    }
    return found;
}

QString ProgramData::find(const QString& relativePath) const
{
    for (const QString& folder : folders()) {
        const QString path = QDir(folder).filePath(relativePath);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

QString ProgramData::companyFile() const
{
    const QString beside = QDir(m_programFolder).filePath(QStringLiteral("Mendora.ini"));
    // An empty find result, when no data folder holds the file, is skipped by the isEmpty check.
    for (const QString& path : {beside, QStringLiteral("/etc/mendora/Mendora.ini"),
                                find(QStringLiteral("Mendora.ini"))}) {
        if (!path.isEmpty() && QFileInfo(path).isFile())
            return path;
    }
    return beside;
}

QStringList ProgramData::templateFolders(const QString& localeId) const
{
    QStringList found;
    // Unlike folders, the program folder's Templates has no language subfolder, and duplicates are
    // not removed here.
    for (const QString& folder :
         {m_programFolder + QStringLiteral("/Templates"),
          m_programFolder + QStringLiteral("/../share/mendora/Templates/") + localeId,
          runsFromBuildTree() ? m_sourceResources + QStringLiteral("/Templates/") + localeId
                              : QString()}) {
        if (isDirectory(folder))
            found << canonical(folder);
    }
    return found;
}

} // namespace mendora
