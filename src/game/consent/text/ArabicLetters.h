#pragma once
// The Arabic letters the shaping rules name, as general letters and as their
// isolated presentation forms.

namespace game {

enum class GeneralArabicLetters : char16_t {
    Hamza = 0x0621,
    AlefMad = 0x0622,
    AlefHamza = 0x0623,
    WawHamza = 0x0624,
    AlefMaksoor = 0x0625,
    Alef = 0x0627,
    Dal = 0x062F,
    Thal = 0x0630,
    Ra2 = 0x0631,
    Zeen = 0x0632,
    Lam = 0x0644,
    Waw = 0x0648,
    PersianZe = 0x0698,
};

enum class IsolatedArabicLetters : char16_t {
    Hamza = 0xFE80,
    AlefMad = 0xFE81,
    AlefHamza = 0xFE83,
    WawHamza = 0xFE85,
    AlefMaksoor = 0xFE87,
    Alef = 0xFE8D,
    Dal = 0xFEA9,
    Thal = 0xFEAB,
    Ra2 = 0xFEAD,
    Zeen = 0xFEAF,
    Lam = 0xFEDD,
    Waw = 0xFEED,
    PersianZe = 0xFB8A,
};

} // namespace game
