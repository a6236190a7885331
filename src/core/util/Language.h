#pragma once
// The interface language of a run and the one helper that picks a text by it.
#include <string>
#include <string_view>

namespace lv {

// "Deutsch" or "Englisch" for the whole run; every message is chosen when it is shown.
enum class Language { German, English };

inline std::string Pick(Language lang, std::string_view german, std::string_view english)
{
    return std::string(lang == Language::German ? german : english);
}

// The setting stores the language by name; anything but "Deutsch" means English.
inline Language LanguageFromName(std::string_view name)
{
    return name == "Deutsch" ? Language::German : Language::English;
}

inline const char* LanguageName(Language lang)
{
    return lang == Language::German ? "Deutsch" : "Englisch";
}

} // namespace lv
