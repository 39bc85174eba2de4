#pragma once
// BaseSaveData<T>: a save object stored as the indented JSON text of its
// Members (see SaveRecord.h). Loading makes a new T with its constructor's
// defaults and reads the stored members into it; an empty or unreadable text
// is logged and leaves this object as it is.

#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/data/JsonParse.h"
#include "game/framework/ISaveData.h"
#include "game/framework/SaveReader.h"
#include "game/framework/SaveWriter.h"

namespace game {

template <class T>
class BaseSaveData : public ISaveData {
public:
    std::string Save() const override { return SaveWriter::Write(static_cast<const T&>(*this)); }

    std::shared_ptr<ISaveData> Load(std::string_view strJson) override {
        if (strJson.empty()) {
            eng::Log::Error("String for loading is null or empty!!!");
            return Self();
        }
        try {
            auto loaded = std::make_shared<T>();
            SaveReader::Read(eng::ParseJson<SaveReader::Json>(strJson), *loaded);
            return loaded;
        } catch (const std::exception& e) {
            // A parse error quotes the token it stopped in, which may be most of the text.
            eng::Log::Error("Save Exception " + eng::Log::Quote(e.what()));
            return Self();
        }
    }

protected:
    BaseSaveData() = default;

private:
    // This object as a shared pointer; a copy when it is not owned by one (a plain value).
    std::shared_ptr<ISaveData> Self() {
        if (auto self = weak_from_this().lock()) return self;
        return std::make_shared<T>(static_cast<const T&>(*this));
    }
};

} // namespace game
