import flixel.FlxSprite;

// The sprite type "Player" of the example map: its creation code is "new Player(x, y)".
class Player extends FlxSprite
{
	public function new(x:Float, y:Float)
	{
		super(x, y, "gfx/player.png");
	}
}
