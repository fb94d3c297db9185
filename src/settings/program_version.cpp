#include "settings/program_version.h"

#include "mendora_version.h"

#include <array>

namespace mendora {

TProgramVersion ParseVersion(QStringView text)
{
    std::array<std::uint8_t, 4> parts{};
    std::size_t current = 0;
    for (const QChar c : text) {
        if (current >= parts.size())
            break;
        if (c >= u'0' && c <= u'9')
            parts[current] = static_cast<std::uint8_t>(parts[current] * 10 + (c.unicode() - u'0'));
        else if (c == u'.')
            ++current;
    }
    return {parts[0], parts[1], parts[2], parts[3]};
}

QString FormatVersion(const TProgramVersion& version)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(version.Major)
        .arg(version.Minor)
        .arg(version.Release)
        .arg(version.Build);
}

int CompareVersions(const TProgramVersion& a, const TProgramVersion& b)
{
    const std::array<std::uint8_t, 4> left{a.Major, a.Minor, a.Release, a.Build};
    const std::array<std::uint8_t, 4> right{b.Major, b.Minor, b.Release, b.Build};
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (left[i] != right[i])
            return left[i] < right[i] ? -1 : 1;
    }
    return 0;
}

TProgramVersion ProgramVersion()
{
    // The build writes the version into the program as text; it is read by the same rule
    // as any other version text so that the two never disagree.
    static const TProgramVersion version = ParseVersion(QStringLiteral(MENDORA_VERSION_TEXT));
    return version;
}

} // namespace mendora
