/*
 * Reads decimal text into a bounded number and judges registry values already held in memory, by
 * plain tests on characters and bytes.
 */
#include "setuprules.h"

namespace {

constexpr uint32_t TYPESZ = 1;
constexpr uint32_t TYPEEXPANDSZ = 2;

}  // namespace

PACEPROPERTY READPACEPROPERTY(const std::string& TEXT, int64_t LARGEST) {
    // Empty text is kept apart from bad text, so that a caller can leave a value that was not
    // given alone.
    if (TEXT.empty()) return PACEPROPERTY{PROPERTYABSENT, 0};
    int64_t NUMBER = 0;
    for (const char C : TEXT) {
        if (C < '0' || C > '9') return PACEPROPERTY{PROPERTYBAD, 0};
        // With LARGEST 50, "51" goes from 5 to 51 and is refused, while "007" ends as 7.
        NUMBER = NUMBER * 10 + (C - '0');
        // Stops before the number can overflow, however many digits follow.
        if (NUMBER > LARGEST) return PACEPROPERTY{PROPERTYBAD, 0};
    }
    return PACEPROPERTY{PROPERTYGOOD, static_cast<uint32_t>(NUMBER)};
}

int32_t SAMEVALUE(const STOREDVALUE& A, const STOREDVALUE& B) {
    if (A.PRESENT != B.PRESENT) return 0;
    // Two absent values match whatever their TYPE and BYTES hold.
    if (A.PRESENT == 0) return -1;
    return (A.TYPE == B.TYPE && A.BYTES == B.BYTES) ? -1 : 0;
}

int32_t NAMESVELMORA(const STOREDVALUE& VALUE) {
    if (VALUE.PRESENT == 0 || (VALUE.TYPE != TYPESZ && VALUE.TYPE != TYPEEXPANDSZ)) return 0;
    // The string up to its first terminating zero, if it has one.
    std::string TEXT = VALUE.BYTES.substr(0, VALUE.BYTES.find('\0'));
    const size_t SLASH = TEXT.find_last_of("\\/:");
    // Only the last part of a path counts; text without a separator is compared whole.
    if (SLASH != std::string::npos) TEXT = TEXT.substr(SLASH + 1);
    const std::string WANT = "velmora.scr";
    if (TEXT.size() != WANT.size()) return 0;
    for (size_t I = 0; I < TEXT.size(); ++I) {
        // Folds A to Z only, so the answer does not depend on the locale.
        const char C = (TEXT[I] >= 'A' && TEXT[I] <= 'Z') ? static_cast<char>(TEXT[I] - 'A' + 'a') : TEXT[I];
        if (C != WANT[I]) return 0;
    }
    return -1;
}
