package flixel.util;

// Test stub: 0xAARRGGBB.
abstract FlxColor(Int) from Int to Int {}
