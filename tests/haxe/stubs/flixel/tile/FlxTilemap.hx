package flixel.tile;

class FlxTilemap extends FlxBaseTilemap<FlxTile> {
	public function new() {
		super();
	}
}
