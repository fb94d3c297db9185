#include "users/client_library.h"

#include <dlfcn.h>
#include <mysql.h>
#include <QFileInfo>
#include <QLibrary>

namespace mendora {

namespace {

// The file the loader took the client library from; when the program carries the library
// inside itself, the name it is known by.
QString linkedLibraryPath()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&mysql_init), &info) != 0 && info.dli_fname) {
        const QString path = QString::fromLocal8Bit(info.dli_fname);
        if (QFileInfo(path).fileName().startsWith(QLatin1String("lib")))
            return path;
    }
    return QStringLiteral("libmariadb.so.3");
}

} // namespace

TClientLibrary CheckClientLibrary(const QString& fileName)
{
    TClientLibrary library;
    library.Name = QFileInfo(fileName).fileName();
    QLibrary loaded(fileName);
    library.Available = loaded.load() && loaded.resolve("mysql_init") != nullptr &&
                        loaded.resolve("mysql_real_connect") != nullptr;
    // The library stays loaded for the life of the program; unloading is not wanted.
    return library;
}

TClientLibrary CheckClientLibrary()
{
    TClientLibrary library = CheckClientLibrary(linkedLibraryPath());
    if (library.Available && mysql_library_init(0, nullptr, nullptr) != 0)
        library.Available = false;
    return library;
}

const TClientLibrary& ClientLibrary()
{
    static const TClientLibrary library = CheckClientLibrary();
    return library;
}

} // namespace mendora
