#pragma once

#include <cstdint>
#include <QString>
#include <QStringView>

namespace mendora {

// A version of four parts, each 0-255: major, minor, release, build.
struct TProgramVersion
{
    std::uint8_t Major = 0;
    std::uint8_t Minor = 0;
    std::uint8_t Release = 0;
    std::uint8_t Build = 0;

    friend bool operator==(const TProgramVersion&, const TProgramVersion&) = default;
};

// Reads a dotted version text: digits accumulate into the current part, a "." closes it,
// any other character is skipped, parts after the fourth are ignored, missing parts are 0.
// A part wraps modulo 256, as a byte would.
TProgramVersion ParseVersion(QStringView text);

// "1.0.2.3": the four parts in decimal joined by dots.
QString FormatVersion(const TProgramVersion& version);

// -1, 0 or 1 as a is older than, equal to or newer than b; major part first.
int CompareVersions(const TProgramVersion& a, const TProgramVersion& b);

// The version this program was built as.
TProgramVersion ProgramVersion();

} // namespace mendora
