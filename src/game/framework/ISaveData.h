#pragma once
// ISaveData: a save object that the save registry keeps, loads and writes.

#include <memory>
#include <string>
#include <string_view>

namespace game {

class ISaveData : public std::enable_shared_from_this<ISaveData> {
public:
    virtual ~ISaveData() = default;
    // The object read from strJson: a new object, or this one (unchanged) when the text cannot be read.
    virtual std::shared_ptr<ISaveData> Load(std::string_view strJson) = 0;
    // The object's indented JSON text.
    virtual std::string Save() const = 0;
};

} // namespace game
