/*
 * Checks the names an export writes into ActionScript or Haxe code, and turns text into string
 * literals and file names that such code and folders can hold. identifierProblem is the base test.
 * typeNameProblem and packageProblem run it first, then add the casing and used-type checks that a
 * LanguageRules with casedNames or typesInUse asks for. describeProblem turns the resulting
 * NameProblem into a message, using a word the caller supplies. Each rule set is a function-local
 * static, built on first call and then shared by reference.
 */
#include "export/NameRules.h"

#include <algorithm>
#include <cstdint>

#include <wx/intl.h>

namespace {

bool isAsciiLetter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

bool isDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

bool isControl(wchar_t c)
{
    return static_cast<uint32_t>(c) < 0x20 || c == 0x7F;
}

void appendUnicodeEscape(std::wstring& out, uint32_t unit)
{
    static const wchar_t digits[] = L"0123456789abcdef";
    out += L"\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += digits[(unit >> shift) & 0xF];
}

}  // namespace

const LanguageRules& actionScriptRules()
{
    // The language's keywords, and the two words of its future ones that compilers refuse.
    static const LanguageRules rules{
        "ActionScript",
        L"_$",
        wxTRANSLATE("use letters, digits, _ and $ only"),
        wxTRANSLATE("start it with a letter, _ or $"),
        {L"as",     L"break",  L"case",       L"catch",   L"class",   L"const",      L"continue",  L"default",
         L"delete", L"do",     L"else",       L"extends", L"false",   L"finally",    L"for",       L"function",
         L"goto",   L"if",     L"implements", L"import",  L"in",      L"instanceof", L"interface", L"internal",
         L"is",     L"native", L"new",        L"null",    L"package", L"private",    L"protected", L"prototype",
         L"public", L"return", L"super",      L"switch",  L"this",    L"throw",      L"to",        L"true",
         L"try",    L"typeof", L"use",        L"var",     L"void",    L"while",      L"with"}};
    return rules;
}

// Unlike the ActionScript rules, this sets casedNames, a list of types in use and the ".hx"
// extension; the binary searches below rely on both word lists being sorted.
const LanguageRules& haxeRules()
{
    // Haxe 4's keywords, and the types the generated classes name.
    static const LanguageRules rules{
        "Haxe",
        L"_",
        wxTRANSLATE("use letters, digits and _ only"),
        wxTRANSLATE("start it with a letter or _"),
        {L"abstract",  L"break",     L"case",     L"cast",    L"catch",    L"class",   L"continue", L"default",
         L"do",        L"dynamic",   L"else",     L"enum",    L"extends",  L"extern",  L"false",    L"final",
         L"for",       L"function",  L"if",       L"implements", L"import", L"in",     L"inline",   L"interface",
         L"macro",     L"new",       L"null",     L"operator", L"overload", L"override", L"package", L"private",
         L"public",    L"return",    L"static",   L"switch",  L"this",     L"throw",   L"true",     L"try",
         L"typedef",   L"untyped",   L"using",    L"var",     L"while"},
        true,
        {L"Array", L"Bool", L"Dynamic", L"Float", L"FlxColor", L"FlxG", L"FlxSprite", L"FlxState", L"FlxTilemap",
         L"Int", L"Map", L"Reflect", L"Std", L"String", L"Void"},
        L".hx"};
    return rules;
}

// identifierProblem runs first, so name is known to be non-empty before front() is read, and a
// reserved word is reported as reserved rather than as a casing problem. Under Haxe rules,
// "player" passes as an identifier but gives typeCase, while "Int" passes casing and is found in
// typesInUse, giving typeInUse.
NameProblem typeNameProblem(const LanguageRules& rules, std::wstring_view name)
{
    const NameProblem p = identifierProblem(rules, name);
    if (p != NameProblem::none) return p;
    if (rules.casedNames && !(name.front() >= L'A' && name.front() <= L'Z')) return NameProblem::typeCase;
    if (std::binary_search(rules.typesInUse.begin(), rules.typesInUse.end(), name)) return NameProblem::typeInUse;
    return NameProblem::none;
}

// Characters are checked before the leading digit, so "9a-b" reports characters, not leadingDigit.
// "$x" is an identifier under the ActionScript rules but not under Haxe's, whose extraCharacters
// holds only _.
NameProblem identifierProblem(const LanguageRules& rules, std::wstring_view name)
{
    if (name.empty()) return NameProblem::empty;
    for (wchar_t c : name)
        if (!isAsciiLetter(c) && !isDigit(c) && rules.extraCharacters.find(c) == std::wstring_view::npos)
            return NameProblem::characters;
    if (isDigit(name.front())) return NameProblem::leadingDigit;
    if (std::binary_search(rules.reservedWords.begin(), rules.reservedWords.end(), name)) return NameProblem::reserved;
    return NameProblem::none;
}

// An empty package is accepted. Otherwise each dot-separated piece must be an identifier, so
// "a..b", ".a" and "a." fail as empty. Trace of "game.Enemies" under Haxe: "game" passes, then
// "Enemies" gives packageCase and part receives "Enemies"; part is written only when a problem is
// found.
NameProblem packageProblem(const LanguageRules& rules, std::wstring_view name, std::wstring* part)
{
    if (name.empty()) return NameProblem::none;
    size_t begin = 0;
    for (;;) {
        const size_t dot = name.find(L'.', begin);
        const std::wstring_view piece = name.substr(begin, dot == std::wstring_view::npos ? dot : dot - begin);
        NameProblem p = identifierProblem(rules, piece);
        if (p == NameProblem::none && rules.casedNames && !(piece.front() >= L'a' && piece.front() <= L'z'))
            p = NameProblem::packageCase;
        if (p != NameProblem::none) {
            if (part) *part = std::wstring(piece);
            return p;
        }
        if (dot == std::wstring_view::npos) return NameProblem::none;
        begin = dot + 1;
    }
}

// The emptiness test is needed because packageProblem accepts an empty package, whereas an empty
// class name is no name.
bool isDottedClassName(const LanguageRules& rules, std::wstring_view name)
{
    return !name.empty() && packageProblem(rules, name) == NameProblem::none;
}

// The hints stored in the rules are only marked by wxTRANSLATE and are translated here, at call
// time. none yields an empty string, and word appears only in the reserved and typeInUse messages.
wxString describeProblem(const LanguageRules& rules, NameProblem problem, const std::wstring& word)
{
    switch (problem) {
    case NameProblem::none: break;
    case NameProblem::empty: return _("it is empty");
    case NameProblem::characters: return wxGetTranslation(rules.charactersHint);
    case NameProblem::leadingDigit: return wxGetTranslation(rules.leadingDigitHint);
    case NameProblem::reserved: return wxString::Format(_("%s is a reserved word of %s"), word, rules.language);
    case NameProblem::typeCase: return _("start it with an upper-case letter");
    case NameProblem::packageCase: return _("start every part with a lower-case letter");
    case NameProblem::typeInUse: return wxString::Format(_("the generated code uses the type %s"), word);
    }
    return wxString();
}

// Escapes control characters, U+2028, U+2029 and everything past U+00FF; characters from U+0080 to
// U+00FF are written as they are.
std::wstring stringLiteral(std::wstring_view text)
{
    std::wstring out;
    out.reserve(text.size() + 2);
    out += L'"';
    for (wchar_t c : text) {
        const uint32_t code = static_cast<uint32_t>(c);
        switch (c) {
        case L'\\': out += L"\\\\"; break;
        case L'"': out += L"\\\""; break;
        case L'\n': out += L"\\n"; break;
        case L'\r': out += L"\\r"; break;
        case L'\t': out += L"\\t"; break;
        default:
            if (isControl(c) || code == 0x2028 || code == 0x2029 || (code > 0xFF && code <= 0xFFFF)) {
                appendUnicodeEscape(out, code);
            } else if (code > 0xFFFF) {
                // Past the basic plane the language counts in UTF-16 halves.
                const uint32_t v = code - 0x10000;
                appendUnicodeEscape(out, 0xD800 + (v >> 10));
                appendUnicodeEscape(out, 0xDC00 + (v & 0x3FF));
            } else {
                out += c;
            }
        }
    }
    out += L'"';
    return out;
}

std::wstring haxeStringLiteral(std::wstring_view text)
{
    std::wstring out;
    out.reserve(text.size() + 2);
    out += L'"';
    for (wchar_t c : text) {
        const uint32_t code = static_cast<uint32_t>(c);
        switch (c) {
        case L'\\': out += L"\\\\"; break;
        case L'"': out += L"\\\""; break;
        case L'\n': out += L"\\n"; break;
        case L'\r': out += L"\\r"; break;
        case L'\t': out += L"\\t"; break;
        default:
            if (isControl(c) || code == 0x2028 || code == 0x2029) {
                appendUnicodeEscape(out, code);
            } else if (code >= 0xD800 && (code <= 0xDFFF || code > 0x10FFFF)) {
                out += L"\\u{fffd}";  // no character: the replacement character stands for it
            } else if (code > 0xFFFF) {
                static const wchar_t digits[] = L"0123456789abcdef";
                std::wstring hex;
                for (uint32_t v = code; v; v >>= 4) hex.insert(hex.begin(), digits[v & 0xF]);
                out += L"\\u{" + hex + L"}";
            } else {
                out += c;
            }
        }
    }
    out += L'"';
    return out;
}

bool isPlainFileName(std::wstring_view name, std::wstring_view extension)
{
    if (name.size() <= extension.size() || name.substr(name.size() - extension.size()) != extension) return false;
    if (name.find(L"..") != std::wstring_view::npos) return false;
    size_t bytes = 0;
    for (wchar_t c : name) {
        if (c == L'/' || c == L'\\' || isControl(c)) return false;
        const uint32_t code = static_cast<uint32_t>(c);
        // Counts UTF-8 bytes per character, so 255 is a byte limit: a name whose characters all
        // take 3 bytes passes at 85 characters and fails at 86.
        bytes += code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
    }
    return bytes <= 255;
}
