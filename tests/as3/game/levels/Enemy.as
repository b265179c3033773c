package levels {
	import com.adamatomic.flixel.FlxSprite;

	// A game sprite that creation codes of the test maps make.
	public class Enemy extends FlxSprite {
		public function Enemy(X:int = 0, Y:int = 0) {
			super(null, X, Y);
		}
	}
}
