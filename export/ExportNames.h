#pragma once
#include <initializer_list>
#include <vector>

#include <wx/string.h>

#include "export/NameRules.h"

class YarbMap;

// What an export makes of the document's names.
enum class ExportUse {
    csvFiles,   // "Export all, but only CSVs": file names only
    all,        // "Export all": the classes and the CSV files
    stateCode,  // the state code: the classes it names and the sprite types in its comment
    haxeClasses,    // the HaxeFlixel classes (always with their base class) and the CSV files
    haxeStateCode,  // the HaxeFlixel state code
};

// Every name of `doc` that the export cannot use, one line each, naming the name and its field:
// identifiers that are not identifiers of the language, file names that could leave their
// folder, and two names that become the same identifier or file. Empty when all fit.
// The Haxe uses take Haxe's rules.
std::vector<wxString> exportNameProblems(const YarbMap& doc, ExportUse use);

// Reports the problems above in one warning; true when there are none, so the export may write.
bool checkExportNames(const YarbMap& doc, ExportUse use);
// The same for several uses at once (one export writing both languages): one warning, each
// problem named once.
bool checkExportNames(const YarbMap& doc, std::initializer_list<ExportUse> uses);
