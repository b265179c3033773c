# The program's libraries, one per source folder, from the bottom up, and what each one uses.
# A library links the libraries it uses and nothing above it, and a folder includes headers of
# its own folder and of the folders below it that it uses, directly or through them; the test
# in tests/layers checks every include of the tree against this table. The generated headers
# under packaging/ (version, desktop files) are plain data that every folder may include.
#
#   model        maps, layers, tiles, sprites, pictures: what a map is
#   diagnostics  the log file, the debug console, standard error
#   toolkitimage the toolkit's readers for the rare image formats
#   persistence  map and sprite-type files, atomic writes
#   export       CSV, ActionScript and the export of everything
#   interop      Tiled maps and tilesets
#   history      undo steps, the undo history, the named document edits
#   recovery     snapshots of unsaved work and finding them again
#   document     the open document, the editor settings, listeners
#   cli          yarb-export's options and image formats
#   resources    icons and tool pictures
#   ui           what every window uses: the prompter, fonts, settings, canvas buffers
#   sprites      the sprite-type and sprite-property dialogs
#   properties   the properties window
#   palette      the palette window
#   editor       the map window, its canvas and tools
#   app          the application object and its start-up
# Built in this order, each with the libraries it uses (toolkitimage and cli have their own folder's
# build rules).
set(YARB_CORE_LAYERS model diagnostics persistence export interop history recovery)
set(YARB_GUI_LAYERS document resources ui sprites properties palette editor app)

set(YARB_USES_model)
set(YARB_USES_diagnostics model)
# toolkitimage is built apart (position-independent, for the module yarb-export loads): it uses
# the model's image header only and links no core library.
set(YARB_USES_toolkitimage model)
set(YARB_USES_persistence diagnostics model)
set(YARB_USES_export persistence)
set(YARB_USES_interop export)
set(YARB_USES_history export)
set(YARB_USES_recovery persistence)
set(YARB_USES_cli interop toolkitimage)
set(YARB_USES_document history)
set(YARB_USES_resources)
set(YARB_USES_ui document resources toolkitimage)
set(YARB_USES_sprites ui)
set(YARB_USES_properties sprites)
set(YARB_USES_palette ui)
set(YARB_USES_editor palette properties interop recovery)
set(YARB_USES_app editor)

