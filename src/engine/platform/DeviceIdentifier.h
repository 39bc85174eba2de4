#pragma once
// A stable id of this game on this machine, in UUID form. It is derived from
// the machine id (/etc/machine-id, else /var/lib/dbus/machine-id) with a keyed
// hash over the game's name and a scope, so the machine id itself never
// leaves the machine; without a machine id, a random id is made once and kept
// in the platform's shared preferences (in the data folder).

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class DeviceIdentifier {
public:
    // The id for a scope ("device", "app-set"): the same on every call and run on this machine.
    static std::string ForScope(std::string_view scope);
    // The files the machine id is read from, first readable one wins (tests; empty list: none).
    static void SetMachineIdFiles(std::vector<std::string> paths);
};

} // namespace eng
