#include "editor/EditorCanvas.h"

#include <algorithm>
#include <cmath>

#include <wx/dcbuffer.h>
#include <wx/log.h>
#include <wx/stattext.h>

#include "app/YarbApp.h"
#include "editor/EditorFrame.h"
#include "history/WriteCellsStep.h"
#include "history/FloodFillStep.h"
#include "history/PaintStep.h"
#include "history/DocumentEdits.h"
#include "history/FloodRegion.h"
#include "model/DocumentChange.h"
#include "document/Document.h"
#include "document/EditorSettings.h"
#include "model/LayerList.h"
#include "model/SpriteType.h"
#include "model/TileBrush.h"

wxBEGIN_EVENT_TABLE(EditorCanvas, wxScrolledWindow)
    EVT_PAINT(EditorCanvas::OnPaint)
    EVT_UPDATE_UI(wxID_ANY, EditorCanvas::OnUpdateUI)
    EVT_ERASE_BACKGROUND(EditorCanvas::OnEraseBackground)
    EVT_MOTION(EditorCanvas::OnMouseMotion)
    EVT_LEFT_DOWN(EditorCanvas::OnLeftDown)
    EVT_LEFT_UP(EditorCanvas::OnLeftUp)
    EVT_RIGHT_DOWN(EditorCanvas::OnRightDown)
    EVT_MOUSE_CAPTURE_LOST(EditorCanvas::OnCaptureLost)
    EVT_LEFT_DCLICK(EditorCanvas::OnLeftDClick)
    EVT_MOUSEWHEEL(EditorCanvas::OnMouseWheel)
    EVT_MIDDLE_DOWN(EditorCanvas::OnMiddleDown)
    EVT_MIDDLE_UP(EditorCanvas::OnMiddleUp)
    EVT_KEY_DOWN(EditorCanvas::OnKeyDown)
    EVT_KEY_UP(EditorCanvas::OnKeyUp)
    EVT_KILL_FOCUS(EditorCanvas::OnKillFocus)
wxEND_EVENT_TABLE()

namespace {

// Truncation toward zero of a value that may lie far outside the int range.
int trunc32(double v)
{
    if (!(v > -2147483648.0)) return INT32_MIN;
    if (!(v < 2147483647.0)) return INT32_MAX;
    return static_cast<int>(v);
}

// Width and height of a sprite of `type` on a layer with tiles of `tileSize` pixels.
wxSize spriteImageSize(const SpriteType* type, uint32_t tileSize)
{
    const SpriteBox box = spriteBox(type, tileSize);
    return {box.width, box.height};
}

// Signed 32-bit arithmetic the way the game screen's numbers are combined (wrapping, not trapping).
int32_t mul32(int64_t a, int64_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b)));
}

}  // namespace

EditorCanvas::EditorCanvas(wxWindow* parent, Document& document, EditorSettings& settings, wxWindowID id)
    : wxScrolledWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL | wxSUNKEN_BORDER,
                       "panel"),
      document_(document),
      settings_(settings)
{
    // Every paint fills its whole update area, so the window system need not erase first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // One pixel per unit: a drag of the view follows the mouse exactly at every zoom.
    SetScrollRate(1, 1);
    documentChanges_ = document_.subscribe([this](const DocumentChange& change) { documentChanged(change); });
    settingsChanges_ = settings_.subscribe([this](const SettingsChange& change) { settingsChanged(change); });
}

EditorCanvas::~EditorCanvas()
{
    // The history's open stroke goes with the editing state; only the pointer is given back here.
    if (HasCapture()) ReleaseMouse();
}

void EditorCanvas::beginStroke()
{
    endStroke();  // a press without its release (lost outside the program) ends the last stroke
    // Every cell of the stroke is painted as the mouse moves; Undo takes the stroke back whole.
    document_.history().beginGroup(settings_.tileMode() == EditorSettings::tilesComplex ? _("stamp") : _("draw tiles"));
    stroke_ = Stroke::painting;
    stampAnchored_ = false;
    stampsPlaced_.clear();
    if (!HasCapture()) CaptureMouse();
}

void EditorCanvas::endStroke()
{
    if (stroke_ == Stroke::none) return;
    const bool open = stroke_ == Stroke::painting;
    stroke_ = Stroke::none;
    if (HasCapture()) ReleaseMouse();
    if (open && document_.history().inGroup()) document_.history().endGroup();
}

CanvasMapping EditorCanvas::mapping() const
{
    CanvasMapping m;
    m.zoom = settings_.editorZoom;
    const wxPoint view = CalcUnscrolledPosition(wxPoint(0, 0));
    m.scrollX = view.x;
    m.scrollY = view.y;
    m.minPxX = document_.map().layerList.minPxX;
    m.minPxY = document_.map().layerList.minPxY;
    return m;
}

void EditorCanvas::Refresh(bool eraseBackground, const wxRect* rect)
{
    if (refreshRecord) refreshRecord->push_back(rect ? *rect : wxRect(GetClientSize()));
    wxScrolledWindow::Refresh(eraseBackground, rect);
}

void EditorCanvas::refreshCells(const Layer* layer, const CellRect& rect)
{
    const CanvasSettings settings = settingsSource ? settingsSource() : currentCanvasSettings();
    // Parallax testing shifts layers away from their cells: everything then.
    if (!layer || settings.parallaxTest || layer->tileset.tileSize == 0) {
        Refresh(false);
        return;
    }
    CellRect cells = rect;
    if (cells.empty()) cells = CellRect{0, 0, int32_t(layer->matrix.width), int32_t(layer->matrix.height)};
    const CanvasMapping m = mapping();
    const double ts = layer->tileset.tileSize;
    const double left = m.zoom * (ts * cells.x - m.minPxX + layer->pxOffsetX) - m.scrollX;
    const double top = m.zoom * (ts * cells.y - m.minPxY + layer->pxOffsetY) - m.scrollY;
    const double right = left + m.zoom * ts * cells.width, bottom = top + m.zoom * ts * cells.height;
    // Only what is on the screen; one pixel more on each side covers rounding at fractional zooms.
    const wxRect client(GetClientSize());
    const double l = std::max<double>(left - 1, client.x), t = std::max<double>(top - 1, client.y);
    const double r = std::min<double>(right + 1, client.GetRight() + 1);
    const double b = std::min<double>(bottom + 1, client.GetBottom() + 1);
    if (r <= l || b <= t) return;
    const wxRect area(int(std::floor(l)), int(std::floor(t)), int(std::ceil(r) - std::floor(l)),
                      int(std::ceil(b) - std::floor(t)));
    RefreshRect(area, false);
}

void EditorCanvas::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    if (!IsShown()) return;
    wxRect update = GetUpdateRegion().GetBox();
    update.Intersect(wxRect(GetClientSize()));
    render(dc, update);
}

void EditorCanvas::render(wxDC& dc, const wxRect& update)
{
    const CanvasSettings settings = settingsSource ? settingsSource() : currentCanvasSettings();
    if (update.width <= 0 || update.height <= 0) return;

    cache_.beginFrame();
    selection_.beginPaint();
    if (!(settings_.editorZoom > 0)) {
        buffer_.begin(update, backgroundBrush.GetColour());
        buffer_.flushTo(dc);
        return;
    }
    const YarbMap& doc = document_.map();
    const LayerList& layers = doc.layerList;
    const double zoom = settings_.editorZoom;
    const CanvasMapping m = mapping();
    const CanvasMapping::Point o = m.origin();
    const double ox = static_cast<double>(o.x), oy = static_cast<double>(o.y);
    const Layer* current = document_.currentLayer();

    // Parallax base: how far the camera has moved the screen, at the canvas zoom.
    double parX = 0, parY = 0;
    if (settings.parallaxTest) {
        const int32_t halfW = static_cast<int32_t>(doc.map.screenPxWidth / 2);
        const int32_t halfH = static_cast<int32_t>(doc.map.screenPxHeight / 2);
        parX = zoom * (halfW - mul32(int64_t(settings.cameraX) + layers.minPxX, int64_t(layers.pxWidth) - halfW) / 100.0);
        parY = zoom * (halfH - mul32(int64_t(settings.cameraY) + layers.minPxY, int64_t(layers.pxHeight) - halfH) / 100.0);
    }

    // The sprites of every layer within the update rectangle, in map pixels: no layer offset,
    // no parallax shift.
    layerSprites_.resize(layers.layers.size());
    {
        size_t li = 0;
        for (auto it = layers.layers.rbegin(); it != layers.layers.rend(); ++it, ++li) {
            std::vector<SpriteDraw>& draws = layerSprites_[li];
            draws.clear();
            for (const Sprite& sprite : (*it)->spriteList.sprites) {
                const wxSize is = spriteImageSize(sprite.type, (*it)->tileset.tileSize);
                SpriteDraw d;
                d.type = sprite.type;
                d.x = trunc32(sprite.pxX * zoom + ox);
                d.y = trunc32(sprite.pxY * zoom + oy);
                d.w = trunc32(is.x * zoom);
                d.h = trunc32(is.y * zoom);
                if (int64_t(d.x) + d.w < update.x || int64_t(d.y) + d.h < update.y || d.x > update.GetRight() ||
                    d.y > update.GetBottom())
                    continue;
                d.hasImage = sprite.type && !sprite.type->imgPath.empty();
                if (d.hasImage) d.scaled = cache_.scaled(sprite.type->image, d.w, d.h);
                draws.push_back(d);
            }
        }
    }

    // What lies over the layers is placed on the current layer's grid as its tiles are.
    SelectionTool::View overlay;
    overlay.zoom = zoom;
    overlay.ox = ox;
    overlay.oy = oy;
    if (current) {
        overlay.layerX = std::trunc((current->scrollFactorX / 100.0 - 1) * parX + current->pxOffsetX * zoom + ox);
        overlay.layerY = std::trunc((current->scrollFactorY / 100.0 - 1) * parY + current->pxOffsetY * zoom + oy);
    }
    const bool grid = setUpGrid(update, parX, parY, ox, oy);

    // Bands a few rows high keep the pixels being composed in the processor's cache; each band
    // goes through every layer in order, so the picture is the same as in one pass.
    const int bandHeight = 32;
    for (int bandTop = update.y; bandTop <= update.GetBottom(); bandTop += bandHeight) {
        const wxRect band(update.x, bandTop, update.width, std::min(bandHeight, update.GetBottom() + 1 - bandTop));
        const int ux = band.x, uy = band.y, uw = band.width, uh = band.height;
        buffer_.begin(band, backgroundBrush.GetColour());
        const bool allAbove = settings.hideLayers == 0, allExcept = settings.hideLayers == 1;
        size_t layerIndex = 0;
        for (auto it = layers.layers.rbegin(); it != layers.layers.rend(); ++it, ++layerIndex) {
            const Layer& layer = **it;
            if (layer.hidden) continue;
            if (allExcept && &layer != current) continue;
            const TileSet& tileset = layer.tileset;
            if (tileset.tileCount <= 0 || tileset.tileSize == 0) continue;

            const uint32_t ts = tileset.tileSize;
            const double step = ts * zoom;
            const int zts = trunc32(step);
            const double lx = (layer.scrollFactorX / 100.0 - 1) * parX + layer.pxOffsetX * zoom + ox;
            const double ly = (layer.scrollFactorY / 100.0 - 1) * parY + layer.pxOffsetY * zoom + oy;
            const double lxT = std::trunc(lx), lyT = std::trunc(ly);
            const bool hideBelowCollidable =
                settings.hideNonCollidable == 2 || (settings.hideNonCollidable == 1 && &layer == current);
            const uint32_t lowest = hideBelowCollidable ? layer.firstCollidable : layer.firstVisible;
            const uint32_t count = static_cast<uint32_t>(tileset.tileCount);
            const uint32_t gw = layer.matrix.width, gh = layer.matrix.height;

            // The first row and column that can reach the update rectangle; the exact rule below
            // decides from there.
            auto firstIndex = [&](double start, int u) -> uint32_t {
                const double k = std::floor((u - zts - start) / step) - 1;
                return k <= 0 ? 0u : k >= 4294967295.0 ? 4294967295u : static_cast<uint32_t>(k);
            };
            if (zts >= 0 && step > 0) {
                // Columns have the same place in every row: find the visible ones once.
                std::vector<int>& xs = columnX_;
                xs.clear();
                const uint32_t c0 = firstIndex(lxT, ux);
                for (uint32_t col = c0; col < gw; ++col) {
                    const int x = trunc32(static_cast<uint32_t>(col * ts) * zoom + lxT);
                    if (int64_t(x) + zts < ux) {
                        xs.push_back(INT32_MIN);  // left of the update rectangle
                        continue;
                    }
                    if (x > ux + uw - 1) break;
                    xs.push_back(x);
                }
                xInside_.resize(xs.size());
                for (size_t i = 0; i < xs.size(); ++i) xInside_[i] = xs[i] >= ux && int64_t(xs[i]) + zts <= ux + uw;
                const ScaledImage* const notLooked = reinterpret_cast<const ScaledImage*>(&tiles_);
                tiles_.assign(count, notLooked);
                for (uint32_t row = firstIndex(lyT, uy); row < gh; ++row) {
                    const int y = trunc32(static_cast<uint32_t>(row * ts) * zoom + lyT);
                    if (int64_t(y) + zts < uy) continue;
                    if (y > uy + uh - 1) break;
                    const TileInfo* cells = layer.matrix.array.data() + static_cast<size_t>(row) * gw + c0;
                    const bool rowInside = y >= uy && int64_t(y) + zts <= uy + uh;
                    for (size_t i = 0; i < xs.size(); ++i) {
                        const uint32_t t = cells[i].tile;
                        if (t < lowest || t >= count || xs[i] == INT32_MIN) continue;
                        const ScaledImage*& tile = tiles_[t];
                        if (tile == notLooked) tile = cache_.tile(tileset.image, ts, t, zts);
                        if (tile) {
                            if (rowInside && xInside_[i])
                                buffer_.copyInside(*tile, xs[i], y);
                            else
                                buffer_.copy(*tile, xs[i], y);
                        } else if (zts > 0) {
                            // A tile too big to keep scaled (larger than the window): scale while copying.
                            const ScaledImage one = ScaledImage::fromImage(
                                tileset.image, wxRect(int(t * ts), 0, int(ts), int(ts)), int(ts), int(ts));
                            buffer_.copyScaled(one, xs[i], y, zts, zts);
                        }
                    }
                }
            }

            for (const SpriteDraw& d : layerSprites_[layerIndex]) {
                // Within the update rectangle, culled against the band.
                if (int64_t(d.y) + d.h < uy || d.y > uy + uh - 1) continue;
                if (d.scaled) {
                    buffer_.copy(*d.scaled, d.x, d.y);
                } else if (d.hasImage && d.type->image.isOk() && d.w > 0 && d.h > 0) {
                    const Picture& img = d.type->image;
                    const ScaledImage whole = ScaledImage::fromImage(img, wxRect(0, 0, img.width(), img.height()),
                                                                     img.width(), img.height());
                    buffer_.copyScaled(whole, d.x, d.y, d.w, d.h);
                } else if (!d.hasImage) {
                    // A type without an image is a box with its name; the text is the toolkit's
                    // drawing, so what lies below goes to the context first.
                    const wxRect box = band.Intersect(wxRect(d.x, d.y, d.w, d.h));
                    if (!box.IsEmpty()) {
                        buffer_.flushTo(dc);
                        wxDCClipper clip(dc, box);
                        dc.SetPen(*wxTRANSPARENT_PEN);
                        dc.SetBrush(spriteLabelBrush);
                        dc.DrawRectangle(d.x, d.y, d.w, d.h);
                        if (d.type && !d.type->name.empty()) {
                            dc.SetFont(*wxSMALL_FONT);
                            dc.SetTextForeground(spriteBoxPen.GetColour());
                            dc.DrawText(d.type->name, d.x + 2, d.y + 1);
                        }
                    }
                }
                buffer_.outline(d.x, d.y, d.w, d.h, spriteBoxPen.GetColour());
            }

            if (&layer == current && (allAbove || allExcept)) break;
        }
        if (grid) grid_.draw(buffer_);
        drawOverlay(overlay);
        buffer_.flushTo(dc);
    }

    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    if (current) {
        const double ts = current->tileset.tileSize;
        dc.SetPen(layerOutlinePen);
        dc.DrawRectangle(trunc32(current->pxOffsetX * zoom + ox - 1), trunc32(current->pxOffsetY * zoom + oy - 1),
                         trunc32(current->matrix.width * zoom * ts + 2), trunc32(current->matrix.height * zoom * ts + 2));

        const bool cursorAllowed = settings_.tool() != EditorSettings::toolSprite || settings.alignToGrid;
        if (!settings.parallaxTest && cursorAllowed &&
            CanvasMapping::cellOnGrid(*current, tileCursorX, tileCursorY)) {
            const int cx = trunc32(current->pxOffsetX * zoom + ox), cy = trunc32(current->pxOffsetY * zoom + oy);
            const int side = trunc32(ts * zoom);
            dc.SetPen(cursorPen);
            dc.DrawRectangle(trunc32(tileCursorX * ts * zoom + cx), trunc32(tileCursorY * ts * zoom + cy), side, side);
        }
    }

    if (settings.parallaxTest) {
        const int32_t rx = static_cast<int32_t>(
            mul32(int64_t(settings.cameraX) + layers.minPxX, int64_t(layers.pxWidth) - doc.map.screenPxWidth) / 100.0);
        const int32_t ry = static_cast<int32_t>(
            mul32(int64_t(settings.cameraY) + layers.minPxY, int64_t(layers.pxHeight) - doc.map.screenPxHeight) / 100.0);
        dc.SetPen(*wxBLUE_PEN);
        dc.DrawRectangle(trunc32(rx * zoom + ox), trunc32(ry * zoom + oy), trunc32(doc.map.screenPxWidth * zoom),
                         trunc32(doc.map.screenPxHeight * zoom));
    }
}

bool EditorCanvas::setUpGrid(const wxRect& update, double parX, double parY, double ox, double oy)
{
    const Layer* layer = document_.currentLayer();
    if (!showGrid || !layer) return false;
    // Where the tiles of the layer are drawn, the parallax shift included.
    const double zoom = settings_.editorZoom;
    const double lx = (layer->scrollFactorX / 100.0 - 1) * parX + layer->pxOffsetX * zoom + ox;
    const double ly = (layer->scrollFactorY / 100.0 - 1) * parY + layer->pxOffsetY * zoom + oy;
    return grid_.setUp(update, lx, ly, layer->tileset.tileSize, zoom, layer->matrix.width, layer->matrix.height,
                       nav_.view());
}

wxSize EditorCanvas::virtualSizeFor(float zoom) const
{
    const LayerList& layers = document_.map().layerList;
    return wxSize(trunc32(layers.pxWidth * double(zoom)), trunc32(layers.pxHeight * double(zoom)));
}

void EditorCanvas::setZoom(float zoom, wxPoint anchor)
{
    const float before = settings_.editorZoom;
    settings_.editorZoom = zoom;
    mapVirtualSize_ = virtualSizeFor(zoom);
    nav_.zoomed(mapVirtualSize_, anchor, before, zoom);
    Refresh(false);
}

void EditorCanvas::OnUpdateUI(wxUpdateUIEvent& event)
{
    if (event.GetEventObject() == this) {
        const YarbMap& doc = document_.map();
        backgroundBrush.SetColour(wxColour(doc.map.bgColor.r, doc.map.bgColor.g, doc.map.bgColor.b));
        const wxSize wanted = virtualSizeFor(settings_.editorZoom);
        if (mapVirtualSize_ != wanted) {
            mapVirtualSize_ = wanted;
            SetVirtualSize(wanted);
        }
    }
    Update();
}

void EditorCanvas::OnEraseBackground(wxEraseEvent&)
{
}

void EditorCanvas::refreshCell(const CanvasMapping& m, const Layer& layer, int64_t column, int64_t row)
{
    int x, y, side;
    // Cells off the grid show no cursor: nothing to repaint there.
    if (!m.cellSquare(layer, column, row, x, y, side)) return;
    // One pixel more on each side covers the rounding of the drawn square at fractional zooms.
    RefreshRect(wxRect(x - 1, y - 1, side + 2, side + 2), false);
}

void EditorCanvas::OnMouseMotion(wxMouseEvent& event)
{
    event.Skip();
    if (pan_ != Pan::none) {
        const bool held = pan_ == Pan::middle ? event.MiddleIsDown() : event.LeftIsDown();
        if (held)
            nav_.dragTo(event.GetPosition());
        else
            endPan(pan_);  // released where the canvas did not see it
        return;
    }
    Layer* layer = document_.currentLayer();
    if (!layer || layer->tileset.tileCount <= 0 || layer->tileset.tileSize == 0 || layer->hidden) return;

    const CanvasSettings settings = settingsSource ? settingsSource() : currentCanvasSettings();
    const CanvasMapping m = mapping();
    const wxPoint pos = event.GetPosition();
    const CanvasMapping::Point lp = m.deviceToLayer(*layer, pos.x, pos.y);
    const int64_t mapX = lp.x + layer->pxOffsetX, mapY = lp.y + layer->pxOffsetY;
    const CanvasMapping::Point cell = CanvasMapping::layerPixelToCell(lp.x, lp.y, layer->tileset.tileSize);
    const bool onGrid = CanvasMapping::cellOnGrid(*layer, cell.x, cell.y);

    // The position, and the tile there once any edit below is made.
    auto showPosition = [&] {
        wxString status = wxString::Format(_("Map Px[%3d;%3d] | Layer Px[%3d;%3d]"), int(mapX), int(mapY),
                                           int(lp.x), int(lp.y));
        if (onGrid) {
            status += wxString::Format(_(" Tile[%2d;%2d] "), int(cell.x), int(cell.y));
            status += wxString::Format("#%u", layer->matrix.at(uint32_t(cell.x), uint32_t(cell.y)).tile);
        }
        if (EditorFrame* frame = wxTheApp ? wxGetApp().editorFrame : nullptr) {
            wxStatusBar* bar = frame->statusBar;
            if (bar->GetStatusText(EditorFrame::STATUS_POSITION) != status)
                bar->SetStatusText(status, EditorFrame::STATUS_POSITION);
        }
    };

    const bool leftHeld = event.LeftIsDown() || event.LeftDown();
    const bool rightHeld = event.RightIsDown() || event.RightDown();
    const bool tileTool = settings_.tool() == EditorSettings::toolPencil || settings_.tool() == EditorSettings::toolBucket;
    if (settings_.tool() == EditorSettings::toolSelection || selection_.floating() || selection_.floatingSprites())
        selection_.onMotion(event);
    // A stroke whose release was missed ends at the first motion without the button; one that
    // Undo ended paints no more until the next press.
    if (stroke_ != Stroke::none && !leftHeld) endStroke();
    if (stroke_ == Stroke::painting && !document_.history().inGroup()) stroke_ = Stroke::interrupted;
    if (onGrid && tileTool) {
        const uint32_t c = static_cast<uint32_t>(cell.x), r = static_cast<uint32_t>(cell.y);
        if (rightHeld) {
            if (settings.parallaxTest) {
                wxLogWarning(_("You can't pipette while testing parallaxing. Disable it at the Screen tab in the "
                               "Properties window."));
            } else if (layer->selectedTile != layer->matrix.at(c, r) || layer->pickedTiles.size() > 1 ||
                       !layer->stamp.empty()) {
                // The picked cell alone becomes the brush, in every tile mode.
                layer->selectedTile = layer->matrix.at(c, r);
                layer->pickedTiles.assign(1, layer->selectedTile.tile);
                layer->stamp = TileBlock();
                layer->patternFromStamp = false;
                document_.map().changes.notify(DocumentChange::brush, layer);
            }
        } else if (leftHeld) {
            if (settings_.tool() == EditorSettings::toolPencil && stroke_ == Stroke::none) beginStroke();
            if (settings.parallaxTest) {
                wxLogWarning(_("You can't paint while testing parallaxing. Disable it at the Screen tab in the "
                               "Properties window."));
            } else if (settings_.tool() == EditorSettings::toolPencil && stroke_ != Stroke::painting) {
                // Undo ended this stroke.
            } else if (settings_.tool() == EditorSettings::toolPencil) {
                paintAt(*layer, c, r, event.ShiftDown());
            } else {
                fillAt(*layer, c, r);
                showPosition();
                return;
            }
        }
    }

    showPosition();

    // The cursor squares: the cell left and the cell entered, nothing else; with a stamp, the
    // stamp's outline at both places.
    const CellRect stampBefore = stampPreview();
    if (cell.x == tileCursorX && cell.y == tileCursorY) {
        if (leftHeld) refreshCell(m, *layer, cell.x, cell.y);
    } else {
        const int64_t pc = tileCursorX, pr = tileCursorY;
        tileCursorX = static_cast<int32_t>(cell.x);
        tileCursorY = static_cast<int32_t>(cell.y);
        refreshCell(m, *layer, pc, pr);
        refreshCell(m, *layer, cell.x, cell.y);
        const CellRect stampAfter = stampPreview();
        if (!stampBefore.empty()) refreshCells(layer, stampBefore);
        if (!stampAfter.empty()) refreshCells(layer, stampAfter);
    }
}

void EditorCanvas::paintAt(Layer& layer, int64_t column, int64_t row, bool whole)
{
    TileBrush brush(layer, settings_.tileMode(), settings_.random);
    if (!brush.placesStamps()) {
        TileInfo value;
        if (brush.pencil(layer.matrix.at(column, row), uint32_t(column), uint32_t(row), value))
            document_.history().addAction(std::make_unique<PaintStep>(&layer, int32_t(column), int32_t(row), value));
        return;
    }
    // Whole stamps, at whole-stamp steps from where the stroke began, so they tile without
    // overlapping.
    const TileBlock& stamp = brush.stamp();
    if (stamp.empty()) return;
    if (!stampAnchored_) {
        stampAnchored_ = true;
        stampAnchorX_ = column;
        stampAnchorY_ = row;
    }
    auto snap = [](int64_t v, int64_t anchor, int64_t step) {
        const int64_t d = v - anchor;
        return anchor + (d / step - ((d % step != 0) && d < 0)) * step;
    };
    const int64_t x = snap(column, stampAnchorX_, stamp.width), y = snap(row, stampAnchorY_, stamp.height);
    if (!stampsPlaced_.insert({x, y}).second) return;
    // Its empty cells keep what is under them, unless Shift is held.
    document_.history().addAction(WriteCellsStep::place(&layer, x, y, stamp, _("stamp"),
                                                   whole ? WriteCellsStep::EmptyCells::write
                                                         : WriteCellsStep::EmptyCells::keepUnder));
}

void EditorCanvas::fillAt(Layer& layer, int64_t column, int64_t row)
{
    if (settings_.tileMode() == EditorSettings::tilesSimple) {
        if (!layer.matrix.at(column, row).equals(layer.selectedTile, TileInfo::compareTile | TileInfo::comparePattern)) {
            document_.history().addAction(std::make_unique<FloodFillStep>(
                &layer, int32_t(column), int32_t(row), layer.selectedTile, document_.map().uidCounter));
            Refresh(false);
        }
        return;
    }
    // The region of the plain bucket, each cell written from the brush: drawn at random or
    // taken from the pattern repeated from the layer's origin. The written cells are kept in
    // the step, so Redo writes the same ones.
    const FloodRegion region = FloodRegion::of(layer.matrix, column, row);
    if (region.bounds.empty()) return;
    TileBrush brush(layer, settings_.tileMode(), settings_.random);
    const CellRect& b = region.bounds;
    std::vector<TileInfo> cells = TileBlock::copyOf(layer, b).cells;
    uint32_t& counter = document_.map().uidCounter;
    const uint32_t before = counter;
    if (counter == 0) counter = 1;
    const uint32_t uid = counter++;
    bool changes = false;
    for (int32_t y = 0; y < b.height; ++y) {
        for (int32_t x = 0; x < b.width; ++x) {
            if (!region.inside[size_t(y) * b.width + x]) continue;
            TileInfo& cell = cells[size_t(y) * b.width + x];
            TileInfo value = brush.fill(uint32_t(b.x + x), uint32_t(b.y + y));
            value.uid = uid;
            if (!changes) changes = !cell.equals(value, TileInfo::compareTile | TileInfo::comparePattern);
            cell = value;
        }
    }
    if (!changes) {
        counter = before;  // nothing to fill: no fill uid is used up
        return;
    }
    auto action = std::make_unique<WriteCellsStep>(&layer, b, std::move(cells), _("bucket"));
    action->restoresCounter(&counter, before, counter);
    document_.history().addAction(std::move(action));
}

CellRect EditorCanvas::stampPreview() const
{
    const Layer* layer = document_.currentLayer();
    if (!layer || settings_.tool() != EditorSettings::toolPencil || settings_.tileMode() != EditorSettings::tilesComplex) return CellRect();
    if (!CanvasMapping::cellOnGrid(*layer, tileCursorX, tileCursorY)) return CellRect();
    const uint32_t w = layer->stamp.empty() ? 1 : layer->stamp.width, h = layer->stamp.empty() ? 1 : layer->stamp.height;
    return CellRect{tileCursorX, tileCursorY, int32_t(w), int32_t(h)};
}

void EditorCanvas::drawOverlay(const SelectionTool::View& view)
{
    selection_.drawOverlay(buffer_, view);
    const CellRect stamp = stampPreview();
    const Layer* layer = document_.currentLayer();
    const CanvasSettings settings = settingsSource ? settingsSource() : currentCanvasSettings();
    if (stamp.empty() || !layer || settings.parallaxTest) return;
    const double step = layer->tileset.tileSize * view.zoom;
    auto at = [&](int64_t cells, double origin) { return trunc32(cells * step + origin); };
    const int x = at(stamp.x, view.layerX), y = at(stamp.y, view.layerY);
    buffer_.dashedOutline(x, y, at(int64_t(stamp.x) + stamp.width, view.layerX) - x,
                          at(int64_t(stamp.y) + stamp.height, view.layerY) - y, cursorPen.GetColour(), *wxWHITE);
}

void EditorCanvas::settingsChanged(const SettingsChange& change)
{
    if (change.has(SettingsChange::tool)) selection_.cancelFloating();
    Refresh(false);
}

void EditorCanvas::documentChanged(const DocumentChange& change)
{
    selection_.documentChanged(change);
    // The history and the brush are not drawn on the canvas.
    const unsigned onlyCells =
        DocumentChange::cells | DocumentChange::history | DocumentChange::undoRedo | DocumentChange::brush;
    if (change.kinds & ~onlyCells)
        Refresh(false);
    else if (change.has(DocumentChange::cells))
        refreshCells(change.layer, change.cellRect);
}

void EditorCanvas::selectionStatusChanged(const wxString& text, const wxString& hint)
{
    EditorFrame* frame = wxTheApp ? wxGetApp().editorFrame : nullptr;
    if (!frame || frame->canvas != this) return;
    wxStatusBar* bar = frame->statusBar;
    const wxString shown = text.empty() ? EditorFrame::zoomText(settings_.editorZoom) : text;
    if (bar->GetStatusText(EditorFrame::STATUS_ZOOM) != shown) bar->SetStatusText(shown, EditorFrame::STATUS_ZOOM);
    // The hint stays while something floats; a message logged meanwhile is left alone.
    const wxString message = bar->GetStatusText(EditorFrame::STATUS_MESSAGE);
    if (!hint.empty() && message != hint)
        bar->SetStatusText(hint, EditorFrame::STATUS_MESSAGE);
    else if (hint.empty() && !shownHint_.empty() && message == shownHint_)
        bar->SetStatusText(wxString(), EditorFrame::STATUS_MESSAGE);
    shownHint_ = hint;
}

void EditorCanvas::OnLeftDown(wxMouseEvent& event)
{
    if (spaceHeld_ && beginPan(event, Pan::left)) return;
    if (settings_.tool() == EditorSettings::toolPencil || settings_.tool() == EditorSettings::toolBucket) {
        if (settings_.tool() == EditorSettings::toolPencil) beginStroke();
        OnMouseMotion(event);
        return;
    }
    event.Skip();
    if (settings_.tool() == EditorSettings::toolSelection) {
        selection_.onLeftDown(event);
        return;
    }
    if (settings_.tool() != EditorSettings::toolSprite) return;

    Layer* layer = document_.currentLayer();
    if (!document_.selectedSpriteType()) {
        wxLogWarning(_("No Selected Sprite"));
        return;
    }
    if (!layer) {
        wxLogWarning(_("No Selected Layer"));
        return;
    }
    if (layer->hidden) {
        wxLogWarning(_("Can't add sprites to a hidden layer"));
        return;
    }
    const CanvasSettings settings = settingsSource ? settingsSource() : currentCanvasSettings();
    const CanvasMapping::Point mp = mapping().deviceToMap(event.GetX(), event.GetY());
    const wxSize is = spriteImageSize(document_.selectedSpriteType(), layer->tileset.tileSize);
    int64_t x = mp.x - is.x / 2, y = mp.y - is.y / 2;
    const int64_t ts = layer->tileset.tileSize;
    // A layer without a tileset has no grid to align to: the sprite is centred on the click.
    if (settings.alignToGrid && ts > 0) {
        auto floorDiv = [](int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); };
        const int64_t c = floorDiv(mp.x - layer->pxOffsetX, ts), r = floorDiv(mp.y - layer->pxOffsetY, ts);
        x = layer->pxOffsetX + ((2 * c + 1) * ts) / 2 - is.x / 2;
        y = layer->pxOffsetY + ((2 * r + 1) * ts) / 2 - is.y / 2;
    }
    Sprite sprite;
    sprite.type = document_.selectedSpriteType();
    sprite.properties = settings_.defaultSpriteProperties;
    sprite.pxX = static_cast<int32_t>(x);
    sprite.pxY = static_cast<int32_t>(y);
    documentEdits::addSprite(document_.editTarget(), layer, sprite);
    Refresh(false);
}

void EditorCanvas::OnLeftUp(wxMouseEvent& event)
{
    event.Skip();
    if (endPan(Pan::left)) return;
    endStroke();
    selection_.onLeftUp(event);
}

void EditorCanvas::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    endPan(Pan::none);
    endStroke();
    selection_.onCaptureLost();
}

void EditorCanvas::OnLeftDClick(wxMouseEvent& event)
{
    event.Skip();
    if (settings_.tool() == EditorSettings::toolSelection) selection_.onDoubleClick(event);
}

void EditorCanvas::OnRightDown(wxMouseEvent& event)
{
    if (settings_.tool() == EditorSettings::toolPencil || settings_.tool() == EditorSettings::toolBucket) {
        OnMouseMotion(event);
        return;
    }
    event.Skip();
    if (settings_.tool() != EditorSettings::toolSprite) return;

    Layer* layer = document_.currentLayer();
    if (!layer) {
        wxLogWarning(_("No Selected Layer"));
        return;
    }
    if (layer->hidden) {
        wxLogWarning(_("Can't remove sprites from a hidden layer"));
        return;
    }
    const CanvasMapping::Point mp = mapping().deviceToMap(event.GetX(), event.GetY());
    if (documentEdits::removeSpriteAt(document_.editTarget(), layer, static_cast<int32_t>(mp.x), static_cast<int32_t>(mp.y)))
        Refresh(false);
}

void EditorCanvas::OnMouseWheel(wxMouseEvent& event)
{
    if (event.ControlDown()) {
        const int steps = nav_.zoomSteps(event);
        auto* frame = dynamic_cast<EditorFrame*>(wxGetTopLevelParent(this));
        if (steps != 0 && frame) frame->zoomBy(steps, event.GetPosition());
        return;
    }
    nav_.wheelScroll(event);
}

bool EditorCanvas::beginPan(const wxMouseEvent& event, Pan button)
{
    // Not in the middle of a pencil stroke or of another drag.
    if (pan_ != Pan::none || stroke_ != Stroke::none) return false;
    pan_ = button;
    nav_.beginDrag(event.GetPosition());
    if (!HasCapture()) CaptureMouse();
    showPanCursor();
    return true;
}

bool EditorCanvas::endPan(Pan button)
{
    if (pan_ == Pan::none || (button != Pan::none && button != pan_)) return false;
    pan_ = Pan::none;
    nav_.endDrag();
    if (HasCapture()) ReleaseMouse();
    showPanCursor();
    return true;
}

void EditorCanvas::showPanCursor()
{
    SetCursor(pan_ != Pan::none || spaceHeld_ ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
}

void EditorCanvas::OnMiddleDown(wxMouseEvent& event)
{
    event.Skip();
    beginPan(event, Pan::middle);
}

void EditorCanvas::OnMiddleUp(wxMouseEvent& event)
{
    event.Skip();
    endPan(Pan::middle);
}

void EditorCanvas::OnKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key == WXK_SPACE && !event.HasAnyModifiers()) {
        // Held down (the key repeats), it turns the left button into a drag of the view.
        if (!spaceHeld_) {
            spaceHeld_ = true;
            showPanCursor();
        }
        return;
    }
    int dx = 0, dy = 0;
    switch (key) {
    case WXK_LEFT: case WXK_NUMPAD_LEFT: dx = -1; break;
    case WXK_RIGHT: case WXK_NUMPAD_RIGHT: dx = 1; break;
    case WXK_UP: case WXK_NUMPAD_UP: dy = -1; break;
    case WXK_DOWN: case WXK_NUMPAD_DOWN: dy = 1; break;
    default: break;
    }
    const int modifiers = event.GetModifiers();
    if ((dx == 0 && dy == 0) || (modifiers != wxMOD_NONE && modifiers != wxMOD_SHIFT)) {
        event.Skip();
        return;
    }
    // One tile of the current layer, or with Shift a whole screen.
    int stepX, stepY;
    if (modifiers == wxMOD_SHIFT) {
        stepX = GetClientSize().x;
        stepY = GetClientSize().y;
    } else {
        const Layer* layer = document_.currentLayer();
        const double ts = layer && layer->tileset.tileSize ? layer->tileset.tileSize : 16;
        stepX = stepY = std::max(1, static_cast<int>(std::lround(ts * settings_.editorZoom)));
    }
    nav_.scrollBy(dx * stepX, dy * stepY);
}

void EditorCanvas::OnKeyUp(wxKeyEvent& event)
{
    event.Skip();
    if (event.GetKeyCode() == WXK_SPACE && spaceHeld_) {
        spaceHeld_ = false;
        showPanCursor();
    }
}

void EditorCanvas::OnKillFocus(wxFocusEvent& event)
{
    event.Skip();
    // The key's release goes to whichever window has the focus now.
    spaceHeld_ = false;
    showPanCursor();
}
