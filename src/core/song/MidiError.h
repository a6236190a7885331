#pragma once
#include <stdexcept>
#include <string>

namespace lv {

// Every reading error; the message is the text for the user in the interface language.
class EMidiError : public std::runtime_error {
public:
    explicit EMidiError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace lv
