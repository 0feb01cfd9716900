#pragma once
// What the play scene needs to be drawn beyond its meshes: the layout components of its effects
// ("LandingDust") and the bar swing's aim arrow.
namespace engine {
class GameObject;
}

// Registers the components; once, before templates are built.
void RegisterPlaySceneLook();

// Gives the bar swing's aim arrow (a character's "arrowRail") its look, three chevrons pointing
// along the swing, unless it has one. The character template itself stays free of drawing.
void BuildRailArrow(engine::GameObject& _arrowRail);
