/*
 * Holds finished AtomicFiles until commit puts each in place, logging any that fail and carrying
 * on with the rest.
 */
#include "export/OutputBatch.h"

#include <cstring>

#include <wx/intl.h>
#include <wx/log.h>

#include "persistence/AtomicFile.h"

OutputBatch::OutputBatch() = default;

OutputBatch::~OutputBatch() = default;

void OutputBatch::add(std::unique_ptr<AtomicFile> file)
{
    files_.push_back(std::move(file));
}

bool OutputBatch::commit()
{
    bool ok = true;
    for (auto& file : files_) {
        if (file->commit(false)) continue;
        wxLogError(_("Error writing to path %s: %s. The previous file is unchanged."),
                   wxString::FromUTF8(file->target()), wxString::FromUTF8(std::strerror(file->error())));
        ok = false;
    }
    // The batch is emptied whether or not every file succeeded, so a second commit does nothing
    // and returns true.
    files_.clear();
    return ok;
}
