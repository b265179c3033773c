/*
 * Turns the document's map, base class, package, layer and sprite type names into the lines of
 * text that say why an export could not use them. `Problems` runs one check at a time against a
 * single language's rules and collects the lines in order. `exportNameProblems` picks the checks,
 * and the Haxe or ActionScript rules, for one use. `checkExportNames` merges the lines of several
 * uses into one warning and returns false whenever there is any line.
 */
#include "export/ExportNames.h"

#include <algorithm>
#include <map>
#include <string>

#include <wx/intl.h>
#include <wx/log.h>

#include "model/YarbMap.h"

namespace {

// Appended to every line about a name that fails `isPlainFileName`.
wxString fileNameHint()
{
    return _("use no /, \\, .. or control characters, and keep it shorter");
}

class Problems {
public:
    Problems(const YarbMap& doc, const LanguageRules& rules) : doc_(doc), rules_(rules) {}

    // The class name is tried first and the file name only when it passes, so a map gets at most
    // one line.
    void mapClass()
    {
        const std::wstring cls = L"Map" + doc_.map.identifierName;
        const std::wstring ext(rules_.sourceExtension);
        if (const NameProblem p = typeNameProblem(rules_, cls); p != NameProblem::none)
            add(_("Map \"%s\" cannot become a class name: %s."), doc_.map.name, describeProblem(rules_, p, cls));
        else if (!isPlainFileName(cls + ext, ext))
            add(_("Map \"%s\" cannot become a file name: %s."), doc_.map.name, fileNameHint());
    }

    // The HaxeFlixel export always writes its base class.
    void baseClass(bool always = false)
    {
        const ImportExport& ie = doc_.importExport;
        // Checked only when the document uses a base class, or when `always` is true (the
        // HaxeFlixel classes).
        if (!ie.useBaseClass && !always) return;
        const std::wstring& base = ie.baseClassName;
        const std::wstring ext(rules_.sourceExtension);
        if (const NameProblem p = typeNameProblem(rules_, base); p != NameProblem::none)
            add(_("Base class \"%s\" cannot become a class name: %s."), base, describeProblem(rules_, p, base));
        else if (!isPlainFileName(base + ext, ext))
            add(_("Base class \"%s\" cannot become a file name: %s."), base, fileNameHint());
        else if (base == L"Map" + doc_.map.identifierName)
            lines_.push_back(wxString::Format(_("Map \"%s\" and base class \"%s\" both become the class %s."),
                                              doc_.map.name, base, base));
    }

    void package(const std::wstring& package, const wxString& format)
    {
        std::wstring part;
        // `packageProblem` puts the offending part between dots in `part`. An empty part gets a
        // request for a name instead of a description of that part.
        const NameProblem p = packageProblem(rules_, package, &part);
        if (p == NameProblem::none) return;
        const wxString why =
            p == NameProblem::empty ? _("give every part between dots a name") : describeProblem(rules_, p, part);
        add(format, package, why);
    }

    // The members of each layer, and the file of its CSV when `withFiles`.
    void layerMembers(bool withConstants, bool withFiles)
    {
        // Keyed by the derived name, these maps find two layers that turn into the same member or
        // constant.
        std::map<std::wstring, const Layer*> members, constants;
        for (const auto& l : doc_.layerList.layers) {
            const std::wstring member = L"layer" + l->identifierName;
            const std::wstring constant = L"LAYER_" + l->constantName;
            NameProblem p = identifierProblem(rules_, member);
            // The constant is tested only when the member passes, so each layer gives at most one
            // identifier line.
            if (p == NameProblem::none && withConstants) p = identifierProblem(rules_, constant);
            if (p != NameProblem::none) {
                add(_("Layer \"%s\" cannot become a class member: %s."), l->name, describeProblem(rules_, p, member));
                // A layer whose name fails takes no part in the clash checks below.
                continue;
            }
            if (withFiles && !isPlainFileName(layerCsvFileName(doc_, *l), L".txt")) {
                add(_("Layer \"%s\" cannot become a file name: %s."), l->name, fileNameHint());
                continue;
            }
            // One line for a pair of layers, however many of their names meet.
            if (!same(members, member, *l) && withConstants) same(constants, constant, *l);
        }
    }

    // The CSV files alone: their names must stay in their folder and differ.
    void layerFiles()
    {
        // The map's part of every CSV name is tested once, with nothing for the layer. If it
        // fails, each layer is tested in the form "MapCSV__" + identifierName + ".txt" and clashes
        // are not sought.
        const bool mapFits = isPlainFileName(L"MapCSV_" + doc_.map.identifierName + L"_.txt", L".txt");
        if (!mapFits) add(_("Map \"%s\" cannot become a file name: %s."), doc_.map.name, fileNameHint());
        std::map<std::wstring, const Layer*> files;
        for (const auto& l : doc_.layerList.layers) {
            const std::wstring file = mapFits ? layerCsvFileName(doc_, *l) : L"MapCSV__" + l->identifierName + L".txt";
            if (!isPlainFileName(file, L".txt"))
                add(_("Layer \"%s\" cannot become a file name: %s."), l->name, fileNameHint());
            else if (mapFits)
                same(files, file, *l);
        }
    }

    // The sprite type names stand inside a comment of the state code.
    void spriteTypes()
    {
        for (const SpriteType& t : doc_.spriteTypeList.types)
            if (t.name.find(L"*/") != std::wstring::npos)
                add(_("Sprite type \"%s\" cannot stand in a comment of the state code: take */ out of it."), t.name,
                    wxString());
    }

    std::vector<wxString> lines() const { return lines_; }

private:
    void add(const wxString& format, const std::wstring& name, const wxString& why)
    {
        // With an empty `why` (the sprite type lines), the format is filled with the name alone.
        lines_.push_back(why.empty() ? wxString::Format(format, name) : wxString::Format(format, name, why));
    }
    // Notes what `layer` becomes; true (with a line) when another layer became that already.
    bool same(std::map<std::wstring, const Layer*>& seen, const std::wstring& derived, const Layer& layer)
    {
        // `emplace` keeps the first layer. A second layer with the same derived name gives a line
        // naming the first layer, then the second.
        const auto [it, added] = seen.emplace(derived, &layer);
        if (added) return false;
        lines_.push_back(
            wxString::Format(_("Layers \"%s\" and \"%s\" both become %s."), it->second->name, layer.name, derived));
        return true;
    }

    const YarbMap& doc_;
    const LanguageRules& rules_;
    std::vector<wxString> lines_;
};

}  // namespace

std::vector<wxString> exportNameProblems(const YarbMap& doc, ExportUse use)
{
    // Only the two Haxe uses take Haxe's rules. Every other use, CSV files included, takes
    // ActionScript's.
    const bool haxe = use == ExportUse::haxeClasses || use == ExportUse::haxeStateCode;
    Problems p(doc, haxe ? haxeRules() : actionScriptRules());
    // For example, `stateCode` checks members without constants or files, `haxeStateCode` checks
    // no layers, and `csvFiles` checks only file names.
    switch (use) {
    case ExportUse::csvFiles:
        p.layerFiles();
        break;
    case ExportUse::all:
        p.mapClass();
        p.baseClass();
        p.package(doc.importExport.package, _("Package \"%s\" cannot become a package name: %s."));
        p.layerMembers(true, true);
        break;
    case ExportUse::haxeClasses:
        p.mapClass();
        p.baseClass(true);
        p.package(doc.importExport.haxePackage, _("Haxe package \"%s\" cannot become a package name: %s."));
        p.layerMembers(true, true);
        break;
    case ExportUse::haxeStateCode:
        p.mapClass();
        p.package(doc.importExport.haxePackage, _("Haxe package \"%s\" cannot become a package name: %s."));
        p.spriteTypes();
        break;
    case ExportUse::stateCode:
        p.mapClass();
        p.baseClass();
        p.layerMembers(false, false);
        p.spriteTypes();
        break;
    }
    return p.lines();
}

bool checkExportNames(const YarbMap& doc, ExportUse use)
{
    return checkExportNames(doc, {use});
}

bool checkExportNames(const YarbMap& doc, std::initializer_list<ExportUse> uses)
{
    std::vector<wxString> lines;
    bool stateCode = false;
    for (ExportUse use : uses) {
        // The heading tells that no state code was made whenever any requested use was state code.
        stateCode = stateCode || use == ExportUse::stateCode || use == ExportUse::haxeStateCode;
        for (const wxString& line : exportNameProblems(doc, use))
            if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
    }
    if (lines.empty()) return true;
    wxString text = stateCode ? _("No state code was made. Rename these first:")
                              : _("Nothing was exported. Rename these and export again:");
    for (const wxString& line : lines) text += "\n" + line;
    wxLogWarning("%s", text);
    return false;
}
