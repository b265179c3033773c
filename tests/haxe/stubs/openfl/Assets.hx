package openfl;

// Test stub: assets are the files under stubRoot, named by their path relative to it.
class Assets {
	public static var stubRoot:String = ".";

	public static function exists(id:String, ?type:Dynamic):Bool {
		return sys.FileSystem.exists(stubRoot + "/" + id) && !sys.FileSystem.isDirectory(stubRoot + "/" + id);
	}

	public static function getText(id:String):String {
		return sys.io.File.getContent(stubRoot + "/" + id);
	}
}
