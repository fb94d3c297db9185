#pragma once

#include <QString>
#include <QStringList>

namespace mendora {

// Where the program's data files are (the translations Locale/settings.xml, the document
// templates), wherever the program stands:
//   - in the install wizard's program folder, next to the program: bin/Locale/,
//     bin/Templates/ (the templates of the language chosen at installation);
//   - in an installed prefix (/usr, or the wizard's folder, which holds the same tree):
//     PREFIX/share/mendora/ with Locale/ and Templates/<LocaleID>/ for every language;
//   - in the build tree (./run-mendora): the source tree's resources/ (Locale/,
//     Templates/<LocaleID>/), so that edits show without installing.
// Earlier places win.
class ProgramData
{
public:
    // `programFolder` is the folder of the executable; `buildTree` and `sourceResources` name
    // the build tree and the source's resources/ folder, which are consulted only for a
    // program that runs from inside that build tree.
    explicit ProgramData(QString programFolder, QString buildTree = defaultBuildTree(),
                         QString sourceResources = defaultSourceResources());

    // The data folders that exist, in the order they are consulted.
    QStringList folders() const;
    // The first existing file of that path relative to a data folder; empty when none has it.
    QString find(const QString& relativePath) const;
    // The translation catalogue's file; empty when there is none.
    QString localeFile() const { return find(QStringLiteral("Locale/settings.xml")); }
    // The folders that may hold the document templates of a language ("0x0422"), existing
    // ones only, in the order to look in them.
    QStringList templateFolders(const QString& localeId) const;
    // The company file Mendora.ini (the shop's details, the SMS texts): beside the program
    // (the wizard's program folder, the build tree), else the administrator's
    // /etc/mendora/Mendora.ini, else the example of an installed prefix. The path beside the
    // program when there is none.
    QString companyFile() const;

    // The folder of the running executable, known before the application object exists.
    static QString executableFolder();
    // The build and source folders of this build of the program.
    static QString defaultBuildTree();
    static QString defaultSourceResources();

private:
    bool runsFromBuildTree() const;

    QString m_programFolder;
    QString m_buildTree;
    QString m_sourceResources;
};

} // namespace mendora
