#pragma once
// One row of the Arabic letter table: a general letter and its isolated
// presentation form.

namespace game {

struct ArabicMapping {
    int from;
    int to;
};

} // namespace game
