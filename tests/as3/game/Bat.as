package {
	import org.flixel.FlxSprite;

	// A game sprite that creation codes of the test maps make.
	public class Bat extends FlxSprite {
		public function Bat(X:int = 0, Y:int = 0) {
			super(null, X, Y);
		}
	}
}
