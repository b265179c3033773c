package flixel.system;

// Test stub: the generated code gives graphics as asset ids only.
typedef FlxGraphicAsset = String;

class FlxAssets {}
