import flixel.FlxState;
import levels.MapExample;

class PlayState extends FlxState
{
	override public function create()
	{
		super.create();
		var map = new MapExample();
		map.addToState(this);
	}
}
