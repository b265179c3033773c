#pragma once
#include <string>

// What the program takes from the process it runs in.

// The current working directory, ending with a separator.
std::wstring workingDirectory();

// Sets LC_CTYPE to C.UTF-8 so character classes never depend on the user's locale.
void initTextLocale();
