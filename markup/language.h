#pragma once
// Localised texts and the chosen language.
//
// For now the language is always "en" and every text comes back as it was given; the
// string tables of "lang/lang.xml" replace this.
#include <string>

#include "markup/singlton.h"

class Language : public Singlton<Language> {
public:
    // The localised text of `id`.
    std::string string(const std::string& id) const { return id; }
    // The identifier of the current language, which also names the language folder.
    const std::string& currentLanguage() const { return current_; }

private:
    std::string current_ = "en";
};
