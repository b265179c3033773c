package flixel.tile;

import flixel.FlxObject;

class FlxTile extends FlxObject {}
