#pragma once
// What the play scene needs to be drawn beyond its meshes: the layout components of its effects
// ("LandingDust") and the tints of level objects reaching their meshes (a landing zone greyed after
// a landing shows grey, and its colour comes back at the next reset).
class Tint;
namespace engine {
class GameObject;
}

// Registers the components and installs the tint drawing; once, before templates are built.
void RegisterPlaySceneLook();

// Copies a tint to the mesh renderers of its object.
void DrawTint(Tint& _tint);

// Gives the bar swing's aim arrow (a character's "arrowRail") its look, three chevrons pointing
// along the swing, unless it has one. The character template itself stays free of drawing.
void BuildRailArrow(engine::GameObject& _arrowRail);
