/*
 * Test helpers for driving Tiled's command line and for building its layer data. runTiled forks a
 * headless `tiled` in the given folder. It captures that process's stderr in a temporary file and
 * points its home, config, cache, data and runtime folders at a fresh temporary folder. It then
 * waits for the process and removes both temporaries. encodeLayerData turns gids into the body of
 * a <data> element in one of six formats and fills its attributes, compressing through
 * zlibCompress or zstd. readTiledCsv parses comma-separated rows into 64-bit numbers, and
 * writeAtlasPng paints a tile atlas PNG for Tiled to load.
 */
#include "TmxTestSupport.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include <sys/wait.h>
#include <unistd.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <zlib.h>
#include <zstd.h>

#include "model/AutoPath.h"
#include "support/TestFiles.h"

TiledRun runTiled(const std::vector<std::string>& args, const std::wstring& cwd)
{
    // mkstemp replaces the six X characters with a unique name and opens the file; the child's
    // stderr is redirected here so the parent can read it once the child has ended.
    char errName[] = "/tmp/yarb-tiled-err-XXXXXX";
    const int errFd = mkstemp(errName);
    // Tiled wants a private runtime folder, and keeps its settings in the folders given here
    // instead of the user's.
    char runtimeDir[] = "/tmp/yarb-tiled-run-XXXXXX";
    if (!mkdtemp(runtimeDir)) throw std::runtime_error("mkdtemp failed");
    // The folder string and argv are built before fork, so the child does nothing between fork and
    // execvp but system calls and setenv.
    const std::string dir = toFsPath(cwd);

    // argv[0] is "tiled" and the array ends in nullptr as execvp requires; the pointers borrow
    // from `args`, which outlives the synchronous wait below.
    std::vector<char*> argv{const_cast<char*>("tiled")};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    TiledRun run;
    const pid_t pid = fork();
    if (pid == 0) {
        // 126 marks a folder that could not be entered and 127 an exec that failed, since execvp
        // returns only on failure.
        if (chdir(dir.c_str()) != 0) _exit(126);
        dup2(errFd, 2);
        // Qt's offscreen platform lets tiled run with no display.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("XDG_RUNTIME_DIR", runtimeDir, 1);
        setenv("HOME", runtimeDir, 1);
        setenv("XDG_CONFIG_HOME", runtimeDir, 1);
        setenv("XDG_CACHE_HOME", runtimeDir, 1);
        setenv("XDG_DATA_HOME", runtimeDir, 1);
        execvp("tiled", argv.data());
        _exit(127);
    }
    int status = 0;
    // run.status keeps its -1 when fork or waitpid fails or the child ends by a signal; otherwise
    // it is the exit code, e.g. 127 when `tiled` is not on PATH.
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    close(errFd);
    // Read after the child has exited, so the file holds all it wrote to stderr.
    run.err = readFileBytes(wxString(errName).ToStdWstring());
    unlink(errName);
    // Removed recursively, since tiled may leave settings files inside.
    wxFileName::Rmdir(wxString::FromUTF8(runtimeDir), wxPATH_RMDIR_RECURSIVE);
    return run;
}

// Compresses in one deflate call at level 9. A window of 15 gives a zlib stream, and 15 + 16 wraps
// it in a gzip header and trailer instead.
std::string zlibCompress(const std::string& bytes, bool gzip)
{
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    // deflateBound plus spare bytes makes the buffer large enough for a single Z_FINISH to finish
    // the stream; the string is then cut to total_out.
    std::string out(deflateBound(&z, uLong(bytes.size())) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(&out[0]);
    z.avail_out = uInt(out.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate failed");
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// csv joins the gids with commas on one line between newlines, e.g. {1, 0, 2} gives "\n1,0,2\n".
// tiles writes <tile/> for gid 0. Every other format first packs the gids as binary, and an
// unknown name throws.
std::string encodeLayerData(const std::string& format, const std::vector<uint32_t>& gids, std::string& attributes)
{
    if (format == "csv") {
        attributes = "encoding=\"csv\"";
        std::string out = "\n";
        for (size_t i = 0; i < gids.size(); ++i) out += std::to_string(gids[i]) + (i + 1 < gids.size() ? "," : "\n");
        return out;
    }
    if (format == "tiles") {
        attributes.clear();
        std::string out;
        for (uint32_t g : gids) out += g ? "<tile gid=\"" + std::to_string(g) + "\"/>" : "<tile/>";
        return out;
    }
    std::string bytes;
    for (uint32_t g : gids)
        for (int b = 0; b < 4; ++b) bytes += char(g >> (8 * b) & 0xFF);
    attributes = "encoding=\"base64\"";
    if (format == "zlib" || format == "gzip") {
        bytes = zlibCompress(bytes, format == "gzip");
        attributes += " compression=\"" + format + "\"";
    } else if (format == "zstd") {
        std::string out(ZSTD_compressBound(bytes.size()), '\0');
        // zstd level 3; the string is cut to the size the call returns.
        out.resize(ZSTD_compress(&out[0], out.size(), bytes.data(), bytes.size(), 3));
        bytes = out;
        attributes += " compression=\"zstd\"";
    } else if (format != "base64") {
        throw std::runtime_error("unknown layer format " + format);
    }
    // The newline and spaces put the base64 text on its own indented line inside <data>.
    return "\n   " + base64(bytes) + "\n  ";
}

// Each line becomes one row split on commas and parsed by stoll, which throws on text that is not
// a number. A trailing comma adds no value, since getline fails when it extracts nothing at the
// end of the line.
std::vector<std::vector<int64_t>> readTiledCsv(const std::wstring& path)
{
    std::vector<std::vector<int64_t>> rows;
    std::istringstream in(readFileBytes(path));
    std::string line;
    while (std::getline(in, line)) {
        std::vector<int64_t> row;
        std::istringstream values(line);
        std::string v;
        while (std::getline(values, v, ',')) row.push_back(std::stoll(v));
        rows.push_back(row);
    }
    return rows;
}

// Size is margins on both sides plus tiles plus the gaps between them: 3 columns of 16 px with
// margin 1 and spacing 2 give 2 + 48 + 4 = 54 px. The whole image is filled magenta first, then
// tile t is painted at column t % columns, row t / columns; with 3 columns, tile 4 starts at x = y
// = 1 + 18 = 19.
void writeAtlasPng(const std::wstring& path, int columns, int rows, int tile, int margin, int spacing)
{
    const int w = 2 * margin + columns * tile + (columns - 1) * spacing;
    const int h = 2 * margin + rows * tile + (rows - 1) * spacing;
    wxImage img(w, h);
    img.SetRGB(wxRect(0, 0, w, h), 255, 0, 255);
    for (int t = 0; t < columns * rows; ++t) {
        const wxColour c = stripTileColour(t);
        const int x = margin + (t % columns) * (tile + spacing), y = margin + (t / columns) * (tile + spacing);
        img.SetRGB(wxRect(x, y, tile, tile), c.Red(), c.Green(), c.Blue());
    }
    if (!img.SaveFile(path, wxBITMAP_TYPE_PNG)) throw std::runtime_error("cannot write test atlas");
}
