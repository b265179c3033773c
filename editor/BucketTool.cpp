#include <wx/log.h>

#include "editor/EditorCanvas.h"
#include "editor/TileTool.h"
#include "history/DocumentEdits.h"

const char toolIds::bucket[] = "bucket";

namespace {

// Fills the region of the cell clicked (see documentEdits::fill) from the palette's brush.
class BucketTool : public TileTool {
public:
    using TileTool::TileTool;

protected:
    bool write(Layer& layer, int64_t column, int64_t row, const wxMouseEvent&) override
    {
        if (canvas_.canvasSettings().parallaxTest) {
            wxLogWarning(_("You can't paint while testing parallaxing. Disable it at the Screen tab in the "
                           "Properties window."));
            return true;
        }
        EditorSettings& settings = canvas_.editorSettings();
        if (documentEdits::fill(canvas_.document().editTarget(), layer, column, row, settings.tileMode(),
                                settings.random) &&
            settings.tileMode() == EditorSettings::tilesSimple)
            canvas_.Refresh(false);
        return false;
    }
};

const ToolRegistrar<BucketTool> registrar(toolIds::bucket);

}  // namespace
