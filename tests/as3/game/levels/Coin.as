package levels {
	import com.adamatomic.flixel.FlxSprite;

	// A game sprite that creation codes of the test maps make.
	public class Coin extends FlxSprite {
		public function Coin(X:int = 0, Y:int = 0) {
			super(null, X, Y);
		}
	}
}
