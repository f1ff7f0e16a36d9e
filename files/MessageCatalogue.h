// Choosing the language of the program's texts: the user's locale (LANGUAGE,
// LC_ALL, LC_MESSAGES, LANG, as gettext reads them) and the catalogue found
// beside the program (the build tree) or in the installed share/locale.
#pragma once

enum class TextEncoding { Locale, Utf8 };

// Takes the messages and character-type categories from the environment and
// binds the catalogue. Texts come in the locale's encoding, or always in
// UTF-8 (the window, whose toolkit reads UTF-8). Call it once, at start-up,
// before any text is asked for.
void UseUsersLanguage(TextEncoding encoding);
