#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <wx/string.h>

// What a target language allows as the names and strings that an export writes into its code.
struct LanguageRules {
    const char* language;                     // as messages name it
    std::wstring_view extraCharacters;        // allowed in identifiers besides ASCII letters and digits
    const char* charactersHint;               // what to do about other characters (marked for translation)
    const char* leadingDigitHint;             // what to start a name with instead (marked for translation)
    std::vector<std::wstring> reservedWords;  // sorted
    // Type names start with an upper-case letter and package parts with a lower-case one.
    bool casedNames = false;
    // Types the generated code names, which a generated class must not hide (sorted).
    std::vector<std::wstring> typesInUse = {};
    std::wstring_view sourceExtension = L".as";  // of a class file
};

const LanguageRules& actionScriptRules();
const LanguageRules& haxeRules();

// Why a name is no identifier of the language (or no package name), or none when it is one.
enum class NameProblem { none, empty, characters, leadingDigit, reserved, typeCase, packageCase, typeInUse };

// An identifier: ASCII letters, digits and the extra characters, not starting with a digit,
// not a reserved word.
NameProblem identifierProblem(const LanguageRules& rules, std::wstring_view name);
// A class name: an identifier, upper case first where the language asks it, and no type the
// generated code uses.
NameProblem typeNameProblem(const LanguageRules& rules, std::wstring_view name);
// A package: empty, or identifiers separated by dots (lower case first where the language asks it). `part` receives the offending part.
NameProblem packageProblem(const LanguageRules& rules, std::wstring_view name, std::wstring* part = nullptr);
// A class named with its package, such as "game.enemies.Bat": identifiers separated by dots.
bool isDottedClassName(const LanguageRules& rules, std::wstring_view name);
// The reason a problem gives in messages: "use letters, digits, _ and $ only"; `word` is the
// reserved word.
wxString describeProblem(const LanguageRules& rules, NameProblem problem, const std::wstring& word);

// A double-quoted string literal of `text`: backslash, quote, line breaks and other control
// characters are escaped; so are characters past U+00FF, which 8-bit files cannot hold.
std::wstring stringLiteral(std::wstring_view text);
// The same for Haxe, whose files are UTF-8: characters past U+007F stay as they are, and
// characters past the basic plane are written as \u{...}.
std::wstring haxeStringLiteral(std::wstring_view text);

// A name that can only ever name a file in the folder it is put in: not empty, no path
// separator, no "..", no control character, at most 255 bytes in UTF-8, ending with `extension`.
bool isPlainFileName(std::wstring_view name, std::wstring_view extension);
