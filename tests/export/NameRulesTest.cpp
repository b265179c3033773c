// What ActionScript takes as identifiers, packages, class names and strings, and which derived
// file names stay in their folder.
#include <gtest/gtest.h>

#include "export/NameRules.h"

namespace {

// Every check in this file is made against the ActionScript rules, obtained once here.
const LanguageRules& as3 = actionScriptRules();

TEST(NameRulesTest, Identifiers)
{
    // Each row gives the one problem identifierProblem must report. The NUL row is built with an
    // explicit length of 3 so the zero stays inside the string instead of ending it.
    const struct {
        std::wstring name;
        NameProblem problem;
    } cases[] = {
        {L"Map2ndLevel", NameProblem::none},  // a leading digit is fine after a prefix
        {L"_private$1", NameProblem::none},
        {L"$", NameProblem::none},
        {L"", NameProblem::empty},
        {L"2nd", NameProblem::leadingDigit},
        {L"layerBack-2", NameProblem::characters},
        {L"Map2ndLevel-B(\u00e4)", NameProblem::characters},
        {L"Caf\u00e9", NameProblem::characters},  // ASCII letters only
        {L".bashrc", NameProblem::characters},
        {L"a b", NameProblem::characters},
        {L"tab\there", NameProblem::characters},
        {std::wstring(L"x\0y", 3), NameProblem::characters},
        {L"class", NameProblem::reserved},
        {L"function", NameProblem::reserved},
        {L"prototype", NameProblem::reserved},
        {L"Class", NameProblem::none},  // words are case-sensitive
        {L"each", NameProblem::none},   // a keyword only in its own place
    };
    for (const auto& c : cases) {
        // Failures carry the name as UTF-8, so the failing row can be told apart.
        SCOPED_TRACE(wxString(c.name).utf8_string());
        EXPECT_EQ(identifierProblem(as3, c.name), c.problem);
    }
    // The characters text ignores the name, so an empty one is enough here. The reserved text puts
    // the name first, for example "class is a reserved word of ActionScript".
    EXPECT_EQ(describeProblem(as3, NameProblem::characters, L""), "use letters, digits, _ and $ only");
    EXPECT_EQ(describeProblem(as3, NameProblem::reserved, L"class"), "class is a reserved word of ActionScript");
}

TEST(NameRulesTest, PackagesAndDottedClassNames)
{
    // In each row, part is the piece packageProblem should report. A bad character reports the
    // whole name, an empty segment reports "", and a leading digit or reserved word reports just
    // that segment. An empty package is accepted.
    const struct {
        const wchar_t* name;
        NameProblem problem;
        const wchar_t* part;
    } cases[] = {
        {L"", NameProblem::none, L""},
        {L"levels", NameProblem::none, L""},
        {L"com.game.maps", NameProblem::none, L""},
        {L"levels; touch /tmp/x #", NameProblem::characters, L"levels; touch /tmp/x #"},
        {L"com..game", NameProblem::empty, L""},
        {L"com.game.", NameProblem::empty, L""},
        {L"com.2d", NameProblem::leadingDigit, L"2d"},
        {L"com.new.maps", NameProblem::reserved, L"new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString(c.name).utf8_string());
        // Part starts as "untouched", so the check below proves that packageProblem wrote it, even
        // for an empty result. It is not checked when there is no problem.
        std::wstring part = L"untouched";
        EXPECT_EQ(packageProblem(as3, c.name, &part), c.problem);
        if (c.problem != NameProblem::none) {
            EXPECT_EQ(part, c.part);
        }
    }

    // A class name is one identifier or several joined by dots. Empty names, a trailing dot,
    // spaces, quotes, parentheses and a reserved word are all rejected.
    EXPECT_TRUE(isDottedClassName(as3, L"Enemy"));
    EXPECT_TRUE(isDottedClassName(as3, L"game.enemies.Bat"));
    for (const wchar_t* bad : {L"", L"a\"] = 1; evil(); obj[\"b", L"spawn point", L"Bat.", L"new", L"Bat(1)"})
        EXPECT_FALSE(isDottedClassName(as3, bad)) << wxString(bad).utf8_string();
}

TEST(NameRulesTest, StringLiteralsEscapeWhatWouldEndOrBreakThem)
{
    const struct {
        const wchar_t* text;
        const wchar_t* literal;
    } cases[] = {
        {L"health", L"\"health\""},
        {L"", L"\"\""},
        {L"a\"] = 1; evil(); obj[\"b", L"\"a\\\"] = 1; evil(); obj[\\\"b\""},
        {L"C:\\gfx\\", L"\"C:\\\\gfx\\\\\""},
        {L"two\nlines\r\n", L"\"two\\nlines\\r\\n\""},
        {L"tab\tbell\u0007", L"\"tab\\tbell\\u0007\""},
        {L"caf\u00e9", L"\"caf\u00e9\""},  // the 8-bit file holds it as it is
        {L"\u2028\u20ac", L"\"\\u2028\\u20ac\""},
        {L"\U0001F600", L"\"\\ud83d\\ude00\""},
    };
    for (const auto& c : cases) EXPECT_EQ(stringLiteral(c.text), c.literal);
}

TEST(NameRulesTest, PlainFileNames)
{
    EXPECT_TRUE(isPlainFileName(L"MapCSV_LevelOne_Back.txt", L".txt"));
    EXPECT_TRUE(isPlainFileName(L"MapCSV_Level\u00e4_B a.ck.txt", L".txt"));
    // The extension is picked from each bad name, so every rejection comes from the name itself,
    // such as a separator, "..", NUL, a control character, a bare extension or a wrong suffix.
    for (const std::wstring& bad : std::vector<std::wstring>{
             L"MapCSV_L_Back/Ground.txt", L"MapCSV_L_Back\\Ground.txt", L"MapCSV_.._x.txt", L"MapCSV_L_x..txt",
             std::wstring(L"x\0.as", 5), L"x\u001f.as", L".txt", L"MapBase.as.txt2", L"MapBase"})
        EXPECT_FALSE(isPlainFileName(bad, bad.find(L".as") != std::wstring::npos ? L".as" : L".txt"))
            << wxString(bad).utf8_string();
    // The limit counts UTF-8 bytes: 251 plus 4 is 255 and passes, while 252 plus 4 is 256 and
    // fails.
    EXPECT_TRUE(isPlainFileName(std::wstring(251, L'a') + L".txt", L".txt"));
    EXPECT_FALSE(isPlainFileName(std::wstring(252, L'a') + L".txt", L".txt"));
    // Each ä takes 2 bytes, so 126 of them plus ".txt" make 256 bytes from only 130 characters.
    EXPECT_FALSE(isPlainFileName(std::wstring(126, L'\u00e4') + L".txt", L".txt"));  // bytes, not characters
}

}  // namespace
