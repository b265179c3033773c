// The "Import/Export" page: export settings, exports, CSV layers and the state code.
#include <wx/clipbrd.h>
#include <wx/dir.h>

#include <functional>
#include <map>

#include "PropertiesTest.h"
#include "SendEvents.h"
#include "export/As3Export.h"
#include "export/HaxeExport.h"

namespace {

// Index of the Import/Export page in the properties notebook, as passed to showPage.
constexpr size_t importExportPage = 6;
// The filter every CSV file dialog on this page is expected to use.
const wxString csvWildcard = "CSV Text Files (*.txt, *.csv)|*.txt;*.csv|All files (*.*)|*.*";

// A clipboard that cannot be opened, as when another program holds it.
class BusyClipboard : public wxClipboard {
public:
    // Every Open fails, so the page's clipboard error can be tested without another program
    // holding the real clipboard.
    bool Open() override { return false; }
};

class ImportExportTabTest : public PropertiesTest {
protected:
    // Each test starts on the Import/Export page, so its controls exist and show the document.
    void SetUp() override
    {
        PropertiesTest::SetUp();
        showPage(importExportPage);
    }
    // Creates the folder and any missing parents under the test folder, then returns its path;
    // dir.file alone only names the path.
    std::wstring folder(const std::wstring& name)
    {
        const std::wstring path = dir.file(name);
        wxFileName::Mkdir(path, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        return path;
    }
    // Every file under `root` (by its path below it) with its bytes.
    static std::map<std::wstring, std::string> tree(const std::wstring& root)
    {
        wxArrayString names;
        wxDir::GetAllFiles(root, &names, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
        std::map<std::wstring, std::string> files;
        for (const wxString& n : names) files[n.Mid(root.size()).ToStdWstring()] = readFileBytes(n.ToStdWstring());
        return files;
    }
    // A map "level one" with the layers back and front.
    void levelOne()
    {
        doc().map.name = L"level one";
        doc().map.updateNames();
        addLayer(L"back", 3, 2);
        addLayer(L"front", 3, 2);
    }
    // Sets the stored folders directly, without going through the pickers.
    void setFolders(const std::wstring& csv, const std::wstring& as3)
    {
        doc().importExport.csvDirPath.set(csv);
        doc().importExport.as3DirPath.set(as3);
    }
    // Needs the real clipboard to open; if it does not, the test stops before a stale text could
    // be compared.
    static void setClipboardText(const wxString& text)
    {
        ASSERT_TRUE(wxTheClipboard->Open());
        wxTheClipboard->SetData(new wxTextDataObject(text));
        wxTheClipboard->Close();
    }
    // The bytes are written as given, so line endings and blanks reach the importer unchanged.
    std::wstring csvFile(const std::wstring& name, const std::string& bytes)
    {
        const std::wstring path = dir.file(name);
        writeFileBytes(path, bytes);
        return path;
    }
};

}  // namespace

TEST_F(ImportExportTabTest, PageShowsTheSettingsAndStoresEveryChange)
{
    const std::wstring csv = folder(L"csv"), as3 = folder(L"as3"), later = dir.file(L"not yet");
    setFolders(csv, later);
    doc().importExport.package = L"game.maps";
    doc().importExport.useBaseClass = false;
    // Going to another page and back makes the page show the document's current values.
    showPage(0);
    showPage(importExportPage);
    EXPECT_EQ(exportTab().csvDirPicker->GetPath(), csv);
    EXPECT_EQ(exportTab().as3DirPicker->GetPath(), later);  // a folder to be made later is shown and kept
    EXPECT_EQ(exportTab().packageText->GetValue(), "game.maps");
    EXPECT_FALSE(exportTab().useBaseClassCheck->GetValue());
    // baseClassName is not set here, so MapBase is the value the document starts with.
    EXPECT_EQ(exportTab().baseClassNameText->GetValue(), "MapBase");

    // Choosing the AS3 folder stores the CSV folder shown as well.
    doc().importExport.csvDirPath.set(dir.file(L"elsewhere"));
    // Typing in the AS3 picker stores both pickers, so the CSV path the picker shows replaces
    // elsewhere in the document.
    send::type(exportTab().as3DirPicker->GetTextCtrl(), as3);
    EXPECT_EQ(doc().importExport.as3DirPath.path, as3);
    EXPECT_EQ(doc().importExport.csvDirPath.path, csv);
    send::type(exportTab().csvDirPicker->GetTextCtrl(), dir.file(L"typed"));
    EXPECT_EQ(doc().importExport.csvDirPath.path, dir.file(L"typed"));
    send::type(exportTab().csvDirPicker->GetTextCtrl(), csv);
    EXPECT_EQ(doc().importExport.csvDirPath.path, csv);
    EXPECT_EQ(doc().importExport.as3DirPath.path, as3);

    send::type(exportTab().packageText, "com.game");
    EXPECT_EQ(doc().importExport.package, L"com.game");
    check(exportTab().useBaseClassCheck, true);
    EXPECT_TRUE(doc().importExport.useBaseClass);
    // Storing settings logs nothing.
    EXPECT_TRUE(log.records.empty());
}

TEST_F(ImportExportTabTest, ExportAllChecksBothFoldersBeforeWritingAnything)
{
    levelOne();
    const std::wstring as3 = folder(L"as3"), missing = dir.file(L"missing");
    const std::wstring csvWarning = L"You must select a VALID output directory to generate the CSV tilemaps and code.\n\"";
    const std::wstring as3Warning = L"You must select a VALID output directory to generate the AS3 code.\n\"";
    // With both folders unset, each warning ends with an empty path between the quotes.
    click(exportTab().exportAllButton);
    EXPECT_EQ(log.warnings(), (std::vector<std::wstring>{csvWarning + L"\" is not valid", as3Warning + L"\" is not valid"}));

    log.clear();
    setFolders(missing, as3);
    click(exportTab().exportAllButton);
    // Only the CSV folder is wrong, yet the valid AS3 folder stays empty: both folders are checked
    // before any class is written.
    EXPECT_EQ(log.warnings(), std::vector<std::wstring>{csvWarning + missing + L"\" is not valid"});
    EXPECT_TRUE(filesIn(as3).empty());
}

TEST_F(ImportExportTabTest, ExportAllWritesTheClassesAndTheCsvFilesUnderFixedNames)
{
    levelOne();
    const std::wstring csv = folder(L"csv"), as3 = folder(L"as3");
    setFolders(csv, as3);
    exportTab().csvFilenameFormatText->ChangeValue("Other_%LAYER%");  // never read
    check(exportTab().useBaseClassCheck, false);
    click(exportTab().exportAllButton);
    // Without the base class only the map class is written. The CSV files are named MapCSV_, then
    // the map, then the layer, from the derived names.
    EXPECT_EQ(filesIn(as3), std::vector<std::wstring>{L"MapLevelOne.as"});
    EXPECT_EQ(filesIn(csv), (std::vector<std::wstring>{L"MapCSV_LevelOne_Back.txt", L"MapCSV_LevelOne_Front.txt"}));

    check(exportTab().useBaseClassCheck, true);
    click(exportTab().exportAllButton);
    // Ticking the check box adds MapBase.as and raises the class count in the status from 1 to 2.
    EXPECT_EQ(filesIn(as3), (std::vector<std::wstring>{L"MapBase.as", L"MapLevelOne.as"}));
    EXPECT_TRUE(log.records.empty());
    EXPECT_EQ(log.statuses, (std::vector<std::wstring>{
                                L"Exported 2 CSV files and 1 classes to " + csv + L" and " + as3,
                                L"Exported 2 CSV files and 2 classes to " + csv + L" and " + as3}));
}

// A map from a stranger: every name the export derives is checked before any file is written,
// and the files go nowhere but into the map's export folders, wherever they are.
TEST_F(ImportExportTabTest, ExportAllChecksEveryNameBeforeWritingAnyFile)
{
    // A home folder with a dot file stands for the user's own files; the map lives two levels
    // below it, in home/project/maps.
    const std::wstring home = folder(L"home"), maps = folder(L"home/project/maps"), csv = folder(L"home/project/csv");
    writeFileBytes(home + L"/.bashrc", "alias ll='ls -l'\n");
    // The relative export folders below are resolved against this base directory.
    document().setBaseDirectory(maps + L"/");
    // Every case starts from names that fit. Only the AS3 folder leaves the project: ../.. from
    // maps resolves to home.
    const auto reset = [&] {
        doc().map.name = L"level one";
        doc().map.updateNames();
        doc().layerList.front()->rename(L"back");
        doc().layerList.layers.back()->rename(L"front");
        doc().importExport.baseClassName = L"MapBase";
        doc().importExport.package = L"";
        doc().importExport.csvDirPath.set(L"../csv", maps + L"/");
        doc().importExport.as3DirPath.set(L"../..", maps + L"/");  // the home folder
    };
    levelOne();
    const std::wstring chars = L"use letters, digits, _ and $ only.";
    const struct {
        const char* what;
        std::function<void()> change;
        std::wstring lines;
    } refused[] = {
        {"base class and package",
         [&] {
             // A class name that would write a dot file into home and a package holding shell
             // characters are both refused, each on its own line.
             doc().importExport.baseClassName = L".bashrc";
             doc().importExport.package = L"levels; touch /tmp/x #";
         },
         L"Base class \".bashrc\" cannot become a class name: " + chars + L"\n" +
             L"Package \"levels; touch /tmp/x #\" cannot become a package name: " + chars},
        {"folders in layer names",
         [&] {
             // A slash would put a file in another folder; both layers are listed, not only the
             // first.
             doc().layerList.front()->rename(L"Back/Ground");
             doc().layerList.layers.back()->rename(L"Front/Ground");
         },
         L"Layer \"Back/Ground\" cannot become a class member: " + chars + L"\n" +
             L"Layer \"Front/Ground\" cannot become a class member: " + chars},
        {"two layers of one name",
         [&] {
             // Two layers that derive the same member name are refused, although each name alone
             // fits.
             doc().layerList.front()->rename(L"New layer");
             doc().layerList.layers.back()->rename(L"New layer");
         },
         L"Layers \"New layer\" and \"New layer\" both become layerNewLayer."},
        {"blanks and dashes",
         [&] {
             // Blanks are dropped from derived names, as Map2ndLevel below shows, but the rest of
             // this name gets it refused.
             doc().map.name = L"2nd level-B (\u00e4)";
             doc().map.updateNames();
         },
         L"Map \"2nd level-B (\u00e4)\" cannot become a class name: " + chars},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        reset();
        c.change();
        // The tree is taken after the change and before the click, so equality afterwards means
        // the click wrote nothing.
        const auto before = tree(dir.path());
        log.clear();
        click(exportTab().exportAllButton);
        // One warning lists every problem found, so the user can rename them all at once.
        EXPECT_EQ(log.warnings(),
                  std::vector<std::wstring>{L"Nothing was exported. Rename these and export again:\n" + c.lines});
        EXPECT_TRUE(log.statuses.empty());
        EXPECT_EQ(tree(dir.path()), before);
    }

    // Names that fit: the classes go to the home folder, as the map asks, and the message says so.
    reset();
    // A leading digit fits, since the class name starts with Map.
    doc().map.name = L"2nd level";
    doc().map.updateNames();
    doc().layerList.front()->rename(L"1st row");
    doc().importExport.package = L"levels";
    // expected starts as the tree before the export; only the four new files are added to it
    // below.
    auto expected = tree(dir.path());
    log.clear();
    click(exportTab().exportAllButton);
    EXPECT_TRUE(log.records.empty());
    // The status names home, the resolved AS3 folder, not the relative ../.. stored in the map.
    EXPECT_EQ(log.statuses,
              std::vector<std::wstring>{L"Exported 2 CSV files and 2 classes to " + csv + L" and " + home});
    auto after = tree(dir.path());
    for (const wchar_t* file :
         {L"home/MapBase.as", L"home/Map2ndLevel.as", L"home/project/csv/MapCSV_2ndLevel_1stRow.txt",
          L"home/project/csv/MapCSV_2ndLevel_Front.txt"}) {
        ASSERT_EQ(after.count(file), 1u) << wxString(file).utf8_string();
        expected[file] = after[file];
    }
    // Equality means no other file under the test folder was added or changed, .bashrc included.
    EXPECT_EQ(after, expected);
}

TEST_F(ImportExportTabTest, ExportAllWithoutLayersWarnsOncePerClass)
{
    setFolders(folder(L"csv"), folder(L"as3"));
    for (const bool base : {false, true}) {
        SCOPED_TRACE(base);
        log.clear();
        check(exportTab().useBaseClassCheck, base);
        click(exportTab().exportAllButton);
        // The warning comes once for each class: the map class, plus the base class when it is
        // used.
        EXPECT_EQ(log.warnings(), std::vector<std::wstring>(base ? 2 : 1, L"There are no layers to export."));
        // No CSV file is written when there are no layers.
        EXPECT_TRUE(filesIn(dir.file(L"csv")).empty());
    }
}

TEST_F(ImportExportTabTest, ExportOfTheCsvFilesOnly)
{
    levelOne();
    const std::wstring csv = dir.file(L"csv");
    // The CSV folder is named but not yet created, so the first click must warn. This button does
    // not check the empty AS3 folder.
    setFolders(csv, std::wstring());
    click(exportTab().exportCsvButton);
    EXPECT_EQ(log.warnings(), std::vector<std::wstring>{L"You must select a VALID output directory to generate the "
                                                        L"CSV tilemaps/code.\n\"" + csv + L"\" is not valid"});
    log.clear();
    // Creating the folder is all the second click needs.
    folder(L"csv");
    click(exportTab().exportCsvButton);
    EXPECT_EQ(filesIn(csv), (std::vector<std::wstring>{L"MapCSV_LevelOne_Back.txt", L"MapCSV_LevelOne_Front.txt"}));
    // Rows end in CRLF, and an untouched 3 by 2 layer is all zeros.
    EXPECT_EQ(readFileBytes(csv + L"/MapCSV_LevelOne_Back.txt"), "0,0,0\r\n0,0,0\r\n");
    EXPECT_TRUE(log.records.empty());
    // This button writes no class, so the count is 0.
    EXPECT_EQ(log.statuses, std::vector<std::wstring>{L"Exported 2 CSV files and 0 classes to " + csv});
    log.clear();

    // No layers: nothing written, nothing said.
    document().reset();
    restart();
    const std::wstring empty = folder(L"empty");
    setFolders(empty, std::wstring());
    // Unlike Export All, this button stays silent when there are no layers.
    click(exportTab().exportCsvButton);
    EXPECT_TRUE(filesIn(empty).empty());
    EXPECT_TRUE(log.records.empty());
    EXPECT_TRUE(log.statuses.empty());
}

TEST_F(ImportExportTabTest, ImportAsANewLayerNamesItAfterTheFile)
{
    // CRLF rows of 3 columns by 2 rows, with tile numbers up to 3.
    const std::wstring tiles = csvFile(L"tiles.csv", "1,2,3\r\n0,1,3\r\n");
    // Without a base tileset the import stops before any file dialog is shown.
    click(exportTab().importCsvAsNewButton);
    EXPECT_EQ(log.warnings(), std::vector<std::wstring>{L"You need to set the base tileset path on\nthe Map tab before "
                                                        L"trying to import a layer, sorry!"});
    EXPECT_TRUE(prompter().fileQuestions.empty());

    log.clear();
    doc().map.baseTileset.set(tileset(L"base.png"));
    Layer* top = addLayer(L"top");
    refreshWith(top);
    // A cancelled dialog adds no layer; the count stays at the one layer added just before.
    prompter().cancelFile();
    click(exportTab().importCsvAsNewButton);
    EXPECT_EQ(doc().layerList.size(), 1u);

    prompter().answerFile(tiles);
    click(exportTab().importCsvAsNewButton);
    // There are two questions, the cancelled one and this one. The request opens a file, has no
    // preset folder or file, and is parented to the main frame.
    ASSERT_EQ(prompter().fileQuestions.size(), 2u);
    const Prompter::FileRequest& request = prompter().fileQuestions.back().request;
    EXPECT_EQ(request.message, "Select import file");
    EXPECT_EQ(request.wildcard, csvWildcard);
    EXPECT_FALSE(request.save);
    EXPECT_TRUE(request.defaultDir.empty() && request.defaultFile.empty());
    EXPECT_EQ(prompter().fileQuestions.back().parent, &frame());

    ASSERT_EQ(doc().layerList.size(), 2u);
    Layer* added = doc().layerList.layers.back().get();
    // The new layer takes the file name without its extension, and its identifier and constant
    // names are derived from that name.
    EXPECT_EQ(added->name, L"tiles");
    EXPECT_EQ(added->identifierName, L"Tiles");
    EXPECT_EQ(added->constantName, L"TILES");
    EXPECT_EQ(added->matrix.width, 3u);
    // at(x, y): column 3 of row 2 holds 3 in the file.
    EXPECT_EQ(added->matrix.at(2, 1).tile, 3u);
    // The layer gets the base tileset of 4 tiles, which is why 3 is accepted here and 4 is refused
    // below.
    EXPECT_EQ(added->tileset.tileCount, 4);
    // The imported layer becomes the current one.
    EXPECT_EQ(document().currentLayer(), added);
    // Success is a line in the status bar, not a dialog.
    EXPECT_TRUE(log.records.empty());
    EXPECT_EQ(log.statuses, std::vector<std::wstring>{L"Importing has been successful!"});
    EXPECT_EQ(rowNames(), (std::vector<std::wstring>{L"top", L"tiles"}));
    // 3 tiles of 16 pixels plus 1 gives 49, and 2 rows give 33.
    EXPECT_EQ(doc().layerList.pxWidth, 3 * 16 + 1);  // the bounds include the new layer
    EXPECT_EQ(doc().layerList.pxHeight, 2 * 16 + 1);

    // The same file again: a layer of its own name.
    prompter().answerFile(tiles);
    // A second import of the same file gets a numbered name.
    click(exportTab().importCsvAsNewButton);
    EXPECT_EQ(rowNames(), (std::vector<std::wstring>{L"top", L"tiles", L"tiles 2"}));
    added = doc().layerList.layers.back().get();

    // An empty file adds nothing and keeps the current layer.
    log.clear();
    // An empty file only warns, naming its path; the layer count, the current layer and the list
    // stay as they were.
    prompter().answerFile(csvFile(L"empty.csv", ""));
    click(exportTab().importCsvAsNewButton);
    EXPECT_EQ(log.warnings(), std::vector<std::wstring>{L"Empty file " + dir.file(L"empty.csv")});
    EXPECT_TRUE(log.statuses.empty());
    EXPECT_EQ(doc().layerList.size(), 3u);
    EXPECT_EQ(document().currentLayer(), added);
    EXPECT_EQ(rowNames(), (std::vector<std::wstring>{L"top", L"tiles", L"tiles 2"}));

    // So does a tile the base strip of 4 tiles does not have.
    log.clear();
    // Row and column in the warning count from 1, so row 2, column 1 is the 4.
    prompter().answerFile(csvFile(L"beyond.csv", "1,2,3\r\n4,5,6\r\n"));
    click(exportTab().importCsvAsNewButton);
    EXPECT_EQ(log.warnings(), std::vector<std::wstring>{L"Row 2, column 1 holds the tile number 4, but the layer's "
                                                        L"strip has tiles 0 to 3 only. Nothing was changed."});
    EXPECT_TRUE(log.statuses.empty());
    EXPECT_EQ(doc().layerList.size(), 3u);
}

TEST_F(ImportExportTabTest, ImportIntoTheCurrentLayerReplacesItsGrid)
{
    // Without a current layer the import stops with a warning.
    click(exportTab().importCsvButton);
    EXPECT_EQ(log.warnings(), std::vector<std::wstring>{L"No layer selected!"});

    log.clear();
    Layer* layer = addLayer(L"ground", 2, 2, tileset(L"t.png"));
    refreshWith(layer);
    // A cancelled dialog leaves the 2 by 2 grid.
    prompter().cancelFile();
    click(exportTab().importCsvButton);
    EXPECT_EQ(layer->matrix.width, 2u);

    // LF line ends are read as well as CRLF. The grid grows from 2 by 2 to 5 by 3, and the layer
    // keeps its name.
    prompter().answerFile(csvFile(L"wide.csv", "1,2,3,0,1\n2,3,0,1,2\n1,1,1,1,1\n"));
    click(exportTab().importCsvButton);
    EXPECT_EQ(prompter().fileQuestions.back().request.message, "Select import file");
    EXPECT_FALSE(prompter().fileQuestions.back().request.save);
    EXPECT_TRUE(log.records.empty());
    EXPECT_EQ(log.statuses, std::vector<std::wstring>{L"Importing has been successful!"});
    EXPECT_EQ(layer->matrix.width, 5u);
    EXPECT_EQ(layer->matrix.height, 3u);
    EXPECT_EQ(layer->name, L"ground");
    // The canvas can scroll over the whole new grid.
    EXPECT_EQ(doc().layerList.pxWidth, 5 * 16 + 1);
    EXPECT_EQ(doc().layerList.pxHeight, 3 * 16 + 1);

    // A failed import leaves the grid alone.
    prompter().answerFile(dir.file(L"none.csv"));
    click(exportTab().importCsvButton);
    EXPECT_EQ(log.errors(), std::vector<std::wstring>{L"Error opening path " + dir.file(L"none.csv") + L" to read CSV from."});
    EXPECT_EQ(layer->matrix.width, 5u);

    // A value that is no number is named without a prefix meant for developers.
    log.clear();
    // The range named is that of a 32-bit int.
    prompter().answerFile(csvFile(L"word.csv", "1,2\nx,3\n"));
    click(exportTab().importCsvButton);
    EXPECT_EQ(log.errors(), std::vector<std::wstring>{
                                L"\"x\" on line 2 is not a whole number from -2147483648 to 2147483647"});
    EXPECT_EQ(layer->matrix.width, 5u);

    // Negative numbers and those past the strip of 4 tiles are refused, naming the first.
    for (const auto& [text, message] :
         {std::pair<const char*, std::wstring>{"0,1\n2,-5\n", L"Row 2, column 2 holds the tile number -5: tile "
                                                                L"numbers start at 0. Nothing was changed."},
          {"0,1\n2,3,99\n", L"Row 2, column 3 holds the tile number 99, but the layer's strip has tiles 0 to 3 only. "
                            L"Nothing was changed."}}) {
        log.clear();
        prompter().answerFile(csvFile(L"bad.csv", text));
        click(exportTab().importCsvButton);
        EXPECT_EQ(log.warnings(), std::vector<std::wstring>{message});
        EXPECT_TRUE(log.statuses.empty());
        // Each refused file leaves the grid as the wide import made it, with at(0, 0) still 1.
        EXPECT_EQ(layer->matrix.width, 5u);
        EXPECT_EQ(layer->matrix.at(0, 0).tile, 1u);
    }

    // Rows of different lengths are padded as before, and the warning is all that is said.
    log.clear();
    // Rows of 8, 2 and 7 values. The width becomes that of the longest row, and at(7, 2) is the
    // padding after row 3's seven 2s.
    prompter().answerFile(csvFile(L"ragged.csv", "1,1,1,1,1,1,1,1\n0,0\n2,2,2,2,2,2,2\n"));
    click(exportTab().importCsvButton);
    // Only row 2 is named, although row 3 is short too, and the whole log holds just this warning.
    EXPECT_EQ(log.records, (std::vector<LogCapture::Record>{
                               {wxLOG_Warning, L"Rows have different lengths: row 2 has 2 values, row 1 has 8; short "
                                               L"rows were filled with 0."}}));
    EXPECT_TRUE(log.statuses.empty());
    EXPECT_EQ(layer->matrix.width, 8u);
    EXPECT_EQ(layer->matrix.height, 3u);
    EXPECT_EQ(layer->matrix.at(7, 2).tile, 0u);
    EXPECT_EQ(layer->matrix.at(6, 2).tile, 2u);
}

TEST_F(ImportExportTabTest, ExportOfTheCurrentLayer)
{
    click(exportTab().exportCsvLayerButton);
    EXPECT_EQ(log.warnings(), std::vector<std::wstring>{L"No layer selected!"});

    log.clear();
    Layer* layer = addLayer(L"ground", 3, 1);
    // at(1, 0) is the middle of the single row, which gives 0,7,0.
    layer->matrix.at(1, 0).tile = 7;
    refreshWith(layer);
    const std::wstring out = dir.file(L"out.txt");
    // A cancelled save writes nothing.
    prompter().cancelFile();
    click(exportTab().exportCsvLayerButton);
    EXPECT_FALSE(wxFileName::FileExists(out));

    prompter().answerFile(out);
    click(exportTab().exportCsvLayerButton);
    const Prompter::FileRequest& request = prompter().fileQuestions.back().request;
    EXPECT_EQ(request.message, "Select export file");
    EXPECT_EQ(request.wildcard, csvWildcard);
    // Unlike the import, this request is a save dialog.
    EXPECT_TRUE(request.save);
    EXPECT_EQ(readFileBytes(out), "0,7,0\r\n");
    EXPECT_TRUE(log.records.empty());
}

TEST_F(ImportExportTabTest, LayerCommandsNeedACurrentLayer)
{
    // Enable states are set during UI updates, so each check follows an updateUI call.
    updateUI();
    EXPECT_FALSE(exportTab().importCsvButton->IsEnabled());
    EXPECT_FALSE(exportTab().exportCsvLayerButton->IsEnabled());
    // Importing as a new layer needs no current layer, so this button stays enabled.
    EXPECT_TRUE(exportTab().importCsvAsNewButton->IsEnabled());
    refreshWith(addLayer(L"ground"));
    updateUI();
    EXPECT_TRUE(exportTab().importCsvButton->IsEnabled());
    EXPECT_TRUE(exportTab().exportCsvLayerButton->IsEnabled());
}

// One test for everything the clipboard sees: the test programs run in parallel on one display.
TEST_F(ImportExportTabTest, StateCodeGoesToTheClipboardWithCrLf)
{
    const std::wstring csv = folder(L"csv"), as3 = folder(L"as3");

    // Without layers the clipboard keeps its text and is left closed.
    setFolders(csv, as3);
    // A known text shows whether a click replaced the clipboard.
    setClipboardText("before");
    click(exportTab().generateCodeButton);
    click(exportTab().copyHaxeCodeButton);
    // Each of the two buttons warns once.
    EXPECT_EQ(log.warnings(), std::vector<std::wstring>(2, L"There are no layers to generate code from."));
    EXPECT_FALSE(wxTheClipboard->IsOpened());
    EXPECT_EQ(clipboardText(), "before");

    // The AS3 folder is checked first; the CSV folder only when it is valid.
    log.clear();
    levelOne();
    doc().spriteTypeList.addType()->name = L"Enemy";
    setFolders(dir.file(L"missing csv"), dir.file(L"missing as3"));
    // Both folders are missing, but only the AS3 warning appears; the second click, with AS3
    // valid, gives the CSV warning.
    click(exportTab().generateCodeButton);
    setFolders(dir.file(L"missing csv"), as3);
    click(exportTab().generateCodeButton);
    EXPECT_EQ(log.warnings(),
              (std::vector<std::wstring>{
                  L"You must select a VALID & EXISTING AS3 directory path to make all paths relative to it when "
                  L"generating the code.\n\"" + dir.file(L"missing as3") + L"\" is not valid",
                  L"You must select a VALID & EXISTING CSV directory path to generate the code with correct paths.\n\"" +
                      dir.file(L"missing csv") + L"\" is not valid"}));
    EXPECT_EQ(clipboardText(), "before");

    // A clipboard that cannot be opened.
    log.clear();
    setFolders(csv, as3);
    BusyClipboard busy;
    // The page uses the given clipboard until nullptr is set, after which the clicks below reach
    // the clipboard that clipboardText reads.
    exportTab().setClipboard(&busy);
    click(exportTab().generateCodeButton);
    click(exportTab().copyHaxeCodeButton);
    exportTab().setClipboard(nullptr);
    // Both buttons log the same error, and the text from before stays.
    EXPECT_EQ(log.errors(), std::vector<std::wstring>(2, L"Error trying to save data to the clipboard"));
    EXPECT_EQ(clipboardText(), "before");

    EXPECT_TRUE(log.statuses.empty());  // nothing was copied so far
    log.clear();
    click(exportTab().generateCodeButton);
    EXPECT_FALSE(wxTheClipboard->IsOpened());
    EXPECT_TRUE(log.records.empty());
    EXPECT_EQ(log.statuses, std::vector<std::wstring>{L"State code copied to the clipboard"});
    // The expected text is the generated code with each LF turned into CRLF.
    wxString expected = generateLayerCode(doc());
    expected.Replace("\n", "\r\n");
    const wxString text = clipboardText();
    EXPECT_EQ(text, expected);
    EXPECT_TRUE(text.StartsWith("\t\t//PUT THE FOLLOWING INSIDE YOUR DERIVED FlxState CLASS"));
    EXPECT_TRUE(text.Contains("\r\n\t\t\tif(obj is Enemy) {\r\n\t\t\t}\r\n"));
    // Equal counts of LF and CR mean no bare LF is left.
    EXPECT_EQ(text.Freq('\n'), text.Freq('\r'));

    // Its HaxeFlixel twin needs no folder: the code names no file.
    log.clear();
    // With both folders empty the Haxe button still copies, unlike the AS3 one.
    setFolders(L"", L"");
    // haxePackage prefixes the class in the copied code, as levels.MapLevelOne shows.
    doc().importExport.haxePackage = L"levels";
    click(exportTab().copyHaxeCodeButton);
    EXPECT_FALSE(wxTheClipboard->IsOpened());
    EXPECT_TRUE(log.records.empty());
    EXPECT_EQ(log.statuses, std::vector<std::wstring>{L"HaxeFlixel state code copied to the clipboard"});
    wxString haxe = generateHaxeStateCode(doc());
    haxe.Replace("\n", "\r\n");
    const wxString haxeText = clipboardText();
    EXPECT_EQ(haxeText, haxe);
    EXPECT_TRUE(haxeText.Contains("\t\t_map = new levels.MapLevelOne();\r\n"));
    EXPECT_TRUE(haxeText.Contains("\t\tif (Std.isOfType(obj, Enemy)) {\r\n"));
}

TEST_F(ImportExportTabTest, TypingIsOneStepPerFieldAndUndoShowsTheOldSettings)
{
    const std::wstring csv = folder(L"csv");
    // Three edits of one field in a row become a single undo step.
    send::type(exportTab().packageText, "c");
    send::type(exportTab().packageText, "co");
    send::type(exportTab().packageText, "com");
    send::type(exportTab().csvDirPicker->GetTextCtrl(), csv);
    check(exportTab().useBaseClassCheck, false);
    // Lets queued events run before the history is counted.
    processEvents();
    EXPECT_EQ(exportTab().packageText->GetValue(), "com");  // the window's own change is left as typed
    EXPECT_EQ(document().history().actions.size(), 3u);  // the package, the folder, the check box
    EXPECT_EQ(document().history().undoLabel(), "Undo map settings");

    // Undo runs in reverse: the check box, then the folder, then the package, and each step also
    // updates its control.
    undo();
    EXPECT_TRUE(exportTab().useBaseClassCheck->GetValue());
    undo();
    EXPECT_EQ(exportTab().csvDirPicker->GetPath(), "");
    EXPECT_TRUE(doc().importExport.csvDirPath.empty());
    undo();
    EXPECT_EQ(exportTab().packageText->GetValue(), "");
    EXPECT_TRUE(doc().importExport.package.empty());
    // With every step undone, the document counts as unmodified again.
    EXPECT_FALSE(document().isModified());
}

TEST_F(ImportExportTabTest, HaxeSettingsAreShownStoredAndUndoneLikeTheOthers)
{
    const std::wstring source = folder(L"game/source"), game = folder(L"game"), later = dir.file(L"not yet");
    // A folder that does not exist yet.
    doc().importExport.haxeDirPath.set(later);
    doc().importExport.haxePackage = L"levels";
    doc().importExport.haxeEmbedTileData = true;
    showPage(0);
    showPage(importExportPage);
    EXPECT_EQ(exportTab().haxeDirPicker->GetPath(), later);  // a folder to be made later is shown and kept
    EXPECT_EQ(exportTab().haxePackageText->GetValue(), "levels");
    EXPECT_EQ(exportTab().haxeGameDirPicker->GetPath(), "");  // found from Project.xml
    EXPECT_TRUE(exportTab().haxeEmbedCheck->GetValue());

    doc().importExport.haxeDirPath.set(L"");
    doc().importExport.haxePackage.clear();
    doc().importExport.haxeEmbedTileData = false;
    showPage(0);
    showPage(importExportPage);
    // Marks the cleared settings as saved, so isModified below reflects only the typing.
    document().markSaved();

    // Each field is one step; the two folders are read together, as the AS3 and CSV ones.
    send::type(exportTab().haxeDirPicker->GetTextCtrl(), source);
    send::type(exportTab().haxeGameDirPicker->GetTextCtrl(), game);
    // Two edits of the package merge into one step, making three steps in all.
    send::type(exportTab().haxePackageText, "l");
    send::type(exportTab().haxePackageText, "levels.forest");
    check(exportTab().haxeEmbedCheck, true);
    processEvents();
    const ImportExport& ie = doc().importExport;
    EXPECT_EQ(ie.haxeDirPath.path, source);
    EXPECT_EQ(ie.haxeGameDirPath.path, game);
    EXPECT_EQ(ie.haxePackage, L"levels.forest");
    EXPECT_TRUE(ie.haxeEmbedTileData);
    EXPECT_TRUE(ie.package.empty());  // the ActionScript package is another field
    EXPECT_EQ(document().history().actions.size(), 3u);
    EXPECT_TRUE(document().isModified());

    // Undo runs in this order: the check box, the package, then both folders in one step.
    undo();
    EXPECT_FALSE(exportTab().haxeEmbedCheck->GetValue());
    EXPECT_FALSE(ie.haxeEmbedTileData);
    undo();
    EXPECT_EQ(exportTab().haxePackageText->GetValue(), "");
    EXPECT_TRUE(ie.haxePackage.empty());
    undo();
    EXPECT_EQ(exportTab().haxeDirPicker->GetPath(), "");
    EXPECT_EQ(exportTab().haxeGameDirPicker->GetPath(), "");
    // haxeAtDefaults holds once every Haxe setting is back at its default.
    EXPECT_TRUE(ie.haxeAtDefaults());
    EXPECT_FALSE(document().isModified());
    EXPECT_TRUE(log.records.empty());
}
