#pragma once
// The Arabic letter table: general letters to their isolated presentation
// forms, built once on first use and searched in order.

#include <vector>

#include "game/consent/text/ArabicMapping.h"

namespace game {

class ArabicTable {
public:
    // The shared table.
    static const ArabicTable& ArabicMapper();

    // The isolated form of a letter; anything not in the table is returned unchanged.
    char16_t Convert(char16_t c) const;

    const std::vector<ArabicMapping>& MapList() const { return _mapList; }

private:
    ArabicTable();
    std::vector<ArabicMapping> _mapList;
};

} // namespace game
